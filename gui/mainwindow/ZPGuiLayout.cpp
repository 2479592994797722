#include "ZPGui.h"

#include "ZSettingsDialog.h"

void ZPGui::setupGuiLayout()
{
    setupUi(this);
    setWindowTitle(m_guiModeString);

    m_appMode = m_settingsDialog->getSelectedAppMode();
    m_settingsDialog->getAudioVolumes(m_inputVolume, m_outputVolume);
    hsldInputAudio->setValue(m_inputVolume);
    hsldOutputAudio->setValue(m_outputVolume);
    m_keypadVisible = m_settingsDialog->isKeyPadVisible();
    m_funcButtonsVisible = m_settingsDialog->isFuncButtonsFrameVisible();
    m_volumesVisible = m_settingsDialog->isVolumesFrameVisible();
    m_qCallsCountVisible = m_settingsDialog->isQCallsCountVisible();
    m_slimMode = m_settingsDialog->isSlimMode();
    m_extendedMode = !m_slimMode;
    m_normalWidth = m_settingsDialog->getSavedWidth();
    m_normalHeight = m_settingsDialog->getSavedHeigth();
    m_tableRowHeight = 32;

    connect(m_settingsDialog,
            SIGNAL(sigRestartRequested(bool)),
            this,
            SLOT(quitApplication(bool)),
            Qt::QueuedConnection);
}
