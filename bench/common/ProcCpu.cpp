/*
 * Reads a process's CPU time and context switches from /proc and turns two readings into usage
 * figures. sample() shifts the previous reading to slot 0 and stores the new one in slot 1, so the
 * results always cover the latest interval. Call it before and after the work to be measured;
 * until two readings have succeeded, the results are 0.
 */
#include "ProcCpu.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>

#include <unistd.h>

ProcCpu::ProcCpu(qint64 pid)
    : m_pid(pid)
{
}

double ProcCpu::cpuSeconds(qint64 pid, bool *ok)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return 0;
    const QByteArray stat = f.readAll();
    // The command name (field 2) may hold spaces: fields are counted after its closing parenthesis.
    const int close = stat.lastIndexOf(')');
    // Skips the parenthesis and the blank after it, so index 0 is field 3 of the file and field 14
    // is index 11.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Fields 14 and 15 (utime, stime) are the 12th and 13th after the name.
    *ok = close > 0 && fields.size() > 12;
    if (!*ok)
        return 0;
    // The kernel counts in clock ticks: at 100 per second, 250 ticks are 2.5 s.
    return double(fields.at(11).toULongLong() + fields.at(12).toULongLong()) / double(sysconf(_SC_CLK_TCK));
}

double ProcCpu::contextSwitches(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double total = 0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + task + QStringLiteral("/status"));
        // A thread may end between the listing and this open; it is left out of the sum.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
    }
    return total;
}

bool ProcCpu::sample()
{
    bool ok = false;
    const double cpu = cpuSeconds(m_pid, &ok);
    // Returns before anything is shifted, so a failed reading leaves the last two intact.
    if (!ok)
        return false;
    m_cpu[0] = m_cpu[1];
    m_wall[0] = m_wall[1];
    m_cpu[1] = cpu;
    m_switches[0] = m_switches[1];
    m_switches[1] = contextSwitches(m_pid);
    m_wall[1] = std::chrono::steady_clock::now();
    ++m_samples;
    return true;
}

double ProcCpu::secondsUsed() const
{
    return m_samples < 2 ? 0 : m_cpu[1] - m_cpu[0];
}

// Can exceed 100 when several threads run at once: 3 CPU seconds within 2 s of wall time give 150.
double ProcCpu::percentOfCore() const
{
    if (m_samples < 2)
        return 0;
    const double wall = std::chrono::duration<double>(m_wall[1] - m_wall[0]).count();
    return wall > 0 ? 100.0 * (m_cpu[1] - m_cpu[0]) / wall : 0;
}

double ProcCpu::switchesPerSecond() const
{
    if (m_samples < 2)
        return 0;
    const double wall = std::chrono::duration<double>(m_wall[1] - m_wall[0]).count();
    return wall > 0 ? (m_switches[1] - m_switches[0]) / wall : 0;
}
