#include "VoiceMailListResMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "Utils.h"

namespace {

const char kSignature[] =
    "static VoiceMailListResMsg VoiceMailListResMsg::parseMessage(const QString &)";
const char kInvalidEntry[] = "parsed an invalid Voice Mail Message";

VoicemailMessage entryFrom(const QString &text)
{
    using namespace InboundFields;
    namespace T = ZXML::Voicemail;
    VoicemailMessage entry;
    entry.id = decoded(text, T::ID());
    entry.msgId = decoded(text, T::MsgID());
    entry.isNew = toFlag(raw(text, T::isNew()));
    entry.isUrgent = toFlag(raw(text, T::isUrgent()));
    entry.originMailbox = raw(text, T::OriginMailbox());
    entry.callerName = decoded(text, T::CallerName());
    entry.callerNum = decoded(text, T::CallerNum());
    entry.date = Utils::parseIsoDateTime(raw(text, T::Date()));
    entry.duration = toInt(raw(text, T::Duration()));
    return entry;
}

bool isComplete(const VoicemailMessage &entry)
{
    return !entry.id.isEmpty() && entry.date.isValid();
}

} // namespace

VoiceMailListResMsg::~VoiceMailListResMsg() = default;

VoiceMailListResMsg VoiceMailListResMsg::parseMessage(const QString &xml)
{
    VoiceMailListResMsg message;
    InboundFields::readEntries(xml, ZXML::Voicemail::VoicemailMessage(), entryFrom, isComplete,
                               kSignature, kInvalidEntry, message.voicemailMessageList);
    message.parseHeader(xml);
    return message;
}

QString VoiceMailListResMsg::getXmlBody() const
{
    return QStringLiteral("");
}
