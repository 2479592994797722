#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

// One SIPp run of a scenario (a path, or a name in tests/sip/sipp); the event loop keeps
// running meanwhile.
class Sipp
{
public:
    Sipp()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Sipp()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // target empty: SIPp waits as the far end on localPort. variables: "-set" pairs. SIPp ends
    // after `calls` calls (Call-IDs). extra: further options.
    void start(const QString &scenario,
               const QString &localIp,
               quint16 localPort,
               const QString &target,
               const QStringList &variables = QStringList(),
               int calls = 1,
               const QStringList &extra = QStringList())
    {
        QStringList args{QStringLiteral("-sf"),
                         QFileInfo(scenario).isAbsolute() ? scenario
                                                          : QFINDTESTDATA(QStringLiteral("sipp/") + scenario),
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
        for (int i = 0; i + 1 < variables.size(); i += 2)
            args << QStringLiteral("-set") << variables.at(i) << variables.at(i + 1);
        args << extra;
        if (!target.isEmpty())
            args << target;
        m_process.start(QStringLiteral("sipp"), args);
        m_process.waitForStarted(5000);
    }
    // True once SIPp holds its port (a loaded machine may take a while to start it).
    static bool waitListening(const QString &ip, quint16 port)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress(ip), port))
                return true;
            probe.close();
            QTest::qWait(50);
        }
        return false;
    }
    // SIPp's exit code: 0 when the scenario ran to its end; -1 when it still runs after waitMs.
    int finish(int waitMs = 40000)
    {
        QElapsedTimer t;
        t.start();
        while (m_process.state() != QProcess::NotRunning && t.elapsed() < waitMs)
            QTest::qWait(20);
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_process.state() == QProcess::NotRunning ? m_process.exitCode() : -1;
    }
    QString output() const
    {
        return m_output;
    }

private:
    QProcess m_process;
    QString m_output;
};
