/*
 * Converts a voicemail counter reply between its XML body and a MailboxStatus. Parsing looks up
 * each value by its tag, fills the struct and then reads the envelope header; writing puts the
 * same five tags under one MailboxStatus element, so a field added to one direction belongs in the
 * other too.
 */
#include "MailboxStatusResMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static MailboxStatusResMsg MailboxStatusResMsg::parseMessage(const QString &)";
const char kParsedOk[] = "Mailbox Status resp msg parsed ok";

} // namespace

MailboxStatusResMsg::~MailboxStatusResMsg() = default;

MailboxStatusResMsg MailboxStatusResMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    namespace T = ZXML::Mailbox;
    MailboxStatusResMsg message;
    // A reference into the message, so the assignments below fill the object that is returned.
    MailboxStatus &status = message.mailboxStatus;
    status.mailbox = text(xml, T::Mailbox());
    status.waiting = toFlag(text(xml, T::Waiting()));
    status.newMsgCount = toInt(text(xml, T::NewMsgCount()));
    status.oldMsgCount = toInt(text(xml, T::OldMsgCount()));
    status.urgentMsgCount = toInt(text(xml, T::UrgentMsgCount()));
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString MailboxStatusResMsg::getXmlBody() const
{
    namespace T = ZXML::Mailbox;
    const MailboxStatus &s = mailboxStatus;
    // The flag and the counts become text here, the reverse of toFlag and toInt in parseMessage.
    return XmlBodyWriter::textElements(T::MailboxStatus(),
                                       {{T::Mailbox(), s.mailbox},
                                        {T::Waiting(), InboundParsing::flagText(s.waiting)},
                                        {T::NewMsgCount(), QString::number(s.newMsgCount)},
                                        {T::OldMsgCount(), QString::number(s.oldMsgCount)},
                                        {T::UrgentMsgCount(), QString::number(s.urgentMsgCount)}});
}
