// CPU time and context switches of the voice engine's threads in the benchmark's own process: every
// thread but the harness's (the one that makes and samples this object, which runs the event loop,
// reads the peers' console output and drives the engine's API). With one call up these are the two
// engine threads (TALCoreEngine), VDParent_Thread, the media clock (TimeTicker), each device's
// thread (file reader, network writer and reader, file writer), and Qt's bearer and D-Bus threads
// of the engine's network watcher; threads that end within a window still count. The CPU figure
// comes from the process and thread CPU clocks (nanoseconds, not /proc's 10 ms ticks).
#pragma once

#include "ProcCpu.h"

#include <chrono>

class EngineThreadsCpu
{
public:
    EngineThreadsCpu();
    // Takes a reading now; call it on the thread that made the object.
    bool sample();
    // Percent of one core used between the last two readings.
    double percentOfCore() const;
    // The harness thread's share of one core between the last two readings (left out of the above).
    double harnessPercentOfCore() const;
    // Context switches per second of the engine's threads between the last two readings.
    double switchesPerSecond() const;

private:
    // A difference between the last two readings, per second of wall time between them.
    double perSecond(double delta) const;

    ProcCpu m_process;
    double m_processCpu[2] = {0, 0};
    double m_harnessCpu[2] = {0, 0};
    double m_harnessSwitches[2] = {0, 0};
    std::chrono::steady_clock::time_point m_wall[2];
    int m_samples = 0;
};
