/*
 * Switches the main window between its slim and extended layouts, shows or hides the keypad,
 * function buttons and volume controls, and drives the tab icons and focus shortcuts. Both mode
 * slots end in fitToScreen(), which takes the available space from screenArea() and screenRoom()
 * and lets giveWayTo() shrink the tab widget before the window itself is resized and moved. The
 * toggle slots flip a member flag, tell the settings dialog if there is one, then bring the
 * widgets in line with the flag. Tab icons follow the bits of m_notificationFlags: 1 for the cdr
 * tab, 2 for the chat tab.
 */
#include "ZPGui.h"

#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "customShortcut.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabBar>

using namespace ZPGuiTexts;

namespace
{
// WindowNoState drops a minimised, maximised or full-screen state, so the window comes back at its
// normal size. The active flag is then added to the state that is left instead of replacing it.
void raiseWindow(QWidget *window)
{
    window->show();
    window->setWindowState(Qt::WindowNoState);
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
    window->setWindowState(window->windowState() | Qt::WindowActive);
}
} // namespace

void ZPGui::onSlimModeSelected()
{
    // Taken before the size and window state change, since both may shift the window. move() puts
    // it back, and fitToScreen() then corrects it only where the frame would leave the screen.
    const QPoint position = pos();
    m_extendedMode = false;
    m_slimMode = true;
    m_actionExtendedMode->setEnabled(true);
    m_actionExtendedMode->setChecked(false);
    m_actionsSlimMode->setEnabled(false);
    m_actionsSlimMode->setChecked(true);
    // Recorded while the tab widget is still visible; after hide() and adjustSize() this would be
    // the slim size.
    m_normalHeight = height();
    m_normalWidth = width();
    if (m_settingsDialog)
        m_settingsDialog->setSlimMode(true);
    tabContactsWidget->hide();
    gridLayout_7->removeWidget(tabContactsWidget);
    // With room for only 300 pixels the minimum becomes 300 instead of 391, so the window can
    // still fit.
    setMinimumHeight(qMin(391, screenRoom().height()));
    if (!isMaximized() && !isMinimized()) {
        centralWidget()->adjustSize();
        adjustSize();
    }
    raiseWindow(this);
    move(position);
    fitToScreen();
}

void ZPGui::onExtendedModeSelected()
{
    const QPoint position = pos();
    m_extendedMode = true;
    m_slimMode = false;
    m_actionExtendedMode->setEnabled(false);
    m_actionExtendedMode->setChecked(true);
    m_actionsSlimMode->setEnabled(true);
    m_actionsSlimMode->setChecked(false);
    if (m_settingsDialog)
        m_settingsDialog->setSlimMode(false);
    gridLayout_7->addWidget(tabContactsWidget, 5, 0, 1, 3);
    tabContactsWidget->show();
    // On a low screen the lists give way.
    setMinimumHeight(qMin(618, screenRoom().height()));
    raiseWindow(this);
    move(position);
    fitToScreen();
}

QRect ZPGui::screenArea() const
{
    // There is no window handle until the native window exists, so the primary screen is used
    // until then. Without a screen the result is a null rectangle, which the callers test with
    // isEmpty().
    const QWindow *window = windowHandle();
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize ZPGui::screenRoom() const
{
    const QRect area = screenArea();
    if (area.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window manager's frame, once there is one, takes its share.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // Example: a free area 1040 high and a frame 30 pixels taller than the client area leave room
    // for 1010.
    const int frameWidth = frame.width() - inner.width();
    const int frameHeight = frame.height() - inner.height();
    return QSize(area.width() - frameWidth, area.height() - frameHeight);
}

void ZPGui::fitToScreen()
{
    const QRect area = screenArea();
    if (area.isEmpty() || isMaximized() || isMinimized() || isFullScreen())
        return;
    const QSize room = screenRoom();
    // The order matters: resize() cannot go below the minimum size, so the tab widget's minimum
    // and then the window's must come down first.
    giveWayTo(room);
    if (minimumWidth() > room.width() || minimumHeight() > room.height())
        setMinimumSize(qMin(minimumWidth(), room.width()), qMin(minimumHeight(), room.height()));
    if (width() > room.width() || height() > room.height())
        resize(qMin(width(), room.width()), qMin(height(), room.height()));
    // The whole frame, the menu bar with it, inside the screen's free area.
    const QRect frame = frameGeometry();
    // right() is left + width - 1, hence the + 1. In a free area from 0 to 1919, a frame 800 wide
    // may start at 1120 at most. When the frame is wider than the area, qMax keeps the upper bound
    // from dropping below the lower one, and the left edge stays visible.
    const int x = qBound(area.left(), frame.left(), qMax(area.left(), area.right() + 1 - frame.width()));
    const int y = qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        move(x, y);
}

void ZPGui::updateKeypadVisibility()
{
    m_actionsShowKeypad->setChecked(m_keypadVisible);
    gbKeyPad->setVisible(m_keypadVisible);
    // Out first, so that showing it twice never leaves two layout items.
    gridLayout->removeWidget(gbKeyPad);
    if (m_keypadVisible)
        gridLayout->addWidget(gbKeyPad, 0, 1, gridLayout->rowCount(), 1);
}

void ZPGui::onShowKeypadTriggered()
{
    m_keypadVisible = !m_keypadVisible;
    if (m_settingsDialog)
        m_settingsDialog->setKeyPadVisible(m_keypadVisible);
    updateKeypadVisibility();
}

void ZPGui::onShowFuncButtonsTriggered()
{
    m_funcButtonsVisible = !m_funcButtonsVisible;
    if (m_settingsDialog)
        m_settingsDialog->setFuncButtonsVisible(m_funcButtonsVisible);
    m_actionsShowFunctions->setChecked(m_funcButtonsVisible);
    buttonsFrame->setVisible(m_funcButtonsVisible);
}

void ZPGui::updateVolumesVisibility()
{
    if (m_appMode == ZSETTINGS::AppModeSoftphone) {
        m_actionsShowVolumes->setEnabled(true);
        m_actionsShowVolumes->setChecked(m_volumesVisible);
    } else {
        m_actionsShowVolumes->setEnabled(false);
        // The flag itself is cleared, not just the frame hidden, so leaving softphone mode also
        // forgets that the volumes were shown.
        m_volumesVisible = false;
    }
    volumesFrame->setVisible(m_volumesVisible);
    if (!m_volumesVisible) {
        gridLayout->removeWidget(volumesFrame);
        return;
    }
    // Already placed: it keeps its column.
    if (gridLayout->indexOf(volumesFrame) < 0)
        gridLayout->addWidget(volumesFrame, 0, gridLayout->count(), gridLayout->rowCount(), 1);
}

void ZPGui::onShowVolumesTriggered()
{
    m_volumesVisible = !m_volumesVisible;
    if (m_settingsDialog)
        m_settingsDialog->setVolumesVisible(m_volumesVisible);
    updateVolumesVisibility();
}

void ZPGui::updateTabAnimIcon()
{
    // With no notice left the timer stops, and the two updates below put the normal tab icons
    // back.
    if (m_notificationFlags == 0) {
        m_tabAnimTimer->stop();
        setIcon(m_currentIcon, true);
    }
    updateCdrIcon();
    updateChatIcon();
}

void ZPGui::onCurrentTabChanged(int index)
{
    if (index == tabContactsWidget->indexOf(cdrTabWidget)) {
        m_notificationFlags &= ~1;
        updateCdrIcon();
    } else if (index == tabContactsWidget->indexOf(chatTabWidget)) {
        updateChatIcon();
    }
}

// Each call is one blink step. The caller owns the phase, so the two tabs blink independently;
// from false, the first step shows the notice icon. Once the flag is cleared or the tab is opened,
// the phase is reset and the normal icon returns.
void ZPGui::blinkTabIcon(QWidget *page, int flag, bool &phase, const QIcon &normal, const char *notice)
{
    const int tab = tabContactsWidget->indexOf(page);
    if (tab < 0)
        return;
    if ((m_notificationFlags & flag) && tabContactsWidget->currentIndex() != tab) {
        phase = !phase;
        tabContactsWidget->setTabIcon(tab, phase ? icon(notice) : normal);
        return;
    }
    phase = false;
    tabContactsWidget->setTabIcon(tab, normal);
}

void ZPGui::updateCdrIcon()
{
    blinkTabIcon(cdrTabWidget, 1, m_cdrTabBlink, m_cdrTabIcon, missedCallTabIcon);
}

void ZPGui::updateChatIcon()
{
    blinkTabIcon(chatTabWidget, 2, m_chatTabBlink, m_chatTabIcon, chatTabNoticeIcon);
}

void ZPGui::changeTab()
{
    const QObject *from = sender();
    const struct {
        const char *key;
        QWidget *tab;
        QWidget *focus;
    } targets[] = {{"F9", favouritesTabWidget, tvFavourites},
                   {"F10", extTabWidget, txtExtSearch},
                   {"F11", contactsTabWidget, txtContactsSearch},
                   {"F12", cdrTabWidget, txtCdrSearch}};
    for (const auto &target : targets) {
        // A null sender must be refused here: value() gives null for a key that is not in the map,
        // and the two would match.
        if (!from || from != m_shortcutsMap.value(QString::fromLatin1(target.key)))
            continue;
        tabContactsWidget->setCurrentWidget(target.tab);
        target.focus->setFocus(Qt::TabFocusReason);
        return;
    }
}

void ZPGui::setFocusOnTable()
{
    const QObject *from = sender();
    if (from == txtExtSearch)
        tvExtensions->setFocus(Qt::TabFocusReason);
    else if (from == txtContactsSearch)
        tvContacts->setFocus(Qt::TabFocusReason);
    else if (from == txtCdrSearch)
        tvCdr->setFocus(Qt::TabFocusReason);
}

void ZPGui::giveWayTo(const QSize &room)
{
    if (!tabContactsWidget || !centralWidget())
        return;
    // What the window needs beyond the screen comes out of the lists (their
    // tab bar stays) and the tab bar's width (it scrolls).
    const int bar = menuBar() && menuBar()->isVisible() ? menuBar()->sizeHint().height() : 0;
    const QSize least = centralWidget()->minimumSizeHint() + QSize(0, bar);
    if (tabContactsWidget->isVisible() && least.height() > room.height()) {
        const int tabBar = tabContactsWidget->tabBar()->sizeHint().height();
        const int lists = tabContactsWidget->minimumSizeHint().height();
        // Example: a need of 700 against room for 600 takes 100 off the lists, so a hint of 400
        // becomes 300. The floor is one pixel more than the tab bar.
        tabContactsWidget->setMinimumHeight(qMax(tabBar + 1, lists - (least.height() - room.height())));
    }
    if (least.width() > room.width()) {
        tabContactsWidget->tabBar()->setUsesScrollButtons(true);
        tabContactsWidget->setMinimumWidth(
            qMax(1, tabContactsWidget->minimumSizeHint().width() - (least.width() - room.width())));
    }
}
