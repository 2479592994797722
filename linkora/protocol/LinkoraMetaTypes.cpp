/*
 * Makes the names of the protocol's value types known to Qt at run time, which Qt needs in order
 * to copy an argument into an event and deliver it later. The work is one run of registrations
 * that do not depend on each other, so their order is free. The long include list is needed
 * because a registration takes the complete type together with its meta-type declaration. A new
 * type that is to be queued needs both an include and a line here.
 */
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

#include "CallCenterReport.h"
#include "Cdr.h"
#include "ChannelStatus.h"
#include "ChatConfiguration.h"
#include "DiagnosticMessage.h"
#include "FavoriteEntry.h"
#include "InCallServiceStatus.h"
#include "MailboxStatus.h"
#include "QueueEvent.h"
#include "QueueOperatorPeriodicStats.h"
#include "QueuePeriodicStatsList.h"
#include "QueueStats.h"
#include "ServerCommandResponse.h"
#include "ServiceStatus.h"
#include "ServicesDialCodesMap.h"
#include "SipConfiguration.h"
#include "VoicemailMessage.h"

// Has to run before the first queued connection or queued call that carries one of these types: Qt
// looks the argument types up by name at that point and refuses to queue one it does not know. A
// repeated call finds the same names and adds nothing.
void registerLinkoraMetaTypes()
{
    qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
    qRegisterMetaType<FavoriteEntry>("FavoriteEntry");
    // A list is a type of its own for Qt: knowing the name FavoriteEntry does not make
    // FavoriteList known. That is why element and list are registered separately, here and below.
    qRegisterMetaType<FavoriteList>("FavoriteList");
    qRegisterMetaType<ServerCommand>("ServerCommand");
    qRegisterMetaType<LINKORA::CallAttributeFlags>("LINKORA::CallAttributeFlags");
    // The name carries the namespace because string-based connections look up the type as the
    // signal spells it. A signal parameter written as plain BlfStatus would not be found under
    // this name.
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
    qRegisterMetaType<CdrEntry>("CdrEntry");
    qRegisterMetaType<CdrEntryList>("CdrEntryList");
    qRegisterMetaType<Cdr>("Cdr");
    qRegisterMetaType<ServerCommandResponse>("ServerCommandResponse");
    qRegisterMetaType<DiagnosticMessage>("DiagnosticMessage");
    qRegisterMetaType<ChannelStatus>("ChannelStatus");
    qRegisterMetaType<CallCenterReport>("CallCenterReport");
    qRegisterMetaType<ChatConfiguration>("ChatConfiguration");
    qRegisterMetaType<SipConfiguration>("SipConfiguration");
    qRegisterMetaType<ServiceStatus>("ServiceStatus");
    qRegisterMetaType<ServiceStatusList>("ServiceStatusList");
    qRegisterMetaType<InCallServiceStatus>("InCallServiceStatus");
    qRegisterMetaType<VoicemailMessage>("VoicemailMessage");
    qRegisterMetaType<VoicemailMessageList>("VoicemailMessageList");
    qRegisterMetaType<MailboxStatus>("MailboxStatus");
    qRegisterMetaType<ServicesDialCodesMap>("ServicesDialCodesMap");
    qRegisterMetaType<QueueMember>("QueueMember");
    qRegisterMetaType<QueueStats>("QueueStats");
    qRegisterMetaType<QueueStatsList>("QueueStatsList");
    qRegisterMetaType<QueuePeriodicStats>("QueuePeriodicStats");
    qRegisterMetaType<QueuePeriodicStatsList>("QueuePeriodicStatsList");
    qRegisterMetaType<QueueOperatorPeriodicStats>("QueueOperatorPeriodicStats");
    qRegisterMetaType<QueueOperatorPeriodicStatsList>("QueueOperatorPeriodicStatsList");
    qRegisterMetaType<QueueEvent>("QueueEvent");
    // Written without a space after the comma, which is the normalised spelling Qt uses for its
    // lookup. A signal that declares this parameter under an alias would need the alias registered
    // too.
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
}
