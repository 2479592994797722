/*
 * Carries the address and port of another server as two child elements. parseMessage() hands on
 * what it read: an order without a ServerIp comes back with an empty serverIp, not as an invalid
 * message, so the caller has to look at the fields.
 */
#include "RedirectConnectionRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kParsedOk[] = "redirectconnection msg parsed ok";

} // namespace

RedirectConnectionRespMsg::RedirectConnectionRespMsg(const QString &ip, quint16 port)
    : serverIp(ip)
    , serverPort(port)
{
}

RedirectConnectionRespMsg::~RedirectConnectionRespMsg() = default;

QString RedirectConnectionRespMsg::getXmlBody() const
{
    using namespace ZXML::Redirect;
    // The port travels as decimal text, 5060 as "5060".
    return XmlBodyWriter::textElements(ZXML::Msg::RedirectConnection(),
                                       {{ServerIp(), serverIp}, {ServerPort(), QString::number(serverPort)}});
}

RedirectConnectionRespMsg RedirectConnectionRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::Redirect;
    const QString ip = text(xml, ServerIp());
    const quint16 port = toUShort(text(xml, ServerPort()));
    qDebug() << kParsedOk;
    return RedirectConnectionRespMsg(ip, port);
}
