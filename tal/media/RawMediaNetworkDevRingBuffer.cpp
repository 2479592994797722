/*
 * Sets the minimum buffer of a network ring and passes an accepted value on to the network engine,
 * when there is one, so that ring and engine work from the same figure.
 */
#include "RawMediaNetworkDevRingBuffer.h"

#include "MediaLog.h"
#include "RingTexts.h"
#include "TALNetworkEngine.h"

RawMediaNetworkDevRingBuffer::RawMediaNetworkDevRingBuffer(const QString &name,
                                                           double frequency,
                                                           quint64 channelWidth,
                                                           quint64 channels,
                                                           quint64 ringLengthMs,
                                                           TALNetworkEngine *engine,
                                                           Logger *logger)
    : RawMediaRingBuffer(name, float(frequency), channelWidth, channels, ringLengthMs, logger)
    , networkEngine(engine)
{
}

void RawMediaNetworkDevRingBuffer::setMinBufferUsecs(quint64 v)
{
    MediaLog::text(logger,
                   TRWL::PRIO_DETAIL,
                   QLatin1String(RingTexts::settingMinJit) + QString::number(v) + QLatin1String(RingTexts::forRing)
                       + name);
    // A refused value leaves ring and engine as they were.
    if (v <= 9999) {
        MediaLog::text(logger, TRWL::PRIO_WARNING, QLatin1String(RingTexts::minTooSmall));
        return;
    }
    const quint64 usage = quint64(m_max_ring_usage_ms) * 1000;
    if (v >= usage) {
        MediaLog::printf(logger, TRWL::PRIO_WARNING, RingTexts::netMinTooBig, static_cast<unsigned long>(usage));
        return;
    }
    // Raising the minimum closes the ring until the larger amount is there; lowering it lets
    // reading go on.
    if (v > minBufferUsecs) {
        setBufferEmpty();
        waitingForMinBuffer.store(true);
    }
    MediaLog::printf(logger, TRWL::PRIO_DETAIL, RingTexts::minSet, static_cast<unsigned long>(v));
    // Stored first: setCurrentMinBufferUsecs refuses values below minBufferUsecs, so a lowered
    // minimum would otherwise not get through.
    minBufferUsecs = v;
    setCurrentMinBufferUsecs(v);
    if (networkEngine) {
        // The engine takes seconds here, 0.04 for 40000, and microseconds in the next call.
        networkEngine->setMaxPktArrivalTimeDelta(double(v) / 1000000.0);
        networkEngine->setOwnerRingMinBufferUsecs(v);
    }
}
