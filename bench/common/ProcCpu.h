// CPU time of processes as /proc/<pid>/stat counts it (user + system, children excluded), and the
// share of one core a process used between two readings; with it the context switches of all its
// threads (/proc/<pid>/task/*/status), what `perf stat -e context-switches` counts.
#pragma once

#include <QtCore/QtGlobal>

#include <chrono>

class ProcCpu
{
public:
    explicit ProcCpu(qint64 pid);
    // Takes a reading now; false when the process is gone.
    bool sample();
    // Percent of one core used between the last two readings.
    double percentOfCore() const;
    // CPU seconds used between the last two readings.
    double secondsUsed() const;
    // Context switches per second between the last two readings (threads alive at both).
    double switchesPerSecond() const;

private:
    static double cpuSeconds(qint64 pid, bool *ok);
    static double contextSwitches(qint64 pid);

    qint64 m_pid;
    double m_cpu[2] = {0, 0};
    double m_switches[2] = {0, 0};
    std::chrono::steady_clock::time_point m_wall[2];
    int m_samples = 0;
};
