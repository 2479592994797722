/*
 * Builds the four-byte telephone event payload of one DTMF digit and the text body that carries
 * the same digit in SIP INFO. The constructors fix the event code and the lengths. After that only
 * the running sample count moves, by incrementTimestamp(), and data() rebuilds the payload from it
 * on each call.
 */
#include "DtmfTone.h"

const QString DtmfTone::DTMF_SIP_PAYLOAD = QStringLiteral("application/dtmf-relay");

namespace
{
int eventCodeOf(char c)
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

DtmfTone::DtmfTone(char c, int ms)
    : character(c)
{
    const int code = eventCodeOf(c);
    // An unknown character leaves rtpCode at 0, which is also the code of the digit 0, so only
    // valid tells the two apart.
    valid = code >= 0;
    if (valid)
        rtpCode = static_cast<unsigned char>(code);
    setDuration(ms);
}

DtmfTone::DtmfTone(unsigned char code, int ms)
    : rtpCode(code)
{
    setDuration(ms);
}

void DtmfTone::setDuration(int ms)
{
    durationMs = quint32(qMax(ms, 0));
    // Clamped in samples only: the INFO body keeps the duration asked for.
    const quint32 packets = qMin<quint32>(durationMs, MAX_DURATION_MS) / 20;
    // A part of a 20 ms packet is dropped: 110 ms gives 5 packets, 800 samples and an end at 1120.
    // The extra 320 samples leave room for two packets with the end bit set.
    durationSamples = packets * 160;
    endSamples = durationSamples + 320;
}

bool DtmfTone::setVolume(unsigned char v)
{
    if (v > 63)
        return false;
    volume = v;
    return true;
}

void DtmfTone::incrementTimestamp()
{
    xmittedSamples = quint16(xmittedSamples + 160);
}

void DtmfTone::updateDtmfBuffer()
{
    const bool end = xmittedSamples >= durationSamples;
    // The end packets repeat the full length although the count runs on.
    const quint16 duration = end ? quint16(durationSamples) : xmittedSamples;
    payload[0] = rtpCode;
    payload[1] = static_cast<unsigned char>((end ? 0x80 : 0) | (volume & 0x3f));
    payload[2] = static_cast<unsigned char>(duration >> 8);
    payload[3] = static_cast<unsigned char>(duration & 0xff);
}

const unsigned char *DtmfTone::data()
{
    updateDtmfBuffer();
    return payload;
}

bool DtmfTone::isPartiallyTransmitted() const
{
    return xmittedSamples > 160;
}

bool DtmfTone::isFullyTransmitted() const
{
    return xmittedSamples >= endSamples;
}

QString DtmfTone::getSipInfoPayload() const
{
    return QLatin1String("Signal=") + QLatin1Char(character) + QLatin1String("\r\nDuration=")
        + QString::number(durationMs);
}

QString DtmfTone::toString() const
{
    return QStringLiteral("DTMF: %1 (char) %2 (rtpcode) -- duration: %3 (ms) %4 (samples) -- xmitted: %5")
        .arg(QLatin1Char(character))
        .arg(rtpCode)
        .arg(durationMs)
        .arg(durationSamples)
        .arg(xmittedSamples);
}
