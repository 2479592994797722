// One negotiated codec, as the SDP negotiation fills it.
#pragma once

#include "EncodingParams.h"

#include <QtCore/QMap>
#include <QtCore/QString>

struct CodecParams {
    int clockRate = 0;
    int packetTimeMs = 0; // 0: not set
    int reserved = 0;
    int payloadType = 0;
    QString name = QStringLiteral("NOCODEC");
    int notAudio = 0; // 1: the medium is not audio, no codec is built
    EncodingParams encoding;
    QMap<QString, QString> fmtpParams;
    QString extra;
};
