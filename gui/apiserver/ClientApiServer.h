#pragma once

#include "QueueStatus.h"
#include "SslServer.h"
#include "ZctiCallDetails.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QString>

class QSslSocket;
class QTimer;
class RefusalReport;

// The local API: other programs of this user (a browser page, a CRM) post one
// zpbx_request document per TLS connection to 127.0.0.1 and get one
// zpbx_response back. Commands leave as signals; the two look-ups are answered
// by direct slots while the reply is built. GUI thread only.
class ClientApiServer : public SslServer
{
    Q_OBJECT
public:
    // Bounds of one connection: a whole request must arrive within the
    // deadline, however slowly its bytes come.
    static constexpr int maxRequestBytes = 64 * 1024;
    static constexpr int defaultRequestDeadlineMs = 5000;
    static constexpr int maxConnections = 16;
    // While others wait for a place, a connection that has not sent a whole
    // request within this time gives its place up.
    static constexpr int busyIdleMs = 2000;
    // Request texts are logged up to this many characters.
    static constexpr int maxLoggedRequest = 300;

    ClientApiServer(const QString &username, const QString &password, const MvServerConfig &config, QObject *parent);
    ~ClientApiServer() override;

    // For connections let in from now on.
    void setRequestDeadlineMs(int ms);
    int openConnections() const
    {
        return int(m_connections.size());
    }

    // Whether the bytes gathered so far make one whole request (or something
    // that is answered at once): its end tag, or a body as long as its
    // Content-Length, or a start that is not "POST".
    static bool isCompleteRequest(const QByteArray &data);
    // The request as it may be logged: no password hash.
    static QString maskedRequest(const QString &request);
    // What the log shows of a request: masked, control characters escaped,
    // cut to maxLoggedRequest characters.
    static QString loggedRequest(const QString &request);

signals:
    // Asked before a command's reply is built (direct connection): a slot that
    // knows the command cannot be carried out now sets the reply's message.
    void sigCheckCommand(QString command, QString argument, QString &refusal);
    void sigHangupCallRequested();
    void sigTriggerRecCallRequested();
    void sigMakeCallRequested(QString number);
    void sigBlindTransferCallRequested(QString number);
    void sigAttendedTransferCallRequested(QString number);
    void sigDNDRequested(bool enable);
    void sigQueuesPauseRequested(bool pause);
    void sigGetCurrentCallInfo(ZctiCallDetails &details);
    void sigGetQueuedCallInfo(QString queueName, QueueStatus &status);

private slots:
    void handleClientConnection();
    void handleClientData();
    void handleClientDisconnection();

private:
    struct Connection {
        QByteArray data;
        QTimer *deadline = nullptr;
        QElapsedTimer opened;
        bool answered = false;
    };

    void handleData(QSslSocket *socket);
    // The reply to one whole request; emits the command's signal.
    QByteArray answer(const QString &request, const QString &peer);
    QByteArray runCommand(const QString &document, QString element);
    // Code 0, or code 1 with the window's reason when it cannot run the command.
    QByteArray passedOn(const char *name, const QString &command, const QString &argument);
    bool authenticated(const QString &document) const;
    // Lets waiting connections in while there is room; the rest stay in the
    // listen backlog.
    void admitWaiting();
    void admit(QSslSocket *socket);
    bool acceptablePeer(QSslSocket *socket);
    void noteRefusal(const QString &line);
    // Frees a place held by a connection that has sent no whole request.
    void evictIdle();
    void refuse(QSslSocket *socket);
    void drop(QSslSocket *socket);

    QString m_username;
    QString m_pwdMd5;
    int m_requestDeadlineMs = defaultRequestDeadlineMs;
    QHash<QSslSocket *, Connection> m_connections;
    QTimer *m_waitingTimer = nullptr;
    RefusalReport *m_refusals = nullptr;
};
