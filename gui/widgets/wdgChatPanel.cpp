#include "wdgChatPanel.h"

#include "ChatMessageTexts.h"
#include "ChatPanelTexts.h"
#include "Tracewell.h"
#include "ZctiLogger.h"
#include "chatContactItemDelegate.h"
#include "wdgChat.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidgetItem>

namespace
{

using namespace ChatPanelTexts;

constexpr int kExtenRole = chatContactItemDelegate::extenRole;
constexpr int kUnreadRole = chatContactItemDelegate::unreadRole;

template<typename... Parts>
void logLine(int priority, const Parts &...parts)
{
    if (!logger || !logger->accepts(priority))
        return;
    LogRecord record = *logger << priority;
    (void)std::initializer_list<int>{((record << parts), 0)...};
    record << TRWL::endl;
}

} // namespace

wdgChatPanel::wdgChatPanel(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setupUi(this);
    lstContacts->setItemDelegate(new chatContactItemDelegate(lstContacts));
    lstContacts->hide();
    connect(lstContacts,
            SIGNAL(currentItemChanged(QListWidgetItem *, QListWidgetItem *)),
            this,
            SLOT(onSelectedContactChanged(QListWidgetItem *)));
    connect(lstContacts,
            SIGNAL(itemClicked(QListWidgetItem *)),
            this,
            SLOT(onSelectedContactChangedTimer(QListWidgetItem *)));
    connect(lstContacts,
            SIGNAL(itemDoubleClicked(QListWidgetItem *)),
            this,
            SLOT(onSelectedContactClosed(QListWidgetItem *)));
}

wdgChatPanel::~wdgChatPanel()
{
    const QStringList extens = m_sessions.keys();
    for (const QString &exten : extens)
        deleteChatSession(exten);
    // Detached ones have no parent to take them along.
    for (const QPointer<wdgChat> &chat : qAsConst(m_retiredChats))
        delete chat.data();
}

void wdgChatPanel::retireChat(wdgChat *chat)
{
    m_retiredChats.append(chat);
    if (m_retiredChats.size() == 1)
        QTimer::singleShot(0, this, SLOT(deleteRetiredChats()));
}

void wdgChatPanel::deleteRetiredChats()
{
    QElapsedTimer slice;
    slice.start();
    while (!m_retiredChats.isEmpty() && slice.elapsed() < historySliceMs)
        delete m_retiredChats.takeFirst().data();
    if (!m_retiredChats.isEmpty())
        QTimer::singleShot(0, this, SLOT(deleteRetiredChats()));
}

QString wdgChatPanel::rowText(const QString &exten, const QString &name)
{
    if (name.isEmpty() || name == exten)
        return exten;
    return QLatin1String(contactLabel).arg(name, exten);
}

bool wdgChatPanel::addChatSession(const QString &exten, const QString &name, const QString &text)
{
    if (exten.isEmpty())
        return false;
    if (m_sessions.contains(exten))
        return true;

    auto *item = new QListWidgetItem(rowText(exten, name));
    item->setData(kExtenRole, exten);
    item->setData(kUnreadRole, 0);
    lstContacts->insertItem(0, item);

    auto *chat = new wdgChat(exten, name, false, nullptr);
    const bool wired =
        connect(chat, SIGNAL(sigSendChatMessage(QString, QString)), this, SLOT(onSendingMessage(QString, QString)))
        && connect(chat, SIGNAL(sigStartComposing(QString)), this, SLOT(onStartComposing(QString)))
        && connect(chat, SIGNAL(sigStopComposing(QString)), this, SLOT(onStopComposing(QString)))
        && connect(chat, SIGNAL(sigDisplayed()), this, SLOT(onChatDisplayed()))
        && connect(chat, SIGNAL(sigDetachRequested(bool)), this, SLOT(onChatDetachRequested(bool)));
    if (!wired)
        logLine(TRWL::PRIO_FATAL, sigAdd, logConnectionFailed);

    chat->setOfflineState(m_offlineState);
    chat->setSendAllowed(m_chatConnected);
    chat->setDraft(m_drafts.take(exten));
    stkChats->addWidget(chat);
    auto *session = new ChatSession;
    session->exten = exten;
    session->text = text;
    session->item = item;
    session->chat = chat;
    m_sessions.insert(exten, session);
    updateListVisibility();
    return true;
}

void wdgChatPanel::deleteChatSession(const QString &exten)
{
    ChatSession *session = m_sessions.take(exten);
    if (!session)
        return;
    wdgChat *chat = session->chat;
    chat->hide();
    if (!chat->isDetached())
        stkChats->removeWidget(chat);
    chat->disconnect();
    retireChat(chat);
    if (m_clickedItem == session->item)
        m_clickedItem = nullptr;
    delete lstContacts->takeItem(lstContacts->row(session->item));
    const int unread = session->unreadCount;
    delete session;
    updateListVisibility();
    // The count of a session that goes away goes with it.
    if (unread > 0) {
        m_totalUnread -= unread;
        emit sigUnreadChatMessageCountChanged(m_totalUnread);
    }
}

void wdgChatPanel::deleteAllChatSession()
{
    m_historyQueue.clear();
    m_historyTouched.clear();
    m_historyNext = 0;
    // Each removed row or page would bring up the next conversation, which
    // builds its bubbles only to go the next moment.
    stkChats->setCurrentWidget(pgEmpty);
    // A reconnection empties the panel: what was typed and not sent comes back with its session.
    for (const ChatSession *session : qAsConst(m_sessions)) {
        const QString draft = session->chat->draft();
        if (!draft.isEmpty())
            m_drafts.insert(session->exten, draft);
    }
    {
        const QSignalBlocker quiet(lstContacts);
        const QStringList extens = m_sessions.keys();
        for (const QString &exten : extens)
            deleteChatSession(exten);
    }
    m_sessions.clear();
}

bool wdgChatPanel::hasChatSession(const QString &exten) const
{
    return m_sessions.contains(exten);
}

wdgChat *wdgChatPanel::chatWindow(const QString &exten) const
{
    const ChatSession *session = m_sessions.value(exten);
    return session ? session->chat : nullptr;
}

QListWidgetItem *wdgChatPanel::sessionItem(const QString &exten) const
{
    const ChatSession *session = m_sessions.value(exten);
    return session ? session->item : nullptr;
}

void wdgChatPanel::updateListVisibility()
{
    lstContacts->setVisible(lstContacts->count() > 0);
}

void wdgChatPanel::putOnTop(const QString &exten)
{
    ChatSession *session = m_sessions.value(exten);
    if (!session)
        return;
    if (lstContacts->currentItem() == session->item)
        onSelectedContactChanged(session->item);
    else
        lstContacts->setCurrentItem(session->item);
    if (session->chat->isDetached())
        session->chat->putOnTop();
}

void wdgChatPanel::closeAllDetachedWindows()
{
    const QStringList extens = m_sessions.keys();
    for (const QString &exten : extens)
        attachChatWindow(exten);
}

void wdgChatPanel::detachChatWindow(const QString &exten)
{
    ChatSession *session = m_sessions.value(exten);
    if (!session) {
        logLine(TRWL::PRIO_WARNING, sigDetach, logCannotDetach, exten, logNotFound);
        return;
    }
    wdgChat *chat = session->chat;
    if (chat->isDetached())
        return;
    stkChats->removeWidget(chat);
    chat->hide();
    chat->setParent(nullptr);
    if (lstContacts->currentItem() == session->item)
        stkChats->setCurrentWidget(pgEmpty);
    chat->setDetached(true);
    chat->putOnTop();
}

void wdgChatPanel::attachChatWindow(const QString &exten)
{
    ChatSession *session = m_sessions.value(exten);
    if (!session) {
        logLine(TRWL::PRIO_WARNING, sigAttach, logCannotAttach, exten, logNotFound);
        return;
    }
    wdgChat *chat = session->chat;
    if (!chat->isDetached())
        return;
    chat->hide();
    stkChats->addWidget(chat);
    chat->setDetached(false);
    if (lstContacts->currentItem() == session->item)
        stkChats->setCurrentWidget(chat);
}

void wdgChatPanel::enableChatWindows(bool enabled)
{
    for (ChatSession *session : qAsConst(m_sessions))
        session->chat->setEnabled(enabled);
}

void wdgChatPanel::setChatConnected(bool connected)
{
    m_chatConnected = connected;
    for (ChatSession *session : qAsConst(m_sessions))
        session->chat->setSendAllowed(connected);
}

void wdgChatPanel::setOfflineState(const QString &state)
{
    m_offlineState = state;
    for (ChatSession *session : qAsConst(m_sessions))
        session->chat->setOfflineState(state);
}

bool wdgChatPanel::isChatVisible(const QString &exten) const
{
    const ChatSession *session = m_sessions.value(exten);
    return session && session->chat->hasFocus();
}

void wdgChatPanel::setRemoteName(const QString &exten, const QString &name)
{
    ChatSession *session = m_sessions.value(exten);
    if (!session)
        return;
    session->chat->setRemoteName(name);
    session->item->setText(rowText(exten, name));
}

void wdgChatPanel::setRemotePresence(const QString &exten, LINKORA::ChatPresence presence, const QString &text)
{
    ChatSession *session = m_sessions.value(exten);
    if (!session)
        return;
    session->chat->setRemotePresence(presence, text);
    updateDecoration(session);
}

void wdgChatPanel::updateDecoration(ChatSession *session)
{
    const QPixmap pixmap = session->chat->presencePixmap();
    session->item->setData(Qt::DecorationRole, pixmap.isNull() ? QIcon() : QIcon(pixmap));
}

void wdgChatPanel::setRemoteComposing(const QString &exten, const QString &, bool composing)
{
    if (ChatSession *session = m_sessions.value(exten))
        session->chat->setRemoteComposing(composing);
}

ChatSession *wdgChatPanel::admit(const ChatMessage &message)
{
    ChatSession *session = m_sessions.value(message.exten);
    if (!session) {
        logLine(TRWL::PRIO_ERROR,
                sigAdmit,
                logMessage,
                ChatMessageTexts::typeText(message.type),
                ChatMessageTexts::directionText(message.direction),
                logWithParty,
                message.exten,
                logNoSession);
        return nullptr;
    }
    if (session->chat->knows(message)) {
        logLine(TRWL::PRIO_INFO, sigAdmit, QLatin1String(logAlreadyPresent).arg(message.id));
        return nullptr;
    }
    return session;
}

void wdgChatPanel::moveToTop(ChatSession *session)
{
    const int row = lstContacts->row(session->item);
    if (row <= 0)
        return;
    const bool current = lstContacts->currentItem() == session->item;
    // Moved without a selection round: the conversation shown stays as it is.
    const QSignalBlocker blocker(lstContacts);
    lstContacts->takeItem(row);
    lstContacts->insertItem(0, session->item);
    if (current)
        lstContacts->setCurrentItem(session->item);
}

bool wdgChatPanel::newMessageReceived(const ChatMessage &message)
{
    ChatSession *session = admit(message);
    if (!session)
        return false;
    session->chat->addMessage(message, false);
    moveToTop(session);
    if (message.type == ChatMessageType::Normal && message.direction == ChatMessageDirection::Received) {
        ++m_totalUnread;
        ++session->unreadCount;
        session->item->setData(kUnreadRole, session->unreadCount);
        emit sigUnreadChatMessageCountChanged(m_totalUnread);
        if (session->chat->isDetached())
            QApplication::alert(session->chat, 0);
    }
    return true;
}

ChatSession *wdgChatPanel::addHistory(const ChatMessage &message)
{
    ChatSession *session = admit(message);
    if (session)
        session->chat->addMessage(message, true);
    return session;
}

bool wdgChatPanel::newHistoryMessageReceived(const ChatMessage &message)
{
    ChatSession *session = addHistory(message);
    if (!session)
        return false;
    moveToTop(session);
    return true;
}

ChatSession *wdgChatPanel::getChatSession(wdgChat *chat) const
{
    return chat ? m_sessions.value(chat->getExten()) : nullptr;
}

ChatSession *wdgChatPanel::senderSession() const
{
    return getChatSession(qobject_cast<wdgChat *>(sender()));
}

void wdgChatPanel::onChatDisplayed()
{
    ChatSession *session = senderSession();
    if (!session)
        return;
    m_totalUnread -= session->unreadCount;
    session->unreadCount = 0;
    session->item->setData(kUnreadRole, 0);
    emit sigUnreadChatMessageCountChanged(m_totalUnread);
    emit sigChatMessageDisplayed(session->exten, session->text);
}

void wdgChatPanel::onSendingMessage(QString exten, QString text)
{
    if (ChatSession *session = senderSession())
        emit sigSendingMessage(exten, session->text, text);
}

void wdgChatPanel::onStartComposing(QString exten)
{
    if (ChatSession *session = senderSession())
        emit sigSendIsComposing(exten, session->text, true);
}

void wdgChatPanel::onStopComposing(QString exten)
{
    if (ChatSession *session = senderSession())
        emit sigSendIsComposing(exten, session->text, false);
}

void wdgChatPanel::onChatDetachRequested(bool detach)
{
    ChatSession *session = senderSession();
    if (!session)
        return;
    if (detach)
        detachChatWindow(session->exten);
    else
        attachChatWindow(session->exten);
}

void wdgChatPanel::onSelectedContactChanged(QListWidgetItem *item)
{
    if (!item) {
        stkChats->setCurrentWidget(pgEmpty);
        return;
    }
    const QString exten = item->data(kExtenRole).toString();
    ChatSession *session = m_sessions.value(exten);
    if (!session) {
        logLine(TRWL::PRIO_ERROR, sigSelected, logNoSessionForContact, exten);
        stkChats->setCurrentWidget(pgEmpty);
        return;
    }
    if (session->chat->isDetached())
        stkChats->setCurrentWidget(pgEmpty);
    else
        stkChats->setCurrentWidget(session->chat);
    session->chat->putOnTop();
}

void wdgChatPanel::onSelectedContactChangedTimer(QListWidgetItem *item)
{
    if (m_doubleClicked)
        return;
    m_clickedItem = item;
    QTimer::singleShot(QApplication::doubleClickInterval(), this, SLOT(onSelectedContactChangedTimeout()));
}

void wdgChatPanel::onSelectedContactChangedTimeout()
{
    if (m_doubleClicked) {
        m_doubleClicked = false;
        return;
    }
    onSelectedContactChanged(m_clickedItem);
}

void wdgChatPanel::onSelectedContactClosed(QListWidgetItem *item)
{
    m_doubleClicked = true;
    if (item)
        stkChats->setCurrentWidget(pgEmpty);
}

void wdgChatPanel::loadHistoryMessages(const ChatMessageList &messages,
                                       const SessionOpener &openSession,
                                       const MessageHook &beforeEach)
{
    const bool idle = m_historyQueue.isEmpty();
    m_historyQueue.append(messages);
    m_openSession = openSession;
    m_beforeEach = beforeEach;
    if (idle) {
        m_historyNext = 0;
        m_historyAccepted = 0;
        m_historyNewest = QDateTime();
        QTimer::singleShot(0, this, SLOT(loadHistorySlice()));
    }
}

void wdgChatPanel::loadHistorySlice()
{
    if (m_historyQueue.isEmpty())
        return;
    QElapsedTimer slice;
    slice.start();
    while (m_historyNext < m_historyQueue.size() && slice.elapsed() < historySliceMs) {
        const ChatMessage message = m_historyQueue.at(m_historyNext++);
        if (m_beforeEach)
            m_beforeEach(message);
        if (!hasChatSession(message.exten) && !(m_openSession && m_openSession(message.exten)))
            continue;
        if (addHistory(message)) {
            m_historyTouched.removeOne(message.exten);
            m_historyTouched.append(message.exten);
            ++m_historyAccepted;
            if (!m_historyNewest.isValid() || m_historyNewest < message.deliveredTime)
                m_historyNewest = message.deliveredTime;
        }
    }
    if (m_historyNext < m_historyQueue.size()) {
        QTimer::singleShot(0, this, SLOT(loadHistorySlice()));
        return;
    }
    // Rows move once at the end, in the order their sessions last got a message.
    for (const QString &exten : qAsConst(m_historyTouched)) {
        if (ChatSession *session = m_sessions.value(exten))
            moveToTop(session);
    }
    m_historyTouched.clear();
    m_historyQueue.clear();
    m_historyNext = 0;
    m_openSession = nullptr;
    m_beforeEach = nullptr;
    emit sigHistoryLoaded(m_historyAccepted, m_historyNewest);
}
