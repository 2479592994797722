// Audio output device: mixes one packet of every delivering input into the
// engine's internal format, with an optional over-all AGC, measures the output
// peaks and converts the mix to the codec's PCM format.
#pragma once

#include "AudioMediaInfo.h"
#include "VirtualAudioDevice.h"
#include "VirtualOutputDevice.h"

class VirtualAudioOutputDevice : public VirtualOutputDevice, public VirtualAudioDevice
{
    Q_OBJECT
public:
    VirtualAudioOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualAudioOutputDevice() override;

    // Binds with the codec's or the parameters' packet time, then sizes the mixing buffers.
    int bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs) override;
    // The format of what it plays, and so of its dumper ring.
    const AudioMediaInfo &playedFormat() const
    {
        return m_format;
    }

    void setAGCDynamicRangePercent(double percent)
    {
        m_agcDynamicRange = percent / 100.0;
    }
    double getAGCDynamicRangePercent() const
    {
        return m_agcDynamicRange;
    }
    void setAGCmaxAmplificationRate(double rate)
    {
        m_agcMaxRate = rate;
    }
    double getAGCmaxAmplificationRate() const
    {
        return m_agcMaxRate;
    }
    void setAGCamplificationIncreaseStep(double step)
    {
        m_agcStep = step;
    }
    double getAGCamplificationIncreaseStep() const
    {
        return m_agcStep;
    }
    void setRelativeVolumePercentageForInputDevice(int position, int percent);

    // The media cache, for the echo canceller of a sound-card reader.
    bool get(char *dst, quint64 *readPos, quint64 usecs, const QString &reader);
    quint64 getDumperRingAvailableUsecs(quint64 readPos);

    void applyLowPassFilter() override;
    void applyLowPassFilterAdapted() override;
    int allocateVodBuffers(unsigned width, int samples, int size);

    // Over-all AGC of one packet of accumulated samples (n in all, c per frame).
    static void applyOverAllAGC(unsigned width,
                                unsigned channels,
                                unsigned n,
                                qint32 *accumulators,
                                const int *maxima,
                                double dynamicRange,
                                double maxRate,
                                double step,
                                double *gains);

protected:
    void run() override;
    void postRead() override;
    void mixData(int count) override;
    void allocateTmpBuffers() override;
    void adaptMWareToMediaFormat() override;
    void mixVectorData(unsigned width, unsigned channels, int count, unsigned n);
    AudioMediaInfo &format()
    {
        return m_format;
    }

private:
    AudioMediaInfo m_format;
    double m_agcDynamicRange = 0.75;
    double m_agcMaxRate = 10.0;
    double m_agcStep = 1.05;
    double m_agcGains[channelCount] = {};
};
