// One DTMF digit sent during a call, as RFC 4733 telephone events or as a SIP INFO body.
#pragma once

#include <QtCore/QString>

// Progress lives in xmittedSamples: incrementTimestamp() moves it by one 160-sample step, data()
// rebuilds the payload from it, and isFullyTransmitted() tells when to stop.
class DtmfTone
{
public:
    static const QString DTMF_SIP_PAYLOAD;

    DtmfTone(char character, int durationMs);
    DtmfTone(unsigned char rtpCode, int durationMs);

    bool setVolume(unsigned char volume);
    void incrementTimestamp()
    {
        xmittedSamples = quint16(xmittedSamples + 160);
    }
    void updateDtmfBuffer();
    const unsigned char *data()
    {
        updateDtmfBuffer();
        return payload;
    }
    bool isPartiallyTransmitted() const
    {
        // The first step does not count yet: this turns true at 320 samples.
        return xmittedSamples > 160;
    }
    bool isFullyTransmitted() const
    {
        return xmittedSamples >= endSamples;
    }
    QString getSipInfoPayload() const;
    QString toString() const;

    char character = 0;
    unsigned char rtpCode = 0;
    unsigned char volume = 16;
    quint32 durationMs;
    quint32 durationSamples;
    quint32 endSamples;
    quint16 xmittedSamples = 0;
    // Cleared by the char constructor for an unknown character; rtpCode then stays 0, which is
    // also the code of digit 0, so test this first.
    bool valid = true;
    unsigned char payload[4] = {0, 0, 0, 0};
};
