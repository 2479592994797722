/*
 * Turns the call events of the CTI server into changes of the lines on screen. Each handler first
 * passes itself to deferCallEvent, which runs it now or queues it, then drops events for other
 * accounts. If the phone does not drive the calls, the line id comes from the local channel and
 * the call is processed directly. Otherwise the server's data meets the phone's in a pending map
 * keyed by number, and whichever side comes second completes the call. The slice and queue at the
 * end spread bursts over several turns of the event loop.
 */
#include "ZPGui.h"

#include <QtCore/QTimer>

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgIncomingCallLine.h"

using namespace ZPGuiTexts;

namespace
{
QString masked(const QString &number)
{
    return Linkora::numAnonymizer(number);
}

QString maskedName(const QString &name, const QString &number)
{
    // Some events carry the number in the name field; logging it unmasked there would defeat the
    // masking of the number.
    return name == number ? Linkora::numAnonymizer(name) : name;
}

// Deletes the first record (in key order) with the uid.
void dropPendingUid(QMap<QString, ZctiCallDetails *> &map, const QString &uid)
{
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value()->uid == uid) {
            delete it.value();
            map.erase(it);
            return;
        }
    }
}
} // namespace

// Decides whether an event concerns this user. An event without an account passes the lenient test
// when the user has no accounts either; the strict test, used for updates of a running call,
// refuses it.
bool ZPGui::passesAccountTest(const QString &account, bool strict, const char *handler, const char *rejection) const
{
    const QStringList accounts = getAccountNames();
    bool mine = accounts.contains(account) || (!strict && account.isEmpty() && accounts.isEmpty());
    // With a phone in charge, belonging to the user is not enough: with accounts 201 and 202 and
    // 201 selected, an event for 202 is refused. An empty selection lets both through.
    if (mine && isPhoneDriven()) {
        const QString selected = m_settingsDialog ? m_settingsDialog->getSelectedAccount() : QString();
        mine = selected.isEmpty() || selected == account;
    }
    if (!mine && logger)
        *logger << TRWL::PRIO_WARNING << handler << rejection << fieldAccount << account << TRWL::endl;
    return mine;
}

QStringList ZPGui::getAccountNames() const
{
    QStringList names;
    if (m_settingsDialog) {
        for (const IdentityEntry &identity : m_settingsDialog->getAccountList())
            names << identity.name;
    }
    return names;
}

void ZPGui::onCtisIncomingCall(const IncomingCallEvent &event)
{
    // The handler hands over a call to itself with a copy of the event, since the reference may be
    // gone when the queue is worked off. On that second entry deferCallEvent returns false and the
    // body runs. The other handlers follow the same pattern.
    if (deferCallEvent([this, event] {
            onCtisIncomingCall(event);
        }))
        return;
    // Checked after the deferral, because the session or the dialog may have gone while the event
    // was waiting.
    if (!m_zctic || !m_settingsDialog)
        return;
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigIncoming << logCtisIncoming << event.uid << fieldRemoteNum
                << masked(event.remote) << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigIncoming << fieldUid << event.uid << fieldRemoteNum << masked(event.remote)
                << fieldRemoteName << maskedName(event.remoteName, event.remote) << fieldRemoteChannel
                << event.remoteChannel << fieldCalledNum << event.calledNum << fieldLocalChannel << event.localChannel
                << fieldAccount << event.sipAccount << fieldCallType << int(event.callAttributes) << fieldQueueId
                << event.queue << fieldGroupId << event.group << TRWL::endl;
    }
    if (!passesAccountTest(event.sipAccount, false, sigIncoming, logNotCallee))
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigIncoming << logNotifyIncoming
                << (event.callAttributes.testFlag(LINKORA::FROM_LOCAL_EXTEN) && extenDetailsMap.contains(event.remote)
                        ? event.remote
                        : masked(event.remote))
                << TRWL::endl;

    // The queue field is looked up just for calls flagged as coming through a queue; for others
    // the name stays empty.
    const QString queueName =
        event.callAttributes.testFlag(LINKORA::TO_QUEUE) ? resolveQueueName(event.queue) : QString();
    const QString groupName;
    // Both ways end in the same processing and differ in where the line id comes from: the
    // channel, or the record that the phone left.
    auto process = [&](qint64 lineId) {
        processIncomingCall(lineId,
                            event.uid,
                            event.remote,
                            event.remoteName,
                            event.remoteChannel,
                            event.calledNum,
                            event.localChannel,
                            event.callAttributes,
                            queueName,
                            groupName);
    };
    if (!isPhoneDriven()) {
        process(computeLineIdFromChannel(event.localChannel));
    } else {
        // The number is the one thing both sides know, so it is the key. A record found here is
        // taken as the phone's and already has a line id; otherwise a new one is left for the
        // phone's event to find.
        ZctiCallDetails *record = pendingIncomingCallsMap.value(event.remote);
        const bool phoneFirst = record != nullptr;
        if (!record) {
            record = new ZctiCallDetails;
            pendingIncomingCallsMap.insert(event.remote, record);
        }
        // Fills in the server's side of the call. lineId is not written, since the server does not
        // know the phone's line.
        record->uid = event.uid;
        record->direction = 1;
        record->callType = int(event.callAttributes);
        record->remoteNum = event.remote;
        record->remoteName = event.remoteName;
        record->calledNum = event.calledNum;
        record->calleeAccount = event.sipAccount;
        record->localChannel = event.localChannel;
        record->remoteChannel = event.remoteChannel;
        record->queueName = queueName;
        record->groupName = groupName;
        if (phoneFirst)
            process(record->lineId);
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigIncoming << logEnd << TRWL::endl;
}

void ZPGui::onCtisOutgoingCall(const OriginateCallEvent &event)
{
    if (deferCallEvent([this, event] {
            onCtisOutgoingCall(event);
        }))
        return;
    if (!m_zctic || !m_settingsDialog)
        return;
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigOutgoing << logCtisOutgoing << event.uid << fieldRemoteNum
                << masked(event.calledNum) << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigOutgoing << fieldUid << event.uid << fieldLocalChannel << event.localChannel
                << fieldAccount << event.sipAccount << fieldCalledNum << masked(event.calledNum) << TRWL::endl;
    }
    if (!passesAccountTest(event.sipAccount, false, sigOutgoing, logNotCaller))
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigOutgoing << logNotifyOutgoing
                << (extenDetailsMap.contains(event.calledNum) ? event.calledNum : masked(event.calledNum))
                << TRWL::endl;
    // The called number serves both as the remote and as the called party, and the name stays
    // empty because none is taken from the event.
    if (!isPhoneDriven()) {
        processOutgoingCall(computeLineIdFromChannel(event.localChannel),
                            event.uid,
                            event.calledNum,
                            QString(),
                            event.calledNum,
                            event.localChannel,
                            1);
    } else {
        // The same meeting of phone and server as for incoming calls, but in the outgoing map and
        // by the number called.
        ZctiCallDetails *record = pendingOutgoingCallsMap.value(event.calledNum);
        const bool phoneFirst = record != nullptr;
        if (!record) {
            record = new ZctiCallDetails;
            pendingOutgoingCallsMap.insert(event.calledNum, record);
        }
        record->uid = event.uid;
        // 0 stands for an outgoing call, 1 for an incoming one.
        record->direction = 0;
        record->remoteNum = event.calledNum;
        record->remoteName.clear();
        record->calledNum = event.calledNum;
        record->callerAccount = event.sipAccount;
        record->localChannel = event.localChannel;
        if (phoneFirst)
            processParkedOutgoing(*record);
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigOutgoing << logEnd << TRWL::endl;
}

void ZPGui::onCtisCallEstablished(const AnsweredCallEvent &event)
{
    if (deferCallEvent([this, event] {
            onCtisCallEstablished(event);
        }))
        return;
    if (!m_zctic || !m_settingsDialog)
        return;
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigEstablished << logCtisEstablished << event.uid << fieldRemoteNum
                << masked(event.remote) << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigEstablished << fieldUid << event.uid << fieldLocalChan << event.localChannel
                << fieldAccount << event.sipAccount << fieldRemoteNum << masked(event.remote) << fieldRemoteName
                << maskedName(event.remoteName, event.remote) << fieldRemoteChan << event.remoteChannel
                << fieldCalledNum << event.calledNum << fieldCallType << int(event.callAttributes) << TRWL::endl;
    }
    if (!passesAccountTest(event.sipAccount, false, sigEstablished, logOtherAnswer))
        return;
    // A call to a service may be reported with direction 1 although the user dialled it. With the
    // service flag it is turned into direction 0 and the user counts as the caller; without the
    // flag direction 1 makes the user the callee.
    const bool toService = event.callAttributes.testFlag(LINKORA::TO_SERVICE);
    const bool isCallee = event.direction == 1 && !toService;
    const int direction = event.direction == 1 && toService ? 0 : event.direction;

    QString remoteNum = event.remote;
    // The answer may come without the other party's number. The line on the same local channel
    // still knows it; if there is no such line the number stays empty.
    if (remoteNum.isEmpty()) {
        const qint64 lineId = getLineIdFromLocalChannel(event.localChannel);
        if (logger) {
            *logger << TRWL::PRIO_INFO << sigEstablished << logEmptyRemote << TRWL::endl;
            *logger << TRWL::PRIO_DETAIL << sigEstablished << fieldLocalChan << event.localChannel << fieldToLineId
                    << lineId << TRWL::endl;
        }
        if (lineId != -1)
            remoteNum = getRemoteNumNameFromLineId(lineId).first;
    }
    // The key can differ from the number. In mode 2 the line of a service call shows the code that
    // was dialled, while the server may report another number, so a recognised code on the line
    // becomes the key.
    QString matchKey = remoteNum;
    if (m_appMode == 2 && toService) {
        const qint64 lineId = getLineIdFromLocalChannel(event.localChannel);
        if (logger) {
            *logger << TRWL::PRIO_INFO << sigEstablished << logServiceCall << TRWL::endl;
            *logger << TRWL::PRIO_DETAIL << sigEstablished << fieldLocalChan << event.localChannel << fieldToLineId
                    << lineId << TRWL::endl;
        }
        if (lineId != -1) {
            const QString shown = getRemoteNumNameFromLineId(lineId).first;
            if (isZServiceCode(shown))
                matchKey = shown;
        }
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigEstablished << logNotifyEstablished
                << (extenDetailsMap.contains(remoteNum) ? remoteNum : masked(remoteNum)) << TRWL::endl;

    if (!isPhoneDriven()) {
        // The user's account goes in as the callee or as the caller, and the other place stays
        // empty.
        processAnsweredCall(computeLineIdFromChannel(event.localChannel),
                            event.uid,
                            isCallee ? QString() : event.sipAccount,
                            isCallee ? event.sipAccount : QString(),
                            remoteNum,
                            event.remoteName,
                            event.remoteChannel,
                            event.calledNum,
                            event.localChannel,
                            isCallee);
    } else {
        QString key = matchKey;
        ZctiCallDetails *record = pendingAnsweredCallsMap.value(key);
        // Second try under the reported number. With code "*50" on the line and "200" from the
        // server, "*50" is looked up first and then "200"; if neither is there, the new record
        // waits under "*50".
        if (!record && m_appMode == 2 && pendingAnsweredCallsMap.contains(remoteNum)) {
            key = remoteNum;
            record = pendingAnsweredCallsMap.value(key);
        }
        const bool phoneFirst = record != nullptr;
        if (!record) {
            record = new ZctiCallDetails;
            pendingAnsweredCallsMap.insert(key, record);
        }
        record->uid = event.uid;
        record->direction = direction;
        record->remoteNum = remoteNum;
        record->remoteName = event.remoteName;
        record->calledNum = event.calledNum;
        // Just the user's own side is set; an account already recorded for the other side is kept.
        if (isCallee)
            record->calleeAccount = event.sipAccount;
        else
            record->callerAccount = event.sipAccount;
        record->localChannel = event.localChannel;
        record->remoteChannel = event.remoteChannel;
        if (phoneFirst)
            processParkedAnswered(*record, isCallee);
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigEstablished << logEnd << TRWL::endl;
}

void ZPGui::onCtisCallFinished(const FinishedCallEvent &event)
{
    if (deferCallEvent([this, event] {
            onCtisCallFinished(event);
        }))
        return;
    if (!m_zctic || !m_settingsDialog)
        return;
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigFinished << logCtisFinished << event.uid << fieldRemoteNum
                << masked(event.remote) << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigFinished << fieldUid << event.uid << fieldLocalChan << event.localChannel
                << fieldAccount << event.sipAccount << fieldRemoteNum << masked(event.remote) << fieldRemoteName
                << maskedName(event.remoteName, event.remote) << fieldCalledNum << event.calledNum << fieldLocalHangup
                << int(event.localHangup) << fieldReason << event.reason << TRWL::endl;
    }
    if (!passesAccountTest(event.sipAccount, false, sigFinished, logOtherFinished))
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigFinished << logNotifyFinished
                << (extenDetailsMap.contains(event.remote) ? event.remote : masked(event.remote)) << TRWL::endl;
    // A call can end before its two halves have met. Its record has to go, or the next call with
    // the same number would find it and take it for the phone's. This comes before the line lookup
    // because such a call may have no line yet.
    for (auto *map : {&pendingIncomingCallsMap, &pendingAnsweredCallsMap, &pendingOutgoingCallsMap})
        dropPendingUid(*map, event.uid);

    const qint64 lineId = getLineIdFromLocalChannel(event.localChannel);
    if (logger)
        *logger << TRWL::PRIO_DETAIL << sigFinished << fieldLocalChan << event.localChannel << fieldToLineId << lineId
                << TRWL::endl;
    if (lineId == -1) {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << sigFinished << logNoLine << event.uid << logNoLineTail << TRWL::endl;
        return;
    }
    // Read before finalizeCall, which ends the line. The flag and the call type are kept as
    // values, so the widget is not needed for the test below.
    const wdgIncomingCallLine *ringing = incomingLinesMap.value(lineId);
    const bool wasRinging = ringing != nullptr;
    const LINKORA::CallAttributeFlags ringingType = ringing ? ringing->getCallType() : LINKORA::CallAttributeFlags();
    const wdgActiveLine *active = activeLinesMap.value(lineId);
    // Phone-driven, a line still starting is left to the phone's own events.
    if (!isPhoneDriven() || !active || active->getCallStatus() != 0)
        finalizeCall(lineId);
    // A call rejected here while it was ringing is shown as missed if that has to be emulated.
    // Click-to-call lines are left out, since that ringing comes from the user's own dialling.
    if (event.localHangup && wasRinging && !ringingType.testFlag(LINKORA::CLICK_TO_CALL)
        && needEmulateMissingNotification())
        displayMissedCallNotification();
    if (logger)
        *logger << TRWL::PRIO_INFO << sigFinished << logEnd << TRWL::endl;
}

void ZPGui::onCtisMissedCall(const MissedCallEvent &event)
{
    if (deferCallEvent([this, event] {
            onCtisMissedCall(event);
        }))
        return;
    if (!m_zctic || !m_settingsDialog)
        return;
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigMissed << logCtisMissed << event.uid << fieldRemoteNum << masked(event.remote)
                << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigMissed << fieldUid << event.uid << fieldLocalChan << event.localChannel
                << fieldAccount << event.sipAccount << fieldRemoteNum << masked(event.remote) << fieldRemoteName
                << maskedName(event.remoteName, event.remote) << TRWL::endl;
    }
    if (!passesAccountTest(event.sipAccount, false, sigMissed, logOtherMissed))
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigMissed << logNotifyMissed
                << (extenDetailsMap.contains(event.remote) ? event.remote : masked(event.remote)) << TRWL::endl;
    // A missed call has ended: its line goes, so the next call on the same id starts afresh.
    if (!isPhoneDriven()) {
        // Line ids can be used again, so the uid must match too: a late event must not close a
        // newer call on the same id. A call that was answered is not closed here either.
        const qint64 lineId = computeLineIdFromChannel(event.localChannel);
        const ZctiCallDetails *record = callDetailsMap.value(lineId);
        if (record && record->uid == event.uid && !record->answered)
            finalizeCall(lineId);
    }
    // Shown whether or not a line was found, since the user should learn of the call in both
    // cases.
    displayMissedCallNotification();
    if (logger)
        *logger << TRWL::PRIO_INFO << sigMissed << logEnd << TRWL::endl;
}

void ZPGui::onCtisColpUpdate(const ColpUpdateEvent &event)
{
    if (deferCallEvent([this, event] {
            onCtisColpUpdate(event);
        }))
        return;
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigColp << logCtisColp << event.uid << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigColp << fieldUid << event.uid << fieldLocalChan << event.localChannel
                << fieldAccount << event.sipAccount << fieldRemoteNum << masked(event.remote) << fieldRemoteName
                << maskedName(event.remoteName, event.remote) << fieldRemoteChan << event.remoteChannel << TRWL::endl;
    }
    // The strict test applies: an update without an account is refused even if the user has no
    // accounts.
    if (!passesAccountTest(event.sipAccount, true, sigColp, logOtherColp))
        return;
    const qint64 lineId = getLineIdFromLocalChannel(event.localChannel);
    if (lineId != -1)
        updateLineRemoteInfo(lineId, event.remote, event.remoteName, event.remoteChannel);
    if (logger)
        *logger << TRWL::PRIO_INFO << sigColp << logEnd << TRWL::endl;
}

void ZPGui::onCtisCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &event)
{
    if (deferCallEvent([this, event] {
            onCtisCallLocalInfoUpdate(event);
        }))
        return;
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigLocalInfo << logCtisLocalInfo << event.uid << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigLocalInfo << fieldUid << event.uid << fieldOldLocalChan
                << event.oldLocalChannel << fieldAccount << event.sipAccount << fieldNewLocalChan
                << event.newLocalChannel << TRWL::endl;
    }
    if (!passesAccountTest(event.sipAccount, true, sigLocalInfo, logOtherLocalInfo))
        return;
    // The line is found by its old channel, the one it still carries. Later events name the new
    // channel, and they find the line because of the update made here.
    const qint64 lineId = getLineIdFromLocalChannel(event.oldLocalChannel);
    if (lineId != -1)
        updateLineLocalInfo(lineId, event.newLocalChannel);
    if (logger)
        *logger << TRWL::PRIO_INFO << sigLocalInfo << logEnd << TRWL::endl;
}

void ZPGui::onChannelStatusRecvd(const ChannelStatus &status)
{
    if (deferCallEvent([this, status] {
            onChannelStatusRecvd(status);
        }))
        return;
    // There is no account in this status, so the remote channel decides which line is meant. The
    // search ends at the first match.
    for (auto it = activeLinesMap.cbegin(); it != activeLinesMap.cend(); ++it) {
        if (it.value()->getRemoteChannel() == status.channel) {
            if (it.key() != -1)
                updateLineRemoteInfo(it.key(), status.number, status.name, QString());
            return;
        }
    }
}

namespace
{
// A slice of the GUI thread's time for call events: a burst of them (many
// calls ringing at once) is spread over the event loop's turns, so that
// painting, input and timers run between them.
constexpr qint64 callSliceMs = 2;
} // namespace

// Returns true when the work has been run or queued, and the caller must then return at once.
// False means the caller is itself being run as queued work and has to do the job now.
bool ZPGui::deferCallEvent(std::function<void()> work)
{
    // The queued event itself, or one handled within another.
    if (m_inCallEvent)
        return false;
    // The first event after an idle time opens a slice and arms the timer that will close it on
    // the next turn of the loop.
    if (!m_callSlice.isValid()) {
        m_callSlice.start();
        armCallTurn();
    }
    // An event runs directly only while nothing is waiting, which keeps the order of arrival. With
    // handlers of 1.5 ms each, the first two run at once and the third, arriving at 3 ms, is
    // queued.
    if (m_callEvents.empty() && m_callSlice.elapsed() < callSliceMs) {
        runCallEvent(work);
        return true;
    }
    m_callEvents.push_back(std::move(work));
    return true;
}

// Lets a running handler put off the rest of its work. False means there is still time, or no
// timer to come back with, and the caller must do that part itself.
bool ZPGui::deferPartOfCallEvent(std::function<void()> work)
{
    if (!m_inCallEvent || !m_callTurn
        || (m_callEvents.empty() && m_callSlice.isValid() && m_callSlice.elapsed() < callSliceMs))
        return false;
    // Goes to the front so that an event is finished before later ones begin. Of two parts put off
    // by the same event, the one put off last runs first.
    m_callEvents.push_front(std::move(work));
    armCallTurn();
    return true;
}

void ZPGui::runCallEvent(const std::function<void()> &work)
{
    // While the flag is set, deferCallEvent returns false. Without it the handler called by work()
    // would queue itself again and its body would not be reached.
    m_inCallEvent = true;
    work();
    m_inCallEvent = false;
}

void ZPGui::armCallTurn()
{
    if (!m_callTurn) {
        // Beside the deferred calls: it ends with them, at the window's end.
        if (!m_deferredCalls)
            return;
        m_callTurn = new QTimer(m_deferredCalls.get());
        m_callTurn->setSingleShot(true);
        // With an interval of 0 the timer fires once the events already waiting in the loop have
        // been handled, which gives input and painting their turn.
        m_callTurn->setInterval(0);
        connect(m_callTurn, &QTimer::timeout, this, &ZPGui::onCallTurn);
    }
    // A timer already running is left alone, so one turn is pending at a time however many events
    // arrive.
    if (!m_callTurn->isActive())
        m_callTurn->start();
}

void ZPGui::onCallTurn()
{
    // A new turn of the event loop: a new slice.
    m_callSlice.invalidate();
    // With nothing waiting the slice stays closed, and the next event opens a new one.
    if (m_callEvents.empty())
        return;
    m_callSlice.start();
    // Armed before the work starts: whatever is left over, or is added meanwhile, has a turn to
    // come.
    armCallTurn();
    // At least one event is handled per turn, so the queue shrinks even if a single handler takes
    // longer than the slice. With handlers of 5 ms that means one per turn.
    do {
        // Taken out of the queue before it runs, because the work may push its own remainder to
        // the front; removing the front afterwards would drop that part instead.
        std::function<void()> work = std::move(m_callEvents.front());
        m_callEvents.pop_front();
        runCallEvent(work);
    } while (!m_callEvents.empty() && m_callSlice.elapsed() < callSliceMs);
}

void ZPGui::dropCallEvents()
{
    // The waiting events are discarded without being run. One that is running is not affected, as
    // it has already left the queue, and the next turn finds the queue empty and closes the slice.
    m_callEvents.clear();
}
