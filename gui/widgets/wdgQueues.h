#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

// Queues panel; stand-in until the queues views exist.
class wdgQueues : public QWidget
{
    Q_OBJECT
public:
    explicit wdgQueues(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QWidget(parent, flags)
    {
    }

    void setAppMode(int mode)
    {
        m_appMode = mode;
    }
    // The user's own extension, handed to each queue box.
    void setUserExten(const QString &exten)
    {
        m_userExten = exten;
    }
    QString userExten() const
    {
        return m_userExten;
    }
    // Removes every queue box.
    void clear()
    {
    }

public slots:
    void adjustLayout(const QSize &)
    {
    }

signals:
    void sigTransferToOperator(const QString &number);
    void sigUTransferToOperator(const QString &number);
    void sigClosed();
    void sigQueuesCountChanged(int count);
    void sigSetOperatorsPaused(bool paused, const QStringList &operators, const QString &reason);

private:
    int m_appMode = 0;
    QString m_userExten;
};
