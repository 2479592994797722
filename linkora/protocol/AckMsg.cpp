#include "AckMsg.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

AckMsg::AckMsg(const QString &uuidToAck)
    : ackUuid(uuidToAck)
{
}

AckMsg::~AckMsg() = default;

QString AckMsg::getXmlBody() const
{
    XmlBodyWriter body;
    body.xml().writeStartElement(ZXML::Ack::MsgAck());
    body.xml().writeTextElement(ZXML::Ack::AckUUID(), ackUuid);
    body.xml().writeEndElement();
    return body.text();
}
