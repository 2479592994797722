/*
 * Converts the protocol's enums to their texts and back. Most conversions share one table per
 * enum, which textOf and valueOf search from the top, so the first matching row decides. A value
 * without a row becomes an empty text, and an unknown text becomes the fallback that the calling
 * function chose. Service dial codes are only written, never read here, and have two range checks
 * besides; queue membership compares with shared constants instead of a table.
 */
#include "LinkoraEnums.h"

#include "ProtocolConstants.h"

namespace LINKORA
{

namespace
{

// One table row. The value is a plain int so that the same struct and the two searches serve every
// enum here.
struct EnumText {
    int value;
    const char *text;
};

template<typename Table>
QString textOf(const Table &table, int value)
{
    // Table is deduced as an array with its length, so a new row needs no count or end mark.
    for (const EnumText &entry : table) {
        if (entry.value == value)
            return QString::fromLatin1(entry.text);
    }
    return QString();
}

// First entry whose text equals `text`, or `fallback`.
template<typename Table>
int valueOf(const Table &table, const QString &text, int fallback, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    // The whole text must match, and nothing is trimmed: with the default case-sensitive
    // comparison, neither "idle" nor " IDLE" finds "IDLE".
    for (const EnumText &entry : table) {
        if (text.compare(QLatin1String(entry.text), cs) == 0)
            return entry.value;
    }
    return fallback;
}

const EnumText kBlfStatus[] = {
    {BLF_NOTFOUND, "NOTFOUND"},
    {BLF_IDLE, "IDLE"},
    {BLF_INUSE, "INUSE"},
    {BLF_BUSY, "BUSY"},
    {BLF_RINGING, "RINGING"},
    {BLF_INUSE_RINGING, "INUSE_RINGING"},
    {BLF_ONHOLD, "ONHOLD"},
    {BLF_INUSE_ONHOLD, "INUSE_ONHOLD"},
};

const EnumText kDtmfMode[] = {
    {DTMF_RFC2833, "RFC2833"},
    {DTMF_SIPINFO, "SIPINFO"},
    {DTMF_INBAND, "INBAND"},
};

// The last text holds a space where the enum name has an underscore; "USER_REQUEST" would read as
// MSG_LEVEL_NONE.
const EnumText kMsgLevel[] = {
    {MSG_LEVEL_FATAL, "FATAL"},
    {MSG_LEVEL_CRITICAL, "CRITICAL"},
    {MSG_LEVEL_WARNING, "WARNING"},
    {MSG_LEVEL_INFO, "INFO"},
    {MSG_LEVEL_DEBUG, "DEBUG"},
    {MSG_LEVEL_USER_REQUEST, "USER REQUEST"},
};

const EnumText kChatPresence[] = {
    {PRESENCE_ONLINE, "ONLINE"},
    {PRESENCE_AVAILABLE, "AVAILABLE"},
    {PRESENCE_AWAY, "AWAY"},
    {PRESENCE_BUSY, "BUSY"},
    {PRESENCE_XAWAY, "XAWAY"},
    {PRESENCE_OFFLINE, "OFFLINE"},
};

const EnumText kVmMsgType[] = {
    {VM_MSG_NEW, "NEW"},
    {VM_MSG_OLD, "OLD"},
    {VM_MSG_URGENT, "URGENT"},
};

// Same texts as kVmMsgType, but the values are those of the flag enum, so the two tables cannot
// stand in for each other.
const EnumText kVmMsgTypeFlag[] = {
    {VM_FLAG_NEW, "NEW"},
    {VM_FLAG_OLD, "OLD"},
    {VM_FLAG_URGENT, "URGENT"},
};

// "exten" twice: reading it gives the first value.
const EnumText kContactType[] = {
    {CONTACT_EXTEN, "exten"},
    {CONTACT_ZARAFA, "zarafa"},
    {CONTACT_GMAIL, "gmail"},
    {CONTACT_LINKEDIN, "linkedin"},
    {CONTACT_FACEBOOK, "facebook"},
    {CONTACT_OUTLOOK, "outlook"},
    {CONTACT_EXTEN_2, "exten"},
};

const EnumText kContactNumberType[] = {
    {NUM_WORK, "WORK"},
    {NUM_MOBILE, "MOBILE"},
    {NUM_HOME, "HOME"},
};

const EnumText kAppMode[] = {
    {APP_MODE_ZCTI_PRO, "zcti_pro"},
    {APP_MODE_ZCTI_PHONE, "zcti_phone"},
    {APP_MODE_ZATC_CTI, "zatc_cti"},
    {APP_MODE_ZATC_PHONE, "zatc_phone"},
    {APP_MODE_ZLOGGER, "zlogger"},
    {APP_MODE_ZCTI_MOBILE, "zcti_mobile"},
    {APP_MODE_ZCTI_MOBILE_PHONE, "zcti_mobile_phone"},
};

// Whole texts are compared, so "APNS_DEV" does not stop at the "APNS" row above it.
const EnumText kNotificationService[] = {
    {NOTIFICATION_FIREBASE, "FIREBASE"},
    {NOTIFICATION_APPLEPUSHKIT, "APPLEPUSHKIT"},
    {NOTIFICATION_APPLEPUSHKIT_DEV, "APPLEPUSHKIT_DEV"},
    {NOTIFICATION_APNS, "APNS"},
    {NOTIFICATION_APNS_DEV, "APNS_DEV"},
};

// Used for writing only. The order of rows has no effect on the range checks further down, which
// go by the enum's own values.
const EnumText kServiceDialCodeType[] = {
    {SDC_ECHO, "echo"},
    {SDC_VOICEMAIL, "voicemail"},
    {SDC_CONFERENCE, "conference"},
    {SDC_DISA, "disa"},
    {SDC_PICKUP, "pickUp"},
    {SDC_PARKCODE, "parkcode"},
    {SDC_PARK_FIRST_SLOT, "parkFirstSlot"},
    {SDC_PARK_LAST_SLOT, "parkLastSlot"},
    {SDC_DIRECT_PICKUP, "directPickUp"},
    {SDC_UFWD_SET, "ufwdSet"},
    {SDC_UFWD_UNSET, "ufwdUnset"},
    {SDC_SPEED_DIAL, "speedDial"},
    {SDC_SPEED_DIAL_PERS, "speedDialPers"},
    {SDC_SUPER_DIRECT_PICKUP, "superDirectPickUp"},
    {SDC_SUPER_GROUP_PICKUP, "superGroupPickUp"},
    {SDC_SPY, "spy"},
    {SDC_FORK_MOBILE_SET, "forkMobileSet"},
    {SDC_FORK_MOBILE_UNSET, "forkMobileUnset"},
    {SDC_ELECT_LOCK, "electLock"},
    {SDC_ELECT_UNLOCK, "electUnlock"},
    {SDC_OUTBOUND_PREFIX, "outboundPrefix"},
    {SDC_AT_XFER, "atXfer"},
    {SDC_AT_XFER_CANCEL, "atXferCancel"},
    {SDC_AT_XFER_SHUTTLE, "atXferShuttle"},
    {SDC_AT_XFER_3CONF, "atXfer3Conf"},
    {SDC_BLIND_XFER, "blindXfer"},
    {SDC_FAST_TRANSFER, "fastTransfer"},
    {SDC_RECORDING, "recording"},
    {SDC_PARKING, "parking"},
    {SDC_CANCEL, "cancel"},
};

const EnumText kCallCenterRole[] = {
    {CC_ROLE_OPERATOR, "OPERATOR"},
    {CC_ROLE_SUPERVISOR, "SUPERVISOR"},
};

const EnumText kPeriodType[] = {
    {PERIOD_LASTHOUR, "LASTHOUR"},
    {PERIOD_TODAY, "TODAY"},
    {PERIOD_CURRWEEK, "CURRWEEK"},
    {PERIOD_CURRMONTH, "CURRMONTH"},
    {PERIOD_30DAYS, "30DAYS"},
    {PERIOD_60DAYS, "60DAYS"},
    {PERIOD_90DAYS, "90DAYS"},
    {PERIOD_YESTERDAY, "YESTERDAY"},
    {PERIOD_PREVWEEK, "PREVWEEK"},
    {PERIOD_PREVMONTH, "PREVMONTH"},
    {PERIOD_CUSTOM, "CUSTOM"},
};

} // namespace

QString blfStatusToString(BlfStatus status)
{
    return textOf(kBlfStatus, status);
}

BlfStatus blfStatusFromString(const QString &text)
{
    // The enum turns into int by itself on the way into a table search; the way back needs this
    // cast.
    return BlfStatus(valueOf(kBlfStatus, text, BLF_UNKNOWN));
}

QString dtmfModeToString(DtmfMode mode)
{
    return textOf(kDtmfMode, mode);
}

DtmfMode dtmfModeFromString(const QString &text)
{
    // DTMF_NONE has no row, so an unknown mode that is read and written again comes out as an
    // empty text.
    return DtmfMode(valueOf(kDtmfMode, text, DTMF_NONE));
}

QString msgLevelToString(MsgLevel level)
{
    return textOf(kMsgLevel, level);
}

MsgLevel msgLevelFromString(const QString &text)
{
    return MsgLevel(valueOf(kMsgLevel, text, MSG_LEVEL_NONE));
}

QString chatPresenceToString(ChatPresence presence)
{
    return textOf(kChatPresence, presence);
}

ChatPresence chatPresenceFromString(const QString &text)
{
    return ChatPresence(valueOf(kChatPresence, text, PRESENCE_NONE));
}

QString vmMsgTypeToString(VmMsgType type)
{
    return textOf(kVmMsgType, type);
}

VmMsgType vmMsgTypeFromString(const QString &text)
{
    return VmMsgType(valueOf(kVmMsgType, text, VM_MSG_NONE));
}

// Single bits only: a combination has no text.
QString vmMsgTypeFlagToString(VmMsgTypeFlag flag)
{
    return textOf(kVmMsgTypeFlag, flag);
}

// No kind named means every kind.
VmMsgTypeFlag vmMsgTypeFlagFromString(const QString &text)
{
    if (text.isEmpty())
        return VM_FLAG_ALL;
    // A text that is present but unknown gives no kind at all, the opposite of an empty one: "new"
    // in lower case gives VM_FLAG_NONE, not VM_FLAG_ALL.
    return VmMsgTypeFlag(valueOf(kVmMsgTypeFlag, text, VM_FLAG_NONE));
}

QString contactTypeToString(ContactType type)
{
    // CONTACT_EXTEN_2 does not survive a round trip: it is written as "exten" and read back as
    // CONTACT_EXTEN.
    return textOf(kContactType, type);
}

ContactType contactTypeFromString(const QString &text)
{
    // Lower-cased to suit the table, so "Gmail" gives CONTACT_GMAIL. The fallback here is a type
    // with a row of its own: an empty or unknown text cannot be told from "zarafa" afterwards.
    return ContactType(valueOf(kContactType, text.toLower(), CONTACT_ZARAFA));
}

QString numTypeToString(ContactNumberType type)
{
    return textOf(kContactNumberType, type);
}

ContactNumberType numTypeFromString(const QString &text)
{
    return ContactNumberType(valueOf(kContactNumberType, text, NUM_NONE));
}

QString appModeToString(AppMode mode)
{
    return textOf(kAppMode, mode);
}

AppMode appModeFromString(const QString &text)
{
    // Keeps a mode that was not given apart from one that is not known. Without this test the
    // search would return APP_MODE_INVALID for both.
    if (text.isEmpty())
        return APP_MODE_NONE;
    return AppMode(valueOf(kAppMode, text, APP_MODE_INVALID));
}

QString notificationServiceToString(NotificationService service)
{
    return textOf(kNotificationService, service);
}

NotificationService notificationServiceFromString(const QString &text)
{
    return NotificationService(valueOf(kNotificationService, text, NOTIFICATION_NONE));
}

QString serviceDialCodeTypeToString(ServiceDialCodeType type)
{
    return textOf(kServiceDialCodeType, type);
}

bool isNumberingPlanServiceDialCode(ServiceDialCodeType type)
{
    // Depends on the numeric order of the enum: a code whose value lies between these two bounds
    // is counted in without a change here.
    return type >= SDC_ECHO && type <= SDC_OUTBOUND_PREFIX;
}

bool isInCallServiceDialCode(ServiceDialCodeType type)
{
    // Works by range as well. A new in-call code numbered after SDC_CANCEL would be left out until
    // the upper bound moves.
    return type >= SDC_AT_XFER && type <= SDC_CANCEL;
}

QString callCenterRoleToString(CallCenterRole role)
{
    return textOf(kCallCenterRole, role);
}

CallCenterRole callCenterRoleFromString(const QString &text)
{
    // Upper-cased first, so rows of this table must stay in upper case to be found: "operator"
    // gives CC_ROLE_OPERATOR.
    return CallCenterRole(valueOf(kCallCenterRole, text.toUpper(), CC_ROLE_NONE));
}

QString periodTypeToString(PeriodType period)
{
    return textOf(kPeriodType, period);
}

PeriodType periodTypeFromString(const QString &text)
{
    // Case is ignored the same way: "today" becomes "TODAY" and gives PERIOD_TODAY, while an empty
    // text gives PERIOD_INVALID.
    return PeriodType(valueOf(kPeriodType, text.toUpper(), PERIOD_INVALID));
}

QString queueOperatorMembershipToString(QueueOperatorMembership membership)
{
    switch (membership) {
    case MEMBERSHIP_STATIC:
        return ZCONST::QUEUE_MEMBERSHIP_STATIC();
    case MEMBERSHIP_DYNAMIC:
        return ZCONST::QUEUE_MEMBERSHIP_DYNAMIC();
    // MEMBERSHIP_NONE ends here too and is written as an empty text.
    default:
        return QString();
    }
}

QueueOperatorMembership queueOperatorMembershipFromString(const QString &text)
{
    // Compares with the same constants the writer returns, so a written membership reads back
    // unchanged, in whatever case it arrives.
    if (text.compare(ZCONST::QUEUE_MEMBERSHIP_STATIC(), Qt::CaseInsensitive) == 0)
        return MEMBERSHIP_STATIC;
    if (text.compare(ZCONST::QUEUE_MEMBERSHIP_DYNAMIC(), Qt::CaseInsensitive) == 0)
        return MEMBERSHIP_DYNAMIC;
    return MEMBERSHIP_NONE;
}

} // namespace LINKORA
