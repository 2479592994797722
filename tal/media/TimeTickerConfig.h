// Settings handed to the media clock; the counter and the waiters live in the device registry.
#pragma once

#include <QtCore/QtGlobal>

#include <atomic>

class MediaClockWaiters;

struct TimeTickerConfig {
    explicit TimeTickerConfig(std::atomic<quint64> &counter)
        : elapsedMsecs(counter)
    {
    }

    quint32 idlePeriod = 10;
    quint32 workingPeriod = 1;
    std::atomic<quint64> &elapsedMsecs;
    MediaClockWaiters *waiters = nullptr;
};
