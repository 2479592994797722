// One chat with one peer, around a gloox message session.
#pragma once

#include "ChatMessage.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>

// Declares a QObject that is also gloox's handler for messages, message events and chat states, so
// library callbacks arrive as virtual calls and results can leave as signals carrying Qt types.
// The client, session and filters are raw pointers, so destroying this object frees none of them
// by itself. releaseLibrarySession is the point where the library session goes back to the client.
class HistoryResult;
class Logger;
class LogRecord;
class XmppOutgoingMessageFilter;

namespace gloox
{
class ChatStateFilter;
class Client;
class MessageEvent;
class MessageEventFilter;
} // namespace gloox

// QObject has to stay the first base: moc requires that when a class also inherits plain C++
// interfaces.
class XmppChatSession : public QObject,
                        public gloox::MessageHandler,
                        public gloox::MessageEventHandler,
                        public gloox::ChatStateHandler
{
    Q_OBJECT
public:
    XmppChatSession(gloox::Client *client, gloox::MessageSession *session, QString logDir, QObject *parent = nullptr);
    ~XmppChatSession() override;

    void send(QString text, QString subject);
    void close();
    ChatMessage parseMessage(const gloox::Message &msg);
    void forwardMessageEvent(const gloox::MessageEvent *event, const gloox::Message &msg);

    void notifyOpenConversation();
    void notifyStartComposing();
    void notifyStopComposing();
    void notifyCloseConversation();
    void notifyMessageDisplayed();
    // One XEP-0085 state through the session's filter.
    void setChatState(int state);

    // The null default allows a call with a message alone, so code here must not count on having a
    // session.
    void handleMessage(const gloox::Message &msg, gloox::MessageSession *session = nullptr) override;
    void handleMessageEvent(const gloox::JID &from, gloox::MessageEventType events) override;
    void handleChatState(const gloox::JID &from, gloox::ChatStateType state) override;

    // Hands the library session back to the client and forgets it.
    void releaseLibrarySession();

signals:
    void sigIsComposing(QString from, QString threadId, bool composingFlag);
    void sigMessageDelivered(QString chatId);
    void sigMessageOffline(QString chatId);
    void sigMessageDisplayed(QString chatId);
    // Queued delivery to another thread needs ChatMessage as a registered meta type; the
    // XmppClient constructor registers it.
    void sigMessageReceived(ChatMessage message);
    // requestId: the archive id; queryId: the query the archive answers.
    void sigMessageHistory(QString requestId, ChatMessage msg, QString queryId);

private:
    void handleCarbon(const gloox::Message &msg);
    void handleHistory(const gloox::Message &msg, const HistoryResult *result);
    // LogRecord is only forward-declared here, which is enough for a return type; code that calls
    // log() needs its full definition.
    LogRecord log(int priority) const;

    gloox::Client *m_client = nullptr;
    gloox::MessageSession *m_session = nullptr;
    gloox::MessageEventFilter *m_messageEventFilter = nullptr;
    gloox::ChatStateFilter *m_chatStateFilter = nullptr;
    XmppOutgoingMessageFilter *m_outgoingFilter = nullptr;
    QString m_threadId;
    Logger *m_logger = nullptr;
};
