// The audio part shared by audio input and output devices: volume, VAD and AGC
// switches, per-channel peak levels, sample access by width and byte order, and
// the state of the 17-tap low-pass filter used after rate changes.
#pragma once

#include "AudioDeviceInfo.h"
#include "AudioMediaInfo.h"

#include "AudioConverter.h"

#include <QtCore/QtGlobal>

#include <atomic>
#include <vector>

class Logger;

class VirtualAudioDevice
{
public:
    static constexpr int channelCount = 32;
    static constexpr int lowPassTaps = 17;

    VirtualAudioDevice();
    virtual ~VirtualAudioDevice();
    VirtualAudioDevice(const VirtualAudioDevice &) = delete;
    VirtualAudioDevice &operator=(const VirtualAudioDevice &) = delete;

    // Scales `count` little-endian signed samples by volume percent; results saturate to the width.
    virtual void
    adjustAudioVolume(unsigned count, unsigned char width, unsigned channels, unsigned short volume, char *data);
    virtual void applyLowPassFilter() = 0;
    virtual void applyLowPassFilterAdapted() = 0;

    // -51 while AGC is enabled.
    int setVolumeLevel(unsigned short percent);
    unsigned short getVolumeLevel() const
    {
        return m_volumeLevel.load(std::memory_order_relaxed);
    }
    void enableVad(bool enabled)
    {
        m_vadEnabled.store(enabled, std::memory_order_relaxed);
    }
    bool isVadEnabled() const
    {
        return m_vadEnabled.load(std::memory_order_relaxed);
    }
    void enableAgc(bool enabled)
    {
        m_agcEnabled.store(enabled, std::memory_order_relaxed);
    }
    bool isAgcEnabled() const
    {
        return m_agcEnabled.load(std::memory_order_relaxed);
    }
    void enableNoiseReduction(bool enabled)
    {
        m_noiseReduction.store(enabled, std::memory_order_relaxed);
    }
    bool isNoiseReductionEnabled() const
    {
        return m_noiseReduction.load(std::memory_order_relaxed);
    }
    double getChannelPeakLevel(int channel) const;
    AudioDeviceInfo *getAudioDeviceInfo()
    {
        return &m_audioDeviceInfo;
    }

    void init(int unused = 0);
    void shutdown()
    {
    }

    static int getSampleAtPosition(const char *buf,
                                   unsigned pos,
                                   unsigned width,
                                   unsigned count,
                                   bool littleEndian,
                                   bool isSigned,
                                   unsigned char &error);
    // 0 written; 4 out of range for the width; 1 position, 2 null buffer, 3 width above 4.
    static int setSampleAtPosition(char *buf,
                                   int value,
                                   unsigned pos,
                                   unsigned width,
                                   unsigned count,
                                   bool littleEndian,
                                   bool isSigned);
    static qint32 getMaxValueForWidth(unsigned width, bool isSigned);
    static qint32 getMinValueForWidth(unsigned width, bool isSigned);
    // A mixed or amplified value brought into the signed range of the width.
    static qint64 saturate(qint64 value, unsigned width);
    static void ResetAudioLevels(double *levels, int *current, int *maximum, int count);
    static void ReportAudioPeakLevels(unsigned width,
                                      unsigned channels,
                                      const char *data,
                                      int count,
                                      double *levels,
                                      int *current,
                                      int *maximum);
    static void ReportAudioPeakLevels_abs(unsigned width,
                                          unsigned channels,
                                          const char *data,
                                          int count,
                                          double *levels,
                                          int *current,
                                          int *maximum);
    static void ComputeAudioMaxLevels(unsigned width,
                                      unsigned channels,
                                      const qint32 *data,
                                      int count,
                                      double *levels,
                                      int *current,
                                      int *maximum);
    static void cpyBytesSwapped(signed char *dst, const signed char *src, unsigned len);
    static bool DetectVoiceActivity(int count, const char *data, double threshold, int width);
    static bool cpuIsLittleEndian()
    {
        return true;
    }

protected:
    // Filters `samples` 16-bit mono samples in place, the history carrying over.
    void lowPass(char *data, quint64 samples);
    // Whether the filter takes this format; logs why not.
    static bool canLowPass(Logger *logger, unsigned channels, unsigned width);
    // Converts one PCM buffer; the new buffer (owned by the caller) or null.
    char *convert(const char *data,
                  quint32 bytes,
                  double fromRate,
                  int fromWidth,
                  int fromChannels,
                  double toRate,
                  int toWidth,
                  int toChannels,
                  quint32 *outBytes);
    // 16-bit PCM converted into `out`, which grows only when a packet needs more than it has
    // held: no allocation per packet. The converted bytes, or 0.
    quint32 convertInto(const char *pcm16,
                        quint32 bytes,
                        double fromRate,
                        int fromChannels,
                        const AudioMediaInfo &to,
                        std::vector<char> &out);

    AudioDeviceInfo m_audioDeviceInfo;
    std::atomic<bool> m_vadEnabled{false};
    std::atomic<unsigned short> m_volumeLevel{100};
    AudioConverter *m_converter;
    double m_channelPeakLevels[channelCount] = {};
    int m_maxLevels[channelCount] = {};
    int m_currentLevels[channelCount] = {};
    std::atomic<bool> m_noiseReduction{false};
    double m_lowPassCoefficients[lowPassTaps] = {};
    double m_lowPassHistory[lowPassTaps] = {};
    std::atomic<bool> m_agcEnabled{false};
};
