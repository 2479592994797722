// The chat engine's roster, presence, service discovery, chat sessions and
// chat notices.
#include "XmppChatSession.h"
#include "XmppClient.h"
#include "XmppClientTexts.h"
#include "XmppHistory.h"
#include "XmppLog.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

#include <gloox/client.h>
#include <gloox/disco.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>
#include <gloox/rostermanager.h>

namespace
{
// Keeps two tables, contact resources by chat id and open chat sessions by chat id, and turns
// gloox callbacks into the engine's signals. Incoming presence updates the first table and may end
// a session; the best entry per contact is what the signals carry and what decides whether a chat
// notice is sent. Slots first go through repost(), so the tables and the library client are
// touched in the engine's thread and outside gloox calls. Texts cross between gloox and Qt as
// UTF-8.
QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

gloox::JID toJid(const QString &text)
{
    return gloox::JID(text.toUtf8().toStdString());
}

} // namespace

namespace XMPPENGINE
{

// The number passes through unchanged, so LINKORA::ChatPresence has to keep gloox's order from
// Available to Unavailable. Away, 2 in gloox, stays 2; Probe, which lies past Unavailable, gives
// -1.
int presenceTypeFromGlooxToLinkora(int glooxType)
{
    return glooxType >= gloox::Presence::Available && glooxType <= gloox::Presence::Unavailable ? glooxType : -1;
}

// The same numbering in the other direction; a value outside online to offline, such as 99,
// becomes Invalid instead of being cast to an enumerator that does not exist.
gloox::Presence::PresenceType presenceTypeFromLinkoraToGloox(int presence)
{
    return presence >= LINKORA::PRESENCE_ONLINE && presence <= LINKORA::PRESENCE_OFFLINE
        ? gloox::Presence::PresenceType(presence)
        : gloox::Presence::Invalid;
}

} // namespace XMPPENGINE

// Presence.

std::optional<ContactResource> XmppClient::getBestPresence(const QString &chatId) const
{
    std::optional<ContactResource> best;
    // Newest entries come first: among equals the newest wins.
    for (auto it = m_resources.constFind(chatId); it != m_resources.cend() && it.key() == chatId; ++it) {
        // A lower value ranks higher: of entries 2, 0 and 3 the result is 0. The strict comparison
        // keeps the first of equals, and since handlePresence changes known entries in place,
        // "newest" means last inserted, not last updated.
        if (!best || it->presence < best->presence)
            best = *it;
    }
    return best;
}

// No entry at all counts as unavailable. The offline test is needed because handlePresence also
// stores an offline presence that comes from a resource it has not listed yet.
bool XmppClient::isContactAvailable(const QString &chatId) const
{
    const std::optional<ContactResource> best = getBestPresence(chatId);
    return best && best->presence != -1 && best->presence != LINKORA::PRESENCE_OFFLINE;
}

QStringList XmppClient::getContactResources(QString chatId)
{
    static const char sig[] = "QStringList XmppClient::getContactResources(QString)";
    // Asks the library's roster, not m_resources. Without a client the item is null too, so both
    // cases end in the empty list below.
    gloox::RosterItem *item = m_client ? m_client->rosterManager()->getRosterItem(toJid(chatId)) : nullptr;
    if (!item) {
        qDebug() << sig << XmppClientTexts::noRosterItem << chatId;
        log(TRWL::PRIO_INFO) << sig << XmppClientTexts::noRosterItem << chatId << TRWL::endl;
        return {};
    }
    QStringList names;
    for (const auto &resource : item->resources())
        names << fromStd(resource.first);
    names.sort();
    return names;
}

// The order matters: the table is updated first, so that getBestPresence further down already sees
// the new state.
void XmppClient::handlePresence(const gloox::Presence &presence)
{
    // Needed for the presence signals to be queued to receivers in other threads; registering
    // again is harmless.
    qRegisterMetaType<LINKORA::ChatPresence>("LINKORA::ChatPresence");
    const QString chatId = fromStd(presence.from().bare());
    const QString resource = fromStd(presence.from().resource());
    const QString status = fromStd(presence.status());
    const int value = XMPPENGINE::presenceTypeFromGlooxToLinkora(presence.subtype());
    const bool offline = value == LINKORA::PRESENCE_OFFLINE;

    auto it = m_resources.find(chatId);
    for (; it != m_resources.end() && it.key() == chatId; ++it) {
        if (it->resource == resource)
            break;
    }
    // The search also stops on the first entry of the next chat id, so the key has to be checked
    // again before the entry is touched.
    if (it != m_resources.end() && it.key() == chatId) {
        if (offline) {
            m_resources.erase(it);
        } else {
            it->presence = value;
            it->statusText = status;
        }
    } else {
        m_resources.insert(chatId, ContactResource{chatId, resource, value, status});
    }
    // One resource going offline ends the contact's session even if others remain listed;
    // openChatSession makes a new one at the next use.
    if (offline)
        closeMessageSession(chatId);

    // Compares the full JID: the user's own account on another resource is not caught here and is
    // reported like a contact.
    if (fromStd(presence.from().full()) == m_ownJid) {
        emit sigClientPresenceUpdate(LINKORA::ChatPresence(value), status);
        return;
    }
    // Reports the contact's best remaining state, not the one just received. With one resource at
    // 0 and another at 2, the first going offline yields 2; when the last entry is gone, the
    // contact is offline with an empty text.
    const std::optional<ContactResource> best = getBestPresence(chatId);
    if (best)
        emit sigContactPresenceChanged(chatId, LINKORA::ChatPresence(best->presence), best->statusText);
    else
        emit sigContactPresenceChanged(chatId, LINKORA::PRESENCE_OFFLINE, QString());
}

void XmppClient::requestContactsPresence()
{
    // repost() returns true after queuing the call for later, and the lambda then enters this
    // method anew; false means the work may be done right here.
    if (repost([this] {
            requestContactsPresence();
        }))
        return;
    // With an empty table no signal follows, so a caller must not wait for one.
    if (m_resources.isEmpty())
        return;
    PresenceMap map;
    for (const QString &chatId : m_resources.uniqueKeys()) {
        // The dereference holds because a key from uniqueKeys() has at least one entry.
        const ContactResource best = *getBestPresence(chatId);
        map.insert(chatId, qMakePair(LINKORA::ChatPresence(best.presence), best.statusText));
    }
    emit sigContactPresenceMapUpdate(map);
}

void XmppClient::requestClientPresence()
{
    if (repost([this] {
            requestClientPresence();
        }))
        return;
    if (!m_client)
        return;
    const gloox::Presence &own = m_client->presence();
    emit sigClientPresenceUpdate(LINKORA::ChatPresence(XMPPENGINE::presenceTypeFromGlooxToLinkora(own.subtype())),
                                 fromStd(own.status()));
}

void XmppClient::updateClientPresence(LINKORA::ChatPresence presence, QString statusMsg)
{
    // Captures by value, since the queued call runs after the caller's arguments are gone.
    if (repost([=] {
            updateClientPresence(presence, statusMsg);
        }))
        return;
    if (!m_client)
        return;
    m_client->setPresence(XMPPENGINE::presenceTypeFromLinkoraToGloox(presence), 0, statusMsg.toUtf8().toStdString());
    // Other states are done here. After going offline the server sends this client no more contact
    // presences, so the table would go stale: contacts are reported offline and dropped.
    if (presence != LINKORA::PRESENCE_OFFLINE)
        return;
    PresenceMap map;
    // The keys are collected before the table is cleared below.
    for (const QString &chatId : m_resources.uniqueKeys())
        map.insert(chatId, qMakePair(LINKORA::PRESENCE_OFFLINE, QString()));
    emit sigContactPresenceMapUpdate(map);
    m_resources.clear();
    emit sigClientPresenceUpdate(LINKORA::PRESENCE_OFFLINE, statusMsg);
}

void XmppClient::setKnownChatIds(QStringList chatIds)
{
    if (repost([=] {
            setKnownChatIds(chatIds);
        }))
        return;
    // Replaces the whole set; ids missing from the new list are no longer accepted. Ids must be
    // bare JIDs, as requestContacts compares them with those.
    m_knownChatIds = QSet<QString>(chatIds.cbegin(), chatIds.cend());
}

// Besides reporting the roster, this asks for missing subscriptions and answers waiting ones, so
// setKnownChatIds should have run before it.
void XmppClient::requestContacts()
{
    static const char sig[] = "void XmppClient::requestContacts()";
    if (repost([this] {
            requestContacts();
        }))
        return;
    if (!m_client)
        return;
    gloox::RosterManager *roster = m_client->rosterManager();
    QMap<QString, QString> contacts;
    for (const auto &entry : *roster->roster()) {
        gloox::RosterItem *item = entry.second;
        const QString chatId = fromStd(item->jidJID().bare());
        contacts.insert(chatId, fromStd(item->name()));
        // None and From without a pending request mean the contact's presence is not received.
        // States with an outgoing request pending are left out, so that it is not sent twice.
        if (item->subscription() == gloox::S10nNone || item->subscription() == gloox::S10nFrom)
            roster->subscribe(item->jidJID());
        const gloox::SubscriptionType s10n = item->subscription();
        // The states ending in "In" hold a contact's request that has not been answered.
        const bool pendingIn = s10n == gloox::S10nNoneIn || s10n == gloox::S10nNoneOutIn || s10n == gloox::S10nToIn;
        if (!pendingIn)
            continue;
        // Only the PBX's own users may see the user's presence.
        if (m_knownChatIds.contains(chatId)) {
            roster->ackSubscriptionRequest(item->jidJID(), true);
        } else {
            // The request is neither accepted nor refused; a later requestContacts looks at it
            // again with the ids known by then.
            log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::subscriptionUnanswered << chatId << TRWL::endl;
        }
    }
    emit sigContactListUpdated(contacts);
}

void XmppClient::handleDiscoInfo(const gloox::JID &, const gloox::Disco::Info &info, int)
{
    static const char sig[] =
        "virtual void XmppClient::handleDiscoInfo(const gloox::JID&, const gloox::Disco::Info&, int)";
    for (const std::string &feature : info.features()) {
        // A substring match, so any version counts, such as "urn:xmpp:mam:2". The first hit
        // returns, which keeps it to one signal per reply.
        if (feature.find("urn:xmpp:mam") != std::string::npos) {
            log(TRWL::PRIO_INFO) << sig << XmppClientTexts::historyEnabled << TRWL::endl;
            emit sigHistoryEnabled(true);
            return;
        }
    }
    log(TRWL::PRIO_WARNING) << sig << XmppClientTexts::historyUnavailable << TRWL::endl;
    emit sigHistoryEnabled(false);
}

void XmppClient::handleDiscoItems(const gloox::JID &, const gloox::Disco::Items &, int)
{
}

// A failed query emits no sigHistoryEnabled, neither true nor false.
void XmppClient::handleDiscoError(const gloox::JID &, const gloox::Error *, int)
{
}

// Chat sessions.

XmppChatSession *XmppClient::openChatSession(QString chatId)
{
    // chatId must be the bare JID: handleMessageSession files sessions under that, and another
    // spelling would give the contact a second session.
    XmppChatSession *session = m_sessions.value(chatId);
    if (session)
        return session;
    session = createChatSession(toJid(chatId), nullptr);
    m_sessions.insert(chatId, session);
    return session;
}

void XmppClient::handleMessageSession(gloox::MessageSession *session)
{
    static const char sig[] = "virtual void XmppClient::handleMessageSession(gloox::MessageSession*)";
    const QString key = fromStd(session->target().bare());
    log(TRWL::PRIO_DETAIL) << sig << XmppClientTexts::newSession << key << TRWL::endl;
    // Taken out of the map before it ends, so the contact never has two sessions listed.
    if (XmppChatSession *old = m_sessions.take(key))
        endSession(old);
    m_sessions.insert(key, createChatSession(session->target(), session));
}

// Does not enter the session in m_sessions; the callers do that under their own key.
XmppChatSession *XmppClient::createChatSession(gloox::JID jid, gloox::MessageSession *session)
{
    static const char sig[] = "XmppChatSession* XmppClient::createChatSession(gloox::JID, gloox::MessageSession*)";
    // For chats opened from this side. Type filter 0 admits all message types, and the upgrade
    // flag lets the session move from the bare JID to the full one that replies.
    if (!session && m_client)
        session = new gloox::MessageSession(m_client, jid, true, 0, true);
    auto *chat = new XmppChatSession(m_client, session, m_logDir);
    qRegisterMetaType<ChatMessage>("ChatMessage");
    bool ok = bool(connect(chat, &XmppChatSession::sigMessageReceived, this, &XmppClient::sigMessageReceived));
    // connect() stands before "&& ok" so that it still runs when an earlier connection failed.
    ok = connect(chat, &XmppChatSession::sigIsComposing, this, &XmppClient::sigIsComposing) && ok;
    ok = connect(chat, &XmppChatSession::sigMessageDelivered, this, &XmppClient::sigMessageDelivered) && ok;
    ok = connect(chat, &XmppChatSession::sigMessageDisplayed, this, &XmppClient::sigMessageDisplayed) && ok;
    ok = connect(chat, &XmppChatSession::sigMessageOffline, this, &XmppClient::sigMessageOffline) && ok;
    // Direct, so an archived message is checked against the running request and stored before the
    // session's emit returns.
    ok = connect(
             chat,
             &XmppChatSession::sigMessageHistory,
             this,
             [this](QString archiveId, ChatMessage msg, QString queryId) {
                 // Results that answer no request of ours are dropped.
                 if (m_history && m_history->acceptsResult(queryId, QString()))
                     m_history->addMessage(archiveId, msg);
                 else
                     log(TRWL::PRIO_WARNING)
                         << XmppClientTexts::createChatSessionSig << XmppClientTexts::unrequestedArchive << TRWL::endl;
             },
             Qt::DirectConnection)
        && ok;
    if (!ok)
        qCritical() << sig << XmppClientTexts::connectionFailed;
    return chat;
}

void XmppClient::endSession(XmppChatSession *session)
{
    // Disconnected first, so that nothing emitted during the release reaches the engine. Deletion
    // waits for the event loop, because the call may come from inside one of the session's own
    // callbacks.
    session->disconnect();
    session->releaseLibrarySession();
    session->deleteLater();
}

void XmppClient::endAllSessions()
{
    // The member is emptied before the first session ends, so code run meanwhile finds no ended
    // session in it.
    const QMap<QString, XmppChatSession *> sessions = std::exchange(m_sessions, {});
    for (XmppChatSession *session : sessions)
        endSession(session);
}

void XmppClient::closeMessageSession(QString chatId)
{
    if (XmppChatSession *session = m_sessions.take(chatId))
        endSession(session);
}

void XmppClient::sendMessage(QString chatId, QString msg)
{
    static const char sig[] = "void XmppClient::sendMessage(QString, QString)";
    if (repost([=] {
            sendMessage(chatId, msg);
        }))
        return;
    // The message is not kept for a later connection; only the log tells of it.
    if (!m_connected || !m_client) {
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::sendDisconnected << TRWL::endl;
        return;
    }
    XmppChatSession *session = openChatSession(chatId);
    if (!session) {
        qCritical() << sig << XmppClientTexts::sessionFailed << chatId;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::sessionFailed << chatId << TRWL::endl;
        return;
    }
    log(TRWL::PRIO_DETAIL) << sig << XmppClientTexts::sendingMessage << TRWL::endl;
    // Has to precede send(), so that the stanza joins this turn's single write.
    gatherSendsForTurn();
    session->send(msg, QString());
}

// Chat notices.

void XmppClient::sendChatState(const char *sig, const QString &chatId, int state)
{
    XmppChatSession *session = openChatSession(chatId);
    if (!session) {
        qCritical() << sig << XmppClientTexts::sessionFailed << chatId;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::sessionFailed << chatId << TRWL::endl;
        return;
    }
    // Notices go only to contacts that are available; sendMessage makes no such check. The session
    // opened above stays listed either way.
    if (!isContactAvailable(chatId))
        return;
    gatherSendsForTurn();
    session->setChatState(state);
}

void XmppClient::sendOpenConversation(QString chatId)
{
    // Inverted compared with the other slots: the state is sent only when repost() did not queue
    // the call. The signature passed on names this slot in the shared error log.
    if (!repost([=] {
            sendOpenConversation(chatId);
        }))
        sendChatState(XmppClientTexts::sendOpenConversationSig, chatId, gloox::ChatStateActive);
}

void XmppClient::sendStartComposing(QString chatId)
{
    if (!repost([=] {
            sendStartComposing(chatId);
        }))
        sendChatState(XmppClientTexts::sendStartComposingSig, chatId, gloox::ChatStateComposing);
}

void XmppClient::sendStopComposing(QString chatId)
{
    if (!repost([=] {
            sendStopComposing(chatId);
        }))
        sendChatState(XmppClientTexts::sendStopComposingSig, chatId, gloox::ChatStatePaused);
}

void XmppClient::sendCloseConversation(QString chatId)
{
    // Sends Inactive, not Gone, and keeps the session in m_sessions for further messages.
    if (!repost([=] {
            sendCloseConversation(chatId);
        }))
        sendChatState(XmppClientTexts::sendCloseConversationSig, chatId, gloox::ChatStateInactive);
}

void XmppClient::sendMessageDisplayed(QString chatId)
{
    static const char sig[] = "void XmppClient::sendMessageDisplayed(QString)";
    if (repost([=] {
            sendMessageDisplayed(chatId);
        }))
        return;
    // Unlike the chat states, this notice is passed on without looking at the contact's presence.
    XmppChatSession *session = openChatSession(chatId);
    if (!session) {
        qCritical() << sig << XmppClientTexts::sessionFailed << chatId;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::sessionFailed << chatId << TRWL::endl;
        return;
    }
    session->notifyMessageDisplayed();
}
