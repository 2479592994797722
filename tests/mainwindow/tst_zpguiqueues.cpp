// The window's queue side, service buttons and contact-centre report, against
// the fake CTI server: the server scripts identities, queue statistics, member
// events, service states and the report, and the test reads the window's
// requests whole from the server's log.
#include "ClientApiServer.h"
#include "DlgRedirect.h"
#include "DlgReportThreshold.h"
#include "Linkora.h"
#include "Utils.h"
#include "WindowFixture.h"
#include "ZPEngine.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZspMainWidget.h"
#include "queueScrollArea.h"
#include "wdgQueueAccount.h"
#include "wdgQueueStats.h"
#include "wdgQueues.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <csignal>
#include <sys/resource.h>

namespace
{

// Milliseconds allowed for each awaited request or state. The polling waits return as soon as
// their condition holds, so a generous limit costs time only when a test is about to fail.
const int kWait = 15000;

// One operator row of a scripted queue. The flag is the pause state on that queue alone, so the
// same member may be active in one entry and paused in the next.
struct Op {
    QString member;
    bool paused;
};

// Builds one complete queue element for statsList(). Only the member and the pause flag differ
// between operators; penalty and dates are fixed, so no test should depend on them. With zero
// calls the longest hold time goes out empty, as no call is waiting.
QString queueEntry(const QString &id, const QString &name, int calls, const QList<Op> &ops)
{
    QString list;
    for (const Op &op : ops)
        list += QStringLiteral("<Operator>") + el("Member", op.member) + el("DynamicMember", QStringLiteral("0"))
            + el("Penalty", QStringLiteral("1")) + el("LastServedCall", QStringLiteral("2024-03-05 09:00:00"))
            + el("LastPauseChange", QStringLiteral("2024-03-05 08:00:00"))
            + el("Paused", op.paused ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("</Operator>");
    // Computed at each call, so the oldest call is always about 90 seconds old when the test runs.
    // The text is local time without a zone suffix.
    const QString oldest =
        QDateTime::currentDateTime().addSecs(-90).toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
    return QStringLiteral("<QueueStatus>") + el("ID", id) + el("Name", name)
        + el("CurrentCalls", QString::number(calls)) + el("LongestHoldTime", calls ? oldest : QString())
        + QStringLiteral("<OperatorList>") + list + QStringLiteral("</OperatorList></QueueStatus>");
}

// Wraps the entries as the whole list of queues. Tests rely on that completeness: a queue left out
// of a later list counts as gone, not as unchanged.
QString statsList(const QStringList &entries)
{
    return QStringLiteral("<QueuesStatsList>") + entries.join(QString()) + QStringLiteral("</QueuesStatsList>");
}

// The tag names both the opening and the closing element, so one helper serves every member event.
// Whatever the event needs beyond queue and operator goes in extra, already marked up.
QString memberEvent(const char *tag, const QString &queue, const QString &member, const QString &extra = QString())
{
    return QStringLiteral("<%1>").arg(QLatin1String(tag)) + el("Queue", queue) + el("Operator", member) + extra
        + QStringLiteral("</%1>").arg(QLatin1String(tag));
}

// Carries the new state, not a toggle: true always means paused now, whatever the state was
// before.
QString pauseEvent(const QString &queue, const QString &member, bool paused)
{
    return memberEvent("QueueMemberPause",
                       queue,
                       member,
                       el("Paused", paused ? QStringLiteral("1") : QStringLiteral("0")));
}

// A list with a single service. The id is derived from the type, so "ufwd" gives "ufwd-1" and
// repeated reports about one type concern the same service. The tests use state 0 for inactive and
// 2 for active.
QString serviceStatus(const QString &type, const QString &value, int state)
{
    return QStringLiteral("<ServiceStatusList><ServiceStatus>") + el("Id", type + QStringLiteral("-1"))
        + el("Type", type) + el("Value", value) + el("Status", QString::number(state))
        + QStringLiteral("</ServiceStatus></ServiceStatusList>");
}

// The body element of a request, as the client wrote it.
QString body(const FakeCtiServer::Request &request)
{
    // Accepts both an empty element and one with content: for PauseQueues either "<PauseQueues/>"
    // or everything from "<PauseQueues>" to its last closing tag. The dot must match line breaks
    // too, or a body spread over several lines would be missed.
    const QRegularExpression re(QStringLiteral("<%1(/>|>.*</%1>)").arg(request.tag),
                                QRegularExpression::DotMatchesEverythingOption);
    // Without a match this is a null string, so a comparison with the expected body fails and
    // shows it.
    return re.match(request.text).captured(0);
}

// Answers the window's dialogs through a function; refuses them without one.
class DialogPrompt : public RecordingPrompt
{
public:
    using RecordingPrompt::RecordingPrompt;
    // Runs in the caller's stack, so the handler has filled in the dialog before the window reads
    // it. The return value stands for the user's choice.
    int runDialog(QDialog *dialog) override
    {
        return onDialog ? onDialog(dialog) : QDialog::Rejected;
    }
    // May be replaced between two steps of a test; the next dialog uses the new function. A
    // handler that captures locals by reference must not be called once they are out of scope.
    std::function<int(QDialog *)> onDialog;
};

// The workbook tool: "make" writes a small workbook, "read" opens one as a
// spreadsheet reader does and prints its cells; a null string on failure.
QString workbook(const char *command, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(REPORT_WORKBOOK_TOOL), QLatin1String(command), path});
    // A tool that cannot start and one that runs over 30 seconds both end here, as does a non-zero
    // exit code. The tool's error output goes to the test log, because the caller sees only the
    // null string.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return QString();
    }
    // Trimming drops the line end the tool prints, so the result can be compared with a plain
    // literal.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// Each test logs in its own window with login(), usually gives it queues with withQueues(), then
// alternates between acting on the window and playing server events. The checks look at three
// places: the window's own members, the requests in the server's log, and the messages collected
// in m_fx.prompts. Serving as its own server side, a test must play the event that a request would
// cause, since the window changes most of its state on the event.
class TestZPGuiQueues : public WindowTestCase
{
    Q_OBJECT

private:
    // Not owned: the window of the last login() holds the prompt. It is valid only while that
    // window keeps it, so set the handler after login() and not after the window is gone.
    DialogPrompt *m_prompt = nullptr;

    // A window logged in with the contact-centre role, its dialogs answered by m_prompt.
    std::unique_ptr<ZPGui> login(const QString &role, int mode = 0, const QString &mobile = QString())
    {
        // Starts from an accepted login and changes just the role and mobile number. An empty role
        // gives a window without the queue features.
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        reply.ccRole = role;
        reply.mobileNumber = mobile;
        auto w = m_fx.loggedIn(mode, QStringLiteral("6.1"), reply);
        // Handed to the caller as null, which is why the tests start with QVERIFY(w). The macro
        // cannot be used here, as it returns without a value.
        if (!w)
            return nullptr;
        // Shares the fixture's message list, so texts shown through the new prompt are still found
        // in m_fx.prompts. The raw pointer must be taken before the move below, which empties the
        // unique_ptr.
        auto prompt = std::make_unique<DialogPrompt>(&m_fx.prompts);
        m_prompt = prompt.get();
        w->setPrompt(std::move(prompt));
        return w;
    }

    // The user "201" on Sales (active) and Support (paused); Billing has only "202".
    bool withQueues(ZPGui &w)
    {
        // Counted before the peers are played, so the wait below is for the next request and is
        // not satisfied by one already in the log. With none so far it waits for the first.
        const int asked = m_fx.server->requestCount(QStringLiteral("GetQueuesStats"));
        if (!m_fx.play(w,
                       {QStringLiteral("<PeerList>") + peer(QStringLiteral("201")) + peer(QStringLiteral("202"))
                            + QStringLiteral("</PeerList>"),
                        QStringLiteral("<PeerStatusList>") + peer(QStringLiteral("201"))
                            + QStringLiteral("</PeerStatusList>")}))
            return false;
        // The statistics are sent only after the window has asked for them, which keeps the
        // exchange in its real order.
        if (!m_fx.server->waitForRequest(QStringLiteral("GetQueuesStats"), kWait, asked + 1))
            return false;
        // The numbers here feed many checks: 2 + 1 + 0 = 3 calls waiting in all, and the user is a
        // member of two queues with one of them paused, hence "1/2".
        return m_fx.play(
            w,
            {statsList(
                {queueEntry(QStringLiteral("q1"), QStringLiteral("Sales"), 2, {{QStringLiteral("201"), false}}),
                 queueEntry(QStringLiteral("q2"),
                            QStringLiteral("Support"),
                            1,
                            {{QStringLiteral("201"), true}, {QStringLiteral("202"), false}}),
                 queueEntry(QStringLiteral("q3"), QStringLiteral("Billing"), 0, {{QStringLiteral("202"), false}})})});
    }

    // The same element serves the peer list and the peer status list. The extension equals the
    // name, so "201" identifies the user in either role.
    static QString peer(const QString &name)
    {
        return QStringLiteral("<Peer>") + el("Name", name) + el("Type", QStringLiteral("SIP")) + el("Exten", name)
            + QStringLiteral("</Peer>");
    }

    // Looks at the newest request only. Wait for the right count first, otherwise a second request
    // with the same tag may not have arrived and the first one's body is read. Null if none was
    // logged.
    QString lastBody(const char *tag) const
    {
        const QList<FakeCtiServer::Request> all = m_fx.server->requests(QLatin1String(tag));
        return all.isEmpty() ? QString() : body(all.last());
    }

private slots:
    void panelFollowsQueuesAndGlobalPause();
    void boxesSendTheirPauseRequests();
    void queueListDropsMemberships();
    void withoutQueueRoleNothingIsSent();
    void localApiAsksThePanel();
    void serviceCodes_data();
    void serviceCodes();
    void serviceCodeRecognition_data();
    void serviceCodeRecognition();
    void forwardingAsksForANumber();
    void forkToMobileFollowsTheMobileNumber();
    void softphoneDoNotDisturb();
    void reportIsRequestedAndSaved();
    void reportDialogValidates();
    void reportLocaleFollowsLanguage_data();
    void reportLocaleFollowsLanguage();
    void reportFailures();
};

// One session walked through in order, each step starting from the state the last one left: paused
// queues go 1/2, 0/2, 1/2, 2/2, and the lost connection ends it. A step inserted in the middle
// changes what the later ones see.
void TestZPGuiQueues::panelFollowsQueuesAndGlobalPause()
{
    auto w = login(QStringLiteral("SUPERVISOR"));
    QVERIFY(w);
    QVERIFY(w->m_supervisorPanel);
    QCOMPARE(w->m_supervisorPanel->windowTitle(), QStringLiteral("Supervisor Panel"));
    QVERIFY(w->m_supervisorPanel->isHidden());
    QVERIFY(withQueues(*w));

    // The user's two queues, one box each, and the tab back.
    QTRY_COMPARE_WITH_TIMEOUT(w->queuesGui->boxCount(), 2, kWait);
    QVERIFY(w->queuesGui->box(QStringLiteral("q1")) && w->queuesGui->box(QStringLiteral("q2")));
    QVERIFY(w->tabContactsWidget->indexOf(w->queueTabWidget) >= 0);
    // Memberships are kept per queue id, each with the operator and its pause flag, so Support
    // holds "201" as paused.
    QCOMPARE(w->m_queueMemberships.value(QStringLiteral("q2")), (QMap<QString, bool>{{QStringLiteral("201"), true}}));
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: PARZ.IN PAUSA (1/2)"));
    // The two flags exclude each other here: one paused queue out of two is "some", not "all". The
    // checked action and the tooltip offering to resume follow from it.
    QVERIFY(w->m_someQueuesPaused && !w->m_allQueuesPaused);
    QVERIFY(w->m_pauseAllAction->isChecked());
    QVERIFY(!w->btnPauseAll->isHidden() && w->btnPauseAll->isEnabled());
    QCOMPARE(w->btnPauseAll->toolTip(), QStringLiteral("Annulla pausa su tutte le code"));
    // Calls waiting over every queue of the panel.
    QCOMPARE(w->lblQueueCount->text(), QStringLiteral("3"));
    // The box shows its own queue's 2 calls, while the counter above adds up all three queues,
    // Billing included, although Billing has no box.
    QCOMPARE(w->queuesGui->box(QStringLiteral("q1"))->currentCallsValue->text(), QStringLiteral("2"));

    // Partly paused: the toggle resumes, and waits for the one change.
    w->btnPauseAll->click();
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("PauseQueues"), kWait));
    // Neither a queue nor an operator is named, which is what makes the request apply to all of
    // the user's queues. The boxes' requests, tested further down, do name the queue.
    QCOMPARE(lastBody("PauseQueues"), QStringLiteral("<PauseQueues><Status>false</Status></PauseQueues>"));
    // The click alone changes no state: the label stays at 1/2 and the controls stay locked until
    // the server reports the change. This stops a second request while the first is under way.
    QVERIFY(!w->btnPauseAll->isEnabled() && !w->m_pauseAllAction->isEnabled());
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: PARZ.IN PAUSA (1/2)"));
    // Only Support was paused, so this single event completes the resume and unlocks the button.
    QVERIFY(m_fx.play(*w, {pauseEvent(QStringLiteral("q2"), QStringLiteral("201"), false)}));
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: ATTIVE (0/2)"));
    QVERIFY(w->btnPauseAll->isEnabled() && !w->m_pauseAllAction->isChecked());
    QCOMPARE(w->btnPauseAll->toolTip(), QStringLiteral("Metti in pausa su tutte le code"));

    // Pausing two: disabled at 1/2, back at 2/2.
    w->btnPauseAll->click();
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("PauseQueues"), kWait, 2));
    QCOMPARE(lastBody("PauseQueues"), QStringLiteral("<PauseQueues><Status>true</Status></PauseQueues>"));
    // Both queues are active, so two events are due. The first brings the label to 1/2 but leaves
    // one change outstanding and the button locked; the second completes the set.
    QCOMPARE(w->m_pendingPauseChanges, 2);
    QVERIFY(m_fx.play(*w, {pauseEvent(QStringLiteral("q1"), QStringLiteral("201"), true)}));
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: PARZ.IN PAUSA (1/2)"));
    QVERIFY(!w->btnPauseAll->isEnabled());
    QVERIFY(m_fx.play(*w, {pauseEvent(QStringLiteral("q2"), QStringLiteral("201"), true)}));
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: IN PAUSA (2/2)"));
    QVERIFY(w->btnPauseAll->isEnabled() && w->m_allQueuesPaused);
    QCOMPARE(w->queuesGui->box(QStringLiteral("q1"))->lblPauseStatus->text(),
             QStringLiteral("Stato sulla coda: IN PAUSA"));

    // Another operator joining or pausing is not the user's own.
    QVERIFY(m_fx.play(*w,
                      {memberEvent("QueueMemberAdded",
                                   QStringLiteral("q1"),
                                   QStringLiteral("202"),
                                   el("Membership", QStringLiteral("dynamic")) + el("Penalty", QStringLiteral("0"))),
                       pauseEvent(QStringLiteral("q3"), QStringLiteral("202"), true)}));
    // Still 2/2: "202" joining Sales or pausing on Billing must alter neither the number of paused
    // queues nor the total.
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: IN PAUSA (2/2)"));

    // The counter frame follows its action, which is stored.
    QVERIFY(w->m_actionsShowQCallsCount->isEnabled());
    QVERIFY(w->queuesCountFrame->isHidden());
    w->m_actionsShowQCallsCount->trigger();
    QVERIFY(!w->queuesCountFrame->isHidden());
    // The settings hold the choice as well, so the frame and the stored value cannot drift apart
    // unnoticed.
    QVERIFY(w->m_settingsDialog->isQCallsCountVisible());

    // The supervisor button opens the panel.
    w->btnSVP->click();
    QVERIFY(w->m_supervisorPanel->isVisible());
    // Within the screen's free area (the offscreen screen is smaller than
    // the panel's usual size), beside the window where there is room.
    const QRect area = w->screen()->availableGeometry();
    // The whole frame, title bar included, has to fit. The message prints position and sizes,
    // since a failure here depends on the screen the test happened to run on.
    QVERIFY2(area.contains(w->m_supervisorPanel->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 frame %5x%6 area %7x%8")
                            .arg(w->m_supervisorPanel->x())
                            .arg(w->m_supervisorPanel->y())
                            .arg(w->m_supervisorPanel->width())
                            .arg(w->m_supervisorPanel->height())
                            .arg(w->m_supervisorPanel->frameGeometry().width())
                            .arg(w->m_supervisorPanel->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    // Checked only if the space to the right of the window is at least the panel's width. With 300
    // pixels free and a panel 400 wide, an overlap is accepted.
    if (area.right() - w->frameGeometry().right() >= w->m_supervisorPanel->frameGeometry().width())
        QVERIFY(!w->m_supervisorPanel->frameGeometry().intersects(w->frameGeometry()));
    w->m_supervisorPanel->hide();

    // A lost session takes the memberships and the queue controls with it.
    m_fx.server->dropConnection();
    // The loss is noticed asynchronously, so this is the one check that waits. The following ones
    // read at once and thereby require that everything is reset together with the login flag.
    QTRY_VERIFY_WITH_TIMEOUT(!w->m_loggedIn, kWait);
    QVERIFY(w->m_queueMemberships.isEmpty());
    QCOMPARE(w->queuesGui->boxCount(), 0);
    // Distinct from the "ATTIVE (0/0)" of a user who is logged in but belongs to no queue.
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: N/D"));
    QVERIFY(w->btnPauseAll->isHidden() && !w->m_someQueuesPaused && !w->m_allQueuesPaused);
    QVERIFY(!w->m_actionsShowQCallsCount->isEnabled() && w->queuesCountFrame->isHidden());
}

// Compares the two pause buttons of a box: the queue's own, and the one in the operator's row,
// whose request adds the Operator element. Both name the queue and a reason, unlike the window's
// global toggle.
void TestZPGuiQueues::boxesSendTheirPauseRequests()
{
    auto w = login(QStringLiteral("OPERATOR"));
    QVERIFY(w);
    QVERIFY(withQueues(*w));
    QTRY_COMPARE_WITH_TIMEOUT(w->queuesGui->boxCount(), 2, kWait);
    wdgQueueStats *sales = w->queuesGui->box(QStringLiteral("q1"));
    // The operator's row may appear later than the box. It must exist before the case list below,
    // which dereferences the result of findChild().
    QTRY_VERIFY_WITH_TIMEOUT(sales->findChild<wdgQueueAccount *>(), kWait);

    struct Case {
        QPushButton *button;
        QString expected;
    };
    // Whole bodies are compared, so the order of the elements is part of what is tested.
    const QList<Case> cases{
        {sales->btPause,
         QStringLiteral(
             "<PauseQueues><Status>true</Status><Reason>OperatorRequest</Reason><Queue>q1</Queue></PauseQueues>")},
        {sales->findChild<wdgQueueAccount *>()->btPause,
         QStringLiteral("<PauseQueues><Operator>201</Operator><Status>true</Status><Reason>OperatorRequest</Reason>"
                        "<Queue>q1</Queue></PauseQueues>")},
    };
    // Starts from what is already logged and is raised before each wait, so every click is matched
    // with its own request and not with the previous one.
    int count = m_fx.server->requestCount(QStringLiteral("PauseQueues"));
    for (const Case &c : cases) {
        c.button->click();
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("PauseQueues"), kWait, ++count));
        QCOMPARE(lastBody("PauseQueues"), c.expected);
    }
    // An operator has no supervisor panel button nor report.
    QVERIFY(w->btnSVP->isHidden());
    QVERIFY(!w->m_createReportAction->isEnabled());
}

// Sends shorter and shorter lists to show that membership follows the operators named in the
// latest list, without any separate removal event.
void TestZPGuiQueues::queueListDropsMemberships()
{
    auto w = login(QStringLiteral("SUPERVISOR"));
    QVERIFY(w);
    QVERIFY(withQueues(*w));
    QTRY_COMPARE_WITH_TIMEOUT(w->queuesGui->boxCount(), 2, kWait);

    // Support goes: its membership and box with it.
    QVERIFY(m_fx.play(
        *w,
        {statsList(
            {queueEntry(QStringLiteral("q1"), QStringLiteral("Sales"), 4, {{QStringLiteral("201"), false}}),
             queueEntry(QStringLiteral("q2"), QStringLiteral("Support"), 0, {{QStringLiteral("202"), false}})})}));
    // Support is still in the list, but "201" is no longer among its operators. That alone takes
    // away the box and leaves one membership, so the label reads 0/1.
    QTRY_COMPARE_WITH_TIMEOUT(w->queuesGui->boxCount(), 1, kWait);
    QCOMPARE(w->m_queueMemberships.keys(), QStringList{QStringLiteral("q1")});
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: ATTIVE (0/1)"));
    // Sales has 4 calls and Support none; Billing is no longer listed.
    QCOMPARE(w->lblQueueCount->text(), QStringLiteral("4"));

    // No queue of the user's: no box, no tab, no pause button.
    QVERIFY(m_fx.play(
        *w,
        {statsList(
            {queueEntry(QStringLiteral("q2"), QStringLiteral("Support"), 0, {{QStringLiteral("202"), false}})})}));
    QTRY_COMPARE_WITH_TIMEOUT(w->queuesGui->boxCount(), 0, kWait);
    QVERIFY2(w->m_queueMemberships.isEmpty(), qPrintable(w->m_queueMemberships.keys().join(QLatin1Char(','))));
    // The tab is taken out of the tab widget, not merely emptied, so its index is -1.
    QCOMPARE(w->tabContactsWidget->indexOf(w->queueTabWidget), -1);
    QVERIFY(w->btnPauseAll->isHidden() && !w->m_pauseAllAction->isEnabled());
    QCOMPARE(w->lblQueueStatus->text(), QStringLiteral("Stato Code: ATTIVE (0/0)"));
    // The calls of a queue that is gone no longer count.
    QCOMPARE(w->lblQueueCount->text(), QStringLiteral("0"));
}

// Calls the queue functions directly, because the controls that lead to them are not available
// without the role. Each has to return quietly although there is no supervisor panel to ask.
void TestZPGuiQueues::withoutQueueRoleNothingIsSent()
{
    auto w = login(QString());
    QVERIFY(w);
    QVERIFY(!w->m_supervisorPanel);
    QVERIFY(!w->m_actionsShowQCallsCount->isEnabled());
    w->pauseAllQueues(true);
    w->togglePauseQs();
    QueueStatus status;
    // A marker value: if the look-up wrote to the status in any way that touched the name, the
    // comparison after it would fail.
    status.queueName = QStringLiteral("untouched");
    w->getQueueInfo(QStringLiteral("Sales"), status);
    QCOMPARE(status.queueName, QStringLiteral("untouched"));
    QCOMPARE(w->resolveQueueName(QStringLiteral("q1")), QString());
    QVERIFY(m_fx.play(*w, {}));
    QCOMPARE(m_fx.server->requestCount(QStringLiteral("PauseQueues")), 0);
}

// The local API's look-up reaches the panel through the direct connection.
void TestZPGuiQueues::localApiAsksThePanel()
{
    // Mode 1 gives the window its local API server, which the check on m_apiServer confirms before
    // the signals are emitted.
    auto w = login(QStringLiteral("SUPERVISOR"), 1);
    QVERIFY(w);
    QVERIFY(w->m_apiServer);
    QVERIFY(withQueues(*w));
    // Three, not two: the panel lists every queue, while the user's boxes cover just the user's
    // own.
    QTRY_COMPARE_WITH_TIMEOUT(w->m_supervisorPanel->queues().size(), 3, kWait);
    QueueStatus status;
    // The result comes back through the status argument, so the slot must have run by the time
    // emit returns. A queued connection would leave the checks below with an empty status.
    emit w->m_apiServer->sigGetQueuedCallInfo(QStringLiteral("Sales"), status);
    QCOMPARE(status.queueName, QStringLiteral("Sales"));
    QCOMPARE(status.callsWaiting, 2);
    QVERIFY(status.oldestCallTime.isValid());
    QCOMPARE(w->resolveQueueName(QStringLiteral("q2")), QStringLiteral("Support"));
    // A fresh object, so that an empty name really means that nothing was found and is not a
    // leftover of the previous look-up.
    QueueStatus unknown;
    emit w->m_apiServer->sigGetQueuedCallInfo(QStringLiteral("Nowhere"), unknown);
    QVERIFY(unknown.queueName.isEmpty());
}

void TestZPGuiQueues::serviceCodes_data()
{
    // The same announcement is played with and without the in-call feature. Recording then yields
    // "*55" or the default "*1"; fast transfer is "**" both times, once as the default and once
    // because the announced code is empty.
    QTest::addColumn<bool>("inCallCodes");
    QTest::addColumn<QString>("recording");
    QTest::addColumn<QString>("fastTransfer");
    // Without the feature the defaults win over what is announced; with it an
    // empty code keeps the earlier entry.
    QTest::newRow("defaults") << false << QStringLiteral("*1") << QStringLiteral("**");
    QTest::newRow("announced") << true << QStringLiteral("*55") << QStringLiteral("**");
}

void TestZPGuiQueues::serviceCodes()
{
    QFETCH(bool, inCallCodes);
    QFETCH(QString, recording);
    QFETCH(QString, fastTransfer);
    auto w = login(QString());
    QVERIFY(w);
    // With no features and an empty announcement the map holds the defaults. They have to be there
    // first, because the rule for empty codes is about keeping an earlier entry.
    w->m_serverFeatures = 0;
    w->setServicesCodes({});
    QCOMPARE(w->m_servicesCodes.value(27), QStringLiteral("**"));
    if (inCallCodes)
        w->m_serverFeatures = LINKORA::FEATURE_INCALLSERVICECODES;
    ServicesDialCodesMap codes{{LINKORA::SDC_VOICEMAIL, QStringLiteral("*70")},
                               {LINKORA::SDC_DISA, QStringLiteral("*99")},
                               {LINKORA::SDC_RECORDING, QStringLiteral("*55")},
                               {LINKORA::SDC_FAST_TRANSFER, QString()}};
    w->setServicesCodes(codes);
    // Voicemail is taken over whether or not the in-call feature is set; the feature matters for
    // the recording and transfer codes.
    QCOMPARE(w->m_servicesCodes.value(2), QStringLiteral("*70"));
    QVERIFY(!w->m_servicesCodes.contains(4));
    QCOMPARE(w->m_servicesCodes.value(28), recording);
    QCOMPARE(w->m_servicesCodes.value(27), fastTransfer);
    // A later announcement keeps what it does not carry.
    w->setServicesCodes({{LINKORA::SDC_CONFERENCE, QStringLiteral("*80")}});
    // Announcements are merged into the map and do not replace it: voicemail survives an update
    // that carries only the conference code.
    QCOMPARE(w->m_servicesCodes.value(2), QStringLiteral("*70"));
    QCOMPARE(w->m_servicesCodes.value(3), QStringLiteral("*80"));
}

void TestZPGuiQueues::serviceCodeRecognition_data()
{
    // The rows separate three kinds of code: those that also match as a prefix ("*70201" starts
    // with "*70"), those that must match exactly ("*80" but not "*80201"), and those not counted
    // as service codes at all ("701").
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("service");
    QTest::newRow("voicemail") << QStringLiteral("*70") << true;
    QTest::newRow("voicemail and extension") << QStringLiteral("*70201") << true;
    QTest::newRow("voicemail without star") << QStringLiteral("70") << false;
    QTest::newRow("direct pick-up prefix") << QStringLiteral("#8201") << true;
    QTest::newRow("conference exact") << QStringLiteral("*80") << true;
    QTest::newRow("conference prefix") << QStringLiteral("*80201") << false;
    QTest::newRow("park slot only") << QStringLiteral("701") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestZPGuiQueues::serviceCodeRecognition()
{
    QFETCH(QString, number);
    QFETCH(bool, service);
    // No login is needed: the function works on the code map alone, which the test fills by hand.
    ZctiConfig c;
    ZPGui w(c);
    // The empty code under key 5 is there on purpose. Every string starts with an empty one, so a
    // prefix test that did not skip it would accept any number, "70" and "701" included.
    w.m_servicesCodes = {{2, QStringLiteral("*70")},
                         {3, QStringLiteral("*80")},
                         {7, QStringLiteral("701")},
                         {8, QStringLiteral("720")},
                         {9, QStringLiteral("#8")},
                         {5, QString()}};
    QCOMPARE(w.isZServiceCode(number), service);
}

void TestZPGuiQueues::forwardingAsksForANumber()
{
    auto w = login(QString());
    QVERIFY(w);
    // The dialog takes digits, # and * only.
    QLineEdit *edit = w->m_redirectDialog->edtTxt;
    edit->clear();
    // Typed key by key, because only keyboard input passes through the field's validator;
    // setText() would bypass it. The letter is dropped and the rest stays in order.
    QTest::keyClicks(edit, QStringLiteral("3a3#*"));
    QCOMPARE(edit->text(), QStringLiteral("33#*"));

    // Empty: a warning, nothing sent.
    m_prompt->onDialog = [](QDialog *d) {
        // The cast is unchecked and relies on the redirect button opening no other dialog than
        // this one.
        static_cast<DlgRedirect *>(d)->edtTxt->clear();
        return int(QDialog::Accepted);
    };
    w->btnRedirect->click();
    QCOMPARE(m_fx.prompts.size(), 1);
    // Only the end is compared, so the test does not fix the part of the title before the dash.
    QVERIFY(
        m_fx.prompts.at(0).endsWith(QStringLiteral(" - Errore|Il campo contenente il numero verso cui redirigere "
                                                   "la chiamata non può essere vuoto.")));

    m_prompt->onDialog = [](QDialog *d) {
        static_cast<DlgRedirect *>(d)->edtTxt->setText(QStringLiteral("3331234567"));
        return int(QDialog::Accepted);
    };
    w->btnRedirect->click();
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("UFWDSet"), kWait));
    QVERIFY2(lastBody("UFWDSet").contains(QStringLiteral("3331234567")), qPrintable(lastBody("UFWDSet")));
    // One request in total, which also proves that the accepted but empty dialog before it sent
    // nothing.
    QCOMPARE(m_fx.server->requestCount(QStringLiteral("UFWDSet")), 1);
    // The button turns with the PBX's report only.
    QVERIFY(!w->m_ufwdActive);
    QVERIFY(m_fx.play(*w, {serviceStatus(QStringLiteral("ufwd"), QStringLiteral("3331234567"), 2)}));
    QVERIFY(w->m_ufwdActive);
    QCOMPARE(w->btnRedirect->toolTip(), QStringLiteral("Inoltro incondizionato attivo su 3331234567"));
    QVERIFY(w->windowTitle().contains(QStringLiteral("3331234567")));
    // The same button now does the opposite: with forwarding active the click asks for removal
    // instead of sending a new number.
    w->btnRedirect->click();
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("UFWDDel"), kWait));
    QVERIFY(m_fx.play(*w, {serviceStatus(QStringLiteral("ufwd"), QString(), 0)}));
    QCOMPARE(w->btnRedirect->toolTip(), QStringLiteral("Inoltro incondizionato non attivo"));
    // The dialog offers the last number again.
    QCOMPARE(edit->text(), QStringLiteral("3331234567"));
}

void TestZPGuiQueues::forkToMobileFollowsTheMobileNumber()
{
    // The login carries no mobile number, so the button's first appearance must come from the
    // service report played later.
    auto w = login(QString());
    QVERIFY(w);
    // State 2 without a mobile number: hidden, inactive.
    w->onServiceStatusRcvd([] {
        // Built by hand and passed straight to the slot, leaving the value unset. The state alone
        // claims the service is active, and that must not be enough to show the button.
        ServiceStatus s;
        s.id = QStringLiteral("f");
        s.type = QStringLiteral("forktomobile");
        s.status = 2;
        return s;
    }());
    QVERIFY(w->btnDualRingToggle->isHidden() && !w->m_forkMobileEnabled);

    // The number makes the button appear even though state 0 means inactive. Visibility follows
    // the number, the active flag follows the state.
    QVERIFY(m_fx.play(*w, {serviceStatus(QStringLiteral("forktomobile"), QStringLiteral("3339876543"), 0)}));
    QVERIFY(!w->btnDualRingToggle->isHidden() && w->btnDualRingToggle->isEnabled());
    QCOMPARE(w->btnDualRingToggle->toolTip(), QStringLiteral("Fork To Mobile non attivo: 3339876543"));
    w->btnDualRingToggle->click();
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("ForkToMobileSet"), kWait));
    // Locked from the click until the server's report, which is played next and unlocks it again.
    QVERIFY(!w->btnDualRingToggle->isEnabled());
    QVERIFY(m_fx.play(*w, {serviceStatus(QStringLiteral("forktomobile"), QStringLiteral("3339876543"), 2)}));
    QVERIFY(w->btnDualRingToggle->isEnabled() && w->m_forkMobileEnabled);
    QCOMPARE(w->btnDualRingToggle->accessibleDescription(),
             QStringLiteral("Fork To Mobile attivo - numero associato 3339876543"));
    w->btnDualRingToggle->click();
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("ForkToMobileUnset"), kWait));

    // Without a session nothing leaves, and the button is usable again.
    m_fx.server->setCloseOnLogout(false);
    m_fx.server->dropConnection();
    QTRY_VERIFY_WITH_TIMEOUT(!w->isCtiConnected(), kWait);
    w->m_forkMobileAvailable = true;
    w->enableForkMobile(true);
    // No report will come to unlock the button when nothing could be sent, so the call itself has
    // to leave it enabled.
    QVERIFY(w->btnDualRingToggle->isEnabled());
}

void TestZPGuiQueues::softphoneDoNotDisturb()
{
    auto w = login(QString());
    QVERIFY(w);
    // Without a driver nothing happens.
    w->btnDnd->click();
    QVERIFY(!w->m_dndActive);
    QCOMPARE(w->btnDnd->toolTip(), QStringLiteral("Do Not Disturb non attivo"));
    // The softphone takes it at once.
    w->m_appMode = ZSETTINGS::AppModeSoftphone;
    // Set up by hand, so the test needs no registration. From here toggleDnd() has an engine to
    // act on and changes its state directly, without a server event in between.
    w->m_zpEngine = new ZPEngine(w->m_servicesCodes, ZctiConfig(), w.get());
    w->toggleDnd();
    QVERIFY(w->m_zpEngine->isDoNotDisturbEnabled() && w->m_dndActive);
    QCOMPARE(w->btnDnd->toolTip(), QStringLiteral("Do Not Disturb attivo"));
    QVERIFY(!w->btnDnd->isHidden());
    w->toggleDnd();
    QVERIFY(!w->m_zpEngine->isDoNotDisturbEnabled() && !w->m_dndActive);
    // Losing the registration keeps forwarding but resets do not disturb.
    w->updateDndStatus(true);
    w->m_ufwdActive = true;
    // The argument decides about forwarding: true keeps it, false in the second call clears it
    // too. Do not disturb is reset already by the first call.
    w->resetServiceButtons(true);
    QVERIFY(!w->m_dndActive && w->m_ufwdActive && w->btnDnd->isHidden());
    QCOMPARE(w->btnDnd->toolTip(), QStringLiteral("Do Not Disturb"));
    w->resetServiceButtons(false);
    QVERIFY(!w->m_ufwdActive && w->btnRedirect->isHidden() && w->btnPauseAll->isHidden());
    // Detached before the window is destroyed, so its teardown does not work with the engine this
    // test put in.
    w->m_zpEngine = nullptr;
}

// Follows a report all the way: menu action, dialog, request, reply, file on disk, and finally the
// file read back by an independent program.
void TestZPGuiQueues::reportIsRequestedAndSaved()
{
    auto w = login(QStringLiteral("SUPERVISOR"));
    QVERIFY(w);
    QVERIFY(w->m_createReportAction->isEnabled());
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("report-today"));
    m_prompt->onDialog = [&](QDialog *d) {
        // Any other dialog is refused, so an unexpected one shows up as a missing request and not
        // as a bad cast.
        auto *dlg = qobject_cast<DlgReportThreshold *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // Returns the path only for the expected title and filter. Otherwise it answers as a
        // cancelled choice would, and the wait for the request fails.
        dlg->askSaveFileName = [&](QWidget *, const QString &title, const QString &, const QString &filter) {
            return title == QStringLiteral("Scegli dove salvare il report") && filter == QStringLiteral("*.xlsx")
                ? chosen
                : QString();
        };
        dlg->cbTimeRange->setCurrentIndex(2); // "Ieri"
        // The thresholds are entered out of order and with a gap: 60, nothing, 20. The request and
        // the stored list must both contain 20 and 60, sorted and without an entry for the empty
        // field.
        dlg->txtThrAnsw[0]->setText(QStringLiteral("60"));
        dlg->txtThrAnsw[1]->clear();
        dlg->txtThrAnsw[2]->setText(QStringLiteral("20"));
        dlg->txtThrLost[0]->setText(QStringLiteral("30"));
        // Clicking the real button runs the dialog's own checks and its file question. Its result
        // is then passed on, so a dialog that refuses the input is not reported as accepted.
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
        return dlg->result();
    };
    w->m_createReportAction->trigger();
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetCDRCallCenterReport"), kWait));
    QCOMPARE(
        lastBody("GetCDRCallCenterReport"),
        QStringLiteral("<GetCDRCallCenterReport><Period>YESTERDAY</Period><AttendedThreshold>20</AttendedThreshold>"
                       "<AttendedThreshold>60</AttendedThreshold><LostThreshold>30</LostThreshold>"
                       "<Locale>it</Locale></GetCDRCallCenterReport>"));
    // Stays disabled while a report is pending, so a second request cannot replace the file path
    // the first one is to be saved under.
    QVERIFY(!w->m_createReportAction->isEnabled());
    // The chosen name had no extension; the full name is what gets stored and later written.
    QCOMPARE(w->m_settingsDialog->getLastReportFileName(), chosen + QStringLiteral(".xlsx"));
    QCOMPARE(w->m_settingsDialog->getAnswCallsTimeThresholdList(), (QList<int>{20, 60}));

    // The PBX's workbook, compressed, lands in the chosen file and opens as a spreadsheet.
    const QString source = dir.filePath(QStringLiteral("source.xlsx"));
    QVERIFY(!workbook("make", source).isNull());
    QFile in(source);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray document = in.readAll();
    // The digest is taken over the plain workbook, not over the compressed and encoded text that
    // travels in Data. The receiver therefore has to decode before it can compare.
    m_fx.server->send(FakeCtiServer::envelope(QStringLiteral("<CDRCallCenterReport>")
                                              + el("Data", QString::fromLatin1(Utils::dataToBase64Compressed(document)))
                                              + el("Md5", Utils::md5sum(document))
                                              + QStringLiteral("</CDRCallCenterReport>")));
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.prompts.size(), 1, kWait);
    QCOMPARE(m_fx.prompts.at(0),
             QStringLiteral("CallCenter report|Il report CallCenter richiesto è stato creato in\n") + chosen
                 + QStringLiteral(".xlsx"));
    QVERIFY(w->m_createReportAction->isEnabled());
    QCOMPARE(workbook("read", chosen + QStringLiteral(".xlsx")), QStringLiteral("Code:A1=Vendite,B1=42"));
}

// Uses the dialog alone, without window or server; its result is observed through the signal it
// emits.
void TestZPGuiQueues::reportDialogValidates()
{
    DlgReportThreshold dlg;
    // A stored period the list lacks leaves "Oggi"; the thresholds come sorted.
    dlg.setDefaultValues(LINKORA::PERIOD_CUSTOM, {300, 10, 99}, {5}, QStringLiteral("/tmp/old/r.xlsx"));
    QCOMPARE(dlg.cbTimeRange->currentText(), QStringLiteral("Oggi"));
    // 300, 10, 99 become 10, 99, 300 in the first three fields, and the fourth stays empty.
    QCOMPARE(dlg.txtThrAnsw[0]->text(), QStringLiteral("10"));
    QCOMPARE(dlg.txtThrAnsw[2]->text(), QStringLiteral("300"));
    QCOMPARE(dlg.txtThrAnsw[3]->text(), QString());
    dlg.txtThrLost[1]->setText(QStringLiteral("-4"));
    // The 5 comes from the defaults in the first field. The negative entry is left out of the list
    // instead of being passed on.
    QCOMPARE(dlg.getLostThresholdList(), QList<int>{5});

    QSignalSpy requested(&dlg, &DlgReportThreshold::sigCCReportRequested);
    QString startDir;
    QString answer;
    // Reads answer at the time of the call, so the test can change the reply between two clicks.
    // While it is empty, the choice counts as cancelled.
    dlg.askSaveFileName = [&](QWidget *, const QString &, const QString &d, const QString &) {
        startDir = d;
        return answer;
    };
    // Cancelling the file choice leaves the dialog open with its values.
    dlg.show();
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    // The file question opens in the folder of the last report, taken from the stored path without
    // its file name.
    QCOMPARE(startDir, QStringLiteral("/tmp/old"));
    QVERIFY(dlg.isVisible());
    QCOMPARE(requested.size(), 0);
    // A name with the extension in any case is kept.
    answer = QStringLiteral("/tmp/new/Report.XLSX");
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(requested.size(), 1);
    // The file name is the signal's fourth argument. It must come back unchanged, not as
    // "Report.XLSX.xlsx".
    QCOMPARE(requested.at(0).at(3).toString(), answer);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestZPGuiQueues::reportLocaleFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("locale");
    QTest::newRow("Italian") << 0 << QStringLiteral("<Locale>it</Locale>");
    QTest::newRow("English") << 1 << QStringLiteral("<Locale>en</Locale>");
    QTest::newRow("Spanish") << 2 << QStringLiteral("<Locale>es</Locale>");
}

void TestZPGuiQueues::reportLocaleFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, locale);
    // Has to precede login(), since the language is read from the settings when the window is set
    // up.
    WindowFixture::setIni(QStringLiteral("CTI/Language"), language);
    auto w = login(QStringLiteral("SUPERVISOR"));
    QVERIFY(w);
    // Skips the dialog and calls the slot it leads to. Empty threshold lists are allowed, and
    // nothing is written to the path as no reply is sent.
    w->onCCReportRequested(LINKORA::PERIOD_TODAY, {}, {}, QStringLiteral("/tmp/x.xlsx"));
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetCDRCallCenterReport"), kWait));
    QVERIFY2(lastBody("GetCDRCallCenterReport").contains(locale), qPrintable(lastBody("GetCDRCallCenterReport")));
}

// Three ways to fail in one window, so the expected number of messages grows from 1 to 3. Each
// failure must add exactly one.
void TestZPGuiQueues::reportFailures()
{
    auto w = login(QStringLiteral("SUPERVISOR"));
    QVERIFY(w);
    QTemporaryDir dir;

    // A report whose digest does not match is the session's failure.
    w->onCCReportRequested(LINKORA::PERIOD_TODAY, {}, {}, dir.filePath(QStringLiteral("bad.xlsx")));
    QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetCDRCallCenterReport"), kWait));
    m_fx.server->send(FakeCtiServer::envelope(
        QStringLiteral("<CDRCallCenterReport>")
        + el("Data", QString::fromLatin1(Utils::dataToBase64Compressed(QByteArrayLiteral("PK-not-this"))))
        + el("Md5", QStringLiteral("00000000000000000000000000000000")) + QStringLiteral("</CDRCallCenterReport>")));
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.prompts.size(), 1, kWait);
    QVERIFY2(m_fx.prompts.at(0).startsWith(QStringLiteral(
                 "CallCenter report|Si è verificato un errore durante la creazione del report CallCenter.\nErrore: ")),
             qPrintable(m_fx.prompts.at(0)));
    // A failure ends the pending state just as a success does, so the user can try again.
    QVERIFY(w->m_createReportAction->isEnabled());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad.xlsx"))));

    // A full disk: failure, no partial file, and the old report left whole.
    const QString path = dir.filePath(QStringLiteral("full.xlsx"));
    {
        // The inner block closes the file, so the old content is on disk before the window tries
        // to replace it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    CallCenterReport report;
    // 256 KiB against the 64 KiB limit set below: the write has to break off partway. The data
    // need not be a workbook, since it is handed directly to the saving slot.
    report.data = QByteArray(256 * 1024, 'x');
    w->m_ccReportFilePath = path;
    struct rlimit saved {
    };
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises this signal, whose default action ends the process.
    // Ignored, the write returns an error instead, much as it would on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so an ordinary process may
    // raise the soft limit again afterwards.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    w->onCCReportSucceded(report);
    // Restored before the next check, because a failing QCOMPARE leaves the function at once and
    // the limit would then hold for the rest of the run. The limit goes back first and the signal
    // handler second, so no oversized write meets the default action.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(m_fx.prompts.size(), 2);
    QVERIFY2(m_fx.prompts.at(1).contains(QStringLiteral("Si è verificato un errore")), qPrintable(m_fx.prompts.at(1)));
    QFile check(path);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArrayLiteral("old report"));
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("full.xlsx")});

    // A success with no pending path is a failure too.
    w->onCCReportSucceded(report);
    // The failed save above has already used up the path, so the same report now has nowhere to go
    // and must be reported as an error, not dropped silently.
    QCOMPARE(m_fx.prompts.size(), 3);
    QVERIFY(m_fx.prompts.at(2).contains(QStringLiteral("Errore: ")));
}

QTEST_MAIN(TestZPGuiQueues)
#include "tst_zpguiqueues.moc"
