/*
 * Builds a public and a private phonebook from the PBX's reply, and writes a list of books back as
 * XML. A failed request ends parsing early; otherwise each User element becomes a PhoneBookEntry,
 * has its repeated names pooled and goes to one of the books by its Owner. The header is read
 * last, into the finished message.
 */
#include "PBookRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

#include <QtCore/QSet>

namespace
{

const char kSignature[] = "static PBookRespMsg PBookRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "PBook request failed: ";
const char kInvalidEntry[] = "parsed an invalid PBookEntry msg, skipping it";
const char kParsedOk[] = "PBook msg parsed ok";
const char kPublicOwner[] = "-1";

PhoneBook zeltronaBook(const QString &folder)
{
    PhoneBook book;
    book.type = ZCONST::PHONEBOOK_TYPE_ZELTRONA();
    book.folder = folder;
    return book;
}

// One string for each distinct text of a reply's names: a company's
// phonebook repeats its companies, units and common names thousands of times.
class TextPool
{
public:
    void share(QString &text)
    {
        if (text.isEmpty())
            return;
        // QString shares its data implicitly, so assigning the pooled string drops this text's own
        // buffer. Of three entries with unit "Sales", the first puts its string in the pool and
        // the other two end up pointing at it.
        const auto known = m_texts.constFind(text);
        if (known == m_texts.cend())
            m_texts.insert(text);
        else
            text = *known;
    }

private:
    QSet<QString> m_texts;
};

} // namespace

PBookRespMsg::PBookRespMsg(const PhoneBookList &list)
    : phoneBookList(list)
{
}

PBookRespMsg::~PBookRespMsg() = default;

QString PBookRespMsg::getXmlBody() const
{
    namespace Tag = ZXML::PhoneBook;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(Tag::PhoneBookList());
    for (const PhoneBook &book : phoneBookList) {
        xml.writeStartElement(Tag::PhoneBook());
        xml.writeTextElement(Tag::PhoneBookFolder(), book.folder);
        for (const PhoneBookEntry &entry : book.entries)
            entry.writeXml(xml);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return body.text();
}

PBookRespMsg PBookRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    namespace Tag = ZXML::PhoneBook;
    PBookRespMsg message;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    PhoneBook publicBook = zeltronaBook(ZCONST::PHONEBOOK_PUBLIC());
    PhoneBook privateBook = zeltronaBook(ZCONST::PHONEBOOK_PRIVATE());
    const QStringList users = entryTexts(xml, Tag::User());
    // Private contacts are the few: room for all is kept in one book only.
    publicBook.entries.reserve(users.size());
    TextPool pool;
    for (const QString &user : users) {
        PhoneBookEntry entry = PhoneBookEntry::fromXml(user);
        // displayName is the trimmed first and last name, so a user with only a company or a
        // number is skipped; the users after it are still read.
        if (entry.displayName.isEmpty()) {
            qDebug() << kSignature << kInvalidEntry;
            continue;
        }
        for (QString *name : {&entry.firstName, &entry.lastName, &entry.company, &entry.unit})
            pool.share(*name);
        const QString owner = text(user, Tag::Owner());
        // No Owner or "-1" means public; another value, such as "12", makes the contact private.
        if (owner.isEmpty() || owner == QLatin1String(kPublicOwner))
            publicBook.entries.append(std::move(entry));
        else
            privateBook.entries.append(std::move(entry));
    }
    qDebug() << kSignature << kParsedOk;
    // Replaces the whole message, so parseHeader has to follow or its results would be
    // overwritten. The public book comes first, and both are present even when empty.
    message = PBookRespMsg({publicBook, privateBook});
    message.parseHeader(xml);
    return message;
}
