// Call-control requests: originate, hang up, redirect, park, bridge and
// channel status.
#pragma once

#include "ZXmlRequestMessage.h"

class MakeCallReqMsg : public ZXmlRequestMessage
{
public:
    // The destination comes first: MakeCallReqMsg("200", "100", "internal") asks for a call to 200
    // from 100. All three are strings, so the compiler does not catch a wrong order.
    MakeCallReqMsg(const QString &toNumber, const QString &fromNumber, const QString &numberType);
    QString getXmlBody() const override;
    ~MakeCallReqMsg() override;

    QString toNumber;
    QString fromNumber;
    QString numberType; // "internal", "external" or empty
};

// Has the same fields and argument order as MakeCallReqMsg but shares only the base class with it,
// so a field added to one does not reach the other.
class MakeCallToMobileReqMsg : public ZXmlRequestMessage
{
public:
    MakeCallToMobileReqMsg(const QString &toNumber, const QString &fromNumber, const QString &numberType);
    QString getXmlBody() const override;
    ~MakeCallToMobileReqMsg() override;

    QString toNumber;
    QString fromNumber;
    QString numberType;
};

class HangupCallReqMsg : public ZXmlRequestMessage
{
public:
    // There is no default for the reason; pass an empty string to hang up without one.
    HangupCallReqMsg(const QString &channel, const QString &reason);
    QString getXmlBody() const override;
    ~HangupCallReqMsg() override;

    QString channel;
    QString reason; // written only when set
};

class RedirectCallReqMsg : public ZXmlRequestMessage
{
public:
    RedirectCallReqMsg(const QString &channel, const QString &toNumber);
    QString getXmlBody() const override;
    ~RedirectCallReqMsg() override;

    QString channel;
    QString toNumber;
};

// Holds no target number, so the mobile to ring has to be known on the receiving side.
class RedirectCallToMobileReqMsg : public ZXmlRequestMessage
{
public:
    // Being explicit keeps a bare QString from turning into a request unnoticed.
    explicit RedirectCallToMobileReqMsg(const QString &channel);
    QString getXmlBody() const override;
    ~RedirectCallToMobileReqMsg() override;

    QString channel;
};

class ParkCallReqMsg : public ZXmlRequestMessage
{
public:
    ParkCallReqMsg(const QString &parkedChannel, const QString &parkingChannel);
    QString getXmlBody() const override;
    ~ParkCallReqMsg() override;

    QString parkedChannel;
    QString parkingChannel;
};

// Neither channel has a named role here; they are told apart only by their position in the
// constructor.
class BridgeCallsReqMsg : public ZXmlRequestMessage
{
public:
    BridgeCallsReqMsg(const QString &channel1, const QString &channel2);
    QString getXmlBody() const override;
    ~BridgeCallsReqMsg() override;

    QString channel1;
    QString channel2;
};

class ChannelStatusReqMsg : public ZXmlRequestMessage
{
public:
    explicit ChannelStatusReqMsg(const QString &channel);
    QString getXmlBody() const override;
    ~ChannelStatusReqMsg() override;

    QString channel;
};
