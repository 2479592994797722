// One DTMF digit: its RFC 4733 event payload and its SIP INFO body.
#pragma once

#include <QtCore/QString>

class DtmfTone
{
public:
    static const QString DTMF_SIP_PAYLOAD;
    // xmittedSamples is 16 bits wide: longer tones could never reach their end.
    static constexpr int MAX_DURATION_MS = 8159;

    DtmfTone(char character, int durationMs);
    DtmfTone(unsigned char rtpCode, int durationMs);

    bool setVolume(unsigned char volume);
    void incrementTimestamp();
    void updateDtmfBuffer();
    const unsigned char *data();
    bool isPartiallyTransmitted() const;
    bool isFullyTransmitted() const;
    QString getSipInfoPayload() const;
    QString toString() const;

    char character = 0;
    unsigned char rtpCode = 0;
    unsigned char volume = 16;
    quint32 durationMs = 0;
    quint32 durationSamples = 0;
    quint32 endSamples = 0;
    quint16 xmittedSamples = 0;
    bool valid = true;
    unsigned char payload[4] = {0, 0, 0, 0};

private:
    void setDuration(int ms);
};
