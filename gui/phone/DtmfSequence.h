#pragma once

#include <QtCore/QStringList>

// DTMF waiting to be sent on one line; each run is shortened from the front
// as its characters go out.
struct DtmfSequence {
    qint64 lineId = -1;
    QStringList digits;
};
