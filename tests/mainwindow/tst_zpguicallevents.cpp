// CTI call events played by the fake CTI server into a logged-in window:
// after each step the records, lines, balloons, pending maps, actions and
// notices are compared whole. The rules that the library's own call tracking
// would hide (empty numbers, accounts, transfers) are driven through the slots.
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "WindowFixture.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "wdgActiveLine.h"
#include "wdgBalloonMessage.h"
#include "wdgIncomingCallLine.h"

#include <QtCore/QTimer>
#include <QtTest/QtTest>

// Plays calls into a logged-in window and compares what the window keeps about them after each
// step. Events reach it in two ways: as server messages sent with play, or by calling its slots
// and process functions directly, for cases such as an answer without a number or a transfer.
// Records and lines sit in maps keyed by line id, and both ways in change the same maps. After an
// event slot is called, settle has to run before those maps are read. Each test function logs in
// its own window and ends by quitting it.
class TestZPGuiCallEvents : public WindowTestCase
{
    Q_OBJECT

private:
    // A call event reported while a burst is handled waits for the window's
    // next turn: the test's own reports are handled before it looks.
    static void settle(ZPGui &w)
    {
        // The macro runs the event loop while it polls, which gives the window the turns it needs
        // to empty its queue. By default a timeout returns from this helper only: the test is
        // marked as failed, but the calling function goes on to its next line.
        QTRY_VERIFY(w.m_callEvents.empty());
    }
    // The caller owns the window, and it is destroyed when the test function returns. Callers
    // check the pointer before using it. Only the scenarios pass a version of their own; the other
    // tests run with 6.1.
    std::unique_ptr<ZPGui> loggedIn(const QString &api = QStringLiteral("6.1"))
    {
        return m_fx.loggedIn(0, api);
    }
    // Takes one event or a whole call: scenarios sends single events so that it can look between
    // them, manyCalls sends ring, answer and finish together. Callers must check the result,
    // otherwise a step that failed to play would show up only as a puzzling state.
    bool play(ZPGui &w, const QStringList &events)
    {
        return m_fx.play(w, events);
    }
    // Records, lines, balloons, pending maps, then the actions and notices since the last look.
    QString state(ZPGui &w)
    {
        // Looking uses up the part after the bar: a second look straight away would show no
        // actions or notices. Call it exactly once per step, or the next comparison loses its
        // tail.
        return m_fx.state(w);
    }

private slots:
    // Qt Test pairs this with scenarios by its name and runs that function once per row. Within a
    // row, event i belongs to state i, so both lists need the same length. A state is the complete
    // text after that event, which means an unexpected leftover fails the row as surely as a
    // missing entry.
    void scenarios_data()
    {
        // Column names and types have to match the QFETCH lines in scenarios, because the lookup
        // is done by name at run time and not checked by the compiler.
        QTest::addColumn<QString>("api");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("states");
        // Caller fields shared by the rows with an incoming call. The finish events carry them
        // too, and the missed rows add LocalHangup to the same text.
        const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
            + el("Remote", QStringLiteral("0612345")) + el("RemoteName", QStringLiteral("Anna"))
            + el("CalledNum", QStringLiteral("201"));
        QTest::newRow("ring, answer, finish")
            << "6.1"
            << QStringList{ctiEvent(QStringLiteral("IncomingCall"),
                                    QStringLiteral("u1"),
                                    QStringLiteral("SIP/201-0000001a"),
                                    ring),
                           ctiEvent(QStringLiteral("AnsweredCall"),
                                    QStringLiteral("u1"),
                                    QStringLiteral("SIP/201-0000001a"),
                                    ring),
                           ctiEvent(QStringLiteral("FinishedCall"),
                                    QStringLiteral("u1"),
                                    QStringLiteral("SIP/201-0000001a"),
                                    ring)}
            << QStringList{QStringLiteral("rec:26 ring:26 act:() bal:0/26 pend:0/0/0 | in:u1"),
                           QStringLiteral("rec:26 ring: act:26(1) bal: pend:0/0/0 | ris:u1"),
                           QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | fin:u1")};
        // With server version 4.4 the finish event itself has to bring up the notice, so the text
        // is expected in the second state, with no MissedCall event played. The call was never
        // answered, so its end opens no action.
        QTest::newRow("missed, notice emulated below 4.5")
            << "4.4"
            << QStringList{ctiEvent(QStringLiteral("IncomingCall"),
                                    QStringLiteral("u2"),
                                    QStringLiteral("SIP/201-00000002"),
                                    ring),
                           ctiEvent(QStringLiteral("FinishedCall"),
                                    QStringLiteral("u2"),
                                    QStringLiteral("SIP/201-00000002"),
                                    ring + el("LocalHangup", QStringLiteral("1")))}
            << QStringList{QStringLiteral("rec:2 ring:2 act:() bal:0/2 pend:0/0/0 | in:u2"),
                           QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | Nuove chiamate perse")};
        // Version 4.10 counts as newer than 4.5, so the parts must be compared as numbers: read as
        // text or as a decimal, 4.10 would come before 4.5. The finish therefore leaves an empty
        // tail, and the notice appears only with the MissedCall event. One notice too early would
        // fail the second state.
        QTest::newRow("missed, notice from the server at 4.10")
            << "4.10"
            << QStringList{ctiEvent(QStringLiteral("IncomingCall"),
                                    QStringLiteral("u3"),
                                    QStringLiteral("SIP/201-00000003"),
                                    ring),
                           ctiEvent(QStringLiteral("FinishedCall"),
                                    QStringLiteral("u3"),
                                    QStringLiteral("SIP/201-00000003"),
                                    ring + el("LocalHangup", QStringLiteral("1"))),
                           ctiEvent(QStringLiteral("MissedCall"),
                                    QStringLiteral("u3"),
                                    QStringLiteral("SIP/201-00000003"),
                                    el("Remote", QStringLiteral("0612345")))}
            << QStringList{QStringLiteral("rec:3 ring:3 act:() bal:0/3 pend:0/0/0 | in:u3"),
                           QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | "),
                           QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | Nuove chiamate perse")};
        // Outbound actions are off: a placed call runs no answer or close action.
        QTest::newRow("placed, answered, finished")
            << "6.1"
            << QStringList{ctiEvent(QStringLiteral("OriginateCall"),
                                    QStringLiteral("u4"),
                                    QStringLiteral("SIP/201-00000004"),
                                    el("CalledNum", QStringLiteral("0455"))),
                           ctiEvent(QStringLiteral("AnsweredCall"),
                                    QStringLiteral("u4"),
                                    QStringLiteral("SIP/201-00000004"),
                                    el("Remote", QStringLiteral("0455"))),
                           ctiEvent(QStringLiteral("FinishedCall"),
                                    QStringLiteral("u4"),
                                    QStringLiteral("SIP/201-00000004"),
                                    el("Remote", QStringLiteral("0455")))}
            << QStringList{QStringLiteral("rec: ring: act:4(1) bal: pend:0/0/0 | "),
                           QStringLiteral("rec:4 ring: act:4(1) bal: pend:0/0/0 | "),
                           QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | ")};
        // The same line id again after the end is a new call: fresh data, actions again.
        QTest::newRow("same line, next call")
            << "6.1"
            << QStringList{ctiEvent(QStringLiteral("IncomingCall"),
                                    QStringLiteral("u5"),
                                    QStringLiteral("SIP/201-00000005"),
                                    ring),
                           ctiEvent(QStringLiteral("FinishedCall"),
                                    QStringLiteral("u5"),
                                    QStringLiteral("SIP/201-00000005"),
                                    ring),
                           ctiEvent(QStringLiteral("IncomingCall"),
                                    QStringLiteral("u6"),
                                    QStringLiteral("SIP/201-00000005"),
                                    ring)}
            << QStringList{QStringLiteral("rec:5 ring:5 act:() bal:0/5 pend:0/0/0 | in:u5"),
                           QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | "),
                           QStringLiteral("rec:5 ring:5 act:() bal:0/5 pend:0/0/0 | in:u6")};
    }

    // Runs one row: logs in with the row's version, then plays the events one at a time and
    // compares the full state after each.
    void scenarios()
    {
        QFETCH(QString, api);
        QFETCH(QStringList, events);
        QFETCH(QStringList, states);
        auto w = loggedIn(api);
        QVERIFY(w);
        // The missed-call rows depend on the version the window holds, so it is checked before any
        // event is played.
        QCOMPARE(w->m_serverApiVersion, api);
        // The result is dropped on purpose: this look clears actions and notices left from the
        // login, so the first state shows only what the first event caused.
        state(*w);
        for (int i = 0; i < events.size(); ++i) {
            QVERIFY(play(*w, QStringList{events.at(i)}));
            // Actions open through the event loop; give them a moment.
            QTest::qWait(100);
            // A mismatch returns from the function here, so later events of the row are not played
            // on top of a state that is already wrong.
            QCOMPARE(state(*w), states.at(i));
        }
        if (events.first().contains(QLatin1String("u6")))
            QCOMPARE(w->callDetailsMap.value(5)->uid, QStringLiteral("u6"));
        QVERIFY(w->quitApplication(false, false));
    }

    // Ringing, originated, answered, finished and missed events pass with no
    // identities yet when they carry no account; connected-line and channel
    // updates need a listed account; phone-driven, the selected one decides.
    void accountTest()
    {
        // The three checks that follow run against an empty account list, so this window must
        // start without identities.
        auto w = loggedIn();
        QVERIFY(w);
        QVERIFY(w->getAccountNames().isEmpty());
        // With an empty list, an event without an account passes when the third argument is false.
        // The next two lines show the limits: a named account that is not listed fails even so,
        // and a missing account fails once the argument is true.
        QVERIFY(w->passesAccountTest(QString(), false, "h", "r"));
        QVERIFY(!w->passesAccountTest(QStringLiteral("201"), false, "h", "r"));
        QVERIFY(!w->passesAccountTest(QString(), true, "h", "r"));

        IdentityEntry mine;
        mine.name = QStringLiteral("201");
        IdentityEntry other;
        other.name = QStringLiteral("202");
        // From here on the list has two entries, and the rule for a missing account turns round:
        // it passed with the empty list, and now fails even with the third argument false.
        w->m_settingsDialog->setAccountList({mine, other});
        QVERIFY(w->passesAccountTest(QStringLiteral("202"), true, "h", "r"));
        QVERIFY(!w->passesAccountTest(QString(), false, "h", "r"));
        // In this mode being listed is not enough. Account 202 is in the list, and passed the
        // stricter check a moment ago, but fails now because 201 is selected.
        w->m_appMode = 2;
        w->m_settingsDialog->setSelectedAccount(QStringLiteral("201"));
        QVERIFY(w->passesAccountTest(QStringLiteral("201"), true, "h", "r"));
        QVERIFY(!w->passesAccountTest(QStringLiteral("202"), false, "h", "r"));
        // The mode goes back to 0 before the update events, so that they are judged by the account
        // list and not by the selection.
        w->m_appMode = 0;

        // A connected-line update without an account changes nothing.
        w->processIncomingCall(9,
                               QStringLiteral("u9"),
                               QStringLiteral("0612"),
                               QStringLiteral("Anna"),
                               QStringLiteral("SIP/trunk-9"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-00000009"),
                               {});
        // The same event is sent twice, and only the account differs. That way the change from
        // 0612 to 0613 can be put down to the account and to nothing else in the event.
        ColpUpdateEvent colp;
        colp.uid = QStringLiteral("u9");
        colp.localChannel = QStringLiteral("SIP/201-00000009");
        colp.remote = QStringLiteral("0613");
        colp.remoteName = QStringLiteral("Bruno");
        w->onCtisColpUpdate(colp);
        // Needed for the negative check as well: if the event were still waiting in the queue, the
        // old number would be found whether or not the update is refused.
        settle(*w);
        QCOMPARE(w->callDetailsMap.value(9)->remoteNum, QStringLiteral("0612"));
        colp.sipAccount = QStringLiteral("201");
        w->onCtisColpUpdate(colp);
        settle(*w);
        QCOMPARE(w->callDetailsMap.value(9)->remoteNum, QStringLiteral("0613"));

        // Nor does a local-info update without an account; with one, the line moves to its new channel.
        CallLocalInfoUpdateEvent local;
        local.uid = QStringLiteral("u9");
        local.oldLocalChannel = QStringLiteral("SIP/201-00000009");
        local.newLocalChannel = QStringLiteral("SIP/201-0000002b");
        w->onCtisCallLocalInfoUpdate(local);
        settle(*w);
        QCOMPARE(w->callDetailsMap.keys(), QList<qint64>{9});
        local.sipAccount = QStringLiteral("201");
        w->onCtisCallLocalInfoUpdate(local);
        settle(*w);
        // The new id comes from the new channel: hexadecimal 2b is 43. The record is moved and not
        // copied, so key 9 must be gone. The old channel in the event still matches because the
        // first attempt changed nothing.
        QCOMPARE(w->callDetailsMap.keys(), QList<qint64>{43});
        QCOMPARE(w->callDetailsMap.value(43)->localChannel, QStringLiteral("SIP/201-0000002b"));
        QVERIFY(w->quitApplication(false, false));
    }

    // An answer without a number takes the number the line shows, not its name.
    void answeredWithoutNumber()
    {
        auto w = loggedIn();
        QVERIFY(w);
        w->processIncomingCall(7,
                               QStringLiteral("u7"),
                               QStringLiteral("0612"),
                               QStringLiteral("Anna"),
                               QStringLiteral("SIP/trunk-7"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-00000007"),
                               {});
        // The remote field is left unset, while the name differs from the one shown while ringing.
        // The record must end up with a mix: number 0612 from the ringing line, name Altro from
        // the answer.
        AnsweredCallEvent answer;
        answer.uid = QStringLiteral("u7");
        answer.localChannel = QStringLiteral("SIP/201-00000007");
        answer.remoteName = QStringLiteral("Altro");
        answer.direction = 1;
        w->onCtisCallEstablished(answer);
        settle(*w);
        const ZctiCallDetails *record = w->callDetailsMap.value(7);
        // The map gives a null pointer for an id it does not hold, so this check must come before
        // the fields are read.
        QVERIFY(record);
        QCOMPARE(record->remoteNum, QStringLiteral("0612"));
        QCOMPARE(record->remoteName, QStringLiteral("Altro"));
        QVERIFY(record->answered);
        QCOMPARE(record->direction, 1);
        // The answer replaces the ringing line: id 7 leaves the incoming map and appears among the
        // active lines with status 1.
        QVERIFY(w->incomingLinesMap.isEmpty());
        QCOMPARE(w->activeLinesMap.value(7)->getCallStatus(), 1);
        QVERIFY(w->quitApplication(false, false));
    }

    // Phone-driven, the CTI side first: the event only parks a record; the
    // phone's report under its own line id opens the line and takes the record.
    void phoneDrivenCtiFirst()
    {
        auto w = loggedIn();
        QVERIFY(w);
        // Set after the login and before the first event, since the mode decides whether that
        // event opens a line or only parks a record.
        w->m_appMode = 2;
        const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
            + el("Remote", QStringLiteral("0612345")) + el("RemoteName", QStringLiteral("Anna"));
        QVERIFY(play(*w,
                     QStringList{ctiEvent(QStringLiteral("IncomingCall"),
                                          QStringLiteral("u1"),
                                          QStringLiteral("SIP/201-0000001a"),
                                          ring)}));
        QCOMPARE(state(*w), QStringLiteral("rec: ring: act:() bal: pend:1/0/0 | "));
        // Parked records are found by the remote number, because the phone's line id is not known
        // yet. The record says so itself with line id -1, although its channel would give 26.
        ZctiCallDetails *parked = w->pendingIncomingCallsMap.value(QStringLiteral("0612345"));
        QVERIFY(parked);
        QCOMPARE(parked->lineId, qint64(-1));
        QCOMPARE(parked->remoteChannel, QStringLiteral("SIP/trunk-1"));
        // What the softphone's ringing handler does with the parked record; the
        // processor drops the record while its fields are still being passed.
        parked->lineId = 1;
        w->processIncomingCall(1,
                               parked->uid,
                               parked->remoteNum,
                               parked->remoteName,
                               parked->remoteChannel,
                               parked->calledNum,
                               parked->localChannel,
                               LINKORA::CallAttributeFlags(parked->callType));
        // Shows that the remote channel survived the handover, although its source was dropped
        // during the call.
        QCOMPARE(w->callDetailsMap.value(1)->remoteChannel, QStringLiteral("SIP/trunk-1"));
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec:1 ring:1 act:() bal:0/1 pend:0/0/0 | in:u1"));
        // The finished event removes parked records by uid and finalizes the line of its channel.
        QVERIFY(play(*w,
                     QStringList{ctiEvent(QStringLiteral("OriginateCall"),
                                          QStringLiteral("u2"),
                                          QStringLiteral("SIP/201-00000002"),
                                          el("CalledNum", QStringLiteral("0455")))}));
        // In this mode a placed call is parked as well, in a map of its own. The size is checked
        // before the finish, so that the 0 afterwards means a removal and not a record that never
        // existed.
        QCOMPARE(w->pendingOutgoingCallsMap.size(), 1);
        QVERIFY(play(*w,
                     QStringList{ctiEvent(QStringLiteral("FinishedCall"),
                                          QStringLiteral("u2"),
                                          QStringLiteral("SIP/201-00000002"),
                                          el("Remote", QStringLiteral("0455")))}));
        QCOMPARE(w->pendingOutgoingCallsMap.size(), 0);
        QVERIFY(w->quitApplication(false, false));
    }

    // The error status keeps a line on screen; its record still goes.
    void errorLineStaysOpen()
    {
        auto w = loggedIn();
        QVERIFY(w);
        w->processAnsweredCall(3,
                               QStringLiteral("u3"),
                               QStringLiteral(""),
                               QStringLiteral("201"),
                               QStringLiteral("0612"),
                               QStringLiteral("Anna"),
                               QStringLiteral("SIP/trunk-3"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-3"),
                               true);
        // The guarded pointer turns null when the widget is destroyed, so the test can watch the
        // line go without touching freed memory.
        QPointer<wdgActiveLine> line = w->activeLinesMap.value(3);
        line->notifyError(QStringLiteral("Errore"));
        // Ending the call splits what normally goes together: the record leaves its map at once,
        // while the line in error keeps its place among the active lines.
        w->finalizeCall(3);
        QVERIFY(w->callDetailsMap.isEmpty());
        QVERIFY(w->activeLinesMap.contains(3));
        // When its error display ends it leaves the maps before it goes.
        line->dismissLineInError();
        QVERIFY(!w->activeLinesMap.contains(3));
        // The line leaves the map at once, but the widget is destroyed later through the event
        // loop, so this has to wait. The layout is counted only after that.
        QTRY_VERIFY(line.isNull());
        QCOMPARE(w->vLineLayout->count(), 0);
        QVERIFY(w->quitApplication(false, false));
    }

    // The endings of an attended transfer: the consultation call ending puts
    // the held call back into transfer; the transferred call ending turns the
    // consultation call into an ordinary line at the same stack index.
    void attendedTransferEndings()
    {
        auto w = loggedIn();
        QVERIFY(w);
        w->processAnsweredCall(1,
                               QStringLiteral("u1"),
                               QStringLiteral(""),
                               QStringLiteral("201"),
                               QStringLiteral("0612"),
                               QStringLiteral("Anna"),
                               QStringLiteral("SIP/trunk-1"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-1"),
                               true);
        w->processAnsweredCall(5,
                               QStringLiteral("u5"),
                               QStringLiteral(""),
                               QStringLiteral("201"),
                               QStringLiteral("0699"),
                               QStringLiteral("Carla"),
                               QStringLiteral("SIP/trunk-5"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-5"),
                               true);
        w->m_atransferline = 1;
        w->processAnsweredCall(2,
                               QStringLiteral("u2"),
                               QStringLiteral("201"),
                               QStringLiteral(""),
                               QStringLiteral("0455"),
                               QStringLiteral("Bruno"),
                               QStringLiteral("SIP/trunk-2"),
                               QStringLiteral("0455"),
                               QStringLiteral("SIP/201-2"),
                               false);
        w->m_lineToTransferTo = 2;
        QCOMPARE(w->activeLinesMap.value(2)->getTransferMark(), 1);
        QCOMPARE(w->vLineLayout->indexOf(w->activeLinesMap.value(2)), 2);

        // The transferred call hangs up during the consultation.
        QPointer<wdgActiveLine> old = w->activeLinesMap.value(2);
        w->finalizeCall(1);
        wdgActiveLine *rebuilt = w->activeLinesMap.value(2);
        // The line is a new widget under the same id, not the old one with its mark changed.
        // Pointers to the old widget must be fetched again from the map. Number, uid and status
        // have to carry over, and the mark goes from 1 to -1.
        QVERIFY(rebuilt && rebuilt != old);
        QCOMPARE(rebuilt->getTransferMark(), -1);
        QCOMPARE(rebuilt->getRemoteNum(), QStringLiteral("0455"));
        QCOMPARE(rebuilt->getCallId(), QStringLiteral("u2"));
        QCOMPARE(rebuilt->getCallStatus(), 1);
        // Where it stood, behind line 5 (line 1 has gone from in front of both).
        QCOMPARE(w->vLineLayout->count(), 2);
        QCOMPARE(w->vLineLayout->widget(0), w->activeLinesMap.value(5));
        QCOMPARE(w->vLineLayout->widget(1), rebuilt);
        QCOMPARE(w->m_currentCallLine, qint64(2));
        QTRY_VERIFY(old.isNull());

        // The consultation call ends: the transferred call is in transfer again.
        w->m_atransferline = 5;
        w->m_lineToTransferTo = 2;
        w->finalizeCall(2);
        QCOMPARE(w->activeLinesMap.value(5)->getCallStatus(), 2);
        QCOMPARE(w->edtCallerNumber->placeholderText(), QStringLiteral("Digita il numero a cui trasferire"));
        QVERIFY(w->quitApplication(false, false));
    }

    // Many calls in a row leave nothing behind.
    void manyCalls()
    {
        auto w = loggedIn();
        QVERIFY(w);
        // The window has timers of its own, so the count at the end is compared with this one and
        // not with zero.
        const int timersBefore = w->findChildren<QTimer *>().size();
        const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
            + el("Remote", QStringLiteral("0612345")) + el("RemoteName", QStringLiteral("Anna"));
        for (int i = 0; i < 200; ++i) {
            const QString uid = QStringLiteral("call-%1").arg(i);
            // The uid is new for each call, but the channels repeat after seven: i = 0 and i = 7
            // both give SIP/201-00000001. Line ids 1 to 7 are thus used over and over, and
            // anything left from an earlier call would meet a later one.
            const QString channel = QStringLiteral("SIP/201-%1").arg(i % 7 + 1, 8, 16, QLatin1Char('0'));
            QVERIFY(play(*w,
                         {ctiEvent(QStringLiteral("IncomingCall"), uid, channel, ring),
                          ctiEvent(QStringLiteral("AnsweredCall"), uid, channel, ring),
                          ctiEvent(QStringLiteral("FinishedCall"), uid, channel, ring)}));
        }
        // 200 calls with three actions each, for ring, answer and finish, make 600. They open
        // through the event loop, so the count is awaited with a long limit.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.actions.opened.count(), 600, 20000);
        // Only the part before the bar is compared, since the rest would list the actions of all
        // the calls. The cut keeps the space in front of the bar, so the expected text ends with
        // one.
        QCOMPARE(state(*w).section(QLatin1Char('|'), 0, 0), QStringLiteral("rec: ring: act:() bal: pend:0/0/0 "));
        QCOMPARE(w->vLineLayout->count(), 0);
        // Balloons and line widgets go through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                // Balloons are windows of their own, so a search among the main window's children
                // could miss them. The macro evaluates the whole expression again at each try, so
                // every poll walks a fresh list.
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (qobject_cast<wdgBalloonMessage *>(top))
                        return false;
                }
                return true;
            }(),
            10000);
        // Delivers deletions that are still posted. Without it a widget already given up, but not
        // yet destroyed, would still be counted as a child below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w->findChildren<wdgIncomingCallLine *>().size(), 0);
        QCOMPARE(w->findChildren<wdgActiveLine *>().size(), 0);
        QCOMPARE(w->findChildren<QTimer *>().size(), timersBefore);
        QCOMPARE(w->m_ringingExternalCalls + w->m_ringingLocalCalls + w->m_ringingQueueCalls + w->m_ringingReturnCalls,
                 0);
        QVERIFY(w->quitApplication(false, false));
    }
};

// Supplies the main function, with an application object for the widgets, and runs the private
// slots. The class is declared in a source file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(TestZPGuiCallEvents)
#include "tst_zpguicallevents.moc"
