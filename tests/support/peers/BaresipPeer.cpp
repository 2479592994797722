/*
 * Runs a baresip process that tests drive as the remote party of a call. start() tries startOnce()
 * up to three times; each try picks ports, makes the tone with sox, writes the configuration into
 * the temporary folder and waits for the ready message. After that, commands travel over
 * short-lived TCP connections to the control port, and their effects are read from the console
 * text that output() gathers in m_output.
 */
#include "BaresipPeer.h"

#include "TestTools.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

namespace
{
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
} // namespace

BaresipPeer::BaresipPeer()
{
    // One merged stream lets output() find a text whether baresip writes it to stdout or stderr.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

BaresipPeer::~BaresipPeer()
{
    stop();
}

// sox is required too, because startOnce() cannot make the microphone's tone without it.
bool BaresipPeer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("baresip")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
}

QString BaresipPeer::uri() const
{
    return QStringLiteral("sip:%1@127.0.0.1:%2").arg(m_user).arg(m_sipPort);
}

bool BaresipPeer::startOnce(const QString &user, bool autoAnswer, const QString &contact)
{
    m_user = user;
    m_sipPort = freeLocalPort();
    // Listening on port 0 makes the system pick a free TCP port; closing the probe releases it for
    // baresip to bind as its control port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    m_ctrlPort = probe.serverPort();
    probe.close();
    const QString tone = m_dir.filePath(QStringLiteral("tone.wav"));
    if (QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-n"),
                           QStringLiteral("-r"),
                           QStringLiteral("8000"),
                           QStringLiteral("-b"),
                           QStringLiteral("16"),
                           QStringLiteral("-e"),
                           QStringLiteral("signed"),
                           QStringLiteral("-c"),
                           QStringLiteral("1"),
                           tone,
                           QStringLiteral("synth"),
                           QString::number(m_options.toneSeconds),
                           QStringLiteral("sine"),
                           QStringLiteral("440")})
        != 0)
        return false;
    const QString soundDump =
        m_options.dumpAudio ? QStringLiteral("module sndfile.so\nsnd_path %1\n").arg(m_dir.path()) : QString();
    // The placeholders are filled by number, not by place in the text: the last arg() call gives
    // the tone to %4, the player to %5 and the contact module line to %6, which stands above both.
    const QString config = QStringLiteral(
                               "poll_method epoll\n"
                               "sip_listen 127.0.0.1:%1\n"
                               "net_interface 127.0.0.1\n"
                               "module_path /usr/lib/baresip/modules\n"
                               "module g711.so\n"
                               "module aufile.so\n"
                               "%2"
                               "module_app account.so\n"
                               "module_app menu.so\n"
                               "module_app ctrl_tcp.so\n"
                               "%6"
                               "ctrl_tcp_listen 127.0.0.1:%3\n"
                               "audio_source aufile,%4\n"
                               "audio_player %5\n")
                               .arg(m_sipPort)
                               .arg(soundDump)
                               .arg(m_ctrlPort)
                               .arg(tone,
                                    m_options.audioPlayer.isEmpty()
                                        ? QStringLiteral("aufile,") + m_dir.filePath(QStringLiteral("played.wav"))
                                        : m_options.audioPlayer,
                                    contact.isEmpty() ? QString() : QStringLiteral("module_app contact.so\n"));
    const QString fullConfig =
        m_options.extraConfig.isEmpty() ? config : config + m_options.extraConfig + QLatin1Char('\n');
    // regint=0 keeps baresip from registering anywhere; callers reach it directly at uri().
    const QString account = QStringLiteral("<sip:%1@127.0.0.1:%2>;regint=0;answermode=%3%4\n")
                                .arg(user)
                                .arg(m_sipPort)
                                .arg(QLatin1String(autoAnswer ? "auto" : "manual"), m_options.accountParams);
    if (!writeFile(m_dir.filePath(QStringLiteral("config")), fullConfig.toUtf8())
        || !writeFile(m_dir.filePath(QStringLiteral("accounts")), account.toUtf8()))
        return false;
    if (!contact.isEmpty()
        && !writeFile(m_dir.filePath(QStringLiteral("contacts")),
                      (QLatin1Char('<') + contact + QLatin1String(">\n")).toUtf8()))
        return false;
    m_process.start(QStringLiteral("baresip"), {QStringLiteral("-f"), m_dir.path()});
    if (!m_process.waitForStarted(5000))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        if (output().contains(QLatin1String("baresip is ready.")))
            return true;
        // Another test may have taken a port between the probe and baresip's bind.
        if (m_process.state() == QProcess::NotRunning)
            break;
        QTest::qWait(20);
    }
    return false;
}

// A failed try can leave a process running, so it is stopped before the next try takes new ports.
// Clearing m_output keeps the failed run's text from satisfying later checks.
bool BaresipPeer::start(const QString &user, bool autoAnswer, const QString &contact)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(user, autoAnswer, contact))
            return true;
        qWarning("baresip %s did not start (attempt %d): %s", qPrintable(user), attempt + 1, qPrintable(output()));
        stop();
        m_output.clear();
    }
    return false;
}

// Asks the process to end and kills it if it is still there after five seconds. It returns at once
// when nothing runs, so repeated calls do no harm.
void BaresipPeer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// Sends one netstring: the JSON's length in bytes, a colon, the JSON and a comma, so "hangup"
// without a parameter starts with 44:. The strings go in unescaped and must not hold quotes or
// backslashes. True means that the connection was made; the answer is waited for up to two seconds
// but not examined, so a test has to check the effect elsewhere.
bool BaresipPeer::command(const QString &name, const QString &params)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_ctrlPort);
    if (!s.waitForConnected(3000))
        return false;
    const QByteArray json =
        QStringLiteral("{\"command\":\"%1\",\"params\":\"%2\",\"token\":\"t\"}").arg(name, params).toUtf8();
    s.write(QByteArray::number(json.size()) + ':' + json + ',');
    s.waitForBytesWritten(3000);
    s.waitForReadyRead(2000);
    s.disconnectFromHost();
    return true;
}

bool BaresipPeer::repeatCommand(const QString &name, const QString &params, int times)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_ctrlPort);
    if (!s.waitForConnected(3000))
        return false;
    for (int i = 0; i < times; ++i) {
        const QByteArray json = QStringLiteral("{\"command\":\"%1\",\"params\":\"%2\",\"token\":\"t%3\"}")
                                    .arg(name, params)
                                    .arg(i)
                                    .toUtf8();
        s.write(QByteArray::number(json.size()) + ':' + json + ',');
    }
    // waitForBytesWritten() also returns false when nothing is left to write, so an empty buffer
    // counts as success; with times 0 the result is therefore true.
    const bool written = s.waitForBytesWritten(3000) || s.bytesToWrite() == 0;
    s.waitForReadyRead(2000);
    s.disconnectFromHost();
    return written;
}

// readAll() empties the process's buffer, so the text is kept in m_output and each call returns
// all of it since the last clear.
QString BaresipPeer::output()
{
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

bool BaresipPeer::waitForOutput(const QString &text, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (output().contains(text))
            return true;
        QTest::qWait(20);
    }
    // A last look catches text that came during the final wait and makes a timeout of 0 a single
    // check.
    return output().contains(text);
}
