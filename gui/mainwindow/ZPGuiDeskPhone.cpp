/*
 * Ties the GUI to the desk phone registered on the selected SIP account, so that its calls show up
 * as lines in this window. updatePhoneApi() picks the account and updatePhoneInfo() turns its user
 * agent into a vendor, but the PhoneApi object is created only for an authorized phone: the first
 * pass asks for the do-not-disturb state and stores no phone, and onPApiAuthorized() sets the flag
 * and runs the selection again. resetPhoneApi() undoes all of this. The slots for phone calls
 * first go through acceptsPApiEvent(), which requires application mode 1 and an existing
 * m_phoneApi.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

namespace
{
// Snom firmware below 8.7.3 lacks the remote-control API; the patch counts tenfold.
constexpr int snomFirmwareFloor = 8007029;

int snomFirmwareValue(const QString &firmware)
{
    const QStringList parts = firmware.split(QLatin1Char('.'));
    int value[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        value[i] = parts.at(i).toInt(); // non-numeric: 0
    return value[0] * 1000000 + value[1] * 1000 + value[2] * 10;
}

// When the name field merely repeats the number, it has to be masked as well, or the full number
// would reach the log through the name.
QString maskedName(const QString &name, const QString &number)
{
    return name == number ? Linkora::numAnonymizer(name) : name;
}

} // namespace

void ZPGui::updatePhoneApi()
{
    const QString selected = m_settingsDialog ? m_settingsDialog->getSelectedAccount() : QString();
    if (selected.isEmpty()) {
        resetPhoneApi();
        return;
    }
    // The first SIP entry with this name and a non-empty user decides; the break below ends the
    // search there.
    for (const IdentityEntry &entry : m_settingsDialog->getAccountList()) {
        if (entry.name != selected || entry.type.toUpper() != QLatin1String("SIP") || entry.user.isEmpty())
            continue;
        // The brand must also occur in the user agent. Otherwise empty strings are passed on,
        // which updatePhoneInfo() takes as vendor 0 and so detaches the current phone.
        if (!entry.brand.isEmpty() && entry.ua.contains(entry.brand, Qt::CaseInsensitive))
            updatePhoneInfo(entry.ua, entry.brand + QLatin1Char(' ') + entry.model, entry.ip);
        else
            updatePhoneInfo(QString(), QString(), QString());
        break;
    }
    displayPhoneApiAvailability();
}

void ZPGui::updatePhoneInfo(QString useragent, QString phoneName, QString phoneIP)
{
    using namespace ZPGuiTexts;
    if (!m_zctic || !m_settingsDialog)
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigUpdatePhoneInfo << fieldUseragent << useragent << fieldPhoneName << phoneName
                << fieldPhoneIP << phoneIP << TRWL::endl;
    if (m_appMode != 1)
        return;
    // Remembered so that a change of vendor can be told from a repeated report of the same phone.
    const int previousVendor = m_phoneDeviceVendor;
    QString firmware;
    int vendor = 0;
    if (useragent.isEmpty()) {
        vendor = 0;
    } else if (useragent.contains(QLatin1String("SNOM"), Qt::CaseInsensitive)) {
        QString model = useragent.section(QLatin1Char('/'), 0, 0);
        model.remove(QLatin1String("snom"), Qt::CaseSensitive);
        phoneName = QLatin1String("Snom ") + model;
        const int slash = useragent.lastIndexOf(QLatin1Char('/'));
        firmware = slash < 0 ? useragent : useragent.mid(slash + 1);
        // A Snom phone that does not exceed the floor keeps vendor 0 and is treated below as if
        // there were no phone.
        if (snomFirmwareValue(firmware) > snomFirmwareFloor) {
            vendor = PhoneApi::Snom;
        } else if (!m_phoneFwWarningShown) {
            // Set before the box opens: its event loop can lead back here, and a second box would
            // appear. resetPhoneApi() allows the warning again.
            m_phoneFwWarningShown = true;
            m_prompt->notice(this, QMessageBox::Warning, tr(firmwareTitle), tr(firmwareText).arg(phoneName));
        }
    } else if (useragent.contains(QLatin1String("YEALINK"), Qt::CaseInsensitive)) {
        const int blank = useragent.lastIndexOf(QLatin1Char(' '));
        phoneName = blank < 0 ? useragent : useragent.left(blank);
        vendor = PhoneApi::Yealink;
    } else if (useragent.contains(QLatin1String("GRANDSTREAM"), Qt::CaseInsensitive)) {
        phoneName = useragent.section(QLatin1Char('/'), 0, 0);
        vendor = PhoneApi::Grandstream;
    }
    // The firmware box runs an event loop: the session may be gone after it.
    if (!m_zctic || !m_settingsDialog)
        return;
    if (vendor != 0 && !phoneName.isEmpty() && !m_phoneApiAuthorized) {
        // The phone's do-not-disturb answer proves it may be driven.
        m_zctic->phoneCommandGetDndStatus();
        // Counts as no phone for this pass, so the block below clears the name, address and
        // firmware too. Once the flag is set, the next pass skips this branch.
        vendor = 0;
    }
    if (vendor == 0 || phoneName.isEmpty()) {
        vendor = 0;
        phoneName.clear();
        phoneIP.clear();
        firmware.clear();
    }
    // The reset must come before the new values are stored, because it clears those same fields.
    // It also takes back the authorization, so after a change of vendor the check below returns
    // and the new phone has to be authorized first.
    if (m_phoneApi && (vendor == 0 || vendor != previousVendor))
        resetPhoneApi();
    m_phoneDeviceVendor = vendor;
    m_phoneDeviceName = phoneName;
    m_phoneDeviceIp = phoneIP;
    // An object that already exists for the same vendor is kept, even if the name or address has
    // just changed.
    if (vendor == 0 || m_phoneApi || !m_phoneApiAuthorized)
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigUpdatePhoneInfo << logPhoneApiInit << vendor << logEllipsis << TRWL::endl;
    // The firmware is filled in only for Snom and is empty for the other vendors.
    m_phoneApi = new PhoneApi(m_zctic,
                              m_zctic->getDisplayedNum(),
                              m_settingsDialog->getZAddress(),
                              firmware,
                              vendor,
                              m_servicesCodes);
    // An object that is not ready is dropped before its signals are connected. The reset also
    // clears the device fields stored above and the authorization.
    if (!m_phoneApi->ready) {
        resetPhoneApi();
        return;
    }
    connect(m_phoneApi, &PhoneApi::sigConnectedCall, this, &ZPGui::onPApiCallEstablished);
    connect(m_phoneApi, &PhoneApi::sigDisconnectedCall, this, &ZPGui::onPApiCallFinished);
    connect(m_phoneApi, &PhoneApi::sigIncomingCall, this, &ZPGui::onPApiIcomingCall);
    connect(m_phoneApi, &PhoneApi::sigOutgoingCall, this, &ZPGui::onPApiOutgoingCall);
    connect(m_phoneApi, &PhoneApi::sigMissedCall, this, &ZPGui::onPApiMissedCall);
    connect(m_phoneApi, &PhoneApi::sigDndStatusChanged, this, &ZPGui::updateDndStatus);
    connect(m_phoneApi, &PhoneApi::sigHoldCall, this, &ZPGui::onLineOnHoldChanged);
}

void ZPGui::onPApiAuthorized(bool ok)
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigOnPApiAuthorized << logPApiAuthorized << (ok ? "YES" : "NO") << TRWL::endl;
    if (m_appMode != 1) {
        if (logger)
            *logger << TRWL::PRIO_FATAL << sigOnPApiAuthorized << logPApiNotZpro << TRWL::endl;
        return;
    }
    if (ok) {
        // Must be set before the call: updatePhoneApi() leads back into updatePhoneInfo(), which
        // would otherwise only ask the phone again.
        m_phoneApiAuthorized = true;
        updatePhoneApi();
        return;
    }
    resetPhoneApi();
    showTrayMessage(tr(trayPhoneAuthFailed), QSystemTrayIcon::Information, 5000);
}

// Also works when no object exists: the authorization, the warning flag and the device fields are
// cleared either way, and the display is refreshed.
void ZPGui::resetPhoneApi()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigResetPhoneApi << ZPGuiTexts::logPhoneApiDeinit << TRWL::endl;
    if (m_phoneApi) {
        // Cutting the object's connections first keeps setDisconnected() from reaching this
        // window's slots through signals. The deletion is deferred because a reset may run while
        // one of the object's own signals is being handled.
        m_phoneApi->disconnect();
        m_phoneApi->setDisconnected();
        m_phoneApi->deleteLater();
        m_phoneApi = nullptr;
    }
    m_phoneApiAuthorized = false;
    m_phoneFwWarningShown = false;
    m_phoneDeviceIp.clear();
    m_phoneDeviceName.clear();
    m_phoneDeviceVendor = 0;
    displayPhoneApiAvailability();
}

void ZPGui::displayPhoneApiAvailability()
{
    using namespace ZPGuiTexts;
    if (m_appMode != 1)
        return;
    if (m_phoneApi) {
        // Key by key only to a PBX that cannot take a whole sequence.
        m_phoneApi->perKeyDtmf = !(m_serverFeatures & LINKORA::FEATURE_DTMFSEQUENCE);
        btnDnd->setEnabled(true);
        btnDnd->show();
        if (logger)
            *logger << TRWL::PRIO_INFO << sigDisplayPhoneApi << logPhoneApiAvailable << m_phoneDeviceName << TRWL::endl;
    } else {
        btnDnd->setEnabled(false);
        btnDnd->hide();
        if (logger)
            *logger << TRWL::PRIO_INFO << sigDisplayPhoneApi << logPhoneApiNotAvailable << m_phoneDeviceName
                    << TRWL::endl;
    }
    lblAccountInfo->setText(tr(labelBoundPhone).arg(m_phoneDeviceName));
    lblAccountInfo->setVisible(m_phoneApi && !m_phoneDeviceName.isEmpty());
}

// Logs the event before judging it, so refused events leave a trace too. A result of true tells
// the caller that m_phoneApi is not null.
bool ZPGui::acceptsPApiEvent(const char *signature,
                             const char *event,
                             const QString &remoteNum,
                             const QString &remoteName,
                             qint64 lineId,
                             bool withName) const
{
    using namespace ZPGuiTexts;
    if (logger && withName)
        *logger << TRWL::PRIO_INFO << signature << event << lineId << fieldRemoteNum
                << Linkora::numAnonymizer(remoteNum) << fieldRemoteName << maskedName(remoteName, remoteNum)
                << TRWL::endl;
    else if (logger)
        *logger << TRWL::PRIO_INFO << signature << event << lineId << fieldRemoteNum
                << Linkora::numAnonymizer(remoteNum) << TRWL::endl;
    if (m_appMode == 1 && m_phoneApi)
        return true;
    if (logger)
        *logger << TRWL::PRIO_FATAL << signature << ZPGuiTexts::logPApiNotZpro << TRWL::endl;
    return false;
}

// mergePhoneIncoming() gets the first try at the call; a new line widget is opened only when it
// returns false.
void ZPGui::onPApiIcomingCall(QString remoteNum, QString remoteName, qlonglong lineId)
{
    using namespace ZPGuiTexts;
    if (!acceptsPApiEvent(sigPApiIncoming, logPApiIncoming, remoteNum, remoteName, lineId, false))
        return;
    // No balloon: the CTI event completes the call.
    if (!mergePhoneIncoming(lineId, remoteNum, remoteName))
        openIncomingLineWdg(lineId, QString(), remoteName, remoteNum, {}, QString(), QString(), QString(), QString());
    if (logger)
        *logger << TRWL::PRIO_INFO << sigPApiIncoming << logEnd << TRWL::endl;
}

void ZPGui::onPApiCallEstablished(QString remoteNum, QString remoteName, qlonglong lineId)
{
    using namespace ZPGuiTexts;
    if (!acceptsPApiEvent(sigPApiEstablished, logPApiEstablished, remoteNum, remoteName, lineId, true))
        return;
    mergePhoneAnswered(lineId, remoteNum, remoteName);
    if (logger)
        *logger << TRWL::PRIO_INFO << sigPApiEstablished << logEnd << TRWL::endl;
}

void ZPGui::onPApiOutgoingCall(QString remoteNum, QString remoteName, qlonglong lineId)
{
    using namespace ZPGuiTexts;
    if (!acceptsPApiEvent(sigPApiOutgoing, logPApiOutgoing, remoteNum, remoteName, lineId, true))
        return;
    mergePhoneOutgoing(lineId, remoteNum, remoteName);
    if (logger)
        *logger << TRWL::PRIO_INFO << sigPApiOutgoing << logEnd << TRWL::endl;
}

void ZPGui::onPApiCallFinished(QString remoteNum, QString remoteName, qlonglong lineId)
{
    using namespace ZPGuiTexts;
    if (!acceptsPApiEvent(sigPApiFinished, logPApiFinished, remoteNum, remoteName, lineId, true))
        return;
    dropPendingLineRecords(lineId);
    // Needs no null check, because acceptsPApiEvent() has just confirmed the object.
    m_phoneApi->setFinishedCall(lineId);
    finalizeCall(lineId);
    edtCallerNumber->setPlaceholderText(QString());
    if (logger)
        *logger << TRWL::PRIO_INFO << sigPApiFinished << logEnd << TRWL::endl;
}

void ZPGui::onPApiMissedCall(QString remoteNum, QString remoteName, qlonglong lineId)
{
    using namespace ZPGuiTexts;
    if (!acceptsPApiEvent(sigPApiMissed, logPApiMissed, remoteNum, remoteName, lineId, true))
        return;
    endUnansweredLine(lineId);
    // The line is ended in any case; only the notification depends on this check.
    if (needEmulateMissingNotification())
        displayMissedCallNotification();
}

// Not tied to the application mode or to an attached phone, unlike the call slots above.
void ZPGui::onApiRestErrorReceived(QString text)
{
    using namespace ZPGuiTexts;
    showTrayMessage(text, QSystemTrayIcon::Warning, 5000);
    if (logger)
        *logger << TRWL::PRIO_WARNING << sigOnApiRestErrorReceived << logApiRestError << text << TRWL::endl;
}
