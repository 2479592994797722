// The real window taking in a chat burst from a slixmpp client through
// prosody (bench_xmpp_chat --views): 1,000 and 5,000 messages into a
// conversation of 0, 5,000 and 10,000 stored messages, with the chat tab
// behind another tab, the conversation shown without focus, and focused.
// Each is timed from the first message sent to the last one taken in (shown
// and stored), beside a slixmpp client receiving the same burst from the same
// sender on the same prosody in the same run; the longest gap between the
// ticks of a 5 ms watchdog timer in the GUI thread is the window's longest
// pause (goal below 50 ms). Goals: each view within 1.5x the focused figure
// and within 1.5x slixmpp's.
#include "BenchReport.h"
#include "ProsodyServer.h"
#include "SimpleObfuscator.h"
#include "WindowFixture.h"
#include "ZPChatSqlite.h"
#include "ZPGui.h"
#include "ZPGuiChatInbox.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "wdgChat.h"
#include "wdgChatPanel.h"
#include "wdgProfileImage.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

namespace
{
const QString kPassword = QStringLiteral("secret"); // the window's CTI password, also the chat one
const QString kAlice = QStringLiteral("alice@localhost"); // the window's user, extension 201
const QString kBob = QStringLiteral("bob@localhost"); // the sender, extension 202
const QString kCarol = QStringLiteral("carol@localhost"); // the anchor
const QString kPeer = QStringLiteral("202");
const int kBursts[] = {1000, 5000};
const int kStored[] = {0, 5000, 10000};
constexpr int kRepetitions = 3;

enum View { Hidden, Shown, Focused };
const char *const kViewNames[] = {"hidden", "shown", "focused"};

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

qint64 threadCpuNs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// burst_peer.py: a slixmpp client that sends bursts on command or counts one.
class Slixmpp
{
public:
    bool start(const QString &jid, quint16 port, const QString &ca, const QStringList &mode = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(ZCTI_BENCH_XMPP_DIR "/burst_peer.py"), jid, kPassword, QString::number(port), ca}
                + mode);
        return m_process.waitForStarted(10000) && line("READY");
    }
    void burst(const QString &to, int count)
    {
        m_process.write("burst " + to.toUtf8() + ' ' + QByteArray::number(count) + '\n');
    }
    // The rest of the next output line that starts with `word`, the event loop running meanwhile.
    bool line(const QByteArray &word, QString *rest = nullptr, int timeoutMs = 60000)
    {
        bool found = false;
        QTest::qWaitFor(
            [&] {
                while (!found && m_process.canReadLine()) {
                    const QByteArray text = m_process.readLine().trimmed();
                    if (text.startsWith(word)) {
                        found = true;
                        if (rest)
                            *rest = QString::fromUtf8(text.mid(word.size())).trimmed();
                    }
                }
                return found || m_process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }
    ~Slixmpp()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QProcess m_process;
};

QString el(const QString &name, const QString &value)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name + QLatin1Char('>');
}

QString extenUser(const QString &first, const QString &exten, const QString &chatId)
{
    return QStringLiteral("<User>") + el(QStringLiteral("First"), first) + el(QStringLiteral("ChatID"), chatId)
        + QStringLiteral("<Contact><Type>exten</Type><Value>") + exten + QStringLiteral("</Value></Contact></User>");
}

// Bob's conversation as a store holds it, the newest a second ago: the
// archive is then asked only for what comes after.
ChatMessageList conversation(int count, int generation)
{
    ChatMessageList list;
    const QDateTime newest = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (int i = 0; i < count; ++i) {
        ChatMessage m;
        m.id = QStringLiteral("stored-%1-%2").arg(generation).arg(i);
        m.exten = kPeer;
        m.chatId = kBob;
        m.text = QStringLiteral("Messaggio %1 di una lunga conversazione di lavoro").arg(i);
        m.direction = i % 2 ? ChatMessageDirection::Sent : ChatMessageDirection::Received;
        m.type = ChatMessageType::Normal;
        m.deliveredTime = newest.addSecs(i - count + 1);
        list << m;
    }
    return list;
}

struct Bench {
    WindowFixture fx;
    ProsodyServer server;
    std::unique_ptr<Slixmpp> sender;
    std::unique_ptr<ZPGui> window;
    int windowStored = -1; // the stored size the window was started with
    int generation = 0;
    int logins = 0;
    bool ready = false;

    bool start()
    {
        if (!ProsodyServer::available()
            || !server.setUp({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}, kPassword)
            || !server.start()) {
            std::fprintf(stderr, "prosody not available: %s\n", qPrintable(server.errorString()));
            return false;
        }
        if (!fx.startSuite())
            return false;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);
        sender = std::make_unique<Slixmpp>();
        ready = sender->start(kBob + QStringLiteral("/burst"), server.port(), server.caPath());
        return ready;
    }

    void stop()
    {
        window.reset();
        if (fx.server)
            fx.tearDown();
        sender.reset();
        fx.endSuite();
        server.stop();
    }

    // A window started on a store that holds `stored` messages of bob's,
    // which it reads and shows at the chat's connection.
    bool windowWith(int stored)
    {
        if (window && windowStored == stored)
            return true;
        window.reset();
        if (fx.server)
            fx.tearDown();
        logins = 0;
        fx.password = SimpleObfuscator::hide(kPassword);
        if (!fx.setUp())
            return false;
        {
            ZPChatSqlite store(ZSETTINGS::getSettingsDirPath() + QLatin1String(ZPGuiTexts::chatDbFile),
                               QStringLiteral("201@tenant.example"),
                               fx.server->address());
            QList<ZPChatSqlite::TimedMessage> rows;
            for (const ChatMessage &m : conversation(stored, ++generation))
                rows << qMakePair(m, m.deliveredTime);
            if (store.insertChatMessages(rows) != rows.size())
                return false;
        }
        window = fx.loggedIn();
        if (!window || !fx.server->waitForRequest(QStringLiteral("GetCtiConfiguration"), 20000, ++logins))
            return false;
        fx.server->send(FakeCtiServer::envelope(
            QStringLiteral("<CtiConfiguration>") + el(QStringLiteral("ChatID"), kAlice)
            + el(QStringLiteral("ChatPort"), QString::number(server.port())) + QStringLiteral("</CtiConfiguration>")));
        fx.server->send(FakeCtiServer::envelope(
            QStringLiteral("<ExtenList>") + extenUser(QStringLiteral("Mario"), QStringLiteral("201"), kAlice)
            + extenUser(QStringLiteral("Bruno"), kPeer, kBob) + QStringLiteral("</ExtenList>")));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        auto *panel = window->findChild<wdgChatPanel *>();
        auto *picture = window->findChild<wdgProfileImage *>();
        const bool connected = QTest::qWaitFor(
            [&] {
                return picture && picture->isChatConnected() && !panel->isLoadingHistory()
                    && (stored == 0
                        || (panel->chatWindow(kPeer) && panel->chatWindow(kPeer)->messageCount() >= stored));
            },
            60000);
        // The archive's answer comes after the stored history.
        QTest::qWait(1500);
        windowStored = stored;
        return connected;
    }

    // Bob's conversation back to `stored` messages, as a start shows it, and the view set up.
    wdgChat *prepare(int stored, View view)
    {
        auto *panel = window->findChild<wdgChatPanel *>();
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabContactsWidget"));
        auto *chatTab = window->findChild<QWidget *>(QStringLiteral("chatTabWidget"));
        if (!panel || !tabs || !chatTab)
            return nullptr;
        panel->deleteChatSession(kPeer);
        // The retired conversation goes before the burst.
        QTest::qWaitFor(
            [] {
                return false;
            },
            300);
        if (!panel->addChatSession(kPeer, QStringLiteral("Bruno"), QString()))
            return nullptr;
        if (stored > 0) {
            panel->loadHistoryMessages(conversation(stored, ++generation), [panel](const QString &exten) {
                return panel->hasChatSession(exten);
            });
        }
        wdgChat *chat = panel->chatWindow(kPeer);
        tabs->setCurrentWidget(chatTab);
        panel->putOnTop(kPeer);
        if (!QTest::qWaitFor(
                [&] {
                    return !panel->isLoadingHistory() && !chat->hasPendingBubbles();
                },
                60000))
            return nullptr;
        window->activateWindow();
        if (view == Focused) {
            chat->findChild<QLineEdit *>(QStringLiteral("txtChat"))->setFocus();
            if (!QTest::qWaitFor(
                    [&] {
                        return chat->hasFocus();
                    },
                    5000))
                return nullptr;
        } else {
            tabs->setFocus();
            if (view == Hidden)
                tabs->setCurrentIndex(0);
            if (!QTest::qWaitFor(
                    [&] {
                        return !chat->hasFocus();
                    },
                    5000))
                return nullptr;
        }
        QTest::qWait(200);
        return chat;
    }
};

Bench *g_bench = nullptr;

std::string viewName(int stored, View view, int burst)
{
    return "BM_WindowBurst/" + std::to_string(stored) + '/' + kViewNames[view] + '/' + std::to_string(burst);
}

std::string anchorName(int burst)
{
    return "BM_SlixmppBurst/" + std::to_string(burst);
}

void windowBurst(benchmark::State &state, int stored, View view, int burst)
{
    Bench &b = *g_bench;
    for (auto _ : state) {
        if (!b.ready || !b.windowWith(stored)) {
            state.SkipWithError("the window's chat did not come up");
            return;
        }
        wdgChat *chat = b.prepare(stored, view);
        if (!chat) {
            state.SkipWithError("the conversation could not be set up");
            return;
        }
        const int target = chat->messageCount() + burst;
        QElapsedTimer sinceTick;
        qint64 worstGap = 0;
        QTimer watchdog;
        watchdog.setInterval(5);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            worstGap = std::max(worstGap, sinceTick.restart());
        });
        double done = 0;
        const auto takenIn = [&] {
            auto *inbox = b.window->findChild<ZPGuiChatInbox *>(QString(), Qt::FindDirectChildrenOnly);
            return chat->messageCount() >= target && (!inbox || inbox->pending() == 0);
        };
        QTimer finish;
        finish.setInterval(1);
        QObject::connect(&finish, &QTimer::timeout, [&] {
            if (done == 0 && takenIn())
                done = monotonicSeconds();
        });
        const qint64 cpuBefore = threadCpuNs();
        sinceTick.start();
        watchdog.start();
        finish.start();
        b.sender->burst(kAlice, burst);
        QString sent;
        const bool ok = b.sender->line("SENT", &sent)
            && QTest::qWaitFor(
                            [&] {
                                return done != 0;
                            },
                            600000);
        watchdog.stop();
        finish.stop();
        const qint64 cpu = threadCpuNs() - cpuBefore;
        if (!ok) {
            state.SkipWithError("messages lost");
            return;
        }
        state.SetIterationTime(done - sent.toDouble());
        state.counters["gui_stall_ms"] = double(worstGap);
        state.counters["gui_cpu_ms"] = cpu / 1e6;
        // A conversation out of view catches up once it is shown.
        if (view == Hidden) {
            QElapsedTimer catchUp;
            catchUp.start();
            b.window->findChild<wdgChatPanel *>()->putOnTop(kPeer);
            b.window->findChild<QTabWidget *>(QStringLiteral("tabContactsWidget"))
                ->setCurrentWidget(b.window->findChild<QWidget *>(QStringLiteral("chatTabWidget")));
            QTest::qWaitFor(
                [&] {
                    return !chat->hasPendingBubbles();
                },
                30000);
            state.counters["catch_up_ms"] = catchUp.elapsed();
        }
    }
}

void slixmppBurst(benchmark::State &state, int burst)
{
    Bench &b = *g_bench;
    for (auto _ : state) {
        Slixmpp anchor;
        if (!b.ready
            || !anchor.start(kCarol + QStringLiteral("/anchor"),
                             b.server.port(),
                             b.server.caPath(),
                             {QStringLiteral("expect"), QString::number(burst)})) {
            state.SkipWithError("slixmpp not available");
            return;
        }
        b.sender->burst(kCarol, burst);
        QString sent;
        QString received;
        if (!b.sender->line("SENT", &sent) || !anchor.line("RECEIVED", &received, 600000)) {
            state.SkipWithError("messages lost");
            return;
        }
        state.SetIterationTime(received.section(QLatin1Char(' '), 1, 1).toDouble() - sent.toDouble());
    }
}

// Rounds that alternate the views and the anchor, so a machine that slows
// down meanwhile weighs on every figure alike.
void registerRounds()
{
    for (const int stored : kStored) {
        for (int round = 0; round < kRepetitions; ++round) {
            for (const int burst : kBursts) {
                benchmark::RegisterBenchmark(anchorName(burst).c_str(), slixmppBurst, burst)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
                for (const View view : {Focused, Shown, Hidden}) {
                    benchmark::RegisterBenchmark(viewName(stored, view, burst).c_str(),
                                                 windowBurst,
                                                 stored,
                                                 view,
                                                 burst)
                        ->Iterations(1)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
}

void summary(const BenchReport &r)
{
    r.heading("A chat burst into the window, through prosody on loopback");
    double worst = 0;
    double worstStall = 0;
    for (const int burst : kBursts) {
        const double anchor = r.seconds(anchorName(burst));
        r.figure("anchor: slixmpp receiving " + std::to_string(burst) + " messages", anchor * 1000, "ms");
        for (const int stored : kStored) {
            const double focused = r.seconds(viewName(stored, Focused, burst));
            for (const View view : {Focused, Shown, Hidden}) {
                const std::string name = viewName(stored, view, burst);
                if (!r.has(name))
                    continue;
                const std::string label =
                    std::to_string(burst) + " into " + std::to_string(stored) + " stored, " + kViewNames[view];
                const double seconds = r.seconds(name);
                const double stall = r.counter(name, "gui_stall_ms");
                r.figure(label, seconds * 1000, "ms");
                r.figure("  GUI thread busy", r.counter(name, "gui_cpu_ms"), "ms");
                r.figure("  longest pause", stall, "ms");
                if (view == Hidden)
                    r.figure("  catching up once shown", r.counter(name, "catch_up_ms"), "ms");
                if (view != Focused) {
                    r.ratio("  / focused", seconds, focused, BenchReport::AtMost, 1.5);
                    if (focused > 0)
                        worst = std::max(worst, seconds / focused);
                }
                r.ratio("  / slixmpp", seconds, anchor, BenchReport::AtMost, 1.5);
                r.ratio("  longest pause / 50 ms", stall, 50, BenchReport::AtMost, 1.0);
                worstStall = std::max(worstStall, stall);
            }
        }
    }
    r.figure("longest pause of all", worstStall, "ms");
    std::printf("worst view/focused ratio: %.2f\n", worst);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QApplication app(argc, argv);
    Bench bench;
    g_bench = &bench;
    bench.start();
    registerRounds();
    const int code = BenchReport::run(argc, argv, summary, 1);
    bench.stop();
    g_bench = nullptr;
    return code;
}
