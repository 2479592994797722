/*
 * Runs the softphone's engine for the window: builds it from the identity the PBX sends, updates
 * or replaces it, and turns its signals into labels, buttons, notices and log lines.
 * initOrUpdatePhoneEngine() is the way in and releasePhoneEngine() the way out; without an engine
 * m_zpEngine is null, so methods test it before use. m_sipRegistered holds the registration state,
 * and m_registrationFailureTold limits the failure notice to one per outage. Volume and mute each
 * have one helper that serves microphone and speaker, chosen by a flag.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "TalEnums.h"
#include "Tracewell.h"
#include "ZPAccount.h"
#include "ZPEngine.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

namespace
{
// Shown at most once per driver, whichever window made it.
bool settingsChangeNoticeShown = false;

// Returns the source text, not a translation: registrationFailureText() passes it through tr() and
// sets it into its own sentence. A reason without a case falls back to tlsOther, so the result is
// never null.
const char *tlsReasonText(int reason)
{
    using namespace ZPGuiTexts;
    switch (reason) {
    case TAL::TLS_FAILURE_UNTRUSTED:
        return tlsUntrusted;
    case TAL::TLS_FAILURE_EXPIRED:
        return tlsExpired;
    case TAL::TLS_FAILURE_NOT_YET_VALID:
        return tlsNotYetValid;
    case TAL::TLS_FAILURE_NAME_MISMATCH:
        return tlsNameMismatch;
    case TAL::TLS_FAILURE_CERTIFICATE:
        return tlsCertificate;
    case TAL::TLS_FAILURE_PROTOCOL:
        return tlsProtocol;
    case TAL::TLS_FAILURE_REFUSED:
        return tlsRefused;
    default:
        return tlsOther;
    }
}
} // namespace

// The cause picks the sentence, and the other two arguments count for some causes only: tlsReason
// for a failed handshake, code for a refusal or an unlisted cause. REG_FAILURE_REFUSED with code
// 403 puts "errore 403" into the Italian text.
QString ZPGui::registrationFailureText(int code, int cause, int tlsReason) const
{
    using namespace ZPGuiTexts;
    switch (cause) {
    case TAL::REG_FAILURE_TLS_HANDSHAKE:
        return tr(regNoticeTls).arg(tr(tlsReasonText(tlsReason)));
    case TAL::REG_FAILURE_NO_ROUTE:
        return tr(regNoticeNoRoute);
    case TAL::REG_FAILURE_NO_ANSWER:
        return tr(regNoticeNoAnswer);
    case TAL::REG_FAILURE_REFUSED:
        return tr(regNoticeRefused).arg(code);
    default:
        return tr(regNoticeOther).arg(code);
    }
}

// Takes the engine down and leaves m_zpEngine null, which the other methods read as no softphone.
// Calling it without an engine does nothing.
void ZPGui::releasePhoneEngine()
{
    if (!m_zpEngine)
        return;
    // Cutting the engine's signals first keeps whatever shutdown() emits from reaching this
    // window's slots while the engine is going away.
    m_zpEngine->disconnect();
    m_zpEngine->shutdown();
    // Deletion waits for the event loop, so the object outlives any of its own calls still on the
    // stack.
    m_zpEngine->deleteLater();
    m_zpEngine = nullptr;
}

// Same user and registrar: the running engine is kept and updated in place. Another user or
// registrar: it is released and a new one is built. With user 201 running on registrar A, an
// identity for 201 on A is an update, one for 202 on A a rebuild. An engine still shutting down is
// left alone, and only the displayed codecs change.
void ZPGui::initOrUpdatePhoneEngine(const IdentityEntry &identity, QString registrar)
{
    using namespace ZPGuiTexts;
    if (!m_zctic || !m_settingsDialog)
        return;
    m_settingsDialog->updateDisplayedCodecs(identity.sipCodecs);
    if (m_zpEngine && m_zpEngine->isShutdownInProgress()) {
        if (logger)
            *logger << TRWL::PRIO_ERROR << sigInitOrUpdateEngine << logEngineShutdownAbort << TRWL::endl;
        return;
    }
    if (m_zpEngine) {
        const ZctiConfig &running = m_zpEngine->getConfig();
        // A registrar address that is not set never counts as a match, whatever its value holds.
        if (running.sipUser == identity.user && running.sipRegistrarAddress.isSet
            && running.sipRegistrarAddress.value == registrar) {
            m_zpEngine->updateCodecsOrder(identity.sipCodecs);
            m_zpEngine->updateDtmfMode(identity.dtmfMode);
            // A refresh is also the chance to register again after a registration was lost.
            if (!m_sipRegistered)
                m_zpEngine->registerSipAccount();
            if (running.sipTos.value == identity.sipTos && running.audioTos.value == identity.audioTos)
                return;
            // DSCP values are not changed on a running driver.
            if (m_trayIcon && m_trayIcon->isVisible() && !settingsChangeNoticeShown) {
                showTrayMessage(tr(traySettingsChanged), QSystemTrayIcon::Information, 4000);
                settingsChangeNoticeShown = true;
            }
            return;
        }
        releasePhoneEngine();
    }

    // The new driver starts with the current settings, so a later change deserves a notice of its
    // own.
    settingsChangeNoticeShown = false;
    // The password stays in memory: the PBX sends it with every identity refresh.
    m_settingsDialog->setZPhoneSipAccount(m_zctic->getDisplayedNum(), identity.user, identity.pwd);
    // Read after the account has been handed to the dialog, since the engine's configuration is
    // taken from there and then completed from the identity.
    ZctiConfig config = m_settingsDialog->getConfig();
    // A local value wins over the PBX's.
    if (config.sipTos.value == 0)
        config.sipTos = identity.sipTos;
    // Zero stands for no local value: local 0 with 184 from the PBX gives 184, local 96 with 184
    // stays 96.
    if (config.audioTos.value == 0)
        config.audioTos = identity.audioTos;
    // DTMF mode and codec order come from the identity, whatever the dialog holds.
    config.dtmfMode = identity.dtmfMode;
    config.codecOrder = identity.sipCodecs;
    m_zpEngine = new ZPEngine(m_servicesCodes, config);
    // Tested before the connections are made: an engine that did not start is released, and
    // m_zpEngine is null again.
    if (!m_zpEngine->isStarted()) {
        releasePhoneEngine();
        return;
    }

    // The connections are made before init(), so signals sent while it runs already reach the
    // window. releasePhoneEngine() drops them in one call.
    connect(m_zpEngine, &ZPEngine::sigRegistrationOk, this, &ZPGui::onSipAccountRegistered);
    connect(m_zpEngine, &ZPEngine::sigUnregistrationOk, this, &ZPGui::onSipAccountUnregistered);
    connect(m_zpEngine, &ZPEngine::sigRegistrationFail, this, &ZPGui::onSipAccountRegistrationFailed);
    connect(m_zpEngine, &ZPEngine::sigRegistrationTlsFail, this, &ZPGui::onSipAccountTlsRegistrationFailed);
    connect(m_zpEngine, &ZPEngine::sigCallOriginate, this, &ZPGui::onSipOutgoingCall);
    connect(m_zpEngine, &ZPEngine::sigCallEstablished, this, &ZPGui::onSipCallEstablished);
    connect(m_zpEngine, &ZPEngine::sigCallTerminated, this, &ZPGui::onSipCallFinished);
    connect(m_zpEngine, &ZPEngine::sigCallDuration, this, &ZPGui::updateCallDuration);
    connect(m_zpEngine, &ZPEngine::sigOutgoingPeakLevel, this, &ZPGui::updateOutgoingPeakLevel);
    connect(m_zpEngine, &ZPEngine::sigOnHoldOk, this, &ZPGui::onLineOnHoldChanged);
    connect(m_zpEngine, &ZPEngine::sigOnHoldFailed, this, &ZPGui::onSipChangeOnHoldStatusFailed);
    connect(m_zpEngine, &ZPEngine::sigIncomingAudioCall, this, &ZPGui::onSipIncomingCall);
    connect(m_zpEngine, &ZPEngine::sigCallCanceled, this, &ZPGui::onSipCallCanceled);
    connect(m_zpEngine, &ZPEngine::sigSipErrorReceived, this, &ZPGui::onSipError);
    connect(m_zpEngine, &ZPEngine::sigError, this, &ZPGui::onZPengineError);
    connect(m_zpEngine, &ZPEngine::sigNotify, this, &ZPGui::onZPEngineWarning);
    connect(m_zpEngine, &ZPEngine::sigPlantronicsHeadsetDetached, this, &ZPGui::onPlantronicsHeadsetDetached);
    connect(m_zpEngine, &ZPEngine::sigPlantronicsHeadsetAttached, this, &ZPGui::onPlantronicsHeadsetAttached);
    connect(m_zpEngine, &ZPEngine::sigUpdatedOutputDevVolume, this, &ZPGui::setOutputAudioValue);
    connect(m_zpEngine, &ZPEngine::sigUpdatedInputDevVolume, this, &ZPGui::setInputAudioValue);
    connect(m_zpEngine, &ZPEngine::sigPlantronicsHangupRequest, this, &ZPGui::hangupCall);
    connect(m_zpEngine, &ZPEngine::sigPlantronicsAnswerRequest, this, &ZPGui::answerIncomingCallRequested);
    connect(m_zpEngine, &ZPEngine::sigPlantronicsMuteChanged, this, &ZPGui::onPlantronicsHeadsetMuteInput);

    // On success the volumes kept by the window are pushed to the new engine, except for a headset
    // device, whose level is not set from here.
    if (m_zpEngine->init()) {
        if (!m_zpEngine->isInputDevicePlantronics())
            setInputAudioValue(m_inputVolume);
        if (!m_zpEngine->isOutputDevicePlantronics())
            setOutputAudioValue(m_outputVolume);
        updateVolumesVisibility();
        m_settingsDialog->populateAudioDevices(m_zpEngine->getAudioInputDeviceList(),
                                               m_zpEngine->getAudioOutputDeviceList());
        if (logger)
            *logger << TRWL::PRIO_INFO << sigInitOrUpdateEngine << logEngineInitDone << TRWL::endl;
    } else {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigInitOrUpdateEngine << logEngineInitFailed << TRWL::endl;
        // After a failed init() the engine stays in m_zpEngine, unlike after a failed start, so a
        // later call finds it there.
        m_zpEngine->unregisterSipAccount();
    }
}

// Brings icon, slider, tooltip and engine to one volume, for the microphone when input is true and
// for the speaker otherwise. kept and muted are references, so writing them changes the window's
// members.
void ZPGui::applyAudioValue(bool input, int value)
{
    using namespace ZPGuiTexts;
    QAbstractButton *button = input ? static_cast<QAbstractButton *>(btnInputAudio) : btnOutputAudio;
    QSlider *slider = input ? hsldInputAudio : hsldOutputAudio;
    int &kept = input ? m_inputVolume : m_outputVolume;
    bool &muted = input ? m_inputMuted : m_outputMuted;
    const char *on = input ? iconInputAudio : iconOutputAudio;
    const char *off = input ? iconInputAudioOff : iconOutputAudioOff;
    button->setIcon(icon(value > 0 ? on : off));
    // During a mute the kept volume is not overwritten: with 70 kept, a value of 0 leaves 70 to
    // return to. Without a mute, pulling the volume to 0 does store 0.
    if (!muted)
        kept = value;
    // Raising the volume ends a mute.
    if (value > 0)
        muted = false;
    slider->setValue(value);
    slider->setToolTip(QString::number(value) + QLatin1Char('%'));
    // Without an engine the value is still kept and displayed; initOrUpdatePhoneEngine() can hand
    // it to the next one.
    if (m_zpEngine) {
        if (input)
            m_zpEngine->setInputAudioValue(value);
        else
            m_zpEngine->setOutputAudioValue(value);
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << (input ? sigSetInputAudio : sigSetOutputAudio)
                << (input ? logMicVolume : logSpeakerVolume) << value << TRWL::endl;
}

// A mute is volume 0 in the engine plus a remembered level. With the microphone at 70, muting
// keeps 70 and sends 0; unmuting sends 70 and moves the slider back to 70.
void ZPGui::applyMute(bool input, bool isMute)
{
    using namespace ZPGuiTexts;
    bool &muted = input ? m_inputMuted : m_outputMuted;
    // The last test protects the kept volume: a second mute in a row would read the slider at 0
    // and keep 0 as the level to return to.
    if (m_appMode != 2 || !m_zpEngine || isMute == muted)
        return;
    QSlider *slider = input ? hsldInputAudio : hsldOutputAudio;
    int &kept = input ? m_inputVolume : m_outputVolume;
    auto driverVolume = [this, input](int value) {
        if (input)
            m_zpEngine->setInputAudioValue(value);
        else
            m_zpEngine->setOutputAudioValue(value);
    };
    // Set before the slider moves: should that move lead back into applyAudioValue(), its 0 has to
    // find the mute already on, or it would replace the kept volume.
    muted = isMute;
    if (isMute) {
        kept = slider->value();
        driverVolume(0);
        slider->setValue(0);
    } else {
        driverVolume(kept);
        slider->setValue(kept);
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << (input ? sigSetMuteInput : sigSetMuteOutput)
                << (input ? (isMute ? logMicMuteOn : logMicMuteOff) : (isMute ? logSpeakerMuteOn : logSpeakerMuteOff))
                << TRWL::endl;
}

void ZPGui::setInputAudioValue(int value)
{
    applyAudioValue(true, value);
}

void ZPGui::setOutputAudioValue(int value)
{
    applyAudioValue(false, value);
}

// Works from the remembered flag, so it also reverses a mute that came from the headset.
void ZPGui::toggleMuteInputAudio()
{
    setMuteInputAudio(!m_inputMuted);
}

void ZPGui::toggleMuteOutputAudio()
{
    setMuteOutputAudio(!m_outputMuted);
}

void ZPGui::setMuteInputAudio(bool isMute)
{
    applyMute(true, isMute);
}

void ZPGui::setMuteOutputAudio(bool isMute)
{
    applyMute(false, isMute);
}

// In a Qt line edit the tab focus reason also selects the text, so typing replaces what is there.
void ZPGui::setFocusOnMainNumEdit()
{
    edtCallerNumber->setFocus(Qt::TabFocusReason);
}

// Empty when there is no engine or no account, so log lines can use it at any time.
QString ZPGui::softphoneUserName() const
{
    return m_zpEngine && m_zpEngine->getAccount() ? m_zpEngine->getAccount()->getUserName() : QString();
}

// Opens the window for calls at the change from not registered to registered. A repeated success
// returns at the first test, so it does not move the keyboard focus away from what the user is
// doing.
void ZPGui::onSipAccountRegistered()
{
    using namespace ZPGuiTexts;
    if (m_sipRegistered)
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipRegistered << logAccount << softphoneUserName() << logAccountRegistered
                << TRWL::endl;
    lblAccountInfo->setText(tr(phoneRegistered));
    m_sipRegistered = true;
    // The outage is over: its notice goes, and the next one is told.
    m_registrationFailureTold = false;
    // A different message in the label stays: the comparison lets go just the text stored by
    // onSipAccountRegistrationFailed().
    if (m_noticeLabel && m_noticeLabel->isVisible() && m_noticeLabel->text() == m_registrationNotice)
        m_noticeLabel->hide();
    btnStartAudioCall->setToolTip(tr(startCallTip));
    btnStartAudioCall->setAccessibleDescription(tr(startCallTip));
    btnStartAudioCall->setEnabled(true);
    edtCallerNumber->setEnabled(true);
    btnDnd->setEnabled(true);
    btnDnd->show();
    // Mail and conference are enabled here only in mode 2, the mode that applyMute() and the SIP
    // call slots also require.
    if (m_appMode == 2) {
        for (QPushButton *button : {btnMail, btnConference}) {
            button->setEnabled(true);
            button->show();
        }
    }
    updateTrayIcon();
    edtCallerNumber->setFocus(Qt::OtherFocusReason);
}

void ZPGui::onSipAccountUnregistered()
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipUnregistered << logAccount << softphoneUserName() << logAccountUnregistered
                << TRWL::endl;
    onSipAccountNotRegistered();
}

// Each failed try switches the call controls off, but only the first of an outage builds a notice,
// so its cause stays on screen even if later tries fail for another reason. Five failures in a row
// give five error lines in the log and one notice.
void ZPGui::onSipAccountRegistrationFailed()
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_ERROR << sigSipRegistrationFailed << logAccount << softphoneUserName()
                << logAccountRegistrationFailed << TRWL::endl;
    onSipAccountNotRegistered();
    // The engine tries again and again: one outage, one notice in the window, never a box to
    // close at each try.
    if (m_registrationFailureTold || !m_zpEngine)
        return;
    m_registrationFailureTold = true;
    const ZPRegistrationFailure failure = m_zpEngine->lastRegistrationFailure();
    m_registrationNotice = registrationFailureText(failure.code, failure.cause, failure.tlsReason);
    if (logger)
        *logger << TRWL::PRIO_WARNING << logRegistrationNotice << m_registrationNotice << TRWL::endl;
    // The duration is 24 * 3600 * 1000 = 86400000 ms, one day; onSipAccountRegistered() normally
    // hides the notice earlier.
    showWindowNotice(m_registrationNotice, regNoticeMs);
}

void ZPGui::onSipAccountTlsRegistrationFailed()
{
    using namespace ZPGuiTexts;
    // Told by the failure's own notice, with the handshake's reason.
    if (logger)
        *logger << TRWL::PRIO_ERROR << sigSipTlsFailed << logAccount << softphoneUserName()
                << logAccountRegistrationFailed << TRWL::endl;
    // The told flag is left as it is, so onSipAccountRegistrationFailed() can still show the
    // notice.
    onSipAccountNotRegistered();
}

// Shared end of the slots for a lost or failed registration. It has no early return and runs again
// at each failed try, so any step added here has to bear repeating. The number field and the call
// button stay off until onSipAccountRegistered().
void ZPGui::onSipAccountNotRegistered()
{
    using namespace ZPGuiTexts;
    lblAccountInfo->setText(tr(phoneNotRegistered));
    m_sipRegistered = false;
    btnStartAudioCall->setToolTip(tr(startCallUnregisteredTip));
    btnStartAudioCall->setAccessibleDescription(tr(startCallUnregisteredTip));
    btnStartAudioCall->setEnabled(false);
    edtCallerNumber->setEnabled(false);
    resetServiceButtons(true);
    updateTrayIcon();
}

// Once the engine has switched devices, the slider values are sent again so that the new devices
// get the volumes on screen. During a mute the slider is at 0, and sending 0 changes neither the
// mute nor the kept volume.
void ZPGui::onAudioDevicesChange()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigAudioDevicesChange << TRWL::endl;
    if (!m_zpEngine || !m_settingsDialog)
        return;
    m_zpEngine->changeAudioDevices(m_settingsDialog->getConfig());
    setOutputAudioValue(hsldOutputAudio->value());
    setInputAudioValue(hsldInputAudio->value());
}

// Types 1, 2 and 3 become an information, a warning and a critical notice, logged at the matching
// priority. Any other type is dropped with neither a box nor a log line.
void ZPGui::onZPengineError(int type, QString text)
{
    using namespace ZPGuiTexts;
    QMessageBox::Icon kind = QMessageBox::NoIcon;
    TRWL::LogMessagePriorityType priority = TRWL::PRIO_INFO;
    QString title = m_guiModeString;
    switch (type) {
    case 1:
        kind = QMessageBox::Information;
        break;
    case 2:
        kind = QMessageBox::Warning;
        priority = TRWL::PRIO_WARNING;
        break;
    case 3:
        kind = QMessageBox::Critical;
        priority = TRWL::PRIO_ERROR;
        title += QLatin1String(" - ") + tr(engineErrorTitle);
        break;
    default:
        return;
    }
    if (logger)
        *logger << priority << sigZPengineError << text << TRWL::endl;
    m_prompt->notice(this, kind, title, text);
}

void ZPGui::onZPEngineWarning(QString text)
{
    showTrayMessage(text, QSystemTrayIcon::Warning, 5000);
}

void ZPGui::sipEngineErrorMessageReceived(int code)
{
    using namespace ZPGuiTexts;
    m_prompt->notice(this,
                     QMessageBox::Critical,
                     m_guiModeString + QLatin1String(" - ") + tr(criticalErrorTitle),
                     tr(sipEngineErrorText).arg(code));
}

void ZPGui::onPlantronicsHeadsetDetached(QString name)
{
    showTrayMessage(tr(ZPGuiTexts::headsetDetached).arg(name), QSystemTrayIcon::Information, 4000);
}

void ZPGui::onPlantronicsHeadsetAttached(QString, QString, QString)
{
}

// Takes the same path as toggleMuteInputAudio(), so a repeated report of the same state is ignored
// and the volume to return to is kept.
void ZPGui::onPlantronicsHeadsetMuteInput(bool isMute)
{
    setMuteInputAudio(isMute);
}
