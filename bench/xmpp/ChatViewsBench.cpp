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
// The store's side of a burst: a batch of 50 inserts (the batch after which
// the store writes back) into a store of 0, 10,000 and 100,000 rows, timed
// in the caller, beside SQLite's C API doing the same inserts in one
// transaction on a file of as many rows in the same folder, with the same
// synchronous setting.
#include "BenchReport.h"
#include "BurstPeer.h"
#include "EncryptedSqliteDbHandler.h"
#include "GuiWatchdog.h"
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

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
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
#include <functional>
#include <map>
#include <memory>

#include <sqlite3.h>

namespace
{
const QString kPassword = QStringLiteral("secret"); // the window's CTI password, also the chat one
const QString kAlice = QStringLiteral("alice@localhost"); // the window's user, extension 201
const QString kBob = QStringLiteral("bob@localhost"); // the sender, extension 202
const QString kCarol = QStringLiteral("carol@localhost"); // the anchor
const QString kPeer = QStringLiteral("202");
const int kBursts[] = {1000, 5000};
const int kStored[] = {0, 5000, 10000};
// Each round registers its own run of the same name, so a view's name comes up three times for a
// given store size and burst.
constexpr int kRepetitions = 3;

// The values double as indexes into kViewNames: a new view needs its name at the same position
// there.
enum View { Hidden, Shown, Focused };
const char *const kViewNames[] = {"hidden", "shown", "focused"};

// Seconds on the steady clock. windowBurst subtracts from this a time printed by the sender's
// process, so the two processes must read the same system clock: a wall clock on one side would
// give a meaningless difference.
double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread alone, in nanoseconds. Time spent asleep in the event loop does
// not count, nor does the work of other threads, so a difference of two readings in the GUI thread
// tells how busy that thread was.
qint64 threadCpuNs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs the event loop as the program's own does until `done` holds. Not
// QTest::qWaitFor, which sleeps 10 ms in this thread after every pass: the
// watchdog would count the sleep as the window's pause.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    // A condition that already holds returns here, without a pass of the event loop.
    if (done())
        return true;
    // The loop is local, and both timers below use it as their context object: a timeout still
    // outstanding when the loop goes away is dropped with it instead of calling into a dead
    // object.
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    // Asked once more, since the loop ends the same way on success and on timeout. `done` is
    // therefore called again after it has returned true, and has to give the same answer then.
    return done();
}

// The slixmpp peer, its waits running the event loop: the window goes on meanwhile.
class Slixmpp : public BurstPeer
{
public:
    // Hides the base class's start, which is not virtual and blocks in waitFor: called through a
    // BurstPeer reference, the blocking one would run.
    bool start(const QString &jid, quint16 port, const QString &ca, const QStringList &mode = {})
    {
        return launch(jid, kPassword, port, ca, mode) && line("READY");
    }
    // The rest of the next output line that starts with `word`.
    bool line(const QByteArray &word, QString *rest = nullptr, int timeoutMs = 60000)
    {
        // Remembers the match between calls. takeLine consumes the line it finds, and runUntil
        // asks its condition again at the end: without this flag that last call would look for a
        // second line and could lose the first.
        bool found = false;
        runUntil(
            [&] {
                found = found || takeLine(word, rest);
                // A peer that has ended also stops the wait, so that a crash does not cost the
                // whole timeout. This is why runUntil's result is not used: it is true in that
                // case too, while `found` stays false.
                return found || !running();
            },
            timeoutMs);
        return found;
    }
};

// The value goes in as it stands, with no escaping, so it must not hold characters such as < or &.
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
    // Times run one second apart up to `newest`: with a count of 5,000, message 0 is 4,999 s older
    // than it and message 4,999 falls on it exactly.
    const QDateTime newest = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (int i = 0; i < count; ++i) {
        ChatMessage m;
        // The generation keeps the ids of one conversation apart from those of an earlier one, so
        // that a reloaded history does not repeat ids already used. Callers raise it before each
        // call.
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

// What the runs share: one prosody, one sender and one window, kept from run to run because they
// are slow to bring up. start() comes first, then windowWith() and prepare() for each window run,
// and stop() at the end. Members go in reverse order, so the window is destroyed before the
// sender, the server and the fixture.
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
        // The steps run left to right and stop at the first that fails, each needing the one
        // before. On failure `ready` stays false, which the chat runs check.
        if (!ProsodyServer::available()
            || !server.setUp({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")}, kPassword)
            || !server.start()) {
            std::fprintf(stderr, "prosody not available: %s\n", qPrintable(server.errorString()));
            return false;
        }
        if (!fx.startSuite())
            return false;
        // The default configuration holds for the whole process and is picked up by sockets made
        // later, so prosody's certificate authority has to be added before a window exists. It is
        // appended to the authorities already there, not put in their place.
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(server.caPath()));
        QSslConfiguration::setDefaultConfiguration(conf);
        sender = std::make_unique<Slixmpp>();
        ready = sender->start(kBob + QStringLiteral("/burst"), server.port(), server.caPath());
        return ready;
    }

    // Clients go before what they talk to: the window before its fixture, the sender before
    // prosody. Also called after a start() that failed halfway, hence the test on fx.server;
    // resetting an empty pointer does nothing.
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
        // The running window serves as long as the stored size stays the same. registerRounds
        // keeps the sizes together, so the costly restart comes once a size and not once a run.
        if (window && windowStored == stored)
            return true;
        // The old window goes before the fixture it is logged in to is torn down.
        window.reset();
        if (fx.server)
            fx.tearDown();
        logins = 0;
        fx.password = SimpleObfuscator::hide(kPassword);
        if (!fx.setUp())
            return false;
        {
            // Filled before the window is made, so that the window finds the messages when it
            // starts. The enclosing block ends this store object before the window opens the same
            // file.
            ZPChatSqlite store(ZSETTINGS::getSettingsDirPath() + QLatin1String(ZPGuiTexts::chatDbFile),
                               QStringLiteral("201@tenant.example"),
                               fx.server->address());
            QList<ZPChatSqlite::TimedMessage> rows;
            // The range is evaluated once, so the generation rises by one for the whole
            // conversation and not for each message.
            for (const ChatMessage &m : conversation(stored, ++generation))
                rows << qMakePair(m, m.deliveredTime);
            if (store.insertChatMessages(rows) != rows.size())
                return false;
        }
        window = fx.loggedIn();
        if (!window || !fx.server->waitForRequest(QStringLiteral("GetCtiConfiguration"), 20000, ++logins))
            return false;
        // The fake CTI server's answer gives the window its chat address and prosody's port, which
        // is how its chat comes to connect to the local server.
        fx.server->send(FakeCtiServer::envelope(
            QStringLiteral("<CtiConfiguration>") + el(QStringLiteral("ChatID"), kAlice)
            + el(QStringLiteral("ChatPort"), QString::number(server.port())) + QStringLiteral("</CtiConfiguration>")));
        // Extension 202 carries bob's chat address here: this ties what the sender writes as bob
        // to the conversation looked up as kPeer.
        fx.server->send(FakeCtiServer::envelope(
            QStringLiteral("<ExtenList>") + extenUser(QStringLiteral("Mario"), QStringLiteral("201"), kAlice)
            + extenUser(QStringLiteral("Bruno"), kPeer, kBob) + QStringLiteral("</ExtenList>")));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        auto *panel = window->findChild<wdgChatPanel *>();
        auto *picture = window->findChild<wdgProfileImage *>();
        // Up means connected, with no history still loading and, for a store that is not empty, at
        // least `stored` messages in bob's conversation. With 0 stored there may be no
        // conversation yet, so none is asked for.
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
        // Drops what the previous run left: after a burst of 1,000 into 5,000 the conversation
        // holds 6,000 messages, and the next run has to begin from 5,000 again.
        panel->deleteChatSession(kPeer);
        // The retired conversation goes before the burst.
        QTest::qWait(300);
        if (!panel->addChatSession(kPeer, QStringLiteral("Bruno"), QString()))
            return nullptr;
        if (stored > 0) {
            panel->loadHistoryMessages(conversation(stored, ++generation), [panel](const QString &exten) {
                return panel->hasChatSession(exten);
            });
        }
        // Looked up after the session has been made again: a pointer from before the deletion
        // would refer to the retired conversation.
        wdgChat *chat = panel->chatWindow(kPeer);
        // The conversation is brought to the front whichever view is asked for, so that the
        // bubbles of the stored messages are finished before the burst. A hidden run goes behind
        // another tab only after that; otherwise its backlog would be counted in the catching up.
        tabs->setCurrentWidget(chatTab);
        panel->putOnTop(kPeer);
        if (!QTest::qWaitFor(
                [&] {
                    return !panel->isLoadingHistory() && !chat->hasPendingBubbles();
                },
                60000))
            return nullptr;
        // A widget gets the keyboard focus only in the active window, so this comes before either
        // branch.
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
            // The focus is taken away explicitly, since the previous run may have left it in the
            // conversation. Shown stops here; Hidden also brings the first tab to the front.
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
        // Lets events queued by the changes of tab and focus run out before anything is measured.
        QTest::qWait(200);
        return chat;
    }
};

// The benchmark functions reach the shared state through this pointer. It refers to a local of
// main, which sets it before the runs and clears it after them.
Bench *g_bench = nullptr;

// Used both to register a run and to look it up in the summary, so the two cannot drift apart.
// 5,000 stored, hidden, burst of 1,000 gives "BM_WindowBurst/5000/hidden/1000".
std::string viewName(int stored, View view, int burst)
{
    return "BM_WindowBurst/" + std::to_string(stored) + '/' + kViewNames[view] + '/' + std::to_string(burst);
}

std::string anchorName(int burst)
{
    return "BM_SlixmppBurst/" + std::to_string(burst);
}

// One timed burst into the window. The setup may take many seconds but does not show in the
// figure, as the time is set by hand from the two clock readings.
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
        // Counted from what the conversation holds now: 5,000 messages and a burst of 1,000 make
        // 6,000.
        const int target = chat->messageCount() + burst;
        GuiWatchdog watchdog;
        // Zero means not finished yet; the timer below writes the time once and leaves it alone
        // afterwards.
        double done = 0;
        // The conversation must have reached the target and the inbox, if the window has one, must
        // hold nothing more: the count alone could be reached while messages still wait there.
        const auto takenIn = [&] {
            auto *inbox = b.window->findChild<ZPGuiChatInbox *>(QString(), Qt::FindDirectChildrenOnly);
            return chat->messageCount() >= target && (!inbox || inbox->pending() == 0);
        };
        // Polls on its own timer rather than after the wait for "SENT", because the last message
        // may be in before that line has been read. The end is thus noted to about a millisecond
        // while the GUI thread is free, later if it is busy.
        QTimer finish;
        finish.setInterval(1);
        QObject::connect(&finish, &QTimer::timeout, [&] {
            if (done == 0 && takenIn())
                done = monotonicSeconds();
        });
        // CPU reading, watchdog and poll all start before the command goes out, so the first
        // messages fall inside the measurement.
        const qint64 cpuBefore = threadCpuNs();
        watchdog.start();
        finish.start();
        b.sender->send(kAlice, burst);
        QString sent;
        // The rest of the "SENT" line is the sender's time, subtracted below. Only after it has
        // come does the wait for the end begin, with its own limit of ten minutes.
        const bool ok = b.sender->line("SENT", &sent)
            && runUntil(
                            [&] {
                                return done != 0;
                            },
                            600000);
        // Stopped before the catching up of a hidden conversation, which has its own figure and
        // must not enter the pause or the CPU time.
        watchdog.stop();
        finish.stop();
        const qint64 cpu = threadCpuNs() - cpuBefore;
        if (!ok) {
            state.SkipWithError("messages lost");
            return;
        }
        // In seconds, as the library expects: sent at 120.10 and done at 120.85 gives 0.75,
        // reported as 750 ms.
        state.SetIterationTime(done - sent.toDouble());
        state.counters["gui_stall_ms"] = double(watchdog.longestMs());
        state.counters["gui_cpu_ms"] = cpu / 1e6;
        // A conversation out of view catches up once it is shown.
        if (view == Hidden) {
            QElapsedTimer catchUp;
            catchUp.start();
            b.window->findChild<wdgChatPanel *>()->putOnTop(kPeer);
            b.window->findChild<QTabWidget *>(QStringLiteral("tabContactsWidget"))
                ->setCurrentWidget(b.window->findChild<QWidget *>(QStringLiteral("chatTabWidget")));
            if (!QTest::qWaitFor(
                    [&] {
                        return !chat->hasPendingBubbles();
                    },
                    30000)) {
                state.SkipWithError("the hidden conversation did not catch up");
                return;
            }
            state.counters["catch_up_ms"] = catchUp.elapsed();
        }
    }
}

// The yardstick for windowBurst: the same sender, server and burst size, with a fresh slixmpp
// client in the window's place. The client must be ready before the burst is sent, and its startup
// stays out of the time set by hand.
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
        b.sender->send(kCarol, burst);
        QString sent;
        QString received;
        if (!b.sender->line("SENT", &sent) || !anchor.line("RECEIVED", &received, 600000)) {
            state.SkipWithError("messages lost");
            return;
        }
        // Takes the second of the fields separated by spaces: from "x 83.4" it reads 83.4. Both
        // times come from the peers, so this process's own delay in reading the lines does not
        // count.
        state.SetIterationTime(received.section(QLatin1Char(' '), 1, 1).toDouble() - sent.toDouble());
    }
}

const int kStoreRows[] = {0, 10000, 100000};

// The row depends on its number alone apart from the time added later, so the store and the SQLite
// anchor insert the same ids and texts.
ChatMessage storeRow(int i)
{
    ChatMessage m;
    m.id = QStringLiteral("row-%1").arg(i);
    m.exten = kPeer;
    m.text = QStringLiteral("Messaggio %1 di una lunga conversazione di lavoro").arg(i);
    m.direction = i % 2 ? ChatMessageDirection::Sent : ChatMessageDirection::Received;
    return m;
}

// Rows `from` up to but not including `from + count`, sharing one time: 10,000 and 50 give
// row-10000 to row-10049.
QList<ZPChatSqlite::TimedMessage> storeRows(int from, int count)
{
    QList<ZPChatSqlite::TimedMessage> rows;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = from; i < from + count; ++i)
        rows << qMakePair(storeRow(i), now);
    return rows;
}

// One batch a write-back into the window's store of `rows` rows.
void storeBatch(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    ZPChatSqlite store(dir.filePath(QStringLiteral("chat.db")), QStringLiteral("alice"), QStringLiteral("pbx"));
    // The filling is written back before the timing starts, or its tail would weigh on the first
    // batches.
    if (store.insertChatMessages(storeRows(0, rows)) != rows || !store.waitForWriteBack(60000)) {
        state.SkipWithError("the store did not take its rows");
        return;
    }
    // Numbering goes on after the rows already there, so no batch repeats an id.
    int next = rows;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<ZPChatSqlite::TimedMessage> batch = storeRows(next, ZPChatSqlite::writeBackBatch);
        next += batch.size();
        state.ResumeTiming();
        // The timed part is this call as its caller sees it; the loop does not wait for the
        // write-back. The wait after the loop is outside the timing.
        store.insertChatMessages(batch);
    }
    store.waitForWriteBack(60000);
}

// The anchor: the same rows through SQLite's C API, one transaction a batch.
void sqliteBatch(benchmark::State &state)
{
    const int rows = int(state.range(0));
    // Beside the store's working copies, on the same file system.
    const QString path = EncryptedSqliteDbHandler::workDirectory() + QStringLiteral("/bench-anchor.sqlite");
    // A file left by an interrupted run would make CREATE TABLE fail.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_stmt *insert = nullptr;
    // The first failing step ends the chain and leaves `insert` null; the cleanup at the end still
    // runs, as SQLite accepts a null statement there.
    const bool open = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db,
                        "CREATE TABLE chat_table ( id VARCHAR, exten VARCHAR, body VARCHAR, datetime VARCHAR, "
                        "direction INT, username VARCHAR, pbxaddress VARCHAR, archiveid VARCHAR);"
                        "CREATE INDEX chat_id_idx ON chat_table (id);"
                        "CREATE INDEX chat_exten_idx ON chat_table (exten);"
                        // As the store's working copy: no flush to the disk per commit.
                        "PRAGMA synchronous = OFF",
                        nullptr,
                        nullptr,
                        nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO chat_table (id, exten, body, datetime, direction, username, pbxaddress, "
                              "archiveid) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                              -1,
                              &insert,
                              nullptr)
            == SQLITE_OK;
    // The length is in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the
    // text at once: some values are temporaries, gone before the statement runs.
    const auto text = [&](int index, const QString &value) {
        sqlite3_bind_text16(insert, index, value.utf16(), int(value.size() * 2), SQLITE_TRANSIENT);
    };
    const auto batch = [&](const QList<ZPChatSqlite::TimedMessage> &messages) {
        bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto &entry : messages) {
            text(1, entry.first.id);
            text(2, entry.first.exten);
            text(3, entry.first.text);
            text(4, ZPChatSqlite::textFromTime(entry.second));
            sqlite3_bind_int(insert, 5, entry.first.direction);
            text(6, QStringLiteral("alice"));
            text(7, QStringLiteral("pbx"));
            text(8, entry.first.archiveId);
            // The step stands before `&& ok` so that it runs even after an earlier row has failed;
            // the other way round the rest would be skipped.
            ok = sqlite3_step(insert) == SQLITE_DONE && ok;
            // A statement has to be reset before it can be bound and run again.
            sqlite3_reset(insert);
        }
        // COMMIT also comes first here, so the transaction is closed even when a row failed; the
        // failure still shows in the result.
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    };
    if (!open || !batch(storeRows(0, rows))) {
        state.SkipWithError("sqlite did not take its rows");
    } else {
        int next = rows;
        for (auto _ : state) {
            state.PauseTiming();
            const QList<ZPChatSqlite::TimedMessage> messages = storeRows(next, ZPChatSqlite::writeBackBatch);
            next += messages.size();
            state.ResumeTiming();
            batch(messages);
        }
    }
    // The statement goes before the connection: sqlite3_close refuses to close one that still has
    // statements open.
    sqlite3_finalize(insert);
    sqlite3_close(db);
    QFile::remove(path);
}

// Rounds that alternate the views and the anchor, so a machine that slows
// down meanwhile weighs on every figure alike.
void registerRounds()
{
    // The size is the outermost loop because changing it restarts the window. This makes 3 sizes x
    // 3 rounds x 2 bursts x 4 runs (the anchor and three views) = 72 runs, with the anchor run
    // nine times for each burst.
    for (const int stored : kStored) {
        for (int round = 0; round < kRepetitions; ++round) {
            for (const int burst : kBursts) {
                // One iteration a run, as each needs its conversation set up anew. The manual time
                // is what SetIterationTime gives.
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

void registerStore()
{
    for (const int rows : kStoreRows) {
        // Arg adds the row count to the name, which storeSummary relies on. Sixty batches of 50
        // add 3,000 rows, so the run that starts empty does not stay so. Real time is used because
        // waiting for files takes no CPU time.
        benchmark::RegisterBenchmark("BM_StoreBatch", storeBatch)
            ->Arg(rows)
            ->Iterations(60)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SqliteBatch", sqliteBatch)
            ->Arg(rows)
            ->Iterations(60)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

void storeSummary(const BenchReport &r)
{
    r.heading("A batch of 50 messages into the chat store (one write-back each)");
    const double empty = r.seconds("BM_StoreBatch/0");
    for (const int rows : kStoreRows) {
        const std::string store = "BM_StoreBatch/" + std::to_string(rows);
        const std::string anchor = "BM_SqliteBatch/" + std::to_string(rows);
        // A run can be absent, for instance when a filter on the command line leaves it out; its
        // lines are then skipped.
        if (!r.has(store))
            continue;
        r.figure("into " + std::to_string(rows) + " rows", r.seconds(store) * 1000, "ms");
        r.figure("  anchor: SQLite's C API, the same inserts", r.seconds(anchor) * 1000, "ms");
        r.ratio("  / SQLite", r.seconds(store), r.seconds(anchor), BenchReport::AtMost, 1.5);
        // The empty store is the base of this ratio and is not compared with itself.
        if (rows > 0)
            r.ratio("  / into an empty store", r.seconds(store), empty, BenchReport::AtMost, 1.5);
    }
}

void summary(const BenchReport &r)
{
    storeSummary(r);
    r.heading("A chat burst into the window, through prosody on loopback");
    double worst = 0;
    double worstStall = 0;
    for (const int burst : kBursts) {
        const double anchor = r.seconds(anchorName(burst));
        r.figure("anchor: slixmpp receiving " + std::to_string(burst) + " messages", anchor * 1000, "ms");
        for (const int stored : kStored) {
            // Fetched before the views are gone through, as the base for the other two.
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
                    // Guards the division when there is no focused figure to compare with.
                    if (focused > 0)
                        worst = std::max(worst, seconds / focused);
                }
                r.ratio("  / slixmpp", seconds, anchor, BenchReport::AtMost, 1.5);
                // Both sides are in milliseconds: a pause of 40 gives 0.8 and meets the goal, one
                // of 60 gives 1.2 and does not.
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
    // Set before QApplication, which picks its platform when constructed. A platform chosen by the
    // caller is kept, so the run can also be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // An address that leads nowhere keeps the window off the desktop's session bus during the run.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it: widgets must not outlive
    // QApplication.
    Bench bench;
    g_bench = &bench;
    // The result is not needed here: the chat runs check `ready` and report an error each, while
    // the store runs need no prosody and go ahead.
    bench.start();
    registerStore();
    registerRounds();
    const int code = BenchReport::run(argc, argv, summary, 1);
    // Taken down while the application and g_bench are still there, not left to the destructors.
    bench.stop();
    g_bench = nullptr;
    return code;
}
