#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"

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
