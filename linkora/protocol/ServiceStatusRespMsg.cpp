/*
 * Reads the user's service states into a list and writes such a list back. readEntries() builds
 * the entries with entryFrom() and judges them with isComplete(). A reply without usable entries
 * is logged but stays a valid message with an empty list, so callers have to expect one.
 */
#include "ServiceStatusRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "LinkoraEnums.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static ServiceStatusRespMsg ServiceStatusRespMsg::parseMessage(const QString &)";
const char kInvalidEntry[] = "parsed an invalid Service Status resp msg";
const char kEmptyList[] = "parsed an empty ServiceStatusList msg";
const char kParsedOk[] = "Service Status resp msg parsed ok";

ServiceStatus entryFrom(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::ServiceStatus;
    ServiceStatus entry;
    entry.id = text(entryXml, T::Id());
    entry.type = text(entryXml, T::Type());
    entry.value = text(entryXml, T::Value());
    bool isNumber = false;
    entry.status = text(entryXml, T::Status()).toInt(&isNumber, 10);
    // A failed toInt() leaves 0, which would look like a status the server sent. The flag tells
    // them apart: "2" gives 2, while a missing or non-numeric status gives BLF_UNKNOWN.
    if (!isNumber)
        entry.status = LINKORA::BLF_UNKNOWN;
    return entry;
}

// Value and status are not required: an entry with ID and type but no value is kept.
bool isComplete(const ServiceStatus &entry)
{
    return !entry.id.isEmpty() && !entry.type.isEmpty();
}

} // namespace

ServiceStatusRespMsg::~ServiceStatusRespMsg() = default;

ServiceStatusRespMsg ServiceStatusRespMsg::parseMessage(const QString &xml)
{
    ServiceStatusRespMsg message;
    InboundFields::readEntries(xml,
                               ZXML::Msg::ServiceStatus(),
                               entryFrom,
                               isComplete,
                               kSignature,
                               kInvalidEntry,
                               message.serviceStatusList);
    // There is no return here, unlike in the queue list: the header is still read and the message
    // stays valid.
    if (message.serviceStatusList.isEmpty())
        qDebug() << kSignature << kEmptyList;
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString ServiceStatusRespMsg::getXmlBody() const
{
    namespace T = ZXML::ServiceStatus;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ZXML::Msg::ServiceStatusList());
    for (const ServiceStatus &entry : serviceStatusList) {
        xml.writeStartElement(ZXML::Msg::ServiceStatus());
        xml.writeTextElement(T::Id(), entry.id);
        xml.writeTextElement(T::Type(), entry.type);
        xml.writeTextElement(T::Value(), entry.value);
        xml.writeTextElement(T::Status(), QString::number(entry.status));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return body.text();
}
