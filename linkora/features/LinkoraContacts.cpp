// Phonebook contacts: add, update and delete on the PBX, from an entry or
// from JSON text.
#include "Linkora.h"
#include "LinkoraFeatureTexts.h"

#include "DirectoryRequests.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

using namespace LinkoraFeatureTexts;

namespace
{

// Text of an entry for the error log. Names go through arg() with several values at once, so a
// "%2" inside one is not replaced by the next. The uuid is left out: both callers dump an entry
// just because it has none.
QString dumpPhoneBookEntry(const PhoneBookEntry &entry)
{
    QString dump =
        QLatin1String(dumpEntry).arg(entry.displayName, entry.firstName, entry.lastName, entry.company, entry.unit);
    for (const ContactEntry &contact : entry.contacts)
        dump += QLatin1String(dumpContact).arg(contact.type, contact.label, contact.value);
    dump += QLatin1String(dumpAddress).arg(entry.address);
    return dump;
}

// Only JSON strings count; any other value reads as empty text.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// Reads an entry from JSON text. Text that does not parse, is no object or is an empty object
// gives a warning and an entry with nothing filled in, so callers have to test the content, as
// they do with hasShortcutNumber.
PhoneBookEntry phoneBookEntryFromJson(const QString &json)
{
    PhoneBookEntry entry;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // fromJson() gives a null document on a syntax error; the later tests separate valid JSON of
    // the wrong shape, such as a top-level array.
    if (doc.isNull()) {
        qWarning() << jsonNoDocument;
        return entry;
    }
    if (!doc.isObject()) {
        qWarning() << jsonNotObject;
        return entry;
    }
    const QJsonObject object = doc.object();
    if (object.isEmpty()) {
        qWarning() << jsonEmpty;
        return entry;
    }
    entry.displayName = text(object, "displayName");
    entry.firstName = text(object, "firstName");
    entry.lastName = text(object, "lastName");
    entry.unit = text(object, "unit");
    entry.company = text(object, "company");
    entry.address = text(object, "address");
    // A missing "contacts" or one that is no array reads as an empty array, so the loop is skipped
    // without a warning.
    const QJsonArray contacts = object.value(QLatin1String("contacts")).toArray();
    for (const QJsonValue &value : contacts) {
        // An element that is no object reads as an empty one, so a contact with three empty texts
        // is still handed to addContact.
        const QJsonObject item = value.toObject();
        ContactEntry contact;
        contact.type = text(item, "type");
        contact.label = text(item, "label");
        contact.value = text(item, "value");
        entry.addContact(contact);
    }
    return entry;
}

// One filled number of the three is enough. The JSON parser does not set these fields itself; it
// hands the contacts to addContact and leaves the rest to that.
bool hasShortcutNumber(const PhoneBookEntry &entry)
{
    return !entry.phone.isEmpty() || !entry.mobile.isEmpty() || !entry.home.isEmpty();
}

} // namespace

// Sends the add request from the library thread. A call from another thread is queued to come back
// here, and its result is then that of invokeQueued, not of the request.
bool Linkora::addPhoneBookContact(const PhoneBookEntry &entry)
{
    static const char sig[] = "bool Linkora::addPhoneBookContact(const PhoneBookEntry &)";
    if (!inLibraryThread()) {
        // Qt can carry a custom type in a queued call only if it is registered under the name that
        // Q_ARG uses. Repeating the registration does no harm.
        qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
        return invokeQueued("addPhoneBookContact", sig, Q_ARG(PhoneBookEntry, entry));
    }
    return sendRequest(AddPBookContactReqMsg(entry).toXml(m_apiVersion), false);
}

bool Linkora::updatePhoneBookContact(const PhoneBookEntry &entry)
{
    static const char sig[] = "bool Linkora::updatePhoneBookContact(const PhoneBookEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
        return invokeQueued("updatePhoneBookContact", sig, Q_ARG(PhoneBookEntry, entry));
    }
    // Without a uuid there is nothing to tell the PBX which contact to change, so no request is
    // built. A caller in another thread learns of this from the log alone.
    if (entry.contactUuid.isEmpty()) {
        log(TRWL::PRIO_ERROR) << updateWithoutUuid << offendingContact << dumpPhoneBookEntry(entry) << TRWL::endl;
        return false;
    }
    return sendRequest(UpdatePBookContactReqMsg(entry).toXml(m_apiVersion), false);
}

bool Linkora::deletePhoneBookContact(const PhoneBookEntry &entry)
{
    static const char sig[] = "bool Linkora::deletePhoneBookContact(const PhoneBookEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
        return invokeQueued("deletePhoneBookContact", sig, Q_ARG(PhoneBookEntry, entry));
    }
    if (entry.contactUuid.isEmpty()) {
        log(TRWL::PRIO_ERROR) << deleteWithoutUuid << offendingContact << dumpPhoneBookEntry(entry) << TRWL::endl;
        return false;
    }
    // The request takes just the uuid; the other fields of the entry play no part in a delete.
    return sendRequest(DeletePBookContactReqMsg(entry.contactUuid).toXml(m_apiVersion), false);
}

// The JSON forms parse and check in the caller's thread; the entry forms
// then carry the work into the library thread.
bool Linkora::addPhoneBookContactFromJson(const QString &jsonContactString)
{
    // A failed parse leaves the number fields unfilled, so the test below refuses it along with
    // entries that have no number. Both cases end in one warning and false.
    const PhoneBookEntry entry = phoneBookEntryFromJson(jsonContactString);
    if (!hasShortcutNumber(entry)) {
        log(TRWL::PRIO_WARNING) << addJsonRefused << jsonContactString << TRWL::endl;
        return false;
    }
    return addPhoneBookContact(entry);
}

bool Linkora::updatePhoneBookContactFromJson(const QString &jsonContactString)
{
    const PhoneBookEntry entry = phoneBookEntryFromJson(jsonContactString);
    if (!hasShortcutNumber(entry)) {
        log(TRWL::PRIO_WARNING) << updateJsonRefused << jsonContactString << TRWL::endl;
        return false;
    }
    return updatePhoneBookContact(entry);
}

bool Linkora::deletePhoneBookContactFromJson(const QString &jsonContactString)
{
    const PhoneBookEntry entry = phoneBookEntryFromJson(jsonContactString);
    if (!hasShortcutNumber(entry)) {
        log(TRWL::PRIO_WARNING) << deleteJsonRefused << jsonContactString << TRWL::endl;
        return false;
    }
    return deletePhoneBookContact(entry);
}
