#include "PhoneBookEntry.h"

#include "ProtocolConstants.h"

#include <QtCore/QXmlStreamWriter>

namespace {

// The first contact of a kind fills its shortcut; a later one replaces it
// only when it is the default.
bool maySet(QString &field, const ContactEntry &contact)
{
    if (!field.isEmpty() && !contact.isDefault)
        return false;
    field = contact.value;
    return true;
}

} // namespace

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
        if ((label == CONTACT_LABEL_MAIN() || label == CONTACT_LABEL_EXTEN()
             || label == CONTACT_LABEL_WORK())
            && maySet(phone, contact))
            return;
        if ((label == CONTACT_LABEL_MOBILE() || label == CONTACT_LABEL_WORK_MOBILE())
            && maySet(mobile, contact))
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
        const QString kind = (contact.label == ZCONST::CONTACT_LABEL_MAIN() ? contact.type
                                                                             : contact.label)
                                 .toUpper();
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
