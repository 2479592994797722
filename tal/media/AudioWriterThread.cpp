/*
 * Constructs the playback device from its card index and PCM format; the constructor body itself
 * opens nothing.
 */
#include "AudioWriterThread.h"

// Every negative index is folded into -200, so -1 becomes -200, while 0 and above are kept.
AudioWriterThread::AudioWriterThread(const QString &name,
                                     VirtualDeviceGlobalConfig *registry,
                                     int paDeviceIndex,
                                     int sampleRate,
                                     int bitsPerSample,
                                     int channels)
    : VirtualAudioOutputDevice(name, registry)
    , m_paDeviceIndex(paDeviceIndex < 0 ? -200 : paDeviceIndex)
    , m_sampleRate(sampleRate)
    , m_bitsPerSample(bitsPerSample)
    , m_channels(channels)
{
}
