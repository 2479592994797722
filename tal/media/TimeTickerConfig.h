// Settings handed to the media clock; the counter, condition and mutex live in the device registry.
#pragma once

#include <QtCore/QtGlobal>

#include <atomic>

class QMutex;
class QWaitCondition;

struct TimeTickerConfig {
    explicit TimeTickerConfig(std::atomic<quint64> &counter)
        : elapsedMsecs(counter)
    {
    }

    quint32 idlePeriod = 10;
    quint32 workingPeriod = 1;
    std::atomic<quint64> &elapsedMsecs;
    QWaitCondition *tickCondition = nullptr;
    QMutex *tickMutex = nullptr;
    quint64 *tickCount = nullptr; // guarded by tickMutex; lets waiters tell a real tick from a spurious wake-up
};
