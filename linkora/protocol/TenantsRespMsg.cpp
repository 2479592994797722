/*
 * Reads the tenant list reply into a map from tenant id to domain and writes such a map back as
 * XML. Parsing looks for a request failure first, then collects the entries, and reads the
 * envelope fields only when at least one entry was kept.
 */
#include "TenantsRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static TenantsRespMsg TenantsRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "Tenants request failed: ";
const char kInvalidEntry[] = "parsed an invalid Tenant msg";
const char kEmptyList[] = "parsed an empty TenantList msg";
const char kParsedOk[] = "TenantList msg parsed ok";

} // namespace

TenantsRespMsg::~TenantsRespMsg() = default;

TenantsRespMsg TenantsRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    namespace T = ZXML::Tenants;
    TenantsRespMsg message;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    for (const QString &entryXml : entryTexts(xml, T::Tenant())) {
        const QString id = text(entryXml, T::TenantUuid());
        const QString domain = text(entryXml, T::Domain());
        // One entry without an id does not spoil the reply: it is logged and skipped. An empty
        // domain is accepted.
        if (id.isEmpty()) {
            qDebug() << kSignature << kInvalidEntry;
            continue;
        }
        // The last entry wins for a repeated id: 7 with "a", then 7 with "b", leaves only 7 with
        // "b".
        message.tenantMap.insert(id, domain);
    }
    // Also true when entries came but none had an id.
    if (message.tenantMap.isEmpty()) {
        qDebug() << kSignature << kEmptyList;
        return invalidMessage<TenantsRespMsg>();
    }
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString TenantsRespMsg::getXmlBody() const
{
    namespace T = ZXML::Tenants;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(T::TenantList());
    // QMap iterates by ascending key, so tenants are written sorted by id, not in the order
    // received.
    for (auto it = tenantMap.cbegin(); it != tenantMap.cend(); ++it) {
        xml.writeStartElement(T::Tenant());
        xml.writeTextElement(T::TenantUuid(), it.key());
        xml.writeTextElement(T::Domain(), it.value());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return body.text();
}
