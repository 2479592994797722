// A test double of the PBX's CTI server: TLS on 127.0.0.1 (on the project's
// SslServer), with a test CA and a server certificate made by openssl when
// first needed. It frames the client's ZCTI messages, records every request,
// sends the API banner, answers the login, acknowledges keep-alives, and lets
// a test send any message, stall, drop the connection or present a bad
// certificate. It lives in the thread that creates it; the wait functions
// spin that thread's event loop.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtNetwork/QSslCertificate>

#include <functional>
#include <memory>

class QSslSocket;
class SslServer;

class FakeCtiServer : public QObject
{
    Q_OBJECT
public:
    enum CertificateMode {
        Trusted, // signed by the test CA, for 127.0.0.1 and localhost
        Untrusted, // for 127.0.0.1 and localhost, signed by a CA nobody trusts
        WrongHost // signed by the test CA for another host name
    };

    // What the server answers to a login request.
    struct LoginReply {
        enum Kind { Accept, Refuse, Silent, Raw };
        Kind kind = Accept;
        int exitCode = 0;
        QString reason;
        QString exten = QStringLiteral("201");
        QString capabilities = QStringLiteral("zcti_pro");
        QString ccRole;
        QStringList features;
        QString firstName = QStringLiteral("Mario");
        QString lastName = QStringLiteral("Rossi");
        QString userUuid = QStringLiteral("user-uuid-201");
        QString mobileNumber;
        QString seenIpAddress = QStringLiteral("127.0.0.1");
        QString chatId;
        QString loginMessage;
        QString firmwareVersion = QStringLiteral("6.1.0");
        QString apiVersion; // envelope API of the reply; empty: the banner's
        QString raw; // Raw: sent as it is
        int delayMs = 0;

        static LoginReply accept(const QString &exten = QStringLiteral("201"));
        static LoginReply refuse(int exitCode, const QString &reason);
        static LoginReply silent();
        static LoginReply rawText(const QString &xml);
    };

    // Written back on the same connection when a request with a given first
    // body element arrives (the file downloads, for example): whole, or in
    // pieces some time apart, or cut short with the connection then closed.
    struct AutoReply {
        QByteArray bytes;
        int chunkSize = 0; // > 0: pieces of this many bytes...
        int chunkIntervalMs = 0; // ...this far apart
        int closeAfter = -1; // >= 0: only this many bytes, then a close

        static AutoReply whole(const QString &xml);
    };

    // One message the client sent.
    struct Request {
        QString tag; // first element of the request body ("Login", "KeepAlive", "MsgAck"...)
        QString text; // the whole message
        int connection; // 1 for the first client connection, 2 for the next...
        QDateTime received;
    };

    explicit FakeCtiServer(QObject *parent = nullptr);
    ~FakeCtiServer() override;

    // Listens on 127.0.0.1 (port 0: one the system picks). False when the
    // certificates cannot be made (openssl missing) or listening fails;
    // errorString() says why.
    bool start(quint16 port = 0);
    void stop();
    QString errorString() const
    {
        return m_error;
    }
    quint16 port() const
    {
        return m_port;
    }
    QString host() const
    {
        return QStringLiteral("127.0.0.1");
    }
    // "127.0.0.1:port", as the client's server address setting holds it.
    QString address() const;

    // Signs the server certificates with this CA (certificate and key files)
    // instead of a fresh one; only before the first server or CA query.
    static void useCa(const QString &certificateFile, const QString &keyFile);
    // The test CA, and a process-wide switch that adds it to the default
    // CA list, as the host program adds the PBX's CAs at start. Call it
    // before the client creates its socket.
    static QString caCertificatePath();
    static QSslCertificate caCertificate();
    static bool trustTestCa();
    static QString certificateError();

    // Takes effect for the next connection.
    void setCertificateMode(CertificateMode mode);
    CertificateMode certificateMode() const
    {
        return m_mode;
    }

    // The banner sent when a client's TLS is up. An empty API writes an
    // empty API element.
    void setBanner(const QString &apiVersion, const QString &minApiVersion = QStringLiteral("4.0"));
    void setBannerEnabled(bool enabled);
    QString bannerApiVersion() const
    {
        return m_bannerApi;
    }

    void setLoginReply(const LoginReply &reply);
    void setAutoReply(const QString &requestTag, const AutoReply &reply);
    void clearAutoReplies();
    void setAutoAckKeepAlive(bool enabled);
    // On a logout request the server closes the connection (default), or
    // stays silent.
    void setCloseOnLogout(bool close);

    // Stalled: the server reads and records but answers nothing, not even
    // the banner, until resume().
    void stall();
    void resume();
    bool isStalled() const
    {
        return m_stalled;
    }

    // Writes text to every connected client, as it is.
    void send(const QString &xml);
    void sendBytes(const QByteArray &bytes);
    // Writes text to one client connection.
    void sendTo(int connection, const QString &xml);
    // Closes every client connection (abort: without TLS close notification).
    void dropConnection(bool abort = false);

    // A server message: the envelope with a fresh UUID and the time stamp
    // around `body`, inside Response. The UUID is returned through `uuid`.
    static QString
    envelope(const QString &body, const QString &apiVersion = QStringLiteral("6.1"), QString *uuid = nullptr);
    QString loginReplyText(const LoginReply &reply, QString *uuid = nullptr) const;

    QList<Request> requests() const
    {
        return m_requests;
    }
    QList<Request> requests(const QString &tag) const;
    int requestCount(const QString &tag) const;
    void clearRequests();
    // Everything the clients wrote, decoded, as one text per connection.
    QStringList receivedTexts() const
    {
        return m_rawTexts;
    }

    // Spin the event loop until the condition holds or the time is up.
    bool waitForRequest(const QString &tag, int timeoutMs = 5000, int count = 1);
    bool waitForConnection(int timeoutMs = 5000, int count = 1);
    bool waitForDisconnection(int timeoutMs = 5000);
    int connectionCount() const
    {
        return m_connectionCount;
    }
    int clientCount() const;
    // Handshakes that failed on the server side (a client that refused the
    // certificate ends its handshake this way).
    int failedHandshakes() const
    {
        return m_failedHandshakes;
    }

signals:
    void clientConnected(int connection);
    void clientEncrypted(int connection);
    void clientDisconnected(int connection);
    void requestReceived(const FakeCtiServer::Request &request);
    // Every byte a client writes, as read.
    void bytesReceived(int connection, const QByteArray &bytes);
    // The server accepted a login on this connection.
    void loginAccepted(int connection);

private:
    struct Client;

    bool listenNow();
    Client *find(int id) const;
    void onNewConnection();
    void onEncrypted(Client *client);
    void onReadyRead(Client *client);
    void onClientGone(Client *client);
    void handleMessage(Client *client, const QString &message);
    void answerLogin(Client *client);
    void answerAuto(Client *client, const AutoReply &reply);
    void writePiece(int id, const AutoReply &reply, int from);
    void write(Client *client, const QString &text);
    bool spinUntil(const std::function<bool()> &done, int timeoutMs);

    std::unique_ptr<SslServer> m_server;
    QList<Client *> m_clients;
    QList<Request> m_requests;
    QStringList m_rawTexts;
    CertificateMode m_mode = Trusted;
    QString m_bannerApi = QStringLiteral("6.1");
    QString m_bannerMinApi = QStringLiteral("4.0");
    bool m_bannerEnabled = true;
    LoginReply m_loginReply;
    QMap<QString, AutoReply> m_autoReplies;
    bool m_autoAckKeepAlive = true;
    bool m_closeOnLogout = true;
    bool m_stalled = false;
    quint16 m_port = 0;
    int m_connectionCount = 0;
    int m_failedHandshakes = 0;
    QString m_error;
};

Q_DECLARE_METATYPE(FakeCtiServer::Request)
