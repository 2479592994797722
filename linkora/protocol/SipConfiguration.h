// The SIP settings that the server gives the softphone.
#pragma once

#include "ProtocolConstants.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct SipConfiguration {
    static constexpr quint16 DefaultPort = 5060;

    bool isValid = false; // true in every value built from a server reply
    QString sipProtocol = ZCONST::DEFAULT_SIP_TRANSPORT();
    QString registrarIp;
    quint16 registrarPort = DefaultPort;
    QString proxyIp;
    quint16 proxyPort = DefaultPort;
};

Q_DECLARE_METATYPE(SipConfiguration)
