#pragma once

#include "ChatMessage.h"
#include "ChatSession.h"
#include "LinkoraEnums.h"
#include "ui_wdgChatPanel.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class QListWidgetItem;
class wdgChat;

// The chat tab: one row per peer extension on the left, the selected
// conversation on the right. Routes messages to their sessions, drops those it
// already shows, counts unread messages and moves conversations out of the tab
// into windows of their own and back. The main window feeds it.
class wdgChatPanel : public QWidget, private Ui::wdgChatPanel
{
    Q_OBJECT
public:
    explicit wdgChatPanel(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgChatPanel() override;

    bool addChatSession(const QString &exten, const QString &name, const QString &text);
    void deleteChatSession(const QString &exten);
    void deleteAllChatSession();
    bool hasChatSession(const QString &exten) const;
    // Selects the session's row; a detached window is also raised.
    void putOnTop(const QString &exten);
    void closeAllDetachedWindows();
    void attachChatWindow(const QString &exten);
    void detachChatWindow(const QString &exten);
    void enableChatWindows(bool enabled);
    bool isChatVisible(const QString &exten) const;
    // Whether messages can be sent now; every conversation, also one opened later, follows it.
    void setChatConnected(bool connected);
    // Why the chat is down, in every conversation's header, also one opened later; empty: that it is down.
    void setOfflineState(const QString &state);
    void setRemoteName(const QString &exten, const QString &name);
    void setRemotePresence(const QString &exten, LINKORA::ChatPresence presence, const QString &text);
    void setRemoteComposing(const QString &exten, const QString &threadId, bool composing);
    bool newMessageReceived(const ChatMessage &message);
    bool newHistoryMessageReceived(const ChatMessage &message);
    ChatSession *getChatSession(wdgChat *chat) const;

    // Feeds a history to newHistoryMessageReceived a slice at a time, each
    // slice under historySliceMs, so a long history never holds up the GUI
    // thread. beforeEach, when given, sees every message first, in the same
    // slice; openSession makes the session of an extension that has none
    // (false skips the message). Ends with sigHistoryLoaded; emptying the panel
    // drops what is still waiting.
    using SessionOpener = std::function<bool(const QString &exten)>;
    using MessageHook = std::function<void(const ChatMessage &message)>;
    static constexpr int historySliceMs = 6;
    void loadHistoryMessages(const ChatMessageList &messages,
                             const SessionOpener &openSession,
                             const MessageHook &beforeEach = nullptr);
    bool isLoadingHistory() const
    {
        return !m_historyQueue.isEmpty();
    }

    int totalUnreadCount() const
    {
        return m_totalUnread;
    }
    // The session's conversation window; null without session.
    wdgChat *chatWindow(const QString &exten) const;
    QListWidgetItem *sessionItem(const QString &exten) const;

    // The row text of a session: the extension alone, or name and extension.
    static QString rowText(const QString &exten, const QString &name);

signals:
    void sigSendingMessage(QString exten, QString text, QString message);
    void sigChatOpenConversation(QString exten, QString text);
    void sigChatCloseConversation(QString exten, QString text);
    void sigSendIsComposing(QString exten, QString text, bool composing);
    void sigChatMessageDisplayed(QString exten, QString text);
    void sigUnreadChatMessageCountChanged(int count);
    // A history load is done: how many messages were accepted, and the newest time among them.
    void sigHistoryLoaded(int accepted, QDateTime newest);

private slots:
    void onSendingMessage(QString exten, QString text);
    void onStartComposing(QString exten);
    void onStopComposing(QString exten);
    void onChatDisplayed();
    void onChatDetachRequested(bool detach);
    void onSelectedContactChanged(QListWidgetItem *item);
    void onSelectedContactChangedTimer(QListWidgetItem *item);
    void onSelectedContactChangedTimeout();
    void onSelectedContactClosed(QListWidgetItem *item);
    void loadHistorySlice();
    void deleteRetiredChats();

private:
    ChatSession *senderSession() const;
    // Admits a message of either road; false when it has no session or is shown already.
    ChatSession *admit(const ChatMessage &message);
    ChatSession *addHistory(const ChatMessage &message);
    void moveToTop(ChatSession *session);
    void updateListVisibility();
    void updateDecoration(ChatSession *session);
    // A conversation with a long history is costly to destroy: the windows of
    // deleted sessions go a slice at a time.
    void retireChat(wdgChat *chat);

    QMap<QString, ChatSession *> m_sessions;
    int m_totalUnread = 0;
    QListWidgetItem *m_clickedItem = nullptr;
    bool m_doubleClicked = false;
    ChatMessageList m_historyQueue;
    int m_historyNext = 0;
    QStringList m_historyTouched;
    SessionOpener m_openSession;
    MessageHook m_beforeEach;
    int m_historyAccepted = 0;
    QDateTime m_historyNewest;
    QList<QPointer<wdgChat>> m_retiredChats;
    bool m_chatConnected = true;
    QString m_offlineState;
    // Texts typed and not sent when the panel was emptied, by extension, for the session that comes back.
    QMap<QString, QString> m_drafts;
};
