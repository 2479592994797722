#include "DiagnosticRespMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"
#include "XmlBodyWriter.h"

namespace {

const char kInvalid[] = "parsed an invalid diagnostic msg";
const char kParsedOk[] = "diagnostic msg parsed ok";

} // namespace

DiagnosticRespMsg::~DiagnosticRespMsg() = default;

DiagnosticRespMsg DiagnosticRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundFields;
    namespace T = ZXML::Diagnostic;
    DiagnosticMessage diagnostic;
    diagnostic.messageId = decoded(xml, T::MessageId());
    diagnostic.tenantUuid = decoded(xml, T::TenantUuid());
    diagnostic.linkedId = decoded(xml, T::LinkedId());
    diagnostic.uniqueId = decoded(xml, T::UniqueId());
    diagnostic.verbosity = LINKORA::msgLevelFromString(decoded(xml, T::Verbosity()));
    diagnostic.date = toDate(decoded(xml, T::Date()), ZXML::DATE_FORMAT());
    diagnostic.fields = SimpleXmlParser::getDecodedTagsValues(raw(xml, T::FieldList()), T::Field());
    diagnostic.message = decoded(xml, T::Message());

    if (diagnostic.message.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<DiagnosticRespMsg>();
    }
    qDebug() << kParsedOk;
    DiagnosticRespMsg message;
    message.diagnosticMessage = diagnostic;
    message.parseHeader(xml);
    return message;
}

QString DiagnosticRespMsg::getXmlBody() const
{
    namespace T = ZXML::Diagnostic;
    const DiagnosticMessage &d = diagnosticMessage;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ZXML::Msg::LoggerMessage());
    xml.writeTextElement(T::TenantUuid(), d.tenantUuid);
    xml.writeTextElement(T::LinkedId(), d.linkedId);
    xml.writeTextElement(T::UniqueId(), d.uniqueId);
    xml.writeTextElement(T::MessageId(), d.messageId);
    xml.writeTextElement(T::Verbosity(), LINKORA::msgLevelToString(d.verbosity));
    xml.writeTextElement(T::Date(), d.date.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::Message(), d.message);
    xml.writeStartElement(T::FieldList());
    for (const QString &field : d.fields)
        xml.writeTextElement(T::Field(), field);
    xml.writeEndElement();
    xml.writeEndElement();
    return body.text();
}
