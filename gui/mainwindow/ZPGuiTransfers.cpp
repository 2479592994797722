/*
 * Drives blind and attended transfers of a call, started either in the number field or through a
 * number dialog. The state shared by all methods is the held line (one id for each kind of
 * transfer), the consultation line and its number; -1 means no line. A request holds the call and
 * records it, the number then goes to unattendedTransferCall or attendedTransferCall, and
 * triggerATransfer completes an attended transfer. cancelCallTranfer takes the held call back and
 * clears the state. The work goes to m_zpEngine or m_phoneApi, depending on m_appMode and on which
 * of them exists.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiCallTexts.h"
#include "ZPGuiPrompt.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgOnHoldLine.h"

#include <QtWidgets/QToolTip>

using namespace ZPGuiCallTexts;

// The number is cleared together with the ids, so that a later conversion to a blind transfer
// cannot pick up the target of an earlier attempt.
void ZPGui::resetAllTransferFlags()
{
    m_utransferline = -1;
    m_atransferline = -1;
    m_lineToTransferTo = -1;
    m_transferTargetNumber.clear();
}

// Forgets what depended on this line. Losing the held line ends the whole transfer, while losing
// the consultation line drops just that line and its number. With 3 held and 5 consulted, passing
// 5 leaves 3 recorded, so another consultation call can follow.
void ZPGui::resetTransferFlags(qint64 lineId)
{
    if (lineId == m_atransferline || lineId == m_utransferline) {
        resetAllTransferFlags();
    } else if (lineId == m_lineToTransferTo) {
        m_lineToTransferTo = -1;
        m_transferTargetNumber.clear();
    }
}

bool ZPGui::findLineForTransfer(qint64 lineId)
{
    if (activeLinesMap.contains(lineId))
        return true;
    if (logger)
        *logger << TRWL::PRIO_WARNING << logNoActiveLineFor << lineId << logExclamation << TRWL::endl;
    // With no active lines left, the remembered ids cannot refer to anything, so a failed lookup
    // also clears them.
    if (activeLinesMap.isEmpty()) {
        m_currentCallLine = -1;
        resetAllTransferFlags();
    }
    return false;
}

// Holds the call and arms the transfer; the number is typed afterwards in the caller number field,
// which gets the tip, the placeholder and the focus.
void ZPGui::requestTransfer(qint64 lineId, bool attended)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << (attended ? logRequestATransfer : logRequestUTransfer) << lineId << TRWL::endl;
    // One transfer at a time: a second request must not overwrite the id of a call that is already
    // on hold.
    if (m_atransferline != -1 || m_utransferline != -1) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logUnexpectedFlags << TRWL::endl;
        return;
    }
    resetAllTransferFlags();
    if (!findLineForTransfer(lineId))
        return;
    if (!(m_appMode == 2 || (m_appMode == 1 && m_phoneApi)))
        return;
    // For holdCall, false holds the call and true takes it back, as in cancelCallTranfer.
    if (m_zpEngine)
        m_zpEngine->holdCall(int(lineId), false);
    else if (!attended)
        m_phoneApi->putCallOnHold(lineId);
    else if (!m_phoneApi->initAttendedTransfer(lineId)) {
        // The line id is not recorded yet, so a refusal leaves no transfer pending.
        reportDeskPhoneRefusal("attended transfer");
        return;
    }
    (attended ? m_atransferline : m_utransferline) = lineId;
    // Status 2 means on hold; attendedTransferCall checks it so as not to hold the call again. The
    // key was confirmed by findLineForTransfer above.
    activeLinesMap.value(lineId)->setCallStatus(2);
    QToolTip::showText(edtCallerNumber->mapToGlobal(QPoint(0, edtCallerNumber->height() - 1)), tr(transferTip));
    edtCallerNumber->setPlaceholderText(tr(transferPlaceholder));
    edtCallerNumber->setFocus(Qt::TabFocusReason);
}

void ZPGui::requestUnTransferEstablishedCall(qlonglong lineId)
{
    requestTransfer(lineId, false);
}

void ZPGui::requestTransferEstablishedCall(qlonglong lineId)
{
    requestTransfer(lineId, true);
}

// Asks for the number first and leaves the call as it is meanwhile; for an attended transfer,
// attendedTransferCall does the holding afterwards.
void ZPGui::askForTransfer(qint64 lineId, bool attended)
{
    if (!findLineForTransfer(lineId))
        return;
    if (!((m_appMode == 1 && m_phoneApi) || (m_appMode == 2 && m_zpEngine)))
        return;
    QString number;
    const bool confirmed = m_prompt->askText(this,
                                             m_guiModeString + QStringLiteral(" - ")
                                                 + tr(attended ? attendedTransferTitle : blindTransferTitle),
                                             tr(transferLabel),
                                             &number);
    // An empty number counts as a cancel. This also ends a transfer that was already pending from
    // requestTransfer.
    if (!confirmed || number.isEmpty())
        cancelCallTranfer(lineId, true);
    else if (attended)
        attendedTransferCall(number, lineId);
    else
        unattendedTransferCall(number, lineId);
}

void ZPGui::askForUnTransferEstablishedCall(qlonglong lineId)
{
    askForTransfer(lineId, false);
}

void ZPGui::askForTransferEstablishedCall(qlonglong lineId)
{
    askForTransfer(lineId, true);
}

// Returns the line if it is talking (status 1) or on hold (status 2), otherwise logs and returns
// null. A call that still rings (status 0) is refused; the refusal text lets each caller log its
// own kind of transfer.
wdgActiveLine *ZPGui::transferableLine(qint64 lineId, const char *refusal)
{
    wdgActiveLine *line = activeLinesMap.value(lineId);
    if (!line) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logNoActiveLineFor << lineId << logExclamation << TRWL::endl;
        return nullptr;
    }
    if (line->getCallStatus() != 1 && line->getCallStatus() != 2) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << refusal << lineId << logNotInProgressTail << TRWL::endl;
        return nullptr;
    }
    return line;
}

void ZPGui::unattendedTransferCall(const QString &number, qlonglong lineId)
{
    if (number.isEmpty())
        return;
    // -1 stands for the current call.
    if (lineId == -1)
        lineId = m_currentCallLine;
    wdgActiveLine *line = transferableLine(lineId, logNotInProgressU);
    if (!line)
        return;
    const bool extension = isExtenNum(number);
    if (logger)
        *logger << TRWL::PRIO_INFO << logUTransferTo << Linkora::numAnonymizer(number) << TRWL::endl;
    // The question is asked just for a known busy extension. Declining drops the whole transfer
    // and takes a held call back, instead of leaving it waiting for another number.
    if (extension && extenDetailsMap.value(number).blfStatus == blfBusy
        && !m_prompt->confirm(this, tr(busyTitle), tr(busyText).arg(number), tr(yesText))) {
        cancelCallTranfer(lineId, true);
        return;
    }
    edtCallerNumber->setPlaceholderText(QString());
    if (m_appMode == 1 && m_phoneApi) {
        m_phoneApi->unattendedTransfer(number, lineId);
    } else if (m_appMode == 2 && m_zpEngine) {
        // The line and its on-hold counterpart disappear only once the engine has accepted the
        // transfer; after a failure they stay visible and the call can still be handled.
        if (m_zpEngine->transferEstablishedCall(int(lineId), number)) {
            line->setTransferInProgress(true, number);
            line->hide();
            if (wdgOnHoldLine *held = onHoldLinesMap.value(lineId))
                held->hide();
        } else if (logger) {
            *logger << TRWL::PRIO_ERROR << logTransferFailed << TRWL::endl;
        }
    } else if (m_zctic && isCtiConnected()) {
        // This route identifies the call by its call id, not by the line id.
        m_zctic->redirectCall(line->getCallId(), number);
    }
}

// Holds the first call if needed, records it as the held line and dials the number as a second
// call, the consultation. Joining the two is left to triggerATransfer.
void ZPGui::attendedTransferCall(const QString &number, qlonglong lineId)
{
    if (number.isEmpty())
        return;
    if (lineId == -1)
        lineId = m_currentCallLine;
    wdgActiveLine *line = transferableLine(lineId, logNotInProgressA);
    if (!line)
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << logATransferTo << Linkora::numAnonymizer(number) << TRWL::endl;
    edtCallerNumber->setPlaceholderText(QString());
    if (!(m_appMode == 2 || (m_appMode == 1 && m_phoneApi)))
        return;
    // A line that requestTransfer has put on hold already has status 2 and must not be held or
    // initiated a second time.
    if (line->getCallStatus() != 2) {
        if (m_zpEngine) {
            m_zpEngine->holdCall(int(lineId), false);
        } else if (!m_phoneApi->initAttendedTransfer(lineId)) {
            reportDeskPhoneRefusal("attended transfer");
            return;
        }
    }
    // If the second call is refused below, this id stays set, so cancelCallTranfer can still take
    // the held call back.
    m_atransferline = lineId;
    line->setTransferInProgress(true, number);
    if (m_zpEngine)
        startAudioCall(number);
    else if (!m_phoneApi->startSecondCall(number,
                                          lineId,
                                          m_settingsDialog ? m_settingsDialog->getSelectedAccount() : QString()))
        reportDeskPhoneRefusal("second call");
}

// Completes an attended transfer according to how far the consultation has come: once it is
// answered the two calls are connected, and while it rings the transfer is turned into a blind
// one.
void ZPGui::triggerATransfer()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logCompleting << TRWL::endl;
    wdgActiveLine *current = activeLinesMap.value(m_currentCallLine);
    if (m_currentCallLine == -1 || !current || m_atransferline == -1)
        return;
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logCurrentLine << m_currentCallLine << logATransferLine << m_atransferline
                << logLineToTransferTo << m_lineToTransferTo << TRWL::endl;
    if (m_appMode == 2 && m_zpEngine) {
        if (current->getCallStatus() == 1 && activeLinesMap.contains(m_atransferline)) {
            if (logger)
                *logger << TRWL::PRIO_INFO << logJoin << m_currentCallLine << m_atransferline << TRWL::endl;
            joinLines(m_currentCallLine, m_atransferline);
        }
    } else if (m_appMode == 1 && m_phoneApi) {
        const wdgActiveLine *consultation = activeLinesMap.value(m_lineToTransferTo);
        // No consultation line is recorded here, so there are no two ids to pass to
        // completeTransfer; the held call is hung up through the phone instead.
        if (current->getCallStatus() == 2 && m_lineToTransferTo == -1) {
            if (logger)
                *logger << TRWL::PRIO_INFO << logPhoneDialogAtxfer << m_currentCallLine << TRWL::endl;
            m_phoneApi->hangupCall(m_currentCallLine);
        } else if (m_lineToTransferTo != -1 && consultation && consultation->getCallStatus() == 1) {
            if (logger)
                *logger << TRWL::PRIO_INFO << logPhoneAtxfer << m_atransferline << m_lineToTransferTo << TRWL::endl;
            m_phoneApi->completeTransfer(m_atransferline, m_lineToTransferTo);
        }
    }
    if (!(m_appMode == 2 || (m_appMode == 1 && m_phoneApi)))
        return;
    const wdgActiveLine *consultation = activeLinesMap.value(m_lineToTransferTo);
    if (m_lineToTransferTo == -1 || !consultation || consultation->getCallStatus() != 0)
        return;
    // The consultation call still rings: the held call goes to that number blind.
    if (logger)
        *logger << TRWL::PRIO_INFO << logConvertToBlind << m_atransferline << m_lineToTransferTo << TRWL::endl;
    const qint64 held = m_atransferline;
    const QString number = m_transferTargetNumber;
    hangupCall(m_lineToTransferTo);
    m_lineToTransferTo = -1;
    m_transferTargetNumber.clear();
    if (m_zpEngine)
        m_zpEngine->transferEstablishedCall(int(held), number);
    else
        m_phoneApi->unattendedTransfer(number, held);
    // Looked up again, since the line may have left the map during the calls above.
    if (wdgActiveLine *line = activeLinesMap.value(held)) {
        line->setTransferInProgress(true, number);
        line->hide();
    }
}

// The arguments swap places on the way: triggerATransfer passes the current line first and the
// held one second, while the engine gets the held line first. Current 5 and held 3 become
// bridgeLinesRemotely(3, 5).
void ZPGui::joinLines(qlonglong first, qlonglong second)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logBridging << second << logDash << first << TRWL::endl;
    if (m_zpEngine)
        m_zpEngine->bridgeLinesRemotely(int(second), int(first));
}

// Ends the pending transfer. For an attended one the recorded held line counts, not lineId; for a
// blind one lineId must be the recorded line for the call to be taken back.
void ZPGui::cancelCallTranfer(qlonglong lineId, bool retrieve)
{
    if (m_appMode == 2 || (m_appMode == 1 && m_phoneApi)) {
        if (m_atransferline != -1 && activeLinesMap.contains(m_atransferline)) {
            const qint64 held = m_atransferline;
            // The consultation call goes first, so that the held call is not taken back while the
            // other is still up.
            if (m_lineToTransferTo != -1)
                hangupCall(m_lineToTransferTo);
            if (retrieve) {
                if (m_zpEngine)
                    m_zpEngine->holdCall(int(held), true);
                else
                    m_phoneApi->retrieveCall(held);
            }
            if (wdgActiveLine *line = activeLinesMap.value(held))
                line->setCallStatus(1);
        } else if (lineId == m_utransferline && activeLinesMap.contains(lineId)) {
            if (m_zpEngine)
                m_zpEngine->holdCall(int(lineId), true);
            else
                m_phoneApi->retrieveCall(lineId);
            activeLinesMap.value(lineId)->setCallStatus(1);
        }
        edtCallerNumber->setPlaceholderText(QString());
    }
    // Runs in every mode and also when no held line was found, so that the next request is not
    // refused because of leftover ids.
    resetAllTransferFlags();
    if (logger)
        *logger << TRWL::PRIO_INFO << logTransferCanceled << lineId << TRWL::endl;
}

// Works as a slot of the line widgets: the call is the one whose widget sent the signal, so a
// direct call without a sender does nothing.
void ZPGui::handleFastTransfer()
{
    auto *line = qobject_cast<wdgActiveLine *>(sender());
    if (!line)
        return;
    const qint64 lineId = line->getLineId();
    if (m_appMode == 1 && m_phoneApi) {
        if (!m_phoneApi->fastTransferCall(lineId))
            reportDeskPhoneRefusal("fast transfer");
    } else if (m_appMode == 2 && m_zpEngine && m_zpEngine->isActive(int(lineId))) {
        m_zpEngine->fastTransferCall(int(lineId));
    }
}

void ZPGui::onUTransferShortcut()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logUShortcut << m_currentCallLine << TRWL::endl;
    if (m_currentCallLine != -1)
        requestUnTransferEstablishedCall(m_currentCallLine);
}

void ZPGui::onUTransferDlgShortcut()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logUDlgShortcut << m_currentCallLine << TRWL::endl;
    if (m_currentCallLine != -1)
        askForUnTransferEstablishedCall(m_currentCallLine);
}

void ZPGui::onATransferShortcut()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logAShortcut << m_currentCallLine << TRWL::endl;
    if (m_currentCallLine == -1)
        return;
    if (m_atransferline != -1)
        triggerATransfer();
    else
        requestTransferEstablishedCall(m_currentCallLine);
}

void ZPGui::onATransferDlgShortcut()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logADlgShortcut << m_currentCallLine << TRWL::endl;
    if (m_currentCallLine != -1)
        askForTransferEstablishedCall(m_currentCallLine);
}

void ZPGui::requestCancelTransfer()
{
    cancelCallTranfer(m_currentCallLine, true);
}
