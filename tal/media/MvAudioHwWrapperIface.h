// The sound hardware layer: device lists, lookups and one blocking stream.
#pragma once

#include "TALMediaSupport.h"

#include "TalEnums.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class Logger;

// Holds nothing but a logger pointer and leaves every audio operation to the implementing class.
class MvAudioHwWrapperIface
{
public:
    virtual ~MvAudioHwWrapperIface() = default;
    // Stores the pointer as given. The defaulted destructor frees nothing, so ownership stays with
    // the caller and the logger has to outlive its use here.
    virtual void setLogger(Logger *logger)
    {
        m_logger = logger;
    }
    virtual int init() = 0;
    virtual int deinit() = 0;
    virtual QStringList getAudioDeviceList(TAL::AudioDeviceType type) = 0;
    virtual QString getAudioDevicesJsonList(TAL::AudioDeviceType type) const = 0;
    // -200 when no device of that name has channels in that direction.
    virtual int getAudioInputDevice(const QString &name, int, int, int) = 0;
    virtual int getAudioOutputDevice(const QString &name, int, int, int) = 0;
    virtual int getDefaultAudioInput() = 0;
    virtual int getDefaultAudioOutput() = 0;
    virtual QString getErrorText(int code) = 0;
    virtual QString getDeviceName(int index) = 0;
    virtual int getDeviceInputChannels(int index) = 0;
    virtual int getDeviceOutputChannels(int index) = 0;
    virtual float getDeviceInputLatency(int index) = 0;
    virtual float getDeviceOutputLatency(int index) = 0;
    // 0, -124 (too many channels), -125 (sample size) or the sound library's error.
    virtual int openDevice(int index,
                           TALMediaSupport::MediaDirectionEnum direction,
                           int channels,
                           int sampleBytes,
                           int sampleRate,
                           int framesPerBuffer) = 0;
    virtual int closeDevice(int) = 0;
    virtual int startStream(int) = 0;
    virtual int stopStream(int) = 0;
    // Takes no device index, unlike openDevice and startStream, so it can only concern the one
    // stream the object holds. The size is in frames, not bytes: with 2 channels of 2 bytes each,
    // 160 frames fill 640 bytes of buffer.
    virtual int read(char *buffer, int frames) = 0;
    virtual int write(char *buffer, int frames) = 0;

protected:
    // Null until setLogger is called, so an implementation has to allow for that before it logs.
    Logger *m_logger = nullptr;
};
