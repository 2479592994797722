// The queues panel of the queue tab: its boxes, their layout by width, what
// each box shows, and the pause requests its buttons send.
#include "PauseElapsed.h"
#include "QueuePanelTexts.h"
#include "queueScrollArea.h"
#include "wdgQueueAccount.h"
#include "wdgQueueStats.h"
#include "wdgQueues.h"

#include <QtTest/QtTest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace
{
// Ids run from q0 upwards. QMap iterates in key order, which is text order, so the ids come out in
// number order only up to ten queues: q10 would sort between q1 and q2. The expected placements in
// the tests rely on that order.
QMap<QString, QString> queueMap(int count)
{
    QMap<QString, QString> queues;
    for (int i = 0; i < count; ++i)
        queues.insert(QStringLiteral("q%1").arg(i), QStringLiteral("Queue %1").arg(i));
    return queues;
}

// Where each box and the spacer sit in the grid: "id@row,column", spacer as "spacer@row,column".
QStringList placement(const wdgQueues &panel)
{
    QStringList out;
    QGridLayout *grid = panel.grid();
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // A spacer item has no widget, so itemAt(i)->widget() is null and the cast gives null too.
        // Any widget other than a wdgQueueStats would also be reported as "spacer".
        auto *box = qobject_cast<wdgQueueStats *>(grid->itemAt(i)->widget());
        out << QStringLiteral("%1@%2,%3").arg(box ? box->queueId() : QStringLiteral("spacer")).arg(row).arg(column);
    }
    return out;
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Each test builds its own widgets, so no
// state passes between them.
class TestQueuesPanel : public QObject
{
    Q_OBJECT

private slots:
    void boxesFollowTheQueueList();
    void layoutByWidth_data();
    void layoutByWidth();
    void boxTextsShowWhole();
    void elapsedPauseText_data();
    void elapsedPauseText();
    void statisticsReachTheirBox();
    void pausedBoxAsksToResume();
    void accountRowAsksForTheOppositeUntilTheAnswer();
    void scrollAreaReportsItsSize();
};

// Drives the list through growth, an identical update, a swap and a clear, with the spy attached
// before the first update so that no count signal is missed.
void TestQueuesPanel::boxesFollowTheQueueList()
{
    wdgQueues panel;
    QSignalSpy counts(&panel, &wdgQueues::sigQueuesCountChanged);
    panel.updateQueuesList(
        {{QStringLiteral("q1"), QStringLiteral("Sales")}, {QStringLiteral("q2"), QStringLiteral("Support")}});
    QCOMPARE(panel.boxCount(), 2);
    QCOMPARE(panel.box(QStringLiteral("q1"))->gbGroup->title(), QStringLiteral("Sales"));
    panel.updateQueuesList({{QStringLiteral("q1"), QStringLiteral("Sales")},
                            {QStringLiteral("q2"), QStringLiteral("Support")}}); // no change, no signal
    panel.updateQueuesList({{QStringLiteral("q2"), QStringLiteral("Support")},
                            {QStringLiteral("q3"), QStringLiteral("Billing")}}); // one in, one out: the count stays
    QVERIFY(!panel.box(QStringLiteral("q1")));
    QVERIFY(panel.box(QStringLiteral("q3")));
    panel.clear();
    QCOMPARE(panel.boxCount(), 0);
    // Four calls give two signals: 0 to 2 on the first update and 2 to 0 on clear(). The identical
    // list and the swap of q1 for q3 both leave the count at 2 and stay silent.
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts.at(0).at(0).toInt(), 2);
    QCOMPARE(counts.at(1).at(0).toInt(), 0);

    // A box relays its pause requests.
    panel.updateQueuesList({{QStringLiteral("q1"), QStringLiteral("Sales")}});
    QSignalSpy requests(&panel, &wdgQueues::sigSetOperatorsPaused);
    panel.box(QStringLiteral("q1"))->btPause->click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).at(0).toBool(), true);
    // The box button names no operator: the list is empty and only the queue id tells what the
    // request is about. Compare the account row, which sends its own operator.
    QCOMPARE(requests.at(0).at(1).toStringList(), QStringList());
    QCOMPARE(requests.at(0).at(2).toString(), QStringLiteral("q1"));
}

// The width that holds `columns` boxes with room to spare (0: less than one box).
int widthFor(wdgQueues &panel, int columns)
{
    // The box q0 must already exist, as its width stands for that of every box. The left margin is
    // counted twice, for both sides.
    const int box = panel.box(QStringLiteral("q0"))->width();
    const int margin = panel.grid()->contentsMargins().left();
    // The extra half box leaves slack but not enough for another column. With boxes of 200,
    // margins of 10 and spacing of 6, two columns give 20 + 2 * 206 + 100 = 532, while three boxes
    // would need 20 + 600 + 12 = 632.
    return columns == 0 ? box / 2 : 2 * margin + columns * (panel.grid()->horizontalSpacing() + box) + box / 2;
}

void TestQueuesPanel::layoutByWidth_data()
{
    // Column names and types must match the QFETCH calls in layoutByWidth().
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("expected");
    // Boxes fill row by row: with two columns, box i sits at row i / 2, column i % 2, so q4 lands
    // at 2,0. The spacer takes the first column of the row after the last box.
    QTest::newRow("five boxes, room for two: two columns") << 5 << 2
                                                           << QStringList{QStringLiteral("q0@0,0"),
                                                                          QStringLiteral("q1@0,1"),
                                                                          QStringLiteral("q2@1,0"),
                                                                          QStringLiteral("q3@1,1"),
                                                                          QStringLiteral("q4@2,0"),
                                                                          QStringLiteral("spacer@3,0")};
    // The column count never drops to zero: a width of half a box still gives one column, with the
    // spacer below the two boxes in row 2.
    QTest::newRow("narrower than one box: one column")
        << 2 << 0 << QStringList{QStringLiteral("q0@0,0"), QStringLiteral("q1@1,0"), QStringLiteral("spacer@2,0")};
    QTest::newRow("room for three: three columns") << 3 << 3
                                                   << QStringList{QStringLiteral("q0@0,0"),
                                                                  QStringLiteral("q1@0,1"),
                                                                  QStringLiteral("q2@0,2"),
                                                                  QStringLiteral("spacer@1,0")};
}

void TestQueuesPanel::layoutByWidth()
{
    QFETCH(int, boxes);
    QFETCH(int, columns);
    QFETCH(QStringList, expected);
    wdgQueues panel;
    panel.updateQueuesList(queueMap(boxes));
    const int width = widthFor(panel, columns);
    panel.adjustLayout(QSize(width, 100));
    QCOMPARE(placement(panel), expected);
    // The panel takes the width it was given, except where its own minimum is larger, which
    // matters for the row narrower than one box.
    QCOMPARE(panel.width(), qMax(width, panel.minimumWidth()));
    // The same width again rebuilds nothing.
    QLayoutItem *first = panel.grid()->itemAt(0);
    // The item pointer is compared rather than the placement, because a rebuild at the same width
    // would produce the same cells and go unnoticed.
    panel.adjustLayout(QSize(width, 100));
    QCOMPARE(panel.grid()->itemAt(0), first);
}

// Every text of a box shows whole: the box is as wide as they need.
void TestQueuesPanel::boxTextsShowWhole()
{
    wdgQueues panel;
    panel.updateQueuesList(queueMap(1));
    wdgQueueStats *box = panel.box(QStringLiteral("q0"));
    // Fill the labels with long values first, so the width check is made on real texts and not on
    // placeholders.
    box->setPaused(true, QStringLiteral("201"), QDateTime::currentDateTime());
    box->setMCT(3599);
    box->setLastCall(QDateTime(QDate(2026, 12, 28), QTime(20, 48)));
    panel.resize(box->width() + 40, 600);
    panel.show();
    // The labels get their final geometry, and isVisible() becomes true, only once the window is
    // shown. Without this step the loop below would skip every label and prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(box->width() >= wdgQueueStats::narrowestWidth);
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // contentsRect() leaves out the frame and margins of the label, so this compares the space
        // really left for text with the width of the text in the label's own font. On failure the
        // message names the label and its text.
        QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName() + QLatin1String(": ") + label->text()));
    }
}

void TestQueuesPanel::elapsedPauseText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Hours have no leading zero, while minutes and seconds always take two digits.
    QTest::newRow("59 s") << qint64(59) << "0:00:59";
    QTest::newRow("1 h 1 min 1 s") << qint64(3661) << "1:01:01";
    // 90061 is 86400 + 3600 + 60 + 1, so the day moves into a "1g" prefix and the hours start
    // again at 1.
    QTest::newRow("1 d 1 h 1 min 1 s") << qint64(90061) << "1g 1:01:01";
    // A negative value puts the start of the pause 30 seconds after now. The elapsed time is held
    // at zero rather than shown as negative.
    QTest::newRow("in the future") << qint64(-30) << "0:00:00";
}

void TestQueuesPanel::elapsedPauseText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // One reading of the clock serves as both the base of the start time and the end, so the
    // difference is exactly the row's seconds.
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(PauseElapsed::text(now.addSecs(-seconds), now), text);
    QCOMPARE(PauseElapsed::text(QDateTime(), now), QStringLiteral("-"));

    // The box shows it from the first valid pause time; an invalid time keeps it.
    wdgQueueStats box(1, QStringLiteral("Sales"), QStringLiteral("q1"));
    QCOMPARE(box.lblStateTime->text(), QStringLiteral("-"));
    // The future row checks PauseElapsed::text() only; the box is tested with the pauses that
    // began in the past.
    if (seconds >= 0) {
        box.setPaused(true, QStringLiteral("201"), QDateTime::currentDateTime().addSecs(-seconds));
        // The second call changes the state but carries no valid time, so the text from the call
        // before must remain.
        box.setPaused(false, QStringLiteral("201"), QDateTime());
        QCOMPARE(box.lblStateTime->text(), text);
    }
}

void TestQueuesPanel::statisticsReachTheirBox()
{
    wdgQueues panel;
    panel.updateQueuesList({{QStringLiteral("q1"), QStringLiteral("Sales")}});
    wdgQueueStats *box = panel.box(QStringLiteral("q1"));
    // Fractions of a second are dropped, not rounded: 65.9 shows as 01:05 and 125.2 as 02:05.
    panel.updateServedCallsStats(QStringLiteral("q1"), 12, 65.9, 125.2);
    panel.updateMissedCallsStats(QStringLiteral("q1"), 3, 40);
    // A negative number of waiting calls is shown as 0, unlike the lost calls further down, where
    // a negative value shows "-".
    panel.updateEnqueuedCalls(QStringLiteral("q1"), -2, QDateTime());
    panel.updateOperatorCompletedCalls(QStringLiteral("q1"), QStringLiteral("201"), 4);
    // Completed calls are summed over the operators of the queue: 4 for 201 and 5 for 202 make the
    // 9 expected below.
    panel.updateOperatorCompletedCalls(QStringLiteral("q1"), QStringLiteral("202"), 5);
    const QDateTime newer(QDate(2024, 3, 5), QTime(10, 30));
    panel.updateOperatorLastCall(QStringLiteral("q1"), newer);
    panel.updateOperatorLastCall(QStringLiteral("q1"), newer.addDays(-1)); // older: the newer stays
    panel.updateOperatorLastCall(QStringLiteral("q1"), QDateTime()); // invalid: nothing
    panel.updateServedCallsStats(QStringLiteral("unknown"), 99, 1, 1); // no box: ignored
    QCOMPARE(box->completedCallsValue->text(), QStringLiteral("12"));
    QCOMPARE(box->holdTimeValue->text(), QStringLiteral("01:05"));
    QCOMPARE(box->convTimeValue->text(), QStringLiteral("02:05"));
    QCOMPARE(box->abandonedCallsValue->text(), QStringLiteral("3"));
    QCOMPARE(box->currentCallsValue->text(), QStringLiteral("0"));
    QCOMPARE(box->localCompletedCalls->text(), QStringLiteral("9"));
    QCOMPARE(box->lblLastCall->text(), QStringLiteral("05.03.2024 10:30"));
    QCOMPARE(box->lblLastCall->toolTip(), QStringLiteral("Ultima chiamata servita in data: 05.03.2024 10:30"));
    box->setLostCalls(-1);
    QCOMPARE(box->abandonedCallsValue->text(), QStringLiteral("-"));

    // After a reset the sums start again from zero.
    panel.resetOperatorStats(QStringLiteral("q1"));
    panel.updateOperatorCompletedCalls(QStringLiteral("q1"), QStringLiteral("201"), 1);
    QCOMPARE(box->localCompletedCalls->text(), QStringLiteral("1"));
    // This date was refused earlier as older than the one shown. It is accepted now, which proves
    // that the reset also forgets the last call and not just the sums.
    panel.updateOperatorLastCall(QStringLiteral("q1"), newer.addDays(-1));
    QCOMPARE(box->lblLastCall->text(), QStringLiteral("04.03.2024 10:30"));
}

void TestQueuesPanel::pausedBoxAsksToResume()
{
    wdgQueues panel;
    panel.updateQueuesList({{QStringLiteral("q1"), QStringLiteral("Sales")}});
    wdgQueueStats *box = panel.box(QStringLiteral("q1"));
    QVERIFY(!box->gbGroup->property("status").isValid()); // neutral until the first pause event
    const QDateTime t = QDateTime::currentDateTime();
    panel.updateOperatorPauseStatus(QStringLiteral("q1"), QStringLiteral("201"), t, true);
    // One operator is paused and the other is not, and the box as a whole then reads as active.
    panel.updateOperatorPauseStatus(QStringLiteral("q1"), QStringLiteral("202"), t, false);
    QCOMPARE(box->lblPauseStatus->text(), QStringLiteral("Stato sulla coda: ATTIVO"));
    QCOMPARE(box->btPause->text(), QStringLiteral("Pausa"));
    QCOMPARE(box->gbGroup->property("status").toString(), QStringLiteral("active"));
    panel.updateOperatorPauseStatus(QStringLiteral("q1"), QStringLiteral("202"), t, true);
    // The second event for 202 updates its existing row, so three events leave two accounts.
    QCOMPARE(box->accounts().size(), 2);
    QCOMPARE(box->lblPauseStatus->text(), QStringLiteral("Stato sulla coda: IN PAUSA"));
    QCOMPARE(box->btPause->text(), QStringLiteral("Riattiva"));
    QCOMPARE(box->gbGroup->property("status").toString(), QStringLiteral("paused"));

    QSignalSpy requests(&panel, &wdgQueues::sigSetOperatorsPaused);
    box->btPause->click();
    QCOMPARE(requests.size(), 1);
    // With the box paused the same button asks for false, that is to resume, again with an empty
    // operator list.
    QCOMPARE(requests.at(0).at(0).toBool(), false);
    QCOMPARE(requests.at(0).at(1).toStringList(), QStringList());

    // The neutral "sv" look disables the label and keeps its text.
    box->setStatus(0);
    QVERIFY(!box->lblPauseStatus->isEnabled());
    QCOMPARE(box->lblPauseStatus->text(), QStringLiteral("Stato sulla coda: IN PAUSA"));
    box->setStatus(7); // not a status: nothing
    QCOMPARE(box->gbGroup->property("status").toString(), QStringLiteral("sv"));
}

void TestQueuesPanel::accountRowAsksForTheOppositeUntilTheAnswer()
{
    wdgQueues panel;
    panel.updateQueuesList({{QStringLiteral("q1"), QStringLiteral("Sales")}});
    wdgQueueStats *box = panel.box(QStringLiteral("q1"));
    panel.updateOperatorPauseStatus(QStringLiteral("q1"), QStringLiteral("201"), QDateTime::currentDateTime(), false);
    // The row exists only because the pause event above created it. Without that event value()
    // would return null and the clicks below would crash.
    wdgQueueAccount *row = box->accounts().value(QStringLiteral("201"));
    QSignalSpy requests(&panel, &wdgQueues::sigSetOperatorsPaused);
    // No answer comes: each click asks again for what is not displayed.
    row->btPause->click();
    // A click changes nothing in the row itself. If it did, this second click would ask for false
    // instead of repeating true.
    row->btPause->click();
    QCOMPARE(requests.size(), 2);
    for (const QList<QVariant> &request : requests) {
        QCOMPARE(request.at(0).toBool(), true);
        QCOMPARE(request.at(1).toStringList(), QStringList{QStringLiteral("201")});
        QCOMPARE(request.at(2).toString(), QStringLiteral("q1"));
    }
    QCOMPARE(row->lblStatus->text(), QStringLiteral("ATTIVO"));
    QVERIFY(!row->isPaused());
    // The answer turns the row.
    panel.updateOperatorPauseStatus(QStringLiteral("q1"), QStringLiteral("201"), QDateTime::currentDateTime(), true);
    QCOMPARE(row->lblStatus->text(), QStringLiteral("IN PAUSA"));
    QCOMPARE(row->btPause->text(), QStringLiteral("Riattiva"));
    row->btPause->click();
    QCOMPARE(requests.last().at(0).toBool(), false);

    // A row that is not in the box sends nothing.
    wdgQueueAccount stray(QStringLiteral("999"));
    // Connected by hand to the box's slot, so the request does arrive there and it is the box that
    // must drop it, since 999 is not among its accounts.
    connect(&stray, &wdgQueueAccount::sigPauseChanged, box, &wdgQueueStats::onOperatorPauseChangeRequest);
    const int before = requests.size();
    stray.btPause->click();
    QCOMPARE(requests.size(), before);
}

void TestQueuesPanel::scrollAreaReportsItsSize()
{
    queueScrollArea area;
    // Created on the heap because setWidget() hands ownership to the scroll area, which deletes
    // the panel. The boxes must be filled in before widthFor() looks for q0.
    auto *panel = new wdgQueues;
    panel->updateQueuesList(queueMap(3));
    area.setWidget(panel);
    // Connected before the area is shown, so the sizes reported while it opens already lay out the
    // panel.
    connect(&area, &queueScrollArea::sigQueueScrollBarResized, panel, &wdgQueues::adjustLayout);
    QSignalSpy sizes(&area, &queueScrollArea::sigQueueScrollBarResized);
    // The extra 40 pixels leave room for the frame and a vertical scroll bar, which make the
    // viewport narrower than the area.
    area.resize(widthFor(*panel, 2) + 40, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_VERIFY(!sizes.isEmpty());
    // The viewport's resizes reach the area too: the last size is the viewport's.
    QCOMPARE(sizes.last().at(0).toSize(), area.viewport()->size());
    QCOMPARE(placement(*panel),
             (QStringList{QStringLiteral("q0@0,0"),
                          QStringLiteral("q1@0,1"),
                          QStringLiteral("q2@1,0"),
                          QStringLiteral("spacer@2,0")}));
    // Shown boxes refresh their elapsed time every second; hidden ones stop.
    QTRY_VERIFY(panel->box(QStringLiteral("q0"))->isRefreshing());
    area.hide();
    // Checked at once, without waiting, so hiding the area must stop the refresh before hide()
    // returns.
    QVERIFY(!panel->box(QStringLiteral("q0"))->isRefreshing());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestQueuesPanel)
#include "tst_queuespanel.moc"
