/*
 * Handles changes of queue membership in both directions. The context menu and the cards' pause
 * buttons only send requests to m_linkora; the tables and maps change when the matching member
 * event comes back. Those event handlers update the member and queue maps first, then the operator
 * counts and the card, and emit signals for the user's own identities. The menu passes its choice
 * to the add and remove slots as one string stored in the action.
 */
#include "ZspMainWidget.h"

#include "Linkora.h"
#include "SupervisorTexts.h"
#include "wdgOperatorInfo.h"

#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>

using namespace SupervisorTexts;

// Only forwards the request. The card and the stored member change later, in
// onQueueMemberPauseChanged.
void ZspMainWidget::onOperatorPausedRequest(QString member, QString queueId, bool pause)
{
    if (linkoraReady())
        m_linkora->pauseOperators(pause, QStringList{member}, QLatin1String(pauseReason), queueId);
}

QMenu *ZspMainWidget::operatorsMenu() const
{
    return m_opsMenu.data();
}

void ZspMainWidget::ops_cxtMenu(const QPoint &point)
{
    // The menu is replaced on each call, before the checks below, so operatorsMenu() returns an
    // empty menu when no action applies to the cell.
    if (m_opsMenu)
        m_opsMenu->deleteLater();
    m_opsMenu = new QMenu(tbOperators);
    // The clicked cell: a press on a card does not move the current cell.
    const QModelIndex clicked = tbOperators->indexAt(point);
    if (clicked.isValid())
        tbOperators->setCurrentCell(clicked.row(), clicked.column());
    const int row = tbOperators->currentRow();
    const int column = tbOperators->currentColumn();
    if (row < 0 || column < 0 || !tbOperators->model())
        return;
    const QTableWidgetItem *header = tbOperators->horizontalHeaderItem(column);
    const QString queueName = header ? header->text() : QString();
    const QTableWidgetItem *first = tbOperators->item(row, 0);
    const QString label = first ? first->text() : QString();
    const QString member = first ? first->data(Qt::UserRole).toString() : QString();
    // The last row holds the add buttons and names nobody.
    if (m_ccRole != LINKORA::CC_ROLE_SUPERVISOR || member.isEmpty())
        return;
    const QString data = member + QLatin1String(actionSeparator) + queueIdByName(queueName);
    const QString quoted = QLatin1Char('"') + queueName + QLatin1Char('"');
    auto *card = qobject_cast<wdgOperatorInfo *>(tbOperators->cellWidget(row, column));
    QAction *action = nullptr;
    // An empty queue cell offers adding the member. A card offers removal only with status 1,
    // which addOperatorInfoWdg copies from dynamicMember, so other members get no menu.
    if (!card && column > 1) {
        action = m_addAction;
        action->setText(ui(addMember) + label + ui(addMemberTo) + quoted);
    } else if (card && card->operatorStatus() == 1) {
        action = m_removeAction;
        action->setText(ui(removeMember) + label + ui(removeMemberFrom) + quoted);
    }
    if (!action)
        return;
    // Both actions are reused between menus, so text and data are rewritten each time.
    // QMenu::addAction does not take ownership of an existing action, so deleting the old menu
    // leaves them alive.
    action->setData(data);
    m_opsMenu->addAction(action);
    m_opsMenu->popup(tbOperators->viewport()->mapToGlobal(point));
}

namespace
{
// Splits at the first separator, so a member must not contain it. For member 201 the separator is
// found at 3: left(3) gives 201, and the queue id starts at 3 plus the separator's length. The
// outputs are written only on success.
bool splitActionData(QObject *sender, QString *member, QString *queueId)
{
    auto *action = qobject_cast<QAction *>(sender);
    if (!action)
        return false;
    const QString data = action->data().toString();
    const int at = data.indexOf(QLatin1String(actionSeparator));
    if (at < 0)
        return false;
    *member = data.left(at);
    *queueId = data.mid(at + int(qstrlen(actionSeparator)));
    return true;
}
} // namespace

// Works only as a slot of an action: called directly, sender() is null, the split fails and
// nothing is sent.
void ZspMainWidget::addQueueMember()
{
    QString member;
    QString queueId;
    if (splitActionData(sender(), &member, &queueId) && linkoraReady())
        m_linkora->addQueueDynamicMember(queueId, member, -1);
}

void ZspMainWidget::removeQueueMember()
{
    QString member;
    QString queueId;
    if (splitActionData(sender(), &member, &queueId) && linkoraReady())
        m_linkora->removeQueueDynamicMember(queueId, member);
}

void ZspMainWidget::onQueueMemberAdded(const QueueMember &event)
{
    const QString &member = event.operatorNum;
    const QString &queueId = event.queueId;
    QStringList &queues = m_memberToQueues[member];
    if (!queues.contains(queueId))
        queues << queueId;
    const auto q = m_queues.find(queueId);
    if (q != m_queues.end()) {
        // The contains checks here and below keep the lists free of duplicates when the same event
        // comes twice.
        if (!m_queueToMembers[queueId].contains(member))
            m_queueToMembers[queueId].append(member);
        QueueUserStatus &status = q->members[member];
        status.member = member;
        status.extension = event.operatorName;
        status.penalty = event.penalty;
        // A newly added member is recorded as not paused, with the time of arrival as its last
        // pause change.
        status.lastPauseChange = QDateTime::currentDateTime();
        status.paused = false;
        status.name = m_directory ? m_directory->value(event.operatorName).name : QString();
        status.dynamicMember = event.membership == LINKORA::MEMBERSHIP_DYNAMIC ? 1 : 0;
        m_memberToExten[member] = event.operatorName;
        if (!m_extenToMembers[event.operatorName].contains(member))
            m_extenToMembers[event.operatorName].append(member);
        // The window keeps the user's own memberships only.
        if (isIdentity(member))
            emit sigQueueMemberAdded(queueId, member, event.penalty);
        recalculateOperatorsNum(queueId);
        if (status.dynamicMember == 1 && queues.size() == 1) {
            // A new row: the whole table comes again with the next reply.
            refreshQueueStats();
            return;
        }
        addOperatorInfoWdg(status, queueId);
    }
    if (isIdentity(member) && !m_ownQueues.contains(queueId)) {
        m_ownQueues.insert(queueId, m_queues.value(queueId).queueName);
        emit sigUpdatedQueuesList(m_ownQueues);
        refreshQueueStats();
    }
}

// The member's entry in m_memberToQueues is erased with its last queue, because
// refreshOperatorsView makes one row for each key of that map.
void ZspMainWidget::onQueueMemberRemoved(const QueueMember &event)
{
    const QString &member = event.operatorNum;
    const QString &queueId = event.queueId;
    const auto memberQueues = m_memberToQueues.find(member);
    if (memberQueues != m_memberToQueues.end()) {
        memberQueues->removeAll(queueId);
        if (memberQueues->isEmpty())
            m_memberToQueues.erase(memberQueues);
        if (isIdentity(member) && m_ownQueues.remove(queueId)) {
            emit sigUpdatedQueuesList(m_ownQueues);
            refreshQueueStats();
        }
    }
    const auto q = m_queues.find(queueId);
    if (q != m_queues.end()) {
        m_queueToMembers[queueId].removeAll(member);
        // The removal count shows whether the member was still recorded, so a repeated event does
        // not emit the signal twice.
        const bool wasMember = q->members.remove(member) > 0;
        // Each membership the window counts goes with its own removal.
        if (wasMember && isIdentity(member))
            emit sigQueueMemberRemoved(queueId, member);
        recalculateOperatorsNum(queueId);
    }
    // The card can still be found after the member record is gone: getOperatorWidget needs the
    // queue, the row index and the card key, not the record.
    removeOperatorInfoWdg(member, queueId);
}

void ZspMainWidget::onQueueMemberPauseChanged(const QueueMember &event, bool paused)
{
    const QString &member = event.operatorNum;
    const QString &queueId = event.queueId;
    const auto q = m_queues.find(queueId);
    // One timestamp serves the record, the card and the signal, so a later refresh from the record
    // shows the same pause start as the card does now.
    const QDateTime now = QDateTime::currentDateTime();
    if (q != m_queues.end() && q->members.contains(member)) {
        QueueUserStatus &status = q->members[member];
        status.paused = paused;
        status.lastPauseChange = now;
        recalculateOperatorsNum(queueId);
    }
    if (wdgOperatorInfo *card = getOperatorWidget(queueId, member, nullptr, nullptr))
        card->setPaused(paused, now);
    if (isIdentity(member))
        emit sigQueueMemberPauseChange(queueId, member, now, paused);
}
