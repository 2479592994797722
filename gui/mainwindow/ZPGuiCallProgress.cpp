/*
 * Carries a call through dialling, answer and end in the main window, and raises the missed-call
 * notice. Call state is spread over the widgets in activeLinesMap and incomingLinesMap and a
 * ZctiCallDetails record in callDetailsMap, joined by the line id, with -1 standing for no line.
 * processAnsweredCall creates or refreshes the record and marks it answered; finalizeCall takes it
 * out again and uses it to decide whether the closing actions run. Both read what they need from
 * the widgets before closing or replacing them. finalizeCall also settles an attended transfer
 * when one of its two lines ends.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "LinkoraHelpers.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZPGuiTrayMessages.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgIncomingCallLine.h"

#include <QtCore/QTimer>

using namespace ZPGuiTexts;

namespace
{
// A caller without a real name can carry the number as its name, which would then reach the log in
// clear. With "5551234" as both name and number the masked form is returned; "Sales" with
// "5551234" comes back unchanged.
QString maskedName(const QString &name, const QString &number)
{
    return name == number ? Linkora::numAnonymizer(name) : name;
}

// Deletes the first record (in key order) that the test picks.
template<typename Test>
void dropFirstPending(QMap<QString, ZctiCallDetails *> &map, Test test)
{
    // The map owns its records, so the record is deleted along with its entry. Erasing invalidates
    // the iterator, which is why the loop returns at once instead of stepping on. Values must not
    // be null, because the test receives a dereferenced record.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (test(*it.value())) {
            delete it.value();
            map.erase(it);
            return;
        }
    }
}
} // namespace

// Shows a dialled call. A record parked for this line in pendingOutgoingCallsMap has served its
// purpose once the call gets here, so it is dropped before openActiveLineWdg takes over with the
// given status. Remote channel, queue and group are passed empty.
void ZPGui::processOutgoingCall(qint64 lineId,
                                QString uid,
                                QString remoteNumber,
                                QString remoteName,
                                QString calledNum,
                                QString localChannel,
                                int callStatus)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << ZPGuiTexts::sigProcessOutgoingCall << fieldLineId << lineId << fieldUid << uid
                << fieldRemoteNum << Linkora::numAnonymizer(remoteNumber) << fieldRemoteName
                << maskedName(remoteName, remoteNumber) << fieldCalledNum << Linkora::numAnonymizer(calledNum)
                << fieldLocalChannel << localChannel << fieldCallStatus << callStatus << TRWL::endl;
    if (lineId == -1)
        return;
    dropFirstPending(pendingOutgoingCallsMap, [lineId](const ZctiCallDetails &r) {
        return r.lineId == lineId;
    });
    openActiveLineWdg(lineId, uid, remoteNumber, remoteName, callStatus, QString(), localChannel, QString(), QString());
}

// Brings a line to the answered state, whichever side placed the call. It may run more than once
// for one line: repeats refresh the record and the widget, while automatic actions are held to the
// first answer.
void ZPGui::processAnsweredCall(qint64 lineId,
                                QString uid,
                                QString caller,
                                QString callee,
                                QString remoteNum,
                                QString remoteName,
                                QString remoteChannel,
                                QString calledNum,
                                QString localChannel,
                                bool isCallee)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << ZPGuiTexts::sigProcessAnsweredCall << fieldLineId << lineId << fieldUid << uid
                << fieldCaller << caller << fieldCallee << callee << fieldRemoteNum << Linkora::numAnonymizer(remoteNum)
                << fieldRemoteName << maskedName(remoteName, remoteNum) << fieldRemoteChannel << remoteChannel
                << fieldCalledNum << Linkora::numAnonymizer(calledNum) << fieldLocalChannel << localChannel
                << fieldIsCallee << int(isCallee) << TRWL::endl;
    if (lineId == -1)
        return;
    dropFirstPending(pendingAnsweredCallsMap, [lineId](const ZctiCallDetails &r) {
        return r.lineId == lineId;
    });
    hideBaloon(lineId);
    const CallerView party = callerView(remoteNum, remoteName);

    // The parameters hold no queue, group or additional info, so these come from the widget
    // already showing the line, the active one before the ringing one. They are read before
    // openActiveLineWdg, which needs queue and group. With neither widget they stay empty and a
    // warning is logged.
    QString queueName, groupName, infoText, infoLabel;
    if (const wdgActiveLine *active = activeLinesMap.value(lineId)) {
        queueName = active->getQueueInfo();
        groupName = active->getGroupInfo();
        infoText = active->getAdditionalInfo();
        infoLabel = active->getAdditionalInfoLabel();
    } else if (const wdgIncomingCallLine *ringing = incomingLinesMap.value(lineId)) {
        queueName = ringing->getQueueInfo();
        groupName = ringing->getGroupInfo();
        infoText = ringing->getAdditionalInfo();
        infoLabel = ringing->getAdditionalInfoLabel();
    } else if (logger) {
        *logger << TRWL::PRIO_WARNING << ZPGuiTexts::sigProcessAnsweredCall << ZPGuiTexts::logInvalidLineId << lineId
                << ZPGuiTexts::logNoLineWidget << TRWL::endl;
    }

    ZctiCallDetails *record = callDetailsMap.value(lineId);
    bool firstAnswer = true;
    if (record) {
        // Has to be read before answered is set below. The first report finds no record, or one
        // with answered false, and leaves firstAnswer true; a repeat finds answered true, and the
        // method returns before the actions.
        firstAnswer = !record->answered;
    } else {
        record = new ZctiCallDetails;
        callDetailsMap.insert(lineId, record);
    }
    record->lineId = lineId;
    record->uid = uid;
    record->localChannel = localChannel;
    record->remoteChannel = remoteChannel;
    record->remoteNum = remoteNum;
    record->remoteName = remoteName;
    record->calledNum = calledNum;
    // 1 means the local side was called, 0 that it placed the call. The outbound switch in the
    // settings is tested against 0, here and in finalizeCall.
    record->direction = isCallee ? 1 : 0;
    record->queueName = queueName;
    record->groupName = groupName;
    record->answered = true;

    openActiveLineWdg(lineId, uid, remoteNum, remoteName, 1, remoteChannel, localChannel, queueName, groupName);
    // Looked up again because openActiveLineWdg may have just created the widget. The name from
    // callerView replaces the raw one passed above, and the additional info saved earlier is
    // carried over.
    if (wdgActiveLine *active = activeLinesMap.value(lineId)) {
        active->setRemoteName(party.name);
        active->setRemoteNum(remoteNum);
        active->setAdditionalInfo(infoLabel, infoText);
    } else if (logger) {
        *logger << TRWL::PRIO_ERROR << ZPGuiTexts::sigProcessAnsweredCall << ZPGuiTexts::logInvalidLineId << lineId
                << ZPGuiTexts::logNoActiveLine << TRWL::endl;
    }

    // From here on only the automatic actions are at stake, so each return leaves record and
    // widget updated. Outbound calls and known extensions need their own setting enabled, and
    // service codes are left out altogether.
    if (!firstAnswer || !m_settingsDialog)
        return;
    if (record->direction == 0 && !m_settingsDialog->isOutboundActionsEnabled())
        return;
    if (isZServiceCode(remoteNum))
        return;
    if (party.knownExten && !m_settingsDialog->isExtenActionsEnabled())
        return;
    if (m_settingsDialog->isActionRequested(ZctiAction::EventAnswered))
        triggerAutomaticActions(ZctiAction::EventAnswered,
                                party.number,
                                party.name,
                                uid,
                                party.company,
                                party.unit,
                                calledNum,
                                queueName,
                                groupName);
}

// Ends a line: collects what is known about the call, settles a transfer, closes the widgets and
// then runs the closing actions. The order matters, since the first two steps read widgets that
// the third removes.
void ZPGui::finalizeCall(qint64 lineId)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigFinalizeCall << ZPGuiTexts::logFinalizing << lineId << TRWL::endl;
    if (lineId == -1)
        return;

    // Without an active widget the defaults 1 and -1 are the values that do not block the closing
    // actions below; the record then decides.
    wdgActiveLine *active = activeLinesMap.value(lineId);
    const int status = active ? active->getCallStatus() : 1;
    const int transferMark = active ? active->getTransferMark() : -1;
    // A line with status -1 keeps its active widget after the call has ended. The rest of the
    // clean-up still runs for it.
    const bool inError = active && status == -1;
    if (active && status == 2)
        edtCallerNumber->setPlaceholderText(QString());

    ZctiCallDetails record;
    // Noted before take() empties the entry. The record is copied and freed here, so its values
    // stay usable until the end of the method whatever happens to the widgets.
    const bool hadRecord = callDetailsMap.contains(lineId);
    if (ZctiCallDetails *kept = callDetailsMap.take(lineId)) {
        record = *kept;
        delete kept;
    }
    // Without a number in the record, number and name are taken together from one widget, first
    // the active and then the ringing one, so that the pair belongs together.
    if (record.remoteNum.isEmpty()) {
        if (active) {
            record.remoteName = active->getRemoteName();
            record.remoteNum = active->getRemoteNum();
        }
        if (record.remoteNum.isEmpty()) {
            if (const wdgIncomingCallLine *ringing = incomingLinesMap.value(lineId)) {
                record.remoteName = ringing->getRemoteName();
                record.remoteNum = ringing->getRemoteNum();
            }
        }
    }

    // m_atransferline is the line being transferred and m_lineToTransferTo its consultation call,
    // -1 while there is none. Which of the two has ended decides what happens to the other.
    if (m_atransferline != -1) {
        if (m_atransferline == lineId) {
            wdgActiveLine *consultation = activeLinesMap.value(m_lineToTransferTo);
            if (m_lineToTransferTo == -1) {
                edtCallerNumber->setPlaceholderText(QString());
                edtCallerNumber->setFocus(Qt::OtherFocusReason);
            } else if (consultation) {
                // The consultation call becomes an ordinary line at the same place.
                int index = vLineLayout->indexOf(consultation);
                if (index >= 0) {
                    // Read before the removal, which can shift it. With the consultation at index
                    // 1 and the current index 2, the current line moves to 1; a current index of 0
                    // is left alone.
                    const int current = vLineLayout->currentIndex();
                    vLineLayout->removeWidget(consultation);
                    if (current >= index && current > 0)
                        vLineLayout->setCurrentIndex(current - 1);
                    updateLinesButtonStatus();
                }
                // A new widget is built because the transfer mark is given to the constructor,
                // here -1 for an ordinary line. The old widget is the source of the values copied
                // below, so it has to exist until the last of them is set.
                auto *line = new wdgActiveLine(ZSETTINGS::AppMode(m_appMode),
                                               false,
                                               m_appMode == 1 && m_phoneApi,
                                               consultation->getCallStatus(),
                                               -1,
                                               m_settingsDialog && m_settingsDialog->isVisuallyImpaired(),
                                               this);
                const qint64 consultationId = m_lineToTransferTo;
                line->setLineId(consultationId);
                line->setCallId(consultation->getCallId());
                line->setQueueInfo(consultation->getQueueInfo());
                line->setGroupInfo(consultation->getGroupInfo());
                line->setAdditionalInfo(consultation->getAdditionalInfoLabel(), consultation->getAdditionalInfo());
                line->setRemoteName(consultation->getRemoteName());
                line->setRemoteNum(consultation->getRemoteNum());
                line->setLocalChannel(consultation->getLocalChannel());
                line->setRemoteChannel(consultation->getRemoteChannel());
                line->setCallStatus(consultation->getCallStatus());
                // Old and new widget share one line id, so the old one is closed by id before
                // setupActiveLine brings in the new one at the saved index.
                closeWdgActiveLine(consultationId, true);
                m_currentCallLine = consultationId;
                setupActiveLine(line, index);
            }
        } else if (m_lineToTransferTo == lineId) {
            // The consultation ended but the call to be transferred is still there: it stays in
            // transfer with an empty target, and the input field asks for another number.
            if (wdgActiveLine *transferred = activeLinesMap.value(m_atransferline))
                transferred->setTransferInProgress(true, QString());
            edtCallerNumber->setPlaceholderText(tr(ZPGuiTexts::placeholderTransferTarget));
            edtCallerNumber->setFocus(Qt::OtherFocusReason);
        }
    }

    closeWdgIncomingLine(lineId);
    if (!inError)
        closeWdgActiveLine(lineId, true);
    // With no active line left, the line ids kept in these fields would point at nothing, and a
    // later call could be mistaken for part of an old transfer.
    if (activeLinesMap.isEmpty()) {
        m_currentCallLine = -1;
        m_utransferline = -1;
        m_atransferline = -1;
        m_lineToTransferTo = -1;
        m_transferTargetNumber.clear();
    }

    const CallerView party = callerView(record.remoteNum, record.remoteName);
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigFinalizeCall << ZPGuiTexts::logClosingCall
                << (party.knownExten ? record.remoteNum : Linkora::numAnonymizer(record.remoteNum))
                << ZPGuiTexts::logLineIdItem << lineId << TRWL::endl;

    // Closing actions need an answered record that existed before this call, a status other than 0
    // and 2, and no transfer mark. An inbound answered call with status 1 and mark -1 passes these
    // tests, and the settings decide the rest; a line ended by endUnansweredLine fails on
    // answered.
    const bool actions = hadRecord && record.answered && m_settingsDialog
        && (record.direction != 0 || m_settingsDialog->isOutboundActionsEnabled()) && status != 0 && status != 2
        && transferMark == -1 && !isZServiceCode(record.remoteNum)
        && (!party.knownExten || m_settingsDialog->isExtenActionsEnabled())
        && m_settingsDialog->isActionRequested(ZctiAction::EventClosed);
    if (actions)
        triggerAutomaticActions(ZctiAction::EventClosed,
                                party.number,
                                party.name,
                                record.uid,
                                party.company,
                                party.unit,
                                record.calledNum,
                                record.queueName,
                                record.groupName);
    update();
}

bool ZPGui::needEmulateMissingNotification() const
{
    // Numeric, part by part: "4.10" is newer than "4.5"; no version is the oldest.
    return m_serverApiVersion.isEmpty() || LINKORA::compareVersions(m_serverApiVersion, QStringLiteral("4.5")) < 0;
}

// Sets the notification bit, starts the icon animation and shows a tray message. Several missed
// calls in a row leave the bit set and each show a message.
void ZPGui::displayMissedCallNotification()
{
    m_notificationFlags |= 1;
    // Starting a running QTimer would restart its interval, so a further missed call leaves the
    // running animation alone.
    if (!m_tabAnimTimer->isActive()) {
        setIcon(m_currentIcon, true);
        m_tabAnimTimer->start();
    }
    showTrayMessage(tr(ZPGuiTexts::trayMissedCalls), QSystemTrayIcon::Information, 4000);
}
