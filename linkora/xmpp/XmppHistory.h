// Asks the server's message archive for the messages from a time on, one
// request at a time, page after page until the server's last, and collects
// the archived messages by archive id; they are reported in time order.
#pragma once

#include "ChatMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <gloox/iqhandler.h>

#include <string>

class Logger;
class LogRecord;
class QTimer;

namespace gloox
{
class Tag;
}

class XmppHistory : public QObject, public gloox::IqHandler
{
    Q_OBJECT
public:
    // The most pages one request follows, so a server that never says it is done cannot keep it going.
    static constexpr int maxPages = 200;

    XmppHistory(QString logDir, QObject *parent = nullptr);
    ~XmppHistory() override;

    // The account whose archive answers: results from anyone else are forged.
    void setAccount(const QString &bareJid);
    void sendRequest(QDateTime start);
    bool handleIq(const gloox::IQ &iq) override;
    void handleIqID(const gloox::IQ &iq, int context) override;
    // An archived message arrived from `sender` for the query `queryId`: kept
    // only when it answers the pending request.
    bool acceptsResult(const QString &queryId, const QString &sender) const;
    void addMessage(QString key, ChatMessage msg);

    bool isPending() const
    {
        return m_requestPending;
    }
    QString requestId() const
    {
        return m_requestId;
    }

signals:
    void sigSendTag(gloox::Tag *tag);
    void sigHistoryComplete(QList<ChatMessage> msgList);

private:
    void onTimeout();
    // The collected messages in time order, the server's order within a second; empties the collection.
    ChatMessageList takeSorted();
    void sendPage();
    bool fromAccount(const QString &sender) const;
    LogRecord log(int priority) const;

    bool m_requestPending = false;
    QString m_requestId;
    QTimer *m_timeoutTimer = nullptr;
    Logger *m_logger = nullptr;
    QMap<QString, ChatMessage> m_messages;
    QHash<QString, quint64> m_arrival; // archive id -> order of arrival, the server's order
    quint64 m_arrived = 0;
    QString m_account;
    QDateTime m_start;
    std::string m_after; // the archive id the next page follows; empty for the first page
    int m_pages = 0;
    int m_pageResults = 0;
};
