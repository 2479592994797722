// Chat bridge between the library object and the chat engine, and the chat
// and file-transfer operations of the library. Chat contacts are named by
// extension outside; the engine knows only chat ids.
#include "Linkora.h"
#include "LinkoraChatTexts.h"
#include "LinkoraSessionTexts.h"
#include "ProtocolConstants.h"
#include "Tracewell.h"
#include "XmppClient.h"

#include <QtCore/QDebug>
#include <QtCore/QMimeDatabase>

// Called from another thread, the method hands its own name and arguments to invokeQueued and
// returns what that reports. The lookup then happens in the library thread, where a missing chat
// id reaches the log but not the first caller. The name and the Q_ARG types must follow the
// signature when it changes, since Qt resolves them at run time.
bool Linkora::sendChatMessage(QString exten, QString msg)
{
    static const char sig[] = "bool Linkora::sendChatMessage(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatMessage", sig, Q_ARG(QString, exten), Q_ARG(QString, msg));
    }
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noChatId << exten << TRWL::endl;
        return false;
    }
    if (m_xmppClient)
        m_xmppClient->sendMessage(chatId, msg);
    // True means that the extension has a chat id, not that the message went out: the result is
    // the same when there is no engine to take it.
    return true;
}

// A transfer is named by the sid that sigChatFtRequest brought, so no extension has to be turned
// into a chat id here.
bool Linkora::chatFtAccept(QString sid, QString downloadDir)
{
    static const char sig[] = "bool Linkora::chatFtAccept(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("chatFtAccept", sig, Q_ARG(QString, sid), Q_ARG(QString, downloadDir));
    }
    if (m_xmppClient)
        m_xmppClient->acceptFT(sid, downloadDir);
    return true;
}

bool Linkora::chatFtDecline(QString sid)
{
    static const char sig[] = "bool Linkora::chatFtDecline(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("chatFtDecline", sig, Q_ARG(QString, sid));
    }
    if (m_xmppClient)
        m_xmppClient->declineFT(sid);
    return true;
}

// An invalid date is passed on as it is and logged as a request from the start. The messages do
// not come back from this call: the engine reports them through sigHistoryComplete, which
// onChatHistory handles.
bool Linkora::getChatHistory(QDateTime fromDateTimeUTC)
{
    static const char sig[] = "bool Linkora::getChatHistory(QDateTime)";
    if (!inLibraryThread()) {
        return invokeQueued("getChatHistory", sig, Q_ARG(QDateTime, fromDateTimeUTC));
    }
    log(TRWL::PRIO_INFO) << sig << LinkoraChatTexts::historyRequested
                         << (fromDateTimeUTC.isValid() ? fromDateTimeUTC.toString(Qt::TextDate)
                                                       : QLatin1String(LinkoraChatTexts::historyFromStart))
                         << TRWL::endl;
    if (m_xmppClient)
        m_xmppClient->getHistory(fromDateTimeUTC);
    return true;
}

bool Linkora::sendChatOpenConversation(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatOpenConversation(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatOpenConversation", sig, Q_ARG(QString, exten));
    }
    // Read after the thread check, so this lookup in m_extenToChatId runs in the library thread.
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noChatId << exten << TRWL::endl;
        return false;
    }
    if (m_xmppClient)
        m_xmppClient->sendOpenConversation(chatId);
    return true;
}

bool Linkora::sendChatStartComposing(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatStartComposing(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatStartComposing", sig, Q_ARG(QString, exten));
    }
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noChatId << exten << TRWL::endl;
        return false;
    }
    if (m_xmppClient)
        m_xmppClient->sendStartComposing(chatId);
    return true;
}

bool Linkora::sendChatStopComposing(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatStopComposing(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatStopComposing", sig, Q_ARG(QString, exten));
    }
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noChatId << exten << TRWL::endl;
        return false;
    }
    if (m_xmppClient)
        m_xmppClient->sendStopComposing(chatId);
    return true;
}

bool Linkora::sendChatCloseConversation(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatCloseConversation(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatCloseConversation", sig, Q_ARG(QString, exten));
    }
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noChatId << exten << TRWL::endl;
        return false;
    }
    if (m_xmppClient)
        m_xmppClient->sendCloseConversation(chatId);
    return true;
}

bool Linkora::sendChatMessageDisplayed(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatMessageDisplayed(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatMessageDisplayed", sig, Q_ARG(QString, exten));
    }
    // An extension without a chat id is logged by chatIdFromExten and then skipped; unlike in the
    // composing and conversation calls, the result is still true.
    const QString chatId = chatIdFromExten(exten);
    if (!chatId.isEmpty() && m_xmppClient)
        m_xmppClient->sendMessageDisplayed(chatId);
    return true;
}

bool Linkora::setClientPresence(LINKORA::ChatPresence presence, QString statusMsg)
{
    static const char sig[] = "bool Linkora::setClientPresence(LINKORA::ChatPresence, QString)";
    if (!inLibraryThread()) {
        // Qt can carry an argument to another thread only when its type is registered under the
        // name that Q_ARG uses. This call may come before enableChatSupport has registered it, and
        // registering a type twice does no harm.
        qRegisterMetaType<LINKORA::ChatPresence>("LINKORA::ChatPresence");
        return invokeQueued("setClientPresence",
                            sig,
                            Q_ARG(LINKORA::ChatPresence, presence),
                            Q_ARG(QString, statusMsg));
    }
    if (m_xmppClient)
        m_xmppClient->updateClientPresence(presence, statusMsg);
    return true;
}

// The caller needs the returned text, so from another thread this call waits for the library
// thread instead of being queued. The result is empty when the blocking call fails, the extension
// has no chat id or there is no engine; otherwise it is what the engine returns.
QString Linkora::sendChatVCard(QString exten, QByteArray vcard, QString name)
{
    static const char sig[] = "QString Linkora::sendChatVCard(QString, QByteArray, QString)";
    if (!inLibraryThread()) {
        QString result = QString();
        if (!invokeBlocking("sendChatVCard",
                            Q_RETURN_ARG(QString, result),
                            Q_ARG(QString, exten),
                            Q_ARG(QByteArray, vcard),
                            Q_ARG(QString, name))) {
            // This branch runs in the caller's thread, so the failure goes to Qt's message output
            // and not through log().
            qCritical() << sig << LinkoraSessionTexts::invokeFailed;
            return QString();
        }
        return result;
    }
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noChatId << exten << TRWL::endl;
        return QString();
    }
    if (!m_xmppClient)
        return QString();
    return m_xmppClient->sendVCard(chatId, vcard, name);
}

QString Linkora::sendChatFile(QString exten, QString filepath)
{
    static const char sig[] = "QString Linkora::sendChatFile(QString, QString)";
    if (!inLibraryThread()) {
        QString result = QString();
        if (!invokeBlocking("sendChatFile",
                            Q_RETURN_ARG(QString, result),
                            Q_ARG(QString, exten),
                            Q_ARG(QString, filepath))) {
            qCritical() << sig << LinkoraSessionTexts::invokeFailed;
            return QString();
        }
        return result;
    }
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noChatId << exten << TRWL::endl;
        return QString();
    }
    // The type follows from the file name alone and the file is not opened: "plan.pdf" gives
    // application/pdf whatever it holds. The default type is used when Qt returns no valid one.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(filepath, QMimeDatabase::MatchExtension);
    const QString mimeType = type.isValid() ? type.name() : QLatin1String(LinkoraChatTexts::defaultMimeType);
    if (!m_xmppClient)
        return QString();
    return m_xmppClient->sendFile(chatId, filepath, mimeType);
}

// The bridge.

bool Linkora::enableChatSupport(bool enable)
{
    // Enabling with an engine already in place falls through and changes nothing, so no signal
    // gets connected twice and no message is reported twice.
    if (enable && !m_xmppClient) {
        m_xmppClient = XmppClient::getNewInstance(m_workingDir);
        // An interval of 0 or less is not passed on, and the engine keeps the one it has.
        if (m_chatKeepAliveSecs > 0)
            m_xmppClient->setKeepAliveSendIntervalSec(m_chatKeepAliveSecs);
        // keys() makes a new list, so chat ids added to the map afterwards do not reach the engine
        // through this call.
        m_xmppClient->setKnownChatIds(m_chatIdToExten.keys());
        XmppClient *engine = m_xmppClient;
        // The string connections below look argument types up by these names when a signal crosses
        // threads. Without the registration Qt would print a warning and not deliver such a
        // signal, so the names must match the spelling in SIGNAL and SLOT.
        qRegisterMetaType<LINKORA::ChatPresence>("LINKORA::ChatPresence");
        qRegisterMetaType<PresenceMap>("PresenceMap");
        qRegisterMetaType<ChatMessage>("ChatMessage");
        qRegisterMetaType<ChatMessageList>("ChatMessageList");
        connect(engine, SIGNAL(sigConnected()), this, SLOT(onChatConnected()));
        connect(engine, SIGNAL(sigDisconnected(QString)), this, SLOT(onChatDisconnected(QString)));
        connect(engine,
                SIGNAL(sigClientPresenceUpdate(LINKORA::ChatPresence, QString)),
                this,
                SLOT(onChatClientPresenceChanged(LINKORA::ChatPresence, QString)));
        connect(engine,
                SIGNAL(sigContactPresenceChanged(QString, LINKORA::ChatPresence, QString)),
                this,
                SLOT(onChatContactPresenceChanged(QString, LINKORA::ChatPresence, QString)));
        connect(engine,
                SIGNAL(sigContactPresenceMapUpdate(PresenceMap)),
                this,
                SLOT(onChatContactPresenceMapUpdate(PresenceMap)));
        connect(engine, &XmppClient::sigMessageReceived, this, &Linkora::onChatMessage);
        // The one string connection that runs from the library to the engine: the loss of the
        // server ends the chat connection too. The slot takes no argument, so the reason is
        // dropped.
        connect(this, SIGNAL(disconnectedFromServer(QString)), engine, SLOT(disconnectFromServer()));
        connect(engine,
                SIGNAL(sigIsComposing(QString, QString, bool)),
                this,
                SLOT(onChatContactComposing(QString, QString, bool)));
        connect(engine, SIGNAL(sigMessageOffline(QString)), this, SLOT(onChatMessageOffline(QString)));
        connect(engine, SIGNAL(sigMessageDelivered(QString)), this, SLOT(onChatMessageDelivered(QString)));
        connect(engine, SIGNAL(sigMessageDisplayed(QString)), this, SLOT(onChatMessageDisplayed(QString)));
        connect(engine, &XmppClient::sigFTRequest, this, &Linkora::onChatFtRequest);
        // Connected signal to signal, these pass straight on to the library's users. The request
        // before them goes through a slot because its sender must first be turned into an
        // extension.
        connect(engine, &XmppClient::sigFTStart, this, &Linkora::sigChatFtStart);
        connect(engine, &XmppClient::sigFTSent, this, &Linkora::sigChatFtSent);
        connect(engine, &XmppClient::sigFTComplete, this, &Linkora::sigChatFtComplete);
        connect(engine, &XmppClient::sigVCardComplete, this, &Linkora::sigChatVcardComplete);
        connect(engine, &XmppClient::sigFTError, this, &Linkora::sigChatFtError);
        connect(engine, &XmppClient::sigFTProgress, this, &Linkora::sigChatFtProgress);
        connect(engine, &XmppClient::sigHistoryComplete, this, &Linkora::onChatHistory);
        connect(engine, &XmppClient::sigHistoryEnabled, this, &Linkora::sigChatHistoryEnabled);
        // A CTI login went through with the password the chat uses too: a
        // refusal of it may be over (the account set right at the server).
        connect(this, &Linkora::loggedToServer, engine, &XmppClient::forgetRefusedCredentials);
        return true;
    }
    if (!enable && m_xmppClient) {
        // The engine's signals are cut before it is told to disconnect. Otherwise a
        // sigDisconnected raised by this stop could run onChatDisconnected, which might ask the
        // engine being removed to connect again.
        QObject::disconnect(m_xmppClient, nullptr, nullptr, nullptr);
        m_xmppClient->disconnectFromServer();
        // The event loop deletes the engine later, so calls still running in it can finish. The
        // pointer is cleared at once, and the null checks in the other methods then treat chat as
        // off.
        m_xmppClient->deleteLater();
        m_xmppClient = nullptr;
    }
    return true;
}

// Logs a missing entry itself, so callers only test for an empty result and leave out their
// signal.
QString Linkora::extenFromchatId(const QString &chatId)
{
    const QString exten = m_chatIdToExten.value(chatId);
    if (exten.isEmpty())
        log(TRWL::PRIO_WARNING) << LinkoraChatTexts::extenFromChatIdSig << LinkoraChatTexts::noExten << chatId
                                << TRWL::endl;
    return exten;
}

QString Linkora::chatIdFromExten(const QString &exten)
{
    const QString chatId = m_extenToChatId.value(exten);
    if (chatId.isEmpty())
        log(TRWL::PRIO_WARNING) << LinkoraChatTexts::chatIdFromExtenSig << LinkoraChatTexts::noChatId << exten
                                << TRWL::endl;
    return chatId;
}

namespace
{
// The cache entry of an extension, made when missing, with its chat presence set.
BuddyStatus &
writePresence(BuddyStatusMap &cache, const QString &exten, LINKORA::ChatPresence presence, const QString &statusMsg)
{
    auto it = cache.find(exten);
    if (it == cache.end())
        it = cache.insert(exten, BuddyStatus());
    // A new entry starts without an extension and gets it here. In an existing entry just the
    // presence and its text change, and the rest of the cached status stays.
    if (it->exten.isEmpty())
        it->exten = exten;
    it->presence = presence;
    it->presenceMsg = statusMsg;
    return it.value();
}
} // namespace

void Linkora::updateExtenStatusPresence(const QString &exten, LINKORA::ChatPresence presence, const QString &statusMsg)
{
    if (exten.isEmpty())
        return;
    // The signal carries the whole cache entry, not only the presence. The test above keeps an
    // entry with an empty key out of the cache.
    emit sigExtenStatusChanged(writePresence(m_extenStatus, exten, presence, statusMsg));
}

void Linkora::onChatClientPresenceChanged(LINKORA::ChatPresence presence, QString statusMsg)
{
    // The user's own presence goes into the same cache as the contacts', under m_exten. While
    // m_exten is still empty the update is dropped.
    updateExtenStatusPresence(m_exten, presence, statusMsg);
}

void Linkora::onChatContactPresenceChanged(QString chatId, LINKORA::ChatPresence presence, QString statusMsg)
{
    static const char sig[] = "void Linkora::onChatContactPresenceChanged(QString, LINKORA::ChatPresence, QString)";
    log(TRWL::PRIO_INFO) << sig << LinkoraChatTexts::presenceChanged << int(presence) << TRWL::endl;
    const QString exten = m_chatIdToExten.value(chatId);
    // The own extension is left to onChatClientPresenceChanged; a contact update for it would
    // overwrite the presence stored there.
    if (exten.isEmpty() || exten == m_exten)
        return;
    updateExtenStatusPresence(exten, presence, statusMsg);
}

void Linkora::onChatContactPresenceMapUpdate(PresenceMap presenceMap)
{
    log(TRWL::PRIO_INFO) << LinkoraChatTexts::presenceMapUpdateSig << LinkoraChatTexts::presenceMapUpdated
                         << TRWL::endl;
    // Entries are written without a signal each, and the whole cache is announced once after the
    // loop: 200 contacts cause one signal, not 200. Chat ids without an extension are passed over.
    for (auto it = presenceMap.cbegin(); it != presenceMap.cend(); ++it) {
        const QString exten = m_chatIdToExten.value(it.key());
        if (!exten.isEmpty())
            writePresence(m_extenStatus, exten, it->first, it->second);
    }
    emit sigExtenStatusMapChanged(m_extenStatus);
}

void Linkora::onChatMessage(ChatMessage message)
{
    static const char sig[] = "void Linkora::onChatMessage(ChatMessage)";
    const QString exten = m_chatIdToExten.value(message.chatId);
    if (exten.isEmpty()) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noExten << message.chatId << TRWL::endl;
        return;
    }
    // A message without text stops here, so receivers of sigChatMessage can count on both a text
    // and an extension.
    if (message.text.isEmpty()) {
        log(TRWL::PRIO_INFO) << sig << LinkoraChatTexts::emptyMessage << TRWL::endl;
        return;
    }
    log(TRWL::PRIO_TRACE) << sig << LinkoraChatTexts::messageReceived << exten << TRWL::endl;
    message.exten = exten;
    emit sigChatMessage(message);
}

void Linkora::onChatHistory(ChatMessageList msgList)
{
    static const char sig[] = "void Linkora::onChatHistory(ChatMessageList)";
    log(TRWL::PRIO_INFO) << sig << LinkoraChatTexts::historyReceived << msgList.size()
                         << LinkoraChatTexts::historyMessages << TRWL::endl;
    // Unlike a live message, one from an unknown contact stays in the list with its exten as it
    // came, so receivers must expect entries without an extension. The list is emitted with as
    // many messages as were logged, even when that is none.
    for (ChatMessage &message : msgList) {
        const QString exten = m_chatIdToExten.value(message.chatId);
        if (exten.isEmpty())
            log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noExten << message.chatId << TRWL::endl;
        else
            message.exten = exten;
    }
    emit sigChatHistory(msgList);
}

void Linkora::onChatContactComposing(QString chatId, QString threadId, bool composingFlag)
{
    const QString exten = m_chatIdToExten.value(chatId);
    if (exten.isEmpty()) {
        log(TRWL::PRIO_WARNING) << LinkoraChatTexts::contactComposingSig << LinkoraChatTexts::noExten << chatId
                                << TRWL::endl;
        return;
    }
    emit sigChatContactComposing(exten, threadId, composingFlag);
}

void Linkora::onChatMessageOffline(QString chatId)
{
    const QString exten = extenFromchatId(chatId);
    if (!exten.isEmpty())
        emit sigChatMessageOffline(exten);
}

void Linkora::onChatMessageDelivered(QString chatId)
{
    // The engine names the contact but no message, so the signal tells whose message was delivered
    // and not which one.
    const QString exten = extenFromchatId(chatId);
    if (!exten.isEmpty())
        emit sigChatMessageDelivered(exten);
}

void Linkora::onChatMessageDisplayed(QString chatId)
{
    const QString exten = extenFromchatId(chatId);
    if (!exten.isEmpty())
        emit sigChatMessageDisplayed(exten);
}

void Linkora::onChatFtRequest(QString sid, QString from, QString filename, QString mimetype)
{
    // The sid goes on unchanged, since chatFtAccept and chatFtDecline need it to name this
    // transfer. A request from an unknown contact ends in the log.
    const QString exten = extenFromchatId(from);
    if (!exten.isEmpty())
        emit sigChatFtRequest(sid, exten, filename, mimetype);
}

void Linkora::onChatConnected()
{
    emit sigChatConnected();
    log(TRWL::PRIO_INFO) << LinkoraChatTexts::chatConnectedSig << LinkoraChatTexts::serverConnected << TRWL::endl;
    // A slot called by sigChatConnected may have switched chat off, which clears the pointer, so
    // it is tested after the signal. Each new connection, a repeated one too, announces the user
    // as available with no status text.
    if (m_xmppClient)
        m_xmppClient->updateClientPresence(LINKORA::PRESENCE_AVAILABLE, QString());
}

// First brings the cached presences up to date and announces them, then decides from the reason
// text whether to connect again. The order of the tests matters, because whatever none of them
// catches is retried.
void Linkora::onChatDisconnected(QString reason)
{
    static const char sig[] = "void Linkora::onChatDisconnected(QString)";
    emit sigChatDisconnected(reason);
    log(TRWL::PRIO_INFO) << sig << LinkoraChatTexts::serverDisconnected << reason << TRWL::endl;
    for (BuddyStatus &status : m_extenStatus) {
        // Entries at PRESENCE_NONE keep that value. The others become offline and lose their
        // status text, as nothing updates them while the chat is disconnected.
        if (status.presence != LINKORA::PRESENCE_NONE) {
            status.presence = LINKORA::PRESENCE_OFFLINE;
            status.presenceMsg.clear();
        }
    }
    emit sigExtenStatusMapChanged(m_extenStatus);
    // Without an engine there is nothing to reconnect; a slot run by the signals above may have
    // switched chat off.
    if (!m_xmppClient)
        return;
    const bool refused = reason == ZCONST::DISCONNECT_SERVER_REFUSED();
    if (refused || reason == ZCONST::DISCONNECT_KEEPALIVE_TIMEOUT()) {
        log(TRWL::PRIO_WARNING) << sig
                                << (refused ? LinkoraChatTexts::serverRefused : LinkoraChatTexts::keepAliveUnanswered)
                                << TRWL::endl;
        // These two reasons are the ones retried with true; the retry at the end passes false.
        m_xmppClient->retryConnection(true);
        return;
    }
    // A disconnect that the user asked for has to last, so it ends here without a retry.
    if (reason == ZCONST::DISCONNECT_USER_REQUEST())
        return;
    // Retrying a refused login could get the account locked: the engine waits for new credentials.
    if (reason.startsWith(QLatin1String(LinkoraChatTexts::authenticationReason))) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraChatTexts::noRetryAfterAuthentication << TRWL::endl;
        return;
    }
    log(TRWL::PRIO_INFO) << sig << LinkoraChatTexts::reconnectReason << reason << LinkoraChatTexts::reconnectIn3s
                         << TRWL::endl;
    // Reached for each reason not named above, unknown ones included. A new reason that must not
    // lead to a retry needs its own test before this point.
    m_xmppClient->retryConnection(false);
}
