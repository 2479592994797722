#pragma once

#include "MvServerConfig.h"

#include <QtCore/QList>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslError>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QTcpServer>

class Logger;

// A TCP server that wraps every accepted connection in a QSslSocket, starts the
// server side of the handshake and applies the configured TLS-error policy.
// Subclasses connect connectedClient and take sockets with nextPendingConnection.
class SslServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr char moduleName[] = "SSL";

    static constexpr char logBadDescriptor[] = "Invalid set socket descriptor operation";
    static constexpr char criticalBadDescriptor[] = "Could not set socket descriptor!!! ";
    static constexpr char logDisconnected[] = "Connecting socket seems to be disconnected: aborting!";
    static constexpr char criticalDisconnected[] = "#########> Connecting socket seems to be disconnected: aborting!";
    static constexpr char logUnreadableCertificate[] = "Unable to read certificate ";
    static constexpr char logBlacklisted[] = "BlackListed certificate ";
    static constexpr char logInvalidKey[] = "Invalid private key (NULL)";
    static constexpr char logNotListening[] = "Not listening: the server certificate or key is unusable";
    static constexpr char logSslError[] = "Server reports SSL error: ";
    static constexpr char logSelfSignedOk[] = "Client certificate is untrusted but we're ok with that";
    static constexpr char logIgnoreAll[] = "There were SSL errors but server is configured to ignore them all";
    static constexpr char logIgnoreSome[] = "Ignoring some SSL errors...";
    static constexpr char logSocketError[] = "Server reports error: %1 / peer address: %2:%3";
    static constexpr char logNullSocket[] = "Socket error event received but the socket is invalid (null)";

    explicit SslServer(const MvServerConfig &config, QObject *parent = nullptr);
    ~SslServer() override;

    // Listen mode 1: the first free port of the range; otherwise the fixed port.
    bool listen();
    // The first port of [from, to) that binds on address.
    bool listen(const QHostAddress &address, quint16 from, int to);
    bool listen(const QHostAddress &address, quint16 port);

    void setLogLevel(int level);

    const MvServerConfig &config() const
    {
        return m_config;
    }

signals:
    // One per accepted connection, once its socket is queued (a TLS handshake may still run).
    void connectedClient();

public slots:
    void onSocketError(QAbstractSocket::SocketError error);
    void onSslErrors(const QList<QSslError> &errors);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

    // Every line goes to both, with the same text and priority.
    Logger *fileLogger = nullptr;
    Logger *consoleLogger = nullptr;

private:
    bool loadCredentials();
    void log(int priority, const QString &text);

    MvServerConfig m_config;
    QSslCertificate m_certificate;
    QSslKey m_privateKey;
};
