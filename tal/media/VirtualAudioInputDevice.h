// Audio input device: fills the input cycle between decoding and the ring with
// voice-activity detection, adaptation to the engine's internal format, low-pass
// filtering after a rate change, silence skipping, peak levels, AGC and volume.
#pragma once

#include "AudioMediaInfo.h"
#include "VirtualAudioDevice.h"
#include "VirtualInputDevice.h"

class VirtualAudioOutputDevice;

class VirtualAudioInputDevice : public VirtualInputDevice, public VirtualAudioDevice
{
    Q_OBJECT
public:
    VirtualAudioInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualAudioInputDevice() override;

    using VirtualInputDevice::giveData;
    // Reads the ring for `reader` without comparing formats.
    bool giveData(char *dst, quint64 *readPos, quint64 usecs, const QString &reader);

    // -3 above 100.
    int setVadPowerThreshold(int p);
    // -3 below 0.
    int setVadTimeThreshold(int ms);
    double getVadPowerThreshold() const
    {
        return m_vadPowerThreshold;
    }
    void setSilenceSkippingEnabled(bool on);
    bool isSilenceSkippingEnabled() const
    {
        return m_silenceSkipping.load(std::memory_order_relaxed);
    }
    void setMaxAudioTolerance(int ms);
    int getMaxAudioTolerance() const;

    // -4 while the device thread runs.
    int setEchoCancelReference(VirtualAudioOutputDevice *reference);
    bool hasEchoCancelReferenceSet() const
    {
        return m_audioDeviceInfo.echoCancelReference != nullptr;
    }
    // -711 without a reference.
    int getEchoCancelReferenceDeviceId() const;
    void setEchoCancelStarted(bool on)
    {
        m_audioDeviceInfo.echoCancelStarted = on;
    }
    bool isEchoCancelStarted() const
    {
        return m_audioDeviceInfo.echoCancelStarted;
    }
    void setEchoSuppressionStarted(bool on)
    {
        m_audioDeviceInfo.echoSuppressionStarted = on;
    }
    void setEchoCancelLMSFilterEnabled(bool on)
    {
        m_audioDeviceInfo.lmsFilterEnabled = on;
    }
    void setEchoSuppressionAudioTholdLow(double value)
    {
        m_audioDeviceInfo.suppressionAudioTholdLow = value;
    }
    void setEchoSuppressionAudioTholdHigh(double value)
    {
        m_audioDeviceInfo.suppressionAudioTholdHigh = value;
    }
    void setEchoSuppressionTholdSwitchMsecs(int value)
    {
        m_audioDeviceInfo.suppressionTholdSwitchMsecs = value;
    }
    void setEchoSuppressionMaxDivider(int value)
    {
        m_audioDeviceInfo.suppressionMaxDivider = value;
    }

    void applyLowPassFilter() override;
    void applyLowPassFilterAdapted() override;

protected:
    void run() override;
    void decode() override;
    void adjustMediaBeforeAdaptation() override;
    void adaptMediaFormatToMWare() override;
    void adjustMediaAfterAdaptation() override;
    bool DetectVoiceActivity();
    void ApplyAGC();
    // Makes `ring` the input ring and the store of the adapted-audio element ring, with its
    // element template; the caller holds the ring mutex. removeAdaptedRing takes it itself.
    void installAdaptedRing(RawMediaRingBuffer *ring);
    void removeAdaptedRing();
    // The body of a capture device: its ring as the sound-card reader's, silence skipping on,
    // the codec bound, the input cycles run, the ring removed.
    void runCaptureBody();
    // The internal format; concrete devices may change it before their thread starts.
    AudioMediaInfo &format()
    {
        return m_format;
    }

    bool m_inSilence = false;
    quint64 m_silenceDuration = 0;
    quint64 m_vadTimeThreshold = 1000000;
    double m_vadPowerThreshold = 5e15;
    // Samples in the current internal buffer (a converted packet may hold fewer than the fixed one).
    quint32 m_currentInternalSamples = 0;

private:
    AudioMediaInfo m_format;
    std::atomic<bool> m_silenceSkipping{false};
};
