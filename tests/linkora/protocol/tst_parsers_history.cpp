/*
 * Checks that XML replies are turned into the right message objects and that the same objects are
 * written back as the expected XML. In most tests a row holds a reply body, reply() completes it,
 * parseMessage() reads it, and the resulting fields are joined into one string and compared with
 * the row. The same run then compares the envelope fields and the lines caught by LogCapture, so
 * the wording and order of log messages count as behaviour here. Writer tests work the other way
 * round, comparing getXmlBody() with literal XML or feeding toXml() back into the parser. Test
 * functions share no state: each builds its own message and its own capture.
 */
#include "InboundTestSupport.h"

#include "CCReportRespMsg.h"
#include "CdrRespMsg.h"
#include "ChannelStatusRespMsg.h"
#include "CtiConfigurationRespMsg.h"
#include "DiagnosticRespMsg.h"
#include "SendCommandRespMsg.h"
#include "TenantsRespMsg.h"
#include "Utils.h"

#include <QtTest/QtTest>

using namespace InboundTest;

namespace
{

// These strings must match the prefix of the logged lines character for character. Changing the
// return type, the name or the parameter list of a parseMessage() therefore means changing the
// text here too. The command and diagnostic tests need no such constant, because their expected
// log lines carry no prefix.
const char kCdrSig[] = "static CdrRespMsg CdrRespMsg::parseMessage(const QString &)";
const char kTenantsSig[] = "static TenantsRespMsg TenantsRespMsg::parseMessage(const QString &)";
const char kReportSig[] = "static CCReportRespMsg CCReportRespMsg::parseMessage(const QString &)";
const char kChannelSig[] = "static ChannelStatusRespMsg ChannelStatusRespMsg::parseMessage(const QString &)";
const char kCtiSig[] = "static CtiConfigurationRespMsg CtiConfigurationRespMsg::parseMessage(const QString &)";

// Builds an expected log line as signature, one blank, text. The result is compared for equality,
// so the single blank matters.
QString line(const char *signature, const QString &text)
{
    return QLatin1String(signature) + QLatin1Char(' ') + text;
}

// Builds one Call element for the CDR rows. The date is fixed, so that expected summaries can
// quote it, and values are inserted without escaping, so a caller has to pass text that is already
// valid XML.
QString call(const QString &caller,
             const QString &called,
             const QString &direction,
             const QString &status,
             const QString &extra = QString())
{
    QString text = QStringLiteral("<Call>");
    // Tests for null and not for empty: QString() leaves the element out altogether, while an
    // empty but non-null string would still write an empty Caller element. Rows about a missing
    // number depend on that difference.
    if (!caller.isNull())
        text += QStringLiteral("<Caller>") + caller + QStringLiteral("</Caller>");
    if (!called.isNull())
        text += QStringLiteral("<Called>") + called + QStringLiteral("</Called>");
    // Direction, Status and Date are written unconditionally, so a row that needs one of them
    // missing has to spell out its XML by hand, as the "no date dropped" row does.
    text += QStringLiteral("<Direction>") + direction + QStringLiteral("</Direction><Status>") + status
        + QStringLiteral("</Status>") + QStringLiteral("<Date>2024-02-01 10:00:00</Date>") + extra
        + QStringLiteral("</Call>");
    return text;
}

// One line per entry: the fields the parser fills.
QString summaryOf(const Cdr &cdr)
{
    QStringList rows;
    for (const CdrEntry &e : cdr) {
        // The order of this list is the format of the expected strings in cdr_data(), so a field
        // added or moved here changes those rows. Unset strings stay as empty columns: an entry
        // with neither inOut nor callType ends in "ok||".
        rows << QStringList{e.caller,
                            e.callerName,
                            e.called,
                            e.calledName,
                            e.date,
                            QString::number(e.duration),
                            e.entryUid,
                            QString::number(int(e.callAttributes)),
                            QString::number(e.direction),
                            QString::number(e.status),
                            e.directionText,
                            e.statusText,
                            e.inOut,
                            e.callType}
                    .join(QLatin1Char('|'));
    }
    // An empty list gives an empty string, which is how a row states that no entry survived
    // parsing.
    return rows.join(QLatin1Char('\n'));
}

// Produces the Base64 form of qCompress() output, but with a length header chosen by the caller.
// qCompress() puts the uncompressed size in four big-endian bytes before the zlib stream, so a row
// can combine a genuine stream with a wrong size.
QString base64OfCompressed(quint32 claimed, const QByteArray &stream)
{
    QByteArray bytes;
    // The casts keep the low eight bits of each shift, highest byte first. A claimed length of 28
    // becomes the bytes 00 00 00 1C, and 0xFFFFFFF0 becomes FF FF FF F0.
    bytes.append(char(claimed >> 24)).append(char(claimed >> 16)).append(char(claimed >> 8)).append(char(claimed));
    bytes.append(stream);
    return QString::fromLatin1(bytes.toBase64());
}

// Both arguments go in unescaped, which is enough for Base64 text and hexadecimal digests because
// neither contains XML markup characters.
QString reportBody(const QString &data, const QString &md5)
{
    return QStringLiteral("<CDRCallCenterReport><Data>") + data + QStringLiteral("</Data><Md5>") + md5
        + QStringLiteral("</Md5></CDRCallCenterReport>");
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row. Renaming only one of a pair
// breaks the link, and the QFETCH calls would find no data.
class TestParsersHistory : public QObject
{
    Q_OBJECT

private slots:
    void textFields_data();
    void textFields();
    void callType_data();
    void callType();

    void cdr_data();
    void cdr();
    void cdrWriterReadsBack();

    void command_data();
    void command();
    void diagnostic_data();
    void diagnostic();
    void tenants_data();
    void tenants();

    void report_data();
    void report();
    void reportWriter();

    void channelStatus_data();
    void channelStatus();
    void ctiConfiguration_data();
    void ctiConfiguration();
    void defaults();
    void writers_data();
    void writers();
};

// Values must be streamed in the order and with the types of the addColumn() calls. The rows fix
// the code tables: directions 1, 2 and 4 have a text, and statuses 5, 6 and 7 share the text
// "voicemail".
void TestParsersHistory::textFields_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("directionText");
    QTest::addColumn<QString>("statusText");

    QTest::newRow("inbound failed") << 1 << 1 << "inbound"
                                    << "failed";
    QTest::newRow("outbound busy") << 2 << 2 << "outbound"
                                   << "busy";
    QTest::newRow("local congestion") << 4 << 3 << "local"
                                      << "congestion";
    QTest::newRow("no answer") << 1 << 4 << "inbound"
                               << "noanswer";
    QTest::newRow("voicemail 5") << 1 << 5 << "inbound"
                                 << "voicemail";
    QTest::newRow("voicemail 6") << 1 << 6 << "inbound"
                                 << "voicemail";
    QTest::newRow("voicemail 7") << 1 << 7 << "inbound"
                                 << "voicemail";
    QTest::newRow("ok") << 2 << 8 << "outbound"
                        << "ok";
    // Direction 3 lies between known codes but is not one of them, so codes outside the table must
    // give empty texts and not the nearest match.
    QTest::newRow("unknown codes") << 3 << 9 << ""
                                   << "";
    QTest::newRow("zero") << 0 << 0 << ""
                          << "";
}

// Sets only the two codes and checks that setTextFields() derives the two texts from them and
// nothing more.
void TestParsersHistory::textFields()
{
    QFETCH(int, direction);
    QFETCH(int, status);
    CdrEntry entry;
    entry.direction = direction;
    entry.status = status;
    // Filled in beforehand so that the later comparison can tell whether setTextFields()
    // overwrites a call type. inOut is left empty for the same purpose.
    entry.callType = QStringLiteral("kept");
    entry.setTextFields();
    QFETCH(QString, directionText);
    QFETCH(QString, statusText);
    QCOMPARE(entry.directionText, directionText);
    QCOMPARE(entry.statusText, statusText);
    QCOMPARE(entry.callType, QStringLiteral("kept"));
    QVERIFY(entry.inOut.isEmpty());
}

// Two results are derived separately. inOut says which side matches the own extension, and
// callType comes from direction and status. For local calls callType needs the side as well, since
// its name ends in _IN or _OUT.
void TestParsersHistory::callType_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("called");
    QTest::addColumn<QString>("ownExten");
    QTest::addColumn<QString>("inOut");
    QTest::addColumn<QString>("callType");

    QTest::newRow("inbound answered") << 1 << 8 << "0612"
                                      << "201"
                                      << "201"
                                      << "in"
                                      << "ANSWER_IN";
    // For inbound and outbound calls a voicemail status counts as not answered. Only local calls
    // have a voicemail type of their own, as the local rows further down show.
    QTest::newRow("inbound voicemail") << 1 << 6 << "0612"
                                       << "201"
                                       << "201"
                                       << "in"
                                       << "NOANSWER_IN";
    // The called number 202 is not the own extension 201, so inOut stays empty. callType is still
    // set, because for an inbound call it does not depend on whose extension was rung.
    QTest::newRow("inbound other side") << 1 << 2 << "0612"
                                        << "202"
                                        << "201"
                                        << ""
                                        << "NOANSWER_IN";
    QTest::newRow("outbound answered") << 2 << 8 << "201"
                                       << "0612"
                                       << "201"
                                       << "out"
                                       << "ANSWER_OUT";
    QTest::newRow("outbound voicemail") << 2 << 5 << "201"
                                        << "0612"
                                        << "201"
                                        << "out"
                                        << "NOANSWER_OUT";
    QTest::newRow("local from own") << 4 << 8 << "201"
                                    << "202"
                                    << "201"
                                    << "out"
                                    << "ANSWER_LOCAL_OUT";
    QTest::newRow("local to own voicemail") << 4 << 6 << "202"
                                            << "201"
                                            << "201"
                                            << "in"
                                            << "VOICEMAIL_LOCAL_IN";
    QTest::newRow("local to own busy") << 4 << 2 << "202"
                                       << "201"
                                       << "201"
                                       << "in"
                                       << "NOANSWER_LOCAL_IN";
    QTest::newRow("local from own unanswered") << 4 << 4 << "201"
                                               << "202"
                                               << "201"
                                               << "out"
                                               << "NOANSWER_LOCAL_OUT";
    QTest::newRow("local from own voicemail") << 4 << 7 << "201"
                                              << "202"
                                              << "201"
                                              << "out"
                                              << "VOICEMAIL_LOCAL_OUT";
    // Both numbers equal the own extension, so both sides match. The incoming side has to win,
    // giving "in" and ANSWER_LOCAL_IN, which means the order or precedence of the two comparisons
    // matters.
    QTest::newRow("local to itself") << 4 << 8 << "201"
                                     << "201"
                                     << "201"
                                     << "in"
                                     << "ANSWER_LOCAL_IN";
    // A local call that involves neither side has no _IN or _OUT ending to choose, so both results
    // stay empty.
    QTest::newRow("local between others") << 4 << 8 << "202"
                                          << "203"
                                          << "201"
                                          << ""
                                          << "";
    // "Ab" and "ab" differ only in case. A case-insensitive comparison would report "out" and
    // ANSWER_LOCAL_OUT here.
    QTest::newRow("case-sensitive match") << 4 << 8 << "Ab"
                                          << "x"
                                          << "ab"
                                          << ""
                                          << "";
    // The caller matches, so inOut is "out" even though direction 3 yields no call type. The side
    // is worked out without looking at the direction.
    QTest::newRow("unknown direction") << 3 << 8 << "201"
                                       << "202"
                                       << "201"
                                       << "out"
                                       << "";
    // No own extension: an empty called number must not read as incoming.
    QTest::newRow("no own extension, empty called") << 4 << 8 << "202"
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << "";
    // All three numbers are empty and therefore equal, yet inOut must stay empty. The call type
    // needs no extension for an inbound call, so ANSWER_IN is still expected.
    QTest::newRow("no own extension, inbound") << 1 << 8 << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "ANSWER_IN";
}

// Runs setCallType() on an entry that holds only the codes and numbers of the row, then once more
// on a copy that is already filled.
void TestParsersHistory::callType()
{
    QFETCH(int, direction);
    QFETCH(int, status);
    QFETCH(QString, caller);
    QFETCH(QString, called);
    QFETCH(QString, ownExten);
    QFETCH(QString, inOut);
    QFETCH(QString, callType);

    CdrEntry entry;
    entry.direction = direction;
    entry.status = status;
    entry.caller = caller;
    entry.called = called;
    entry.setCallType(ownExten);
    QCOMPARE(entry.inOut, inOut);
    QCOMPARE(entry.callType, callType);
    // The test never sets statusText, so a non-empty value shows that setCallType() fills the text
    // fields too. A new row must use a status from 1 to 8, because a code without a text would
    // fail here.
    QVERIFY(!entry.statusText.isEmpty());

    // A call type already set stays where the direction gives none.
    CdrEntry again = entry;
    again.setCallType(ownExten);
    QCOMPARE(again.callType, callType);
}

// An empty log list in a row means that the full log is not compared; cdr() then checks only its
// last line.
void TestParsersHistory::cdr_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QStringList>("log");

    const QString ok = line(kCdrSig, QStringLiteral("CDR msg parsed ok"));
    const QString empty = line(kCdrSig, QStringLiteral("parsed an empty CdrList msg"));
    // The null QString leaves out Called, which makes the entry unusable. The logged text quotes
    // only the inside of the element, so the expected line cuts 6 characters for the opening Call
    // tag and 7 for the closing one, 13 in total.
    const QString second = call(QStringLiteral("0612"), QString(), QStringLiteral("1"), QStringLiteral("8"));

    // One bad entry must not end the list: the entries before and after it are kept in their
    // order, and only the bad one is logged.
    QTest::newRow("second entry without Called")
        << QStringLiteral("<CallList>")
            + call(QStringLiteral("0611"), QStringLiteral("201"), QStringLiteral("1"), QStringLiteral("8")) + second
            + call(QStringLiteral("201"), QStringLiteral("0613"), QStringLiteral("2"), QStringLiteral("4"))
            + QStringLiteral("</CallList>")
        << "0611||201||2024-02-01 10:00:00|0||0|1|8|inbound|ok||\n"
           "201||0613||2024-02-01 10:00:00|0||0|2|4|outbound|noanswer||"
        << QStringList{line(kCdrSig,
                            QStringLiteral("parsed an invalid CDREntry msg: \"") + second.mid(6, second.size() - 13)
                                + QLatin1Char('"')),
                       ok};
    // With its single entry rejected, the list ends up empty, so three lines follow one another:
    // the rejected entry, the empty list and the final success line. The message as a whole still
    // counts as valid.
    QTest::newRow("only entry with direction 3")
        << QStringLiteral("<CallList>")
            + call(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("8"))
            + QStringLiteral("</CallList>")
        << ""
        << QStringList{
               line(kCdrSig,
                    QStringLiteral("parsed an invalid CDREntry msg: \"<Caller>1</Caller><Called>2</Called>"
                                   "<Direction>3</Direction><Status>8</Status><Date>2024-02-01 10:00:00</Date>\"")),
               empty,
               ok};
    // Status 9 has no text, and the entry is left out of the result.
    QTest::newRow("status 9 dropped") << QStringLiteral("<CallList>")
            + call(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("9"))
            + QStringLiteral("</CallList>")
                                      << "" << QStringList{};
    QTest::newRow("no date dropped") << "<CallList><Call><Caller>1</Caller><Called>2</Called><Direction>1</Direction>"
                                        "<Status>8</Status></Call></CallList>"
                                     << "" << QStringList{};
    // An empty list is a normal answer, not an error: the message stays valid and the log holds
    // the notice followed by the success line.
    QTest::newRow("empty list") << "<CallList/>"
                                << "" << QStringList{empty, ok};
    // Entities are decoded in the two names only; the date and the EntryUid keep their "&amp;" as
    // received. The two comma-separated attribute names are combined into the single number 66.
    QTest::newRow("all fields, entities")
        << "<CallList><Call><Caller>0611</Caller><CallerName>Rossi &amp; Figli</CallerName>"
           "<Called>201</Called><CalledName>&lt;Desk&gt;</CalledName><Direction>1</Direction>"
           "<Status>8</Status><Date>2024-02-01T10:00:00&amp;</Date><Duration>75</Duration>"
           "<EntryUid>a&amp;b</EntryUid><CallAttributes>from_ibl,to_queue</CallAttributes></Call>"
           "</CallList>"
        << "0611|Rossi & Figli|201|<Desk>|2024-02-01T10:00:00&amp;|75|a&amp;b|66|1|8|inbound|ok||" << QStringList{ok};
    // A Duration that is not a number becomes 0 and does not cost the entry. The Date is passed
    // through as text, so even "d" is accepted as long as it is there.
    QTest::newRow("numbers that are not numbers")
        << "<CallList><Call><Caller>1</Caller><Called>2</Called><Direction>4</Direction>"
           "<Status>5</Status><Date>d</Date><Duration>ten</Duration></Call></CallList>"
        << "1||2||d|0||0|4|5|local|voicemail||" << QStringList{ok};
    // The second Call breaks off inside Called and has no closing tag. Entries completed before
    // that point must survive, and the unfinished one must not appear half filled.
    QTest::newRow("truncated entry") << QStringLiteral("<CallList>")
            + call(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("8"))
            + QStringLiteral("<Call><Caller>3</Caller><Called>4")
                                     << "1||2||2024-02-01 10:00:00|0||0|1|8|inbound|ok||" << QStringList{};
}

// Every row expects a valid message, since bad entries are dropped one by one and never invalidate
// the reply.
void TestParsersHistory::cdr()
{
    QFETCH(QString, body);
    QFETCH(QString, entries);
    QFETCH(QStringList, log);

    // The capture has to exist before parseMessage() is called, so that the lines logged during
    // parsing end up in it.
    LogCapture capture;
    const CdrRespMsg message = CdrRespMsg::parseMessage(reply(body));
    QVERIFY(message.valid);
    QCOMPARE(summaryOf(message.cdr), entries);
    QCOMPARE(envelopeOf(message), readEnvelope());
    if (!log.isEmpty())
        QCOMPARE(capture.lines(), log);
    // Checked for every row, including those that leave the full log open: parsing has to reach
    // its normal end even when entries were dropped or cut off.
    QCOMPARE(capture.lines().last(), line(kCdrSig, QStringLiteral("CDR msg parsed ok")));
}

// Writes one entry, compares the exact XML, then parses the complete message again. The names
// contain & and < so that escaping on the way out and decoding on the way in are both exercised.
void TestParsersHistory::cdrWriterReadsBack()
{
    CdrRespMsg written;
    CdrEntry entry;
    entry.caller = QStringLiteral("0611");
    entry.callerName = QStringLiteral("A & B");
    entry.called = QStringLiteral("201");
    entry.calledName = QStringLiteral("<x>");
    entry.direction = 1;
    entry.status = 8;
    entry.date = QStringLiteral("2024-02-01 10:00:00");
    entry.duration = 12;
    entry.entryUid = QStringLiteral("u1");
    // Set on purpose although the writer leaves it out: no CallAttributes element may appear in
    // the XML, and the entry read back shows 0 in that column.
    entry.callAttributes = LINKORA::FROM_IBL;
    written.cdr << entry;
    QCOMPARE(written.getXmlBody(),
             QStringLiteral("<CallList><Call><Caller>0611</Caller><CallerName>A &amp; B</CallerName>"
                            "<Called>201</Called><CalledName>&lt;x&gt;</CalledName>"
                            "<Direction>1</Direction><Status>8</Status>"
                            "<Date>2024-02-01 10:00:00</Date><Duration>12</Duration>"
                            "<EntryUid>u1</EntryUid></Call></CallList>"));

    // Call attributes are not written; the parser derives the two texts.
    const CdrRespMsg read = CdrRespMsg::parseMessage(written.toXml(QStringLiteral("5.2")));
    // The texts "inbound" and "ok" were never set on the written entry; they come from the codes 1
    // and 8 when the XML is read.
    QCOMPARE(summaryOf(read.cdr), QStringLiteral("0611|A & B|201|<x>|2024-02-01 10:00:00|12|u1|0|1|8|inbound|ok||"));
}

// The fields column reads request id, command, success, exit code, message, date. Success is the
// reverse of IsFailed, so IsFailed 1 is expected as 0.
void TestParsersHistory::command_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("log");

    QTest::newRow("failed command")
        << "<CommandResponse><RequestId>r7</RequestId><Date>2024-02-01 18:30:05</Date>"
           "<Command>reload &amp; restart</Command><IsFailed>1</IsFailed><ExitCode>2</ExitCode>"
           "<Message>no &lt;module&gt;</Message></CommandResponse>"
        << true << "r7|reload & restart|0|2|no <module>|2024-02-01T18:30:05"
        << "servercommand response msg parsed ok";
    QTest::newRow("succeeded") << "<CommandResponse><Command>c</Command><IsFailed>0</IsFailed></CommandResponse>"
                               << true << "|c|1|0||"
                               << "servercommand response msg parsed ok";
    // Covers two rules at once. A missing IsFailed counts as success, and a date with a T between
    // day and time is not accepted, so the last column is empty while the message stays valid.
    QTest::newRow("no IsFailed means success")
        << "<CommandResponse><Command>c</Command><Date>2024-02-01T18:30:05</Date></CommandResponse>" << true
        << "|c|1|0||"
        << "servercommand response msg parsed ok";
    // "yes" cannot be read as a number, so it counts as not failed and success remains 1.
    QTest::newRow("IsFailed not a number")
        << "<CommandResponse><Command>c</Command><IsFailed>yes</IsFailed></CommandResponse>" << true << "|c|1|0||"
        << "servercommand response msg parsed ok";
    // Without a command the reply is rejected as a whole. Request id r7, the failure flag and exit
    // code 2 are all present in the body, yet none may reach the result, which keeps its defaults.
    QTest::newRow("no command")
        << "<CommandResponse><RequestId>r7</RequestId><IsFailed>1</IsFailed><ExitCode>2</ExitCode>"
           "</CommandResponse>"
        << false << "||1|0||"
        << "parsed an invalid servercommand response msg";
}

void TestParsersHistory::command()
{
    QFETCH(QString, body);
    QFETCH(bool, valid);
    QFETCH(QString, fields);
    QFETCH(QString, log);

    LogCapture capture;
    const SendCommandRespMsg message = SendCommandRespMsg::parseMessage(reply(body));
    const ServerCommandResponse &r = message.srvCommandResponse;
    QCOMPARE(message.valid, valid);
    // The boolean is printed as 1 or 0, and a null date becomes an empty string, which is why rows
    // without a usable date end in a bare separator.
    QCOMPARE(QStringList({r.requestId,
                          r.command,
                          QString::number(r.success),
                          QString::number(r.exitCode),
                          r.message,
                          r.date.toString(Qt::ISODate)})
                 .join(QLatin1Char('|')),
             fields);
    // The envelope follows the same rule as the body: it is taken over when the message is valid
    // and must stay untouched when the message is rejected.
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    // errorString keeps its initial text in valid and rejected rows alike, so it cannot be used to
    // tell the two apart; valid is the field to look at.
    QCOMPARE(message.errorString, QStringLiteral("Unknown error"));
    QCOMPARE(capture.lines(), QStringList{log});
}

void TestParsersHistory::diagnostic_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("fields");

    // The empty Field in the middle has to be kept as an empty item, so the list still has three
    // places: "a&b,,c". Dropping empty items would shift the later ones.
    QTest::newRow("full")
        << "<LoggerMessage><TenantUuid>t1</TenantUuid><LinkedId>l1</LinkedId><UniqueId>u1</UniqueId>"
           "<MessageId>m1</MessageId><Verbosity>WARNING</Verbosity>"
           "<Date>2024-02-01T18:30:05.250</Date><Message>disk &gt; 90%</Message>"
           "<FieldList><Field>a&amp;b</Field><Field></Field><Field>c</Field></FieldList></LoggerMessage>"
        << true << "t1|l1|u1|m1|2024-02-01T18:30:05.250|2|disk > 90%|a&b,,c";
    // A level name that is not known gives -1, the same value as a message without any level, and
    // does not invalidate the message.
    QTest::newRow("unknown verbosity, no fields")
        << "<LoggerMessage><Verbosity>LOUD</Verbosity><Message>m</Message></LoggerMessage>" << true << "|||||-1|m|";
    // Here the milliseconds are required. Without them the date comes out null and prints as an
    // empty column, while the rest of the message is still accepted.
    QTest::newRow("date without milliseconds")
        << "<LoggerMessage><Date>2024-02-01T18:30:05</Date><Message>m</Message></LoggerMessage>" << true
        << "|||||-1|m|";
    // The message text is the required element. Tenant t1 and level INFO are both present but must
    // not be stored once the body is rejected.
    QTest::newRow("no message")
        << "<LoggerMessage><TenantUuid>t1</TenantUuid><Verbosity>INFO</Verbosity></LoggerMessage>" << false
        << "|||||-1||";
}

void TestParsersHistory::diagnostic()
{
    QFETCH(QString, body);
    QFETCH(bool, valid);
    QFETCH(QString, fields);

    LogCapture capture;
    const DiagnosticRespMsg message = DiagnosticRespMsg::parseMessage(reply(body));
    const DiagnosticMessage &d = message.diagnosticMessage;
    QCOMPARE(message.valid, valid);
    // An empty field list and a list with one empty item would both join to nothing, so the row
    // with three fields is the one that proves empty items are kept.
    QCOMPARE(QStringList({d.tenantUuid,
                          d.linkedId,
                          d.uniqueId,
                          d.messageId,
                          d.date.toString(Qt::ISODateWithMs),
                          QString::number(d.verbosity),
                          d.message,
                          d.fields.join(QLatin1Char(','))})
                 .join(QLatin1Char('|')),
             fields);
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(),
             QStringList{valid ? QStringLiteral("diagnostic msg parsed ok")
                               : QStringLiteral("parsed an invalid diagnostic msg")});
}

// The map column lists id=domain pairs in iteration order, which the rows expect to be sorted by
// id and not in the order of arrival.
void TestParsersHistory::tenants_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QStringList>("log");

    const QString ok = line(kTenantsSig, QStringLiteral("TenantList msg parsed ok"));
    const QString invalid = line(kTenantsSig, QStringLiteral("parsed an invalid Tenant msg"));
    QTest::newRow("two tenants, sorted")
        << "<TenantList><Tenant><TenantUuid>t2</TenantUuid><Domain>b.example</Domain></Tenant>"
           "<Tenant><TenantUuid>t1</TenantUuid><Domain>a&amp;.example</Domain></Tenant></TenantList>"
        << true << "Unknown error"
        << "t1=a&.example,t2=b.example" << QStringList{ok};
    QTest::newRow("same id twice: the later wins")
        << "<TenantList><Tenant><TenantUuid>t1</TenantUuid><Domain>old</Domain></Tenant>"
           "<Tenant><TenantUuid>t1</TenantUuid><Domain>new</Domain></Tenant></TenantList>"
        << true << "Unknown error"
        << "t1=new" << QStringList{ok};
    // The entry without an id is logged and skipped. The other one has no Domain but is kept with
    // an empty value, so only the id is mandatory.
    QTest::newRow("entry without id skipped") << "<TenantList><Tenant><Domain>x</Domain></Tenant>"
                                                 "<Tenant><TenantUuid>t1</TenantUuid></Tenant></TenantList>"
                                              << true << "Unknown error"
                                              << "t1=" << QStringList{invalid, ok};
    // An empty TenantUuid counts as a missing one. With no tenant left the message is invalid,
    // unlike an empty call list, which is accepted.
    QTest::newRow("only entry without id: invalid")
        << "<TenantList><Tenant><TenantUuid></TenantUuid><Domain>x</Domain></Tenant></TenantList>" << false
        << "Unknown error"
        << "" << QStringList{invalid, line(kTenantsSig, QStringLiteral("parsed an empty TenantList msg"))};
    // A reported failure takes precedence over the data: the tenant list that follows must not be
    // read. The decoded reason lands in errorString, and the two blanks after the colon belong to
    // the expected log text.
    QTest::newRow("request failed") << "<RequestFailed>no &amp; tenants</RequestFailed>"
                                       "<TenantList><Tenant><TenantUuid>t1</TenantUuid></Tenant></TenantList>"
                                    << false << "no & tenants"
                                    << ""
                                    << QStringList{line(kTenantsSig,
                                                        QStringLiteral("Tenants request failed:  \"no & tenants\""))};
}

void TestParsersHistory::tenants()
{
    QFETCH(QString, body);
    QFETCH(bool, valid);
    QFETCH(QString, error);
    QFETCH(QString, map);
    QFETCH(QStringList, log);

    LogCapture capture;
    const TenantsRespMsg message = TenantsRespMsg::parseMessage(reply(body));
    QCOMPARE(message.valid, valid);
    QCOMPARE(message.errorString, error);
    QStringList pairs;
    // An entry without a domain shows as "t1=", so a present key with an empty value can be told
    // from a missing key.
    for (auto it = message.tenantMap.cbegin(); it != message.tenantMap.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + it.value();
    QCOMPARE(pairs.join(QLatin1Char(',')), map);
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(), log);
}

// Starts from one document of 29 bytes and derives good and damaged bodies from it. The digest is
// taken over the uncompressed document, so it can be checked only after decoding has succeeded.
void TestParsersHistory::report_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("log");

    const QByteArray document = "<report><row a=\"1\"/></report>";
    const QString data = QString::fromLatin1(Utils::dataToBase64Compressed(document));
    const QString md5 = Utils::md5sum(document);
    const QString emptyMd5 = Utils::md5sum(QByteArray());
    // Cuts off the four length bytes of qCompress(), leaving the bare zlib stream, so that
    // base64OfCompressed() can put another length in front.
    const QByteArray stream = qCompress(document).mid(4);
    const QString undecodable = QStringLiteral("Invalid CCReport: data is not a compressed document");
    const QString mismatch = QStringLiteral("Invalid CCReport: MD5 check failed!");

    QTest::newRow("valid") << reportBody(data, md5) << document << "CC Report msg parsed ok";
    // A line break after the eighth character stands for Base64 wrapped by the sender; the decoder
    // has to skip it and not reject the data.
    QTest::newRow("valid, Base64 wrapped in lines")
        << reportBody(data.left(8) + QStringLiteral("\n") + data.mid(8), md5) << document << "CC Report msg parsed ok";
    // An empty document that was properly encoded is a valid report. It differs from the "no data"
    // row, where the Data element itself has no content and the message is rejected.
    QTest::newRow("empty document") << reportBody(QString::fromLatin1(Utils::dataToBase64Compressed(QByteArray())),
                                                  emptyMd5)
                                    << QByteArray() << "CC Report msg parsed ok";
    // Digests are compared as exact text, so the same value in capital letters is refused, and the
    // decoded document must not be handed out.
    QTest::newRow("digest in upper case") << reportBody(data, md5.toUpper()) << QByteArray() << mismatch;
    QTest::newRow("digest missing") << reportBody(data, QStringLiteral("")) << QByteArray() << mismatch;
    // The digest would not match either, but the log names the missing data. That check comes
    // first.
    QTest::newRow("no data") << reportBody(QStringLiteral(""), md5) << QByteArray() << "parsed an empty CCReport msg";
    QTest::newRow("no element") << "<CDRCallCenterReport/>" << QByteArray() << "parsed an empty CCReport msg";
    // Undecodable data must not pass as an empty report with the digest of nothing.
    QTest::newRow("not Base64, digest of nothing")
        << reportBody(QStringLiteral("!!!"), emptyMd5) << QByteArray() << undecodable;
    // This is correct Base64, but the content was never compressed. Read as a length header, its
    // first four bytes "plai" would claim about 1.9 billion bytes, so the decoder has to refuse it
    // by itself and not rely on the digest.
    QTest::newRow("not compressed, digest of nothing")
        << reportBody(QString::fromLatin1(QByteArray("plain text, no zlib").toBase64()), emptyMd5) << QByteArray()
        << undecodable;
    // The header claims 4294967280 bytes for a 29-byte document. The claim has to be refused as
    // undecodable and must not be used as a buffer size.
    QTest::newRow("huge claimed length") << reportBody(base64OfCompressed(0xFFFFFFF0u, stream), md5) << QByteArray()
                                         << undecodable;
    // The header says 28 while the stream unpacks to 29 bytes. The result must be refused, not cut
    // to the claimed size.
    QTest::newRow("claimed length too short")
        << reportBody(base64OfCompressed(quint32(document.size() - 1), stream), md5) << QByteArray() << undecodable;
    // The header says 30 and the stream yields 29 bytes, which is accepted and gives the exact
    // document. The claimed length is thus an upper limit, not an exact size.
    QTest::newRow("claimed length too long")
        << reportBody(base64OfCompressed(quint32(document.size() + 1), stream), md5) << document
        << "CC Report msg parsed ok";
    QTest::newRow("truncated stream") << reportBody(
        base64OfCompressed(quint32(document.size()), stream.left(stream.size() / 2)),
        md5) << QByteArray() << undecodable;
    // Three decoded bytes are fewer than the four of the length header, so the size check has to
    // come before the header is read.
    QTest::newRow("three bytes") << reportBody(QStringLiteral("AAAA"), emptyMd5) << QByteArray() << undecodable;
}

void TestParsersHistory::report()
{
    QFETCH(QString, body);
    QFETCH(QByteArray, data);
    QFETCH(QString, log);

    LogCapture capture;
    const CCReportRespMsg message = CCReportRespMsg::parseMessage(reply(body));
    // The expected log line also decides whether the row is a valid one, so there is no separate
    // column. A success row must use exactly this text, or the test would expect a rejection.
    const bool valid = log == QLatin1String("CC Report msg parsed ok");
    QCOMPARE(message.valid, valid);
    // On rejection the data must be empty, even where the document had been decoded correctly and
    // only the digest was wrong. The format is likewise set to "xml" for valid reports only.
    QCOMPARE(message.report.data, data);
    QCOMPARE(message.report.format, valid ? QStringLiteral("xml") : QString());
    QCOMPARE(message.errorString, QStringLiteral("Unknown error"));
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    // Exactly one line per reply is expected, so a rejection names a single cause.
    QCOMPARE(capture.lines(), QStringList{line(kReportSig, log)});
}

void TestParsersHistory::reportWriter()
{
    CCReportRespMsg empty;
    // A message without data still writes a filled Data element together with its digest. The
    // parser rejects an empty Data element, so leaving it blank would not describe an empty
    // report.
    QCOMPARE(empty.getXmlBody(),
             QStringLiteral("<CDRCallCenterReport><Data>AAAAAA==</Data>"
                            "<Md5>d41d8cd98f00b204e9800998ecf8427e</Md5></CDRCallCenterReport>"));
    CCReportRespMsg written;
    // 5004 bytes, nearly all alike, so the compressed form is far shorter than the document. The
    // different ending shows that the last bytes come through as well.
    written.report.data = QByteArray(5000, 'x') + "tail";
    const CCReportRespMsg read = CCReportRespMsg::parseMessage(written.toXml(QStringLiteral("5.2")));
    QVERIFY(read.valid);
    QCOMPARE(read.report.data, written.report.data);
}

// The fields column is channel, number, name. In each row marked as old form Number is absent, and
// number and name are taken from CallerID.
void TestParsersHistory::channelStatus_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("oldForm");

    QTest::newRow("current form") << "<ChannelStatus><Channel>SIP/201-0001</Channel><Number>0612</Number>"
                                     "<Name>Rossi &amp; C</Name></ChannelStatus>"
                                  << "SIP/201-0001|0612|Rossi & C" << false;
    // The number is the last line, trimmed and put in lower case, so "0612ABC" becomes "0612abc".
    // The name is the text between the quotes with its case kept, and the separate Name element is
    // not used.
    QTest::newRow("CallerID of three lines") << "<ChannelStatus><Channel>c</Channel><Name>ignored</Name>"
                                                "<CallerID>\n  \"Mario Rossi\" \n 0612ABC </CallerID></ChannelStatus>"
                                             << "c|0612abc|Mario Rossi" << true;
    // With a single line, that line serves for both values: the number is the whole trimmed line
    // in lower case with its quotes, and the name is the quoted part alone.
    QTest::newRow("CallerID of one line") << "<ChannelStatus><CallerID> \"Desk 201\" </CallerID></ChannelStatus>"
                                          << "|\"desk 201\"|Desk 201" << true;
    // With no closing quote the name is everything after the opening one, including the line break
    // and the number line. The number is still the last line.
    QTest::newRow("one quote only") << "<ChannelStatus><CallerID>\"Desk\n201</CallerID></ChannelStatus>"
                                    << "|201|Desk\n201" << true;
    // An empty element takes the old-form path as well and yields three empty strings, but the
    // message remains valid.
    QTest::newRow("nothing") << "<ChannelStatus/>"
                             << "||" << true;
}

void TestParsersHistory::channelStatus()
{
    QFETCH(QString, body);
    QFETCH(QString, fields);
    QFETCH(bool, oldForm);

    LogCapture capture;
    const ChannelStatusRespMsg message = ChannelStatusRespMsg::parseMessage(reply(body));
    const ChannelStatus &s = message.channelStatus;
    QVERIFY(message.valid);
    QCOMPARE(QStringList({s.channel, s.number, s.name}).join(QLatin1Char('|')), fields);
    QCOMPARE(envelopeOf(message), readEnvelope());
    QStringList log;
    // The notice about the old form is logged while the fields are read, so it comes before the
    // success line.
    if (oldForm)
        log << line(kChannelSig, QStringLiteral("Parsing Channel CallerID field (old ZCTIS implementation...)"));
    log << line(kChannelSig, QStringLiteral("ChannelStatus msg parsed ok"));
    QCOMPARE(capture.lines(), log);
}

// The fields column is chat id, chat port, SIP validity flag, protocol, then registrar address and
// port, then proxy address and port.
void TestParsersHistory::ctiConfiguration_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");

    QTest::newRow("full") << "<CtiConfiguration><ChatID>201@chat.example</ChatID><ChatPort>5223</ChatPort>"
                             "<SipProtocol>TLS</SipProtocol><SipRegistrarIp>10.0.0.1</SipRegistrarIp>"
                             "<SipRegistrarPort>5061</SipRegistrarPort><SipProxyIp>10.0.0.2</SipProxyIp>"
                             "<SipProxyPort>5062</SipProxyPort></CtiConfiguration>"
                          << "201@chat.example|5223|1|TLS|10.0.0.1|5061|10.0.0.2|5062";
    // A reply without ports keeps the defaults instead of port 0.
    QTest::newRow("no ports, no transport")
        << "<CtiConfiguration><ChatID>c</ChatID><SipRegistrarIp>r</SipRegistrarIp></CtiConfiguration>"
        << "c|5222|1|UDP|r|5060||5060";
    // 70000 does not fit the 16-bit port; plain truncation would give 70000 - 65536 = 4464. Empty,
    // out-of-range and non-numeric ports all fall back to the defaults, and an empty protocol
    // falls back to UDP.
    QTest::newRow("empty and unusable ports")
        << "<CtiConfiguration><ChatPort/><SipProtocol></SipProtocol><SipRegistrarPort>70000</SipRegistrarPort>"
           "<SipProxyPort>x</SipProxyPort></CtiConfiguration>"
        << "|5222|1|UDP||5060||5060";
    // Even an empty reply marks the SIP settings as valid, so the flag says that a reply was
    // parsed and not that a registrar address is known.
    QTest::newRow("empty reply") << "<CtiConfiguration/>"
                                 << "|5222|1|UDP||5060||5060";
}

void TestParsersHistory::ctiConfiguration()
{
    QFETCH(QString, body);
    QFETCH(QString, fields);

    LogCapture capture;
    const CtiConfigurationRespMsg message = CtiConfigurationRespMsg::parseMessage(reply(body));
    const ChatConfiguration &chat = message.chatConfiguration;
    const SipConfiguration &sip = message.sipConfiguration;
    QVERIFY(message.valid);
    QCOMPARE(QStringList({chat.chatId,
                          QString::number(chat.chatPort),
                          QString::number(sip.isValid),
                          sip.sipProtocol,
                          sip.registrarIp,
                          QString::number(sip.registrarPort),
                          sip.proxyIp,
                          QString::number(sip.proxyPort)})
                 .join(QLatin1Char('|')),
             fields);
    QCOMPARE(envelopeOf(message), readEnvelope());
    QCOMPARE(capture.lines(), QStringList{line(kCtiSig, QStringLiteral("CTI configuration msg parsed ok"))});
}

// Pins the values that objects have before any parsing. The rows for rejected or incomplete
// replies rely on them, so changing a default here changes those expectations too.
void TestParsersHistory::defaults()
{
    const SipConfiguration sip;
    // A fresh configuration is not valid, whereas one filled by the parser is, as the
    // ctiConfiguration rows show.
    QVERIFY(!sip.isValid);
    QCOMPARE(sip.sipProtocol, QStringLiteral("UDP"));
    QCOMPARE(sip.registrarPort, quint16(5060));
    QCOMPARE(sip.proxyPort, quint16(5060));
    QCOMPARE(ChatConfiguration().chatPort, quint16(5222));
    const ServerCommandResponse response;
    QVERIFY(response.success);
    QVERIFY(response.date.isNull());
    QCOMPARE(int(DiagnosticMessage().verbosity), -1);
    // The braces fill the members by position: request id, command, success, exit code, message,
    // date. Inserting or reordering a member would silently shift these values or stop the build.
    const SendCommandRespMsg fromResponse(
        ServerCommandResponse{QStringLiteral("r"), QStringLiteral("c"), false, 3, QStringLiteral("m"), {}});
    QCOMPARE(fromResponse.srvCommandResponse.exitCode, 3);
    // A message built from a response is valid at once, without passing through the parser, and
    // has an apiVersion of its own.
    QVERIFY(fromResponse.valid);
    QCOMPARE(fromResponse.apiVersion, QStringLiteral("4.2"));
}

// getXmlBody() is called while the table is being built, and the rows keep the finished text. The
// message objects can therefore be locals that are gone by the time writers() runs.
void TestParsersHistory::writers_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");

    // success is false, so the writer must put IsFailed 1. The date is written with a blank
    // between day and time, the same form the command parser accepts.
    SendCommandRespMsg command(ServerCommandResponse{QStringLiteral("r1"),
                                                     QStringLiteral("reload"),
                                                     false,
                                                     2,
                                                     QStringLiteral("a<b"),
                                                     QDateTime(QDate(2024, 2, 1), QTime(18, 30, 5))});
    QTest::newRow("command") << command.getXmlBody()
                             << "<CommandResponse><RequestId>r1</RequestId><Date>2024-02-01 18:30:05</Date>"
                                "<Command>reload</Command><IsFailed>1</IsFailed><ExitCode>2</ExitCode>"
                                "<Message>a&lt;b</Message></CommandResponse>";
    DiagnosticRespMsg diagnostic;
    // The expected text asks msgLevelToString() for the level name, so this row checks that the
    // writer uses that function, not how the level is spelled.
    diagnostic.diagnosticMessage.verbosity = LINKORA::MSG_LEVEL_INFO;
    diagnostic.diagnosticMessage.message = QStringLiteral("m");
    // 7 milliseconds must be written with three digits as ".007". The diagnostic parser gives no
    // date when that part is missing.
    diagnostic.diagnosticMessage.date = QDateTime(QDate(2024, 2, 1), QTime(18, 30, 5, 7));
    diagnostic.diagnosticMessage.fields = QStringList{QStringLiteral("f1"), QStringLiteral("f2")};
    // Ids that were never set are written as empty elements and not left out.
    QTest::newRow("diagnostic")
        << diagnostic.getXmlBody()
        << QStringLiteral(
               "<LoggerMessage><TenantUuid></TenantUuid><LinkedId></LinkedId><UniqueId></UniqueId>"
               "<MessageId></MessageId><Verbosity>")
            + LINKORA::msgLevelToString(LINKORA::MSG_LEVEL_INFO)
            + QStringLiteral(
                "</Verbosity><Date>2024-02-01T18:30:05.007</Date><Message>m</Message>"
                "<FieldList><Field>f1</Field><Field>f2</Field></FieldList></LoggerMessage>");
    // Inserted with t2 first, while the expected XML begins with t1: the output follows the order
    // of the keys, so it does not depend on the order of insertion.
    TenantsRespMsg tenants;
    tenants.tenantMap.insert(QStringLiteral("t2"), QStringLiteral("b"));
    tenants.tenantMap.insert(QStringLiteral("t1"), QStringLiteral("a"));
    QTest::newRow("tenants") << tenants.getXmlBody()
                             << "<TenantList><Tenant><TenantUuid>t1</TenantUuid><Domain>a</Domain></Tenant>"
                                "<Tenant><TenantUuid>t2</TenantUuid><Domain>b</Domain></Tenant></TenantList>";
    ChannelStatusRespMsg channel;
    channel.channelStatus = ChannelStatus{QStringLiteral("SIP/1"), QStringLiteral("0612"), QStringLiteral("N")};
    QTest::newRow("channel") << channel.getXmlBody()
                             << "<ChannelStatus><Channel>SIP/1</Channel><Number>0612</Number>"
                                "<Name>N</Name></ChannelStatus>";
    // A message nobody has filled writes its default ports and protocol explicitly and its unset
    // addresses as empty elements.
    QTest::newRow("configuration")
        << CtiConfigurationRespMsg().getXmlBody()
        << "<CtiConfiguration><ChatID></ChatID><ChatPort>5222</ChatPort><SipProtocol>UDP</SipProtocol>"
           "<SipRegistrarIp></SipRegistrarIp><SipRegistrarPort>5060</SipRegistrarPort>"
           "<SipProxyIp></SipProxyIp><SipProxyPort>5060</SipProxyPort></CtiConfiguration>";
}

// Compares whole strings, so a change in element order or an extra blank fails just as a wrong
// value does.
void TestParsersHistory::writers()
{
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(written, expected);
}

// Supplies a main() without a GUI application, so the tests need no display. Because the Q_OBJECT
// class is defined in a .cpp, the generated .moc must be included after it, under the name of this
// source.
QTEST_GUILESS_MAIN(TestParsersHistory)
#include "tst_parsers_history.moc"
