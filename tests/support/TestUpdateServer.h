// A test double of the update server: HTTPS on 127.0.0.1 with the test CA's
// server certificate (on the project's SslServer). It answers each method and
// path with what the test set: the update protocol's replies, files, errors,
// and faults on request (a stalled answer, a body cut short, an answer in
// pieces some time apart). Every request is recorded. It lives in the thread
// that creates it.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

class QSslSocket;
class SslServer;

class TestUpdateServer : public QObject
{
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        bool stall = false; // read the request, never answer
        int cutAfter = -1; // >= 0: announce the whole body, send this many bytes, close
        int chunkSize = 0; // > 0: the body in pieces of this many bytes...
        int chunkIntervalMs = 0; // ...this far apart

        static Reply xml(const QByteArray &text);
        static Reply file(const QByteArray &data);
        static Reply notFound();
    };

    struct Request {
        QByteArray method;
        QString path; // without the query
        QString query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // The file-information reply of the update protocol with these elements
    // (element name to raw text) inside "FileInfoRoot".
    static QByteArray fileInfoReply(const QList<QPair<QString, QString>> &elements);

    // The server certificate is signed by this CA instead of a new one; call
    // before the first start.
    static void useCa(const QString &caCertificate, const QString &caKey);

    explicit TestUpdateServer(QObject *parent = nullptr);
    ~TestUpdateServer() override;

    // Listens on a free port of 127.0.0.1; makes the test PKI when first needed
    // and adds the test CA to the process's default TLS configuration.
    bool start();
    void stop();
    QString errorString() const
    {
        return m_error;
    }
    quint16 port() const
    {
        return m_port;
    }
    // https://127.0.0.1:<port>
    QUrl url(const QString &path = QString()) const;

    // Answers for method and path (no query); anything else gets 404.
    void setReply(const QByteArray &method, const QString &path, const Reply &reply);
    void clearReplies();

    QList<Request> requests() const
    {
        return m_requests;
    }
    int requestCount(const QString &path) const;
    // Spins the event loop until count requests for path arrived.
    bool waitForRequests(const QString &path, int count, int timeoutMs = 15000);

private:
    struct Client;
    void onNewConnection();
    void onReadyRead(Client *client);
    void answer(Client *client, const Request &request);
    static void writeBody(QSslSocket *socket, const QByteArray &body, int chunkSize, int intervalMs, int cutAfter);

    std::unique_ptr<SslServer> m_server;
    QMap<QByteArray, Reply> m_replies; // "METHOD path"
    QList<Request> m_requests;
    QList<Client *> m_clients;
    QString m_error;
    quint16 m_port = 0;
};
