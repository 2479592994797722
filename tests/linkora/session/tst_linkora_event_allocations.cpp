// Heap allocations of the library thread per call event, taken through the
// whole inbound road (framing, dispatch, call tracking, log lines, queued
// signals, acknowledgements). An allocation costs more than anything else
// the road does per event, and a change that brings back one per event
// would not show in a rate on a shared machine; the count is exact.
#include "LinkoraFixture.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZCTI_COUNT_ALLOCATIONS 0
#else
#define ZCTI_COUNT_ALLOCATIONS 1
#endif

#if ZCTI_COUNT_ALLOCATIONS
// Every allocation of this process goes through these: Qt's containers and
// operator new call malloc. Each thread counts its own.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
}

namespace
{
thread_local long t_allocations = 0;
}

extern "C" void *malloc(size_t size)
{
    ++t_allocations;
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    ++t_allocations;
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *pointer, size_t size)
{
    ++t_allocations;
    return __libc_realloc(pointer, size);
}
#endif

class TestLinkoraEventAllocations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void callEventsStayWithinTheirAllocations_data();
    void callEventsStayWithinTheirAllocations();
};

namespace
{

QString element(const char *name, const QString &value)
{
    return QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>') + value + QLatin1String("</") + QLatin1String(name)
        + QLatin1Char('>');
}

// One call's life as the server tells it: it rings, is answered and ends.
QString callLife(int n)
{
    const QString uid = QStringLiteral("1710064800.%1").arg(n);
    const QString common = element("Uid", uid) + element("SipAccount", QStringLiteral("201"))
        + element("LocalChannel", QStringLiteral("SIP/201-0000%1").arg(n));
    const QString remote = element("Remote", QStringLiteral("0612345678"))
        + element("RemoteChannel", QStringLiteral("SIP/trunk-0000%1").arg(n));
    return FakeCtiServer::envelope(QStringLiteral("<IncomingCall>") + common + remote
                                   + element("RemoteName", QStringLiteral("Rossi"))
                                   + element("CalledNum", QStringLiteral("201")) + QStringLiteral("</IncomingCall>"))
        + FakeCtiServer::envelope(QStringLiteral("<AnsweredCall>") + common + remote
                                  + element("LocalAnswer", QStringLiteral("1")) + QStringLiteral("</AnsweredCall>"))
        + FakeCtiServer::envelope(QStringLiteral("<FinishedCall>") + common + QStringLiteral("</FinishedCall>"));
}

} // namespace

void TestLinkoraEventAllocations::initTestCase()
{
    registerSessionTypes();
    if (!FakeCtiServer::trustTestCa())
        QFAIL(qPrintable(FakeCtiServer::certificateError()));
}

void TestLinkoraEventAllocations::callEventsStayWithinTheirAllocations_data()
{
    QTest::addColumn<bool>("injected"); // through injectMessage, else from the server
    QTest::addColumn<double>("bound"); // allocations per event

    QTest::newRow("injected") << true << 19.0;
    QTest::newRow("from the server") << false << 19.3;
}

void TestLinkoraEventAllocations::callEventsStayWithinTheirAllocations()
{
#if !ZCTI_COUNT_ALLOCATIONS
    QSKIP("the sanitizer owns malloc in this build");
#else
    QFETCH(bool, injected);
    QFETCH(double, bound);
    FakeCtiServer server;
    LinkoraFixture fixture;
    QVERIFY(fixture.loginTo(server));
    Linkora *linkora = fixture.linkora.get();
    int signals_ = 0;
    QObject host;
    const auto count = [&signals_] {
        ++signals_;
    };
    connect(linkora, qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall), &host, count);
    connect(linkora, qOverload<const AnsweredCallEvent &>(&Linkora::sigAnsweredCall), &host, count);
    connect(linkora, qOverload<const FinishedCallEvent &>(&Linkora::sigFinishedCall), &host, count);

    const auto libraryAllocations = [&fixture] {
        long allocations = 0;
        fixture.inThread([&allocations] {
            allocations = t_allocations;
        });
        return allocations;
    };
    // A first round fills the caches and buffers that later ones reuse.
    const auto round = [&](int calls, int first) {
        QString text;
        for (int n = first; n < first + calls; ++n)
            text += callLife(n);
        const int expected = signals_ + 3 * calls;
        if (injected)
            linkora->injectMessage(text);
        else
            server.send(text);
        return QTest::qWaitFor(
            [&] {
                return signals_ >= expected;
            },
            10000);
    };
    QVERIFY(round(20, 0));
    const int calls = 200;
    const long before = libraryAllocations();
    QVERIFY(round(calls, 1000));
    const double perEvent = double(libraryAllocations() - before) / double(3 * calls);
    qInfo("library-thread allocations per event: %.2f", perEvent);
    QVERIFY2(perEvent <= bound, qPrintable(QStringLiteral("%1 per event").arg(perEvent)));
#endif
}

QTEST_GUILESS_MAIN(TestLinkoraEventAllocations)
#include "tst_linkora_event_allocations.moc"
