#pragma once

#include <QWidget>

// Held call line of the line stack; its body comes with the call-line widgets.
class wdgOnHoldLine : public QWidget
{
    Q_OBJECT
public:
    explicit wdgOnHoldLine(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    void setLineId(qint64 id)
    {
        m_lineId = id;
    }
    qint64 getLineId() const
    {
        return m_lineId;
    }
    void setRemoteName(const QString &name)
    {
        m_remoteName = name;
    }
    void setRemoteNum(const QString &number)
    {
        m_remoteNum = number;
    }
    void setRemoteChannel(const QString &channel)
    {
        m_remoteChannel = channel;
    }
    // Empty when it only repeats the number.
    QString getRemoteName() const
    {
        return m_remoteName == m_remoteNum ? QString() : m_remoteName;
    }
    QString getRemoteNum() const
    {
        return m_remoteNum;
    }
    QString getRemoteChannel() const
    {
        return m_remoteChannel;
    }

private:
    qint64 m_lineId = -1;
    QString m_remoteName;
    QString m_remoteNum;
    QString m_remoteChannel;
};
