/*
 * Runs the window's session with the CTI server from login to the next attempt after a loss.
 * connectToZ() creates the library object on first use and asks it to log in; the answer comes
 * back as a signal, to connectedToZ() on success or disconnectedFromZ() on failure or loss. The
 * first fills the window and starts the refresh timers, the second undoes that and, unless the
 * reason is final, starts m_reconnectTimer. m_loggedIn tells whether a session is up, and
 * m_connecting marks an attempt as a retry, which changes what the user is told.
 */
#include "ZPGui.h"

#include "ChatMessage.h"
#include "GuiUtils.h"
#include "Linkora.h"
#include "LinkoraHelpers.h"
#include "Tracewell.h"
#include "VoicemailMessage.h"
#include "ZPEngine.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "ZspMainWidget.h"
#include "wdgCdrFilter.h"
#include "wdgChatPanel.h"
#include "wdgQueues.h"

#include <QtCore/QHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSysInfo>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtGui/QStandardItemModel>
#include <QtNetwork/QSslError>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

using namespace ZPGuiTexts;

namespace
{
// Connections made by signature look argument types up by name when a call is queued, as between
// threads. A type missing here would make Qt print a warning and drop the call, so a new signal in
// the table below needs its types in this list, spelled as in its signature, namespace included.
void registerSessionTypes()
{
    qRegisterMetaType<LoginDetails>("LoginDetails");
    qRegisterMetaType<Cdr>("Cdr");
    qRegisterMetaType<PhoneBookList>("PhoneBookList");
    qRegisterMetaType<LINKORA::PhonebookTypeFlags>("LINKORA::PhonebookTypeFlags");
    qRegisterMetaType<LINKORA::BlfStatus>("LINKORA::BlfStatus");
    qRegisterMetaType<IdentityList>("IdentityList");
    qRegisterMetaType<SipConfiguration>("SipConfiguration");
    qRegisterMetaType<ServicesDialCodesMap>("ServicesDialCodesMap");
    qRegisterMetaType<BuddyStatusMap>("BuddyStatusMap");
    qRegisterMetaType<BuddyStatus>("BuddyStatus");
    qRegisterMetaType<VoicemailMessageList>("VoicemailMessageList");
    qRegisterMetaType<MailboxStatus>("MailboxStatus");
    qRegisterMetaType<ChatMessage>("ChatMessage");
    qRegisterMetaType<ServiceStatusList>("ServiceStatusList");
    qRegisterMetaType<ServiceStatus>("ServiceStatus");
    qRegisterMetaType<InCallServiceStatus>("InCallServiceStatus");
    qRegisterMetaType<ChannelStatus>("ChannelStatus");
    qRegisterMetaType<IncomingCallEvent>("IncomingCallEvent");
    qRegisterMetaType<OriginateCallEvent>("OriginateCallEvent");
    qRegisterMetaType<AnsweredCallEvent>("AnsweredCallEvent");
    qRegisterMetaType<FinishedCallEvent>("FinishedCallEvent");
    qRegisterMetaType<MissedCallEvent>("MissedCallEvent");
    qRegisterMetaType<ColpUpdateEvent>("ColpUpdateEvent");
    qRegisterMetaType<CallLocalInfoUpdateEvent>("CallLocalInfoUpdateEvent");
    qRegisterMetaType<CallCenterReport>("CallCenterReport");
    // The chat history is queued too.
    qRegisterMetaType<ChatMessageList>("ChatMessageList");
}

// Both pointers are to literals made by SIGNAL() and SLOT(), which last as long as the program. Qt
// compares these texts at run time: a misspelt signature compiles and fails only when the row is
// connected.
struct SessionRow {
    const char *signal;
    const char *slot;
};

// The session's signals by signature, in order; three more are made by member pointer.
const SessionRow sessionRows[] = {
    {SIGNAL(sigIncomingCall(IncomingCallEvent)), SLOT(onCtisIncomingCall(IncomingCallEvent))},
    {SIGNAL(sigOutgoingCall(OriginateCallEvent)), SLOT(onCtisOutgoingCall(OriginateCallEvent))},
    {SIGNAL(sigAnsweredCall(AnsweredCallEvent)), SLOT(onCtisCallEstablished(AnsweredCallEvent))},
    {SIGNAL(sigFinishedCall(FinishedCallEvent)), SLOT(onCtisCallFinished(FinishedCallEvent))},
    {SIGNAL(sigMissedCall(MissedCallEvent)), SLOT(onSessionMissedCall(MissedCallEvent))},
    {SIGNAL(sigColpUpdate(ColpUpdateEvent)), SLOT(onCtisColpUpdate(ColpUpdateEvent))},
    {SIGNAL(sigCallLocalInfoUpdate(CallLocalInfoUpdateEvent)),
     SLOT(onCtisCallLocalInfoUpdate(CallLocalInfoUpdateEvent))},
    {SIGNAL(loggedToServer(LoginDetails)), SLOT(connectedToZ(LoginDetails))},
    {SIGNAL(disconnectedFromServer(QString)), SLOT(disconnectedFromZ(QString))},
    {SIGNAL(sigPhonebookChanged(PhoneBookList, LINKORA::PhonebookTypeFlags)),
     SLOT(recvdPhonebook(PhoneBookList, LINKORA::PhonebookTypeFlags))},
    {SIGNAL(sigPhonebookTooLarge()), SLOT(phonebookTooLarge())},
    {SIGNAL(sigExtenStatusMapChanged(BuddyStatusMap)), SLOT(updateExtenListStatus(BuddyStatusMap))},
    {SIGNAL(sigExtenStatusChanged(BuddyStatus)), SLOT(updateExtenStatus(BuddyStatus))},
    {SIGNAL(sigCdrChanged(Cdr)), SLOT(recvdCdr(Cdr))},
    {SIGNAL(sigNewParkCall(QString, QString, QString)), SLOT(recvdParkCallNotify(QString, QString, QString))},
    {SIGNAL(sigChannelStatusReceived(ChannelStatus)), SLOT(onChannelStatusRecvd(ChannelStatus))},
    {SIGNAL(sigSipSettingsReceived(SipConfiguration)), SLOT(onSipSettingsReceived(SipConfiguration))},
    {SIGNAL(sigExtenMobileNumberRcvd(QString)), SLOT(onExtenMobileNumRcvd(QString))},
    {SIGNAL(sigServiceStatusChanged(ServiceStatusList)), SLOT(onServiceStatusListRcvd(ServiceStatusList))},
    {SIGNAL(sigInCallServiceStatusReceived(InCallServiceStatus)), SLOT(onInCallServiceStatusRcvd(InCallServiceStatus))},
    {SIGNAL(sigCCReportSucceded(CallCenterReport)), SLOT(onCCReportSucceded(CallCenterReport))},
    {SIGNAL(sigCCReportFailure(QString)), SLOT(onCCReportFailed(QString))},
    {SIGNAL(sigChatConnected()), SLOT(onChatConnected())},
    {SIGNAL(sigChatDisconnected(QString)), SLOT(onChatDisconnected(QString))},
    {SIGNAL(sigChatMessage(ChatMessage)), SLOT(onChatMessage(ChatMessage))},
    {SIGNAL(sigChatContactComposing(QString, QString, bool)), SLOT(onChatContactComposing(QString, QString, bool))},
    {SIGNAL(sigChatHistory(ChatMessageList)), SLOT(onChatHistoryReceived(ChatMessageList))},
    {SIGNAL(sigVoicemailMsgList(VoicemailMessageList)), SLOT(onVoicemailMsgListReceived(VoicemailMessageList))},
    {SIGNAL(sigIdentitiesChanged(IdentityList)), SLOT(onIdentitiesReceived(IdentityList))},
    {SIGNAL(sigMailboxStatusChanged(MailboxStatus)), SLOT(onMailboxStatusChanged(MailboxStatus))},
    {SIGNAL(sigVoicemailDownloadCompleted(QString, QString, QString)),
     SLOT(onVoicemailDownloadCompleted(QString, QString, QString))},
    {SIGNAL(sigVoicemailDownloadFailed(QString, QString)), SLOT(onVoicemailDownloadFailed(QString, QString))},
    {SIGNAL(sigPhoneApiAutorized(bool)), SLOT(onPApiAuthorized(bool))},
    {SIGNAL(sigSmsSent(QString)), SLOT(onSmsSent(QString))},
    {SIGNAL(sigSmsSendFailed(QString, QString)), SLOT(onSmsSendFailed(QString, QString))},
};

// A repeating refresh below this would flood the server.
constexpr int minRefreshSecs = 10;

// Turns a period from the settings into milliseconds for a timer: 30 gives 30000, while 4, zero or
// a negative value gives 10000 and a warning in the log. A zero taken as it is would make the
// timer fire on every turn of the event loop.
int refreshMillis(int seconds)
{
    if (seconds >= minRefreshSecs)
        return seconds * 1000;
    if (logger)
        *logger << TRWL::PRIO_WARNING << sigConnected << logPeriodClamped << minRefreshSecs << TRWL::endl;
    return minRefreshSecs * 1000;
}

// The leading numeric segments of a firmware text ("4.7.15-b3" gives "4.7.15").
QString firmwareNumber(const QString &firmware)
{
    QStringList parts;
    // The part from the first dash on is cut off before the split, so a build suffix with dots of
    // its own adds no segments.
    for (const QString &piece : firmware.section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'))) {
        bool ok = false;
        piece.toUInt(&ok);
        // Stops at the first piece that is no number and does not skip it: "4.x.7" gives "4",
        // since "4.7" would be another version. An empty text gives an empty result.
        if (!ok)
            break;
        parts << piece;
    }
    return parts.join(QLatin1Char('.'));
}

void showPixmap(QLabel *label, const QIcon &icon)
{
    label->setPixmap(icon.pixmap(18, 18));
}

// The user's words for a reason code or detail from the library: socket and
// TLS errors arrive as Qt's English texts, the library's own codes as codes.
// A text it does not know (the server's own) is shown as it came.
QString userReasonText(const QString &text)
{
    // Built at the first call and kept. The map holds the untranslated texts, and tr() runs at
    // each lookup, so the words follow the language in use at that time.
    static const QHash<QString, const char *> known = [] {
        QHash<QString, const char *> map;
        // Walks the enum by number, which relies on these codes being consecutive.
        // UnspecifiedError is -1, outside the range, and has its own line after the loop.
        for (int e = QSslError::UnableToGetIssuerCertificate; e <= QSslError::OcspStatusUnknown; ++e) {
            const char *shown = reasonTlsUntrusted;
            // Names only the exceptions; any other certificate error keeps the "untrusted" text
            // set above.
            switch (e) {
            case QSslError::CertificateNotYetValid:
            case QSslError::CertificateExpired:
                shown = reasonTlsExpired;
                break;
            case QSslError::HostNameMismatch:
                shown = reasonTlsHostName;
                break;
            case QSslError::CertificateRevoked:
            case QSslError::CertificateBlacklisted:
                shown = reasonTlsRevoked;
                break;
            default:
                break;
            }
            // The key is the text Qt itself gives for the code, so the map follows the wording of
            // the Qt version in use.
            map.insert(QSslError(QSslError::SslError(e)).errorString(), shown);
        }
        map.insert(QSslError(QSslError::UnspecifiedError).errorString(), reasonTlsOther);
        map.insert(QStringLiteral("The TLS/SSL connection has been closed"), reasonTlsOther);
        // The lookup compares whole texts letter by letter, so the spelling in a row has to stay
        // just as the reason arrives.
        const struct {
            const char *text;
            const char *shown;
        } rows[] = {{"Connection refused", reasonRefused},
                    {"Host not found", reasonHostNotFound},
                    {"Permission denied", reasonPermission},
                    {"The address is protected", reasonPermission},
                    {"Connection timed out", reasonTimedOut},
                    {"Socket operation timed out", reasonTimedOut},
                    {"Network operation timed out", reasonTimedOut},
                    {"NetworkError", reasonNetwork},
                    {"Network unreachable", reasonNetwork},
                    {"Host unreachable", reasonNetwork},
                    {"ConnectionTimeout", reasonKeepAlive},
                    {"Unkown", reasonServerClosed},
                    {"EmptyExten", reasonNoExten},
                    {"NoCapability", reasonNoCapability},
                    {"WrongConfig", reasonWrongConfig},
                    {"Incomplete redirect target", reasonBadRedirect},
                    {"Unknown error", reasonSocketOther}};
        // insert() replaces an entry with the same key, so where a text is also among the TLS ones
        // the row from this table counts.
        for (const auto &row : rows)
            map.insert(QLatin1String(row.text), row.shown);
        return map;
    }();
    // For an unknown text value() returns a null pointer, and the search goes on below.
    if (const char *shown = known.value(text))
        return ZPGui::tr(shown);
    // These texts go on with details that vary, so they are matched by their beginning and not
    // through the map.
    if (text.startsWith(QLatin1String("Error during SSL handshake")))
        return ZPGui::tr(reasonTlsOther);
    return text;
}
} // namespace

// The library object outlives a lost session, so the pointer alone says nothing about the
// connection; m_loggedIn does.
bool ZPGui::isCtiConnected() const
{
    return m_zctic && m_loggedIn;
}

void ZPGui::initZLinkora()
{
    // One object serves all later logins. Running the rest again would make a second session and
    // wire its signals to the same slots.
    if (m_zctic)
        return;
    registerSessionTypes();
    if (logger)
        *logger << TRWL::PRIO_INFO << sigInitZLinkora << logLinkoraInit << TRWL::endl;
    // The random part makes the name differ at each start, so two running copies of the program do
    // not look alike to the server.
    const QString instance =
        QStringLiteral("%1-%2").arg(ZSETTINGS::getShortApplicationName(), QUuid::createUuid().toString());
    m_zctic = new Linkora(QSysInfo::productType(),
                          QSysInfo::productVersion(),
                          ZSETTINGS::getApplicationType(),
                          ZSETTINGS::getApplicationVersion(),
                          instance,
                          ZSETTINGS::getSettingsDirPath());
    if (logger)
        *logger << TRWL::PRIO_INFO << sigInitZLinkora << QString::fromLatin1(logLinkoraVersion) + m_zctic->getVersion()
                << TRWL::endl;
    for (const SessionRow &row : sessionRows) {
        // The loss of the session is handled from the event loop, after the library call that
        // reported it has returned; the slot tears down a lot and may open dialogs. Signals are
        // compared by text, as the rows hold strings.
        const bool queued = qstrcmp(row.signal, SIGNAL(disconnectedFromServer(QString))) == 0;
        wire(m_zctic, row.signal, this, row.slot, queued ? Qt::QueuedConnection : Qt::AutoConnection);
    }
    connect(m_zctic, &Linkora::sigServicesCodesReceived, this, &ZPGui::setServicesCodes);
    connect(m_zctic, &Linkora::sigRebrandingDownloadCompleted, this, &ZPGui::onRebrandingDownloadCompleted);
    connect(m_zctic, &Linkora::sigRebrandingPackageChanged, this, &ZPGui::refreshRebrandingPackAfterAWhile);
    // Comes after the connections, so a signal sent during the start already finds its slot.
    m_zctic->init();
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigInitZLinkora << logLinkoraInitDone << TRWL::endl;
        logger->flush();
    }
}

void ZPGui::connectToZ()
{
    if (!m_settingsDialog)
        return;
    // An attempt is being made now, so a waiting retry must not start a second one. The timer
    // stops even when the session turns out to be up already.
    m_reconnectTimer->stop();
    if (isCtiConnected())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigConnect << logConnectRequested << TRWL::endl;
    // The softphone's engine has to finish closing before a new login, so the attempt is put off
    // with the timer. m_connecting is set at once, so the postponed attempt already counts as a
    // retry.
    if (m_appMode == ZSETTINGS::AppModeSoftphone && m_zpEngine && m_zpEngine->isShutdownInProgress()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << sigConnect << logEngineStillShutting << TRWL::endl;
        m_connecting = true;
        m_reconnectTimer->start(GuiUtils::randomValue(2000, 1000));
        return;
    }
    QStringList pieces =
        m_settingsDialog->getZUsername().split(QLatin1Char('@'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Only the part after the last @ is the domain, as the user name may hold one itself:
    // "201@a@b" gives user "201@a" and domain "b", and "201" gives an empty domain.
    m_userDomain = pieces.size() >= 2 ? pieces.takeLast() : QString();
    const QString user = pieces.join(QLatin1Char('@'));
    const QString password = m_settingsDialog->getZPassword();
    const QString address = m_settingsDialog->getZAddress();
    // Checked by range before the casts to the library's own enum below, which relies on the modes
    // lying between these two values without gaps.
    if (m_appMode < ZSETTINGS::AppModeCtiOnly || m_appMode > ZSETTINGS::AppModeSoftphone) {
        if (logger)
            *logger << TRWL::PRIO_ERROR << sigConnect << logInvalidMode << TRWL::endl;
        return;
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigConnect << logConnectingUsing
                << LINKORA::appModeToString(LINKORA::AppMode(m_appMode)) << logConnectingMode << TRWL::endl;
    // Has to come before the first use of m_zctic, which is null until the first connect.
    initZLinkora();
    m_zctic->enableMessagesDump(m_settingsDialog->isLinkoraMessagesDumpEnabled());
    const int keepAlive = m_settingsDialog->getChatKeepAliveSendIntervalSecs();
    // Below a minute the setting is not passed on at all: it is logged, and the library keeps the
    // interval it has.
    if (keepAlive < 60) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << sigConnect << logKeepAliveTooShort << keepAlive << logKeepAliveSeconds
                    << 60 << logSeconds << TRWL::endl;
    } else {
        // Set in the library's own thread: the GUI thread does not wait for its answer.
        Linkora *session = m_zctic;
        // The session is also the context of the call, so Qt drops it if the object is deleted
        // first. The lambda carries copies of the pointer and the seconds and touches no member of
        // the window from the other thread.
        QMetaObject::invokeMethod(
            session,
            [session, keepAlive] {
                if (session->setChatKeepAliveSendIntervalSec(keepAlive))
                    return;
                // The log belongs to the GUI thread.
                QMetaObject::invokeMethod(
                    qApp,
                    [keepAlive] {
                        if (logger)
                            *logger << TRWL::PRIO_WARNING << sigConnect << logKeepAliveFailed << keepAlive << logSeconds
                                    << TRWL::endl;
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    // The address is set before the login that uses it. The outcome is not known when
    // connectToServer() returns; it arrives through the signals.
    m_zctic->setServerAddress(address);
    m_zctic->connectToServer(user, password, m_userDomain, LINKORA::AppMode(m_appMode), QString(), 0);
    if (m_trayIcon)
        m_trayIcon->setToolTip(tr(tipConnecting).arg(ZSETTINGS::getLongApplicationName()));
}

void ZPGui::reconnectToZ()
{
    // The one difference from a connect asked by the user: with this flag disconnectedFromZ()
    // writes a failed attempt to the log and shows no tray message.
    m_connecting = true;
    if (!m_zctic) {
        if (logger)
            *logger << TRWL::PRIO_ERROR << sigReconnect << logNoLinkora << TRWL::endl;
        return;
    }
    connectToZ();
}

// Accepts 4.0.7 and later: "5.0", "4.1" and "4.0.7-b2" pass, "4.0.6", "4.0" and "3.9.9" do not. A
// piece that is no number counts as 0, so an unreadable version is refused.
bool ZPGui::checkZeltronaFwVers(QString firmware)
{
    const QStringList pieces = firmware.section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'));
    QList<quint16> n;
    for (const QString &piece : pieces)
        n << piece.toUShort();
    if (firmware.isEmpty() || n.isEmpty())
        return false;
    if (n.at(0) > 4)
        return true;
    if (n.size() < 2 || n.at(0) != 4)
        return false;
    if (n.at(1) != 0)
        return true;
    return n.size() >= 3 && n.at(2) >= 7;
}

void ZPGui::connectedToZ(const LoginDetails &details)
{
    if (!m_zctic || !m_settingsDialog) {
        if (logger)
            *logger << TRWL::PRIO_ERROR << sigConnected << logNullZctic << TRWL::endl;
        return;
    }
    m_reconnectTimer->stop();
    m_connecting = false;
    m_userLastName = details.lastName;
    m_userFirstName = details.firstName;
    m_serverApiVersion = details.apiVersion;
    m_accountPromptSuppressed = false;

    if (!checkZeltronaFwVers(details.zeltronaFirmwareVersion)) {
        // The 4, 0 and 7 repeat the minimum that checkZeltronaFwVers() tests. They are written
        // separately, so a new minimum has to be changed in both places.
        m_prompt->inform(this,
                         m_guiModeString + QStringLiteral(" - ") + tr(fwTitle),
                         tr(fwText).arg(m_guiModeString, QString::fromLatin1(pbxName)).arg(4).arg(0).arg(7));
        quitApplication(false, false);
        // m_loggedIn is still false at this return and no refresh timer has been started, so the
        // refused server does not count as a session.
        return;
    }

    m_guiModeString = getGuiModeString(m_appMode);
    m_ccRole = details.ccRole;
    m_serverFeatures = int(m_zctic->getServerFeatures());
    const QString version = firmwareNumber(details.zeltronaFirmwareVersion);
    if (logger)
        *logger << TRWL::PRIO_INFO << sigConnected << logFirmware << version << TRWL::endl;

    // Raises the minimum width to what the tab bar asks for at the time of the call and never
    // lowers it, so call it after the tabs have changed.
    const auto raiseTabMinimum = [this] {
        const int barWidth = tabContactsWidget->tabBar()->sizeHint().width();
        if (tabContactsWidget->minimumWidth() < barWidth)
            tabContactsWidget->setMinimumWidth(barWidth);
    };
    if (LINKORA::compareVersions(version, QStringLiteral("4.5.9")) < 0) {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigConnected << logZeltronaFirmware << version << logNoVoicemail
                    << TRWL::endl;
        const int tab = tabContactsWidget->indexOf(voiceMailTabWidget);
        // The index is -1 when an earlier login already took the tab out. removeTab() does not
        // delete the page, so voiceMailTabWidget stays valid and can be asked for again.
        if (tab >= 0) {
            tabContactsWidget->removeTab(tab);
            raiseTabMinimum();
        }
    }
    // Both branches set the boxes, as a later login in the same run may meet a server with another
    // firmware.
    if (LINKORA::compareVersions(version, QStringLiteral("4.7.16")) < 0) {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigConnected << logZeltronaFirmware << version << logNoQueueCdr << TRWL::endl;
        if (m_cdrFilterWidget)
            m_cdrFilterWidget->disableQueueGroupCheckboxes();
    } else {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigConnected << logZeltronaFirmware << version << logQueueCdr << TRWL::endl;
        if (m_cdrFilterWidget)
            m_cdrFilterWidget->enableQueueGroupCheckboxes();
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigConnected
                << QString::fromLatin1(logConnectedAs) + m_settingsDialog->getZUsername()
                + QLatin1String(logConnectedAs2) + m_guiModeString + QLatin1String(logConnectedAs3)
                << TRWL::endl;

    m_settingsDialog->updateAppMode(ZSETTINGS::AppMode(m_appMode));
    queuesGui->setAppMode(m_appMode);
    queuesGui->setUserExten(m_zctic->getDisplayedNum());
    if (m_appMode != ZSETTINGS::AppModeCtiOnly)
        initClientApiServer();

    const auto hideButton = [](QPushButton *button) {
        button->setEnabled(false);
        button->hide();
    };
    // Operators and supervisors both see the queue state; the supervisor's button and the reports
    // are narrowed down further below.
    if (m_ccRole == LINKORA::CC_ROLE_OPERATOR || m_ccRole == LINKORA::CC_ROLE_SUPERVISOR) {
        initSupervisorPanel();
        lblLedQueueStatus->show();
        m_qCallsCountVisible = m_settingsDialog->isQCallsCountVisible();
        updateQCallsCount();
        const bool supervisor = m_ccRole == LINKORA::CC_ROLE_SUPERVISOR;
        m_settingsDialog->setSupervisorMode(supervisor);
        // A report needs both the role and a server that offers the feature. The features are bits
        // in one integer, so each is tested with a mask.
        m_createReportAction->setEnabled(supervisor && (m_serverFeatures & LINKORA::FEATURE_CCREPORT));
        btnSVP->setEnabled(supervisor);
        btnSVP->setVisible(supervisor);
        btnSVP->setToolTip(supervisor ? tr(tipSvp) : tr(tipSvpNone));
    } else {
        lblQueueStatus->hide();
        lblLedQueueStatus->hide();
        hideButton(btnSVP);
    }
    // From here on the service buttons are put back to their "off" look, so that nothing of the
    // previous session, perhaps another user's, shows before the server reports the real state.
    hideButton(btnPauseAll);
    m_pauseAllAction->setEnabled(false);

    btnDualRingToggle->setToolTip(tr(tipForkNone));
    btnDualRingToggle->setAccessibleDescription(tr(tipForkNone));
    btnDualRingToggle->setIcon(icon(":/images/dualRingRed.png"));
    hideButton(btnDualRingToggle);
    m_forkMobileAvailable = false;
    m_forkMobileEnabled = false;
    hideButton(btnDnd);
    btnDnd->setIcon(icon(":/images/dnd_off_btn.png"));
    btnDnd->setToolTip(tr(tipDndOff));
    btnDnd->setAccessibleDescription(tr(tipDndOff));
    btnRedirect->setEnabled(true);
    btnRedirect->show();
    // A login to the server does not register the phone account, so in softphone mode the window
    // starts as not registered. In the other modes dialling is enabled at once.
    if (m_appMode == ZSETTINGS::AppModeSoftphone) {
        onSipAccountNotRegistered();
    } else {
        btnStartAudioCall->setEnabled(true);
        edtCallerNumber->setEnabled(true);
        for (QPushButton *button : {btnMail, btnConference}) {
            button->setEnabled(true);
            button->show();
        }
    }
    const bool sms = m_serverFeatures & LINKORA::FEATURE_SMS;
    btnSendSMS->setEnabled(sms);
    btnSendSMS->setVisible(sms);
    btnSendSMS->setToolTip(sms ? tr(tipSms) : tr(tipSmsNone));
    setWindowTitle(m_guiModeString);
    wdgPicture->setConnected(true);
    wdgPicture->setText(m_userFirstName.left(1));
    wdgPicture->update();
    lblStatusText->setText(tr(statusConnected));
    showPixmap(lblLedStatus, icon(":/images/led_green.png"));
    lblQueueStatus->setText(tr(statusQueuesUnknown));
    showPixmap(lblLedQueueStatus, icon(ledGray));
    m_connectAction->setEnabled(false);
    m_disconnectAction->setEnabled(true);
    cdrStckWidget->setCurrentWidget(pageCdrNoResults);
    const bool editContacts = m_serverFeatures & LINKORA::FEATURE_EDIT_PRIVATE_CONTACTS;
    btnAddContact->setVisible(editContacts);
    // Set before the requests below, because refreshIdentities() returns at once while it is false
    // and the first list would not be asked for.
    m_loggedIn = true;
    m_identitiesSinceLogin = false;
    m_settingsDialog->setCtiConnected(true);

    const ZctiConfig config = m_settingsDialog->getConfig();
    refreshIdentities();
    // The server's features choose which of two configured periods applies; either goes through
    // refreshMillis(), so it is at least ten seconds.
    m_identitiesTimer->start(refreshMillis((m_serverFeatures & LINKORA::FEATURE_PUSH_DTMF_TOS_CODECS)
                                               ? config.identitiesRefreshTimeoutSecs
                                               : config.codecOrderRefreshTimeoutSecs));
    m_zctic->getFavoriteList();
    lblContactsUpdating->setText(tr(contactsImporting));
    // Needs all three: a mode other than CTI only, a library built with Outlook support, and the
    // user's own setting.
    m_zctic->enableOutlookSupport(m_appMode != ZSETTINGS::AppModeCtiOnly && m_zctic->hasOutlookSupportBuilt()
                                      && m_settingsDialog->isOutlookImportRequested(),
                                  config.excludedOutlookFolders);
    refreshContactsList();
    m_contactsTimer->start(refreshMillis(config.contactsRefreshTimeoutSecs));
    btnAddContact->setEnabled(editContacts);
    btnAddContact->show();
    btnAddContact->setToolTip(editContacts ? tr(tipAddContact)
                                           : tr(tipAddContactNone).arg(QString::fromLatin1(pbxName)));
    onCdrFilterChanged(m_settingsDialog->getCdrFilterValue());
    // The first round is asked for by hand, since the timer started next fires only after a full
    // period.
    refreshPeriodicData();
    m_periodicDataTimer->start(refreshMillis(config.cdrRefreshTimeoutSecs));

    // The server session is up in any mode, but a softphone still lacks its registration, so the
    // tray shows it as unregistered and not as ready.
    const bool phone = m_appMode == ZSETTINGS::AppModeSoftphone;
    if (m_trayIcon)
        m_trayIcon->setToolTip(tr(phone ? tipPhoneUnregistered : tipConnected).arg(m_guiModeString));
    setIcon(icon(phone ? trayUnregistered : trayRegistered), true);
    showTrayMessage(tr(connectedNotice).arg(QString::fromLatin1(pbxName), m_guiModeString),
                    QSystemTrayIcon::Information,
                    4000);
    loadZctiAccount();
    m_volumesVisible = m_settingsDialog->isVolumesFrameVisible();
    updateVolumesVisibility();
    chatPanel->enableChatWindows(true);
    edtCallerNumber->setFocus(Qt::TabFocusReason);
    update();
}

// Only sends the request. The list comes back later through sigIdentitiesChanged, to
// onIdentitiesReceived().
void ZPGui::refreshIdentities()
{
    if (!m_zctic || !m_loggedIn)
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigRefreshIdentities << logRefreshIdentities << TRWL::endl;
    m_zctic->getIdentities();
}

// Call list and voicemail are refreshed together, so the period set for the call list at login
// also decides how often the voicemail is asked for.
void ZPGui::refreshPeriodicData()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigRefreshPeriodic << logPeriodicData << TRWL::endl;
    refreshCdr(false);
    refreshVoicemailStatus();
}

// Asks for the logout and changes no session state itself: m_loggedIn stays true and the window
// stays filled until the library reports the end and disconnectedFromZ() runs.
void ZPGui::disconnectFromZ()
{
    if (!isCtiConnected())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigDisconnectFrom << logDisconnectRequested << TRWL::endl;
    // Done before the logout, as pausing the queues needs the session. It is skipped when some
    // queue is already paused, which leaves the user's own choice of paused queues as it is.
    if (m_settingsDialog && m_settingsDialog->isPauseOnLogoffRequired()
        && (m_ccRole == LINKORA::CC_ROLE_OPERATOR || m_ccRole == LINKORA::CC_ROLE_SUPERVISOR) && !m_someQueuesPaused)
        pauseAllQueues(true, QString::fromLatin1(pauseOnLogoff));
    m_zctic->logout();
    if (m_trayIcon)
        if (m_trayIcon)
            m_trayIcon->setToolTip(tr(tipDisconnecting).arg(m_guiModeString));
    if (logger)
        *logger << TRWL::PRIO_INFO << sigDisconnectFrom << logDisconnecting << TRWL::endl;
}

// Runs both when a session ends and when an attempt to connect fails, so it may find nothing to
// undo, and it may run many times in a row during a long outage. The order of its steps counts:
// several read state that a later one clears.
void ZPGui::disconnectedFromZ(QString reason)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigOnDisconnected << logDisconnectedReason << reason << TRWL::endl;
    stackedContacts->setCurrentWidget(pageContacts);
    if (m_settingsDialog)
        m_settingsDialog->setCtiConnected(false);
    m_missedCallsWaiting.clear();
    // The program is about to restart, so there is no message to the user, no teardown and no new
    // attempt.
    if (m_restartRequested)
        return;
    // Kept for the messages further down, which tell a lost session from one that never came up.
    const bool wasLoggedIn = m_loggedIn;
    m_forkMobileNumber.clear();
    setWindowTitle(tr(titleDisconnected).arg(ZSETTINGS::getLongApplicationName()));
    lblAccountInfo->clear();
    // Their requests need a session; connectedToZ() starts them again with fresh periods.
    for (QTimer *timer : {m_periodicDataTimer, m_contactsTimer, m_identitiesTimer})
        timer->stop();
    if (wdgPicture->isConnected()) {
        wdgPicture->setConnected(false);
        wdgPicture->update();
    }
    btnAddContact->hide();
    btnAddContact->setEnabled(false);
    // An empty list goes the same way as one from the server, so the voicemail display is reset by
    // the code that fills it.
    onVoicemailMsgListReceived(VoicemailMessageList());
    lblStatusText->setText(tr(statusNotConnected));
    showPixmap(lblLedStatus, icon(ledGray));
    lblQueueStatus->setText(tr(statusQueuesUnknown));
    showPixmap(lblLedQueueStatus, icon(ledGray));
    m_connectAction->setEnabled(true);
    for (QAction *action : {m_disconnectAction, m_pauseAllAction, m_createReportAction})
        action->setEnabled(false);
    edtCallerNumber->setEnabled(false);
    btnStartAudioCall->setEnabled(false);
    m_ccRole = 0;
    m_qCallsCountVisible = false;
    updateQCallsCount();
    resetServiceButtons(false);
    m_sipRegistered = false;
    m_accountPromptSuppressed = false;
    if (m_settingsDialog)
        m_settingsDialog->setAccountList(IdentityList());
    // Read only, not greyed out: the history stays readable while the chat is down.
    chatPanel->setChatConnected(false);
    emit sigDisconnected();
    if (m_supervisorPanel) {
        // Its signals are cut first, so closing it calls nothing back in the window. deleteLater()
        // frees it once control is back in the event loop, and the cleared pointer keeps later
        // code from using it before then.
        m_supervisorPanel->disconnect();
        m_supervisorPanel->close();
        m_supervisorPanel->deleteLater();
        m_supervisorPanel = nullptr;
    }
    // Comes before the models are emptied below, while the tables still show what the user
    // arranged.
    saveTablesState();

    // Code before the first " - ", detail after it.
    const int cut = reason.indexOf(QLatin1String(" - "));
    // "AuthFailed - wrong password" gives code "AuthFailed" and detail "wrong password"; the 3
    // skips the separator. Without a separator the whole reason is the code, and a second one
    // stays inside the detail.
    QString code = cut >= 0 ? reason.left(cut) : reason;
    QString detail = cut >= 0 ? reason.mid(cut + 3) : QString();
    // The reasons after which trying again by itself makes no sense; any other reason leads to a
    // retry. The detail here is used only when the server sent none, and a logout the user asked
    // for is not announced.
    const struct {
        const char *code;
        const char *detail;
        bool tellUser;
    } finalCodes[] = {{"UserRequest", nullptr, false},
                      {"UpgradeNeeded", detailUpgrade, true},
                      {"AuthFailed", detailAuth, true},
                      {"Host not found", detailHost, true},
                      {"Permission denied", detailPermission, true},
                      {"WrongConfig", nullptr, true}};
    bool retry = true;
    bool tellUser = true;
    for (const auto &row : finalCodes) {
        if (code != QLatin1String(row.code))
            continue;
        retry = false;
        tellUser = row.tellUser;
        if (detail.isEmpty() && row.detail)
            detail = tr(row.detail);
        break;
    }
    // Remembered after the table was searched, since the code is then replaced for the log and
    // could no longer be recognised.
    const bool wrongConfig = code == QLatin1String("WrongConfig");
    if (wrongConfig)
        code = QStringLiteral("Unknown");
    // This code is final in the table above, so no retry with the refused password follows; the
    // user gets the credentials to edit instead.
    if (code == QLatin1String("AuthFailed")) {
        m_prompt->inform(nullptr, tr(authTitle), tr(authText));
        if (m_settingsDialog)
            m_prompt->editCredentials(m_settingsDialog);
    }
    // Two forms of one reason: this one keeps the codes for the log, the next is in the user's
    // language.
    const QString shown = detail.isEmpty() ? reason : code + QStringLiteral(" - ") + detail;
    // Code and detail are looked up separately, as either can be a known text while the other is
    // the server's own and passes unchanged.
    const QString told = detail.isEmpty()
        ? userReasonText(reason)
        : (wrongConfig ? tr(reasonWrongConfig) : userReasonText(code)) + QStringLiteral(" - ") + userReasonText(detail);
    const QString pbx = QString::fromLatin1(pbxName);
    // A failed retry is only logged, otherwise a long outage would bring a tray message every few
    // seconds. The loss of a live session is announced once, as closed. What remains, a first
    // attempt that failed or a final reason, is told as "cannot connect" unless the user asked for
    // the logout.
    if (retry && m_connecting) {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigOnDisconnected << logReconnectFailed << logWasConnected << int(wasLoggedIn)
                    << logReason << shown << TRWL::endl;
    } else if (retry && wasLoggedIn) {
        showTrayMessage(tr(noticeClosed).arg(pbx, told), QSystemTrayIcon::Warning, 4000);
    } else if (tellUser) {
        showTrayMessage(tr(noticeCannotConnect).arg(pbx, told), QSystemTrayIcon::Warning, 4000);
    }

    // The conversations stay through the outage, the open one and the unread
    // markers with them; the chat's return brings what came meanwhile and the
    // contacts' presence, unknown till then.
    if (!m_chatStoredShown && !isChatStoreLoading() && m_chatStore)
        getChatHistoryDB();
    // Goes by the keys of extenDetailsMap, so it has to run before the map is cleared further
    // down.
    for (auto it = extenDetailsMap.cbegin(); it != extenDetailsMap.cend(); ++it)
        chatPanel->setRemotePresence(it.key(), LINKORA::PRESENCE_OFFLINE, QString());
    if (retry) {
        // Softphone calls go on through an outage.
        if (!m_zpEngine) {
            resetPhoneApi();
            removeAllLines();
        }
    } else {
        // A final reason ends everything: calls are hung up, even those of the softphone engine,
        // and the contacts are emptied. During an outage with retries they stay on screen until
        // the next login refreshes them.
        hangupAllCalls(false);
        chatPanel->closeAllDetachedWindows();
        const int queueTab = tabContactsWidget->indexOf(queueTabWidget);
        // The queue tab may not be there, and indexOf() then gives -1.
        if (queueTab >= 0) {
            tabContactsWidget->removeTab(queueTab);
            const int barWidth = tabContactsWidget->tabBar()->sizeHint().width();
            if (tabContactsWidget->minimumWidth() < barWidth)
                tabContactsWidget->setMinimumWidth(barWidth);
        }
        m_pauseAllAction->setEnabled(false);
        clearDirectoryModels();
        m_contactsBuiltFrom.clear();
    }
    cancelExtenListBuild();
    extenDetailsMap.clear();
    if (m_trayIcon)
        m_trayIcon->setToolTip(tr(tipDisconnected).arg(m_guiModeString));
    setIcon(icon(trayDisconnected), true);
    // Cleared this late on purpose of order: until here isCtiConnected() still answers yes for a
    // session that was up, also to code called by the steps above.
    m_loggedIn = false;
    queuesMap.clear();
    m_queueMemberships.clear();
    queuesGui->clear();
    // Comes after the queues are emptied, so the pause state is worked out with no queue left over
    // from the old session.
    checkGlobalPauseState();
    // Waits between 5000 and 7999 ms, as bounded(3000) gives 0 to 2999. The random part keeps many
    // clients from logging in at the same moment after a server restart.
    if (retry)
        m_reconnectTimer->start(5000 + int(QRandomGenerator::global()->bounded(3000)));
    else
        m_reconnectTimer->stop();
    // Read above to choose the message, so it is cleared only at the end; the next reconnectToZ()
    // sets it again.
    m_connecting = false;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigOnDisconnected << logExiting << TRWL::endl;
}
