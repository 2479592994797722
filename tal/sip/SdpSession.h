// The parsed form of one SDP body: what offer/answer and codec matching read, plus the text to
// send. Parsing is sofia-sip's; nothing of its types shows here.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVector>

struct SdpCodec {
    QString name;
    int rate = 0;
    int payloadType = -1;
    QString parameters; // encoding parameters (channels), empty when absent
    QMap<QString, QString> formatParameters; // the "a=fmtp" line's name=value pairs

    // Same encoding: names without regard to case, rates and channel counts (absent is one).
    bool matches(const SdpCodec &other) const;
};

struct SdpMedium {
    QString name;
    QString protocol;
    int port = 0;
    QVector<SdpCodec> codecs;
    // "sendrecv", "sendonly", "recvonly" or "inactive": the medium's own attribute, else the
    // session's, else sendrecv.
    QString direction = QStringLiteral("sendrecv");

    // This medium's first codec that the other list also holds, telephone-event aside (it is
    // never a flow's codec); an empty codec when none.
    SdpCodec findFirstMatchingCodec(const QVector<SdpCodec> &others) const;
};

class SdpSession
{
public:
    SdpSession() = default;
    // Latin-1 text; isValid() tells whether it parsed.
    static SdpSession parse(const QByteArray &text);

    bool isValid() const
    {
        return m_valid;
    }
    QString errorText() const
    {
        return m_error;
    }
    // Address of the connection line before the first m= line; empty when there is none.
    QString connectionAddress() const
    {
        return m_connectionAddress;
    }
    const QVector<SdpMedium> &media() const
    {
        return m_media;
    }
    quint64 originSessionId() const
    {
        return m_sessionId;
    }
    quint64 originVersion() const
    {
        return m_version;
    }
    // Rewrites the o= line's session id and version in the text to send.
    void setOriginIdAndVersion(quint64 id, quint64 version);
    QByteArray encode() const
    {
        return m_text;
    }

private:
    bool m_valid = false;
    QString m_error;
    QString m_connectionAddress;
    QVector<SdpMedium> m_media;
    quint64 m_sessionId = 0;
    quint64 m_version = 0;
    QByteArray m_text;
};
