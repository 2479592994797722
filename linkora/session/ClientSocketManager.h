// The companion client channel: one local client that receives the
// library's events as XML documents.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class ClientSocketManager : public QObject
{
    Q_OBJECT
public:
    ClientSocketManager(const QString &logDirectory, QObject *parent = nullptr);
    ~ClientSocketManager() override;

    // The listening port, or 0 on failure.
    int initServer();
    void closeServer();
    int getServerPort();

public slots:
    void sendMessage(const QString &document);

private:
    QString m_logDirectory;
};
