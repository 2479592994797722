// The signals of many kinds of events, sent in one write and cut across
// writes: every receiver, in the host thread, in the library thread or
// called where the signal is emitted, sees them in the order of the
// messages. The fake CTI server runs in a thread of its own.
#include "LinkoraFixture.h"

class TestLinkoraSignalOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void mixedSignalsKeepTheOrderOfTheMessages_data();
    void mixedSignalsKeepTheOrderOfTheMessages();
    void receiverDropsTheSessionBeforeALaterRequest();
    void acknowledgementLeavesWhileTheLibraryIsStillBusy();

private:
    // Runs `fn` in the server's thread and waits for it.
    void atServer(const std::function<void()> &fn)
    {
        QMetaObject::invokeMethod(m_serverHome.get(), fn, Qt::BlockingQueuedConnection);
    }

    QThread m_serverThread;
    std::unique_ptr<QObject> m_serverHome;
    FakeCtiServer *m_server = nullptr;
    std::unique_ptr<LinkoraFixture> m_fixture;
};

namespace
{

QString el(const char *name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value);
}

QString callEvent(const char *name, const QString &uid)
{
    return FakeCtiServer::envelope(QStringLiteral("<%1>").arg(QLatin1String(name)) + el("Uid", uid)
                                   + el("SipAccount", QStringLiteral("201")) + el("Remote", QStringLiteral("0612"))
                                   + el("CalledNum", QStringLiteral("201"))
                                   + QStringLiteral("</%1>").arg(QLatin1String(name)));
}

QString extenStatus(const QString &exten)
{
    return FakeCtiServer::envelope(QStringLiteral("<ExtenStatus>") + el("Exten", exten)
                                   + el("CtiLogged", QStringLiteral("1")) + el("BlfStatus", QStringLiteral("1"))
                                   + QStringLiteral("</ExtenStatus>"));
}

QString channelStatus(const QString &channel)
{
    return FakeCtiServer::envelope(QStringLiteral("<ChannelStatus>") + el("Channel", channel)
                                   + QStringLiteral("</ChannelStatus>"));
}

// Events of the call tracking and of the session's own rows, interleaved;
// `expected` gets the signal and its key for each.
QString mixedEvents(int calls, QStringList &expected)
{
    QString text;
    for (int i = 0; i < calls; ++i) {
        const QString uid = QStringLiteral("u%1").arg(i);
        const QString exten = QStringLiteral("3%1").arg(i);
        const QString channel = QStringLiteral("SIP/%1").arg(i);
        text += callEvent("IncomingCall", uid) + extenStatus(exten) + callEvent("AnsweredCall", uid)
            + channelStatus(channel) + callEvent("FinishedCall", uid);
        expected << QStringLiteral("incoming ") + uid << QStringLiteral("exten ") + exten
                 << QStringLiteral("answered ") + uid << QStringLiteral("channel ") + channel
                 << QStringLiteral("finished ") + uid;
    }
    return text;
}

// Records the signals of the mixed events as "signal key", through
// connections of the given type to a receiver in `context`'s thread.
class OrderLog
{
public:
    void watch(Linkora *linkora, QObject *context, Qt::ConnectionType type)
    {
        on(linkora,
           qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
           context,
           type,
           "incoming",
           [](const IncomingCallEvent &e) {
               return e.uid;
           });
        on(linkora,
           qOverload<const AnsweredCallEvent &>(&Linkora::sigAnsweredCall),
           context,
           type,
           "answered",
           [](const AnsweredCallEvent &e) {
               return e.uid;
           });
        on(linkora,
           qOverload<const FinishedCallEvent &>(&Linkora::sigFinishedCall),
           context,
           type,
           "finished",
           [](const FinishedCallEvent &e) {
               return e.uid;
           });
        on(linkora, &Linkora::sigExtenStatusChanged, context, type, "exten", [](const BuddyStatus &s) {
            return s.exten;
        });
        on(linkora, &Linkora::sigChannelStatusReceived, context, type, "channel", [](const ChannelStatus &s) {
            return s.channel;
        });
    }
    QStringList entries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }

private:
    template<typename Event, typename Key>
    void on(Linkora *linkora,
            void (Linkora::*signal)(const Event &),
            QObject *context,
            Qt::ConnectionType type,
            const char *name,
            Key key)
    {
        QObject::connect(
            linkora,
            signal,
            context,
            [this, name, key](const Event &event) {
                add(QLatin1String(name) + QLatin1Char(' ') + key(event));
            },
            type);
    }
    void add(const QString &entry)
    {
        QMutexLocker lock(&m_mutex);
        m_entries << entry;
    }
    mutable QMutex m_mutex;
    QStringList m_entries;
};

} // namespace

void TestLinkoraSignalOrder::initTestCase()
{
    registerSessionTypes();
    if (!FakeCtiServer::trustTestCa())
        QFAIL(qPrintable(FakeCtiServer::certificateError()));
    m_serverThread.start();
}

void TestLinkoraSignalOrder::init()
{
    m_serverHome = std::make_unique<QObject>();
    m_serverHome->moveToThread(&m_serverThread);
    atServer([this] {
        m_server = new FakeCtiServer(m_serverHome.get());
        QVERIFY(m_server->start());
    });
    m_fixture = std::make_unique<LinkoraFixture>();
    QVERIFY(m_fixture->init());
    QVERIFY(m_fixture->connectTo(*m_server));
    QVERIFY(m_fixture->waitLogged());
}

void TestLinkoraSignalOrder::cleanup()
{
    m_fixture.reset();
    atServer([this] {
        delete m_server;
        m_server = nullptr;
    });
    m_serverHome.reset();
}

void TestLinkoraSignalOrder::cleanupTestCase()
{
    m_serverThread.quit();
    m_serverThread.wait();
}

void TestLinkoraSignalOrder::mixedSignalsKeepTheOrderOfTheMessages_data()
{
    QTest::addColumn<int>("piece"); // characters per server write, 0: all in one

    QTest::newRow("one write") << 0;
    QTest::newRow("split across writes") << 173;
}

void TestLinkoraSignalOrder::mixedSignalsKeepTheOrderOfTheMessages()
{
    QFETCH(int, piece);
    QStringList expected;
    const QString text = mixedEvents(40, expected);

    QObject hostReceiver;
    OrderLog inHost;
    inHost.watch(m_fixture->linkora.get(), &hostReceiver, Qt::AutoConnection);
    // A receiver of the library's own thread, and one called wherever the
    // signal is emitted.
    OrderLog inLibrary;
    inLibrary.watch(m_fixture->linkora.get(), m_fixture->linkora.get(), Qt::AutoConnection);
    OrderLog direct;
    direct.watch(m_fixture->linkora.get(), &hostReceiver, Qt::DirectConnection);

    atServer([&] {
        if (piece == 0) {
            m_server->send(text);
            return;
        }
        for (int at = 0; at < text.size(); at += piece) {
            m_server->send(text.mid(at, piece));
            QThread::usleep(200);
        }
    });
    QVERIFY(QTest::qWaitFor(
        [&] {
            return inHost.entries().size() >= expected.size();
        },
        10000));

    QCOMPARE(inHost.entries(), expected);
    QCOMPARE(inLibrary.entries(), expected);
    QCOMPARE(direct.entries(), expected);
}

// A receiver in the library thread ends the connection on an event; a probe
// later in the same read makes the library answer, after that signal: the
// answer finds no socket and is not sent.
void TestLinkoraSignalOrder::receiverDropsTheSessionBeforeALaterRequest()
{
    Linkora *linkora = m_fixture->linkora.get();
    connect(
        linkora,
        qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
        linkora,
        [linkora] {
            linkora->abortConnection();
        },
        Qt::DirectConnection);
    atServer([this] {
        m_server->clearRequests();
        m_server->send(callEvent("IncomingCall", QStringLiteral("drop"))
                       + FakeCtiServer::envelope(QStringLiteral("<Probe/>"))
                       + callEvent("IncomingCall", QStringLiteral("after")));
    });
    QVERIFY(QTest::qWaitFor(
        [this] {
            return !m_fixture->linkora->isSocketConnected();
        },
        10000));
    // The library thread still answers: it did not fall over.
    bool answered = false;
    m_fixture->inThread([&] {
        answered = true;
    });
    QVERIFY(answered);
    QVERIFY(m_fixture->mainLog().contains(QLatin1String(LinkoraSessionTexts::sendOnNullSocket)));
}

// The server sends more only once its events are acknowledged: the
// acknowledgement of a read reaches it even when the library thread is
// kept busy by what comes after that read.
void TestLinkoraSignalOrder::acknowledgementLeavesWhileTheLibraryIsStillBusy()
{
    Linkora *linkora = m_fixture->linkora.get();
    QSemaphore release;
    bool blocked = false;
    connect(
        linkora,
        qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
        linkora,
        [linkora, &release, &blocked] {
            if (blocked)
                return;
            blocked = true;
            QMetaObject::invokeMethod(
                linkora,
                [&release] {
                    release.tryAcquire(1, 5000);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    atServer([this] {
        m_server->clearRequests();
        m_server->send(callEvent("IncomingCall", QStringLiteral("busy")));
    });
    const bool acknowledged = QTest::qWaitFor(
        [this] {
            bool seen = false;
            atServer([&] {
                for (const FakeCtiServer::Request &request : m_server->requests())
                    seen = seen || request.tag == QLatin1String("MsgAck");
            });
            return seen;
        },
        3000);
    release.release();
    QVERIFY(blocked);
    QVERIFY(acknowledged);
}

QTEST_GUILESS_MAIN(TestLinkoraSignalOrder)
#include "tst_linkora_signal_order.moc"
