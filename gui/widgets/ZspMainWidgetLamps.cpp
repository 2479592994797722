/*
 * Keeps the lamp column of the operators table in step with the state of each extension. A status
 * change arrives by extension, is read from m_directory, and fans out to the opened add forms, to
 * the lamp of each member on that extension and to the counts of the queues they belong to. The
 * lamp item itself stores the state it shows, and a ringing lamp is covered by a label playing the
 * shared m_ringMovie.
 */
#include "ZspMainWidget.h"

#include "SupervisorTexts.h"
#include "wdgAddDynamicOperator.h"
#include "wdgNewOperator.h"

#include <QtGui/QMovie>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

using namespace SupervisorTexts;

namespace
{

// Item role holding the state last painted, so that a repeated status can be recognised without
// repainting.
const int kBlfRole = Qt::UserRole + 753;

} // namespace

// Returns false and leaves the still icon in place when the movie is not running. The table owns
// the label, but the label does not own the movie, so removing one lamp's label leaves the others
// playing.
bool ZspMainWidget::setBlfItemRingingAnimation(QTableWidget *table, int row, int column)
{
    if (!table || m_ringMovie->state() != QMovie::Running)
        return false;
    auto *label = new QLabel;
    label->setMargin(3);
    label->setMovie(m_ringMovie);
    table->setCellWidget(row, column, label);
    if (QTableWidgetItem *item = table->item(row, column))
        item->setIcon(QIcon());
    return true;
}

void ZspMainWidget::changeBlfStatusOnItem(QTableWidgetItem *item, LINKORA::BlfStatus status, QTableWidget *table)
{
    if (!item)
        return;
    const bool ringing = status == LINKORA::BLF_RINGING || status == LINKORA::BLF_INUSE_RINGING;
    // Nothing changes for a lamp that already shows this state (asked first:
    // an item's row and column are searched for).
    const QVariant shown = item->data(kBlfRole);
    // A new item has no data under this role, and an invalid QVariant converts to 0, so validity
    // is tested before the number is compared.
    const bool same = shown.isValid() && shown.toInt() == int(status);
    if (same && !ringing)
        return;
    QTableWidget *view = table ? table : item->tableWidget();
    const int row = item->row();
    const int column = item->column();
    const bool animated = view && view->cellWidget(row, column);
    // An unchanged ringing lamp goes on only if it still shows the plain icon and the movie has
    // since started; it then gains the animation.
    if (same && (animated || m_ringMovie->state() != QMovie::Running))
        return;
    if (animated)
        view->removeCellWidget(row, column);
    const QPixmap *led = nullptr;
    const char *tip = nullptr;
    switch (status) {
    case LINKORA::BLF_IDLE:
        led = &m_ledGreen;
        tip = tipIdle;
        break;
    case LINKORA::BLF_INUSE:
        led = &m_ledRed;
        tip = tipInUse;
        break;
    case LINKORA::BLF_BUSY:
        led = &m_ledRed;
        tip = tipBusy;
        break;
    case LINKORA::BLF_RINGING:
    case LINKORA::BLF_INUSE_RINGING:
        led = &m_ledYellow;
        tip = tipRinging;
        break;
    case LINKORA::BLF_ONHOLD:
    case LINKORA::BLF_INUSE_ONHOLD:
        led = &m_ledOrange;
        tip = tipOnHold;
        break;
    case LINKORA::BLF_UNKNOWN:
    case LINKORA::BLF_NOTFOUND:
        led = &m_ledGray;
        tip = tipUnknown;
        break;
    default:
        return;
    }
    item->setData(kBlfRole, int(status));
    item->setIcon(QIcon(*led));
    item->setToolTip(ui(tip));
    if (ringing && view)
        setBlfItemRingingAnimation(view, row, column);
}

void ZspMainWidget::onQueueOperatorStatusChanged(const QString &extension)
{
    if (!m_linkora || !m_directory || tbOperators->rowCount() == 0)
        return;
    const auto entry = m_directory->constFind(extension);
    if (entry == m_directory->cend())
        return;
    const int last = tbOperators->rowCount() - 1;
    for (int c = 2; c < tbOperators->columnCount(); ++c) {
        auto *button = qobject_cast<wdgNewOperator *>(tbOperators->cellWidget(last, c));
        // A form not opened yet is filled whole when it opens.
        if (!button || !button->isFormFilled() || !button->getAddDynamicOperator())
            continue;
        wdgAddDynamicOperator *form = button->getAddDynamicOperator();
        form->removeExten(extension);
        for (const QString &account : entry->sipAccounts)
            form->addOperatorForExten(entry->name, extension, account);
    }
    QStringList members = m_extenToMembers.value(extension);
    members.removeDuplicates();
    // Collected without duplicates: two members of one extension in the same queue cause one
    // recount, not two.
    QStringList queues;
    for (const QString &member : qAsConst(members)) {
        const int row = m_memberRow.value(member, -1);
        if (row >= 0 && row < last)
            changeBlfStatusOnItem(tbOperators->item(row, 1), LINKORA::BlfStatus(entry->blfStatus), tbOperators);
        for (const QString &queueId : m_memberToQueues.value(member)) {
            if (!queues.contains(queueId))
                queues << queueId;
        }
    }
    for (const QString &queueId : qAsConst(queues))
        recalculateOperatorsNum(queueId);
}
