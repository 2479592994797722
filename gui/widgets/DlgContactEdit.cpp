/*
 * Builds the contact form in code and moves data between it and the dialog's own PhoneBookEntry.
 * setContact, clear and setPhoneNumber change that entry and refill the form through updateGui;
 * typed text goes back only in updateContact, once onSaveContact has found the input valid. The
 * layout itself serves as the list of rows: contactEntries reads it afresh, so no second list has
 * to be kept in step. Whenever rows were added or removed, updateFirstContactEntryRemovableStatus
 * runs last and makes sure that one row exists.
 */
#include "DlgContactEdit.h"

#include "DirectoryViewTexts.h"
#include "WdgContactEntry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace
{
QString formText(const char *source)
{
    return QCoreApplication::translate("dlgContactEdit", source);
}

// The context differs from formText's only in its first letter, but contexts are case-sensitive: a
// text looked up in the wrong one comes back untranslated.
QString dialogText(const char *source)
{
    return QCoreApplication::translate("DlgContactEdit", source);
}
} // namespace

DlgContactEdit::DlgContactEdit(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Must come first, as it creates the buttons connected below.
    setupUi();
    connect(btSave, &QPushButton::clicked, this, &DlgContactEdit::onSaveContact);
    connect(btCancel, &QPushButton::clicked, this, &DlgContactEdit::reject);
    connect(btAddContactEntry, &QToolButton::clicked, this, &DlgContactEdit::addNewContactEntry);
}

DlgContactEdit::~DlgContactEdit()
{
    clear();
}

void DlgContactEdit::setupUi()
{
    using namespace DirectoryViewTexts;
    setObjectName(QStringLiteral("dlgContactEdit"));
    resize(454, 359);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setWindowIcon(QIcon(QLatin1String(DirectoryViewTexts::dialogIcon)));
    setWindowTitle(formText(dialogTitle));
    setStyleSheet(QString::fromLatin1(DirectoryViewTexts::dialogStyle));

    auto *outer = new QVBoxLayout(this);
    groupBox = new QGroupBox(formText(addContactTitle), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setFont(QFont(QStringLiteral("Helvetica"), 10));
    outer->addWidget(groupBox);
    auto *grid = new QGridLayout(groupBox);

    const auto label = [this](const char *name, const char *text, int indent) {
        auto *l = new QLabel(formText(text), groupBox);
        l->setObjectName(QLatin1String(name));
        // Zero leaves QLabel's automatic indent in place, which is not the same as setting an
        // indent of 0.
        if (indent)
            l->setIndent(indent);
        return l;
    };
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(groupBox);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    txtName = edit("txtName");
    txtSurname = edit("txtSurname");
    txtCompany = edit("txtCompany");
    txtDivision = edit("txtDivision");
    grid->addWidget(label("lblName", nameLabel, 0), 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(label("lblSurname", surnameLabel, 20), 0, 2);
    grid->addWidget(txtSurname, 0, 3);
    grid->addWidget(label("lblCompany", companyLabel, 0), 1, 0);
    grid->addWidget(txtCompany, 1, 1);
    grid->addWidget(label("lblDivision", divisionLabel, 20), 1, 2);
    grid->addWidget(txtDivision, 1, 3);

    contactEntryListVerticalLayout = new QVBoxLayout();
    contactEntryListVerticalLayout->setObjectName(QStringLiteral("contactEntryListVerticalLayout"));
    contactEntryListVerticalLayout->setContentsMargins(4, 6, 4, 0);
    grid->addLayout(contactEntryListVerticalLayout, 3, 0, 1, 4);

    auto *wdgAddContact = new QWidget(groupBox);
    wdgAddContact->setObjectName(QStringLiteral("wdgAddContact"));
    auto *addLayout = new QGridLayout(wdgAddContact);
    addLayout->setContentsMargins(0, 0, 0, 0);
    auto *line = new QFrame(wdgAddContact);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    addLayout->addWidget(line, 0, 0, 1, 2);
    btAddContactEntry = new QToolButton(wdgAddContact);
    btAddContactEntry->setObjectName(QStringLiteral("btAddContactEntry"));
    btAddContactEntry->setText(QLatin1String(DirectoryViewTexts::addEntryButton));
    btAddContactEntry->setMinimumSize(21, 21);
    // The empty first column takes all spare width, which pushes the button to the right edge.
    addLayout->setColumnStretch(0, 1);
    addLayout->addWidget(btAddContactEntry, 1, 1);
    grid->addWidget(wdgAddContact, 4, 0, 1, 4);
    // Row 5 holds nothing and takes the spare height, so the fields and contact rows stay together
    // at the top.
    grid->setRowStretch(5, 1);

    auto *buttons = new QHBoxLayout();
    btCancel = new QPushButton(formText(cancelButton), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setFixedWidth(75);
    btSave = new QPushButton(formText(saveButton), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    btSave->setFixedWidth(75);
    buttons->addWidget(btCancel);
    buttons->addStretch(1);
    buttons->addWidget(btSave);
    outer->addLayout(buttons);

    setTabOrder(txtName, txtSurname);
    setTabOrder(txtSurname, txtCompany);
    setTabOrder(txtCompany, txtDivision);
}

void DlgContactEdit::clear()
{
    contact = PhoneBookEntry();
    updateGui();
}

void DlgContactEdit::setTitle(const QString &title)
{
    groupBox->setTitle(title);
    setWindowTitle(title);
}

void DlgContactEdit::setContact(const PhoneBookEntry &entry)
{
    contact = entry;
    updateGui();
}

// Refers to the dialog's own entry, so it is valid only while the dialog lives. Typed text is in
// it only after a successful save, and changes made through it show in the form only at the next
// updateGui.
PhoneBookEntry &DlgContactEdit::getContact()
{
    return contact;
}

// Adds the number to the entry and then refills the whole form, so text typed but not yet saved is
// replaced by what the entry holds.
void DlgContactEdit::setPhoneNumber(const QString &number)
{
    ContactEntry entry;
    entry.type = QLatin1String(DirectoryViewTexts::kindPhone);
    entry.label = QLatin1String(DirectoryViewTexts::labelMain);
    entry.value = number;
    entry.isDefault = false;
    contact.addContact(entry);
    updateGui();
}

QList<WdgContactEntry *> DlgContactEdit::contactEntries() const
{
    QList<WdgContactEntry *> rows;
    for (int i = 0; i < contactEntryListVerticalLayout->count(); ++i) {
        // Layout items without a widget give null here, which the cast passes on, so they are
        // skipped.
        if (auto *row = qobject_cast<WdgContactEntry *>(contactEntryListVerticalLayout->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

void DlgContactEdit::takeOut(WdgContactEntry *row)
{
    // Leaving the layout at once keeps the row out of contactEntries, though the widget lives on
    // until the event loop deletes it; hiding it keeps it from being drawn in the meantime.
    contactEntryListVerticalLayout->removeWidget(row);
    row->hide();
    // Deletion has to wait because the row may be the sender of the signal being handled, as in
    // removeContactEntry.
    row->deleteLater();
}

void DlgContactEdit::updateGui()
{
    // contactEntries returns a separate list, so taking rows out of the layout does not disturb
    // the loop.
    for (WdgContactEntry *row : contactEntries())
        takeOut(row);
    txtName->setText(contact.firstName);
    txtSurname->setText(contact.lastName);
    txtCompany->setText(contact.company);
    txtDivision->setText(contact.unit);
    for (const ContactEntry &entry : qAsConst(contact.contacts))
        createContactEntry()->setContactEntry(entry);
    // Also supplies the blank row when the contact has no entries.
    updateFirstContactEntryRemovableStatus();
}

WdgContactEntry *DlgContactEdit::createContactEntry()
{
    auto *row = new WdgContactEntry(this);
    connect(row, &WdgContactEntry::sigRemove, this, &DlgContactEdit::removeContactEntry);
    contactEntryListVerticalLayout->addWidget(row);
    return row;
}

void DlgContactEdit::addNewContactEntry()
{
    createContactEntry();
    updateFirstContactEntryRemovableStatus();
}

void DlgContactEdit::removeContactEntry()
{
    // Works only when called through a row's signal; a direct call has no sender and ends in the
    // warning.
    auto *row = qobject_cast<WdgContactEntry *>(sender());
    if (!row) {
        qWarning().noquote() << DirectoryViewTexts::invalidSender;
        return;
    }
    takeOut(row);
    updateFirstContactEntryRemovableStatus();
}

void DlgContactEdit::updateFirstContactEntryRemovableStatus()
{
    QList<WdgContactEntry *> rows = contactEntries();
    // The new row is added to the local list too, which was read before the row existed; first()
    // below needs a list that is not empty.
    if (rows.isEmpty())
        rows << createContactEntry();
    rows.first()->setRemovable(rows.size() == 1);
}

void DlgContactEdit::warn(const QString &title, const QString &text)
{
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
}

void DlgContactEdit::onSaveContact()
{
    using namespace DirectoryViewTexts;
    if (txtName->text().isEmpty() || txtSurname->text().isEmpty()) {
        warn(dialogText(missingDataTitle), dialogText(missingDataText));
        return;
    }
    bool valid = true;
    // validate() stands left of && so that it runs for every row; the other way round, the rows
    // after the first invalid one would not be checked.
    for (WdgContactEntry *row : contactEntries())
        valid = row->validate() && valid;
    if (!valid) {
        warn(dialogText(badValueTitle), dialogText(badValueText));
        return;
    }
    // The entry must be filled before accept() closes the dialog, since the caller reads it
    // through getContact afterwards.
    updateContact();
    accept();
}

// Replaces only the fields the form shows; anything else in the entry stays as it was. The contact
// list is rebuilt from the rows in layout order.
void DlgContactEdit::updateContact()
{
    contact.firstName = txtName->text();
    contact.lastName = txtSurname->text();
    contact.company = txtCompany->text();
    contact.unit = txtDivision->text();
    contact.contacts.clear();
    for (WdgContactEntry *row : contactEntries())
        contact.contacts.append(row->getContactEntry());
}
