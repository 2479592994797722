/*
 * Builds the XML bodies of the call-control requests. The constructors copy their arguments into
 * public fields, and getXmlBody reads those fields at the time of the call, so a field changed
 * after construction shows up in the body. The bodies are made by XmlBodyWriter::textElements from
 * a request name and a list of name and value pairs. Values are passed on as they stand, and only
 * an empty hangup reason is left out.
 */
#include "CallControlRequests.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

MakeCallReqMsg::MakeCallReqMsg(const QString &to, const QString &from, const QString &type)
    : toNumber(to)
    , fromNumber(from)
    , numberType(type)
{
}

MakeCallReqMsg::~MakeCallReqMsg() = default;

QString MakeCallReqMsg::getXmlBody() const
{
    using namespace ZXML::C2C;
    // The number type is passed even when it is empty, unlike the reason of a hangup.
    return XmlBodyWriter::textElements(
        ZXML::Req::C2C(),
        {{ToNumber(), toNumber}, {FromNumber(), fromNumber}, {NumberType(), numberType}});
}

MakeCallToMobileReqMsg::MakeCallToMobileReqMsg(const QString &to, const QString &from, const QString &type)
    : toNumber(to)
    , fromNumber(from)
    , numberType(type)
{
}

MakeCallToMobileReqMsg::~MakeCallToMobileReqMsg() = default;

QString MakeCallToMobileReqMsg::getXmlBody() const
{
    using namespace ZXML::C2C;
    // Passes the same three pairs as MakeCallReqMsg; the request name is what tells the two apart.
    return XmlBodyWriter::textElements(
        ZXML::Req::C2CTowardMobile(),
        {{ToNumber(), toNumber}, {FromNumber(), fromNumber}, {NumberType(), numberType}});
}

HangupCallReqMsg::HangupCallReqMsg(const QString &channel_, const QString &reason_)
    : channel(channel_)
    , reason(reason_)
{
}

HangupCallReqMsg::~HangupCallReqMsg() = default;

QString HangupCallReqMsg::getXmlBody() const
{
    using namespace ZXML::Call;
    // An empty reason gets no pair at all, so the body holds just the channel.
    if (reason.isEmpty())
        return XmlBodyWriter::textElements(ZXML::Req::Hangup(), {{Channel(), channel}});
    return XmlBodyWriter::textElements(ZXML::Req::Hangup(), {{Channel(), channel}, {Reason(), reason}});
}

RedirectCallReqMsg::RedirectCallReqMsg(const QString &channel_, const QString &to)
    : channel(channel_)
    , toNumber(to)
{
}

RedirectCallReqMsg::~RedirectCallReqMsg() = default;

QString RedirectCallReqMsg::getXmlBody() const
{
    using namespace ZXML::Call;
    return XmlBodyWriter::textElements(ZXML::Req::RedirectCall(), {{Channel(), channel}, {ToNumber(), toNumber}});
}

RedirectCallToMobileReqMsg::RedirectCallToMobileReqMsg(const QString &channel_)
    : channel(channel_)
{
}

RedirectCallToMobileReqMsg::~RedirectCallToMobileReqMsg() = default;

QString RedirectCallToMobileReqMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Req::RedirectCallToMobile(), {{ZXML::Call::Channel(), channel}});
}

// Both arguments are plain strings, so swapping them compiles and exchanges the parked and the
// parking side.
ParkCallReqMsg::ParkCallReqMsg(const QString &parked, const QString &parking)
    : parkedChannel(parked)
    , parkingChannel(parking)
{
}

ParkCallReqMsg::~ParkCallReqMsg() = default;

QString ParkCallReqMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(
        ZXML::Req::ParkCall(),
        {{ZXML::Call::parkedChannel(), parkedChannel}, {ZXML::Call::parkingChannel(), parkingChannel}});
}

BridgeCallsReqMsg::BridgeCallsReqMsg(const QString &first, const QString &second)
    : channel1(first)
    , channel2(second)
{
}

BridgeCallsReqMsg::~BridgeCallsReqMsg() = default;

QString BridgeCallsReqMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Req::BridgeChannels(),
                                       {{ZXML::Call::channel1(), channel1}, {ZXML::Call::channel2(), channel2}});
}

ChannelStatusReqMsg::ChannelStatusReqMsg(const QString &channel_)
    : channel(channel_)
{
}

ChannelStatusReqMsg::~ChannelStatusReqMsg() = default;

QString ChannelStatusReqMsg::getXmlBody() const
{
    // The channel is all that is asked with; ChannelStatusRespMsg parses the reply into channel,
    // number and name.
    return XmlBodyWriter::textElements(ZXML::Req::GetChannelStatus(), {{ZXML::Call::Channel(), channel}});
}
