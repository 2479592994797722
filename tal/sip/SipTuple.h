// A network address as the SIP layer hands it around: host, port, transport.
#pragma once

#include "TalEnums.h"

#include <QtCore/QString>

struct SipTuple {
    QString address; // dotted IPv4; empty when unknown
    quint16 port = 0;
    TAL::CallSignalingTransportProtocol::ProtocolType protocol = TAL::CallSignalingTransportProtocol::UDP;
};
