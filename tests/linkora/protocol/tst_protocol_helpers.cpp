/*
 * Checks small helpers that work on text and flags: version order, address and channel splitting,
 * caller names and numbers from URIs, call attributes, number cleaning and date formats, along
 * with the way CallInfo stores the other party. Most tests are tables: Qt Test runs the _data
 * function first and then its namesake once per row, where QFETCH picks up the columns by name.
 * The rows are mainly edge cases, so they also serve as the record of what the helpers return for
 * odd input.
 */
#include "CallAttribute.h"
#include "CallInfo.h"
#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"

#include <QtTest/QtTest>

using namespace LINKORA;

class TestProtocolHelpers : public QObject
{
    Q_OBJECT

private slots:
    void compareVersions_data();
    void compareVersions();
    void getIpPort_data();
    void getIpPort();
    void getAccountFromChannel_data();
    void getAccountFromChannel();
    void getNameNumPairFromUri_data();
    void getNameNumPairFromUri();
    void isNumAnonymous_data();
    void isNumAnonymous();
    void callAttributes_data();
    void callAttributes();
    void callAttributesWithoutText();
    void callInfoPeer_data();
    void callInfoPeer();
    void numberCleaning_data();
    void numberCleaning();
    void dateFormats();
};

void TestProtocolHelpers::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");

    QTest::newRow("equal") << "4.2"
                           << "4.2" << 0;
    // Parts compare as numbers, so 10 is above 9; a plain text comparison would put "4.10" first.
    QTest::newRow("numeric minor") << "4.10"
                                   << "4.9" << 1;
    // A version is not a decimal fraction: 5.1 and 5.10 differ, as 1 is below 10.
    QTest::newRow("5.1 < 5.10") << "5.1"
                                << "5.10" << -1;
    QTest::newRow("5.10 > 5.7") << "5.10"
                                << "5.7" << 1;
    QTest::newRow("5.10 > 5.2") << "5.10"
                                << "5.2" << 1;
    QTest::newRow("10.0 > 5.2") << "10.0"
                                << "5.2" << 1;
    // The first differing part decides: 4 against 5 settles it, although 10 is larger than 1 in
    // the next part.
    QTest::newRow("4.10 < 5.1") << "4.10"
                                << "5.1" << -1;
    // Letters after the same digits make the version later than the bare number.
    QTest::newRow("text part") << "5.2a"
                               << "5.2" << 1;
    QTest::newRow("missing part is 0") << "5.2"
                                       << "5.2.0" << 0;
    QTest::newRow("extra part") << "5.2.1"
                                << "5.2" << 1;
    QTest::newRow("dash part") << "5.2"
                               << "5.2-1" << -1;
    QTest::newRow("comma separator") << "4,2"
                                     << "4.2" << 0;
    // The empty part between the two dots counts as 0, giving 5, 0, 2.
    QTest::newRow("empty part") << "5..2"
                                << "5.0.2" << 0;
    QTest::newRow("leading zeros") << "06.01"
                                   << "6.1" << 0;
    // The dot leaves an empty second part, which counts as 0 just like a part that is absent.
    QTest::newRow("trailing dot") << "6."
                                  << "6" << 0;
    QTest::newRow("more parts, all zero") << "6.1"
                                          << "6.1.0.0" << 0;
    // Leading zeros add nothing however long the part is: its value is 2, and 2 is above 1.
    QTest::newRow("part longer than 18 digits") << "1.0000000000000000000002"
                                                << "1.1" << 1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    QTest::newRow("empty is oldest") << ""
                                     << "4.2" << -1;
    // An empty version is not the same as 0. Missing parts count as 0, but a text with nothing in
    // it ranks below even "0", so an unset version compares as older than a set one.
    QTest::newRow("empty below zero") << ""
                                      << "0" << -1;
}

void TestProtocolHelpers::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // The test slots bear the helpers' names, so inside the class an unqualified call would find
    // the slot. The LINKORA prefix is needed despite the using directive.
    QCOMPARE(LINKORA::compareVersions(a, b), expected);
    // Swapping the arguments must flip the sign, which also holds the result to exactly -1, 0 or
    // 1.
    QCOMPARE(LINKORA::compareVersions(b, a), -expected);
    // Against a literal version, as the library names its own.
    const QByteArray latinA = a.toLatin1();
    // QLatin1String points at the bytes without owning them, so the arrays are kept in variables
    // that outlive the calls.
    const QByteArray latinB = b.toLatin1();
    QCOMPARE(LINKORA::compareVersions(a, QLatin1String(latinB)), expected);
    QCOMPARE(LINKORA::compareVersions(b, QLatin1String(latinA)), -expected);
}

void TestProtocolHelpers::getIpPort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");

    QTest::newRow("ipv4") << "10.0.0.1:5060"
                          << "10.0.0.1" << 5060;
    // 99999 is above 65535, the highest port, so the port is 0. The address is still cut off at
    // the colon, unlike in the rows where the ending is not a number.
    QTest::newRow("port too large") << "192.168.1.10:99999"
                                    << "192.168.1.10" << 0;
    QTest::newRow("no port") << "host"
                             << "host" << 0;
    // Without digits after the colon nothing is split, and the whole text comes back as the
    // address.
    QTest::newRow("empty port") << "host:"
                                << "host:" << 0;
    QTest::newRow("nothing before colon") << ":5060"
                                          << ":5060" << 0;
    // The split is at the last colon, so those inside the brackets stay with the address.
    QTest::newRow("bracketed ipv6") << "[::1]:5061"
                                    << "[::1]" << 5061;
    // The digits must reach the very end of the text. A regular expression ending in a plain $
    // would accept the newline and split here.
    QTest::newRow("trailing newline") << "host:5060\n"
                                      << "host:5060\n"
                                      << 0;
    QTest::newRow("letters after digits") << "host:50a"
                                          << "host:50a" << 0;
    QTest::newRow("last colon") << "a:1:2"
                                << "a:1" << 2;
}

void TestProtocolHelpers::getIpPort()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QFETCH(int, port);
    const auto result = LINKORA::getIpPort(text);
    QCOMPARE(result.first, address);
    QCOMPARE(int(result.second), port);
}

void TestProtocolHelpers::getAccountFromChannel_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("account");

    QTest::newRow("sip") << "SIP/201-0000001a"
                         << "201";
    // The account ends at the @, so the dashes in the context after it play no part.
    QTest::newRow("local with context") << "Local/201@from-internal-00000001;1"
                                        << "201";
    QTest::newRow("no suffix") << "SIP/201"
                               << "201";
    // Without a slash there is no account, even though the text looks like a number with a suffix.
    QTest::newRow("no slash") << "201-0000001a"
                              << "";
    // Between the two slashes stands "trunk-a-01". The cut is at its last dash, so the dash within
    // the account survives.
    QTest::newRow("second slash") << "PJSIP/trunk-a-01/extra"
                                  << "trunk-a";
    QTest::newRow("empty") << ""
                           << "";
}

void TestProtocolHelpers::getAccountFromChannel()
{
    QFETCH(QString, channel);
    QFETCH(QString, account);
    QCOMPARE(LINKORA::getAccountFromChannel(channel), account);
}

void TestProtocolHelpers::getNameNumPairFromUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");

    QTest::newRow("display name") << "\"Front Desk\" <sip:201@pbx.example>"
                                  << "Front Desk"
                                  << "201";
    // A number without a display name gets the name "Unknown"; "Anonymous" is kept for URIs that
    // yield no number.
    QTest::newRow("bare uri") << "sip:201@pbx.example"
                              << "Unknown"
                              << "201";
    QTest::newRow("anonymous user") << "<sip:Anonymous@pbx.example>"
                                    << "Anonymous"
                                    << "anonymous";
    // An anonymous user part wins over the display name, so "Someone" is dropped.
    QTest::newRow("anonymous despite name") << "\"Someone\" <sip:anonymous@host>"
                                            << "Anonymous"
                                            << "anonymous";
    // Blank and dash are removed from the user part while the leading plus stays.
    QTest::newRow("decorated number") << "sip:+39 02-1234@host"
                                      << "Unknown"
                                      << "+39021234";
    QTest::newRow("no host") << "sip:201"
                             << "Unknown"
                             << "201";
    QTest::newRow("blanks around") << "  \"A\" <sip:*72#@h>  "
                                   << "A"
                                   << "*72#";
    // A user part without digits is treated like an anonymous one, so "alice" is lost.
    QTest::newRow("no digits") << "sip:alice@host"
                               << "Anonymous"
                               << "anonymous";
    QTest::newRow("empty") << ""
                           << "Anonymous"
                           << "anonymous";
    // The name is recognised only with a blank between the closing quote and the angle bracket.
    // The number is found either way.
    QTest::newRow("name without blank") << "\"A\"<sip:201@h>"
                                        << "Unknown"
                                        << "201";
    QTest::newRow("empty display name") << "\"\" <sip:201@h>"
                                        << "Unknown"
                                        << "201";
}

void TestProtocolHelpers::getNameNumPairFromUri()
{
    QFETCH(QString, uri);
    QFETCH(QString, name);
    QFETCH(QString, number);
    const auto result = LINKORA::getNameNumPairFromUri(uri);
    QCOMPARE(result.first, name);
    QCOMPARE(result.second, number);
}

void TestProtocolHelpers::isNumAnonymous_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("anonymous");

    QTest::newRow("capital") << "Anonymous" << true;
    // The word may stand anywhere in the text and in any case.
    QTest::newRow("inside") << "0123anonymous" << true;
    QTest::newRow("upper") << "ANONYMOUS" << true;
    // Empty is not anonymous here, although getNameNumPairFromUri turns an empty URI into the
    // anonymous pair.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("number") << "201" << false;
}

void TestProtocolHelpers::isNumAnonymous()
{
    QFETCH(QString, number);
    QFETCH(bool, anonymous);
    QCOMPARE(LINKORA::isNumAnonymous(number), anonymous);
}

void TestProtocolHelpers::callAttributes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("written");

    // 0x42 is 0x02 for from_ibl plus 0x40 for to_queue. The repeated name adds nothing, and
    // writing uses a fixed order instead of the order of the input.
    QTest::newRow("unknown and empty parts") << "to_queue,from_ibl,unknown,,to_queue" << 0x42 << "from_ibl,to_queue";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("case matters") << "TO_QUEUE" << 0 << "";
    QTest::newRow("blanks not trimmed") << " to_queue" << 0 << "";
    // 0x3ff1ff has bits 0 to 8 and 12 to 21 set, 9 + 10 = 19 in number. The gap, bits 9 to 11, is
    // 0xe00, which has no text.
    QTest::newRow("all nineteen in order") << "from_local_exten,to_local_exten,from_ibl,to_obl,to_callg,to_queue,"
                                              "from_conference,to_service,from_remote_exten,to_remote_exten,from_app,"
                                              "from_mobile_exten,from_fax,to_app,to_mobile_exten,to_fax,to_ivr,"
                                              "to_external_number,to_lcr"
                                           << 0x3ff1ff
                                           << "from_local_exten,to_local_exten,from_ibl,to_obl,to_callg,to_queue,"
                                              "from_conference,to_service,from_remote_exten,to_remote_exten,from_app,"
                                              "from_mobile_exten,from_fax,to_app,to_mobile_exten,to_fax,to_ivr,"
                                              "to_external_number,to_lcr";
}

void TestProtocolHelpers::callAttributes()
{
    QFETCH(QString, list);
    QFETCH(int, flags);
    QFETCH(QString, written);
    const CallAttributeFlags value = getCallAttributeValue(list);
    QCOMPARE(int(value), flags);
    // Writing starts from the flags alone, so unknown, empty and duplicate parts of the list are
    // gone for good.
    QCOMPARE(getCallAttributeString(value), written);
}

// The transfer-return, click-to-call and anonymous bits have no text.
void TestProtocolHelpers::callAttributesWithoutText()
{
    QCOMPARE(getCallAttributeString(CallAttributeFlags(0xe00)), QString());
    // 0xe40 is 0xe00 plus 0x40: the bits without text must not leave stray commas around the one
    // name.
    QCOMPARE(getCallAttributeString(CallAttributeFlags(0xe40)), QStringLiteral("to_queue"));
}

void TestProtocolHelpers::callInfoPeer_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("callerSide");
    QTest::addColumn<QString>("peerNum");

    // With no direction set the peer is still stored on the caller side, yet getPeerNum returns
    // nothing, because it answers for directions 0 and 1 alone.
    QTest::newRow("unset") << -1 << true << "";
    QTest::newRow("incoming") << 1 << true << "333";
    QTest::newRow("outgoing") << 0 << false << "333";
    QTest::newRow("other value") << 2 << true << "";
}

void TestProtocolHelpers::callInfoPeer()
{
    QFETCH(int, direction);
    QFETCH(bool, callerSide);
    QFETCH(QString, peerNum);

    CallInfo info;
    QCOMPARE(info.direction, -1);
    QVERIFY(info.getPeerNum().isEmpty());
    // The direction has to be set before setPeer, which uses it to choose between the caller and
    // the called fields: 0 fills the called side, the other values tested fill the caller side.
    info.direction = direction;
    info.setPeer(QStringLiteral("333"), QStringLiteral("Bob"), QStringLiteral("SIP/333-01"));
    info.setLocalInfo(QStringLiteral("SIP/201-02"));
    QCOMPARE(info.peerChannel, QStringLiteral("SIP/333-01"));
    QCOMPARE(info.localInfo, QStringLiteral("SIP/201-02"));
    QCOMPARE(info.callerNumber, callerSide ? QStringLiteral("333") : QString());
    QCOMPARE(info.callerName, callerSide ? QStringLiteral("Bob") : QString());
    QCOMPARE(info.calledNumber, callerSide ? QString() : QStringLiteral("333"));
    QCOMPARE(info.calledName, callerSide ? QString() : QStringLiteral("Bob"));
    QCOMPARE(info.getPeerNum(), peerNum);
}

void TestProtocolHelpers::numberCleaning_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("cleaned");

    // The parentheses go but the 0 between them stays, so the result is +39, 02 and the remaining
    // digits.
    QTest::newRow("decorated") << "+39 (0)2-123.456/7"
                               << "+39021234567";
    QTest::newRow("kept characters") << "+*#0123456789"
                                     << "+*#0123456789";
    QTest::newRow("comma backslash tab") << "1,2\\3\t4"
                                         << "1234";
    // The no-break space is not an ASCII blank and needs to be covered by the pattern as well.
    QTest::newRow("no-break space") << QString(QStringLiteral("1\u00a02")) << "12";
    // Letters pass through, so a cleaned text is not certain to be a number.
    QTest::newRow("letters kept") << "a-b"
                                  << "ab";
}

void TestProtocolHelpers::numberCleaning()
{
    QFETCH(QString, number);
    QFETCH(QString, cleaned);
    // remove() changes the fetched copy in place and returns it, so each row starts from its own
    // text.
    QCOMPARE(number.remove(ZCONST::PHONE_NUMBER_CLEANING_REGEXP()), cleaned);
}

void TestProtocolHelpers::dateFormats()
{
    const QDateTime t(QDate(2024, 1, 31), QTime(13, 45, 7, 123), Qt::UTC);
    // The three formats must give the same text. It carries no zone mark, so a reader has to know
    // that the time is UTC.
    QCOMPARE(t.toString(ZXML::DATE_FORMAT_ENVELOPE()), QStringLiteral("2024-01-31T13:45:07.123"));
    QCOMPARE(t.toString(ZXML::DATE_FORMAT()), QStringLiteral("2024-01-31T13:45:07.123"));
    QCOMPARE(t.toString(ZCONST::DATE_FORMAT()), QStringLiteral("2024-01-31T13:45:07.123"));
}

QTEST_APPLESS_MAIN(TestProtocolHelpers)
#include "tst_protocol_helpers.moc"
