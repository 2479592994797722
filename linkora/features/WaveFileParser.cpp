/*
 * Builds PCM WAV headers from a packed type code and later fills in their two size fields.
 * headerOf unpacks and checks the code and returns the header bytes, or an empty array that
 * writePcmWavHeader turns into false. The sizes start as zero because the length is unknown until
 * the audio has been written.
 */
#include "WaveFileParser.h"

#include <QtCore/QByteArray>
#include <QtCore/QFileDevice>
#include <QtCore/QtEndian>

#include <algorithm>
#include <iterator>

namespace
{

const int kRatesKhz[] = {8, 11, 16, 22, 32, 44, 48, 88, 96};

// The nominal kHz value cannot simply be multiplied for the 11.025 kHz family: 44 means 44100,
// while 48 falls to the default and gives 48000.
quint32 sampleRateOf(int kHz)
{
    switch (kHz) {
    case 11:
        return 11025;
    case 22:
        return 22050;
    case 44:
        return 44100;
    case 88:
        return 88200;
    default:
        return quint32(kHz) * 1000;
    }
}

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The header of one of the 54 types (9 rates, 8/16/24 bits, mono/stereo);
// empty for any other code.
QByteArray headerOf(pcm_wav_type type)
{
    const int kHz = int((type >> 16) & 0xff);
    const int bits = int((type >> 8) & 0xff);
    const int channels = int(type & 0xff);
    // Bits above the rate byte must be zero, or a wrong code could pass as a known rate.
    if ((type >> 24) != 0 || std::find(std::begin(kRatesKhz), std::end(kRatesKhz), kHz) == std::end(kRatesKhz)
        || (bits != 8 && bits != 16 && bits != 24) || (channels != 1 && channels != 2))
        return QByteArray();
    const quint32 rate = sampleRateOf(kHz);
    // Bytes per sample frame: 16-bit mono gives 2, so at 8000 Hz the byte rate is 16000.
    const quint16 blockAlign = quint16(channels * bits / 8);
    QByteArray out;
    out.reserve(WaveFileParser::pcmHeaderSize);
    out.append("RIFF", 4);
    put32(out, 0);
    out.append("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, quint16(channels));
    put32(out, rate);
    put32(out, rate * blockAlign);
    put16(out, blockAlign);
    put16(out, quint16(bits));
    out.append("data", 4);
    put32(out, 0);
    return out;
}

bool patch32(QFileDevice *file, qint64 at, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return file->seek(at) && file->write(bytes, 4) == 4;
}

} // namespace

bool WaveFileParser::writePcmWavHeader(pcm_wav_type type, QFileDevice *file)
{
    const QByteArray header = headerOf(type);
    if (header.isEmpty() || !file)
        return false;
    return file->write(header) == header.size();
}

bool WaveFileParser::updatePcmWavHeaderSizeInfo(QFileDevice *file, unsigned int totalLength)
{
    if (!file)
        return false;
    // A file of 1044 bytes gets 1036 and 1000. The length must be at least 44, since the
    // subtraction is unsigned.
    return patch32(file, 4, totalLength - 8) && patch32(file, 40, totalLength - 44);
}
