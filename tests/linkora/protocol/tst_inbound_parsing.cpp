/*
 * Checks the inbound XML helpers on tables of short snippets: reading one element's text,
 * converting values, comparing API versions, splitting a list into entries and writing debug
 * lines. Qt Test runs a _data slot first and then calls the slot of the same name once per row,
 * with QFETCH reading that row's columns. Element lookup is checked through both the plain search
 * and FieldIndex, and entry splitting is held against SimpleXmlParser. Two whole-message parsers
 * are then run on very long lists, and the debug-line test temporarily replaces the process-wide
 * Qt message handler.
 */
#include "ParserChecks.h"

#include "IdentitiesRespMsg.h"
#include "InboundParsing.h"
#include "PBookRespMsg.h"
#include "SimpleXmlParser.h"

#include <QtTest/QtTest>

using namespace InboundParsing;

class TestInboundParsing : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void conversions_data();
    void conversions();
    void apiAtMost_data();
    void apiAtMost();
    void entryTextsAsTagsValues_data();
    void entryTextsAsTagsValues();
    void nestedEntries_data();
    void nestedEntries();
    void hostileListsStayBounded_data();
    void hostileListsStayBounded();
    void debugLinesAsQDebugWritesThem_data();
    void debugLinesAsQDebugWritesThem();
};

void TestInboundParsing::text_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("value");

    QTest::newRow("first occurrence, nested or not") << "<Peer><Exten>1</Exten></Peer><Exten>2</Exten>"
                                                     << "1";
    QTest::newRow("absent") << "<Other>1</Other>"
                            << "";
    QTest::newRow("self-closing") << "<Exten /><Exten>2</Exten>"
                                  << "";
    // A name has to be followed by a blank or '>' to count as a start tag. Here the slash comes
    // directly after it, so the search passes on and finds 2, whereas the self-closing row above
    // stops the search with an empty value.
    QTest::newRow("no blank before the slash: no start tag") << "<Exten/><Exten>2</Exten>"
                                                             << "2";
    QTest::newRow("empty") << "<Exten></Exten>"
                           << "";
    QTest::newRow("entities decoded") << "<Exten>a &amp; &lt;b&gt; &#233;</Exten>"
                                      << "a & <b> é";
    QTest::newRow("unclosed") << "<Exten>12"
                              << "";
    QTest::newRow("longer name is another element") << "<Extension>9</Extension>"
                                                    << "";
    QTest::newRow("after a stray '<'") << "<<Exten>3</Exten>"
                                       << "3";
    QTest::newRow("name cut by a '<'") << "<Exten<Exten>4</Exten>"
                                       << "4";
    QTest::newRow("attribute after a tab") << "<Exten\tid=\"1\">5</Exten>"
                                           << "5";
    QTest::newRow("closing tag first") << "</Exten><Exten>6</Exten>"
                                       << "6";
    QTest::newRow("carriage return after the name") << "<Exten\rid=\"1\">9</Exten>"
                                                    << "9";
    QTest::newRow("long names before it, one ended by a vertical tab")
        << "<LongerElementName\vx=\"1\">1</LongerElementName><NameWith\u00e0Accent>2</NameWith\u00e0Accent>"
           "<Exten>3</Exten>"
        << "3";
    QTest::newRow("control character inside a long name") << "<ExtensionX\x01Y>1</ExtensionX\x01Y><Exten>2</Exten>"
                                                          << "2";
    QTest::newRow("reference far into a long value") << "<Exten>abcdefghijkl&amp;mnop</Exten>"
                                                     << "abcdefghijkl&mnop";
    // The start tag ends at the first '>' after the name, even one inside quotes. That is the '>'
    // within the attribute, so the value begins with the closing quote and runs to the real
    // closing tag.
    QTest::newRow("closing tag inside an attribute") << "<Exten id=\"</Exten>\">8</Exten>"
                                                     << "\">8";
    QTest::newRow("no '>' at all") << "<Exten"
                                   << "";
    QTest::newRow("blank after the name") << "<Exten >7</Exten>"
                                          << "7";
    QTest::newRow("self-closing with an attribute") << "<Exten id=\"1\"/><Exten>2</Exten>"
                                                    << "";
    QTest::newRow("no '>' after an attribute") << "<Exten id=\"1\""
                                               << "";
    // Only the exact closing tag ends the value; with a blank before its '>' it is ordinary
    // content.
    QTest::newRow("closing tag with a blank does not end it") << "<Exten>a</Exten >b</Exten>"
                                                              << "a</Exten >b";
    // References are decoded after the end of the element has been found, so an escaped closing
    // tag does not cut the value short.
    QTest::newRow("escaped closing tag inside") << "<Exten>a&lt;/Exten&gt;b</Exten>"
                                                << "a</Exten>b";
    QTest::newRow("same size and ends, other name") << "<Exxen>1</Exxen><Exten>2</Exten>"
                                                    << "2";
    QTest::newRow("closing tag of a look-alike inside") << "<Exten>a</Exxen>b</Exten>"
                                                        << "a</Exxen>b";
    QTest::newRow("non-ASCII name, then the name") << "<Extenà>1</Extenà><Exten>2</Exten>"
                                                   << "2";
    QTest::newRow("non-ASCII value") << "<Exten>Città &#9742; ☎</Exten>"
                                     << "Città ☎ ☎";
    // A no-break space ends the name as other blanks do, so this is a start tag of Exten. Its own
    // closing tag carries the extra text and does not match, so the value runs on to the closing
    // tag of the second element.
    QTest::newRow("no-break space before an attribute") << "<Exten\u00a0id>1</Exten\u00a0id><Exten>2</Exten>"
                                                        << "1</Exten\u00a0id><Exten>2";
}

void TestInboundParsing::text()
{
    QFETCH(QString, xml);
    QFETCH(QString, value);
    const QString found = InboundParsing::text(xml, QStringLiteral("Exten"));
    QCOMPARE(found, value);
    // The one-pass index answers as the search does, null or empty alike,
    // for a plain name and for one given with its brackets.
    const FieldIndex index(xml);
    for (const QString &tag : {QStringLiteral("Exten"), QStringLiteral("<Exten>")}) {
        const QString indexed = index.text(tag);
        QCOMPARE(indexed, found);
        // QString's == takes a null and an empty string as equal, so the comparison above cannot
        // tell them apart.
        QCOMPARE(indexed.isNull(), found.isNull());
    }
}

void TestInboundParsing::conversions_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<int>("ushort");
    QTest::addColumn<bool>("flag");

    QTest::newRow("1") << "1" << 1 << 1 << true;
    QTest::newRow("2") << "2" << 2 << 2 << false;
    QTest::newRow("true") << "true" << 0 << 0 << false;
    QTest::newRow("empty") << "" << 0 << 0 << false;
    QTest::newRow("letters after digits") << "12ab" << 0 << 0 << false;
    // As an unsigned short the value is out of range and gives 0, not the 65535 that wrapping
    // round would give.
    QTest::newRow("negative") << "-1" << -1 << 0 << false;
    QTest::newRow("65536") << "65536" << 65536 << 0 << false;
    QTest::newRow("beyond int") << "99999999999" << 0 << 0 << false;
    QTest::newRow("blanks around") << " 1 " << 1 << 1 << true;
}

void TestInboundParsing::conversions()
{
    QFETCH(QString, value);
    QFETCH(int, integer);
    QFETCH(int, ushort);
    QFETCH(bool, flag);
    QCOMPARE(toInt(value), integer);
    QCOMPARE(int(toUShort(value)), ushort);
    QCOMPARE(toFlag(value), flag);

    // These list checks use no column and simply repeat for each row. Empty pieces are kept, so an
    // empty text gives one empty item and "a,,b," gives four, and blanks around an item stay.
    QCOMPARE(toCommaList(QStringLiteral("")), QStringList{QStringLiteral("")});
    QCOMPARE(toCommaList(QStringLiteral("a,,b,")),
             (QStringList{QStringLiteral("a"), QStringLiteral(""), QStringLiteral("b"), QStringLiteral("")}));
    QCOMPARE(toCommaList(QStringLiteral(" a ,B")), (QStringList{QStringLiteral(" a "), QStringLiteral("B")}));
}

void TestInboundParsing::apiAtMost_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<bool>("atMost45");

    QTest::newRow("absent is the oldest") << "" << true;
    QTest::newRow("4.2") << "4.2" << true;
    QTest::newRow("4.5") << "4.5" << true;
    // A missing third part counts as 0, so 4.5.0 equals 4.5 while 4.5.1 is above it.
    QTest::newRow("4.5.0") << "4.5.0" << true;
    QTest::newRow("4.5.1") << "4.5.1" << false;
    QTest::newRow("4.6") << "4.6" << false;
    // Parts compare as numbers: 10 is above 5, though as text 4.10 would sort before 4.5.
    QTest::newRow("4.10 is newer than 4.5") << "4.10" << false;
    QTest::newRow("10.0") << "10.0" << false;
}

void TestInboundParsing::apiAtMost()
{
    QFETCH(QString, api);
    QFETCH(bool, atMost45);
    QCOMPARE(InboundParsing::apiAtMost(api, "4.5"), atMost45);
}

void TestInboundParsing::entryTextsAsTagsValues_data()
{
    QTest::addColumn<QString>("xml");

    QTest::newRow("list") << "<L><Peer><Name>a</Name></Peer><Peer>b</Peer></L>";
    QTest::newRow("none") << "<L></L>";
    QTest::newRow("self-closed and attributes") << "<Peer/><Peer a=\"1\">x</Peer><Peer b='2'/><Peer\t>y</Peer>";
    QTest::newRow("longer and shorter names") << "<PeerList><Peers>1</Peers><Pee>2</Pee><Peer>3</Peer>";
    QTest::newRow("unclosed last") << "<Peer>a</Peer><Peer>b";
    QTest::newRow("several unclosed") << "<Peer>a<Peer>b<Peer>c";
    QTest::newRow("start tag without end") << "<Peer>a</Peer><Peer <Peer";
    QTest::newRow("closing tags alone") << "</Peer></Peer><Peer>a</Peer>";
    QTest::newRow("at the very end") << "<Peer";
}

// Where entries do not nest, they are what getTagsValues gives.
void TestInboundParsing::entryTextsAsTagsValues()
{
    QFETCH(QString, xml);
    const QStringList entries = entryTexts(xml, QStringLiteral("Peer"));
    const QStringList values = SimpleXmlParser::getTagsValues(xml, QStringLiteral("Peer"));
    QCOMPARE(entries, values);
    // The lists have equal length here, because a failed QCOMPARE returns from the test, so
    // values.at(i) stays in range.
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(entries.at(i).isNull(), values.at(i).isNull());
}

void TestInboundParsing::nestedEntries_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("entries");

    // The first closing tag belongs to the inner Peer, so the outer entry ends at the second one
    // and the list has two entries, not three.
    QTest::newRow("nested entry is part of its parent")
        << "<Peer><Peer><Name>a</Name></Peer></Peer><Peer>b</Peer>"
        << QStringList{QStringLiteral("<Peer><Name>a</Name>"), QStringLiteral("b")};
    // Three tags are opened and one is closed. That closing tag ends the outermost entry, and the
    // two inner start tags stay in its text.
    QTest::newRow("unclosed nesting") << "<Peer><Peer><Peer>x</Peer>" << QStringList{QStringLiteral("<Peer><Peer>x")};
}

void TestInboundParsing::nestedEntries()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, entries);
    QCOMPARE(entryTexts(xml, QStringLiteral("Peer")), entries);
}

void TestInboundParsing::hostileListsStayBounded_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("tail");

    // Taken apart at every start tag, these would hold a copy of the rest
    // of the message per tag: tens of gigabytes.
    QTest::newRow("opened, closed once") << ""
                                         << "<User><First>a</First>"
                                         << "</User>";
    QTest::newRow("opened, never closed") << ""
                                          << "<User><First>a</First>"
                                          << "";
    QTest::newRow("start tags without end") << ""
                                            << "<User "
                                            << "";
    QTest::newRow("contacts opened in one user") << "<User><First>x</First>"
                                                 << "<Contact><Type>EXTEN</Type><Value>1</Value>"
                                                 << "</Contact></User>";
}

void TestInboundParsing::hostileListsStayBounded()
{
    QFETCH(QString, head);
    QFETCH(QString, repeated);
    QFETCH(QString, tail);

    // In the first row the repeated part has 22 characters, so the body has about 1.1 million. A
    // copy of the rest per tag would average half of that, times 50000 tags.
    const QString body = head + repeated.repeated(50000) + tail;
    InboundTest::LogCapture quiet;
    const PBookRespMsg message = PBookRespMsg::parseMessage(InboundTest::reply(body));
    QVERIFY(message.valid);
    int entries = 0;
    for (const PhoneBook &book : message.phoneBookList)
        entries += book.entries.size();
    QVERIFY(entries <= 1);
    // The same body serves the second parser with User renamed to Peer. replace() changes its
    // string in place, so it works on a copy of the const body.
    const IdentitiesRespMsg identities = IdentitiesRespMsg::parseMessage(
        InboundTest::reply(QString(body).replace(QStringLiteral("User"), QStringLiteral("Peer"))));
    QVERIFY(identities.peerStatusList.size() <= 1);
}

// The per-event debug lines are written as QDebug writes them, whatever
// the value holds.
void TestInboundParsing::debugLinesAsQDebugWritesThem_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("version") << "6.1";
    QTest::newRow("empty") << "";
    QTest::newRow("null") << QString();
    QTest::newRow("blank and punctuation") << "+39 06 (1)";
    QTest::newRow("quote") << "5\"2";
    QTest::newRow("backslash") << "5\\2";
    QTest::newRow("control character") << "5\t2";
    QTest::newRow("beyond ASCII") << QStringLiteral("5\u00e82");
}

namespace
{
// At namespace scope because the handler is passed as a plain function pointer, so its lambda
// cannot capture a local list.
QStringList g_debugLines;
}

void TestInboundParsing::debugLinesAsQDebugWritesThem()
{
    QFETCH(QString, value);
    // The handler sees the same type, category and text.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // For the version row the first line becomes 0|default|sig API version "6.1", with 0
            // for QtDebugMsg.
            g_debugLines.append(QStringLiteral("%1|%2|%3").arg(type).arg(QLatin1String(context.category), text));
        });
    g_debugLines.clear();
    qDebug() << "sig"
             << "API version" << value;
    qDebug() << "INCOMING number" << value;
    qDebug() << "parsed ok";
    // QDebug puts a blank after each item and drops the last one, so the blank belonging to this
    // text stays and debugLine has to keep it too.
    qDebug() << "ends in a blank ";
    const QStringList expected = g_debugLines;
    g_debugLines.clear();
    debugQuoted("sig", "API version", value);
    debugQuoted("INCOMING number", nullptr, value);
    debugLine("parsed ok");
    debugLine("ends in a blank ");
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the handler installed for what runs next.
    qInstallMessageHandler(previous);
    QCOMPARE(g_debugLines, expected);
}

// Q_OBJECT sits in a .cpp file, so the moc output has to be included after the class.
QTEST_GUILESS_MAIN(TestInboundParsing)
#include "tst_inbound_parsing.moc"
