/*
 * Lets the user pick an extension, then one of its accounts, and emits the queue id, account and
 * penalty when the add button is pressed. Callers feed it through addOperatorForExten and
 * removeExten, which keep the extension box and the map of accounts in step. A change in the
 * extension box refills the account box, and a change in the account box switches the add button,
 * so emptying the account box is enough to block adding.
 */
#include "wdgAddDynamicOperator.h"

#include "SupervisorTexts.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

using namespace SupervisorTexts;

wdgAddDynamicOperator::wdgAddDynamicOperator(QString queueId, bool penaltyEnabled, QWidget *parent)
    : QWidget(parent)
    , m_queueId(queueId)
{
    setObjectName(QStringLiteral("wdgAddDynamicOperator"));
    setWindowTitle(QStringLiteral("Form"));
    auto *grid = new QGridLayout(this);
    auto *label = new QLabel(ui(exten), this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 0, 0);
    cbExten = new QComboBox(this);
    cbExten->setObjectName(QStringLiteral("cbExten"));
    grid->addWidget(cbExten, 0, 1, 1, 2);
    auto *label2 = new QLabel(ui(account), this);
    label2->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(label2, 1, 0);
    cbAccount = new QComboBox(this);
    cbAccount->setObjectName(QStringLiteral("cbAccount"));
    cbAccount->setFont(QFont(QStringLiteral("Arial Narrow"), 9));
    grid->addWidget(cbAccount, 1, 1, 1, 2);
    lblPenalty = new QLabel(ui(penalty), this);
    lblPenalty->setObjectName(QStringLiteral("lblPenalty"));
    grid->addWidget(lblPenalty, 2, 0);
    spinPenalty = new QSpinBox(this);
    spinPenalty->setObjectName(QStringLiteral("spinPenalty"));
    spinPenalty->setMinimumWidth(50);
    spinPenalty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spinPenalty->setRange(0, 10);
    grid->addWidget(spinPenalty, 2, 1);
    pbAdd = new QPushButton(ui(add), this);
    pbAdd->setObjectName(QStringLiteral("pbAdd"));
    pbAdd->setFixedWidth(100);
    pbAdd->setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
    grid->addWidget(pbAdd, 2, 2);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 3);

    // An uneditable combo box has no completer, so this must come before the completer() calls
    // below. NoInsert stops Enter from adding typed text as a new extension; typing only searches,
    // anywhere in the item text.
    cbExten->setEditable(true);
    cbExten->setInsertPolicy(QComboBox::NoInsert);
    cbExten->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cbExten->completer()->setFilterMode(Qt::MatchContains);
    // The hidden spin box still supplies the penalty, which is 0 unless something sets it.
    if (!penaltyEnabled) {
        lblPenalty->hide();
        spinPenalty->hide();
    }
    pbAdd->setEnabled(false);
    connect(pbAdd, &QPushButton::clicked, this, &wdgAddDynamicOperator::onAddOperatorRequested);
    connect(cbExten,
            QOverload<int>::of(&QComboBox::currentIndexChanged),
            this,
            &wdgAddDynamicOperator::onExtenSelected);
    connect(cbExten, &QComboBox::editTextChanged, this, &wdgAddDynamicOperator::onExtenFilterChanged);
    connect(cbAccount,
            QOverload<int>::of(&QComboBox::currentIndexChanged),
            this,
            &wdgAddDynamicOperator::onAccountSelected);
    reset();
}

// Forgets the known extensions as well as the choice; clearChoice drops the choice alone.
void wdgAddDynamicOperator::reset()
{
    m_extenAccounts.clear();
    cbExten->clearEditText();
    cbExten->setCurrentIndex(-1);
    cbExten->clear();
    cbAccount->setCurrentIndex(-1);
    cbAccount->clear();
}

void wdgAddDynamicOperator::clearChoice()
{
    cbExten->clearEditText();
    cbExten->setCurrentIndex(-1);
    cbAccount->setCurrentIndex(-1);
    cbAccount->clear();
}

// Called once per account. The first account of an extension adds its item, such as "Desk (201)"
// for name "Desk" and extension "201", or "201" without a name; later ones only extend the list,
// so the first name stays. An account given twice is listed twice.
void wdgAddDynamicOperator::addOperatorForExten(const QString &name, const QString &extension, const QString &account)
{
    if (!m_extenAccounts.contains(extension))
        cbExten->addItem(name.isEmpty() ? extension : name + QStringLiteral(" (") + extension + QLatin1Char(')'),
                         extension);
    m_extenAccounts[extension].append(account);
    // Adding to an empty combo box selects the new item by itself; this undoes that, and also
    // drops a choice the user had already made.
    clearChoice();
}

void wdgAddDynamicOperator::removeExten(const QString &extension)
{
    m_extenAccounts.remove(extension);
    const int index = cbExten->findData(extension);
    if (index < 0)
        return;
    // Must be read before the removal, which shifts the indexes and moves the current item when
    // that is the one removed.
    const bool selected = index == cbExten->currentIndex();
    cbExten->removeItem(index);
    if (selected)
        clearChoice();
}

void wdgAddDynamicOperator::onExtenSelected(int index)
{
    // Clearing first keeps repeated calls for the same extension from doubling its accounts. The
    // first account added below becomes current by itself, which enables the add button.
    cbAccount->clear();
    if (index < 0)
        return;
    const QString extension = cbExten->itemData(index).toString();
    for (const QString &account : m_extenAccounts.value(extension)) {
        // The prefix is for display only; the item data holds the bare account, which is what the
        // add request sends.
        cbAccount->addItem(QLatin1String(sipPrefix) + account, account);
        cbAccount->setItemData(cbAccount->count() - 1, extension, Qt::UserRole + 1);
    }
}

// Editing the text does not move the box's current index. Deleting the last character of a chosen
// "Desk (201)" finds no match and empties the accounts, though that item is still current. Typing
// it again finds the current index, where setCurrentIndex would signal nothing, so the accounts
// are refilled directly.
void wdgAddDynamicOperator::onExtenFilterChanged(QString text)
{
    const int index = cbExten->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        cbAccount->setCurrentIndex(-1);
        cbAccount->clear();
    } else if (index == cbExten->currentIndex()) {
        onExtenSelected(index);
    } else {
        cbExten->setCurrentIndex(index);
    }
}

void wdgAddDynamicOperator::onAccountSelected(int index)
{
    pbAdd->setEnabled(index >= 0);
}

// The values are sent before clearChoice wipes them. Without both an extension and an account
// nothing is sent, yet the form is still cleared and closed.
void wdgAddDynamicOperator::onAddOperatorRequested()
{
    if (cbExten->currentIndex() >= 0 && cbAccount->currentIndex() >= 0)
        emit sigAddOperatorRequested(m_queueId, cbAccount->currentData().toString(), spinPenalty->value());
    clearChoice();
    spinPenalty->setValue(0);
    close();
}

// However the form is closed, the next opening starts without a choice and with penalty 0; the
// extensions themselves stay listed.
void wdgAddDynamicOperator::closeEvent(QCloseEvent *event)
{
    clearChoice();
    spinPenalty->setValue(0);
    QWidget::closeEvent(event);
}
