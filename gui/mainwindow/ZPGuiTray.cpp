/*
 * Keeps what the user sees of the main window in step with the phone state: tray icon and tooltip,
 * title, minimising and restoring, notices, opacity and background. updateTrayIcon chooses the
 * picture and base text, updateTrayIconToolTip adds or strips the state suffixes, and setIcon
 * paints the badge. moveToTray and backFromTray are opposites, guarded by which of their two
 * actions is enabled, so the window state changes they cause do not run them again. The background
 * is read on a worker thread, becomes a pixmap in reloadBackgroundImage and is fitted again on
 * resizing.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "MvApplication.h"
#include "OutsideText.h"
#include "Tracewell.h"
#include "ZPAccount.h"
#include "ZPEngine.h"
#include "ZPGuiTexts.h"
#include "ZPGuiTrayMessages.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgChatPanel.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QAction>
#include <QtWidgets/QTabBar>

using namespace ZPGuiTexts;

namespace
{
// The check lets the tooltip be refreshed any number of times without the same suffix piling up.
void addOnce(QString &text, const QString &suffix)
{
    if (!text.contains(suffix, Qt::CaseSensitive))
        text += suffix;
}

void removeAll(QString &text, const QString &suffix)
{
    text.remove(suffix, Qt::CaseSensitive);
}
} // namespace

void ZPGui::setIcon(const QIcon &picture, bool withBadge)
{
    // The picture is remembered without the badge, so that a later call can start from it and not
    // paint one badge over another.
    m_currentIcon = picture;
    QIcon shown = picture;
    // The bit with value 2 asks for the badge: flags of 3 show it, flags of 4 do not.
    if (withBadge && (m_notificationFlags & 2)) {
        QImage canvas(500, 500, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::SolidPattern);
        // QIcon::pixmap may return less than the size asked for but does not enlarge, so the
        // scaling brings small icons up to 380.
        const QPixmap base = picture.pixmap(380, 380).scaled(380, 380, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(5, 5, base);
        const QPixmap badge = QIcon(QString::fromLatin1(chatBadge))
                                  .pixmap(280, 280)
                                  .scaled(280, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The badge covers 216 to 496 on the 500 pixel canvas and the picture 5 to 385, so it
        // overlaps the lower right corner and nothing is cut off.
        painter.drawPixmap(216, 216, badge);
        painter.end();
        shown = QIcon(QPixmap::fromImage(canvas));
    }
    if (m_trayIcon)
        m_trayIcon->setIcon(shown);
    setWindowIcon(shown);
}

// The first state that applies decides the picture: do not disturb, then all queues paused, then
// forwarding, then the connection. In the first three cases tip stays null, so the base text of
// the tooltip is kept and just its suffixes change.
void ZPGui::updateTrayIcon()
{
    if (!m_trayIcon)
        return;
    updateTrayIconToolTip();
    const QString name = m_guiModeString;
    const char *picture = nullptr;
    const char *tip = nullptr;
    if (m_dndActive) {
        picture = trayDnd;
    } else if (m_allQueuesPaused) {
        picture = trayPaused;
    } else if (m_ufwdActive) {
        picture = trayForward;
    } else if (m_appMode == ZSETTINGS::AppModeSoftphone) {
        if (m_zpEngine) {
            // An engine without an account counts as unregistered.
            const bool registered = m_zpEngine->getAccount() && m_zpEngine->getAccount()->isRegistered();
            picture = registered ? trayRegistered : trayUnregistered;
            tip = registered ? tipPhoneRegistered : tipPhoneUnregistered;
        } else if (isCtiConnected()) {
            picture = trayUnregistered;
            tip = tipPhoneUnregistered;
        } else {
            picture = trayPhoneDisconnected;
            tip = tipDisconnected;
        }
    } else if (isCtiConnected()) {
        picture = trayRegistered;
        tip = tipConnected;
    } else {
        picture = trayDisconnected;
        tip = tipDisconnected;
    }
    if (tip && m_trayIcon) {
        m_trayIcon->setToolTip(tr(tip).arg(name));
        // The new text has lost the suffixes: a partial pause would otherwise never show.
        updateTrayIconToolTip();
    }
    setIcon(icon(picture), true);
}

// Edits the text the tooltip already has instead of building it anew. That is why a state that has
// ended must have its suffix removed here.
void ZPGui::updateTrayIconToolTip()
{
    if (!m_trayIcon)
        return;
    QString tip = m_trayIcon->toolTip();
    const QString forward = tr(suffixForward);
    const QString dnd = tr(suffixDnd);
    const QString paused = tr(suffixPaused);
    const QString partly = tr(suffixPartlyPaused);
    if (m_ufwdActive)
        addOnce(tip, forward);
    else
        removeAll(tip, forward);
    if (m_dndActive)
        addOnce(tip, dnd);
    else
        removeAll(tip, dnd);
    if (m_allQueuesPaused) {
        addOnce(tip, paused);
    } else if (m_someQueuesPaused) {
        addOnce(tip, partly);
    } else {
        removeAll(tip, paused);
        removeAll(tip, partly);
    }
    m_trayIcon->setToolTip(tip);
}

void ZPGui::updateWindowTitle()
{
    QString title = windowTitle();
    // Everything from the first separator on is dropped and the suffixes are appended afresh, so
    // repeated updates do not lengthen the title. The base title must not contain the separator
    // itself, or it would be cut there too.
    const int cut = title.indexOf(QLatin1String(" - "));
    if (cut >= 0)
        title.truncate(cut);
    if (m_ufwdActive)
        title += QLatin1String(" - ") + btnRedirect->toolTip();
    if (m_dndActive)
        title += tr(suffixDnd);
    setWindowTitle(title);
}

// An enabled restore action means the window is in the tray already, and the call does nothing.
void ZPGui::moveToTray()
{
    if (!m_minimizeAction || !m_restoreAction || m_restoreAction->isEnabled())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigMoveToTray << logMovingToTray << TRWL::endl;
    // The actions are switched before the window is minimised: if the state change leads
    // onWindowStateChanged back here, the guard above ends the second call.
    m_minimizeAction->setEnabled(false);
    m_restoreAction->setEnabled(true);
    // Kept for backFromTray, which goes through the plain window state and could not tell
    // afterwards.
    m_wasMaximized = isMaximized();
    showMinimized();
}

// The reverse of moveToTray: an enabled minimise action means the window is already restored.
void ZPGui::backFromTray()
{
    if (!m_minimizeAction || !m_restoreAction || m_minimizeAction->isEnabled())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigBackFromTray << logBackFromTray << TRWL::endl;
    m_restoreAction->setEnabled(false);
    m_minimizeAction->setEnabled(true);
    show();
    // Clears the minimised flag first; the maximised state is put back below once the window is
    // shown and active.
    setWindowState(Qt::WindowNoState);
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    Qt::WindowStates state = windowState() | Qt::WindowActive;
    if (m_wasMaximized)
        state |= Qt::WindowMaximized;
    setWindowState(state);
}

void ZPGui::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        backFromTray();
}

void ZPGui::onSystemTrayMessageClicked()
{
    // Only a new-chat notice names a conversation to open.
    if (m_lastTrayChatSender.isEmpty())
        return;
    // Taken and cleared before anything is opened, so that another click does not open the same
    // conversation again.
    const QString peer = m_lastTrayChatSender;
    m_lastTrayChatSender.clear();
    show();
    setWindowState(Qt::WindowNoState);
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    setWindowState(windowState() | Qt::WindowActive);
    // The conversation is on another tab than the one in view as a rule: the
    // chat tab comes to the front with it, or the input that takes the focus
    // would be hidden and the messages reported seen unseen.
    if (chatPanel)
        openChatSession(peer, true);
}

void ZPGui::showTrayMessage(const QString &text,
                            QSystemTrayIcon::MessageIcon kind,
                            int milliseconds,
                            const QString &chatSender)
{
    // Set for each message, even to an empty sender. Otherwise a click on a later notice of
    // another kind would open the conversation of an older one.
    m_lastTrayChatSender = chatSender;
    m_trayMessages->show(m_trayIcon, ZSETTINGS::getLongApplicationName(), text, kind, milliseconds);
    // Without a system tray the text would not be seen, so it appears inside the window instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        showWindowNotice(text, milliseconds);
}

void ZPGui::showWindowNotice(const QString &text, int milliseconds)
{
    // Read at leisure: a window is not looked at as often as a balloon.
    constexpr int leastNoticeMs = 10000;
    // The label and its timer are built on the first notice and reused afterwards; without the
    // grid layout there is no place for them and the notice is skipped.
    if (!m_noticeLabel) {
        if (!gridLayout_7)
            return;
        auto *label = new OutsideTextLabel(centralWidget());
        label->setObjectName(QStringLiteral("lblNotice"));
        label->setWordWrap(true);
        label->setMargin(4);
        // Readable over the window's dark backdrop.
        label->setStyleSheet(
            QStringLiteral("#lblNotice { background: #fff4c2; color: #202020; border: 1px solid #d8c27a; }"));
        gridLayout_7->addWidget(label, 6, 0, 1, 3);
        m_noticeLabel = label;
        m_noticeTimer = new QTimer(this);
        m_noticeTimer->setSingleShot(true);
        connect(m_noticeTimer, &QTimer::timeout, m_noticeLabel, &QWidget::hide);
    }
    OutsideText::show(m_noticeLabel, QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_noticeLabel->show();
    // Starting the timer again replaces the time left, so a new notice gets its full period. 3000
    // ms is raised to 10000, while 15000 stays.
    m_noticeTimer->start(qMax(milliseconds, leastNoticeMs));
}

// The cast is valid for this event type alone, and only the event knows the old state;
// windowState() already gives the new one.
void ZPGui::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit sigWindowStateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
}

// Turns minimising and restoring done by the window system into the same steps as the tray
// actions. Changes in which the window is minimised neither before nor after do nothing.
void ZPGui::onWindowStateChanged(Qt::WindowStates oldState)
{
    const Qt::WindowStates now = windowState();
    if (logger)
        *logger << TRWL::PRIO_DETAIL << sigOnWindowStateChanged << logWindowStateChanged << int(oldState) << int(now)
                << TRWL::endl;
    if ((oldState & Qt::WindowMinimized) && now == Qt::WindowNoState) {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigOnWindowStateChanged << logRestoringWindow << TRWL::endl;
        backFromTray();
    } else if (!(oldState & Qt::WindowMinimized) && (now & Qt::WindowMinimized)) {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigOnWindowStateChanged << logMinimizingWindow << TRWL::endl;
        moveToTray();
    }
}

void ZPGui::closeEvent(QCloseEvent *event)
{
    // On an ordinary close quitApplication decides: if it returns false the window stays open.
    if (!MvApplication::ShutdownInProgress) {
        if (quitApplication(false, true))
            event->accept();
        else
            event->ignore();
        return;
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigCloseEvent << logOsShutdown << TRWL::endl;
    // A call on a softphone line would be cut off: the window stays.
    if (m_appMode == ZSETTINGS::AppModeSoftphone && m_zpEngine && !activeLinesMap.isEmpty()) {
        event->ignore();
        return;
    }
    // During a shutdown of the system the result is not consulted and the close goes ahead.
    quitApplication(false, false);
    event->accept();
}

void ZPGui::mousePressEvent(QMouseEvent *event)
{
    // Accepting the event keeps it from being passed on to a parent widget.
    event->accept();
}

void ZPGui::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void ZPGui::onAlwaysOnTopRequested(bool onTop)
{
    transparencyMenu->setEnabled(onTop);
    if (onTop) {
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    } else {
        setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
        // The opacity menu is available only while the window stays on top, so leaving that mode
        // also returns to full opacity.
        setTransparency(1.0);
    }
    // Qt hides a window when its flags change, so it must be shown again.
    show();
}

void ZPGui::setTransparency(double opacity)
{
    setWindowOpacity(opacity);
    QAction *const actions[] = {m_Layered_0_Action,
                                m_Layered_20_Action,
                                m_Layered_40_Action,
                                m_Layered_60_Action,
                                m_Layered_80_Action};
    QAction *match = nullptr;
    for (QAction *action : actions) {
        // Compared with a tolerance because these are doubles. An opacity that matches no action
        // is still applied, but the check marks stay as they are.
        if (qFuzzyCompare(action->data().toDouble(), opacity))
            match = action;
    }
    if (!match)
        return;
    for (QAction *action : actions)
        action->setChecked(action == match);
}

void ZPGui::onTransparencyChangeRequest()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        setTransparency(action->data().toDouble());
}

namespace
{
QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

// Both sides must be larger: 3000 x 900 on a 1920 x 1080 desktop is left alone, since reducing it
// would not help to cover the height.
bool largerThan(const QSize &picture, const QSize &desktop)
{
    return picture.width() > desktop.width() && picture.height() > desktop.height();
}

// The stored size and the picture, reduced to the desktop when it is larger both ways.
QPair<QSize, QImage> readBackground(const QSize &desktop)
{
    // A QImage, not a QPixmap, because this runs on a worker thread and pixmaps belong to the GUI
    // thread.
    QImage picture(QString::fromLatin1(backgroundImage));
    const QSize stored = picture.size();
    // Expanding keeps the whole desktop covered: 4000 x 3000 becomes 1920 x 1440 for 1920 x 1080.
    if (!picture.isNull() && largerThan(stored, desktop))
        picture = picture.scaled(desktop, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return qMakePair(stored, picture);
}
} // namespace

void ZPGui::prepareBackgroundImage()
{
    // The desktop size is taken here, on the calling thread, and handed to the worker, which then
    // needs no access to the screen.
    m_backgroundLoad = QtConcurrent::run(readBackground, desktopSize());
}

void ZPGui::reloadBackgroundImage()
{
    const QSize desktop = desktopSize();
    // The constructor's read, once; a later reload (new branding) reads anew.
    const QPair<QSize, QImage> read =
        m_backgroundLoad.isCanceled() ? readBackground(desktop) : m_backgroundLoad.result();
    // A default-constructed future reports itself cancelled, which makes the next reload read the
    // picture again. result() above waits if the worker has not finished.
    m_backgroundLoad = QFuture<QPair<QSize, QImage>>();
    m_backgroundPixmap = QPixmap::fromImage(read.second);
    qDebug() << logBackgroundSize << read.first;
    if (m_backgroundPixmap.isNull())
        return;
    qDebug() << logDesktopSize << desktop;
    if (largerThan(read.first, desktop)) {
        qDebug() << logRescalingBackground;
        qDebug() << logNewBackgroundSize << m_backgroundPixmap.size();
    }
    // A window not shown yet gets its resize event at the show, which fits the picture.
    if (!testAttribute(Qt::WA_PendingResizeEvent))
        resizeBackgroundImage();
}

// Fits the picture to the part of the window left above the status line and the visible contact
// tabs, and sets it as the window brush of the palette.
void ZPGui::resizeBackgroundImage()
{
    if (m_backgroundPixmap.isNull())
        return;
    int targetHeight = height();
    if (wdgStatusLine)
        targetHeight -= wdgStatusLine->height();
    if (tabContactsWidget && tabContactsWidget->isVisible())
        targetHeight -= tabContactsWidget->height() + tabContactsWidget->tabBar()->height();
    const QSize target(width(), targetHeight);
    // A very low window can leave no height at all, and there is nothing to scale to then.
    if (target.isEmpty())
        return;
    const QPixmap scaled = m_backgroundPixmap.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation);
    // Centred on the target: the overflow is cut evenly on both sides.
    const int dx = (target.width() - scaled.width()) / 2;
    const int dy = (target.height() - scaled.height()) / 2;
    // The offsets are zero or negative because the scaled picture covers the target, hence the
    // minus signs. For a target of 400 x 300 and a picture of 400 x 400, dy is -50 and the copy
    // starts at row 50.
    const QPixmap centred = scaled.copy(-dx, -dy, target.width(), target.height());
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(centred));
    setPalette(pal);
}

void ZPGui::resizeEvent(QResizeEvent *event)
{
    // While the fit is deferred the picture keeps its old size, but the base class still gets the
    // event.
    if (!m_backgroundFitDeferred)
        resizeBackgroundImage();
    QMainWindow::resizeEvent(event);
}

void ZPGui::openConfigurationPanel()
{
    if (m_settingsDialog)
        m_settingsDialog->openDialog();
}
