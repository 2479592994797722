/*
 * Keeps the widgets, records and balloons of a call together while its line id, channel or remote
 * party changes, and joins phone reports with parked call records. In phone-driven mode a channel
 * is looked up among the widgets; otherwise the line id is computed from the channel name. Reports
 * that come before their counterpart wait in the pending maps, keyed by remote number, and the
 * merge methods complete such a record with the line id and pass it to the regular processing. The
 * maps own the records they hold, so replacing or removing an entry must also delete its record.
 */
#include "ZPGui.h"

#include "PhoneApi.h"
#include "wdgActiveLine.h"
#include "wdgBalloonMessage.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

namespace
{
// Gives an entry a new key without touching the object behind it; a missing key is ignored.
// insert() would overwrite a pointer already stored under the new key without freeing it, so that
// key has to be cleared first, as updateLineLocalInfo does with discardLine.
template<typename Map>
void moveEntry(Map &map, qint64 from, qint64 to)
{
    auto it = map.find(from);
    if (it == map.end())
        return;
    auto *value = it.value();
    map.erase(it);
    map.insert(to, value);
}
} // namespace

bool ZPGui::isPhoneDriven() const
{
    return m_appMode == 2 || (m_appMode == 1 && m_phoneApi);
}

qint64 ZPGui::computeLineIdFromChannel(const QString &channel)
{
    const QString last = channel.split(QLatin1Char('-')).constLast();
    const QString digits = last.split(QLatin1Char(';')).constFirst();
    bool ok = false;
    const qint64 id = (QStringLiteral("0x") + digits).toLongLong(&ok, 16);
    return ok ? id : -1;
}

// Matches the local channel only, while getLineIdFromChannel also accepts the remote one. The
// difference exists just in phone-driven mode, as the computed id depends on the name alone.
qint64 ZPGui::getLineIdFromLocalChannel(const QString &channel) const
{
    return isPhoneDriven() ? findLineIdForChannel(channel, true, false) : computeLineIdFromChannel(channel);
}

qint64 ZPGui::getLineIdFromChannel(const QString &channel) const
{
    return isPhoneDriven() ? findLineIdForChannel(channel, true, true) : computeLineIdFromChannel(channel);
}

qint64 ZPGui::findLineIdForChannel(const QString &channel, bool local, bool remote) const
{
    if (!local && !remote)
        return -1;
    for (auto it = activeLinesMap.cbegin(); it != activeLinesMap.cend(); ++it) {
        const wdgActiveLine *line = it.value();
        if ((local && line->getLocalChannel() == channel) || (remote && line->getRemoteChannel() == channel)) {
            // A match stored under -1 has no usable id. It ends the search among the active lines,
            // and the ringing lines get their turn.
            if (it.key() != -1)
                return it.key();
            break;
        }
    }
    for (auto it = incomingLinesMap.cbegin(); it != incomingLinesMap.cend(); ++it) {
        const wdgIncomingCallLine *line = it.value();
        if ((local && line->getLocalChannel() == channel) || (remote && line->getRemoteChannel() == channel))
            return it.key();
    }
    return -1;
}

// The active widget wins if it has a number; otherwise the ringing widget answers. Without a
// ringing widget the result is what the active one showed, possibly a name with an empty number,
// or two empty strings.
QPair<QString, QString> ZPGui::getRemoteNumNameFromLineId(qint64 lineId) const
{
    QPair<QString, QString> shown;
    if (const wdgActiveLine *line = activeLinesMap.value(lineId)) {
        shown = qMakePair(line->getRemoteNum(), line->getRemoteName());
        if (!shown.first.isEmpty())
            return shown;
    }
    if (const wdgIncomingCallLine *line = incomingLinesMap.value(lineId))
        return qMakePair(line->getRemoteNum(), line->getRemoteName());
    return shown;
}

void ZPGui::updateLineLocalInfo(qint64 lineId, const QString &localChan)
{
    if (localChan.isEmpty())
        return;
    // Phone-driven, the phone keeps reporting the call under its own line id,
    // and a channel no widget shows yet would give no line at all: only the
    // channel changes. A channel that yields no id keeps the line where it is.
    qint64 newId = isPhoneDriven() ? lineId : getLineIdFromLocalChannel(localChan);
    if (newId == -1)
        newId = lineId;
    // Whatever still occupies the new id is removed first. Otherwise the moves below would
    // overwrite its pointers and leave its widgets and record without an owner.
    if (newId != lineId)
        discardLine(newId);

    if (wdgActiveLine *line = activeLinesMap.value(lineId)) {
        line->setLocalChannel(localChan);
        line->setLineId(newId);
    }
    if (wdgIncomingCallLine *line = incomingLinesMap.value(lineId)) {
        line->setLocalChannel(localChan);
        line->setLineId(newId);
    }
    if (wdgOnHoldLine *line = onHoldLinesMap.value(lineId))
        line->setLineId(newId);
    if (ZctiCallDetails *record = callDetailsMap.value(lineId)) {
        record->localChannel = localChan;
        record->lineId = newId;
    }
    // This map is keyed by remote number, so the line has to be searched for by value and the key
    // can stay as it is.
    for (ZctiCallDetails *pending : qAsConst(pendingAnsweredCallsMap)) {
        if (pending->lineId == lineId) {
            pending->lineId = newId;
            pending->localChannel = localChan;
            break;
        }
    }
    if (newId == lineId)
        return;

    moveEntry(activeLinesMap, lineId, newId);
    moveEntry(incomingLinesMap, lineId, newId);
    moveEntry(onHoldLinesMap, lineId, newId);
    moveEntry(callDetailsMap, lineId, newId);
    // Replaces each occurrence in place, which keeps the order of the held lines. The loop ends
    // because newId differs from lineId at this point.
    for (int i = onHoldLinesOrder.indexOf(lineId); i >= 0; i = onHoldLinesOrder.indexOf(lineId))
        onHoldLinesOrder[i] = newId;
    if (m_currentCallLine == lineId)
        m_currentCallLine = newId;

    // Balloon keys contain the line id as text, so a balloon left under the old key could not be
    // found by the new id. It is taken out, given the new id in its info and stored again under
    // the key that this info then reports.
    for (Balloon::BalloonType type : {Balloon::IncomingCallBalloon, Balloon::ClickToCallBalloon}) {
        wdgBalloonMessage *balloon = balloonsMap.take(Balloon::KeyPair(type, QString::number(lineId)));
        if (!balloon)
            continue;
        if (const auto *call = dynamic_cast<const Balloon::IncomingCallBaloonInfo *>(balloon->balloonInfo())) {
            Balloon::IncomingCallBaloonInfo moved(*call);
            moved.lineId = newId;
            balloon->updateBalloonInfo(moved);
        }
        balloonsMap.insert(balloon->balloonInfo()->keyPair(), balloon);
    }
}

// Spreads a changed remote party to widgets, records and phone. Widgets get the display name from
// callerView, while the records and the phone get the name as it was passed in. An empty number
// changes nothing.
void ZPGui::updateLineRemoteInfo(qint64 lineId,
                                 const QString &remoteNum,
                                 const QString &remoteName,
                                 const QString &remoteChan)
{
    if (remoteNum.isEmpty())
        return;
    const QString shownName = callerView(remoteNum, remoteName).name;

    auto updateWidget = [&](auto *line) {
        if (!line)
            return;
        line->setRemoteName(shownName);
        line->setRemoteNum(remoteNum);
        // An empty channel means that none was reported, so the one already known is kept. The
        // records below follow the same rule.
        if (!remoteChan.isEmpty())
            line->setRemoteChannel(remoteChan);
    };
    updateWidget(activeLinesMap.value(lineId));
    updateWidget(incomingLinesMap.value(lineId));
    updateWidget(onHoldLinesMap.value(lineId));

    // The two maps have different keys: line id for the call record, remote number for the parked
    // one. Either lookup may yield null.
    for (ZctiCallDetails *record : {callDetailsMap.value(lineId), pendingAnsweredCallsMap.value(remoteNum)}) {
        if (!record)
            continue;
        record->remoteName = remoteName;
        record->remoteNum = remoteNum;
        if (!remoteChan.isEmpty())
            record->remoteChannel = remoteChan;
    }
    if (m_phoneApi)
        m_phoneApi->updateLineRemote(lineId, remoteNum, remoteName);
}

// Clears a line id without the transfer handling and closing actions of finalizeCall. take()
// removes the pointers from the maps at once, while deleteLater() leaves the widgets alive until
// control is back in the event loop, so events in progress can finish.
void ZPGui::discardLine(qint64 lineId)
{
    closeWdgIncomingLine(lineId);
    if (wdgActiveLine *line = activeLinesMap.take(lineId)) {
        vLineLayout->removeWidget(line);
        line->deleteLater();
    }
    if (wdgOnHoldLine *line = onHoldLinesMap.take(lineId)) {
        vLineLayout->removeWidget(line);
        line->deleteLater();
    }
    onHoldLinesOrder.removeAll(lineId);
    delete callDetailsMap.take(lineId);
    hideBaloon(lineId);
}

void ZPGui::parkPending(QMap<QString, ZctiCallDetails *> &map,
                        const QString &remoteNum,
                        const QString &remoteName,
                        qint64 lineId)
{
    auto *record = new ZctiCallDetails;
    record->remoteNum = remoteNum;
    record->remoteName = remoteName;
    record->lineId = lineId;
    // An older record for the same number is freed first, since insert() would just overwrite its
    // pointer. take() gives null for an unknown number, and deleting null does nothing.
    delete map.take(remoteNum);
    map.insert(remoteNum, record);
}

void ZPGui::dropPendingLineRecords(qint64 lineId)
{
    // Pointers to the maps are listed so that the erasing works on the members and not on copies.
    // The break after a hit leaves the inner loop only, so the other maps are still searched, with
    // at most one record dropped in each.
    for (auto *map : {&pendingIncomingCallsMap, &pendingAnsweredCallsMap, &pendingOutgoingCallsMap}) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            if (it.value()->lineId == lineId) {
                delete it.value();
                map->erase(it);
                break;
            }
        }
    }
}

// Ends a line that rang without being answered. The parked record has to go as well, or
// mergePhoneIncoming would match it with the next call from the same number.
void ZPGui::endUnansweredLine(qint64 lineId)
{
    for (auto it = pendingIncomingCallsMap.begin(); it != pendingIncomingCallsMap.end(); ++it) {
        if (it.value()->lineId == lineId) {
            delete it.value();
            pendingIncomingCallsMap.erase(it);
            break;
        }
    }
    closeWdgIncomingLine(lineId);
    // The record goes too: the CTI end finds no line to close it by, and the
    // next call on this line id would pass for one already handled.
    const ZctiCallDetails *record = callDetailsMap.value(lineId);
    // An answered record or an active widget means that the call goes on, so only the ringing part
    // is closed then.
    if (record && !record->answered && !activeLinesMap.contains(lineId))
        finalizeCall(lineId);
}

void ZPGui::processParkedIncoming(const ZctiCallDetails parked)
{
    processIncomingCall(parked.lineId,
                        parked.uid,
                        parked.remoteNum,
                        parked.remoteName,
                        parked.remoteChannel,
                        parked.calledNum,
                        parked.localChannel,
                        LINKORA::CallAttributeFlags(parked.callType),
                        parked.queueName,
                        parked.groupName);
}

// Works on a copy, because processOutgoingCall deletes a parked record with this line id. Status 0
// is the one mergePhoneOutgoing also uses for a line just dialled.
void ZPGui::processParkedOutgoing(const ZctiCallDetails parked)
{
    processOutgoingCall(parked.lineId,
                        parked.uid,
                        parked.remoteNum,
                        parked.remoteName,
                        parked.calledNum,
                        parked.localChannel,
                        0);
}

void ZPGui::processParkedAnswered(const ZctiCallDetails parked, bool isCallee)
{
    processAnsweredCall(parked.lineId,
                        parked.uid,
                        parked.callerAccount,
                        parked.calleeAccount,
                        parked.remoteNum,
                        parked.remoteName,
                        parked.remoteChannel,
                        parked.calledNum,
                        parked.localChannel,
                        isCallee);
}

// Returns true if a record was waiting under the number and has now been processed with the
// phone's line id. Otherwise the phone's report is parked and false tells the caller that
// processIncomingCall has not run. Unlike the two methods below, it opens no line itself.
bool ZPGui::mergePhoneIncoming(qint64 lineId, const QString &remoteNum, const QString &remoteName)
{
    if (ZctiCallDetails *record = pendingIncomingCallsMap.value(remoteNum)) {
        record->lineId = lineId;
        processParkedIncoming(*record);
        return true;
    }
    parkPending(pendingIncomingCallsMap, remoteNum, remoteName, lineId);
    return false;
}

// Without a waiting record the line is opened right away with status 1 and empty channels, queue
// and group; the parked record keeps the line id for a later match by number.
void ZPGui::mergePhoneAnswered(qint64 lineId, const QString &remoteNum, const QString &remoteName)
{
    if (ZctiCallDetails *record = pendingAnsweredCallsMap.value(remoteNum)) {
        record->lineId = lineId;
        // This may delete the record through dropFirstPending, so the pointer must not be used
        // afterwards.
        processParkedAnswered(*record, record->direction == 1);
        return;
    }
    parkPending(pendingAnsweredCallsMap, remoteNum, remoteName, lineId);
    openActiveLineWdg(lineId, QString(), remoteNum, remoteName, 1, QString(), QString(), QString(), QString());
}

void ZPGui::mergePhoneOutgoing(qint64 lineId, const QString &remoteNum, const QString &remoteName)
{
    // While an attended transfer is prepared, this is its consultation call.
    if (m_atransferline != -1) {
        // finalizeCall compares the ending line with this id to tell the consultation from the
        // transferred call, so it is set whether or not a record is waiting.
        m_lineToTransferTo = lineId;
        m_transferTargetNumber = remoteNum;
    }
    if (ZctiCallDetails *record = pendingOutgoingCallsMap.value(remoteNum)) {
        record->lineId = lineId;
        processParkedOutgoing(*record);
        return;
    }
    parkPending(pendingOutgoingCallsMap, remoteNum, remoteName, lineId);
    openActiveLineWdg(lineId, QString(), remoteNum, remoteName, 0, QString(), QString(), QString(), QString());
}
