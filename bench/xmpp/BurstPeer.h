// A slixmpp client (burst_peer.py) driven on its standard input: it sends
// bursts on command or counts the one it receives, and says so on its
// standard output.
#pragma once

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

class BurstPeer
{
public:
    // Starts the client; it is ready once it has written "READY".
    bool
    launch(const QString &jid, const QString &password, quint16 port, const QString &ca, const QStringList &mode = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(ZCTI_BENCH_XMPP_DIR "/burst_peer.py"), jid, password, QString::number(port), ca}
                + mode);
        return m_process.waitForStarted(10000);
    }
    bool
    start(const QString &jid, const QString &password, quint16 port, const QString &ca, const QStringList &mode = {})
    {
        return launch(jid, password, port, ca, mode) && waitFor("READY");
    }
    // events: each message asks for the message events, as our engine's do.
    void send(const QString &to, int count, bool events = false)
    {
        command("burst " + to.toUtf8() + ' ' + QByteArray::number(count) + (events ? " events" : ""));
    }
    void command(const QByteArray &line)
    {
        m_process.write(line + '\n');
        // Written now: the waits that follow may not run the event loop.
        m_process.waitForBytesWritten(5000);
    }
    // Reads the lines already there up to one starting with `word`, whose
    // rest goes to `rest`.
    bool takeLine(const QByteArray &word, QString *rest = nullptr)
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (!line.startsWith(word))
                continue;
            if (rest)
                *rest = QString::fromUtf8(line.mid(word.size())).trimmed();
            return true;
        }
        return false;
    }
    bool running() const
    {
        return m_process.state() != QProcess::NotRunning;
    }
    // Waits for an output line starting with `word`, without the event loop.
    bool waitFor(const QByteArray &word, QString *rest = nullptr, int timeoutMs = 30000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            // A process that has ended may still have lines to give.
            const bool ended = !running();
            if (takeLine(word, rest))
                return true;
            if (ended)
                return false;
            m_process.waitForReadyRead(50);
        }
        return false;
    }
    ~BurstPeer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
};
