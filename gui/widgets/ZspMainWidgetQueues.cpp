/*
 * Keeps the queue table in step with the queue snapshots, single queue events and periodic
 * statistics that arrive. A snapshot refills m_queues and the lookups between members, extensions
 * and queues, after which refreshQueuesView sorts the names and assigns the columns. The column
 * number kept in QueueStatus tells the cell writers where to write, and -1 means the queue has no
 * column. Events change only the waiting calls of a known queue, and the totals are then summed
 * afresh. Periodic figures pass through one setter per row, and those for the selected period also
 * count towards completion of the update.
 */
#include "ZspMainWidget.h"

#include "CustomTableWidget.h"
#include "GuiUtils.h"
#include "OutsideText.h"
#include "SupervisorTexts.h"
#include "ZspMainWidgetSupport.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>

#include <algorithm>

using namespace SupervisorTexts;
using namespace ZspMainWidgetSupport;

namespace
{

// Gives the age of the oldest call as minutes and seconds, or an empty text when there is no such
// call. Minutes are not folded into hours: 125 seconds give 02 and 05, 3725 seconds give 62 and
// 05.
QString ageText(const QDateTime &oldest)
{
    if (oldest.isNull())
        return QString();
    // The clock asks this of every queue each second: one time-zone look-up, not three.
    const qint64 s = qMax<qint64>(0, (QDateTime::currentMSecsSinceEpoch() - oldest.toMSecsSinceEpoch()) / 1000);
    return QString::fromLatin1(waitClock).arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// An unknown id yields an empty name, and value() adds no entry to m_queues.
QString ZspMainWidget::resolveQueueName(QString queueId) const
{
    return m_queues.value(queueId).queueName;
}

// Returns a copy, so changes to it do not reach m_queues. An unknown name is logged and yields a
// default QueueStatus.
QueueStatus ZspMainWidget::getQueueInfo(const QString &queueName) const
{
    const QString id = queueIdByName(queueName);
    const auto it = m_queues.constFind(id);
    if (it != m_queues.cend())
        return *it;
    logLine(TRWL::PRIO_WARNING, logNoQueueInfo, id, m_queues.keys().join(QLatin1Char(',')));
    return QueueStatus();
}

// A missing directory and an extension absent from it give the same answer, which countMember
// counts as unregistered.
int ZspMainWidget::blfState(const QString &extension) const
{
    if (!m_directory)
        return LINKORA::BLF_NOTFOUND;
    const auto it = m_directory->constFind(extension);
    return it == m_directory->cend() ? int(LINKORA::BLF_NOTFOUND) : it->blfStatus;
}

// Adds the member to exactly one of the four counters, and the order of the tests decides which.
// Unregistered wins over paused, and paused wins over the line state: a paused member whose phone
// rings counts as paused, not available. States not named here count as busy.
void ZspMainWidget::countMember(QueueStatus &status, const QueueUserStatus &member) const
{
    const int state = blfState(member.extension);
    if (state == LINKORA::BLF_NOTFOUND || state == LINKORA::BLF_UNKNOWN)
        ++status.unregisteredOperators;
    else if (member.paused)
        ++status.pausedOperators;
    else if (state == LINKORA::BLF_IDLE || state == LINKORA::BLF_RINGING)
        ++status.availableOperators;
    else
        ++status.busyOperators;
}

bool ZspMainWidget::hasOwnMember(const QueueStatus &status) const
{
    // Without this check, an empty own extension would match a member whose extension is empty
    // too.
    if (m_ownExten.isEmpty())
        return false;
    for (const QueueUserStatus &member : status.members) {
        if (member.extension == m_ownExten)
            return true;
    }
    return false;
}

void ZspMainWidget::onQueueStatsRcvd(const QueueStatsList &list)
{
    if (queueRole()) {
        // The lookups are rebuilt from nothing, while m_queues is updated in place and keeps its
        // entries.
        m_displayedQueues.clear();
        m_memberToQueues.clear();
        m_memberToExten.clear();
        m_extenToMembers.clear();
        m_queueToMembers.clear();
        m_ownQueues.clear();
        const bool supervisor = m_ccRole == LINKORA::CC_ROLE_SUPERVISOR;
        QSet<QString> listed;
        for (const QueueStats &entry : list) {
            if (!supervisor) {
                // Anyone but a supervisor sees just the queues that list one of their own
                // identities, and within those just their own member entries.
                const bool mine = std::any_of(entry.operatorList.cbegin(),
                                              entry.operatorList.cend(),
                                              [this](const QueueOperatorStats &op) {
                                                  return isIdentity(op.operatorNum);
                                              });
                if (!mine)
                    continue;
            }
            if (!m_queueNamesFilter.isEmpty() && !m_queueNamesFilter.contains(entry.name))
                continue;
            listed.insert(entry.id);
            QueueStatus &status = m_queues[entry.id];
            status.queueId = entry.id;
            status.queueName = entry.name;
            status.callsWaiting = entry.currentCalls;
            status.oldestCallTime = entry.longestHoldTime;
            // Members and counters start from zero, because countMember only ever adds.
            status.members.clear();
            status.availableOperators = status.pausedOperators = status.busyOperators = status.unregisteredOperators =
                0;
            // Columns go by name, so two ids with the same name take one column.
            if (!m_displayedQueues.contains(entry.name))
                m_displayedQueues << entry.name;
            for (const QueueOperatorStats &op : entry.operatorList) {
                if (!supervisor && !isIdentity(op.operatorNum))
                    continue;
                QueueUserStatus &member = status.members[op.operatorNum];
                member.member = op.operatorNum;
                member.extension = op.operatorName;
                member.penalty = op.penalty;
                member.dynamicMember = op.membership == LINKORA::MEMBERSHIP_DYNAMIC ? 1 : 0;
                member.lastServedCall = op.lastServedCall;
                member.paused = op.paused;
                member.lastPauseChange = op.lastPauseChange;
                member.name = m_directory ? m_directory->value(op.operatorName).name : QString();
                // Must come after extension and paused are filled in, since countMember reads
                // both.
                countMember(status, member);
                m_memberToExten[op.operatorNum] = op.operatorName;
                m_extenToMembers[op.operatorName].append(op.operatorNum);
                m_queueToMembers[entry.id].append(op.operatorNum);
                QStringList &queues = m_memberToQueues[op.operatorNum];
                if (!queues.contains(entry.id))
                    queues << entry.id;
                if (isIdentity(op.operatorNum))
                    m_ownQueues[entry.id] = entry.name;
            }
        }
        // A queue the reply no longer lists keeps its entry but nothing of its
        // last state: its members would come back as cards and as the user's
        // memberships, and its calls would stay in the totals.
        for (auto q = m_queues.begin(); q != m_queues.end(); ++q) {
            // Queues skipped above by the membership test or the name filter are not in the set
            // either, so they are emptied here as well.
            if (listed.contains(q.key()))
                continue;
            q->members.clear();
            q->callsWaiting = 0;
            q->oldestCallTime = QDateTime();
            q->availableOperators = q->pausedOperators = q->busyOperators = q->unregisteredOperators = 0;
        }
    }
    emit sigUpdatedQueuesList(m_ownQueues);
    refreshQueuesView();
    refreshOperatorsView();
    refreshStats();
}

// Sorts the names, makes one column for each, and records in each queue the column it now holds.
// Cell writers rely on that number, so this has to run whenever m_displayedQueues changes.
void ZspMainWidget::refreshQueuesView()
{
    std::sort(m_displayedQueues.begin(), m_displayedQueues.end());
    if (tbQueues->columnCount() != m_displayedQueues.size())
        tbQueues->setColumnCount(m_displayedQueues.size());
    for (int i = 0; i < m_displayedQueues.size(); ++i) {
        QTableWidgetItem *header = tbQueues->horizontalHeaderItem(i);
        // A column that has just been added has no header item yet; the table takes ownership of
        // the new one.
        if (!header) {
            header = new QTableWidgetItem;
            tbQueues->setHorizontalHeaderItem(i, header);
        }
        // Only the visible text is stripped; m_displayedQueues keeps the raw name, which is needed
        // for the id lookup below.
        const QString shown = OutsideText::withoutBidiControls(m_displayedQueues.at(i));
        setTextIfChanged(header, shown);
        header->setToolTip(shown);
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A queue that left the table must not write into the column another
    // queue now holds.
    for (QueueStatus &status : m_queues)
        status.column = -1;
    for (int i = 0; i < m_displayedQueues.size(); ++i) {
        const QString id = queueIdByName(m_displayedQueues.at(i));
        // Indexing m_queues with an empty id would insert a bogus queue.
        if (id.isEmpty())
            continue;
        QueueStatus &status = m_queues[id];
        status.column = i;
        updateDisplayedQueueCallsCountAndLht(status);
        updateDisplayedOperatorsNum(status);
    }
    updateTotalCallsCount();
}

// Creates the cell on first use and hands it to the table, which owns it from then on. The bold
// argument matters only at that moment; for an existing cell it is ignored.
QTableWidgetItem *ZspMainWidget::queueCell(int row, int column, bool bold)
{
    QTableWidgetItem *item = tbQueues->item(row, column);
    if (item)
        return item;
    item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    if (bold) {
        QFont font = tbQueues->font();
        font.setBold(true);
        item->setFont(font);
    }
    if (row == RowOperators)
        item->setToolTip(ui(operatorsTip));
    tbQueues->setItem(row, column, item);
    return item;
}

void ZspMainWidget::updateDisplayedQueueCallsCountAndLht(const QueueStatus &status)
{
    if (status.column >= 0) {
        setTextIfChanged(queueCell(RowWaiting, status.column, true), QString::number(status.callsWaiting));
        setTextIfChanged(queueCell(RowOldest, status.column), ageText(status.oldestCallTime));
    }
    // The signal does not depend on a column: a queue outside the table is still reported if the
    // user's extension is among its stored members.
    const auto it = m_queues.constFind(status.queueId);
    if (it != m_queues.cend() && hasOwnMember(*it))
        emit sigQueueCallsStatsUpdated(status.queueId, status.callsWaiting, status.oldestCallTime);
}

void ZspMainWidget::updateDisplayedOperatorsNum(const QueueStatus &status)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowOperators, status.column),
                     QString::fromLatin1(operatorsCount)
                         .arg(status.availableOperators)
                         .arg(status.busyOperators)
                         .arg(status.pausedOperators)
                         .arg(status.unregisteredOperators));
}

// Sums over all of m_queues, with or without a column, which is why stale entries must have their
// calls zeroed. With 3 calls in one queue and 2 in another where the user is a member, the total
// is 5 and the local count 2.
void ZspMainWidget::updateTotalCallsCount()
{
    int total = 0;
    int local = 0;
    for (const QueueStatus &status : qAsConst(m_queues)) {
        total += status.callsWaiting;
        if (hasOwnMember(status))
            local += status.callsWaiting;
    }
    lblTotCall->setText(QString::number(total));
    emit sigGlobalAllQueuesCallsCountUpdated(total);
    emit sigLocalAllQueuesCallsCountUpdated(local);
}

void ZspMainWidget::onQueueEvent(const QueueEvent &event)
{
    // Events never create a queue; one with an unknown id is dropped until a snapshot brings that
    // queue in.
    const auto it = m_queues.find(event.queue);
    if (it == m_queues.end())
        return;
    it->callsWaiting = event.currentCalls;
    // With no calls left the time is made null, so ageText blanks the cell instead of counting on.
    it->oldestCallTime = event.currentCalls >= 1 ? event.longestHoldTime : QDateTime();
    updateDisplayedQueueCallsCountAndLht(*it);
    updateTotalCallsCount();
}

void ZspMainWidget::onAllQueuePeriodicStatsRcvd(const QueuePeriodicStatsList &list)
{
    const int selected = requestedPeriod();
    // Zeros the affected rows before the new values arrive, so a queue missing from the list shows
    // 0 rather than a figure from an earlier reply.
    resetQueueTablePeriodicStats(list.period == selected, list.period == LINKORA::PERIOD_LASTHOUR);
    for (const QueuePeriodicStats &stats : list)
        onQueuePeriodicStatsRcvd(stats);
}

void ZspMainWidget::onQueuePeriodicStatsRcvd(const QueuePeriodicStats &stats)
{
    if (!validPeriod(stats.period)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    const auto it = m_queues.constFind(stats.queueId);
    if (it == m_queues.cend()) {
        logLine(TRWL::PRIO_WARNING, logQueue, stats.queueId, logNotFound);
        return;
    }
    const QueueStatus &status = *it;
    const int selected = requestedPeriod();
    // Not an alternative to the next test: when the last hour is the selected period, one reply
    // fills both the last-hour row and the selected-period rows.
    if (stats.period == LINKORA::PERIOD_LASTHOUR)
        onUpdatedQueueLastHourMWT(status, float(qMax(0.0, stats.servedAverageWaitingTime)));
    if (stats.period == selected) {
        // Negative figures are raised to 0 and fractions of a second are cut off, so an average of
        // 75.9 becomes 75.
        const int served = qMax(0, stats.servedCalls);
        const int mwt = int(qMax(0.0, stats.servedAverageWaitingTime));
        const int mct = int(qMax(0.0, stats.servedAverageConversationTime));
        const int lost = qMax(0, stats.missedCalls);
        const int lostMwt = int(qMax(0.0, stats.missedAverageWaitingTime));
        emit sigQueuePeriodicStatsUpdated(status.queueId, served, mwt, mct, lost, lostMwt);
        onUpdatedQueueCompletedCalls(status, served);
        onUpdatedQueueMWT(status, float(mwt));
        onUpdatedQueueMCT(status, float(mct));
        // The setters for the selected period skip a queue without a column, but the signal above
        // has already gone out for it.
        onUpdatedQueueLostCalls(status, lost, float(lostMwt));
    } else if (stats.period != LINKORA::PERIOD_LASTHOUR) {
        logLine(TRWL::PRIO_DETAIL, logOtherPeriod);
    }
}

// Counts one written cell for a row and marks the row done when the count reaches the number of
// columns: with 3 queues, the third call sets the flag. Once all four rows are done and the
// loading animation is still set, the update is ended. Setters call this only after their column
// check, since a queue outside the table must not be counted.
void ZspMainWidget::advance(int &counter, bool &flag)
{
    if (++counter == tbQueues->columnCount())
        flag = true;
    if (lblLoading->movie() && m_lostDone && m_servedDone && m_mwtDone && m_mctDone)
        resetUpdating();
}

// Does not call advance: the last-hour row plays no part in deciding when the selected period is
// complete.
void ZspMainWidget::onUpdatedQueueLastHourMWT(const QueueStatus &status, float mwt)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowLastHourMwt, status.column), GuiUtils::secondToMinSecString(qint64(mwt)));
}

void ZspMainWidget::onUpdatedQueueCompletedCalls(const QueueStatus &status, int calls)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowServed, status.column), QString::number(calls));
    advance(m_servedCount, m_servedDone);
}

void ZspMainWidget::onUpdatedQueueMWT(const QueueStatus &status, float mwt)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowMwt, status.column), GuiUtils::secondToMinSecString(qint64(mwt)));
    advance(m_mwtCount, m_mwtDone);
}

void ZspMainWidget::onUpdatedQueueMCT(const QueueStatus &status, float mct)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowMct, status.column), GuiUtils::secondToMinSecString(qint64(mct)));
    advance(m_mctCount, m_mctDone);
}

void ZspMainWidget::onUpdatedQueueLostCalls(const QueueStatus &status, int lostCalls, float mwtLostCall)
{
    if (status.column < 0)
        return;
    QTableWidgetItem *item = queueCell(RowLost, status.column, true);
    setTextIfChanged(item, QString::number(lostCalls));
    // The average wait of lost calls is not part of the cell's text; it travels with the item as
    // user data.
    item->setData(Qt::UserRole, GuiUtils::secondToMinSecString(qint64(mwtLostCall)));
    advance(m_lostCount, m_lostDone);
}

void ZspMainWidget::resetQueueTablePeriodicStats(bool clearSelPeriodStats, bool clearLastHourStats)
{
    if (!clearSelPeriodStats && !clearLastHourStats)
        return;
    for (const QueueStatus &status : qAsConst(m_queues)) {
        if (status.queueId.isEmpty())
            continue;
        if (clearLastHourStats)
            onUpdatedQueueLastHourMWT(status, 0);
        if (clearSelPeriodStats) {
            onUpdatedQueueCompletedCalls(status, 0);
            onUpdatedQueueLostCalls(status, 0, 0);
            onUpdatedQueueMCT(status, 0);
            onUpdatedQueueMWT(status, 0);
        }
    }
    // The zeros written above went through the same setters as real figures and so moved the
    // progress counters; this call therefore has to follow the loop.
    resetUpdating();
}

// Recounts a queue from its stored members and the current line states, without a new snapshot,
// and then rewrites the operators cell.
void ZspMainWidget::recalculateOperatorsNum(QString queueId)
{
    const auto it = m_queues.find(queueId);
    if (it == m_queues.end())
        return;
    it->availableOperators = it->pausedOperators = it->busyOperators = it->unregisteredOperators = 0;
    for (const QueueUserStatus &member : qAsConst(it->members))
        countMember(*it, member);
    // Each member lands in exactly one counter, so the four must add up to the number of members:
    // 2 available, 1 paused, 1 busy and 1 unregistered make 5.
    if (it->availableOperators + it->pausedOperators + it->busyOperators + it->unregisteredOperators
        != it->members.size())
        logLine(TRWL::PRIO_WARNING, logOperatorsCount);
    updateDisplayedOperatorsNum(*it);
}
