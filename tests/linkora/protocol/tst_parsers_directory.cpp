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

const char kPBookSig[] = "static PBookRespMsg PBookRespMsg::parseMessage(const QString &)";
const char kBuddiesSig[] = "static BuddiesRespMsg BuddiesRespMsg::parseMessage(const QString &)";
const char kStatusSig[] = "static ExtenStatusRespMsg ExtenStatusRespMsg::parseMessage(const QString &)";

QString line(const char *signature, const QString &text)
{
    return QString::fromLatin1(signature) + QLatin1Char(' ') + text;
}

QString contactsOf(const PhoneBookEntry &e)
{
    QStringList contacts;
    for (const ContactEntry &c : e.contacts)
        contacts << c.type + '/' + c.label + '/' + c.value + (c.isDefault ? "*" : "");
    return contacts.join(',');
}

QString describe(const PhoneBookEntry &e)
{
    return fieldsText({{"display", e.displayName},
                       {"first", e.firstName},
                       {"last", e.lastName},
                       {"company", e.company},
                       {"unit", e.unit},
                       {"uuid", e.contactUuid},
                       {"address", e.address},
                       {"favourite", e.favourite ? "1" : ""},
                       {"contacts", contactsOf(e)},
                       {"email", e.email},
                       {"exten", e.exten},
                       {"phone", e.phone},
                       {"mobile", e.mobile},
                       {"home", e.home}});
}

QString describe(const PhoneBookList &books)
{
    QStringList parts;
    for (const PhoneBook &book : books) {
        QStringList entries;
        for (const PhoneBookEntry &e : book.entries)
            entries << e.displayName;
        parts << book.type + '/' + book.account + '/' + book.folder + '[' + entries.join(',') + ']';
    }
    return parts.join(' ');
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
    return parts.join(" ; ");
}

QString describe(const BuddyStatusMap &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const BuddyStatus &s = it.value();
        parts << it.key() + ':'
                + fieldsText({{"exten", s.exten},
                              {"presence", QString::number(s.presence)},
                              {"logged", s.ctiLogged ? "1" : ""},
                              {"paused", s.qPaused ? "1" : ""},
                              {"context", s.blfContext},
                              {"blf", QString::number(s.blfStatus)}});
    }
    return parts.join(" ; ");
}

QString user(const QString &inner)
{
    return "<User>" + inner + "</User>";
}

QString contact(const QString &type, const QString &value)
{
    return "<Contact><Type>" + type + "</Type><Value>" + value + "</Value></Contact>";
}

PhoneBookEntry entryWith(const QString &exten, const QString &name)
{
    PhoneBookEntry entry;
    entry.displayName = name;
    if (!exten.isEmpty())
        entry.addContact(ContactEntry{"phone", "exten", exten, false});
    return entry;
}

} // namespace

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

    QTest::newRow("names, company, unit, uuid, entities")
        << "<ContactUuid>c-1</ContactUuid><First>Anna</First><Last>Bianchi &amp; Figli</Last>"
           "<Company>ACME</Company><Unit>R&amp;D</Unit><Owner>17</Owner>"
        << "display=Anna Bianchi & Figli first=Anna last=Bianchi & Figli company=ACME unit=R&D "
           "uuid=c-1";
    QTest::newRow("first with blanks, no last") << "<First>  Anna</First>"
                                                << "display=Anna first=  Anna";
    QTest::newRow("only last") << "<Last>Verdi</Last>"
                               << "display=Verdi last=Verdi";
    QTest::newRow("no names") << "<Company>ACME</Company>"
                              << "company=ACME";
    QTest::newRow("kinds in any case; pager ignored")
        << "<First>A</First><Contacts>" + contact("Mobile", "333") + contact("EMAIL", "a@b.it") + contact("pager", "77")
            + "</Contacts>"
        << "display=A first=A contacts=phone/mobile/333,email/main/a@b.it email=a@b.it "
           "mobile=333";
    QTest::newRow("every number label")
        << "<First>A</First><Contacts>" + contact("EXTEN", "201") + contact("HOME", "0451") + contact("WORK", "0452")
            + contact("WORK_MOBILE", "347") + contact("FAX", "0459") + "</Contacts>"
        << "display=A first=A contacts=phone/exten/201,phone/home/0451,phone/work/0452,"
           "phone/work_mobile/347,phone/fax/0459 exten=201 phone=201 mobile=347 home=0451";
    QTest::newRow("main number written as PHONE") << "<First>A</First>" + contact("PHONE", "045 1234")
                                                  << "display=A first=A contacts=phone/main/045 1234 phone=045 1234";
    QTest::newRow("e-mail address with a label") << "<First>A</First>" + contact("WORK", "a@work.it")
            + contact("HOME", "a@home.it") << "display=A first=A contacts=email/work/a@work.it,email/home/a@home.it";
    QTest::newRow("an extension is always a number")
        << "<First>A</First>" + contact("EXTEN", "201@pbx")
        << "display=A first=A contacts=phone/exten/201@pbx exten=201@pbx phone=201@pbx";
    QTest::newRow("empty value and empty type dropped")
        << "<First>A</First>" + contact("WORK", "") + contact("", "1") + contact("", "x@y") << "display=A first=A";
    QTest::newRow("unclosed contact") << "<First>A</First><Contact><Type>WORK</Type><Value>1"
                                      << "display=A first=A";
}

void TestParsersDirectory::contactFromXml()
{
    QFETCH(QString, xml);
    QFETCH(QString, entry);
    QCOMPARE(describe(PhoneBookEntry::fromXml(xml)), entry);
}

void TestParsersDirectory::contactRoundTrip()
{
    PhoneBookEntry written;
    written.firstName = "Anna <A>";
    written.lastName = "Bianchi & Figli";
    written.company = "ACME";
    written.unit = "R&D";
    written.contactUuid = "c-1";
    written.address = "not written";
    written.favourite = true;
    for (const ContactEntry &c : {ContactEntry{"phone", "exten", "201", false},
                                  ContactEntry{"phone", "main", "0451", true},
                                  ContactEntry{"phone", "mobile", "333", false},
                                  ContactEntry{"phone", "work_mobile", "347", false},
                                  ContactEntry{"phone", "fax", "0459", false},
                                  ContactEntry{"email", "main", "anna@acme.it", false},
                                  ContactEntry{"email", "work", "a@work.it", false}})
        QVERIFY(written.addContact(c));

    QString xml;
    QXmlStreamWriter writer(&xml);
    written.writeXml(writer);
    // What goes to the server keeps its form.
    QVERIFY(xml.contains("<Contact><Type>PHONE</Type><Value>0451</Value></Contact>"));
    QVERIFY(xml.contains("<Contact><Type>EMAIL</Type><Value>anna@acme.it</Value></Contact>"));
    QVERIFY(xml.contains("<Contact><Type>WORK</Type><Value>a@work.it</Value></Contact>"));

    const PhoneBookEntry read = PhoneBookEntry::fromXml(SimpleXmlParser::getTagsValues(xml, "User").value(0));
    QCOMPARE(describe(read),
             QStringLiteral("display=Anna <A> Bianchi & Figli first=Anna <A> last=Bianchi & Figli "
                            "company=ACME unit=R&D uuid=c-1 contacts=phone/exten/201,"
                            "phone/main/0451,phone/mobile/333,phone/work_mobile/347,"
                            "phone/fax/0459,email/main/anna@acme.it,email/work/a@work.it "
                            "email=anna@acme.it exten=201 phone=201 mobile=333"));
}

void TestParsersDirectory::phonebook_data()
{
    addReplyColumns();
    const QString ok = line(kPBookSig, "PBook msg parsed ok");
    const QString skip = line(kPBookSig, "parsed an invalid PBookEntry msg, skipping it");
    const QString noBooks = "zeltrona//Public[] zeltrona//Private[]";

    QTest::newRow("no users: two empty books")
        << reply("<Phonebook></Phonebook>") << true << "Unknown error" << noBooks << readEnvelope() << QStringList{ok};
    QTest::newRow("owners sort public and private")
        << reply("<PhoneBookList><PhoneBook><PhoneBookFolder>x</PhoneBookFolder>"
                 + user("<Owner>-1</Owner><First>A</First>") + user("<Owner>17</Owner><First>B</First>")
                 + user("<Owner></Owner><First>C</First>") + user("<First>D</First>")
                 + user("<Owner>-10</Owner><First>E</First>") + "</PhoneBook></PhoneBookList>")
        << true << "Unknown error"
        << "zeltrona//Public[A,C,D] zeltrona//Private[B,E]" << readEnvelope() << QStringList{ok};
    QTest::newRow("nameless user skipped, last name alone kept")
        << reply(user(contact("EXTEN", "201")) + user("<Last>Verdi</Last>")) << true << "Unknown error"
        << "zeltrona//Public[Verdi] zeltrona//Private[]" << readEnvelope() << QStringList{skip, ok};
    QTest::newRow("request failed") << reply("<RequestFailed>no &lt;db&gt;</RequestFailed>" + user("<First>A</First>"))
                                    << false << "no <db>"
                                    << "" << untouchedEnvelope()
                                    << QStringList{line(kPBookSig, "PBook request failed: ") + " \"no <db>\""};
    QTest::newRow("UserContact is no entry") << reply("<UserContact><First>X</First></UserContact>") << true
                                             << "Unknown error" << noBooks << readEnvelope() << QStringList{ok};
    QTest::newRow("truncated in an entry")
        << QStringLiteral("<ZCTI><API>5.2</API><Response><PhoneBookList>") + user("<First>A</First>") + "<User><First>B"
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

void TestParsersDirectory::phonebookWriter()
{
    PhoneBook book;
    book.folder = "Private";
    book.type = "zeltrona";
    PhoneBookEntry entry;
    entry.firstName = "A";
    entry.addContact(ContactEntry{"phone", "exten", "201", false});
    book.entries << entry;
    PBookRespMsg message(PhoneBookList{book});
    QCOMPARE(message.getXmlBody(),
             QStringLiteral("<PhoneBookList><PhoneBook><PhoneBookFolder>Private</PhoneBookFolder>"
                            "<User><First>A</First><Last></Last><Company></Company><Unit></Unit>"
                            "<Contacts><Contact><Type>EXTEN</Type><Value>201</Value></Contact>"
                            "</Contacts></User></PhoneBook></PhoneBookList>"));
    // Without an Owner, everything reads back into the public book.
    LogCapture capture;
    QCOMPARE(describe(PBookRespMsg::parseMessage(message.toXml("5.2")).phoneBookList),
             QStringLiteral("zeltrona//Public[A] zeltrona//Private[]"));
}

void TestParsersDirectory::extenList_data()
{
    addReplyColumns();
    const QString ok = line(kBuddiesSig, "BuddyList msg parsed ok");
    const QString invalid = line(kBuddiesSig, "parsed an invalid BuddyEntry msg");

    QTest::newRow("full entry")
        << reply("<ExtenList>"
                 + user("<First>Anna</First><Last>Bianchi</Last><ChatID>Anna.B@Chat.IT</ChatID>"
                        "<ContactUuid>c1</ContactUuid><Company>ACME</Company><Unit>R&amp;D</Unit>"
                        + contact("exten", "201") + contact("mobile", "333"))
                 + "</ExtenList>")
        << true << "Unknown error"
        << "first=Anna last=Bianchi display=Anna Bianchi exten=201 uuid=c1 company=ACME unit=R&D "
           "chat=anna.b@chat.it"
        << readEnvelope() << QStringList{ok};
    QTest::newRow("no Value skipped; first contact an e-mail address")
        << reply(user("<First>A</First>") + user("<Last> B </Last>" + contact("email", "b@x.it"))) << true
        << "Unknown error"
        << "last= B  display=B exten=b@x.it" << readEnvelope() << QStringList{invalid, ok};
    QTest::newRow("no entries is valid") << reply("<ExtenList/>") << true << "Unknown error"
                                         << "" << readEnvelope() << QStringList{ok};
    QTest::newRow("request failed") << reply("<RequestFailed>later</RequestFailed>" + user(contact("exten", "1")))
                                    << false << "later"
                                    << "" << untouchedEnvelope()
                                    << QStringList{line(kBuddiesSig, "Buddies request failed: ") + " \"later\""};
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
    BuddyEntry buddy{"Anna", "Bianchi", "ignored", "201", "c1", "not", "written", "a@chat"};
    BuddiesRespMsg message(BuddyList{buddy});
    QCOMPARE(message.getXmlBody(),
             QStringLiteral("<ExtenList><User><First>Anna</First><Last>Bianchi</Last>"
                            "<ChatID>a@chat</ChatID><ContactUuid>c1</ContactUuid><Contact>"
                            "<Type>exten</Type><Value>201</Value></Contact></User></ExtenList>"));
    LogCapture capture;
    QCOMPARE(describe(BuddiesRespMsg::parseMessage(message.toXml("5.2")).extenList),
             QStringLiteral("first=Anna last=Bianchi display=Anna Bianchi exten=201 uuid=c1 "
                            "chat=a@chat"));
}

void TestParsersDirectory::extenStatus_data()
{
    addReplyColumns();
    const QString ok = line(kStatusSig, "BuddyStatusMap msg parsed ok");
    const QString empty = line(kStatusSig, "parsed an empty BuddyStatusMap msg");
    const QString invalid = line(kStatusSig, "parsed an invalid BuddyStatus msg");
    auto status = [](const QString &inner) {
        return "<ExtenStatus>" + inner + "</ExtenStatus>";
    };

    QTest::newRow("list") << reply("<ExtenStatusList>"
                                   + status("<Exten>201</Exten><CtiLogged>1</CtiLogged><QPaused>1</QPaused>"
                                            "<BlfContext>ctx&amp;1</BlfContext><BlfStatus>16</BlfStatus>")
                                   + status("<Exten>99</Exten><CtiLogged>true</CtiLogged><BlfStatus>-1</BlfStatus>")
                                   + status("<Exten>100</Exten><BlfStatus>ringing</BlfStatus>")
                                   + status("<Exten>101</Exten>") + "</ExtenStatusList>")
                          << true << "Unknown error"
                          << "100:exten=100 presence=-1 blf=4 ; 101:exten=101 presence=-1 blf=4 ; "
                             "201:exten=201 presence=-1 logged=1 paused=1 context=ctx&1 blf=16 ; "
                             "99:exten=99 presence=-1 blf=-1"
                          << readEnvelope() << QStringList{ok};
    QTest::newRow("one extension's event, unlisted code kept")
        << reply(status("<Exten>7</Exten><BlfStatus>3</BlfStatus><QPaused>2</QPaused>")) << true << "Unknown error"
        << "7:exten=7 presence=-1 blf=3" << readEnvelope() << QStringList{ok};
    QTest::newRow("same extension twice: the later wins")
        << reply(status("<Exten>7</Exten><BlfStatus>1</BlfStatus>")
                 + status("<Exten>7</Exten><BlfStatus>8</BlfStatus>"))
        << true << "Unknown error"
        << "7:exten=7 presence=-1 blf=8" << readEnvelope() << QStringList{ok};
    QTest::newRow("only status without Exten is invalid")
        << reply("<ExtenStatusList>" + status("<BlfStatus>1</BlfStatus>") + "</ExtenStatusList>") << false
        << "Unknown error"
        << "" << untouchedEnvelope() << QStringList{invalid, empty};
    QTest::newRow("no status is invalid") << reply("<ExtenStatusList/>") << false << "Unknown error"
                                          << "" << untouchedEnvelope() << QStringList{empty};
    QTest::newRow("request failed") << reply("<RequestFailed>x</RequestFailed>" + status("<Exten>1</Exten>")) << false
                                    << "x"
                                    << "" << untouchedEnvelope()
                                    << QStringList{line(kStatusSig, "Buddies status request failed: ") + " \"x\""};
}

void TestParsersDirectory::extenStatus()
{
    checkReply([](const QString &xml) {
        const ExtenStatusRespMsg message = ExtenStatusRespMsg::parseMessage(xml);
        return std::make_pair(message, describe(message.extenStatusList));
    });
}

void TestParsersDirectory::extenStatusWriter()
{
    BuddyStatusMap map;
    for (const char *exten : {"99", "100"}) {
        BuddyStatus s;
        s.exten = exten;
        s.ctiLogged = s.exten == "99";
        s.blfStatus = LINKORA::BLF_RINGING;
        s.blfContext = "c";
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

void TestParsersDirectory::buddyListToPhoneBook_data()
{
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("book");

    QTest::newRow("own extension left out") << QStringList{"201"}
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
    QTest::newRow("case-sensitive, exact") << QStringList{"20", "2010", " 201"}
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

    const BuddyList buddies{{"", "", "", "300", "", "", "", "chat@x"},
                            {"Anna", "Bianchi", "Anna", "201", "", "", "", ""},
                            {"Bruno", "", "Bruno", "202", "u2", "C", "U", ""}};
    const PhoneBook result = ::buddyListToPhoneBook(buddies, excluded);
    QStringList entries;
    for (const PhoneBookEntry &e : result.entries)
        entries << e.exten + ": " + describe(e);
    QCOMPARE(result.type + '/' + result.account + '/' + result.folder + " [" + entries.join(" | ") + ']', book);
}

void TestParsersDirectory::removeEntriesWithExten_data()
{
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("kept");

    QTest::newRow("empty list keeps all") << QStringList{} << "A,B,C";
    QTest::newRow("own extension") << QStringList{"201"} << "B,C";
    QTest::newRow("empty text drops entries without extension") << QStringList{""} << "A,B";
    QTest::newRow("exact match only") << QStringList{"20", "2010"} << "A,B,C";
}

void TestParsersDirectory::removeEntriesWithExten()
{
    QFETCH(QStringList, excluded);
    QFETCH(QString, kept);

    const QList<PhoneBookEntry> entries{entryWith("201", "A"), entryWith("202", "B"), entryWith("", "C")};
    QStringList names;
    for (const PhoneBookEntry &e : ::removeEntriesWithExten(entries, excluded))
        names << e.displayName;
    QCOMPARE(names.join(','), kept);
}

QTEST_GUILESS_MAIN(TestParsersDirectory)
#include "tst_parsers_directory.moc"
