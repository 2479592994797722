#include "ZSettingsDialog.h"

#include "ZSettings.h"

#include <QFile>
#include <QSettings>

ZSettingsDialog::ZSettingsDialog(const ZctiConfig &config, QWidget *parent)
    : QDialog(parent)
    , m_config(config)
    , m_modeNames{tr("Solo CTI"), tr("Controllo telefono fisso"), tr("Softphone integrato")}
{
    writeOverrides();
    if (m_config.requestedMode >= 0 && m_config.requestedMode < m_modeNames.size())
        m_requestedMode = m_config.requestedMode;
}

ZSettingsDialog::~ZSettingsDialog() = default;

void ZSettingsDialog::writeOverrides()
{
    const QString path = ZSETTINGS::getSettingsConfigFile();
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("CTI"));
        const auto writeIfSet = [&settings](const char *key, const TrackedSetting<QString> &s) {
            if (s.isSet)
                settings.setValue(QLatin1String(key), s.value);
        };
        writeIfSet("Zaddress", m_config.ctiAddress);
        writeIfSet("user", m_config.user);
        writeIfSet("password", m_config.password);
        if (m_config.appMode.isSet)
            settings.setValue(QStringLiteral("License"), m_config.appMode.value);
        writeIfSet("SIPProxyAddress", m_config.sipProxyAddress);
        writeIfSet("SIPRegistrarAddress", m_config.sipRegistrarAddress);
        writeIfSet("account", m_config.account);
        settings.setValue(QStringLiteral("eulaOk"), true);
        settings.endGroup();
        settings.sync();
    }
    // The file holds the scrambled password: for its owner only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
