/*
 * Connects one gloox message session with Qt signals: incoming stanzas, message events and chat
 * states become signals, while texts and states from the program go out through the session and
 * its filters. handleMessage sorts each message into an archive result, a carbon copy or a direct
 * message, and all three paths use parseMessage for the common fields. The history and carbon
 * paths then overwrite the type it chose. The client, session and filter pointers are cleared
 * together by releaseLibrarySession, after which send only logs an error and the notify methods do
 * nothing.
 */
#include "XmppChatSession.h"

#include "HistoryResult.h"
#include "StanzaId.h"
#include "Utils.h"
#include "XmppChatSessionTexts.h"
#include "XmppHistoryTexts.h"
#include "XmppLog.h"
#include "XmppOutgoingMessageFilter.h"

#include <QtCore/QDebug>

#include <gloox/carbons.h>
#include <gloox/chatstatefilter.h>
#include <gloox/client.h>
#include <gloox/delayeddelivery.h>
#include <gloox/forward.h>
#include <gloox/message.h>
#include <gloox/messageevent.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>
#include <gloox/tag.h>

namespace
{
QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

QString bare(const gloox::JID &jid)
{
    return fromStd(jid.bare());
}

// XEP-0082 times: fractions of a second and zone offsets are optional.
QDateTime parseStamp(const std::string &stamp)
{
    QDateTime time = QDateTime::fromString(fromStd(stamp), Qt::ISODateWithMs);
    if (!time.isValid())
        return QDateTime();
    // Converts an offset to the same instant: 12:00:00+02:00 becomes 10:00:00 UTC.
    return time.toUTC();
}
} // namespace

XmppChatSession::XmppChatSession(gloox::Client *client, gloox::MessageSession *session, QString logDir, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_session(session)
{
    // Without a session the handlers and filters are not set up and the filter pointers must stay
    // null, since the notify methods test them.
    if (m_session) {
        m_threadId = fromStd(m_session->threadID());
        m_session->registerMessageHandler(this);
        m_messageEventFilter = new gloox::MessageEventFilter(m_session);
        m_messageEventFilter->registerMessageEventHandler(this);
        m_chatStateFilter = new gloox::ChatStateFilter(m_session);
        m_chatStateFilter->registerChatStateHandler(this);
        m_outgoingFilter = new XmppOutgoingMessageFilter(m_session);
        // One signal feeds the other, so listeners of sigMessageReceived also get what the
        // outgoing filter reports for this side's messages.
        connect(m_outgoingFilter,
                &XmppOutgoingMessageFilter::sigOutgoingMessageId,
                this,
                &XmppChatSession::sigMessageReceived);
    }
    m_logger = XmppLog::createLogger(logDir, QStringLiteral("XmppChatSession"));
}

XmppChatSession::~XmppChatSession()
{
    releaseLibrarySession();
    XmppLog::releaseLogger(m_logger);
}

LogRecord XmppChatSession::log(int priority) const
{
    return XmppLog::record(m_logger, priority);
}

// A repeated call finds null pointers and disposes nothing, so close may be followed by the
// destructor.
void XmppChatSession::releaseLibrarySession()
{
    // The library frees the session's filters with it.
    if (m_client && m_session)
        m_client->disposeMessageSession(m_session);
    // The filters died with the session, so their pointers must be cleared with it or the null
    // tests elsewhere would pass on freed objects.
    m_client = nullptr;
    m_session = nullptr;
    m_messageEventFilter = nullptr;
    m_chatStateFilter = nullptr;
    m_outgoingFilter = nullptr;
}

// The object itself lives on and keeps its logger, so a later send can still record its error.
void XmppChatSession::close()
{
    releaseLibrarySession();
}

void XmppChatSession::send(QString text, QString subject)
{
    static const char sig[] = "void XmppChatSession::send(QString, QString)";
    if (!m_session) {
        log(TRWL::PRIO_ERROR) << sig << XmppChatSessionTexts::sendInvalid << TRWL::endl;
        return;
    }
    log(TRWL::PRIO_DETAIL) << sig << XmppChatSessionTexts::sending << TRWL::endl;
    // The library takes UTF-8 strings. Nothing is emitted here: the sent message is reported
    // through m_outgoingFilter.
    m_session->send(text.toUtf8().toStdString(), subject.toUtf8().toStdString(), gloox::StanzaExtensionList());
}

// Needs a live m_client, which handleMessage checks before any path leads here. Carbon and history
// callers pass the embedded message, so the addresses read are those of the original chat.
ChatMessage XmppChatSession::parseMessage(const gloox::Message &msg)
{
    static const char sig[] = "ChatMessage XmppChatSession::parseMessage(const gloox::Message&)";
    ChatMessage m;
    m.id = fromStd(msg.id());
    m.threadId = fromStd(msg.thread());
    m.text = fromStd(msg.body());
    m.type = ChatMessageType::Normal;
    const gloox::JID &own = m_client->jid();
    // Only the account's own archive names the id the archive will give back.
    const auto *stanzaId = msg.findExtension<StanzaId>(StanzaId::ExtensionType);
    // An id stamped by another address is ignored and archiveId stays empty.
    if (stanzaId && stanzaId->by() == own.bare())
        m.archiveId = fromStd(stanzaId->id());
    // The chat partner is always the other side. If this connection has the resource desk, a
    // message from desk is Sent and one addressed to the account is Received. One from the
    // account's resource phone to a contact matches neither test and reaches the last branch.
    if (msg.from().full() == own.full()) {
        m.direction = ChatMessageDirection::Sent;
        m.chatId = bare(msg.to());
    } else if (msg.to().bare() == own.bare()) {
        m.direction = ChatMessageDirection::Received;
        m.chatId = bare(msg.from());
    } else {
        // Sent by another device of this account.
        m.direction = ChatMessageDirection::Sent;
        m.chatId = bare(msg.to());
    }
    if (const gloox::DelayedDelivery *delay = msg.when()) {
        // A stamp that cannot be parsed gives an invalid time, not the current one.
        m.deliveredTime = parseStamp(delay->stamp());
        // Marks the message so that handleMessage drops it. In a carbon or an archive result the
        // mark has no effect, because those callers set their own type afterwards.
        if (delay->reason() == XmppChatSessionTexts::offlineStorage) {
            log(TRWL::PRIO_DETAIL) << sig << XmppChatSessionTexts::offlineStored << TRWL::endl;
            m.type = ChatMessageType::Invalid;
        }
    } else {
        m.deliveredTime = QDateTime::currentDateTimeUtc();
    }
    return m;
}

void XmppChatSession::handleMessage(const gloox::Message &msg, gloox::MessageSession *)
{
    static const char sig[] =
        "virtual void XmppChatSession::handleMessage(const gloox::Message&, gloox::MessageSession*)";
    if (m_messageEventFilter)
        m_messageEventFilter->raiseMessageEvent(gloox::MessageEventDelivered);
    if (msg.subtype() == gloox::Message::Invalid) {
        log(TRWL::PRIO_WARNING) << sig << XmppChatSessionTexts::typeInvalid << TRWL::endl;
        return;
    }
    if (msg.subtype() == gloox::Message::Error) {
        log(TRWL::PRIO_WARNING) << sig << XmppChatSessionTexts::typeError << TRWL::endl;
        return;
    }
    // parseMessage, handleCarbon and handleHistory use m_client without a test of their own, so
    // this check must stay ahead of them.
    if (!m_client)
        return;
    // Wrapped messages must be sorted out before the plain path: parseMessage would otherwise read
    // the sender, id and text of the wrapper instead of those of the message inside.
    if (const auto *result = msg.findExtension<HistoryResult>(HistoryResult::ExtensionType)) {
        handleHistory(msg, result);
        return;
    }
    const gloox::Carbons *carbon = msg.findExtension<gloox::Carbons>(gloox::ExtCarbons);
    // handleCarbon reads through the embedded stanza without testing it, so a carbon element that
    // wraps nothing has to go down the plain path.
    if (carbon && carbon->embeddedStanza()) {
        handleCarbon(msg);
        return;
    }
    ChatMessage m = parseMessage(msg);
    if (m.type == ChatMessageType::Invalid) {
        log(TRWL::PRIO_DETAIL) << sig << XmppChatSessionTexts::invalidMessage << TRWL::endl;
        return;
    }
    emit sigMessageReceived(m);
    const gloox::MessageEvent *event = msg.findExtension<gloox::MessageEvent>(gloox::ExtMessageEvent);
    // Under XEP-0022 an event next to a text asks for notices, while an event without a text is a
    // notice. Only the notice is passed on to the account's other devices.
    if (event && m.text.isEmpty())
        forwardMessageEvent(event, msg);
}

// Expects handleMessage to have found a carbon with an embedded stanza. The sender checks look at
// the wrapper, whereas everything emitted comes from the inner message.
void XmppChatSession::handleCarbon(const gloox::Message &msg)
{
    static const char sig[] = "void XmppChatSession::handleCarbon(const gloox::Message&)";
    const gloox::JID &own = m_client->jid();
    if (msg.from().full() == own.full())
        return; // this very connection's own re-sent event
    // Only the account itself may hand out copies: from anyone else the
    // wrapper would let any account put words in anybody's mouth.
    if (msg.from().bare() != own.bare()) {
        log(TRWL::PRIO_WARNING) << sig << XmppChatSessionTexts::droppedCarbon << fromStd(msg.from().full())
                                << TRWL::endl;
        return;
    }
    const gloox::Carbons *carbon = msg.findExtension<gloox::Carbons>(gloox::ExtCarbons);
    const auto *inner = static_cast<const gloox::Message *>(carbon->embeddedStanza());
    const gloox::MessageEvent *event = inner->findExtension<gloox::MessageEvent>(gloox::ExtMessageEvent);
    // A notice without text is treated as if it had come straight from the inner sender.
    // forwardMessageEvent on another device of the account sends this same shape, with the contact
    // as the inner sender.
    if (event && inner->body().empty()) {
        handleMessageEvent(inner->from(), gloox::MessageEventType(event->event()));
        return;
    }
    ChatMessage m = parseMessage(*inner);
    // Replaces the type from parseMessage, even Invalid, so a copy is not dropped as
    // offline-stored.
    m.type = ChatMessageType::Copy;
    // The wrapper's direction overrides the one parseMessage derived from the addresses. A carbon
    // element that is neither kind is not a copy, and nothing is emitted for it.
    if (carbon->type() == gloox::Carbons::Received)
        m.direction = ChatMessageDirection::Received;
    else if (carbon->type() == gloox::Carbons::Sent)
        m.direction = ChatMessageDirection::Sent;
    else
        return;
    emit sigMessageReceived(m);
}

// A result without a sender is accepted, because in XMPP a stanza with no from counts as coming
// from the account itself. A sender that is present must match the account's bare address.
void XmppChatSession::handleHistory(const gloox::Message &msg, const HistoryResult *result)
{
    static const char sig[] = "void XmppChatSession::handleHistory(const gloox::Message&, const HistoryResult*)";
    // Only the account's own archive answers: from anyone else the result
    // would put words in anybody's mouth.
    if (!msg.from().bare().empty() && msg.from().bare() != m_client->jid().bare()) {
        log(TRWL::PRIO_WARNING) << sig << XmppHistoryTexts::dropped << fromStd(msg.from().full()) << TRWL::endl;
        return;
    }
    const gloox::Forward *forward = result->forward();
    if (!forward) {
        qDebug() << sig << XmppHistoryTexts::noForward;
        log(TRWL::PRIO_ERROR) << sig << XmppHistoryTexts::noForward << TRWL::endl;
        return;
    }
    const auto *inner = static_cast<const gloox::Message *>(forward->embeddedStanza());
    if (!inner) {
        qDebug() << sig << XmppHistoryTexts::noMessage;
        log(TRWL::PRIO_ERROR) << sig << XmppHistoryTexts::noMessage << TRWL::endl;
        return;
    }
    ChatMessage m = parseMessage(*inner);
    // Set after parsing, so an archived message that carries an offline-storage mark is still
    // delivered as history.
    m.type = ChatMessageType::History;
    // The archive's time is on the forward wrapper, not on the inner message. For an inner message
    // without a delay, parseMessage has filled in the current time, which must be replaced here.
    if (const gloox::DelayedDelivery *delay = forward->when()) {
        // A value in local time is relabelled without moving the clock, so 12:00 becomes 12:00
        // UTC. One with an offset is converted, so 12:00+02:00 becomes 10:00 UTC.
        QDateTime time = Utils::parseIsoDateTime(fromStd(delay->stamp()));
        // Archive stamps are UTC; one with an offset names the same instant.
        if (time.timeSpec() == Qt::LocalTime)
            time.setTimeSpec(Qt::UTC);
        else
            time = time.toUTC();
        // An invalid time is stored as well: the message still goes out, with only a warning in
        // the log.
        m.deliveredTime = time;
        if (!time.isValid())
            log(TRWL::PRIO_WARNING) << sig << XmppHistoryTexts::badTime << TRWL::endl;
    } else {
        log(TRWL::PRIO_WARNING) << sig << XmppHistoryTexts::noDelay << TRWL::endl;
    }
    // The archive id and the query id travel beside the message, so a receiver can match the
    // result to its request.
    emit sigMessageHistory(fromStd(result->id()), m, fromStd(result->queryId()));
}

// Builds a carbon-shaped message, received around forwarded around message, which handleCarbon on
// the account's other devices can unpack. The inner addresses are those of the original notice, so
// the receiver still learns which contact it came from.
void XmppChatSession::forwardMessageEvent(const gloox::MessageEvent *event, const gloox::Message &msg)
{
    // Tests the client again because a slot run by the preceding signal may have called close.
    if (!m_client || !event)
        return;
    const gloox::JID &own = m_client->jid();
    auto *outer = new gloox::Tag("message");
    outer->addAttribute("to", own.bare());
    // The full address lets handleCarbon on this connection recognise its own re-sent event and
    // ignore it.
    outer->addAttribute("from", own.full());
    outer->addAttribute("type", "normal");
    // Passing the parent to the constructor attaches the new tag to it, so the outer tag owns the
    // whole tree.
    auto *received = new gloox::Tag(outer, "received");
    received->setXmlns(gloox::XMLNS_MESSAGE_CARBONS);
    auto *forwarded = new gloox::Tag(received, "forwarded");
    forwarded->setXmlns(gloox::XMLNS_STANZA_FORWARDING);
    auto *inner = new gloox::Tag(forwarded, "message");
    inner->addAttribute("to", msg.to().full());
    inner->addAttribute("from", msg.from().full());
    inner->addAttribute("type", "normal");
    inner->addChild(event->tag());
    // The library takes over the tag and deletes it, so outer must not be used after this call.
    m_client->send(outer);
}

// Reached from the library's event filter and from handleCarbon. The events are bit flags, so the
// tests are independent and one call may emit several signals: Delivered together with Displayed
// emits three, the first of which switches composing off.
void XmppChatSession::handleMessageEvent(const gloox::JID &from, gloox::MessageEventType events)
{
    const QString f = bare(from);
    const int flags = int(events);
    auto trace = [&](const char *text) {
        qDebug() << text << f << XmppChatSessionTexts::thread << m_threadId;
    };
    if (flags & gloox::MessageEventComposing) {
        trace(XmppChatSessionTexts::eventComposing);
        emit sigIsComposing(f, m_threadId, true);
    }
    if (flags & gloox::MessageEventCancel) {
        trace(XmppChatSessionTexts::eventCancel);
        emit sigIsComposing(f, m_threadId, false);
    }
    if (flags & gloox::MessageEventDelivered) {
        trace(XmppChatSessionTexts::eventDelivered);
        emit sigIsComposing(f, m_threadId, false);
        emit sigMessageDelivered(f);
    }
    if (flags & gloox::MessageEventDisplayed) {
        trace(XmppChatSessionTexts::eventDisplayed);
        emit sigMessageDisplayed(f);
    }
    if (flags & gloox::MessageEventOffline) {
        trace(XmppChatSessionTexts::eventOffline);
        emit sigMessageOffline(f);
    }
    if (flags & gloox::MessageEventInvalid)
        qWarning() << XmppChatSessionTexts::eventInvalid << f << XmppChatSessionTexts::thread << m_threadId;
}

// Unlike message events, a chat state is a single value. Active is reported as displayed, and both
// Paused and Inactive end composing. Gone and the invalid or unknown states are only logged.
void XmppChatSession::handleChatState(const gloox::JID &from, gloox::ChatStateType state)
{
    const QString f = bare(from);
    switch (state) {
    case gloox::ChatStateActive:
        qDebug() << XmppChatSessionTexts::stateActive << f << XmppChatSessionTexts::thread << m_threadId;
        emit sigMessageDisplayed(f);
        break;
    case gloox::ChatStateComposing:
        qDebug() << XmppChatSessionTexts::stateComposing << f << XmppChatSessionTexts::thread << m_threadId;
        emit sigIsComposing(f, m_threadId, true);
        break;
    case gloox::ChatStatePaused:
        qDebug() << XmppChatSessionTexts::statePaused << f << XmppChatSessionTexts::thread << m_threadId;
        emit sigIsComposing(f, m_threadId, false);
        break;
    case gloox::ChatStateInactive:
        qDebug() << XmppChatSessionTexts::stateInactive << f << XmppChatSessionTexts::thread << m_threadId;
        emit sigIsComposing(f, m_threadId, false);
        break;
    case gloox::ChatStateGone:
        qDebug() << XmppChatSessionTexts::stateGone << f << XmppChatSessionTexts::thread << m_threadId;
        break;
    case gloox::ChatStateInvalid:
        qWarning() << XmppChatSessionTexts::stateInvalid << f << XmppChatSessionTexts::thread << m_threadId;
        break;
    default:
        qWarning() << XmppChatSessionTexts::stateUnknown << f;
        break;
    }
}

// The number is cast without a check, so callers must pass a gloox::ChatStateType value. After
// close the filter is null and the call has no effect.
void XmppChatSession::setChatState(int state)
{
    if (m_chatStateFilter)
        m_chatStateFilter->setChatState(gloox::ChatStateType(state));
}

// A peer running this same code reports the Active state as sigMessageDisplayed.
void XmppChatSession::notifyOpenConversation()
{
    setChatState(gloox::ChatStateActive);
}

void XmppChatSession::notifyStartComposing()
{
    setChatState(gloox::ChatStateComposing);
}

void XmppChatSession::notifyStopComposing()
{
    setChatState(gloox::ChatStatePaused);
}

// Sends Inactive rather than Gone: handleChatState on a peer with this code then ends composing,
// which it does not do for Gone.
void XmppChatSession::notifyCloseConversation()
{
    setChatState(gloox::ChatStateInactive);
}

// Goes out as a message event, not as a chat state, so it arrives in the peer's
// handleMessageEvent.
void XmppChatSession::notifyMessageDisplayed()
{
    if (m_messageEventFilter)
        m_messageEventFilter->raiseMessageEvent(gloox::MessageEventDisplayed);
}
