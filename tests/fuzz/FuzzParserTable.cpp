// Dispatch table of the parser fuzzer. To fuzz another parser, include its
// header and add one line to the table.
#include "FuzzParserTable.h"

#include "AnsweredCallEventMsg.h"
#include "AuthTokenResMsg.h"
#include "BuddiesRespMsg.h"
#include "BuddyIdentitiesRespMsg.h"
#include "C2CFinishedEventMsg.h"
#include "C2COriginateEventMsg.h"
#include "CCReportRespMsg.h"
#include "CallLocalInfoUpdateEventMsg.h"
#include "CdrRespMsg.h"
#include "ChannelStatusRespMsg.h"
#include "ColpUpdateEventMsg.h"
#include "CtiConfigurationRespMsg.h"
#include "DiagnosticRespMsg.h"
#include "ExtenStatusRespMsg.h"
#include "FinishedCallEventMsg.h"
#include "IdentitiesRespMsg.h"
#include "InCallServiceStatusEventMsg.h"
#include "IncomingCallEventMsg.h"
#include "LoginRespMsg.h"
#include "MailboxStatusResMsg.h"
#include "MissedCallEventMsg.h"
#include "OriginateCallEventMsg.h"
#include "PBookRespMsg.h"
#include "PhoneBookHelpers.h"
#include "QueueEventMsg.h"
#include "QueueMemberAddedEventMsg.h"
#include "QueueMemberPausedEventMsg.h"
#include "QueueMemberRemovedEventMsg.h"
#include "QueueOperatorPeriodicStatsListRespMsg.h"
#include "QueueOperatorPeriodicStatsRespMsg.h"
#include "QueuePeriodicStatsListRespMsg.h"
#include "QueuePeriodicStatsRespMsg.h"
#include "QueueStatsListRespMsg.h"
#include "RebrandingPackChangedEventMsg.h"
#include "RedirectConnectionRespMsg.h"
#include "SendCommandRespMsg.h"
#include "ServiceListResMsg.h"
#include "ServiceStatusRespMsg.h"
#include "TenantsRespMsg.h"
#include "TransferCanceledCallEventMsg.h"
#include "TransferCompletedCallEventMsg.h"
#include "TransferStartedCallEventMsg.h"
#include "VoiceMailListResMsg.h"

namespace
{

// The dispatcher's steps after the directory replies.
void extenListToPhoneBook(const QString &xml)
{
    const BuddiesRespMsg message = BuddiesRespMsg::parseMessage(xml);
    const BuddyList &buddies = message.extenList;
    // Passes the exten of the first record, so the value occurs in the data whenever there are
    // records. The emptiness test must come first because first() needs a non-empty list; an empty
    // reply passes one null string instead.
    buddyListToPhoneBook(buddies, {buddies.isEmpty() ? QString() : buddies.first().exten});
}

// Uses the last entry of each book, so the value looked for sits at the end of that book's list.
// Results are dropped: this step can fail only by a crash or an abort inside the called code.
void phoneBookWithoutOwnExten(const QString &xml)
{
    // The range is a data member of a temporary, which keeps the whole message alive until the
    // loop ends. Reaching the list through a function that returns a reference would, before
    // C++23, leave the loop with a dangling one.
    for (const PhoneBook &book : PBookRespMsg::parseMessage(xml).phoneBookList)
        removeEntriesWithExten(book.entries, {book.entries.isEmpty() ? QString() : book.entries.last().exten});
}

// The dispatcher's step after a call history: every record seen from one
// extension of the reply.
void cdrWithCallType(const QString &xml)
{
    CdrRespMsg message = CdrRespMsg::parseMessage(xml);
    // A copy taken before the loop, so changes that setCallType makes to the first entry cannot
    // alter the value passed for later ones. With no records it stays null and the loop does not
    // run.
    const QString ownExten = message.cdr.isEmpty() ? QString() : message.cdr.first().called;
    for (CdrEntry &entry : message.cdr)
        entry.setCallType(ownExten);
}

// This event has no parser: the dispatcher builds it and reads its envelope.
void rebrandingPackChanged(const QString &xml)
{
    RebrandingPackChangedEventMsg message;
    message.parseHeader(xml);
    // Stricter than parseAndWrite, which aborts on a null body but lets an empty one through: here
    // the body must have content whatever the input text was. libFuzzer reports the abort as a
    // crash and keeps the input.
    if (message.getXmlBody().isEmpty())
        std::abort();
}

} // namespace

// The fuzzer's loop walks this array until it meets a null name, so the closing row must stay last
// and new rows go above it. A type used with parseAndWrite needs a static parseMessage, the
// members valid and errorString, and getXmlBody; anything else needs a wrapper taking the XML
// text, like the four above. PBookRespMsg, BuddiesRespMsg and CdrRespMsg are parsed a second time
// by such wrappers, which go on to the step after parsing. Constants are internal to a source file
// by default, so the extern declaration in the included header is what lets other files link to
// the table.
const FuzzParser kFuzzParsers[] = {
    // Login, redirect and identities
    {"LoginRespMsg", &parseAndWrite<LoginRespMsg>},
    {"RedirectConnectionRespMsg", &parseAndWrite<RedirectConnectionRespMsg>},
    {"IdentitiesRespMsg", &parseAndWrite<IdentitiesRespMsg>},
    {"BuddyIdentitiesRespMsg", &parseAndWrite<BuddyIdentitiesRespMsg>},
    // Phonebooks and extensions
    {"PBookRespMsg", &parseAndWrite<PBookRespMsg>},
    {"BuddiesRespMsg", &parseAndWrite<BuddiesRespMsg>},
    {"ExtenStatusRespMsg", &parseAndWrite<ExtenStatusRespMsg>},
    {"buddyListToPhoneBook", &extenListToPhoneBook},
    {"removeEntriesWithExten", &phoneBookWithoutOwnExten},
    // Call events
    {"IncomingCallEventMsg", &parseAndWrite<IncomingCallEventMsg>},
    {"AnsweredCallEventMsg", &parseAndWrite<AnsweredCallEventMsg>},
    {"FinishedCallEventMsg", &parseAndWrite<FinishedCallEventMsg>},
    {"OriginateCallEventMsg", &parseAndWrite<OriginateCallEventMsg>},
    {"MissedCallEventMsg", &parseAndWrite<MissedCallEventMsg>},
    {"ColpUpdateEventMsg", &parseAndWrite<ColpUpdateEventMsg>},
    {"CallLocalInfoUpdateEventMsg", &parseAndWrite<CallLocalInfoUpdateEventMsg>},
    {"TransferCanceledCallEventMsg", &parseAndWrite<TransferCanceledCallEventMsg>},
    {"TransferStartedCallEventMsg", &parseAndWrite<TransferStartedCallEventMsg>},
    {"TransferCompletedCallEventMsg", &parseAndWrite<TransferCompletedCallEventMsg>},
    // Call history, server data, services, voicemail, queues
    {"AuthTokenResMsg", &parseAndWrite<AuthTokenResMsg>},
    {"C2CFinishedEventMsg", &parseAndWrite<C2CFinishedEventMsg>},
    {"C2COriginateEventMsg", &parseAndWrite<C2COriginateEventMsg>},
    {"CCReportRespMsg", &parseAndWrite<CCReportRespMsg>},
    {"CdrRespMsg", &parseAndWrite<CdrRespMsg>},
    {"CdrEntry::setCallType", &cdrWithCallType},
    {"ChannelStatusRespMsg", &parseAndWrite<ChannelStatusRespMsg>},
    {"CtiConfigurationRespMsg", &parseAndWrite<CtiConfigurationRespMsg>},
    {"DiagnosticRespMsg", &parseAndWrite<DiagnosticRespMsg>},
    {"InCallServiceStatusEventMsg", &parseAndWrite<InCallServiceStatusEventMsg>},
    {"MailboxStatusResMsg", &parseAndWrite<MailboxStatusResMsg>},
    {"QueueEventMsg", &parseAndWrite<QueueEventMsg>},
    {"QueueMemberAddedEventMsg", &parseAndWrite<QueueMemberAddedEventMsg>},
    {"QueueMemberPausedEventMsg", &parseAndWrite<QueueMemberPausedEventMsg>},
    {"QueueMemberRemovedEventMsg", &parseAndWrite<QueueMemberRemovedEventMsg>},
    {"QueueOperatorPeriodicStatsListRespMsg", &parseAndWrite<QueueOperatorPeriodicStatsListRespMsg>},
    {"QueueOperatorPeriodicStatsRespMsg", &parseAndWrite<QueueOperatorPeriodicStatsRespMsg>},
    {"QueuePeriodicStatsListRespMsg", &parseAndWrite<QueuePeriodicStatsListRespMsg>},
    {"QueuePeriodicStatsRespMsg", &parseAndWrite<QueuePeriodicStatsRespMsg>},
    {"QueueStatsListRespMsg", &parseAndWrite<QueueStatsListRespMsg>},
    {"RebrandingPackChangedEventMsg", &rebrandingPackChanged},
    {"SendCommandRespMsg", &parseAndWrite<SendCommandRespMsg>},
    {"ServiceListResMsg", &parseAndWrite<ServiceListResMsg>},
    {"ServiceStatusRespMsg", &parseAndWrite<ServiceStatusRespMsg>},
    {"TenantsRespMsg", &parseAndWrite<TenantsRespMsg>},
    {"VoiceMailListResMsg", &parseAndWrite<VoiceMailListResMsg>},
    {nullptr, nullptr},
};
