// The call line widgets in each state for the screenshots a person looks at.
//   lineshots grab DIR   saves each state as DIR/NAME.png (any platform, offscreen too)
//   lineshots show       shows each state as a window titled after it, prints
//                        "ready TITLE BUTTON X Y" with the screen position of the
//                        state's button, then what a click on a button asked for
#include "ZSettings.h"
#include "ZctiStartup.h"
#include "wdgActiveLine.h"
#include "wdgBookedLine.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The mode handed to the incoming and the active line; the held and booked lines are built without
// one.
constexpr auto kSoft = ZSETTINGS::AppModeSoftphone;

// Flushes after each line, so that a script reading through a pipe gets "ready" and the click
// reports at once, while the event loop keeps running.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Returns a line without a parent; page() puts it in a layout, which passes it to the host widget.
wdgIncomingCallLine *ringing(bool highlighted)
{
    auto *w = new wdgIncomingCallLine(nullptr, kSoft);
    w->setLineId(1);
    w->setCallType(LINKORA::FROM_IBL | LINKORA::TO_QUEUE);
    w->setQueueInfo(QStringLiteral("assistenza"));
    w->setRemoteName(QStringLiteral("Mario Rossi"));
    w->setRemoteNum(QStringLiteral("+39 06 1234567"));
    // Comes before the timers are stopped, so a timer that this call sets running is stopped too.
    if (highlighted)
        w->blinkWidget();
    // A still picture: the phase stays as set.
    for (QTimer *timer : w->findChildren<QTimer *>())
        timer->stop();
    QObject::connect(w, &wdgIncomingCallLine::sigAnswerIncomingCall, [](qlonglong id, const QString &number) {
        say(QStringLiteral("answer %1 %2").arg(id).arg(number));
    });
    return w;
}

// The shared base of the active states. The entries in states() pick `status` and `transferMark`,
// and some change the returned widget further; -1 is the mark of those without a consultation.
wdgActiveLine *active(int status, int transferMark = -1)
{
    auto *w = new wdgActiveLine(kSoft, true, false, status, transferMark, false);
    w->setLineId(2);
    w->setRecordingStatus(true, false);
    w->setRemoteName(QStringLiteral("Ufficio tecnico"));
    w->setRemoteNum(QStringLiteral("605"));
    w->setGroupInfo(QStringLiteral("supporto"));
    // Status 0, used by "active-starting", is the one that gets no duration; 1 and 3 both show the
    // same one.
    if (status != 0)
        w->updateCallDuration(205);
    // Hold is the one request reported for an active line, so clicks on its other buttons print
    // nothing from here.
    QObject::connect(w, &wdgActiveLine::sigHoldCall, [](qlonglong id) {
        say(QStringLiteral("hold %1").arg(id));
    });
    return w;
}

// One picture to take. `make` is a factory, not a widget, so the table can exist without any
// widget and each page gets a fresh line.
struct State {
    // Part of both the window title and the file name: "held" gives "line-held" and
    // "71-10-line-held-offscreen.png".
    const char *name;
    // Object name of the button whose position "show" prints. It has to be a QPushButton, as the
    // lookup asks for that type; "grab" does not use it.
    const char *button;
    std::function<QWidget *()> make;
};

// The table is built on the first call and kept until the program ends, which lets the timers in
// main() hold references to its entries. Its order sets the file numbers and the window positions,
// so a state put in the middle renumbers those after it.
const std::vector<State> &states()
{
    static const std::vector<State> all = {
        {"ringing",
         "btnAnswerCall",
         [] {
             return ringing(false);
         }},
        {"ringing-highlighted",
         "btnAnswerCall",
         [] {
             return ringing(true);
         }},
        {"active-starting",
         "btnHangup",
         [] {
             return active(0);
         }},
        {"active-inprogress",
         "btnHold",
         [] {
             return active(1);
         }},
        {"active-recording",
         "btnRec",
         [] {
             wdgActiveLine *w = active(1);
             // Overrides the call in active(), which passed false as the second flag.
             w->setRecordingStatus(true, true);
             return w;
         }},
        {"active-transfer",
         "btnCancelTransfer",
         [] {
             wdgActiveLine *w = active(1);
             w->setTransferInProgress(true, QStringLiteral("610"));
             return w;
         }},
        {"active-consultation",
         "btnTransfer",
         [] {
             // The second argument is `transferMark`, which the other states leave at -1.
             return active(1, 1);
         }},
        {"active-finished",
         "btnHangup",
         [] {
             return active(3);
         }},
        {"active-error",
         "btnDismiss",
         [] {
             wdgActiveLine *w = active(1);
             // The line starts as an ordinary one in progress and the error is laid over it, so
             // name, number and duration are set as well.
             w->notifyError(QStringLiteral("Numero non raggiungibile"));
             return w;
         }},
        {"held",
         "btnHold",
         [] {
             // Takes its line id, 3, in the constructor, where the other two kinds are given
             // theirs through setLineId().
             auto *w = new wdgOnHoldLine(3, QStringLiteral("c3"), QStringLiteral("SIP/trunk-3"), false);
             w->setRemoteName(QStringLiteral("Giulia Bianchi"));
             w->setRemoteNum(QStringLiteral("+39 02 7654321"));
             w->updateCallDuration(754);
             QObject::connect(w, &wdgOnHoldLine::sigRetrieveCall, [](qlonglong id) {
                 say(QStringLiteral("retrieve %1").arg(id));
             });
             return w;
         }},
        {"booked",
         "btBookingCancel",
         [] {
             auto *w = new wdgBookedLine;
             w->setRemoteName(QStringLiteral("Magazzino"));
             w->setRemoteNum(QStringLiteral("6 12"));
             // Capturing `w` is sound because `w` is also the sender: the connection ends with it.
             // The number is read at the click, not when the connection is made.
             QObject::connect(w, &wdgBookedLine::sigCancelCallBooking, [w] {
                 say(QStringLiteral("cancel booking %1").arg(w->getRemoteNum()));
             });
             return w;
         }},
    };
    return all;
}

// A page of the line stack: the window's light backdrop behind the line.
QWidget *page(const State &state)
{
    // Has no parent, so the caller must delete it; the line goes with it.
    auto *host = new QWidget;
    host->setWindowTitle(QStringLiteral("line-") + QLatin1String(state.name));
    host->setAutoFillBackground(true);
    // A palette made from a single colour uses it for the button and the window role and derives
    // the rest, so this sets the backdrop.
    host->setPalette(QColor(0xf4, 0xf4, 0xf4));
    // A fixed size with no margins gives every state the same 452 by 100 picture, filled by the
    // line.
    host->setFixedSize(452, 100);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *line = state.make();
    // Setting the unchanged sheet makes Qt evaluate the rules again for the line and its children,
    // which it does not do by itself when a property used in a selector changes.
    line->setStyleSheet(line->styleSheet());
    layout->addWidget(line);
    return host;
}
} // namespace

// Exits with 2 on a wrong mode or a "grab" without its directory, and with 1 when a picture cannot
// be saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (const char *font : {":/fonts/roboto", ":/fonts/roboto-light", ":/fonts/roboto-bold"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    // The program's own font and style sheet, so the pages look as in the window.
    QApplication::setFont(QFont(QStringLiteral("Roboto")));
    // Set before it is read back for the style sheet on the next line; the other way round the
    // sheet would be built from the earlier increment.
    ZSETTINGS::setFontSizeIncrement(1);
    app.setStyleSheet(ZctiStartup::styleSheet(ZSETTINGS::getFontSizeIncrement()));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what == QLatin1String("grab") && argc == 3) {
        const QDir dir(QString::fromLocal8Bit(argv[2]));
        int n = 0;
        for (const State &state : states()) {
            QWidget *host = page(state);
            // The counter is raised before use and padded to two digits, so the first file is
            // "71-01-line-ringing-offscreen.png" and the last has 11.
            const QString file = dir.filePath(QStringLiteral("71-%1-line-%2-offscreen.png")
                                                  .arg(++n, 2, 10, QLatin1Char('0'))
                                                  .arg(QLatin1String(state.name)));
            // grab() draws a widget that was never shown, so no window is needed. The directory is
            // not created here; saving fails if it is missing, and the run ends at that state.
            if (!host->grab().save(file))
                return 1;
            say(QStringLiteral("screenshot %1").arg(file));
            delete host;
        }
        return 0;
    }
    if (what != QLatin1String("show"))
        return 2;
    // Declared after `app`, so the pages are destroyed before it; widgets must not outlive the
    // application object.
    std::vector<std::unique_ptr<QWidget>> pages;
    int n = 0;
    for (const State &state : states()) {
        QWidget *host = page(state);
        pages.emplace_back(host);
        // Two columns, filled row by row: the sixth state has n = 5 and goes to x = 20 + 600 =
        // 620, y = 20 + 2 * 140 = 300. The steps exceed the page size, so no page covers another's
        // button.
        host->move(20 + (n % 2) * 600, 20 + (n / 2) * 140);
        host->show();
        ++n;
        // The wait lets the window system place the window before the position is read. With
        // `host` as context, the call is dropped if the page is gone by then.
        QTimer::singleShot(800, host, [host, &state] {
            auto *b = host->findChild<QPushButton *>(QLatin1String(state.button));
            const QPoint at = b->mapToGlobal(b->rect().center());
            say(QStringLiteral("ready %1 %2 %3 %4")
                    .arg(host->windowTitle(), QLatin1String(state.button))
                    .arg(at.x())
                    .arg(at.y()));
        });
    }
    return app.exec();
}
