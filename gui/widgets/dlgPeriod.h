#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QDialog>

#include <functional>

class QDateTimeEdit;
class QPushButton;

// Asks for a custom statistics period.
class dlgPeriod : public QDialog
{
    Q_OBJECT
public:
    explicit dlgPeriod(QWidget *parent = nullptr);

    void setPeriods(QDateTime from, QDateTime to);

    // Shows the warning about an inconsistent period; tests replace it.
    std::function<void(const QString &title, const QString &text)> warn;

    QDateTimeEdit *dateTimeFrom = nullptr;
    QDateTimeEdit *dateTimeTo = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btSave = nullptr;

public slots:
    void validate();
};
