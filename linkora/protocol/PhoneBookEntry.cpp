#include "PhoneBookEntry.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"

#include <QtCore/QXmlStreamWriter>

namespace
{

// The first contact of a kind fills its shortcut; a later one replaces it
// only when it is the default.
bool maySet(QString &field, const ContactEntry &contact)
{
    if (!field.isEmpty() && !contact.isDefault)
        return false;
    field = contact.value;
    return true;
}

// The contact a "Contact" element stands for, its kind read in any letter
// case; an empty type when it stands for none. writeXml names a contact by
// its label, a main one by its type.
ContactEntry contactFromXml(const QString &kind, const QString &value)
{
    using namespace ZCONST;
    const auto is = [&kind](const QString &word) {
        return kind.compare(word, Qt::CaseInsensitive) == 0;
    };
    ContactEntry contact;
    contact.value = value;
    // The shared constants, not a lowered copy: one string less a contact.
    if (is(CONTACT_TYPE_EMAIL()) || is(CONTACT_TYPE_PHONE())) {
        contact.type = is(CONTACT_TYPE_EMAIL()) ? CONTACT_TYPE_EMAIL() : CONTACT_TYPE_PHONE();
        contact.label = CONTACT_LABEL_MAIN();
        return contact;
    }
    // The label alone does not tell an e-mail address from a number; the
    // value does. An extension is always a number.
    if (!kind.isEmpty() && !is(CONTACT_LABEL_EXTEN()) && value.contains(QLatin1Char('@'))) {
        contact.type = CONTACT_TYPE_EMAIL();
        contact.label = kind.toLower();
        return contact;
    }
    static const QString numberLabels[] = {
        CONTACT_LABEL_EXTEN(),
        CONTACT_LABEL_HOME(),
        CONTACT_LABEL_WORK(),
        CONTACT_LABEL_MOBILE(),
        CONTACT_LABEL_WORK_MOBILE(),
        CONTACT_LABEL_FAX(),
    };
    for (const QString &label : numberLabels) {
        if (is(label)) {
            contact.type = CONTACT_TYPE_PHONE();
            contact.label = label;
            break;
        }
    }
    return contact;
}

// (first + ' ' + last).trimmed() in a string of its exact size: one built
// by appending keeps the room its growth reserved.
QString joinedName(const QString &first, const QString &last)
{
    if (first.isEmpty() || last.isEmpty())
        return (first.isEmpty() ? last : first).trimmed();
    QString name;
    name.reserve(first.size() + 1 + last.size());
    name.append(first).append(QLatin1Char(' ')).append(last);
    return std::move(name).trimmed();
}

} // namespace

PhoneBookEntry PhoneBookEntry::fromXml(const QString &userXml)
{
    using namespace ZXML::PhoneBook;
    using InboundParsing::text;
    PhoneBookEntry entry;
    entry.contactUuid = text(userXml, ContactUuid());
    entry.firstName = text(userXml, First());
    entry.lastName = text(userXml, Last());
    entry.displayName = joinedName(entry.firstName, entry.lastName);
    entry.company = text(userXml, Company());
    entry.unit = text(userXml, Unit());
    const QStringList elements = InboundParsing::entryTexts(userXml, Contact());
    // Exact room: growing one by one would leave space for twice as many.
    entry.contacts.reserve(elements.size());
    for (const QString &element : elements) {
        const ContactEntry contact = contactFromXml(text(element, Type()), text(element, Value()));
        if (!contact.type.isEmpty())
            entry.addContact(contact);
    }
    return entry;
}

bool PhoneBookEntry::addContact(const ContactEntry &contact)
{
    if (contact.type.isEmpty() || contact.value.isEmpty())
        return false;
    if (contact.isDefault) {
        for (ContactEntry &other : contacts) {
            if (other.type == contact.type)
                other.isDefault = false;
        }
    }
    contacts.append(contact);
    updateShortcutNumbers(contact);
    return true;
}

void PhoneBookEntry::updateShortcutNumbers(const ContactEntry &contact)
{
    using namespace ZCONST;
    const QString &label = contact.label;
    if (contact.type == CONTACT_TYPE_PHONE()) {
        if (label == CONTACT_LABEL_EXTEN())
            maySet(exten, contact);
        if ((label == CONTACT_LABEL_MAIN() || label == CONTACT_LABEL_EXTEN() || label == CONTACT_LABEL_WORK())
            && maySet(phone, contact))
            return;
        if ((label == CONTACT_LABEL_MOBILE() || label == CONTACT_LABEL_WORK_MOBILE()) && maySet(mobile, contact))
            return;
        if (label == CONTACT_LABEL_HOME())
            maySet(home, contact);
    } else if (contact.type == CONTACT_TYPE_EMAIL() && label == CONTACT_LABEL_MAIN()) {
        maySet(email, contact);
    }
}

void PhoneBookEntry::writeXml(QXmlStreamWriter &writer) const
{
    using namespace ZXML::PhoneBook;
    writer.writeStartElement(User());
    if (!contactUuid.isEmpty())
        writer.writeTextElement(ContactUuid(), contactUuid);
    writer.writeTextElement(First(), firstName);
    writer.writeTextElement(Last(), lastName);
    writer.writeTextElement(Company(), company);
    writer.writeTextElement(Unit(), unit);
    writer.writeStartElement(Contacts());
    for (const ContactEntry &contact : contacts) {
        // A main number or address is written by its type (PHONE, EMAIL).
        const QString kind = (contact.label == ZCONST::CONTACT_LABEL_MAIN() ? contact.type : contact.label).toUpper();
        if (kind.isEmpty())
            continue;
        writer.writeStartElement(Contact());
        writer.writeTextElement(Type(), kind);
        writer.writeTextElement(Value(), contact.value);
        writer.writeEndElement();
    }
    writer.writeEndElement(); // Contacts
    writer.writeEndElement(); // User
}
