/*
 * Keeps the selected SIP account in step with the account list that arrives after a login, and
 * passes it to the phone side the mode uses. onIdentitiesReceived stores a changed list in the
 * settings dialog and asks for a choice when the selected name is no longer listed.
 * onSelectedAccountChanged then updates the phone API in mode 1 or the engine in mode 2. Missed
 * calls that come too early wait in m_missedCallsWaiting until the first list.
 */
#include "ZPGui.h"

#include "IdentityLists.h"
#include "Linkora.h"
#include "OutsideText.h"
#include "Tracewell.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <utility>

void ZPGui::onSipSettingsReceived(const SipConfiguration &conf)
{
    if (m_settingsDialog)
        m_settingsDialog->setZPhoneSipSettings(conf.sipProtocol,
                                               conf.registrarIp,
                                               conf.registrarPort,
                                               conf.proxyIp,
                                               conf.proxyPort);
}

void ZPGui::onSessionMissedCall(const MissedCallEvent &event)
{
    // Right after a login the PBX may report a missed call before the
    // identities are back: its account is checked once they are.
    constexpr int maxWaiting = 100;
    // An event without an account, or with one already listed, goes straight on. So does a call
    // that finds 100 waiting: it is handled early rather than dropped.
    if (m_loggedIn && !m_identitiesSinceLogin && !event.sipAccount.isEmpty()
        && !getAccountNames().contains(event.sipAccount) && m_missedCallsWaiting.size() < maxWaiting) {
        if (logger)
            *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigSessionMissed << ZPGuiTexts::logMissedWaits << event.uid
                    << TRWL::endl;
        m_missedCallsWaiting << event;
        return;
    }
    onCtisMissedCall(event);
}

void ZPGui::onIdentitiesReceived(const IdentityList &accountList)
{
    if (!m_zctic || !m_settingsDialog)
        return;
    // Set before the early returns below, so that even an unchanged or postponed list ends the
    // waiting.
    m_identitiesSinceLogin = true;
    if (!m_missedCallsWaiting.isEmpty()) {
        // After the list below is applied.
        defer(0, [this] {
            // The member is emptied before the loop, so a call added meanwhile cannot disturb the
            // list being walked.
            const QList<MissedCallEvent> waiting = std::exchange(m_missedCallsWaiting, {});
            for (const MissedCallEvent &event : waiting)
                onCtisMissedCall(event);
        });
    }
    if (identityListsEqual(m_settingsDialog->getAccountList(), accountList))
        return;
    // The next refresh brings the list again.
    if (m_handlingIdentities || m_settingsDialog->isVisible())
        return;
    // Keeps out a second list that arrives while a prompt is open. Each return below has to clear
    // it, or later changes would be ignored.
    m_handlingIdentities = true;
    m_settingsDialog->setAccountList(accountList);

    const QString selected = m_settingsDialog->getSelectedAccount();
    if (!selected.isEmpty() && identityListHasName(accountList, selected)) {
        if (m_appMode == 1 || m_appMode == 2)
            onSelectedAccountChanged();
        m_handlingIdentities = false;
        return;
    }
    if (m_accountPromptSuppressed || m_appMode == 0) {
        m_handlingIdentities = false;
        return;
    }
    // The stale name goes first: after the prompt, an empty selection is taken to mean that
    // nothing was chosen.
    m_settingsDialog->setSelectedAccount(QString());
    if (accountList.isEmpty()) {
        onSelectedAccountChanged();
        m_handlingIdentities = false;
        return;
    }
    m_prompt->notice(this,
                     QMessageBox::Information,
                     tr(ZPGuiTexts::accountChoiceTitle).arg(m_guiModeString),
                     tr(ZPGuiTexts::accountChoiceText));
    if (m_zctic && m_settingsDialog)
        m_prompt->chooseAccount(m_settingsDialog);
    // A confirmed choice comes back through the dialog's queued change signal.
    if (m_zctic && m_settingsDialog && m_settingsDialog->getSelectedAccount().isEmpty())
        onSelectedAccountChanged();
    m_handlingIdentities = false;
}

void ZPGui::onSelectedAccountChanged()
{
    if (!m_zctic || !m_settingsDialog)
        return;
    const QString selected = m_settingsDialog->getSelectedAccount();
    if (m_appMode == 1) {
        if (!selected.isEmpty()) {
            updatePhoneApi();
        } else {
            resetPhoneApi();
            // Having no account is accepted in this mode; while this is set, onIdentitiesReceived
            // does not prompt.
            m_accountPromptSuppressed = true;
        }
    } else if (m_appMode == 2) {
        if (selected.isEmpty()) {
            m_prompt->notice(this, QMessageBox::Warning, tr(ZPGuiTexts::noAccountTitle), tr(ZPGuiTexts::noAccountText));
            disconnectFromZ();
            return;
        }
        for (const IdentityEntry &entry : m_settingsDialog->getAccountList()) {
            // The first SIP entry with this name and a user wins, its type in any letter case.
            // Without one the engine is left as it is.
            if (entry.name == selected && entry.type.toUpper() == QLatin1String("SIP") && !entry.user.isEmpty()) {
                initOrUpdatePhoneEngine(entry, m_settingsDialog->getSipRegistrarAddress());
                return;
            }
        }
    }
}

void ZPGui::loadZctiAccount()
{
    if (!m_zctic || !m_settingsDialog)
        return;
    const QString number = m_zctic->getDisplayedNum();
    // Only the part after the last @ is cut: a@b@c gives a@b, and m_userDomain, if set, is then
    // appended.
    QStringList pieces = m_settingsDialog->getZUsername().split(QLatin1Char('@'));
    if (pieces.size() >= 2)
        pieces.removeLast();
    const QString user = pieces.join(QLatin1Char('@'));
    const QString account = m_userDomain.isEmpty() ? user : user + QLatin1Char('@') + m_userDomain;
    const QString fullName = QStringLiteral("%1 %2").arg(m_userFirstName, m_userLastName).trimmed();
    OutsideText::show(lblConnectedName, fullName.isEmpty() ? tr(ZPGuiTexts::connectedAsExten).arg(number) : fullName);
    lblConnectedName->setToolTip(account);
    lblNum->setText(number);
}
