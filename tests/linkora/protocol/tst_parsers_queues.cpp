/*
 * Checks the parsers and writers of queue statistics responses: the live status of queues with
 * their operators, and periodic figures for queues and for operators, as single entries and as
 * lists. Small XML helpers build the input, the parser's result is flattened by a summary helper,
 * and the text is compared with a literal or with the summary of a default object. The rows settle
 * which faulty entries are dropped with a log line and which make the response invalid; this
 * differs between the response types. Further tests write filled structs and read them back, with
 * a tolerance where an age is measured against the clock. One shared test covers the failure
 * answer for the five parsers.
 */
#include "InboundTestSupport.h"

#include "QueueOperatorPeriodicStatsListRespMsg.h"
#include "QueueOperatorPeriodicStatsRespMsg.h"
#include "QueuePeriodicStatsListRespMsg.h"
#include "QueuePeriodicStatsRespMsg.h"
#include "QueueStatsListRespMsg.h"
#include "SimpleXmlParser.h"

#include <QtTest/QtTest>

#include <limits>

using namespace InboundTest;

namespace
{

// Each log line expected from these parsers begins with such a signature, the result line
// included. It is compared literally, so a changed name, return type or parameter has to be
// repeated here.
const char kStatsSig[] = "static QueueStatsListRespMsg QueueStatsListRespMsg::parseMessage(const QString &)";
const char kPeriodicListSig[] =
    "static QueuePeriodicStatsListRespMsg "
    "QueuePeriodicStatsListRespMsg::parseMessage(const QString &)";
const char kPeriodicSig[] = "static QueuePeriodicStatsRespMsg QueuePeriodicStatsRespMsg::parseMessage(const QString &)";
const char kOperatorListSig[] =
    "static QueueOperatorPeriodicStatsListRespMsg "
    "QueueOperatorPeriodicStatsListRespMsg::parseMessage(const QString &)";
const char kOperatorSig[] =
    "static QueueOperatorPeriodicStatsRespMsg "
    "QueueOperatorPeriodicStatsRespMsg::parseMessage(const QString &)";

QString line(const char *signature, const QString &text)
{
    return QLatin1String(signature) + QLatin1Char(' ') + text;
}

// For a time with a fixed offset the text ends in that offset, such as +01:00, while local time
// has no suffix. The summaries therefore also show which kind of time a parser produced.
QString dateText(const QDateTime &date)
{
    return date.isNull() ? QStringLiteral("null") : date.toString(Qt::ISODateWithMs);
}

// Order is number, name, queue, membership, penalty, last served call, last pause change, paused.
// The flag appears as 0 or 1.
QString operatorSummary(const QueueOperatorStats &op)
{
    return QStringList{op.operatorNum,
                       op.operatorName,
                       op.queueId,
                       QString::number(op.membership),
                       QString::number(op.penalty),
                       dateText(op.lastServedCall),
                       dateText(op.lastPauseChange),
                       QString::number(op.paused)}
        .join(QLatin1Char('|'));
}

// Operators follow their queue in square brackets, separated by semicolons, and queues are
// separated by line breaks. A queue without operators ends in [], and an empty list gives an empty
// string.
QString queuesSummary(const QueueStatsList &list)
{
    QStringList rows;
    for (const QueueStats &q : list) {
        QStringList ops;
        for (const QueueOperatorStats &op : q.operatorList)
            ops << operatorSummary(op);
        rows << QStringList{q.id, q.name, QString::number(q.currentCalls), dateText(q.longestHoldTime)}.join(
                    QLatin1Char('|'))
                + QStringLiteral(" [") + ops.join(QStringLiteral("; ")) + QLatin1Char(']');
    }
    return rows.join(QLatin1Char('\n'));
}

// QString::number() prints a double with six significant digits, so averages that differ further
// down look equal here. periodicReadsBack() compares the numbers themselves for that reason.
QString periodicSummary(const QueuePeriodicStats &s)
{
    return QStringList{s.queueId,
                       QString::number(s.period),
                       dateText(s.startDate),
                       dateText(s.endDate),
                       QString::number(s.servedCalls),
                       QString::number(s.servedAverageWaitingTime),
                       QString::number(s.servedAverageConversationTime),
                       QString::number(s.missedCalls),
                       QString::number(s.missedAverageWaitingTime)}
        .join(QLatin1Char('|'));
}

// Membership and penalty come before the period, so "-1|0|1" in the middle of a row means
// membership -1, penalty 0, period 1.
QString operatorPeriodicSummary(const QueueOperatorPeriodicStats &s)
{
    return QStringList{s.queueId,
                       s.operatorNum,
                       s.operatorName,
                       QString::number(s.membership),
                       QString::number(s.penalty),
                       QString::number(s.period),
                       dateText(s.startDate),
                       dateText(s.endDate),
                       QString::number(s.servedCalls),
                       QString::number(s.conversationTime),
                       dateText(s.lastServedCall)}
        .join(QLatin1Char('|'));
}

QString operatorXml(const QString &children)
{
    return QStringLiteral("<Operator>") + children + QStringLiteral("</Operator>");
}

// Name, calls and hold time are fixed, so a queue built here shows up in the summaries as its id
// followed by "Sales & Co|3|" and the same time. An empty id still writes the ID element, just
// without text.
QString queueXml(const QString &id, const QString &operators)
{
    return QStringLiteral("<QueueStatus><ID>") + id
        + QStringLiteral(
               "</ID><Name>Sales &amp; Co</Name><CurrentCalls>3</CurrentCalls>"
               "<LongestHoldTime>2024-02-01T10:00:00.250</LongestHoldTime><OperatorList>")
        + operators + QStringLiteral("</OperatorList></QueueStatus>");
}

} // namespace

// The _data slots are matched to their tests by name, as Qt Test requires. Writer and parser tests
// for one response type stand next to each other, and the class keeps no state between them.
class TestParsersQueues : public QObject
{
    Q_OBJECT

private slots:
    void queueStats_data();
    void queueStats();
    void statusAge_data();
    void statusAge();
    void queueStatsWriterGates_data();
    void queueStatsWriterGates();
    void statusAgeReadsBack();

    void periodicList_data();
    void periodicList();
    void periodic_data();
    void periodic();
    void periodicReadsBack();

    void operatorList_data();
    void operatorList();
    void operatorSingle_data();
    void operatorSingle();
    void operatorReadsBack();

    void requestFailed_data();
    void requestFailed();
    void defaults();
};

// The log column is the complete expected output in order: lines about dropped entries come first,
// the verdict on the list last.
void TestParsersQueues::queueStats_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("queues");
    QTest::addColumn<QStringList>("log");

    const QString ok = line(kStatsSig, QStringLiteral("QueueStatsList msg parsed ok"));
    const QString badQueue = line(kStatsSig, QStringLiteral("parsed an invalid QueueStats msg"));
    const QString badOperator = line(kStatsSig, QStringLiteral("parsed an invalid QueueOperatorStats msg"));
    const QString empty = line(kStatsSig, QStringLiteral("parsed an empty QueueStatsList msg"));
    const QString hold = QStringLiteral("2024-02-01T10:00:00.250");

    // Operator 201 sends old and new elements: LastServedCall wins over LastCall, and
    // LastPauseChange over StatusAge. Operator 202 has LastCall alone, which is then used; its
    // DynamicMember 2 and Paused "true" both read as 0, since 1 is the value that counts. For 203
    // the date with a T and milliseconds is not accepted in LastServedCall, which expects a space
    // and whole seconds, so the time is null. The third field stays empty: an operator is not
    // given the id of the queue around it.
    QTest::newRow("operators") << QStringLiteral("<QueuesStatsList>")
            + queueXml(QStringLiteral("q1"),
                       operatorXml(
                           QStringLiteral("<Member>201</Member><DynamicMember>1</DynamicMember><Penalty>2</Penalty>"
                                          "<LastServedCall>2024-02-01 09:00:00</LastServedCall>"
                                          "<LastCall>2024-01-01 09:00:00</LastCall>"
                                          "<LastPauseChange>2024-02-01 08:30:00</LastPauseChange>"
                                          "<StatusAge>5000</StatusAge><Paused>1</Paused>"))
                           + operatorXml(
                               QStringLiteral("<Member>202</Member><DynamicMember>2</DynamicMember>"
                                              "<LastCall>2024-01-01 09:00:00</LastCall><Paused>true</Paused>"))
                           + operatorXml(QStringLiteral("<Member>203</Member>"
                                                        "<LastServedCall>2024-02-01T09:00:00.000</LastServedCall>")))
            + QStringLiteral("</QueuesStatsList>")
                               << true
                               << QStringLiteral("q1|Sales & Co|3|") + hold
            + QStringLiteral(" [201|||1|2|2024-02-01T09:00:00.000|2024-02-01T08:30:00.000|1; "
                             "202|||0|0|2024-01-01T09:00:00.000|null|0; 203|||0|0|null|null|0]")
                               << QStringList{ok};
    // An operator without a number costs just that operator. The queue keeps 201, the second queue
    // is read as usual, and the message stays valid with one extra log line.
    QTest::newRow("operator without member dropped") << QStringLiteral("<QueuesStatsList>")
            + queueXml(QStringLiteral("q1"),
                       operatorXml(QStringLiteral("<Penalty>1</Penalty>"))
                           + operatorXml(QStringLiteral("<Member>201</Member>")))
            + queueXml(QStringLiteral("q2"), QStringLiteral("")) + QStringLiteral("</QueuesStatsList>")
                                                     << true
                                                     << QStringLiteral("q1|Sales & Co|3|") + hold
            + QStringLiteral(" [201|||0|0|null|null|0]\nq2|Sales & Co|3|") + hold + QStringLiteral(" []")
                                                     << QStringList{badOperator, ok};
    // The operator in the first queue has no number and would log a line of its own. The log
    // column does not have that line, which shows that a queue without an id is given up before
    // its operators are looked at.
    QTest::newRow("queue without id: operators not read")
        << QStringLiteral("<QueuesStatsList>")
            + queueXml(QStringLiteral(""), operatorXml(QStringLiteral("<Penalty>1</Penalty>")))
            + queueXml(QStringLiteral("q2"), QStringLiteral("")) + QStringLiteral("</QueuesStatsList>")
        << true << QStringLiteral("q2|Sales & Co|3|") + hold + QStringLiteral(" []") << QStringList{badQueue, ok};
    // Once the last queue is dropped the list counts as empty, and an empty list makes this
    // response invalid. The log then has one line for the queue and one for the list.
    QTest::newRow("only queue without id: invalid") << QStringLiteral("<QueuesStatsList>")
            + queueXml(QStringLiteral(""), QStringLiteral("")) + QStringLiteral("</QueuesStatsList>")
                                                    << false << "" << QStringList{badQueue, empty};
    QTest::newRow("empty list: invalid") << "<QueuesStatsList/>" << false << "" << QStringList{empty};
    // The operator stands directly in the queue, without an OperatorList around it, and is still
    // found. Letters in number fields read as 0, and an empty hold time is null.
    QTest::newRow("no hold time, letters for numbers")
        << "<QueuesStatsList><QueueStatus><ID>q1</ID><CurrentCalls>lots</CurrentCalls>"
           "<LongestHoldTime></LongestHoldTime>"
           "<Operator><Member>201</Member><Penalty>x</Penalty></Operator></QueueStatus></QueuesStatsList>"
        << true << "q1||0|null [201|||0|0|null|null|0]" << QStringList{ok};
}

// A list that lost some entries is still a valid message, so the row states validity separately
// instead of deriving it from the summary.
void TestParsersQueues::queueStats()
{
    QFETCH(QString, body);
    QFETCH(bool, valid);
    QFETCH(QString, queues);
    QFETCH(QStringList, log);

    LogCapture capture;
    const QueueStatsListRespMsg message = QueueStatsListRespMsg::parseMessage(reply(body));
    QCOMPARE(message.valid, valid);
    QCOMPARE(queuesSummary(message.queueStatsList), queues);
    // The default text stays in place both for good lists and for empty ones; an answer with
    // RequestFailed replaces it, see requestFailed().
    QCOMPARE(message.errorString, QStringLiteral("Unknown error"));
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(), log);
}

// StatusAge is the number of milliseconds since the last pause change, and the parser subtracts it
// from the current time: 5000 becomes a moment five seconds ago.
void TestParsersQueues::statusAge_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<qint64>("expectedAge");

    QTest::newRow("five seconds") << "5000" << false << qint64(5000);
    // Text that is no number counts as age 0 and so gives the present moment. An empty element,
    // two rows further down, gives a null time instead.
    QTest::newRow("not a number") << "soon" << false << qint64(0);
    QTest::newRow("in the future") << "-2000" << false << qint64(-2000);
    QTest::newRow("empty") << "" << true << qint64(0);
    // Ages that overflow must not crash or wrap around.
    QTest::newRow("most negative") << QString::number(std::numeric_limits<qint64>::min()) << true << qint64(0);
    // This text does not fit into 64 bits, so the conversion fails and yields 0, meaning now. The
    // row above does convert, but the smallest qint64 has no positive counterpart; subtracting it
    // would overflow, and a null time is expected there.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << qint64(0);
}

void TestParsersQueues::statusAge()
{
    QFETCH(QString, age);
    QFETCH(bool, isNull);
    QFETCH(qint64, expectedAge);

    const QString body = QStringLiteral("<QueuesStatsList>")
        + queueXml(QStringLiteral("q1"),
                   operatorXml(QStringLiteral("<Member>201</Member><StatusAge>") + age
                               + QStringLiteral("</StatusAge>")))
        + QStringLiteral("</QueuesStatsList>");
    const QueueStatsListRespMsg message = QueueStatsListRespMsg::parseMessage(reply(body));
    QVERIFY(message.valid);
    // value(0) returns a default object when the list is empty, so a missing queue or operator
    // ends in a failed check instead of an assertion on the index.
    const QDateTime change = message.queueStatsList.value(0).operatorList.value(0).lastPauseChange;
    if (isNull) {
        QVERIFY(change.isNull());
        return;
    }
    QVERIFY(change.isValid());
    // The age is relative to this machine's clock, and the result is expected as local time, in
    // line with the other times of an operator.
    QCOMPARE(change.timeSpec(), Qt::LocalTime);
    // msecsTo() is positive for a time in the past, so age 5000 compares with about 5000 and -2000
    // with a moment two seconds ahead. The margin covers the time between parsing and this line.
    QVERIFY(qAbs(change.msecsTo(QDateTime::currentDateTime()) - expectedAge) < 2000);
}

// Two element names change independently. The rows put the step from StatusAge to LastPauseChange
// above 4.6 and at most at 4.9, and the step from LastCall to LastServedCall above 4.10 and at
// most at 5.0.
void TestParsersQueues::queueStatsWriterGates_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("lastCall");
    QTest::addColumn<QString>("pause");

    QTest::newRow("4.6") << "4.6"
                         << "LastCall"
                         << "StatusAge";
    QTest::newRow("4.9") << "4.9"
                         << "LastCall"
                         << "LastPauseChange";
    // Read as a decimal, 4.10 would be 4.1, less than 4.6, and the writer would fall back to
    // StatusAge.
    QTest::newRow("4.10 counts as newer than 4.7") << "4.10"
                                                   << "LastCall"
                                                   << "LastPauseChange";
    QTest::newRow("5.0") << "5.0"
                         << "LastServedCall"
                         << "LastPauseChange";
    // A version without a minor part has to behave like 5.0.
    QTest::newRow("5") << "5"
                       << "LastServedCall"
                       << "LastPauseChange";
    // Without a version the writer chooses the oldest form for both elements.
    QTest::newRow("no version") << ""
                                << "LastCall"
                                << "StatusAge";
}

void TestParsersQueues::queueStatsWriterGates()
{
    QFETCH(QString, api);
    QFETCH(QString, lastCall);
    QFETCH(QString, pause);

    QueueStatsListRespMsg written;
    QueueStats queue;
    queue.id = QStringLiteral("q1");
    queue.name = QStringLiteral("Sales");
    queue.currentCalls = 2;
    // The hold time is written with milliseconds, the two operator times in whole seconds. That is
    // why this value has 250 ms and the operator times below have none to lose.
    queue.longestHoldTime = QDateTime(QDate(2024, 2, 1), QTime(10, 0, 0, 250));
    QueueOperatorStats op;
    op.operatorNum = QStringLiteral("201");
    op.membership = LINKORA::MEMBERSHIP_DYNAMIC;
    op.penalty = 1;
    op.lastServedCall = QDateTime(QDate(2024, 2, 1), QTime(9, 0));
    op.lastPauseChange = QDateTime(QDate(2024, 2, 1), QTime(8, 30));
    op.paused = true;
    queue.operatorList << op;
    written.queueStatsList << queue;
    // Has to be set before getXmlBody(), which picks the element names by it.
    written.apiVersion = api;

    QString body = written.getXmlBody();
    // The age changes with the clock, so its digits are replaced by a fixed word before the
    // comparison. The pattern takes digits alone; a negative age would stay in the text and fail
    // the test.
    body.replace(QRegularExpression(QStringLiteral("<StatusAge>\\d+</StatusAge>")),
                 QStringLiteral("<StatusAge>AGE</StatusAge>"));
    const QString pauseText =
        pause == QStringLiteral("StatusAge") ? QStringLiteral("AGE") : QStringLiteral("2024-02-01 08:30:00");
    // %1 and %2 each appear twice, for the opening and the closing tag. For version 5.0 the middle
    // part becomes LastServedCall with 09:00:00, then LastPauseChange with 08:30:00.
    QCOMPARE(body,
             QStringLiteral("<QueuesStatsList><QueueStatus><ID>q1</ID><Name>Sales</Name>"
                            "<CurrentCalls>2</CurrentCalls>"
                            "<LongestHoldTime>2024-02-01T10:00:00.250</LongestHoldTime><OperatorList>"
                            "<Operator><Member>201</Member><DynamicMember>1</DynamicMember>"
                            "<Penalty>1</Penalty><%1>2024-02-01 09:00:00</%1><%2>%3</%2>"
                            "<Paused>1</Paused></Operator></OperatorList></QueueStatus>"
                            "</QueuesStatsList>")
                 .arg(lastCall, pause, pauseText));

    // Either form reads back to the same operator.
    const QueueStatsListRespMsg read = QueueStatsListRespMsg::parseMessage(written.toXml(api));
    QVERIFY(read.valid);
    const QueueOperatorStats back = read.queueStatsList.value(0).operatorList.value(0);
    QCOMPARE(back.lastServedCall, op.lastServedCall);
    // Written as StatusAge, the time is rebuilt from two readings of the clock and may shift a
    // little. The served call is written as a date in both forms and has to match exactly.
    QVERIFY(qAbs(back.lastPauseChange.msecsTo(op.lastPauseChange)) < 2000);
    // The cast is needed because QCOMPARE wants the same type on both sides, and the field is an
    // int.
    QCOMPARE(back.membership, int(LINKORA::MEMBERSHIP_DYNAMIC));
}

// Checks the old form with a recent time, where both the written age and the restored time can be
// held to narrow limits.
void TestParsersQueues::statusAgeReadsBack()
{
    QueueStatsListRespMsg written;
    QueueStats queue;
    queue.id = QStringLiteral("q1");
    QueueOperatorStats op;
    op.operatorNum = QStringLiteral("201");
    op.lastPauseChange = QDateTime::currentDateTime().addSecs(-10);
    queue.operatorList << op;
    written.queueStatsList << queue;
    const QString xml = written.toXml(QStringLiteral("4.6"));
    // The message has a single operator, so there is one StatusAge to find and the lookup by tag
    // name is unambiguous.
    const qint64 age = SimpleXmlParser::getTagValue(xml, QStringLiteral("StatusAge")).toLongLong();
    // The change was set ten seconds back before writing, so the age starts at 10000 and grows by
    // the time the test itself takes. The upper limit leaves two seconds for that.
    QVERIFY2(age >= 10000 && age < 12000, qPrintable(QString::number(age)));
    const QueueStatsListRespMsg read = QueueStatsListRespMsg::parseMessage(xml);
    // The reader subtracts the age from a later clock, so the result is off by the time between
    // writing and reading. 100 ms also shows that the age is not rounded to seconds.
    QVERIFY(qAbs(read.queueStatsList.value(0).operatorList.value(0).lastPauseChange.msecsTo(op.lastPauseChange)) < 100);
}

// Besides its entries the list has a period of its own, and the rows settle where that comes from.
// Unlike the queue status, a list without entries is still a valid response here.
void TestParsersQueues::periodicList_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("log");

    const QString ok = line(kPeriodicListSig, QStringLiteral("QueuePeriodicStatsList msg parsed ok"));
    const QString invalid = line(kPeriodicListSig, QStringLiteral("parsed an invalid QueuePeriodicStats msg"));
    const QString empty = line(kPeriodicListSig, QStringLiteral("parsed an empty QueuePeriodicStatsList msg"));
    // The period is written in small letters and still read as 1, so case is ignored. The text
    // "slow" for an average gives 0 without rejecting the entry.
    const QString entry = QStringLiteral(
        "<QueuePeriodicStats><QueueId>q1</QueueId><Period>today</Period>"
        "<StartDate>2024-02-01T00:00:00.000</StartDate><EndDate>2024-02-01T23:59:59.999</EndDate>"
        "<ServedCalls>12</ServedCalls><ServedAverageWaitingTime>7.25</ServedAverageWaitingTime>"
        "<ServedAverageConversationTime>95.5</ServedAverageConversationTime><MissedCalls>2</MissedCalls>"
        "<MissedAverageWaitingTime>slow</MissedAverageWaitingTime></QueuePeriodicStats>");
    const QString summary = QStringLiteral("q1|1|2024-02-01T00:00:00.000|2024-02-01T23:59:59.999|12|7.25|95.5|2|0");

    // The period of the list wins over the one in its entry, and the entry keeps its own: the list
    // has the current week, the summary still shows 1 for today.
    QTest::newRow("own period") << QStringLiteral("<QueuePeriodicStatsList><Period>CURRWEEK</Period>") + entry
            + QStringLiteral("</QueuePeriodicStatsList>")
                                << int(LINKORA::PERIOD_CURRWEEK) << QStringList{summary} << QStringList{ok};
    // With no period of its own, the list takes the one of its first entry. Two identical entries
    // both stay, as duplicates are not merged.
    QTest::newRow("period of the first entry")
        << QStringLiteral("<QueuePeriodicStatsList>") + entry + entry + QStringLiteral("</QueuePeriodicStatsList>")
        << int(LINKORA::PERIOD_TODAY) << QStringList{summary, summary} << QStringList{ok};
    // The list has a period text that is not known, and that gives PERIOD_INVALID; the TODAY
    // inside the entry does not step in. None of the three entries has a queue id, so the result
    // is empty, and the log has two lines about invalid entries, then the one for the empty list
    // and the final ok.
    QTest::newRow("entries without queue id")
        << "<QueuePeriodicStatsList><Period>weekly</Period><QueuePeriodicStats><Period>TODAY</Period>"
           "</QueuePeriodicStats><QueuePeriodicStats/><QueuePeriodicStats></QueuePeriodicStats>"
           "</QueuePeriodicStatsList>"
        << int(LINKORA::PERIOD_INVALID) << QStringList{} << QStringList{invalid, invalid, empty, ok};
    // Without any period the value stays at -1. An empty list logs two lines, the remark that it
    // is empty and the ok line, because the message remains valid.
    QTest::newRow("empty") << "<QueuePeriodicStatsList/>" << -1 << QStringList{} << QStringList{empty, ok};
}

void TestParsersQueues::periodicList()
{
    QFETCH(QString, body);
    QFETCH(int, period);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, log);

    LogCapture capture;
    const QueuePeriodicStatsListRespMsg message = QueuePeriodicStatsListRespMsg::parseMessage(reply(body));
    // Holds for each row, so valid cannot tell a caller whether there are entries; the list itself
    // has to be looked at.
    QVERIFY(message.valid);
    QCOMPARE(message.queuePeriodicStatsList.period, period);
    QStringList got;
    // The list can be iterated directly and has the period as a member beside its entries.
    for (const QueuePeriodicStats &s : message.queuePeriodicStatsList)
        got << periodicSummary(s);
    QCOMPARE(got, entries);
    QCOMPARE(envelopeOf(message), readEnvelope());
    QCOMPARE(capture.lines(), log);
}

void TestParsersQueues::periodic_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");

    // LASTHOUR is period 0, so 0 is a real period and -1 stands for none. The start date with a
    // space instead of a T is not accepted and becomes null, the opposite of the operator times in
    // the queue status. Averages may use an exponent: 1e2 is 100.
    QTest::newRow("values") << "<QueuePeriodicStats><QueueId>q&amp;1</QueueId><Period>LASTHOUR</Period>"
                               "<StartDate>2024-02-01 00:00:00</StartDate><ServedCalls>3</ServedCalls>"
                               "<ServedAverageWaitingTime>1e2</ServedAverageWaitingTime></QueuePeriodicStats>"
                            << "q&1|0|null|null|3|100|0|0|0";
    // The queue id is the one field this entry cannot do without; the 3 served calls are thrown
    // away with the rest.
    QTest::newRow("no queue id")
        << "<QueuePeriodicStats><Period>TODAY</Period><ServedCalls>3</ServedCalls></QueuePeriodicStats>"
        << "";
}

void TestParsersQueues::periodic()
{
    QFETCH(QString, body);
    QFETCH(QString, fields);

    LogCapture capture;
    const QueuePeriodicStatsRespMsg message = QueuePeriodicStatsRespMsg::parseMessage(reply(body));
    const bool valid = !fields.isEmpty();
    QCOMPARE(message.valid, valid);
    // A refused entry is compared with a new object, so a value left over from parsing, such as
    // the served calls, would be noticed.
    QCOMPARE(periodicSummary(message.queuePeriodicStats), valid ? fields : periodicSummary(QueuePeriodicStats()));
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    // No extra parentheses are needed here: the comma stands inside the call of line(), so the
    // macro sees one argument.
    QCOMPARE(capture.lines(),
             QStringList{line(kPeriodicSig,
                              valid ? QStringLiteral("QueuePeriodicStats msg parsed ok")
                                    : QStringLiteral("parsed an invalid QueuePeriodicStats msg"))});
}

// Shows what a trip through XML does to the averages: dates and counts come back unchanged,
// doubles are cut to six significant digits.
void TestParsersQueues::periodicReadsBack()
{
    QueuePeriodicStats stats;
    stats.queueId = QStringLiteral("q1");
    stats.period = LINKORA::PERIOD_CUSTOM;
    stats.startDate = QDateTime(QDate(2024, 2, 1), QTime(0, 0));
    stats.endDate = QDateTime(QDate(2024, 2, 7), QTime(23, 59, 59, 999));
    stats.servedCalls = 40;
    // The three averages are chosen to hit different cases of the number format: a plain fraction,
    // leading zeros, which do not count as significant digits, and a value large enough to be
    // written with an exponent.
    stats.servedAverageWaitingTime = 12.3456789;
    stats.servedAverageConversationTime = 0.000123456789;
    stats.missedCalls = 4;
    stats.missedAverageWaitingTime = 1234567.0;

    QueuePeriodicStatsRespMsg single;
    single.queuePeriodicStats = stats;
    // 12.3456789 is written as 12.3457, 0.000123456789 as 0.000123457, and 1234567 as 1.23457e+06.
    QCOMPARE(single.getXmlBody(),
             QStringLiteral("<QueuePeriodicStats><QueueId>q1</QueueId><Period>CUSTOM</Period>"
                            "<StartDate>2024-02-01T00:00:00.000</StartDate>"
                            "<EndDate>2024-02-07T23:59:59.999</EndDate><ServedCalls>40</ServedCalls>"
                            "<ServedAverageWaitingTime>12.3457</ServedAverageWaitingTime>"
                            "<ServedAverageConversationTime>0.000123457</ServedAverageConversationTime>"
                            "<MissedCalls>4</MissedCalls>"
                            "<MissedAverageWaitingTime>1.23457e+06</MissedAverageWaitingTime>"
                            "</QueuePeriodicStats>"));
    const QueuePeriodicStats read =
        QueuePeriodicStatsRespMsg::parseMessage(single.toXml(QStringLiteral("5.2"))).queuePeriodicStats;
    QCOMPARE(read.queueId, stats.queueId);
    QCOMPARE(read.startDate, stats.startDate);
    QCOMPARE(read.endDate, stats.endDate);
    QCOMPARE(read.servedAverageWaitingTime, 12.3457);
    QCOMPARE(read.servedAverageConversationTime, 0.000123457);
    // The exponent form reads back as 1234570, three more than the original. QCOMPARE on doubles
    // allows a tiny relative error, far smaller than this difference, so the rounding is really
    // checked.
    QCOMPARE(read.missedAverageWaitingTime, 1234570.0);

    QueuePeriodicStatsListRespMsg list;
    // A list without entries is written as a single closed element; its unset period leaves no
    // trace.
    QCOMPARE(list.getXmlBody(), QStringLiteral("<QueuePeriodicStatsList/>"));
    list.queuePeriodicStatsList << stats;
    // List and entry get different periods, so the checks below would notice if one were read in
    // place of the other.
    list.queuePeriodicStatsList.period = LINKORA::PERIOD_PREVWEEK;
    const QueuePeriodicStatsListRespMsg readList =
        QueuePeriodicStatsListRespMsg::parseMessage(list.toXml(QStringLiteral("5.2")));
    QCOMPARE(readList.queuePeriodicStatsList.period, int(LINKORA::PERIOD_PREVWEEK));
    QCOMPARE(readList.queuePeriodicStatsList.size(), 1);
    QCOMPARE(readList.queuePeriodicStatsList.first().period, int(LINKORA::PERIOD_CUSTOM));
}

// The list parser reads the conversation time as a floating-point number and then turns it into an
// int. Cutting goes toward zero: -12.9 becomes -12, where rounding down would give -13.
void TestParsersQueues::operatorList_data()
{
    QTest::addColumn<QString>("conversationTime");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal cut toward zero") << "12.9" << 12;
    QTest::newRow("negative decimal") << "-12.9" << -12;
    QTest::newRow("letters") << "long" << 0;
    // Converting NaN to int is undefined in C++, so it needs a case of its own; 0 is expected.
    QTest::newRow("NaN") << "nan" << 0;
    // Values outside the range of int are held at its limits, infinity included. A plain
    // conversion would be undefined for them too.
    QTest::newRow("above int") << "1e30" << std::numeric_limits<int>::max();
    QTest::newRow("below int") << "-1e30" << std::numeric_limits<int>::min();
    QTest::newRow("infinite") << "inf" << std::numeric_limits<int>::max();
}

void TestParsersQueues::operatorList()
{
    QFETCH(QString, conversationTime);
    QFETCH(int, expected);

    // The second entry names operator 202 but no queue, so it has to be dropped while the first
    // one remains.
    const QString body =
        QStringLiteral(
            "<QueueOperatorPeriodicStatsList><OperatorPeriodicStats><QueueId>q1</QueueId><Operator>201</Operator>"
            "<Period>TODAY</Period><StartDate>2024-02-01T00:00:00.000</StartDate><ServedCalls>5</ServedCalls>"
            "<ConversationTime>")
        + conversationTime
        + QStringLiteral(
            "</ConversationTime>"
            "<LastServedCall>2024-02-01T10:11:12.000+01:00</LastServedCall></OperatorPeriodicStats>"
            "<OperatorPeriodicStats><Operator>202</Operator></OperatorPeriodicStats>"
            "</QueueOperatorPeriodicStatsList>");
    LogCapture capture;
    const QueueOperatorPeriodicStatsListRespMsg message =
        QueueOperatorPeriodicStatsListRespMsg::parseMessage(reply(body));
    QVERIFY(message.valid);
    QCOMPARE(message.queueOperatorPeriodicStatsList.size(), 1);
    // Membership and penalty are not part of this XML and keep their defaults, -1 and 0. The
    // served call keeps its offset of +01:00 instead of being converted to local time.
    QCOMPARE(
        operatorPeriodicSummary(message.queueOperatorPeriodicStatsList.first()),
        QStringLiteral("q1|201||-1|0|1|2024-02-01T00:00:00.000|null|5|%1|2024-02-01T10:11:12.000+01:00").arg(expected));
    QCOMPARE(envelopeOf(message), readEnvelope());
    // The dropped entry is logged while the list is being read, so its line comes before the final
    // ok.
    QCOMPARE(capture.lines(),
             (QStringList{line(kOperatorListSig, QStringLiteral("parsed an invalid QueueOperatorPeriodicStats msg")),
                          line(kOperatorListSig, QStringLiteral("QueueOperatorPeriodicStatsList msg parsed ok"))}));
}

// The single entry is read by stricter rules than an entry of the list: the same two values that
// operatorList() accepts are rejected in the second row.
void TestParsersQueues::operatorSingle_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fields");

    // The period text "30days" stands for 4. The served call uses the form with a T and
    // milliseconds but no zone, which this parser takes.
    QTest::newRow("whole numbers, long-form date")
        << "<OperatorPeriodicStats><QueueId>q1</QueueId><Operator>201</Operator><Period>30days</Period>"
           "<ConversationTime>300</ConversationTime><LastServedCall>2024-02-01T10:11:12.500</LastServedCall>"
           "</OperatorPeriodicStats>"
        << "q1|201||-1|0|4|null|null|0|300|2024-02-01T10:11:12.500";
    // 12.9 is no whole number and gives 0, where the list parser gives 12. The date with a zone
    // becomes null. Neither the operator number nor the period is required: the first stays empty,
    // the second -1, and the entry is still valid.
    QTest::newRow("decimal conversation time, ISO date with zone")
        << "<OperatorPeriodicStats><QueueId>q1</QueueId><ConversationTime>12.9</ConversationTime>"
           "<LastServedCall>2024-02-01T10:11:12.000+01:00</LastServedCall></OperatorPeriodicStats>"
        << "q1|||-1|0|-1|null|null|0|0|null";
    QTest::newRow("no queue id") << "<OperatorPeriodicStats><Operator>201</Operator></OperatorPeriodicStats>"
                                 << "";
}

void TestParsersQueues::operatorSingle()
{
    QFETCH(QString, body);
    QFETCH(QString, fields);

    LogCapture capture;
    const QueueOperatorPeriodicStatsRespMsg message = QueueOperatorPeriodicStatsRespMsg::parseMessage(reply(body));
    const bool valid = !fields.isEmpty();
    QCOMPARE(message.valid, valid);
    // The last row names operator 201 but no queue, and the number must not remain in the refused
    // result.
    QCOMPARE(operatorPeriodicSummary(message.queueOperatorPeriodicStats),
             valid ? fields : operatorPeriodicSummary(QueueOperatorPeriodicStats()));
    QCOMPARE(envelopeOf(message), valid ? readEnvelope() : untouchedEnvelope());
    QCOMPARE(capture.lines(),
             QStringList{line(kOperatorSig,
                              valid ? QStringLiteral("QueueOperatorPeriodicStats msg parsed ok")
                                    : QStringLiteral("parsed an invalid QueueOperatorPeriodicStats msg"))});
}

// Sends one fully filled entry through the writer and parser, alone and inside a list, and settles
// which fields do not survive.
void TestParsersQueues::operatorReadsBack()
{
    QueueOperatorPeriodicStats stats;
    stats.queueId = QStringLiteral("q1");
    stats.operatorNum = QStringLiteral("201");
    // This name and the membership and penalty below have no element in the written XML. They are
    // set so that the comparison can show they are lost.
    stats.operatorName = QStringLiteral("not written");
    stats.membership = LINKORA::MEMBERSHIP_STATIC;
    stats.penalty = 3;
    stats.period = LINKORA::PERIOD_YESTERDAY;
    stats.startDate = QDateTime(QDate(2024, 1, 31), QTime(0, 0));
    stats.endDate = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59, 999));
    stats.servedCalls = 9;
    stats.conversationTime = 3600;
    stats.lastServedCall = QDateTime(QDate(2024, 1, 31), QTime(18, 0, 0, 5));

    // Building the message from an entry makes it valid at once; no parse is needed for that.
    const QueueOperatorPeriodicStatsRespMsg single(stats);
    QVERIFY(single.valid);
    QCOMPARE(single.getXmlBody(),
             QStringLiteral("<OperatorPeriodicStats><QueueId>q1</QueueId><Operator>201</Operator>"
                            "<Period>YESTERDAY</Period><StartDate>2024-01-31T00:00:00.000</StartDate>"
                            "<EndDate>2024-01-31T23:59:59.999</EndDate><ServedCalls>9</ServedCalls>"
                            "<ConversationTime>3600</ConversationTime>"
                            "<LastServedCall>2024-01-31T18:00:00.005</LastServedCall></OperatorPeriodicStats>"));
    // What the reader should deliver: the original with the three unwritten fields set back to the
    // defaults of a new object.
    QueueOperatorPeriodicStats expected = stats;
    expected.operatorName.clear();
    expected.membership = LINKORA::MEMBERSHIP_NONE;
    expected.penalty = 0;
    QueueOperatorPeriodicStatsRespMsg copy = single;
    QCOMPARE(operatorPeriodicSummary(QueueOperatorPeriodicStatsRespMsg::parseMessage(copy.toXml(QStringLiteral("5.2")))
                                         .queueOperatorPeriodicStats),
             operatorPeriodicSummary(expected));

    QueueOperatorPeriodicStatsListRespMsg list;
    // An entry without a queue id between two good ones. After writing and reading two entries
    // must be left, so the gap does not stop the reading of what follows. Whether the writer or
    // the reader leaves the entry out is not told apart here.
    QueueOperatorPeriodicStats unkeyed = stats;
    unkeyed.queueId.clear();
    list.queueOperatorPeriodicStatsList << stats << unkeyed << stats;
    const QueueOperatorPeriodicStatsListRespMsg read =
        QueueOperatorPeriodicStatsListRespMsg::parseMessage(list.toXml(QStringLiteral("5.2")));
    QCOMPARE(read.queueOperatorPeriodicStatsList.size(), 2);
    for (const QueueOperatorPeriodicStats &entry : read.queueOperatorPeriodicStatsList) {
        QCOMPARE(entry.operatorNum, QStringLiteral("201"));
        QCOMPARE(entry.lastServedCall, stats.lastServedCall);
    }
}

// The parser column is the case number in the switch of requestFailed(), so numbers and cases have
// to be changed together. Each parser words its line differently. The two spaces and the quotes
// are part of the text, as QDebug puts a space between its items and quotes a QString.
void TestParsersQueues::requestFailed_data()
{
    QTest::addColumn<int>("parser");
    QTest::addColumn<QString>("expectedLine");

    QTest::newRow("queue stats") << 0
                                 << line(kStatsSig, QStringLiteral("Queue stats request failed:  \"no & queues\""));
    QTest::newRow("periodic list") << 1
                                   << line(kPeriodicListSig,
                                           QStringLiteral("QueuePeriodicStatsList request failed:  \"no & queues\""));
    QTest::newRow("periodic") << 2
                              << line(kPeriodicSig,
                                      QStringLiteral("QueuePeriodicStats request failed:  \"no & queues\""));
    QTest::newRow("operator list")
        << 3
        << line(kOperatorListSig, QStringLiteral("QueueOperatorPeriodicStatsList request failed:  \"no & queues\""));
    QTest::newRow("operator") << 4
                              << line(kOperatorSig,
                                      QStringLiteral("QueueOperatorPeriodicStats request failed:  \"no & queues\""));
}

void TestParsersQueues::requestFailed()
{
    QFETCH(int, parser);
    QFETCH(QString, expectedLine);

    // Data next to the failure is not read.
    const QString xml = reply(
        QStringLiteral("<RequestFailed>no &amp; queues</RequestFailed><QueuesStatsList>")
        + queueXml(QStringLiteral("q1"), QStringLiteral(""))
        + QStringLiteral(
            "</QueuesStatsList><QueuePeriodicStatsList><Period>TODAY</Period><QueuePeriodicStats><QueueId>q1</QueueId>"
            "</QueuePeriodicStats></QueuePeriodicStatsList><OperatorPeriodicStats><QueueId>q1</QueueId>"
            "</OperatorPeriodicStats>"));
    // Starts before the switch, so the one line expected at the end covers the parser chosen by
    // the row.
    LogCapture capture;
    // The base class pointer lets the checks after the switch serve the five message types. The
    // messages are declared outside the switch because the pointer is still used after it; an
    // object local to a case would be gone by then.
    ZXmlMessage *message = nullptr;
    QueueStatsListRespMsg stats;
    QueuePeriodicStatsListRespMsg periodicList;
    QueuePeriodicStatsRespMsg periodic;
    QueueOperatorPeriodicStatsListRespMsg operatorList;
    QueueOperatorPeriodicStatsRespMsg single;
    switch (parser) {
    case 0:
        stats = QueueStatsListRespMsg::parseMessage(xml);
        QVERIFY(stats.queueStatsList.isEmpty());
        message = &stats;
        break;
    case 1:
        periodicList = QueuePeriodicStatsListRespMsg::parseMessage(xml);
        QVERIFY(periodicList.queuePeriodicStatsList.isEmpty());
        // The XML does hold a list with period TODAY, so -1 shows that reading stopped at the
        // failure.
        QCOMPARE(periodicList.queuePeriodicStatsList.period, -1);
        message = &periodicList;
        break;
    case 2:
        periodic = QueuePeriodicStatsRespMsg::parseMessage(xml);
        QCOMPARE(periodicSummary(periodic.queuePeriodicStats), periodicSummary(QueuePeriodicStats()));
        message = &periodic;
        break;
    case 3:
        operatorList = QueueOperatorPeriodicStatsListRespMsg::parseMessage(xml);
        QVERIFY(operatorList.queueOperatorPeriodicStatsList.isEmpty());
        message = &operatorList;
        break;
    // Takes number 4, the single operator entry. Any row number without a case of its own would
    // also end up here.
    default:
        single = QueueOperatorPeriodicStatsRespMsg::parseMessage(xml);
        QCOMPARE(operatorPeriodicSummary(single.queueOperatorPeriodicStats),
                 operatorPeriodicSummary(QueueOperatorPeriodicStats()));
        message = &single;
        break;
    }
    // A failed request is reported through errorString, with the server's text unescaped, while
    // the envelope stays as in a new message.
    QVERIFY(!message->valid);
    QCOMPARE(message->errorString, QStringLiteral("no & queues"));
    QCOMPARE(envelopeOf(*message), untouchedEnvelope());
    QCOMPARE(capture.lines(), QStringList{expectedLine});
}

// Pins the values that tests above use as the result of a refused message. Membership and period
// start at -1 because 0 already has a meaning: static membership, or the last hour as a period.
void TestParsersQueues::defaults()
{
    const QueueOperatorPeriodicStats op;
    QCOMPARE(op.membership, -1);
    QCOMPARE(op.period, -1);
    QCOMPARE(op.penalty, 0);
    QVERIFY(op.startDate.isNull() && op.endDate.isNull() && op.lastServedCall.isNull());
    // Entry and list have separate period fields, and both have to start as not set. The list test
    // relies on this for an answer without any period.
    QCOMPARE(QueuePeriodicStats().period, -1);
    QCOMPARE(QueuePeriodicStatsList().period, -1);
    QCOMPARE(QueueMember().membership, -1);
    QVERIFY(QueueOperatorStats().queueId.isEmpty());
}

QTEST_GUILESS_MAIN(TestParsersQueues)
#include "tst_parsers_queues.moc"
