#include "RedirectConnectionRespMsg.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"
#include "XmlBodyWriter.h"

RedirectConnectionRespMsg::~RedirectConnectionRespMsg() = default;

QString RedirectConnectionRespMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Msg::RedirectConnection(),
                                       {{ZXML::Redirect::ServerIp(), serverIp},
                                        {ZXML::Redirect::ServerPort(), QString::number(serverPort)}});
}

RedirectConnectionRespMsg RedirectConnectionRespMsg::parseMessage(const QString &text)
{
    RedirectConnectionRespMsg msg;
    msg.serverIp = SimpleXmlParser::getDecodedTagValue(text, ZXML::Redirect::ServerIp());
    msg.serverPort = SimpleXmlParser::getDecodedTagValue(text, ZXML::Redirect::ServerPort()).toUShort();
    return msg;
}
