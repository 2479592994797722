// Decoding of the destinations that hosts pass to the engine in scrambled form. This is
// obfuscation against casual reading, not encryption: anyone with the shift can decode.
#pragma once

#include <QtCore/QByteArray>

class PathUtil
{
public:
    // The shift that producers of scrambled destinations use as well.
    static constexpr int shift = 13;

    // Rotates each byte within 33..126 by the shift, down when subtracting, up otherwise.
    static QByteArray xrot(const QByteArray &data, bool subtract, int shift);
    // xrot down by the fixed shift, then Base64.
    static QByteArray dstr(const QByteArray &data);
};
