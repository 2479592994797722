// The line registry of a logged-in window: pages of the line stack, the line
// buttons' properties, display names, closing rules and bookings.
#include "FakeCtiServer.h"
#include "OutsideText.h"
#include "WindowFixture.h"
#include "ZPGui.h"
#include "wdgActiveLine.h"
#include "wdgBalloonMessage.h"
#include "wdgBookedLine.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtGui/QScreen>
#include <QtGui/QTextLayout>
#include <QtTest/QtTest>
#include <QtWidgets/QPushButton>

// Builds stacks of line pages in a logged-in window, through the window's own open, close and book
// calls or through events played from the fake server, and compares short texts that describe the
// result. addPages makes a stack from short codes, pages and buttons turn the stack and the four
// line buttons into one string each, and checkOutsideLabel judges how a caller's name is painted.
// Each test takes a window of its own from m_fx and ends it with quitApplication once its checks
// have passed.
class TestZPGuiLines : public WindowTestCase
{
    Q_OBJECT

private:
    // "a0".."a3" active line in that status, "r" ringing, "h" held, "b" booked;
    // line ids count from 1 in page order.
    static void addPages(ZPGui &w, const QStringList &kinds)
    {
        qint64 id = 0;
        for (const QString &kind : kinds) {
            ++id;
            const QString num = QStringLiteral("06%1").arg(id);
            if (kind.startsWith(QLatin1Char('a'))) {
                // The line opens with status 1 and then takes the number behind the "a": "a0"
                // gives 0 and "a-1" gives -1. Text that is not a number would give 0 as well,
                // since toInt returns 0 when it fails.
                w.openActiveLineWdg(id, QString(), num, QString(), 1, {}, {}, {}, {})
                    ->setCallStatus(kind.midRef(1).toInt());
            } else if (kind == QLatin1String("r")) {
                w.openIncomingLineWdg(id, QString(), QString(), num, {}, {}, {}, {}, {});
            } else if (kind == QLatin1String("h")) {
                // A held page is reached by way of an active one: the line is opened first, and
                // onLineOnHoldChanged then turns it into a held line under the same id. It still
                // counts as one page, which lineButtons checks against the number of codes.
                w.openActiveLineWdg(id, QString(), num, QString(), 1, {}, {}, {}, {});
                w.onLineOnHoldChanged(id, false);
            } else {
                // Any other code ends up here, so a misspelt one adds a booked page instead of
                // failing.
                w.bookCall(num);
            }
        }
    }
    // Joins the four buttons in order as status/current. An empty or unset status prints nothing,
    // so a window without lines reads "/1 /0 /0 /0": no button has a status and the first one is
    // current.
    static QString buttons(ZPGui &w)
    {
        QStringList out;
        for (QPushButton *b : {w.btnLine1, w.btnLine2, w.btnLine3, w.btnLine4})
            out << b->property("status").toString() + QLatin1Char('/') + b->property("current").toString();
        return out.join(QLatin1Char(' '));
    }
    static QString pages(ZPGui &w)
    {
        QStringList out;
        for (int i = 0; i < w.vLineLayout->count(); ++i) {
            QWidget *page = w.vLineLayout->widget(i);
            QString name;
            if (auto *a = qobject_cast<wdgActiveLine *>(page))
                name = QStringLiteral("a%1").arg(a->getLineId());
            else if (auto *r = qobject_cast<wdgIncomingCallLine *>(page))
                name = QStringLiteral("r%1").arg(r->getLineId());
            else if (auto *h = qobject_cast<wdgOnHoldLine *>(page))
                name = QStringLiteral("h%1").arg(h->getLineId());
            else
                name = QStringLiteral("b");
            out << (i == w.vLineLayout->currentIndex() ? QLatin1Char('*') + name : name);
        }
        return out.join(QLatin1Char(' '));
    }

    // Whether the text is laid out left to right in the order it is stored.
    static bool inStoredOrder(const QString &text, const QFont &font)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // Each cursor position must lie level with or to the right of the one before. Equal
        // positions pass, because a character without a width moves nothing, while a right-to-left
        // run makes x shrink and ends the loop with false. Texts of no or one character pass
        // without a comparison.
        for (int i = 1; i < text.size(); ++i) {
            if (line.cursorToX(i) < line.cursorToX(i - 1))
                return false;
        }
        return true;
    }
    // The label's whole text is its tooltip and accessible name, laid out in
    // its stored order; what it paints is the whole text or an elided part.
    static void checkOutsideLabel(QWidget *page, const char *name, const QString &whole, bool elided)
    {
        // A failed check in this helper returns from the helper alone. The test is marked as
        // failed, but its own function goes on with the next step.
        auto *label = page->findChild<OutsideTextLabel *>(QLatin1String(name));
        QVERIFY(label);
        QCOMPARE(label->text(), whole);
        QCOMPARE(label->toolTip(), whole);
        QCOMPARE(label->accessibleName(), whole);
        const QString shown = label->shownText();
        QVERIFY2(inStoredOrder(shown, label->font()), qPrintable(shown));
        if (elided) {
            // The elided text must be shorter than the whole and end in an ellipsis, U+2026. With
            // that one character cut off, the rest has to be the beginning of the whole text, so
            // an elision in the middle or on the left would fail.
            QVERIFY2(shown.size() < whole.size() && shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY(whole.startsWith(shown.chopped(1)));
        } else {
            QCOMPARE(shown, whole);
        }
        // The limit is contentsRect, the room inside the label's margins, and not the label's full
        // width, so text that runs into a margin fails too.
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    }

private slots:
    // Names from the PBX never size the window: a long one is elided in the
    // line and the balloon, and direction controls in one are dropped.
    void outsideNamesKeepTheWindowSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("elided");
        const QString company = QStringLiteral("Studio Legale Associato Bianchi, Rossi, Verdi & Partners S.r.l.");
        // The company name has 63 characters, 64 with the added space, so three copies make 192
        // and left(150) cuts the third one after "Studio Legale Associat". The cut falls on a
        // letter, so trimming the ends would not change the expected text.
        const QString longName = QString(company + QLatin1Char(' ')).repeated(3).left(150);
        QTest::newRow("150 characters") << longName << longName << true;
        // The two controls go and nothing takes their place; the space before 0612 was in the name
        // already. The letters stay in stored order, gnp.exe, where a working override would paint
        // them as exe.png.
        QTest::newRow("right-to-left override")
            << QStringLiteral("Anna \u202Egnp.exe\u202C 0612") << QStringLiteral("Anna gnp.exe 0612") << false;
        QTest::newRow("isolates") << QStringLiteral("\u2067Bob\u2069 \u2066Ufficio\u2069")
                                  << QStringLiteral("Bob Ufficio") << false;
        // Line breaks would make the line taller than its place and cut its buttons.
        QTest::newRow("line break") << QStringLiteral("Anna\nBianchi") << QStringLiteral("Anna Bianchi") << false;
        // Each separator turns into one space, so the three words stay apart instead of running
        // together.
        QTest::newRow("line separator") << QStringLiteral("Anna\u2028Bianchi\u2029Srl")
                                        << QStringLiteral("Anna Bianchi Srl") << false;
        // The whole run of tab, carriage return and line feed becomes a single space, not three.
        QTest::newRow("tab and CR LF") << QStringLiteral("Anna\t\r\nBianchi") << QStringLiteral("Anna Bianchi")
                                       << false;
    }

    void outsideNamesKeepTheWindowSize()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, elided);
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QTest::qWait(50);
        // The width is taken after the short wait has let pending layout work run. It is the
        // measure for all three stages that follow: ringing, answered and finished.
        const int width = w->width();
        // The name is escaped before it goes into its element, since the long row holds an & that
        // could not stand bare in XML.
        const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
            + el("Remote", QStringLiteral("0612345678")) + el("RemoteName", name.toHtmlEscaped())
            + el("CalledNum", QStringLiteral("201"));
        // The three stages of the call share uid, channel and far end, and only the event name
        // changes, so the window has to take them for one call.
        const auto call = [&](const char *event) {
            return ctiEvent(QLatin1String(event), QStringLiteral("u1"), QStringLiteral("SIP/201-0000001a"), ring);
        };

        QVERIFY(m_fx.play(*w, {call("IncomingCall")}));
        // The line id comes from the end of the channel name: 0000001a read as a hexadecimal
        // number is 26.
        QTRY_VERIFY(w->incomingLinesMap.value(26));
        QTest::qWait(50);
        QCOMPARE(w->width(), width);
        // An unchanged width shows only that the window has not grown so far. The minimum size
        // hint has to fit as well, or a later layout pass could still widen the window.
        QVERIFY(w->minimumSizeHint().width() <= width);
        checkOutsideLabel(w->incomingLinesMap.value(26), "lblSpeaker", shown, elided);
        // The line keeps to its place: its buttons whole.
        QVERIFY(w->incomingLinesMap.value(26)->minimumSizeHint().height() <= w->vLineLayout->height());
        wdgBalloonMessage *balloon =
            w->balloonsMap.value(Balloon::KeyPair(Balloon::IncomingCallBalloon, QStringLiteral("26")));
        QVERIFY(balloon);
        // message() holds the whole name even in the elided row; only shownText, which is checked
        // next, may lose a part of it.
        QVERIFY(balloon->message().contains(shown));
        auto *message = balloon->findChild<OutsideTextLabel *>(QStringLiteral("lblMsg"));
        const QStringList lines = message->shownText().split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // The message has several lines, so each is measured and checked for its order by
            // itself; the width of the joined text would say nothing about the fit.
            QVERIFY2(message->fontMetrics().horizontalAdvance(line) <= message->contentsRect().width(),
                     qPrintable(line));
            QVERIFY(inStoredOrder(line, message->font()));
        }
        // The name gives way: the number stays whole.
        QVERIFY2(message->shownText().endsWith(QStringLiteral(" (0612345678)")), qPrintable(message->shownText()));
        // A window of its own, named by what it says.
        QCOMPARE(balloon->windowTitle(), QString(balloon->message()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (elided)
            QVERIFY(message->shownText().contains(QChar(0x2026)));

        QVERIFY(m_fx.play(*w, {call("AnsweredCall")}));
        QTRY_VERIFY(w->activeLinesMap.value(26));
        QTest::qWait(50);
        QCOMPARE(w->width(), width);
        // The active line is another widget than the ringing one, so its label has to pass the
        // same checks again.
        checkOutsideLabel(w->activeLinesMap.value(26), "lblSpeaker", shown, elided);

        QVERIFY(m_fx.play(*w, {call("FinishedCall")}));
        QTRY_VERIFY(!w->activeLinesMap.value(26));
        QTest::qWait(50);
        QCOMPARE(w->width(), width);
        w->quitApplication(false, false);
    }

    void lineButtons_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("expected");
        // The shown value -1 belongs to a stack without pages, where the test has no index to set.
        QTest::newRow("none") << QStringList() << -1 << QStringLiteral("/1 /0 /0 /0");
        QTest::newRow("one starting") << QStringList{QStringLiteral("a0")} << 0
                                      << QStringLiteral("starting/1 /0 /0 /0");
        QTest::newRow("two, second shown") << QStringList{QStringLiteral("a1"), QStringLiteral("a2")} << 1
                                           << QStringLiteral("inprogress/0 transfer/1 /0 /0");
        // A ringing line starts in blink phase 0, hence ringing0. The fourth button has no page
        // and keeps an empty status.
        QTest::newRow("three kinds") << QStringList{QStringLiteral("a3"), QStringLiteral("r"), QStringLiteral("b")} << 0
                                     << QStringLiteral("finished/1 ringing0/0 booking/0 /0");
        // The statuses 0 to 3 have a name each in the rows above. Both -1 and 5 lie outside that
        // range and come out as error.
        QTest::newRow("four, error and held")
            << QStringList{QStringLiteral("a1"), QStringLiteral("h"), QStringLiteral("a-1"), QStringLiteral("a5")} << 3
            << QStringLiteral("inprogress/0 onhold/0 error/0 error/1");
        // There are only four buttons, so the shown fifth page has none. The current mark then
        // falls back to the first button, and the status of the fifth line, starting, turns up
        // nowhere.
        QTest::newRow("five, fifth shown")
            << QStringList{QStringLiteral("a1"),
                           QStringLiteral("a1"),
                           QStringLiteral("a1"),
                           QStringLiteral("a1"),
                           QStringLiteral("a0")}
            << 4 << QStringLiteral("inprogress/1 inprogress/0 inprogress/0 inprogress/0");
        // Two pages have no button here either, but the shown one is the third, so the mark stays
        // with its own button.
        QTest::newRow("six, third shown") << QStringList{QStringLiteral("r"),
                                                         QStringLiteral("r"),
                                                         QStringLiteral("a1"),
                                                         QStringLiteral("b"),
                                                         QStringLiteral("b"),
                                                         QStringLiteral("a1")}
                                          << 2 << QStringLiteral("ringing0/0 ringing0/0 inprogress/1 booking/0");
    }
    void lineButtons()
    {
        QFETCH(QStringList, kinds);
        QFETCH(int, shown);
        QFETCH(QString, expected);
        auto w = m_fx.loggedIn(2);
        QVERIFY(w);
        addPages(*w, kinds);
        QCOMPARE(w->vLineLayout->count(), kinds.size());
        if (shown >= 0)
            w->vLineLayout->setCurrentIndex(shown);
        // The refresh is called outright, so the result does not hang on whether a change of page
        // brings one about.
        w->updateLinesButtonStatus();
        QCOMPARE(buttons(*w), expected);
        w->quitApplication(false, false);
    }

    // Servers up to API 4.6 without the recording feature get the recording
    // mark on every new line; versions compare part by part ("4.10" is newer).
    void recordingMarkByApiVersion_data()
    {
        QTest::addColumn<QString>("api");
        QTest::addColumn<int>("features");
        QTest::addColumn<bool>("marked");
        QTest::newRow("4.5") << QStringLiteral("4.5") << 0 << true;
        QTest::newRow("4.6") << QStringLiteral("4.6") << 0 << true;
        // A further part makes a version newer: 4.6.1 lies past the limit of 4.6 and goes without
        // the mark.
        QTest::newRow("4.6.1") << QStringLiteral("4.6.1") << 0 << false;
        QTest::newRow("4.10") << QStringLiteral("4.10") << 0 << false;
        // As text, 10.0 would sort before 4.6, because "1" comes before "4", and would wrongly get
        // the mark. As numbers, 10 is above 4.
        QTest::newRow("10.0") << QStringLiteral("10.0") << 0 << false;
        // The value -1 has every bit set, so all features count as announced, whichever bit stands
        // for recording.
        QTest::newRow("4.5, feature announced") << QStringLiteral("4.5") << -1 << false;
    }
    void recordingMarkByApiVersion()
    {
        QFETCH(QString, api);
        QFETCH(int, features);
        QFETCH(bool, marked);
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // Both values are put in place before the line is opened, so that openActiveLineWdg
        // already finds them when it makes the new line.
        w->m_serverApiVersion = api;
        w->m_serverFeatures = features;
        wdgActiveLine *line = w->openActiveLineWdg(1, QString(), QStringLiteral("061"), QString(), 1, {}, {}, {}, {});
        QVERIFY(line);
        QCOMPARE(line->isRecordingAvailable(), marked);
        w->quitApplication(false, false);
    }

    // The ringing button follows the widget's blink phase.
    void ringingBlink()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        wdgIncomingCallLine *r =
            w->openIncomingLineWdg(7, QStringLiteral("u7"), {}, QStringLiteral("0612"), {}, {}, {}, {}, {});
        QCOMPARE(w->btnLine1->property("status").toString(), QStringLiteral("ringing0"));
        // Each direct call turns the phase over once, so the button goes from 0 to 1 and back to
        // 0. Nothing waits in between: the button must have followed by the time blinkWidget
        // returns.
        r->blinkWidget();
        QCOMPARE(w->btnLine1->property("status").toString(), QStringLiteral("ringing1"));
        r->blinkWidget();
        QCOMPARE(w->btnLine1->property("status").toString(), QStringLiteral("ringing0"));
        w->quitApplication(false, false);
    }

    // Twenty calls ringing at once: their balloons stack within the screen,
    // the oldest giving way to the newest.
    void balloonsStayOnScreen()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QStringList events;
        for (int i = 1; i <= 20; ++i) {
            // The counter runs through the whole call, which gives each one a uid, channel and
            // number of its own. Call 20 is u20 on SIP/201-00000014 from 0612300020, and as
            // hexadecimal 14 is 20, its line id equals the counter.
            const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-%1").arg(i))
                + el("Remote", QStringLiteral("06123%1").arg(i, 5, 10, QLatin1Char('0')))
                + el("RemoteName", QStringLiteral("Caller %1").arg(i)) + el("CalledNum", QStringLiteral("201"));
            events << ctiEvent(QStringLiteral("IncomingCall"),
                               QStringLiteral("u%1").arg(i),
                               QStringLiteral("SIP/201-%1").arg(i, 8, 16, QLatin1Char('0')),
                               ring);
        }
        QVERIFY(m_fx.play(*w, events));
        QCOMPARE(w->incomingLinesMap.size(), 20);
        // Past their slide-in.
        QTest::qWait(wdgBalloonMessage::SlideMs + 200);
        // The available geometry leaves out panels and task bars. contains() asks for the whole
        // balloon to lie within it, and touching the edge is allowed.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QList<int> taken;
        for (wdgBalloonMessage *balloon : qAsConst(w->balloonsMap)) {
            QVERIFY2(area.contains(balloon->geometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(balloon->x())
                                    .arg(balloon->y())
                                    .arg(balloon->width())
                                    .arg(balloon->height())));
            // Two balloons in one slot would cover each other, so a slot number may turn up only
            // once.
            QVERIFY(!taken.contains(balloon->stackSlot()));
            taken << balloon->stackSlot();
        }
        const int room = w->balloonsMap.first()->stackCapacity();
        QVERIFY(room >= 1 && room < 20);
        QCOMPARE(w->balloonsMap.size(), room);
        const auto key = [](int line) {
            return Balloon::KeyPair(Balloon::IncomingCallBalloon, QString::number(line));
        };
        QVERIFY(w->balloonsMap.contains(key(20)));
        QVERIFY(!w->balloonsMap.contains(key(1)));
        // Every call still rings on its line.
        QCOMPARE(w->incomingLinesMap.size(), 20);
        w->quitApplication(false, false);
    }

    // Tab goes from the line buttons to the shown line's buttons, left to
    // right, then on to the lists; the focused button wears a frame.
    void lineButtonsTakeTheFocus()
    {
        auto w = m_fx.loggedIn(1);
        QVERIFY(w);
        w->show();
        // QApplication::focusWidget() answers for the active window, so the key presses and focus
        // checks below need the window to be active first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        wdgIncomingCallLine *r =
            w->openIncomingLineWdg(7, QStringLiteral("u7"), {}, QStringLiteral("0612"), {}, {}, {}, {}, {});
        r->setZctiMode(true);
        QTest::qWait(50);
        auto *answer = r->findChild<QPushButton *>(QStringLiteral("btnAnswerCall"));
        auto *refuse = r->findChild<QPushButton *>(QStringLiteral("btnRefuseCall"));
        QVERIFY(answer && refuse && answer->isVisible() && refuse->isVisible());
        // The fourth button is the last of the line buttons, so a single Tab from it has to leave
        // that row and land on the shown line's first button.
        w->btnLine4->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), answer);
        // The lambda is called on the spot. It moves the focus to the other button, gives the
        // repaint 20 ms and grabs the answer button without its frame, as the picture to compare
        // with.
        const QImage unfocused = [&] {
            refuse->setFocus(Qt::TabFocusReason);
            QTest::qWait(20);
            return answer->grab().toImage();
        }();
        answer->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        const QImage focused = answer->grab().toImage();
        // Both pictures must have the same size: the frame is drawn inside the button, so taking
        // the focus moves nothing around it.
        QCOMPARE(focused.size(), unfocused.size());
        // The frame: the top left corner's colour is the frame's blue.
        QCOMPARE(focused.pixelColor(0, 0), QColor(0x0d, 0x47, 0xa1));
        QVERIFY(unfocused.pixelColor(0, 0) != focused.pixelColor(0, 0));
        QTest::keyClick(answer, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), refuse);
        w->quitApplication(false, false);
    }

    // Closing the shown page shows the one before it (or the new first); another page leaves the view alone.
    void pageRemoval_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<qint64>("closed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shown middle") << 1 << qint64(2) << QStringLiteral("*a1 a3");
        QTest::newRow("shown last") << 2 << qint64(3) << QStringLiteral("a1 *a2");
        QTest::newRow("shown first") << 0 << qint64(1) << QStringLiteral("*a2 a3");
        QTest::newRow("other before") << 2 << qint64(1) << QStringLiteral("a2 *a3");
        QTest::newRow("other after") << 0 << qint64(3) << QStringLiteral("*a1 a2");
        // No line has the id 9, so closing it must leave both the pages and the view as they were.
        QTest::newRow("unknown") << 1 << qint64(9) << QStringLiteral("a1 *a2 a3");
    }
    void pageRemoval()
    {
        QFETCH(int, shown);
        QFETCH(qint64, closed);
        QFETCH(QString, expected);
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        addPages(*w, {QStringLiteral("a1"), QStringLiteral("a1"), QStringLiteral("a1")});
        w->vLineLayout->setCurrentIndex(shown);
        w->closeWdgActiveLine(closed, true);
        QCOMPARE(pages(*w), expected);
        w->quitApplication(false, false);
    }

    // A ringing call does not take the view; answering it puts the active line
    // on its page, shown. An outgoing line is appended and shown.
    void answeredTakesRingingPage()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        w->m_ringingExternalCalls = 1;
        addPages(*w, {QStringLiteral("a1")});
        w->openIncomingLineWdg(2, QStringLiteral("u2"), {}, QStringLiteral("0612"), LINKORA::FROM_IBL, {}, {}, {}, {});
        w->openIncomingLineWdg(3, QStringLiteral("u3"), {}, QStringLiteral("0613"), {}, {}, {}, {}, {});
        QCOMPARE(pages(*w), QStringLiteral("*a1 r2 r3"));
        w->openActiveLineWdg(2, QStringLiteral("u2"), QStringLiteral("0612"), {}, 1, {}, {}, {}, {});
        QCOMPARE(pages(*w), QStringLiteral("a1 *a2 r3"));
        QCOMPARE(w->m_ringingExternalCalls, 0);
        QCOMPARE(w->m_currentCallLine, qint64(2));
        w->openActiveLineWdg(4, QStringLiteral("u4"), QStringLiteral("0614"), {}, 0, {}, {}, {}, {});
        QCOMPARE(pages(*w), QStringLiteral("a1 a2 r3 *a4"));

        // A second open refills; the status moves only from starting.
        wdgActiveLine *a4 = w->activeLinesMap.value(4);
        w->openActiveLineWdg(4,
                             QStringLiteral("u4b"),
                             QStringLiteral("0614"),
                             QStringLiteral("Bea"),
                             1,
                             {},
                             {},
                             {},
                             {});
        QCOMPARE(w->activeLinesMap.value(4), a4);
        QCOMPARE(a4->getCallStatus(), 1);
        QCOMPARE(a4->getCallId(), QStringLiteral("u4b"));
        // The same call is opened once more with status 0. A line that has left the starting
        // status must not fall back to it, so 1 stays, and no fifth page appears.
        w->openActiveLineWdg(4,
                             QStringLiteral("u4b"),
                             QStringLiteral("0614"),
                             QStringLiteral("Bea"),
                             0,
                             {},
                             {},
                             {},
                             {});
        QCOMPARE(a4->getCallStatus(), 1);
        QCOMPARE(w->vLineLayout->count(), 4);

        // A button without a page shows the first page.
        QSignalSpy clicked(w->btnLine4, &QPushButton::clicked);
        w->vLineLayout->setCurrentIndex(2);
        w->btnLine4->click();
        QCOMPARE(w->vLineLayout->currentIndex(), 3);
        w->closeWdgIncomingLine(3);
        w->btnLine4->click();
        QCOMPARE(w->vLineLayout->currentIndex(), 0);
        w->quitApplication(false, false);
    }

    void displayNames_data()
    {
        QTest::addColumn<bool>("ringing");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QString>("shown");
        // Extensions: 605 "Paola"; 612345 "Rubrica" (reached through the outbound prefix 0).
        QTest::newRow("ringing extension")
            << true << QStringLiteral("605") << QStringLiteral("x") << 0x1 << QStringLiteral("Paola");
        // The leading 0 is the outbound prefix set up in the test. Without it 0612345 becomes
        // 612345, which the extension map knows, so the name sent with the call is passed over.
        QTest::newRow("prefix cut for the lookup")
            << true << QStringLiteral("0612345") << QStringLiteral("x") << 0x2 << QStringLiteral("Rubrica");
        // The name splits at its colons: 605 is the party the call returns from, which the line
        // keeps as its return info, and Anna is the name to show.
        QTest::newRow("return, party and name")
            << true << QStringLiteral("0455") << QStringLiteral("R:605:Anna") << 0x200 << QStringLiteral("Anna");
        // With a single colon there is no third part to show, so the number takes its place. The
        // second part, 605, is still expected as the return info.
        QTest::newRow("return, too few colons")
            << true << QStringLiteral("0455") << QStringLiteral("R:605") << 0x200 << QStringLiteral("0455");
        QTest::newRow("empty name") << true << QStringLiteral("0455") << QString() << 0 << QStringLiteral("0455");
        QTest::newRow("click to call") << true << QStringLiteral("0455") << QStringLiteral("Bob") << 0x400
                                       << QStringLiteral("c2c: Bob");
        // The c2c: mark is added only where the name lacks it, so it does not come twice.
        QTest::newRow("click to call, prefixed")
            << true << QStringLiteral("0455") << QStringLiteral("c2c: Bob") << 0x400 << QStringLiteral("c2c: Bob");
        QTest::newRow("html stays text") << true << QStringLiteral("0455") << QStringLiteral("<b>Eve</b>") << 0
                                         << QStringLiteral("<b>Eve</b>");
        QTest::newRow("active extension")
            << false << QStringLiteral("605") << QStringLiteral("x") << 0 << QStringLiteral("Paola");
        QTest::newRow("active return") << false << QStringLiteral("0455") << QStringLiteral("R:605:Anna") << 0
                                       << QStringLiteral("Anna");
        // Only a capital R opens the return form. With a small r the text is an ordinary name and
        // is shown whole, colons included.
        QTest::newRow("active, no return form")
            << false << QStringLiteral("0455") << QStringLiteral("r:605:Anna") << 0 << QStringLiteral("r:605:Anna");
    }
    void displayNames()
    {
        QFETCH(bool, ringing);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, attributes);
        QFETCH(QString, shown);
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // The index operator adds the entry when the extension is not in the map yet. This has to
        // happen before a line is opened, because the name is looked up for the new line.
        w->extenDetailsMap[QStringLiteral("605")].name = QStringLiteral("Paola");
        w->extenDetailsMap[QStringLiteral("612345")].name = QStringLiteral("Rubrica");
        w->m_servicesCodes.insert(21, QStringLiteral("0"));
        wdgInfoLineBase *line = nullptr;
        if (ringing)
            line = w->openIncomingLineWdg(5,
                                          QStringLiteral("u5"),
                                          name,
                                          number,
                                          LINKORA::CallAttributeFlags(attributes),
                                          {},
                                          {},
                                          {},
                                          {});
        else
            line = w->openActiveLineWdg(5, QStringLiteral("u5"), number, name, 1, {}, {}, {}, {});
        QCOMPARE(line->findChild<QLabel *>(QStringLiteral("lblSpeaker"))->text(), shown);
        QCOMPARE(line->findChild<QLabel *>(QStringLiteral("lblSpeaker"))->textFormat(), Qt::PlainText);
        QCOMPARE(line->getRemoteNum(), number);
        // section(':', 1, 1) takes the second part, so "R:605:Anna" and "R:605" both give 605.
        // Only ringing rows carry this attribute bit.
        if (attributes & 0x200)
            QCOMPARE(line->getXferReturnInfo(), name.section(QLatin1Char(':'), 1, 1));
        w->quitApplication(false, false);
    }

    // A line only held is not closed by its active close; everything but bookings
    // and call records goes with removeAllLines, and mode 0 asks the server nothing.
    void closingAndRemoval()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        addPages(*w, {QStringLiteral("a1"), QStringLiteral("r"), QStringLiteral("b")});
        w->callDetailsMap.insert(1, new ZctiCallDetails);
        wdgOnHoldLine *stray = new wdgOnHoldLine(9, QString(), QString(), false);
        w->onHoldLinesMap.insert(9, stray);
        w->vLineLayout->addWidget(stray);
        w->closeWdgActiveLine(9, true);
        QCOMPARE(w->onHoldLinesMap.value(9), stray);

        // The list of requests is emptied here, so that a Hangup found later can only stem from
        // hangupAllCalls.
        m_fx.server->clearRequests();
        w->m_atransferline = 1;
        w->hangupAllCalls(true);
        QCOMPARE(pages(*w), QStringLiteral("*b"));
        QVERIFY(w->activeLinesMap.isEmpty() && w->incomingLinesMap.isEmpty() && w->onHoldLinesMap.isEmpty());
        QCOMPARE(w->bookedCallsMap.size(), 1);
        QCOMPARE(w->callDetailsMap.size(), 1);
        QCOMPARE(w->m_atransferline, qint64(-1));
        QCOMPARE(w->m_currentCallLine, qint64(-1));
        // A request would need a moment to reach the fake server. Without this wait a count of 0
        // would prove little.
        QTest::qWait(200);
        QCOMPARE(m_fx.server->requestCount(QStringLiteral("Hangup")), 0);
        QVERIFY(!w->checkForActiveCalls());
        w->quitApplication(false, false);
    }

    // Booking twice makes one page; a freed extension loses its page before its
    // balloon opens, and a second free report opens none.
    void bookings()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        w->extenDetailsMap[QStringLiteral("605")].name = QStringLiteral("Paola");
        addPages(*w, {QStringLiteral("a1")});
        w->bookCall(QStringLiteral("605"));
        w->bookCall(QStringLiteral("605"));
        w->bookCall(QStringLiteral("0455"));
        QCOMPARE(pages(*w), QStringLiteral("*a1 b b"));
        QCOMPARE(w->btnLine2->property("status").toString(), QStringLiteral("booking"));
        // 605 has an entry in the extension map, so its booking carries the name Paola. 0455 has
        // none, and its name stays empty.
        QCOMPARE(w->bookedCallsMap.value(QStringLiteral("605"))->getRemoteName(), QStringLiteral("Paola"));
        QCOMPARE(w->bookedCallsMap.value(QStringLiteral("0455"))->getRemoteName(), QString());

        const int before = w->balloonsMap.size();
        // The page to be removed is put on view first, so its removal must also bring the view
        // back to a1.
        w->vLineLayout->setCurrentIndex(1);
        // Status 1 leaves the booking alone; status 0, sent further down, is the report of a free
        // extension that ends it.
        w->onBookedExtensionStatus(QStringLiteral("605"), 1);
        QCOMPARE(w->bookedCallsMap.size(), 2);
        // The balloon opens on a window whose booking is already gone.
        bool pageGoneFirst = false;
        auto *spy = new QObject(w.get());
        // The order can be seen only while the page is being removed, since afterwards page and
        // balloon look the same either way. The lambda runs again when the 0455 page goes, by
        // which time pageGoneFirst has been read.
        connect(w->vLineLayout, &QStackedWidget::widgetRemoved, spy, [&] {
            pageGoneFirst =
                !w->balloonsMap.contains(Balloon::KeyPair(Balloon::InternalCallBalloon, QStringLiteral("605")));
        });
        w->onBookedExtensionStatus(QStringLiteral("605"), 0);
        QVERIFY(pageGoneFirst);
        QCOMPARE(pages(*w), QStringLiteral("*a1 b"));
        const Balloon::KeyPair key(Balloon::InternalCallBalloon, QStringLiteral("605"));
        QVERIFY(w->balloonsMap.contains(key));
        QCOMPARE(w->balloonsMap.size(), before + 1);
        // The first balloon is closed before the second report, so a balloon found afterwards
        // could only be a new one.
        w->onBaloonMsgClosing(key);
        QVERIFY(!w->balloonsMap.contains(key));
        w->onBookedExtensionStatus(QStringLiteral("605"), 0);
        QVERIFY(!w->balloonsMap.contains(key));

        // The widget's own cancel ends its booking once.
        wdgBookedLine *other = w->bookedCallsMap.value(QStringLiteral("0455"));
        // The click goes through the widget's own button, so the window learns of the cancel from
        // the booked line and not from a call made by the test.
        other->findChild<QPushButton *>(QStringLiteral("btBookingCancel"))->click();
        QVERIFY(w->bookedCallsMap.isEmpty());
        QCOMPARE(pages(*w), QStringLiteral("*a1"));
        w->quitApplication(false, false);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included at the end. The
// main() from QTEST_MAIN runs the private slots in the order of their declaration and feeds each
// one from the slot of the same name ending in _data, where there is one.
QTEST_MAIN(TestZPGuiLines)
#include "tst_zpguilines.moc"
