/*
 * Carries out what the user asks of a call: dial, hang up, hold, retrieve, park, record and send
 * tones. Requests go one of three ways: to m_phoneApi in mode 1, to m_zpEngine in mode 2, or
 * through the CTI session m_zctic. Calls are known by line id across activeLinesMap,
 * onHoldLinesMap and onHoldLinesOrder, with -1 meaning no line in m_currentCallLine and the
 * transfer fields. Asking for a hold does not change the display; onLineOnHoldChanged does that
 * when the new state is reported.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiCallTexts.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgOnHoldLine.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QPushButton>

using namespace ZPGuiCallTexts;

namespace
{
// Key in m_servicesCodes of the text put before an outside number.
constexpr int outboundPrefixCode = 21;

// The PBX rings the user's phone, then the number; the progress comes back as events.
void sendClickToCall(Linkora *cti, QString number, LINKORA::NumberOutgoingPrefix kind)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logClickToCall << Linkora::numAnonymizer(number) << TRWL::endl;
    cti->newCall(number, kind, QString());
}
} // namespace

// Dialling.

bool ZPGui::isExtenNum(const QString &number) const
{
    return extenDetailsMap.contains(number);
}

void ZPGui::startCall(QString number, LINKORA::NumberOutgoingPrefix kind)
{
    // Brings the number to the form that is dialled and looked up: "+39 02 1234" becomes
    // "0039021234". Input made of blanks alone ends up empty and is dropped.
    number.replace(QLatin1Char('+'), QLatin1String("00"));
    number.remove(QLatin1Char(' '));
    if (number.isEmpty())
        return;
    // Looked up before any prefix is added, since the prefixed number would no longer match a key
    // of extenDetailsMap.
    const bool extension = isExtenNum(number);
    if (logger)
        *logger << TRWL::PRIO_INFO << logStartingCall << Linkora::numAnonymizer(number) << logCallType << int(kind)
                << TRWL::endl;
    if (m_appMode == 2 || (m_appMode == 1 && m_phoneApi)) {
        // Here the prefix has to be added locally. An automatic kind gets it unless the number is
        // a known extension; OUTGOING_PREFIX_NONE does not get it even for an unknown number.
        if (kind == LINKORA::OUTGOING_PREFIX_EXTERNAL || (kind == LINKORA::OUTGOING_PREFIX_AUTO && !extension))
            number.prepend(m_servicesCodes.value(outboundPrefixCode));
        startAudioCall(number);
    } else if (m_zctic && m_loggedIn) {
        // On this way the number goes out without a prefix, and the kind is handed over with it.
        sendClickToCall(m_zctic, number, kind);
    }
}

void ZPGui::startInternalCall(QString number)
{
    startCall(number, LINKORA::OUTGOING_PREFIX_NONE);
}

void ZPGui::startExternalCall(QString number)
{
    startCall(number, LINKORA::OUTGOING_PREFIX_EXTERNAL);
}

void ZPGui::startCallOrTransfer(QString number)
{
    if (number.isEmpty())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << logStartingCallOrTransfer << Linkora::numAnonymizer(number) << TRWL::endl;
    // A line waiting for a transfer target takes the number as that target. Only when neither
    // field is set does the number start a call of its own, and the unattended transfer is looked
    // at first.
    if (m_utransferline != -1)
        unattendedTransferCall(number, m_utransferline);
    else if (m_atransferline != -1)
        attendedTransferCall(number, m_atransferline);
    else
        startAudioCall(number);
}

void ZPGui::startAudioCall(QString number)
{
    if (number.isEmpty())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << logStartingAudioCall << Linkora::numAnonymizer(number) << TRWL::endl;
    // A line still waits for its transfer target, so a separate call is refused.
    // startCallOrTransfer checks the same field first and does not get here in that state.
    if (m_utransferline != -1) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logUtransferSet << TRWL::endl;
        return;
    }
    if (m_appMode == 1 && m_phoneApi) {
        // Asked before dialling: if the user declines, nothing is dialled and the calls in
        // progress stay as they are.
        if (anotherCallAlert(true, true) != 0)
            return;
        m_phoneApi->dialNumber(number, m_settingsDialog ? m_settingsDialog->getSelectedAccount() : QString());
    } else if (m_appMode == 2) {
        if (m_zpEngine) {
            if (anotherCallAlert(true, true) != 0)
                return;
            if (!m_zpEngine->startAudioCall(number)) {
                if (logger)
                    *logger << TRWL::PRIO_ERROR << logStartAudioCallFailed << TRWL::endl;
                return;
            }
        }
    } else if (m_zctic && isCtiConnected()) {
        sendClickToCall(m_zctic, number, LINKORA::OUTGOING_PREFIX_NONE);
    }
    // Reached when the call was not refused on the way, so the keyboard is ready for the next
    // digits.
    edtCallerNumber->setFocus(Qt::OtherFocusReason);
}

// Clears the way for a call that is about to start or be retrieved. Returns 0 to go on and -1 when
// the user declines. It works in two passes, first collecting the other calls and then settling
// them, so a refusal at the prompt comes before any line has been touched.
int ZPGui::anotherCallAlert(bool askUser, bool includeTransferring)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logActiveLinesSize << activeLinesMap.size() << TRWL::endl;
    QList<wdgActiveLine *> collected;
    bool asked = false;
    for (auto it = activeLinesMap.cbegin(); it != activeLinesMap.cend(); ++it) {
        wdgActiveLine *line = it.value();
        // A held call keeps its entry in activeLinesMap, so the held ones have to be left out by
        // looking in the other map.
        if (!line || onHoldLinesMap.contains(it.key()))
            continue;
        // The legs of a transfer in progress are that transfer's, not another call.
        if (it.key() == m_atransferline || it.key() == m_utransferline)
            continue;
        // Status 2 is a line in transfer. A new call includes such lines, while retrieveLine
        // leaves them alone.
        if (line->getCallStatus() == 2 && !includeTransferring)
            continue;
        // One question stands for all the calls: with two in progress the user is asked once, and
        // the wording follows the first line found.
        if (askUser && !asked) {
            asked = true;
            const bool starting = line->getCallStatus() == 0;
            const bool confirmed = m_prompt->confirm(this,
                                                     m_guiModeString + QStringLiteral(" - ") + tr(newCallTitle),
                                                     tr(starting ? anotherCallStarting : anotherCallInProgress),
                                                     tr("Si"));
            if (logger)
                *logger << TRWL::PRIO_INFO << logAnotherCall << (confirmed ? logConfirmed : logCanceled)
                        << logTheNewCall << TRWL::endl;
            if (!confirmed)
                return -1;
        }
        collected << line;
    }
    // Every collected line is settled, so that only the new call goes on.
    for (wdgActiveLine *line : qAsConst(collected)) {
        // A call still starting (status 0) is hung up rather than held. One in transfer first
        // drops the transfer and is then held, and the others are simply held.
        if (line->getCallStatus() == 0) {
            if (logger)
                *logger << TRWL::PRIO_INFO << logHangupInAlert << TRWL::endl;
            line->hangupCall();
        } else if (line->getCallStatus() == 2) {
            if (logger)
                *logger << TRWL::PRIO_INFO << logCancelTransferInAlert << TRWL::endl;
            line->cancelTransferWithoutHold();
            line->holdCall();
        } else {
            line->holdCall();
        }
    }
    return 0;
}

void ZPGui::phoneTxtEnterKeyClicked()
{
    const QString text = edtCallerNumber->text();
    // Returning before the field is cleared keeps the typed number while the SIP account is not
    // registered.
    if (text.isEmpty() || (m_appMode == 2 && m_zpEngine && !m_sipRegistered))
        return;
    startCallOrTransfer(text);
    edtCallerNumber->clear();

    if (!m_numberCompleter)
        return;
    // The model is made on first use, when there is a first number to remember.
    auto *model = qobject_cast<QStandardItemModel *>(m_numberCompleter->model());
    if (!model) {
        model = new QStandardItemModel(0, 1, m_numberCompleter);
        m_numberCompleter->setModel(model);
        m_numberCompleter->setWidget(edtCallerNumber);
    }
    // Taking out an equal entry before inserting at the top moves it instead of doubling it: after
    // 101, 102, 103, dialling 103 gives 103, 101, 102.
    const QList<QStandardItem *> found = model->findItems(text, Qt::MatchFixedString);
    if (!found.isEmpty())
        model->removeRow(found.first()->row());
    model->insertRow(0, new QStandardItem(text));
    // New entries go in at the top, so cutting the row count drops those used longest ago.
    if (model->rowCount() > recentNumbersMax)
        model->setRowCount(recentNumbersMax);
}

void ZPGui::onNumPadClicked()
{
    // The key's own label is what gets typed, so one slot can serve several buttons.
    if (auto *key = qobject_cast<QPushButton *>(sender()))
        edtCallerNumber->insertNum(key->text());
}

void ZPGui::clearClicked()
{
}

void ZPGui::digitClicked(QString digit, QString)
{
    // Accepts exactly one key: "5", "*" and "#" pass, "12" and an empty text do not.
    static const QRegularExpression dtmf(QStringLiteral("^[\\d*#]$"));
    if (!dtmf.match(digit).hasMatch()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logWrongDigit << Linkora::numAnonymizer(digit) << TRWL::endl;
        return;
    }
    // The tone goes to the first call that is not held and is starting or in progress. Status 0
    // counts as well, since a menu may ask for digits before the call is fully up.
    for (auto it = activeLinesMap.cbegin(); it != activeLinesMap.cend(); ++it) {
        const wdgActiveLine *line = it.value();
        if (!line || onHoldLinesMap.contains(it.key()) || (line->getCallStatus() != 0 && line->getCallStatus() != 1))
            continue;
        if (m_appMode == 1 && m_phoneApi) {
            m_phoneApi->processDtmfSequence(it.key(), {digit});
            return;
        }
        // If the engine does not know the line as active or in progress, the search goes on with
        // the next one.
        if (m_appMode == 2 && m_zpEngine
            && (m_zpEngine->isActive(int(it.key())) || m_zpEngine->isSessionProgress(int(it.key())))) {
            m_zpEngine->processDtmfSequence(int(it.key()), {digit});
            return;
        }
    }
}

void ZPGui::onShowCompleterRequested()
{
    if (!m_numberCompleter || !m_numberCompleter->model() || m_numberCompleter->model()->rowCount() == 0)
        return;
    m_numberCompleter->setWidget(edtCallerNumber);
    QAbstractItemView *popup = m_numberCompleter->popup();
    // One pixel less than the height, so that the list overlaps the lower edge of the field and
    // leaves no gap.
    popup->move(edtCallerNumber->mapToGlobal(QPoint(0, edtCallerNumber->height() - 1)));
    popup->show();
}

void ZPGui::onActionNumberToneChanged(bool on)
{
    if (m_settingsDialog)
        m_settingsDialog->setPlayTonesEnabled(on);
    // Set even without the dialog; the choice then applies to the field but is not stored.
    edtCallerNumber->playTones = on;
}

// Hang-up.

void ZPGui::hangupCall(qlonglong lineId)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logHangup << lineId << TRWL::endl;
    // With a phone or an engine in charge the line is finalized right here, without waiting for an
    // event. The engine comes first when both exist.
    if (m_appMode == 2 || (m_appMode == 1 && m_phoneApi)) {
        if (m_zpEngine) {
            // A refused hang-up leaves the call on: its line stays so that it can still be ended.
            if (!m_zpEngine->hangupAudioCall(int(lineId))) {
                if (logger)
                    *logger << TRWL::PRIO_ERROR << logHangupRefused << lineId << TRWL::endl;
                return;
            }
        } else if (m_phoneApi) {
            m_phoneApi->hangupCall(lineId);
        }
        edtCallerNumber->clear();
        finalizeCall(lineId);
        return;
    }
    if (!m_zctic || !isCtiConnected())
        return;
    // Without an active line there is no call id to send, and what remains is to close the widget.
    if (const wdgActiveLine *line = activeLinesMap.value(lineId)) {
        // Unsent, the call goes on: the line waits for the server's end of call.
        if (!m_zctic->hangupCall(line->getCallId(), QString())) {
            if (logger)
                *logger << TRWL::PRIO_ERROR << logHangupRefused << lineId << TRWL::endl;
            return;
        }
    }
    closeWdgActiveLine(lineId, true);
}

void ZPGui::hangupActiveCall()
{
    // While a transfer target is being called in mode 2, hanging up ends that attempt and not the
    // current call.
    if (m_appMode == 2 && m_lineToTransferTo != -1) {
        cancelCallTranfer(m_lineToTransferTo, true);
        return;
    }
    if (m_currentCallLine != -1)
        hangupCall(m_currentCallLine);
}

// Any ringing line for this id is closed in either case; keepActive spares just the active one.
void ZPGui::onDisconnectedCall(qlonglong lineId, bool keepActive)
{
    closeWdgIncomingLine(lineId);
    if (!keepActive)
        closeWdgActiveLine(lineId, true);
}

void ZPGui::onActiveLineClosing(qlonglong lineId)
{
    resetTransferFlags(lineId);
}

// Hold and retrieve.

void ZPGui::askForHoldCall(qlonglong lineId)
{
    // The transfer marks have to go before the hold is requested: onLineOnHoldChanged ignores a
    // line that is still marked, and the display would not follow the hold.
    if (wdgActiveLine *line = activeLinesMap.value(lineId)) {
        if (line->getCallStatus() == 2) {
            if (m_atransferline == lineId)
                m_atransferline = -1;
            if (m_utransferline == lineId)
                m_utransferline = -1;
            line->setCallStatus(1);
        }
    }
    if (m_appMode == 1 && m_phoneApi)
        m_phoneApi->putCallOnHold(lineId);
    else if (m_appMode == 2 && m_zpEngine)
        m_zpEngine->holdCall(int(lineId), false);
}

void ZPGui::holdActiveCall()
{
    if (m_currentCallLine == -1) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << ZPGuiTexts::sigHoldActiveCall << ZPGuiTexts::logNoCallToHold << TRWL::endl;
        return;
    }
    if (m_currentCallLine == m_atransferline || m_currentCallLine == m_utransferline)
        onLineOnHoldChanged(m_currentCallLine, false);
    else
        askForHoldCall(m_currentCallLine);
}

void ZPGui::retrieveHoldCall()
{
    // Lines are appended as they are held, so the first one has waited longest. During a transfer
    // nothing is retrieved, as the held line may belong to it.
    if (onHoldLinesOrder.isEmpty() || m_atransferline != -1 || m_utransferline != -1)
        return;
    retrieveLine(onHoldLinesOrder.first());
}

void ZPGui::onRestartHoldLineRequested(qlonglong lineId)
{
    retrieveLine(lineId);
}

void ZPGui::retrieveLine(qint64 lineId)
{
    // Settles the other calls without asking the user and leaves lines in transfer as they are.
    if (anotherCallAlert(false, false) != 0)
        return;
    // The second argument of the engine's holdCall is the direction: true resumes the call here,
    // false holds it in askForHoldCall.
    if (m_appMode == 2 && m_zpEngine)
        m_zpEngine->holdCall(int(lineId), true);
    else if (m_appMode == 1 && m_phoneApi)
        m_phoneApi->retrieveCall(lineId);
}

// Follows a reported change of hold state by swapping the widget shown for the line. The active
// widget is hidden and kept, not destroyed, so that retrieving the call can bring it back with its
// data.
void ZPGui::onLineOnHoldChanged(qlonglong lineId, bool active)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logLine << lineId << logStatusIs << (active ? logIdle : logOnHold) << TRWL::endl;
    wdgActiveLine *line = activeLinesMap.value(lineId);
    if (!line) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logNoActiveLine << lineId << logNoActiveLineTail << TRWL::endl;
        return;
    }
    // The legs of a transfer are held and resumed as part of it; their widgets stay as they are.
    if (lineId == m_utransferline || lineId == m_atransferline)
        return;

    if (!active) {
        if (logger)
            *logger << TRWL::PRIO_INFO << logSetOnHold << lineId << TRWL::endl;
        m_currentCallLine = -1;
        line->setCallStatus(1);
        line->hide();
        // A repeated hold report finds a widget already there. It is replaced and its place in the
        // order removed, so the line appears once in both the map and the order.
        if (wdgOnHoldLine *old = onHoldLinesMap.take(lineId)) {
            if (logger)
                *logger << TRWL::PRIO_WARNING << logHoldLineAlready << lineId << logHoldLineAlreadyTail << TRWL::endl;
            discardLineWdg(old);
            onHoldLinesOrder.removeOne(lineId);
        }
        auto *held = new wdgOnHoldLine(lineId, line->getCallId(), line->getRemoteChannel(), false, nullptr);
        held->setLineId(lineId);
        onHoldLinesMap.insert(lineId, held);
        connect(held, &wdgOnHoldLine::sigRetrieveCall, this, &ZPGui::onRestartHoldLineRequested);
        // The held widget takes the position the active one had. A negative index means the line
        // was not in the layout, and the widget goes to the end.
        const int index = removeLineWdg(line);
        if (index >= 0) {
            vLineLayout->insertWidget(index, held);
            vLineLayout->setCurrentIndex(index);
        } else {
            vLineLayout->addWidget(held);
        }
        updateLinesButtonStatus();
        if (m_appMode == 1 && m_phoneApi) {
            held->setRemoteName(line->getRemoteName());
            held->setRemoteNum(line->getRemoteNum());
        } else if (m_appMode == 2) {
            if (m_zpEngine && m_zpEngine->getAccount())
                held->setAccountInfo(m_zpEngine->getAccount()->getUserName());
            held->setRemoteName(line->getRemoteName());
            held->setRemoteNum(line->getRemoteNum());
        }
        // This order is what retrieveHoldCall relies on.
        onHoldLinesOrder.append(lineId);
        return;
    }

    if (logger)
        *logger << TRWL::PRIO_INFO << logReactivating << lineId << TRWL::endl;
    // The reverse swap: the active widget returns to the position of the held one. The held widget
    // is out of the layout before it is detached and deleted later, from the event loop.
    if (wdgOnHoldLine *held = onHoldLinesMap.take(lineId)) {
        const int index = removeLineWdg(held);
        if (index >= 0)
            vLineLayout->insertWidget(index, line);
        else
            vLineLayout->addWidget(line);
        vLineLayout->setCurrentWidget(line);
        updateLinesButtonStatus();
        held->setParent(nullptr);
        held->deleteLater();
    } else if (logger) {
        *logger << TRWL::PRIO_WARNING << logNoHoldLine << lineId << logNoHoldLineTail << TRWL::endl;
    }
    // Done even when no held widget was found, so that no stale id is left for retrieveHoldCall to
    // pick.
    onHoldLinesOrder.removeOne(lineId);
    line->setCallStatus(1);
    line->show();
    m_currentCallLine = lineId;
}

// There is no swap to undo after a failure, because widgets are exchanged when the new state is
// reported and not when it is requested. Logging is therefore all that happens.
void ZPGui::onSipChangeOnHoldStatusFailed(qlonglong lineId)
{
    if (logger)
        *logger << TRWL::PRIO_WARNING << logSetSipLine << lineId << logOnHoldFailed << TRWL::endl;
    if (m_appMode == 2) {
        if (!activeLinesMap.contains(lineId) && logger)
            *logger << TRWL::PRIO_ERROR << logUnableHold << lineId << logUnableHoldTail << TRWL::endl;
    } else if (logger) {
        *logger << TRWL::PRIO_WARNING << logHoldFailedOutsideSip << TRWL::endl;
    }
}

void ZPGui::updateCallDuration(int lineId, int seconds)
{
    // A held call has both widgets. Updating the hidden active one too means it shows the right
    // time as soon as the call is retrieved.
    if (wdgActiveLine *line = activeLinesMap.value(lineId))
        line->updateCallDuration(seconds);
    if (wdgOnHoldLine *held = onHoldLinesMap.value(lineId))
        held->updateCallDuration(seconds);
}

void ZPGui::updateOutgoingPeakLevel(int lineId, int level)
{
    if (wdgActiveLine *line = activeLinesMap.value(lineId))
        line->updateOutgoingPeakLevel(level);
}

// Park and record.

void ZPGui::reportDeskPhoneRefusal(const char *what)
{
    // The log names the operation, while the user gets one general notice for all of them.
    if (logger)
        *logger << TRWL::PRIO_WARNING << logDriverRefused << what << TRWL::endl;
    m_prompt->notice(this, QMessageBox::Warning, m_guiModeString, tr(deskPhoneUnavailable));
}

void ZPGui::askForParkCall(qlonglong lineId)
{
    if (m_appMode == 1 && m_phoneApi) {
        if (!m_phoneApi->parkCall(lineId))
            reportDeskPhoneRefusal("park");
        return;
    }
    if (m_appMode == 2 && m_zpEngine) {
        m_zpEngine->parkCall(int(lineId));
        return;
    }
    // The phone and the engine park by line id; the server needs the call id, which is read from
    // the active line.
    const wdgActiveLine *line = activeLinesMap.value(lineId);
    if (!line) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logNoActiveLineFor << lineId << logExclamation << TRWL::endl;
        return;
    }
    if (m_zctic && isCtiConnected()) {
        if (logger)
            *logger << TRWL::PRIO_INFO << logParkThroughAmi << TRWL::endl;
        m_zctic->parkCall(line->getCallId());
    }
}

void ZPGui::askForRecordCall(qlonglong lineId)
{
    // Recording has no way through the CTI session: without a phone or an engine the request is
    // logged and nothing more.
    if (logger)
        *logger << TRWL::PRIO_INFO << logRecording << lineId << TRWL::endl;
    if (m_appMode == 1 && m_phoneApi) {
        if (!m_phoneApi->recordCall(lineId))
            reportDeskPhoneRefusal("record");
    } else if (m_appMode == 2 && m_zpEngine) {
        m_zpEngine->recordCall(int(lineId));
    }
}

void ZPGui::triggerRecActiveCall()
{
    if (m_currentCallLine != -1)
        askForRecordCall(m_currentCallLine);
}

void ZPGui::recvdParkCallNotify(QString caller, QString room, QString timeout)
{
    // The three values are filled in by a single arg() call, so a "%2" inside the caller text is
    // not taken for a placeholder.
    showTrayMessage(tr(parkNotice).arg(caller, room, timeout), QSystemTrayIcon::Information, parkNoticeMs);
}

void ZPGui::getActiveCallInfo(ZctiCallDetails &details)
{
    // Without a current call or a record for it, details is left untouched, so the caller should
    // pass in an object whose initial content means "no call".
    if (m_currentCallLine == -1)
        return;
    if (const ZctiCallDetails *record = callDetailsMap.value(m_currentCallLine))
        details = *record;
}
