// One buffer of interleaved linear PCM, as AudioConverter reads and writes it.
#pragma once

#include <QtCore/QtGlobal>

struct Audio {
    double sampleRate = 0; // frames per second
    int bitsPerSample = 0; // 8, 16 or 24
    int channels = 0;
    bool littleEndian = true;
    bool isSigned = true;
    quint32 length = 0; // bytes in data
    char *data = nullptr;
};
