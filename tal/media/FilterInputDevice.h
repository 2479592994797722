// Input side of a filter stage: mixes its inputs and hands every mix to the output side.
#pragma once

#include "VirtualAudioOutputDevice.h"

class FilterOutputDevice;

class FilterInputDevice : public VirtualAudioOutputDevice
{
    Q_OBJECT
public:
    FilterInputDevice(const QString &name, FilterOutputDevice *output, VirtualDeviceGlobalConfig *registry);

protected:
    void run() override;
    void write() override;
    void adaptMWareToMediaFormat() override;

private:
    FilterOutputDevice *m_output;
    int m_sampleRate;
    int m_bytesPerSample;
    int m_channels;
};
