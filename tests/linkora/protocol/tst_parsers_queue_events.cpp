/*
 * Feeds literal XML to the parsers of queue events, queue member events and click-to-call events,
 * and checks what their writers produce. Data rows give a body and, where versions matter, an API
 * version; the test wraps the body in a message, calls the static parseMessage() and flattens the
 * result into a |-separated string to compare with the row. A refused message has to leave its
 * fields at the values of a default object. Apart from the hold time test, the parse tests also
 * compare the envelope and the exact log lines, so LogCapture is created before the parser runs.
 * The writer tests start from filled structs, go through getXmlBody() or toXml(), and partly back
 * through the parser.
 */
#include "InboundTestSupport.h"

#include "C2CFinishedEventMsg.h"
#include "C2COriginateEventMsg.h"
#include "QueueEventMsg.h"
#include "QueueMemberAddedEventMsg.h"
#include "QueueMemberPausedEventMsg.h"
#include "QueueMemberRemovedEventMsg.h"

#include <QtTest/QtTest>

using namespace InboundTest;

namespace
{

// Expected start of the first log line of a parse, compared character for character, return type
// and parameter included. Renaming a parser or changing its parameter means changing the text here
// too. The result line that follows in the log carries no signature.
const char kEventSig[] = "static QueueEventMsg QueueEventMsg::parseMessage(const QString &)";
const char kAddedSig[] = "static QueueMemberAddedEventMsg QueueMemberAddedEventMsg::parseMessage(const QString &)";
const char kRemovedSig[] =
    "static QueueMemberRemovedEventMsg QueueMemberRemovedEventMsg::parseMessage(const QString &)";
const char kPausedSig[] = "static QueueMemberPausedEventMsg QueueMemberPausedEventMsg::parseMessage(const QString &)";

// For api "5.7" this gives the signature followed by API version "5.7", quotes included. A null
// api fills in nothing, so the line then ends in an empty pair of quotes.
QString apiLine(const char *signature, const QString &api)
{
    return QLatin1String(signature) + QStringLiteral(" API version \"%1\"").arg(api);
}

// An event as the server sends it; `api` null leaves the API element out.
QString eventText(const QString &body, const QString &api)
{
    // The null test separates QString() from "": an empty but non-null string goes on to reply()
    // as a version. The expression removes such an element anywhere in the text, so a body must
    // not hold an API element of its own.
    if (api.isNull())
        return reply(body).remove(QRegularExpression(QStringLiteral("<API>[^<]*</API>")));
    return reply(body, api);
}

// Order is queueId, operatorNum, operatorName, membership, penalty, so "q1|201||0|3" is operator
// 201 of q1 without a name, membership 0, penalty 3. Values are not escaped, so test data has to
// stay free of the separator.
QString memberSummary(const QueueMember &m)
{
    return QStringList{m.queueId,
                       m.operatorNum,
                       m.operatorName,
                       QString::number(m.membership),
                       QString::number(m.penalty)}
        .join(QLatin1Char('|'));
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data, and QFETCH looks columns up by
// name, so a rename has to be made on both sides. The class has no fields: no state passes from
// one row to the next.
class TestParsersQueueEvents : public QObject
{
    Q_OBJECT

private slots:
    void queueEvent_data();
    void queueEvent();
    void holdTime_data();
    void holdTime();
    void queueEventWriter_data();
    void queueEventWriter();
    void maxHoldTimeReadsBack();

    void memberAdded_data();
    void memberAdded();
    void memberRemovedAndPaused_data();
    void memberRemovedAndPaused();
    void memberWriters();

    void clickToCall_data();
    void clickToCall();
};

// The fields column lists queue, event type, uid, caller id, caller channel, current calls and
// longest hold time. The event type appears as its number, 1 for enter and 2 for leave, and a
// missing time as the word null.
void TestParsersQueueEvents::queueEvent_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields"); // empty: invalid

    // Holds both CurrentCalls 4 and Count 9, so the expected 4 shows which one a 5.7 message is
    // read from. The escaped ampersand and the 250 milliseconds have to survive as well.
    const QString current = QStringLiteral(
        "<QueueEvent><Queue>q&amp;1</Queue><EventType>enter</EventType><Uid>u1</Uid>"
        "<CallerId>0612</CallerId><CallerChannel>SIP/trunk-1</CallerChannel><CurrentCalls>4</CurrentCalls>"
        "<Count>9</Count><LongestHoldTime>2024-02-01T10:00:00.250</LongestHoldTime></QueueEvent>");
    QTest::newRow("current server") << "5.7" << current << "q&1|1|u1|0612|SIP/trunk-1|4|2024-02-01T10:00:00.250";
    // Queue and event type are enough for a valid event; the elements left out give empty strings,
    // 0 calls and a null time.
    QTest::newRow("leave") << "6.0"
                           << "<QueueEvent><Queue>q1</Queue><EventType>leave</EventType></QueueEvent>"
                           << "q1|2||||0|null";
    // The event type is matched with case, unlike the membership text further down, where DYNAMIC
    // is accepted.
    QTest::newRow("event type in capitals") << "5.7"
                                            << "<QueueEvent><Queue>q1</Queue><EventType>Enter</EventType></QueueEvent>"
                                            << "";
    QTest::newRow("empty event type") << "5.7"
                                      << "<QueueEvent><Queue>q1</Queue><EventType/></QueueEvent>"
                                      << "";
    QTest::newRow("no queue") << "5.7"
                              << "<QueueEvent><EventType>enter</EventType></QueueEvent>"
                              << "";
    // Below 5.7 the number of calls comes from Count, here 3.
    QTest::newRow("older server: Count")
        << "5.6"
        << "<QueueEvent><Queue>q1</Queue><EventType>enter</EventType><Uid>u1</Uid><Count>3</Count></QueueEvent>"
        << "q1|1|u1|||3|null";
    // CurrentCalls is read whatever the version and wins over Count: 2, not 3. Count is the
    // fallback for older servers.
    QTest::newRow("older server sending CurrentCalls")
        << "5.6"
        << "<QueueEvent><Queue>q1</Queue><EventType>enter</EventType><CurrentCalls>2</CurrentCalls>"
           "<Count>3</Count></QueueEvent>"
        << "q1|1||||2|null";
    // From 5.7 on neither old element has an effect: Count 3 leaves the calls at 0 and MaxHoldTime
    // 60 leaves the time null.
    QTest::newRow("current server: Count ignored")
        << "5.7"
        << "<QueueEvent><Queue>q1</Queue><EventType>enter</EventType><Count>3</Count>"
           "<MaxHoldTime>60</MaxHoldTime></QueueEvent>"
        << "q1|1||||0|null";
    // Versions compare by number: 5.10 is newer than 5.7.
    QTest::newRow("5.10 is a current server")
        << "5.10"
        << "<QueueEvent><Queue>q1</Queue><EventType>enter</EventType><Count>3</Count></QueueEvent>"
        << "q1|1||||0|null";
    // This has to be a null QString, because eventText() leaves the element out just for null.
    // Without a version the parser falls back to the older rules, so Count is used.
    QTest::newRow("no API element: older server")
        << QString() << "<QueueEvent><Queue>q1</Queue><EventType>enter</EventType><Count>3</Count></QueueEvent>"
        << "q1|1||||3|null";
    // Text that is no number reads as 0 and does not make the event invalid.
    QTest::newRow("count not a number")
        << "5.6"
        << "<QueueEvent><Queue>q1</Queue><EventType>enter</EventType><Count>many</Count></QueueEvent>"
        << "q1|1||||0|null";
}

void TestParsersQueueEvents::queueEvent()
{
    QFETCH(QString, api);
    QFETCH(QString, body);
    QFETCH(QString, fields);

    // The capture must start before parseMessage(), or the version line is missed and the list
    // comparison below fails.
    LogCapture capture;
    const QueueEventMsg message = QueueEventMsg::parseMessage(eventText(body, api));
    const QueueEvent &e = message.queueEvent;
    const bool valid = !fields.isEmpty();
    QCOMPARE(message.valid, valid);
    // The word null keeps a missing time apart from one that merely formats to nothing, and the
    // format with milliseconds exposes a lost fraction.
    const QString longest =
        e.longestHoldTime.isNull() ? QStringLiteral("null") : e.longestHoldTime.toString(Qt::ISODateWithMs);
    // A refused event must not come back half filled. The row with "Enter" does name queue q1, yet
    // the expected summary has an empty queue and event type 0.
    QCOMPARE(QStringList({e.queue,
                          QString::number(e.eventType),
                          e.uid,
                          e.callerId,
                          e.callerChannel,
                          QString::number(e.currentCalls),
                          longest})
                 .join(QLatin1Char('|')),
             valid ? fields : QStringLiteral("|0||||0|null"));
    // The text is the same for accepted and refused events, so it tells nothing about success
    // here; valid does.
    QCOMPARE(message.errorString, QStringLiteral("Unknown error"));
    QCOMPARE(envelopeOf(message), valid ? readEnvelope(api) : untouchedEnvelope());
    // The whole list is compared, so an additional, missing or reordered line fails. The
    // parentheses around the braces are needed because the preprocessor would otherwise split the
    // macro arguments at the comma inside them.
    QCOMPARE(capture.lines(),
             (QStringList{apiLine(kEventSig, api),
                          valid ? QStringLiteral("queueevent msg parsed ok")
                                : QStringLiteral("parsed an invalid queueevent msg")}));
}

// MaxHoldTime is a number of seconds that the parser subtracts from the current time: 120 becomes
// a moment two minutes ago. Rows with isNull set do not use their secondsAgo value.
void TestParsersQueueEvents::holdTime_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("maxHoldTime");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<qint64>("secondsAgo");

    QTest::newRow("two minutes") << "5.6"
                                 << "<MaxHoldTime>120</MaxHoldTime>" << false << qint64(120);
    QTest::newRow("no API element") << QString() << "<MaxHoldTime>120</MaxHoldTime>" << false << qint64(120);
    // A missing element must give a null time and not the present moment, which is what an age of
    // 0 would mean. The same goes for letters in the next row.
    QTest::newRow("absent") << "5.6"
                            << "" << true << qint64(0);
    QTest::newRow("letters") << "5.6"
                             << "<MaxHoldTime>long</MaxHoldTime>" << true << qint64(0);
    // A negative age lies in the future, here about 68 years ahead. The value is the edge case for
    // int arithmetic: its positive counterpart 2147483648 does not fit into an int, so the
    // calculation has to be done in a wider type.
    QTest::newRow("most negative int") << "5.6"
                                       << "<MaxHoldTime>-2147483648</MaxHoldTime>" << false << qint64(-2147483648LL);
    QTest::newRow("largest int") << "5.6"
                                 << "<MaxHoldTime>2147483647</MaxHoldTime>" << false << qint64(2147483647);
    QTest::newRow("current server ignores it") << "5.7"
                                               << "<MaxHoldTime>120</MaxHoldTime>" << true << qint64(0);
}

void TestParsersQueueEvents::holdTime()
{
    QFETCH(QString, api);
    QFETCH(QString, maxHoldTime);
    QFETCH(bool, isNull);
    QFETCH(qint64, secondsAgo);

    const QueueEventMsg message = QueueEventMsg::parseMessage(
        eventText(QStringLiteral("<QueueEvent><Queue>q1</Queue><EventType>enter</EventType>") + maxHoldTime
                      + QStringLiteral("</QueueEvent>"),
                  api));
    QVERIFY(message.valid);
    const QDateTime longest = message.queueEvent.longestHoldTime;
    QCOMPARE(longest.isNull(), isNull);
    // secsTo() is positive when longest lies in the past, so 120 matches two minutes ago and a
    // negative secondsAgo matches a future time. Parser and check read the clock at different
    // moments, hence the allowance of 2 seconds.
    if (!isNull)
        QVERIFY(qAbs(longest.secsTo(QDateTime::currentDateTime()) - secondsAgo) <= 2);
}

// The same event is written for each version. Below 5.7 the uid is left out and Count and
// MaxHoldTime are used; from 5.7 on come Uid, CurrentCalls and LongestHoldTime. The null hold time
// turns into 0 in the old form and into an empty element in the new one.
void TestParsersQueueEvents::queueEventWriter_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("expected");

    QTest::newRow("5.6") << "5.6"
                         << "<QueueEvent><Queue>q1</Queue><EventType>leave</EventType><CallerId>0612</CallerId>"
                            "<CallerChannel>c</CallerChannel><Count>2</Count><MaxHoldTime>0</MaxHoldTime></QueueEvent>";
    QTest::newRow("5.7") << "5.7"
                         << "<QueueEvent><Queue>q1</Queue><EventType>leave</EventType><Uid>u1</Uid>"
                            "<CallerId>0612</CallerId><CallerChannel>c</CallerChannel><CurrentCalls>2</CurrentCalls>"
                            "<LongestHoldTime></LongestHoldTime></QueueEvent>";
    // Has to match the 5.7 form. Compared as decimals, 5.10 would be 5.1 and the writer would
    // choose the old elements.
    QTest::newRow("5.10") << "5.10"
                          << "<QueueEvent><Queue>q1</Queue><EventType>leave</EventType><Uid>u1</Uid>"
                             "<CallerId>0612</CallerId><CallerChannel>c</CallerChannel><CurrentCalls>2</CurrentCalls>"
                             "<LongestHoldTime></LongestHoldTime></QueueEvent>";
}

void TestParsersQueueEvents::queueEventWriter()
{
    QFETCH(QString, api);
    QFETCH(QString, expected);

    // Values go by position: queue, event type, uid, caller id, caller channel, calls, hold time.
    // Several neighbours are strings, so a swap would compile and show up only in the expected
    // XML.
    QueueEventMsg written(QueueEvent{QStringLiteral("q1"),
                                     QueueEvent::Leave,
                                     QStringLiteral("u1"),
                                     QStringLiteral("0612"),
                                     QStringLiteral("c"),
                                     2,
                                     QDateTime()});
    QVERIFY(written.valid);
    // getXmlBody() takes no version argument and goes by apiVersion, so this assignment has to
    // come first. toXml() is given the version directly.
    written.apiVersion = api;
    QCOMPARE(written.getXmlBody(), expected);

    // An event type the writer has no text for is refused when read back.
    written.queueEvent.eventType = QueueEvent::None;
    // The writer itself does not refuse such an event; it leaves the element empty, and that is
    // where the parser stops.
    QVERIFY(written.getXmlBody().contains(QStringLiteral("<EventType></EventType>")));
    QVERIFY(!QueueEventMsg::parseMessage(written.toXml(api)).valid);
}

// The 5.6 form stores an age in seconds and the 5.7 form the time itself, so one event is sent
// through both and compared with different precision.
void TestParsersQueueEvents::maxHoldTimeReadsBack()
{
    QueueEvent e;
    e.queue = QStringLiteral("q1");
    e.eventType = QueueEvent::Enter;
    e.longestHoldTime = QDateTime::currentDateTime().addSecs(-90);
    QueueEventMsg written(e);
    // The age is worked out from the clock at the time of writing, so the exact 90 expected below
    // depends on writing right after the event was set up.
    const QString xml = written.toXml(QStringLiteral("5.6"));
    QVERIFY2(xml.contains(QStringLiteral("<MaxHoldTime>90</MaxHoldTime>")), qPrintable(xml));
    const QueueEventMsg read = QueueEventMsg::parseMessage(xml);
    QVERIFY(read.valid);
    // Whole seconds lose the fraction, and the reader subtracts from a slightly later clock, so
    // the result may be off by up to one second.
    QVERIFY(qAbs(read.queueEvent.longestHoldTime.msecsTo(e.longestHoldTime)) <= 1000);

    // The same object is written again, and the version passed to toXml() picks the other form.
    // This one carries the time with milliseconds, so no tolerance is needed.
    const QueueEventMsg current = QueueEventMsg::parseMessage(written.toXml(QStringLiteral("5.7")));
    QCOMPARE(current.queueEvent.longestHoldTime.toString(Qt::ISODateWithMs),
             e.longestHoldTime.toString(Qt::ISODateWithMs));
}

void TestParsersQueueEvents::memberAdded_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("member"); // empty: invalid

    // Static reads as membership 0 and dynamic as 1. Operator fills operatorNum; the body has no
    // element for the name, so the third field stays empty.
    QTest::newRow("static") << "<Queue>q1</Queue><Operator>201</Operator><Membership>static</Membership>"
                               "<Penalty>3</Penalty>"
                            << "q1|201||0|3";
    // Case does not matter for the membership, and a missing penalty is 0.
    QTest::newRow("dynamic in capitals") << "<Queue>q1</Queue><Operator>201</Operator><Membership>DYNAMIC</Membership>"
                                         << "q1|201||1|0";
    // Membership is required in this event: an empty or unknown text refuses the message, just as
    // a missing queue or operator does.
    QTest::newRow("empty membership") << "<Queue>q1</Queue><Operator>201</Operator><Membership></Membership>"
                                      << "";
    QTest::newRow("other membership") << "<Queue>q1</Queue><Operator>201</Operator><Membership>temp</Membership>"
                                      << "";
    QTest::newRow("no operator") << "<Queue>q1</Queue><Membership>static</Membership>"
                                 << "";
    QTest::newRow("no queue") << "<Operator>201</Operator><Membership>static</Membership>"
                              << "";
}

void TestParsersQueueEvents::memberAdded()
{
    QFETCH(QString, body);
    QFETCH(QString, member);

    LogCapture capture;
    // reply() without a second argument produces a message of version 5.2, which the expected log
    // line relies on.
    const QueueMemberAddedEventMsg message = QueueMemberAddedEventMsg::parseMessage(
        reply(QStringLiteral("<QueueMemberAdded>") + body + QStringLiteral("</QueueMemberAdded>")));
    const bool valid = !member.isEmpty();
    QCOMPARE(message.valid, valid);
    // The comparison with a fresh QueueMember catches partial results: the row without an operator
    // must not leave q1 in the queue field.
    QCOMPARE(memberSummary(message.queueMember), valid ? member : memberSummary(QueueMember()));
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(),
             (QStringList{apiLine(kAddedSig, QStringLiteral("5.2")),
                          valid ? QStringLiteral("queuememberadded msg parsed ok")
                                : QStringLiteral("parsed an invalid queuememberadded msg")}));
}

// One body serves both the removed and the paused event; the paused column concerns the second of
// them.
void TestParsersQueueEvents::memberRemovedAndPaused_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("paused");

    QTest::newRow("paused 1") << "<Queue>q1</Queue><Operator>201</Operator><Paused>1</Paused>"
                                 "<Membership>dynamic</Membership><Penalty>4</Penalty>"
                              << true << true;
    // Of the texts tried, 1 alone counts as paused. The words and numbers in this row and the next
    // read as not paused and keep the event valid.
    QTest::newRow("paused true") << "<Queue>q1</Queue><Operator>201</Operator><Paused>true</Paused>" << true << false;
    QTest::newRow("paused 2") << "<Queue>q1</Queue><Operator>201</Operator><Paused>2</Paused>" << true << false;
    QTest::newRow("no operator") << "<Queue>q1</Queue><Paused>1</Paused>" << false << false;
    QTest::newRow("no queue") << "<Operator>201</Operator>" << false << false;
}

void TestParsersQueueEvents::memberRemovedAndPaused()
{
    QFETCH(QString, body);
    QFETCH(bool, valid);
    QFETCH(bool, paused);

    // Neither event carries membership or penalty, whatever the text holds.
    const QString member = valid ? QStringLiteral("q1|201||-1|0") : memberSummary(QueueMember());
    {
        // The block ends this capture before the next begins, so each list holds the lines of a
        // single parser.
        LogCapture capture;
        const QueueMemberRemovedEventMsg removed = QueueMemberRemovedEventMsg::parseMessage(
            reply(QStringLiteral("<QueueMemberRemoved>") + body + QStringLiteral("</QueueMemberRemoved>")));
        QCOMPARE(removed.valid, valid);
        QCOMPARE(memberSummary(removed.queueMember), member);
        QCOMPARE(envelopeOf(removed), valid ? readEnvelope() : untouchedEnvelope());
        QCOMPARE(capture.lines(),
                 (QStringList{apiLine(kRemovedSig, QStringLiteral("5.2")),
                              valid ? QStringLiteral("queuememberremoved msg parsed ok")
                                    : QStringLiteral("parsed an invalid queuememberremoved msg")}));
    }
    LogCapture capture;
    // The element is spelled QueueMemberPause, without the d of the class name and the log text.
    // The writer uses the same spelling.
    const QueueMemberPausedEventMsg pausedMsg = QueueMemberPausedEventMsg::parseMessage(
        reply(QStringLiteral("<QueueMemberPause>") + body + QStringLiteral("</QueueMemberPause>")));
    QCOMPARE(pausedMsg.valid, valid);
    QCOMPARE(memberSummary(pausedMsg.queueMember), member);
    // The row without an operator sends Paused 1 but expects false: a refused event does not pass
    // the flag on.
    QCOMPARE(pausedMsg.paused, paused);
    QCOMPARE(envelopeOf(pausedMsg), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(),
             (QStringList{apiLine(kPausedSig, QStringLiteral("5.2")),
                          valid ? QStringLiteral("queuememberpaused msg parsed ok")
                                : QStringLiteral("parsed an invalid queuememberpaused msg")}));
}

void TestParsersQueueEvents::memberWriters()
{
    QueueMemberAddedEventMsg added;
    // The order here is operator number, name, queue, membership, penalty. It differs from
    // memberSummary(), which begins with the queue.
    added.queueMember = QueueMember{QStringLiteral("201"),
                                    QStringLiteral("Rossi"),
                                    QStringLiteral("q1"),
                                    LINKORA::MEMBERSHIP_DYNAMIC,
                                    2};
    QCOMPARE(added.getXmlBody(),
             QStringLiteral("<QueueMemberAdded><Queue>q1</Queue><Operator>201</Operator>"
                            "<Membership>dynamic</Membership><Penalty>2</Penalty>"
                            "</QueueMemberAdded>"));
    // The writer leaves the operator name out, so it comes back empty while the other four fields
    // survive.
    QCOMPARE(memberSummary(QueueMemberAddedEventMsg::parseMessage(added.toXml(QStringLiteral("5.2"))).queueMember),
             QStringLiteral("q1|201||1|2"));
    // No text exists for this membership: the writer leaves the element empty and the parser
    // refuses the result.
    added.queueMember.membership = LINKORA::MEMBERSHIP_NONE;
    QVERIFY(added.getXmlBody().contains(QStringLiteral("<Membership></Membership>")));
    QVERIFY(!QueueMemberAddedEventMsg::parseMessage(added.toXml(QStringLiteral("5.2"))).valid);

    QueueMemberRemovedEventMsg removed;
    // Reuses the member whose membership was just cleared. That does no harm, because the removed
    // and paused writers put out neither membership nor penalty.
    removed.queueMember = added.queueMember;
    QCOMPARE(removed.getXmlBody(),
             QStringLiteral("<QueueMemberRemoved><Queue>q1</Queue><Operator>201</Operator></QueueMemberRemoved>"));
    QueueMemberPausedEventMsg paused;
    paused.queueMember = added.queueMember;
    paused.paused = true;
    QCOMPARE(paused.getXmlBody(),
             QStringLiteral("<QueueMemberPause><Queue>q1</Queue><Operator>201</Operator>"
                            "<Paused>1</Paused></QueueMemberPause>"));
}

// The originate column joins uid, exten, c2cChannel, toNumber and type; the finished column has
// the first three. The uid decides validity: alone it is enough, and without it the other fields
// do not help.
void TestParsersQueueEvents::clickToCall_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("originate"); // empty: invalid
    QTest::addColumn<QString>("finished");

    QTest::newRow("all fields")
        << "<Uid>c2c-1</Uid><Exten>201</Exten><C2cChannel>SIP/201-9</C2cChannel><ToNumber>0612&amp;</ToNumber>"
           "<Type>mobile</Type>"
        << "c2c-1|201|SIP/201-9|0612&|mobile"
        << "c2c-1|201|SIP/201-9";
    QTest::newRow("only uid") << "<Uid>c2c-1</Uid>"
                              << "c2c-1||||"
                              << "c2c-1||";
    QTest::newRow("everything but uid")
        << "<Exten>201</Exten><C2cChannel>SIP/201-9</C2cChannel><ToNumber>0612</ToNumber><Type>t</Type>"
        << ""
        << "";
}

void TestParsersQueueEvents::clickToCall()
{
    QFETCH(QString, body);
    QFETCH(QString, originate);
    QFETCH(QString, finished);
    const bool valid = !originate.isEmpty();

    // One capture spans both parses, so the list at the end has two lines in the order of the
    // calls. Unlike the queue events, these parsers are expected to log no version line.
    LogCapture capture;
    const C2COriginateEventMsg start = C2COriginateEventMsg::parseMessage(
        reply(QStringLiteral("<C2cOriginate>") + body + QStringLiteral("</C2cOriginate>")));
    QCOMPARE(start.valid, valid);
    QCOMPARE(QStringList({start.uid, start.exten, start.c2cChannel, start.toNumber, start.type}).join(QLatin1Char('|')),
             valid ? originate : QStringLiteral("||||"));
    QCOMPARE(envelopeOf(start), valid ? readEnvelope() : untouchedEnvelope());

    const C2CFinishedEventMsg end = C2CFinishedEventMsg::parseMessage(
        reply(QStringLiteral("<C2cFinished>") + body + QStringLiteral("</C2cFinished>")));
    QCOMPARE(end.valid, valid);
    QCOMPARE(QStringList({end.uid, end.exten, end.c2cChannel}).join(QLatin1Char('|')),
             valid ? finished : QStringLiteral("||"));
    QCOMPARE(envelopeOf(end), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(),
             valid ? (QStringList{QStringLiteral("c2c originate msg parsed ok"),
                                  QStringLiteral("c2c finished msg parsed ok")})
                   : (QStringList{QStringLiteral("parsed an invalid c2c originate msg"),
                                  QStringLiteral("parsed an invalid c2c finished msg")}));

    // Refused rows are written too: their empty fields give empty elements such as <Uid></Uid>,
    // whatever valid says.
    C2COriginateEventMsg written = start;
    // The parsed number holds a plain ampersand, "0612&", and the writer has to escape it again,
    // hence toHtmlEscaped(). The other fields have no special characters in the rows.
    QCOMPARE(written.getXmlBody(),
             QStringLiteral("<C2cOriginate><Uid>") + start.uid + QStringLiteral("</Uid><Exten>") + start.exten
                 + QStringLiteral("</Exten><C2cChannel>") + start.c2cChannel + QStringLiteral("</C2cChannel><ToNumber>")
                 + start.toNumber.toHtmlEscaped() + QStringLiteral("</ToNumber><Type>") + start.type
                 + QStringLiteral("</Type></C2cOriginate>"));
    C2CFinishedEventMsg writtenEnd = end;
    QCOMPARE(writtenEnd.getXmlBody(),
             QStringLiteral("<C2cFinished><Uid>") + end.uid + QStringLiteral("</Uid><Exten>") + end.exten
                 + QStringLiteral("</Exten><C2cChannel>") + end.c2cChannel
                 + QStringLiteral("</C2cChannel></C2cFinished>"));
}

// Supplies a main() with a QCoreApplication, so the test runs without a display. The moc include
// is needed because the Q_OBJECT class is defined in a source file, and it has to come after that
// class.
QTEST_GUILESS_MAIN(TestParsersQueueEvents)
#include "tst_parsers_queue_events.moc"
