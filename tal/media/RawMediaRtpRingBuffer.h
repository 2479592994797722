// Sample ring that keeps, beside each sample, the RTP timestamp and SSRC it came with.
// It leaves the ring management to a subclass.
#pragma once

#include "RawMediaRingBuffer.h"

#include <vector>

class RawMediaRtpRingBuffer : public RawMediaRingBuffer
{
public:
    RawMediaRtpRingBuffer(const QString &name,
                          float frequency,
                          quint64 channelWidth,
                          quint64 channels,
                          quint64 ringLengthMs,
                          Logger *logger);

    using RawMediaRingBuffer::append;
    int append(const char *data, quint64 usecs, quint64 rtpTimestamp, quint64 ssrc);

    quint64 last_write_rtp_tstamp() const;
    quint64 last_write_rtp_ssrc() const;
    quint64 last_read_rtp_tstamp() const;
    quint64 last_read_rtp_ssrc() const;

private:
    struct RtpInfo {
        quint64 timestamp = 0;
        quint64 ssrc = 0;
    };
    const RtpInfo &entryAt(quint64 index) const;

    std::vector<RtpInfo> rtpInfo;
};
