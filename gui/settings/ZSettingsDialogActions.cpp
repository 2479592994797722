// ZSettingsDialog: the editor of the automatic actions.
#include "ZSettingsDialog.h"

#include "ZSettingsDialogTexts.h"
#include "ui_ZSettingsDialog.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>

#include <algorithm>

using namespace ZSettingsDialogTexts;

namespace
{

// Shows the stored automatic actions in a four-column table and lets the user add, change or
// remove them through a group of entry fields. m_actions holds the data and m_actionModel is
// rebuilt from it after a change, so a row must be read before refreshActionsTable runs. Clicking
// a row loads the fields; an add or edit request opens them and sets m_actionEditMode, which
// onUpdateActionRequest reads to choose between inserting and replacing. The changes stay in
// memory until the dialog's save writes m_actions to the settings file.
struct CellText {
    const char *text;
    const char *toolTip;
};

// The position in the table is the event number: the index of the event box is stored as the
// action's event and looked up here, so event 1 shows "RIS". Reordering the rows would relabel
// actions already saved.
const CellText eventCells[] = {
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "IN"), QT_TRANSLATE_NOOP("ZSettingsDialog", "Chiamata in arrivo (squillo)")},
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "RIS"), QT_TRANSLATE_NOOP("ZSettingsDialog", "Risposta ad una chiamata")},
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "FIN"),
     QT_TRANSLATE_NOOP("ZSettingsDialog", "Chiusura di una chiamata (riaggancio)")},
};

const CellText typeCells[] = {
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "URL"), QT_TRANSLATE_NOOP("ZSettingsDialog", "Apri un Url personalizzato")},
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "EXE"),
     QT_TRANSLATE_NOOP("ZSettingsDialog", "Esegui un processo o uno script")},
};

const CellText headers[] = {
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "E"),
     QT_TRANSLATE_NOOP("ZSettingsDialog", "Evento a cui collegare l'azione")},
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "T.A."),
     QT_TRANSLATE_NOOP("ZSettingsDialog", "Tipologia di azione da avviare")},
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "Azione"), QT_TRANSLATE_NOOP("ZSettingsDialog", "Dettaglio azione")},
    {QT_TRANSLATE_NOOP("ZSettingsDialog", "Hash"), nullptr},
};

// A cell for value, or an empty one when value is outside the table.
template<size_t N>
QStandardItem *cell(const CellText (&cells)[N], int value)
{
    auto *item = new QStandardItem;
    // A number read from the file may lie outside the table: 7 gives a cell without text that
    // still carries 7 under roleValue.
    if (value >= 0 && size_t(value) < N) {
        item->setText(ZSettingsDialog::tr(cells[value].text));
        item->setToolTip(ZSettingsDialog::tr(cells[value].toolTip));
    }
    item->setData(value, ZSettingsDialog::roleValue);
    return item;
}

bool sameAction(const ZctiAction &a, const ZctiAction &b)
{
    return a.event == b.event && a.actionType == b.actionType && a.text == b.text;
}

} // namespace

void ZSettingsDialog::initActionModel(QStandardItemModel *model)
{
    // clear() drops the columns with their headers, and setHeaderData needs an existing column, so
    // the count is set first.
    model->clear();
    model->setColumnCount(4);
    for (int i = 0; i < 4; ++i) {
        model->setHeaderData(i, Qt::Horizontal, tr(headers[i].text));
        if (headers[i].toolTip)
            model->setHeaderData(i, Qt::Horizontal, tr(headers[i].toolTip), Qt::ToolTipRole);
    }
}

// The section modes go with the columns, so refreshActionsTable calls this again after rebuilding
// the model when the form exists. The model needs its four columns by then, or there is no section
// to size or hide.
void ZSettingsDialog::resetActionsTable()
{
    ensureForm();
    ui->tbEventsAction->setModel(m_actionModel);
    QHeaderView *header = ui->tbEventsAction->horizontalHeader();
    // The style's minimum would widen the two narrow columns.
    header->setMinimumSectionSize(30);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 30);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(1, 35);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setStretchLastSection(true);
    ui->tbEventsAction->setColumnHidden(3, true);
}

void ZSettingsDialog::refreshActionsTable()
{
    initActionModel(m_actionModel);
    if (ui)
        resetActionsTable();
    m_actionModel->setRowCount(m_actions.size());
    int row = 0;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it, ++row) {
        QStandardItem *event = cell(eventCells, it->event);
        // The row carries the map key because an edited entry keeps its old key while its contents
        // change: the key cannot be worked out again from the cells.
        event->setData(QVariant::fromValue(it.key()), roleKey);
        m_actionModel->setItem(row, 0, event);
        m_actionModel->setItem(row, 1, cell(typeCells, it->actionType));
        m_actionModel->setItem(row, 2, new QStandardItem(it->text));
        m_actionModel->setItem(row, 3, new QStandardItem);
    }
}

void ZSettingsDialog::setActionButtonsEnabled(bool enabled)
{
    ensureForm();
    ui->pbEditAction->setEnabled(enabled);
    ui->pbDeleteAction->setEnabled(enabled);
}

// Shows the row without opening it for change: the group stays disabled until onActionEditRequest
// or onActionAddRequest enables it. An invalid index empties the fields and turns Edit and Delete
// off.
void ZSettingsDialog::onNewActionSelected(QModelIndex index)
{
    ensureForm();
    setActionButtonsEnabled(index.isValid());
    if (index.isValid()) {
        const int row = index.row();
        ui->cbActionEvent->setCurrentIndex(m_actionModel->index(row, 0).data(roleValue).toInt());
        ui->cbActionType->setCurrentIndex(m_actionModel->index(row, 1).data(roleValue).toInt());
        ui->txtAction->setText(m_actionModel->index(row, 2).data().toString());
    } else {
        ui->cbActionEvent->setCurrentIndex(0);
        ui->cbActionType->setCurrentIndex(0);
        ui->txtAction->clear();
    }
    ui->gbSetAction->setEnabled(false);
}

void ZSettingsDialog::onActionAddRequest()
{
    ensureForm();
    m_actionEditMode = false;
    ui->cbActionEvent->setCurrentIndex(0);
    ui->cbActionType->setCurrentIndex(0);
    ui->txtAction->clear();
    ui->gbSetAction->setEnabled(true);
    // Keeps another row operation from starting while the fields are open; a click on a row turns
    // the buttons on again.
    setActionButtonsEnabled(false);
    ui->pbSaveAction->show();
}

void ZSettingsDialog::onActionEditRequest()
{
    ensureForm();
    // The fields still hold what onNewActionSelected loaded, so they are not reset as they are for
    // an add.
    m_actionEditMode = true;
    ui->gbSetAction->setEnabled(true);
    setActionButtonsEnabled(false);
    ui->pbSaveAction->show();
}

void ZSettingsDialog::addPlaceHolder()
{
    ensureForm();
    ui->txtAction->insert(ui->cbPlaceHolder->currentData().toString());
}

void ZSettingsDialog::onUpdateActionRequest()
{
    ensureForm();
    const ZctiAction edited(ui->cbActionEvent->currentIndex(), ui->cbActionType->currentIndex(), ui->txtAction->text());
    // Both refusals return with the group enabled and the mode unchanged, so the user can correct
    // the text and save again.
    if (edited.text.isEmpty()) {
        QMessageBox::warning(this, tr(titleActionError), tr(textEmptyAction), QMessageBox::Ok);
        return;
    }
    // Call data goes only where it cannot change what runs or where it connects.
    const QString refused = edited.placeholderError();
    if (!refused.isEmpty()) {
        QMessageBox::warning(this, tr(titleActionError), refused, QMessageBox::Ok);
        return;
    }
    const auto equal = [&edited](const ZctiAction &a) {
        return sameAction(a, edited);
    };
    // An add equal to a stored action changes nothing and shows no message.
    if (!m_actionEditMode) {
        if (std::none_of(m_actions.cbegin(), m_actions.cend(), equal))
            m_actions.insert(edited.key(), edited);
    } else {
        const QModelIndex current = ui->tbEventsAction->currentIndex();
        const auto key = m_actionModel->index(current.row(), 0).data(roleKey).value<ZctiAction::Key>();
        auto entry = m_actions.find(key);
        if (current.isValid() && entry != m_actions.end()) {
            // The entry keeps its place until the file is read again; an edit
            // that makes it equal to another action merges the two.
            const bool duplicate = std::any_of(m_actions.cbegin(), m_actions.cend(), [&](const ZctiAction &a) {
                // The address test skips the entry under edit, which would otherwise match itself
                // when saved unchanged and be erased.
                return &a != &entry.value() && sameAction(a, edited);
            });
            if (duplicate)
                m_actions.erase(entry);
            else
                entry.value() = edited;
        }
    }
    ui->gbSetAction->setEnabled(false);
    refreshActionsTable();
    m_actionEditMode = false;
}

void ZSettingsDialog::onActionDeleteRequest()
{
    ensureForm();
    const QModelIndex current = ui->tbEventsAction->currentIndex();
    if (!current.isValid())
        return;
    if (QMessageBox::question(this, tr(titleDeleteAction), tr(textDeleteAction), QMessageBox::Ok | QMessageBox::No)
        != QMessageBox::Ok)
        return;
    ui->gbSetAction->setEnabled(false);
    ui->pbSaveAction->hide();
    m_actions.remove(m_actionModel->index(current.row(), 0).data(roleKey).value<ZctiAction::Key>());
    refreshActionsTable();
}
