#include "ZPGui.h"

#include "Linkora.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"

// The call commands grow with the line widgets; until then the PBX path of
// dialling and the current-call look-up are what callers get.

void ZPGui::startCall(QString number, LINKORA::NumberOutgoingPrefix kind)
{
    number.replace(QLatin1Char('+'), QLatin1String("00"));
    number.remove(QLatin1Char(' '));
    if (number.isEmpty())
        return;
    if (m_appMode == 0 && m_loggedIn && m_zctic)
        m_zctic->newCall(number, kind);
}

void ZPGui::hangupActiveCall()
{
}

void ZPGui::triggerRecActiveCall()
{
}

void ZPGui::unattendedTransferCall(const QString &, qlonglong)
{
}

void ZPGui::attendedTransferCall(const QString &, qlonglong)
{
}

void ZPGui::getActiveCallInfo(ZctiCallDetails &details)
{
    if (m_currentCallLine == -1)
        return;
    if (const ZctiCallDetails *record = callDetailsMap.value(m_currentCallLine))
        details = *record;
}

void ZPGui::holdActiveCall()
{
    if (m_currentCallLine == -1) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << ZPGuiTexts::sigHoldActiveCall << ZPGuiTexts::logNoCallToHold << TRWL::endl;
        return;
    }
}

void ZPGui::retrieveHoldCall()
{
}

void ZPGui::onUTransferShortcut()
{
}

void ZPGui::onUTransferDlgShortcut()
{
}

void ZPGui::onATransferShortcut()
{
}

void ZPGui::onATransferDlgShortcut()
{
}

void ZPGui::requestCancelTransfer()
{
}

// The commands of a ringing call come with the call commands; until then
// they put the balloons away.
void ZPGui::answerIncomingCall(qlonglong lineId, QString)
{
    hideBaloon(lineId);
}

void ZPGui::refuseIncomingCall(qlonglong lineId, QString)
{
    if (m_appMode == 0 && m_zctic && isCtiConnected()) {
        if (const ZctiCallDetails *record = callDetailsMap.value(lineId))
            m_zctic->refuseCall(record->uid);
    }
    hideBaloon(lineId);
}

void ZPGui::ignoreIncomingCall(qlonglong lineId, QString)
{
    closeWdgIncomingLine(lineId);
}

void ZPGui::transferIncomingCall(qlonglong, QString, QString)
{
}

void ZPGui::startInternalCall(QString number)
{
    startCall(number, LINKORA::OUTGOING_PREFIX_NONE);
}

void ZPGui::startExternalCall(QString number)
{
    startCall(number, LINKORA::OUTGOING_PREFIX_EXTERNAL);
}

// The drivers' line reports; held lines come with the call commands.
void ZPGui::updateCallDuration(int lineId, int seconds)
{
    if (wdgActiveLine *line = activeLinesMap.value(lineId))
        line->updateCallDuration(seconds);
}

void ZPGui::updateOutgoingPeakLevel(int lineId, int level)
{
    if (wdgActiveLine *line = activeLinesMap.value(lineId))
        line->updateOutgoingPeakLevel(level);
}

void ZPGui::onLineOnHoldChanged(qlonglong, bool)
{
}

void ZPGui::onSipChangeOnHoldStatusFailed(qlonglong)
{
}

void ZPGui::hangupCall(qlonglong lineId)
{
    if (m_appMode == 2 && m_zpEngine)
        m_zpEngine->hangupAudioCall(int(lineId));
    else if (m_appMode == 1 && m_phoneApi)
        m_phoneApi->hangupCall(lineId);
    else if (m_zctic && isCtiConnected()) {
        if (const ZctiCallDetails *record = callDetailsMap.value(lineId))
            m_zctic->hangupCall(record->uid);
    }
    finalizeCall(lineId);
}

void ZPGui::answerIncomingCallRequested(qlonglong lineId)
{
    answerIncomingCall(lineId, QString());
}
