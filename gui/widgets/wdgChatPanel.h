#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

// Chat sessions panel; stand-in until the chat views exist.
class wdgChatPanel : public QWidget
{
    Q_OBJECT
public:
    explicit wdgChatPanel(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QWidget(parent, flags)
    {
    }

    // Selects and raises the conversation of a peer.
    void putOnTop(const QString &peer)
    {
        m_topPeer = peer;
    }
    QString topPeer() const
    {
        return m_topPeer;
    }
    void enableChatWindows(bool enabled)
    {
        m_chatEnabled = enabled;
    }
    bool areChatWindowsEnabled() const
    {
        return m_chatEnabled;
    }
    void deleteAllChatSession()
    {
    }
    void closeAllDetachedWindows()
    {
    }

signals:
    void sigSendingMessage(const QString &peer, const QString &resource, const QString &text);
    void sigChatOpenConversation(const QString &peer, const QString &resource);
    void sigChatCloseConversation(const QString &peer, const QString &resource);
    void sigSendIsComposing(const QString &peer, const QString &resource, bool composing);
    void sigChatMessageDisplayed(const QString &peer, const QString &messageId);
    void sigUnreadChatMessageCountChanged(int count);

private:
    QString m_topPeer;
    bool m_chatEnabled = false;
};
