#include "MailboxStatusResMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace {

const char kSignature[] =
    "static MailboxStatusResMsg MailboxStatusResMsg::parseMessage(const QString &)";
const char kParsedOk[] = "Mailbox Status resp msg parsed ok";

} // namespace

MailboxStatusResMsg::~MailboxStatusResMsg() = default;

MailboxStatusResMsg MailboxStatusResMsg::parseMessage(const QString &xml)
{
    using namespace InboundFields;
    namespace T = ZXML::Mailbox;
    MailboxStatusResMsg message;
    MailboxStatus &status = message.mailboxStatus;
    status.mailbox = decoded(xml, T::Mailbox());
    status.waiting = toFlag(decoded(xml, T::Waiting()));
    status.newMsgCount = toInt(decoded(xml, T::NewMsgCount()));
    status.oldMsgCount = toInt(decoded(xml, T::OldMsgCount()));
    status.urgentMsgCount = toInt(decoded(xml, T::UrgentMsgCount()));
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString MailboxStatusResMsg::getXmlBody() const
{
    namespace T = ZXML::Mailbox;
    const MailboxStatus &s = mailboxStatus;
    return XmlBodyWriter::textElements(
        T::MailboxStatus(),
        {{T::Mailbox(), s.mailbox},
         {T::Waiting(), s.waiting ? QStringLiteral("1") : QStringLiteral("0")},
         {T::NewMsgCount(), QString::number(s.newMsgCount)},
         {T::OldMsgCount(), QString::number(s.oldMsgCount)},
         {T::UrgentMsgCount(), QString::number(s.urgentMsgCount)}});
}
