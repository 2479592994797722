// Shows the supervisor panel or the queues panel filled with several queues
// and operators in several states, for the screenshots a person looks at and
// for the Xvfb test that clicks them: supervisorshots panel|large|queues TITLE.
// "large" is the panel with 200 queues and 500 operators after two replies,
// scrolled to the middle of its operators once the second is shown.
// The supervisor panel is logged in as a supervisor to the fake CTI server;
// every request the server gets is printed as "REQUEST <tag> <text>", and the
// screen position of the controls the script clicks as "AT <name> <x> <y>".
#include "SupervisorSession.h"
#include "ZPClickableLabel.h"
#include "ZspMainWidget.h"
#include "queueScrollArea.h"
#include "wdgNewOperator.h"
#include "wdgOperatorInfo.h"
#include "wdgQueueStats.h"
#include "wdgQueues.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>

#include <cstdio>
#include <memory>

namespace
{
// ZCTI_SHOTS_LANGUAGE=1 shows the panels in English (2 Spanish), as the window's choice does.
int shotsLanguage()
{
    // Gives 0 when the variable is unset or not a number; main() then installs no translator.
    return qEnvironmentVariableIntValue("ZCTI_SHOTS_LANGUAGE");
}

// Prints screen coordinates, which are right only once the widget is shown and laid out. That is
// why the callers run it from timers after show().
void at(const char *name, QWidget *w)
{
    const QPoint p = w->mapToGlobal(w->rect().center());
    std::printf("AT %s %d %d\n", name, p.x(), p.y());
    std::fflush(stdout);
}

// Builds one operator's entry in a queue. The number doubles as the name, and a dynamic member
// gets penalty 2 where a static one gets 0.
QueueOperatorStats op(const QString &member, bool dynamic, bool paused, int pausedMinutes)
{
    QueueOperatorStats o;
    o.operatorNum = member;
    o.operatorName = member;
    o.membership = dynamic ? LINKORA::MEMBERSHIP_DYNAMIC : LINKORA::MEMBERSHIP_STATIC;
    o.penalty = dynamic ? 2 : 0;
    o.paused = paused;
    // Set for operators who are not paused as well. The extra 17 seconds keep the time off a full
    // minute: 12 minutes gives a change 737 seconds ago.
    o.lastPauseChange = QDateTime::currentDateTime().addSecs(-60 * pausedMinutes - 17);
    o.lastServedCall = QDateTime::currentDateTime().addSecs(-600);
    return o;
}

// Builds one queue's entry with times relative to now, so the waiting times look the same whenever
// the program runs.
QueueStats
queue(const QString &id, const QString &name, int calls, int oldestSecs, const QList<QueueOperatorStats> &ops)
{
    QueueStats q;
    q.id = id;
    q.name = name;
    q.currentCalls = calls;
    // With no calls the time stays null and `oldestSecs` is ignored. Otherwise 3725 puts the
    // oldest call 1 hour, 2 minutes and 5 seconds back.
    q.longestHoldTime = calls ? QDateTime::currentDateTime().addSecs(-oldestSecs) : QDateTime();
    q.operatorList = ops;
    return q;
}

// Fills the panel through its update methods alone, with no server behind it, and returns the
// event loop's result.
int queuesPanel(const QString &title)
{
    queueScrollArea area;
    area.setWindowTitle(title);
    // The scroll area leaves the panel's size alone; the panel arranges itself in adjustLayout(),
    // driven by the signal connected below.
    area.setWidgetResizable(false);
    auto *panel = new wdgQueues;
    // The scroll area takes ownership, so `panel` is valid as long as `area` is.
    area.setWidget(panel);
    QObject::connect(&area, &queueScrollArea::sigQueueScrollBarResized, panel, &wdgQueues::adjustLayout);
    // Reports a pause request as flag, accounts joined by commas, and queue id: a pause of 201 and
    // 201b in q2 would read "PAUSE 1 201,201b q2".
    QObject::connect(panel,
                     &wdgQueues::sigSetOperatorsPaused,
                     [](bool pause, const QStringList &accounts, const QString &queueId) {
                         std::printf("PAUSE %d %s %s\n",
                                     int(pause),
                                     qPrintable(accounts.join(QLatin1Char(','))),
                                     qPrintable(queueId));
                         std::fflush(stdout);
                     });
    // The queues come first, since every update below addresses one of them by its id.
    panel->updateQueuesList({{QStringLiteral("q1"), QStringLiteral("Vendite")},
                             {QStringLiteral("q2"), QStringLiteral("Assistenza")},
                             {QStringLiteral("q3"), QStringLiteral("Amministrazione")}});
    const QDateTime now = QDateTime::currentDateTime();
    // Three cases for the accounts 201 and 201b: q1 has one account with the flag off, q2 has both
    // on, q3 has one on and one off. The ages cover minutes, hours and days: 754 seconds is 12:34,
    // 3725 is 1:02:05, and 90061 is one day, one hour, one minute and one second.
    panel->updateOperatorPauseStatus(QStringLiteral("q1"), QStringLiteral("201"), now.addSecs(-754), false);
    panel->updateOperatorPauseStatus(QStringLiteral("q2"), QStringLiteral("201"), now.addSecs(-3725), true);
    panel->updateOperatorPauseStatus(QStringLiteral("q2"), QStringLiteral("201b"), now.addSecs(-3725), true);
    panel->updateOperatorPauseStatus(QStringLiteral("q3"), QStringLiteral("201"), now.addSecs(-90061), true);
    panel->updateOperatorPauseStatus(QStringLiteral("q3"), QStringLiteral("201b"), now.addSecs(-90061), false);
    // Indexed by `i` in the loop below, so it needs one value for each queue id listed there.
    const int served[] = {14, 3, 0};
    int i = 0;
    for (const QString &id : {QStringLiteral("q1"), QStringLiteral("q2"), QStringLiteral("q3")}) {
        panel->updateEnqueuedCalls(id, 2 - i, now);
        // The figures move with `i`: q1 gets 14 calls with 35.4 and 142.8, q2 gets 3 with 55.4 and
        // 112.8, q3 gets 0 with 75.4 and 82.8.
        panel->updateServedCallsStats(id, served[i], 35.4 + i * 20, 142.8 - i * 30);
        panel->updateMissedCallsStats(id, i, 20);
        // Integer division: 14, 3 and 0 served calls become 7, 1 and 0.
        panel->updateOperatorCompletedCalls(id, QStringLiteral("201"), served[i] / 2);
        panel->updateOperatorLastCall(id, now.addSecs(-3600 * (i + 1)));
        ++i;
    }
    area.resize(760, 640);
    area.show();
    QTimer::singleShot(500, [panel] {
        at("pause-q1", panel->box(QStringLiteral("q1"))->btPause);
    });
    return qApp->exec();
}

// Logs in, adds the extensions, opens the panel, and then feeds it by calling its receiving
// methods directly with made-up replies. Returns 4 if the session does not start.
int supervisorPanel(const QString &title)
{
    SupervisorSession session;
    // Connected before start(), so that the requests of the login are printed too.
    QObject::connect(&session.server, &FakeCtiServer::requestReceived, [](const FakeCtiServer::Request &r) {
        QString text = r.text;
        // The script reads line by line, so a request of several lines is folded into one.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The text between the PWD tags is masked before anything is printed. The pattern runs to
        // the next "<", so it cannot swallow the tags that follow.
        text.replace(QRegularExpression(QStringLiteral("<PWD>[^<]*</PWD>")), QStringLiteral("<PWD>***</PWD>"));
        std::printf("REQUEST %s %s\n", qPrintable(r.tag), qPrintable(text));
        std::fflush(stdout);
    });
    if (!session.start(QStringLiteral("SUPERVISOR"), QStringLiteral("6.1"), QStringLiteral("201")))
        return 4;
    // The entries are numbered from 201 in this order, up to 206. Those are the operator numbers
    // used in the queues below, so a new entry belongs at the end.
    const std::pair<const char *, int> extens[] = {{"Anna Bianchi", LINKORA::BLF_IDLE},
                                                   {"Bruno Verdi", LINKORA::BLF_INUSE},
                                                   {"Carla Neri", LINKORA::BLF_RINGING},
                                                   {"Dario Rossi", LINKORA::BLF_ONHOLD},
                                                   {"Elena Gallo", LINKORA::BLF_IDLE},
                                                   {"Fabio Conti", LINKORA::BLF_NOTFOUND}};
    int n = 201;
    for (const auto &e : extens)
        session.addExten(QString::number(n++), QString::fromUtf8(e.first), e.second);
    // The shots are of the scripted state: no refresh comes in between.
    session.openPanel(3600, shotsLanguage());
    // The session holds the panel, so the reference is good for the whole function; it can be
    // taken only after openPanel().
    ZspMainWidget &panel = *session.panel;
    panel.setWindowTitle(title);
    // The size the main window opens it at.
    panel.resize(1024, 768);
    panel.updateLogoFile(QStringLiteral(":/images/zeltronaCTI.png"));
    panel.show();
    // Some operators sit in two queues in different states: 201 works in q1 but is paused in q3,
    // and 202 is dynamic in q1 and static in q2. q3 has no calls, so its oldest waiting time is
    // null.
    panel.onQueueStatsRcvd(
        {queue(QStringLiteral("q1"),
               QStringLiteral("Vendite"),
               3,
               204,
               {op(QStringLiteral("201"), false, false, 0),
                op(QStringLiteral("202"), true, false, 0),
                op(QStringLiteral("203"), true, true, 12)}),
         queue(QStringLiteral("q2"),
               QStringLiteral("Assistenza"),
               1,
               3725,
               {op(QStringLiteral("202"), false, false, 0),
                op(QStringLiteral("204"), false, true, 65),
                op(QStringLiteral("205"), true, false, 0)}),
         queue(QStringLiteral("q3"),
               QStringLiteral("Amministrazione"),
               0,
               0,
               {op(QStringLiteral("201"), false, true, 5), op(QStringLiteral("206"), false, false, 0)})});
    QueuePeriodicStatsList today;
    today.period = LINKORA::PERIOD_TODAY;
    QueuePeriodicStatsList lastHour;
    lastHour.period = LINKORA::PERIOD_LASTHOUR;
    int i = 0;
    // Each queue gets one entry for each period. The list keeps a copy, so the same `s` is altered
    // and added again; the last hour differs from today in its waiting average only, for q1 17
    // instead of 23.4.
    for (const char *id : {"q1", "q2", "q3"}) {
        QueuePeriodicStats s;
        s.queueId = QString::fromLatin1(id);
        s.period = LINKORA::PERIOD_TODAY;
        // Falls from queue to queue: 42, 27 and 12 served calls, beside 3, 2 and 1 missed ones.
        s.servedCalls = 42 - 15 * i;
        s.servedAverageWaitingTime = 23.4 + 11 * i;
        s.servedAverageConversationTime = 184.2 - 40 * i;
        s.missedCalls = 3 - i;
        s.missedAverageWaitingTime = 61;
        today << s;
        s.period = LINKORA::PERIOD_LASTHOUR;
        s.servedAverageWaitingTime = 17 + 9 * i;
        lastHour << s;
        ++i;
    }
    // Sent after onQueueStatsRcvd(), which brought in the queues these figures refer to by id.
    panel.onAllQueuePeriodicStatsRcvd(today);
    panel.onAllQueuePeriodicStatsRcvd(lastHour);
    QueueOperatorPeriodicStatsList ops;
    // Just three of the queue and operator pairs get figures for the day; the others stay as the
    // first reply left them.
    for (const auto &pair : {std::make_pair("q1", "201"), std::make_pair("q1", "202"), std::make_pair("q2", "204")}) {
        QueueOperatorPeriodicStats s;
        s.queueId = QString::fromLatin1(pair.first);
        s.operatorNum = QString::fromLatin1(pair.second);
        s.period = LINKORA::PERIOD_TODAY;
        s.servedCalls = 7;
        s.conversationTime = 900;
        s.lastServedCall = QDateTime::currentDateTime().addSecs(-420);
        ops << s;
    }
    panel.onAllOperatorPeriodicStatsRcvd(ops);
    // Runs inside the event loop, when the panel has been laid out. If there is no card for 201 in
    // q1, no "AT" line is printed for it.
    QTimer::singleShot(800, [&panel] {
        at("period-from", panel.lblFromPeriod);
        if (wdgOperatorInfo *card =
                panel.getOperatorWidget(QStringLiteral("q1"), QStringLiteral("201"), nullptr, nullptr))
            at("pause-201-q1", card->btPause);
    });
    // The add row is below the view at the panel's opening size: scrolled to
    // once the script is done with the pause button and the period.
    QTimer::singleShot(5000, [&panel] {
        QTableWidget *table = panel.tbOperators;
        // The last row of the table is taken to be the add row of q3, the last queue sent. If
        // column 2 holds another kind of widget, or none, the cast gives null and nothing is
        // printed.
        if (auto *button = qobject_cast<wdgNewOperator *>(table->cellWidget(table->rowCount() - 1, 2))) {
            table->scrollToBottom();
            // A second wait, since the position is right only when scrolling is done. With
            // `button` as context, the call is dropped if the button is deleted in between.
            QTimer::singleShot(300, button, [button] {
                at("add-q3", button->pbAdd);
            });
        }
    });
    return qApp->exec();
}

// 200 queues with names of realistic length, 500 operators in three queues
// each; `round` moves the pauses.
QueueStatsList largeReply(int round)
{
    // The queue's place in the list is also its number, which the operator loop relies on when it
    // picks queues by index.
    QueueStatsList list;
    // Load and age repeat in cycles of 5 and 7, so neighbours differ: queue 13 has 3 calls, the
    // oldest 6 * 60 + 5 = 365 seconds old. Queues with a multiple of 5 have none.
    for (int q = 0; q < 200; ++q)
        list << queue(QStringLiteral("q%1").arg(q, 3, 10, QLatin1Char('0')),
                      QStringLiteral("Assistenza clienti %1").arg(q, 3, 10, QLatin1Char('0')),
                      q % 5,
                      60 * (q % 7) + 5,
                      {});
    for (int o = 0; o < 500; ++o) {
        // The offsets 0, 31 and 62 differ modulo 200, so an operator never lands twice in one
        // queue: 1010 goes to queues 70, 101 and 132. As `k` takes three values in a row, each
        // operator is paused in exactly one of the three; for 1000 that is k = 0 in round 0 and k
        // = 2 in round 1.
        for (int k = 0; k < 3; ++k)
            list[(o * 7 + k * 31) % 200].operatorList
                << op(QString::number(1000 + o), (o + k) % 2, (o + k + round) % 3 == 0, o % 90);
    }
    return list;
}

// Same course as supervisorPanel() with generated data, and without printing the requests. Returns
// 4 if the session does not start.
int largePanel(const QString &title)
{
    SupervisorSession session;
    if (!session.start(QStringLiteral("SUPERVISOR"), QStringLiteral("6.1"), QStringLiteral("1000")))
        return 4;
    const int states[] = {LINKORA::BLF_IDLE, LINKORA::BLF_INUSE, LINKORA::BLF_RINGING, LINKORA::BLF_ONHOLD};
    // The numbers 1000 to 1499 are those largeReply() gives its operators, so each one has an
    // extension with a state; the four states take turns.
    for (int i = 0; i < 500; ++i)
        session.addExten(QString::number(1000 + i), QStringLiteral("Operatore %1").arg(i), states[i % 4]);
    session.openPanel(3600);
    ZspMainWidget &panel = *session.panel;
    panel.setWindowTitle(title);
    panel.resize(1024, 768);
    panel.show();
    panel.onQueueStatsRcvd(largeReply(0));
    // The second reply reaches cards far out of view; they show it once scrolled to.
    QTimer::singleShot(500, [&panel] {
        // Membership and call counts repeat the first reply; the pauses move to another queue of
        // each operator.
        panel.onQueueStatsRcvd(largeReply(1));
        QTableWidget *table = panel.tbOperators;
        // Set after the second reply, so that half of the maximum is worked out from the table as
        // it then stands.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum() / 2);
        // The "scrolled" line tells the script that the table has had time to repaint at its new
        // position; the point itself is just the table's centre.
        QTimer::singleShot(500, [table] {
            at("scrolled", table);
        });
    });
    return qApp->exec();
}

} // namespace

// Exits with 2 on wrong arguments, 3 when a translation cannot be loaded and 4 when the supervisor
// session fails; otherwise with the event loop's result.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    // Stays in main() because installTranslator() does not take ownership: it has to outlive the
    // panels, which are created and destroyed inside the calls below.
    QTranslator translator;
    const int language = shotsLanguage();
    // Installed before any panel is built, since texts are translated at the moment they are set.
    // Values other than 1 and 2 keep the texts of the source.
    if (language == 1 || language == 2) {
        if (!translator.load(QLatin1String(language == 1 ? ":/languages/english.qm" : ":/languages/spanish.qm")))
            return 3;
        QApplication::installTranslator(&translator);
    }
    const QString title = QString::fromLocal8Bit(argv[2]);
    if (qstrcmp(argv[1], "queues") == 0)
        return queuesPanel(title);
    if (qstrcmp(argv[1], "panel") == 0)
        return supervisorPanel(title);
    if (qstrcmp(argv[1], "large") == 0)
        return largePanel(title);
    return 2;
}
