/*
 * Turns an outgoing-call notice into an OriginateCallEvent and back into XML. Parsing rejects a
 * message without Uid before it settles the SIP account and the called number, whose tag depends
 * on the server's API version.
 */
#include "OriginateCallEventMsg.h"

#include "CallEventRules.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static OriginateCallEventMsg OriginateCallEventMsg::parseMessage(const QString &)";
const char kParsedOk[] = "originatecall msg parsed ok";
const char kInvalid[] = "parsed an invalid originatecall msg";
// Servers up to this version put the called number in To.
const char kCalledNumInToApi[] = "5.4";

} // namespace

OriginateCallEventMsg::OriginateCallEventMsg(const OriginateCallEvent &value)
    : event(value)
{
}

OriginateCallEventMsg::~OriginateCallEventMsg() = default;

QString OriginateCallEventMsg::getXmlBody() const
{
    using namespace ZXML::Call;
    // CalledNum and To both carry calledNum, so a reader of either tag gets the same number.
    return XmlBodyWriter::textElements(ZXML::Msg::OriginateCall(),
                                       {{Uid(), event.uid},
                                        {SipAccount(), event.sipAccount},
                                        {LocalChannel(), event.localChannel},
                                        {CalledNum(), event.calledNum},
                                        {To(), event.calledNum}});
}

OriginateCallEventMsg OriginateCallEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::Call;
    const QString api = loggedApi(xml, kSignature);
    OriginateCallEvent event;
    event.uid = text(xml, Uid());
    const QString sentAccount = text(xml, SipAccount());
    event.localChannel = text(xml, LocalChannel());
    event.calledNum = text(xml, CalledNum());
    if (event.uid.isEmpty())
        return rejectedEvent<OriginateCallEventMsg>(kInvalid);

    event.sipAccount = CallEventRules::sipAccount(sentAccount, event.localChannel, api);
    // CalledNum wins whenever it has text. If it is empty, a server at API 5.4 has its number
    // taken from To, while for a later one calledNum stays empty and the event is still accepted.
    if (event.calledNum.isEmpty() && apiAtMost(api, kCalledNumInToApi))
        event.calledNum = text(xml, To());
    return acceptedEvent<OriginateCallEventMsg>(xml, event, kParsedOk);
}
