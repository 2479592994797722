#include "LinkoraMetaTypes.h"

#include "AnsweredCallEvent.h"
#include "BuddyStatus.h"
#include "CallAttribute.h"
#include "CallLocalInfoUpdateEvent.h"
#include "ColpUpdateEvent.h"
#include "FinishedCallEvent.h"
#include "IdentityEntry.h"
#include "IncomingCallEvent.h"
#include "LinkoraEnums.h"
#include "LoginDetails.h"
#include "MissedCallEvent.h"
#include "OriginateCallEvent.h"
#include "PhoneBook.h"
#include "PhoneBookEntry.h"
#include "ServerCommand.h"
#include "TransferCompletedCallEvent.h"
#include "TransferStartedCallEvent.h"

void registerLinkoraMetaTypes()
{
    qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
    qRegisterMetaType<ServerCommand>("ServerCommand");
    qRegisterMetaType<LINKORA::CallAttributeFlags>("LINKORA::CallAttributeFlags");
    qRegisterMetaType<LINKORA::BlfStatus>("LINKORA::BlfStatus");
    qRegisterMetaType<LINKORA::AppMode>("LINKORA::AppMode");
    qRegisterMetaType<LINKORA::NotificationService>("LINKORA::NotificationService");
    qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
    qRegisterMetaType<LINKORA::VmMsgType>("LINKORA::VmMsgType");
    qRegisterMetaType<LINKORA::VmMsgTypeFlag>("LINKORA::VmMsgTypeFlag");
    qRegisterMetaType<LINKORA::NumberOutgoingPrefix>("LINKORA::NumberOutgoingPrefix");
    qRegisterMetaType<LoginDetails>("LoginDetails");
    qRegisterMetaType<IdentityList>("IdentityList");
    qRegisterMetaType<IncomingCallEvent>("IncomingCallEvent");
    qRegisterMetaType<AnsweredCallEvent>("AnsweredCallEvent");
    qRegisterMetaType<FinishedCallEvent>("FinishedCallEvent");
    qRegisterMetaType<OriginateCallEvent>("OriginateCallEvent");
    qRegisterMetaType<MissedCallEvent>("MissedCallEvent");
    qRegisterMetaType<ColpUpdateEvent>("ColpUpdateEvent");
    qRegisterMetaType<CallLocalInfoUpdateEvent>("CallLocalInfoUpdateEvent");
    qRegisterMetaType<TransferStartedCallEvent>("TransferStartedCallEvent");
    qRegisterMetaType<TransferCompletedCallEvent>("TransferCompletedCallEvent");
    qRegisterMetaType<PhoneBookList>("PhoneBookList");
    qRegisterMetaType<PhoneBook>("PhoneBook");
    qRegisterMetaType<BuddyStatus>("BuddyStatus");
    qRegisterMetaType<BuddyStatusMap>("BuddyStatusMap");
}
