#pragma once

#include "QueueStatus.h"
#include "SslServer.h"
#include "ZctiCallDetails.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

class QSslSocket;
class QTimer;

// The local API: other programs of this user (a browser page, a CRM) post one
// zpbx_request document per TLS connection to 127.0.0.1 and get one
// zpbx_response back. Commands leave as signals; the two look-ups are answered
// by direct slots while the reply is built. GUI thread only.
class ClientApiServer : public SslServer
{
    Q_OBJECT
public:
    // Bounds of one connection.
    static constexpr int maxRequestBytes = 64 * 1024;
    static constexpr int defaultIdleTimeoutMs = 10000;
    static constexpr int maxConnections = 16;

    ClientApiServer(const QString &username, const QString &password, const MvServerConfig &config, QObject *parent);
    ~ClientApiServer() override;

    // For connections accepted from now on.
    void setIdleTimeoutMs(int ms);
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

signals:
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
        QTimer *idleTimer = nullptr;
        bool answered = false;
    };

    // The reply to one whole request; emits the command's signal.
    QByteArray answer(const QString &request, const QString &peer);
    QByteArray runCommand(const QString &document, QString element);
    bool authenticated(const QString &document) const;
    void refuse(QSslSocket *socket);
    void drop(QSslSocket *socket);

    QString m_username;
    QString m_pwdMd5;
    int m_idleTimeoutMs = defaultIdleTimeoutMs;
    QHash<QSslSocket *, Connection> m_connections;
};
