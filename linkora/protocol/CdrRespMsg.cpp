#include "CdrRespMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"
#include "XmlBodyWriter.h"

namespace {

const char kSignature[] = "static CdrRespMsg CdrRespMsg::parseMessage(const QString &)";
const char kInvalidEntry[] = "parsed an invalid CDREntry msg:";
const char kEmptyList[] = "parsed an empty CdrList msg";
const char kParsedOk[] = "CDR msg parsed ok";

CdrEntry entryFrom(const QString &text)
{
    using namespace InboundFields;
    namespace T = ZXML::Cdr;
    CdrEntry entry;
    entry.caller = decoded(text, T::Caller());
    entry.callerName = decoded(text, T::CallerName());
    entry.called = decoded(text, T::Called());
    entry.calledName = decoded(text, T::CalledName());
    entry.date = raw(text, T::Date());
    entry.duration = toInt(raw(text, T::Duration()));
    entry.entryUid = raw(text, T::EntryUid());
    entry.callAttributes = LINKORA::getCallAttributeValue(decoded(text, T::CallAttributes()));
    entry.direction = toInt(raw(text, T::Direction()));
    entry.status = toInt(raw(text, T::Status()));
    entry.setTextFields();
    return entry;
}

bool isComplete(const CdrEntry &entry)
{
    return !entry.caller.isEmpty() && !entry.called.isEmpty() && !entry.directionText.isEmpty()
        && !entry.statusText.isEmpty() && !entry.date.isEmpty();
}

} // namespace

CdrRespMsg::~CdrRespMsg() = default;

CdrRespMsg CdrRespMsg::parseMessage(const QString &xml)
{
    CdrRespMsg message;
    const QStringList calls = SimpleXmlParser::getTagsValues(xml, ZXML::Cdr::Call());
    message.cdr.reserve(calls.size());
    for (const QString &text : calls) {
        const CdrEntry entry = entryFrom(text);
        if (isComplete(entry))
            message.cdr.append(entry);
        else
            qDebug() << kSignature << kInvalidEntry << text;
    }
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
