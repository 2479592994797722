// The companion client channel: a loopback TCP server whose one current
// client receives the library's events as XML documents, each inside a ZCTI
// envelope, written back to back. Only a client of this OS user is accepted.
// The manager lives in the library thread and holds no locks.
#pragma once

#include "BuddyStatus.h"
#include "Cdr.h"
#include "ChatMessage.h"
#include "IdentityEntry.h"
#include "LinkoraEnums.h"
#include "LoginDetails.h"
#include "MailboxStatus.h"
#include "PhoneBook.h"
#include "ServiceStatus.h"
#include "TransferCompletedCallEvent.h"
#include "TransferStartedCallEvent.h"
#include "VoicemailMessage.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtNetwork/QAbstractSocket>

#include <map>
#include <memory>

class Logger;
class QTcpServer;
class RefusalReport;
class QTcpSocket;
class QTextDecoder;
class QTimer;
class QXmlStreamWriter;

class ClientSocketManager : public QObject
{
    Q_OBJECT
public:
    // Texts of the channel that tests compare against.
    static constexpr char logFile[] = "/clientSocketManager.log";
    static constexpr char initialApiVersion[] = "4.1";
    static constexpr char passwordMask[] = "********";
    static constexpr char logTooManyConnections[] = "Too many connections to local socket, refused a new one";
    // Bounds of the channel: what a connection has sent since its last
    // whole request (one that ends in ">") cannot be a keep-alive at this
    // many bytes; a connection without traffic either way for this long is
    // closed; more connections than this are refused; a logged request is
    // cut at this many characters.
    static constexpr int maxRequestBytes = 64 * 1024;
    static constexpr int defaultIdleTimeoutMs = 10 * 60 * 1000;
    // A request, from its first byte to its end, comes within this however slowly its bytes
    // come (the local API's bound).
    static constexpr int defaultRequestDeadlineMs = 5000;
    static constexpr int maxConnections = 8;
    static constexpr int maxLoggedChars = 1024;

    ClientSocketManager(const QString &logDirectory, QObject *parent = nullptr);
    ~ClientSocketManager() override;

    // The listening port, or 0 on failure.
    int initServer();
    void closeServer();
    // The port while listening; else 0, with a log entry.
    int getServerPort();
    // Wraps one document in the envelope (unless `inEnvelope` is false:
    // the caller already built the whole frame) and writes it to the
    // current client; dropped with a log entry when there is none.
    void sendMessage(const QString &document, bool inEnvelope = true);

    // For connections accepted from now on.
    void setIdleTimeoutMs(int ms);
    void setRequestDeadlineMs(int ms);

public slots:
    void sendLoginMessage(const LoginDetails &loginDetails);
    void sendLogoutMessage(const QString &reason);
    void sendIncomingCallMessage(const QString &id, const QString &from, const QString &to, bool isC2C);
    void sendAnsweredCallMessage(const QString &id, const QString &from, const QString &to);
    void sendFinishedCallMessage(const QString &id, const QString &from, const QString &to, bool missed);
    void sendOriginateCallMessage(const QString &id, const QString &from, const QString &to);
    void sendMissedCallMessage(const QString &id, const QString &from);
    void sendCallTransferCanceledMessage(const QString &id, const QString &reason = QString());
    void sendCallTransferStartedMessage(const TransferStartedCallEvent &event);
    void sendCallTransferCompletedMessage(const TransferCompletedCallEvent &id);
    void sendC2cOriginate(const QString &id, const QString &to, const QString &type);
    void sendC2cFinished(const QString &id);
    void sendContacts(const PhoneBookList &phonebookList, const LINKORA::PhonebookTypeFlags &availPbTypes);
    void sendExtenList(const PhoneBook &extenList);
    void sendPhonebook(const PhoneBookList &phonebookList);
    void sendExtenStatusMap(const BuddyStatusMap &buddyStatusMap);
    void sendExtenStatus(const BuddyStatus &bs);
    void sendCdr(const Cdr &cdr);
    void sendServiceStatus(const ServiceStatusList &list);
    void sendDialCodesUpdateEvent();
    void sendIdentities(const IdentityList &list);
    void sendVoicemailList(const VoicemailMessageList &list);
    void sendVoicemailMessageDownloadCompleted(const QString &messageId,
                                               const QString &messageUuid,
                                               const QString &filepath);
    void sendRebrandingPackDownloadCompleted(const QString &filepath);
    void sendKeepAlive();
    void sendMailboxStatus(const MailboxStatus &status);
    void sendChatMessage(const ChatMessage &msg);
    void sendChatContactComposing(const QString &exten, const QString &threadId, bool composingFlag);
    void sendChatMessageEvent(const QString &exten, const QString &event);
    void sendChatConnected();
    void sendChatDisconnected(const QString &reason);
    void sendChatHistory(const QList<ChatMessage> &msgList);
    void sendChatHistoryEnabled(bool enabled);
    void sendChatFtRequest(const QString &sid, const QString &from, const QString &filename, const QString &mimetype);
    void sendChatFtStart(const QString &sid);
    void sendChatFtSent(const QString &sid);
    void sendChatFtComplete(const QString &sid, const QString &filepath);
    void sendChatVCardComplete(const QString &sid, const QByteArray &data);
    void sendChatFtError(const QString &sid);
    void sendChatFtProgress(const QString &sid, float progress);

protected slots:
    void newClientConnected();
    void serverSocketError(QAbstractSocket::SocketError error);
    void closeClient();
    void handleClientData();

private:
    // What the manager keeps of each open connection.
    struct Connection {
        QPointer<QTcpSocket> socket;
        std::unique_ptr<QTextDecoder> decoder; // keeps a character split between reads
        QTimer *idleTimer = nullptr; // child of the socket
        QTimer *requestDeadline = nullptr; // child of the socket; runs while a request is unfinished
        qint64 unfinishedBytes = 0; // sent after the last whole request
    };

    void writeBuddyStatus(QXmlStreamWriter &writer, const BuddyStatus &bs);
    void writeChatMessage(QXmlStreamWriter &writer, const ChatMessage &msg);
    void closeServer(bool deferred);
    void dropConnection(QTcpSocket *socket);
    void noteTraffic(QTcpSocket *socket);
    QString envelope(const QString &document) const;

    // Members, in the order of the channel's data model.
    QTcpServer *m_server = nullptr;
    RefusalReport *m_refusals = nullptr; // child of the server
    QTcpSocket *m_client = nullptr;
    Logger *m_logger = nullptr;
    QString m_apiVersion;

    // Implementation state.
    std::map<const QObject *, Connection> m_connections; // every accepted, still open connection
    int m_idleTimeoutMs = defaultIdleTimeoutMs;
    int m_requestDeadlineMs = defaultRequestDeadlineMs;
};
