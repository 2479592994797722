// Sets the IPv4 type-of-service byte of sockets; one callback per value for the SIP stack.
#pragma once

#include "TalEnums.h"

#include <QtCore/QMap>
#include <QtCore/QString>

class TosMarker
{
public:
    virtual ~TosMarker() = default;

    unsigned char adjustDscpValue(unsigned char value, TAL::DscpAdjustmentPolicyType policy) const;
    // True on failure. A value of 0 leaves the socket as the system made it.
    bool setDscpForSocket(int socket, unsigned char value, const QString &address, int port) const;
};

// Called once per socket the SIP stack creates: (socket, transport type, source file, source line).
using TosMarkingFunc = void (*)(int, int, const char *, int);

extern TosMarker tosm;
extern QMap<unsigned char, TosMarkingFunc> g_TosFuncPtrMap;

template<unsigned char N>
void MyTosMarkingFunc(int socket, int, const char *, int)
{
    tosm.setDscpForSocket(socket, N, QStringLiteral("0.0.0.0"), 0);
}

// Puts all 256 callbacks into g_TosFuncPtrMap, keys in ascending order.
void fillTosFuncPtrMap();
