// The supervisor panel driven by a real session logged in to the fake CTI
// server: the server scripts the identities, the live queue statistics, the
// period statistics and the member events, and the test reads the panel's
// requests whole from the server's request log.
#include "CustomTableWidget.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"
#include "SupervisorSession.h"
#include "ZPClickableLabel.h"
#include "ZspMainWidget.h"
#include "wdgAddDynamicOperator.h"
#include "wdgNewOperator.h"
#include "wdgOperatorInfo.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>

#include <memory>

namespace
{

// Upper limit in milliseconds for whatever has to cross the connection. The waits end as soon as
// their condition holds, so a large value costs time only when a test fails.
const int kWait = 15000;

// Builds one XML element: el("ID", "q1") gives <ID>q1</ID>. Both arguments are replaced in a
// single pass, so a "%1" inside the value stays as it is. The value is not escaped, so callers
// must pass text that is valid inside an element.
QString el(const char *name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
}

// Local time with milliseconds and no zone. A null date gives an empty string, which is how a
// queue without waiting calls is written.
QString dateText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
}

// One member in a scripted queue. It stays an aggregate so that the tests can write {member,
// dynamic, paused} in braces; the order of the fields matters there.
struct Op {
    QString member;
    bool dynamic;
    bool paused;
};

// One queue of a live statistics reply with its members. Penalty and the two member times are the
// same for each operator; the "/1" expected on a card comes from the penalty written here.
QString queueEntry(const QString &id, const QString &name, int calls, const QDateTime &oldest, const QList<Op> &ops)
{
    QString list;
    for (const Op &op : ops)
        list += QStringLiteral("<Operator>") + el("Member", op.member)
            + el("DynamicMember", op.dynamic ? QStringLiteral("1") : QStringLiteral("0"))
            + el("Penalty", QStringLiteral("1")) + el("LastServedCall", QStringLiteral("2024-03-05 09:00:00"))
            + el("LastPauseChange", QStringLiteral("2024-03-05 08:00:00"))
            + el("Paused", op.paused ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("</Operator>");
    return QStringLiteral("<QueueStatus>") + el("ID", id) + el("Name", name)
        + el("CurrentCalls", QString::number(calls)) + el("LongestHoldTime", dateText(oldest))
        + QStringLiteral("<OperatorList>") + list + QStringLiteral("</OperatorList></QueueStatus>");
}

// A member event whose element name is the tag itself. `extra` is ready-made XML put after the
// queue and the operator, for the fields that differ between events.
QString memberEvent(const char *tag, const QString &queue, const QString &member, const QString &extra = QString())
{
    return QStringLiteral("<%1>").arg(QLatin1String(tag)) + el("Queue", queue) + el("Operator", member) + extra
        + QStringLiteral("</%1>").arg(QLatin1String(tag));
}

// The body element of a request, as the client wrote it.
QString body(const FakeCtiServer::Request &request)
{
    // Matches the tag either as an empty element or with content, across line breaks. The name
    // must be followed at once by "/>" or ">", so a longer tag with the same beginning is not
    // taken. Without a match the result is an empty string.
    const QRegularExpression re(QStringLiteral("<%1(/>|>.*</%1>)").arg(request.tag),
                                QRegularExpression::DotMatchesEverythingOption);
    return re.match(request.text).captured(0);
}

// The statistics requests since `from`, whole, in order.
QStringList statsRequests(const FakeCtiServer &server, int from = 0)
{
    // Other requests, such as GetPeerList or PauseQueues, are left out, so they can fall between
    // these without upsetting a comparison.
    static const QStringList tags{QStringLiteral("GetQueuesStats"),
                                  QStringLiteral("GetQueuesPeriodicStats"),
                                  QStringLiteral("GetOperatorsPeriodicStats"),
                                  QStringLiteral("GetOperatorPeriodicStats")};
    QStringList out;
    // Read once, so the loop works on one snapshot of the log. `from` is an index into the whole
    // log, normally its size noted before the step under test.
    const QList<FakeCtiServer::Request> all = server.requests();
    for (int i = from; i < all.size(); ++i) {
        if (tags.contains(all.at(i).tag))
            out << body(all.at(i));
    }
    return out;
}

// The whole body expected for a period request. For "TODAY" it is the tag around
// <Period>TODAY</Period>, so any additional element in the request makes the comparison fail.
QString periodic(const char *tag, const char *period)
{
    return QStringLiteral("<%1><Period>%2</Period></%1>").arg(QLatin1String(tag), QLatin1String(period));
}

// Adds to the supervisor session the two server messages that tell it which accounts exist and
// which are its own.
struct Session : SupervisorSession {
    // Own identities and the PBX's accounts, as the session learns them.
    void sendIdentities(const QStringList &own, const QMap<QString, QString> &peers)
    {
        QString peerList;
        for (auto it = peers.cbegin(); it != peers.cend(); ++it)
            peerList += QStringLiteral("<Peer>") + el("Name", it.key()) + el("Type", QStringLiteral("SIP"))
                + el("Exten", it.value()) + QStringLiteral("</Peer>");
        send(QStringLiteral("<PeerList>") + peerList + QStringLiteral("</PeerList>"));
        QString ownList;
        for (const QString &name : own)
            ownList += QStringLiteral("<Peer>") + el("Name", name) + el("Type", QStringLiteral("SIP"))
                + QStringLiteral("</Peer>");
        // Goes last, because the own identities can set off the statistics request by themselves;
        // by then the account list has already been sent.
        send(QStringLiteral("<PeerStatusList>") + ownList + QStringLiteral("</PeerStatusList>"));
    }
};

// The card of one member in one queue, or null when there is none, which the tests also use to
// prove absence. Callers that dereference the result at once rely on an earlier step having made
// the card.
wdgOperatorInfo *card(ZspMainWidget &panel, const QString &queue, const QString &member)
{
    return panel.getOperatorWidget(queue, member, nullptr, nullptr);
}

// Finds a queue's column by its title, because the position depends on the sorted queue names.
// Columns without a header item are skipped, and -1 means not found.
int columnOf(const QTableWidget *table, const QString &header)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == header)
            return c;
    }
    return -1;
}

QString cell(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

// Most tests share one logged-in session and its panel, and they run in declaration order. Each
// starts from the queues, members and pauses left by those before it, so moving, skipping or
// running one alone changes what the next ones find. The last two tests open sessions of their own
// and take from the shared state no more than m_oldest.
class TestSupervisorPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstIdentitiesAskForLiveStatistics();
    void liveReplyFillsBothTables();
    void periodRepliesFillThePeriodRows();
    void periodChoiceChangesTheRequests_data();
    void periodChoiceChangesTheRequests();
    void cardPausesOneMembership();
    void cardsBelowTheViewCatchUpWhenItGrows();
    void contextMenuAddsAndRemovesDynamicMembers();
    void addFormSendsTheChosenAccount();
    void memberEventsChangeCardsAndRows();
    void queueEventsAndLookups();
    void repeatedIdentitiesAskNothing();
    void membersComingAndGoingKeepTheOtherRows();
    void hidingStopsTheClockNotTheRefresh();
    void operatorSeesOnlyHisMembershipsToday();
    void refreshPeriodFollowsTheSetting();

private:
    // A pointer, so that the session can be created once the test CA is trusted and destroyed in
    // cleanupTestCase(), before the test object itself.
    std::unique_ptr<Session> m_sv;
    // Start of the oldest waiting call. It is fixed once for the run, so later replies and lookups
    // can be compared with the same moment.
    QDateTime m_oldest;
};

void TestSupervisorPanel::initTestCase()
{
    // Must come before the first session starts, since that session logs in to the fake server and
    // has to accept its certificate.
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    m_sv.reset(new Session);
    QVERIFY2(m_sv->start(QStringLiteral("SUPERVISOR"), QStringLiteral("6.1"), QStringLiteral("201")),
             qPrintable(m_sv->server.errorString()));
    // Three extensions with three different states. 204 is left out of the directory on purpose:
    // it later stands for a member whose extension is unknown.
    m_sv->addExten(QStringLiteral("201"), QStringLiteral("Anna"), LINKORA::BLF_IDLE);
    m_sv->addExten(QStringLiteral("202"), QStringLiteral("Bruno"), LINKORA::BLF_RINGING);
    m_sv->addExten(QStringLiteral("203"), QStringLiteral("Carla"), LINKORA::BLF_INUSE);
    // 3725 seconds are 62 minutes and 5 seconds, which the oldest-call cell later shows as
    // "62:0...".
    m_oldest = QDateTime::currentDateTime().addSecs(-3725);
}

void TestSupervisorPanel::cleanupTestCase()
{
    m_sv.reset();
}

void TestSupervisorPanel::firstIdentitiesAskForLiveStatistics()
{
    Session &s = *m_sv;
    // The argument is the refresh period in seconds; it comes back below as a timer interval of
    // 10000 ms.
    s.openPanel(10);
    // Nothing is asked before the identities.
    QTest::qWait(300);
    // The wait before this gives a premature request time to arrive. Without it an empty log would
    // prove little.
    QCOMPARE(statsRequests(s.server), QStringList());
    // Noted beforehand because the session may already have asked for the peers; only the increase
    // counts.
    const int peerLists = s.server.requestCount(QStringLiteral("GetPeerList"));
    // 201 is the user's own identity, which later decides the own queues. 204 gets an account here
    // although the directory has no entry for it.
    s.sendIdentities({QStringLiteral("201")},
                     {{QStringLiteral("201"), QStringLiteral("201")},
                      {QStringLiteral("202"), QStringLiteral("202")},
                      {QStringLiteral("203"), QStringLiteral("203")},
                      {QStringLiteral("204"), QStringLiteral("204")}});
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetQueuesStats"), kWait));
    // The wait above is met by one request; this also excludes a second one and the period
    // requests, which come only after a live reply.
    QCOMPARE(statsRequests(s.server), QStringList{QStringLiteral("<GetQueuesStats/>")});
    QCOMPARE(s.server.requestCount(QStringLiteral("GetPeerList")),
             peerLists + 1); // a supervisor also asks for the peers
    QVERIFY(s.panel->refreshTimer()->isActive());
    QCOMPARE(s.panel->refreshTimer()->interval(), 10000);
}

void TestSupervisorPanel::liveReplyFillsBothTables()
{
    Session &s = *m_sv;
    // The log position before the reply, so that the request from the previous test is not counted
    // again.
    const int mark = s.server.requests().size();
    // Both spies must exist before the reply is sent, or the signals it causes would be missed.
    QSignalSpy ownQueues(s.panel.get(), &ZspMainWidget::sigUpdatedQueuesList);
    QSignalSpy total(s.panel.get(), &ZspMainWidget::sigGlobalAllQueuesCallsCountUpdated);
    // Sent in the order Sales, Support, Billing, which is not the order of the columns. 202 is in
    // two queues, 204 has no known state, and Billing has neither members nor a waiting call.
    s.send(QStringLiteral("<QueuesStatsList>")
           + queueEntry(QStringLiteral("q1"),
                        QStringLiteral("Sales"),
                        3,
                        m_oldest,
                        {{QStringLiteral("201"), false, false}, {QStringLiteral("202"), true, true}})
           + queueEntry(QStringLiteral("q2"),
                        QStringLiteral("Support"),
                        1,
                        m_oldest,
                        {{QStringLiteral("202"), true, true},
                         {QStringLiteral("203"), false, false},
                         {QStringLiteral("204"), false, false}})
           + queueEntry(QStringLiteral("q3"), QStringLiteral("Billing"), 0, QDateTime(), {})
           + QStringLiteral("</QueuesStatsList>"));
    // Wait for the columns once; the checks that follow read the tables directly, as the result of
    // the same reply.
    QTRY_COMPARE_WITH_TIMEOUT(s.panel->tbQueues->columnCount(), 3, kWait);

    // One column per queue, sorted by name.
    CustomTableWidget *q = s.panel->tbQueues;
    QCOMPARE(q->horizontalHeaderItem(0)->text(), QStringLiteral("Billing"));
    QCOMPARE(q->horizontalHeaderItem(1)->text(), QStringLiteral("Sales"));
    QCOMPARE(q->horizontalHeaderItem(2)->text(), QStringLiteral("Support"));
    QCOMPARE(q->verticalHeaderItem(1)->text(), QStringLiteral("Ch. più antica"));
    QCOMPARE(cell(q, 0, 1), QStringLiteral("3"));
    QVERIFY(q->item(0, 1)->font().bold());
    // Minutes are not turned into hours: 3725 / 60 is 62 with 5 left over. Only the start is
    // compared because the seconds keep running; it holds from 62:00 to 62:09.
    QVERIFY2(cell(q, 1, 1).startsWith(QLatin1String("62:0")), qPrintable(cell(q, 1, 1))); // 3725 s and a little
    QCOMPARE(cell(q, 1, 0), QString()); // no waiting call
    // Available/busy/paused/unregistered: 201 idle, 202 ringing but paused, 203 in a call, 204 unknown.
    QCOMPARE(cell(q, 3, 1), QStringLiteral("1/0/1/0"));
    // Each member counts once, so the figures add up to the memberships: 1+0+1+0 = 2 in Sales and
    // 0+1+1+1 = 3 here. A pause outranks the state of the line, otherwise 202 would count as busy.
    QCOMPARE(cell(q, 3, 2), QStringLiteral("0/1/1/1"));
    QCOMPARE(q->item(3, 1)->toolTip(), QStringLiteral("Operatori Disponibili/Occupati/In pausa/Non registrati"));
    // The sum over the queues: 3 + 1 + 0.
    QCOMPARE(s.panel->lblTotCall->text(), QStringLiteral("4"));
    QCOMPARE(total.last().at(0).toInt(), 4);
    const auto own = ownQueues.last().at(0).value<QMap<QString, QString>>();
    // Support is missing because 201, the user's only identity so far, is not a member of it.
    QCOMPARE(own, (QMap<QString, QString>{{QStringLiteral("q1"), QStringLiteral("Sales")}}));

    // One row per member, one card per membership, a lamp per extension.
    QTableWidget *ops = s.panel->tbOperators;
    // Four different members plus the row of add buttons. 202 has two memberships but one row.
    QCOMPARE(ops->rowCount(), 5);
    // Name, lamp and one column for each of the three queues. With Billing at 2, Sales stands at
    // 3, as checked below.
    QCOMPARE(ops->columnCount(), 5);
    QCOMPARE(cell(ops, 0, 0), QStringLiteral("Anna (201) \nSIP/201"));
    // Without a directory entry the number takes the place of the name.
    QCOMPARE(cell(ops, 3, 0), QStringLiteral("204 \nSIP/204"));
    QCOMPARE(ops->item(0, 0)->toolTip(), QStringLiteral("201 SIP/201"));
    QCOMPARE(ops->item(0, 1)->toolTip(), QStringLiteral("Interno libero"));
    QCOMPARE(ops->item(2, 1)->toolTip(), QStringLiteral("Interno in conversazione"));
    QCOMPARE(ops->item(3, 1)->toolTip(), QStringLiteral("Stato dell'interno non disponibile"));
    QCOMPARE(ops->item(1, 1)->toolTip(), QStringLiteral("L'interno sta squillando"));
    // The lamp item also stores the state itself, under this role, apart from the icon and the
    // tooltip.
    QCOMPARE(ops->item(1, 1)->data(Qt::UserRole + 753).toInt(), int(LINKORA::BLF_RINGING));
    QVERIFY(qobject_cast<QLabel *>(ops->cellWidget(1, 1))); // the ringing animation stands for the lamp
    QVERIFY(ops->item(1, 1)->icon().isNull());
    const int sales = columnOf(ops, QStringLiteral("Sales"));
    const int support = columnOf(ops, QStringLiteral("Support"));
    QCOMPARE(sales, 3);
    QVERIFY(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201")));
    QVERIFY(card(*s.panel, QStringLiteral("q1"), QStringLiteral("202")));
    QVERIFY(card(*s.panel, QStringLiteral("q2"), QStringLiteral("202")));
    QVERIFY(!card(*s.panel, QStringLiteral("q2"), QStringLiteral("201")));
    // 202 was sent as dynamic and paused: "D" marks the first, and the button offers to resume
    // instead of to pause.
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("202"))->lblMembership->text(), QStringLiteral("D"));
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("202"))->btPause->text(), QStringLiteral("Riattiva"));
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"))->lblPenalty->text(), QStringLiteral("/1"));
    // The last row holds an add button in the queue column, not a card. It is the taller row, 130
    // against 48.
    QVERIFY(qobject_cast<wdgNewOperator *>(ops->cellWidget(4, support)));
    QCOMPARE(ops->rowHeight(0), 48);
    QCOMPARE(ops->rowHeight(4), 130);

    // The reply brings one set of period requests: today, and the last hour beside it.
    QTRY_COMPARE_WITH_TIMEOUT(statsRequests(s.server, mark).size(), 3, kWait);
    QCOMPARE(statsRequests(s.server, mark),
             (QStringList{periodic("GetQueuesPeriodicStats", "TODAY"),
                          periodic("GetOperatorsPeriodicStats", "TODAY"),
                          periodic("GetQueuesPeriodicStats", "LASTHOUR")}));
    QVERIFY(s.panel->lblLoading->movie()); // loading until the replies are in
}

void TestSupervisorPanel::periodRepliesFillThePeriodRows()
{
    Session &s = *m_sv;
    QSignalSpy periodStats(s.panel.get(), &ZspMainWidget::sigQueuePeriodicStatsUpdated);
    QSignalSpy ownServed(s.panel.get(), &ZspMainWidget::sigUpdatedOperatorCompletedCalls);
    // Shared figures for each queue. The averages have decimals on purpose: 65.7 must show as
    // 01:05 and 30.2 as 00:30, so rounding instead of cutting off would be noticed in the first.
    auto entry = [](const QString &queue, const char *period, const QString &served, const QString &mwt) {
        return QStringLiteral("<QueuePeriodicStats>") + el("QueueId", queue) + el("Period", QLatin1String(period))
            + el("ServedCalls", served) + el("ServedAverageWaitingTime", mwt)
            + el("ServedAverageConversationTime", QStringLiteral("65.7")) + el("MissedCalls", QStringLiteral("2"))
            + el("MissedAverageWaitingTime", QStringLiteral("30.2")) + QStringLiteral("</QueuePeriodicStats>");
    };
    // q1 has ordinary figures, q2 negative ones, q3 zeros, and qX is a queue the panel does not
    // know.
    s.send(QStringLiteral("<QueuePeriodicStatsList><Period>TODAY</Period>")
           + entry(QStringLiteral("q1"), "TODAY", QStringLiteral("7"), QStringLiteral("12.9"))
           + entry(QStringLiteral("q2"), "TODAY", QStringLiteral("-4"), QStringLiteral("-3"))
           + entry(QStringLiteral("q3"), "TODAY", QStringLiteral("0"), QStringLiteral("0"))
           + entry(QStringLiteral("qX"), "TODAY", QStringLiteral("1"), QStringLiteral("1"))
           + QStringLiteral("</QueuePeriodicStatsList>"));
    // The last hour has a row of its own, so this must not overwrite the figures of today for the
    // same queue. 75 seconds show as 01:15.
    s.send(QStringLiteral("<QueuePeriodicStatsList><Period>LASTHOUR</Period>")
           + entry(QStringLiteral("q1"), "LASTHOUR", QStringLiteral("1"), QStringLiteral("75"))
           + QStringLiteral("</QueuePeriodicStatsList>"));
    // Two operators, but only the first entry is for the selected period. The one for YESTERDAY
    // must leave its card alone.
    s.send(QStringLiteral("<QueueOperatorPeriodicStatsList><OperatorPeriodicStats>")
           + el("QueueId", QStringLiteral("q1")) + el("Operator", QStringLiteral("201"))
           + el("Period", QStringLiteral("TODAY")) + el("ServedCalls", QStringLiteral("5"))
           + el("ConversationTime", QStringLiteral("300"))
           + el("LastServedCall", QStringLiteral("2024-03-05T11:45:00.000"))
           + QStringLiteral("</OperatorPeriodicStats>") + QStringLiteral("<OperatorPeriodicStats>")
           + el("QueueId", QStringLiteral("q1")) + el("Operator", QStringLiteral("202"))
           + el("Period", QStringLiteral("YESTERDAY")) + el("ServedCalls", QStringLiteral("9"))
           + QStringLiteral("</OperatorPeriodicStats></QueueOperatorPeriodicStatsList>"));
    CustomTableWidget *q = s.panel->tbQueues;
    QTRY_COMPARE_WITH_TIMEOUT(cell(q, 2, 1), QStringLiteral("01:15"), kWait);
    // The operator figures come in the last of the three messages, so once they show, the two
    // before have been handled as well and the rest can be read without waiting.
    QTRY_COMPARE_WITH_TIMEOUT(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"))->lblCalls->text(),
                              QStringLiteral("5"),
                              kWait);
    QCOMPARE(cell(q, 5, 1), QStringLiteral("7"));
    QCOMPARE(cell(q, 6, 1), QStringLiteral("00:12"));
    QCOMPARE(cell(q, 7, 1), QStringLiteral("01:05"));
    QCOMPARE(cell(q, 4, 1), QStringLiteral("2"));
    // The missed-calls cell shows the count and keeps the average wait of the missed calls as item
    // data.
    QCOMPARE(q->item(4, 1)->data(Qt::UserRole).toString(), QStringLiteral("00:30"));
    QCOMPARE(cell(q, 5, 2), QStringLiteral("0")); // negative figures show as 0
    QCOMPARE(cell(q, 6, 2), QStringLiteral("00:00"));
    // The signal carries the averages already cut to whole seconds, still as doubles: 12.9 becomes
    // 12.0, 65.7 becomes 65.0 and 30.2 becomes 30.0.
    QCOMPARE(periodStats.first(), (QList<QVariant>{QStringLiteral("q1"), 7, 12.0, 65.0, 2, 30.0}));
    // Five entries were sent. q1, q2 and q3 for today are announced, while the last-hour entry of
    // q1 is not.
    QCOMPARE(periodStats.size(), 3); // the unknown queue is dropped
    QCOMPARE(s.panel->lblLoadingProgress->text(), QStringLiteral("OK"));
    // The animation ends once the replies to all three period requests are in.
    QVERIFY(!s.panel->lblLoading->movie());
    // Only the selected period reaches the cards; the user's own figures go to the window.
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("202"))->lblCalls->text(), QStringLiteral("0"));
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"))->lblLastCall->text(),
             QStringLiteral("05.03.2024 11:45"));
    // Queue, member and served calls, for the user's own extension.
    QCOMPARE(ownServed.last(), (QList<QVariant>{QStringLiteral("q1"), QStringLiteral("201"), 5}));
}

void TestSupervisorPanel::periodChoiceChangesTheRequests_data()
{
    // The row order matters. The panel starts on today, index 1, and the rows select 0, 2 and 1,
    // so each one really changes the combo box; choosing the current index again would send no
    // change signal. The last row also puts the panel back on today for the tests that follow.
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("requests");
    // The chosen period is itself the last hour, so the additional last-hour request is not
    // needed.
    QTest::newRow("Ultima ora: two") << 0
                                     << QStringList{periodic("GetQueuesPeriodicStats", "LASTHOUR"),
                                                    periodic("GetOperatorsPeriodicStats", "LASTHOUR")};
    QTest::newRow("Ieri: three") << 2
                                 << QStringList{periodic("GetQueuesPeriodicStats", "YESTERDAY"),
                                                periodic("GetOperatorsPeriodicStats", "YESTERDAY"),
                                                periodic("GetQueuesPeriodicStats", "LASTHOUR")};
    QTest::newRow("Oggi: three") << 1
                                 << QStringList{periodic("GetQueuesPeriodicStats", "TODAY"),
                                                periodic("GetOperatorsPeriodicStats", "TODAY"),
                                                periodic("GetQueuesPeriodicStats", "LASTHOUR")};
}

void TestSupervisorPanel::periodChoiceChangesTheRequests()
{
    QFETCH(int, index);
    QFETCH(QStringList, requests);
    Session &s = *m_sv;
    QSignalSpy labels(s.panel.get(), &ZspMainWidget::sigStatsPeriodChanged);
    const int mark = s.server.requests().size();
    s.panel->cbTimeRange->setCurrentIndex(index);
    QTRY_COMPARE_WITH_TIMEOUT(statsRequests(s.server, mark).size(), requests.size(), kWait);
    // The wait above ends at the expected count. This pause gives a surplus request time to show
    // up in the comparison.
    QTest::qWait(200);
    QCOMPARE(statsRequests(s.server, mark), requests);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.at(0).at(0).toString(), s.panel->lblFromPeriod->text());
    // The weekday in the panel's language (Italian here), not in English.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QDateTime from = s.panel->periodFrom();
    QCOMPARE(s.panel->lblFromPeriod->text(), italian.toString(from, QStringLiteral("ddd dd/MM/yy hh:mm")));
    // Checks the weekday by itself, so a pattern that gave no day name at all could not pass.
    QVERIFY(s.panel->lblFromPeriod->text().startsWith(italian.dayName(from.date().dayOfWeek(), QLocale::ShortFormat)
                                                      + QLatin1Char(' ')));
}

void TestSupervisorPanel::cardPausesOneMembership()
{
    Session &s = *m_sv;
    QSignalSpy own(s.panel.get(), &ZspMainWidget::sigQueueMemberPauseChange);
    // The count before the click; the wait below then asks for one more than this.
    const int pauses = s.server.requestCount(QStringLiteral("PauseQueues"));
    card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"))->btPause->click();
    QVERIFY(s.server.waitForRequest(QStringLiteral("PauseQueues"), kWait, pauses + 1));
    // The request names one queue, so a pause from a card does not reach the operator's other
    // memberships.
    QCOMPARE(body(s.server.requests(QStringLiteral("PauseQueues")).last()),
             QStringLiteral("<PauseQueues><Operator>201</Operator><Status>true</Status>"
                            "<Reason>SupervisorRequest</Reason><Queue>q1</Queue></PauseQueues>"));
    // The card turns only with the PBX's event.
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"))->btPause->text(), QStringLiteral("Pausa"));
    s.send(memberEvent("QueueMemberPause",
                       QStringLiteral("q1"),
                       QStringLiteral("201"),
                       el("Paused", QStringLiteral("1"))));
    QTRY_COMPARE_WITH_TIMEOUT(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"))->btPause->text(),
                              QStringLiteral("Riattiva"),
                              kWait);
    // The time in the state starts again with the pause. It is read right after the button has
    // turned, while less than a second has passed.
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"))->lblStateTime->text(),
             QStringLiteral("0:00:00"));
    // 201 moves from available to paused and joins 202: 1/0/1/0 becomes 0/0/2/0.
    QCOMPARE(cell(s.panel->tbQueues, 3, 1), QStringLiteral("0/0/2/0"));
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.at(0).at(0).toString(), QStringLiteral("q1"));
    QCOMPARE(own.at(0).at(1).toString(), QStringLiteral("201"));
    // The fourth argument of the signal is the new pause state.
    QCOMPARE(own.at(0).at(3).toBool(), true);
    // Another operator's pause is shown but is not the user's own.
    s.send(memberEvent("QueueMemberPause",
                       QStringLiteral("q2"),
                       QStringLiteral("202"),
                       el("Paused", QStringLiteral("0"))));
    QTRY_COMPARE_WITH_TIMEOUT(card(*s.panel, QStringLiteral("q2"), QStringLiteral("202"))->btPause->text(),
                              QStringLiteral("Pausa"),
                              kWait);
    // Still the one signal from q1: 202 is not among the user's identities.
    QCOMPARE(own.size(), 1);
}

// A pause that reaches a card below the operators table's view shows once the
// view grows over it, though the card itself does not move.
void TestSupervisorPanel::cardsBelowTheViewCatchUpWhenItGrows()
{
    Session &s = *m_sv;
    s.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.panel.get()));
    // Kept so that the splitter can be put back at the end; later tests use the same panel.
    const QList<int> sizes = s.panel->splitter->sizes();
    QWidget *viewport = s.panel->tbOperators->viewport();
    // The total height stays the same and the lower pane gets 60 pixels, too few to reach the row
    // of 203.
    s.panel->splitter->setSizes({sizes.value(0) + sizes.value(1) - 60, 60});
    wdgOperatorInfo *c = card(*s.panel, QStringLiteral("q2"), QStringLiteral("203"));
    QVERIFY(c);
    // The layout follows the splitter later, so the test waits until the card is really out of
    // view before sending the event.
    QTRY_VERIFY(!c->geometry().intersects(viewport->rect()));
    // The opposite of whatever the card holds now, so the test does not depend on the pauses made
    // before it.
    const bool paused = !c->isPaused();
    s.send(memberEvent("QueueMemberPause",
                       QStringLiteral("q2"),
                       QStringLiteral("203"),
                       el("Paused", paused ? QStringLiteral("1") : QStringLiteral("0"))));
    // The card knows its state at once even when out of view; its button text is what may follow
    // later.
    QTRY_COMPARE_WITH_TIMEOUT(c->isPaused(), paused, kWait);
    // Still too short for every row: the scroll bar stays, the columns keep their width.
    s.panel->splitter->setSizes({sizes.value(0) + sizes.value(1) - 230, 230});
    QTRY_VERIFY(c->geometry().intersects(viewport->rect()));
    // Four rows of 48 and one of 130 make 322 pixels, more than the 230 given. If the scroll bar
    // went away, the columns would change width and the card would be redrawn for that reason
    // alone.
    QVERIFY(s.panel->tbOperators->verticalScrollBar()->isVisible());
    // The text must catch up with the state just because the card came into view.
    QTRY_COMPARE_WITH_TIMEOUT(c->btPause->text(), paused ? QStringLiteral("Riattiva") : QStringLiteral("Pausa"), 2000);
    s.panel->splitter->setSizes(sizes);
    s.panel->hide();
}

void TestSupervisorPanel::contextMenuAddsAndRemovesDynamicMembers()
{
    Session &s = *m_sv;
    s.panel->show();
    // The panel has to be laid out first, because the menu is opened at the position of a cell.
    QVERIFY(QTest::qWaitForWindowExposed(s.panel.get()));
    QTableWidget *ops = s.panel->tbOperators;
    const int sales = columnOf(ops, QStringLiteral("Sales"));
    // Opens the menu at the middle of a cell, notes its entries and hides it again. The entries
    // stay in the menu until it is next filled, so they can still be triggered afterwards.
    auto menuAt = [&](int row, int column) {
        const QPoint point = ops->visualRect(ops->model()->index(row, column)).center();
        s.panel->ops_cxtMenu(point);
        QMenu *menu = s.panel->operatorsMenu();
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        menu->hide();
        return texts;
    };
    // An empty cell of a queue column offers the add entry; a static card offers nothing.
    QCOMPARE(menuAt(2, sales), QStringList{QStringLiteral("Aggiungi Carla (203) \nSIP/203 alla coda \"Sales\"")});
    const int adds = s.server.requestCount(QStringLiteral("QueueDynamicMemberAdd"));
    // Triggers the entry of the latest menuAt() call, so this must come before the next cell is
    // tried.
    s.panel->operatorsMenu()->actions().first()->trigger();
    QVERIFY(s.server.waitForRequest(QStringLiteral("QueueDynamicMemberAdd"), kWait, adds + 1));
    // The menu shows name and account, but the request carries the bare member number. No penalty
    // is sent this way, unlike from the add form.
    QCOMPARE(body(s.server.requests(QStringLiteral("QueueDynamicMemberAdd")).last()),
             QStringLiteral("<QueueDynamicMemberAdd><QueueId>q1</QueueId><Operator>203</Operator>"
                            "</QueueDynamicMemberAdd>"));
    // 201 is a static member of Sales, so there is nothing to add or remove.
    QCOMPARE(menuAt(0, sales), QStringList());
    QCOMPARE(menuAt(4, sales), QStringList()); // the add-button row names nobody
    // 202 is a dynamic member of the same queue, and its entry offers the removal.
    QCOMPARE(menuAt(1, sales), QStringList{QStringLiteral("Rimuovi Bruno (202) \nSIP/202 dalla coda \"Sales\"")});
    const int removes = s.server.requestCount(QStringLiteral("QueueDynamicMemberRemove"));
    s.panel->operatorsMenu()->actions().first()->trigger();
    QVERIFY(s.server.waitForRequest(QStringLiteral("QueueDynamicMemberRemove"), kWait, removes + 1));
    // The server sends no event for this request, so 202 keeps its card until
    // memberEventsChangeCardsAndRows() removes it.
    QCOMPARE(body(s.server.requests(QStringLiteral("QueueDynamicMemberRemove")).last()),
             QStringLiteral("<QueueDynamicMemberRemove><QueueId>q1</QueueId><Operator>202</Operator>"
                            "</QueueDynamicMemberRemove>"));
}

void TestSupervisorPanel::addFormSendsTheChosenAccount()
{
    Session &s = *m_sv;
    QTableWidget *ops = s.panel->tbOperators;
    // The add buttons are always in the last row, whatever the number of members, and each one
    // belongs to the queue of its column.
    auto *button =
        qobject_cast<wdgNewOperator *>(ops->cellWidget(ops->rowCount() - 1, columnOf(ops, QStringLiteral("Support"))));
    QVERIFY(button);
    button->pbAdd->click();
    wdgAddDynamicOperator *form = button->getAddDynamicOperator();
    QVERIFY(form->isVisible());
    QCOMPARE(form->queueId(), QStringLiteral("q2"));
    // 201, 202 and 203. 204 has an account but no directory entry, so it is not offered.
    QCOMPARE(form->cbExten->count(), 3); // every extension of the directory
    QVERIFY(form->spinPenalty->isVisibleTo(form)); // the server takes penalties
    // Typing the label of an extension must select the account that belongs to it, which is what
    // the request is built from.
    form->cbExten->lineEdit()->setText(QStringLiteral("Anna (201)"));
    QCOMPARE(form->cbAccount->currentText(), QStringLiteral("SIP/201"));
    form->spinPenalty->setValue(2);
    const int adds = s.server.requestCount(QStringLiteral("QueueDynamicMemberAdd"));
    form->pbAdd->click();
    QVERIFY(s.server.waitForRequest(QStringLiteral("QueueDynamicMemberAdd"), kWait, adds + 1));
    // The request takes the queue from the button, the member from the chosen account and the
    // penalty from the spin box.
    QCOMPARE(body(s.server.requests(QStringLiteral("QueueDynamicMemberAdd")).last()),
             QStringLiteral("<QueueDynamicMemberAdd><QueueId>q2</QueueId><Operator>201</Operator>"
                            "<Penalty>2</Penalty></QueueDynamicMemberAdd>"));
    QVERIFY(!form->isVisible());

    // A state change of one extension refreshes its entry in the opened form and its lamp.
    s.directory[QStringLiteral("201")].blfStatus = LINKORA::BLF_ONHOLD;
    // Called directly in place of the session's notification. Only the number is passed, so the
    // directory has to hold the new state beforehand.
    s.panel->onQueueOperatorStatusChanged(QStringLiteral("201"));
    // The entry is replaced, not added a second time.
    QCOMPARE(form->cbExten->count(), 3);
    QCOMPARE(ops->item(0, 1)->toolTip(), QStringLiteral("Interno in attesa"));
    QCOMPARE(cell(s.panel->tbQueues, 3, 1), QStringLiteral("0/0/2/0")); // paused stays paused
}

void TestSupervisorPanel::memberEventsChangeCardsAndRows()
{
    Session &s = *m_sv;
    QTableWidget *ops = s.panel->tbOperators;
    // Reports only memberships of the user's own identities, which is why it must stay silent
    // while 202 leaves.
    QSignalSpy removedOwn(s.panel.get(), &ZspMainWidget::sigQueueMemberRemoved);
    // 202 leaves one of its two queues: one card goes, the row stays.
    s.send(memberEvent("QueueMemberRemoved", QStringLiteral("q1"), QStringLiteral("202")));
    QTRY_VERIFY_WITH_TIMEOUT(!card(*s.panel, QStringLiteral("q1"), QStringLiteral("202")), kWait);
    QVERIFY(card(*s.panel, QStringLiteral("q2"), QStringLiteral("202")));
    QCOMPARE(ops->rowCount(), 5);
    // 202 is gone from Sales and 201 is still paused there, so 0/0/2/0 becomes 0/0/1/0.
    QCOMPARE(cell(s.panel->tbQueues, 3, 1), QStringLiteral("0/0/1/0"));
    // ...and the other: the row goes.
    s.send(memberEvent("QueueMemberRemoved", QStringLiteral("q2"), QStringLiteral("202")));
    QTRY_COMPARE_WITH_TIMEOUT(ops->rowCount(), 4, kWait);
    // The rows below the removed one move up: Carla goes from row 2 to row 1, and her card must
    // still be found there.
    QCOMPARE(cell(ops, 1, 0), QStringLiteral("Carla (203) \nSIP/203"));
    QVERIFY(card(*s.panel, QStringLiteral("q2"), QStringLiteral("203")));
    QCOMPARE(removedOwn.size(), 0); // not one of the user's memberships

    // A static member added to a queue gets its card at once.
    QSignalSpy addedOwn(s.panel.get(), &ZspMainWidget::sigQueueMemberAdded);
    // The number of requests before the user's membership changes; the waits below count on from
    // it, one more for each change.
    const int asked = s.server.requestCount(QStringLiteral("GetQueuesStats"));
    s.send(memberEvent("QueueMemberAdded",
                       QStringLiteral("q2"),
                       QStringLiteral("201"),
                       el("Membership", QStringLiteral("static")) + el("Penalty", QStringLiteral("4"))));
    // The card comes from the event alone, as the server has sent no new statistics.
    QTRY_VERIFY_WITH_TIMEOUT(card(*s.panel, QStringLiteral("q2"), QStringLiteral("201")), kWait);
    QCOMPARE(card(*s.panel, QStringLiteral("q2"), QStringLiteral("201"))->lblPenalty->text(), QStringLiteral("/4"));
    QCOMPARE(addedOwn.size(), 1);
    // Queue, member and penalty, the last as a number.
    QCOMPARE(addedOwn.at(0), (QList<QVariant>{QStringLiteral("q2"), QStringLiteral("201"), 4}));
    // A queue of the user's own joined or left asks for the statistics again.
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetQueuesStats"), kWait, asked + 1));
    // ...and its removal is the user's too, though 201 is still in q1.
    s.send(memberEvent("QueueMemberRemoved", QStringLiteral("q2"), QStringLiteral("201")));
    QTRY_COMPARE_WITH_TIMEOUT(removedOwn.size(), 1, kWait);
    QCOMPARE(removedOwn.at(0), (QList<QVariant>{QStringLiteral("q2"), QStringLiteral("201")}));
    QVERIFY(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201")));
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetQueuesStats"), kWait, asked + 2));

    // A dynamic member in its first queue brings a full refresh instead of a card.
    const int live = asked + 2;
    // 205 has no row, no directory entry and no account in the list, so an event cannot give the
    // panel all it needs for a card.
    s.send(memberEvent("QueueMemberAdded",
                       QStringLiteral("q1"),
                       QStringLiteral("205"),
                       el("Membership", QStringLiteral("dynamic")) + el("Penalty", QStringLiteral("0"))));
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetQueuesStats"), kWait, live + 1));
    // The request has gone out but the test sends no reply, so there is still nothing to build the
    // card from.
    QVERIFY(!card(*s.panel, QStringLiteral("q1"), QStringLiteral("205")));
}

void TestSupervisorPanel::queueEventsAndLookups()
{
    Session &s = *m_sv;
    QCOMPARE(s.panel->resolveQueueName(QStringLiteral("q2")), QStringLiteral("Support"));
    QCOMPARE(s.panel->resolveQueueName(QStringLiteral("nope")), QString());
    // Looks up by queue name, while resolveQueueName() goes from id to name.
    QueueStatus sales = s.panel->getQueueInfo(QStringLiteral("Sales"));
    QCOMPARE(sales.queueId, QStringLiteral("q1"));
    QCOMPARE(sales.callsWaiting, 3);
    // Compared in whole seconds, the precision that matters for the display.
    QCOMPARE(sales.oldestCallTime.toSecsSinceEpoch(), m_oldest.toSecsSinceEpoch());
    // A name that is not found gives a harmless empty record: no calls, no time, and column -1,
    // which callers must not use as an index.
    const QueueStatus unknown = s.panel->getQueueInfo(QStringLiteral("Nowhere"));
    QCOMPARE(unknown.callsWaiting, 0);
    QCOMPARE(unknown.column, -1);
    QVERIFY(unknown.oldestCallTime.isNull());

    // The last call leaves: the oldest-call cell empties and stays empty at the next tick.
    QSignalSpy own(s.panel.get(), &ZspMainWidget::sigQueueCallsStatsUpdated);
    // The event still carries the old hold time although no call is left, so the cell has to go by
    // the number of calls.
    s.send(QStringLiteral("<QueueEvent>") + el("Queue", QStringLiteral("q1")) + el("EventType", QStringLiteral("leave"))
           + el("CurrentCalls", QStringLiteral("0")) + el("LongestHoldTime", dateText(m_oldest))
           + QStringLiteral("</QueueEvent>"));
    QTRY_COMPARE_WITH_TIMEOUT(cell(s.panel->tbQueues, 0, 1), QStringLiteral("0"), kWait);
    QCOMPARE(cell(s.panel->tbQueues, 1, 1), QString());
    // Runs the clock's work now instead of waiting for the timer. A leftover start time would
    // bring the old duration back here.
    s.panel->onUpdateDateTime();
    QCOMPARE(cell(s.panel->tbQueues, 1, 1), QString());
    // The total follows the event without a new reply: 4 - 3 leaves the one call of Support.
    QCOMPARE(s.panel->lblTotCall->text(), QStringLiteral("1"));
    QCOMPARE(s.panel->getQueueInfo(QStringLiteral("Sales")).callsWaiting, 0);
    QVERIFY(!own.isEmpty()); // q1 holds the user's own extension
    QCOMPARE(own.last().at(0).toString(), QStringLiteral("q1"));
}

void TestSupervisorPanel::repeatedIdentitiesAskNothing()
{
    Session &s = *m_sv;
    const int live = s.server.requestCount(QStringLiteral("GetQueuesStats"));
    // The same own identity as at the start, so there is nothing new to ask for.
    s.send(QStringLiteral("<PeerStatusList><Peer><Name>201</Name><Type>SIP</Type></Peer></PeerStatusList>"));
    QTest::qWait(1000);
    QCOMPARE(s.server.requestCount(QStringLiteral("GetQueuesStats")), live);
    // Adds 203 to the own identities. This is a real change and must bring one more request.
    s.send(QStringLiteral(
        "<PeerStatusList><Peer><Name>201</Name><Type>SIP</Type></Peer><Peer><Name>203</Name><Type>SIP</Type>"
        "</Peer></PeerStatusList>"));
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetQueuesStats"), kWait, live + 1));
    // 203 is a member of Support, so that queue becomes the user's own as well.
    QTRY_VERIFY_WITH_TIMEOUT(s.panel->ownQueues().contains(QStringLiteral("q2")), kWait);
}

// A reply with the same queues but other members changes only their rows:
// the other cards stay as they are.
void TestSupervisorPanel::membersComingAndGoingKeepTheOtherRows()
{
    Session &s = *m_sv;
    QTableWidget *ops = s.panel->tbOperators;
    // Sends the same three queues each time and varies only the members of Support, so any change
    // in the table comes from that list.
    const auto reply = [this, &s](const QList<Op> &support) {
        s.send(QStringLiteral("<QueuesStatsList>")
               + queueEntry(QStringLiteral("q1"),
                            QStringLiteral("Sales"),
                            3,
                            m_oldest,
                            {{QStringLiteral("201"), false, false}, {QStringLiteral("202"), true, true}})
               + queueEntry(QStringLiteral("q2"), QStringLiteral("Support"), 1, m_oldest, support)
               + queueEntry(QStringLiteral("q3"), QStringLiteral("Billing"), 0, QDateTime(), {})
               + QStringLiteral("</QueuesStatsList>"));
    };
    // First goes back to the members of the first reply, because the events of earlier tests have
    // removed some of them.
    reply({{QStringLiteral("202"), true, true},
           {QStringLiteral("203"), false, false},
           {QStringLiteral("204"), false, false}});
    QTRY_VERIFY_WITH_TIMEOUT(card(*s.panel, QStringLiteral("q2"), QStringLiteral("204")) && ops->rowCount() == 5,
                             kWait);
    // QPointers notice the deletion of a card without keeping it alive: `kept` must survive the
    // next reply and `gone` must not.
    const QPointer<wdgOperatorInfo> kept = card(*s.panel, QStringLiteral("q1"), QStringLiteral("201"));
    const QPointer<wdgOperatorInfo> gone = card(*s.panel, QStringLiteral("q2"), QStringLiteral("204"));
    QVERIFY(kept && gone);

    // 204 leaves, 200 and 206 come: one row goes, two come, in member order.
    reply({{QStringLiteral("200"), false, true},
           {QStringLiteral("202"), true, true},
           {QStringLiteral("203"), false, false},
           {QStringLiteral("206"), true, false}});
    // 206 sorts last among the members, so its card is a good sign that the whole reply has been
    // worked in.
    QTRY_VERIFY_WITH_TIMEOUT(card(*s.panel, QStringLiteral("q2"), QStringLiteral("206")), kWait);
    // Members 200, 201, 202, 203 and 206, plus the add row.
    QCOMPARE(ops->rowCount(), 6);
    QStringList members;
    // Stops before the last row, which holds the add buttons and no member.
    for (int r = 0; r < ops->rowCount() - 1; ++r)
        members << ops->item(r, 0)->data(Qt::UserRole).toString();
    QCOMPARE(members,
             (QStringList{QStringLiteral("200"),
                          QStringLiteral("201"),
                          QStringLiteral("202"),
                          QStringLiteral("203"),
                          QStringLiteral("206")}));
    QCOMPARE(ops->item(0, 1)->toolTip(), QStringLiteral("Stato dell'interno non disponibile"));
    QCOMPARE(card(*s.panel, QStringLiteral("q1"), QStringLiteral("201")), kept.data()); // the same card, not a new one
    QVERIFY(!card(*s.panel, QStringLiteral("q2"), QStringLiteral("204")));
    // The card may be deleted later from the event loop, so its end is waited for.
    QTRY_VERIFY(!gone);
    QCOMPARE(card(*s.panel, QStringLiteral("q2"), QStringLiteral("200"))->btPause->text(), QStringLiteral("Riattiva"));
    QCOMPARE(card(*s.panel, QStringLiteral("q2"), QStringLiteral("206"))->lblMembership->text(), QStringLiteral("D"));
    const int support = columnOf(ops, QStringLiteral("Support"));
    // Compares what stands in the cell with what the panel finds for the member. With 200 inserted
    // above them, the other members no longer have their old row numbers.
    QCOMPARE(ops->cellWidget(0, support), card(*s.panel, QStringLiteral("q2"), QStringLiteral("200")));
    QCOMPARE(ops->cellWidget(4, support), card(*s.panel, QStringLiteral("q2"), QStringLiteral("206")));
    QCOMPARE(ops->cellWidget(1, columnOf(ops, QStringLiteral("Sales"))), kept.data());
    // The add button has to move down with its row, from 4 to 5.
    QVERIFY(qobject_cast<wdgNewOperator *>(ops->cellWidget(5, support)));
    // Heights belong to row positions, so inserting and removing must not leave the tall add row
    // in the middle or give a member row its height.
    for (int r = 0; r < 5; ++r)
        QCOMPARE(ops->rowHeight(r), 48);
    QCOMPARE(ops->rowHeight(5), 130);
    // Its cards are found where they stand, and keep answering.
    s.send(memberEvent("QueueMemberPause",
                       QStringLiteral("q2"),
                       QStringLiteral("206"),
                       el("Paused", QStringLiteral("1"))));
    // 206 came with the latest reply, so its card must be reachable by events like the older ones.
    QTRY_COMPARE_WITH_TIMEOUT(card(*s.panel, QStringLiteral("q2"), QStringLiteral("206"))->isPaused(), true, kWait);
}

void TestSupervisorPanel::hidingStopsTheClockNotTheRefresh()
{
    Session &s = *m_sv;
    s.panel->show();
    QTRY_VERIFY(s.panel->clockTimer()->isActive());
    QVERIFY(!s.panel->lblClock->text().isEmpty());
    s.panel->hide();
    // Read without waiting: the clock must have stopped by the time hide() returns.
    QVERIFY(!s.panel->clockTimer()->isActive());
    // A hidden panel still keeps its figures up to date.
    QVERIFY(s.panel->refreshTimer()->isActive());
    // Closing goes further than hiding: it stops the refresh and drops the queues.
    s.panel->close();
    QVERIFY(!s.panel->refreshTimer()->isActive());
    QCOMPARE(s.panel->queues().size(), 0);
    // Closed, it asks for nothing more.
    const int live = s.server.requestCount(QStringLiteral("GetQueuesStats"));
    // Even an explicit refresh must send nothing now; the wait after it gives a request time to
    // arrive.
    s.panel->refreshQueueStats();
    QTest::qWait(300);
    QCOMPARE(s.server.requestCount(QStringLiteral("GetQueuesStats")), live);
}

void TestSupervisorPanel::operatorSeesOnlyHisMembershipsToday()
{
    // A session of its own with the role OPERATOR, apart from the shared supervisor session and
    // its closed panel.
    Session s;
    QVERIFY2(s.start(QStringLiteral("OPERATOR"), QStringLiteral("6.1"), QStringLiteral("301")),
             qPrintable(s.server.errorString()));
    s.addExten(QStringLiteral("301"), QStringLiteral("Dora"), LINKORA::BLF_IDLE);
    s.addExten(QStringLiteral("302"), QStringLiteral("Ezio"), LINKORA::BLF_IDLE);
    s.openPanel(10);
    // One own identity and an empty account list.
    s.sendIdentities({QStringLiteral("301")}, {});
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetQueuesStats"), kWait));
    // The supervisor's panel asked for the peers at this point; the operator's does not.
    QCOMPARE(s.server.requestCount(QStringLiteral("GetPeerList")), 0);
    const int mark = s.server.requests().size();
    // The server sends a colleague in the same queue and a queue without the user. Narrowing this
    // down is left to the panel.
    s.send(QStringLiteral("<QueuesStatsList>")
           + queueEntry(QStringLiteral("q1"),
                        QStringLiteral("Sales"),
                        2,
                        m_oldest,
                        {{QStringLiteral("301"), false, false}, {QStringLiteral("302"), false, true}})
           + queueEntry(QStringLiteral("q2"),
                        QStringLiteral("Support"),
                        1,
                        m_oldest,
                        {{QStringLiteral("302"), false, false}})
           + QStringLiteral("</QueuesStatsList>"));
    QTRY_COMPARE_WITH_TIMEOUT(s.panel->queues().size(), 1, kWait);
    QCOMPARE(s.panel->tbQueues->columnCount(), 1);
    QCOMPARE(s.panel->tbQueues->horizontalHeaderItem(0)->text(), QStringLiteral("Sales"));
    QCOMPARE(s.panel->tbOperators->rowCount(), 2); // his own row and the add row
    // Ezio's pause is not counted, since only the user's own membership enters the figures:
    // 1/0/0/0 instead of 1/0/1/0.
    QCOMPARE(cell(s.panel->tbQueues, 3, 0), QStringLiteral("1/0/0/0"));
    // Two requests, without the additional last-hour one that a supervisor's panel sends.
    QTRY_COMPARE_WITH_TIMEOUT(statsRequests(s.server, mark).size(), 2, kWait);
    // Whatever the combo shows, an operator gets today's figures, and no menu.
    const int mark2 = s.server.requests().size();
    // Selects the last hour, which for a supervisor would change the period in the requests.
    s.panel->cbTimeRange->setCurrentIndex(0);
    QTRY_COMPARE_WITH_TIMEOUT(statsRequests(s.server, mark2).size(), 2, kWait);
    QTest::qWait(200);
    QCOMPARE(
        statsRequests(s.server, mark2),
        (QStringList{periodic("GetQueuesPeriodicStats", "TODAY"), periodic("GetOperatorsPeriodicStats", "TODAY")}));
    s.panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.panel.get()));
    QTableWidget *ops = s.panel->tbOperators;
    // Columns 0 and 1 are name and lamp, so column 2 is his card in Sales.
    s.panel->ops_cxtMenu(ops->visualRect(ops->model()->index(0, 2)).center());
    QVERIFY(s.panel->operatorsMenu()->actions().isEmpty());
}

// The period of the setting as it stands, short ones included; 0 (no value,
// or a negative one read as none) is the default of 300 s.
void TestSupervisorPanel::refreshPeriodFollowsTheSetting()
{
    Session s;
    QVERIFY2(s.start(QStringLiteral("SUPERVISOR"), QStringLiteral("6.1"), QStringLiteral("201")),
             qPrintable(s.server.errorString()));
    // The setting in seconds and the expected interval in milliseconds. 3 and 600 show that
    // neither short nor long periods are adjusted; 0 gives 300 * 1000.
    const QList<QPair<quint16, int>> periods{{3, 3000}, {10, 10000}, {600, 600000}, {0, 300000}};
    for (const auto &period : periods) {
        // Opens the panel again with each setting in the same session, because the period is
        // handed over on opening.
        s.openPanel(period.first);
        // No identities are sent here, so the refresh that starts the timer is called directly.
        s.panel->refreshQueueStats();
        QVERIFY(s.panel->refreshTimer()->isActive());
        QCOMPARE(s.panel->refreshTimer()->interval(), period.second);
    }
}

// Supplies main() with a QApplication, which the widgets need. As in any test with its Q_OBJECT
// class in the source file, the generated moc code is included after it.
QTEST_MAIN(TestSupervisorPanel)
#include "tst_supervisorpanel.moc"
