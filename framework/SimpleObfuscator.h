#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Keyless scrambler: shifts every byte by a fixed amount, then writes unpadded
// Base64. It keeps text from being read at a glance; it is not encryption.
// Every deliverable that reads or writes scrambled data must use the same shift.
class SimpleObfuscator
{
public:
    enum RotDirection { Backward = 0, Forward = 1 };

    // The build constant added to each byte (modulo 256) before encoding.
    static constexpr quint8 shiftByte = 0x5D;

    // Every byte shifted by shiftByte, forward or backward, modulo 256.
    static QByteArray rotate(const QByteArray &data, RotDirection direction);

    static QByteArray hide(const QByteArray &data);
    static QByteArray reveal(const QByteArray &data);

    static QString hide(const QString &text);
    static QString reveal(const QString &text);

    SimpleObfuscator() = delete;
};
