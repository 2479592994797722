#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QString>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

// Profile picture with presence ring; stand-in until the chat views exist.
class wdgProfileImage : public QWidget
{
    Q_OBJECT
public:
    explicit wdgProfileImage(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    void setRingVisible(bool on)
    {
        m_ring = on;
    }
    bool isRingVisible() const
    {
        return m_ring;
    }
    void setBadgeVisible(bool on)
    {
        m_badge = on;
    }
    bool isBadgeVisible() const
    {
        return m_badge;
    }
    void setConnected(bool connected)
    {
        m_connected = connected;
    }
    bool isConnected() const
    {
        return m_connected;
    }
    // The initials in the middle.
    void setText(const QString &text)
    {
        m_text = text;
    }
    QString text() const
    {
        return m_text;
    }

signals:
    void sigPresenceChanged(LINKORA::ChatPresence presence, const QString &message);

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    bool m_ring = false;
    bool m_badge = false;
    bool m_connected = false;
    QString m_text;
};
