#pragma once

#include "ZctiConfig.h"

#include <QDialog>
#include <QStringList>

// Settings store of the program. Created by the main window from the start-up
// configuration: records the command-line overrides and the acceptance of the
// licence agreement in the settings file.
class ZSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZSettingsDialog(const ZctiConfig &config, QWidget *parent = nullptr);
    ~ZSettingsDialog() override;

    ZctiConfig getConfig() const { return m_config; }
    // The mode asked by the start-up configuration, or -1.
    int getRequestedMode() const { return m_requestedMode; }
    QStringList modeNames() const { return m_modeNames; }

private:
    void writeOverrides();

    ZctiConfig m_config;
    QStringList m_modeNames;
    int m_requestedMode = -1;
};
