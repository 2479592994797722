// Inbound dispatch: every complete message the framer cuts is taken apart
// here, in arrival order. A message's row is chosen by searching element
// names in a fixed order (a list before its entries), then only that row's
// parser runs, the caches and features are updated, the signal goes out and
// the message is acknowledged with the UUID its parser read.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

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
#include "InboundParsing.h"
#include "IncomingCallEventMsg.h"
#include "LinkoraFeatureTexts.h"
#include "LinkoraInboundRows.h"
#include "LinkoraSessionTexts.h"
#include "LoginRespMsg.h"
#include "MailboxStatusResMsg.h"
#include "MessageRedactor.h"
#include "MissedCallEventMsg.h"
#include "OriginateCallEventMsg.h"
#include "PBookRespMsg.h"
#include "Persistence.h"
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
#include "SimpleXmlParser.h"
#include "TenantsRespMsg.h"
#include "Tracewell.h"
#include "TransferCanceledCallEventMsg.h"
#include "TransferCompletedCallEventMsg.h"
#include "TransferStartedCallEventMsg.h"
#include "VoiceMailListResMsg.h"
#include "XmppClient.h"
#include "ZXmlMessage.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>
#include <QtCore/QVector>

#include <algorithm>
#include <array>
#include <iterator>

using namespace LinkoraSessionTexts;

namespace
{

// Log prefix shared by the row handlers, so their lines appear under the loop that runs them.
const char kSig[] = "void Linkora::handleServerMessages()";
// Service type whose value is the mobile number reported by sigExtenMobileNumberRcvd.
const char kForkToMobile[] = "forktomobile";
// BuddyIdentities entries of any other type are skipped.
const char kSipPeerType[] = "SIP";
// Used when the configuration leaves the chat port at 0.
const quint16 kDefaultChatPort = 5222;
// 500 microseconds: the longest that waiting signals are held in a read once its first ones have
// gone out.
const qint64 kSignalHoldNs = 500 * 1000;
// The first signals of a read wait less. A read of a dozen events takes a
// few hundred microseconds, and the server may be waiting for their
// acknowledgements to send more: held to the end of the read, the two sides
// take turns instead of working at once. Later in a long read the server has
// work, and each write of acknowledgements costs.
const qint64 kFirstSignalHoldNs = 100 * 1000;

// The queue messages name operators by identity; the extension is looked up.
template<typename Member>
void fillOperatorExten(Member &member, const QMap<QString, QString> &identityToExten)
{
    // An identity missing from the table gives an empty name, so the result depends on an identity
    // list having arrived before.
    member.operatorName = identityToExten.value(member.operatorNum);
}

// Works on its own copy, because the handlers see the parsed message as const.
QueueMember withExten(QueueMember member, const QMap<QString, QString> &identityToExten)
{
    fillOperatorExten(member, identityToExten);
    return member;
}

// What the server does not know about an extension (chat presence and
// identity names) stays as the library has it.
void keepLocalFields(BuddyStatus &received, const BuddyStatus &current)
{
    // Used by both status rows before they store what the server sent. Without it, each status
    // update would wipe the chat presence and the identity names.
    received.presence = current.presence;
    received.presenceMsg = current.presenceMsg;
    received.extraInfo = current.extraInfo;
}

// The common steps of a row that tests validity: a valid reply goes to
// `onValid`, an invalid one is only logged; the UUID its parser read is
// acknowledged either way. Every queue row tests validity: a rejected
// message is dropped, never emitted as an empty value.
template<typename Reply, typename OnValid>
QString
whenValid(Logger *logger, const Reply &reply, const char *invalidLine, OnValid onValid, int priority = TRWL::PRIO_INFO)
{
    // An invalid message leaves every cache as it was, since only `onValid` changes anything.
    if (reply.valid)
        onValid(reply);
    else if (logger)
        *logger << priority << invalidLine << TRWL::endl;
    return reply.uuid;
}

} // namespace

// The handler of each row. Each returns the UUID to acknowledge, empty for
// none, and sets `stop` when the messages still queued must wait.
#define LINKORA_INBOUND(row)                                                                                           \
    template<>                                                                                                         \
    QString Linkora::onInbound<InboundRow::row>([[maybe_unused]] const QString &message, [[maybe_unused]] bool &stop)

// Stops the loop whether the login succeeds or fails; messages still in the parser wait for a
// later run. The UUID is empty because onLoginResponse() sends the acknowledgement itself.
LINKORA_INBOUND(Login)
{
    onLoginResponse(message);
    stop = true;
    return QString();
}

// Borrows the login reply's parser just for the reason text and does not test validity. Nothing is
// acknowledged, as the socket is gone by then.
LINKORA_INBOUND(LoggedOff)
{
    // Always a disconnection, with whatever reason the message carries.
    const LoginRespMsg reply = LoginRespMsg::parseMessage(message);
    log(TRWL::PRIO_INFO) << kSig << QLatin1String(loggedOffReason) + reply.reason << TRWL::endl;
    disconnectFromServer(reply.reason);
    stop = true;
    return QString();
}

LINKORA_INBOUND(Redirect)
{
    const RedirectConnectionRespMsg reply = RedirectConnectionRespMsg::parseMessage(message);
    redirectTo(reply.serverIp, reply.serverPort);
    // Disconnected means that redirectTo() refused the target. If it was followed, the state is
    // Connecting and initSslSocket() has emptied the parser, so the loop finds nothing of the old
    // stream.
    stop = m_connectionState == Disconnected;
    return reply.uuid;
}

// Replaces the identities of the user's own extension and leaves those of other extensions in the
// shared maps.
LINKORA_INBOUND(Identities)
{
    const IdentitiesRespMsg reply = IdentitiesRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << kSig << invalidIdentityList << TRWL::endl;
        return reply.uuid;
    }
    m_extenToIdentities.remove(m_exten);
    // m_identities still holds the previous list here, which is how names the server no longer
    // reports are found and removed. It may be overwritten only after this loop.
    for (const IdentityEntry &identity : qAsConst(m_identities))
        m_identityToExten.remove(identity.name);
    for (const IdentityEntry &identity : reply.peerStatusList) {
        m_identityToExten[identity.name] = m_exten;
        m_extenToIdentities[m_exten].append(identity.name);
    }
    m_identities = reply.peerStatusList;
    m_signalQueue->emitSignal(&Linkora::sigIdentitiesChanged, m_identities);
    return reply.uuid;
}

// Rebuilds both identity maps for all extensions, then copies the names into the status table, so
// the host gets them with each status.
LINKORA_INBOUND(BuddyIdentities)
{
    const BuddyIdentitiesRespMsg reply = BuddyIdentitiesRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << kSig << invalidBuddyIdentityList << TRWL::endl;
        return reply.uuid;
    }
    // Cleared only after the validity test, so a bad reply does not lose the names already known.
    m_identityToExten.clear();
    m_extenToIdentities.clear();
    for (const BuddyIdentityEntry &peer : reply.peerList) {
        // An entry without a name cannot serve as a key; one of another type is not used for the
        // lookup.
        if (peer.name.isEmpty() || peer.type != QLatin1String(kSipPeerType))
            continue;
        m_identityToExten[peer.name] = peer.exten;
        m_extenToIdentities[peer.exten].append(peer.name);
    }
    for (auto it = m_extenToIdentities.cbegin(); it != m_extenToIdentities.cend(); ++it) {
        auto status = m_extenStatus.find(it.key());
        // Identities may arrive before any status of their extension. An entry is then created
        // with only the extension set, so the names are not lost.
        if (status == m_extenStatus.end()) {
            BuddyStatus fresh;
            fresh.exten = it.key();
            status = m_extenStatus.insert(it.key(), fresh);
        }
        // Replaces the names, so that a repeated list does not add them twice.
        status->extraInfo = it.value();
    }
    m_signalQueue->emitSignal(&Linkora::sigExtenStatusMapChanged, m_extenStatus);
    return reply.uuid;
}

// Updates single entries of the user's own identities, matched by name. A name not in m_identities
// is ignored: new identities enter through the full list only.
LINKORA_INBOUND(Identity)
{
    const IdentitiesRespMsg reply = IdentitiesRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << kSig << invalidIdentity << TRWL::endl;
        return reply.uuid;
    }
    // More than one entry is unusual but still handled: the loop below takes them all.
    if (reply.peerStatusList.size() >= 2)
        log(TRWL::PRIO_WARNING) << identityMoreEntries << TRWL::endl;
    bool changed = false;
    for (const IdentityEntry &received : reply.peerStatusList) {
        for (IdentityEntry &own : m_identities) {
            if (own.name == received.name) {
                own = received;
                changed = true;
                break;
            }
        }
    }
    // One signal after all entries, and none when no name matched, so the host sees only real
    // changes.
    if (changed)
        m_signalQueue->emitSignal(&Linkora::sigIdentitiesChanged, m_identities);
    return reply.uuid;
}

LINKORA_INBOUND(PhoneBooks)
{
    // Cleared before the parse, so that an invalid reply ends the wait for a phone book as well.
    m_phoneBookPending = false;
    const PBookRespMsg reply = PBookRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << kSig << invalidGeneralPhoneBook << TRWL::endl;
        return reply.uuid;
    }
    log(TRWL::PRIO_INFO) << validPhoneBook << TRWL::endl;
    m_phoneBooks = reply.phoneBookList;
    // Set before updateContactsBook() runs, so that this part already counts as received.
    m_receivedPhoneBookFlags |= LINKORA::PB_TYPE_ZELTRONA;
    const QStringList ownExten{m_exten};
    // The user's own extension is taken out of each book, just as the extension list leaves it out
    // below.
    for (PhoneBook &book : m_phoneBooks)
        book.entries = removeEntriesWithExten(book.entries, ownExten);
    updateContactsBook();
    return reply.uuid;
}

// Takes in the extension list and derives three things from it: the extension phone book, the chat
// id maps and the first presence of each extension. It is also the point at which the chat
// connection is opened.
LINKORA_INBOUND(ExtenList)
{
    const BuddiesRespMsg reply = BuddiesRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << invalidExtenPhoneBook << TRWL::endl;
        return reply.uuid;
    }
    log(TRWL::PRIO_INFO) << validExtenPhoneBook << TRWL::endl;
    setExtenList(reply.extenList);
    m_receivedPhoneBookFlags |= LINKORA::PB_TYPE_EXTEN;
    // Built from m_extenList, so setExtenList() has to run first. The user's own extension is
    // passed along to be left out.
    m_extenPhoneBook = buddyListToPhoneBook(m_extenList, QStringList{m_exten});
    updateContactsBook();
    // Rebuilt in full, so that a chat id that was moved or removed no longer points to its old
    // extension.
    m_chatIdToExten.clear();
    m_extenToChatId.clear();
    for (const BuddyEntry &entry : qAsConst(m_extenList)) {
        // Statuses and this list may come in either order. An extension already known keeps its
        // status; an unknown one gets an entry with just its number.
        auto status = m_extenStatus.find(entry.exten);
        const bool known = status != m_extenStatus.end();
        if (!known) {
            BuddyStatus fresh;
            fresh.exten = entry.exten;
            status = m_extenStatus.insert(entry.exten, fresh);
        }
        // With a chat id, a new extension starts as offline until the chat reports otherwise,
        // while a known one keeps its presence. Without a chat id there can be no presence, so an
        // older value is removed.
        if (!entry.chatId.isEmpty()) {
            m_chatIdToExten[entry.chatId] = entry.exten;
            m_extenToChatId[entry.exten] = entry.chatId;
            if (!known)
                status->presence = LINKORA::PRESENCE_OFFLINE;
        } else {
            status->presence = LINKORA::PRESENCE_NONE;
            status->presenceMsg.clear();
        }
    }
    // Only contacts of the extension list get their subscriptions accepted.
    if (m_xmppClient)
        m_xmppClient->setKnownChatIds(m_chatIdToExten.keys());
    // Done after the known chat ids are set, so that subscription requests arriving on the new
    // connection meet the current list. A running chat connection is not restarted when the list
    // comes again.
    if (m_xmppClient && !m_xmppClient->isConnected()) {
        m_xmppClient->connectToServer(m_chatId,
                                      m_password,
                                      m_serverAddress,
                                      m_chatPort == 0 ? kDefaultChatPort : m_chatPort,
                                      QString());
    }
    return reply.uuid;
}

// Replaces the whole status table: extensions missing from the reply drop out, and those that stay
// keep their local chat fields.
LINKORA_INBOUND(ExtenStatusList)
{
    const ExtenStatusRespMsg reply = ExtenStatusRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << invalidExtenStatus << TRWL::endl;
        return reply.uuid;
    }
    BuddyStatusMap statuses = reply.extenStatusList;
    // Works on a copy while m_extenStatus still holds the old values to merge from, so the table
    // is replaced only after this loop.
    for (auto it = statuses.begin(); it != statuses.end(); ++it) {
        const auto current = m_extenStatus.constFind(it.key());
        if (current != m_extenStatus.cend())
            keepLocalFields(it.value(), current.value());
    }
    if (m_xmppClient && m_xmppClient->isConnected())
        m_xmppClient->requestContactsPresence();
    m_extenStatus = statuses;
    m_signalQueue->emitSignal(&Linkora::sigExtenStatusMapChanged, m_extenStatus);
    return reply.uuid;
}

// Updates single extensions in place and sends one signal for each, while the list row sends the
// whole map once.
LINKORA_INBOUND(ExtenStatus)
{
    const ExtenStatusRespMsg reply = ExtenStatusRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << invalidExtenStatus << TRWL::endl;
        return reply.uuid;
    }
    if (reply.extenStatusList.size() >= 2)
        log(TRWL::PRIO_WARNING) << extenStatusMoreEntries << TRWL::endl;
    for (auto it = reply.extenStatusList.cbegin(); it != reply.extenStatusList.cend(); ++it) {
        BuddyStatus received = it.value();
        // value() gives a default status for an extension not seen before, so its local fields
        // start out empty.
        keepLocalFields(received, m_extenStatus.value(it.key()));
        m_extenStatus[it.key()] = received;
        m_signalQueue->emitSignal(&Linkora::sigExtenStatusChanged, received);
    }
    return reply.uuid;
}

LINKORA_INBOUND(Cdr)
{
    log(TRWL::PRIO_DETAIL) << cdrReceived << TRWL::endl;
    CdrRespMsg reply = CdrRespMsg::parseMessage(message);
    log(TRWL::PRIO_DETAIL) << QLatin1String(validCdrReceived) + QString::number(reply.cdr.size())
            + QLatin1String(validCdrEntries)
                           << TRWL::endl;
    // The type is set from the user's own extension before saving, so the stored records already
    // carry it.
    for (CdrEntry &record : reply.cdr)
        record.setCallType(m_exten);
    // With a database the host gets the whole stored history, of which this reply may be a small
    // part. Without one, it gets just the records of this reply.
    if (m_persistence) {
        log(TRWL::PRIO_DETAIL) << persistingCdr << TRWL::endl;
        m_persistence->saveCdr(reply.cdr);
        m_signalQueue->emitSignal(&Linkora::sigCdrChanged, m_persistence->getCdr());
    } else {
        log(TRWL::PRIO_DETAIL) << emittingUnpersistedCdr << TRWL::endl;
        m_signalQueue->emitSignal(&Linkora::sigCdrChanged, reply.cdr);
    }
    return reply.uuid;
}

LINKORA_INBOUND(CommandResponse)
{
    // The response goes straight to the host; nothing of it is cached.
    return whenValid(m_logger,
                     SendCommandRespMsg::parseMessage(message),
                     "Invalid command response received",
                     [this](const SendCommandRespMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigServerCommandResponse, m.srvCommandResponse);
                     });
}

LINKORA_INBOUND(Diagnostic)
{
    return whenValid(m_logger,
                     DiagnosticRespMsg::parseMessage(message),
                     "Invalid diagnostic msg received",
                     [this](const DiagnosticRespMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigDiagnosticMessageReceived, m.diagnosticMessage);
                     });
}

LINKORA_INBOUND(Tenants)
{
    return whenValid(m_logger,
                     TenantsRespMsg::parseMessage(message),
                     "Invalid tenant list msg received",
                     [this](const TenantsRespMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigTenantListReceived, m.tenantMap);
                     });
}

// The banner carries nothing to acknowledge. While connecting, handling it sets the API version
// and triggers the login.
LINKORA_INBOUND(Banner)
{
    handleApiBanner(message);
    return QString();
}

// An invalid report is signalled too, unlike in most rows, because the host has asked for it and
// would otherwise wait without an answer.
LINKORA_INBOUND(CCReport)
{
    const CCReportRespMsg reply = CCReportRespMsg::parseMessage(message);
    if (reply.valid) {
        m_signalQueue->emitSignal(&Linkora::sigCCReportSucceded, reply.report);
    } else {
        log(TRWL::PRIO_INFO) << invalidCCReport << TRWL::endl;
        m_signalQueue->emitSignal(&Linkora::sigCCReportFailure, QLatin1String(ccReportFailed));
    }
    return reply.uuid;
}

// Sent on without a validity test, so the host receives whatever the parser made of the message.
LINKORA_INBOUND(ChannelStatus)
{
    const ChannelStatusRespMsg reply = ChannelStatusRespMsg::parseMessage(message);
    m_signalQueue->emitSignal(&Linkora::sigChannelStatusReceived, reply.channelStatus);
    return reply.uuid;
}

LINKORA_INBOUND(CtiConfiguration)
{
    const CtiConfigurationRespMsg reply = CtiConfigurationRespMsg::parseMessage(message);
    // From API 5.3 this is where the chat settings arrive; older servers send them in the login
    // reply.
    onChatConfigReceived(reply.chatConfiguration);
    const SipConfiguration &sip = reply.sipConfiguration;
    {
        // The lock covers only the copy and is released before the signal goes out, so a slot that
        // reads the settings does not meet a mutex still held here.
        QMutexLocker lock(&m_stateMutex);
        m_sipSettings = sip;
    }
    log(TRWL::PRIO_INFO) << validCtiConfiguration
                         << QLatin1String(sipRegistrar) + sip.registrarIp + QLatin1Char(':')
            + QString::number(sip.registrarPort)
                         << QLatin1String(sipProxy) + sip.proxyIp + QLatin1Char(':') + QString::number(sip.proxyPort)
                         << TRWL::endl;
    m_signalQueue->emitSignal(&Linkora::sigSipSettingsReceived, sip);
    return reply.uuid;
}

// The call events go to the call tracking with the event they carry.
LINKORA_INBOUND(IncomingCall)
{
    // A rejected event does not reach the call tracking, so the tracked calls stay as they were.
    return whenValid(m_logger,
                     IncomingCallEventMsg::parseMessage(message),
                     "Invalid incoming call msg received",
                     [this](const IncomingCallEventMsg &m) {
                         onIncomingCall(m.event);
                     });
}

LINKORA_INBOUND(AnsweredCall)
{
    return whenValid(m_logger,
                     AnsweredCallEventMsg::parseMessage(message),
                     "Invalid answered call msg received",
                     [this](const AnsweredCallEventMsg &m) {
                         onAnsweredCall(m.event);
                     });
}

LINKORA_INBOUND(FinishedCall)
{
    return whenValid(m_logger,
                     FinishedCallEventMsg::parseMessage(message),
                     "Invalid finished call msg received",
                     [this](const FinishedCallEventMsg &m) {
                         onFinishedCall(m.event);
                     });
}

LINKORA_INBOUND(OriginateCall)
{
    return whenValid(m_logger,
                     OriginateCallEventMsg::parseMessage(message),
                     "Invalid originate call msg received",
                     [this](const OriginateCallEventMsg &m) {
                         onOriginateCall(m.event);
                     });
}

LINKORA_INBOUND(MissedCall)
{
    return whenValid(m_logger,
                     MissedCallEventMsg::parseMessage(message),
                     "Invalid missed call msg received",
                     [this](const MissedCallEventMsg &m) {
                         onMissedCall(m.event);
                     });
}

LINKORA_INBOUND(ColpUpdate)
{
    return whenValid(m_logger,
                     ColpUpdateEventMsg::parseMessage(message),
                     "Invalid COLP update call msg received",
                     [this](const ColpUpdateEventMsg &m) {
                         onColpUpdate(m.event);
                     });
}

LINKORA_INBOUND(LocalInfoUpdate)
{
    return whenValid(m_logger,
                     CallLocalInfoUpdateEventMsg::parseMessage(message),
                     "Invalid CallLocalInfo update call msg received",
                     [this](const CallLocalInfoUpdateEventMsg &m) {
                         onCallLocalInfoUpdate(m.event);
                     });
}

LINKORA_INBOUND(TransferCanceled)
{
    // The event goes to the call tracking in every mode, unlike the two other transfer rows.
    return whenValid(
        m_logger,
        TransferCanceledCallEventMsg::parseMessage(message),
        "Invalid TransferCanceled call msg received",
        [this](const TransferCanceledCallEventMsg &m) {
            onCallTransferCanceled(m.event);
        },
        TRWL::PRIO_WARNING);
}

// Only the mobile client is told of transfers; the call table is untouched.
LINKORA_INBOUND(TransferStarted)
{
    // In other modes the event is still parsed and acknowledged, but no signal follows.
    const bool mobile = isInMobileAppMode();
    return whenValid(
        m_logger,
        TransferStartedCallEventMsg::parseMessage(message),
        "Invalid TransferStarted call msg received",
        [this, mobile](const TransferStartedCallEventMsg &m) {
            if (mobile)
                m_signalQueue->emitSignal(&Linkora::sigCallTransferStarted, m.event);
        },
        TRWL::PRIO_SEVERE);
}

LINKORA_INBOUND(TransferCompleted)
{
    const bool mobile = isInMobileAppMode();
    return whenValid(
        m_logger,
        TransferCompletedCallEventMsg::parseMessage(message),
        "Invalid TransferCompleted call msg received",
        [this, mobile](const TransferCompletedCallEventMsg &m) {
            if (mobile)
                m_signalQueue->emitSignal(&Linkora::sigCallTransferCompleted, m.event);
        },
        TRWL::PRIO_SEVERE);
}

// A full list, so a service that is missing also means something, which is why the mobile number
// is treated differently here than in the single status.
LINKORA_INBOUND(ServiceStatusList)
{
    const ServiceStatusRespMsg reply = ServiceStatusRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << invalidServiceStatusList << TRWL::endl;
        return reply.uuid;
    }
    const ServiceStatusList &list = reply.serviceStatusList;
    const auto fork = std::find_if(list.cbegin(), list.cend(), [](const ServiceStatus &s) {
        return s.type == QLatin1String(kForkToMobile);
    });
    // No fork entry means that no mobile number is set, and the host is told so with an empty one.
    // An entry with an empty value sends no number signal at all.
    if (fork == list.cend())
        m_signalQueue->emitSignal(&Linkora::sigExtenMobileNumberRcvd, QString());
    else if (!fork->value.isEmpty())
        m_signalQueue->emitSignal(&Linkora::sigExtenMobileNumberRcvd, fork->value);
    m_signalQueue->emitSignal(&Linkora::sigServiceStatusChanged, list);
    return reply.uuid;
}

// A partial update: a missing fork entry says nothing about the number, so no empty number is sent
// from here.
LINKORA_INBOUND(ServiceStatus)
{
    const ServiceStatusRespMsg reply = ServiceStatusRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << invalidServiceStatus << TRWL::endl;
        return reply.uuid;
    }
    const ServiceStatusList &list = reply.serviceStatusList;
    // first() must not be called on an empty list, and an empty update would tell the host
    // nothing.
    if (list.isEmpty())
        return reply.uuid;
    // Only the first entry is looked at for the mobile number, while the signal below passes on
    // the whole list.
    const ServiceStatus &first = list.first();
    if (first.type == QLatin1String(kForkToMobile) && !first.value.isEmpty())
        m_signalQueue->emitSignal(&Linkora::sigExtenMobileNumberRcvd, first.value);
    m_signalQueue->emitSignal(&Linkora::sigServiceStatusChanged, list);
    return reply.uuid;
}

LINKORA_INBOUND(InCallServiceStatus)
{
    return whenValid(m_logger,
                     InCallServiceStatusEventMsg::parseMessage(message),
                     "Invalid incall service status msg received",
                     [this](const InCallServiceStatusEventMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigInCallServiceStatusReceived, m.inCallServiceStatus);
                     });
}

LINKORA_INBOUND(QueueEvent)
{
    return whenValid(m_logger,
                     QueueEventMsg::parseMessage(message),
                     "Invalid queue event msg received",
                     [this](const QueueEventMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigQueueEvent, m.queueEvent);
                     });
}

// The server asks whether the client is still there. A keep-alive is the answer, so no
// acknowledgement is returned.
LINKORA_INBOUND(Probe)
{
    log(TRWL::PRIO_INFO) << kSig << probeReceived << TRWL::endl;
    sendKeepAlive();
    return QString();
}

// Stops the timer that waits for the server's answer. The same timer guards the login, where
// onLoginResponse() stops it.
LINKORA_INBOUND(KeepAliveAck)
{
    if (m_keepAliveAckTimer)
        m_keepAliveAckTimer->stop();
    log(TRWL::PRIO_TRACE) << kSig << keepAliveAckReceived << TRWL::endl;
    return QString();
}

LINKORA_INBOUND(VoicemailList)
{
    return whenValid(m_logger,
                     VoiceMailListResMsg::parseMessage(message),
                     "Invalid voicemail message list received",
                     [this](const VoiceMailListResMsg &m) {
                         onVoicemailListReceived(m.voicemailMessageList);
                     });
}

LINKORA_INBOUND(RebrandingChanged)
{
    // The message is only a notice, so just its header is read, for the UUID to acknowledge.
    RebrandingPackChangedEventMsg event;
    event.parseHeader(message);
    m_signalQueue->emitSignal(&Linkora::sigRebrandingPackageChanged);
    return event.uuid;
}

// Both outcomes must reach a handler, since each takes the oldest entry from m_downloaders.
// Skipping one would hand the next token to the wrong request.
LINKORA_INBOUND(AuthToken)
{
    const AuthTokenResMsg reply = AuthTokenResMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << invalidAuthToken << TRWL::endl;
        onAuthTokenError(reply.errorString);
    } else {
        onAuthTokenReceived(reply.token, reply.validUntil);
    }
    return reply.uuid;
}

LINKORA_INBOUND(MailboxStatus)
{
    return whenValid(m_logger,
                     MailboxStatusResMsg::parseMessage(message),
                     "Invalid mailbox status message received",
                     [this](const MailboxStatusResMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigMailboxStatusChanged, m.mailboxStatus);
                     });
}

LINKORA_INBOUND(ServiceCodes)
{
    return whenValid(m_logger,
                     ServiceListResMsg::parseMessage(message),
                     "Invalid service codes msg received",
                     [this](const ServiceListResMsg &m) {
                         {
                             // The inner block ends the lock before the signal, so that slots run
                             // without m_stateMutex held.
                             QMutexLocker lock(&m_stateMutex);
                             m_serviceDialCodes = m.servicesCodes;
                         }
                         m_signalQueue->emitSignal(&Linkora::sigServicesCodesReceived, m_serviceDialCodes);
                     });
}

// The statistics name operators by identity only, so each operator of each queue is completed from
// the identity map before the host sees it.
LINKORA_INBOUND(QueuesStats)
{
    return whenValid(m_logger,
                     QueueStatsListRespMsg::parseMessage(message),
                     "Invalid queues stats list msg received",
                     [this](const QueueStatsListRespMsg &m) {
                         // Copied because the parsed message is const and the entries are changed
                         // below.
                         QueueStatsList list = m.queueStatsList;
                         for (QueueStats &queue : list) {
                             for (QueueOperatorStats &op : queue.operatorList)
                                 fillOperatorExten(op, m_identityToExten);
                         }
                         m_signalQueue->emitSignal(&Linkora::sigAllQueuesStatsReceived, list);
                     });
}

LINKORA_INBOUND(QueuePeriodicStatsList)
{
    return whenValid(m_logger,
                     QueuePeriodicStatsListRespMsg::parseMessage(message),
                     "Invalid queue periodic stats list msg received",
                     [this](const QueuePeriodicStatsListRespMsg &m) {
                         // Sent on unchanged: this row looks up no operators.
                         m_signalQueue->emitSignal(&Linkora::sigAllQueuesPeriodicStatsReceived,
                                                   m.queuePeriodicStatsList);
                     });
}

LINKORA_INBOUND(QueuePeriodicStats)
{
    return whenValid(m_logger,
                     QueuePeriodicStatsRespMsg::parseMessage(message),
                     "Invalid queue periodic stats msg received",
                     [this](const QueuePeriodicStatsRespMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigQueuePeriodicStatsReceived, m.queuePeriodicStats);
                     });
}

LINKORA_INBOUND(OperatorPeriodicStatsList)
{
    return whenValid(m_logger,
                     QueueOperatorPeriodicStatsListRespMsg::parseMessage(message),
                     "Invalid queue operator periodic stats list msg received",
                     [this](const QueueOperatorPeriodicStatsListRespMsg &m) {
                         // A copy again, for filling in each operator's name from the identity
                         // map.
                         QueueOperatorPeriodicStatsList list = m.queueOperatorPeriodicStatsList;
                         for (QueueOperatorPeriodicStats &stats : list)
                             fillOperatorExten(stats, m_identityToExten);
                         m_signalQueue->emitSignal(&Linkora::sigAllQueueOperatorsPeriodicStatsReceived, list);
                     });
}

LINKORA_INBOUND(OperatorPeriodicStats)
{
    return whenValid(m_logger,
                     QueueOperatorPeriodicStatsRespMsg::parseMessage(message),
                     "Invalid queue operator periodic stats msg received",
                     [this](const QueueOperatorPeriodicStatsRespMsg &m) {
                         QueueOperatorPeriodicStats stats = m.queueOperatorPeriodicStats;
                         // The same lookup as in the list row, so the host gets equal data from a
                         // single update and from a full list.
                         fillOperatorExten(stats, m_identityToExten);
                         m_signalQueue->emitSignal(&Linkora::sigQueueOperatorPeriodicStatsReceived, stats);
                     });
}

LINKORA_INBOUND(QueueMemberAdded)
{
    // The name is looked up when the event arrives; an identity list that comes later does not
    // correct events already sent.
    return whenValid(m_logger,
                     QueueMemberAddedEventMsg::parseMessage(message),
                     "Invalid queue member added msg received",
                     [this](const QueueMemberAddedEventMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigQueueMemberAdded,
                                                   withExten(m.queueMember, m_identityToExten));
                     });
}

LINKORA_INBOUND(QueueMemberRemoved)
{
    return whenValid(m_logger,
                     QueueMemberRemovedEventMsg::parseMessage(message),
                     "Invalid queue member removed msg received",
                     [this](const QueueMemberRemovedEventMsg &m) {
                         m_signalQueue->emitSignal(&Linkora::sigQueueMemberRemoved,
                                                   withExten(m.queueMember, m_identityToExten));
                     });
}

LINKORA_INBOUND(QueueMemberPause)
{
    return whenValid(m_logger,
                     QueueMemberPausedEventMsg::parseMessage(message),
                     "Invalid queue member pause msg received",
                     [this](const QueueMemberPausedEventMsg &m) {
                         // The paused flag travels beside the member as its own argument, as the
                         // message holds it apart.
                         m_signalQueue->emitSignal(&Linkora::sigQueueMemberPauseChanged,
                                                   withExten(m.queueMember, m_identityToExten),
                                                   m.paused);
                     });
}

LINKORA_INBOUND(C2cOriginate)
{
    return whenValid(m_logger,
                     C2COriginateEventMsg::parseMessage(message),
                     "Invalid C2C originate event message received",
                     [this](const C2COriginateEventMsg &m) {
                         onC2cOriginateCall(m);
                     });
}

LINKORA_INBOUND(C2cFinished)
{
    return whenValid(m_logger,
                     C2CFinishedEventMsg::parseMessage(message),
                     "Invalid C2C finished event message received",
                     [this](const C2CFinishedEventMsg &m) {
                         onC2cFinishedCall(m);
                     });
}

LINKORA_INBOUND(PhoneEvent)
{
    // Passed on as raw text: parsing is left to handlePhoneEvent(), and no UUID is acknowledged.
    handlePhoneEvent(message);
    return QString();
}

// The server refuses a request and quotes it. The quote serves two ends: in redacted form for the
// log, and as the source of the UUID that tells which request failed.
LINKORA_INBOUND(Error)
{
    const QString reason = SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("Reason"), 0, QString());
    // The quoted request may be one that holds a password, such as a login, so it is redacted
    // before it reaches the log.
    const QString request = MessageRedactor::redact(
        SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("OriginalMessage"), 0, QString()));
    log(TRWL::PRIO_INFO) << kSig << errorMessageReason << reason << errorMessageRequest << request << TRWL::endl;
    // An SMS request learns its refusal from the notice that quotes it.
    const QString requestUuid = SimpleXmlParser::getDecodedTagValue(
        SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("OriginalMessage"), 0, QString()),
        QStringLiteral("UUID"),
        0,
        QString());
    // Reported as a failure, with a fixed text when the server gives no reason, so the host never
    // gets an empty explanation.
    onSmsReply(requestUuid, false, reason.isEmpty() ? QLatin1String(LinkoraFeatureTexts::smsRefusedNoReason) : reason);
    return QString();
}

// The server's acknowledgement of one of the client's requests.
LINKORA_INBOUND(MsgAck)
{
    // Success goes through the same function as a refusal in the Error row, so an SMS request is
    // settled in one place by its UUID.
    onSmsReply(SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("AckUUID"), 0, QString()), true, QString());
    return QString();
}

#undef LINKORA_INBOUND

// The table of the rows, built from their one list, in the order they are tried.
struct LinkoraInbound {
    // Each entry points to the handler specialised for its row, so those specialisations have to
    // stand above this table. Its order is also the priority: the earlier row wins when a message
    // fits several.
    static constexpr InboundRowEntry rows[] = {
#define LINKORA_INBOUND_ENTRY(row, match, name, other)                                                                 \
    {InboundRow::row, InboundMatch::match, {name, other}, &Linkora::onInbound<InboundRow::row>},
        LINKORA_INBOUND_ROWS(LINKORA_INBOUND_ENTRY)
#undef LINKORA_INBOUND_ENTRY
    };
};
// dispatchMessage() uses the row's number less one as the index, so row 1 is entry 0. A row
// missing from the list would shift every later row to the wrong handler.
static_assert(std::size(LinkoraInbound::rows) == std::size_t(InboundRow::Unhandled) - 1,
              "a row's place in the table is its number less one");

namespace
{

// Every searched text begins with "<", so a text occurs in a message exactly
// when some "<" there is followed by the row's name and by what the match
// asks for. One pass over the message's tags therefore finds the first row
// that trying the rows one after the other would find, without searching
// the whole text once or twice per row.
struct NameRows {
    // The bare element name, without brackets. Several rows can share a name, each asking for
    // another form of the tag.
    QString name;
    InboundRow startTag = InboundRow::Unhandled; // the first row that "<name>" satisfies
    InboundRow emptyTag = InboundRow::Unhandled; // ... "<name/>"
    InboundRow element = InboundRow::Unhandled; // ... "<name" followed by ">", "/" or a space
};

// Turns the row table into one entry per distinct name. Each entry keeps, for each form a tag can
// take, the first row that accepts it.
QVector<NameRows> compileNames()
{
    QVector<NameRows> names;
    auto entry = [&names](const QString &name) -> NameRows & {
        // A plain search is enough, because the table is short and this runs once. The returned
        // reference holds only until the next append, so callers use it at once.
        for (NameRows &known : names) {
            if (known.name == name)
                return known;
        }
        names.append(NameRows{name});
        return names.last();
    };
    auto first = [](InboundRow &slot, InboundRow row) {
        // Lower numbers are tried first, so the minimum is the row that would have won. Unhandled
        // is the starting value and gives way to any real row.
        slot = qMin(slot, row);
    };
    for (const InboundRowEntry &test : LinkoraInbound::rows) {
        for (const char *name : test.names) {
            // A row with a single name leaves its second one null.
            if (!name)
                continue;
            NameRows &rows = entry(QLatin1String(name));
            switch (test.match) {
            case InboundMatch::StartTag:
                first(rows.startTag, test.row);
                break;
            case InboundMatch::EmptyTag:
                first(rows.emptyTag, test.row);
                break;
            case InboundMatch::StartOrEmptyTag:
                // Fills both slots, as either form of the tag selects the row.
                first(rows.startTag, test.row);
                first(rows.emptyTag, test.row);
                break;
            case InboundMatch::Element:
                first(rows.element, test.row);
                break;
            }
        }
    }
    return names;
}

bool endsName(QChar c)
{
    // An opening bracket ends the name too, so the scan does not run on into the next tag.
    // classify() has no case for it, and such a tag selects nothing.
    return c == QLatin1Char('>') || c == QLatin1Char('/') || c == QLatin1Char('<') || c.isSpace();
}

// Finds the row of a message in one pass over its tags. Each opening tag offers the rows its name
// and form allow, and the lowest row number wins, wherever in the message the tag stands.
InboundRow classify(const QString &message)
{
    // Built on first use and never changed. The two tables below hold pointers and views into it,
    // so it must stay constant and be created before them.
    static const QVector<NameRows> names = compileNames();
    static const QHash<QStringView, const NameRows *> byName = [] {
        // The keys are views into the names, so a tag can be looked up straight from the message
        // without making a string of it.
        QHash<QStringView, const NameRows *> index;
        for (const NameRows &rows : names)
            index.insert(QStringView(rows.name), &rows);
        return index;
    }();
    // Bit n of the entry for a first character: some row's name of that
    // character is n long. Most tags of a message name no row: they are
    // passed over without hashing their names.
    static const std::array<quint64, 128> lengthsByFirst = [] {
        std::array<quint64, 128> lengths{};
        for (const NameRows &rows : names) {
            const ushort first = rows.name.front().unicode();
            // The limits keep the array index and the shift below in range: 128 first characters,
            // and lengths that fit the 64 bits of an entry.
            Q_ASSERT(first < 128 && rows.name.size() < 64);
            // A name of 5 characters sets bit 5, which adds 32 to the entry of its first letter.
            lengths[first] |= quint64(1) << rows.name.size();
        }
        return lengths;
    }();
    const QChar *text = message.constData();
    const int size = message.size();
    InboundRow best = InboundRow::Unhandled;
    const auto nextTag = [text, size](int from) {
        return InboundParsing::nextOpen(text, from, size);
    };
    // Ends early once the Login row is found, since no row comes before it. Otherwise all tags are
    // looked at, because a later tag can still give an earlier row.
    for (int at = nextTag(0); at >= 0 && best > InboundRow::Login; at = nextTag(at + 1)) {
        // No row is named by a closing tag.
        if (at + 1 < size && text[at + 1] == QLatin1Char('/'))
            continue;
        // The bracket stands at `at`, so the name starts one further. The scan stops at the
        // character that ends it, which later decides the form of the tag.
        int end = at + 1;
        while (end < size && !endsName(text[end]))
            ++end;
        // The text ends within a name, so there is no closing character to judge the form by and
        // no further tag to find.
        if (end >= size)
            break;
        // With the bracket at 0 and the name's end at 6, the name has 5 characters.
        const int length = end - at - 1;
        const ushort first = text[at + 1].unicode(); // at + 1 <= end < size
        // The two range tests must come first: they keep the shift below 64 and the index below
        // 128. A name of length 0 fails the bit test, as no row has an empty name.
        if (length >= 64 || first >= 128 || !((lengthsByFirst[first] >> length) & 1))
            continue;
        // The bit test only says that some name has this first letter and length; the hash decides
        // whether it is this one.
        const NameRows *found = byName.value(QStringView(text + at + 1, length));
        if (!found)
            continue;
        const QChar next = text[end];
        // A plain opening tag satisfies rows that ask for a start tag and rows that accept any
        // element of that name.
        if (next == QLatin1Char('>')) {
            best = qMin(best, qMin(found->startTag, found->element));
        } else if (next == QLatin1Char('/')) {
            // A slash alone is enough for a row that accepts any element; a row asking for the
            // empty tag also needs the bracket right after it.
            best = qMin(best, found->element);
            if (end + 1 < size && text[end + 1] == QLatin1Char('>'))
                best = qMin(best, found->emptyTag);
        } else if (next.isSpace()) {
            // White space means that attributes may follow. Only the rows that accept any element
            // allow for that.
            best = qMin(best, found->element);
        }
    }
    // Desk-phone events come under more than one element name.
    if (best > InboundRow::PhoneEvent && message.contains(QLatin1String("phoneEvent")))
        best = InboundRow::PhoneEvent;
    // Still Unhandled when no tag selected a row and the text holds no desk-phone event.
    return best;
}

} // namespace

// Works through the messages in the order they arrived and acknowledges each one after its handler
// has run. Acknowledgements and signals are gathered in a batch, which is emptied early when it
// has waited too long.
void Linkora::handleServerMessages()
{
    // The returned value must be handed to endAckBatch() on every way out, which is why the loop
    // is left with break and not with return.
    const bool outermost = beginAckBatch();
    // Tested anew each time round, because a handler can empty the parser, as a followed redirect
    // does.
    while (m_xmlParser && m_xmlParser->hasPendingMessages()) {
        const QString message = m_xmlParser->getNextMessage();
        if (m_msgLogger)
            dumpMessage(dumpReceived, message);
        bool stop = false;
        const QString ackUuid = dispatchMessage(classify(message), message, stop);
        // The handlers that stop the loop leave nothing to acknowledge here: Login has done it
        // already, and after a logoff or a refused redirect the connection is gone.
        if (stop)
            break;
        // Comes after the handler, so the server is not told of a message before it has been
        // worked through. An empty UUID means there is none to acknowledge.
        ackServerMessage(ackUuid);
        // A long read does not hold the first signals to its end, nor their
        // acknowledgements: the server sends more as it receives them.
        if (m_signalQueue->emitIfOlder(m_batchDrainedEarly ? kSignalHoldNs : kFirstSignalHoldNs)) {
            // From now on the longer hold applies. The first signals go out once they are 100
            // microseconds old, later ones once they are 500, with the acknowledgements sent
            // alongside.
            m_batchDrainedEarly = true;
            sendPendingAcks();
        }
    }
    // Reached after a stop as well, so the batch is closed in either case.
    endAckBatch(outermost);
}

// Runs the one handler of the chosen row and returns the UUID it wants acknowledged.
QString Linkora::dispatchMessage(InboundRow row, const QString &message, bool &stop)
{
    // Checked first, because Unhandled has no entry in the table. The text is redacted for the
    // log, and the message is neither acknowledged nor a cause to stop.
    if (row == InboundRow::Unhandled) {
        log(TRWL::PRIO_INFO) << kSig << QLatin1String(unhandledMessage) + MessageRedactor::redact(message)
                             << TRWL::endl;
        return QString();
    }
    // The entry first: GCC's bounds check of a call through a member pointer
    // taken from an indexed array reads a wrong index (at -O0 with UBSan).
    const InboundRowEntry &entry = LinkoraInbound::rows[int(row) - 1];
    return (this->*entry.handler)(message, stop);
}

// Moves the session to another server with the same login, or ends it with a reason when the
// target cannot be used.
void Linkora::redirectTo(const QString &serverIp, quint16 serverPort)
{
    // Only a complete target is followed: an empty address or port would
    // silently send the credentials wherever the defaults point.
    if (serverIp.isEmpty() || serverPort == 0) {
        log(TRWL::PRIO_ERROR) << kSig << redirectIncomplete << TRWL::endl;
        disconnectFromServer(QLatin1String(reasonInvalidRedirect));
        return;
    }
    // A server that names itself would send the client round in circles, so the session ends. The
    // same address with another port is a different target and is followed.
    if (serverIp == m_serverAddress && serverPort == m_serverPort) {
        log(TRWL::PRIO_ERROR) << kSig << redirectLoop << TRWL::endl;
        disconnectFromServer(QLatin1String(reasonWrongConfig));
        return;
    }
    log(TRWL::PRIO_INFO) << kSig << redirectingTo << serverIp << connectingPort << serverPort << TRWL::endl;
    // The login to the first server may be only milliseconds old. Without this reset, sendAuth()
    // would refuse the login to the new one as too early.
    m_lastAuthTime = QDateTime();
    // The last argument marks the target as not chosen by the host. The configured address stays
    // as it is, and certificate errors of the new server are not ignored even if the host switched
    // that on.
    connectTo(m_username, m_password, m_domain, LINKORA::AppMode(m_appMode.load()), serverIp, serverPort, true);
}

// Stores the versions that the server announces before login and, while connecting, settles the
// version for the session and sends the login.
void Linkora::handleApiBanner(const QString &message)
{
    m_serverMinApiVersion = SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("MinAPI"));
    m_serverApiVersion = SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("API"));
    log(TRWL::PRIO_INFO) << kSig << minApiVersion << m_serverMinApiVersion << currentApiVersion << m_serverApiVersion
                         << TRWL::endl;
    // A banner in any other state only refreshes the stored versions; it neither changes the
    // version in use nor starts a login.
    if (m_connectionState != Connecting)
        return;
    // A banner without a version leaves the client's version as it is.
    m_apiVersion = negotiatedApiVersion(m_serverApiVersion, m_apiVersion);
    qDebug() << apiVersionOnBanner << m_serverApiVersion << apiVersionClient << m_apiVersion;
    log(TRWL::PRIO_INFO) << apiVersionOnBanner << m_serverApiVersion << apiVersionClient << m_apiVersion << TRWL::endl;
    // Comes after the negotiation, because the login request is written in the format of
    // m_apiVersion. If handleConnection() has already sent one, this call is refused there.
    sendAuth();
}
