/*
 * Feeds hand-written XML bodies to six inbound message parsers and compares the parsed fields, the
 * envelope and the exact log lines. A slot ending in _data fills a table, and the slot of the same
 * name runs once per row: it wraps the body with reply(), parses it under a LogCapture, flattens
 * the result to one string and compares. The ReadsBack and WriterGate slots start from a filled
 * message instead, check the body it writes and parse that again. Some rows pin lenient results,
 * such as a message that stays valid after its entries were dropped, so a stricter parser will
 * fail here.
 */
#include "InboundTestSupport.h"

#include "AuthTokenResMsg.h"
#include "InCallServiceStatusEventMsg.h"
#include "MailboxStatusResMsg.h"
#include "RebrandingPackChangedEventMsg.h"
#include "ServiceListResMsg.h"
#include "ServiceStatusRespMsg.h"
#include "VoiceMailListResMsg.h"

#include <QtTest/QtTest>

#include <initializer_list>
#include <utility>

using namespace InboundTest;

namespace
{

// These prefixes are compared as part of whole log lines, so they must match character for
// character, with the return type, the class and the spacing. Changing the signature of a
// parseMessage() means changing its string here.
const char kStatusSig[] = "static ServiceStatusRespMsg ServiceStatusRespMsg::parseMessage(const QString &)";
const char kInCallSig[] =
    "static InCallServiceStatusEventMsg InCallServiceStatusEventMsg::parseMessage(const QString &)";
const char kVoicemailSig[] = "static VoiceMailListResMsg VoiceMailListResMsg::parseMessage(const QString &)";
const char kTokenSig[] = "static AuthTokenResMsg AuthTokenResMsg::parseMessage(const QString &)";
const char kMailboxSig[] = "static MailboxStatusResMsg MailboxStatusResMsg::parseMessage(const QString &)";
const char kServicesSig[] = "static ServiceListResMsg ServiceListResMsg::parseMessage(const QString &)";

// Builds one expected log line: the signature, a single space, then the text. Both parts are taken
// as Latin-1, so keep them plain ASCII.
QString line(const char *signature, const char *text)
{
    return QLatin1String(signature) + QLatin1Char(' ') + QLatin1String(text);
}

// Writes one "id|type|value|status" row per entry and joins the rows with ';', so an entry 2 of
// type ufwd with no value and status 4 becomes "2|ufwd||4". An empty list gives an empty string.
// The separators are not escaped, so keep '|' and ';' out of test values.
QString statusSummary(const ServiceStatusList &list)
{
    QStringList rows;
    for (const ServiceStatus &s : list)
        rows << QStringList{s.id, s.type, s.value, QString::number(s.status)}.join(QLatin1Char('|'));
    return rows.join(QLatin1Char(';'));
}

// Puts nine fields per message in struct order, which is not the order of the XML elements: the
// caller's number comes before the name. The date is turned to UTC first, so the text does not
// depend on the time zone of the machine, and the two flags print as 1 or 0.
QString voicemailSummary(const VoicemailMessageList &list)
{
    QStringList rows;
    for (const VoicemailMessage &m : list) {
        rows << QStringList{m.id,
                            m.msgId,
                            m.callerNum,
                            m.callerName,
                            m.date.toUTC().toString(Qt::ISODate),
                            m.originMailbox,
                            QString::number(m.duration),
                            QString::number(m.isNew),
                            QString::number(m.isUrgent)}
                    .join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

// "type=code" for every entry, in type order.
QString codesOf(const ServicesDialCodesMap &codes)
{
    QStringList pairs;
    // The result is compared with expectedCodes(), which counts upwards, so this relies on the map
    // iterating by ascending key.
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        pairs << QString::number(it.key()) + QLatin1Char('=') + it.value();
    return pairs.join(QLatin1Char(';'));
}

// The codes of a parse in which every code but those in `set` is empty,
// with the in-call codes given as `inCall` ("22=..;..;30=..").
QString expectedCodes(const QMap<int, QString> &set)
{
    QStringList pairs;
    // Walks the types 1 to 30 without 4, for which the parser makes no entry even when the body
    // has a disa element. A type missing from `set` gets an empty code: {5: "*8"} gives
    // "1=;2=;3=;5=*8;6=;" and so on up to "30=". A code given for type 4 would be ignored without
    // notice.
    for (int type = 1; type <= 30; ++type) {
        if (type != 4)
            pairs << QString::number(type) + QLatin1Char('=') + set.value(type);
    }
    return pairs.join(QLatin1Char(';'));
}

using Codes = std::initializer_list<std::pair<int, const char *>>;

// Turns a braced list into a map, reading the codes as UTF-8. If a type is listed twice, the later
// code replaces the earlier one.
QMap<int, QString> codeMap(Codes codes)
{
    QMap<int, QString> map;
    for (const auto &code : codes)
        map.insert(code.first, QString::fromUtf8(code.second));
    return map;
}

// The in-call codes a parse yields when the body has no InCall group or an empty one. Types 23 and
// 30 share the code "*0", so a code alone does not identify its type.
QMap<int, QString> defaultInCall()
{
    return codeMap(
        {{22, "*4"}, {23, "*0"}, {24, "*9"}, {25, "*3"}, {26, "#4"}, {27, "**"}, {28, "*1"}, {29, "#8"}, {30, "*0"}});
}

// Takes the base by value and returns the changed copy. Types already present are overwritten and
// the others added, so with(defaultInCall(), {{5, "*8"}}) holds the nine in-call codes plus type
// 5.
QMap<int, QString> with(QMap<int, QString> base, Codes more)
{
    for (const auto &code : more)
        base.insert(code.first, QString::fromUtf8(code.second));
    return base;
}

} // namespace

// Qt Test runs the private slots as test functions and finds the table of a slot by appending
// _data to its name, so the two must be renamed together. Slots without a table run once.
class TestParsersServices : public QObject
{
    Q_OBJECT

private slots:
    void serviceStatus_data();
    void serviceStatus();
    void serviceStatusReadsBack();

    void inCall_data();
    void inCall();
    void inCallWriterGate_data();
    void inCallWriterGate();

    void voicemail_data();
    void voicemail();
    void authToken_data();
    void authToken();
    void mailbox_data();
    void mailbox();

    void serviceList_data();
    void serviceList();
    void serviceListReadsBack();
    void bodiesWithoutParser();
};

// Each row holds a body, the expected statusSummary() and the log lines in the order they must
// appear. The closing "parsed ok" line is expected in every row, whatever was dropped before it.
void TestParsersServices::serviceStatus_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("log");

    const QString ok = line(kStatusSig, "Service Status resp msg parsed ok");
    const QString invalid = line(kStatusSig, "parsed an invalid Service Status resp msg");
    const QString empty = line(kStatusSig, "parsed an empty ServiceStatusList msg");
    // A status that is missing or not a number reads as 4, as entries 3 and 2 show, and a missing
    // value reads as empty text. Neither makes an entry invalid.
    QTest::newRow("entries") << "<ServiceStatusList><ServiceStatus><Id>1</Id><Type>forktomobile</Type>"
                                "<Value>+39 333 &amp;1</Value><Status>2</Status></ServiceStatus>"
                                "<ServiceStatus><Id>2</Id><Type>ufwd</Type><Status>on</Status></ServiceStatus>"
                                "<ServiceStatus><Id>3</Id><Type>dnd</Type></ServiceStatus></ServiceStatusList>"
                             << "1|forktomobile|+39 333 &1|2;2|ufwd||4;3|dnd||4" << QStringList{ok};
    // An entry needs both an id and a type. The one without a type is logged and left out while
    // the next is still read, and its status 0 stays 0 instead of turning into the fallback 4.
    QTest::newRow("entry without type dropped")
        << "<ServiceStatusList><ServiceStatus><Id>1</Id><Status>2</Status></ServiceStatus>"
           "<ServiceStatus><Id>2</Id><Type>ufwd</Type><Status>0</Status></ServiceStatus></ServiceStatusList>"
        << "2|ufwd||0" << QStringList{invalid, ok};
    // The first entry lacks the id and the second the type, so two invalid lines come first, then
    // the line for the list that ended up empty, then the closing one.
    QTest::newRow("every entry dropped") << "<ServiceStatusList><ServiceStatus><Type>ufwd</Type></ServiceStatus>"
                                            "<ServiceStatus><Id>2</Id></ServiceStatus></ServiceStatusList>"
                                         << "" << QStringList{invalid, invalid, empty, ok};
    QTest::newRow("empty list") << "<ServiceStatusList></ServiceStatusList>"
                                << "" << QStringList{empty, ok};
    // The text breaks off inside the Type element. The cut entry counts as one invalid entry, and
    // the message itself still comes out valid with an empty list.
    QTest::newRow("truncated") << "<ServiceStatusList><ServiceStatus><Id>1</Id><Type>x"
                               << "" << QStringList{invalid, empty, ok};
}

void TestParsersServices::serviceStatus()
{
    QFETCH(QString, body);
    QFETCH(QString, entries);
    QFETCH(QStringList, log);

    // Has to exist before the parse, because the lines it collected are compared at the end.
    LogCapture capture;
    const ServiceStatusRespMsg message = ServiceStatusRespMsg::parseMessage(reply(body));
    QVERIFY(message.valid);
    QCOMPARE(statusSummary(message.serviceStatusList), entries);
    QCOMPARE(envelopeOf(message), readEnvelope());
    QCOMPARE(capture.lines(), log);
}

// Shows where writing and reading differ. Three entries are written, the second with an empty id,
// and two come back, since the reader drops an entry whose id is empty. An empty value survives,
// and "<333>" is escaped on writing and restored on reading.
void TestParsersServices::serviceStatusReadsBack()
{
    ServiceStatusRespMsg written;
    written.serviceStatusList << ServiceStatus{QStringLiteral("1"),
                                               QStringLiteral("forktomobile"),
                                               QStringLiteral("<333>"),
                                               2}
                              << ServiceStatus{QStringLiteral(""), QStringLiteral("ufwd"), QStringLiteral("x"), 2}
                              << ServiceStatus{QStringLiteral("3"), QStringLiteral("ufwd"), QStringLiteral(""), 0};
    QCOMPARE(written.getXmlBody(),
             QStringLiteral("<ServiceStatusList><ServiceStatus><Id>1</Id><Type>forktomobile</Type>"
                            "<Value>&lt;333&gt;</Value><Status>2</Status></ServiceStatus>"
                            "<ServiceStatus><Id></Id><Type>ufwd</Type><Value>x</Value><Status>2</Status>"
                            "</ServiceStatus><ServiceStatus><Id>3</Id><Type>ufwd</Type><Value></Value>"
                            "<Status>0</Status></ServiceStatus></ServiceStatusList>"));
    // toXml() supplies the envelope here, so this parse works on a complete written message and
    // not on one wrapped by reply().
    const ServiceStatusRespMsg read = ServiceStatusRespMsg::parseMessage(written.toXml(QStringLiteral("5.7")));
    QCOMPARE(statusSummary(read.serviceStatusList), QStringLiteral("1|forktomobile|<333>|2;3|ufwd||0"));
}

void TestParsersServices::inCall_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QStringList>("log");

    // This success line carries no signature in front, so it is not built with line() like the
    // other two.
    const QString ok = QStringLiteral("InCallServiceStatus msg parsed ok");
    const QString old = line(kInCallSig, "Parsing LocalChannel field (old ZCTIS implementation...)");
    const QString invalid = line(kInCallSig, "parsed an invalid InCallServiceStatus resp msg");
    // With both elements present, Channel wins, LocalChannel is ignored and the line about the old
    // field is not logged.
    QTest::newRow("current form")
        << "<InCallServiceStatus><Uid>u1</Uid><SipAccount>201</SipAccount><Channel>SIP/201-1</Channel>"
           "<LocalChannel>old</LocalChannel><Type>ondemandCallRecording</Type><Status>1</Status>"
           "</InCallServiceStatus>"
        << true << "u1|201|SIP/201-1|ondemandCallRecording|1" << QStringList{ok};
    // Without a Channel the parser logs the old-field line and takes LocalChannel, decoding its
    // entity. The missing SipAccount just stays empty, and the status 16 is kept as the number it
    // is.
    QTest::newRow("older server: LocalChannel")
        << "<InCallServiceStatus><Uid>u1</Uid><LocalChannel>SIP/201-&amp;</LocalChannel>"
           "<Type>t</Type><Status>16</Status></InCallServiceStatus>"
        << true << "u1||SIP/201-&|t|16" << QStringList{old, ok};
    // The fallback is logged because Channel is missing, not because LocalChannel was found, so
    // the line appears here as well. The channel stays empty and the message is still valid. The
    // status "x" reads as 4.
    QTest::newRow("no channel at all")
        << "<InCallServiceStatus><Uid>u1</Uid><Type>t</Type><Status>x</Status></InCallServiceStatus>" << true
        << "u1|||t|4" << QStringList{old, ok};
    QTest::newRow("no status") << "<InCallServiceStatus><Uid>u1</Uid><Channel>c</Channel><Type>t</Type>"
                                  "</InCallServiceStatus>"
                               << true << "u1||c|t|4" << QStringList{ok};
    // Without a uid nothing from the body is kept, not even the account and channel that were
    // present. The status is then 0, the value of an untouched struct, and not the 4 that a valid
    // message gets for a missing status.
    QTest::newRow("no uid") << "<InCallServiceStatus><SipAccount>201</SipAccount><Channel>c</Channel><Type>t</Type>"
                               "<Status>1</Status></InCallServiceStatus>"
                            << false << "||||0" << QStringList{invalid};
    QTest::newRow("no type") << "<InCallServiceStatus><Uid>u1</Uid><Channel>c</Channel></InCallServiceStatus>" << false
                             << "||||0" << QStringList{invalid};
}

void TestParsersServices::inCall()
{
    QFETCH(QString, body);
    QFETCH(bool, valid);
    QFETCH(QString, fields);
    QFETCH(QStringList, log);

    LogCapture capture;
    const InCallServiceStatusEventMsg message = InCallServiceStatusEventMsg::parseMessage(reply(body));
    const InCallServiceStatus &s = message.inCallServiceStatus;
    QCOMPARE(message.valid, valid);
    // The parentheses around the braced list are needed: commas inside bare braces would split the
    // arguments of the QCOMPARE macro.
    QCOMPARE(QStringList({s.uid, s.sipAccount, s.channel, s.type, QString::number(s.status)}).join(QLatin1Char('|')),
             fields);
    // The error text is the same for valid and rejected messages, so callers have to look at
    // `valid` and cannot tell failure from this string.
    QCOMPARE(message.errorString, QStringLiteral("Unknown error"));
    // The envelope is filled only when the body is accepted. A rejected message keeps the envelope
    // of a fresh object.
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(), log);
}

// The writer names the channel element by API version: Channel from 5.7 on, LocalChannel below it.
// The rows sit on both sides of that limit, with 5.6.9 just under it and 5.7.0 counted as equal to
// 5.7. An empty version is treated as an old one.
void TestParsersServices::inCallWriterGate_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("channelElement");

    QTest::newRow("4.2") << "4.2"
                         << "LocalChannel";
    QTest::newRow("5.6.9") << "5.6.9"
                           << "LocalChannel";
    QTest::newRow("no version") << ""
                                << "LocalChannel";
    QTest::newRow("5.7") << "5.7"
                         << "Channel";
    QTest::newRow("5.7.0") << "5.7.0"
                           << "Channel";
    QTest::newRow("6.0") << "6.0"
                         << "Channel";
    // Versions compare by number, not by text.
    QTest::newRow("5.10") << "5.10"
                          << "Channel";
}

void TestParsersServices::inCallWriterGate()
{
    QFETCH(QString, api);
    QFETCH(QString, channelElement);

    InCallServiceStatusEventMsg written;
    written.inCallServiceStatus = InCallServiceStatus{QStringLiteral("u1"),
                                                      QStringLiteral("201"),
                                                      QStringLiteral("SIP/201-1"),
                                                      QStringLiteral("rec"),
                                                      1};
    // getXmlBody() takes no argument and picks the element name from this field, so it must be set
    // before the body is written.
    written.apiVersion = api;
    QCOMPARE(written.getXmlBody(),
             QStringLiteral("<InCallServiceStatus><Uid>u1</Uid><SipAccount>201</SipAccount>"
                            "<%1>SIP/201-1</%1><Type>rec</Type><Status>1</Status></InCallServiceStatus>")
                 .arg(channelElement));
    // Whichever element was written, the reader returns the same channel, because it accepts both
    // names.
    const InCallServiceStatusEventMsg read = InCallServiceStatusEventMsg::parseMessage(written.toXml(api));
    QCOMPARE(read.inCallServiceStatus.channel, QStringLiteral("SIP/201-1"));
}

// Each row holds a body, the expected voicemailSummary() and the number of dropped entries, which
// is also the number of log lines.
void TestParsersServices::voicemail_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<int>("invalidLines");

    const QString entry = QStringLiteral(
        "<VoicemailMessage><ID>7</ID><MsgID>{m-7}</MsgID><isNew>1</isNew><isUrgent>true</isUrgent>"
        "<OriginMailbox>201&amp;</OriginMailbox><CallerName>Rossi &amp; C</CallerName>"
        "<CallerNum>0612</CallerNum><Date>2024-02-01T10:20:30.000Z</Date><Duration>42</Duration>"
        "</VoicemailMessage>");
    // Pins some details of the reading: the caller's name has its entity decoded while the mailbox
    // keeps "&amp;" as written, an isUrgent of "true" gives 0, and the milliseconds are gone
    // because Qt::ISODate does not print them.
    const QString summary = QStringLiteral("7|{m-7}|0612|Rossi & C|2024-02-01T10:20:30Z|201&amp;|42|1|0");
    QTest::newRow("empty box") << "<VoicemailMessageList/>"
                               << "" << 0;
    QTest::newRow("one message") << QStringLiteral("<VoicemailMessageList>") + entry
            + QStringLiteral("</VoicemailMessageList>")
                                 << summary << 0;
    // A date without a zone is read as local time. The expected text is therefore computed from a
    // local QDateTime, which keeps the row correct in whatever zone it runs. The duration "x" and
    // the isNew value 2 both become 0, and the missing MsgID does not drop the entry.
    QTest::newRow("date with a space, no zone")
        << "<VoicemailMessageList><VoicemailMessage><ID>8</ID><Date>2024-02-01 10:20:30</Date>"
           "<Duration>x</Duration><isNew>2</isNew></VoicemailMessage></VoicemailMessageList>"
        << QStringLiteral("8||||") + QDateTime(QDate(2024, 2, 1), QTime(10, 20, 30)).toUTC().toString(Qt::ISODate)
            + QStringLiteral("||0|0|0")
        << 0;
    // Three entries are dropped, for an unreadable date, a missing id and a missing date. The good
    // one sits between them, which shows that a bad entry does not stop the reading of those after
    // it.
    QTest::newRow("bad date and missing id dropped")
        << QStringLiteral("<VoicemailMessageList><VoicemailMessage><ID>8</ID><Date>yesterday</Date></VoicemailMessage>")
            + entry
            + QStringLiteral(
                "<VoicemailMessage><Date>2024-02-01T10:20:30Z</Date></VoicemailMessage>"
                "<VoicemailMessage><ID>9</ID></VoicemailMessage></VoicemailMessageList>")
        << summary << 3;
}

void TestParsersServices::voicemail()
{
    QFETCH(QString, body);
    QFETCH(QString, entries);
    QFETCH(int, invalidLines);

    LogCapture capture;
    const VoiceMailListResMsg message = VoiceMailListResMsg::parseMessage(reply(body));
    QVERIFY(message.valid);
    QCOMPARE(voicemailSummary(message.voicemailMessageList), entries);
    QCOMPARE(envelopeOf(message), readEnvelope());
    // A dropped entry logs one fixed line and success logs nothing, so a count is enough to
    // rebuild the whole expected log.
    QStringList log;
    for (int i = 0; i < invalidLines; ++i)
        log << line(kVoicemailSig, "parsed an invalid Voice Mail Message");
    QCOMPARE(capture.lines(), log);
}

void TestParsersServices::authToken_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QDateTime>("validUntil");

    // The expiry carries no zone and is expected as local time, which is what a QDateTime built
    // from a date and a time means.
    QTest::newRow("token and expiry")
        << "<AuthToken><Token>ab&amp;c</Token><ValidUntil>2024-03-01 23:05:09</ValidUntil></AuthToken>" << true
        << "ab&c" << QDateTime(QDate(2024, 3, 1), QTime(23, 5, 9));
    // Only the form with a space between date and time is read. With a T the expiry comes out as a
    // null QDateTime, just as when it is missing, and the message stays valid, so a valid token
    // may have no usable expiry.
    QTest::newRow("expiry with a T")
        << "<AuthToken><Token>t</Token><ValidUntil>2024-03-01T23:05:09</ValidUntil></AuthToken>" << true << "t"
        << QDateTime();
    QTest::newRow("no expiry") << "<AuthToken><Token>t</Token></AuthToken>" << true << "t" << QDateTime();
    // The token is the one required element. Without it the well-formed expiry is discarded too.
    QTest::newRow("no token") << "<AuthToken><ValidUntil>2024-03-01 23:05:09</ValidUntil></AuthToken>" << false << ""
                              << QDateTime();
}

void TestParsersServices::authToken()
{
    QFETCH(QString, body);
    QFETCH(bool, valid);
    QFETCH(QString, token);
    QFETCH(QDateTime, validUntil);

    LogCapture capture;
    const AuthTokenResMsg message = AuthTokenResMsg::parseMessage(reply(body));
    QCOMPARE(message.valid, valid);
    QCOMPARE(message.token, token);
    QCOMPARE(message.validUntil, validUntil);
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    // A good token message is silent, and only a rejected one logs a line.
    QCOMPARE(capture.lines(),
             valid ? QStringList() : QStringList{line(kTokenSig, "parsed an invalid AuthToken response message")});
}

void TestParsersServices::mailbox_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");

    QTest::newRow("full")
        << "<MailboxStatus><Mailbox>201@default</Mailbox><Waiting>1</Waiting><NewMsgCount>3</NewMsgCount>"
           "<OldMsgCount>10</OldMsgCount><UrgentMsgCount>1</UrgentMsgCount></MailboxStatus>"
        << "201@default|1|3|10|1";
    // A Waiting of 2 reads as 0, as do counters that are missing or not numeric. No element is
    // required, so even the empty body in the next row gives a valid message.
    QTest::newRow("waiting 2, counters missing or letters")
        << "<MailboxStatus><Waiting>2</Waiting><OldMsgCount>many</OldMsgCount></MailboxStatus>"
        << "|0|0|0|0";
    QTest::newRow("nothing") << ""
                             << "|0|0|0|0";
}

void TestParsersServices::mailbox()
{
    QFETCH(QString, body);
    QFETCH(QString, fields);

    LogCapture capture;
    const MailboxStatusResMsg message = MailboxStatusResMsg::parseMessage(reply(body));
    const MailboxStatus &s = message.mailboxStatus;
    QVERIFY(message.valid);
    QCOMPARE(QStringList({s.mailbox,
                          QString::number(s.waiting),
                          QString::number(s.newMsgCount),
                          QString::number(s.oldMsgCount),
                          QString::number(s.urgentMsgCount)})
                 .join(QLatin1Char('|')),
             fields);
    QCOMPARE(envelopeOf(message), readEnvelope());
    QCOMPARE(capture.lines(), QStringList{line(kMailboxSig, "Mailbox Status resp msg parsed ok")});
}

void TestParsersServices::serviceList_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("codes");

    // Even an empty element yields the full set of types: the numbering plan codes are empty, and
    // the in-call codes take their defaults.
    QTest::newRow("nothing") << "<Services/>" << expectedCodes(defaultInCall());
    // The body includes a disa code, but the expected list has no type 4, since that code is not
    // taken over. As there is no InCall group, the nine in-call defaults are still present.
    QTest::newRow("full numbering plan, no in-call group")
        << "<Services><NumberingPlan><echo>*43</echo><voicemail>*98</voicemail><conference>*50</conference>"
           "<pickUp>*8</pickUp><parkcode>700</parkcode><parkFirstSlot>701</parkFirstSlot>"
           "<parkLastSlot>720</parkLastSlot><directPickUp>**</directPickUp><ufwdSet>*21</ufwdSet>"
           "<ufwdUnset>#21</ufwdUnset><speedDial>*0</speedDial><speedDialPers>*1</speedDialPers>"
           "<superDirectPickup>*88</superDirectPickup><superGroupPickup>*89</superGroupPickup>"
           "<spy>*222</spy><forkMobileEnable>*31</forkMobileEnable><forkMobileDisable>#31</forkMobileDisable>"
           "<electLock>*60</electLock><electUnlock>#60</electUnlock><outboundPrefix>0</outboundPrefix>"
           "<disa>*99</disa></NumberingPlan></Services>"
        << expectedCodes(with(defaultInCall(), {{1, "*43"},  {2, "*98"},  {3, "*50"},  {5, "*8"},   {6, "700"},
                                                {7, "701"},  {8, "720"},  {9, "**"},   {10, "*21"}, {11, "#21"},
                                                {12, "*0"},  {13, "*1"},  {14, "*88"}, {15, "*89"}, {16, "*222"},
                                                {17, "*31"}, {18, "#31"}, {19, "*60"}, {20, "#60"}, {21, "0"}}));
    QTest::newRow("empty in-call group keeps the defaults")
        << "<Services><InCall></InCall></Services>" << expectedCodes(defaultInCall());
    // Defaults apply to the group as a whole, not code by code. One code in the group is enough to
    // switch them all off: type 22 becomes "*7" and types 23 to 30 are empty.
    QTest::newRow("in-call group with one code")
        << "<Services><InCall><atXfer>*7</atXfer></InCall></Services>" << expectedCodes(codeMap({{22, "*7"}}));
    // A single blank already counts as content, so unlike the empty group above it turns the
    // defaults off, and all nine in-call codes come out empty.
    QTest::newRow("in-call group of white space") << "<Services><InCall> </InCall></Services>" << expectedCodes({});
    // The parking element comes before recording in the body but has the higher type: "g" belongs
    // to 29 and "h" to 28.
    QTest::newRow("full in-call group")
        << "<Services><InCall><atXfer>a</atXfer><atXferCancel>b</atXferCancel><atXferShuttle>c</atXferShuttle>"
           "<atXfer3Conf>d</atXfer3Conf><blindXfer>e</blindXfer><fastTransfer>f</fastTransfer>"
           "<parking>g</parking><recording>h</recording><cancel>i</cancel></InCall></Services>"
        << expectedCodes(codeMap(
               {{22, "a"}, {23, "b"}, {24, "c"}, {25, "d"}, {26, "e"}, {27, "f"}, {28, "h"}, {29, "g"}, {30, "i"}}));
    QTest::newRow("older pick-up spelling") << "<Services><NumberingPlan><PickUp>*8</PickUp></NumberingPlan></Services>"
                                            << expectedCodes(with(defaultInCall(), {{5, "*8"}}));
    // The old spelling stands first in the body and still loses, so the choice depends on the name
    // and not on the order.
    QTest::newRow("both spellings: pickUp wins")
        << "<Services><NumberingPlan><PickUp>old</PickUp><pickUp>new</pickUp></NumberingPlan></Services>"
        << expectedCodes(with(defaultInCall(), {{5, "new"}}));
    // An empty pickUp is treated like a missing one, so the older spelling supplies the code.
    QTest::newRow("empty pickUp falls back")
        << "<Services><NumberingPlan><pickUp></pickUp><PickUp>old</PickUp></NumberingPlan></Services>"
        << expectedCodes(with(defaultInCall(), {{5, "old"}}));
    QTest::newRow("codes without the group element")
        << "<Services><echo>*43</echo><spy>&lt;*2&amp;&gt;</spy></Services>"
        << expectedCodes(with(defaultInCall(), {{1, "*43"}, {16, "<*2&>"}}));
    // Element names are matched by exact case. The first two are names the writer uses, but the
    // reader looks for superDirectPickup and forkMobileEnable, so their codes are skipped without
    // a log line.
    QTest::newRow("names of another case are not read")
        << "<Services><NumberingPlan><superDirectPickUp>*88</superDirectPickUp>"
           "<forkMobileSet>*31</forkMobileSet><Echo>1</Echo></NumberingPlan></Services>"
        << expectedCodes(defaultInCall());
}

void TestParsersServices::serviceList()
{
    QFETCH(QString, body);
    QFETCH(QString, codes);

    LogCapture capture;
    const ServiceListResMsg message = ServiceListResMsg::parseMessage(reply(body));
    QVERIFY(message.valid);
    // 29 is the 30 types less type 4. The map holds an entry for each of them even when its code
    // is empty.
    QCOMPARE(message.servicesCodes.size(), 29);
    QCOMPARE(codesOf(message.servicesCodes), codes);
    QCOMPARE(envelopeOf(message), readEnvelope());
    QCOMPARE(capture.lines(), QStringList{line(kServicesSig, "Service List resp msg parsed ok")});
}

// Gives each type its own code, from "c1" to "c30", so a code that lands under the wrong type
// shows up in the comparison.
void TestParsersServices::serviceListReadsBack()
{
    QMap<int, QString> all;
    for (int type = 1; type <= 30; ++type)
        all.insert(type, QStringLiteral("c%1").arg(type));
    ServiceListResMsg written;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        written.servicesCodes.insert(LINKORA::ServiceDialCodeType(it.key()), it.value());
    const QString body = written.getXmlBody();
    QVERIFY(body.startsWith(QStringLiteral("<NumberingPlan><echo>c1</echo><voicemail>c2</voicemail>")));
    QVERIFY(body.contains(QStringLiteral("</NumberingPlan><InCall><atXfer>c22</atXfer>")));
    QVERIFY(body.endsWith(QStringLiteral("<cancel>c30</cancel></InCall>")));

    // The writer's names for types 14, 15, 17 and 18 are not the ones read.
    all.remove(4);
    for (int type : {14, 15, 17, 18})
        all[type].clear();
    // The written body has the two groups side by side with no Services element around them, and
    // the parser finds both.
    const ServiceListResMsg read = ServiceListResMsg::parseMessage(reply(body));
    QCOMPARE(codesOf(read.servicesCodes), expectedCodes(all));
}

void TestParsersServices::bodiesWithoutParser()
{
    QCOMPARE(RebrandingPackChangedEventMsg().getXmlBody(), QStringLiteral("<RebrandingPackChanged/>"));
    // Empty, not null: a written body is always a text.
    QVERIFY(!VoiceMailListResMsg().getXmlBody().isNull());
    QVERIFY(VoiceMailListResMsg().getXmlBody().isEmpty());
    QVERIFY(!AuthTokenResMsg().getXmlBody().isNull());
    QVERIFY(AuthTokenResMsg().getXmlBody().isEmpty());
    // A message that was never filled still writes its whole set of elements, with zeros for the
    // numbers and an empty mailbox.
    QCOMPARE(MailboxStatusResMsg().getXmlBody(),
             QStringLiteral("<MailboxStatus><Mailbox></Mailbox><Waiting>0</Waiting><NewMsgCount>0</NewMsgCount>"
                            "<OldMsgCount>0</OldMsgCount><UrgentMsgCount>0</UrgentMsgCount></MailboxStatus>"));

    // The dispatcher builds the rebranding event itself and reads the envelope.
    RebrandingPackChangedEventMsg event;
    // parseHeader() is enough for an event without content: it fills the envelope and sets `valid`
    // on an object that already exists.
    event.parseHeader(reply(QStringLiteral("<RebrandingPackChanged/>")));
    QVERIFY(event.valid);
    QCOMPARE(envelopeOf(event), readEnvelope());
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc file has to be
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestParsersServices)
#include "tst_parsers_services.moc"
