/*
 * Runs the panel of one chat conversation: messages go into m_records in arrival order, and a
 * sliding window of them, m_firstShown up to m_shownEnd, is turned into bubble widgets a few at a
 * time. New messages enter through newMessage, which either builds the bubble at once or schedules
 * showPending; showPendingBubbles then appends, prepends or drops bubbles until the window is
 * complete. Typing and having been seen are tracked by two single-shot timers and reported as
 * signals, as are sending and detaching. Mailing and saving read m_records, so they do not depend
 * on which bubbles exist.
 */
#include "wdgChat.h"

#include "ChatPanelTexts.h"
#include "ChatPresencePictures.h"
#include "OutsideText.h"
#include "Tracewell.h"
#include "ZPGuiStatusNames.h"
#include "ZctiLogger.h"
#include "wdgChatMsg.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidgetItem>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollBar>

using namespace ChatPanelTexts;

// The fields are cleared before the signals are connected, so this setup does not reach
// onTextChanged. The placeholder from the form is kept because setSendAllowed replaces it while
// sending is refused and has to put it back.
wdgChat::wdgChat(const QString &exten, const QString &name, bool detached, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_exten(exten)
{
    setupUi(this);
    setRemoteName(name);
    lblStatus->clear();
    lblStatusMsg->clear();
    lblEvent->clear();
    txtChat->clear();
    m_placeholder = txtChat->placeholderText();

    m_stopComposingTimer.setSingleShot(true);
    m_stopComposingTimer.setInterval(stopComposingMs);
    m_displayedTimer.setSingleShot(true);
    m_displayedTimer.setInterval(displayedMs);

    connect(txtChat, SIGNAL(returnPressed()), this, SLOT(sendMessage()));
    connect(btSendMsg, SIGNAL(clicked()), this, SLOT(sendMessage()));
    connect(txtChat, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
    connect(&m_stopComposingTimer, SIGNAL(timeout()), this, SLOT(sendStopComposing()));
    connect(&m_displayedTimer, SIGNAL(timeout()), this, SIGNAL(sigDisplayed()));
    connect(btSendChatEmail, SIGNAL(clicked()), this, SLOT(sendChatEmail()));
    connect(btSaveHistory, SIGNAL(clicked()), this, SLOT(saveChatToFile()));
    connect(btDetach, SIGNAL(clicked()), this, SLOT(toggleDetach()));

    // Scaled once to the label's size at this point, so a presence change only has to pick a
    // picture by index.
    for (int i = 0; i < ChatPresencePictures::count; ++i) {
        m_presencePixmaps[i] = QPixmap(ChatPresencePictures::path(i))
                                   .scaled(lblChat->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    connect(msgList->verticalScrollBar(), SIGNAL(actionTriggered(int)), this, SLOT(onScrollAction(int)));
    setDetached(detached);
    // Must come after setDetached, which shows this button for a panel that is not detached. It
    // stays hidden until a later setDetached(false).
    btDetach->hide();
}

wdgChat::~wdgChat()
{
    // Emits the stop notice if one is still owed, so the peer is not left with a typing notice
    // when the panel goes away in mid-sentence.
    sendStopComposing();
    m_displayedTimer.stop();
    for (auto it = m_bubbles.cbegin(); it != m_bubbles.cend(); ++it) {
        // The bubbles are destroyed later, from the event loop, so they are cut off first and
        // cannot signal a panel that is being torn down.
        it.key()->disconnect(this);
        it.key()->deleteLater();
    }
}

QPixmap wdgChat::presencePixmap() const
{
    return lblChat->pixmap(Qt::ReturnByValue);
}

void wdgChat::setRemoteName(const QString &name)
{
    m_name = name;
    setWindowTitle(translated(chatTitle).arg(name));
    lblTitle->setText(OutsideText::withoutBidiControls(name));
}

void wdgChat::setRemotePresence(LINKORA::ChatPresence presence, const QString &text)
{
    lblTitle->setText(OutsideText::withoutBidiControls(m_name));
    m_presence = presence;
    m_statusMessage = text;
    lblChat->setPixmap(m_presencePixmaps[ChatPresencePictures::indexOf(presence)]);
    lblStatus->setText(ZPGUI::translatePresenceStatus(presence));
    lblStatusMsg->setText(OutsideText::withoutBidiControls(text));
    lblStatusMsg->setVisible(!text.isEmpty());
    lblStatusMsgSep->setVisible(m_detached && !text.isEmpty());
}

void wdgChat::setRemoteComposing(bool composing)
{
    // While sending is refused lblEvent holds the offline notice, which a typing notice would
    // overwrite.
    if (!m_sendAllowed)
        return;
    lblEvent->setText(composing ? translated(ChatPanelTexts::composing) : QString());
}

void wdgChat::setSendAllowed(bool allowed)
{
    // An unchanged value must leave early: going on would clear a typing notice from lblEvent.
    if (m_sendAllowed == allowed)
        return;
    m_sendAllowed = allowed;
    const QString why = allowed ? QString() : translated(ChatPanelTexts::sendRefusedOffline);
    btSendMsg->setEnabled(allowed);
    txtChat->setPlaceholderText(allowed ? m_placeholder : why);
    txtChat->setToolTip(why);
    lblEvent->clear();
    lblEvent->setToolTip(QString());
    // Runs after lblEvent has been cleared above, otherwise the notice would be wiped again. The
    // input itself stays enabled, so a draft can still be edited.
    if (!allowed) {
        showOfflineState();
        sendStopComposing();
    }
}

void wdgChat::setOfflineState(const QString &state)
{
    // Kept even while sending is allowed; setSendAllowed(false) shows it later.
    m_offlineState = state;
    if (!m_sendAllowed)
        showOfflineState();
}

void wdgChat::showOfflineState()
{
    lblEvent->setText(m_offlineState.isEmpty() ? translated(ChatPanelTexts::chatOffline) : m_offlineState);
    // The tip holds a reason whole where a long name leaves the header too little room.
    lblEvent->setToolTip(m_offlineState);
}

QString wdgChat::draft() const
{
    return txtChat->text();
}

void wdgChat::setDraft(const QString &text)
{
    // Without the blocker, setText would fire textChanged and the peer would be told that the user
    // is typing when a draft is merely put back.
    const QSignalBlocker quiet(txtChat);
    txtChat->setText(text);
}

void wdgChat::setDetached(bool detached)
{
    m_detached = detached;
    if (detached) {
        // The picture spans two rows of the first column. The other branch takes it out of the
        // layout again, so repeated switches start from a clean cell.
        gridLayout->addWidget(lblChat, 0, 0, 2, 1);
        lblChat->show();
        lblStatus->show();
        btDetach->hide();
    } else {
        lblChat->hide();
        gridLayout->removeWidget(lblChat);
        lblStatus->hide();
        btDetach->show();
    }
    lblStatusMsgSep->setVisible(detached && !lblStatusMsg->text().isEmpty());
}

void wdgChat::toggleDetach()
{
    emit sigDetachRequested(!m_detached);
}

// Closing only hides the panel and asks for the opposite placement: with m_detached true it emits
// sigDetachRequested(false). m_detached itself changes only when setDetached is called in answer.
void wdgChat::closeEvent(QCloseEvent *event)
{
    setWindowState(windowState() & ~Qt::WindowActive);
    hide();
    emit sigDetachRequested(!m_detached);
    // An ignored close event stops Qt from going through with the close, so the panel and its
    // conversation live on.
    event->ignore();
}

void wdgChat::onTextChanged(QString text)
{
    if (text.isEmpty())
        sendStopComposing();
    else
        sendStartComposing();
}

// Called on each change to a non-empty text. The start signal goes out once per typing spell,
// while the timer restarts every time, so the stop signal follows 3000 ms after the last change.
void wdgChat::sendStartComposing()
{
    m_stopComposingTimer.stop();
    if (!m_composing) {
        m_composing = true;
        emit sigStartComposing(m_exten);
    }
    m_stopComposingTimer.start();
}

void wdgChat::sendStopComposing()
{
    m_stopComposingTimer.stop();
    if (m_composing) {
        m_composing = false;
        emit sigStopComposing(m_exten);
    }
}

void wdgChat::sendMessage()
{
    // Nothing would carry it: it stays typed, and the input says why.
    if (!m_sendAllowed)
        return;
    // The text has to be copied before clear(), which empties the input and, through textChanged,
    // already runs sendStopComposing. The peer therefore gets the stop notice before the message;
    // the explicit call below then finds m_composing false and does nothing.
    const QString text = txtChat->text();
    txtChat->clear();
    if (text.isEmpty())
        return;
    sendStopComposing();
    emit sigSendChatMessage(m_exten, text);
}

void wdgChat::addMessage(const ChatMessage &message, bool history)
{
    if (message.direction == ChatMessageDirection::Sent) {
        newTxMessage(message.text, history, message.id, message.deliveredTime);
    } else if (message.direction == ChatMessageDirection::Received) {
        newRxMessage(message.text, history, message.id, message.deliveredTime);
        if (message.type == ChatMessageType::Normal && hasFocus())
            m_displayedTimer.start();
    } else {
        return;
    }
    // Has to follow newMessage, which enters an unseen id with an empty archive id; this call then
    // replaces that with the real one. A message of neither direction has returned above and
    // leaves no trace.
    noteIds(message.id, message.archiveId);
}

void wdgChat::noteIds(const QString &id, const QString &archiveId)
{
    if (archiveId.isEmpty())
        return;
    m_archiveIds.insert(archiveId);
    if (!id.isEmpty())
        m_ids.insert(id, archiveId);
}

bool wdgChat::knows(const ChatMessage &message) const
{
    if (!message.archiveId.isEmpty() && m_archiveIds.contains(message.archiveId))
        return true;
    // Without an id nothing tells two messages apart: both are kept.
    if (message.id.isEmpty())
        return false;
    // For a stored id "a" with archive id "4", an incoming "a" with archive id "5" is new, while
    // an "a" without an archive id is known. If "a" was stored without an archive id, an incoming
    // "a" is known whatever archive id it brings.
    const auto it = m_ids.constFind(message.id);
    if (it == m_ids.cend())
        return false;
    // Two archive ids that differ are two messages, whatever their message ids.
    return it->isEmpty() || message.archiveId.isEmpty();
}

void wdgChat::newRxMessage(const QString &text, bool history, const QString &id, QDateTime time)
{
    newMessage(text, history, id, time, true);
}

void wdgChat::newTxMessage(const QString &text, bool history, const QString &id, QDateTime time)
{
    newMessage(text, history, id, time, false);
}

void wdgChat::newMessage(const QString &text, bool history, const QString &id, QDateTime time, bool received)
{
    // A live time is relabelled as UTC without moving its clock reading, then converted: 10:00
    // shows as 12:00 where local time is UTC+2. An invalid time becomes the current one. A history
    // time is taken as it comes.
    if (!history) {
        if (time.isValid())
            time.setTimeSpec(Qt::UTC);
        else
            time = QDateTime::currentDateTimeUtc();
        time = time.toLocalTime();
    }
    if (logger && logger->accepts(TRWL::PRIO_DETAIL)) {
        *logger << TRWL::PRIO_DETAIL << sigNewMessage << QLatin1String(logMessageId).arg(id, time.toString())
                << TRWL::endl;
    }
    Record record;
    record.sender = received ? m_name : translated(ownSender);
    record.text = text;
    record.id = id;
    record.time = time;
    record.timeText = wdgChatMsg::timeTextFor(time);
    record.type = received ? wdgChatMsg::Remote : wdgChatMsg::Local;
    m_records.append(record);
    // An id already present keeps its entry, since overwriting it would lose the archive id that
    // noteIds stored.
    if (!m_ids.contains(id))
        m_ids.insert(id, QString());
    // A live message with nothing before it in line shows at once; a history,
    // or a burst of live messages, is built a few bubbles per turn (the newest
    // only, and those of a conversation out of view once it is shown), so
    // neither holds up the GUI.
    const bool alone = m_shownEnd == m_records.size() - 1 && m_firstShown <= m_fillFloor;
    if (history) {
        schedulePending();
        return;
    }
    // In a burst the view catches up a few times a second, not once a message:
    // the cost of a message is then the same whether it is looked at or not.
    if (m_lastLive.isValid() && !m_lastLive.hasExpired(burstRefreshMs))
        ++m_liveRun;
    else
        m_liveRun = 1;
    // Restarted with each live message, so the run counts gaps between neighbours: with a limit of
    // 2, the third message in a row that comes less than 100 ms after the one before it starts a
    // burst.
    m_lastLive.start();
    const bool burst = m_liveRun > bubblesPerTurn;
    if (alone && !burst && m_bubblesThisTurn < bubblesPerTurn)
        showPendingBubbles();
    else
        schedulePending(burst ? burstRefreshMs : 0);
}

// Hands out the right to build one bubble. The first one of a turn queues a zero timer that resets
// the count once control is back in the event loop. Callers test it last in their loop conditions,
// so no share is used up when there is nothing to build.
bool wdgChat::takeBubbleTurn()
{
    if (m_bubblesThisTurn >= bubblesPerTurn)
        return false;
    if (m_bubblesThisTurn++ == 0) {
        QTimer::singleShot(0, this, [this] {
            m_bubblesThisTurn = 0;
        });
    }
    return true;
}

wdgChatMsg *wdgChat::bubbleFor(const Record &record) const
{
    return new wdgChatMsg(record.sender, record.text, record.time, record.type, record.id);
}

// At most one call is outstanding. A request made meanwhile is dropped along with its delay, so
// the earlier delay stands.
void wdgChat::schedulePending(int delayMs)
{
    if (m_pendingScheduled)
        return;
    m_pendingScheduled = true;
    QTimer::singleShot(delayMs, this, SLOT(showPending()));
}

// Leaves m_firstShown and m_shownEnd untouched; the caller must set both to the same index, or
// they would stand for bubbles that are gone. The map is emptied together with the list because it
// points to the list's items.
void wdgChat::clearBubbles()
{
    for (auto it = m_bubbles.cbegin(); it != m_bubbles.cend(); ++it) {
        it.key()->disconnect(this);
        it.key()->deleteLater();
    }
    m_bubbles.clear();
    msgList->clear();
}

void wdgChat::showPending()
{
    m_pendingScheduled = false;
    // A history is built once it is on show.
    if (isVisible())
        showPendingBubbles();
}

int wdgChat::bubblesInView() const
{
    // A bubble of one line holds the sender's line, the text's and its margins.
    const int least = 3 * msgList->fontMetrics().height();
    // With a viewport of 400 pixels and a line height of 16, this gives 400 / 48 + 1 = 9; the
    // extra one covers a partly visible row. The int() makes a temporary for qBound, which takes
    // references: before C++17, binding one to the static constant itself would need a separate
    // definition.
    return qBound(1, msgList->viewport()->height() / qMax(1, least) + 1, int(shownBubbles));
}

// For a history of 100 messages the first turn jumps: both window ends become 100 and m_fillFloor
// 60. Records 99 and 98 are built in that turn, two more in each following one, and after 20 turns
// m_firstShown reaches 60. A history of 30 needs no jump and is appended from record 0 upwards.
void wdgChat::showPendingBubbles()
{
    const int total = m_records.size();
    const bool inBurst = m_liveRun > bubblesPerTurn && m_lastLive.isValid() && !m_lastLive.hasExpired(burstRefreshMs);
    const int room = bubblesInView();
    if ((m_burstView && inBurst) || total - m_shownEnd > shownBubbles) {
        // While a burst goes on, the view jumps to its newest messages once
        // per refresh, and between jumps only fills the bubbles it stands for.
        if (m_lastJump.isValid() && !m_lastJump.hasExpired(burstRefreshMs)) {
            while (m_firstShown > m_fillFloor && takeBubbleTurn())
                prependBubble(m_records.at(--m_firstShown));
            schedulePending(m_firstShown > m_fillFloor ? 0 : burstRefreshMs);
            return;
        }
        m_lastJump.start();
        // Bubbles for the newest messages only, built from the end up: the
        // older ones wait for a scroll to the top. In a burst, only those the
        // view has room for: the next jump would throw the others away unseen.
        if (total - m_shownEnd > (inBurst ? room : int(shownBubbles))) {
            clearBubbles();
            m_firstShown = m_shownEnd = total;
            m_burstView = inBurst;
            m_fillFloor = total - (inBurst ? room : shownBubbles);
        }
    }
    // With m_shownEnd at 200 and a floor of 191 from the burst, the floor drops to 160, and the
    // loops below fill in the missing bubbles over the next turns.
    if (m_burstView && !inBurst) {
        // The burst is over: the bubbles held back are built as well.
        m_burstView = false;
        m_fillFloor = qMax(0, qMin(m_fillFloor, m_shownEnd - shownBubbles));
    }
    const int keep = m_burstView ? room : int(shownBubbles);
    // Read before anything is appended, because new rows can raise the maximum and make a view
    // that stood at the bottom look scrolled up. A list too short to scroll counts as being at the
    // bottom.
    const QScrollBar *bar = msgList->verticalScrollBar();
    const bool atBottom = bar->value() == bar->maximum();
    while (m_shownEnd < total && takeBubbleTurn())
        appendNewMessage(bubbleFor(m_records.at(m_shownEnd++)));
    // Raising the floor keeps older records from being prepended just to be dropped again: at
    // m_shownEnd 45 with 40 to keep, it becomes 5.
    m_fillFloor = qMax(m_fillFloor, m_shownEnd - keep);
    while (m_firstShown > m_fillFloor && takeBubbleTurn())
        prependBubble(m_records.at(--m_firstShown));
    // While the newest messages are on show, the oldest bubbles go as new ones come.
    while (atBottom && m_shownEnd - m_firstShown > keep && msgList->count() > 0) {
        // The bubble leaves m_bubbles before its item is deleted, so a late size signal finds no
        // entry instead of a dangling item. m_firstShown moves along with each row removed, which
        // keeps row 0 matched to m_records[m_firstShown].
        QListWidgetItem *item = msgList->item(0);
        if (auto *bubble = qobject_cast<wdgChatMsg *>(msgList->itemWidget(item))) {
            m_bubbles.remove(bubble);
            bubble->deleteLater();
        }
        delete msgList->takeItem(0);
        ++m_firstShown;
    }
    if (msgList->isVisible())
        msgList->scrollToBottom();
    // A hidden panel does not reschedule itself; showEvent picks the work up again through
    // hasPendingBubbles.
    if (!isVisible())
        return;
    // Unfinished work continues in the next turn. A complete burst view still looks again after
    // 100 ms, since that later call is what notices the end of the burst.
    if (m_shownEnd < total || m_firstShown > m_fillFloor)
        schedulePending();
    else if (m_burstView)
        schedulePending(burstRefreshMs);
}

void wdgChat::onScrollAction(int)
{
    // Older bubbles only when the user scrolls to the top, never on the list's own moves.
    const QScrollBar *bar = msgList->verticalScrollBar();
    // The bar emits actionTriggered before its value follows, so sliderPosition is what tells
    // where the user is heading. Waiting for pending bubbles keeps the two ways of prepending
    // apart, and the zero timer lets the scroll finish before rows are inserted.
    if (bar->sliderPosition() == bar->minimum() && m_firstShown > 0 && !hasPendingBubbles())
        QTimer::singleShot(0, this, SLOT(showOlder()));
}

void wdgChat::showOlder()
{
    // The row that was on top is scrolled back to the top after the insertion, so the text being
    // read stays in place. From m_firstShown 60, records 59 and 58 are added in that order, which
    // leaves 58 uppermost.
    QListWidgetItem *anchor = msgList->item(0);
    const int from = qMax(0, m_firstShown - bubblesPerTurn);
    for (int i = m_firstShown - 1; i >= from; --i)
        prependBubble(m_records.at(i));
    m_firstShown = from;
    if (anchor)
        msgList->scrollToItem(anchor, QAbstractItemView::PositionAtTop);
}

void wdgChat::prependBubble(const Record &record)
{
    wdgChatMsg *bubble = bubbleFor(record);
    auto *item = new QListWidgetItem;
    // Entered in the map before the signal is connected, as onChatMsgSizeChanged finds the row
    // through it. The caller is the one who lowers m_firstShown.
    m_bubbles.insert(bubble, item);
    msgList->insertItem(0, item);
    msgList->setItemWidget(item, bubble);
    connect(bubble, SIGNAL(sigSizeChanged(QSize)), this, SLOT(onChatMsgSizeChanged(QSize)));
}

// Adds only the row and the id. m_records and m_shownEnd are left alone: showPendingBubbles
// advances the index in the same expression that creates the bubble.
void wdgChat::appendNewMessage(wdgChatMsg *bubble)
{
    auto *item = new QListWidgetItem;
    m_bubbles.insert(bubble, item);
    if (!m_ids.contains(bubble->getId()))
        m_ids.insert(bubble->getId(), QString());
    msgList->addItem(item);
    msgList->setItemWidget(item, bubble);
    connect(bubble, SIGNAL(sigSizeChanged(QSize)), this, SLOT(onChatMsgSizeChanged(QSize)));
}

void wdgChat::onChatMsgSizeChanged(QSize size)
{
    // Works only as a slot, since the bubble is taken from sender(). A bubble no longer in the map
    // yields null and is passed over.
    auto *bubble = qobject_cast<wdgChatMsg *>(sender());
    QListWidgetItem *item = m_bubbles.value(bubble);
    if (item)
        item->setSizeHint(QSize(0, size.height()));
}

bool wdgChat::findChatId(QString id) const
{
    return m_ids.contains(id);
}

// True when the panel or one of its direct children has the focus; deeper descendants are not
// looked at. QWidget::hasFocus is not virtual, so a call through a QWidget pointer gets the plain
// check instead.
bool wdgChat::hasFocus() const
{
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->hasFocus())
            return true;
    }
    return QWidget::hasFocus();
}

void wdgChat::putOnTop()
{
    show();
    showNormal();
    activateWindow();
    txtChat->setFocus();
    setWindowState(windowState() | Qt::WindowActive);
    // The focus is set above so that this check can succeed. start() also restarts a count already
    // running from showEvent, so sigDisplayed comes a full second after this call.
    if (hasFocus())
        m_displayedTimer.start();
}

void wdgChat::startDisplayedTimer()
{
    if (hasFocus())
        m_displayedTimer.start();
}

void wdgChat::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (hasPendingBubbles())
        schedulePending();
    // A count in progress is left to run out rather than restarted, and the same holds when the
    // pointer enters. Hiding the panel or moving the pointer out cancels it before sigDisplayed is
    // sent.
    if (!m_displayedTimer.isActive())
        m_displayedTimer.start();
}

void wdgChat::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_displayedTimer.stop();
}

void wdgChat::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_displayedTimer.isActive())
        m_displayedTimer.start();
}

void wdgChat::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_displayedTimer.stop();
}

// Walks the rows rather than m_bubbles, whose keys are pointers and so give no message order.
QList<wdgChatMsg *> wdgChat::bubbles() const
{
    QList<wdgChatMsg *> list;
    for (int row = 0; row < msgList->count(); ++row) {
        if (auto *bubble = qobject_cast<wdgChatMsg *>(msgList->itemWidget(msgList->item(row))))
            list << bubble;
    }
    return list;
}

QString wdgChat::conversationText() const
{
    QStringList parts;
    parts.reserve(m_records.size());
    for (const Record &record : m_records)
        parts << wdgChatMsg::textForm(record.sender, record.timeText, record.text);
    return parts.join(QLatin1Char('\n'));
}

void wdgChat::sendChatEmail()
{
    if (m_records.isEmpty())
        return;
    const QString subject = translated(mailSubject) + QDate::currentDate().toString(QLatin1String(mailSubjectDate));
    // Every reserved character percent-encoded, so "&", "#" and "%" in the texts arrive as typed.
    const QByteArray link = QByteArray(mailLinkStart) + QUrl::toPercentEncoding(subject) + mailLinkBody
        + QUrl::toPercentEncoding(conversationText());
    // fromEncoded takes the bytes as already encoded; parsing them as plain text could treat the
    // percent signs differently.
    QDesktopServices::openUrl(QUrl::fromEncoded(link));
}

bool wdgChat::writeConversation(const QString &fileName, QString *error) const
{
    QFile file(fileName);
    const QByteArray data = conversationText().toUtf8();
    // The conditions run in order: a short write counts as a failure, and flush() brings out
    // errors that buffering would otherwise hold back. close() is checked separately below, and a
    // null error pointer simply drops the reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString wdgChat::askSaveFileName()
{
    return QFileDialog::getSaveFileName(this,
                                        translated(saveTitle),
                                        QLatin1String(saveDirectory),
                                        translated(saveFilter));
}

void wdgChat::warnSaveFailed(const QString &reason)
{
    QMessageBox::warning(this, translated(saveTitle), translated(saveFailed).arg(reason));
}

void wdgChat::saveChatToFile()
{
    if (m_records.isEmpty())
        return;
    const QString fileName = askSaveFileName();
    // An empty name means the dialog was cancelled, so nothing is written and no warning appears.
    if (fileName.isEmpty())
        return;
    QString error;
    if (!writeConversation(fileName, &error))
        warnSaveFailed(error);
}
