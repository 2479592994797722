// Output side of a filter stage: an input device whose ring the stage's input side fills.
#pragma once

#include "VirtualAudioInputDevice.h"

class FilterOutputDevice : public VirtualAudioInputDevice
{
    Q_OBJECT
public:
    FilterOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);

    // Called from the input side's thread; dropped while this side does not run.
    void appendMediaToRing(char *data, unsigned int size, long durationUsecs);

protected:
    using VirtualAudioInputDevice::appendMediaToRing;
    void run() override;
    void read() override;
    void adjustMediaBeforeAdaptation() override
    {
    }
    void adjustMediaAfterAdaptation() override
    {
    }
    void appendMediaToRing() override
    {
    }

private:
    int m_sampleRate;
    int m_bytesPerSample;
    int m_channels;
};
