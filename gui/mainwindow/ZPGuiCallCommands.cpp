#include "ZPGui.h"

#include "Linkora.h"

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
