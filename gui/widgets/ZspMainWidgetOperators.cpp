/*
 * Builds and maintains the operators table: one row per member, a name and a lamp column, then one
 * column per displayed queue, with a last row of add buttons. refreshOperatorsView either updates
 * the table in place or rebuilds it when the queue columns changed, writing rows before cards
 * because a card finds its row through m_memberRow. m_cards, m_memberRow, m_builtRows and
 * m_builtColumns describe what the table holds and must change together with it. Period figures
 * arrive separately and are written both to the member records and to the cards, so that a later
 * refresh keeps the call counts.
 */
#include "ZspMainWidget.h"

#include "CustomTableWidget.h"
#include "Linkora.h"
#include "OutsideText.h"
#include "SupervisorTexts.h"
#include "ZspMainWidgetSupport.h"
#include "wdgAddDynamicOperator.h"
#include "wdgNewOperator.h"
#include "wdgOperatorInfo.h"

#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

using namespace SupervisorTexts;
using namespace ZspMainWidgetSupport;

namespace
{

// A queue's column holds an operator card whole (pause button, figures, last
// call); with more queues than fit the tables scroll sideways together.
const int kQueueColumnMinWidth = 210;

// The queue columns from `first` on share the header's width, each at least
// kQueueColumnMinWidth and as wide as an operator card needs.
void fitQueueColumns(QHeaderView *header, int first)
{
    const int least = qMax(kQueueColumnMinWidth, wdgOperatorInfo::leastWidth());
    const int count = header->count() - first;
    // Also keeps the division below from dividing by zero when there are no queue columns.
    if (count <= 0)
        return;
    int fixed = 0;
    for (int c = 0; c < first; ++c)
        fixed += header->sectionSize(c);
    // With a least width of 210, a header 1000 wide and 240 taken by the fixed columns, three
    // queues get 760 / 3 = 253 each and stretch; four would get 190, so they are fixed at 210 and
    // the table scrolls.
    const bool stretch = (header->width() - fixed) / count >= least;
    for (int c = first; c < header->count(); ++c) {
        const QHeaderView::ResizeMode mode = stretch ? QHeaderView::Stretch : QHeaderView::Fixed;
        if (header->sectionResizeMode(c) != mode)
            header->setSectionResizeMode(c, mode);
        if (!stretch && header->sectionSize(c) != least)
            header->resizeSection(c, least);
    }
}

// The null character keeps the two parts apart: queue 1 with member 23 and queue 12 with member 3
// would otherwise give the same key.
QString cardKey(const QString &queueId, const QString &member)
{
    return queueId + QChar(0) + member;
}

} // namespace

void ZspMainWidget::clearOperatorTable()
{
    // The last row holds the add buttons and is emptied separately below. On an empty table this
    // is -1 and none of the row loops run.
    const int last = tbOperators->rowCount() - 1;
    for (int row = 0; row < last; ++row) {
        if (tbOperators->cellWidget(row, 1))
            tbOperators->removeCellWidget(row, 1);
    }
    // Removed cell widgets are deleted later, from the event loop, so the cards are cut off from
    // the clock first and get no tick in between.
    for (const QPointer<wdgOperatorInfo> &card : qAsConst(m_cards)) {
        if (card)
            QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
    }
    for (int row = 0; row < last; ++row) {
        for (int column = 2; column < tbOperators->columnCount(); ++column) {
            if (tbOperators->cellWidget(row, column))
                tbOperators->removeCellWidget(row, column);
        }
    }
    if (last >= 0) {
        for (int column = 2; column < tbOperators->columnCount(); ++column) {
            if (tbOperators->cellWidget(last, column))
                tbOperators->removeCellWidget(last, column);
        }
    }
    // The bookkeeping is emptied with the table. An empty m_builtColumns also makes the next
    // refreshOperatorsView build the table anew.
    m_cards.clear();
    m_memberRow.clear();
    m_builtRows.clear();
    m_builtColumns.clear();
    tbOperators->clear();
    tbOperators->setRowCount(0);
    tbOperators->setColumnCount(0);
}

// Fills the name and lamp cells of one row, reusing items that exist, so it serves both a new
// table and an update in place.
void ZspMainWidget::writeOperatorRow(int row, const QString &member)
{
    const QString exten = m_memberToExten.value(member);
    QTableWidgetItem *item = tbOperators->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont font = tbOperators->font();
        font.setPointSize(10);
        item->setFont(font);
        tbOperators->setItem(row, 0, item);
    }
    // Without a directory record or a name, the label falls back to the extension alone.
    const QString name = m_directory && m_directory->contains(exten)
        ? OutsideText::withoutBidiControls(m_directory->value(exten).name)
        : QString();
    const QString label = name.isEmpty() ? exten : name + QLatin1String(nameExtenOpen) + exten + QLatin1Char(')');
    setTextIfChanged(item, label + QLatin1String(rowInterfaceBreak) + QLatin1String(sipPrefix) + member);
    // The bare member is kept beside the display text; the context menu and reindexOperatorRows
    // read it back from here.
    item->setData(Qt::UserRole, member);
    item->setToolTip(exten + QLatin1String(tipInterfaceSeparator) + QLatin1String(sipPrefix) + member);
    // Needed before any card of this member is placed, since getOperatorWidget looks the row up
    // here.
    m_memberRow.insert(member, row);
    QTableWidgetItem *lamp = tbOperators->item(row, 1);
    if (!lamp) {
        lamp = new QTableWidgetItem;
        tbOperators->setItem(row, 1, lamp);
    }
    // A new lamp item has no stored state and is painted; a reused one is left alone if its state
    // is the same.
    changeBlfStatusOnItem(lamp, LINKORA::BlfStatus(blfState(exten)), tbOperators);
}

void ZspMainWidget::refreshOperatorsView()
{
    // The keys of a QMap come sorted, which gives the rows a stable order that alignOperatorRows
    // relies on.
    const QStringList rows = m_memberToQueues.keys();
    // With the same queue columns the table is updated in place, rows of
    // members that came or went included; other columns build it anew.
    const bool inPlace = !m_builtColumns.isEmpty() && m_builtColumns == m_displayedQueues
        && tbOperators->rowCount() == m_builtRows.size() + 1;
    if (inPlace && m_builtRows != rows)
        alignOperatorRows(rows);
    if (!inPlace) {
        clearOperatorTable();
        QStringList headers{ui(colOperators), ui(colLamp)};
        for (const QString &queue : qAsConst(m_displayedQueues))
            headers << OutsideText::withoutBidiControls(queue);
        tbOperators->setColumnCount(headers.size());
        tbOperators->setHorizontalHeaderLabels(headers);
        for (int c = 0; c < headers.size(); ++c) {
            tbOperators->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c >= 2)
                tbOperators->horizontalHeaderItem(c)->setToolTip(headers.at(c));
        }
        QHeaderView *header = tbOperators->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->setSectionResizeMode(1, QHeaderView::Fixed);
        // The lamp column is sized first, because the name column takes what is left of the queue
        // table's row header: with a header of 240 and a lamp of 20 it becomes 220.
        header->resizeSection(1, 20);
        // The queue columns start where the queue table's do.
        header->resizeSection(
            0,
            qMax(header->minimumSectionSize(), tbQueues->verticalHeader()->width() - header->sectionSize(1)));
        tbOperators->setRowCount(rows.size());
    }
    // All rows come before the cards below, which are placed by the row numbers recorded here.
    for (int r = 0; r < rows.size(); ++r) {
        if (!m_memberToQueues.value(rows.at(r)).isEmpty())
            writeOperatorRow(r, rows.at(r));
    }
    for (auto q = m_queues.cbegin(); q != m_queues.cend(); ++q) {
        for (const QueueUserStatus &member : q->members)
            addOperatorInfoWdg(member, q.key());
    }
    // A copy of the card list, since the loop removes entries from m_cards.
    if (inPlace) {
        // Cards of memberships that are gone.
        const QList<QPointer<wdgOperatorInfo>> cards = m_cards.values();
        for (wdgOperatorInfo *card : cards) {
            if (!card)
                continue;
            const auto q = m_queues.constFind(card->queueId());
            if (q != m_queues.cend() && q->members.contains(card->member()) && q->column >= 0)
                continue;
            // Both are looked up again because the queue may be gone. A name not found gives -1 +
            // 2 = 1, which fails the test for a queue column, and the card is then deleted
            // directly instead of through its cell.
            const int row = m_memberRow.value(card->member(), -1);
            const int column = m_builtColumns.indexOf(m_queues.value(card->queueId()).queueName) + 2;
            QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
            m_cards.remove(cardKey(card->queueId(), card->member()));
            if (row >= 0 && column >= 2 && tbOperators->cellWidget(row, column) == card)
                tbOperators->removeCellWidget(row, column);
            else
                card->deleteLater();
        }
    } else {
        // The add row is appended only after the members' rows are filled. It is not counted in
        // m_builtRows, hence the + 1 in the in-place test above.
        const int last = tbOperators->rowCount();
        tbOperators->setRowCount(last + 1);
        const bool penalty = m_features & LINKORA::FEATURE_OPERATOR_PENALTY;
        for (int c = 2; c < tbOperators->columnCount(); ++c) {
            // One form per queue column; column 2 belongs to the first displayed queue.
            auto *form = new wdgAddDynamicOperator(queueIdByName(m_displayedQueues.value(c - 2)), penalty);
            // Queued, so the request runs from the event loop after the form has finished emitting
            // its signal.
            if (m_linkora)
                connect(form,
                        &wdgAddDynamicOperator::sigAddOperatorRequested,
                        m_linkora,
                        &Linkora::addQueueDynamicMember,
                        Qt::QueuedConnection);
            auto *button = new wdgNewOperator(form);
            form->reset();
            // Filling a form walks the whole directory, so each button gets a filler to call
            // instead of a filled form. onQueueOperatorStatusChanged skips forms that are not
            // filled yet.
            if (m_directory)
                button->setFormFiller([this](wdgAddDynamicOperator *f) {
                    fillAddForm(f);
                });
            tbOperators->setCellWidget(last, c, button);
        }
        m_builtRows = rows;
        m_builtColumns = m_displayedQueues;
    }
    adjustTbOperatorColumns();
}

// Example: rows 101, 102, 104 become 101, 103, 104. Row 1 (102) is removed, leaving 101, 104; then
// 103 does not match 104 at position 1, so an empty row is inserted there, and 104 is kept with
// its cards at row 2. The caller fills the empty rows.
void ZspMainWidget::alignOperatorRows(const QStringList &rows)
{
    // Both lists are in member order, so the rows kept are in the new order too.
    const QSet<QString> wanted(rows.cbegin(), rows.cend());
    // The first row whose content shifts; rows above it keep their places and need no reseating.
    // It stays -1 when nothing moved.
    int firstMoved = -1;
    for (int r = 0; r < m_builtRows.size() && firstMoved < 0; ++r) {
        if (!wanted.contains(m_builtRows.at(r)))
            firstMoved = r;
    }
    // Backwards, so that removing a row does not shift the ones still to be checked.
    for (int r = m_builtRows.size() - 1; r >= 0; --r) {
        const QString member = m_builtRows.at(r);
        if (wanted.contains(member))
            continue;
        for (auto q = m_queues.cbegin(); q != m_queues.cend(); ++q) {
            // Taken out of m_cards and off the clock before the row goes, as the table deletes the
            // card with the row.
            const QPointer<wdgOperatorInfo> card = m_cards.take(cardKey(q.key(), member));
            if (card)
                QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
        }
        // The table deletes the row's cards and lamp animation with it.
        tbOperators->removeRow(r);
        m_builtRows.removeAt(r);
    }
    for (int i = 0, kept = 0; i < rows.size(); ++i) {
        if (kept < m_builtRows.size() && m_builtRows.at(kept) == rows.at(i)) {
            ++kept;
        } else {
            tbOperators->insertRow(i);
            if (firstMoved < 0 || i < firstMoved)
                firstMoved = i;
        }
    }
    m_builtRows = rows;
    // The old row numbers no longer hold; writeOperatorRow records the new ones right after this.
    m_memberRow.clear();
    if (firstMoved >= 0)
        reseatOperatorItems(firstMoved);
}

void ZspMainWidget::reseatOperatorItems(int fromRow)
{
    // After rows were inserted or removed, the table finds each moved item
    // by a search over all its cells, for every row() and every change of
    // the item; placing the items again makes that direct.
    for (int r = fromRow; r < tbOperators->rowCount(); ++r) {
        for (int c = 0; c < tbOperators->columnCount(); ++c) {
            // takeItem hands the item over without deleting it, and setItem gives it back to the
            // table at the same place.
            if (QTableWidgetItem *item = tbOperators->takeItem(r, c))
                tbOperators->setItem(r, c, item);
        }
    }
}

// Starts from an empty form, so it can be called again. An extension is offered once per SIP
// account; one without accounts is not offered.
void ZspMainWidget::fillAddForm(wdgAddDynamicOperator *form) const
{
    form->reset();
    if (!m_directory)
        return;
    for (auto it = m_directory->cbegin(); it != m_directory->cend(); ++it) {
        for (const QString &account : it->sipAccounts)
            form->addOperatorForExten(it->name, it.key(), account);
    }
}

void ZspMainWidget::adjustTbOperatorColumns()
{
    fitRowsToLabels();
    fitQueueColumns(tbQueues->horizontalHeader(), 0);
    fitQueueColumns(tbOperators->horizontalHeader(), 2);
    const int rows = tbOperators->rowCount();
    for (int r = 0; r < rows; ++r) {
        // The last row is taller, for the add buttons; member rows are 48 high. Heights that
        // already fit are not set again.
        const int height = r == rows - 1 ? 130 : 48;
        if (tbOperators->rowHeight(r) != height)
            tbOperators->setRowHeight(r, height);
    }
}

// Reports the cell even when it has no card, so callers can tell an empty cell from a missing one.
// The row is -1 for an unknown queue or a member without a row, and the column is -1 then too or
// when the queue is not displayed. The name and lamp columns shift queue column 0 to table column
// 2. Either output pointer may be null.
wdgOperatorInfo *
ZspMainWidget::getOperatorWidget(const QString &queueId, const QString &member, int *row, int *column) const
{
    int r = -1;
    int c = -1;
    wdgOperatorInfo *card = nullptr;
    const auto q = m_queues.constFind(queueId);
    if (q != m_queues.cend()) {
        r = m_memberRow.value(member, -1);
        if (r >= 0) {
            c = q->column >= 0 ? q->column + 2 : -1;
            // The card of a membership is the one its cell holds.
            if (c >= 0)
                card = m_cards.value(cardKey(queueId, member));
        }
    }
    if (row)
        *row = r;
    if (column)
        *column = c;
    return card;
}

// Creates the card of a membership if its cell exists and has none, then brings a new or existing
// card up to date from the record, so repeated calls do not add a second card.
void ZspMainWidget::addOperatorInfoWdg(const QueueUserStatus &status, const QString &queueId)
{
    int row = -1;
    int column = -1;
    wdgOperatorInfo *card = getOperatorWidget(queueId, status.member, &row, &column);
    // The column comes from the queue record, so it is also checked against the columns the table
    // has now.
    const bool cell = row >= 0 && column >= 0 && column < tbOperators->columnCount();
    if (!card && cell) {
        card = new wdgOperatorInfo(status.member, queueId, status.penalty);
        connect(m_clockTimer, &QTimer::timeout, card, &wdgOperatorInfo::updatePauseStatusLastChange);
        connect(card, &wdgOperatorInfo::sigPauseTrigger, this, &ZspMainWidget::onOperatorPausedRequest);
        tbOperators->setCellWidget(row, column, card);
        m_cards.insert(cardKey(queueId, status.member), card);
    }
    if (card) {
        card->setOperatorStatus(status.dynamicMember);
        card->setPenalty(status.penalty);
        card->setPaused(status.paused, status.lastPauseChange);
        // The record passed here supplies no conversation time, so the card gets 0 until operator
        // period figures arrive.
        card->setStats(status.servedCalls, status.lastServedCall, 0, 0);
    }
    // The user's own figures are announced even when the membership has no cell in the table.
    if (!m_ownExten.isEmpty() && status.extension == m_ownExten) {
        emit sigUpdatedOperatorCompletedCalls(queueId, status.member, status.servedCalls);
        emit sigUpdatedLastCall(queueId, status.lastServedCall);
        emit sigQueueMemberPauseChange(queueId, status.member, status.lastPauseChange, status.paused);
    }
    if (cell && !tbOperators->item(row, column))
        tbOperators->setItem(row, column, new QTableWidgetItem);
}

// Rebuilds the row index from the members stored in the name cells. The add row is left out, so
// m_builtRows stays one shorter than the table, as the in-place test expects.
void ZspMainWidget::reindexOperatorRows()
{
    m_memberRow.clear();
    m_builtRows.clear();
    const int last = tbOperators->rowCount() - 1;
    for (int r = 0; r < last; ++r) {
        const QTableWidgetItem *item = tbOperators->item(r, 0);
        const QString member = item ? item->data(Qt::UserRole).toString() : QString();
        m_memberRow.insert(member, r);
        m_builtRows << member;
    }
}

// Takes away one card, and the whole row with it once the member has no other card.
void ZspMainWidget::removeOperatorInfoWdg(const QString &member, const QString &queueId)
{
    int row = -1;
    int column = -1;
    wdgOperatorInfo *card = getOperatorWidget(queueId, member, &row, &column);
    // Without a known cell nothing can be removed singly, so the statistics are requested again.
    if (row < 0 || column < 0) {
        refreshQueueStats();
        return;
    }
    if (card) {
        QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
        m_cards.remove(cardKey(queueId, member));
        tbOperators->removeCellWidget(row, column);
    }
    delete tbOperators->takeItem(row, column);
    // Another card in this row means the member is still in some displayed queue, so the row
    // stays.
    for (int c = 2; c < tbOperators->columnCount(); ++c) {
        if (qobject_cast<wdgOperatorInfo *>(tbOperators->cellWidget(row, c)))
            return;
    }
    if (tbOperators->cellWidget(row, 1))
        tbOperators->removeCellWidget(row, 1);
    tbOperators->removeRow(row);
    // The rows below have moved up by one: a member recorded at row 5 is now at 4, so the items
    // are reseated and the index rebuilt before anything looks a row up again.
    reseatOperatorItems(row);
    reindexOperatorRows();
}

void ZspMainWidget::onAllOperatorPeriodicStatsRcvd(const QueueOperatorPeriodicStatsList &list)
{
    // Cleared first, so an operator missing from the reply does not keep figures from the earlier
    // one.
    resetOperatorTablePeriodicStats();
    for (const QueueOperatorPeriodicStats &stats : list)
        onOperatorPeriodicStatsRcvd(stats);
}

void ZspMainWidget::resetOperatorTablePeriodicStats()
{
    for (const QPointer<wdgOperatorInfo> &card : qAsConst(m_cards)) {
        if (card)
            card->resetStats();
    }
    for (auto it = m_ownQueues.cbegin(); it != m_ownQueues.cend(); ++it)
        emit sigResetOperatorStats(it.key());
    resetUpdating();
}

void ZspMainWidget::onOperatorPeriodicStatsRcvd(const QueueOperatorPeriodicStats &stats)
{
    if (!validPeriod(stats.period)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    // A reply for a period other than the one now requested is dropped, so a late answer cannot
    // overwrite the current figures.
    if (stats.period != requestedPeriod()) {
        logLine(TRWL::PRIO_DETAIL, logOtherPeriod);
        return;
    }
    const auto q = m_queues.find(stats.queueId);
    if (q == m_queues.end()) {
        logLine(TRWL::PRIO_WARNING, logQueue, stats.queueId, logNotFound);
        return;
    }
    updateOperatorStats(*q, stats.operatorNum, stats.servedCalls, stats.conversationTime, stats.lastServedCall);
}

// Writes the figures to the member record as well as the card, because addOperatorInfoWdg refills
// cards from the record at the next refresh. A member not in the queue is only logged.
void ZspMainWidget::updateOperatorStats(QueueStatus &queueStatus,
                                        const QString &operatorNum,
                                        int servedCalls,
                                        int convTime,
                                        QDateTime lastServedCall)
{
    const auto it = queueStatus.members.find(operatorNum);
    if (it == queueStatus.members.end()) {
        logLine(TRWL::PRIO_DETAIL, logOperator, operatorNum, logOperatorNotFound, queueStatus.queueId);
        return;
    }
    it->servedCalls = servedCalls;
    it->lastServedCall = lastServedCall;
    // The card may be missing, for example when the queue is not displayed; the record is updated
    // all the same.
    if (wdgOperatorInfo *card = getOperatorWidget(queueStatus.queueId, operatorNum, nullptr, nullptr))
        card->setStats(servedCalls, lastServedCall, convTime, 0);
    if (!m_ownExten.isEmpty() && it->extension == m_ownExten) {
        emit sigUpdatedOperatorCompletedCalls(queueStatus.queueId, operatorNum, servedCalls);
        emit sigUpdatedLastCall(queueStatus.queueId, lastServedCall);
    }
}
