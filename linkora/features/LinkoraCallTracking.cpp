// Call tracking: the handlers of the call and click-to-call events that the
// dispatcher has parsed and found valid. Outside the mobile modes each event
// is passed on whole; the mobile modes get the text forms.
//
// So far each handler only passes its event on. The call table, the
// first/last-account rules of the mobile forms and the checks against the
// tracked call belong here too and are still to come.
#include "Linkora.h"

#include "C2CFinishedEventMsg.h"
#include "C2COriginateEventMsg.h"

void Linkora::onIncomingCall(const IncomingCallEvent &event)
{
    if (!isInMobileAppMode()) {
        emit sigIncomingCall(event);
        return;
    }
    emit sigIncomingCall(event.uid, purifyIncomingNumber(event.remote), m_exten,
                         event.callAttributes.testFlag(LINKORA::CLICK_TO_CALL));
}

void Linkora::onAnsweredCall(const AnsweredCallEvent &event)
{
    if (!isInMobileAppMode()) {
        emit sigAnsweredCall(event);
        return;
    }
    emit sigAnsweredCall(event.uid, event.remote, event.calledNum);
}

void Linkora::onFinishedCall(const FinishedCallEvent &event)
{
    if (!isInMobileAppMode()) {
        emit sigFinishedCall(event);
        return;
    }
    emit sigFinishedCall(event.uid, event.remote, event.calledNum, false);
}

void Linkora::onOriginateCall(const OriginateCallEvent &event)
{
    if (!isInMobileAppMode()) {
        emit sigOutgoingCall(event);
        return;
    }
    emit sigStartingCall(event.uid, m_exten, event.calledNum);
}

void Linkora::onMissedCall(const MissedCallEvent &event)
{
    if (!isInMobileAppMode()) {
        emit sigMissedCall(event);
        return;
    }
    emit sigMissedCall(event.uid, event.remote);
}

void Linkora::onColpUpdate(const ColpUpdateEvent &event)
{
    if (!isInMobileAppMode())
        emit sigColpUpdate(event);
}

void Linkora::onCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &event)
{
    emit sigCallLocalInfoUpdate(event);
}

void Linkora::onCallTransferCanceled(const TransferCanceledCallEvent &event)
{
    if (isInMobileAppMode())
        emit sigCallTransferCanceled(event.uid, event.reason);
}

void Linkora::onC2cOriginateCall(const C2COriginateEventMsg &message)
{
    if (isInMobileAppMode())
        emit sigC2cOriginate(message.uid, message.toNumber, message.type);
}

void Linkora::onC2cFinishedCall(const C2CFinishedEventMsg &message)
{
    if (isInMobileAppMode())
        emit sigC2cFinished(message.uid);
}
