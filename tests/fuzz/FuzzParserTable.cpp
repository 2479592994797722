// Dispatch table of the parser fuzzer. To fuzz another parser, include its
// header and add one line to the table.
#include "FuzzParserTable.h"

#include "AnsweredCallEventMsg.h"
#include "BuddiesRespMsg.h"
#include "BuddyIdentitiesRespMsg.h"
#include "CallLocalInfoUpdateEventMsg.h"
#include "ColpUpdateEventMsg.h"
#include "ExtenStatusRespMsg.h"
#include "FinishedCallEventMsg.h"
#include "IdentitiesRespMsg.h"
#include "IncomingCallEventMsg.h"
#include "LoginRespMsg.h"
#include "MissedCallEventMsg.h"
#include "OriginateCallEventMsg.h"
#include "PBookRespMsg.h"
#include "PhoneBookHelpers.h"
#include "RedirectConnectionRespMsg.h"
#include "TransferCanceledCallEventMsg.h"
#include "TransferCompletedCallEventMsg.h"
#include "TransferStartedCallEventMsg.h"

namespace {

// The dispatcher's steps after the directory replies.
void extenListToPhoneBook(const QString &xml)
{
    const BuddiesRespMsg message = BuddiesRespMsg::parseMessage(xml);
    const BuddyList &buddies = message.extenList;
    buddyListToPhoneBook(buddies, {buddies.isEmpty() ? QString() : buddies.first().exten});
}

void phoneBookWithoutOwnExten(const QString &xml)
{
    for (const PhoneBook &book : PBookRespMsg::parseMessage(xml).phoneBookList)
        removeEntriesWithExten(book.entries, {book.entries.isEmpty() ? QString() : book.entries.last().exten});
}

} // namespace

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
    {nullptr, nullptr},
};
