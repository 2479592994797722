// The sound hardware layer over PortAudio's blocking streams.
#pragma once

#include "MvAudioHwWrapperIface.h"
#include "TalAudioDeviceInfo.h"

#include <QtCore/QList>

// Holds one stream in one direction, so recording and playing at the same time takes two objects.
// No destructor is declared here, so the owner has to call closeDevice() before dropping the
// object.
class PortaudioAudioWrapper : public MvAudioHwWrapperIface
{
public:
    int init() override;
    int deinit() override;
    QStringList getAudioDeviceList(TAL::AudioDeviceType type) override;
    QString getAudioDevicesJsonList(TAL::AudioDeviceType type) const override;
    int getAudioInputDevice(const QString &name, int, int, int) override;
    int getAudioOutputDevice(const QString &name, int, int, int) override;
    int getDefaultAudioInput() override;
    int getDefaultAudioOutput() override;
    QString getErrorText(int code) override;
    QString getDeviceName(int index) override;
    int getDeviceInputChannels(int index) override;
    int getDeviceOutputChannels(int index) override;
    float getDeviceInputLatency(int index) override;
    float getDeviceOutputLatency(int index) override;
    // Returns paNoError, a PortAudio error, or a Tal code when the channels or sample size are
    // refused.
    int openDevice(int index,
                   TALMediaSupport::MediaDirectionEnum direction,
                   int channels,
                   int sampleBytes,
                   int sampleRate,
                   int framesPerBuffer) override;
    int closeDevice(int) override;
    int startStream(int) override;
    int stopStream(int) override;
    int read(char *buffer, int frames) override;
    int write(char *buffer, int frames) override;

    QList<TalAudioDeviceInfo> getPortaudioDeviceList() const;

private:
    // Keeps devices of the default host API and relabels two-way ones with the requested type.
    QList<TalAudioDeviceInfo> filtered(TAL::AudioDeviceType type) const;
    int findByName(const QString &name, bool input) const;

    // Null while no stream is open, which the stream methods test before calling PortAudio.
    void *m_stream = nullptr;
};
