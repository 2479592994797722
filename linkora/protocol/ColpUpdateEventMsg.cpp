/*
 * Converts a change of the connected party between its event struct and XML. Parsing reads six
 * texts into a local event, then hands it to acceptedEvent together with the XML, or gives
 * rejectedEvent nothing but the failure text. Writing passes the same six element names, which
 * both directions must keep in common.
 */
#include "ColpUpdateEventMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kParsedOk[] = "COLP update msg parsed ok";
const char kInvalid[] = "parsed an invalid COLP update msg";

} // namespace

ColpUpdateEventMsg::ColpUpdateEventMsg(const ColpUpdateEvent &value)
    : event(value)
{
}

ColpUpdateEventMsg::~ColpUpdateEventMsg() = default;

QString ColpUpdateEventMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Msg::ColpUpdate(),
                                       {{ZXML::Call::Uid(), event.uid},
                                        {ZXML::Call::SipAccount(), event.sipAccount},
                                        {ZXML::Call::LocalChannel(), event.localChannel},
                                        {ZXML::Call::Remote(), event.remote},
                                        {ZXML::Call::RemoteName(), event.remoteName},
                                        {ZXML::Call::RemoteChannel(), event.remoteChannel}});
}

ColpUpdateEventMsg ColpUpdateEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    // Kept apart from the message until the Uid is checked, so a rejected message gets none of the
    // texts read here.
    ColpUpdateEvent event;
    event.uid = text(xml, ZXML::Call::Uid());
    event.sipAccount = text(xml, ZXML::Call::SipAccount());
    event.localChannel = text(xml, ZXML::Call::LocalChannel());
    event.remote = text(xml, ZXML::Call::Remote());
    event.remoteName = text(xml, ZXML::Call::RemoteName());
    event.remoteChannel = text(xml, ZXML::Call::RemoteChannel());
    // The Uid is the one required field; an empty remote number or name does not reject the
    // update.
    if (event.uid.isEmpty())
        return rejectedEvent<ColpUpdateEventMsg>(kInvalid);
    return acceptedEvent<ColpUpdateEventMsg>(xml, event, kParsedOk);
}
