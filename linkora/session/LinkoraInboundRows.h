// The rows of the dispatcher of inbound messages, each listed once, in the
// order they are tried (a list before its entries): ROW(row, how its names
// match, its element name, a second name or nullptr). The handler of a row is
// Linkora::onInbound<InboundRow::row>, in LinkoraDispatch.cpp; a row without
// one does not link.
#pragma once

#include <QtCore/QString>

// Describes the kinds of inbound message once, as a macro that calls ROW for each kind, so that
// whoever expands it decides what a line becomes. Here the lines become the InboundRow
// enumerators; InboundRowEntry has a field for each thing a line gives, plus the handler, so a
// table expanded from the same list keeps number, names and handler in step. The place in the list
// is both the order of matching and the row's number, so moving a line changes both. The forward
// declaration is enough, since a pointer to a member function may name an incomplete class.
class Linkora;

// A message with "<ExtenStatusList>" around "<ExtenStatus>" entries holds both tags: the list is
// row 9 and the entry row 10, so the list is found first. Keep the backslash on each line but the
// last, and put no "//" comment between the lines: the backslash would carry it on over the rows
// below.
#define LINKORA_INBOUND_ROWS(ROW)                                                                                      \
    ROW(Login, StartTag, "Login", "Authenticated")                                                                     \
    ROW(LoggedOff, StartTag, "LoggedOff", nullptr)                                                                     \
    ROW(Redirect, StartTag, "RedirectConnection", nullptr)                                                             \
    ROW(Identities, StartTag, "PeerStatusList", nullptr)                                                               \
    ROW(BuddyIdentities, StartTag, "PeerList", nullptr)                                                                \
    ROW(Identity, StartTag, "Peer", nullptr)                                                                           \
    ROW(PhoneBooks, StartTag, "PhoneBookList", "Phonebook")                                                            \
    ROW(ExtenList, StartTag, "ExtenList", nullptr)                                                                     \
    ROW(ExtenStatusList, StartTag, "ExtenStatusList", nullptr)                                                         \
    ROW(ExtenStatus, StartTag, "ExtenStatus", nullptr)                                                                 \
    ROW(Cdr, StartTag, "CallList", nullptr)                                                                            \
    ROW(CommandResponse, StartTag, "CommandResponse", nullptr)                                                         \
    ROW(Diagnostic, StartTag, "LoggerMessage", nullptr)                                                                \
    ROW(Tenants, StartTag, "TenantList", nullptr)                                                                      \
    ROW(Banner, StartTag, "MinAPI", nullptr)                                                                           \
    ROW(CCReport, StartTag, "CDRCallCenterReport", nullptr)                                                            \
    ROW(ChannelStatus, StartTag, "ChannelStatus", nullptr)                                                             \
    ROW(CtiConfiguration, StartTag, "CtiConfiguration", nullptr)                                                       \
    ROW(IncomingCall, StartTag, "IncomingCall", nullptr)                                                               \
    ROW(AnsweredCall, StartTag, "AnsweredCall", nullptr)                                                               \
    ROW(FinishedCall, StartTag, "FinishedCall", nullptr)                                                               \
    ROW(OriginateCall, StartTag, "OriginateCall", nullptr)                                                             \
    ROW(MissedCall, StartTag, "MissedCall", nullptr)                                                                   \
    ROW(ColpUpdate, StartTag, "ColpUpdate", nullptr)                                                                   \
    ROW(LocalInfoUpdate, StartTag, "CallLocalInfoUpdate", nullptr)                                                     \
    ROW(TransferCanceled, StartTag, "InlineAtxferCanceled", nullptr)                                                   \
    ROW(TransferStarted, StartTag, "InlineAtxferStarted", nullptr)                                                     \
    ROW(TransferCompleted, StartTag, "InlineAtxferCompleted", nullptr)                                                 \
    ROW(ServiceStatusList, StartTag, "ServiceStatusList", nullptr)                                                     \
    ROW(ServiceStatus, StartTag, "ServiceStatus", nullptr)                                                             \
    ROW(InCallServiceStatus, StartTag, "InCallServiceStatus", nullptr)                                                 \
    ROW(QueueEvent, StartTag, "QueueEvent", nullptr)                                                                   \
    ROW(Probe, Element, "Probe", nullptr)                                                                              \
    ROW(KeepAliveAck, Element, "KAACK", nullptr)                                                                       \
    ROW(VoicemailList, StartOrEmptyTag, "VoicemailMessageList", nullptr)                                               \
    ROW(RebrandingChanged, EmptyTag, "RebrandingPackChanged", nullptr)                                                 \
    ROW(AuthToken, StartTag, "AuthToken", nullptr)                                                                     \
    ROW(MailboxStatus, StartTag, "MailboxStatus", nullptr)                                                             \
    ROW(ServiceCodes, StartTag, "Services", nullptr)                                                                   \
    ROW(QueuesStats, StartTag, "QueuesStatsList", nullptr)                                                             \
    ROW(QueuePeriodicStatsList, StartTag, "QueuePeriodicStatsList", nullptr)                                           \
    ROW(QueuePeriodicStats, StartTag, "QueuePeriodicStats", nullptr)                                                   \
    ROW(OperatorPeriodicStatsList, StartTag, "QueueOperatorPeriodicStatsList", nullptr)                                \
    ROW(OperatorPeriodicStats, StartTag, "OperatorPeriodicStats", nullptr)                                             \
    ROW(QueueMemberAdded, StartTag, "QueueMemberAdded", nullptr)                                                       \
    ROW(QueueMemberRemoved, StartTag, "QueueMemberRemoved", nullptr)                                                   \
    ROW(QueueMemberPause, StartTag, "QueueMemberPause", nullptr)                                                       \
    ROW(C2cOriginate, StartTag, "C2cOriginate", nullptr)                                                               \
    ROW(C2cFinished, StartTag, "C2cFinished", nullptr)                                                                 \
    ROW(PhoneEvent, Element, "phoneEvent", nullptr)                                                                    \
    ROW(Error, StartTag, "Error", nullptr)                                                                             \
    ROW(MsgAck, StartTag, "MsgAck", nullptr)

// How a row's names are searched for.
enum class InboundMatch {
    // The ">" is part of the search: "<Peer>" is not found in "<PeerList>", nor in a tag that
    // carries attributes.
    StartTag, // "<name>"
    // Matches the exact spelling only: a blank before the slash, as in "<name />", is not found.
    EmptyTag, // "<name/>"
    // For a list that may arrive without entries: "<VoicemailMessageList/>" would be missed by
    // StartTag alone.
    StartOrEmptyTag, // either
    // The character after the name decides: "<Probe/>" matches, a longer name such as "<Probes>"
    // does not.
    Element // "<name" closed by ">", "/>" or attributes: never a word in a value
};

// The rows count up from 1: Login is 1, Error 51, MsgAck 52. None and Unhandled stand outside the
// list; Unhandled follows the last row, now 53, and moves with each row added, so use it by name
// and not by number.
enum class InboundRow : int {
    None = 0,
// Takes the row name and drops the other three arguments; the comma it leaves after the last row
// lets Unhandled follow.
#define LINKORA_INBOUND_ROW_NAME(row, match, name, other) row,
    LINKORA_INBOUND_ROWS(LINKORA_INBOUND_ROW_NAME)
#undef LINKORA_INBOUND_ROW_NAME
        Unhandled
};
// Adding or removing a row before Error shifts its number and stops the build here. Two earlier
// rows that change places leave Error at 51 and pass, as does a row added after it, so the order
// of the others is for the editor to keep.
static_assert(int(InboundRow::Error) == 51, "the rows are numbered as the protocol documents them");

// One line of the list in a form that can be walked at run time: `names` are looked for as `match`
// says, and the handler gets the message on a hit.
struct InboundRowEntry {
    InboundRow row;
    InboundMatch match;
    // The second is nullptr unless the row has an alternative, as Login and PhoneBooks do: test it
    // before searching for it.
    const char *names[2];
    // Returns the UUID to acknowledge, empty for none; sets `stop` when the
    // messages still queued must wait.
    QString (Linkora::*handler)(const QString &message, bool &stop);
};
