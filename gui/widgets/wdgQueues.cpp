/*
 * Keeps one statistics box per queue ID and routes each update to the box it belongs to.
 * updateQueuesList matches the boxes to a given set of queues; adjustLayout then places them in
 * the grid for the width it is told. Updates for an ID without a box are dropped, so a queue must
 * be in the list before its figures arrive. Pause requests from the boxes are passed on through
 * the panel's own signal.
 */
#include "wdgQueues.h"

#include "QueuePanelTexts.h"
#include "wdgQueueStats.h"

#include <QtCore/QDebug>
#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QSpacerItem>

namespace
{
const int kBoxWidth = wdgQueueStats::narrowestWidth;
} // namespace

wdgQueues::wdgQueues(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("wdgQueues"));
    setWindowTitle(QueuePanelTexts::ui(QueuePanelTexts::panelTitle));
    resize(480, 250);
    setMinimumSize(480, 250);
    setWindowIcon(QIcon(QLatin1String(QueuePanelTexts::panelIcon)));
    setStyleSheet(QLatin1String(QueuePanelTexts::panelStyle));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(2);
    m_grid->setHorizontalSpacing(1);
    m_grid->setSizeConstraint(QLayout::SetMinimumSize);
}

// Boxes whose ID stays in the list are kept with their figures; new IDs get a box and missing ones
// lose theirs. A new box gets its grid cell in the next adjustLayout.
void wdgQueues::updateQueuesList(const QMap<QString, QString> &queues)
{
    const int before = m_boxes.size();
    for (auto it = queues.cbegin(); it != queues.cend(); ++it) {
        if (m_boxes.contains(it.key()))
            continue;
        auto *box = new wdgQueueStats(m_appMode, it.value(), it.key(), this);
        m_boxes.insert(it.key(), box);
        connect(box, &wdgQueueStats::sigSetOperatorsPaused, this, &wdgQueues::sigSetOperatorsPaused);
    }
    // The keys are copied because removeQueue changes m_boxes during the loop.
    const QStringList ids = m_boxes.keys();
    for (const QString &id : ids) {
        if (!queues.contains(id))
            removeQueue(id);
    }
    if (m_boxes.size() != before)
        emit sigQueuesCountChanged(m_boxes.size());
}

void wdgQueues::clear()
{
    updateQueuesList(QMap<QString, QString>());
}

void wdgQueues::removeQueue(const QString &queueId)
{
    wdgQueueStats *box = m_boxes.take(queueId);
    if (!box)
        return;
    m_grid->removeWidget(box);
    box->hide();
    // Deletion waits for the event loop, so a box may be removed even while one of its own signals
    // is being handled.
    box->deleteLater();
}

void wdgQueues::adjustLayout(const QSize &size)
{
    const int margin = m_grid->contentsMargins().left();
    const QList<wdgQueueStats *> boxes = m_boxes.values();
    // The boxes are as wide as their texts need, at least kBoxWidth.
    int boxWidth = kBoxWidth;
    for (const wdgQueueStats *box : boxes)
        boxWidth = qMax(boxWidth, box->width());
    // Each column costs a box plus the spacing: with no margins, spacing 1 and boxes of 360, a
    // width of 1000 gives 1000 / 361 = 2 columns. A narrower panel still gets one.
    const int columns = qMax(1, (size.width() - 2 * margin) / (m_grid->horizontalSpacing() + boxWidth));
    const int n = m_boxes.size();
    // Rounds up: 5 boxes in 2 columns make (5 + 1) / 2 = 3 rows.
    const int rows = (n + columns - 1) / columns;
    // The grid is rebuilt only when the column or box count differs from the last run; a mere
    // change of width within the same columns leaves it alone.
    if (columns != m_lastColumns || n != m_lastBoxes) {
        m_lastColumns = columns;
        m_lastBoxes = n;
        // Only the layout items go; the boxes are placed again below.
        while (QLayoutItem *item = m_grid->takeAt(0))
            delete item;
        for (int k = 0; k < n; ++k)
            m_grid->addWidget(boxes.at(k), k / columns, k % columns);
        // An expanding spacer below the last row takes the spare height, so the boxes stay at the
        // top.
        m_grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Preferred, QSizePolicy::Expanding), rows, 0);
    }
    int height = 0;
    // Steps from one row's first box to the next and lets that box stand for its row's height.
    for (int k = 0; k < n; k += columns)
        height += boxes.at(k)->height();
    const QSize newSize(size.width(), qMax(size.height(), height));
    qDebug() << QueuePanelTexts::logAdjustLayout << size << newSize;
    // resizeEvent does not call back into adjustLayout, so this cannot loop.
    resize(newSize);
}

void wdgQueues::resizeEvent(QResizeEvent *event)
{
    // The scroll area drives the layout through adjustLayout.
    event->ignore();
}

void wdgQueues::closeEvent(QCloseEvent *event)
{
    hide();
    event->accept();
    emit sigClosed();
}

// Declares box and leaves the calling function if the ID is unknown, so it fits only void
// functions and one use per scope.
#define WITH_BOX(id)                                                                                                   \
    wdgQueueStats *box = m_boxes.value(id);                                                                            \
    if (!box)                                                                                                          \
        return;

void wdgQueues::updateServedCallsStats(QString queueId, int served, double mwt, double mct)
{
    WITH_BOX(queueId)
    box->setCompletedCalls(served);
    box->setMWT(mwt);
    box->setMCT(mct);
}

void wdgQueues::updateMissedCallsStats(QString queueId, int missed, double)
{
    WITH_BOX(queueId)
    box->setLostCalls(missed);
}

void wdgQueues::updateEnqueuedCalls(QString queueId, int calls, QDateTime)
{
    // A negative count is shown as 0.
    WITH_BOX(queueId)
    box->setCurrentCalls(qMax(calls, 0));
}

void wdgQueues::updateOperatorLastCall(QString queueId, QDateTime lastServed)
{
    WITH_BOX(queueId)
    box->setLastCall(lastServed);
}

void wdgQueues::updateOperatorCompletedCalls(QString queueId, QString account, int served)
{
    WITH_BOX(queueId)
    box->setLocalCompletedCalls(account, served);
}

void wdgQueues::updateOperatorPauseStatus(QString queueId, QString account, QDateTime time, bool paused)
{
    WITH_BOX(queueId)
    box->setPaused(paused, account, time);
}

void wdgQueues::resetOperatorStats(const QString &queueId)
{
    WITH_BOX(queueId)
    box->resetStats();
}
