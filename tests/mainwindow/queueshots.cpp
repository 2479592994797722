// The real main window logged in as a supervisor to the fake CTI server, for
// the screenshots a person looks at and for the Xvfb test that clicks it:
// queueshots queues|services TITLE.
//   queues:   the queue tab with three queues of the user, one paused; a pause
//             request from the window is answered by the PBX's pause events.
//   services: forwarding, fork to mobile and do not disturb off ("OFF" printed),
//             then on ("ON"); a forwarding request is answered by its new state.
// Requests are printed as "REQUEST <tag> <text>", control positions as
// "AT <name> <x> <y>", and each state the window reached as "STATE <name>".
#include "FakeCtiServer.h"
#include "WindowFixture.h"
#include "ZPGui.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <cstdio>

namespace
{

// Flushes after each line: stdout on a pipe is buffered in blocks, and a script waiting for a line
// would otherwise not see it while the window stays open.
void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Prints the widget's centre in screen coordinates, ready for a click. A button of 100 by 30 at
// 300,200 gives "349 214", as the centre of its rectangle is 49,14. The window must be shown and
// laid out first, so the callers run from timers inside the event loop.
void at(const char *name, QWidget *w)
{
    const QPoint p = w->mapToGlobal(w->rect().center());
    print(QStringLiteral("AT %1 %2 %3").arg(QLatin1String(name)).arg(p.x()).arg(p.y()));
}

QString peer(const QString &name)
{
    return QStringLiteral("<Peer>") + el("Name", name) + el("Type", QStringLiteral("SIP")) + el("Exten", name)
        + QStringLiteral("</Peer>");
}

// Builds one queue with its operators, each given as a member name and its paused flag. Times are
// counted back from now, so the ages on screen are the same at every run: 10 minutes since the
// last served call, 22 minutes 17 seconds since the last pause change, 1 minute 35 seconds for the
// longest hold. A queue without calls sends an empty hold time.
QString queueEntry(const QString &id, const QString &name, int calls, const QList<QPair<QString, bool>> &ops)
{
    QString list;
    for (const auto &op : ops)
        list += QStringLiteral("<Operator>") + el("Member", op.first) + el("DynamicMember", QStringLiteral("0"))
            + el("Penalty", QStringLiteral("0"))
            + el("LastServedCall",
                 QDateTime::currentDateTime().addSecs(-600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
            + el("LastPauseChange",
                 QDateTime::currentDateTime().addSecs(-1337).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
            + el("Paused", op.second ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("</Operator>");
    return QStringLiteral("<QueueStatus>") + el("ID", id) + el("Name", name)
        + el("CurrentCalls", QString::number(calls))
        + el("LongestHoldTime",
             calls ? QDateTime::currentDateTime().addSecs(-95).toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"))
                   : QString())
        + QStringLiteral("<OperatorList>") + list + QStringLiteral("</OperatorList></QueueStatus>");
}

// The operator is fixed to 201, the member that all three queues share; 202 in q2 keeps its state.
QString pauseEvent(const QString &queue, bool paused)
{
    return QStringLiteral("<QueueMemberPause>") + el("Queue", queue) + el("Operator", QStringLiteral("201"))
        + el("Paused", paused ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("</QueueMemberPause>");
}

// Both entries are sent in either state and keep their numbers; only the status differs, 2 for on
// and 0 for off.
QString services(bool on)
{
    const auto entry = [](const char *type, const QString &value, bool active) {
        return QStringLiteral("<ServiceStatus>") + el("Id", QLatin1String(type)) + el("Type", QLatin1String(type))
            + el("Value", value) + el("Status", active ? QStringLiteral("2") : QStringLiteral("0"))
            + QStringLiteral("</ServiceStatus>");
    };
    return QStringLiteral("<ServiceStatusList>") + entry("forktomobile", QStringLiteral("3339876543"), on)
        + entry("ufwd", QStringLiteral("0612345678"), on) + QStringLiteral("</ServiceStatusList>");
}

} // namespace

// Prepares the login and the chosen state, then leaves the rest to timers and server signals
// inside the event loop. Exit codes tell the script where it stopped: 2 for bad arguments, 3 for
// the fixture, 4 for the login, 5 for a control not found, 6 when the window never asks for the
// queue statistics.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    for (const char *font : {":/fonts/roboto", ":/fonts/roboto-light", ":/fonts/roboto-bold"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    const QString state = QString::fromLocal8Bit(argv[1]);
    const QString title = QString::fromLocal8Bit(argv[2]);

    WindowFixture fx;
    if (!fx.startSuite() || !fx.setUp())
        return 3;
    // Connected before the login, so the requests made during it are printed too. Newlines become
    // spaces to keep one request on one output line.
    QObject::connect(fx.server, &FakeCtiServer::requestReceived, [](const FakeCtiServer::Request &r) {
        QString text = r.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        print(QStringLiteral("REQUEST %1 %2").arg(r.tag, text));
    });
    FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
    reply.ccRole = QStringLiteral("SUPERVISOR");
    std::unique_ptr<ZPGui> w = fx.loggedIn(0, QStringLiteral("6.1"), reply);
    if (!w)
        return 4;
    w->setWindowTitle(title);
    w->move(20, 20);
    w->show();
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabContactsWidget"));
    auto *pauseAll = w->findChild<QPushButton *>(QStringLiteral("btnPauseAll"));
    auto *redirect = w->findChild<QPushButton *>(QStringLiteral("btnRedirect"));
    auto *status = w->findChild<QLabel *>(QStringLiteral("lblQueueStatus"));
    if (!tabs || !pauseAll || !redirect || !status)
        return 5;

    if (state == QLatin1String("queues")) {
        w->resize(1000, 820);
        fx.play(
            *w,
            {QStringLiteral("<PeerList>") + peer(QStringLiteral("201")) + peer(QStringLiteral("202"))
                 + QStringLiteral("</PeerList>"),
             QStringLiteral("<PeerStatusList>") + peer(QStringLiteral("201")) + QStringLiteral("</PeerStatusList>")});
        // The statistics are played only once the window has asked for them, after the peers
        // above.
        if (!fx.server->waitForRequest(QStringLiteral("GetQueuesStats"), 15000))
            return 6;
        // The three queues cover different looks: q1 has waiting calls, q2 has the user paused
        // beside an active colleague, q3 has no calls and so no hold time.
        fx.play(
            *w,
            {QStringLiteral("<QueuesStatsList>")
             + queueEntry(QStringLiteral("q1"), QStringLiteral("Vendite"), 3, {{QStringLiteral("201"), false}})
             + queueEntry(QStringLiteral("q2"),
                          QStringLiteral("Assistenza"),
                          1,
                          {{QStringLiteral("201"), true}, {QStringLiteral("202"), false}})
             + queueEntry(QStringLiteral("q3"), QStringLiteral("Amministrazione"), 0, {{QStringLiteral("201"), false}})
             + QStringLiteral("</QueuesStatsList>")});
        tabs->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("queueTabWidget")));
        // The window's own pause toggle is answered as the PBX does: one event per membership.
        QObject::connect(fx.server, &FakeCtiServer::requestReceived, [&](const FakeCtiServer::Request &r) {
            if (r.tag != QLatin1String("PauseQueues"))
                return;
            // Any request without this exact element counts as the end of a pause.
            const bool pause = r.text.contains(QLatin1String("<Status>true</Status>"));
            // The flag is captured by value because it is gone when the timer fires; the fixture
            // and the window belong to main and outlive the event loop.
            QTimer::singleShot(200, [&fx, &w, pause] {
                fx.play(*w,
                        {pauseEvent(QStringLiteral("q1"), pause),
                         pauseEvent(QStringLiteral("q2"), pause),
                         pauseEvent(QStringLiteral("q3"), pause)});
            });
        });
        QTimer::singleShot(800, [&] {
            at("pause-all", pauseAll);
            at("supervisor", w->findChild<QPushButton *>(QStringLiteral("btnSVP")));
            print(QStringLiteral("STATE ") + status->text());
        });
        // A child of the window, so it stops when the window is destroyed, before the label it
        // reads could be used again.
        auto *watch = new QTimer(w.get());
        QString last = status->text();
        // Polls the label and prints only changes. The lambda owns its copy of the last text, kept
        // between ticks by mutable, since the local ends with this block. A text that changes at
        // 250 ms is printed at the next tick, and the 800 ms timer above prints it once more; one
        // that changes and reverts between two ticks is missed.
        QObject::connect(watch, &QTimer::timeout, [&, last]() mutable {
            if (status->text() != last) {
                last = status->text();
                print(QStringLiteral("STATE ") + last);
            }
        });
        watch->start(100);
    } else if (state == QLatin1String("services")) {
        w->resize(1000, 700);
        fx.play(*w, {services(false)});
        // Do not disturb is not part of the service list played above, so the window's slot is
        // called by name.
        QMetaObject::invokeMethod(w.get(), "updateDndStatus", Q_ARG(bool, false));
        QTimer::singleShot(800, [&] {
            print(QStringLiteral("STATE OFF"));
        });
        // Leaves about two seconds after "OFF" in which the first state can be captured.
        QTimer::singleShot(3000, [&] {
            fx.play(*w, {services(true)});
            QMetaObject::invokeMethod(w.get(), "updateDndStatus", Q_ARG(bool, true));
            at("redirect", redirect);
            print(QStringLiteral("STATE ON ") + redirect->toolTip());
        });
        // Forwarding off is answered with its new state.
        QObject::connect(fx.server, &FakeCtiServer::requestReceived, [&](const FakeCtiServer::Request &r) {
            // Only the removal of the forwarding is answered; the reply carries the ufwd entry
            // alone, with an empty value and status 0, and says nothing about fork to mobile.
            if (r.tag != QLatin1String("UFWDDel"))
                return;
            QTimer::singleShot(200, [&] {
                fx.play(*w,
                        {QStringLiteral("<ServiceStatusList><ServiceStatus>") + el("Id", QStringLiteral("ufwd"))
                         + el("Type", QStringLiteral("ufwd")) + el("Value", QString())
                         + el("Status", QStringLiteral("0")) + QStringLiteral("</ServiceStatus></ServiceStatusList>")});
                print(QStringLiteral("STATE FORWARD ") + redirect->toolTip());
            });
        });
    } else {
        return 2;
    }
    const int rc = app.exec();
    // The window goes first, while the fixture it was logged in through is still up; the fixture
    // is then closed in the reverse order of startSuite and setUp.
    w.reset();
    fx.tearDown();
    fx.endSuite();
    return rc;
}
