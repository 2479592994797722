#include "LinkoraMetaTypes.h"

#include "CallAttribute.h"
#include "LinkoraEnums.h"
#include "PhoneBookEntry.h"
#include "ServerCommand.h"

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
}
