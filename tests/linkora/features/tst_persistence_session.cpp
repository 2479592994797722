// The session and its local store: opened after a login outside the logger
// and mobile modes, its history emitted at once, closed at disconnection
// and shutdown, in the library thread.
#include "LinkoraFixture.h"
#include "PersistenceSqlite.h"
#include "PersistenceTestSupport.h"

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace PersistenceTest;

// Runs whole sessions against a fake server and judges the local store by three traces: the
// history signal, the working copies in the handler's folder and the stored cdr.db. One test seeds
// a file, logs in and follows the store until the session has closed it; the other logs in under
// three modes and expects none of the traces.
class TestPersistenceSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginOpensStoreAndEmitsHistory();
    void noStoreInLoggerAndMobileModes_data();
    void noStoreInLoggerAndMobileModes();

private:
    // The pattern matches copies of a cdr.db from whatever folder, so a store left open by another
    // test would be counted too.
    static QStringList workCopies()
    {
        return QDir(EncryptedSqliteDbHandler::workDirectory())
            .entryList({QStringLiteral("cdr.db-*.sqlite")}, QDir::Files);
    }
};

void TestPersistenceSession::initTestCase()
{
    QVERIFY(TestTools::useOwnTestPaths());
    registerSessionTypes();
    if (!FakeCtiServer::trustTestCa())
        QFAIL(qPrintable(QStringLiteral("test certificates: ") + FakeCtiServer::certificateError()));
}

void TestPersistenceSession::loginOpensStoreAndEmitsHistory()
{
    LinkoraFixture f;
    const QString db = f.dir.filePath(QStringLiteral("cdr.db"));
    {
        Cdr seed = records(9, 11, QStringLiteral("201"));
        // Called by 0612345678, extension 201 gets uid 12 as an incoming call, the one whose inOut
        // is checked below. The seeding store must leave its scope before the login, as its close
        // writes the file.
        seed << record(QStringLiteral("12"), QStringLiteral("0612345678"), QStringLiteral("201"));
        PersistenceSqlite store(db, QStringLiteral("201"));
        QVERIFY(store.saveCdr(seed));
    }
    QSignalSpy history(f.linkora.get(), &Linkora::sigCdrChanged);

    FakeCtiServer server;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    QTRY_COMPARE(history.size(), 1);
    const Cdr cdr = history.first().first().value<Cdr>();
    QCOMPARE(uidsOf(cdr), uidRange(9, 12));
    QCOMPARE(cdr.last().inOut, QStringLiteral("in"));
    QCOMPARE(workCopies().size(), 1);

    f.linkora->disconnectFromServer(QStringLiteral("test"));
    QVERIFY(f.waitDisconnected());
    // The store is closed in the library thread, so its copy can outlive the disconnection for a
    // moment; the file is reopened only once the copy is gone.
    QVERIFY(QTest::qWaitFor(
        [] {
            return workCopies().isEmpty();
        },
        5000));
    PersistenceSqlite reopened(db, QStringLiteral("201"));
    QCOMPARE(uidsOf(reopened.getCdr()), uidRange(9, 12));
}

void TestPersistenceSession::noStoreInLoggerAndMobileModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("logger") << int(LINKORA::APP_MODE_ZLOGGER);
    QTest::newRow("mobile") << int(LINKORA::APP_MODE_ZCTI_MOBILE);
    QTest::newRow("mobile phone") << int(LINKORA::APP_MODE_ZCTI_MOBILE_PHONE);
}

void TestPersistenceSession::noStoreInLoggerAndMobileModes()
{
    QFETCH(int, mode);
    LinkoraFixture f;
    QSignalSpy history(f.linkora.get(), &Linkora::sigCdrChanged);
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(f.init());
    QVERIFY(f.connectTo(server, QStringLiteral("secret"), LINKORA::AppMode(mode)));
    QVERIFY(f.waitLogged());
    // Anything queued with the login has arrived by the time a blocking call returns.
    f.inThread([] {});
    // Delivers signals queued for this thread; without it a waiting history signal would go
    // uncounted.
    QCoreApplication::processEvents();
    QCOMPARE(history.size(), 0);
    QVERIFY(workCopies().isEmpty());
    QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("cdr.db"))));
}

QTEST_GUILESS_MAIN(TestPersistenceSession)
#include "tst_persistence_session.moc"
