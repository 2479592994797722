/*
 * Runs the external sipp program as a child process and turns its console text into an exit code
 * and call counts. Either start method builds a command line and launches it, then finish() keeps
 * the event loop turning while it moves the process output into m_output. The two count getters
 * search that text, so they find figures only after finish() has collected them. Output is
 * appended and not cleared between runs of one object.
 */
#include "SippRun.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QTest>

SippRun::SippRun()
{
    // With stderr merged into stdout, the readAll() calls in finish() also collect SIPp's error
    // messages, so output() can explain a failed run.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

SippRun::~SippRun()
{
    // A run left over from a test that ended early would keep its port; the kill is waited for, at
    // most 2 s.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool SippRun::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty();
}

QString SippRun::scenarioPath(const QString &scenario)
{
    // QFINDTESTDATA gives an empty string when it finds no such file, and SIPp then gets an empty
    // scenario name.
    return QFileInfo(scenario).isAbsolute() ? scenario : QFINDTESTDATA(QStringLiteral("sipp/") + scenario);
}

void SippRun::start(const QString &scenario,
                    const QString &localIp,
                    quint16 localPort,
                    const QString &target,
                    const QStringList &variables,
                    int calls,
                    const QStringList &extra)
{
    // SIPp gives up by itself after 30 s and reports that as an error. This is shorter than the
    // default 40000 ms of finish(), so a stuck scenario normally ends with SIPp's own exit code
    // and not with -1.
    QStringList args{QStringLiteral("-sf"),
                     scenarioPath(scenario),
                     QStringLiteral("-i"),
                     localIp,
                     QStringLiteral("-mi"),
                     localIp,
                     QStringLiteral("-p"),
                     QString::number(localPort),
                     QStringLiteral("-m"),
                     QString::number(calls),
                     QStringLiteral("-timeout"),
                     QStringLiteral("30"),
                     QStringLiteral("-timeout_error"),
                     QStringLiteral("-nostdin")};
    // Names and values alternate. A last name without a value is dropped: {"a", "1", "b"} gives
    // only "-set a 1".
    for (int i = 0; i + 1 < variables.size(); i += 2)
        args << QStringLiteral("-set") << variables.at(i) << variables.at(i + 1);
    args << extra;
    if (!target.isEmpty())
        args << target;
    m_process.start(QStringLiteral("sipp"), args);
    m_process.waitForStarted(5000);
}

bool SippRun::startLoad(const QString &scenario,
                        const QString &target,
                        int calls,
                        int rate,
                        int holdMs,
                        const QStringList &variables)
{
    // Binding to port 0 lets the system pick free ports. Both sockets are open at the same time so
    // that the two numbers differ, and both are closed before the launch because SIPp has to bind
    // these ports itself.
    QUdpSocket probe, media;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    media.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 port = probe.localPort();
    const quint16 mediaPort = media.localPort();
    probe.close();
    media.close();
    // The limit of simultaneous calls (-l) equals the total (-m), so no call waits for another to
    // end. The time-out is the hold time plus 60 s, for example 90 s for holdMs 30000; those 60 s
    // have to cover the ramp-up of calls / rate seconds.
    QStringList args{QStringLiteral("-sf"),
                     scenarioPath(scenario),
                     QStringLiteral("-i"),
                     QStringLiteral("127.0.0.1"),
                     QStringLiteral("-mi"),
                     QStringLiteral("127.0.0.1"),
                     QStringLiteral("-p"),
                     QString::number(port),
                     QStringLiteral("-mp"),
                     QString::number(mediaPort),
                     QStringLiteral("-m"),
                     QString::number(calls),
                     QStringLiteral("-l"),
                     QString::number(calls),
                     QStringLiteral("-r"),
                     QString::number(rate),
                     QStringLiteral("-d"),
                     QString::number(holdMs),
                     QStringLiteral("-timeout"),
                     QStringLiteral("%1s").arg(holdMs / 1000 + 60),
                     QStringLiteral("-timeout_error"),
                     QStringLiteral("-nostdin")};
    for (int i = 0; i + 1 < variables.size(); i += 2)
        args << QStringLiteral("-set") << variables.at(i) << variables.at(i + 1);
    args << target;
    m_process.start(QStringLiteral("sipp"), args);
    return m_process.waitForStarted(5000);
}

bool SippRun::waitListening(const QString &ip, quint16 port)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
        QUdpSocket probe;
        // Nothing is sent to SIPp: a failed bind is the sign that the port is taken.
        if (!probe.bind(QHostAddress(ip), port))
            return true;
        // Closed before the pause, otherwise the probe itself would hold the port while SIPp tries
        // to bind it.
        probe.close();
        QTest::qWait(50);
    }
    return false;
}

int SippRun::finish(int waitMs)
{
    // The wait blocks in the event loop and looks every 20 ms: the voice benchmarks measure the
    // CPU of an engine running in this process.
    if (m_process.state() != QProcess::NotRunning) {
        // The nested loop also delivers the process's own notifications, which is how state()
        // changes here. The deadline is looked at once a tick, so the wait may last some 20 ms
        // longer than waitMs.
        const QDeadlineTimer deadline(waitMs);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            m_output += QString::fromLocal8Bit(m_process.readAll());
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                loop.quit();
        });
        check.start(20);
        loop.exec();
    }
    // Takes what came after the last tick, or the whole output when the process had ended before
    // finish() was called.
    m_output += QString::fromLocal8Bit(m_process.readAll());
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
        ? m_process.exitCode()
        : -1;
}

int SippRun::lastCount(const QString &label) const
{
    // "  Successful call   |   12   |   100" : the cumulative column is the last one.
    const QRegularExpression row(QRegularExpression::escape(label) + QStringLiteral("\\s*\\|[^|\\n]*\\|\\s*(\\d+)"));
    // SIPp prints its statistics screen repeatedly, so each match replaces the one before and the
    // last screen wins. In the row above, the pattern skips the 12 and captures 100.
    int value = -1;
    auto it = row.globalMatch(m_output);
    while (it.hasNext())
        value = it.next().captured(1).toInt();
    return value;
}

int SippRun::successfulCalls() const
{
    return lastCount(QStringLiteral("Successful call"));
}

int SippRun::failedCalls() const
{
    return lastCount(QStringLiteral("Failed call"));
}
