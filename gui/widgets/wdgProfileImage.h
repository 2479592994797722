#pragma once

#include "ChatPresencePictures.h"
#include "LinkoraEnums.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <memory>

// The user's round picture in the window's header: the first-name initial in a
// ring coloured by the own extension's state, and, while chat is connected, a
// badge with the own chat presence that opens the presence menu. Covered by a
// pale disc while the user is not logged in.
class wdgProfileImage : public QWidget
{
    Q_OBJECT
public:
    static constexpr float ringWidth = 3.0f;
    static constexpr float badgeFraction = 0.3f;
    static constexpr float fontFraction = 0.75f;
    static constexpr float gap = 3.0f;

    explicit wdgProfileImage(QWidget *parent = nullptr);
    ~wdgProfileImage() override;

    void setLoggedIn(bool loggedIn);
    void setInitials(const QString &initials);
    void setChatConnected(bool connected);
    void setChatPresence(LINKORA::ChatPresence presence);
    void setStatusMessage(const QString &message);
    void setBlfStatus(int status);

    QString initials() const
    {
        return m_initials;
    }
    bool isChatConnected() const
    {
        return m_chatConnected;
    }
    LINKORA::ChatPresence chatPresence() const
    {
        return m_presence;
    }
    QString statusMessage() const
    {
        return m_statusMessage;
    }
    int blfStatus() const
    {
        return m_blfStatus;
    }

    // Invalid when no ring is drawn.
    QColor getBlfColor() const;
    QColor getTextColor() const;
    QRect badgeRect() const;
    // The text the badge's tool tip shows.
    QString toolTipText() const;
    // The drawing as it stands (built when stale).
    QImage image();

    // The login state under the names the window's shell uses.
    void setConnected(bool connected)
    {
        setLoggedIn(connected);
    }
    bool isConnected() const
    {
        return m_loggedIn;
    }
    void setText(const QString &text)
    {
        setInitials(text);
    }
    QString text() const
    {
        return m_initials;
    }
    // The ring and the badge follow the state above; these only redraw.
    void setRingVisible(bool)
    {
        markDirty();
    }
    void setBadgeVisible(bool)
    {
        markDirty();
    }

signals:
    void sigPresenceChanged(LINKORA::ChatPresence presence, QString message);

public slots:
    void onPresenceActionClicked();
    void onPresenceMessageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void markDirty();
    void updateImage();
    const QPixmap &presencePicture(int presence) const;
    bool badgeActive() const;

    bool m_loggedIn = false;
    QString m_initials;
    bool m_chatConnected = false;
    LINKORA::ChatPresence m_presence = LINKORA::PRESENCE_NONE;
    QString m_statusMessage;
    int m_blfStatus = LINKORA::BLF_NOTFOUND;
    QPixmap m_pictures[ChatPresencePictures::count];
    bool m_redraw = true;
    std::unique_ptr<QImage> m_image;
};
