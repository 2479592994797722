/*
 * Closes a device's ring on an underrun until the minimum is held again and trims an overfull one,
 * a step per manageRing call, so that method has to be called regularly.
 */
#include "RawMediaPhysDevRingBuffer.h"

#include "MediaLog.h"
#include "OsDetector.h"
#include "RingTexts.h"

#include <QtCore/QDebug>

RawMediaPhysDevRingBuffer::RawMediaPhysDevRingBuffer(const QString &name,
                                                     double frequency,
                                                     quint64 channelWidth,
                                                     quint64 channels,
                                                     quint64 ringLengthMs,
                                                     Logger *logger)
    : RawMediaRingBuffer(name, float(frequency), channelWidth, channels, ringLengthMs, logger)
{
    quint64 minimum = 40000;
    if (OsDetector::isWindowsVista()) {
        MediaLog::text(logger, TRWL::PRIO_INFO, QLatin1String(RingTexts::vista));
        minimum = 120000;
    }
    // Refused if the usable ring is not longer than this, and the minimum then stays at one
    // sample.
    setMinBufferUsecs(minimum);
}

void RawMediaPhysDevRingBuffer::manageRing(bool manageBufferState)
{
    if (manageBufferState) {
        if (waitingForMinBuffer.load()) {
            if (getAvailableUsecs() >= minBufferUsecs) {
                underrunOccurred.store(false);
                waitingForMinBuffer.store(false);
                setBufferFull();
            }
        } else if (underrunOccurred.load()) {
            // The wait set here is looked at in the next call at the earliest.
            setBufferEmpty();
            waitingForMinBuffer.store(true);
        }
    }

    const quint64 available = getAvailableUsecs();
    // The skipping state is this ring's own: another device's overfill must not make this one drop audio.
    if (!skippingDisabled) {
        if (available > maxBufferUsecs)
            skipPhaseActive = true;
        // Skipping starts above the maximum but goes on down to the minimum, so it does not
        // flicker around one limit; each hundredth call skips nothing.
        if (skipPhaseActive) {
            skipPhaseUsecs += usecsSkipQuantum;
            ++skipCallCount;
            if (skipCallCount % 100 != 0)
                skipUsecs(usecsSkipQuantum);
        }
        if (available <= minBufferUsecs && skipPhaseActive) {
            skipPhaseActive = false;
            qDebug() << RingTexts::skippingPhaseStop;
            skipPhaseUsecs = 0;
        }
    }
    // Uses the fill from before this call's skip.
    currentUsecsToSkip.store(available > maxBufferUsecs ? available - maxBufferUsecs : 0);
}
