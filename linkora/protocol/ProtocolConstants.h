// Text constants of the CTI protocol and of the application.
//
// Both zcti4 and liblinkora include this header and each keeps its own copy.
// Every constant is an inline function returning a QStringLiteral: the text
// lives in read-only data, nothing runs at load time, and there is no
// initialisation order between translation units or libraries to get wrong.
// Reading a constant never allocates and is safe from any thread.
#pragma once

#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#define LINKORA_TEXT(id, text)                                                                                         \
    inline QString id()                                                                                                \
    {                                                                                                                  \
        return QStringLiteral(text);                                                                                   \
    }
#define LINKORA_TAG(id) LINKORA_TEXT(id, #id)

// Shared application constants, read by the library and the program.
namespace ZCONST
{

// Phonebook sources.
LINKORA_TEXT(PHONEBOOK_TYPE_ZELTRONA, "zeltrona")
LINKORA_TEXT(PHONEBOOK_TYPE_EXTEN, "exten")
LINKORA_TEXT(PHONEBOOK_TYPE_OUTLOOK, "outlook")
// Phonebook owner kinds.
LINKORA_TEXT(PHONEBOOK_PUBLIC, "Public")
LINKORA_TEXT(PHONEBOOK_PRIVATE, "Private")
// Contact entry kinds.
LINKORA_TEXT(CONTACT_TYPE_PHONE, "phone")
LINKORA_TEXT(CONTACT_TYPE_EMAIL, "email")
// Number labels of a contact entry.
LINKORA_TEXT(CONTACT_LABEL_EXTEN, "exten")
LINKORA_TEXT(CONTACT_LABEL_MOBILE, "mobile")
LINKORA_TEXT(CONTACT_LABEL_FAX, "fax")
LINKORA_TEXT(CONTACT_LABEL_MAIN, "main")
LINKORA_TEXT(CONTACT_LABEL_HOME, "home")
LINKORA_TEXT(CONTACT_LABEL_WORK, "work")
LINKORA_TEXT(CONTACT_LABEL_WORK_MOBILE, "work_mobile")
// Date and time of statistics, call records and diagnostics.
LINKORA_TEXT(DATE_FORMAT, "yyyy-MM-ddThh:mm:ss.zzz")

// Removes number decoration: "(", ")", white space, "-", ",", ".", "/" and
// "\". The range-free spelling keeps PCRE from reading "\s-," as a range;
// Unicode properties make \s match every space character, not only ASCII.
inline const QRegularExpression &PHONE_NUMBER_CLEANING_REGEXP()
{
    static const QRegularExpression re(QStringLiteral("[()\\s\\-,./\\\\]"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

LINKORA_TEXT(HOME_COUNTRY_CODE, "39")
// Reasons a chat connection ended.
LINKORA_TEXT(DISCONNECT_USER_REQUEST, "UserRequest")
LINKORA_TEXT(DISCONNECT_KEEPALIVE_TIMEOUT, "KeepAliveReplyTimeout")
LINKORA_TEXT(DISCONNECT_SERVER_REFUSED, "ServerRefused")
LINKORA_TEXT(DEFAULT_SIP_TRANSPORT, "UDP")
// Searched for case-insensitively.
LINKORA_TEXT(ANONYMOUS_MARKER, "anonymous")
LINKORA_TEXT(ANONYMOUS_NUMBER, "anonymous")
LINKORA_TEXT(ANONYMOUS_NAME, "Anonymous")
LINKORA_TEXT(UNKNOWN_NAME, "Unknown")
LINKORA_TEXT(REMOTE_TYPE_EXTERNAL, "external")
LINKORA_TEXT(QUEUE_MEMBERSHIP_STATIC, "static")
LINKORA_TEXT(QUEUE_MEMBERSHIP_DYNAMIC, "dynamic")
// Desk-phone key names.
LINKORA_TEXT(KEY_OK, "OK")
LINKORA_TEXT(KEY_ENTER, "ENTER")
LINKORA_TEXT(KEY_MUTE, "MUTE")
LINKORA_TEXT(KEY_X, "X")
LINKORA_TEXT(KEY_CANCEL, "CANCEL")
LINKORA_TEXT(KEY_ANSWER, "ANSWER")
LINKORA_TEXT(KEY_CALLEND, "CALLEND")
LINKORA_TEXT(KEY_ONHOOK, "ONHOOK")
LINKORA_TEXT(KEY_OFFHOOK, "OFFHOOK")
LINKORA_TEXT(KEY_REDIAL, "REDIAL")
LINKORA_TEXT(KEY_DND_ON, "DNDOn")
LINKORA_TEXT(KEY_DND_OFF, "DNDOff")
LINKORA_TEXT(KEY_REC, "REC")
LINKORA_TEXT(KEY_SPEAKER, "SPEAKER")
LINKORA_TEXT(KEY_HEADSET, "HEADSET")
LINKORA_TEXT(KEY_TRANSFER, "TRANSFER")
LINKORA_TEXT(KEY_HOLD, "HOLD")
LINKORA_TEXT(KEY_0, "0")
LINKORA_TEXT(KEY_1, "1")
LINKORA_TEXT(KEY_2, "2")
LINKORA_TEXT(KEY_3, "3")
LINKORA_TEXT(KEY_4, "4")
LINKORA_TEXT(KEY_5, "5")
LINKORA_TEXT(KEY_6, "6")
LINKORA_TEXT(KEY_7, "7")
LINKORA_TEXT(KEY_8, "8")
LINKORA_TEXT(KEY_9, "9")
LINKORA_TEXT(KEY_POUND, "POUND")
LINKORA_TEXT(KEY_STAR, "STAR")
LINKORA_TEXT(RESULT_KO, "KO")
// Database drivers, in driver-index order.
LINKORA_TEXT(DB_DRIVER_SQLITE, "QSQLITE")
LINKORA_TEXT(DB_DRIVER_PSQL, "QPSQL")
LINKORA_TEXT(DB_DRIVER_MYSQL, "QMYSQL")

} // namespace ZCONST

// Protocol names, read by the library only. One namespace per message
// family; a text that several families use is repeated in each.
namespace ZXML
{

// Envelope time stamp (HH and hh both give 00-23: there is no AM/PM marker).
LINKORA_TEXT(DATE_FORMAT_ENVELOPE, "yyyy-MM-ddTHH:mm:ss.zzz")
LINKORA_TEXT(DATE_FORMAT, "yyyy-MM-ddThh:mm:ss.zzz")

namespace Envelope
{
LINKORA_TAG(ZCTI)
LINKORA_TAG(Request)
LINKORA_TAG(Response)
LINKORA_TAG(API)
LINKORA_TAG(Info)
LINKORA_TAG(Error)
LINKORA_TAG(Reason)
LINKORA_TAG(OriginalMessage)
LINKORA_TAG(UUID)
LINKORA_TAG(Timestamp)
LINKORA_TAG(RequestFailed)
} // namespace Envelope

namespace Login
{
LINKORA_TAG(User)
LINKORA_TAG(PWD)
LINKORA_TAG(Domain)
LINKORA_TAG(Capabilities)
LINKORA_TAG(MinAPI)
LINKORA_TAG(Exten)
LINKORA_TAG(ExitCode)
LINKORA_TAG(Reason)
LINKORA_TAG(CcRole)
LINKORA_TAG(Features)
LINKORA_TAG(UserUuid)
LINKORA_TAG(MobileNumber)
LINKORA_TAG(ChatID)
LINKORA_TAG(FirstName)
LINKORA_TAG(LastName)
LINKORA_TAG(SeenIpAddress)
LINKORA_TAG(ChatPort)
LINKORA_TAG(LoginMessage)
LINKORA_TAG(ZeltronaFirmwareVersion)
LINKORA_TAG(ZeltronaSerialNumber)
LINKORA_TAG(ZeltronaPartNumber)
LINKORA_TAG(OSType)
LINKORA_TAG(OSVersion)
LINKORA_TAG(SwType)
LINKORA_TAG(SwVersion)
LINKORA_TAG(Options)
LINKORA_TAG(SipPhoneRequested)
} // namespace Login

// Service dial codes. Four names differ from the dial-code enum texts.
namespace Services
{
LINKORA_TAG(Services)
LINKORA_TAG(NumberingPlan)
LINKORA_TAG(echo)
LINKORA_TAG(voicemail)
LINKORA_TAG(pickUp)
LINKORA_TAG(directPickUp)
LINKORA_TAG(conference)
LINKORA_TAG(speedDial)
LINKORA_TAG(speedDialPers)
LINKORA_TAG(parkcode)
LINKORA_TAG(parkFirstSlot)
LINKORA_TAG(parkLastSlot)
LINKORA_TAG(electLock)
LINKORA_TAG(electUnlock)
LINKORA_TAG(ufwdSet)
LINKORA_TAG(ufwdUnset)
LINKORA_TAG(superDirectPickup)
LINKORA_TAG(superGroupPickup)
LINKORA_TAG(forkMobileEnable)
LINKORA_TAG(forkMobileDisable)
LINKORA_TAG(spy)
LINKORA_TAG(outboundPrefix)
LINKORA_TAG(InCall)
LINKORA_TAG(atXfer)
LINKORA_TAG(atXferCancel)
LINKORA_TAG(atXferShuttle)
LINKORA_TAG(atXfer3Conf)
LINKORA_TAG(blindXfer)
LINKORA_TAG(fastTransfer)
LINKORA_TAG(parking)
LINKORA_TAG(recording)
LINKORA_TAG(cancel)
} // namespace Services

namespace CdrRequest
{
LINKORA_TAG(StartDate)
LINKORA_TAG(EndDate)
LINKORA_TAG(LastEntryUid)
} // namespace CdrRequest

namespace Cdr
{
LINKORA_TAG(CallList)
LINKORA_TAG(Call)
LINKORA_TAG(Caller)
LINKORA_TAG(CallerName)
LINKORA_TAG(Called)
LINKORA_TAG(CalledName)
LINKORA_TAG(Date)
LINKORA_TAG(Duration)
LINKORA_TAG(Direction)
LINKORA_TAG(Status)
LINKORA_TAG(EntryUid)
LINKORA_TAG(CallAttributes)
} // namespace Cdr

namespace ExtenList
{
LINKORA_TAG(ExtenList)
LINKORA_TAG(User)
LINKORA_TAG(First)
LINKORA_TAG(Last)
LINKORA_TAG(Exten)
LINKORA_TAG(ExtenStatus)
LINKORA_TAG(CtiLogged)
LINKORA_TAG(QPaused)
LINKORA_TAG(BlfContext)
LINKORA_TAG(BlfStatus)
LINKORA_TAG(Contact)
LINKORA_TAG(Type)
LINKORA_TAG(Value)
LINKORA_TAG(Company)
LINKORA_TAG(Unit)
LINKORA_TAG(ContactUuid)
} // namespace ExtenList

namespace PhoneBook
{
LINKORA_TAG(PhoneBookList)
LINKORA_TAG(PhoneBook)
LINKORA_TAG(PhoneBookFolder)
LINKORA_TAG(UserContact)
LINKORA_TAG(User)
LINKORA_TAG(Owner)
LINKORA_TAG(First)
LINKORA_TAG(Last)
LINKORA_TAG(Contacts)
LINKORA_TAG(Contact)
LINKORA_TAG(Type)
LINKORA_TAG(Value)
LINKORA_TAG(Company)
LINKORA_TAG(Unit)
LINKORA_TAG(ContactUuid)
} // namespace PhoneBook

// Other users' identities.
namespace PeerList
{
LINKORA_TAG(PeerList)
LINKORA_TAG(Peer)
LINKORA_TAG(Name)
LINKORA_TAG(Type)
LINKORA_TAG(Exten)
} // namespace PeerList

// Own identities.
namespace PeerStatus
{
LINKORA_TAG(PeerStatusList)
LINKORA_TAG(Peer)
LINKORA_TAG(Name)
LINKORA_TAG(User)
LINKORA_TAG(PWD)
LINKORA_TAG(Type)
LINKORA_TAG(SipCodecs)
LINKORA_TAG(SipTos)
LINKORA_TAG(AudioTos)
LINKORA_TAG(VideoTos)
LINKORA_TAG(DtmfMode)
LINKORA_TAG(Device)
LINKORA_TAG(Brand)
LINKORA_TAG(Model)
LINKORA_TAG(MacAddress)
LINKORA_TAG(Note)
LINKORA_TAG(Status)
LINKORA_TAG(IP)
LINKORA_TAG(Port)
LINKORA_TAG(UA)
LINKORA_TAG(Codecs)
LINKORA_TAG(AppAccount)
} // namespace PeerStatus

namespace SendCommand
{
LINKORA_TAG(Command)
LINKORA_TAG(ParamList)
LINKORA_TAG(Param)
} // namespace SendCommand

namespace CommandResponse
{
LINKORA_TAG(RequestId)
LINKORA_TAG(Date)
LINKORA_TAG(Command)
LINKORA_TAG(IsFailed)
LINKORA_TAG(ExitCode)
LINKORA_TAG(Message)
} // namespace CommandResponse

namespace Diagnostic
{
LINKORA_TAG(MessageId)
LINKORA_TAG(TenantUuid)
LINKORA_TAG(LinkedId)
LINKORA_TAG(UniqueId)
LINKORA_TAG(Date)
LINKORA_TAG(Verbosity)
LINKORA_TAG(FieldList)
LINKORA_TAG(Field)
LINKORA_TAG(Message)
} // namespace Diagnostic

namespace C2C
{
LINKORA_TAG(ToNumber)
LINKORA_TAG(FromNumber)
LINKORA_TAG(NumberType)
LINKORA_TAG(C2cChannel)
LINKORA_TAG(Type)
} // namespace C2C

// Call control requests and call events.
namespace Call
{
LINKORA_TAG(LocalChannel)
LINKORA_TAG(RemoteChannel)
LINKORA_TAG(Remote)
LINKORA_TAG(RemoteName)
LINKORA_TAG(RemoteType)
LINKORA_TAG(To)
LINKORA_TAG(CalledNum)
LINKORA_TAG(Channel)
LINKORA_TAG(ToNumber)
LINKORA_TAG(channel1)
LINKORA_TAG(channel2)
LINKORA_TAG(parkedChannel)
LINKORA_TAG(parkingChannel)
LINKORA_TAG(LocalHangup)
LINKORA_TAG(LocalAnswer)
LINKORA_TAG(IsCallToService)
LINKORA_TAG(CallType)
LINKORA_TAG(IsC2c)
LINKORA_TAG(IsXferReturn)
LINKORA_TAG(Reason)
LINKORA_TAG(Queue)
LINKORA_TAG(QueueName)
LINKORA_TAG(Group)
LINKORA_TAG(GroupName)
LINKORA_TAG(Uid)
LINKORA_TAG(SipAccount)
} // namespace Call

// PBX service status.
namespace ServiceStatus
{
LINKORA_TAG(Id)
LINKORA_TAG(Type)
LINKORA_TAG(Value)
LINKORA_TAG(Status)
} // namespace ServiceStatus

namespace Tenants
{
LINKORA_TAG(TenantList)
LINKORA_TAG(Tenant)
LINKORA_TAG(TenantUuid)
LINKORA_TAG(Domain)
} // namespace Tenants

namespace Mailbox
{
LINKORA_TAG(Mailbox)
LINKORA_TAG(MailboxStatus)
LINKORA_TAG(Waiting)
LINKORA_TAG(NewMsgCount)
LINKORA_TAG(OldMsgCount)
LINKORA_TAG(UrgentMsgCount)
} // namespace Mailbox

namespace Voicemail
{
LINKORA_TAG(VoicemailMessageList)
LINKORA_TAG(VoicemailMessage)
LINKORA_TAG(Duration)
LINKORA_TAG(Date)
LINKORA_TAG(ID)
LINKORA_TAG(MsgID)
LINKORA_TAG(Filename)
LINKORA_TAG(Format)
LINKORA_TAG(Size)
LINKORA_TAG(Md5)
LINKORA_TAG(Data)
LINKORA_TAG(CallerName)
LINKORA_TAG(CallerNum)
LINKORA_TAG(isNew)
LINKORA_TAG(isUrgent)
LINKORA_TAG(OriginMailbox)
LINKORA_TAG(VoicemailMessageAudio)
LINKORA_TAG(MarkAs)
LINKORA_TAG(MsgType)
} // namespace Voicemail

// Access token.
namespace AuthToken
{
LINKORA_TAG(AuthToken)
LINKORA_TAG(Token)
LINKORA_TAG(ValidUntil)
} // namespace AuthToken

namespace Rebranding
{
LINKORA_TAG(RebrandingPack)
LINKORA_TAG(FileBinaryData)
LINKORA_TAG(Filename)
LINKORA_TAG(Format)
LINKORA_TAG(Md5)
LINKORA_TAG(Data)
LINKORA_TAG(Size)
LINKORA_TAG(LastMd5)
} // namespace Rebranding

// Push-notification token of the device.
namespace DeviceToken
{
LINKORA_TAG(Token)
LINKORA_TAG(DeviceUuid)
LINKORA_TAG(ServiceType)
} // namespace DeviceToken

// Contact-centre report.
namespace CCReport
{
LINKORA_TAG(CDRCallCenterReport)
LINKORA_TAG(Period)
LINKORA_TAG(StartDate)
LINKORA_TAG(EndDate)
LINKORA_TAG(AttendedThreshold)
LINKORA_TAG(LostThreshold)
LINKORA_TAG(Locale)
LINKORA_TAG(Data)
LINKORA_TAG(Md5)
} // namespace CCReport

namespace CtiConfig
{
LINKORA_TAG(CtiConfiguration)
LINKORA_TAG(ChatID)
LINKORA_TAG(ChatPort)
LINKORA_TAG(SipProtocol)
LINKORA_TAG(SipRegistrarIp)
LINKORA_TAG(SipRegistrarPort)
LINKORA_TAG(SipProxyIp)
LINKORA_TAG(SipProxyPort)
} // namespace CtiConfig

// Text message sent through the server.
namespace Sms
{
LINKORA_TAG(SmsDestination)
LINKORA_TAG(SmsText)
LINKORA_TAG(SmsRecipientName)
} // namespace Sms

namespace Ack
{
LINKORA_TAG(MsgAck)
LINKORA_TAG(AckUUID)
} // namespace Ack

namespace ChannelStatus
{
LINKORA_TAG(ChannelStatus)
LINKORA_TAG(Channel)
LINKORA_TAG(Number)
LINKORA_TAG(Name)
LINKORA_TAG(CallerID)
} // namespace ChannelStatus

namespace LocalInfo
{
LINKORA_TAG(OldLocalChannel)
LINKORA_TAG(NewLocalChannel)
} // namespace LocalInfo

namespace QueueStats
{
LINKORA_TAG(QueuesStatsList)
LINKORA_TAG(QueueStatus)
LINKORA_TAG(ID)
LINKORA_TAG(Name)
LINKORA_TAG(CurrentCalls)
LINKORA_TAG(LongestHoldTime)
LINKORA_TAG(OperatorList)
LINKORA_TAG(Operator)
LINKORA_TAG(Member)
LINKORA_TAG(DynamicMember)
LINKORA_TAG(Penalty)
LINKORA_TAG(LastServedCall)
LINKORA_TAG(LastCall)
LINKORA_TAG(LastPauseChange)
LINKORA_TAG(StatusAge)
LINKORA_TAG(Paused)
} // namespace QueueStats

namespace QueuePeriodic
{
LINKORA_TAG(QueuePeriodicStatsList)
LINKORA_TAG(Period)
LINKORA_TAG(QueuePeriodicStats)
LINKORA_TAG(Queue)
LINKORA_TAG(StartDate)
LINKORA_TAG(EndDate)
LINKORA_TAG(QueueId)
LINKORA_TAG(ServedCalls)
LINKORA_TAG(ServedAverageWaitingTime)
LINKORA_TAG(ServedAverageConversationTime)
LINKORA_TAG(MissedCalls)
LINKORA_TAG(MissedAverageWaitingTime)
} // namespace QueuePeriodic

namespace OperatorPeriodic
{
LINKORA_TAG(QueueOperatorPeriodicStatsList)
LINKORA_TAG(OperatorPeriodicStats)
LINKORA_TAG(Queue)
LINKORA_TAG(Operator)
LINKORA_TAG(Period)
LINKORA_TAG(StartDate)
LINKORA_TAG(EndDate)
LINKORA_TAG(QueueId)
LINKORA_TAG(ServedCalls)
LINKORA_TAG(ConversationTime)
LINKORA_TAG(LastServedCall)
} // namespace OperatorPeriodic

namespace QueueMember
{
LINKORA_TAG(Queue)
LINKORA_TAG(Operator)
LINKORA_TAG(Penalty)
LINKORA_TAG(Membership)
LINKORA_TAG(Paused)
} // namespace QueueMember

namespace QueueEvent
{
LINKORA_TAG(Queue)
LINKORA_TAG(EventType)
LINKORA_TAG(Uid)
LINKORA_TAG(CallerId)
LINKORA_TAG(CallerChannel)
LINKORA_TAG(CurrentCalls)
LINKORA_TAG(LongestHoldTime)
LINKORA_TAG(Count)
LINKORA_TAG(MaxHoldTime)
} // namespace QueueEvent

// Redirect to another server.
namespace Redirect
{
LINKORA_TAG(ServerIp)
LINKORA_TAG(ServerPort)
} // namespace Redirect

// Top element of each request body.
namespace Req
{
LINKORA_TAG(GetPeerStatus)
LINKORA_TAG(GetExtenList)
LINKORA_TAG(GetExtenStatus)
LINKORA_TAG(GetPeerList)
LINKORA_TAG(GetCDR)
LINKORA_TAG(GetPhonebook)
LINKORA_TAG(AddPhoneBookContact)
LINKORA_TAG(UpdatePhoneBookContact)
LINKORA_TAG(DeletePhoneBookContact)
LINKORA_TAG(SendCommand)
LINKORA_TAG(C2C)
LINKORA_TAG(C2CTowardMobile)
LINKORA_TAG(KeepAlive)
LINKORA_TAG(Login)
LINKORA_TAG(Logoff)
LINKORA_TAG(UFWDSet)
LINKORA_TAG(UFWDDel)
LINKORA_TAG(ForkToMobileSet)
LINKORA_TAG(ForkToMobileUnset)
LINKORA_TAG(Hangup)
LINKORA_TAG(RedirectCall)
LINKORA_TAG(RedirectCallToMobile)
LINKORA_TAG(ParkCall)
LINKORA_TAG(BridgeChannels)
LINKORA_TAG(GetServiceStatus)
LINKORA_TAG(GetTenantList)
LINKORA_TAG(SubscribeTenantEvents)
LINKORA_TAG(GetVoicemailMsgList)
LINKORA_TAG(DeleteVoicemailMsg)
LINKORA_TAG(MarkVoicemailMsg)
LINKORA_TAG(DownloadVoicemailMsg)
LINKORA_TAG(GetAuthToken)
LINKORA_TAG(GetMailboxStatus)
LINKORA_TAG(GetServicesCode)
LINKORA_TAG(GetChannelStatus)
LINKORA_TAG(GetCtiConfiguration)
LINKORA_TAG(SetNotificationServiceToken)
LINKORA_TAG(GetCDRCallCenterReport)
LINKORA_TAG(GetRebrandingPack)
LINKORA_TAG(SendSms)
} // namespace Req

// Elements by whose start tag the dispatcher recognises an inbound message.
namespace Msg
{
LINKORA_TAG(Login)
LINKORA_TAG(Authenticated)
LINKORA_TAG(LoggedOff)
LINKORA_TAG(RedirectConnection)
LINKORA_TAG(Phonebook)
LINKORA_TAG(ExtenList)
LINKORA_TAG(ExtenStatusList)
LINKORA_TAG(PeerStatusList)
LINKORA_TAG(PeerList)
LINKORA_TAG(CallList)
LINKORA_TAG(LoggerMessage)
LINKORA_TAG(CommandResponse)
LINKORA_TAG(AnsweredCall)
LINKORA_TAG(FinishedCall)
LINKORA_TAG(OriginateCall)
LINKORA_TAG(IncomingCall)
LINKORA_TAG(MissedCall)
LINKORA_TAG(ColpUpdate)
LINKORA_TAG(CallLocalInfoUpdate)
LINKORA_TAG(TransferCanceled)
LINKORA_TAG(InlineAtxferCanceled)
LINKORA_TAG(InlineAtxferStarted)
LINKORA_TAG(InlineAtxferCompleted)
LINKORA_TAG(C2cOriginate)
LINKORA_TAG(C2cFinished)
LINKORA_TAG(QueueMemberAdded)
LINKORA_TAG(QueueMemberRemoved)
LINKORA_TAG(QueueMemberPause)
LINKORA_TAG(ServiceStatusList)
LINKORA_TAG(ServiceStatus)
LINKORA_TAG(InCallServiceStatus)
LINKORA_TAG(RebrandingPackChanged)
LINKORA_TAG(QueueEvent)
LINKORA_TAG(TenantList)
LINKORA_TAG(Probe)
LINKORA_TAG(KAACK)
} // namespace Msg

} // namespace ZXML

#undef LINKORA_TAG
#undef LINKORA_TEXT
