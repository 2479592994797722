#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

// Date-time, digest and compressed-Base64 helpers shared by the program and the CTI library.
class Utils
{
public:
    // Qt format of the date-time part the fallback parser reads and the writer emits.
    static constexpr char isoDateTimeFormat[] = "yyyy-MM-ddThh:mm:ss.zzz";

    // Largest uncompressed length a compressed payload may claim; larger claims are refused
    // before any memory is reserved for them.
    static constexpr quint32 maxUncompressedSize = 256u * 1024u * 1024u;

    static QDateTime parseIsoDateTime(const QString &text);
    static QString datetimeToIsoString(const QDateTime &dateTime);

    static QString md5sum(const QByteArray &data);
    static QString md5sum(const QString &text);
    static QString md5sumFile(const QString &path);

    static QByteArray dataToBase64Compressed(const QByteArray &data);
    static QByteArray dataFromBase64Compressed(const QByteArray &base64);

    Utils() = delete;
};
