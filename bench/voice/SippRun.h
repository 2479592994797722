// One SIPp load run of a scenario of bench/voice/sipp as the calling side, its output kept.
#pragma once

#include <QtCore/QProcess>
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
    // `calls` calls at `rate` per second, all kept up at once, each holding for holdMs;
    // variables: "-set" pairs for [$name] in the scenario.
    bool start(const QString &scenario,
               const QString &target,
               int calls,
               int rate,
               int holdMs,
               const QStringList &variables = QStringList());
    // Waits (running the event loop) for SIPp's end; its exit code, -1 when it did not end.
    int finish(int timeoutMs);
    // Figures of SIPp's last statistics screen; -1 when absent.
    int successfulCalls() const;
    int failedCalls() const;
    QString output() const
    {
        return m_output;
    }

private:
    int lastCount(const QString &label) const;

    QProcess m_process;
    QString m_output;
};
