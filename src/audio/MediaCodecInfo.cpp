/*
 * Keeps the description of a codec, answers whether a packet time suits it and writes its SDP
 * attribute lines. The fmtp line merges the stored parameters with overrides from the caller,
 * which are looked up by the upper-case key name.
 */
#include "MediaCodecInfo.h"

// With no packet time set and anyPacketTime false, this placeholder refuses every duration,
// although it counts as a dummy.
MediaCodecInfo::MediaCodecInfo()
    : payloadType(-1)
    , name(QStringLiteral("DUMMY_INVALID"))
    , keyName(QStringLiteral("DUMMY_INVALID"))
    , clockRate(0)
    , sampleRate(0)
    , bytesPerSample(0)
    , channels(0)
    , enabled(false)
    , isDummy(true)
    , anyPacketTime(false)
    , allowedUsecsPerPkt{0, 0, 0, 0}
    , maxEncodedBytes(0)
{
}

// Starts with 20 ms as the only packet time; the raw PCM payload types accept any duration
// instead.
MediaCodecInfo::MediaCodecInfo(short payloadType,
                               const QString &name,
                               unsigned clockRate,
                               unsigned char bytesPerSample,
                               unsigned char channels,
                               bool enabled)
    : payloadType(payloadType)
    , name(name)
    , keyName(name.toUpper())
    , clockRate(clockRate)
    , sampleRate(clockRate)
    , bytesPerSample(bytesPerSample)
    , channels(channels)
    , enabled(enabled)
    , isDummy(payloadType == DummyPayloadType || payloadType == DummyPayloadTypeAlt)
    , anyPacketTime(isDummy)
    , allowedUsecsPerPkt{20000, 0, 0, 0}
    , maxEncodedBytes(0)
{
}

int MediaCodecInfo::setAllowedUsecsPerPkt(unsigned char index, unsigned usecs)
{
    if (index > 3)
        return -1;
    allowedUsecsPerPkt[index] = usecs;
    return 0;
}

bool MediaCodecInfo::allowsPTime(unsigned usecs) const
{
    if (anyPacketTime)
        return true;
    for (unsigned allowed : allowedUsecsPerPkt) {
        // Empty slots are skipped, which also avoids a division by zero. With 20000 in a slot,
        // 60000 is accepted and 30000 is not.
        if (allowed != 0 && usecs % allowed == 0)
            return true;
    }
    return false;
}

void MediaCodecInfo::addCodecFmtParam(const QString &key, const QString &value)
{
    fmtpParams.insert(key, value);
}

SessionAttribute MediaCodecInfo::getCodecFmtParams(const QMap<QString, QString> &overrides) const
{
    // Works on a copy, so an override replaces a value of the same key for this text only. The map
    // also keeps the parameters in key order.
    QMap<QString, QString> merged = fmtpParams;
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        merged.insert(it.key(), it.value());

    QString text;
    for (auto it = merged.cbegin(); it != merged.cend(); ++it)
        text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char(';');
    if (text.isEmpty())
        return SessionAttribute();

    // Removes the last separator: "a=1;b=2;" becomes "a=1;b=2".
    text.chop(1);
    return SessionAttribute(QStringLiteral("fmtp"),
                            QString::number(payloadType) + QLatin1Char(' ') + text + QLatin1String("\r\n"));
}

QString MediaCodecInfo::getAttributesSdpString(const QMap<QString, QMap<QString, QString>> &overrides) const
{
    QString sdp = QLatin1String("a=rtpmap:") + QString::number(payloadType) + QLatin1Char(' ') + name + QLatin1Char('/')
        + QString::number(clockRate);
    // SDP takes a missing channel count as one, so mono leaves it out.
    if (channels > 1)
        sdp += QLatin1Char('/') + QString::number(channels);
    sdp += QLatin1String("\r\n");

    // A codec without overrides gets an empty map here, and its own parameters stand unchanged.
    const SessionAttribute fmtp = getCodecFmtParams(overrides.value(keyName));
    if (fmtp.isValid())
        sdp += fmtp.toString();
    return sdp;
}
