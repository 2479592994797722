// Click-to-call: calls that the PBX places for the user. They are tracked
// with the ordinary calls under the fixed account "c2c"; only the mobile
// client is told of them.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "C2CFinishedEventMsg.h"
#include "C2COriginateEventMsg.h"
#include "LinkoraCallTexts.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

namespace T = LinkoraCallTexts;

// Puts the call into the same uid table as ordinary calls, so clearTrackedCalls frees its record
// as well. A second event for the uid is logged and dropped.
void Linkora::onC2cOriginateCall(const C2COriginateEventMsg &message)
{
    const QString account = QLatin1String(T::c2cAccount);
    QHash<QString, CallInfo *> &accounts = m_trackedCalls[message.uid];
    if (accounts.contains(account)) {
        log(TRWL::PRIO_WARNING) << T::sigC2cOriginate
                                << QLatin1String(T::c2cExists).arg(message.uid, loggedNumber(message.exten), account)
                                << TRWL::endl;
        return;
    }
    auto *call = new CallInfo;
    call->callId = message.uid;
    call->account = account;
    call->callerNumber = message.exten;
    call->calledNumber = message.toNumber;
    call->direction = 0;
    call->localInfo = message.c2cChannel;
    call->clickToCall = true;
    accounts.insert(account, call);
    log(TRWL::PRIO_INFO) << T::sigC2cOriginate
                         << QLatin1String(T::c2cIncoming)
                                .arg(message.uid, loggedNumber(message.exten), loggedNumber(message.toNumber), account)
                         << TRWL::endl;
    // The size counts ordinary accounts too. If onIncomingCall or onOriginateCall has already
    // added one for this uid, the size is 2 and nothing is sent; if this event comes first, their
    // mobile signals stay silent in turn.
    if (isInMobileAppMode() && accounts.size() == 1)
        m_signalQueue->emitSignal(&Linkora::sigC2cOriginate, message.uid, message.toNumber, message.type);
}

// Removes the click-to-call record and reports the end once the uid has no account left.
void Linkora::onC2cFinishedCall(const C2CFinishedEventMsg &message)
{
    const QString account = QLatin1String(T::c2cAccount);
    const auto accounts = m_trackedCalls.find(message.uid);
    if (accounts == m_trackedCalls.end() || accounts->isEmpty()) {
        log(TRWL::PRIO_WARNING) << T::sigC2cFinished << QLatin1String(T::c2cBadUid).arg(message.uid, account)
                                << TRWL::endl;
        return;
    }
    // The record now belongs to this method, which frees it below. Null means that the uid is
    // tracked under ordinary accounts only, and these stay as they are.
    CallInfo *call = accounts->take(account);
    if (!call) {
        log(TRWL::PRIO_WARNING) << T::sigC2cFinished << T::c2cNoAccount << account << TRWL::endl;
        return;
    }
    log(TRWL::PRIO_INFO) << T::sigC2cFinished
                         << QLatin1String(T::c2cFinished)
                                .arg(call->callId,
                                     loggedNumber(call->callerNumber),
                                     loggedNumber(call->calledNumber),
                                     call->account)
                         << TRWL::endl;
    // Deleted only after the log line above has read the record; from here on the uid comes from
    // the message.
    delete call;
    // Ordinary accounts keep the uid alive. Their last onFinishedCall then erases it and sends
    // sigFinishedCall to the mobile client, so sigC2cFinished is not sent for such a call.
    if (!accounts->isEmpty())
        return;
    qDebug() << T::sigC2cFinished << T::c2cEveryAccount;
    m_trackedCalls.erase(accounts);
    if (isInMobileAppMode()) {
        qDebug() << T::sigC2cFinished << T::c2cSignaling;
        m_signalQueue->emitSignal(&Linkora::sigC2cFinished, message.uid);
    }
}
