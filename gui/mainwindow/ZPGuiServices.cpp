/*
 * Runs the service buttons: do not disturb, unconditional forward, fork to mobile, voicemail and
 * conference. A click sends a request to the phone, the engine or the CTI server, and the button's
 * look follows from a status update, which arrives as a report except in softphone DND, where it
 * is made on the spot. Dial codes are kept in m_servicesCodes, filled by setServicesCodes before
 * the calls that need them can work. resetServiceButtons returns the buttons and their flags to
 * the idle state.
 */
#include "DlgRedirect.h"
#include "Linkora.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGui.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiQueueTexts.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"

#include <QtCore/QDebug>
#include <QtWidgets/QAction>
#include <QtWidgets/QPushButton>

using namespace ZPGuiQueueTexts;

namespace
{

// Numbering-plan codes in the order they are taken; 4 is never kept.
constexpr int planCodes[] = {1, 2, 3, 5, 9, 6, 7, 8, 12, 13, 16, 19, 20, 14, 15, 17, 18, 10, 11, 21};
// These types are read from the server only if it announces in-call codes; otherwise the defaults
// below fill the same keys.
constexpr int inCallCodes[] = {22, 23, 24, 25, 26, 27, 29, 28, 30};

// Pairs a key of m_servicesCodes with its fallback dial code.
struct DefaultCode {
    int type;
    const char *code;
};
// Covers the same nine types as inCallCodes, so either source fills the full set. Types 23 and 30
// share the code *0, so a code does not identify its type.
constexpr DefaultCode defaultInCallCodes[] =
    {{22, "*4"}, {23, "*0"}, {24, "*9"}, {25, "*3"}, {26, "#4"}, {27, "**"}, {28, "*1"}, {29, "#8"}, {30, "*0"}};

// The same text goes to the tooltip and to screen readers, so the two cannot differ.
void setTexts(QPushButton *button, const QString &text)
{
    button->setToolTip(text);
    button->setAccessibleDescription(text);
}

void hideButton(QPushButton *button)
{
    button->setEnabled(false);
    button->hide();
}

void showButton(QPushButton *button)
{
    button->setEnabled(true);
    button->show();
}

} // namespace

void ZPGui::setServicesCodes(const ServicesDialCodesMap &codes)
{
    // Empty codes are skipped and not stored, so a service missing from a new list keeps the code
    // it had before.
    const auto take = [&](int type) {
        const QString code = codes.value(LINKORA::ServiceDialCodeType(type));
        if (!code.isEmpty())
            m_servicesCodes[type] = code;
    };
    for (const int type : planCodes)
        take(type);
    // Without the feature flag the defaults overwrite the in-call entries, and the server's values
    // for them are not read.
    if (!(m_serverFeatures & LINKORA::FEATURE_INCALLSERVICECODES)) {
        for (const DefaultCode &d : defaultInCallCodes)
            m_servicesCodes[d.type] = QString::fromLatin1(d.code);
        return;
    }
    for (const int type : inCallCodes)
        take(type);
}

// Tells whether a dialled number is a service code. Most types need an exact match; voicemail and
// direct pickup also match as a prefix, because a number follows the code.
bool ZPGui::isZServiceCode(const QString &number) const
{
    for (auto it = m_servicesCodes.cbegin(); it != m_servicesCodes.cend(); ++it) {
        const int type = it.key();
        const QString &code = it.value();
        // The park slot entries are not compared as codes. The empty check is needed as well,
        // since every string starts with an empty one and each number would then match.
        if (type == LINKORA::SDC_PARK_FIRST_SLOT || type == LINKORA::SDC_PARK_LAST_SLOT || code.isEmpty())
            continue;
        if (number == code)
            return true;
        if ((type == LINKORA::SDC_VOICEMAIL || type == LINKORA::SDC_DIRECT_PICKUP) && number.startsWith(code))
            return true;
    }
    return false;
}

void ZPGui::requestVoiceMail()
{
    const QString code = m_servicesCodes.value(LINKORA::SDC_VOICEMAIL);
    if (code.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logNoVoicemail << TRWL::endl;
        return;
    }
    // The user's own displayed number is appended to the code; without a CTI object the bare code
    // is dialled. isZServiceCode recognises both forms.
    startCall(code + (m_zctic ? m_zctic->getDisplayedNum() : QString()));
}

void ZPGui::requestConference()
{
    const QString code = m_servicesCodes.value(LINKORA::SDC_CONFERENCE);
    if (code.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logNoConference << TRWL::endl;
        return;
    }
    startCall(code);
}

void ZPGui::toggleDnd()
{
    enableDnd(!m_dndActive);
}

// In desk phone mode only a key press is sent and the status waits for the phone. The engine is
// switched directly, so the status is updated here at once.
void ZPGui::enableDnd(bool on)
{
    if (m_appMode == ZSETTINGS::AppModeDeskPhone && m_phoneApi) {
        m_phoneApi->pressKey(QString::fromLatin1(on ? keyDndOn : keyDndOff));
        // The phone's own report enables it again.
        btnDnd->setEnabled(false);
    } else if (m_appMode == ZSETTINGS::AppModeSoftphone && m_zpEngine) {
        m_zpEngine->enableDoNotDisturb(on);
        updateDndStatus(on);
    }
}

void ZPGui::updateDndStatus(bool on)
{
    // The flag is set first because the tray icon and the title are refreshed at the end of this
    // method.
    m_dndActive = on;
    btnDnd->setIcon(icon(on ? ":/images/dnd_on_btn.png" : ":/images/dnd_off_btn.png"));
    setTexts(btnDnd, tr(on ? tipDndOn : ZPGuiTexts::tipDndOff));
    if (logger)
        *logger << TRWL::PRIO_INFO << (on ? logDndOn : logDndOff) << TRWL::endl;
    // Also enables the button again after enableDnd switched it off to wait for the phone.
    showButton(btnDnd);
    updateTrayIcon();
    updateWindowTitle();
}

void ZPGui::toggleUfwd()
{
    enableUfwd(!m_ufwdActive);
}

// Turning forwarding on asks for the target first; turning it off needs no dialog. m_ufwdActive is
// not touched here, so the button keeps its look until the server reports the new state.
void ZPGui::enableUfwd(bool on)
{
    QString number;
    if (on) {
        if (m_prompt->runDialog(m_redirectDialog) != QDialog::Accepted)
            return;
        number = m_redirectDialog->edtTxt->text();
        if (number.isEmpty()) {
            m_prompt->notice(this,
                             QMessageBox::Warning,
                             m_guiModeString + QStringLiteral(" - ") + tr(ufwdErrorTitle),
                             tr(ufwdEmpty));
            return;
        }
    }
    // Checked after the dialog, because the connection may have gone while it was open.
    if (!m_zctic || !isCtiConnected())
        return;
    if (on) {
        m_zctic->setUFWD(number);
        // Numbers of known extensions are logged as they are; any other number goes through the
        // anonymizer first.
        const QString shown = extenDetailsMap.contains(number) ? number : Linkora::numAnonymizer(number);
        if (logger)
            *logger << TRWL::PRIO_INFO << logUfwdTo << shown << logRequested << TRWL::endl;
    } else {
        m_zctic->unsetUFWD();
        if (logger)
            *logger << TRWL::PRIO_INFO << logUfwdOff << TRWL::endl;
    }
}

void ZPGui::updateUfwdStatus(bool on, const QString &number)
{
    m_ufwdActive = on;
    QString text;
    if (on) {
        // The text with a placeholder is used only when there is a number to put in it.
        text = number.isEmpty() ? tr(tipUfwdOn) : tr(tipUfwdOnTo).arg(number);
        btnRedirect->setIcon(icon(":/images/redirect_on_btn.png"));
    } else {
        text = tr(tipUfwdOff);
        btnRedirect->setIcon(icon(":/images/redirect_off.png"));
    }
    setTexts(btnRedirect, text);
    if (logger)
        *logger << TRWL::PRIO_INFO << (on ? logUfwdOn : logUfwdOff) << TRWL::endl;
    updateTrayIcon();
    updateWindowTitle();
}

void ZPGui::onExtenMobileNumRcvd(QString number)
{
    // A repeated report of the same number changes nothing, so the button is not redrawn.
    if (number == m_forkMobileNumber)
        return;
    qDebug() << logMobileNum << number;
    m_forkMobileNumber = number;
    // Fork to mobile depends on a known number: an empty one makes the service unavailable, and
    // the update below then hides the button and clears the enabled flag.
    m_forkMobileAvailable = !number.isEmpty();
    updateForkMobileStatus(m_forkMobileEnabled);
}

void ZPGui::updateForkMobileStatus(bool on)
{
    // Availability outranks the requested state: even with on set to true the flag ends up false
    // while no mobile number is known.
    if (!m_forkMobileAvailable) {
        m_forkMobileEnabled = false;
        btnDualRingToggle->setIcon(icon(":/images/dualRingRed.png"));
        setTexts(btnDualRingToggle, tr(tipForkUnavailable));
        hideButton(btnDualRingToggle);
        return;
    }
    m_forkMobileEnabled = on;
    btnDualRingToggle->setIcon(icon(on ? ":/images/dualRingGreen.png" : ":/images/dualRingRed.png"));
    btnDualRingToggle->setToolTip(tr(on ? tipForkOn : tipForkOff).arg(m_forkMobileNumber));
    btnDualRingToggle->setAccessibleDescription(tr(on ? descForkOn : descForkOff).arg(m_forkMobileNumber));
    // Showing also enables the button, which ends the wait that enableForkMobile began.
    showButton(btnDualRingToggle);
}

void ZPGui::toggleForkMobile()
{
    enableForkMobile(!m_forkMobileEnabled);
}

void ZPGui::enableForkMobile(bool on)
{
    // Switched off until the server's state report comes back through updateForkMobileStatus.
    btnDualRingToggle->setEnabled(false);
    if (!m_zctic || !isCtiConnected()) {
        // Nothing was sent, so no state report will come to enable it again.
        btnDualRingToggle->setEnabled(m_forkMobileAvailable);
        return;
    }
    if (on)
        m_zctic->setForkToMobile();
    else
        m_zctic->unsetForkToMobile();
    if (logger)
        *logger << TRWL::PRIO_INFO << logFork << (m_forkMobileEnabled ? logForkDisable : logForkEnable) << logRequested
                << TRWL::endl;
}

void ZPGui::onServiceStatusListRcvd(const ServiceStatusList &list)
{
    for (const ServiceStatus &status : list)
        onServiceStatusRcvd(status);
}

// Status 2 means active for both services handled here and any other value means inactive. Types
// other than these two are logged and then ignored.
void ZPGui::onServiceStatusRcvd(const ServiceStatus &status)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logServiceStatus << status.id << logType << status.type << logState
                << status.status << logValue << Linkora::numAnonymizer(status.value) << TRWL::endl;
    if (status.type == QLatin1String(typeFork)) {
        // A differing number is only logged: the extension's mobile number stays in use for the
        // button.
        if (!status.value.isEmpty() && status.value != m_forkMobileNumber && logger)
            *logger << TRWL::PRIO_WARNING << logForkMismatch << logForkValue << status.value << logForkExten
                    << m_forkMobileNumber << TRWL::endl;
        m_forkMobileAvailable = !m_forkMobileNumber.isEmpty();
        updateForkMobileStatus(status.status == 2);
    } else if (status.type == QLatin1String(typeUfwd)) {
        // The redirect dialog's field doubles as memory for the last target. A report with a
        // number updates it, and one without a number borrows the stored text for the tooltip.
        QString value = status.value;
        if (!value.isEmpty())
            m_redirectDialog->edtTxt->setText(value);
        else
            value = m_redirectDialog->edtTxt->text();
        if (status.status == 2)
            updateUfwdStatus(true, value);
        else
            updateUfwdStatus(false, QString());
    }
}

void ZPGui::onInCallServiceStatusRcvd(const InCallServiceStatus &status)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logInCall << status.uid << logChannel << status.channel << logAccount
                << status.sipAccount << logType << status.type << logState
                << LINKORA::blfStatusToString(LINKORA::BlfStatus(status.status)) << TRWL::endl;
    const qint64 lineId = getLineIdFromChannel(status.channel);
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logChannelLine << status.channel << logLineId << lineId << TRWL::endl;
    // -1 is the answer for a channel that belongs to no known call, and such a report is dropped.
    if (lineId == -1) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logNoCallEntry << status.uid << logAndChannel << status.channel
                    << TRWL::endl;
        return;
    }
    wdgActiveLine *line = activeLinesMap.value(lineId);
    // The call may be known and still have no active line widget, for instance while it is not
    // shown as an active line.
    if (!line) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << logNoActiveLine << lineId << TRWL::endl;
        return;
    }
    if (status.type != QLatin1String(typeRecording))
        return;
    // The first argument tells whether recording can be used, the second whether it is running.
    // Status 2 gives true and true, 0 gives true and false, and any other value makes it
    // unavailable.
    if (status.status == 2)
        line->setRecordingStatus(true, true);
    else if (status.status == 0)
        line->setRecordingStatus(true, false);
    else
        line->setRecordingStatus(false, false);
}

// With keepForward set, the forward, fork, supervisor and pause buttons keep their state and only
// the telephony ones are reset. Without it everything here goes back to idle.
void ZPGui::resetServiceButtons(bool keepForward)
{
    setTexts(btnDnd, tr(tipDnd));
    hideButton(btnDnd);
    m_dndActive = false;
    if (!keepForward) {
        setTexts(btnRedirect, tr(tipUfwd));
        hideButton(btnRedirect);
        m_ufwdActive = false;
        setTexts(btnDualRingToggle, tr(tipFork));
        btnDualRingToggle->setIcon(icon(":/images/dualRingRed.png"));
        hideButton(btnDualRingToggle);
        // The mobile number itself is kept, so the next fork status report can make the service
        // available again.
        m_forkMobileAvailable = false;
        m_forkMobileEnabled = false;
    }
    setTexts(btnMail, tr(tipMail));
    setTexts(btnConference, tr(tipConference));
    setTexts(btnSendSMS, tr(tipSms));
    for (QPushButton *button : {btnMail, btnConference, btnSendSMS})
        hideButton(button);
    btnStartAudioCall->setEnabled(false);
    if (keepForward)
        return;
    hideButton(btnSVP);
    hideButton(btnPauseAll);
    // Icon and flags return to the none-paused state together, so the next toggle starts as a
    // pause.
    btnPauseAll->setIcon(icon(iconPause));
    m_someQueuesPaused = false;
    m_allQueuesPaused = false;
}
