#include "AckMsg.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

AckMsg::AckMsg(const QString &uuidToAck)
    : ackUuid(uuidToAck)
{
}

AckMsg::~AckMsg() = default;

namespace
{

// Characters the body writer copies as they are.
bool writtenAsIs(QStringView text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7e || u == '<' || u == '>' || u == '&' || u == '"')
            return false;
    }
    return true;
}

} // namespace

QString AckMsg::getXmlBody() const
{
    QString out;
    out.reserve(ackUuid.size() + 38);
    appendXmlBody(out);
    return out;
}

void AckMsg::appendXmlBody(QString &out) const
{
    // One per inbound message: a UUID as servers send it is put in place,
    // anything else goes through the writer and its escaping.
    if (writtenAsIs(ackUuid)) {
        out.append(QLatin1String("<MsgAck><AckUUID>"));
        out.append(ackUuid);
        out.append(QLatin1String("</AckUUID></MsgAck>"));
        return;
    }
    XmlBodyWriter body;
    body.xml().writeStartElement(ZXML::Ack::MsgAck());
    body.xml().writeTextElement(ZXML::Ack::AckUUID(), ackUuid);
    body.xml().writeEndElement();
    out += body.text();
}
