// Every parser against cut-off and damaged messages: no crash, no read out
// of bounds (run under the sanitizers), and a refused message always
// carries an error text.
#include "InboundTestSupport.h"

#include "AuthTokenResMsg.h"
#include "C2CFinishedEventMsg.h"
#include "C2COriginateEventMsg.h"
#include "CCReportRespMsg.h"
#include "CdrRespMsg.h"
#include "ChannelStatusRespMsg.h"
#include "CtiConfigurationRespMsg.h"
#include "DiagnosticRespMsg.h"
#include "InCallServiceStatusEventMsg.h"
#include "LinkoraMetaTypes.h"
#include "MailboxStatusResMsg.h"
#include "QueueEventMsg.h"
#include "QueueMemberAddedEventMsg.h"
#include "QueueMemberPausedEventMsg.h"
#include "QueueMemberRemovedEventMsg.h"
#include "QueueOperatorPeriodicStatsListRespMsg.h"
#include "QueueOperatorPeriodicStatsRespMsg.h"
#include "QueuePeriodicStatsListRespMsg.h"
#include "QueuePeriodicStatsRespMsg.h"
#include "QueueStatsListRespMsg.h"
#include "SendCommandRespMsg.h"
#include "ServiceListResMsg.h"
#include "ServiceStatusRespMsg.h"
#include "TenantsRespMsg.h"
#include "Utils.h"
#include "VoiceMailListResMsg.h"

#include <QtTest/QtTest>

#include <functional>

using namespace InboundTest;

namespace
{

// The only part of a parsed message the checks look at. Copying it out lets message classes with
// different types share one function signature, and so one test table.
struct Outcome {
    bool valid;
    QString errorString;
};

using Parser = std::function<Outcome(const QString &)>;

// Turns a message class into a Parser. Message needs a static parseMessage that takes a QString,
// and readable valid and errorString members; a class without them fails to compile at its table
// row.
template<typename Message>
Parser parserOf()
{
    // Captures nothing, so the test table can copy the function freely. The message itself dies
    // when the call returns; the error text survives as a copy.
    return [](const QString &xml) {
        const Message message = Message::parseMessage(xml);
        return Outcome{message.valid, message.errorString};
    };
}

// Builds the report body at run time, because its payload is compressed and base64 encoded.
QString report()
{
    // The checksum is taken over this plain text, not over the compressed form. Both are derived
    // from the same variable, so the text can be changed without touching anything else.
    const QByteArray document = "<report><row/></report>";
    return QStringLiteral("<CDRCallCenterReport><Data>") + QString::fromLatin1(Utils::dataToBase64Compressed(document))
        + QStringLiteral("</Data><Md5>") + Utils::md5sum(document) + QStringLiteral("</Md5></CDRCallCenterReport>");
}

} // namespace

// Needed for addColumn and QFETCH to carry a Parser. It stands after the closing brace of the
// namespace because the macro specialises a Qt template and must be used at global scope.
Q_DECLARE_METATYPE(Parser)

class TestParsersRobustness : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name and runs a test once per row of the slot with the same
    // name plus "_data". Rename both together, or the test loses its rows and QFETCH fails.
    void damagedInput_data();
    void damagedInput();
    void hostileNesting_data();
    void hostileNesting();
    void metaTypes_data();
    void metaTypes();
};

// One intact body per parser. Each must be accepted as it stands, since damagedInput checks that
// before it does any damage. Values are streamed in column order: parser first, then body.
void TestParsersRobustness::damagedInput_data()
{
    QTest::addColumn<Parser>("parse");
    QTest::addColumn<QString>("body");

    // The &amp; in the caller name makes some of the cuts fall inside an entity, leaving for
    // instance "&am" at the end of the text.
    QTest::newRow("call history")
        << parserOf<CdrRespMsg>()
        << "<CallList><Call><Caller>0611</Caller><CallerName>A &amp; B</CallerName><Called>201</Called>"
           "<CalledName>C</CalledName><Direction>1</Direction><Status>8</Status><Date>2024-02-01</Date>"
           "<Duration>5</Duration><EntryUid>u</EntryUid><CallAttributes>from_ibl</CallAttributes></Call>"
           "</CallList>";
    QTest::newRow("command")
        << parserOf<SendCommandRespMsg>()
        << "<CommandResponse><RequestId>r</RequestId><Date>2024-02-01 10:00:00</Date><Command>c</Command>"
           "<IsFailed>0</IsFailed><ExitCode>0</ExitCode><Message>m</Message></CommandResponse>";
    QTest::newRow("diagnostic")
        << parserOf<DiagnosticRespMsg>()
        << "<LoggerMessage><MessageId>m</MessageId><Verbosity>INFO</Verbosity>"
           "<Date>2024-02-01T10:00:00.000</Date><FieldList><Field>a</Field><Field>b</Field></FieldList>"
           "<Message>text</Message></LoggerMessage>";
    QTest::newRow("tenants")
        << parserOf<TenantsRespMsg>()
        << "<TenantList><Tenant><TenantUuid>t1</TenantUuid><Domain>d</Domain></Tenant></TenantList>";
    QTest::newRow("report") << parserOf<CCReportRespMsg>() << report();
    // The caller value spans three lines: an empty one, the quoted name, then the number.
    QTest::newRow("channel") << parserOf<ChannelStatusRespMsg>()
                             << "<ChannelStatus><Channel>c</Channel><CallerID>\n\"N\"\n201</CallerID></ChannelStatus>";
    QTest::newRow("configuration")
        << parserOf<CtiConfigurationRespMsg>()
        << "<CtiConfiguration><ChatID>c</ChatID><ChatPort>5222</ChatPort><SipProtocol>UDP</SipProtocol>"
           "<SipRegistrarIp>r</SipRegistrarIp><SipRegistrarPort>5060</SipRegistrarPort>"
           "<SipProxyIp>p</SipProxyIp><SipProxyPort>5060</SipProxyPort></CtiConfiguration>";
    QTest::newRow("service status") << parserOf<ServiceStatusRespMsg>()
                                    << "<ServiceStatusList><ServiceStatus><Id>1</Id><Type>ufwd</Type><Value>v</Value>"
                                       "<Status>2</Status></ServiceStatus></ServiceStatusList>";
    QTest::newRow("in-call service")
        << parserOf<InCallServiceStatusEventMsg>()
        << "<InCallServiceStatus><Uid>u</Uid><SipAccount>s</SipAccount><LocalChannel>c</LocalChannel>"
           "<Type>t</Type><Status>1</Status></InCallServiceStatus>";
    QTest::newRow("voicemail") << parserOf<VoiceMailListResMsg>()
                               << "<VoicemailMessageList><VoicemailMessage><ID>1</ID><MsgID>m</MsgID><isNew>1</isNew>"
                                  "<Date>2024-02-01T10:00:00.000+01:00</Date><Duration>3</Duration></VoicemailMessage>"
                                  "</VoicemailMessageList>";
    QTest::newRow("token") << parserOf<AuthTokenResMsg>()
                           << "<AuthToken><Token>t</Token><ValidUntil>2024-02-01 10:00:00</ValidUntil></AuthToken>";
    QTest::newRow("mailbox") << parserOf<MailboxStatusResMsg>()
                             << "<MailboxStatus><Mailbox>m</Mailbox><Waiting>1</Waiting><NewMsgCount>1</NewMsgCount>"
                                "</MailboxStatus>";
    QTest::newRow("service codes") << parserOf<ServiceListResMsg>()
                                   << "<Services><NumberingPlan><echo>1</echo><PickUp>2</PickUp></NumberingPlan>"
                                      "<InCall><atXfer>*4</atXfer></InCall></Services>";
    // StatusAge is the largest signed 64-bit number, so adding to it or scaling it up in that type
    // would overflow. The row still has to be accepted.
    QTest::newRow("queue stats")
        << parserOf<QueueStatsListRespMsg>()
        << "<QueuesStatsList><QueueStatus><ID>q</ID><LongestHoldTime>2024-02-01T10:00:00.000</LongestHoldTime>"
           "<OperatorList><Operator><Member>201</Member><StatusAge>9223372036854775807</StatusAge></Operator>"
           "</OperatorList></QueueStatus></QueuesStatsList>";
    // 1e308 is close to the top of the range of a double and far outside any integer type, so
    // converting it unchecked would be undefined. Losing one character turns it into "1e30",
    // "1308" or "e308", the last being no number at all.
    QTest::newRow("periodic list")
        << parserOf<QueuePeriodicStatsListRespMsg>()
        << "<QueuePeriodicStatsList><Period>TODAY</Period><QueuePeriodicStats><QueueId>q</QueueId>"
           "<ServedAverageWaitingTime>1e308</ServedAverageWaitingTime></QueuePeriodicStats>"
           "</QueuePeriodicStatsList>";
    QTest::newRow("periodic") << parserOf<QueuePeriodicStatsRespMsg>()
                              << "<QueuePeriodicStats><QueueId>q</QueueId><Period>TODAY</Period></QueuePeriodicStats>";
    // A huge negative number, and an "x" that is neither number nor date. Neither may make the
    // parser refuse the undamaged message.
    QTest::newRow("operator list") << parserOf<QueueOperatorPeriodicStatsListRespMsg>()
                                   << "<QueueOperatorPeriodicStatsList><OperatorPeriodicStats><QueueId>q</QueueId>"
                                      "<ConversationTime>-1e300</ConversationTime><LastServedCall>x</LastServedCall>"
                                      "</OperatorPeriodicStats></QueueOperatorPeriodicStatsList>";
    QTest::newRow("operator")
        << parserOf<QueueOperatorPeriodicStatsRespMsg>()
        << "<OperatorPeriodicStats><QueueId>q</QueueId><Operator>201</Operator></OperatorPeriodicStats>";
    // The hold time is the smallest signed 32-bit number, whose negation does not fit in 32 bits.
    QTest::newRow("queue event") << parserOf<QueueEventMsg>()
                                 << "<QueueEvent><Queue>q</Queue><EventType>enter</EventType><Count>1</Count>"
                                    "<MaxHoldTime>-2147483648</MaxHoldTime></QueueEvent>";
    QTest::newRow("member added")
        << parserOf<QueueMemberAddedEventMsg>()
        << "<QueueMemberAdded><Queue>q</Queue><Operator>201</Operator><Membership>static</Membership>"
           "</QueueMemberAdded>";
    QTest::newRow("member removed")
        << parserOf<QueueMemberRemovedEventMsg>()
        << "<QueueMemberRemoved><Queue>q</Queue><Operator>201</Operator></QueueMemberRemoved>";
    QTest::newRow("member paused")
        << parserOf<QueueMemberPausedEventMsg>()
        << "<QueueMemberPause><Queue>q</Queue><Operator>201</Operator><Paused>1</Paused></QueueMemberPause>";
    QTest::newRow("c2c originate")
        << parserOf<C2COriginateEventMsg>()
        << "<C2cOriginate><Uid>u</Uid><Exten>201</Exten><ToNumber>1</ToNumber></C2cOriginate>";
    QTest::newRow("c2c finished") << parserOf<C2CFinishedEventMsg>()
                                  << "<C2cFinished><Uid>u</Uid><Exten>201</Exten></C2cFinished>";
}

// Derives 4 * n + 3 texts from a message of n characters, so 100 characters give 403 parses.
// Longer bodies in the table therefore cost noticeably more time.
void TestParsersRobustness::damagedInput()
{
    QFETCH(Parser, parse);
    QFETCH(QString, body);

    // Has to be a named object: an unnamed temporary would be destroyed at the end of this
    // statement, before the first parse.
    const LogCapture quiet;
    // Damage is applied to the complete reply, so whatever surrounds the body is hit as well.
    const QString whole = reply(body, QStringLiteral("5.6"));
    // Without this check a body that is refused even when intact would pass the test while
    // exercising little more than the refusal path.
    QVERIFY(parse(whole).valid);

    QStringList damaged;
    // Starts at 0, which yields the empty text and, from mid(0), the whole message once more. It
    // stops before size() because the swap below needs a character at this index.
    for (int length = 0; length < whole.size(); ++length) {
        damaged << whole.left(length); // cut off
        damaged << whole.mid(length); // head lost
        QString dropped = whole;
        // remove() edits the string in place, hence the copy; working on whole would shorten it
        // for all later rounds.
        damaged << dropped.remove(length, 1); // one character lost
        QString swapped = whole;
        // A "<" becomes ">" and everything else becomes "<", so the text differs in every round.
        // For example, "<ID>" gives ">ID>" at 0 and "<<D>" at 1.
        swapped[length] = swapped.at(length) == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char('<');
        damaged << swapped;
    }
    // Two surrogates without their partners, which is invalid UTF-16, then three bare "<". The
    // last text holds a reference one past the highest code point, 10FFFF, an entity without a
    // name and a reference without digits.
    damaged << QString(QChar(0xD800)) + whole + QChar(0xDC00) << QString(3, QLatin1Char('<'))
            << QStringLiteral("&#x110000;&;&#;");
    for (const QString &text : damaged) {
        const Outcome outcome = parse(text);
        // Acceptance is no failure here: a letter lost inside a value can leave a perfectly
        // readable message.
        if (!outcome.valid)
            QVERIFY2(!outcome.errorString.isEmpty(), qPrintable(text));
    }
}

// Names are given without angle brackets, which hostileNesting adds. The texts need not form a
// valid message, because the outcome is not checked.
void TestParsersRobustness::hostileNesting_data()
{
    QTest::addColumn<Parser>("parse");
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("entry");

    QTest::newRow("call history") << parserOf<CdrRespMsg>() << "CallList"
                                  << "Call";
    QTest::newRow("tenants") << parserOf<TenantsRespMsg>() << "TenantList"
                             << "Tenant";
    QTest::newRow("diagnostic fields") << parserOf<DiagnosticRespMsg>() << "FieldList"
                                       << "Field";
    QTest::newRow("service status") << parserOf<ServiceStatusRespMsg>() << "ServiceStatusList"
                                    << "ServiceStatus";
    QTest::newRow("voicemail") << parserOf<VoiceMailListResMsg>() << "VoicemailMessageList"
                               << "VoicemailMessage";
    QTest::newRow("queues") << parserOf<QueueStatsListRespMsg>() << "QueuesStatsList"
                            << "QueueStatus";
    // With the brackets added, this outer name becomes "<QueueStatus><ID>q</ID>": a queue that
    // already has its ID when the operators begin.
    QTest::newRow("operators") << parserOf<QueueStatsListRespMsg>() << "QueueStatus><ID>q</ID"
                               << "Operator";
    QTest::newRow("periodic list") << parserOf<QueuePeriodicStatsListRespMsg>() << "QueuePeriodicStatsList"
                                   << "QueuePeriodicStats";
    QTest::newRow("operator list") << parserOf<QueueOperatorPeriodicStatsListRespMsg>()
                                   << "QueueOperatorPeriodicStatsList"
                                   << "OperatorPeriodicStats";
}

// Entries nested in entries of the same name: read as overlapping texts,
// 20,000 levels would take gigabytes; entries never overlap.
void TestParsersRobustness::hostileNesting()
{
    QFETCH(Parser, parse);
    QFETCH(QString, outer);
    QFETCH(QString, entry);

    // With "Call", a level takes 13 characters. Copying the content of every level would add up to
    // 13 * 20000 * 20000 / 2, or 2.6 billion characters, about 5 GB at two bytes each.
    const int depth = 20000;
    // For a depth of 2 this gives "<CallList><Call><Call></Call></Call>": all opening tags first,
    // then all closing ones.
    const QString body = QLatin1Char('<') + outer + QLatin1Char('>')
        + QString(QLatin1Char('<') + entry + QLatin1Char('>')).repeated(depth)
        + QString(QStringLiteral("</") + entry + QLatin1Char('>')).repeated(depth);
    const LogCapture quiet;
    QElapsedTimer timer;
    timer.start();
    // The outcome is dropped on purpose; only time and log output count.
    parse(reply(body));
    // The limit is in milliseconds and includes building the reply. The clock is read again for
    // the message, so the printed figure can be slightly above the one compared.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // A parser that logs once per entry would write thousands of lines here.
    QVERIFY(LogCapture::lines().size() <= 3);
}

// The list is kept by hand: a newly registered type is not tested until its name is added.
// Spelling must match the registered name exactly.
void TestParsersRobustness::metaTypes_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"CdrEntry",
                             "CdrEntryList",
                             "Cdr",
                             "ServerCommandResponse",
                             "DiagnosticMessage",
                             "ChannelStatus",
                             "CallCenterReport",
                             "ChatConfiguration",
                             "SipConfiguration",
                             "ServiceStatus",
                             "ServiceStatusList",
                             "InCallServiceStatus",
                             "VoicemailMessage",
                             "VoicemailMessageList",
                             "MailboxStatus",
                             "ServicesDialCodesMap",
                             "QueueMember",
                             "QueueStats",
                             "QueueStatsList",
                             "QueuePeriodicStats",
                             "QueuePeriodicStatsList",
                             "QueueOperatorPeriodicStats",
                             "QueueOperatorPeriodicStatsList",
                             "QueueEvent"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestParsersRobustness::metaTypes()
{
    QFETCH(QString, name);
    // Runs again for every row, so it must tolerate repeated calls. It has to come before the
    // lookup, which finds a type by name only once it is registered.
    registerLinkoraMetaTypes();
    const int id = QMetaType::type(name.toLatin1());
    QVERIFY2(id != QMetaType::UnknownType, qPrintable(name));
    // A value can be copied through the type system, as a queued signal does.
    void *copy = QMetaType::create(id);
    // create() got no source value, so this is a default-constructed one.
    QVERIFY(copy);
    // The pointer is untyped, so only the type system can run the right destructor and free the
    // memory; it needs the same id as create().
    QMetaType::destroy(id, copy);
}

// Starts a QCoreApplication without GUI, so no display is needed. The include below is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestParsersRobustness)
#include "tst_parsers_robustness.moc"
