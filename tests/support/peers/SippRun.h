// SIPp runs of a scenario, their output kept; the event loop keeps running while they are
// waited for. A scenario is a path, or a file of the sipp/ folder beside the test program's
// source (as QFINDTESTDATA finds it).
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

class SippRun
{
public:
    SippRun();
    ~SippRun();

    static bool available();
    // Where SIPp runs: the folder of the files a scenario names.
    void setWorkingDirectory(const QString &dir)
    {
        m_process.setWorkingDirectory(dir);
    }
    // One run from localIp:localPort. target empty: SIPp waits as the far end on localPort.
    // variables: "-set" pairs. SIPp ends after `calls` calls (Call-IDs). extra: further options.
    void start(const QString &scenario,
               const QString &localIp,
               quint16 localPort,
               const QString &target,
               const QStringList &variables = QStringList(),
               int calls = 1,
               const QStringList &extra = QStringList());
    // A load run from free ports of 127.0.0.1 as the calling side: `calls` calls at `rate` per
    // second, all kept up at once, each holding for holdMs; variables: "-set" pairs.
    bool startLoad(const QString &scenario,
                   const QString &target,
                   int calls,
                   int rate,
                   int holdMs,
                   const QStringList &variables = QStringList());
    // True once SIPp holds its port (a loaded machine may take a while to start it).
    static bool waitListening(const QString &ip, quint16 port);
    // SIPp's exit code: 0 when the scenario ran to its end; -1 when it still runs after waitMs
    // or did not end by itself.
    int finish(int waitMs = 40000);
    // Figures of SIPp's last statistics screen; -1 when absent.
    int successfulCalls() const;
    int failedCalls() const;
    QString output() const
    {
        return m_output;
    }

private:
    static QString scenarioPath(const QString &scenario);
    int lastCount(const QString &label) const;

    QProcess m_process;
    QString m_output;
};
