// The 44-byte linear PCM WAV header of a real format, and its size fix-up.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <cstring>

namespace PcmWavHeader
{
inline QByteArray make(quint32 rate, quint32 width, quint32 channels)
{
    char h[44] = {};
    memcpy(h, "RIFF", 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(quint16(channels), h + 22);
    qToLittleEndian<quint32>(rate, h + 24);
    qToLittleEndian<quint32>(rate * width * channels, h + 28);
    qToLittleEndian<quint16>(quint16(width * channels), h + 32);
    qToLittleEndian<quint16>(quint16(width * 8), h + 34);
    memcpy(h + 36, "data", 4);
    return QByteArray(h, sizeof h);
}

// RIFF size at byte 4 and data size at byte 40, from the file's size.
inline void patchSizes(QFile &file)
{
    const quint32 riffSize = quint32(file.size() - 8);
    char value[4];
    qToLittleEndian<quint32>(riffSize, value);
    file.seek(4);
    file.write(value, 4);
    qToLittleEndian<quint32>(riffSize - 36, value);
    file.seek(40);
    file.write(value, 4);
}
} // namespace PcmWavHeader
