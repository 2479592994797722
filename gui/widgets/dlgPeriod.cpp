/*
 * Builds the period dialog in code and checks the entered times before accepting them. The caller
 * fills both editors through setPeriods and can read them from the public members after
 * acceptance. The save button goes to validate rather than straight to accept, and warn is a
 * replaceable function, so the check can run without a message box.
 */
#include "dlgPeriod.h"

#include "SupervisorTexts.h"

#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

using namespace SupervisorTexts;

dlgPeriod::dlgPeriod(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPeriod"));
    setWindowTitle(ui(periodTitle));
    setMinimumSize(174, 114);
    setMaximumSize(176, 114);
    auto *grid = new QGridLayout(this);
    auto *heading = new QLabel(ui(periodHeading), this);
    heading->setObjectName(QStringLiteral("label_3"));
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, 0, 1, 2);
    auto *fromLabel = new QLabel(ui(from), this);
    fromLabel->setObjectName(QStringLiteral("label"));
    grid->addWidget(fromLabel, 1, 0);
    const QDateTime first(QDate(2009, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(2099, 12, 31), QTime(23, 59, 59));
    dateTimeFrom = new QDateTimeEdit(this);
    dateTimeFrom->setObjectName(QStringLiteral("dateTimeFrom"));
    dateTimeFrom->setMinimumWidth(133);
    dateTimeFrom->setDateTimeRange(first, last);
    grid->addWidget(dateTimeFrom, 1, 1);
    auto *toLabel = new QLabel(ui(to), this);
    toLabel->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(toLabel, 2, 0);
    dateTimeTo = new QDateTimeEdit(this);
    dateTimeTo->setObjectName(QStringLiteral("dateTimeTo"));
    dateTimeTo->setMinimumWidth(133);
    dateTimeTo->setDateRange(first.date(), last.date());
    grid->addWidget(dateTimeTo, 2, 1);
    btCancel = new QPushButton(ui(cancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btSave = new QPushButton(ui(save), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    // Enter in the dialog triggers this button, and so the check in validate.
    btSave->setDefault(true);
    grid->addWidget(btCancel, 3, 0);
    grid->addWidget(btSave, 3, 1);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btSave, &QPushButton::clicked, this, &dlgPeriod::validate);
    warn = [this](const QString &title, const QString &text) {
        QMessageBox::warning(this, title, text, QMessageBox::Ok);
    };
}

void dlgPeriod::setPeriods(QDateTime from, QDateTime to)
{
    // The editors keep their values within their range, so a time outside it is not taken over as
    // given.
    dateTimeFrom->setDateTime(from);
    dateTimeTo->setDateTime(to);
}

void dlgPeriod::validate()
{
    // The comparison is strict: equal times are refused too. On refusal the dialog stays open with
    // its values, so they can be corrected.
    if (dateTimeFrom->dateTime() < dateTimeTo->dateTime()) {
        accept();
        return;
    }
    if (warn)
        warn(ui(badPeriodTitle), ui(badPeriodText));
}
