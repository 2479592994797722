// One negotiated medium: where to send RTP, its codecs and its telephone-event payload type.
#pragma once

#include "CodecParams.h"
#include "TalEnums.h"

#include <QtCore/QString>
#include <QtCore/QVector>

struct NetMediaFlowInfo {
    NetMediaFlowInfo() = default;
    NetMediaFlowInfo(int number, TAL::NetMediaFlowType type)
        : flowNumber(number)
        , flowType(type)
    {
    }

    // Equality means the same destination and medium. Flow number, codecs and telephone-event type
    // are left out, so two descriptions that differ only in their codec list compare equal.
    bool operator==(const NetMediaFlowInfo &o) const
    {
        return remoteAddress == o.remoteAddress && remotePort == o.remotePort && flowType == o.flowType;
    }

    // Stays -1 until a number is assigned.
    int flowNumber = -1;
    QString remoteAddress = QStringLiteral("NOADDRESS");
    int remotePort = 0;
    int telephoneEventPayloadType = 101;
    QVector<CodecParams> codecs;
    TAL::NetMediaFlowType flowType = TAL::FLOW_AUDIO;
};
