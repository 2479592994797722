// Call tracking: the handlers of the call events that the dispatcher has
// parsed and found valid. They keep m_trackedCalls (call uid -> SIP account
// -> record) for the call-control requests, and pass each event on: whole
// outside the mobile modes, as texts for the local client channel in them,
// where a call that rings on several accounts is reported once.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "LinkoraCallTexts.h"
#include "LinkoraHelpers.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

namespace T = LinkoraCallTexts;

namespace
{

// Makes the pattern a QString for arg(). With several values arg() fills all markers in one pass,
// so a uid or account that happens to hold "%2" is not taken for a marker.
QString text(const char *pattern)
{
    return QLatin1String(pattern);
}

// A line with the markers %1 .. %n, each once and in that order, cut at
// them once: filling it puts the values between the pieces, as arg() does,
// without arg()'s parse of the pattern for every call event.
class LinePattern
{
public:
    // A pattern "call %1 on %2" becomes the pieces "call ", " on " and "": n markers give n + 1
    // pieces, and a pattern without markers gives one.
    explicit LinePattern(const char *pattern)
    {
        const QString whole = QLatin1String(pattern);
        int from = 0;
        // The search for marker n starts behind marker n - 1 and ends at the first number not
        // found there. A gap in the numbers or a wrong order would leave the later markers in the
        // pieces as plain text.
        for (int n = 1;; ++n) {
            const QString marker = QLatin1Char('%') + QString::number(n);
            const int at = whole.indexOf(marker, from);
            if (at < 0)
                break;
            m_pieces.append(whole.mid(from, at - from));
            from = at + marker.size();
        }
        // The rest is kept even when it is empty, since fill() ends with the last piece and counts
        // on one piece more than there are values.
        m_pieces.append(whole.mid(from));
    }

    // The line is built in this thread's scratch text, whose room stays for
    // the next one: valid until the next fill in the thread, so one fill
    // per log statement.
    template<typename... Values>
    const QString &fill(const Values &...values) const
    {
        // Q_ASSERT does nothing in release builds, so the number of values at a call must be kept
        // in step with the pattern by hand.
        Q_ASSERT(int(sizeof...(values)) == m_pieces.size() - 1);
        thread_local QString out;
        out.resize(0);
        // The comma fold runs from left to right, so i moves through the pieces together with the
        // values: "call ", " on " and "" with u1 and 100 give "call u1 on 100".
        int i = 0;
        ((out += m_pieces.at(i++), out += values), ...);
        out += m_pieces.last();
        return out;
    }

private:
    QVector<QString> m_pieces;
};

// The test is strict. A server at exactly the named version is not newer and is treated like the
// older ones.
bool newerThan(const QString &version, const char *than)
{
    return LINKORA::compareVersions(version, QLatin1String(than)) > 0;
}

} // namespace

// The map holds plain pointers to records allocated by the handlers. They are deleted first,
// because clear() alone would drop the pointers and leak the records. No signal goes out for the
// calls dropped here.
void Linkora::clearTrackedCalls()
{
    for (auto &accounts : m_trackedCalls)
        qDeleteAll(accounts);
    m_trackedCalls.clear();
}

// Tracks a ringing call for one account and announces it. A repeated event for the same uid and
// account is logged and dropped, so the first record stays as it is and no second signal follows.
void Linkora::onIncomingCall(const IncomingCallEvent &event)
{
    // operator[] adds the uid when it is new. The early return below is taken only if a record was
    // already there, so no empty account table stays behind; onMissedCall takes the mere presence
    // of the uid as a sign of a live call.
    QHash<QString, CallInfo *> &accounts = m_trackedCalls[event.uid];
    // The purified number goes into the record, the log and the mobile signal. The event passed on
    // whole still carries event.remote as it came.
    const QString caller = purifyIncomingNumber(event.remote);
    // One lookup of the account: its slot is taken now and filled below.
    CallInfo *&slot = accounts[event.sipAccount];
    if (slot) {
        log(TRWL::PRIO_WARNING) << T::sigIncoming
                                << text(T::incomingExists).arg(event.uid, loggedNumber(caller), event.sipAccount)
                                << TRWL::endl;
        return;
    }
    auto *call = new CallInfo;
    call->callId = event.uid;
    call->callerNumber = caller;
    call->calledNumber = m_exten;
    call->account = event.sipAccount;
    // 1 stands for incoming and 0 for outgoing; onAnsweredCall bases its answer logic on this
    // value.
    call->direction = 1;
    call->localInfo = event.localChannel;
    call->peerChannel = event.remoteChannel;
    // The slot is a reference into the account table, so nothing may be inserted into that table
    // between the lookup and this line.
    slot = call;
    static const LinePattern incomingLine(T::incomingCall);
    log(TRWL::PRIO_INFO) << T::sigIncoming
                         << incomingLine.fill(event.uid, loggedNumber(caller), loggedNumber(m_exten), event.sipAccount)
                         << TRWL::endl;

    // With accounts 100 and 101 under one uid, the mobile branch signals for 100, when the size is
    // 1, and stays silent for 101, when it is 2. Outside the mobile modes both events go out.
    // qOverload chooses between the two forms of the signal.
    if (!isInMobileAppMode())
        m_signalQueue->emitSignal(qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall), event);
    else if (accounts.size() == 1)
        m_signalQueue->emitSignal(qOverload<QString, QString, QString, bool>(&Linkora::sigIncomingCall),
                                  event.uid,
                                  caller,
                                  m_exten,
                                  event.callAttributes.testFlag(LINKORA::CLICK_TO_CALL));
}

// The outgoing counterpart of onIncomingCall: here the user's extension is the caller and the
// dialled number the called party. A duplicate is refused before a record is allocated.
void Linkora::onOriginateCall(const OriginateCallEvent &event)
{
    QHash<QString, CallInfo *> &accounts = m_trackedCalls[event.uid];
    if (accounts.contains(event.sipAccount)) {
        log(TRWL::PRIO_WARNING) << T::sigOriginate
                                << text(T::outgoingExists).arg(event.uid, loggedNumber(m_exten), event.sipAccount)
                                << TRWL::endl;
        return;
    }
    auto *call = new CallInfo;
    call->callId = event.uid;
    call->callerNumber = m_exten;
    call->calledNumber = event.calledNum;
    call->account = event.sipAccount;
    call->direction = 0;
    call->localInfo = event.localChannel;
    accounts.insert(event.sipAccount, call);
    static const LinePattern originatedLine(T::originatedCall);
    log(TRWL::PRIO_INFO) << T::sigOriginate
                         << originatedLine.fill(event.uid, loggedNumber(event.calledNum), event.sipAccount)
                         << TRWL::endl;

    // The record must be in the table by now, since a size of 1 is what marks the first account of
    // the call.
    if (!isInMobileAppMode())
        m_signalQueue->emitSignal(&Linkora::sigOutgoingCall, event);
    else if (accounts.size() == 1)
        m_signalQueue->emitSignal(&Linkora::sigStartingCall, event.uid, m_exten, event.calledNum);
}

// The record of (uid, account), or null after logging why there is none.
// Neither test adds an entry for an unknown uid.
static CallInfo *findCall(const QHash<QString, QHash<QString, CallInfo *>> &calls,
                          const QString &uid,
                          const QString &account,
                          Logger *logger,
                          const char *signature,
                          const char *badUidText,
                          const char *noAccountText)
{
    const auto accounts = calls.constFind(uid);
    CallInfo *call = accounts == calls.constEnd() ? nullptr : accounts->value(account);
    // A found record returns before any logging work. Without a logger a failed lookup gives null
    // silently, so callers have to test the result in either case.
    if (call || !logger)
        return call;
    LogRecord record = *logger << TRWL::PRIO_WARNING;
    record << signature;
    // A uid whose table is empty counts as unknown. The second text is for a known uid that lacks
    // this account.
    if (accounts == calls.constEnd() || accounts->isEmpty())
        record << text(badUidText).arg(uid, account);
    else
        record << noAccountText << account;
    record << TRWL::endl;
    return nullptr;
}

// Marks the record as answered, completes the event from the record and passes it on. The flag
// matters beyond this event: onFinishedCall reads it to decide whether to report a missed call.
void Linkora::onAnsweredCall(const AnsweredCallEvent &event)
{
    CallInfo *call = findCall(m_trackedCalls,
                              event.uid,
                              event.sipAccount,
                              m_logger,
                              T::sigAnswered,
                              T::answeredBadUid,
                              T::answeredNoAccount);
    if (!call)
        return;
    // The incoming event is const, so the direction and the corrected localAnswer go into a copy,
    // and the full signal at the end sends that copy.
    AnsweredCallEvent answered = event;
    call->answered = true;
    answered.direction = call->direction;
    static const LinePattern answeredLine(T::answeredCall);
    log(TRWL::PRIO_INFO) << T::sigAnswered
                         << answeredLine.fill(call->callId,
                                              loggedNumber(call->callerNumber),
                                              loggedNumber(call->calledNumber),
                                              call->account)
                         << TRWL::endl;

    // Servers up to 4.5 do not say who answered: an incoming call can only
    // have been answered here.
    bool local = event.localAnswer;
    // From such a server a false flag means "not known". With version 4.5 and direction 1 it
    // becomes true; with 4.6 it stays false and leads to the warning for a remotely answered
    // incoming call.
    if (!local && !newerThan(m_serverApiVersion, T::apiLocalAnswerKnown))
        local = call->direction == 1;
    answered.localAnswer = local;
    // A direction that does not fit the answering side is only logged; the signal still goes out.
    if (call->direction == 0 && local)
        log(TRWL::PRIO_WARNING) << T::sigAnswered << T::outgoingAnsweredLocally << TRWL::endl;
    else if (call->direction == 1 && !local)
        log(TRWL::PRIO_WARNING) << T::sigAnswered << T::incomingAnsweredRemotely << TRWL::endl;

    // The mobile branch returns before the status request, so none is sent from here in those
    // modes.
    if (isInMobileAppMode()) {
        m_signalQueue->emitSignal(qOverload<QString, QString, QString>(&Linkora::sigAnsweredCall),
                                  call->callId,
                                  call->callerNumber,
                                  call->calledNumber);
        return;
    }
    // Servers up to 4.2 send the answering party's details only on request.
    if (!newerThan(m_serverApiVersion, T::apiChannelStatusOnAnswer) && !event.remoteChannel.isEmpty())
        getChannelStatus(event.remoteChannel);
    m_signalQueue->emitSignal(qOverload<const AnsweredCallEvent &>(&Linkora::sigAnsweredCall), answered);
}

void Linkora::onColpUpdate(const ColpUpdateEvent &event)
{
    CallInfo *call =
        findCall(m_trackedCalls, event.uid, event.sipAccount, m_logger, T::sigColp, T::colpBadUid, T::colpNoAccount);
    if (!call)
        return;
    // The peer is set before the line is logged, so the log shows the numbers as setPeer left
    // them.
    call->setPeer(event.remote, event.remoteName, event.remoteChannel);
    static const LinePattern colpLine(T::colpUpdate);
    log(TRWL::PRIO_INFO) << T::sigColp
                         << colpLine.fill(call->callId,
                                          loggedNumber(call->callerNumber),
                                          loggedNumber(call->calledNumber),
                                          call->account)
                         << TRWL::endl;
    if (!isInMobileAppMode())
        m_signalQueue->emitSignal(&Linkora::sigColpUpdate, event);
}

// Moves a tracked call to a new local channel, provided that the event starts from the channel on
// record.
void Linkora::onCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &event)
{
    CallInfo *call = findCall(m_trackedCalls,
                              event.uid,
                              event.sipAccount,
                              m_logger,
                              T::sigLocalInfo,
                              T::localInfoBadUid,
                              T::localInfoNoAccount);
    if (!call)
        return;
    // An update that does not follow on from the tracked state is refused whole. If the record
    // says channel A and the event goes from B to C, the record keeps A and no signal goes out.
    if (event.oldLocalChannel != call->localInfo) {
        log(TRWL::PRIO_WARNING) << T::sigLocalInfo << T::localInfoMismatch << event.oldLocalChannel << TRWL::endl;
        return;
    }
    call->setLocalInfo(event.newLocalChannel);
    static const LinePattern localInfoLine(T::localInfoUpdate);
    log(TRWL::PRIO_INFO) << T::sigLocalInfo
                         << localInfoLine.fill(call->callId,
                                               loggedNumber(call->callerNumber),
                                               loggedNumber(call->calledNumber),
                                               call->account,
                                               event.newLocalChannel)
                         << TRWL::endl;
    // The mobile client (mode 6) follows its calls by uid only; the mobile
    // phone (mode 7) drives the channel itself.
    if (m_appMode != LINKORA::APP_MODE_ZCTI_MOBILE)
        m_signalQueue->emitSignal(&Linkora::sigCallLocalInfoUpdate, event);
}

// Ends the call on one account: takes out its record, drops the uid with its last account, then
// sends the signals. With accounts 100 and 101, the end of 100 gives no mobile signal, and the end
// of 101 gives the single one for the call.
void Linkora::onFinishedCall(const FinishedCallEvent &event)
{
    const auto accounts = m_trackedCalls.find(event.uid);
    if (accounts == m_trackedCalls.end() || accounts->isEmpty()) {
        log(TRWL::PRIO_WARNING) << T::sigFinished << text(T::finishedBadUid).arg(event.uid, event.sipAccount)
                                << TRWL::endl;
        return;
    }
    // take() removes the pointer from the table and hands the record over, so this method has to
    // delete it. An unknown account gives null and leaves the table unchanged.
    CallInfo *record = accounts->take(event.sipAccount);
    if (!record) {
        log(TRWL::PRIO_WARNING) << T::sigFinished << T::finishedNoAccount << event.sipAccount << TRWL::endl;
        return;
    }
    static const LinePattern finishedLine(T::finishedCall);
    log(TRWL::PRIO_INFO) << T::sigFinished
                         << finishedLine.fill(record->callId,
                                              loggedNumber(record->callerNumber),
                                              loggedNumber(record->calledNumber),
                                              record->account)
                         << TRWL::endl;
    // The signals below need the numbers and the answered flag after the record is gone, hence the
    // copy before the delete.
    const CallInfo call = *record;
    delete record;
    // Remembered now, because the iterator must not be used again once the entry is erased.
    const bool lastAccount = accounts->isEmpty();
    if (lastAccount) {
        qDebug() << T::sigFinished << T::finishedEveryAccount;
        // Erasing the uid is what lets a following onMissedCall see that no account is left, and
        // lets a later call with the same uid count as new.
        m_trackedCalls.erase(accounts);
    }

    if (isInMobileAppMode()) {
        if (lastAccount) {
            qDebug() << T::sigFinished << T::finishedSignaling;
            m_signalQueue->emitSignal(qOverload<QString, QString, QString, bool>(&Linkora::sigFinishedCall),
                                      call.callId,
                                      call.callerNumber,
                                      call.calledNumber,
                                      false);
        }
    } else {
        m_signalQueue->emitSignal(qOverload<const FinishedCallEvent &>(&Linkora::sigFinishedCall), event);
    }

    // Servers before 4.3 send no missed-call event of their own.
    if (LINKORA::compareVersions(m_serverApiVersion, QLatin1String(T::apiMissedCallEvents)) < 0 && !call.answered
        && !event.localHangup) {
        // Built from the finished event and sent after the finished signal. It needs a call that
        // was neither answered, according to the copied record, nor hung up locally.
        m_signalQueue->emitSignal(
            qOverload<const MissedCallEvent &>(&Linkora::sigMissedCall),
            MissedCallEvent{event.uid, event.sipAccount, event.localChannel, event.remote, event.remoteName});
    }
}

// Passes on a missed call that the server reports itself. It changes no record; in the mobile
// modes it depends on onFinishedCall having run before it for the accounts of the uid.
void Linkora::onMissedCall(const MissedCallEvent &event)
{
    log(TRWL::PRIO_INFO) << T::sigMissed << text(T::missedCall).arg(event.uid, event.sipAccount) << TRWL::endl;
    if (!isInMobileAppMode()) {
        m_signalQueue->emitSignal(qOverload<const MissedCallEvent &>(&Linkora::sigMissedCall), event);
        return;
    }
    // While another account still holds the uid, the call may yet be answered there, so the mobile
    // client is not told. The event that finds the uid gone is the one that is reported.
    if (m_trackedCalls.contains(event.uid)) {
        qDebug() << T::sigMissed << text(T::missedNotLast).arg(event.uid, event.sipAccount);
        return;
    }
    qDebug() << T::sigMissed << text(T::missedLast).arg(event.uid, event.sipAccount);
    m_signalQueue->emitSignal(qOverload<QString, QString>(&Linkora::sigMissedCall), event.uid, event.remote);
}

// Outside the mobile modes the event ends here without a signal; the tracked records are not
// touched in any mode.
void Linkora::onCallTransferCanceled(const TransferCanceledCallEvent &event)
{
    if (isInMobileAppMode())
        m_signalQueue->emitSignal(&Linkora::sigCallTransferCanceled, event.uid, event.reason);
}
