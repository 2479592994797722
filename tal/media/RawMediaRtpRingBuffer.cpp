/*
 * Keeps a table of RTP timestamps and SSRCs beside the sample ring, addressed by the same
 * positions modulo the ring length. An append goes to the base ring first and, once accepted,
 * fills one entry per whole sample. The getters then look up the entry at the ring's current write
 * or read position, so they hold no position of their own.
 */
#include "RawMediaRtpRingBuffer.h"

#include <algorithm>

RawMediaRtpRingBuffer::RawMediaRtpRingBuffer(const QString &name,
                                             float frequency,
                                             quint64 channelWidth,
                                             quint64 channels,
                                             quint64 ringLengthMs,
                                             Logger *logger)
    : RawMediaRingBuffer(name, frequency, channelWidth, channels, ringLengthMs, logger)
{
    const quint32 ms = quint32(m_ring_usecs / 1000);
    const quint32 entries = ms * quint32(getFrequency()) / 1000;
    // The samples are addressed modulo ringSamples, which rounds up: never fewer entries than that.
    rtpInfo.resize(std::max<quint64>(entries, getRingSamples()));
}

int RawMediaRtpRingBuffer::append(const char *data, quint64 usecs, quint64 rtpTimestamp, quint64 ssrc)
{
    // A refused append leaves the table as it was, so no entry describes samples the ring did not
    // take.
    if (RawMediaRingBuffer::append(data, usecs) != 0)
        return -1;
    const quint64 product = quint64(getFrequency()) * usecs;
    // Less than one whole sample: there is nothing to tag, yet the append itself succeeded.
    if (product < 1000000)
        return 0;
    // At 8000 Hz, 20000 usecs give 160000000 / 1000000 = 160 entries, with timestamps rtpTimestamp
    // to rtpTimestamp + 159.
    const quint64 k = product / 1000000;
    const quint64 W = getCurrentElement_W();
    const quint64 ring = getRingSamples();
    for (quint64 i = 0; i < k; ++i)
        rtpInfo[(W + i) % ring] = RtpInfo{rtpTimestamp + i, ssrc};
    return 0;
}

// Positions grow without wrapping, so the modulo belongs here; the table has at least
// getRingSamples() entries, which keeps the result in range.
const RawMediaRtpRingBuffer::RtpInfo &RawMediaRtpRingBuffer::entryAt(quint64 index) const
{
    return rtpInfo[index % getRingSamples()];
}

quint64 RawMediaRtpRingBuffer::last_write_rtp_tstamp() const
{
    return entryAt(getCurrentElement_W()).timestamp;
}

quint64 RawMediaRtpRingBuffer::last_write_rtp_ssrc() const
{
    return entryAt(getCurrentElement_W()).ssrc;
}

quint64 RawMediaRtpRingBuffer::last_read_rtp_tstamp() const
{
    return entryAt(getCurrentElement_R()).timestamp;
}

quint64 RawMediaRtpRingBuffer::last_read_rtp_ssrc() const
{
    return entryAt(getCurrentElement_R()).ssrc;
}
