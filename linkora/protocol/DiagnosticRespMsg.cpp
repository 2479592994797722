/*
 * Converts one diagnostic message of the PBX between its struct and XML. Parsing fills a local
 * struct and copies it into the result only if it has a message text; otherwise an invalid message
 * is returned and the header is not read. Writing needs a nested field list, so it drives the
 * stream writer directly instead of using textElements.
 */
#include "DiagnosticRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kInvalid[] = "parsed an invalid diagnostic msg";
const char kParsedOk[] = "diagnostic msg parsed ok";

} // namespace

DiagnosticRespMsg::~DiagnosticRespMsg() = default;

DiagnosticRespMsg DiagnosticRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::Diagnostic;
    DiagnosticMessage diagnostic;
    diagnostic.messageId = text(xml, T::MessageId());
    diagnostic.tenantUuid = text(xml, T::TenantUuid());
    diagnostic.linkedId = text(xml, T::LinkedId());
    diagnostic.uniqueId = text(xml, T::UniqueId());
    diagnostic.verbosity = LINKORA::msgLevelFromString(text(xml, T::Verbosity()));
    diagnostic.date = toDate(text(xml, T::Date()), ZXML::DATE_FORMAT());
    // Fetched with raw because the list still has to be split into its Field elements, which
    // decodedEntries does.
    diagnostic.fields = decodedEntries(raw(xml, T::FieldList()), T::Field());
    diagnostic.message = text(xml, T::Message());

    // The message text is the only required part; an empty field list or missing ids are accepted.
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
    // The writer belongs to body, so this reference is good only while body exists.
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ZXML::Msg::LoggerMessage());
    xml.writeTextElement(T::TenantUuid(), d.tenantUuid);
    xml.writeTextElement(T::LinkedId(), d.linkedId);
    xml.writeTextElement(T::UniqueId(), d.uniqueId);
    xml.writeTextElement(T::MessageId(), d.messageId);
    xml.writeTextElement(T::Verbosity(), LINKORA::msgLevelToString(d.verbosity));
    // Uses the same format as parsing, so both must change together.
    xml.writeTextElement(T::Date(), d.date.toString(ZXML::DATE_FORMAT()));
    xml.writeTextElement(T::Message(), d.message);
    xml.writeStartElement(T::FieldList());
    for (const QString &field : d.fields)
        xml.writeTextElement(T::Field(), field);
    // Closes the field list, which is written even without fields; the next call closes the outer
    // element.
    xml.writeEndElement();
    xml.writeEndElement();
    return body.text();
}
