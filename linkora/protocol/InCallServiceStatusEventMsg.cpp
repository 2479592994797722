/*
 * Converts the state of an in-call service to and from XML, bridging two names for the channel
 * element. The reader goes by content, trying Channel and then LocalChannel, while the writer goes
 * by apiVersion, which must be set before the body is built. An event needs a uid and a type to be
 * accepted; the account and channel may be empty.
 */
#include "InCallServiceStatusEventMsg.h"

#include "InboundParsing.h"
#include "LinkoraEnums.h"
#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] =
    "static InCallServiceStatusEventMsg InCallServiceStatusEventMsg::parseMessage(const QString &)";
const char kOldLocalChannel[] = "Parsing LocalChannel field (old ZCTIS implementation...)";
const char kInvalid[] = "parsed an invalid InCallServiceStatus resp msg";
const char kParsedOk[] = "InCallServiceStatus msg parsed ok";
// Servers before this version name the channel LocalChannel.
const char kChannelSince[] = "5.7";

} // namespace

InCallServiceStatusEventMsg::~InCallServiceStatusEventMsg() = default;

InCallServiceStatusEventMsg InCallServiceStatusEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    namespace C = ZXML::Call;
    InCallServiceStatus status;
    status.uid = text(xml, C::Uid());
    status.sipAccount = text(xml, C::SipAccount());
    status.channel = text(xml, C::Channel());
    status.type = text(xml, ZXML::ServiceStatus::Type());
    bool isNumber = false;
    status.status = text(xml, ZXML::ServiceStatus::Status()).toInt(&isNumber, 10);
    // toInt leaves 0 on failure, which could be mistaken for a reported state, so a missing or
    // non-numeric text is marked with BLF_UNKNOWN instead.
    if (!isNumber)
        status.status = LINKORA::BLF_UNKNOWN;
    // Runs for an empty Channel too, not just a missing one. If both elements are empty the
    // channel stays empty and the event can still be valid.
    if (status.channel.isEmpty()) {
        qDebug() << kSignature << kOldLocalChannel;
        status.channel = text(xml, C::LocalChannel());
    }
    // Without the uid the call is unknown, and without the type the service is, so the state could
    // not be assigned to anything.
    if (status.uid.isEmpty() || status.type.isEmpty()) {
        qDebug() << kSignature << kInvalid;
        return invalidMessage<InCallServiceStatusEventMsg>();
    }
    qDebug() << kParsedOk;
    InCallServiceStatusEventMsg message;
    message.inCallServiceStatus = status;
    message.parseHeader(xml);
    return message;
}

QString InCallServiceStatusEventMsg::getXmlBody() const
{
    namespace C = ZXML::Call;
    const InCallServiceStatus &s = inCallServiceStatus;
    // Version 5.6 gets the value under LocalChannel, 5.7 and later under Channel; the value itself
    // is the same.
    const bool oldServer = LINKORA::compareVersions(apiVersion, QLatin1String(kChannelSince)) < 0;
    return XmlBodyWriter::textElements(ZXML::Msg::InCallServiceStatus(),
                                       {{C::Uid(), s.uid},
                                        {C::SipAccount(), s.sipAccount},
                                        {oldServer ? C::LocalChannel() : C::Channel(), s.channel},
                                        {ZXML::ServiceStatus::Type(), s.type},
                                        {ZXML::ServiceStatus::Status(), QString::number(s.status)}});
}
