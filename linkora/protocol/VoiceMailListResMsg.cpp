/*
 * Reads the voicemail list reply. The shared readEntries is given the entry tag and two functions
 * from here: entryFrom, which builds a message from one entry's XML, and isComplete, which judges
 * it. The results go into the message's list, and the envelope fields are read afterwards.
 */
#include "VoiceMailListResMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "Utils.h"

namespace
{

const char kSignature[] = "static VoiceMailListResMsg VoiceMailListResMsg::parseMessage(const QString &)";
const char kInvalidEntry[] = "parsed an invalid Voice Mail Message";

// Fills every field without rejecting anything; judging the entry is left to isComplete.
VoicemailMessage entryFrom(const QString &entryXml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::Voicemail;
    VoicemailMessage entry;
    entry.id = text(entryXml, T::ID());
    entry.msgId = text(entryXml, T::MsgID());
    entry.isNew = toFlag(raw(entryXml, T::isNew()));
    entry.isUrgent = toFlag(raw(entryXml, T::isUrgent()));
    entry.originMailbox = raw(entryXml, T::OriginMailbox());
    entry.callerName = text(entryXml, T::CallerName());
    entry.callerNum = text(entryXml, T::CallerNum());
    entry.date = Utils::parseIsoDateTime(raw(entryXml, T::Date()));
    entry.duration = toInt(raw(entryXml, T::Duration()));
    return entry;
}

bool isComplete(const VoicemailMessage &entry)
{
    // An entry needs an id and a date that could be parsed. Missing caller, mailbox or duration
    // values do not make it incomplete.
    return !entry.id.isEmpty() && entry.date.isValid();
}

} // namespace

VoiceMailListResMsg::~VoiceMailListResMsg() = default;

VoiceMailListResMsg VoiceMailListResMsg::parseMessage(const QString &xml)
{
    VoiceMailListResMsg message;
    InboundFields::readEntries(xml,
                               ZXML::Voicemail::VoicemailMessage(),
                               entryFrom,
                               isComplete,
                               kSignature,
                               kInvalidEntry,
                               message.voicemailMessageList);
    // Runs whatever the list holds: unlike the tenant list, an empty one is not turned into an
    // invalid message here.
    message.parseHeader(xml);
    return message;
}

QString VoiceMailListResMsg::getXmlBody() const
{
    return QStringLiteral("");
}
