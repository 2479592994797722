/*
 * Keeps the window's queue controls in step with the user's role, queue memberships and pause
 * states. The supervisor panel is the source: initSupervisorPanel wires its signals to slots here,
 * which either record a membership and recount the pauses or pass figures on to queuesGui. Pause
 * requests go the other way, to m_zctic, and no membership is marked paused until the panel
 * reports it back. The shared state is m_queueMemberships, keyed by queue id and then account,
 * with the paused flag as value; setPaused derives the status line, button, menu action and flags
 * from its totals.
 */
#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGui.h"
#include "ZPGuiQueueTexts.h"
#include "ZPGuiTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "ZspMainWidget.h"
#include "queueScrollArea.h"
#include "wdgQueues.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

using namespace ZPGuiQueueTexts;

namespace
{

// Gate for the queue controls: other roles get no pause request sent, no queue tab added and no
// count of waiting calls.
bool isQueueRole(int role)
{
    return role == LINKORA::CC_ROLE_OPERATOR || role == LINKORA::CC_ROLE_SUPERVISOR;
}

} // namespace

// Sends one request for all queues: the last argument is empty where
// onQueuePauseStatusUpdateRequest passes a queue id. Local state stays as it is until the reports
// arrive.
void ZPGui::pauseAllQueues(bool pause, const QString &reason)
{
    if (!isQueueRole(m_ccRole) || !m_zctic || !isCtiConnected())
        return;
    m_zctic->pauseQueues(pause, QString(), reason, QString());
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::logPauseQueues << reason << TRWL::endl;
}

void ZPGui::togglePauseQs(const QString &reason)
{
    // Both controls go off before the request leaves, so a second click cannot restart the count
    // while reports are still coming in. setPaused turns them on again.
    m_pauseAllAction->setEnabled(false);
    btnPauseAll->setEnabled(false);
    // One paused membership is enough to make this a resume. With one paused and two active, pause
    // is false and only the paused one differs, so pending becomes 1.
    const bool pause = !m_someQueuesPaused;
    // The memberships this toggle changes, each reported by the PBX on its own:
    // the controls come back once all are in, or once all or none are paused.
    int pending = 0;
    for (const QMap<QString, bool> &accounts : qAsConst(m_queueMemberships)) {
        for (const bool paused : accounts) {
            if (paused != pause)
                ++pending;
        }
    }
    // Stored before the request is sent, because setPaused counts the resulting reports down from
    // it.
    m_pendingPauseChanges = pending;
    pauseAllQueues(pause, reason);
}

// Recounts from scratch on each report instead of adjusting a running total, so repeated or
// reordered reports cannot make the figures drift. While disconnected it leaves the last display
// untouched.
void ZPGui::checkGlobalPauseState()
{
    if (!m_zctic || !isCtiConnected())
        return;
    // Every membership counts, one per queue and account of the user: the
    // status line shows paused out of all of them.
    int total = 0;
    int paused = 0;
    // Example: queue A with one paused and one active account, and queue B with one paused
    // account, give paused 2 of total 3. A queue left with no accounts adds nothing.
    for (const QMap<QString, bool> &accounts : qAsConst(m_queueMemberships)) {
        for (const bool p : accounts) {
            ++total;
            if (p)
                ++paused;
        }
    }
    setPaused(paused, total);
}

// Turns the two totals into everything the user sees of the pause state. The partly paused look is
// the starting value, and the branches below replace it when none or all are paused.
void ZPGui::setPaused(int paused, int total)
{
    m_someQueuesPaused = paused > 0;
    // The test for paused > 0 matters with no memberships: 0 equals 0, yet that must not count as
    // all paused.
    m_allQueuesPaused = paused > 0 && paused == total;
    const char *status = statusPartly;
    const char *led = ":/images/led_orange.png";
    const char *line = logPausePartly;
    if (paused < 1) {
        status = statusActive;
        led = ":/images/led_green.png";
        line = logPauseOff;
    } else if (paused == total) {
        status = statusPaused;
        led = ":/images/led_red.png";
        line = logPauseOn;
    }
    lblQueueStatus->setText(tr(status) + QStringLiteral(" (%1/%2)").arg(paused).arg(total));
    // The action is checked, and the button offers resume, from the first paused membership on.
    // This matches togglePauseQs, which resumes whenever m_someQueuesPaused is set.
    m_pauseAllAction->setChecked(paused >= 1);
    const char *tip = paused < 1 ? tipPauseAll : tipResumeAll;
    btnPauseAll->setIcon(icon(paused < 1 ? iconPause : iconResume));
    btnPauseAll->setToolTip(tr(tip));
    btnPauseAll->setAccessibleDescription(tr(tip));
    lblLedQueueStatus->setPixmap(icon(led).pixmap(18, 18));
    // None or all paused is an end state, so the controls return whatever the pending count says.
    if (paused < 1 || paused == total) {
        m_pauseAllAction->setEnabled(true);
        btnPauseAll->setEnabled(true);
    } else {
        // The PBX reports the memberships one by one after a toggle; each
        // report in between uses up one pending change.
        const int before = m_pendingPauseChanges--;
        // Pausing three active memberships gives 3 pending: the report for 1/3 sees 3 and the one
        // for 2/3 sees 2, so the controls stay off, and 3/3 takes the branch above. That leaves 1
        // behind, which still passes this test. A change made without a toggle therefore enables
        // the controls at once.
        if (before <= 1) {
            m_pauseAllAction->setEnabled(true);
            btnPauseAll->setEnabled(true);
        }
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << line << TRWL::endl;
    updateTrayIcon();
}

void ZPGui::onQueueMemberAdded(const QString &queueId, const QString &account, int)
{
    // A new membership starts as active; operator[] also creates the queue's inner map when this
    // is its first account. A later pause report overwrites the flag.
    m_queueMemberships[queueId][account] = false;
    checkGlobalPauseState();
}

void ZPGui::onQueueMemberRemoved(const QString &queueId, const QString &account)
{
    const auto queue = m_queueMemberships.find(queueId);
    // Looked up with find so that removing from an unknown queue does not create an empty entry
    // for it.
    if (queue != m_queueMemberships.end())
        queue->remove(account);
    checkGlobalPauseState();
}

void ZPGui::onQueuePauseStatusChanged(QString queueId, QString account, QDateTime time, bool paused)
{
    // The flag is stored before the recount, which reads the map and not the arguments. This slot
    // also creates the entry if no member report came first.
    m_queueMemberships[queueId][account] = paused;
    queuesGui->updateOperatorPauseStatus(queueId, account, time, paused);
    checkGlobalPauseState();
}

// With no operators named, the request covers the queue as a whole; otherwise it covers just the
// listed operators in that queue.
void ZPGui::onQueuePauseStatusUpdateRequest(bool paused, const QStringList &operators, const QString &queueId)
{
    if (!m_zctic || !isCtiConnected())
        return;
    const QString reason = QString::fromLatin1(reasonOperator);
    if (operators.isEmpty())
        m_zctic->pauseQueues(paused, QString(), reason, queueId);
    else
        m_zctic->pauseOperators(paused, operators, reason, queueId);
}

void ZPGui::onUpdatedQueuesList(const QMap<QString, QString> &queues)
{
    // With no queues left, both the memberships and the view are emptied at once. The pause
    // display is not recounted here.
    if (queues.isEmpty()) {
        m_queueMemberships.clear();
        queuesGui->clear();
        return;
    }
    // Drops memberships of queues missing from the new list and keeps the pause flags of those
    // that stay. erase() returns the next element, so the iterator advances either there or in the
    // ++ branch, never in both.
    for (auto it = m_queueMemberships.begin(); it != m_queueMemberships.end();) {
        if (queues.contains(it.key()))
            ++it;
        else
            it = m_queueMemberships.erase(it);
    }
    queuesGui->updateQueuesList(queues);
}

void ZPGui::onQueuesCountChanged(int count)
{
    queuesGui->adjustLayout(qscrollArea->size());
    // Must run before the branches below: with zero memberships setPaused takes the none-paused
    // path and enables the controls, and the branch for an empty list then has to disable them.
    checkGlobalPauseState();
    if (count < 1) {
        btnPauseAll->setEnabled(false);
        btnPauseAll->hide();
        m_pauseAllAction->setEnabled(false);
        if (m_settingsDialog)
            m_settingsDialog->setPauseSettingsEnabled(false);
        // removeTab takes the page out without deleting it, so queueTabWidget can be added again
        // later. The index is looked up each time because it changes as tabs come and go.
        const int tab = tabContactsWidget->indexOf(queueTabWidget);
        if (tab >= 0)
            tabContactsWidget->removeTab(tab);
    } else {
        if (!isQueueRole(m_ccRole))
            return;
        // Enabled only on the way from hidden to shown. Doing so on every count change would
        // switch the controls on in the middle of a running toggle.
        if (btnPauseAll->isHidden()) {
            btnPauseAll->setEnabled(true);
            btnPauseAll->show();
            m_pauseAllAction->setEnabled(true);
        }
        if (m_settingsDialog)
            m_settingsDialog->setPauseSettingsEnabled(true);
        if (tabContactsWidget->indexOf(queueTabWidget) < 0)
            tabContactsWidget->addTab(queueTabWidget, m_queueTabIcon, m_queueTabText);
    }
    // The minimum width only ever grows here, so the tab bar with its extra tab fits, and removing
    // the tab does not shrink the limit again.
    const int barWidth = tabContactsWidget->tabBar()->sizeHint().width();
    if (tabContactsWidget->minimumWidth() < barWidth)
        tabContactsWidget->setMinimumWidth(barWidth);
}

void ZPGui::queueTrigger()
{
}

void ZPGui::updateQCallsCount()
{
    const bool queues = isQueueRole(m_ccRole);
    // A user without a queue role loses the visible state too, so the check mark and the frame
    // agree with the disabled action.
    if (!queues)
        m_qCallsCountVisible = false;
    m_actionsShowQCallsCount->setEnabled(queues);
    m_actionsShowQCallsCount->setChecked(m_qCallsCountVisible);
    queuesCountFrame->setVisible(m_qCallsCountVisible);
}

void ZPGui::onShowQCallsCount()
{
    m_qCallsCountVisible = !m_qCallsCountVisible;
    if (m_settingsDialog)
        m_settingsDialog->setQCallsCountVisible(m_qCallsCountVisible);
    updateQCallsCount();
}

void ZPGui::onEnqueuedCallsCountChanged(int count)
{
    lblQueueCount->setText(QString::number(count));
}

void ZPGui::onStatsPeriodChanged(QString from, QString to)
{
    lblFromPeriod->setText(from);
    lblToPeriod->setText(to);
}

void ZPGui::onUpdatedQueuePeriodicStats(QString queueId,
                                        int served,
                                        double servedMwt,
                                        double servedMct,
                                        int missed,
                                        double missedMwt)
{
    // One periodic report is split into two updates of the view, one for served and one for missed
    // calls.
    queuesGui->updateServedCallsStats(queueId, served, servedMwt, servedMct);
    queuesGui->updateMissedCallsStats(queueId, missed, missedMwt);
}

void ZPGui::onUpdatedQueueCallsStats(const QString &queueId, int calls, const QDateTime &oldest)
{
    queuesGui->updateEnqueuedCalls(queueId, calls, oldest);
}

void ZPGui::onUpdatedOperatorLastCall(const QString &queueId, QDateTime lastServed)
{
    queuesGui->updateOperatorLastCall(queueId, lastServed);
}

void ZPGui::onUpdatedOperatorCompletedCalls(const QString &queueId, const QString &account, int served)
{
    queuesGui->updateOperatorCompletedCalls(queueId, account, served);
}

void ZPGui::onResetOperatorStats(const QString &queueId)
{
    queuesGui->resetOperatorStats(queueId);
}

// Builds the panel anew, replacing an earlier one. It has no parent, so it is a window of its own,
// and it stays hidden until onSupervisorPanelTrigger; its signals feed this window even while
// hidden.
void ZPGui::initSupervisorPanel()
{
    if (m_supervisorPanel) {
        // Disconnected first, so that closing the old panel sends nothing into the slots here.
        // deleteLater puts the deletion off until the event loop runs, in case one of its handlers
        // is still active.
        m_supervisorPanel->disconnect();
        m_supervisorPanel->close();
        m_supervisorPanel->deleteLater();
        m_supervisorPanel = nullptr;
    }
    const ZctiConfig config = m_settingsDialog ? m_settingsDialog->getConfig() : ZctiConfig();
    // The panel receives the address of extenDetailsMap, not a copy, so it refers to the window's
    // own map.
    m_supervisorPanel = new ZspMainWidget(m_zctic, &extenDetailsMap, config, nullptr);
    m_supervisorPanel->setMinimumSize(950, 650);
    m_supervisorPanel->resize(1024, 768);
    m_supervisorPanel->updateLogoFile(QString::fromLatin1(svpLogo));
    if (m_settingsDialog)
        m_supervisorPanel->updateThresholdLists(m_settingsDialog->getAnswCallsTimeThresholdList(),
                                                m_settingsDialog->getLostCallsTimeThresholdList());
    m_supervisorPanel->setWindowIcon(QIcon(QString::fromLatin1(svpIcon)));
    m_supervisorPanel->setWindowTitle(tr(svpTitle));
    m_supervisorPanel->hide();

    // The connections are made to this very panel object, so they have to be set up again for each
    // new one.
    ZspMainWidget *p = m_supervisorPanel;
    connect(p, &ZspMainWidget::sigStatsPeriodChanged, this, &ZPGui::onStatsPeriodChanged);
    connect(p, &ZspMainWidget::sigQueueMemberAdded, this, &ZPGui::onQueueMemberAdded);
    connect(p, &ZspMainWidget::sigQueueMemberRemoved, this, &ZPGui::onQueueMemberRemoved);
    connect(p, &ZspMainWidget::sigQueueMemberPauseChange, this, &ZPGui::onQueuePauseStatusChanged);
    connect(p, &ZspMainWidget::sigGlobalAllQueuesCallsCountUpdated, this, &ZPGui::onEnqueuedCallsCountChanged);
    connect(p, &ZspMainWidget::sigUpdatedQueuesList, this, &ZPGui::onUpdatedQueuesList);
    connect(p, &ZspMainWidget::sigQueuePeriodicStatsUpdated, this, &ZPGui::onUpdatedQueuePeriodicStats);
    connect(p, &ZspMainWidget::sigResetOperatorStats, this, &ZPGui::onResetOperatorStats);
    connect(p, &ZspMainWidget::sigUpdatedOperatorCompletedCalls, this, &ZPGui::onUpdatedOperatorCompletedCalls);
    connect(p, &ZspMainWidget::sigUpdatedLastCall, this, &ZPGui::onUpdatedOperatorLastCall);
    connect(p, &ZspMainWidget::sigQueueCallsStatsUpdated, this, &ZPGui::onUpdatedQueueCallsStats);
}

void ZPGui::onSupervisorPanelTrigger()
{
    if (!m_supervisorPanel)
        return;
    // Placed at its first showing, and again once its frame is known.
    const bool first = !m_supervisorPanel->testAttribute(Qt::WA_Moved);
    if (first)
        placeSupervisorPanel();
    m_supervisorPanel->show();
    m_supervisorPanel->showNormal();
    if (first)
        placeSupervisorPanel();
    m_supervisorPanel->activateWindow();
    m_supervisorPanel->setFocus(Qt::ActiveWindowFocusReason);
    m_supervisorPanel->setWindowState(m_supervisorPanel->windowState() | Qt::WindowActive);
}

void ZPGui::placeSupervisorPanel()
{
    // On the main window's screen, within its free area; beside the window
    // where there is room, else in the middle.
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available geometry leaves out taskbars and docks.
    const QRect area = screen->availableGeometry();
    ZspMainWidget *panel = m_supervisorPanel;
    const QRect outer = panel->frameGeometry();
    const QRect inner = panel->geometry();
    // Thickness of the window frame on each side. Before the first showing it is zero, which is
    // why the trigger places the panel a second time afterwards.
    const QMargins margins(inner.left() - outer.left(),
                           inner.top() - outer.top(),
                           outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
    const QSize room = area.marginsRemoved(margins).size();
    // The minimum has to come down first, since a resize cannot go below it. With room for
    // 1280x600, the minimum 950x650 becomes 950x600 and the size 1024x768 becomes 1024x600.
    panel->setMinimumSize(panel->minimumSize().boundedTo(room));
    panel->resize(panel->size().boundedTo(room));
    const QSize frame = panel->size().grownBy(margins);
    const QRect main = frameGeometry();
    QRect place(QPoint(), frame);
    place.moveCenter(area.center());
    // QRect::right() is the last pixel inside, so the difference is exactly the free width. On an
    // area from 0 to 1919 with the window ending at 800, 1119 pixels are free; a frame 1024 wide
    // fits and starts at 801. The right side is tried before the left.
    if (isVisible() && area.right() - main.right() >= frame.width())
        place.moveLeft(main.right() + 1);
    else if (isVisible() && main.left() - area.left() >= frame.width())
        place.moveRight(main.left() - 1);
    panel->move(place.topLeft());
}

void ZPGui::onSvpThresholdsChanged()
{
    if (m_supervisorPanel && m_settingsDialog)
        m_supervisorPanel->updateThresholdLists(m_settingsDialog->getAnswCallsTimeThresholdList(),
                                                m_settingsDialog->getLostCallsTimeThresholdList());
}

// Without a panel, status keeps whatever the caller put in it and only an error is logged.
void ZPGui::getQueueInfo(QString queueName, QueueStatus &status)
{
    if (m_supervisorPanel) {
        status = m_supervisorPanel->getQueueInfo(queueName);
        return;
    }
    if (logger)
        *logger << TRWL::PRIO_ERROR << ZPGuiTexts::logQueueInfoNoPanel << queueName
                << ZPGuiTexts::logQueueInfoNoPanelEnd << TRWL::endl;
}

// An empty result can mean that no panel exists yet.
QString ZPGui::resolveQueueName(const QString &queueId) const
{
    return m_supervisorPanel ? m_supervisorPanel->resolveQueueName(queueId) : QString();
}
