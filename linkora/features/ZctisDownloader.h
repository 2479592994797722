// One file download from the CTI server over its own TLS connection,
// authorised by an access token.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class QSslSocket;

class ZctisDownloader : public QObject
{
    Q_OBJECT
public:
    explicit ZctisDownloader(QObject *parent = nullptr);
    ~ZctisDownloader() override;

    void setServer(const QString &address, quint16 port);
    void setAccessToken(const QString &token);

public slots:
    void start();
    void abort();

private:
    QString m_serverAddress;
    quint16 m_serverPort = 0;
    QString m_accessToken;
    QSslSocket *m_socket = nullptr;
};
