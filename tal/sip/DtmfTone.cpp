/*
 * Turns a digit into its RFC 4733 event code, builds the four-byte event payload from the samples
 * sent so far, and formats the SIP INFO body and a readable summary.
 */
#include "DtmfTone.h"

const QString DtmfTone::DTMF_SIP_PAYLOAD = QStringLiteral("application/dtmf-relay");

namespace
{
// Gives -1 for a character without an event code, which includes lower-case a to d.
int eventCode(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == '*')
        return 10;
    if (c == '#')
        return 11;
    if (c >= 'A' && c <= 'D')
        return 12 + (c - 'A');
    if (c == 'R')
        return 16;
    return -1;
}
} // namespace

// Dividing first cuts the length to whole 20 ms steps of 160 samples: 110 ms gives 5 * 160 = 800,
// and endSamples, 1120, lies two steps later.
DtmfTone::DtmfTone(char c, int ms)
    : character(c)
    , durationMs(quint32(ms))
    , durationSamples(quint32(ms) / 20 * 160)
    , endSamples(durationSamples + 320)
{
    const int code = eventCode(c);
    valid = code >= 0;
    if (valid)
        rtpCode = quint8(code);
}

DtmfTone::DtmfTone(unsigned char code, int ms)
    : rtpCode(code)
    , durationMs(quint32(ms))
    , durationSamples(quint32(ms) / 20 * 160)
    , endSamples(durationSamples + 320)
{
}

bool DtmfTone::setVolume(unsigned char v)
{
    if (v > 63)
        return false;
    volume = v;
    return true;
}

void DtmfTone::updateDtmfBuffer()
{
    const bool end = xmittedSamples >= durationSamples;
    // The reported duration stays fixed once the tone is over: with 800 samples, the steps at 800
    // and 960 both report 800 with the end bit set.
    const quint16 duration = end ? quint16(durationSamples) : xmittedSamples;
    payload[0] = rtpCode;
    payload[1] = quint8((end ? 0x80 : 0) | (volume & 0x3f));
    payload[2] = quint8(duration >> 8);
    payload[3] = quint8(duration);
}

QString DtmfTone::getSipInfoPayload() const
{
    return QStringLiteral("Signal=") + QChar::fromLatin1(character) + QStringLiteral("\r\nDuration=")
        + QString::number(durationMs);
}

QString DtmfTone::toString() const
{
    return QStringLiteral("DTMF: %1 (char) %2 (rtpcode) -- duration: %3 (ms) %4 (samples) -- xmitted: %5")
        .arg(QChar::fromLatin1(character))
        .arg(rtpCode)
        .arg(durationMs)
        .arg(durationSamples)
        .arg(xmittedSamples);
}
