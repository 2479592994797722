/*
 * Converts between the extension list XML and a list of BuddyEntry values. parseMessage() first
 * looks for a failed request, then cuts the reply into one text per user and lets readEntry() turn
 * each into an entry. Entries without an extension are dropped one by one, so a bad one does not
 * cost the rest of the list.
 */
#include "BuddiesRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static BuddiesRespMsg BuddiesRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "Buddies request failed: ";
const char kInvalidEntry[] = "parsed an invalid BuddyEntry msg";
const char kParsedOk[] = "BuddyList msg parsed ok";

BuddyEntry readEntry(const QString &user)
{
    using InboundParsing::text;
    using namespace ZXML::ExtenList;
    BuddyEntry buddy;
    buddy.first = text(user, First());
    buddy.last = text(user, Last());
    // Trimming covers a missing half: an empty first name with the last name Support gives
    // Support, without the leading space.
    buddy.displayName = (buddy.first + QLatin1Char(' ') + buddy.last).trimmed();
    // The first contact is the extension, whatever its kind.
    buddy.exten = text(user, Value());
    buddy.company = text(user, Company());
    buddy.unit = text(user, Unit());
    buddy.chatId = text(user, ZXML::Login::ChatID()).toLower();
    buddy.contactUuid = text(user, ContactUuid());
    return buddy;
}

} // namespace

BuddiesRespMsg::BuddiesRespMsg(const BuddyList &list)
    : extenList(list)
{
}

BuddiesRespMsg::~BuddiesRespMsg() = default;

// Company and unit are not written, so a list parsed from this output has them empty. Each user
// gets exactly one contact, which is where readEntry() finds the extension.
QString BuddiesRespMsg::getXmlBody() const
{
    using namespace ZXML::ExtenList;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ExtenList());
    for (const BuddyEntry &buddy : extenList) {
        xml.writeStartElement(User());
        xml.writeTextElement(First(), buddy.first);
        xml.writeTextElement(Last(), buddy.last);
        xml.writeTextElement(ZXML::Login::ChatID(), buddy.chatId);
        xml.writeTextElement(ContactUuid(), buddy.contactUuid);
        xml.writeStartElement(Contact());
        xml.writeTextElement(Type(), ZCONST::CONTACT_LABEL_EXTEN());
        xml.writeTextElement(Value(), buddy.exten);
        xml.writeEndElement(); // Contact
        xml.writeEndElement(); // User
    }
    xml.writeEndElement();
    return body.text();
}

BuddiesRespMsg BuddiesRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    BuddiesRespMsg message;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    BuddyList list;
    for (const QString &user : entryTexts(xml, ZXML::ExtenList::User())) {
        BuddyEntry buddy = readEntry(user);
        // The extension is the key of an entry, so a user without one could not be looked up.
        if (buddy.exten.isEmpty()) {
            qDebug() << kSignature << kInvalidEntry;
            continue;
        }
        list.append(std::move(buddy));
    }
    qDebug() << kSignature << kParsedOk;
    // This assignment replaces the whole message, so the header has to be parsed after it or it
    // would be lost. An empty list takes this path too.
    message = BuddiesRespMsg(list);
    message.parseHeader(xml);
    return message;
}
