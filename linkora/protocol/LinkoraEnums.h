// Enumerated values of the CTI protocol and their protocol texts.
// The numbers are part of the interface: several are PBX codes that arrive
// as numbers or are stored. Every enum has int as its underlying type, so
// the "unknown" results (-1 and the like) are valid values of it.
#pragma once

#include "linkora_global.h"

#include <QtCore/QFlags>
#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace LINKORA
{

// Apart from -1 and 0 the values are bits, and the two combined states are sums of them: 9 is 1 +
// 8, in use while another call rings, and 17 is 1 + 16. A test for ringing alone therefore has to
// look at the bit or at both values.
enum BlfStatus : int {
    BLF_NOTFOUND = -1,
    BLF_IDLE = 0,
    BLF_INUSE = 1,
    BLF_BUSY = 2,
    BLF_UNKNOWN = 4, // any text that is not listed
    BLF_RINGING = 8,
    BLF_INUSE_RINGING = 9,
    BLF_ONHOLD = 16,
    BLF_INUSE_ONHOLD = 17
};

// Has no negative member: a zeroed variable reads as DTMF_NONE.
enum DtmfMode : int { DTMF_NONE = 0, DTMF_RFC2833 = 1, DTMF_SIPINFO = 2, DTMF_INBAND = 3 };

// From 0 to 4 a larger number means a less severe message. A threshold test such as level <=
// MSG_LEVEL_WARNING takes in 0, 1 and 2, but also MSG_LEVEL_NONE, because -1 is smaller still.
// MSG_LEVEL_USER_REQUEST lies above debug and is no step of that scale.
enum MsgLevel : int {
    MSG_LEVEL_NONE = -1,
    MSG_LEVEL_FATAL = 0,
    MSG_LEVEL_CRITICAL = 1,
    MSG_LEVEL_WARNING = 2,
    MSG_LEVEL_INFO = 3,
    MSG_LEVEL_DEBUG = 4,
    MSG_LEVEL_USER_REQUEST = 5
};

// Zero is PRESENCE_ONLINE, so a zeroed variable claims that somebody is online. Start from
// PRESENCE_NONE where the presence is not known yet.
enum ChatPresence : int {
    PRESENCE_NONE = -1,
    PRESENCE_ONLINE = 0,
    PRESENCE_AVAILABLE = 1,
    PRESENCE_AWAY = 2,
    PRESENCE_BUSY = 3,
    PRESENCE_XAWAY = 4,
    PRESENCE_OFFLINE = 5
};

// Exactly one kind, not a set. The matching bit in VmMsgTypeFlag is 1 << value: new 0 gives 1, old
// 1 gives 2, urgent 2 gives 4. VM_MSG_NONE must be handled before such a shift, as -1 is no valid
// shift count.
enum VmMsgType : int { VM_MSG_NONE = -1, VM_MSG_NEW = 0, VM_MSG_OLD = 1, VM_MSG_URGENT = 2 };

// Combinable bits.
enum VmMsgTypeFlag : int { VM_FLAG_NONE = 0, VM_FLAG_NEW = 1, VM_FLAG_OLD = 2, VM_FLAG_URGENT = 4, VM_FLAG_ALL = 7 };

// No member stands for an unknown type, and a zeroed variable already reads as CONTACT_EXTEN.
enum ContactType : int {
    CONTACT_EXTEN = 0,
    CONTACT_ZARAFA = 1,
    CONTACT_GMAIL = 2,
    CONTACT_LINKEDIN = 3,
    CONTACT_FACEBOOK = 4,
    CONTACT_OUTLOOK = 5,
    CONTACT_EXTEN_2 = 6 // written as "exten" too, never read back
};

// Zero is a real kind, NUM_WORK; absence is -1, so a test for "not zero" does not tell whether a
// kind is set.
enum ContactNumberType : int { NUM_NONE = -1, NUM_WORK = 0, NUM_MOBILE = 1, NUM_HOME = 2 };

// Two members mean that there is no usable mode: -1 for invalid and 0 for none. LoginDetails and
// LoginRespMsg start with APP_MODE_NONE, so a check for a missing mode has to cover both values.
enum AppMode : int {
    APP_MODE_INVALID = -1,
    APP_MODE_NONE = 0,
    APP_MODE_ZCTI_PRO = 1,
    APP_MODE_ZCTI_PHONE = 2,
    APP_MODE_ZATC_CTI = 3,
    APP_MODE_ZATC_PHONE = 4,
    APP_MODE_ZLOGGER = 5,
    APP_MODE_ZCTI_MOBILE = 6,
    APP_MODE_ZCTI_MOBILE_PHONE = 7
};

// Each _DEV value directly follows the service it belongs to: 2 and 3, 4 and 5.
enum NotificationService : int {
    NOTIFICATION_NONE = 0,
    NOTIFICATION_FIREBASE = 1,
    NOTIFICATION_APPLEPUSHKIT = 2,
    NOTIFICATION_APPLEPUSHKIT_DEV = 3,
    NOTIFICATION_APNS = 4,
    NOTIFICATION_APNS_DEV = 5
};

// 1 to 21 are dialled like a number, 22 to 30 during a call.
enum ServiceDialCodeType : int {
    // Lies outside both ranges, so it is neither dialled nor used during a call.
    SDC_NONE = 0,
    SDC_ECHO = 1,
    SDC_VOICEMAIL = 2,
    SDC_CONFERENCE = 3,
    SDC_DISA = 4,
    SDC_PICKUP = 5,
    SDC_PARKCODE = 6,
    SDC_PARK_FIRST_SLOT = 7,
    SDC_PARK_LAST_SLOT = 8,
    SDC_DIRECT_PICKUP = 9,
    SDC_UFWD_SET = 10,
    SDC_UFWD_UNSET = 11,
    SDC_SPEED_DIAL = 12,
    SDC_SPEED_DIAL_PERS = 13,
    SDC_SUPER_DIRECT_PICKUP = 14,
    SDC_SUPER_GROUP_PICKUP = 15,
    SDC_SPY = 16,
    SDC_FORK_MOBILE_SET = 17,
    SDC_FORK_MOBILE_UNSET = 18,
    SDC_ELECT_LOCK = 19,
    SDC_ELECT_UNLOCK = 20,
    SDC_OUTBOUND_PREFIX = 21,
    // First code of the in-call range. 21 and 22 adjoin, so the lower range has no free number
    // left; a further code would start at 31, and any test by range would have to be extended for
    // it.
    SDC_AT_XFER = 22,
    SDC_AT_XFER_CANCEL = 23,
    SDC_AT_XFER_SHUTTLE = 24,
    SDC_AT_XFER_3CONF = 25,
    SDC_BLIND_XFER = 26,
    SDC_FAST_TRANSFER = 27,
    SDC_RECORDING = 28,
    SDC_PARKING = 29,
    SDC_CANCEL = 30
};

// Starts at 0 for no role, the value LoginDetails and LoginRespMsg begin with.
enum CallCenterRole : int { CC_ROLE_NONE = 0, CC_ROLE_OPERATOR = 1, CC_ROLE_SUPERVISOR = 2 };

// The numbers follow no order of time or length: yesterday (7) comes after the 90 days (6), so
// compare for equality and not by range. PERIOD_CUSTOM says only that the span is chosen freely;
// its start and end have to travel separately.
enum PeriodType : int {
    PERIOD_INVALID = -1,
    PERIOD_LASTHOUR = 0,
    PERIOD_TODAY = 1,
    PERIOD_CURRWEEK = 2,
    PERIOD_CURRMONTH = 3,
    PERIOD_30DAYS = 4,
    PERIOD_60DAYS = 5,
    PERIOD_90DAYS = 6,
    PERIOD_YESTERDAY = 7,
    PERIOD_PREVWEEK = 8,
    PERIOD_PREVMONTH = 9,
    PERIOD_CUSTOM = 10
};

// Do not test this as a boolean: MEMBERSHIP_STATIC is 0 and would read as false, while
// MEMBERSHIP_NONE is -1 and would read as true.
enum QueueOperatorMembership : int { MEMBERSHIP_NONE = -1, MEMBERSHIP_STATIC = 0, MEMBERSHIP_DYNAMIC = 1 };

// How a number to call is classed as "internal"/"external"; no texts.
enum NumberOutgoingPrefix : int {
    OUTGOING_PREFIX_AUTO = 0, // the extension-number test decides
    OUTGOING_PREFIX_EXTERNAL = 1, // always "external"
    OUTGOING_PREFIX_NONE = 2 // sent without a type, as is any other value
};

// Phonebook kinds of the contacts book.
enum PhonebookTypeFlag : int {
    PB_TYPE_NONE = 0,
    PB_TYPE_ZELTRONA = 1, // the PBX phonebooks
    PB_TYPE_EXTEN = 2, // the extension phonebook
    PB_TYPE_OUTLOOK = 4,
    // The sum of the three bits, 1 + 2 + 4. A new kind would take 8, and this value would have to
    // grow to 15 with it.
    PB_TYPE_ALL = 7
};
// A set of kinds is passed as PhonebookTypeFlags; the enum itself names a single bit.
Q_DECLARE_FLAGS(PhonebookTypeFlags, PhonebookTypeFlag)

// What the CTI server offers, computed at every login.
enum ServerFeature : int {
    FEATURE_NONE = 0,
    // Each feature owns one bit, so a set is their union: SMS with MSGACK is 0x0041. The next free
    // bit is 0x8000. FEATURE_NONE is the empty set, and QFlags::testFlag answers true for it only
    // when no bit is set.
    FEATURE_SMS = 0x0001,
    FEATURE_CHAT = 0x0002,
    FEATURE_CCREPORT = 0x0004,
    FEATURE_DTMFSEQUENCE = 0x0008,
    FEATURE_INCALLSERVICECODES = 0x0010,
    FEATURE_ONDCALLRECORDING = 0x0020,
    FEATURE_MSGACK = 0x0040,
    FEATURE_CUMULATIVE_STATS = 0x0080,
    FEATURE_SUBSCRIBE_TENANT_EVENTS = 0x0100,
    FEATURE_SEND_CMD = 0x0200,
    FEATURE_OPERATOR_PENALTY = 0x0400,
    FEATURE_REBRANDING = 0x0800,
    FEATURE_PUSH_DTMF_TOS_CODECS = 0x1000,
    FEATURE_EDIT_PRIVATE_CONTACTS = 0x2000,
    FEATURE_INLINE_ATTENDEDXFER_CANCEL_NOTIF = 0x4000
};
Q_DECLARE_FLAGS(ServerFeatures, ServerFeature)

LINKORA_EXPORT QString blfStatusToString(BlfStatus status);
LINKORA_EXPORT BlfStatus blfStatusFromString(const QString &text);
LINKORA_EXPORT QString dtmfModeToString(DtmfMode mode);
LINKORA_EXPORT DtmfMode dtmfModeFromString(const QString &text);
LINKORA_EXPORT QString msgLevelToString(MsgLevel level);
LINKORA_EXPORT MsgLevel msgLevelFromString(const QString &text);
LINKORA_EXPORT QString chatPresenceToString(ChatPresence presence);
LINKORA_EXPORT ChatPresence chatPresenceFromString(const QString &text);
LINKORA_EXPORT QString vmMsgTypeToString(VmMsgType type);
LINKORA_EXPORT VmMsgType vmMsgTypeFromString(const QString &text);
// Takes a single constant. VmMsgTypeFlag has no QFlags type here, so VM_FLAG_NEW | VM_FLAG_URGENT
// is a plain int and needs a cast before it can be passed.
LINKORA_EXPORT QString vmMsgTypeFlagToString(VmMsgTypeFlag flag);
LINKORA_EXPORT VmMsgTypeFlag vmMsgTypeFlagFromString(const QString &text);
LINKORA_EXPORT QString contactTypeToString(ContactType type);
LINKORA_EXPORT ContactType contactTypeFromString(const QString &text);
LINKORA_EXPORT QString numTypeToString(ContactNumberType type);
LINKORA_EXPORT ContactNumberType numTypeFromString(const QString &text);
LINKORA_EXPORT QString appModeToString(AppMode mode);
// LoginRespMsg::parseMessage applies this to the capabilities text and does not check the result,
// so whatever comes back reaches LoginDetails::appMode.
LINKORA_EXPORT AppMode appModeFromString(const QString &text);
LINKORA_EXPORT QString notificationServiceToString(NotificationService service);
LINKORA_EXPORT NotificationService notificationServiceFromString(const QString &text);
LINKORA_EXPORT QString serviceDialCodeTypeToString(ServiceDialCodeType type);
LINKORA_EXPORT bool isNumberingPlanServiceDialCode(ServiceDialCodeType type);
LINKORA_EXPORT bool isInCallServiceDialCode(ServiceDialCodeType type);
// LoginRespMsg writes the role with this function and reads it with callCenterRoleFromString, so
// the texts of the two must stay in step.
LINKORA_EXPORT QString callCenterRoleToString(CallCenterRole role);
LINKORA_EXPORT CallCenterRole callCenterRoleFromString(const QString &text);
LINKORA_EXPORT QString periodTypeToString(PeriodType period);
LINKORA_EXPORT PeriodType periodTypeFromString(const QString &text);
LINKORA_EXPORT QString queueOperatorMembershipToString(QueueOperatorMembership membership);
LINKORA_EXPORT QueueOperatorMembership queueOperatorMembershipFromString(const QString &text);

} // namespace LINKORA

// With these operators the union of two constants is a flags value; without them it would be an
// int, which does not convert implicitly to QFlags. The Q_DECLARE_METATYPE lines below have to
// stay at global scope, because the macro specialises a Qt template that lives there.
Q_DECLARE_OPERATORS_FOR_FLAGS(LINKORA::PhonebookTypeFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(LINKORA::ServerFeatures)

Q_DECLARE_METATYPE(LINKORA::BlfStatus)
Q_DECLARE_METATYPE(LINKORA::AppMode)
Q_DECLARE_METATYPE(LINKORA::NotificationService)
Q_DECLARE_METATYPE(LINKORA::PeriodType)
Q_DECLARE_METATYPE(LINKORA::VmMsgType)
Q_DECLARE_METATYPE(LINKORA::VmMsgTypeFlag)
Q_DECLARE_METATYPE(LINKORA::NumberOutgoingPrefix)
Q_DECLARE_METATYPE(LINKORA::ChatPresence)
Q_DECLARE_METATYPE(LINKORA::PhonebookTypeFlags)
Q_DECLARE_METATYPE(LINKORA::ServerFeatures)
Q_DECLARE_METATYPE(LINKORA::CallCenterRole)
Q_DECLARE_METATYPE(LINKORA::ServiceDialCodeType)
