// Sound-card reader device bound to one PortAudio device index.
#pragma once

#include "VirtualAudioInputDevice.h"

class AudioReaderThread : public VirtualAudioInputDevice
{
    Q_OBJECT
public:
    AudioReaderThread(const QString &name,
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
