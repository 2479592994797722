// 100,000 stored messages of 100 peers, read from the store and loaded into the
// shown chat panel, while a watchdog timer in the GUI thread measures the
// longest time between two of its ticks: the wall-clock gap, and the GUI
// thread's own processor time in it (what the load itself held the thread
// for, whatever else the machine runs). Each message also gets the program's
// four detail lines in a real log file on the way, as the window writes them.
#include "ChatLoadFixture.h"
#include "TestTools.h"
#include "Tracewell.h"
#include "wdgChat.h"
#include "wdgChatPanel.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFutureWatcher>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>

#include <ctime>
#include <memory>

using namespace ChatStoreTest;

namespace
{

constexpr int kMessages = 100000;
constexpr int kPeers = 100;
constexpr qint64 kStallLimitMs = 50;

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Watchdog {
    QTimer timer;
    QElapsedTimer wall;
    qint64 lastCpu = 0;
    qint64 maxWallMs = 0;
    qint64 maxCpuMs = 0;

    Watchdog()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 cpu = threadCpuNs();
            maxWallMs = qMax(maxWallMs, wall.restart());
            maxCpuMs = qMax(maxCpuMs, (cpu - lastCpu) / 1000000);
            lastCpu = cpu;
        });
    }
    void start()
    {
        wall.start();
        lastCpu = threadCpuNs();
        timer.start();
    }
};

} // namespace

class TestChatLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsWithoutStall();

private:
    QTemporaryDir m_dir;
};

void TestChatLoad::initTestCase()
{
    QVERIFY(TestTools::useOwnTestPaths());
    QVERIFY(m_dir.isValid());
}

void TestChatLoad::loadsWithoutStall()
{
    const QString db = m_dir.filePath(QStringLiteral("chat.db"));
    QVERIFY(writeManyMessages(db,
                              m_dir.filePath(QStringLiteral("plain")),
                              kMessages,
                              kPeers,
                              QStringLiteral("alice"),
                              QStringLiteral("pbx")));
    ZPChatSqlite store(db, QStringLiteral("alice"), QStringLiteral("pbx"));
    QVERIFY(store.isOpen());

    wdgChatPanel panel;
    panel.resize(712, 374);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy loaded(&panel, &wdgChatPanel::sigHistoryLoaded);

    Tracewell *tracewell = Tracewell::instance(QStringLiteral("tst_chatload"));
    std::unique_ptr<Logger> log(tracewell->createFileLogger(QStringLiteral("ZPHONE"),
                                                            m_dir.filePath(QStringLiteral("zphone.log")),
                                                            WriterConfig(),
                                                            Tracewell::FAIL_ON_ERROR));
    QVERIFY(log);
    log->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
    int logged = 0;
    const auto detailLines = [&](const ChatMessage &m) {
        ++logged;
        for (const char *field : {" Exten: ", " Body: ", " Direction: ", " DateTime: "}) {
            *log << TRWL::PRIO_DETAIL << "void ZPGui::getChatHistoryDB()"
                 << QStringLiteral("Chat id: ") + m.id + QLatin1String(field) + m.text << TRWL::endl;
        }
    };

    Watchdog watchdog;
    watchdog.start();
    QElapsedTimer total;
    total.start();
    QFutureWatcher<bool> reading;
    connect(&reading, &QFutureWatcher<bool>::finished, &panel, [&] {
        QVERIFY(store.finishBackgroundRead());
        panel.loadHistoryMessages(
            store.getChatMessageList(),
            [&](const QString &exten) {
                const bool made = panel.addChatSession(exten, QStringLiteral("Peer ") + exten, QString());
                // The first one is on show, as a user would have it.
                if (made && exten == QLatin1String("200"))
                    panel.putOnTop(exten);
                return made;
            },
            detailLines);
    });
    reading.setFuture(store.readDBChatInBackground());
    // A message that arrives during the read is kept and stored after it.
    ChatMessage live = message(QStringLiteral("live-1"), QStringLiteral("200"), QStringLiteral("live"), 0);
    QVERIFY(store.insertChatMessage(live, QDateTime::currentDateTime()));

    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 280000);
    const qint64 loadMs = total.elapsed();
    // The bubbles of the shown conversation are built after the last slice.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.chatWindow(QStringLiteral("200"))->hasPendingBubbles(), 30000);
    watchdog.timer.stop();
    qInfo("load of %d messages: %lld ms; longest gap %lld ms wall clock, %lld ms of GUI-thread time",
          kMessages,
          loadMs,
          watchdog.maxWallMs,
          watchdog.maxCpuMs);

    QCOMPARE(loaded.first().at(0).toInt(), kMessages);
    QCOMPARE(logged, kMessages);
    int total_ = 0;
    for (int p = 0; p < kPeers; ++p) {
        wdgChat *chat = panel.chatWindow(QString::number(200 + p));
        QVERIFY(chat);
        total_ += chat->messageCount();
    }
    QCOMPARE(total_, kMessages);
    QVERIFY(panel.chatWindow(QStringLiteral("200"))->bubbles().size() <= wdgChat::shownBubbles);
    QVERIFY2(watchdog.maxCpuMs < kStallLimitMs, qPrintable(QString::number(watchdog.maxCpuMs)));
    // Wall-clock gaps include whatever else this shared machine runs: reported above, not judged.

    QVERIFY(store.readDBChat());
    QCOMPARE(store.getChatMessageList().size(), kMessages + 1);
    QCOMPARE(store.getChatMessageList().last().id, live.id);

    // A reconnection: the panel is emptied and the whole history loaded again.
    Watchdog again;
    again.start();
    total.restart();
    panel.deleteAllChatSession();
    reading.setFuture(store.readDBChatInBackground());
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 280000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.chatWindow(QStringLiteral("200"))->hasPendingBubbles(), 30000);
    // The emptied panel's windows are gone by now too.
    QTRY_COMPARE_WITH_TIMEOUT(panel.findChildren<wdgChat *>().size(), kPeers, 30000);
    again.timer.stop();
    qInfo("reload after emptying the panel: %lld ms; longest gap %lld ms wall clock, %lld ms of GUI-thread time",
          total.elapsed(),
          again.maxWallMs,
          again.maxCpuMs);
    QCOMPARE(loaded.last().at(0).toInt(), kMessages + 1);
    QVERIFY2(again.maxCpuMs < kStallLimitMs, qPrintable(QString::number(again.maxCpuMs)));
}

QTEST_MAIN(TestChatLoad)
#include "tst_chatload.moc"
