// The writing half of the voice engine's WAV file parser, as the CTI library
// builds it: the canonical 44-byte PCM header and its size fix-up.
#pragma once

#include <QtCore/QtGlobal>

class QFileDevice;

// (sample rate in kHz << 16) | (bits per sample << 8) | channels.
typedef quint32 pcm_wav_type;

class WaveFileParser
{
public:
    static constexpr int pcmHeaderSize = 44;
    static constexpr pcm_wav_type pcm8kHz16BitMono = 0x81001;

    // Writes the header of the type, with both sizes 0, at the current
    // position; nothing for a type without a header. False when nothing or
    // not all of it was written.
    static bool writePcmWavHeader(pcm_wav_type type, QFileDevice *file);
    // Patches the RIFF size (total - 8) at byte 4 and the data size
    // (total - 44) at byte 40; the position is left after the last patch.
    static bool updatePcmWavHeaderSizeInfo(QFileDevice *file, unsigned int totalLength);

    WaveFileParser() = delete;
};
