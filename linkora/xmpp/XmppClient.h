// The chat engine. It runs in a thread of its own and carries its public
// operations into that thread itself.
#pragma once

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
    bool isConnected() const { return m_connected.load(); }

public slots:
    void connectToServer(const QString &username, const QString &password, const QString &server,
                         quint16 port, const QString &resource);
    void disconnectFromServer();
    void requestContactsPresence();
    bool setKeepAliveSendIntervalSec(int seconds);

private:
    std::atomic<bool> m_connected{false};
};
