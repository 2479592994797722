// A sound card's end of a device: one blocking PortAudio stream, capture or playback.
#pragma once

#include "CaptureEchoChain.h"
#include "MediaInterface.h"

#include <QtCore/QMutex>

class AudioCardInterfaceParams;
class AudioMediaInfo;
class PortaudioAudioWrapper;
struct AudioDeviceInfo;

class AudioCardRWMediaInterface : public MediaInterface
{
public:
    AudioCardRWMediaInterface(AudioDeviceInfo *audioInfo,
                              AudioCardInterfaceParams *params,
                              TALMediaSupport::MediaDirectionEnum direction,
                              AudioMediaInfo *format);
    ~AudioCardRWMediaInterface() override;
    int read() override;
    int write() override;
    // -122 when the stream cannot be opened or started; -123 when it cannot be closed.
    int startStream() override;
    int stopStream() override;
    int initDevice() override;
    int closeDevice() override;
    bool isOpen() const
    {
        return m_open;
    }
    // The suppressor back to its low threshold and the device's LMS filter from scratch.
    void resetAEC();
    bool isLowThresholdPhase() const
    {
        return m_echoChain.isLowThresholdPhase();
    }

private:
    int framesPerPacket() const;
    // The echo control of a captured packet; its result is in the current encoded buffer.
    void processCapture(char *captured);

    CaptureEchoChain m_echoChain;
    bool m_resetEchoReference = false;

    QMutex m_mutex;
    AudioDeviceInfo *m_audioInfo;
    AudioCardInterfaceParams *m_params;
    AudioMediaInfo *m_format;
    PortaudioAudioWrapper *m_wrapper = nullptr;
    bool m_open = false;
};

class AudioCardReadMediaInterface : public AudioCardRWMediaInterface
{
public:
    AudioCardReadMediaInterface(AudioDeviceInfo *audioInfo, AudioCardInterfaceParams *params, AudioMediaInfo *format)
        : AudioCardRWMediaInterface(audioInfo, params, TALMediaSupport::MEDIA_READ, format)
    {
    }
};

class AudioCardWriteMediaInterface : public AudioCardRWMediaInterface
{
public:
    AudioCardWriteMediaInterface(AudioDeviceInfo *audioInfo, AudioCardInterfaceParams *params, AudioMediaInfo *format)
        : AudioCardRWMediaInterface(audioInfo, params, TALMediaSupport::MEDIA_WRITE, format)
    {
    }
};
