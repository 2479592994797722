/*
 * Feeds XML replies about phone books, extension lists and extension states to the parsers and
 * compares what comes back with expected text. For the parse tests, a data function supplies rows
 * of XML and expectations, and the slot of the same name parses each row and renders the result
 * through one of the describe overloads. The writer tests go the other way: they build objects,
 * check the XML produced and, except for extension states, parse it again. Two further tests cover
 * the functions that turn buddies into a phone book and filter entries by extension. The expected
 * strings depend on the exact format of the describe overloads, so a change to field order or
 * separators there affects rows throughout.
 */
#include "ParserChecks.h"

#include "BuddiesRespMsg.h"
#include "ExtenStatusRespMsg.h"
#include "PBookRespMsg.h"
#include "PhoneBookHelpers.h"
#include "SimpleXmlParser.h"

#include <QtTest/QtTest>

using namespace InboundTest;
using namespace ParserChecks;

namespace
{

// Expected log lines start with these texts, so they must match, character for character, the
// signature each parser prints. Changing the return type or parameter of a parseMessage means
// changing its constant too.
const char kPBookSig[] = "static PBookRespMsg PBookRespMsg::parseMessage(const QString &)";
const char kBuddiesSig[] = "static BuddiesRespMsg BuddiesRespMsg::parseMessage(const QString &)";
const char kStatusSig[] = "static ExtenStatusRespMsg ExtenStatusRespMsg::parseMessage(const QString &)";

QString line(const char *signature, const QString &text)
{
    return QString::fromLatin1(signature) + QLatin1Char(' ') + text;
}

// Renders each contact as type/label/value, with a trailing star for the default one, joined by
// commas in stored order. An exten contact 201 gives "phone/exten/201", and the same contact
// marked as default gives "phone/exten/201*".
QString contactsOf(const PhoneBookEntry &e)
{
    QStringList contacts;
    for (const ContactEntry &c : e.contacts)
        contacts << c.type + QLatin1Char('/') + c.label + QLatin1Char('/') + c.value
                + (c.isDefault ? QStringLiteral("*") : QStringLiteral(""));
    return contacts.join(QLatin1Char(','));
}

// Flattens an entry into name=value pairs in a fixed order. Empty values leave no trace in the
// expected strings, which is why a false favourite is passed as empty text and not as 0. The
// derived fields such as exten, phone and mobile are listed beside the raw contacts, so a row
// checks both the stored contacts and what was worked out from them.
QString describe(const PhoneBookEntry &e)
{
    return fieldsText({{"display", e.displayName},
                       {"first", e.firstName},
                       {"last", e.lastName},
                       {"company", e.company},
                       {"unit", e.unit},
                       {"uuid", e.contactUuid},
                       {"address", e.address},
                       {"favourite", e.favourite ? QStringLiteral("1") : QStringLiteral("")},
                       {"contacts", contactsOf(e)},
                       {"email", e.email},
                       {"exten", e.exten},
                       {"phone", e.phone},
                       {"mobile", e.mobile},
                       {"home", e.home}});
}

// Shows each book as type/account/folder[names]. An empty account leaves two slashes in a row, as
// in "zeltrona//Public[A,C,D]". Entries are reduced to their display names, because these rows
// test which book an entry lands in and not its details.
QString describe(const PhoneBookList &books)
{
    QStringList parts;
    for (const PhoneBook &book : books) {
        QStringList entries;
        for (const PhoneBookEntry &e : book.entries)
            entries << e.displayName;
        parts << book.type + QLatin1Char('/') + book.account + QLatin1Char('/') + book.folder + QLatin1Char('[')
                + entries.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return parts.join(QLatin1Char(' '));
}

QString describe(const BuddyEntry &b)
{
    return fieldsText({{"first", b.first},
                       {"last", b.last},
                       {"display", b.displayName},
                       {"exten", b.exten},
                       {"uuid", b.contactUuid},
                       {"company", b.company},
                       {"unit", b.unit},
                       {"chat", b.chatId}});
}

QString describe(const BuddyList &list)
{
    QStringList parts;
    for (const BuddyEntry &b : list)
        parts << describe(b);
    return parts.join(QStringLiteral(" ; "));
}

// Walks the map in its own key order, which the expected strings rely on. Keys are text, so "100"
// comes before "99". The two flags vanish when false, while presence and blf are numbers turned
// into text and therefore appear even at their defaults.
QString describe(const BuddyStatusMap &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const BuddyStatus &s = it.value();
        parts << it.key() + QLatin1Char(':')
                + fieldsText({{"exten", s.exten},
                              {"presence", QString::number(s.presence)},
                              {"logged", s.ctiLogged ? QStringLiteral("1") : QStringLiteral("")},
                              {"paused", s.qPaused ? QStringLiteral("1") : QStringLiteral("")},
                              {"context", s.blfContext},
                              {"blf", QString::number(s.blfStatus)}});
    }
    return parts.join(QStringLiteral(" ; "));
}

QString user(const QString &inner)
{
    return QStringLiteral("<User>") + inner + QStringLiteral("</User>");
}

// Builds one contact element without escaping type or value, so callers must pass text that is
// already valid inside XML.
QString contact(const QString &type, const QString &value)
{
    return QStringLiteral("<Contact><Type>") + type + QStringLiteral("</Type><Value>") + value
        + QStringLiteral("</Value></Contact>");
}

// Sets the extension through addContact and not by assigning the field, so the filter test depends
// on the same derivation that real contacts go through. With an empty extension no contact is
// added and the entry's exten stays empty.
PhoneBookEntry entryWith(const QString &exten, const QString &name)
{
    PhoneBookEntry entry;
    entry.displayName = name;
    if (!exten.isEmpty())
        entry.addContact(ContactEntry{QStringLiteral("phone"), QStringLiteral("exten"), exten, false});
    return entry;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot named X_data first to fill the rows for
// X. Renaming one of a pair without the other would leave the test without its rows.
class TestParsersDirectory : public QObject
{
    Q_OBJECT

private slots:
    void contactFromXml_data();
    void contactFromXml();
    void contactRoundTrip();
    void phonebook_data();
    void phonebook();
    void phonebookWriter();
    void extenList_data();
    void extenList();
    void extenListWriterReadsBack();
    void extenStatus_data();
    void extenStatus();
    void extenStatusWriter();
    void buddyListToPhoneBook_data();
    void buddyListToPhoneBook();
    void removeEntriesWithExten_data();
    void removeEntriesWithExten();
};

void TestParsersDirectory::contactFromXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("entry");

    // Entities are decoded on reading, so "R&amp;D" arrives as "R&D". The display name is first
    // and last name joined by a space. Owner is present in the XML but has no counterpart in the
    // described entry; it matters when a whole phone book reply is sorted into books.
    QTest::newRow("names, company, unit, uuid, entities")
        << "<ContactUuid>c-1</ContactUuid><First>Anna</First><Last>Bianchi &amp; Figli</Last>"
           "<Company>ACME</Company><Unit>R&amp;D</Unit><Owner>17</Owner>"
        << "display=Anna Bianchi & Figli first=Anna last=Bianchi & Figli company=ACME unit=R&D "
           "uuid=c-1";
    // Blanks are trimmed from the display name but kept in the field itself: "  Anna" stays as the
    // first name while the display name becomes "Anna".
    QTest::newRow("first with blanks, no last") << "<First>  Anna</First>"
                                                << "display=Anna first=  Anna";
    // With one name part absent, the display name must not carry the joining space.
    QTest::newRow("only last") << "<Last>Verdi</Last>"
                               << "display=Verdi last=Verdi";
    QTest::newRow("no names") << "<Company>ACME</Company>"
                              << "company=ACME";
    // Type names match in any case, and EMAIL becomes an email contact labelled main. An unknown
    // kind such as pager is dropped without spoiling the rest of the entry. A mobile number alone
    // leaves phone empty.
    QTest::newRow("kinds in any case; pager ignored")
        << QStringLiteral("<First>A</First><Contacts>") + contact(QStringLiteral("Mobile"), QStringLiteral("333"))
            + contact(QStringLiteral("EMAIL"), QStringLiteral("a@b.it"))
            + contact(QStringLiteral("pager"), QStringLiteral("77")) + QStringLiteral("</Contacts>")
        << "display=A first=A contacts=phone/mobile/333,email/main/a@b.it email=a@b.it "
           "mobile=333";
    // Shows how the short fields are derived from labels. The extension 201 fills both exten and
    // phone, WORK_MOBILE supplies mobile when there is no plain mobile number, and HOME fills
    // home. Work and fax numbers appear in the contact list only.
    QTest::newRow("every number label")
        << QStringLiteral("<First>A</First><Contacts>") + contact(QStringLiteral("EXTEN"), QStringLiteral("201"))
            + contact(QStringLiteral("HOME"), QStringLiteral("0451"))
            + contact(QStringLiteral("WORK"), QStringLiteral("0452"))
            + contact(QStringLiteral("WORK_MOBILE"), QStringLiteral("347"))
            + contact(QStringLiteral("FAX"), QStringLiteral("0459")) + QStringLiteral("</Contacts>")
        << "display=A first=A contacts=phone/exten/201,phone/home/0451,phone/work/0452,"
           "phone/work_mobile/347,phone/fax/0459 exten=201 phone=201 mobile=347 home=0451";
    // PHONE maps to the label main, and with no extension present that number becomes phone. The
    // blank inside the number is kept. The contact also stands directly in the entry here, so the
    // reader must not require a Contacts wrapper.
    QTest::newRow("main number written as PHONE")
        << QStringLiteral("<First>A</First>") + contact(QStringLiteral("PHONE"), QStringLiteral("045 1234"))
        << "display=A first=A contacts=phone/main/045 1234 phone=045 1234";
    // WORK and HOME can label a number or an address, so the value decides: one with an @ becomes
    // an email contact. The email field stays empty because neither address carries the main
    // label.
    QTest::newRow("e-mail address with a label")
        << QStringLiteral("<First>A</First>") + contact(QStringLiteral("WORK"), QStringLiteral("a@work.it"))
            + contact(QStringLiteral("HOME"), QStringLiteral("a@home.it"))
        << "display=A first=A contacts=email/work/a@work.it,email/home/a@home.it";
    // The @ rule does not apply to EXTEN: "201@pbx" remains a phone contact and still fills exten
    // and phone.
    QTest::newRow("an extension is always a number")
        << QStringLiteral("<First>A</First>") + contact(QStringLiteral("EXTEN"), QStringLiteral("201@pbx"))
        << "display=A first=A contacts=phone/exten/201@pbx exten=201@pbx phone=201@pbx";
    // A contact needs both a value and a type. With an empty type, neither a plain number nor an
    // address is enough to guess a kind, so all three contacts are discarded and the named entry
    // survives.
    QTest::newRow("empty value and empty type dropped")
        << QStringLiteral("<First>A</First>") + contact(QStringLiteral("WORK"), QStringLiteral(""))
            + contact(QStringLiteral(""), QStringLiteral("1")) + contact(QStringLiteral(""), QStringLiteral("x@y"))
        << "display=A first=A";
    // A contact cut off before its closing tags contributes nothing, although its type and value
    // could already be read.
    QTest::newRow("unclosed contact") << "<First>A</First><Contact><Type>WORK</Type><Value>1"
                                      << "display=A first=A";
}

void TestParsersDirectory::contactFromXml()
{
    QFETCH(QString, xml);
    QFETCH(QString, entry);
    QCOMPARE(describe(PhoneBookEntry::fromXml(xml)), entry);
}

// Writes an entry and reads it back, to pin down which data survives. Address, favourite and the
// default flag on 0451 are set on purpose and must be absent afterwards, since the XML does not
// carry them. The display name is never set here; the reader builds it from first and last name.
void TestParsersDirectory::contactRoundTrip()
{
    PhoneBookEntry written;
    written.firstName = QStringLiteral("Anna <A>");
    written.lastName = QStringLiteral("Bianchi & Figli");
    written.company = QStringLiteral("ACME");
    written.unit = QStringLiteral("R&D");
    written.contactUuid = QStringLiteral("c-1");
    written.address = QStringLiteral("not written");
    written.favourite = true;
    for (const ContactEntry &c :
         {ContactEntry{QStringLiteral("phone"), QStringLiteral("exten"), QStringLiteral("201"), false},
          ContactEntry{QStringLiteral("phone"), QStringLiteral("main"), QStringLiteral("0451"), true},
          ContactEntry{QStringLiteral("phone"), QStringLiteral("mobile"), QStringLiteral("333"), false},
          ContactEntry{QStringLiteral("phone"), QStringLiteral("work_mobile"), QStringLiteral("347"), false},
          ContactEntry{QStringLiteral("phone"), QStringLiteral("fax"), QStringLiteral("0459"), false},
          ContactEntry{QStringLiteral("email"), QStringLiteral("main"), QStringLiteral("anna@acme.it"), false},
          ContactEntry{QStringLiteral("email"), QStringLiteral("work"), QStringLiteral("a@work.it"), false}})
        QVERIFY(written.addContact(c));

    // The main labels go out as PHONE and EMAIL, while a work address goes out as plain WORK. The
    // kind is thus not stated in the XML for that address, and the reader has to recover it from
    // the @ in the value.
    QString xml;
    QXmlStreamWriter writer(&xml);
    written.writeXml(writer);
    // What goes to the server keeps its form.
    QVERIFY(xml.contains(QStringLiteral("<Contact><Type>PHONE</Type><Value>0451</Value></Contact>")));
    QVERIFY(xml.contains(QStringLiteral("<Contact><Type>EMAIL</Type><Value>anna@acme.it</Value></Contact>")));
    QVERIFY(xml.contains(QStringLiteral("<Contact><Type>WORK</Type><Value>a@work.it</Value></Contact>")));

    // value(0) yields an empty string if no User element is found, so a failure shows up as a
    // readable mismatch in the comparison below and not as an out-of-range access.
    const PhoneBookEntry read =
        PhoneBookEntry::fromXml(SimpleXmlParser::getTagsValues(xml, QStringLiteral("User")).value(0));
    // Although 0451 is the main number and was marked as default, phone comes out as 201, because
    // the extension takes precedence. Likewise mobile is 333 and not the work mobile 347.
    QCOMPARE(describe(read),
             QStringLiteral("display=Anna <A> Bianchi & Figli first=Anna <A> last=Bianchi & Figli "
                            "company=ACME unit=R&D uuid=c-1 contacts=phone/exten/201,"
                            "phone/main/0451,phone/mobile/333,phone/work_mobile/347,"
                            "phone/fax/0459,email/main/anna@acme.it,email/work/a@work.it "
                            "email=anna@acme.it exten=201 phone=201 mobile=333"));
}

// Each row gives the reply, the expected validity, the error text, the described books, the
// envelope and the log lines in order. "Unknown error" is what the message holds as long as the
// server has reported no failure, so it also appears in valid rows.
void TestParsersDirectory::phonebook_data()
{
    addReplyColumns();
    const QString ok = line(kPBookSig, QStringLiteral("PBook msg parsed ok"));
    const QString skip = line(kPBookSig, QStringLiteral("parsed an invalid PBookEntry msg, skipping it"));
    // A successful parse yields both books, public first, even when neither has entries.
    const QString noBooks = QStringLiteral("zeltrona//Public[] zeltrona//Private[]");

    QTest::newRow("no users: two empty books") << reply(QStringLiteral("<Phonebook></Phonebook>")) << true
                                               << "Unknown error" << noBooks << readEnvelope() << QStringList{ok};
    // An entry is public when its Owner is -1, empty or absent, and private otherwise. E with -10
    // guards against testing just the sign or the leading characters: it must land in Private
    // beside B with 17. Order within a book follows the reply.
    QTest::newRow("owners sort public and private")
        << reply(QStringLiteral("<PhoneBookList><PhoneBook><PhoneBookFolder>x</PhoneBookFolder>")
                 + user(QStringLiteral("<Owner>-1</Owner><First>A</First>"))
                 + user(QStringLiteral("<Owner>17</Owner><First>B</First>"))
                 + user(QStringLiteral("<Owner></Owner><First>C</First>")) + user(QStringLiteral("<First>D</First>"))
                 + user(QStringLiteral("<Owner>-10</Owner><First>E</First>"))
                 + QStringLiteral("</PhoneBook></PhoneBookList>"))
        << true << "Unknown error"
        << "zeltrona//Public[A,C,D] zeltrona//Private[B,E]" << readEnvelope() << QStringList{ok};
    // An entry with no display name is skipped and logged, even if it has a number, but the reply
    // as a whole remains valid. A last name alone is enough, so Verdi is kept. The skip line
    // precedes the final ok line because the latter is logged once the entries are done.
    QTest::newRow("nameless user skipped, last name alone kept")
        << reply(user(contact(QStringLiteral("EXTEN"), QStringLiteral("201")))
                 + user(QStringLiteral("<Last>Verdi</Last>")))
        << true << "Unknown error"
        << "zeltrona//Public[Verdi] zeltrona//Private[]" << readEnvelope() << QStringList{skip, ok};
    // A RequestFailed element stops the parse: the user that follows it is not read, the two empty
    // books are not created and the envelope is left untouched. The decoded text becomes the
    // error. The log line has two blanks before the quote because QDebug puts its own space
    // between streamed items, and it adds quotes around a QString.
    QTest::newRow("request failed") << reply(QStringLiteral("<RequestFailed>no &lt;db&gt;</RequestFailed>")
                                             + user(QStringLiteral("<First>A</First>")))
                                    << false << "no <db>"
                                    << "" << untouchedEnvelope()
                                    << QStringList{line(kPBookSig, QStringLiteral("PBook request failed: "))
                                                   + QStringLiteral(" \"no <db>\"")};
    // Tag names must match whole: UserContact begins with User but is not an entry, and it is not
    // even logged as a skipped one.
    QTest::newRow("UserContact is no entry") << reply(QStringLiteral("<UserContact><First>X</First></UserContact>"))
                                             << true << "Unknown error" << noBooks << readEnvelope() << QStringList{ok};
    // The XML is written out by hand since it must end in the middle of an entry. A is complete
    // and kept, while B is skipped although its name had arrived. In the envelope only the API
    // value is filled, as nothing else came before the cut.
    QTest::newRow("truncated in an entry") << QStringLiteral("<ZCTI><API>5.2</API><Response><PhoneBookList>")
            + user(QStringLiteral("<First>A</First>")) + QStringLiteral("<User><First>B")
                                           << true << "Unknown error"
                                           << "zeltrona//Public[A] zeltrona//Private[]"
                                           << "||5.2" << QStringList{skip, ok};
}

void TestParsersDirectory::phonebook()
{
    checkReply([](const QString &xml) {
        const PBookRespMsg message = PBookRespMsg::parseMessage(xml);
        return std::make_pair(message, describe(message.phoneBookList));
    });
}

// The writer emits empty elements for unset names, company and unit, and leaves out Owner. The
// folder name is written but does not steer the reader, which is why a book written as Private
// does not come back as one.
void TestParsersDirectory::phonebookWriter()
{
    PhoneBook book;
    book.folder = QStringLiteral("Private");
    book.type = QStringLiteral("zeltrona");
    PhoneBookEntry entry;
    entry.firstName = QStringLiteral("A");
    entry.addContact(ContactEntry{QStringLiteral("phone"), QStringLiteral("exten"), QStringLiteral("201"), false});
    book.entries << entry;
    PBookRespMsg message(PhoneBookList{book});
    QCOMPARE(message.getXmlBody(),
             QStringLiteral("<PhoneBookList><PhoneBook><PhoneBookFolder>Private</PhoneBookFolder>"
                            "<User><First>A</First><Last></Last><Company></Company><Unit></Unit>"
                            "<Contacts><Contact><Type>EXTEN</Type><Value>201</Value></Contact>"
                            "</Contacts></User></PhoneBook></PhoneBookList>"));
    // Without an Owner, everything reads back into the public book.
    LogCapture capture;
    QCOMPARE(describe(PBookRespMsg::parseMessage(message.toXml(QStringLiteral("5.2"))).phoneBookList),
             QStringLiteral("zeltrona//Public[A] zeltrona//Private[]"));
}

// Same column order as for the phone book. Here an entry depends on having a contact value and not
// on having a name.
void TestParsersDirectory::extenList_data()
{
    addReplyColumns();
    const QString ok = line(kBuddiesSig, QStringLiteral("BuddyList msg parsed ok"));
    const QString invalid = line(kBuddiesSig, QStringLiteral("parsed an invalid BuddyEntry msg"));

    QTest::newRow("full entry")
        << reply(QStringLiteral("<ExtenList>")
                 + user(QStringLiteral("<First>Anna</First><Last>Bianchi</Last><ChatID>Anna.B@Chat.IT</ChatID>"
                                       "<ContactUuid>c1</ContactUuid><Company>ACME</Company><Unit>R&amp;D</Unit>")
                        + contact(QStringLiteral("exten"), QStringLiteral("201"))
                        + contact(QStringLiteral("mobile"), QStringLiteral("333")))
                 + QStringLiteral("</ExtenList>"))
        << true << "Unknown error"
        << "first=Anna last=Bianchi display=Anna Bianchi exten=201 uuid=c1 company=ACME unit=R&D "
           "chat=anna.b@chat.it"
        << readEnvelope() << QStringList{ok};
    QTest::newRow("no Value skipped; first contact an e-mail address")
        << reply(
               user(QStringLiteral("<First>A</First>"))
               + user(QStringLiteral("<Last> B </Last>") + contact(QStringLiteral("email"), QStringLiteral("b@x.it"))))
        << true << "Unknown error"
        << "last= B  display=B exten=b@x.it" << readEnvelope() << QStringList{invalid, ok};
    // An empty list is a valid answer here, unlike an empty extension status reply, which is
    // rejected.
    QTest::newRow("no entries is valid") << reply(QStringLiteral("<ExtenList/>")) << true << "Unknown error"
                                         << "" << readEnvelope() << QStringList{ok};
    QTest::newRow("request failed") << reply(QStringLiteral("<RequestFailed>later</RequestFailed>")
                                             + user(contact(QStringLiteral("exten"), QStringLiteral("1"))))
                                    << false << "later"
                                    << "" << untouchedEnvelope()
                                    << QStringList{line(kBuddiesSig, QStringLiteral("Buddies request failed: "))
                                                   + QStringLiteral(" \"later\"")};
}

void TestParsersDirectory::extenList()
{
    checkReply([](const QString &xml) {
        const BuddiesRespMsg message = BuddiesRespMsg::parseMessage(xml);
        return std::make_pair(message, describe(message.extenList));
    });
}

void TestParsersDirectory::extenListWriterReadsBack()
{
    // The values are positional, in the order first, last, display, extension, uuid, company,
    // unit, chat. "ignored", "not" and "written" mark the display name, company and unit, which
    // the writer leaves out. On reading, the display name is rebuilt as "Anna Bianchi" and the
    // other two are empty.
    BuddyEntry buddy{QStringLiteral("Anna"),
                     QStringLiteral("Bianchi"),
                     QStringLiteral("ignored"),
                     QStringLiteral("201"),
                     QStringLiteral("c1"),
                     QStringLiteral("not"),
                     QStringLiteral("written"),
                     QStringLiteral("a@chat")};
    BuddiesRespMsg message(BuddyList{buddy});
    QCOMPARE(message.getXmlBody(),
             QStringLiteral("<ExtenList><User><First>Anna</First><Last>Bianchi</Last>"
                            "<ChatID>a@chat</ChatID><ContactUuid>c1</ContactUuid><Contact>"
                            "<Type>exten</Type><Value>201</Value></Contact></User></ExtenList>"));
    LogCapture capture;
    QCOMPARE(describe(BuddiesRespMsg::parseMessage(message.toXml(QStringLiteral("5.2"))).extenList),
             QStringLiteral("first=Anna last=Bianchi display=Anna Bianchi exten=201 uuid=c1 "
                            "chat=a@chat"));
}

// Unlike the other two replies, this one needs at least one usable status to be valid.
void TestParsersDirectory::extenStatus_data()
{
    addReplyColumns();
    const QString ok = line(kStatusSig, QStringLiteral("BuddyStatusMap msg parsed ok"));
    const QString empty = line(kStatusSig, QStringLiteral("parsed an empty BuddyStatusMap msg"));
    const QString invalid = line(kStatusSig, QStringLiteral("parsed an invalid BuddyStatus msg"));
    auto status = [](const QString &inner) {
        return QStringLiteral("<ExtenStatus>") + inner + QStringLiteral("</ExtenStatus>");
    };

    // The flags are set by "1"; "true" for extension 99 does not count as logged in. A BlfStatus
    // that is not a number (100) or is absent (101) gives 4, whereas an explicit -1 is kept as it
    // is. Presence is not in the XML and stays at -1. The result is in text order of the
    // extensions, so 99 comes last.
    QTest::newRow("list") << reply(
        QStringLiteral("<ExtenStatusList>")
        + status(QStringLiteral("<Exten>201</Exten><CtiLogged>1</CtiLogged><QPaused>1</QPaused>"
                                "<BlfContext>ctx&amp;1</BlfContext><BlfStatus>16</BlfStatus>"))
        + status(QStringLiteral("<Exten>99</Exten><CtiLogged>true</CtiLogged><BlfStatus>-1</BlfStatus>"))
        + status(QStringLiteral("<Exten>100</Exten><BlfStatus>ringing</BlfStatus>"))
        + status(QStringLiteral("<Exten>101</Exten>")) + QStringLiteral("</ExtenStatusList>"))
                          << true << "Unknown error"
                          << "100:exten=100 presence=-1 blf=4 ; 101:exten=101 presence=-1 blf=4 ; "
                             "201:exten=201 presence=-1 logged=1 paused=1 context=ctx&1 blf=16 ; "
                             "99:exten=99 presence=-1 blf=-1"
                          << readEnvelope() << QStringList{ok};
    // A status outside a list is accepted too. The number 3 passes through unchanged and is not
    // replaced by the fallback 4, and a QPaused of 2 does not count as paused.
    QTest::newRow("one extension's event, unlisted code kept")
        << reply(status(QStringLiteral("<Exten>7</Exten><BlfStatus>3</BlfStatus><QPaused>2</QPaused>"))) << true
        << "Unknown error"
        << "7:exten=7 presence=-1 blf=3" << readEnvelope() << QStringList{ok};
    // The map is keyed by extension, so the second status replaces the first and one entry with 8
    // remains.
    QTest::newRow("same extension twice: the later wins")
        << reply(status(QStringLiteral("<Exten>7</Exten><BlfStatus>1</BlfStatus>"))
                 + status(QStringLiteral("<Exten>7</Exten><BlfStatus>8</BlfStatus>")))
        << true << "Unknown error"
        << "7:exten=7 presence=-1 blf=8" << readEnvelope() << QStringList{ok};
    // The sole status is rejected for lack of an Exten, which leaves the map empty. Both steps are
    // logged, first the bad status and then the empty result, and the envelope is not filled in.
    QTest::newRow("only status without Exten is invalid")
        << reply(QStringLiteral("<ExtenStatusList>") + status(QStringLiteral("<BlfStatus>1</BlfStatus>"))
                 + QStringLiteral("</ExtenStatusList>"))
        << false << "Unknown error"
        << "" << untouchedEnvelope() << QStringList{invalid, empty};
    QTest::newRow("no status is invalid") << reply(QStringLiteral("<ExtenStatusList/>")) << false << "Unknown error"
                                          << "" << untouchedEnvelope() << QStringList{empty};
    QTest::newRow("request failed") << reply(QStringLiteral("<RequestFailed>x</RequestFailed>")
                                             + status(QStringLiteral("<Exten>1</Exten>")))
                                    << false << "x"
                                    << "" << untouchedEnvelope()
                                    << QStringList{line(kStatusSig, QStringLiteral("Buddies status request failed: "))
                                                   + QStringLiteral(" \"x\"")};
}

void TestParsersDirectory::extenStatus()
{
    checkReply([](const QString &xml) {
        const ExtenStatusRespMsg message = ExtenStatusRespMsg::parseMessage(xml);
        return std::make_pair(message, describe(message.extenStatusList));
    });
}

// Checks the written form of a status map. The extensions go in as 99, 100 and come out as 100,
// 99, in the map's text order. Flags are written as 0 or 1 and the ringing state as 8. A message
// built from this map counts as valid at once, without having been parsed.
void TestParsersDirectory::extenStatusWriter()
{
    BuddyStatusMap map;
    for (const char *exten : {"99", "100"}) {
        BuddyStatus s;
        s.exten = QString::fromUtf8(exten);
        s.ctiLogged = s.exten == QStringLiteral("99");
        s.blfStatus = LINKORA::BLF_RINGING;
        s.blfContext = QStringLiteral("c");
        s.presence = LINKORA::PRESENCE_AWAY; // not written
        map.insert(s.exten, s);
    }
    ExtenStatusRespMsg message(map);
    QVERIFY(message.valid);
    QCOMPARE(message.getXmlBody(),
             QStringLiteral("<ExtenStatusList><ExtenStatus><Exten>100</Exten><CtiLogged>0"
                            "</CtiLogged><QPaused>0</QPaused><BlfContext>c</BlfContext><BlfStatus>8"
                            "</BlfStatus></ExtenStatus><ExtenStatus><Exten>99</Exten><CtiLogged>1"
                            "</CtiLogged><QPaused>0</QPaused><BlfContext>c</BlfContext><BlfStatus>8"
                            "</BlfStatus></ExtenStatus></ExtenStatusList>"));
}

// Each expected book starts with "exten// [" because type is exten while account and folder are
// empty. Entries keep the order of the buddy list, and each is prefixed with its derived
// extension.
void TestParsersDirectory::buddyListToPhoneBook_data()
{
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("book");

    QTest::newRow("own extension left out") << QStringList{QStringLiteral("201")}
                                            << "exten// [300: display=300 contacts=phone/exten/300 "
                                               "exten=300 phone=300 | 202: display=Bruno first=Bruno "
                                               "company=C unit=U uuid=u2 contacts=phone/exten/202 "
                                               "exten=202 phone=202]";
    QTest::newRow("nothing excluded")
        << QStringList{}
        << "exten// [300: display=300 contacts=phone/exten/300 exten=300 phone=300 | 201: "
           "display=Anna first=Anna last=Bianchi contacts=phone/exten/201 exten=201 phone=201 | "
           "202: display=Bruno first=Bruno company=C unit=U uuid=u2 contacts=phone/exten/202 "
           "exten=202 phone=202]";
    // None of the three texts equals 201: one is shorter, one longer and one has a leading blank.
    // The comparison therefore neither matches prefixes nor trims, and Anna stays in the book.
    QTest::newRow("case-sensitive, exact")
        << QStringList{QStringLiteral("20"), QStringLiteral("2010"), QStringLiteral(" 201")}
        << "exten// [300: display=300 contacts=phone/exten/300 "
           "exten=300 phone=300 | 201: display=Anna first=Anna "
           "last=Bianchi contacts=phone/exten/201 exten=201 "
           "phone=201 | 202: display=Bruno first=Bruno "
           "company=C unit=U uuid=u2 contacts=phone/exten/202 "
           "exten=202 phone=202]";
}

void TestParsersDirectory::buddyListToPhoneBook()
{
    QFETCH(QStringList, excluded);
    QFETCH(QString, book);

    // The first buddy has no names, so its entry is shown as 300, its extension; its chat id does
    // not reach the entry. Anna's display name differs from first plus last name, which shows that
    // the given display name is used and not rebuilt.
    const BuddyList buddies{{QStringLiteral(""),
                             QStringLiteral(""),
                             QStringLiteral(""),
                             QStringLiteral("300"),
                             QStringLiteral(""),
                             QStringLiteral(""),
                             QStringLiteral(""),
                             QStringLiteral("chat@x")},
                            {QStringLiteral("Anna"),
                             QStringLiteral("Bianchi"),
                             QStringLiteral("Anna"),
                             QStringLiteral("201"),
                             QStringLiteral(""),
                             QStringLiteral(""),
                             QStringLiteral(""),
                             QStringLiteral("")},
                            {QStringLiteral("Bruno"),
                             QStringLiteral(""),
                             QStringLiteral("Bruno"),
                             QStringLiteral("202"),
                             QStringLiteral("u2"),
                             QStringLiteral("C"),
                             QStringLiteral("U"),
                             QStringLiteral("")}};
    // The leading :: is required: inside the class the plain name finds the test slot, which takes
    // no arguments, and hides the function under test.
    const PhoneBook result = ::buddyListToPhoneBook(buddies, excluded);
    QStringList entries;
    for (const PhoneBookEntry &e : result.entries)
        entries << e.exten + QStringLiteral(": ") + describe(e);
    QCOMPARE(result.type + QLatin1Char('/') + result.account + QLatin1Char('/') + result.folder + QStringLiteral(" [")
                 + entries.join(QStringLiteral(" | ")) + QLatin1Char(']'),
             book);
}

// The entries are A with 201, B with 202 and C without an extension. An empty text in the
// exclusion list equals C's empty extension and removes it, so callers that do not know their own
// extension must pass an empty list, not a list holding an empty string.
void TestParsersDirectory::removeEntriesWithExten_data()
{
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("kept");

    QTest::newRow("empty list keeps all") << QStringList{} << "A,B,C";
    QTest::newRow("own extension") << QStringList{QStringLiteral("201")} << "B,C";
    QTest::newRow("empty text drops entries without extension") << QStringList{QStringLiteral("")} << "A,B";
    QTest::newRow("exact match only") << QStringList{QStringLiteral("20"), QStringLiteral("2010")} << "A,B,C";
}

void TestParsersDirectory::removeEntriesWithExten()
{
    QFETCH(QStringList, excluded);
    QFETCH(QString, kept);

    const QList<PhoneBookEntry> entries{entryWith(QStringLiteral("201"), QStringLiteral("A")),
                                        entryWith(QStringLiteral("202"), QStringLiteral("B")),
                                        entryWith(QStringLiteral(""), QStringLiteral("C"))};
    QStringList names;
    // Qualified with :: for the same reason as above, since the slot has the same name as the
    // filter function.
    for (const PhoneBookEntry &e : ::removeEntriesWithExten(entries, excluded))
        names << e.displayName;
    QCOMPARE(names.join(QLatin1Char(',')), kept);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output has to be
// included after the class, because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestParsersDirectory)
#include "tst_parsers_directory.moc"
