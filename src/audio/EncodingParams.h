// Per-device codec parameters handed to every encode and decode call.
#pragma once

#include <QtCore/QtGlobal>

struct EncodingParams {
    qint16 mode = 0; // 20 selects the 20 ms iLBC mode
    qint16 framesPerPacket = 1; // GSM frames per packet
    qint32 inputBytes = 0; // linear PCM bytes one encode consumes (the device's PCM buffer)
};
