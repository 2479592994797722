/*
 * Shows one active call and turns button clicks into signals; acting on the call is left to their
 * receivers. State comes back through setCallStatus, which sets label, buttons, style and timers
 * together, and the recording, transfer and error setters pass through it. The buttons on offer
 * follow from the mode and the desk phone flag, narrowed by status and then by the transfer mark.
 * Timers ask for the duration and peak level, whose values arrive through updateCallDuration and
 * updateOutgoingPeakLevel.
 */
#include "wdgActiveLine.h"

#include "LineWidgetStyle.h"
#include "LineWidgetTexts.h"
#include "OutsideText.h"
#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>

using namespace LineWidgetTexts;

wdgActiveLine::wdgActiveLine(QWidget *parent)
    : wdgActiveLine(ZSETTINGS::AppModeCtiOnly, false, false, StatusInProgress, -1, false, parent)
{
}

wdgActiveLine::wdgActiveLine(ZSETTINGS::AppMode mode,
                             bool dualRing,
                             bool deskPhone,
                             int status,
                             int transferMark,
                             bool accessibleLayout,
                             QWidget *parent,
                             Qt::WindowFlags flags)
    : wdgInfoLineBase(parent, flags)
    , m_mode(mode)
    , m_dualRing(dualRing)
    , m_deskPhone(deskPhone)
    , m_transferMark(transferMark)
    , m_accessibleLayout(accessibleLayout)
{
    setupUi(this);
    prepareForm();
    bindInfo(lblQueueText, lblQueueInfo);
    const int startStatus = initialStatus(m_mode, m_deskPhone, status);

    btnCancelTransfer->setToolTip(tr(activeCancelTransferTip));
    barPeakLevel->hide();

    // Starts with all these buttons hidden and disabled; the setCallStatus call at the end brings
    // back the ones the status allows.
    applyButtons(0, true);
    btnRec->setCheckable(true);
    btnRec->setChecked(false);

    m_durationTimer = new QTimer(this);
    m_durationTimer->setInterval(1000);
    m_peakLevelTimer = new QTimer(this);
    m_peakLevelTimer->setInterval(100);
    m_errorTimer = new QTimer(this);
    m_errorTimer->setInterval(5000);
    m_errorTimer->setSingleShot(true);
    connect(m_durationTimer, &QTimer::timeout, this, &wdgActiveLine::requestCallDuration);
    connect(m_peakLevelTimer, &QTimer::timeout, this, &wdgActiveLine::requestOutgoingPeakLevel);
    connect(m_errorTimer, &QTimer::timeout, this, &wdgActiveLine::dismissLineInError);

    connect(btnUnattendTransfer, &QPushButton::clicked, this, &wdgActiveLine::askForUnattendedTransferCall);
    connect(btnCancelTransfer, &QPushButton::clicked, this, &wdgActiveLine::cancelTransfer);
    connect(btnTransfer, &QPushButton::clicked, this, &wdgActiveLine::askForTransferCall);
    connect(btnParkCall, &QPushButton::clicked, this, &wdgActiveLine::askForParkCall);
    connect(btnHold, &QPushButton::clicked, this, &wdgActiveLine::holdCall);
    connect(btnRec, &QPushButton::clicked, this, &wdgActiveLine::recordCall);
    connect(btnHangup, &QPushButton::clicked, this, &wdgActiveLine::hangupCall);
    connect(btnDualRing, &QPushButton::clicked, this, &wdgActiveLine::sigDualRingTriggered);
    connect(btnDismiss, &QPushButton::clicked, this, &wdgActiveLine::dismissLineInError);

    // Has to come after the timers are created: StatusInProgress starts m_durationTimer and
    // touches m_peakLevelTimer.
    setCallStatus(startStatus);
}

wdgActiveLine::~wdgActiveLine()
{
    // The timers are children and outlive this destructor body, so they are cut off here to keep a
    // late timeout from reaching a widget being destroyed.
    for (QTimer *timer : {m_durationTimer, m_peakLevelTimer, m_errorTimer}) {
        timer->disconnect();
        timer->stop();
    }
}

// The wanted status is taken as it is only for a softphone. A desk phone line reduces it to zero
// or not zero, and other combinations begin in progress.
int wdgActiveLine::initialStatus(int mode, bool deskPhone, int wanted)
{
    if (mode == ZSETTINGS::AppModeDeskPhone && deskPhone)
        return wanted != 0 ? StatusInProgress : StatusStarting;
    if (mode == ZSETTINGS::AppModeSoftphone)
        return wanted;
    return StatusInProgress;
}

void wdgActiveLine::setLocalChannel(QString channel)
{
    // An empty name keeps the last known channel instead of erasing it.
    if (!channel.isEmpty())
        m_localChannel = channel;
}

void wdgActiveLine::setRemoteChannel(QString channel)
{
    if (!channel.isEmpty())
        m_remoteChannel = channel;
}

QString wdgActiveLine::getLocalChannel() const
{
    return m_localChannel;
}

QString wdgActiveLine::getRemoteChannel() const
{
    return m_remoteChannel;
}

bool wdgActiveLine::controlsCall() const
{
    return m_mode == ZSETTINGS::AppModeSoftphone || (m_mode == ZSETTINGS::AppModeDeskPhone && m_deskPhone);
}

// Collects the button flags the mode permits, whatever the status: hangup in every mode,
// unattended transfer in AppModeDeskPhone even when controlsCall is false, and the rest only when
// it is true. Dismiss is not among them; setCallStatus grants it for StatusError.
unsigned wdgActiveLine::capabilities() const
{
    unsigned enabled = Hangup;
    if (m_mode == ZSETTINGS::AppModeDeskPhone)
        enabled |= UnattendTransfer;
    if (controlsCall()) {
        enabled |= UnattendTransfer | Hold | Rec | Transfer | CancelTransfer | ParkCall;
        if (m_dualRing)
            enabled |= DualRing;
    }
    return enabled;
}

void wdgActiveLine::applyButtons(unsigned enabled, bool setVisibility)
{
    QPushButton *const buttons[] = {btnUnattendTransfer,
                                    btnCancelTransfer,
                                    btnTransfer,
                                    btnParkCall,
                                    btnHold,
                                    btnRec,
                                    btnHangup,
                                    btnDualRing,
                                    btnDismiss};
    for (unsigned i = 0; i < sizeof buttons / sizeof buttons[0]; ++i) {
        // Bit i belongs to buttons[i], so the array order must follow the flag values. A mask of 5
        // (bits 0 and 2) enables btnUnattendTransfer and btnTransfer.
        const bool on = enabled & (1u << i);
        buttons[i]->setEnabled(on);
        if (setVisibility)
            buttons[i]->setVisible(on);
    }
}

void wdgActiveLine::resetButtonsStatus()
{
    applyButtons(capabilities(), false);
}

// Repeating the current status is allowed and works out the buttons afresh, which
// setRecordingStatus relies on; sigStatusChanged is then emitted again with the same value.
void wdgActiveLine::setCallStatus(int status)
{
    m_status = status;
    resetButtonsStatus();
    unsigned enabled = capabilities();
    const char *styleStatus = statusNormal;
    switch (status) {
    case StatusStarting:
        OutsideText::show(lblCallStatus, tr(activeStarting));
        enabled = Hangup;
        styleStatus = statusStarting;
        break;
    case StatusInProgress:
        OutsideText::show(lblCallStatus, tr(activeInProgress));
        enabled = (enabled | Hangup) & ~unsigned(CancelTransfer);
        if (!m_recordingAvailable)
            enabled &= ~unsigned(Rec);
        m_durationTimer->start();
        setPeakLevelDisplayed(true);
        break;
    case StatusTransfer:
        OutsideText::show(lblCallStatus,
                          m_transferTarget.isEmpty() ? tr(activeTransfer) : tr(activeTransferTo).arg(m_transferTarget));
        enabled = Hangup | (enabled & CancelTransfer);
        styleStatus = statusTransfer;
        break;
    case StatusFinished:
        OutsideText::show(lblCallStatus, tr(activeFinished));
        enabled = 0;
        styleStatus = statusFinished;
        m_durationTimer->stop();
        m_peakLevelTimer->stop();
        barPeakLevel->hide();
        break;
    case StatusError:
        // The label is left alone, as notifyError has already put the error text there.
        enabled = Dismiss;
        styleStatus = statusFinished;
        break;
    default:
        lblCallStatus->clear();
        enabled = 0;
        break;
    }
    setProperty(statusProperty, QString::fromLatin1(styleStatus));
    // The [status=...] rules apply only once the sheet is set again.
    setStyleSheet(styleSheet());

    // With mark 1 the usual call buttons give way to completing or cancelling the transfer. This
    // runs after the switch, so it overrides the status: for StatusStarting the switch leaves only
    // hangup, and transfer and cancel are added here.
    if (m_transferMark == 1) {
        enabled &= ~unsigned(CallButtons);
        if (controlsCall() && (status == StatusInProgress || status == StatusStarting)) {
            enabled |= Transfer | CancelTransfer;
            btnTransfer->setToolTip(status == StatusInProgress ? tr(activeCompleteTransferTip)
                                                               : tr(activeConvertTransferTip));
        }
    }
    applyButtons(enabled, true);
    if (!(enabled & Rec))
        btnRec->setChecked(false);
    emit sigStatusChanged(status);
}

void wdgActiveLine::setRecordingStatus(bool available, bool recording)
{
    m_recordingAvailable = available;
    setCallStatus(m_status);
    // Set after setCallStatus, which may have unchecked the button. isEnabledTo(this) ignores
    // whether this widget or its parents are disabled, so a disabled window does not lose the
    // recording state.
    btnRec->setChecked(btnRec->isEnabledTo(this) && recording);
}

void wdgActiveLine::setTransferInProgress(bool inProgress, QString target)
{
    if (m_transferMark != -1)
        return;
    if (inProgress) {
        // Stored before the status change, because setCallStatus builds the label from it; an
        // empty target gives the text without a name.
        m_transferTarget = target;
        setCallStatus(StatusTransfer);
    } else {
        m_transferTarget = QString();
        setCallStatus(StatusInProgress);
    }
}

void wdgActiveLine::notifyError(QString text)
{
    // The text goes in first, as StatusError does not set the label itself. A second error
    // restarts the 5 second display.
    OutsideText::show(lblCallStatus, text);
    m_errorTimer->start();
    setCallStatus(StatusError);
}

void wdgActiveLine::updateCallDuration(int seconds)
{
    lblCallTimer->setText(LineWidgetStyle::durationText(seconds));
}

void wdgActiveLine::updateOutgoingPeakLevel(int level)
{
    barPeakLevel->setValue(level);
}

void wdgActiveLine::setPeakLevelDisplayed(bool show)
{
    // A request to show counts only while m_peakLevelDisplayed is set; otherwise the bar is hidden
    // and the polling stops with it.
    if (m_peakLevelDisplayed && show) {
        m_peakLevelTimer->start();
        barPeakLevel->show();
    } else {
        m_peakLevelTimer->stop();
        barPeakLevel->hide();
    }
}

void wdgActiveLine::cancelTransferWithoutHold()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigCancelTransferWithoutHold
                << QLatin1String(logCancelTransfer) + QString::number(getLineId()) << TRWL::endl;
    emit sigCancelTransferRequested(getLineId(), false);
    setCallStatus(StatusInProgress);
}

void wdgActiveLine::loadZatcStylesheet()
{
    const LineWidgetStyle::FontSizes sizes = LineWidgetStyle::fontSizes(m_accessibleLayout);
    // A negative row leaves the height limits as they are. Otherwise it indexes the four heights,
    // so it must be 0 to 3; row 2 fixes the height at 150.
    if (sizes.row >= 0) {
        const int heights[] = {165, 160, 150, 130};
        setMinimumHeight(heights[sizes.row]);
        setMaximumHeight(heights[sizes.row]);
    }
    m_normalStyle = LineWidgetStyle::readStyleSheet(QLatin1String(qssActiveNormal), sizes);
    m_highlightedStyle = LineWidgetStyle::readStyleSheet(QLatin1String(qssActiveHighlighted), sizes);
    m_transferStyle = LineWidgetStyle::readStyleSheet(QLatin1String(qssActiveTransfer), sizes);
    m_finishedStyle = LineWidgetStyle::readStyleSheet(QLatin1String(qssActiveFinished), sizes);
    m_startingStyle = LineWidgetStyle::readStyleSheet(QLatin1String(qssActiveStarting), sizes);
    setStyleSheet(m_normalStyle);
}

void wdgActiveLine::holdCall()
{
    emit sigHoldCall(getLineId());
}

void wdgActiveLine::recordCall()
{
    if (!m_recordingAvailable)
        return;
    // The click has toggled the button already; it shows the new state only
    // once the main window confirms it through setRecordingStatus.
    const bool recording = btnRec->isChecked();
    // With recording off, a click checks the button: recording becomes true, the button goes back
    // to unchecked, and the signal asks for a start. setChecked does not emit clicked, so this
    // slot is not entered again.
    btnRec->setChecked(!recording);
    emit sigRecordCall(getLineId(), recording);
}

void wdgActiveLine::hangupCall()
{
    emit sigHangupCall(getLineId());
}

// An id of 4294967301 (2^32 + 5) becomes 5, so ids that differ only above the low 32 bits come out
// equal.
int wdgActiveLine::narrowedLineId() const
{
    // The engine's line ids are ints: keep the low 32 bits.
    return static_cast<int>(static_cast<quint32>(getLineId()));
}

void wdgActiveLine::requestCallDuration()
{
    emit sigRequesteCallDuration(narrowedLineId());
}

void wdgActiveLine::requestOutgoingPeakLevel()
{
    // The timer can still tick in another status, so the status is checked on each tick.
    if (m_status == StatusInProgress || m_status == StatusTransfer)
        emit sigRequestOutgoingPeakLevel(narrowedLineId());
}

void wdgActiveLine::changeLineLevel(int level)
{
    emit sigChangeLineLevel(narrowedLineId(), level);
}

void wdgActiveLine::askForTransferCall()
{
    // The same button has two meanings: with mark 1 it completes the transfer, and the signal
    // carries no line id; otherwise it asks for a transfer of this line.
    if (m_transferMark == 1)
        emit sigCompleteCallTransfer();
    else
        emit sigAskForTransferEstablishedCall(getLineId());
}

void wdgActiveLine::askForUnattendedTransferCall()
{
    emit sigAskForUnattendedTransfer(getLineId());
}

void wdgActiveLine::askForParkCall()
{
    emit sigAskForParkCall(getLineId());
}

void wdgActiveLine::dismissLineInError()
{
    // Reached from btnDismiss and from m_errorTimer. If the line has left StatusError within the 5
    // seconds, the timeout does nothing; stopping the timer keeps a click from being followed by a
    // second signal.
    if (m_status != StatusError)
        return;
    m_errorTimer->stop();
    emit sigErrorDisplayTimerTimeout(getLineId());
}

void wdgActiveLine::cancelTransfer()
{
    emit sigCancelTransferRequested(getLineId(), true);
    setCallStatus(StatusInProgress);
}

QString wdgActiveLine::accessibleDescription() const
{
    return lblCallStatus->text() + tr(activeWith) + lblSpeaker->text() + tr(activeUnattendedName);
}

void wdgActiveLine::updateAccessibilityDescription()
{
    btnUnattendTransfer->setAccessibleName(accessibleDescription());
}

void wdgActiveLine::focusInEvent(QFocusEvent *event)
{
    // A screen reader announces the line's status and party on entry.
    btnUnattendTransfer->setAccessibleName(accessibleDescription());
    event->accept();
    // Focus moves after the name is set, so the button already carries the current description
    // when it receives focus.
    btnUnattendTransfer->setFocus(Qt::OtherFocusReason);
}
