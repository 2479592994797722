#include "ZXmlMessage.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"

#include <QtCore/QRandomGenerator>

QString xmlStartTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString xmlEndTag(const QString &name)
{
    return QLatin1String("</") + name + QLatin1Char('>');
}

QString xmlEmptyTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1String("/>");
}

QString xmlTextElement(const QString &name, const QString &value)
{
    return xmlStartTag(name) + SimpleXmlParser::encodeEntities(value) + xmlEndTag(name);
}

ZXmlMessage::~ZXmlMessage() = default;

namespace
{

void appendDigits(QString &out, int value, int width)
{
    QChar digits[4];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = QLatin1Char(char('0' + value % 10));
    out.append(digits, width);
}

// The envelope's time stamp, "yyyy-MM-ddTHH:mm:ss.zzz" in UTC. Every message
// sent (each acknowledgement too) carries one: written digit by digit, as
// the format gives them, instead of through the locale's formatter.
void appendEnvelopeTime(QString &out, const QDateTime &utc)
{
    const QTime time = utc.time();
    // One conversion of the day number; each of year(), month() and day() makes its own.
    int year = 0;
    int month = 0;
    int day = 0;
    utc.date().getDate(&year, &month, &day);
    if (year < 1000 || year > 9999) {
        out.append(utc.toString(ZXML::DATE_FORMAT_ENVELOPE()));
        return;
    }
    const struct {
        int value;
        int width;
        char before;
    } fields[] = {{year, 4, 0},
                  {month, 2, '-'},
                  {day, 2, '-'},
                  {time.hour(), 2, 'T'},
                  {time.minute(), 2, ':'},
                  {time.second(), 2, ':'},
                  {time.msec(), 3, '.'}};
    for (const auto &field : fields) {
        if (field.before)
            out.append(QLatin1Char(field.before));
        appendDigits(out, field.value, field.width);
    }
}

// The time stamp of a message leaving now. Acknowledgements leave by the
// dozen in one millisecond: each thread keeps the text of its last one.
void appendCurrentEnvelopeTime(QString &out)
{
    thread_local qint64 lastMs = -1;
    thread_local QString lastText;
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    if (nowMs != lastMs) {
        lastText.clear();
        appendEnvelopeTime(lastText, QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC));
        lastMs = nowMs;
    }
    out.append(lastText);
}

// A random (version 4) UUID for an envelope, appended as QUuid::toString
// writes it ("{8-4-4-4-12}", lower-case hex). It only has to be unique: the
// system generator behind QUuid::createUuid costs more than the rest of an
// acknowledgement, so each thread draws from its own generator, seeded once
// from the system one.
void appendEnvelopeUuid(QString &out)
{
    thread_local QRandomGenerator64 generator = [] {
        quint32 seed[8];
        QRandomGenerator::system()->fillRange(seed);
        return QRandomGenerator64(seed, seed + 8);
    }();
    uchar bytes[16];
    const quint64 high = generator.generate64();
    const quint64 low = generator.generate64();
    for (int i = 0; i < 8; ++i) {
        bytes[i] = uchar(high >> (8 * i));
        bytes[8 + i] = uchar(low >> (8 * i));
    }
    bytes[6] = uchar((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = uchar((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    static const char hex[] = "0123456789abcdef";
    QChar text[38];
    int at = 0;
    text[at++] = QLatin1Char('{');
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text[at++] = QLatin1Char('-');
        text[at++] = QLatin1Char(hex[bytes[i] >> 4]);
        text[at++] = QLatin1Char(hex[bytes[i] & 0x0f]);
    }
    text[at++] = QLatin1Char('}');
    out.append(text, at);
}

} // namespace

QString ZXmlMessage::envelopeTime(const QDateTime &utc)
{
    QString out;
    appendEnvelopeTime(out, utc);
    return out;
}

QString ZXmlMessage::getXmlHeader() const
{
    // The version comes from the server: escaped, so it cannot reshape the
    // envelope.
    const QString version = SimpleXmlParser::encodeEntities(apiVersion);
    QString out;
    // Room for the envelope (38 for the UUID) and for the body and closing
    // tags of a small message, which toXml appends here.
    out.reserve(version.size() + 38 + 224);
    out.append(QLatin1String("<ZCTI><API>"));
    out.append(version);
    out.append(QLatin1String("</API><UUID>"));
    appendEnvelopeUuid(out);
    out.append(QLatin1String("</UUID><Timestamp>"));
    appendCurrentEnvelopeTime(out);
    out.append(QLatin1String("</Timestamp>"));
    return out;
}

QString ZXmlMessage::getXmlFooter() const
{
    // Built once: every message sent ends with it.
    static const QString footer = xmlEndTag(ZXML::Envelope::ZCTI());
    return footer;
}

void ZXmlMessage::appendXmlBody(QString &out) const
{
    out += getXmlBody();
}

QString ZXmlMessage::toXml(const QString &version)
{
    apiVersion = version;
    QString out = getXmlHeader();
    appendXmlBody(out);
    out += getXmlFooter();
    return out;
}

namespace
{

// The digits are UTC wall-clock time. Date and time are read apart so the
// text never passes through local time, where a daylight-saving gap would
// shift or invalidate it.
QDateTime utcFromEnvelopeText(QStringView text)
{
    // Every message carries one: the usual form is read without Qt's
    // format parser, which costs more than the rest of a small event.
    static const char shape[] = "dddd-dd-ddTdd:dd:dd.ddd";
    if (text.size() == int(sizeof(shape)) - 1) {
        bool canonical = true;
        for (int i = 0; canonical && i < text.size(); ++i) {
            const QChar c = text.at(i);
            canonical = shape[i] == 'd' ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c == QLatin1Char(shape[i]);
        }
        if (canonical) {
            // Digits only, as just checked.
            auto number = [&text](int from, int length) {
                int value = 0;
                for (int i = from; i < from + length; ++i)
                    value = value * 10 + (text.at(i).unicode() - '0');
                return value;
            };
            const QDate date(number(0, 4), number(5, 2), number(8, 2));
            const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
            if (date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::UTC);
        }
    }
    const QString format = ZXML::DATE_FORMAT_ENVELOPE();
    const int dateLength = format.indexOf(QLatin1Char('T'));
    if (text.size() <= dateLength || text.at(dateLength) != QLatin1Char('T'))
        return QDateTime();
    const QDate date = QDate::fromString(text.left(dateLength).toString(), format.left(dateLength));
    const QTime time = QTime::fromString(text.mid(dateLength + 1).toString(), format.mid(dateLength + 1));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

void ZXmlMessage::parseHeader(const QString &xml)
{
    using namespace ZXML::Envelope;
    setHeader(SimpleXmlParser::getDecodedTagValue(xml, UUID()),
              SimpleXmlParser::getDecodedTagValue(xml, Timestamp()),
              SimpleXmlParser::getDecodedTagValue(xml, API()));
}

void ZXmlMessage::setHeader(const QString &uuidText, QStringView timestampText, const QString &apiText)
{
    uuid = uuidText;
    timestamp = utcFromEnvelopeText(timestampText);
    apiVersion = apiText;
}
