/*
 * Lets the user edit one contact entry as a type index plus a text, converting in both directions
 * through a table indexed by ContactType. Loading fills the two fields and keeps the original
 * entry; any later change of a field marks the row as touched and clears its error. Reading
 * returns the original while the row is untouched, and otherwise builds a new entry from the
 * fields. Validation works on the fields alone and sets the error look when it fails.
 */
#include "WdgContactEntry.h"

#include "DirectoryViewTexts.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFont>
#include <QtGui/QRegExpValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace
{
// The context is spelled with a small w, unlike the class name, so tr() would search a different
// context.
QString text(const char *source)
{
    return QCoreApplication::translate("wdgContactEntry", source);
}

struct TypeInfo {
    const char *kind;
    const char *type;
};
// Indexed directly by ContactType, so the rows must keep the enum's order: Mobile is 3 and finds
// labelMobile in the fourth row.
const TypeInfo typeTable[] = {{DirectoryViewTexts::kindPhone, DirectoryViewTexts::labelExten},
                              {DirectoryViewTexts::kindPhone, DirectoryViewTexts::labelHome},
                              {DirectoryViewTexts::kindPhone, DirectoryViewTexts::labelWork},
                              {DirectoryViewTexts::kindPhone, DirectoryViewTexts::labelMobile},
                              {DirectoryViewTexts::kindPhone, DirectoryViewTexts::labelWorkMobile},
                              {DirectoryViewTexts::kindPhone, DirectoryViewTexts::labelFax},
                              {DirectoryViewTexts::kindEmail, DirectoryViewTexts::labelMain}};

// The validator matches the pattern against the whole value, and a merely incomplete match
// (Intermediate) counts as a failure. Letter case is ignored.
bool fullMatch(const char *pattern, const QString &value)
{
    QRegExpValidator validator(QRegExp(QString::fromLatin1(pattern), Qt::CaseInsensitive));
    QString copy = value;
    int pos = 0;
    return validator.validate(copy, pos) == QValidator::Acceptable;
}
} // namespace

WdgContactEntry::WdgContactEntry(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wdgContactEntry"));
    resize(421, 29);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 0, 0, 1, 4);

    auto *label = new QLabel(text(DirectoryViewTexts::entryLabel), frame);
    label->setObjectName(QStringLiteral("lblCompany"));
    label->setFont(QFont(QStringLiteral("Helvetica"), 10));
    grid->addWidget(label, 1, 0);
    cbType = new QComboBox(frame);
    cbType->setObjectName(QStringLiteral("cbType"));
    // The position in the list is later cast to ContactType, so typeNames must follow the enum's
    // order too.
    for (const char *name : DirectoryViewTexts::typeNames)
        cbType->addItem(text(name));
    grid->addWidget(cbType, 1, 1);
    txtValue = new QLineEdit(frame);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    txtValue->setPlaceholderText(text(DirectoryViewTexts::valuePlaceholder));
    grid->addWidget(txtValue, 1, 2);
    btRemove = new QToolButton(frame);
    btRemove->setObjectName(QStringLiteral("btRemove"));
    btRemove->setText(QLatin1String(DirectoryViewTexts::removeEntryButton));
    btRemove->setMinimumSize(21, 21);
    grid->addWidget(btRemove, 1, 3);

    applyStyle();
    connect(btRemove, &QToolButton::clicked, this, &WdgContactEntry::sigRemove);
    // Connected only after the list is filled: the first addItem changes the current index and
    // would otherwise mark a new row as touched.
    connect(cbType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &WdgContactEntry::onEdited);
    connect(txtValue, &QLineEdit::textChanged, this, &WdgContactEntry::onEdited);
}

void WdgContactEntry::onEdited()
{
    touched = true;
    unsetError();
}

// Setting the sheet again makes Qt evaluate its selectors anew; changing a dynamic property does
// not restyle a widget by itself.
void WdgContactEntry::applyStyle()
{
    setStyleSheet(QString::fromLatin1(DirectoryViewTexts::entryStyle));
}

void WdgContactEntry::setContactEntry(const ContactEntry &entry)
{
    clear();
    const ContactType type = ctypeForContact(entry);
    cbType->setCurrentIndex(type == None ? 0 : indexFromCType(type));
    txtValue->setText(cvalueForContact(entry));
    original = entry;
    loaded = true;
    // Must come last, because filling the fields above emits change signals that run onEdited and
    // set the flag. An entry of type None shows the first list item, yet is still returned
    // unchanged while this stays false.
    touched = false;
}

ContactEntry WdgContactEntry::getContactEntry() const
{
    if (loaded && !touched)
        return original;
    return contactFromCTypeAndValue(indexToCType(cbType->currentIndex()), txtValue->text());
}

void WdgContactEntry::clear()
{
    cbType->setCurrentIndex(0);
    txtValue->clear();
    // Called explicitly because fields that are already at index 0 and empty emit no signal that
    // would clear the error.
    unsetError();
    loaded = false;
    touched = false;
    original = ContactEntry();
}

void WdgContactEntry::setRemovable(bool lastRow)
{
    btRemove->setEnabled(!lastRow);
}

// An empty value fails for every type; otherwise the selected index picks the e-mail or the number
// pattern. Success does not clear an earlier error, which goes away on an edit or on clear().
bool WdgContactEntry::validate()
{
    const QString value = txtValue->text();
    const int index = cbType->currentIndex();
    bool valid = true;
    if (value.isEmpty())
        valid = false;
    else if (index == Email)
        valid = fullMatch(DirectoryViewTexts::emailPattern, value);
    else if (index >= Exten && index <= Fax)
        valid = fullMatch(DirectoryViewTexts::numberPattern, value);
    if (!valid)
        setError();
    return valid;
}

void WdgContactEntry::setError()
{
    if (error)
        return;
    error = true;
    setProperty("error", QLatin1String(DirectoryViewTexts::entryInError));
    applyStyle();
}

void WdgContactEntry::unsetError()
{
    if (!error)
        return;
    error = false;
    // An invalid QVariant removes the dynamic property altogether.
    setProperty("error", QVariant());
    applyStyle();
}

int WdgContactEntry::indexFromCType(ContactType type)
{
    return int(type);
}

// Anything outside 0 to 6 becomes None, including the -1 a combo box reports when nothing is
// selected.
WdgContactEntry::ContactType WdgContactEntry::indexToCType(int index)
{
    return index >= Exten && index <= Email ? ContactType(index) : None;
}

// An e-mail entry maps to Email whatever its label, while a phone entry needs a label from the
// table, or the result is None.
WdgContactEntry::ContactType WdgContactEntry::ctypeForContact(const ContactEntry &entry)
{
    if (entry.type == QLatin1String(DirectoryViewTexts::kindEmail))
        return Email;
    if (entry.type != QLatin1String(DirectoryViewTexts::kindPhone))
        return None;
    for (int index = Exten; index <= Fax; ++index) {
        if (entry.label == QLatin1String(typeTable[index].type))
            return ContactType(index);
    }
    return None;
}

QString WdgContactEntry::cvalueForContact(const ContactEntry &entry)
{
    return entry.value;
}

// None yields a default entry and drops the value. Other types serve as the table index: Fax (5)
// gives kindPhone with labelFax.
ContactEntry WdgContactEntry::contactFromCTypeAndValue(ContactType type, const QString &value)
{
    ContactEntry entry;
    if (type == None)
        return entry;
    entry.type = QLatin1String(typeTable[type].kind);
    entry.label = QLatin1String(typeTable[type].type);
    entry.value = value;
    entry.isDefault = false;
    return entry;
}
