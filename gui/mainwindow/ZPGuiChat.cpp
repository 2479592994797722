#include "ZPGui.h"

#include "ChatMessageTexts.h"
#include "Linkora.h"
#include "Tracewell.h"
#include "ZPChatSqlite.h"
#include "ZPGuiChatInbox.h"
#include "ZPGuiChatTexts.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZctiLogger.h"
#include "wdgChatPanel.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFutureWatcher>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

#include <utility>

using namespace ZPGuiChatTexts;

namespace
{

void logMessageDetail(const char *signature, const ChatMessage &m)
{
    if (!logger || !logger->accepts(TRWL::PRIO_DETAIL))
        return;
    const QString head = QString::fromLatin1(logChatId) + m.id;
    *logger << TRWL::PRIO_DETAIL << signature << head + QString::fromLatin1(logChatExten) + m.exten << TRWL::endl;
    *logger << TRWL::PRIO_DETAIL << signature << head + QString::fromLatin1(logChatBody) + m.text << TRWL::endl;
    *logger << TRWL::PRIO_DETAIL << signature
            << head + QString::fromLatin1(logChatDirection)
            + QLatin1String(ChatMessageTexts::directionText(m.direction))
            << TRWL::endl;
    *logger << TRWL::PRIO_DETAIL << signature
            << head + QString::fromLatin1(logChatDateTime) + m.deliveredTime.toString() << TRWL::endl;
}

// The notice's body: characters are counted, not UTF-16 units, so no emoji is cut in half.
QString noticeBody(const QString &text)
{
    const QVector<uint> characters = text.toUcs4();
    if (characters.size() <= noticeBodyMax)
        return text;
    return QString::fromUcs4(characters.constData(), noticeBodyCut) + QStringLiteral("...");
}

void logStored(const char *signature, bool stored, const QString &exten)
{
    if (!logger)
        return;
    if (stored)
        *logger << TRWL::PRIO_DETAIL << signature << QString::fromLatin1(logChatAdded).arg(exten) << TRWL::endl;
    else
        *logger << TRWL::PRIO_WARNING << signature << QString::fromLatin1(logChatNotAdded).arg(exten) << TRWL::endl;
}

} // namespace

void ZPGui::setPresence(LINKORA::ChatPresence presence, QString message)
{
    // Without a session there is nobody to tell.
    if (!m_zctic || int(presence) == LINKORA::PRESENCE_NONE)
        return;
    m_zctic->setClientPresence(presence, message);
}

void ZPGui::sendChatMessage(QString peer, QString, QString text)
{
    if (m_zctic && m_settingsDialog)
        m_zctic->sendChatMessage(peer, text);
}

void ZPGui::sendChatOpenConversation(QString peer, QString)
{
    if (m_zctic && m_settingsDialog)
        m_zctic->sendChatOpenConversation(peer);
}

void ZPGui::sendChatCloseConversation(QString peer, QString)
{
    if (m_zctic && m_settingsDialog)
        m_zctic->sendChatCloseConversation(peer);
}

void ZPGui::sendChatIsComposing(QString peer, QString, bool composing)
{
    if (!m_zctic || !m_settingsDialog)
        return;
    if (composing)
        m_zctic->sendChatStartComposing(peer);
    else
        m_zctic->sendChatStopComposing(peer);
}

void ZPGui::sendChatMessageDisplayed(QString peer, QString)
{
    if (m_zctic && m_settingsDialog)
        m_zctic->sendChatMessageDisplayed(peer);
}

void ZPGui::updateUnreadChatMessageCount(int count)
{
    if (count == 0) {
        m_notificationFlags &= ~2;
        return;
    }
    m_notificationFlags |= 2;
    if (!m_tabAnimTimer->isActive()) {
        setIcon(m_currentIcon, true);
        m_tabAnimTimer->start();
    }
}

void ZPGui::onChatConnected()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigChatConnected << logChatConnected << TRWL::endl;
    m_chatTlsFailureLogged = false;
    wdgPicture->setChatConnected(true);
    chatPanel->setOfflineState(QString());
    chatPanel->setChatConnected(true);
    wdgPicture->setChatPresence(LINKORA::PRESENCE_ONLINE);
    wdgPicture->update();
    if (m_chatStoredShown || isChatStoreLoading()) {
        // A reconnection: the conversations stay as they are, the one open and
        // the unread markers with them; the archive brings what came meanwhile.
        m_chatAskServer = true;
        holdChatMessages();
        if (!isChatStoreLoading())
            getChatHistoryCTI(m_chatDbCount);
        return;
    }
    chatPanel->deleteAllChatSession();
    m_chatHistorySince = chatEpochTime();
    if (!m_chatStore) {
        m_chatStoredShown = true;
        getChatHistoryCTI(0);
        return;
    }
    // The archive is asked once the stored history is in the panel.
    m_chatAskServer = true;
    getChatHistoryDB();
}

QDateTime ZPGui::chatEpochTime()
{
    QDateTime epoch = QDateTime::fromString(QLatin1String(chatEpoch), QLatin1String(chatEpochFormat));
    epoch.setTimeSpec(Qt::UTC);
    return epoch;
}

void ZPGui::onChatDisconnected(QString reason)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigChatDisconnected << logChatDisconnected << TRWL::endl;
    // The library does not try refused credentials again: the user has to know.
    if (reason.startsWith(QLatin1String(authenticationReason)))
        showTrayMessage(tr(chatCredentialsRefused), QSystemTrayIcon::Warning, 10000);
    // The engine retries with its back-off: the header keeps saying why, the log tells it once.
    const QLatin1String tls(tlsFailedReason);
    const bool tlsFailed =
        reason.startsWith(tls) && (reason.size() == tls.size() || reason.at(tls.size()) == QLatin1Char(' '));
    if (tlsFailed && !m_chatTlsFailureLogged && logger)
        *logger << TRWL::PRIO_WARNING << sigChatDisconnected << logChatTlsFailed << reason << TRWL::endl;
    m_chatTlsFailureLogged = m_chatTlsFailureLogged || tlsFailed;
    chatPanel->setOfflineState(tlsFailed ? tr(chatTlsFailed) : QString());
    m_chatAskServer = false;
    m_chatArchivePending = false;
    if (!isChatStoreLoading())
        releaseChatMessages();
    // While the chat is down the stored history is there to read.
    if (!m_chatStoredShown && !isChatStoreLoading() && m_chatStore)
        getChatHistoryDB();
    wdgPicture->setChatConnected(false);
    chatPanel->setChatConnected(false);
    wdgPicture->setChatPresence(LINKORA::PRESENCE_OFFLINE);
    wdgPicture->update();
    for (ZctiExtenDetails &details : extenDetailsMap) {
        details.presence = LINKORA::PRESENCE_NONE;
        details.presenceText.clear();
    }
}

void ZPGui::onChatMessage(const ChatMessage &message)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << sigChatMessage << logChatReceived << TRWL::endl;
    // What comes while the history is read goes after it.
    if (m_chatHolding) {
        m_chatHeld.append(message);
        return;
    }
    takeChatMessage(message);
}

void ZPGui::holdChatMessages()
{
    m_chatHolding = true;
    connect(this, &ZPGui::sigAboutToExit, this, &ZPGui::flushChatMessages, Qt::UniqueConnection);
    if (!m_chatHoldTimer) {
        m_chatHoldTimer = new QTimer(this);
        m_chatHoldTimer->setSingleShot(true);
        m_chatHoldTimer->setInterval(chatHoldMaxMs);
        connect(m_chatHoldTimer, &QTimer::timeout, this, [this] {
            if (logger)
                *logger << TRWL::PRIO_WARNING << sigChatMessage << logChatHoldExpired << m_chatHeld.size()
                        << TRWL::endl;
            releaseChatMessages();
        });
    }
    if (!m_chatHoldTimer->isActive())
        m_chatHoldTimer->start();
}

void ZPGui::releaseChatMessages()
{
    m_chatHolding = false;
    if (m_chatHoldTimer)
        m_chatHoldTimer->stop();
    for (const ChatMessage &message : std::exchange(m_chatHeld, {}))
        takeChatMessage(message);
}

void ZPGui::takeChatMessage(const ChatMessage &message)
{
    // A burst is taken a slice per turn of the event loop, stored a slice per transaction.
    auto *inbox = findChild<ZPGuiChatInbox *>(QString(), Qt::FindDirectChildrenOnly);
    if (inbox) {
        inbox->add(message);
        return;
    }
    // Shows one message; the time to store it with.
    auto show = [this](const ChatMessage &m) -> std::optional<QDateTime> {
        if (!openChatSession(m.exten, false))
            return std::nullopt;
        std::optional<QDateTime> storeAt;
        if (chatPanel->newMessageReceived(m)) {
            QDateTime time = m.deliveredTime;
            if (time.isValid())
                time.setTimeSpec(Qt::UTC);
            else
                time = QDateTime::currentDateTime();
            storeAt = time.toLocalTime();
        }
        if (m.type != ChatMessageType::Normal || m.direction != ChatMessageDirection::Received)
            return storeAt;
        if (!isActiveWindow() || !chatPanel->isChatVisible(m.exten)) {
            // One notice a slice per conversation, of its newest message: a
            // notice a message would make a burst out of view cost more.
            m_chatNotices.removeOne(m.exten);
            m_chatNotices.append(m.exten);
            m_chatNoticeText.insert(m.exten, m.text);
            // Once a burst: not again while the conversation's messages come less than a second apart.
            QElapsedTimer &last = m_chatSoundQuiet[m.exten];
            const bool quiet = !last.isValid() || last.hasExpired(chatSoundGapMs);
            last.start();
            if (quiet && callDetailsMap.isEmpty()) {
                ZSETTINGS::playSound(QLatin1String(chatSound));
                if (logger)
                    *logger << TRWL::PRIO_DETAIL << sigChatMessage << logChatSound << m.exten << TRWL::endl;
            }
        }
        m_chatAlertDue = true;
        return storeAt;
    };
    auto store = [this](const QList<QPair<ChatMessage, QDateTime>> &shown) {
        const bool stored = m_chatStore && m_chatStore->insertChatMessages(shown) == shown.size();
        for (const auto &entry : shown) {
            logStored(sigChatMessage, stored, entry.first.exten);
            noteNewestChatTime(entry.second);
        }
    };
    inbox = new ZPGuiChatInbox(show, store, this);
    inbox->setSliceDone([this] {
        noticeChatSlice();
    });
    connect(this, &ZPGui::sigAboutToExit, this, &ZPGui::flushChatMessages, Qt::UniqueConnection);
    inbox->add(message);
}

void ZPGui::noticeChatSlice()
{
    if (m_chatNotices.isEmpty() && !m_chatAlertDue)
        return;
    // A notice and an alert per slice would cost a burst out of view a relayout
    // of the window each time: what is due waits for the next round.
    if (m_chatNoticeLast.isValid() && !m_chatNoticeLast.hasExpired(chatNoticeGapMs)) {
        if (!m_chatNoticeTimer) {
            m_chatNoticeTimer = new QTimer(this);
            m_chatNoticeTimer->setSingleShot(true);
            connect(m_chatNoticeTimer, &QTimer::timeout, this, &ZPGui::noticeChatSlice);
        }
        if (!m_chatNoticeTimer->isActive())
            m_chatNoticeTimer->start(int(qMax<qint64>(1, chatNoticeGapMs - m_chatNoticeLast.elapsed())));
        return;
    }
    m_chatNoticeLast.start();
    for (const QString &exten : std::exchange(m_chatNotices, {})) {
        const auto it = extenDetailsMap.constFind(exten);
        const QString name = it != extenDetailsMap.cend() ? it->name : exten;
        // The notice remembers its sender: a click opens that conversation.
        showTrayMessage(tr(ZPGuiTexts::chatNoticePrefix)
                            + QStringLiteral("%1:\n%2").arg(name, noticeBody(m_chatNoticeText.take(exten))),
                        QSystemTrayIcon::Information,
                        3000,
                        exten);
    }
    if (std::exchange(m_chatAlertDue, false))
        QApplication::alert(this, 0);
}

void ZPGui::flushChatMessages()
{
    // What came and is not stored yet is stored before the store closes.
    releaseChatMessages();
    if (auto *inbox = findChild<ZPGuiChatInbox *>(QString(), Qt::FindDirectChildrenOnly))
        inbox->drain();
}

void ZPGui::onChatContactComposing(QString exten, QString threadId, bool composing)
{
    if (logger)
        *logger << TRWL::PRIO_TRACE << sigChatComposing << logChatComposing << TRWL::endl;
    chatPanel->setRemoteComposing(exten, threadId, composing);
}

void ZPGui::onChatHistoryReceived(const ChatMessageList &messages)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigChatHistory << logChatHistoryReceived << messages.size() << TRWL::endl;
    // Shown after what is held, in the archive's order; stored in one transaction.
    QList<QPair<ChatMessage, QDateTime>> shown;
    for (const ChatMessage &message : messages) {
        logMessageDetail(sigChatHistory, message);
        if (!openChatSession(message.exten, false) || !chatPanel->newHistoryMessageReceived(message))
            continue;
        shown.append(qMakePair(message, message.deliveredTime));
        noteNewestChatTime(message.deliveredTime);
    }
    if (!shown.isEmpty()) {
        const bool stored = m_chatStore && m_chatStore->insertChatMessages(shown) == shown.size();
        for (const auto &entry : shown)
            logStored(sigChatHistory, stored, entry.first.exten);
    }
    // The live messages that came meanwhile follow the archive's.
    m_chatArchivePending = false;
    if (!m_chatAskServer && !isChatStoreLoading())
        releaseChatMessages();
}

void ZPGui::noteNewestChatTime(const QDateTime &time)
{
    if (time.isValid() && m_chatHistorySince < time)
        m_chatHistorySince = time;
}

bool ZPGui::isChatStoreLoading() const
{
    return (m_chatDbWatcher && m_chatDbWatcher->isRunning()) || chatPanel->isLoadingHistory();
}

bool ZPGui::onHistoryChatMessage(const ChatMessage &message)
{
    return openChatSession(message.exten, false) && chatPanel->newHistoryMessageReceived(message);
}

void ZPGui::getChatHistoryDB()
{
    m_chatStoredShown = false;
    holdChatMessages();
    if (!m_chatStore) {
        onChatHistoryLoaded(0, QDateTime());
        return;
    }
    connect(chatPanel, &wdgChatPanel::sigHistoryLoaded, this, &ZPGui::onChatHistoryLoaded, Qt::UniqueConnection);
    if (!m_chatDbWatcher) {
        m_chatDbWatcher = new QFutureWatcher<bool>(this);
        connect(m_chatDbWatcher, &QFutureWatcher<bool>::finished, this, &ZPGui::onChatDbRead);
    }
    // A read under way serves this request too.
    if (m_chatDbWatcher->isRunning())
        return;
    m_chatDbWatcher->setFuture(m_chatStore->readDBChatInBackground());
}

void ZPGui::onChatDbRead()
{
    if (!m_chatStore)
        return;
    m_chatStore->finishBackgroundRead();
    const ChatMessageList &messages = m_chatStore->getChatMessageList();
    m_chatDbCount = messages.size();
    if (messages.isEmpty()) {
        onChatHistoryLoaded(0, QDateTime());
        return;
    }
    // The panel takes it in slices, so the GUI thread stays responsive; the
    // detail lines of each message go with its slice (four lines a message
    // in one go would hold a long history up for seconds).
    chatPanel->loadHistoryMessages(
        messages,
        [this](const QString &exten) {
            return openChatSession(exten, false);
        },
        [](const ChatMessage &message) {
            logMessageDetail(sigChatHistoryDb, message);
        });
}

void ZPGui::onChatHistoryLoaded(int, const QDateTime &newest)
{
    noteNewestChatTime(newest);
    m_chatStoredShown = true;
    const int count = m_chatStore ? m_chatDbCount : 0;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigChatHistoryDb << logChatDbSize << count << TRWL::endl;
    if (!m_chatAskServer) {
        if (!m_chatArchivePending)
            releaseChatMessages();
        return;
    }
    getChatHistoryCTI(count);
}

void ZPGui::getChatHistoryCTI(int storedCount)
{
    m_chatAskServer = false;
    if (!m_zctic) {
        releaseChatMessages();
        return;
    }
    // The archive's answer ends the hold; a request that never ends is bounded by the hold's timer.
    holdChatMessages();
    m_chatArchivePending = true;
    if (storedCount == 0 && m_chatHistorySince <= chatEpochTime()) {
        m_zctic->getChatHistory(QDateTime::currentDateTime().addDays(-1));
        return;
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigChatHistoryCti << logChatHistoryAsked << m_chatHistorySince.toString()
                << TRWL::endl;
    // From the newest message's own second (the archive's stamps have whole
    // seconds, live times milliseconds): what shares it, or came at the moment
    // the program stopped, is in the answer too and told apart by its id.
    QDateTime from = m_chatHistorySince.toUTC();
    from.setTime(QTime(from.time().hour(), from.time().minute(), from.time().second()));
    m_zctic->getChatHistory(from);
}

bool ZPGui::openChatSession(const QString &exten, bool raise)
{
    if (!chatPanel->hasChatSession(exten)) {
        // Before the chat's first connection the panel does not know yet that it is down.
        chatPanel->setChatConnected(wdgPicture->isChatConnected());
        QString name = exten;
        int presence = LINKORA::PRESENCE_OFFLINE;
        QString text = tr(offLineText);
        const auto it = extenDetailsMap.constFind(exten);
        if (it != extenDetailsMap.cend()) {
            name = it->name;
            presence = it->presence;
            text = it->presenceText;
        } else if (logger) {
            *logger << TRWL::PRIO_WARNING << sigOpenChatSession << QString::fromLatin1(logChatExtenNotFound) + exten
                    << TRWL::endl;
        }
        if (!chatPanel->addChatSession(exten, name, QString()))
            return false;
        chatPanel->setRemotePresence(exten, LINKORA::ChatPresence(presence), text);
    }
    if (raise) {
        tabContactsWidget->setCurrentWidget(chatTabWidget);
        chatPanel->putOnTop(exten);
    }
    return true;
}

bool ZPGui::addChatMessage(const ChatMessage &message, const QDateTime &time)
{
    return m_chatStore && m_chatStore->insertChatMessage(message, time);
}

ChatMessageList ZPGui::getDBChat()
{
    if (!m_chatStore || !m_chatStore->readDBChat())
        return ChatMessageList();
    return m_chatStore->getChatMessageList();
}

void ZPGui::updateDisplayedPresence(LINKORA::ChatPresence presence, QString text)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigDisplayedPresence << logChatPresence << LINKORA::chatPresenceToString(presence)
                << TRWL::endl;
    wdgPicture->setStatusMessage(text);
    if (wdgPicture->chatPresence() != presence) {
        wdgPicture->setChatPresence(presence);
        wdgPicture->update();
    }
}
