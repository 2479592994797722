/*
 * Reads SDP text into sessions, media and codecs with the sofia-sip parser, and can renumber the
 * origin in the stored text. parse keeps the raw bytes first, then either sets an error or fills
 * the media and marks the session valid as its last step. Media names and directions come from a
 * separate pass over the raw lines and are joined to the parser's media by position. Codec
 * matching works on the resulting lists.
 */
#include "SdpSession.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <sofia-sip/sdp.h>
#include <sofia-sip/su_alloc.h>

namespace
{
QString text(const char *s)
{
    return QString::fromLatin1(s ? s : "");
}

// Home and parser freed together however parsing ends.
struct SofiaParse {
    su_home_t *home = static_cast<su_home_t *>(su_home_new(sizeof(su_home_t)));
    sdp_parser_t *parser = nullptr;
    ~SofiaParse()
    {
        // The parser is freed while the home it was created with still exists.
        if (parser)
            sdp_parser_free(parser);
        su_home_unref(home);
    }
};
// The direction an "a=" line names, empty for any other line.
QString directionOf(const QByteArray &line)
{
    static const char *const names[] = {"sendrecv", "sendonly", "recvonly", "inactive"};
    const QByteArray attribute = line.trimmed();
    for (const char *name : names) {
        // The whole trimmed line has to match, so a trailing carriage return does no harm and a
        // longer attribute is not mistaken for a direction.
        if (attribute == QByteArray("a=") + name)
            return QString::fromLatin1(name);
    }
    return QString();
}
// The name=value pairs of an fmtp line's parameters ("mode=20", "a=1; b=2"); others are left out.
QMap<QString, QString> formatParametersOf(const char *fmtp)
{
    QMap<QString, QString> out;
    for (const QString &pair : text(fmtp).split(QLatin1Char(';'))) {
        const int equals = pair.indexOf(QLatin1Char('='));
        // An item without a name before the sign is dropped, so "0-15" yields nothing. A repeated
        // name keeps its last value.
        if (equals > 0)
            out.insert(pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed());
    }
    return out;
}
} // namespace

bool SdpCodec::matches(const SdpCodec &other) const
{
    // A missing channel count means one channel: PCMU/8000 matches PCMU/8000/1 but not
    // PCMU/8000/2. Payload type and format parameters play no part in the match.
    const auto channels = [](const QString &p) {
        return p.isEmpty() ? QStringLiteral("1") : p;
    };
    return name.compare(other.name, Qt::CaseInsensitive) == 0 && rate == other.rate
        && channels(parameters) == channels(other.parameters);
}

// This side's order decides: with opus, PCMU here and PCMU, opus there, the result is opus, with
// this side's payload type. telephone-event is skipped because it carries key presses, not audio.
// No match gives a default codec.
SdpCodec SdpMedium::findFirstMatchingCodec(const QVector<SdpCodec> &others) const
{
    for (const SdpCodec &mine : codecs) {
        if (mine.name.compare(QLatin1String("telephone-event"), Qt::CaseInsensitive) == 0)
            continue;
        for (const SdpCodec &theirs : others) {
            if (mine.matches(theirs))
                return mine;
        }
    }
    return SdpCodec();
}

SdpSession SdpSession::parse(const QByteArray &bytes)
{
    SdpSession s;
    s.m_text = bytes;
    if (bytes.trimmed().isEmpty()) {
        s.m_error = QStringLiteral("empty SDP");
        return s;
    }
    // The parsed structures die with this object on return, so whatever is kept is copied into Qt
    // types.
    SofiaParse p;
    p.parser = sdp_parse(p.home, bytes.constData(), bytes.size(), sdp_f_anynet);
    const sdp_session_t *session = p.parser ? sdp_session(p.parser) : nullptr;
    if (!session) {
        s.m_error = text(p.parser ? sdp_parsing_error(p.parser) : "no parser");
        return s;
    }
    if (session->sdp_origin) {
        s.m_sessionId = session->sdp_origin->o_id;
        s.m_version = session->sdp_origin->o_version;
    }
    if (session->sdp_connection)
        s.m_connectionAddress = text(session->sdp_connection->c_address);
    // The parser folds known media names to lower case; the names are compared as written.
    // Directions per section: a medium without its own takes the session's.
    QStringList writtenNames;
    QString sessionDirection = QStringLiteral("sendrecv");
    QStringList directions;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("m=")) {
            writtenNames.append(QString::fromLatin1(line.mid(2).split(' ').value(0)));
            directions.append(sessionDirection);
        }
        const QString direction = directionOf(line);
        if (direction.isEmpty())
            continue;
        // Before the first "m=" line a direction applies to the session, afterwards to the latest
        // section. With "a=sendonly" ahead of two sections and "a=inactive" in the second, the
        // result is sendonly, inactive.
        if (directions.isEmpty())
            sessionDirection = direction;
        else
            directions.last() = direction;
    }
    for (const sdp_media_t *m = session->sdp_media; m; m = m->m_next) {
        SdpMedium medium;
        // The medium is appended at the end of the loop body, so the current size is its index.
        // The parser's name is the fallback.
        medium.name = writtenNames.value(s.m_media.size(), text(m->m_type_name));
        medium.protocol = text(m->m_proto_name);
        medium.port = int(m->m_port);
        medium.direction = directions.value(s.m_media.size(), sessionDirection);
        for (const sdp_rtpmap_t *rm = m->m_rtpmaps; rm; rm = rm->rm_next) {
            SdpCodec c;
            c.name = text(rm->rm_encoding);
            c.rate = int(rm->rm_rate);
            c.payloadType = int(rm->rm_pt);
            c.parameters = text(rm->rm_params);
            c.formatParameters = formatParametersOf(rm->rm_fmtp);
            medium.codecs.append(c);
        }
        s.m_media.append(medium);
    }
    s.m_valid = true;
    return s;
}

// Changes the members and the first "o=" line together, keeping its other fields: "o=- 5 1 IN IP4
// host" with id 5 and version 2 becomes "o=- 5 2 IN IP4 host".
void SdpSession::setOriginIdAndVersion(quint64 id, quint64 version)
{
    m_sessionId = id;
    m_version = version;
    QList<QByteArray> lines = m_text.split('\n');
    for (QByteArray &line : lines) {
        if (!line.startsWith("o="))
            continue;
        // The carriage return is cut off before splitting and put back afterwards, so the line
        // ending stays as it was.
        const bool cr = line.endsWith('\r');
        QList<QByteArray> fields = line.mid(2, line.size() - 2 - (cr ? 1 : 0)).split(' ');
        if (fields.size() >= 3) {
            fields[1] = QByteArray::number(id);
            fields[2] = QByteArray::number(version);
            line = "o=" + fields.join(' ') + (cr ? "\r" : "");
        }
        break;
    }
    m_text = lines.join('\n');
}
