// Sound-card reader device: captures from one PortAudio device.
#pragma once

#include "AudioCardInterfaceParams.h"
#include "AudioMediaInfo.h"
#include "VirtualAudioInputDevice.h"

class AudioCardRWRawMediaMuxDem;

class AudioReaderThread : public VirtualAudioInputDevice
{
    Q_OBJECT
public:
    // The sample size is passed in bits, while AudioMediaInfo counts bytes: 16 here corresponds to
    // 2 there.
    AudioReaderThread(const QString &name,
                      VirtualDeviceGlobalConfig *registry,
                      int paDeviceIndex,
                      int sampleRate,
                      int bitsPerSample,
                      int channels);
    ~AudioReaderThread() override;

    // The PortAudio index the device was opened for; -200 for a negative index.
    int getPortAudioDeviceIndex() const
    {
        return m_params.value;
    }
    // Returns a reference into the device, so copy the format if it has to outlive the device.
    const AudioMediaInfo &getCardFormat() const
    {
        return m_cardFormat;
    }
    int openDevice() override;
    int closeDevice() override;

protected:
    void run() override;
    int vdRealStartStream() override;
    int vdRealStopStream() override;
    void read() override;

private:
    // The value member is the PortAudio index that getPortAudioDeviceIndex() reports.
    AudioCardInterfaceParams m_params;
    AudioMediaInfo m_cardFormat;
    // Starts as null, so check it on paths that may run before the card side exists.
    AudioCardRWRawMediaMuxDem *m_muxDem = nullptr;
};
