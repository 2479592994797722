#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"

void ZPGui::pauseAllQueues(bool pause, const QString &reason)
{
    if ((m_ccRole != LINKORA::CC_ROLE_OPERATOR && m_ccRole != LINKORA::CC_ROLE_SUPERVISOR) || !m_zctic
        || !m_zctic->isConnected())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::logPauseQueues << reason << TRWL::endl;
    m_zctic->pauseQueues(pause, m_zctic->getDisplayedNum(), reason, QString());
}
