// One file download from the CTI server over a TLS connection of its own:
// one request carrying an access token, replies framed as ZCTI messages and
// handed to the subclass, which stores the file and ends the download with
// sigFinished or sigError.
#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QSslError>

#include <memory>

class LogRecord;
class Logger;
class QSslSocket;
class QTextDecoder;
class QTimer;
class SimpleXmlParser;

class ZctisDownloader : public QObject
{
    Q_OBJECT
public:
    // A download that receives nothing for this long is given up.
    static constexpr int defaultIdleTimeoutMs = 60000;
    static constexpr char rootTag[] = "ZCTI";
    static constexpr char errorTimedOut[] = "Download timed out: no data from the server";
    static constexpr char errorClosedEarly[] = "The server closed the connection before the download completed";
    // Texts the subclasses share.
    static constexpr char errorInvalidResponse[] = "Got invalid response";
    static constexpr char errorOpenFile[] = "Unable to open file %1";
    static constexpr char errorWriteFile[] = "Unable to write file %1";
    static constexpr char fileWritten[] = "File successfully written to";

    ZctisDownloader(const QString &apiVersion, Logger *logger, QObject *parent = nullptr);
    ~ZctisDownloader() override;

    virtual QString getRequestMsg() = 0;
    virtual void handleResponseMsg(const QString &message) = 0;

    QString outputFilePath() const
    {
        return m_outputFilePath;
    }
    // Takes effect from the next start() or received data on.
    void setIdleTimeout(int ms)
    {
        m_idleTimeoutMs = ms;
    }

    // Set by the creator before start().
    QString serverAddress;
    quint16 serverPort = 0;
    QString authToken;
    QString outputDirectory;

signals:
    void sigDisconnected();
    void sigError(const QString &error);
    void sigFinished();

public slots:
    void start();
    void close();
    void abort();

private slots:
    void startDownload();
    void readServerData();
    void serverDisconnected();
    void onTcpError(QAbstractSocket::SocketError error);
    void onSslErrors(const QList<QSslError> &errList);
    void handleData();
    void onIdleTimeout();

protected:
    LogRecord log(int priority) const;
    QString apiVersion() const
    {
        return m_apiVersion;
    }
    void setOutputFilePath(const QString &path)
    {
        m_outputFilePath = path;
    }

private:
    void destroySocket(bool abort);
    void markEnded();

    QSslSocket *m_socket = nullptr;
    SimpleXmlParser *m_parser = nullptr;
    Logger *m_logger = nullptr;
    QString m_apiVersion;
    QString m_outputFilePath;

    QTimer *m_idleTimer = nullptr;
    int m_idleTimeoutMs = defaultIdleTimeoutMs;
    // Per connection: a character split over two reads stays whole.
    std::unique_ptr<QTextDecoder> m_decoder;
    // Once an end signal has gone out, the download says nothing more.
    bool m_ended = false;
};
