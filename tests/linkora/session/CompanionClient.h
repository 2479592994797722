// A companion client of the library's loopback channel: a plain TCP socket
// in the test thread that collects what the channel writes.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <functional>

class CompanionClient
{
public:
    CompanionClient()
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            received += socket.readAll();
        });
    }

    bool connectTo(int port)
    {
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        return socket.waitForConnected(5000);
    }

    QString text() const
    {
        return QString::fromUtf8(received);
    }

    bool waitEndsWith(const QString &tail, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                return text().endsWith(tail);
            },
            timeoutMs);
    }

    bool waitDisconnected(int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
    }

    // Sends `ping` until this client receives something, then `marker`
    // once, and waits for the marker's document `markerText`: from then
    // on the client is the channel's current one and nothing is in flight.
    bool attach(const std::function<void()> &ping, const std::function<void()> &marker, const QString &markerText)
    {
        bool reached = false;
        for (int i = 0; i < 100 && !reached; ++i) {
            ping();
            reached = QTest::qWaitFor(
                [&] {
                    return !received.isEmpty();
                },
                50);
        }
        if (!reached)
            return false;
        marker();
        if (!waitEndsWith(markerText))
            return false;
        received.clear();
        return true;
    }

    QTcpSocket socket;
    QByteArray received;
};
