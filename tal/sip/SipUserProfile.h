// What the SIP layer sends on behalf of one account: identity, credentials, routing.
#pragma once

#include "ResipViaDecorator.h"

#include <QtCore/QSharedPointer>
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
    // Set with the override: the first Via of every request carries the same host and port.
    QSharedPointer<ResipViaDecorator> outboundDecorator;
    int defaultRegistrationTime = 3600;
    QString instanceId;
    int regId = 0;
    int fixedTransportPort = 0;
};
