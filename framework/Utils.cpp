#include "Utils.h"
#include "UtilsTexts.h"

#include <zlib.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace
{

int zoneOffsetSeconds(const QString &zone)
{
    if (zone.isEmpty() || zone == QLatin1String(UtilsTexts::utcZone))
        return 0;
    int seconds = zone.midRef(1, 2).toInt() * 3600;
    if (zone.size() >= 6)
        seconds += zone.midRef(4, 2).toInt() * 60;
    return zone.at(0) == QLatin1Char('-') ? -seconds : seconds;
}

} // namespace

QDateTime Utils::parseIsoDateTime(const QString &text)
{
    // No date at all (an empty column, say): not worth the fallback's pattern.
    if (text.isEmpty())
        return QDateTime();
    QString s = text;
    if (s.size() > 10 && s.at(10) == QLatin1Char(' '))
        s[10] = QLatin1Char('T');

    const QDateTime iso = QDateTime::fromString(s, Qt::ISODate);
    if (iso.isValid())
        return iso;

    static const QRegularExpression re(QString::fromLatin1(UtilsTexts::fallbackPattern));
    const QRegularExpressionMatch m =
        re.match(s, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
    if (!m.hasMatch())
        return QDateTime();

    // Date and time are read apart and joined at the zone's offset, so the wall time
    // is never passed through the local zone (a local DST gap would lose it).
    const QString part = m.captured(1);
    const QString format = QString::fromLatin1(isoDateTimeFormat);
    const int t = format.indexOf(QLatin1Char('T'));
    if (part.at(t) != QLatin1Char('T'))
        return QDateTime();
    const QDate date = QDate::fromString(part.left(t), format.left(t));
    const QTime time = QTime::fromString(part.mid(t + 1), format.mid(t + 1));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::OffsetFromUTC, zoneOffsetSeconds(m.captured(2)));
}

QString Utils::datetimeToIsoString(const QDateTime &dateTime)
{
    // An invalid date-time has no text; writing only a zone would be garbage.
    if (dateTime.isNull() || !dateTime.isValid())
        return QString();
    const int offset = dateTime.offsetFromUtc();
    const int magnitude = offset < 0 ? -offset : offset;
    const QString zone = QString::fromLatin1(UtilsTexts::zoneOffsetTemplate)
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                             .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
    return dateTime.toOffsetFromUtc(offset).toString(QString::fromLatin1(isoDateTimeFormat)) + zone;
}

QString Utils::md5sum(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

QString Utils::md5sum(const QString &text)
{
    return md5sum(text.toUtf8());
}

QString Utils::md5sumFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray Utils::dataToBase64Compressed(const QByteArray &data)
{
    return qCompress(data).toBase64();
}

QByteArray Utils::dataFromBase64Compressed(const QByteArray &base64)
{
    const QByteArray compressed = QByteArray::fromBase64(base64);
    if (compressed.size() < 4)
        return QByteArray();
    // qUncompress reserves the claimed length up front; a forged header must not
    // make it reserve gigabytes.
    const auto *p = reinterpret_cast<const uchar *>(compressed.constData());
    const quint32 claimed = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    if (claimed > maxUncompressedSize)
        return QByteArray();
    // qUncompress would also grow its buffer past the claim while the stream goes on.
    // Inflate at most the claimed size, growing the buffer as output really arrives,
    // so a forged claim on a tiny input costs nothing; a stream that decodes to more
    // than it claims is refused.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return QByteArray();
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData() + 4));
    zs.avail_in = uInt(compressed.size() - 4);
    QByteArray out;
    int rc = Z_OK;
    qint64 capacity = qMin<qint64>(claimed, qMax<qint64>(64 * 1024, qint64(compressed.size()) * 4));
    for (;;) {
        out.resize(int(capacity));
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + zs.total_out);
        zs.avail_out = uInt(capacity - qint64(zs.total_out));
        rc = inflate(&zs, Z_FINISH);
        if (rc == Z_STREAM_END || (rc != Z_BUF_ERROR && rc != Z_OK))
            break;
        if (zs.avail_out != 0) {
            rc = Z_DATA_ERROR; // input ended before the stream did
            break;
        }
        if (capacity == qint64(claimed)) {
            // Output full at the claim: valid only if the stream ends exactly here.
            Bytef probe;
            zs.next_out = &probe;
            zs.avail_out = 1;
            rc = inflate(&zs, Z_FINISH);
            if (rc != Z_STREAM_END || zs.avail_out == 0)
                rc = Z_DATA_ERROR;
            break;
        }
        capacity = qMin<qint64>(claimed, capacity * 2);
    }
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || produced > claimed)
        return QByteArray();
    out.truncate(int(produced));
    return out;
}
