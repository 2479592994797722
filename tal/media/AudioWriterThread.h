// Sound-card writer device bound to one PortAudio device index.
#pragma once

#include "VirtualAudioOutputDevice.h"

class AudioWriterThread : public VirtualAudioOutputDevice
{
    Q_OBJECT
public:
    AudioWriterThread(const QString &name,
                      VirtualDeviceGlobalConfig *registry,
                      int paDeviceIndex,
                      int sampleRate,
                      int bitsPerSample,
                      int channels);

    // The PortAudio index the device was opened for; -200 for a negative index.
    int getPortAudioDeviceIndex() const
    {
        return m_paDeviceIndex;
    }

protected:
    void threadBody() override
    {
    }

private:
    int m_paDeviceIndex;
    int m_sampleRate;
    int m_bitsPerSample;
    int m_channels;
};
