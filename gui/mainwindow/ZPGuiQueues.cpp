#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "ZspMainWidget.h"

#include <QtWidgets/QPushButton>

void ZPGui::pauseAllQueues(bool pause, const QString &reason)
{
    if ((m_ccRole != LINKORA::CC_ROLE_OPERATOR && m_ccRole != LINKORA::CC_ROLE_SUPERVISOR) || !isCtiConnected())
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

void ZPGui::resetServiceButtons(bool keepForward)
{
    QPushButton *const services[] = {btnDnd, btnMail, btnConference, btnSendSMS};
    for (QPushButton *button : services) {
        button->setEnabled(false);
        button->hide();
    }
    m_dndActive = false;
    btnStartAudioCall->setEnabled(false);
    if (keepForward)
        return;
    for (QPushButton *button : {btnRedirect, btnDualRingToggle, btnSVP, btnPauseAll}) {
        button->setEnabled(false);
        button->hide();
    }
    m_ufwdActive = false;
    m_forkMobileEnabled = false;
    m_forkMobileAvailable = false;
    m_allQueuesPaused = false;
    m_someQueuesPaused = false;
}

void ZPGui::toggleDnd()
{
}

void ZPGui::toggleUfwd()
{
}

void ZPGui::toggleForkMobile()
{
}

void ZPGui::requestVoiceMail()
{
}

void ZPGui::requestConference()
{
}

void ZPGui::onSupervisorPanelTrigger()
{
    if (!m_supervisorPanel)
        return;
    m_supervisorPanel->show();
    m_supervisorPanel->raise();
}

void ZPGui::togglePauseQs(const QString &)
{
}

void ZPGui::queueTrigger()
{
}

void ZPGui::onQueuesCountChanged(int)
{
}

void ZPGui::onQueuePauseStatusUpdateRequest(bool, const QStringList &, const QString &)
{
}

void ZPGui::onSvpThresholdsChanged()
{
}

void ZPGui::createCCReport()
{
}

void ZPGui::onShowQCallsCount()
{
}

void ZPGui::initSupervisorPanel()
{
    if (m_supervisorPanel) {
        m_supervisorPanel->disconnect();
        m_supervisorPanel->close();
        m_supervisorPanel->deleteLater();
    }
    m_supervisorPanel = new ZspMainWidget();
}

void ZPGui::updateQCallsCount()
{
    const bool queues = m_ccRole == LINKORA::CC_ROLE_OPERATOR || m_ccRole == LINKORA::CC_ROLE_SUPERVISOR;
    if (!queues)
        m_qCallsCountVisible = false;
    m_actionsShowQCallsCount->setEnabled(queues);
    queuesCountFrame->setVisible(m_qCallsCountVisible);
}

void ZPGui::checkGlobalPauseState()
{
}

void ZPGui::setServicesCodes(const ServicesDialCodesMap &)
{
}

void ZPGui::onExtenMobileNumRcvd(QString)
{
}

void ZPGui::onServiceStatusListRcvd(const ServiceStatusList &)
{
}

void ZPGui::onInCallServiceStatusRcvd(const InCallServiceStatus &)
{
}

void ZPGui::onCCReportSucceded(const CallCenterReport &)
{
}

void ZPGui::onCCReportFailed(QString)
{
}

QString ZPGui::resolveQueueName(const QString &queueId) const
{
    // The supervisor panel does not name queues yet.
    Q_UNUSED(queueId)
    return QString();
}

bool ZPGui::isZServiceCode(const QString &number) const
{
    if (number.isEmpty())
        return false;
    for (auto it = m_servicesCodes.cbegin(); it != m_servicesCodes.cend(); ++it) {
        const int type = it.key();
        const QString &code = it.value();
        if (type == LINKORA::SDC_PARK_FIRST_SLOT || type == LINKORA::SDC_PARK_LAST_SLOT || code.isEmpty())
            continue;
        if (number == code)
            return true;
        if ((type == LINKORA::SDC_VOICEMAIL || type == LINKORA::SDC_DIRECT_PICKUP) && number.startsWith(code))
            return true;
    }
    return false;
}

// The desk phone's do-not-disturb state on the button.
void ZPGui::updateDndStatus(bool on)
{
    m_dndActive = on;
    btnDnd->setIcon(icon(on ? ":/images/dnd_on_btn.png" : ":/images/dnd_off_btn.png"));
    updateTrayIcon();
}
