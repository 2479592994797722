/*
 * Runs a Python script as a child process and lets a test wait for the lines it prints. Starting
 * succeeds only once the script has printed READY; later waits add to the same list of lines. Qt
 * events are processed between reads, so the test's own objects keep working meanwhile.
 */
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtTest/QTest>

// A slixmpp peer script of this folder, its stdout lines read as they come.
class PythonPeer
{
public:
    static QString python()
    {
        return QStringLiteral("/usr/bin/python3");
    }
    explicit PythonPeer(const char *script)
        : m_script(QFINDTESTDATA(script))
    {
    }
    bool start(const QStringList &args)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(python(), QStringList{m_script} + args);
        return m_process.waitForStarted(10000) && waitForLine(QStringLiteral("READY"), 30000);
    }
    bool waitForLine(const QString &line, int timeoutMs = 60000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
            // Looks at all lines read so far, so a line that came before the call counts too.
            if (m_lines.contains(line))
                return true;
            // An ended script fails the wait early, but only after its remaining output has been
            // read.
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            m_process.waitForReadyRead(50);
        }
        return false;
    }
    QStringList lines() const
    {
        return m_lines;
    }
    // Gone at once, without a word to the server or the receiver.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ~PythonPeer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QString m_script;
    QProcess m_process;
    QStringList m_lines;
};
