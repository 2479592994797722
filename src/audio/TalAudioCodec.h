// Base of every concrete audio codec: linear sample format and format matching.
#pragma once

#include "MediaCodec.h"

#include "Tracewell.h"

class TalAudioCodec : public MediaCodec
{
    Q_OBJECT
public:
    TalAudioCodec(const MediaCodecInfo &info, Logger *logger);

    using MediaCodec::inputMatches;
    using MediaCodec::outputMatches;
    bool inputMatches(const MediaInfo *format) const override;
    bool outputMatches(const MediaInfo *format) const override;
    // Duration in microseconds of a coded packet; negative when it cannot be told.
    virtual long long getUsecsInBuffer(signed char *buf, unsigned long long len) = 0;

    quint64 transformBytesToMicroseconds(unsigned bytes) const;

protected:
    // One log record on the caller's logger, when there is one.
    template<typename... Items>
    void log(int priority, const Items &...items) const
    {
        if (!logger || !logger->accepts(priority))
            return;
        LogRecord r = *logger << priority;
        (r << ... << items);
        r << TRWL::endl;
    }

public:
    int decodedBytesPerSample;
    int encoderInputBytesPerSample;
    bool pcmLittleEndian;
    bool pcmSigned;
};
