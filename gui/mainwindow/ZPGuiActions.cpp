/*
 * Sets up the main window's pictures, commands, keys, titles and language. Pictures go through
 * icon(), which fills a cache on demand, and createIcons empties that cache. createActions makes
 * the QAction objects that createTrayIcon then puts into the tray menu, so it has to run first.
 * createShortcuts turns a fixed table into shortcut objects kept by key text, and
 * onShortcutRequested finds them again by that text. The application mode decides both which
 * shortcuts are connected and which title the window gets, so m_appMode must be set before either
 * is worked out.
 */
#include "ZPGui.h"

#include "QtTextTranslator.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "customShortcut.h"

#include <QtCore/QTranslator>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSystemTrayIcon>

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace ZPGuiTexts;

namespace
{
// The window's pictures; one, dualRingRed, stands for two states of the fork-to-mobile button.
constexpr const char *iconSet[] = {
    ":/images/zeltronaCTI.png",
    ":/images/zctiDisconnected.png",
    ":/images/zctiDisconnectedIcon.png",
    ":/images/zctiRegistered.png",
    ":/images/zctiUnregisteredIcon.png",
    ":/images/pausa.png",
    ":/images/redirect_on.png",
    ":/images/notifica_chat_tray.png",
    ":/images/dnd_on_btn.png",
    ":/images/no_answer_in.png",
    ":/images/answer_in.png",
    ":/images/no_answer_out.png",
    ":/images/answer_out.png",
    ":/images/no_answer_local_in.png",
    ":/images/answer_local_in.png",
    ":/images/no_answer_local_out.png",
    ":/images/answer_local_out.png",
    ":/images/message_in.png",
    ":/images/contact.png",
    ":/images/sharedContact.png",
    ":/images/outlook.png",
    ":/images/mobilePhone.png",
    ":/images/email.png",
    ":/images/fixedLine.png",
    ":/images/extenLine.png",
    ":/images/addContactIcon.png",
    ":/images/favouriteSelected.png",
    ":/images/favouriteUnselected.png",
    ":/images/updateContact.png",
    ":/images/zctiReady.png",
    ":/images/zctiAway.png",
    ":/images/zctiBusy.png",
    ":/images/zctiUnavailable.png",
    ":/images/zctiOffline.png",
    ":/images/led_gray.png",
    ":/images/led_red.png",
    ":/images/led_green.png",
    ":/images/led_yellow.png",
    ":/images/led_orange.png",
    ":/images/dnd_off_btn.png",
    ":/images/redirect_on_btn.png",
    ":/images/redirect_off.png",
    ":/images/dualRingRed.png",
    ":/images/dualRingGreen.png",
    ":/images/mailIn.png",
    ":/images/mailEmpty.png",
    ":/images/conference.png",
    ":/images/pausa_icon.png",
    ":/images/play_icon.png",
    ":/images/InputAudio.png",
    ":/images/InputAudioOff.png",
    ":/images/OutputAudio.png",
    ":/images/OutputAudioOff.png",
    ":/images/StartAudioCall.png",
    ":/images/HangupActiveCall.png",
    ":/images/TransferActiveCall.png",
    ":/images/UnattendedTransferActiveCall.png",
    ":/images/booking.png",
    ":/images/cancelbooking.png",
    ":/images/callPickup.png",
    ":/images/callPickupCond.png",
    ":/images/chatBig.png",
    ":/images/cancel.png",
    ":/images/MissedCall.png",
    ":/images/notifica_chat.png",
    ":/images/queues.png",
    ":/images/cdr_filter_on.png",
    ":/images/cdr_filter_off.png",
};

// One key and what it starts. The slot is the text that SLOT() makes, which Qt looks up only when
// connecting, so a renamed or misspelled slot still compiles and fails at run time.
struct ShortcutRow {
    const char *key;
    const char *slot;
    bool callControl; // connected in modes 1 and 2 only
};

// Each key may stand here once, because the shortcuts are later stored by key text and a second
// row would replace the first in that map. F9 to F12 share one slot that takes no argument, so the
// signal itself does not say which of them was pressed.
const ShortcutRow shortcutTable[] = {
    {"F9", SLOT(changeTab()), false},
    {"F10", SLOT(changeTab()), false},
    {"F11", SLOT(changeTab()), false},
    {"F12", SLOT(changeTab()), false},
    {"F6", SLOT(onUTransferShortcut()), true},
    {"Ctrl+F6", SLOT(onUTransferDlgShortcut()), true},
    {"F7", SLOT(onATransferShortcut()), true},
    {"Ctrl+F7", SLOT(onATransferDlgShortcut()), true},
    {"Del", SLOT(requestCancelTransfer()), true},
    {"End", SLOT(hangupActiveCall()), false},
    {"F8", SLOT(setFocusOnMainNumEdit()), false},
    {"F5", SLOT(holdActiveCall()), true},
    {"Ctrl+F5", SLOT(retrieveHoldCall()), true},
};
} // namespace

// Looks in the cache first, then checks the path against iconSet and builds the icon. It is const
// yet adds to m_icons, so asking for a picture can change the cache.
QIcon ZPGui::icon(const char *path) const
{
    const QString name = QString::fromLatin1(path);
    const auto found = m_icons.constFind(name);
    if (found != m_icons.constEnd())
        return *found;
    // Decoded when first asked for: most of the set waits for a call or a
    // menu, and the window's first frame needs only a few.
    const auto inSet = std::find_if(std::begin(iconSet), std::end(iconSet), [path](const char *known) {
        // Compares the characters, not the pointers, so the same path written as a constant in
        // another source file still matches.
        return std::strcmp(known, path) == 0;
    });
    // A path missing from iconSet gives an empty icon and is not cached. A new picture therefore
    // has to be listed there as well as added to the resources.
    if (inSet == std::end(iconSet))
        return QIcon();
    return *m_icons.insert(name, QIcon(name));
}

// Loads no picture itself: it notes the icon and text of three tabs and empties the cache, so that
// the next icon() call for each path builds it again. Icons already handed to widgets keep their
// old picture until they are set anew.
void ZPGui::createIcons()
{
    // The three pages must still be in the tab widget here. For a page that has been taken out,
    // indexOf gives -1, and an empty icon and text would be saved over the good ones.
    m_queueTabIcon = tabContactsWidget->tabIcon(tabContactsWidget->indexOf(queueTabWidget));
    m_queueTabText = tabContactsWidget->tabText(tabContactsWidget->indexOf(queueTabWidget));
    m_chatTabIcon = tabContactsWidget->tabIcon(tabContactsWidget->indexOf(chatTabWidget));
    m_chatTabText = tabContactsWidget->tabText(tabContactsWidget->indexOf(chatTabWidget));
    m_cdrTabIcon = tabContactsWidget->tabIcon(tabContactsWidget->indexOf(cdrTabWidget));
    m_cdrTabText = tabContactsWidget->tabText(tabContactsWidget->indexOf(cdrTabWidget));
    // Read anew from the resources as they are now (a new branding's included).
    m_icons.clear();
}

// Meant to run once per window, since another run would make a second set of actions and add them
// to the menu again. The new actions are children of the window and are deleted with it.
void ZPGui::createActions()
{
    const QString pbx = QString::fromLatin1(pbxName);
    m_connectAction = new QAction(tr(actConnect).arg(pbx), this);
    wire(m_connectAction, SIGNAL(triggered()), this, SLOT(connectToZ()));
    m_disconnectAction = new QAction(tr(actDisconnect).arg(pbx), this);
    // Actions that need a connection or a hidden window start disabled; other code has to enable
    // them when the state changes.
    m_disconnectAction->setEnabled(false);
    wire(m_disconnectAction, SIGNAL(triggered()), this, SLOT(disconnectFromZ()));
    m_minimizeAction = new QAction(tr(actMinimize), this);
    wire(m_minimizeAction, SIGNAL(triggered()), this, SLOT(moveToTray()));
    m_restoreAction = new QAction(tr(actRestore), this);
    m_restoreAction->setEnabled(false);
    wire(m_restoreAction, SIGNAL(triggered()), this, SLOT(backFromTray()));
    m_settingsAction = new QAction(tr(actSettings), this);
    wire(m_settingsAction, SIGNAL(triggered()), this, SLOT(openConfigurationPanel()));
    m_sendLogAction = new QAction(tr(actSendLog), this);
    wire(m_sendLogAction, SIGNAL(triggered()), this, SLOT(sendLogToSupport()));
    m_quitAction = new QAction(tr(actQuit), this);
    m_quitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    wire(m_quitAction, SIGNAL(triggered()), this, SLOT(quitApplication()));
    m_createReportAction = new QAction(tr(actReport), this);
    m_createReportAction->setEnabled(false);
    wire(m_createReportAction, SIGNAL(triggered()), this, SLOT(createCCReport()));
    m_pauseAllAction = new QAction(tr(actPauseAll), this);
    m_pauseAllAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    // Qt flips the check mark before it emits triggered(), so togglePauseQs already sees the new
    // state. Calling setChecked() from code does not emit triggered(), so the mark can be
    // corrected without running the slot.
    m_pauseAllAction->setCheckable(true);
    m_pauseAllAction->setChecked(false);
    m_pauseAllAction->setEnabled(false);
    wire(m_pauseAllAction, SIGNAL(triggered()), this, SLOT(togglePauseQs()));

    // From here on the actions are not created, only given keys and slots, so they must already
    // exist when this method runs.
    m_actionExtendedMode->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    wire(m_actionExtendedMode, SIGNAL(triggered()), this, SLOT(onExtendedModeSelected()));
    m_actionsSlimMode->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    wire(m_actionsSlimMode, SIGNAL(triggered()), this, SLOT(onSlimModeSelected()));
    wire(m_actionsShowKeypad, SIGNAL(triggered()), this, SLOT(onShowKeypadTriggered()));
    wire(m_actionsShowFunctions, SIGNAL(triggered()), this, SLOT(onShowFuncButtonsTriggered()));
    wire(m_actionsShowVolumes, SIGNAL(triggered()), this, SLOT(onShowVolumesTriggered()));
    wire(m_actionsShowQCallsCount, SIGNAL(triggered()), this, SLOT(onShowQCallsCount()));
    // Uses toggled, not triggered, so the slot also runs when code changes the check mark, not
    // just when the user clicks.
    wire(m_alwaysOnTopAction, SIGNAL(toggled(bool)), this, SLOT(onAlwaysOnTopRequested(bool)));
    // Each number in a name is the percentage taken away, while the stored value is the opacity
    // that remains: 20 goes with 0.8, and 80 with 0.2.
    const QList<QPair<QAction *, QVariant>> opacities{{m_Layered_0_Action, QVariant(1)},
                                                      {m_Layered_20_Action, QVariant(0.8)},
                                                      {m_Layered_40_Action, QVariant(0.6)},
                                                      {m_Layered_60_Action, QVariant(0.4)},
                                                      {m_Layered_80_Action, QVariant(0.2)}};
    for (const auto &opacity : opacities) {
        // The five actions share one slot without arguments, so the opacity travels in the
        // action's data.
        opacity.first->setData(opacity.second);
        wire(opacity.first, SIGNAL(triggered()), this, SLOT(onTransparencyChangeRequest()));
    }

    // The menu does not take ownership of the actions. The tray menu shows some of the same
    // objects, so enabling, checking or renaming one of them shows in both places.
    menuImpostazioni->addAction(m_connectAction);
    menuImpostazioni->addAction(m_disconnectAction);
    menuImpostazioni->addSeparator();
    menuImpostazioni->addAction(m_pauseAllAction);
    menuImpostazioni->addAction(m_createReportAction);
    menuImpostazioni->addSeparator();
    menuImpostazioni->addAction(m_settingsAction);
}

// Needs the actions from createActions, and uses icon(), so appIcon must be one of the paths in
// iconSet for the tray to get a picture.
void ZPGui::createTrayIcon()
{
    auto *menu = new QMenu(this);
    menu->addAction(m_connectAction);
    menu->addAction(m_disconnectAction);
    menu->addSeparator();
    menu->addAction(m_pauseAllAction);
    menu->addAction(m_settingsAction);
    menu->addSeparator();
    menu->addAction(m_minimizeAction);
    menu->addAction(m_restoreAction);
    menu->addAction(m_quitAction);
    m_trayIcon = new QSystemTrayIcon();
    // A picture before it shows: a tray icon without one is refused.
    m_trayIcon->setIcon(icon(appIcon));
    // The tray icon does not take ownership of its menu, which is why the menu was given the
    // window as parent.
    m_trayIcon->setContextMenu(menu);
    m_trayIcon->setVisible(true);
}

// Reads the mode once. If m_appMode changes afterwards, the connections made here stay as they
// are.
void ZPGui::createShortcuts()
{
    const bool callControl = m_appMode == ZSETTINGS::AppModeDeskPhone || m_appMode == ZSETTINGS::AppModeSoftphone;
    for (const ShortcutRow &row : shortcutTable) {
        auto *shortcut = new customShortcut(this);
        shortcut->setKey(QKeySequence(QString::fromLatin1(row.key)));
        // The key works whichever window of the application is active, a dialog included.
        shortcut->setContext(Qt::ApplicationShortcut);
        // In other modes a call-control key still gets its shortcut object and its place in the
        // map, but nothing is connected: F5 is then taken and does nothing.
        if (!row.callControl || callControl)
            wire(shortcut, SIGNAL(activated()), this, row.slot);
        // PortableText is the same on every platform and in every language, such as "Ctrl+F6". A
        // look-up must use this form, not the translated native one.
        m_shortcutsMap.insert(shortcut->key().toString(QKeySequence::PortableText), shortcut);
    }
    // Taken after the loop, so that the fields receive the complete list, unconnected keys
    // included.
    const QStringList keys = m_shortcutsMap.keys();
    txtExtSearch->setShortcutsList(keys);
    txtContactsSearch->setShortcutsList(keys);
    txtCdrSearch->setShortcutsList(keys);
    edtCallerNumber->setShortcutsList(keys);
}

// Replays a shortcut from its key text as if the key had been pressed. The signal is emitted from
// the shortcut object, so a slot that asks for sender() gets the same object as with a real press.
// An unknown text gives a null pointer and is ignored.
void ZPGui::onShortcutRequested(QString keyText)
{
    if (customShortcut *shortcut = m_shortcutsMap.value(keyText))
        emit shortcut->activated();
}

void ZPGui::addMenuMnemonics()
{
    // Alt and a title's first letter open its menu; Qt shows no '&', it
    // underlines that letter.
    for (QAction *action : menuBar()->actions()) {
        const QString title = action->text();
        // A title that already holds '&' is left alone, so running this again adds no second one:
        // "File" becomes "&File" and then stays so. Entries without a menu are skipped.
        if (action->menu() && !title.isEmpty() && !title.contains(QLatin1Char('&')))
            action->setText(QLatin1Char('&') + title);
    }
}

void ZPGui::updateStrings()
{
    // The name is set before the title is built, because getGuiModeString reads it back through
    // getLongApplicationName.
    ZSETTINGS::setLongApplicationName(QString());
    m_guiModeString = getGuiModeString(m_appMode);
    setWindowTitle(m_guiModeString);
}

// Puts the application's long name into the pattern for the mode. A mode that is none of the three
// gives an empty string, which updateStrings would then use as the window title.
QString ZPGui::getGuiModeString(int mode)
{
    const char *pattern = mode == ZSETTINGS::AppModeCtiOnly ? modeFree
        : mode == ZSETTINGS::AppModeDeskPhone               ? modePro
        : mode == ZSETTINGS::AppModeSoftphone               ? modePhone
                                                            : nullptr;
    return pattern ? QString::fromLatin1(pattern).arg(ZSETTINGS::getLongApplicationName()) : QString();
}

// Takes 0 for Italian, 1 for English and 2 for Spanish. With 2, Qt's own texts switch to "es",
// then the application's Spanish file is loaded and installed and the settings dialog is redone.
// With 0, only Qt's texts change.
void ZPGui::onLanguageChangeRequested(int language)
{
    if (!m_translator)
        return;
    // Qt's texts follow every choice: the buttons of Qt's dialogs retranslate themselves.
    if (m_qtTranslator) {
        static const char *const qtLanguages[] = {"it", "en", "es"};
        // Removed before loading and put back only on success. After a failed load or a number
        // outside 0 to 2 it stays out, and Qt shows its built-in English texts.
        QApplication::removeTranslator(m_qtTranslator);
        if (language >= 0 && language < 3 && m_qtTranslator->loadLanguage(QLatin1String(qtLanguages[language])))
            QApplication::installTranslator(m_qtTranslator);
    }
    // Italian is the source language: nothing to load, and what was loaded stays until restart.
    const char *file = language == 1 ? englishTranslation : language == 2 ? spanishTranslation : nullptr;
    // If the file cannot be loaded the method stops here, so the settings dialog is not
    // retranslated.
    if (!file || !m_translator->load(QString::fromLatin1(file)))
        return;
    QApplication::installTranslator(m_translator);
    if (m_settingsDialog)
        m_settingsDialog->retranslateUi();
}
