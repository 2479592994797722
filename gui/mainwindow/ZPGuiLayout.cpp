/*
 * Builds the main window in three steps: the form, then the state of its controls, then its
 * connections. The order matters, because setupUi creates the widgets that the second step fills,
 * and the second step creates the icons, actions, tray icon and redirect dialog before the third
 * relies on them. The settings dialog is read throughout the last two steps and has to exist
 * beforehand, as do the timers. Connections go through wire, which logs a failure and lets the
 * setup continue. Initial values are mostly set before the matching signal is connected, so that
 * filling a field does not start the work meant for a user's change.
 */
#include "ZPGui.h"

#include "DlgContactEdit.h"
#include "DlgRedirect.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QMovie>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>

using namespace ZPGuiTexts;

// SIGNAL and SLOT strings are matched only at run time, so a misspelt name or a changed parameter
// list still compiles. The failed connection then shows up as an error in the log and as a false
// result, which the setup code here does not act on.
bool ZPGui::wire(const QObject *sender,
                 const char *signal,
                 const QObject *receiver,
                 const char *method,
                 Qt::ConnectionType type)
{
    if (QObject::connect(sender, signal, receiver, method, type))
        return true;
    // Qt has said why on its warning channel; the log keeps which one.
    if (logger)
        *logger << TRWL::PRIO_ERROR << sigWire << logConnectFailed << (sender ? sender->objectName() : QString())
                << signal << method << TRWL::endl;
    return false;
}

// Keep this order: each step uses objects made by the one before it.
void ZPGui::setupGuiLayout()
{
    setupGuiForm();
    setupGuiControls();
    setupGuiWiring();
}

void ZPGui::setupGuiForm()
{
    // The window's flags are set by the constructor, before any child exists.
    // 1-3: form, background, profile picture.
    m_backgroundFitDeferred = true;
    setupUi(this);
    addMenuMnemonics();
}

void ZPGui::setupGuiControls()
{
    reloadBackgroundImage();
    wdgPicture->setRingVisible(false);
    wdgPicture->setBadgeVisible(false);
    wdgPicture->setText(QStringLiteral("?"));
    wdgPicture->update();

    // 4-5: presence, labels and fields.
    qRegisterMetaType<LINKORA::ChatPresence>("LINKORA::ChatPresence");
    wire(wdgPicture,
         SIGNAL(sigPresenceChanged(LINKORA::ChatPresence, QString)),
         this,
         SLOT(setPresence(LINKORA::ChatPresence, QString)));
    // They show names and numbers from the PBX.
    for (QLabel *label : {static_cast<QLabel *>(lblConnectedName), lblAccountInfo, lblNum, lblCompany, lblEmpty}) {
        // Plain text keeps Qt from reading markup in a name: <b>Anna</b> is shown with its tags as
        // typed.
        label->setTextFormat(Qt::PlainText);
        label->clear();
    }
    // On a short window the profile block gets less than it asks for: the
    // blank rows above and below give way first, so that the name and the
    // number keep a text line each and never run into one another.
    for (QLabel *blank : {lblEmpty, lblCompany})
        blank->setMinimumHeight(1);
    edtCallerNumber->setTextMargins(5, 0, 0, 0);
    edtCallerNumber->clear();
    for (CustomSearchLineEdit *search : {txtExtSearch, txtContactsSearch, txtCdrSearch})
        search->clear();

    // 6: line buttons and title. The mode comes first: a title naming the
    // wrong mode would stand until the login replaced it.
    for (QPushButton *button : {btnLine1, btnLine2, btnLine3, btnLine4})
        wire(button, SIGNAL(clicked()), this, SLOT(onLineButtonClicked()));
    // Queued, so the slot runs from the event loop after the code that switched the page has
    // returned.
    wire(vLineLayout, SIGNAL(currentChanged(int)), this, SLOT(onLineStatusChanged()), Qt::QueuedConnection);
    updateLinesButtonStatus();
    m_appMode = m_settingsDialog->getSelectedAppMode();
    updateStrings();

    // 7-8.
    m_settingsDialog->getAudioVolumes(m_inputVolume, m_outputVolume);

    // 9: the redirect dialog, made once.
    m_redirectDialog = new DlgRedirect(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    m_redirectDialog->setupUi();
    // setupUi has to come first, as it creates edtTxt. The validator is a child of that field and
    // is freed with it.
    m_redirectDialog->edtTxt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(redirectValidator)),
                                        m_redirectDialog->edtTxt));
    // Losing the connection or leaving the application dismisses the dialog if it is open, with
    // the same outcome as a cancel.
    wire(this, SIGNAL(sigDisconnected()), m_redirectDialog, SLOT(reject()));
    wire(this, SIGNAL(sigAboutToExit()), m_redirectDialog, SLOT(reject()));

    // 10-16.
    createIcons();
    createActions();
    createTrayIcon();
    createShortcuts();
    // notifyCallToOperator and its counterpart only add and subtract one, so the counters need
    // this start at zero before the first call is processed.
    m_ringingReturnCalls = 0;
    m_ringingQueueCalls = 0;
    m_ringingExternalCalls = 0;
    m_ringingLocalCalls = 0;
    queuesCountFrame->hide();
    m_qCallsCountVisible = false;
    m_actionsShowQCallsCount->setEnabled(false);
    m_keypadVisible = m_settingsDialog->isKeyPadVisible();
    updateKeypadVisibility();
    // The stored setting goes to the flag, the menu check mark and the frame together, so that the
    // three agree from the start.
    m_funcButtonsVisible = m_settingsDialog->isFuncButtonsFrameVisible();
    m_actionsShowFunctions->setChecked(m_funcButtonsVisible);
    buttonsFrame->setVisible(m_funcButtonsVisible);
    m_volumesVisible = false;
    updateVolumesVisibility();
    btnAddContact->hide();
    btnAddContact->setEnabled(false);
}

void ZPGui::setupGuiWiring()
{
    // 17-19: view, row height, centred.
    if (m_settingsDialog->isSlimMode())
        onSlimModeSelected();
    else
        onExtendedModeSelected();
    m_tableRowHeight = 32;
    // Without a screen there is no primary screen, and the window stays where it is.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // The offset is half the frame. For an area of 1920 by 1040 at the origin the centre is
        // (959, 519); a frame of 400 by 700 gives offsets of 199 and 349, so the window goes to
        // (760, 170), with equal gaps on opposite sides.
        move(area.center() - QPoint((frame.right() - frame.left()) / 2, (frame.bottom() - frame.top()) / 2));
    }
    fitToScreen();

    // 20-23: status line, icons, contact editor, service buttons, dial pad.
    lblStatusText->setText(tr(statusNotConnected));
    lblLedStatus->setPixmap(icon(ledGray).pixmap(18, 18));
    lblQueueStatus->setText(tr(statusQueuesUnknown));
    lblLedQueueStatus->setPixmap(icon(ledGray).pixmap(18, 18));
    m_trayIcon->setToolTip(ZSETTINGS::getLongApplicationName());
    setIcon(icon(appIcon), true);
    // Unlike the redirect dialog, this one is a child of the window and is deleted with it.
    m_contactEditDialog = new DlgContactEdit(this);
    wire(this, SIGNAL(sigDisconnected()), m_contactEditDialog, SLOT(reject()));
    wire(this, SIGNAL(sigAboutToExit()), m_contactEditDialog, SLOT(reject()));
    pbMos->hide();
    lblUpdating->setMovie(m_loaderMovie);
    btnAddContact->hide();
    resetServiceButtons(false);
    const QList<QPushButton *> keypad{bt0, bt1, bt2, bt3, bt4, bt5, bt6, bt7, bt8, bt9, btAst, btPound};
    for (QPushButton *key : keypad)
        key->setToolTip(QString());

    // 24: dial pad, number field and function buttons.
    for (QPushButton *key : keypad)
        wire(key, SIGNAL(clicked()), this, SLOT(onNumPadClicked()));
    wire(edtCallerNumber, SIGNAL(sigEnter()), this, SLOT(phoneTxtEnterKeyClicked()));
    wire(edtCallerNumber, SIGNAL(sigClear()), this, SLOT(clearClicked()));
    wire(edtCallerNumber, SIGNAL(sigDigitClicked(QString, QString)), this, SLOT(digitClicked(QString, QString)));
    wire(edtCallerNumber, SIGNAL(sigShortcutRequested(QString)), this, SLOT(onShortcutRequested(QString)));
    wire(edtCallerNumber, SIGNAL(sigShowCompleter()), this, SLOT(onShowCompleterRequested()));
    // The call button and the Enter key in the number field lead to the same slot, so both start a
    // call in the same way.
    wire(btnStartAudioCall, SIGNAL(clicked()), this, SLOT(phoneTxtEnterKeyClicked()));
    wire(btnDnd, SIGNAL(clicked()), this, SLOT(toggleDnd()));
    wire(btnRedirect, SIGNAL(clicked()), this, SLOT(toggleUfwd()));
    wire(btnMail, SIGNAL(clicked()), this, SLOT(requestVoiceMail()));
    wire(btnConference, SIGNAL(clicked()), this, SLOT(requestConference()));
    wire(btnDualRingToggle, SIGNAL(clicked()), this, SLOT(toggleForkMobile()));
    wire(btnSendSMS, SIGNAL(clicked()), this, SLOT(onSmsSendRequest()));

    // 25: timers.
    wire(m_tabAnimTimer, SIGNAL(timeout()), this, SLOT(updateTabAnimIcon()));
    wire(m_cdrDateTimer, SIGNAL(timeout()), this, SLOT(onUpdateCdrCurrentDate()));
    wire(m_contactSearchTimer, SIGNAL(timeout()), this, SLOT(triggerContactSearch()));
    wire(m_extSearchTimer, SIGNAL(timeout()), this, SLOT(triggerExtSearch()));
    wire(m_cdrSearchTimer, SIGNAL(timeout()), this, SLOT(triggerCdrSearch()));
    wire(m_reconnectTimer, SIGNAL(timeout()), this, SLOT(reconnectToZ()));
    wire(m_periodicDataTimer, SIGNAL(timeout()), this, SLOT(refreshPeriodicData()));
    wire(m_identitiesTimer, SIGNAL(timeout()), this, SLOT(refreshIdentities()));
    wire(m_contactsTimer, SIGNAL(timeout()), this, SLOT(refreshContactsList()));

    // 26: panel buttons, tabs, trees and search fields.
    wire(btnSVP, SIGNAL(clicked()), this, SLOT(onSupervisorPanelTrigger()));
    wire(btnPauseAll, SIGNAL(clicked()), this, SLOT(togglePauseQs()));
    wire(tabContactsWidget, SIGNAL(currentChanged(int)), this, SLOT(onCurrentTabChanged(int)));
    for (CustomTreeView *tree : {tvFavourites, tvExtensions}) {
        // With this policy Qt emits customContextMenuRequested on a right click, which the
        // connection to ext_cxtMenu depends on; under the default policy the signal would not
        // come.
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        wire(tree, SIGNAL(clicked(QModelIndex)), this, SLOT(onClickedOnExtenTable(QModelIndex)));
        wire(tree, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(onDblClickedOnContactsTable(QModelIndex)));
        wire(tree, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(ext_cxtMenu(QPoint)));
        wire(tree, SIGNAL(sigEnterPressed(QModelIndex)), this, SLOT(onDblClickedOnContactsTable(QModelIndex)));
    }
    // Cleared before textChanged is connected, so that emptying the field does not set off a
    // search. The contact and call-history fields below follow the same order.
    txtExtSearch->clear();
    wire(txtExtSearch, SIGNAL(textChanged(QString)), this, SLOT(updateExtSearchResults(QString)));
    wire(txtExtSearch, SIGNAL(sigDownArrowClicked()), this, SLOT(setFocusOnTable()));
    wire(txtExtSearch, SIGNAL(sigShortcutRequested(QString)), this, SLOT(onShortcutRequested(QString)));
    tvContacts->setContextMenuPolicy(Qt::CustomContextMenu);
    wire(tvContacts, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(onDblClickedOnContactsTable(QModelIndex)));
    wire(tvContacts, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(cont_cxtMenu(QPoint)));
    wire(tvContacts, SIGNAL(sigEnterPressed(QModelIndex)), this, SLOT(onDblClickedOnContactsTable(QModelIndex)));
    txtContactsSearch->clear();
    wire(txtContactsSearch, SIGNAL(textChanged(QString)), this, SLOT(updateSearchResults(QString)));
    wire(txtContactsSearch, SIGNAL(sigDownArrowClicked()), this, SLOT(setFocusOnTable()));
    wire(txtContactsSearch, SIGNAL(sigShortcutRequested(QString)), this, SLOT(onShortcutRequested(QString)));
    wire(btnAddContact, SIGNAL(clicked()), this, SLOT(onAddNewContactRequested()));
    tvCdr->setContextMenuPolicy(Qt::CustomContextMenu);
    wire(tvCdr, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(onDblClickedOnCdrTable(QModelIndex)));
    wire(tvCdr, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(cdr_cxtMenu(QPoint)));
    wire(tvCdr, SIGNAL(sigEnterPressed(QModelIndex)), this, SLOT(onDblClickedOnCdrTable(QModelIndex)));
    txtCdrSearch->clear();
    wire(txtCdrSearch, SIGNAL(textChanged(QString)), this, SLOT(updateCdrSearchResults(QString)));
    wire(txtCdrSearch, SIGNAL(sigDownArrowClicked()), this, SLOT(setFocusOnTable()));
    wire(txtCdrSearch, SIGNAL(sigShortcutRequested(QString)), this, SLOT(onShortcutRequested(QString)));

    // 27: call-history dates.
    onUpdateCdrCurrentDate();
    // Each date limits the other, so the range cannot be turned round: with the end on the 10th,
    // the start cannot be moved past the 10th.
    cdrDateFrom->setMaximumDate(cdrDateTo->date());
    cdrDateTo->setMinimumDate(cdrDateFrom->date());
    wire(cdrDateFrom, SIGNAL(dateChanged(QDate)), this, SLOT(onDateFilterChanged()));
    wire(cdrDateTo, SIGNAL(dateChanged(QDate)), this, SLOT(onDateFilterChanged()));

    // 28: the queues tab comes back with queue data.
    const int queueTab = tabContactsWidget->indexOf(queueTabWidget);
    if (queueTab >= 0)
        tabContactsWidget->removeTab(queueTab);

    // 29: queues, chat, volumes, settings, line closing, tray.
    wire(queuesGui, SIGNAL(sigTransferToOperator(QString)), this, SLOT(attendedTransferCall(QString)));
    wire(queuesGui, SIGNAL(sigUTransferToOperator(QString)), this, SLOT(unattendedTransferCall(QString)));
    wire(queuesGui, SIGNAL(sigClosed()), this, SLOT(queueTrigger()));
    // Goes from the scroll area straight to the queue panel; the window has no part in it.
    wire(qscrollArea, SIGNAL(sigQueueScrollBarResized(QSize)), queuesGui, SLOT(adjustLayout(QSize)));
    wire(queuesGui, SIGNAL(sigQueuesCountChanged(int)), this, SLOT(onQueuesCountChanged(int)));
    wire(queuesGui,
         SIGNAL(sigSetOperatorsPaused(bool, QStringList, QString)),
         this,
         SLOT(onQueuePauseStatusUpdateRequest(bool, QStringList, QString)));
    wire(chatPanel,
         SIGNAL(sigSendingMessage(QString, QString, QString)),
         this,
         SLOT(sendChatMessage(QString, QString, QString)));
    wire(chatPanel,
         SIGNAL(sigChatOpenConversation(QString, QString)),
         this,
         SLOT(sendChatOpenConversation(QString, QString)));
    wire(chatPanel,
         SIGNAL(sigChatCloseConversation(QString, QString)),
         this,
         SLOT(sendChatCloseConversation(QString, QString)));
    wire(chatPanel,
         SIGNAL(sigSendIsComposing(QString, QString, bool)),
         this,
         SLOT(sendChatIsComposing(QString, QString, bool)));
    wire(chatPanel,
         SIGNAL(sigChatMessageDisplayed(QString, QString)),
         this,
         SLOT(sendChatMessageDisplayed(QString, QString)));
    wire(chatPanel, SIGNAL(sigUnreadChatMessageCountChanged(int)), this, SLOT(updateUnreadChatMessageCount(int)));
    wire(btnInputAudio, SIGNAL(clicked()), this, SLOT(toggleMuteInputAudio()));
    wire(btnOutputAudio, SIGNAL(clicked()), this, SLOT(toggleMuteOutputAudio()));
    wire(hsldInputAudio, SIGNAL(valueChanged(int)), this, SLOT(setInputAudioValue(int)));
    wire(hsldOutputAudio, SIGNAL(valueChanged(int)), this, SLOT(setOutputAudioValue(int)));

    // Most connections from the settings dialog are queued, so the slot starts only after the
    // dialog's emitting code has returned. That matters for slots that quit the application, open
    // prompts or change the language while the dialog may still be working.
    wire(m_settingsDialog, SIGNAL(sigRestartRequested(bool)), this, SLOT(quitApplication(bool)), Qt::QueuedConnection);
    // Brings a changed account choice to onSelectedAccountChanged, which hands it to the phone API
    // or the engine. onIdentitiesReceived counts on this route after a confirmed prompt.
    wire(m_settingsDialog,
         SIGNAL(sigSipSettingsChanged()),
         this,
         SLOT(onSelectedAccountChanged()),
         Qt::QueuedConnection);
    wire(m_settingsDialog, SIGNAL(sigZctiServicesChanged()), this, SLOT(onZctiServicesChanged()), Qt::QueuedConnection);
    wire(m_settingsDialog,
         SIGNAL(sigUpdatesSettingsChanged()),
         this,
         SLOT(startCheckUpdatesTimer()),
         Qt::QueuedConnection);
    wire(m_settingsDialog, SIGNAL(sigCdrSettingsChanged()), this, SLOT(onCdrSettingsChanged()), Qt::QueuedConnection);
    wire(m_settingsDialog,
         SIGNAL(sigGuiLanguageChanged(int)),
         this,
         SLOT(onLanguageChangeRequested(int)),
         Qt::QueuedConnection);
    wire(m_settingsDialog, SIGNAL(sigAudioDeviceChanged()), this, SLOT(onAudioDevicesChange()), Qt::QueuedConnection);
    wire(m_settingsDialog, SIGNAL(sigChangeThresholds()), this, SLOT(onSvpThresholdsChanged()));
    wire(this, SIGNAL(sigClosingActiveLineWidget(qint64)), this, SLOT(onActiveLineClosing(qlonglong)));
    wire(m_trayIcon,
         SIGNAL(activated(QSystemTrayIcon::ActivationReason)),
         this,
         SLOT(trayIconActivated(QSystemTrayIcon::ActivationReason)));
    wire(m_trayIcon, SIGNAL(messageClicked()), this, SLOT(onSystemTrayMessageClicked()));

    // 30-36.
    wire(m_checkUpdatesTimer, SIGNAL(timeout()), this, SLOT(checkUpdates()));
    stackedContacts->setCurrentWidget(pageContacts);
    // With the window hidden in the tray, closing some other last window would otherwise end the
    // application. Quitting therefore has to be requested explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    // Taken after the view has been chosen and fitted to the screen, so these are the sizes really
    // in use.
    m_normalHeight = height();
    m_normalWidth = width();
    // Keeps the tab bar from being squeezed below the width it asks for. It is measured after the
    // queues tab was removed, so that tab is not included; a larger minimum already set is kept.
    const int tabBarWidth = tabContactsWidget->tabBar()->sizeHint().width();
    if (tabContactsWidget->minimumWidth() < tabBarWidth)
        tabContactsWidget->setMinimumWidth(tabBarWidth);
    // Deferred because the tray icon is made visible only below: the window should not vanish
    // before there is an icon to bring it back.
    if (m_settingsDialog->isStartMinimizedSet())
        defer(1000, [this] {
            moveToTray();
        });
    m_trayIcon->setVisible(true);
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSetupGuiLayout << logGuiSetupCompleted << TRWL::endl;

    // 38-39.
    for (CustomTreeView *tree : {tvFavourites, tvExtensions, tvContacts, tvCdr})
        tree->setAnimated(false);
    // With no notification pending, the tab animation is stopped and the current icon set again,
    // so that no animation frame is left standing.
    if (m_notificationFlags == 0) {
        m_tabAnimTimer->stop();
        setIcon(m_currentIcon, true);
    }
    updateCdrIcon();
    updateChatIcon();
    // Done last, so that nothing above takes the focus away again and a number can be typed at
    // once.
    edtCallerNumber->setFocus(Qt::OtherFocusReason);
}
