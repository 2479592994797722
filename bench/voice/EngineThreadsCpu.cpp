/*
 * Measures the CPU time and context switches of this process less those of the calling thread.
 * sample() moves the newer readings into slot 0 and puts fresh ones into slot 1; the rates divide
 * the differences by the wall time between them. They stay 0 until two samples have succeeded, and
 * both must come from the same thread, because the subtracted share is read from whichever thread
 * calls.
 */
#include "EngineThreadsCpu.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace
{
double clockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double harnessSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_nvcsw + usage.ru_nivcsw);
}
} // namespace

EngineThreadsCpu::EngineThreadsCpu()
    : m_process(getpid())
{
}

bool EngineThreadsCpu::sample()
{
    // On failure the clock readings and the sample count stay as they were.
    if (!m_process.sample())
        return false;
    m_processCpu[0] = m_processCpu[1];
    m_harnessCpu[0] = m_harnessCpu[1];
    m_harnessSwitches[0] = m_harnessSwitches[1];
    m_wall[0] = m_wall[1];
    m_processCpu[1] = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    m_harnessCpu[1] = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    m_harnessSwitches[1] = harnessSwitches();
    m_wall[1] = std::chrono::steady_clock::now();
    ++m_samples;
    return true;
}

double EngineThreadsCpu::perSecond(double delta) const
{
    if (m_samples < 2)
        return 0;
    const double wall = std::chrono::duration<double>(m_wall[1] - m_wall[0]).count();
    return wall > 0 ? delta / wall : 0;
}

double EngineThreadsCpu::percentOfCore() const
{
    // With 3 s of process time, 1 s of it the harness's, over 4 s of wall time, the result is 50.
    const double used = (m_processCpu[1] - m_processCpu[0]) - (m_harnessCpu[1] - m_harnessCpu[0]);
    return 100.0 * perSecond(used);
}

double EngineThreadsCpu::harnessPercentOfCore() const
{
    return 100.0 * perSecond(m_harnessCpu[1] - m_harnessCpu[0]);
}

double EngineThreadsCpu::switchesPerSecond() const
{
    if (m_samples < 2)
        return 0;
    return m_process.switchesPerSecond() - perSecond(m_harnessSwitches[1] - m_harnessSwitches[0]);
}
