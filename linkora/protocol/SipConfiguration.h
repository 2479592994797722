// The SIP settings that the server gives the softphone.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct SipConfiguration {
    bool isValid = false;
    QString sipProtocol = QStringLiteral("UDP");
    QString registrarIp;
    quint16 registrarPort = 5060;
    QString proxyIp;
    quint16 proxyPort = 5060;
};

Q_DECLARE_METATYPE(SipConfiguration)
