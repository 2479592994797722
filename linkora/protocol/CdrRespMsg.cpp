/*
 * Turns a call-history reply into a list of records, and such a list back into XML. Parsing cuts
 * the reply into one text per call, fills an entry from each and keeps the complete ones in the
 * order received. The header is read last, from the whole reply.
 */
#include "CdrRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static CdrRespMsg CdrRespMsg::parseMessage(const QString &)";
const char kInvalidEntry[] = "parsed an invalid CDREntry msg:";
const char kEmptyList[] = "parsed an empty CdrList msg";
const char kParsedOk[] = "CDR msg parsed ok";

CdrEntry entryFrom(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::Cdr;
    CdrEntry entry;
    entry.caller = text(entryXml, T::Caller());
    entry.callerName = text(entryXml, T::CallerName());
    entry.called = text(entryXml, T::Called());
    entry.calledName = text(entryXml, T::CalledName());
    entry.date = raw(entryXml, T::Date());
    entry.duration = toInt(raw(entryXml, T::Duration()));
    entry.entryUid = raw(entryXml, T::EntryUid());
    entry.callAttributes = LINKORA::getCallAttributeValue(text(entryXml, T::CallAttributes()));
    entry.direction = toInt(raw(entryXml, T::Direction()));
    entry.status = toInt(raw(entryXml, T::Status()));
    // Has to come after direction and status are set, because it reads both; isComplete then tests
    // the texts it produces.
    entry.setTextFields();
    return entry;
}

bool isComplete(const CdrEntry &entry)
{
    // Testing the texts instead of the numbers also rejects unknown codes: direction 3 has no
    // word, so that record fails. Names, duration and entry uid may be missing.
    return !entry.caller.isEmpty() && !entry.called.isEmpty() && !entry.directionText.isEmpty()
        && !entry.statusText.isEmpty() && !entry.date.isEmpty();
}

} // namespace

CdrRespMsg::~CdrRespMsg() = default;

CdrRespMsg CdrRespMsg::parseMessage(const QString &xml)
{
    CdrRespMsg message;
    const QStringList calls = InboundParsing::entryTexts(xml, ZXML::Cdr::Call());
    // The number of calls is an upper limit, as incomplete ones are not appended.
    message.cdr.reserve(calls.size());
    for (const QString &entryXml : calls) {
        const CdrEntry entry = entryFrom(entryXml);
        // An incomplete entry is logged and skipped without affecting the rest of the reply.
        if (isComplete(entry))
            message.cdr.append(entry);
        else
            qDebug() << kSignature << kInvalidEntry << entryXml;
    }
    // An empty history is only logged; the message is still returned with its header parsed.
    if (message.cdr.isEmpty())
        qDebug() << kSignature << kEmptyList;
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString CdrRespMsg::getXmlBody() const
{
    namespace T = ZXML::Cdr;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(T::CallList());
    for (const CdrEntry &entry : cdr) {
        xml.writeStartElement(T::Call());
        xml.writeTextElement(T::Caller(), entry.caller);
        xml.writeTextElement(T::CallerName(), entry.callerName);
        xml.writeTextElement(T::Called(), entry.called);
        xml.writeTextElement(T::CalledName(), entry.calledName);
        // Direction and status go out as numbers; their words are left out, since entryFrom
        // derives them again from these codes.
        xml.writeTextElement(T::Direction(), QString::number(entry.direction));
        xml.writeTextElement(T::Status(), QString::number(entry.status));
        xml.writeTextElement(T::Date(), entry.date);
        xml.writeTextElement(T::Duration(), QString::number(entry.duration));
        xml.writeTextElement(T::EntryUid(), entry.entryUid);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return body.text();
}
