/*
 * Creates, swaps and removes the pages of the line stack, where a call is shown while it rings, is
 * active or is held, and styles the four line buttons to match. openIncomingLineWdg adds the
 * ringing page; when openActiveLineWdg runs for the same line id, it takes that page out and puts
 * the active one in its place. Maps keyed by line id tell which widget belongs to a call, while
 * the position in the stack tells which button stands for it, so a change to one needs the
 * matching change to the other. Pages are taken out through removeLineWdg, which also refreshes
 * the buttons.
 */
#include "ZPGui.h"

#include "ZSettings.h"
#include "ZSettingsDialog.h"

#include "Linkora.h"
#include "LinkoraHelpers.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiCallTexts.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgBalloonMessage.h"
#include "wdgBookedLine.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

using namespace ZPGuiCallTexts;

namespace
{
// Extensions are named in clear, every other number masked.
QString loggedNumber(const QString &number, bool extension)
{
    return extension ? number : Linkora::numAnonymizer(number);
}
} // namespace

void ZPGui::hangupAllCalls(bool)
{
    if (m_zpEngine) {
        m_zpEngine->disconnect();
        // The ids are copied before the first hangup, so the loops do not depend on the maps
        // staying unchanged meanwhile. The pages go last, since removing them empties the maps the
        // ids come from.
        const QList<qint64> ringing = incomingLinesMap.keys();
        const QList<qint64> active = activeLinesMap.keys();
        for (qint64 lineId : ringing)
            m_zpEngine->hangupAudioCall(int(lineId));
        for (qint64 lineId : active)
            m_zpEngine->hangupAudioCall(int(lineId));
        // An engine that is already shutting down is not released here, only logged; the lines are
        // removed in either case.
        if (m_zpEngine->isShutdownInProgress()) {
            if (logger)
                *logger << TRWL::PRIO_WARNING << ZPGuiTexts::logEngineShuttingDown << TRWL::endl;
        } else {
            releasePhoneEngine();
        }
    } else {
        resetPhoneApi();
    }
    removeAllLines();
}

void ZPGui::removeAllLines()
{
    // Call events still queued belong to the lines that go now.
    dropCallEvents();
    // keys() returns a copy, so closing a line may take its entry out of the map while the loop
    // runs.
    for (qint64 lineId : incomingLinesMap.keys())
        closeWdgIncomingLine(lineId);
    for (qint64 lineId : activeLinesMap.keys())
        closeWdgActiveLine(lineId, true);
    // These maps own their entries: the objects are deleted here, and the maps must be cleared
    // right after so that no dangling pointer stays behind.
    for (auto *map : {&pendingIncomingCallsMap, &pendingAnsweredCallsMap, &pendingOutgoingCallsMap}) {
        qDeleteAll(*map);
        map->clear();
    }
    // A held line's widget went with its active line; what is left has no line.
    for (wdgOnHoldLine *held : qAsConst(onHoldLinesMap)) {
        // discardLineWdg dereferences its argument, so a null entry has to be skipped.
        if (held)
            discardLineWdg(held);
    }
    onHoldLinesMap.clear();
    onHoldLinesOrder.clear();
}

// Takes a page out of the stack and deletes it, returning the index it had so that a successor can
// take the same slot, or -1 if it was not in the stack. The page must not be null.
int ZPGui::discardLineWdg(QWidget *page)
{
    const int index = removeLineWdg(page);
    // Deletion waits for the event loop, so a page may be discarded from a handler of its own
    // signal. Until then it is without a parent and hidden, and no longer counts among the
    // window's children.
    page->setParent(nullptr);
    page->deleteLater();
    return index;
}

// Only takes the page out of the stack; the widget lives on and the caller decides what becomes of
// it. A null or unknown page gives -1 and changes nothing.
int ZPGui::removeLineWdg(QWidget *page)
{
    const int index = page ? vLineLayout->indexOf(page) : -1;
    if (index < 0)
        return -1;
    // Read before the removal, because taking a page out can itself move the current index.
    const int current = vLineLayout->currentIndex();
    vLineLayout->removeWidget(page);
    // Keeps the same page in view when an earlier one goes: with page 2 shown, removing page 1
    // moves it to index 1, which is selected. If the shown page itself goes, its left neighbour is
    // selected, or for index 0 the page that moves up into its place.
    if (vLineLayout->count() > 0)
        vLineLayout->setCurrentIndex(current >= index ? qMax(current - 1, 0) : current);
    updateLinesButtonStatus();
    return index;
}

void ZPGui::activateLineWdg(QWidget *page)
{
    const int index = vLineLayout->indexOf(page);
    // A page already in the stack keeps its position and becomes the current one. It has to be
    // selected explicitly, since removing it has moved the selection to another page.
    if (index >= 0) {
        removeLineWdg(page);
        vLineLayout->insertWidget(index, page);
        vLineLayout->setCurrentIndex(index);
    } else {
        // A page appended here is not brought to the front, unless the stack was empty.
        vLineLayout->addWidget(page);
    }
    updateLinesButtonStatus();
}

void ZPGui::chainLineButtons(QWidget *line)
{
    // Tab reaches a line's buttons, left to right, right after the line
    // buttons beside it; those of a hidden page are passed over.
    QWidget *previous = btnLine4;
    // Finds nested buttons too, but only those that exist now; a button the line creates later is
    // not part of the chain.
    const QList<QPushButton *> buttons = line->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        button->setFocusPolicy(Qt::StrongFocus);
        // Each button is placed directly behind the previous one. As the chain starts at btnLine4
        // for every line, the buttons of the line added last come before those of earlier lines.
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

void ZPGui::updateLinesButtonStatus()
{
    QPushButton *const buttons[] = {btnLine1, btnLine2, btnLine3, btnLine4};
    for (int i = 0; i < 4; ++i) {
        // Button i stands for stack page i, and pages from the fifth on have no button. Past the
        // end of the stack the page is null, all casts fail and the status stays empty, which
        // clears what the button showed before.
        QWidget *page = vLineLayout->widget(i);
        QString status;
        if (auto *active = qobject_cast<wdgActiveLine *>(page)) {
            switch (active->getCallStatus()) {
            case 0:
                status = QStringLiteral("starting");
                break;
            case 1:
                status = QStringLiteral("inprogress");
                break;
            case 2:
                status = QStringLiteral("transfer");
                break;
            case 3:
                status = QStringLiteral("finished");
                break;
            // Any call status outside 0 to 3 is shown as an error.
            default:
                status = QStringLiteral("error");
            }
        } else if (auto *ringing = qobject_cast<wdgIncomingCallLine *>(page)) {
            // The two ringing values make the button blink: sigBlinking leads back here through
            // onLineStatusChanged, and the phase picks the value. A line that does not blink stays
            // at ringing0.
            status = ringing->isBlinking() && ringing->getBlinkPhase() == 1 ? QStringLiteral("ringing1")
                                                                            : QStringLiteral("ringing0");
        } else if (qobject_cast<wdgOnHoldLine *>(page)) {
            status = QStringLiteral("onhold");
        } else if (qobject_cast<wdgBookedLine *>(page)) {
            status = QStringLiteral("booking");
        }
        setStyleProperty(buttons[i], "status", status);
    }
    const int shown = vLineLayout->currentIndex();
    // An empty stack (index -1) or a page without a button, such as index 5, marks the first
    // button as current.
    const int current = shown >= 0 && shown < 4 ? shown : 0;
    for (int i = 0; i < 4; ++i)
        setStyleProperty(buttons[i], "current", i == current ? QStringLiteral("1") : QStringLiteral("0"));
}

void ZPGui::setStyleProperty(QWidget *widget, const char *name, const QString &value)
{
    // Spares the costly restyling when nothing changes. The isValid() test matters for an empty
    // value: a property never set also reads as an empty string, and would otherwise never be
    // stored.
    if (widget->property(name).toString() == value && widget->property(name).isValid())
        return;
    widget->setProperty(name, value);
    // The style sheet selects on the property: the button alone is styled
    // again, not the lines of the stack beside it.
    widget->style()->unpolish(widget);
    // A changed dynamic property does not make Qt evaluate the style sheet selectors again by
    // itself; unpolish followed by polish does.
    widget->style()->polish(widget);
    widget->update();
}

// Relies on sender(), so it has to be run by a button's signal. A button without a page falls back
// to the first one: with two pages open, the third button gives position 2, which is not below the
// count, and page 0 is shown.
void ZPGui::onLineButtonClicked()
{
    QPushButton *const buttons[] = {btnLine1, btnLine2, btnLine3, btnLine4};
    int position = -1;
    for (int i = 0; i < 4; ++i) {
        if (sender() == buttons[i])
            position = i;
    }
    if (position >= 0 && position < vLineLayout->count())
        vLineLayout->setCurrentIndex(position);
    else if (vLineLayout->count() > 0)
        vLineLayout->setCurrentIndex(0);
}

void ZPGui::onLineStatusChanged()
{
    updateLinesButtonStatus();
}

// More than a query: when no active line is left, it also resets the current line and the transfer
// state, as closeWdgActiveLine does after the last line.
bool ZPGui::checkForActiveCalls()
{
    if (!activeLinesMap.isEmpty())
        return true;
    m_currentCallLine = -1;
    m_utransferline = -1;
    m_atransferline = -1;
    m_lineToTransferTo = -1;
    m_transferTargetNumber.clear();
    return false;
}

void ZPGui::onCallDurationRequested(int lineId)
{
    // The engine can be gone while a line still asks, as hangupAllCalls may release it before it
    // removes the lines. An id of -1 means the widget has no line yet.
    if (lineId != -1 && m_zpEngine)
        m_zpEngine->requestCallDuration(lineId);
}

void ZPGui::onOutgoingPeakLevelRequested(int lineId)
{
    if (lineId != -1 && m_zpEngine)
        m_zpEngine->requestOutgoingPeakLevel(lineId);
}

void ZPGui::logOpenedLine(qint64 lineId,
                          const QString &callId,
                          const QString &remoteNum,
                          const QString &localChannel,
                          const QString &remoteChannel,
                          bool extension) const
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logOpenLine << lineId << logCallId << callId << logLocalChannel << localChannel
                << logRemoteChannel << remoteChannel << logRemoteUser << loggedNumber(remoteNum, extension)
                << TRWL::endl;
}

// Can be called repeatedly for one line id: the first call creates the page, later ones only
// refresh its data. The returned widget stays owned by the window.
wdgIncomingCallLine *ZPGui::openIncomingLineWdg(qint64 lineId,
                                                const QString &callId,
                                                const QString &callerName,
                                                const QString &callerNum,
                                                LINKORA::CallAttributeFlags callType,
                                                const QString &remoteChannel,
                                                const QString &localChannel,
                                                const QString &queueName,
                                                const QString &groupName)
{
    const CallerView caller = callerView(callerNum, callerName, callType);
    // The number stands in for a missing name. The click-to-call prefix is added only if the name
    // does not carry it yet, so it cannot appear twice.
    QString displayName = caller.name.isEmpty() ? callerNum : caller.name;
    if (callType.testFlag(LINKORA::CLICK_TO_CALL) && !displayName.startsWith(QLatin1String(clickToCallPrefix)))
        displayName.prepend(QLatin1String(clickToCallPrefix));
    logOpenedLine(lineId, callId, callerNum, localChannel, remoteChannel, caller.knownExten);

    wdgIncomingCallLine *line = incomingLinesMap.value(lineId);
    if (!line) {
        line = new wdgIncomingCallLine(this, ZSETTINGS::AppMode(m_appMode), false);
        incomingLinesMap.insert(lineId, line);
        // Connected only on creation; connecting again on a refresh would run each handler several
        // times per click.
        connect(line, &wdgIncomingCallLine::sigBlinking, this, &ZPGui::onLineStatusChanged);
        connect(line, &wdgIncomingCallLine::sigAnswerIncomingCall, this, &ZPGui::answerIncomingCall);
        connect(line, &wdgIncomingCallLine::sigTransferIncomingCall, this, [this](qlonglong id, QString text) {
            transferIncomingCall(id, text);
        });
        connect(line, &wdgIncomingCallLine::sigRefuseIncomingCall, this, &ZPGui::refuseIncomingCall);
        connect(line, &wdgIncomingCallLine::sigIgnoreIncomingCall, this, &ZPGui::ignoreIncomingCall);
        vLineLayout->addWidget(line);
        chainLineButtons(line);
        updateLinesButtonStatus();
    }

    line->setCallType(callType);
    // An empty channel leaves the known one in place, so a later event that lacks it does not
    // erase it.
    if (!localChannel.isEmpty())
        line->setLocalChannel(localChannel);
    if (!remoteChannel.isEmpty())
        line->setRemoteChannel(remoteChannel);
    if (callType.testFlag(LINKORA::TO_QUEUE))
        line->setQueueInfo(queueName);
    if (callType.testFlag(LINKORA::TO_CALLG))
        line->setGroupInfo(groupName);
    if (callType.testFlag(LINKORA::XFER_RETURN)) {
        // Takes the part between the first and second colon: "Back:201" gives "201", and a name
        // without a colon gives an empty string.
        const QString party = callerName.section(QLatin1Char(':'), 1, 1);
        line->setXferReturnInfo(party);
        const Balloon::KeyPair key(Balloon::IncomingCallBalloon, QString::number(lineId));
        // A balloon may already be open for this line. Its info is read-only, so a changed copy is
        // handed back to it.
        if (wdgBalloonMessage *balloon = balloonsMap.value(key)) {
            if (auto *info = dynamic_cast<const Balloon::IncomingCallBaloonInfo *>(balloon->balloonInfo())) {
                Balloon::IncomingCallBaloonInfo updated(*info);
                updated.infoLabel = wdgInfoLineBase::xferReturnLabel();
                updated.infoText = party;
                balloon->updateBalloonInfo(updated);
            }
        }
    }
    line->setLineId(lineId);
    line->setCallId(callId);
    line->setRemoteName(displayName);
    line->setRemoteNum(callerNum);
    if (m_appMode != 2) {
        if (!localChannel.isEmpty())
            line->setLocalChannel(localChannel);
        line->setZctiMode(m_appMode == 1 && m_phoneApi);
    }
    return line;
}

// The balloon is hidden even if the line is unknown, since it is looked up on its own.
void ZPGui::closeWdgIncomingLine(qint64 lineId)
{
    hideBaloon(lineId);
    if (!incomingLinesMap.contains(lineId))
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << logClosingIncoming << lineId << TRWL::endl;
    // Emitted while the line is still in the map, so directly connected receivers can look it up.
    // One of them might also remove it, hence the null check after take().
    emit sigClosingIncomingLineWidget(lineId);
    wdgIncomingCallLine *line = incomingLinesMap.take(lineId);
    if (!line)
        return;
    const LINKORA::CallAttributeFlags callType = line->getCallType();
    discardLineWdg(line);
    resetCallNotificationToOperator(callType);
}

// Shows a call as active, reusing the line's active page if there is one. A ringing page with the
// same id is discarded first, and its queue and stack position are carried over.
wdgActiveLine *ZPGui::openActiveLineWdg(qint64 lineId,
                                        const QString &callId,
                                        const QString &remoteNum,
                                        const QString &remoteName,
                                        int callStatus,
                                        const QString &remoteChannel,
                                        const QString &localChannel,
                                        const QString &queueName,
                                        const QString &groupName)
{
    m_currentCallLine = lineId;
    const CallerView party = callerView(remoteNum, remoteName);
    logOpenedLine(lineId, callId, remoteNum, localChannel, remoteChannel, party.knownExten);

    QString queue = queueName;
    int index = -1;
    if (incomingLinesMap.contains(lineId)) {
        if (wdgIncomingCallLine *ringing = incomingLinesMap.take(lineId)) {
            const bool queueCall = !ringing->getQueueInfo().isEmpty();
            // Queues are paused only for a call that came through a queue, if the setting asks for
            // it, the role is 1 or 2 and no pause is in force already.
            if (queueCall && m_settingsDialog && m_settingsDialog->isPauseOnInQueueCallRequired()
                && (m_ccRole == 1 || m_ccRole == 2) && !m_someQueuesPaused)
                pauseAllQueues(true, QLatin1String(pauseOnQueueCallReason));
            const LINKORA::CallAttributeFlags callType = ringing->getCallType();
            // The ringing line's queue replaces the queueName argument, even when it is empty.
            queue = ringing->getQueueInfo();
            index = discardLineWdg(ringing);
            resetCallNotificationToOperator(callType);
        }
    }

    // Shared by the new and the existing page. It captures by reference, so it must run after
    // queue has been settled above and must not outlive this call.
    const auto fill = [&](wdgActiveLine *line) {
        line->setCallId(callId);
        line->setQueueInfo(queue);
        line->setGroupInfo(groupName);
        line->setRemoteName(party.name);
        line->setRemoteNum(remoteNum);
        line->setLocalChannel(localChannel);
        line->setRemoteChannel(remoteChannel);
    };
    if (wdgActiveLine *line = activeLinesMap.value(lineId)) {
        fill(line);
        // Only a line still at 0 takes the new status, so a repeated event cannot set back a call
        // that has moved on: status 1 arriving for a line at 2 leaves it at 2.
        if (line->getCallStatus() == 0)
            line->setCallStatus(callStatus);
        return line;
    }

    auto *line = new wdgActiveLine(ZSETTINGS::AppMode(m_appMode),
                                   m_forkMobileAvailable,
                                   m_appMode == 1 && m_phoneApi,
                                   callStatus,
                                   m_atransferline != -1 ? 1 : -1,
                                   false,
                                   this);
    // Must precede setupActiveLine, which reads the id back from the widget as the map key.
    line->setLineId(lineId);
    fill(line);
    // Older servers record through the in-call code only; newer ones announce the feature.
    if (m_zctic && LINKORA::compareVersions(m_serverApiVersion, QLatin1String(recordingMarkMaxApi)) <= 0
        && !(m_serverFeatures & recordingFeatureBit))
        line->setRecordingStatus(true, false);
    setupActiveLine(line, index);
    // Without a ringing page to replace, the new page was only appended and still has to be
    // brought to the front. With an index, setupActiveLine has already selected it.
    if (index == -1)
        activateLineWdg(line);
    repaint();
    return line;
}

// Registers the line, puts it into the stack and connects it. Meant to run once per widget, with
// the line id already set; an index of -1 appends, any other takes over that slot.
void ZPGui::setupActiveLine(wdgActiveLine *line, int index)
{
    activeLinesMap.insert(line->getLineId(), line);
    if (index == -1) {
        vLineLayout->addWidget(line);
    } else {
        vLineLayout->insertWidget(index, line);
        vLineLayout->setCurrentIndex(index);
    }
    chainLineButtons(line);
    updateLinesButtonStatus();

    connect(line, &wdgActiveLine::sigStatusChanged, this, &ZPGui::onLineStatusChanged);
    connect(line, &wdgActiveLine::sigHangupCall, this, &ZPGui::hangupCall);
    // Queued, so the handler starts from the event loop after the widget's own code has returned.
    // The line may have been closed by then.
    connect(line,
            &wdgActiveLine::sigAskForTransferEstablishedCall,
            this,
            &ZPGui::requestTransferEstablishedCall,
            Qt::QueuedConnection);
    connect(line,
            &wdgActiveLine::sigAskForUnattendedTransfer,
            this,
            &ZPGui::requestUnTransferEstablishedCall,
            Qt::QueuedConnection);
    connect(line, &wdgActiveLine::sigErrorDisplayTimerTimeout, this, &ZPGui::onErrorCallTimerElapsed);
    connect(line, &wdgActiveLine::sigDualRingTriggered, this, &ZPGui::handleFastTransfer);
    connect(line, &wdgActiveLine::sigHoldCall, this, &ZPGui::askForHoldCall);
    connect(line, &wdgActiveLine::sigRecordCall, this, [this](qlonglong id, bool) {
        askForRecordCall(id);
    });
    connect(line, &wdgActiveLine::sigCompleteCallTransfer, this, &ZPGui::triggerATransfer, Qt::QueuedConnection);
    connect(line, &wdgActiveLine::sigCancelTransferRequested, this, &ZPGui::cancelCallTranfer);
    connect(line, &wdgActiveLine::sigAskForParkCall, this, &ZPGui::askForParkCall, Qt::QueuedConnection);
    connect(line, &wdgActiveLine::sigJoinLinesRequested, this, &ZPGui::joinLines);
    // Decided once, when the line is set up: a line created without an engine stays without these
    // two connections.
    if (m_zpEngine) {
        connect(line, &wdgActiveLine::sigRequesteCallDuration, this, &ZPGui::onCallDurationRequested);
        connect(line, &wdgActiveLine::sigRequestOutgoingPeakLevel, this, &ZPGui::onOutgoingPeakLevelRequested);
    }
}

// With removeActiveWdg false, only the bookkeeping goes and the widget stays in the stack, so the
// caller has to deal with it. An unknown id changes nothing, not even a held page under that id.
void ZPGui::closeWdgActiveLine(qint64 lineId, bool removeActiveWdg)
{
    if (!activeLinesMap.contains(lineId))
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << logLineToBeClosed << lineId << TRWL::endl;
    // The transfer flags and the signal come before the removal, while the line can still be found
    // in the map.
    resetTransferFlags(lineId);
    emit sigClosingActiveLineWidget(lineId);
    if (removeActiveWdg) {
        if (wdgActiveLine *line = activeLinesMap.take(lineId)) {
            line->hide();
            discardLineWdg(line);
        }
    } else {
        activeLinesMap.remove(lineId);
    }
    // take() gives null for a call that is not held. The map and the order list have to lose the
    // id together.
    if (wdgOnHoldLine *held = onHoldLinesMap.take(lineId)) {
        discardLineWdg(held);
        onHoldLinesOrder.removeOne(lineId);
    }
    // With the last line gone, no id of a closed call may remain as current line or transfer
    // partner.
    if (activeLinesMap.isEmpty()) {
        m_currentCallLine = -1;
        m_utransferline = -1;
        m_atransferline = -1;
        m_lineToTransferTo = -1;
        m_transferTargetNumber.clear();
    }
    edtCallerNumber->clear();
}
