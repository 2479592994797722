#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QSysInfo>
#include <QTimer>

void ZPGui::initZLinkora()
{
    m_zctic = new Linkora(QSysInfo::productType(),
                          QSysInfo::productVersion(),
                          ZSETTINGS::getApplicationType(),
                          ZSETTINGS::getApplicationVersion(),
                          QString::fromLatin1(QSysInfo::machineUniqueId()),
                          ZSETTINGS::getSettingsDirPath());
    m_zctic->init();
}

void ZPGui::connectToZ()
{
    if (!m_zctic || !m_settingsDialog)
        return;
    m_reconnectTimer->stop();
    const QString configured = m_settingsDialog->getZUsername();
    const int at = configured.indexOf(QLatin1Char('@'));
    m_userDomain = at >= 0 ? configured.mid(at + 1) : QString();
    const QString user = at >= 0 ? configured.left(at) : configured;
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigConnect << m_settingsDialog->getZAddress() << TRWL::endl;
    m_connecting = true;
    m_zctic->setServerAddress(m_settingsDialog->getZAddress());
    m_zctic->connectToServer(user, m_settingsDialog->getZPassword(), m_userDomain, LINKORA::AppMode(m_appMode));
}

void ZPGui::disconnectFromZ()
{
}

void ZPGui::reconnectToZ()
{
    connectToZ();
}

void ZPGui::refreshPeriodicData()
{
}

void ZPGui::refreshIdentities()
{
}
