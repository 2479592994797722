// The voicemail rows and the SMS composer for the screenshots a person looks at.
//   voicemailshots grab DIR   saves each state as DIR/NAME.png (any platform, offscreen too)
//   voicemailshots show       shows each state as a window titled after it and prints
//                             "ready TITLE BUTTON X Y" with the screen position of the
//                             state's button, then what a click or typing did
#include "wdgSms.h"
#include "wdgVoicemailLine.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// Flushes after each line, since stdout is buffered in blocks when it goes to a pipe and a script
// waiting for "ready" would not see it in time.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The id has to be a number, as it also sets the time and the length, making the rows differ: id 3
// gives 09:40 plus 5400 s, so 11:10, and 14 + 111 = 125 s.
VoicemailMessage message(const QString &id, const QString &name, const QString &number, bool isNew, bool urgent)
{
    VoicemailMessage m;
    m.id = id;
    m.msgId = QStringLiteral("1700000000.") + id;
    m.callerName = name;
    m.callerNum = number;
    m.date = QDateTime(QDate(2026, 12, 16), QTime(9, 40).addSecs(id.toInt() * 1800));
    m.duration = 14 + id.toInt() * 37;
    m.isNew = isNew;
    m.isUrgent = urgent;
    return m;
}

// The voicemail tab's page: rows on the window's light backdrop.
QWidget *tab(const std::function<void(QVBoxLayout *)> &fill)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QColor(0xf4, 0xf4, 0xf4));
    page->setFixedWidth(452);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    fill(layout);
    // The stretch comes after the rows and takes the spare height, so they stay together at the
    // top.
    layout->addStretch();
    return page;
}

// Puts a row into its downloaded state without a file, by reporting a duration and a position as a
// player would. The duration has to come first: the slider's range starts at 0 to 0, and a
// position set before it would be cut to 0.
wdgVoicemailLine *loaded(const VoicemailMessage &m, qint64 durationMs, qint64 positionMs)
{
    auto *row = new wdgVoicemailLine(m, nullptr);
    row->onDurationChanged(durationMs);
    row->onPositionChanged(positionMs);
    // Slots run in the order they were connected, so this one reports the state after whatever the
    // row connected to the same signal in its constructor.
    QObject::connect(row->findChild<QPushButton *>(QStringLiteral("playButton")), &QPushButton::pressed, row, [row] {
        say(row->isPlaying() ? QStringLiteral("playing %1").arg(row->id())
                             : QStringLiteral("paused %1").arg(row->id()));
    });
    return row;
}

// The name is kept as a pointer by the lambda below, so it has to outlive the widget; the callers
// pass string literals.
wdgSms *composer(const char *name, const QString &recipient, const QString &text)
{
    auto *w = new wdgSms(recipient);
    // The window is owned by a unique_ptr in main, so closing it must not delete it as well.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *edit = w->findChild<QTextEdit *>(QStringLiteral("txtSmsMsg"));
    // Set before textChanged is connected, so the starting text prints no counter line and only
    // later edits do.
    if (!text.isEmpty())
        edit->setPlainText(text);
    auto *counter = w->findChild<QLabel *>(QStringLiteral("lblAvaliableChars"));
    QObject::connect(edit, &QTextEdit::textChanged, w, [name, counter] {
        say(QStringLiteral("counter %1 %2").arg(QLatin1String(name), counter->text()));
    });
    QObject::connect(w, &wdgSms::sigSendSms, [](const QString &to, const QString &body) {
        say(QStringLiteral("send %1 %2").arg(to, body));
    });
    return w;
}

// One picture or window. make builds a new widget on each call and hands it to the caller; button
// is an objectName looked up only by the show command.
struct State {
    const char *name;
    const char *button; // the widget a click goes to, in the window
    std::function<QWidget *()> make;
};

// Static, so the references that main's timers keep to single entries stay valid. The order
// matters: it gives the number in the file names and the place on the screen.
const std::vector<State> &states()
{
    static const std::vector<State> all = {
        {"voicemail-tab",
         "downloadButton",
         [] {
             return tab([](QVBoxLayout *l) {
                 l->addWidget(new wdgVoicemailLine(
                     message(QStringLiteral("1"), QStringLiteral("Mario Rossi"), QString(), true, false),
                     nullptr));
                 l->addWidget(new wdgVoicemailLine(
                     message(QStringLiteral("2"), QString(), QStringLiteral("+39 06 1234567"), false, true),
                     nullptr));
                 // A blank name, for the row that has no usable sender.
                 l->addWidget(
                     new wdgVoicemailLine(message(QStringLiteral("3"), QStringLiteral("   "), QString(), false, false),
                                          nullptr));
             });
         }},
        {"voicemail-loaded",
         "playButton",
         [] {
             return tab([](QVBoxLayout *l) {
                 // 162000 ms agrees with the length message() gives id 4: 14 + 4 * 37 = 162 s. The
                 // next state does the same with id 5 and 199 s.
                 l->addWidget(
                     loaded(message(QStringLiteral("4"), QStringLiteral("Ufficio tecnico"), QString(), true, false),
                            162000,
                            61000));
             });
         }},
        {"voicemail-playing",
         "playButton",
         [] {
             return tab([](QVBoxLayout *l) {
                 wdgVoicemailLine *row =
                     loaded(message(QStringLiteral("5"), QStringLiteral("Giulia Bianchi"), QString(), false, false),
                            199000,
                            150000);
                 // No file is loaded, so this only brings the row into its playing state, and the
                 // position stays as set.
                 row->play();
                 l->addWidget(row);
             });
         }},
        {"sms-new",
         "txtSmsDest",
         [] {
             return composer("sms-new", QString(), QString());
         }},
        {"sms-counter",
         "txtSmsMsg",
         [] {
             return composer("sms-counter",
                             QStringLiteral("3331234567"),
                             QStringLiteral("Ciao, è confermata la riunione di domani alle 10:30 in sala è"));
         }},
        {"sms-full",
         "txtSmsMsg",
         [] {
             // 160 characters, the length of one full SMS in the 7-bit alphabet.
             return composer("sms-full", QStringLiteral("3331234567"), QString(160, QLatin1Char('a')));
         }},
    };
    return all;
}

// The caller owns the returned widget.
QWidget *window(const State &state)
{
    QWidget *w = state.make();
    w->setWindowTitle(QLatin1String(state.name));
    w->adjustSize();
    return w;
}

} // namespace

// Returns 1 if a picture cannot be saved and 2 for an unknown command or a grab without exactly
// one folder. The fonts are registered before any widget is built, so sizes and pictures use them.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (const char *font : {":/fonts/roboto", ":/fonts/roboto-light", ":/fonts/roboto-bold"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what == QLatin1String("grab") && argc == 3) {
        const QDir dir(QString::fromLocal8Bit(argv[2]));
        int n = 0;
        for (const State &state : states()) {
            std::unique_ptr<QWidget> w(window(state));
            // The counter is raised first and padded to two digits, so the first file is
            // 76-01-voicemail-tab-offscreen.png.
            const QString file = dir.filePath(QStringLiteral("76-%1-%2-offscreen.png")
                                                  .arg(++n, 2, 10, QLatin1Char('0'))
                                                  .arg(QLatin1String(state.name)));
            if (!w->grab().save(file))
                return 1;
            say(QStringLiteral("screenshot %1").arg(file));
        }
        return 0;
    }
    if (what != QLatin1String("show"))
        return 2;
    // Declared after the application object, so the windows are destroyed before it.
    std::vector<std::unique_ptr<QWidget>> windows;
    int n = 0;
    for (const State &state : states()) {
        QWidget *w = window(state);
        windows.emplace_back(w);
        // Two columns, filled row by row: the fourth window, n = 3, goes to 620, 280.
        w->move(20 + (n % 2) * 600, 20 + (n / 2) * 260);
        w->show();
        ++n;
        // The delay lets the window system place the window first, since the printed position is a
        // global one. The timer is bound to the window and does not fire once that is gone.
        QTimer::singleShot(800, w, [w, &state] {
            auto *b = w->findChild<QWidget *>(QLatin1String(state.button));
            const QPoint at = b->mapToGlobal(b->rect().center());
            say(QStringLiteral("ready %1 %2 %3 %4")
                    .arg(w->windowTitle(), QLatin1String(state.button))
                    .arg(at.x())
                    .arg(at.y()));
        });
    }
    return app.exec();
}
