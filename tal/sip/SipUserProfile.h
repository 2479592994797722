// What the SIP layer sends on behalf of one account: identity, credentials, routing.
#pragma once

#include <QtCore/QString>

struct SipUserProfile {
    QString digestRealm;
    QString digestUser;
    QString digestPassword;
    QString defaultFrom;
    QString userAgent;
    QString outboundProxy;
    QString overrideHost;
    int overridePort = 0;
    int defaultRegistrationTime = 3600;
    QString instanceId;
    int regId = 0;
    int fixedTransportPort = 0;
};
