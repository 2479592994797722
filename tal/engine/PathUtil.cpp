/*
 * Recovers a scrambled destination by undoing the byte rotation first and the Base64 encoding
 * second.
 */
#include "PathUtil.h"

QByteArray PathUtil::xrot(const QByteArray &data, bool subtract, int shift)
{
    QByteArray out(data.size(), Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i) {
        const int c = static_cast<signed char>(data.at(i));
        int v = subtract ? c - shift : c + shift;
        // Wraps below the printable range: 40 minus 13 is 27, which becomes 121.
        if (v <= 32)
            v = (v + 94) % 127;
        else if (v >= 127)
            v = v % 126 + 32;
        out[i] = char(static_cast<unsigned char>(v & 0xff));
    }
    return out;
}

QByteArray PathUtil::dstr(const QByteArray &data)
{
    return QByteArray::fromBase64(xrot(data, true, shift));
}
