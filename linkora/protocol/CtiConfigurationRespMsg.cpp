/*
 * Carries the user's chat and SIP settings between the reply XML and two configuration structs.
 * Parsing writes straight into the structs of the message it returns, letting defaults stand where
 * a port or the protocol is not given. There is no rejecting path: each reply yields a message
 * with its header parsed. Writing puts both structs into one flat list of elements.
 */
#include "CtiConfigurationRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static CtiConfigurationRespMsg CtiConfigurationRespMsg::parseMessage(const QString &)";
const char kParsedOk[] = "CTI configuration msg parsed ok";

// A port the reply does not give (absent, empty or not a port number)
// keeps the default rather than becoming 0.
quint16 portOr(const QString &text, quint16 fallback)
{
    bool ok = false;
    // The conversion fails outside the 16-bit range: "5061" gives 5061, while "70000" and an empty
    // text give the fallback.
    const quint16 port = text.toUShort(&ok, 10);
    return ok ? port : fallback;
}

} // namespace

CtiConfigurationRespMsg::~CtiConfigurationRespMsg() = default;

CtiConfigurationRespMsg CtiConfigurationRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    namespace T = ZXML::CtiConfig;
    CtiConfigurationRespMsg message;
    // These are references into the message, so the assignments below need no copying back.
    ChatConfiguration &chat = message.chatConfiguration;
    SipConfiguration &sip = message.sipConfiguration;
    chat.chatId = text(xml, T::ChatID());
    chat.chatPort = portOr(text(xml, T::ChatPort()), ChatConfiguration::DefaultPort);
    // Held back in a local because assigning an empty text directly would wipe the protocol the
    // struct starts with.
    const QString protocol = text(xml, T::SipProtocol());
    if (!protocol.isEmpty())
        sip.sipProtocol = protocol;
    sip.registrarIp = text(xml, T::SipRegistrarIp());
    sip.registrarPort = portOr(text(xml, T::SipRegistrarPort()), SipConfiguration::DefaultPort);
    sip.proxyIp = text(xml, T::SipProxyIp());
    sip.proxyPort = portOr(text(xml, T::SipProxyPort()), SipConfiguration::DefaultPort);
    // Set whatever the fields hold, so it marks that a reply was read, not that the addresses are
    // filled in.
    sip.isValid = true;
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString CtiConfigurationRespMsg::getXmlBody() const
{
    namespace T = ZXML::CtiConfig;
    const ChatConfiguration &chat = chatConfiguration;
    const SipConfiguration &sip = sipConfiguration;
    return XmlBodyWriter::textElements(T::CtiConfiguration(),
                                       {{T::ChatID(), chat.chatId},
                                        {T::ChatPort(), QString::number(chat.chatPort)},
                                        {T::SipProtocol(), sip.sipProtocol},
                                        {T::SipRegistrarIp(), sip.registrarIp},
                                        {T::SipRegistrarPort(), QString::number(sip.registrarPort)},
                                        {T::SipProxyIp(), sip.proxyIp},
                                        {T::SipProxyPort(), QString::number(sip.proxyPort)}});
}
