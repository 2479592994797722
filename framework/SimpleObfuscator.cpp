#include "SimpleObfuscator.h"

QByteArray SimpleObfuscator::rotate(const QByteArray &data, RotDirection direction)
{
    QByteArray out(data.size(), Qt::Uninitialized);
    const quint8 delta = direction == Forward ? shiftByte : quint8(256 - shiftByte);
    const auto *src = reinterpret_cast<const quint8 *>(data.constData());
    auto *dst = reinterpret_cast<quint8 *>(out.data());
    for (int i = 0; i < data.size(); ++i)
        dst[i] = quint8(src[i] + delta);
    return out;
}

QByteArray SimpleObfuscator::hide(const QByteArray &data)
{
    // Unpadded Base64 keeps pieces of 3-byte multiples joinable into one text.
    return rotate(data, Forward).toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

QByteArray SimpleObfuscator::reveal(const QByteArray &data)
{
    // The lenient decoder accepts a missing padding and skips foreign characters.
    return rotate(QByteArray::fromBase64(data, QByteArray::Base64Encoding), Backward);
}

QString SimpleObfuscator::hide(const QString &text)
{
    const QByteArray out = hide(text.toUtf8());
    if (out.isNull())
        return QString();
    return QString::fromLatin1(out);
}

QString SimpleObfuscator::reveal(const QString &text)
{
    QByteArray out = reveal(text.toUtf8());
    if (out.isNull())
        return QString();
    const int zero = out.indexOf('\0');
    if (zero >= 0)
        out.truncate(zero);
    return QString::fromUtf8(out);
}
