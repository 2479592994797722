/*
 * Drives the active, ringing, held and booked call lines through their setters, simulated clicks
 * and timers, and checks what they show and which signals they emit. Child widgets are reached by
 * object name through the helpers at the top, so the tests depend on those names and a wrong one
 * aborts the run. Longer cases are tables in _data slots, which Qt Test fills before it runs the
 * test of the same name once per row. No test calls show(), so visibility is read as the explicit
 * hidden flag. Some tests wait for real timers and take several seconds.
 */
#include "LineWidgetStyle.h"
#include "Tracewell.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgBookedLine.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtGui/QFocusEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <memory>

namespace
{
// The order matters: shownButtons() reports in this order and the lists are compared element by
// element, so the "shown" column of activeButtons_data() must name its buttons in the same
// sequence.
const char *const kActiveButtons[] = {"btnUnattendTransfer",
                                      "btnCancelTransfer",
                                      "btnTransfer",
                                      "btnParkCall",
                                      "btnHold",
                                      "btnRec",
                                      "btnHangup",
                                      "btnDualRing",
                                      "btnDismiss"};
// incomingRequests() walks this array in step with its array of spies, so both must keep the order
// answer, refuse, transfer, ignore.
const char *const kIncomingButtons[] = {"btnAnswerCall", "btnRefuseCall", "btnTransferCall", "btnIgnoreCall"};

// The search covers nested children too. A missing button ends the program, because QVERIFY
// returns without a value and so cannot be used in a function that returns one. The widget keeps
// ownership of the result.
QPushButton *button(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QLatin1String(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

QLabel *label(QWidget *w, const char *name)
{
    auto *l = w->findChild<QLabel *>(QLatin1String(name));
    if (!l)
        qFatal("no label %s", name);
    return l;
}

QString text(QWidget *w, const char *name)
{
    return label(w, name)->text();
}

// Taking the array by reference lets the compiler deduce N, and it also accepts a braced list
// written in the call, as onHold() does.
template<size_t N>
QStringList shownButtons(QWidget *w, const char *const (&names)[N])
{
    QStringList out;
    for (const char *name : names) {
        // isHidden() is true just for a child that was hidden itself. isVisible() would be false
        // for all of them here, since the line is never shown.
        if (!button(w, name)->isHidden())
            out << QLatin1String(name);
    }
    return out;
}

// The buttons whose enabled state differs from their visibility.
template<size_t N>
QStringList visibleButNotEnabled(QWidget *w, const char *const (&names)[N])
{
    QStringList out;
    for (const char *name : names) {
        QPushButton *b = button(w, name);
        // The two flags are opposites when state and visibility agree, so equal values mean hidden
        // but enabled, or shown but disabled. isEnabledTo(w) leaves out whether w or its own
        // parents are enabled.
        if (b->isHidden() == b->isEnabledTo(w))
            out << QLatin1String(name);
    }
    return out;
}

QStringList names(const char *list)
{
    // Skipping empty parts turns "" into an empty list. Without it a row that expects no button
    // would hold one empty name and never match.
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The colour the widget's style sheet paints at a spot no child covers.
QColor background(QWidget *w)
{
    // grab() renders a widget that is not on screen, and the fixed size gives each sample the same
    // geometry.
    w->resize(452, 100);
    const QImage image = w->grab().toImage();
    // The spot is counted from the image's own width, which differs from the widget's on a screen
    // with a pixel ratio above 1.
    return image.pixelColor(image.width() - 2, 1);
}

// A widget that is not shown cannot take real keyboard focus, so the event is handed to it
// directly. sendEvent() returns after delivery, which is why the event can live on the stack.
void focusIn(QWidget *w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(w, &event);
}

// Puts a memory writer behind the program's logger while it lives.
struct LogCapture {
    // Members are initialised in the order they are declared below, so tracewell must stay ahead
    // of memory, which is created from it. The global logger is remembered before it is replaced.
    LogCapture()
        : tracewell(Tracewell::instance(QStringLiteral("LineWidgetsTest")))
        , memory(tracewell->createMemoryWriter())
        , previous(logger)
    {
        own.reset(tracewell->createLogger(QStringLiteral("ZPHONE")));
        own->addWriter(memory);
        own->setVerbosityAcceptedLevel(100000);
        // The global gets a plain pointer while own keeps the ownership, so it is valid only
        // during the life of this object.
        logger = own.get();
    }
    ~LogCapture()
    {
        // The body of a destructor runs before the members are destroyed, so the global points
        // back to the former logger before own deletes its one.
        logger = previous;
    }
    // The captured texts become one string, so a test can look for a message with contains()
    // wherever it was logged.
    QString text() const
    {
        return memory->texts().join(QLatin1Char('\n'));
    }
    Tracewell *tracewell;
    std::shared_ptr<MemoryWriter> memory;
    Logger *previous;
    std::unique_ptr<Logger> own;
};

using Mode = ZSETTINGS::AppMode;
constexpr Mode kCti = ZSETTINGS::AppModeCtiOnly;
constexpr Mode kDesk = ZSETTINGS::AppModeDeskPhone;
constexpr Mode kSoft = ZSETTINGS::AppModeSoftphone;
} // namespace

// The tests build their own widgets, so no line state passes from one to the next. Those made with
// new get a host as parent, and the host deletes them.
class TestLineWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Many rows switch on more than the mode allows. With mode 0, for example, dual ring and
    // recording are both true and still just the hangup button is expected, which proves that the
    // mode overrules them.
    void activeButtons_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("deskPhone");
        QTest::addColumn<bool>("dualRing");
        QTest::addColumn<int>("transferMark");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("property");

        // The full set for a call in progress: all names of kActiveButtons, in the same order,
        // except btnCancelTransfer and btnDismiss.
        const QString all =
            QStringLiteral("btnUnattendTransfer btnTransfer btnParkCall btnHold btnRec btnHangup btnDualRing");
        QTest::newRow("cti starting") << 0 << false << true << -1 << true << 0 << "btnHangup"
                                      << "Avvio chiamata..."
                                      << "starting";
        QTest::newRow("cti in progress") << 0 << false << true << -1 << true << 1 << "btnHangup"
                                         << "Chiamata in corso"
                                         << "normal";
        QTest::newRow("cti transfer") << 0 << false << true << -1 << true << 2 << "btnHangup"
                                      << "Trasferimento in corso"
                                      << "transfer";
        QTest::newRow("cti finished") << 0 << false << true << -1 << true << 3 << ""
                                      << "Chiamata terminata"
                                      << "finished";
        // An error shares the "finished" property with status 3, but offers the dismiss button
        // where a finished call offers none.
        QTest::newRow("cti error") << 0 << false << true << -1 << true << -1 << "btnDismiss"
                                   << "Chiamata in corso"
                                   << "finished";
        // A mode outside the known ones is treated like mode 0, even with a desk phone driver
        // present.
        QTest::newRow("unknown mode in progress") << 7 << true << true << -1 << true << 1 << "btnHangup"
                                                  << "Chiamata in corso"
                                                  << "normal";
        // Without a driver a desk phone line keeps only two of the seven buttons, and the next row
        // shows that a transfer leaves it with hangup alone.
        QTest::newRow("desk without driver") << 1 << false << true << -1 << true << 1 << "btnUnattendTransfer btnHangup"
                                             << "Chiamata in corso"
                                             << "normal";
        QTest::newRow("desk without driver transfer") << 1 << false << false << -1 << false << 2 << "btnHangup"
                                                      << "Trasferimento in corso"
                                                      << "transfer";
        QTest::newRow("desk starting") << 1 << true << true << -1 << true << 0 << "btnHangup"
                                       << "Avvio chiamata..."
                                       << "starting";
        QTest::newRow("desk in progress") << 1 << true << true << -1 << true << 1 << all << "Chiamata in corso"
                                          << "normal";
        // Compared with the row above, the missing mobile number takes away btnDualRing and the
        // missing recording takes away btnRec; the other five stay.
        QTest::newRow("desk no mobile no recording")
            << 1 << true << false << -1 << false << 1 << "btnUnattendTransfer btnTransfer btnParkCall btnHold btnHangup"
            << "Chiamata in corso"
            << "normal";
        QTest::newRow("desk transfer") << 1 << true << true << -1 << true << 2 << "btnCancelTransfer btnHangup"
                                       << "Trasferimento in corso"
                                       << "transfer";
        // A softphone has no desk phone driver and still offers the same set as a desk phone that
        // has one.
        QTest::newRow("soft in progress") << 2 << false << true << -1 << true << 1 << all << "Chiamata in corso"
                                          << "normal";
        QTest::newRow("soft in progress no recording")
            << 2 << false << false << -1 << false << 1
            << "btnUnattendTransfer btnTransfer btnParkCall btnHold btnHangup"
            << "Chiamata in corso"
            << "normal";
        QTest::newRow("soft transfer") << 2 << false << true << -1 << true << 2 << "btnCancelTransfer btnHangup"
                                       << "Trasferimento in corso"
                                       << "transfer";
        QTest::newRow("soft finished") << 2 << false << true << -1 << true << 3 << ""
                                       << "Chiamata terminata"
                                       << "finished";
        QTest::newRow("soft error") << 2 << false << true << -1 << true << -1 << "btnDismiss"
                                    << "Chiamata in corso"
                                    << "finished";
        // An unknown status leaves no buttons and no text, but the property falls back to
        // "normal".
        QTest::newRow("soft unknown status") << 2 << false << true << -1 << true << 5 << ""
                                             << ""
                                             << "normal";
        // Transfer mark 1 makes the line a consultation leg. It can cancel or complete the
        // transfer while starting or in progress, and hangup is not on offer.
        QTest::newRow("consultation soft starting")
            << 2 << false << true << 1 << true << 0 << "btnCancelTransfer btnTransfer"
            << "Avvio chiamata..."
            << "starting";
        QTest::newRow("consultation soft in progress")
            << 2 << false << true << 1 << true << 1 << "btnCancelTransfer btnTransfer"
            << "Chiamata in corso"
            << "normal";
        // Once the leg itself is in status 2 it offers nothing, unlike an ordinary softphone line,
        // which keeps cancel and hangup.
        QTest::newRow("consultation soft transfer") << 2 << false << true << 1 << true << 2 << ""
                                                    << "Trasferimento in corso"
                                                    << "transfer";
        QTest::newRow("consultation soft error") << 2 << false << true << 1 << true << -1 << "btnDismiss"
                                                 << "Chiamata in corso"
                                                 << "finished";
        QTest::newRow("consultation desk in progress")
            << 1 << true << true << 1 << true << 1 << "btnCancelTransfer btnTransfer"
            << "Chiamata in corso"
            << "normal";
        QTest::newRow("consultation desk without driver") << 1 << false << true << 1 << true << 1 << ""
                                                          << "Chiamata in corso"
                                                          << "normal";
        QTest::newRow("consultation cti") << 0 << false << true << 1 << true << 1 << ""
                                          << "Chiamata in corso"
                                          << "normal";
    }
    // Which buttons a line offers for its mode, driver, mobile number,
    // transfer mark and status; a button is shown exactly when it is enabled.
    // An error keeps the text it was given (here the previous status's).
    void activeButtons()
    {
        QFETCH(int, mode);
        QFETCH(bool, deskPhone);
        QFETCH(bool, dualRing);
        QFETCH(int, transferMark);
        QFETCH(bool, recording);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, statusText);
        QFETCH(QString, property);

        // The line is built in status 1. Recording is then allowed while the call is in progress,
        // so the softphone rows that leave this status also cover the hiding of a record button
        // that was on offer.
        wdgActiveLine w(static_cast<Mode>(mode), dualRing, deskPhone, 1, transferMark, false);
        w.setRecordingStatus(recording, false);
        // The spy is attached after the set-up so that it counts setCallStatus() alone. Rows with
        // status 1 repeat the current status and still expect one signal.
        QSignalSpy changed(&w, &wdgActiveLine::sigStatusChanged);
        w.setCallStatus(status);

        QCOMPARE(shownButtons(&w, kActiveButtons), names(shown.toLatin1().constData()));
        QCOMPARE(visibleButNotEnabled(&w, kActiveButtons), QStringList());
        QCOMPARE(text(&w, "lblCallStatus"), statusText);
        QCOMPARE(w.property("status").toString(), property);
        QCOMPARE(w.getCallStatus(), status);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), status);
        // The rows where a leg shows this button have status 0 or 1: an established call is
        // completed with the consultation, a starting one is turned into a blind transfer.
        if (!button(&w, "btnTransfer")->isHidden() && transferMark == 1)
            QCOMPARE(button(&w, "btnTransfer")->toolTip(),
                     status == 1 ? QStringLiteral("Completa trasferimento")
                                 : QStringLiteral("Converti in trasferimento senza offerta"));
    }

    // In these rows a softphone takes the status it is given, even the unknown 5. A desk phone
    // with a driver accepts 0 but turns -1 and 3 into 1, and the other combinations start at 1
    // whatever was wanted.
    void initialStatus_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("deskPhone");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("status");
        QTest::newRow("desk starting") << 1 << true << 0 << 0;
        QTest::newRow("desk error") << 1 << true << -1 << 1;
        QTest::newRow("desk finished") << 1 << true << 3 << 1;
        QTest::newRow("desk without driver starting") << 1 << false << 0 << 1;
        QTest::newRow("soft starting") << 2 << false << 0 << 0;
        QTest::newRow("soft finished") << 2 << false << 3 << 3;
        QTest::newRow("soft unknown") << 2 << false << 5 << 5;
        QTest::newRow("cti starting") << 0 << false << 0 << 1;
        QTest::newRow("unknown mode starting") << 9 << true << 0 << 1;
    }
    void initialStatus()
    {
        QFETCH(int, mode);
        QFETCH(bool, deskPhone);
        QFETCH(int, wanted);
        QFETCH(int, status);
        wdgActiveLine w(static_cast<Mode>(mode), false, deskPhone, wanted, -1, false);
        QCOMPARE(w.getCallStatus(), status);
        // The window's stand-in construction is a CTI-only line in progress.
        QCOMPARE(wdgActiveLine().getCallStatus(), 1);
    }

    // The style sheet's colour follows the status at once.
    void activeColours()
    {
        wdgActiveLine w(kSoft, false, false, 0, -1, false);
        const std::pair<int, QColor> rows[] = {{0, QColor(0xfe, 0xff, 0x77)},
                                               {1, QColor(0x31, 0xe4, 0x90)},
                                               {2, QColor(0xff, 0xb1, 0x15)},
                                               {3, QColor(0xff, 0x55, 0x55)},
                                               {-1, QColor(0xff, 0x55, 0x55)},
                                               {5, QColor(0x31, 0xe4, 0x90)}};
        // One widget runs through the statuses in turn, so a colour left over from the previous
        // step would show. Status 5 comes after the red of -1 and must return to the green of
        // status 1.
        for (const auto &row : rows) {
            w.setCallStatus(row.first);
            QCOMPARE(background(&w), row.second);
        }
    }

    // The party's number is shown without what a dial string cannot hold; the
    // name falls back to that text but is no name of its own. Names are plain text.
    void party()
    {
        wdgActiveLine active(kSoft, false, false, 1, -1, false);
        wdgIncomingCallLine incoming(nullptr, kSoft);
        wdgOnHoldLine held(3, QStringLiteral("c3"), QStringLiteral("SIP/3"), false);
        wdgBookedLine booked;
        // The pointers are plain QWidget, enough for looking up labels. The setters and getters
        // belong to the line classes, so the lambdas below call them on each line by name.
        QWidget *const widgets[] = {&active, &incoming, &held, &booked};
        const auto setName = [&](const QString &name) {
            active.setRemoteName(name);
            incoming.setRemoteName(name);
            held.setRemoteName(name);
            booked.setRemoteName(name);
        };
        const auto setNumber = [&](const QString &number) {
            active.setRemoteNum(number);
            incoming.setRemoteNum(number);
            held.setRemoteNum(number);
            booked.setRemoteNum(number);
        };
        const auto names = [&] {
            return QStringList{active.getRemoteName(),
                               incoming.getRemoteName(),
                               held.getRemoteName(),
                               booked.getRemoteName()};
        };
        const auto numbers = [&] {
            return QStringList{active.getRemoteNum(),
                               incoming.getRemoteNum(),
                               held.getRemoteNum(),
                               booked.getRemoteNum()};
        };
        // The expected list for the case that the four lines agree.
        const auto all = [](const QString &s) {
            return QStringList{s, s, s, s};
        };

        // No name is set yet, so the filtered number fills the speaker label as well, and the
        // picture label takes its first character.
        setNumber(QStringLiteral("+39 06-1234"));
        for (QWidget *w : widgets) {
            QCOMPARE(text(w, "lblNum"), QStringLiteral("+39061234"));
            QCOMPARE(text(w, "lblSpeaker"), QStringLiteral("+39061234"));
            QCOMPARE(text(w, "lblPic"), QStringLiteral("+"));
        }
        // The getter returns the number exactly as it was set; the filtering affects the labels
        // and the substitute name only.
        QCOMPARE(numbers(), all(QStringLiteral("+39 06-1234")));
        // The filtered text differs from the number as given, so it is returned as the name. In
        // the next block the two are equal and the name comes back empty.
        QCOMPARE(names(), all(QStringLiteral("+39061234")));

        // A number with nothing to filter names the party by itself: no name.
        wdgActiveLine plainActive(kSoft, false, false, 1, -1, false);
        wdgOnHoldLine plainHeld;
        wdgBookedLine plainBooked;
        plainActive.setRemoteNum(QStringLiteral("0612345"));
        plainHeld.setRemoteNum(QStringLiteral("0612345"));
        plainBooked.setRemoteNum(QStringLiteral("0612345"));
        QCOMPARE(plainActive.getRemoteName(), QString());
        QCOMPARE(plainHeld.getRemoteName(), QString());
        QCOMPARE(plainBooked.getRemoteName(), QString());
        QCOMPARE(text(&plainActive, "lblSpeaker"), QStringLiteral("0612345"));

        // A stored name stays when the number changes; HTML in it is shown as written.
        const QString html = QStringLiteral("<b>Rossi</b> & co");
        // The name goes in first, so the number that follows must not replace it, neither in the
        // getter nor in the speaker label.
        setName(html);
        setNumber(QStringLiteral("0612 345"));
        QCOMPARE(names(), all(html));
        for (QWidget *w : widgets) {
            // Each of these labels must have the plain text format, since with Qt's automatic
            // detection the tags would turn "Rossi" bold instead of appearing as characters.
            for (const char *name : {"lblSpeaker", "lblNum", "lblPic", "lblQueueInfo", "lblCallStatus"})
                QCOMPARE(label(w, name)->textFormat(), Qt::PlainText);
            QCOMPARE(text(w, "lblSpeaker"), html);
            QCOMPARE(text(w, "lblNum"), QStringLiteral("0612345"));
            QCOMPARE(text(w, "lblPic"), QStringLiteral("<"));
            // No account or queue was ever set on these lines, so the labels for them must be
            // hidden.
            QVERIFY(label(w, "lblAccountInfo")->isHidden());
            QVERIFY(label(w, "lblQueueText")->isHidden());
        }
    }

    // The display has two digits each for hours, minutes and seconds: 3661 is 3600 + 60 + 1. There
    // is no place for days, so 86400 starts again from zero.
    void duration_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 0 << "00:00:00";
        QTest::newRow("hour minute second") << 3661 << "01:01:01";
        QTest::newRow("last second of a day") << 86399 << "23:59:59";
        QTest::newRow("a day wraps") << 86400 << "00:00:00";
    }
    void duration()
    {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        wdgActiveLine active(kSoft, false, false, 1, -1, false);
        wdgOnHoldLine held;
        active.updateCallDuration(seconds);
        held.updateCallDuration(seconds);
        QCOMPARE(text(&active, "lblCallTimer"), shown);
        QCOMPARE(text(&held, "lblCallTimer"), shown);
    }

    // A click on the record button asks; the button shows the new state only
    // when the window confirms it. Without recording nothing is asked.
    void recording()
    {
        wdgActiveLine w(kSoft, false, false, 1, -1, false);
        w.setLineId(7);
        QSignalSpy record(&w, &wdgActiveLine::sigRecordCall);
        QPushButton *rec = button(&w, "btnRec");
        QVERIFY(rec->isHidden());
        // Called directly while the button is hidden, so the refusal has to come from the method
        // and not from an unreachable button.
        w.recordCall();
        QCOMPARE(record.count(), 0);

        w.setRecordingStatus(true, false);
        QVERIFY(!rec->isHidden() && !rec->isChecked());
        // A checkable button would normally toggle on a click. Here it must stay unchecked until
        // setRecordingStatus() reports that recording runs.
        QTest::mouseClick(rec, Qt::LeftButton);
        QCOMPARE(record.count(), 1);
        // The arguments are the line id and the state asked for, true to start. The outer
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(record.at(0), (QList<QVariant>{qlonglong(7), true}));
        QVERIFY(!rec->isChecked());
        w.setRecordingStatus(true, true);
        QVERIFY(rec->isChecked());
        QTest::mouseClick(rec, Qt::LeftButton);
        // The request is the opposite of the state shown, so with the button checked the second
        // click asks for false, and the button again waits for the answer.
        QCOMPARE(record.at(1), (QList<QVariant>{qlonglong(7), false}));
        QVERIFY(rec->isChecked());

        // A status that disables the button unchecks it.
        w.setCallStatus(2);
        QVERIFY(rec->isHidden() && !rec->isChecked());
        // Recording confirmed while the button is disabled leaves it unchecked.
        w.setRecordingStatus(true, true);
        QVERIFY(!rec->isChecked());
    }

    // An error shows its text and only the dismiss button, and ends the line
    // once, by the button or after five seconds.
    void errorDisplay()
    {
        // The line starts as finished and not in error, so the dismissal just below must emit
        // nothing.
        wdgActiveLine w(kSoft, false, false, 3, -1, false);
        w.setLineId(12);
        QSignalSpy timeout(&w, &wdgActiveLine::sigErrorDisplayTimerTimeout);
        w.dismissLineInError();
        QCOMPARE(timeout.count(), 0);

        // The error both replaces the status text and moves the line to status -1, whatever status
        // it had before.
        w.notifyError(QStringLiteral("486 Busy Here"));
        QCOMPARE(w.getCallStatus(), -1);
        QCOMPARE(text(&w, "lblCallStatus"), QStringLiteral("486 Busy Here"));
        QCOMPARE(shownButtons(&w, kActiveButtons), QStringList{QStringLiteral("btnDismiss")});
        QTest::mouseClick(button(&w, "btnDismiss"), Qt::LeftButton);
        QCOMPARE(timeout.count(), 1);
        QCOMPARE(timeout.at(0).at(0).toLongLong(), 12);
        // The click stopped the error timer: nothing more comes.
        QTest::qWait(5600);
        // The wait above is longer than the five seconds of the error display, so a timer still
        // running would have brought the count to 2.
        QCOMPARE(timeout.count(), 1);

        // A second line is left without a click to cover the timer. After three seconds nothing
        // may have come yet.
        wdgActiveLine timed(kSoft, false, false, 1, -1, false);
        timed.setLineId(13);
        QSignalSpy timedOut(&timed, &wdgActiveLine::sigErrorDisplayTimerTimeout);
        timed.notifyError(QStringLiteral("Errore"));
        QTest::qWait(3000);
        QCOMPARE(timedOut.count(), 0);
        // The macro returns as soon as the count is 1. The generous limit only keeps a slow
        // machine from failing the test.
        QTRY_COMPARE_WITH_TIMEOUT(timedOut.count(), 1, 15000);
        QCOMPARE(timedOut.at(0).at(0).toLongLong(), 13);
    }

    // Transfer progress, its cancellation and the requests of the call buttons.
    void transfers()
    {
        // Declared ahead of the widget and therefore destroyed after it, so the captured logger is
        // in place for the widget's whole life.
        LogCapture log;
        wdgActiveLine w(kSoft, true, false, 1, -1, false);
        w.setLineId(21);
        QSignalSpy cancel(&w, &wdgActiveLine::sigCancelTransferRequested);
        QSignalSpy attended(&w, &wdgActiveLine::sigAskForTransferEstablishedCall);
        QSignalSpy complete(&w, &wdgActiveLine::sigCompleteCallTransfer);

        w.setTransferInProgress(true, QStringLiteral("605"));
        QCOMPARE(w.getCallStatus(), 2);
        QCOMPARE(text(&w, "lblCallStatus"), QStringLiteral("Trasferimento a 605 in corso"));
        // The click goes back to status 1 at once, without waiting for a reply. The flag in the
        // signal is true here and false when cancelTransferWithoutHold() is used.
        QTest::mouseClick(button(&w, "btnCancelTransfer"), Qt::LeftButton);
        QCOMPARE(cancel.count(), 1);
        QCOMPARE(cancel.at(0), (QList<QVariant>{qlonglong(21), true}));
        QCOMPARE(w.getCallStatus(), 1);

        w.setTransferInProgress(true, QString());
        QCOMPARE(text(&w, "lblCallStatus"), QStringLiteral("Trasferimento in corso"));
        w.cancelTransferWithoutHold();
        QCOMPARE(cancel.at(1), (QList<QVariant>{qlonglong(21), false}));
        QCOMPARE(w.getCallStatus(), 1);
        // The message begins with the full signature of the method, so changing its name, return
        // type or parameters changes this text too.
        QVERIFY2(log.text().contains(QStringLiteral(
                     "void wdgActiveLine::cancelTransferWithoutHold() Requested Cancel Transfer on line 21")),
                 qPrintable(log.text()));
        // Ending a transfer needs no number. The one passed with false must not appear, and the
        // ordinary text of status 1 returns.
        w.setTransferInProgress(true, QStringLiteral("605"));
        w.setTransferInProgress(false, QStringLiteral("ignored"));
        QCOMPARE(w.getCallStatus(), 1);
        QCOMPARE(text(&w, "lblCallStatus"), QStringLiteral("Chiamata in corso"));

        // Without a transfer mark the button asks for an attended transfer. On the leg further
        // down the same button emits sigCompleteCallTransfer instead.
        QTest::mouseClick(button(&w, "btnTransfer"), Qt::LeftButton);
        QCOMPARE(attended.count(), 1);
        QCOMPARE(complete.count(), 0);

        // Each call button emits its request with the line id.
        struct Click {
            const char *button;
            QSignalSpy *spy;
        };
        QSignalSpy hold(&w, &wdgActiveLine::sigHoldCall);
        QSignalSpy hangup(&w, &wdgActiveLine::sigHangupCall);
        QSignalSpy park(&w, &wdgActiveLine::sigAskForParkCall);
        QSignalSpy unattended(&w, &wdgActiveLine::sigAskForUnattendedTransfer);
        QSignalSpy dualRing(&w, &wdgActiveLine::sigDualRingTriggered);
        // A disabled button ignores clicks, so the loop also requires that a request leaves the
        // line in progress: the line changes status when told to, not when asking.
        for (const Click &click : {Click{"btnHold", &hold},
                                   Click{"btnHangup", &hangup},
                                   Click{"btnParkCall", &park},
                                   Click{"btnUnattendTransfer", &unattended}}) {
            QTest::mouseClick(button(&w, click.button), Qt::LeftButton);
            QCOMPARE(click.spy->count(), 1);
            QCOMPARE(click.spy->at(0).at(0).toLongLong(), 21);
        }
        QTest::mouseClick(button(&w, "btnDualRing"), Qt::LeftButton);
        QCOMPARE(dualRing.count(), 1);

        // The consultation leg completes the transfer without a line id and
        // keeps its status when told of a transfer.
        wdgActiveLine leg(kSoft, true, false, 1, 1, false);
        // The leg gets an id so that its silence about it is a real result and not a lack of one.
        leg.setLineId(22);
        QSignalSpy legAttended(&leg, &wdgActiveLine::sigAskForTransferEstablishedCall);
        QSignalSpy legComplete(&leg, &wdgActiveLine::sigCompleteCallTransfer);
        leg.setTransferInProgress(true, QStringLiteral("605"));
        QCOMPARE(leg.getCallStatus(), 1);
        QTest::mouseClick(button(&leg, "btnTransfer"), Qt::LeftButton);
        QCOMPARE(legComplete.count(), 1);
        QCOMPARE(legAttended.count(), 0);
    }

    // The engine's requests carry the low 32 bits of the line id; the peak
    // level is asked for only while the call is in progress or transferring.
    void engineRequests()
    {
        wdgActiveLine w(kSoft, false, false, 1, -1, false);
        // The id is just above the 32-bit range: 4294967296 + 5 keeps 5 in its low half. The value
        // -1 further down has all bits set and stays -1.
        w.setLineId((qint64(1) << 32) + 5);
        QSignalSpy duration(&w, &wdgActiveLine::sigRequesteCallDuration);
        QSignalSpy peak(&w, &wdgActiveLine::sigRequestOutgoingPeakLevel);
        QSignalSpy level(&w, &wdgActiveLine::sigChangeLineLevel);
        w.requestCallDuration();
        w.requestOutgoingPeakLevel();
        w.changeLineLevel(40);
        QCOMPARE(duration.at(0).at(0).toInt(), 5);
        QCOMPARE(peak.at(0).at(0).toInt(), 5);
        // Both arguments are int here, the shortened line id first and then the level.
        QCOMPARE(level.at(0), (QList<QVariant>{5, 40}));
        w.setLineId(-1);
        w.requestCallDuration();
        QCOMPARE(duration.at(1).at(0).toInt(), -1);
        w.setCallStatus(3);
        w.requestOutgoingPeakLevel();
        // The request in status 3 emitted nothing, so the count is still the one from the call in
        // progress.
        QCOMPARE(peak.count(), 1);

        // In progress the duration is polled every second; the end stops it.
        wdgActiveLine polled(kSoft, false, false, 1, -1, false);
        polled.setLineId(8);
        QSignalSpy polls(&polled, &wdgActiveLine::sigRequesteCallDuration);
        // The first poll comes from the line's own timer, as nothing in this block calls
        // requestCallDuration().
        QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 1, 10000);
        polled.setCallStatus(3);
        // The count is taken after the status change, so polls from before do not matter. The wait
        // of 1500 ms exceeds the polling period, and a running timer would add at least one.
        const int seen = polls.count();
        QTest::qWait(1500);
        QCOMPARE(polls.count(), seen);
        // Nothing turns the peak-level display on: the bar stays hidden.
        polled.setCallStatus(1);
        polled.setPeakLevelDisplayed(true);
        QVERIFY(polled.findChild<QProgressBar *>(QStringLiteral("barPeakLevel"))->isHidden());
    }

    void additionalInfo()
    {
        wdgIncomingCallLine w(nullptr, kSoft);
        QCOMPARE(w.getAdditionalInfo(), QString());
        // The label "Gruppo:" sends the text to the group field, with the blanks around it
        // removed. The general text and its label stay empty.
        w.setAdditionalInfo(QStringLiteral("Gruppo:"), QStringLiteral("  vendite "));
        QCOMPARE(w.getGroupInfo(), QStringLiteral("vendite"));
        QCOMPARE(w.getAdditionalInfo(), QString());
        QCOMPARE(w.getAdditionalInfoLabel(), QString());
        QVERIFY(!label(&w, "lblQueueText")->isHidden());
        // A blank text changes nothing.
        w.setQueueInfo(QStringLiteral("   "));
        QCOMPARE(w.getGroupInfo(), QStringLiteral("vendite"));
        QCOMPARE(w.getQueueInfo(), QString());
        // Another label goes to the general field and clears the group, so the line holds one kind
        // of information at a time.
        w.setAdditionalInfo(QStringLiteral("Nota:"), QStringLiteral("VIP"));
        QCOMPARE(w.getGroupInfo(), QString());
        QCOMPARE(w.getAdditionalInfo(), QStringLiteral("VIP"));
        QCOMPARE(w.getAdditionalInfoLabel(), QStringLiteral("Nota:"));

        wdgActiveLine active(kSoft, false, false, 1, -1, false);
        active.setQueueInfo(QStringLiteral("assistenza"));
        // An empty return number leaves the queue in place, while "605" a few lines later replaces
        // it.
        active.setXferReturnInfo(QString());
        QCOMPARE(active.getQueueInfo(), QStringLiteral("assistenza"));
        QCOMPARE(text(&active, "lblQueueText"), QStringLiteral("Coda:"));
        active.setXferReturnInfo(QStringLiteral("605"));
        QCOMPARE(active.getXferReturnInfo(), QStringLiteral("605"));
        QCOMPARE(active.getQueueInfo(), QString());

        // The active line keeps a channel it has over an empty one; the ringing line does not.
        active.setLocalChannel(QStringLiteral("SIP/201-1"));
        active.setLocalChannel(QString());
        QCOMPARE(active.getLocalChannel(), QStringLiteral("SIP/201-1"));
        w.setRemoteChannel(QStringLiteral("SIP/trunk-2"));
        w.setRemoteChannel(QString());
        QCOMPARE(w.getRemoteChannel(), QString());
    }

    // Entering a line tells a screen reader its status and party.
    void accessibleTexts()
    {
        // Each kind of line puts its announcement somewhere else: the active line on a button,
        // ahead of that button's own text, the ringing line on itself and the held line on its
        // status label.
        wdgActiveLine active(kSoft, false, false, 1, -1, false);
        active.setRemoteName(QStringLiteral("605"));
        focusIn(&active);
        QCOMPARE(button(&active, "btnUnattendTransfer")->accessibleName(),
                 QStringLiteral("Chiamata in corso con 605Trasferisci senza offerta"));

        wdgIncomingCallLine incoming(nullptr, kSoft);
        incoming.setRemoteName(QStringLiteral("Mario"));
        focusIn(&incoming);
        QCOMPARE(incoming.accessibleDescription(), QStringLiteral("Chiamata in arrivo da Mario"));

        wdgOnHoldLine held;
        held.setRemoteName(QStringLiteral("605"));
        focusIn(&held);
        QLabel *status = label(&held, "lblCallStatus");
        // The held line sets both name and description, so a reader that speaks just one of them
        // still tells the status and the party.
        QCOMPARE(status->accessibleName(), QStringLiteral("Chiamata in attesa da 605"));
        QCOMPARE(status->accessibleDescription(), QStringLiteral("Chiamata in attesa da 605"));
    }

    // The ringing line starts yellow, then turns transparent and yellow again
    // once a second, announcing each flip.
    void blinking()
    {
        QWidget host;
        auto *w = new wdgIncomingCallLine(&host, kSoft);
        w->resize(452, 100);
        const QColor yellow(0xff, 0xff, 0x22);
        QStringList seen;
        QList<QColor> colours;
        connect(w, &wdgIncomingCallLine::sigBlinking, this, [&] {
            // Property and phase are joined to one word per flip, such as "highlighted1", so the
            // comparison below checks both values and their order.
            seen << w->property("status").toString() + QString::number(w->getBlinkPhase());
            // The colour is sampled inside the handler, because by the time the waiting loop
            // returns the line may already have flipped again.
            colours << background(w);
        });
        QVERIFY(w->isBlinking());
        // An invalid QVariant means the property was never set, so the first yellow comes from the
        // style sheet's rule for a line without a status.
        QCOMPARE(w->property("status"), QVariant());
        QCOMPARE(background(w), yellow);
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 15000);
        QCOMPARE(seen, (QStringList{QStringLiteral("highlighted1"), QStringLiteral("normal0")}));
        // A transparent background has no fixed colour of its own, so the test asks only that it
        // is not yellow.
        QVERIFY(colours.at(0) != yellow);
        QCOMPARE(colours.at(1), yellow);
    }

    // A zctiMode of -1 leaves setZctiMode() uncalled and so shows what the line offers by itself;
    // 0 and 1 pass false and true.
    void incomingButtons_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("clickToCall");
        QTest::addColumn<int>("zctiMode"); // -1 not called, else the argument
        QTest::addColumn<QString>("shown");
        QTest::newRow("soft") << 2 << false << -1 << "btnAnswerCall btnRefuseCall btnTransferCall btnIgnoreCall";
        // A click-to-call line loses the transfer button, here and on a desk phone with a driver.
        QTest::newRow("soft click-to-call") << 2 << true << -1 << "btnAnswerCall btnRefuseCall btnIgnoreCall";
        // Being told that there is no driver takes the answer and ignore buttons away even from a
        // softphone.
        QTest::newRow("soft told no driver") << 2 << true << 0 << "btnRefuseCall";
        QTest::newRow("cti") << 0 << false << 0 << "btnRefuseCall";
        QTest::newRow("cti click-to-call") << 0 << true << 0 << "btnRefuseCall";
        QTest::newRow("desk with driver") << 1 << false << 1 << "btnAnswerCall btnRefuseCall btnTransferCall";
        QTest::newRow("desk click-to-call with driver") << 1 << true << 1 << "btnAnswerCall btnRefuseCall";
        QTest::newRow("desk click-to-call without driver") << 1 << true << 0 << "btnRefuseCall";
        // Without a driver a desk phone cannot answer, but transfer stays for an ordinary call.
        // With click-to-call it goes as well, as the row above shows.
        QTest::newRow("desk without driver") << 1 << false << 0 << "btnRefuseCall btnTransferCall";
    }
    void incomingButtons()
    {
        QFETCH(int, mode);
        QFETCH(bool, clickToCall);
        QFETCH(int, zctiMode);
        QFETCH(QString, shown);
        wdgIncomingCallLine w(nullptr, static_cast<Mode>(mode));
        const QFlags<LINKORA::CallAttribute> type = clickToCall ? LINKORA::FROM_IBL | LINKORA::CLICK_TO_CALL
                                                                : QFlags<LINKORA::CallAttribute>(LINKORA::FROM_IBL);
        // The call type is set before the driver mode, and the expected buttons depend on both.
        w.setCallType(type);
        if (zctiMode >= 0)
            w.setZctiMode(zctiMode == 1);
        QCOMPARE(w.getCallType(), type);
        QCOMPARE(shownButtons(&w, kIncomingButtons), names(shown.toLatin1().constData()));
    }

    // Each button asks with the line id and the number as it was given.
    void incomingRequests()
    {
        wdgIncomingCallLine w(nullptr, kSoft);
        w.setLineId(31);
        w.setCallId(QStringLiteral("1700000000.42"));
        // The prefix "c2c: " stays in the name and in the speaker label. Only the picture skips
        // it, so its letter is the M of Mario.
        w.setRemoteName(QStringLiteral("c2c: Mario Rossi"));
        w.setRemoteNum(QStringLiteral("06 123-45"));
        QCOMPARE(text(&w, "lblSpeaker"), QStringLiteral("c2c: Mario Rossi"));
        QCOMPARE(text(&w, "lblPic"), QStringLiteral("M"));
        QCOMPARE(text(&w, "lblNum"), QStringLiteral("0612345"));
        QCOMPARE(w.getRemoteName(), QStringLiteral("c2c: Mario Rossi"));
        QCOMPARE(w.getCallId(), QStringLiteral("1700000000.42"));

        QSignalSpy answer(&w, &wdgIncomingCallLine::sigAnswerIncomingCall);
        QSignalSpy refuse(&w, &wdgIncomingCallLine::sigRefuseIncomingCall);
        QSignalSpy forward(&w, &wdgIncomingCallLine::sigTransferIncomingCall);
        QSignalSpy ignore(&w, &wdgIncomingCallLine::sigIgnoreIncomingCall);
        QSignalSpy *const spies[] = {&answer, &refuse, &forward, &ignore};
        for (size_t i = 0; i < 4; ++i) {
            QTest::mouseClick(button(&w, kIncomingButtons[i]), Qt::LeftButton);
            // After click i the spies up to i have one signal each and the later ones none, for
            // example 1, 1, 0, 0 after the refuse button. This also catches a button that emits a
            // neighbour's signal.
            for (size_t j = 0; j < 4; ++j)
                QCOMPARE(spies[j]->count(), j <= i ? 1 : 0);
            // The signal carries the number with its blank and hyphen, not the filtered text of
            // lblNum.
            QCOMPARE(spies[i]->at(0), (QList<QVariant>{qlonglong(31), QStringLiteral("06 123-45")}));
        }

        // Without a number the requests still go, with an empty one.
        wdgIncomingCallLine bare(nullptr, kSoft);
        QSignalSpy bareRefuse(&bare, &wdgIncomingCallLine::sigRefuseIncomingCall);
        bare.refuseCall();
        // A line that was never given an id reports -1.
        QCOMPARE(bareRefuse.at(0), (QList<QVariant>{qlonglong(-1), QString()}));
        // The picture of a name that is only the prefix is empty.
        bare.setRemoteName(QStringLiteral("c2c: "));
        QCOMPARE(text(&bare, "lblPic"), QString());
    }

    // Only the retrieve button asks for a held call back.
    void onHold()
    {
        QWidget host;
        auto *w = new wdgOnHoldLine(41, QStringLiteral("c41"), QStringLiteral("SIP/trunk-41"), false, &host);
        host.resize(452, 100);
        w->resize(452, 100);
        QCOMPARE(w->getLineId(), 41);
        QCOMPARE(w->getCallId(), QStringLiteral("c41"));
        // An empty channel does not overwrite the one from the constructor, as on the active line
        // and unlike on the ringing one.
        w->setRemoteChannel(QString());
        QCOMPARE(w->getRemoteChannel(), QStringLiteral("SIP/trunk-41"));
        QCOMPARE(shownButtons(w, {"btnHold", "btnHangup", "btnDualRing"}), QStringList{QStringLiteral("btnHold")});
        QCOMPARE(text(w, "lblCallStatus"), QStringLiteral("Chiamata in attesa"));
        w->setAccountInfo(QStringLiteral("201"));
        QCOMPARE(text(w, "lblAccountInfo"), QStringLiteral("SIP Account: 201"));
        // The account text is filled in but its label stays hidden, so a caller cannot rely on
        // setAccountInfo() to display it.
        QVERIFY(label(w, "lblAccountInfo")->isHidden());
        QCOMPARE(background(w), QColor(0x99, 0x99, 0x99));

        QSignalSpy retrieve(w, &wdgOnHoldLine::sigRetrieveCall);
        // A click on a bare spot and one on the speaker label must both have no effect on the held
        // call.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(label(w, "lblSpeaker"), Qt::LeftButton);
        QCOMPARE(retrieve.count(), 0);
        // The id changes after construction, so the 42 expected below proves that the signal uses
        // the current id and not the 41 it was built with.
        w->setLineId(42);
        QTest::mouseClick(button(w, "btnHold"), Qt::LeftButton);
        QCOMPARE(retrieve.count(), 1);
        QCOMPARE(retrieve.at(0).at(0).toLongLong(), 42);
    }

    // The cancel button asks once and changes nothing; a press elsewhere goes to the parent.
    void booked()
    {
        // A press that the line does not accept travels on to its parent, which counts it here.
        // The struct adds no signals or slots, so it can be local and do without Q_OBJECT.
        struct Parent : QWidget {
            int presses = 0;
            void mousePressEvent(QMouseEvent *) override
            {
                ++presses;
            }
        } host;
        auto *w = new wdgBookedLine(&host);
        w->setRemoteName(QStringLiteral("Ufficio"));
        w->setRemoteNum(QStringLiteral("06 1234 567"));
        QCOMPARE(text(w, "lblNum"), QStringLiteral("061234567"));
        QCOMPARE(w->getRemoteNum(), QStringLiteral("06 1234 567"));
        QCOMPARE(text(w, "lblCallStatus"), QStringLiteral("Chiamata prenotata"));
        QCOMPARE(background(w), QColor(0x55, 0xaa, 0xff));

        QSignalSpy cancel(w, &wdgBookedLine::sigCancelCallBooking);
        // The button consumes its own click, so the host's count must still be 0 after it.
        QTest::mouseClick(button(w, "btBookingCancel"), Qt::LeftButton);
        QCOMPARE(cancel.count(), 1);
        // The signal has no arguments: the receiver has to know which booking the line stands for.
        QCOMPARE(cancel.at(0), QList<QVariant>());
        QCOMPARE(w->getRemoteNum(), QStringLiteral("06 1234 567"));
        QCOMPARE(w->getRemoteName(), QStringLiteral("Ufficio"));
        QVERIFY(!button(w, "btBookingCancel")->isHidden());
        QCOMPARE(host.presses, 0);
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(host.presses, 1);
        QCOMPARE(cancel.count(), 1);
    }

    // Each limit is tested from both sides: 1600, 1400 and 1280 are the smallest widths of their
    // bands, and one pixel less falls into the next. Below 1280 the smallest pair applies.
    void fontSizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("large");
        QTest::addColumn<QString>("small");
        QTest::newRow("1920") << 1920 << "28pt"
                              << "24pt";
        QTest::newRow("1600") << 1600 << "28pt"
                              << "24pt";
        QTest::newRow("1599") << 1599 << "22pt"
                              << "19pt";
        QTest::newRow("1400") << 1400 << "22pt"
                              << "19pt";
        QTest::newRow("1399") << 1399 << "18pt"
                              << "16pt";
        QTest::newRow("1280") << 1280 << "18pt"
                              << "16pt";
        QTest::newRow("1279") << 1279 << "16pt"
                              << "14pt";
    }
    void fontSizes()
    {
        QFETCH(int, width);
        QFETCH(QString, large);
        QFETCH(QString, small);
        const LineWidgetStyle::FontSizes sizes = LineWidgetStyle::fontSizesForWidth(width);
        QCOMPARE(sizes.large, large);
        QCOMPARE(sizes.small, small);
    }

    // The loaders put the sizes into the resource sheets and fix the heights.
    void styleSheetLoaders()
    {
        // The result depends on the screen the test runs on, so the expected large size is
        // computed from it and not written as a fixed number.
        const int width = LineWidgetStyle::defaultScreenWidth();
        QVERIFY(width > 0);
        const QString large = LineWidgetStyle::fontSizesForWidth(width).large;
        for (bool accessible : {false, true}) {
            // Without the accessible setting the size is 14pt on any screen; with it the size
            // follows the screen width.
            const QString size = accessible ? large : QStringLiteral("14pt");
            wdgActiveLine active(kSoft, false, false, 1, -1, accessible);
            // Read before the loader runs, since a line that is not accessible must keep this
            // maximum height.
            const int activeHeight = active.maximumHeight();
            active.loadZatcStylesheet();
            QVERIFY(active.styleSheet().contains(QStringLiteral("font-size: ") + size));
            // The resource sheet marks the places for the sizes with %F and %S. One left in would
            // make its rule invalid, so none may remain.
            QVERIFY(!active.styleSheet().contains(QLatin1String("%F")));
            QVERIFY(!active.styleSheet().contains(QLatin1String("%S")));
            if (!accessible)
                QCOMPARE(active.maximumHeight(), activeHeight);

            wdgIncomingCallLine incoming(nullptr, kSoft, accessible);
            incoming.loadZatcStylesheet();
            QVERIFY(incoming.styleSheet().contains(QStringLiteral("rgba(255, 75, 75, 255)")));
            QVERIFY(incoming.styleSheet().contains(QStringLiteral("font-size: ") + size));
            if (!accessible)
                QCOMPARE(incoming.minimumHeight(), 130);
            // Equal minimum and maximum mean a fixed height. It is 130 without the accessible
            // setting; with it the value itself is left open.
            QCOMPARE(incoming.minimumHeight(), incoming.maximumHeight());

            wdgOnHoldLine held(1, QString(), QString(), accessible);
            held.loadZatcStylesheet();
            QVERIFY(held.styleSheet().contains(QStringLiteral("font-size: ") + size));
            QCOMPARE(held.maximumHeight(), accessible ? 175 : 130);
        }
        wdgBookedLine booked;
        booked.loadZatcStylesheet();
        QVERIFY(booked.styleSheet().contains(QStringLiteral("#76bbff")));
        // A resource that does not exist reads as empty text.
        QCOMPARE(LineWidgetStyle::readStyleSheet(QStringLiteral(":/qss/none.qss")), QString());
    }
};

// This main creates a QApplication, which widgets need before the first one is built. As the test
// class is defined in this .cpp file, its moc output is included after it.
QTEST_MAIN(TestLineWidgets)
#include "tst_linewidgets.moc"
