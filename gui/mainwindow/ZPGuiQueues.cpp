#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "ZspMainWidget.h"

void ZPGui::pauseAllQueues(bool pause, const QString &reason)
{
    if ((m_ccRole != LINKORA::CC_ROLE_OPERATOR && m_ccRole != LINKORA::CC_ROLE_SUPERVISOR) || !m_zctic
        || !m_zctic->isConnected())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::logPauseQueues << reason << TRWL::endl;
    m_zctic->pauseQueues(pause, m_zctic->getDisplayedNum(), reason, QString());
}

void ZPGui::enableDnd(bool)
{
}

void ZPGui::getQueueInfo(QString queueName, QueueStatus &status)
{
    if (m_supervisorPanel) {
        status = m_supervisorPanel->getQueueInfo(queueName);
        return;
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::logQueueInfoNoPanel << queueName << ZPGuiTexts::logQueueInfoNoPanelEnd
                << TRWL::endl;
}
