// Asks the server's message archive for the messages after a time, one
// request at a time, and collects the archived messages by archive id.
#pragma once

#include "ChatMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <gloox/iqhandler.h>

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
    bool fromAccount(const QString &sender) const;
    LogRecord log(int priority) const;

    bool m_requestPending = false;
    QString m_requestId;
    QTimer *m_timeoutTimer = nullptr;
    Logger *m_logger = nullptr;
    QMap<QString, ChatMessage> m_messages;
    QString m_account;
};
