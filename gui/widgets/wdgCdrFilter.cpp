/*
 * Shows the call filter as check boxes, one per flag, and turns them back into flags when the user
 * applies them. The flags live in the settings dialog: updateGui loads them into the boxes, and
 * the OK button writes them back, announces them and closes the form. Group and queue flags count
 * only while queueGroupAvailable is set; otherwise they are masked out of what is shown and
 * announced but kept in the settings. The incoming box governs the origin and destination boxes,
 * which are cleared and disabled without it.
 */
#include "wdgCdrFilter.h"

#include "CdrFilterFormTexts.h"
#include "ZSettingsDialog.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace CdrFilterFormTexts;

namespace
{
// Looks texts up under the context named in CdrFilterFormTexts, not under this class's own name.
QString tr2(const char *text)
{
    return QCoreApplication::translate(context, text);
}

// The two flags that depend on queueGroupAvailable.
const ZctiConfig::ZCdrFilterFlags queueGroupFlags = ZctiConfig::CdrToGroup | ZctiConfig::CdrToQueue;

// A row of widgets on a plain container at a fixed place of its parent.
template<typename T>
QWidget *rowAt(QWidget *parent, const QRect &geometry, std::initializer_list<T *> items)
{
    auto *row = new QWidget(parent);
    row->setGeometry(geometry);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (T *item : items)
        layout->addWidget(item);
    // Each item at its natural width while the row has room.
    layout->addStretch(1);
    return row;
}
} // namespace

// The form, by the object names its slots are connected through.
struct wdgCdrFilter::Ui {
    QWidget *layoutWidget;
    QVBoxLayout *verticalLayout;
    QGroupBox *direction_groupBox;
    QGroupBox *type_groupBox;
    QGroupBox *type_groupBox_2;
    QGroupBox *status_groupBox;
    QCheckBox *incoming_cB;
    QCheckBox *outcoming_cB;
    QCheckBox *int_source_cB;
    QCheckBox *ext_source_cB;
    QCheckBox *other_source_cB;
    QCheckBox *direct_cB;
    QCheckBox *group_cB;
    QCheckBox *queue_cB;
    QCheckBox *answered_cB;
    QCheckBox *notAnswered_cB;
    QPushButton *selectAllButton;
    QPushButton *unselectAllButton;
    QPushButton *missedCallsButton;
    QPushButton *restoreButton;
    QPushButton *okButton;

    // Each box with its flag, in flag order.
    QList<QPair<QCheckBox *, ZctiConfig::ZCdrFilterSettings>> flagBoxes() const
    {
        // The incoming box has to come first: setAllCheckboxes walks this list, and changing that
        // box enables or clears the ones after it.
        return {{incoming_cB, ZctiConfig::CdrIncoming},
                {outcoming_cB, ZctiConfig::CdrOutgoing},
                {int_source_cB, ZctiConfig::CdrFromInternal},
                {ext_source_cB, ZctiConfig::CdrFromExternal},
                {other_source_cB, ZctiConfig::CdrFromOther},
                {direct_cB, ZctiConfig::CdrToDirect},
                {group_cB, ZctiConfig::CdrToGroup},
                {queue_cB, ZctiConfig::CdrToQueue},
                {answered_cB, ZctiConfig::CdrAnswered},
                {notAnswered_cB, ZctiConfig::CdrNotAnswered}};
    }

    void setupUi(QWidget *form)
    {
        form->setObjectName(QStringLiteral("wdgCdrFilter"));
        form->setFixedSize(450, 360);
        form->setWindowTitle(tr2(formTitle));

        layoutWidget = new QWidget(form);
        layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
        layoutWidget->setGeometry(10, 10, 421, 281);
        verticalLayout = new QVBoxLayout(layoutWidget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        const auto group = [this](const char *name, const char *title) {
            auto *box = new QGroupBox(tr2(title), layoutWidget);
            box->setObjectName(QLatin1String(name));
            verticalLayout->addWidget(box);
            return box;
        };
        const auto check = [](QWidget *parent, const char *name, const char *text) {
            auto *box = new QCheckBox(tr2(text), parent);
            box->setObjectName(QLatin1String(name));
            return box;
        };
        direction_groupBox = group("direction_groupBox", directionBox);
        incoming_cB = check(direction_groupBox, "incoming_cB", incoming);
        outcoming_cB = check(direction_groupBox, "outcoming_cB", outgoing);
        rowAt(direction_groupBox, QRect(22, 21, 171, 19), {incoming_cB, outcoming_cB});

        type_groupBox = group("type_groupBox", sourceBox);
        int_source_cB = check(type_groupBox, "int_source_cB", sourceInternal);
        ext_source_cB = check(type_groupBox, "ext_source_cB", sourceExternal);
        other_source_cB = check(type_groupBox, "other_source_cB", sourceOther);
        rowAt(type_groupBox, QRect(21, 20, 271, 19), {int_source_cB, ext_source_cB, other_source_cB});

        type_groupBox_2 = group("type_groupBox_2", targetBox);
        direct_cB = check(type_groupBox_2, "direct_cB", targetDirect);
        group_cB = check(type_groupBox_2, "group_cB", targetGroup);
        queue_cB = check(type_groupBox_2, "queue_cB", targetQueue);
        rowAt(type_groupBox_2, QRect(21, 20, 271, 19), {direct_cB, group_cB, queue_cB});

        status_groupBox = group("status_groupBox", statusBox);
        answered_cB = check(status_groupBox, "answered_cB", answered);
        notAnswered_cB = check(status_groupBox, "notAnswered_cB", notAnswered);
        rowAt(status_groupBox, QRect(20, 20, 181, 19), {answered_cB, notAnswered_cB});

        const auto button = [form](const char *name, const char *text) {
            auto *b = new QPushButton(tr2(text), form);
            b->setObjectName(QLatin1String(name));
            return b;
        };
        selectAllButton = button("selectAllButton", selectAll);
        unselectAllButton = button("unselectAllButton", unselectAll);
        missedCallsButton = button("missedCallsButton", missedCalls);
        rowAt(form, QRect(11, 301, 261, 25), {selectAllButton, unselectAllButton, missedCallsButton});
        restoreButton = button("restoreButton", restore);
        okButton = button("okButton", apply);
        rowAt(form, QRect(270, 330, 158, 25), {restoreButton, okButton});

        // Connects slots such as on_okButton_clicked to the child called "okButton". It must run
        // after the widgets exist and have their names, and renaming an object here without its
        // slot breaks the connection while the code still compiles.
        QMetaObject::connectSlotsByName(form);
    }
};

// The boxes start unchecked; updateGui has to be called for them to show the stored flags.
wdgCdrFilter::wdgCdrFilter(ZSettingsDialog *settingsDialog, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
    , settingsDialog(settingsDialog)
{
    ui->setupUi(this);
}

wdgCdrFilter::~wdgCdrFilter()
{
    // Frees only the struct of pointers; the widgets belong to the form through their parents.
    delete ui;
}

// Without a settings dialog every call passes the filter.
ZctiConfig::ZCdrFilterFlags wdgCdrFilter::storedValue() const
{
    return settingsDialog ? settingsDialog->getCdrFilterValue() : ZctiConfig::ZCdrFilterFlags(ZctiConfig::CdrAll);
}

// Masks the flags for use without touching the stored ones, so they return when groups and queues
// become available again.
ZctiConfig::ZCdrFilterFlags wdgCdrFilter::effectiveCdrFilterValue() const
{
    const ZctiConfig::ZCdrFilterFlags value = storedValue();
    return queueGroupAvailable ? value : value & ~queueGroupFlags;
}

QList<QCheckBox *> wdgCdrFilter::originAndDestinationBoxes() const
{
    return {ui->int_source_cB, ui->ext_source_cB, ui->other_source_cB, ui->direct_cB, ui->group_cB, ui->queue_cB};
}

void wdgCdrFilter::updateGui()
{
    const ZctiConfig::ZCdrFilterFlags value = effectiveCdrFilterValue();
    // Goes before the other boxes because its rule clears the origin and destination boxes when it
    // is off, which would wipe anything already set there.
    ui->incoming_cB->setChecked(value.testFlag(ZctiConfig::CdrIncoming));
    // The box's rule, also when its state did not change.
    on_incoming_cB_stateChanged(ui->incoming_cB->checkState());
    for (const auto &box : ui->flagBoxes()) {
        if (box.first != ui->incoming_cB)
            box.first->setChecked(value.testFlag(box.second));
    }
}

// Setting the state to WindowActive alone also drops a minimized or maximized state.
void wdgCdrFilter::putOnTop()
{
    show();
    showNormal();
    activateWindow();
    setWindowState(Qt::WindowActive);
}

void wdgCdrFilter::setAllCheckboxes(bool checked)
{
    for (const auto &box : ui->flagBoxes()) {
        // Unavailable boxes are skipped, since a ticked but disabled box would still add its flag
        // when the user applies the filter.
        if (queueGroupAvailable || !queueGroupFlags.testFlag(box.second))
            box.first->setChecked(checked);
    }
}

// Announces the stored flags only when availability really changes, so repeated calls stay silent.
// The boxes become usable but are not ticked here; updateGui does that.
void wdgCdrFilter::enableQueueGroupCheckboxes()
{
    const bool wasAvailable = queueGroupAvailable;
    queueGroupAvailable = true;
    ui->group_cB->setEnabled(true);
    ui->queue_cB->setEnabled(true);
    // The stored flags apply again.
    if (!wasAvailable)
        emit sigCdrFilterChanged(storedValue());
}

// Unticks the boxes so that applying the form cannot add their flags. The settings are not
// written, and the narrowed filter is announced on every call.
void wdgCdrFilter::disableQueueGroupCheckboxes()
{
    queueGroupAvailable = false;
    ui->group_cB->setEnabled(false);
    ui->queue_cB->setEnabled(false);
    ui->group_cB->setChecked(false);
    ui->queue_cB->setChecked(false);
    emit sigCdrFilterChanged(effectiveCdrFilterValue());
}

void wdgCdrFilter::on_selectAllButton_clicked()
{
    setAllCheckboxes(true);
}

void wdgCdrFilter::on_unselectAllButton_clicked()
{
    setAllCheckboxes(false);
}

// Drops ticks not yet applied and goes back to the stored filter; the form stays open and nothing
// is announced.
void wdgCdrFilter::on_restoreButton_clicked()
{
    updateGui();
}

// A preset for unanswered incoming calls from every origin and to every available destination. It
// only sets the boxes; the filter changes when the user applies it.
void wdgCdrFilter::on_missedCallsButton_clicked()
{
    for (QCheckBox *box : {ui->incoming_cB,
                           ui->int_source_cB,
                           ui->ext_source_cB,
                           ui->other_source_cB,
                           ui->direct_cB,
                           ui->notAnswered_cB})
        box->setChecked(true);
    if (queueGroupAvailable) {
        ui->group_cB->setChecked(true);
        ui->queue_cB->setChecked(true);
    }
    ui->outcoming_cB->setChecked(false);
    ui->answered_cB->setChecked(false);
}

void wdgCdrFilter::on_okButton_clicked()
{
    ZctiConfig::ZCdrFilterFlags value;
    for (const auto &box : ui->flagBoxes()) {
        if (box.first->isChecked())
            value |= box.second;
    }
    if (settingsDialog) {
        // Unavailable boxes keep the flags stored for a later PBX that has them.
        ZctiConfig::ZCdrFilterFlags stored = value;
        // Say the settings hold the group flag and the user applies incoming and not answered
        // while groups are unavailable: the settings get those two plus the group flag, while the
        // signal below carries just the two.
        if (!queueGroupAvailable)
            stored = (value & ~queueGroupFlags) | (storedValue() & queueGroupFlags);
        settingsDialog->setCdrFilterValue(stored);
    }
    // Comes after the settings are written, so a receiver that reads them back finds the new
    // flags. Closing then sends sigCdrFilterClosed as well.
    emit sigCdrFilterChanged(value);
    close();
}

// Turning incoming off unticks the six dependent boxes, not just greys them, because the OK button
// reads disabled boxes too. Turning it on again enables them but does not bring the ticks back.
void wdgCdrFilter::on_incoming_cB_stateChanged(int state)
{
    const bool incoming = state != Qt::Unchecked;
    for (QCheckBox *box : originAndDestinationBoxes()) {
        const bool queueOrGroup = box == ui->group_cB || box == ui->queue_cB;
        if (incoming) {
            // Group and queue boxes stay disabled while unavailable, even with incoming on.
            box->setEnabled(!queueOrGroup || queueGroupAvailable);
        } else {
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

// Sent for every accepted way of closing, whether or not the filter was applied.
void wdgCdrFilter::closeEvent(QCloseEvent *event)
{
    emit sigCdrFilterClosed();
    event->accept();
}
