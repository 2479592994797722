// The chat engine. It runs in a thread of its own and carries its public
// operations into that thread itself.
#pragma once

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>

class XmppClient : public QObject
{
    Q_OBJECT
public:
    explicit XmppClient(QObject *parent = nullptr);
    ~XmppClient() override;

    // True from the chat server's connect event until the connection goes down.
    bool isConnected() const
    {
        return m_connected.load();
    }
    // From the start of a connection attempt until it is up.
    bool isConnecting() const
    {
        return m_connecting.load();
    }
    // "NoDisconnectionYet" until the first disconnection; "UserRequest" when
    // the client itself closed the connection.
    QString lastDisconnectionReason() const;

public slots:
    void connectToServer(const QString &username,
                         const QString &password,
                         const QString &server,
                         quint16 port,
                         const QString &resource);
    void disconnectFromServer();
    void requestContactsPresence();
    bool setKeepAliveSendIntervalSec(int seconds);

private:
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_connecting{false};
    mutable QMutex m_reasonMutex;
    QString m_lastDisconnectionReason = QStringLiteral("NoDisconnectionYet");
};
