#pragma once

#include "PhoneBookEntry.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class WdgContactEntry;

// Modal editor of one phonebook contact: names, company, unit and its
// numbers and addresses. It edits a copy and sends nothing; on acceptance the
// caller reads the edited copy with getContact().
class DlgContactEdit : public QDialog
{
    Q_OBJECT
public:
    explicit DlgContactEdit(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DlgContactEdit() override;

    void clear();
    void setTitle(const QString &title);
    void setContact(const PhoneBookEntry &contact);
    PhoneBookEntry &getContact();
    void setPhoneNumber(const QString &number);

    // The rows, in layout order.
    QList<WdgContactEntry *> contactEntries() const;

    QGroupBox *groupBox;
    QLineEdit *txtName;
    QLineEdit *txtSurname;
    QLineEdit *txtCompany;
    QLineEdit *txtDivision;
    QVBoxLayout *contactEntryListVerticalLayout;
    QToolButton *btAddContactEntry;
    QPushButton *btCancel;
    QPushButton *btSave;

public slots:
    void onSaveContact();
    void addNewContactEntry();
    void removeContactEntry();

protected:
    // The two warning boxes of saving; tests answer them without a nested loop.
    virtual void warn(const QString &title, const QString &text);

private:
    void setupUi();
    void updateGui();
    void updateContact();
    WdgContactEntry *createContactEntry();
    void updateFirstContactEntryRemovableStatus();
    void takeOut(WdgContactEntry *row);

    PhoneBookEntry contact;
};
