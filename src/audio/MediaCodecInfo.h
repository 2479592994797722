// Describes one codec: payload type, names, rates, sample format, packet times, fmtp parameters.
#pragma once

#include "SessionAttribute.h"

#include <QtCore/QMap>
#include <QtCore/QString>

class MediaCodecInfo
{
public:
    // Payload types that stand for raw linear PCM.
    static constexpr int DummyPayloadType = 16374;
    static constexpr int DummyPayloadTypeAlt = 16375;

    MediaCodecInfo();
    MediaCodecInfo(short payloadType,
                   const QString &name,
                   unsigned clockRate,
                   unsigned char bytesPerSample,
                   unsigned char channels,
                   bool enabled);

    int setAllowedUsecsPerPkt(unsigned char index, unsigned usecs);
    bool allowsPTime(unsigned usecs) const;
    void addCodecFmtParam(const QString &key, const QString &value);
    SessionAttribute getCodecFmtParams(const QMap<QString, QString> &overrides) const;
    // The "a=rtpmap" line and, with parameters, the "a=fmtp" line; overrides are keyed by key name.
    QString getAttributesSdpString(const QMap<QString, QMap<QString, QString>> &overrides) const;

    int payloadType;
    QString name;
    QString keyName;
    QString description;
    unsigned clockRate;
    unsigned sampleRate;
    unsigned char bytesPerSample;
    unsigned char channels;
    bool enabled;
    bool isDummy;
    bool anyPacketTime;
    unsigned allowedUsecsPerPkt[4];
    unsigned short maxEncodedBytes;
    QMap<QString, QString> fmtpParams;
};
