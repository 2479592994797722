// Under an OpenSSL policy that allows TLS 1.0 and 1.1, the update check and
// the downloads refuse a server that offers nothing newer: the handshake
// fails and no request reaches it.
#include "BaseUpdater.h"
#include "FileXferManager.h"
#include "OldTlsServer.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

// Both tests use the one server that initTestCase() starts, and url() points BaseUpdater and
// FileXferManager at it. Each test spies on the possible outcomes, waits for exactly one, requires
// it to be the failure, and then searches the server's output for the HTTP method that a request
// would have left there.
class TestUpdaterTlsFloor : public QObject
{
    Q_OBJECT

private:
    OldTlsServer m_server;

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.port()).arg(path));
    }

private slots:
    void initTestCase()
    {
        // OpenSSL reads this variable when it initialises, so it has to come from the environment
        // that starts the test. Only its presence is checked, not which file it names.
        QVERIFY2(qEnvironmentVariableIsSet("OPENSSL_CONF"), "the test runs under tests/support/openssl-permissive.cnf");
        if (!TestCertificates::opensslAvailable())
            QSKIP("openssl is not installed");
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // Without this a refusal would prove nothing, since the server itself might be unable to
        // speak the old protocol.
        QVERIFY(m_server.acceptsTls11());
    }

    void checkRefusesTls11()
    {
        BaseUpdater updater(QStringLiteral("ZCTI4"));
        updater.setServerUrl(url(QStringLiteral("/updates")));
        updater.setAppVersion(QStringLiteral("4.5.23"));
        // The spies exist before the check starts, so an outcome emitted at once is counted too.
        QSignalSpy failed(&updater, &BaseUpdater::versionCheckFailed);
        QSignalSpy found(&updater, &BaseUpdater::newVersionFound);
        QSignalSpy nothing(&updater, &BaseUpdater::noNewVersionFound);
        updater.checkForNewVersion(10000);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size() + found.size() + nothing.size(), 1, 15000);
        QCOMPARE(failed.size(), 1);
        // Keeps the event loop running a little longer, so that a request arriving after the
        // failure signal would still show in the output.
        QTest::qWait(200);
        QVERIFY2(!m_server.output().contains("POST"), m_server.output().constData());
    }

    void downloadRefusesTls11()
    {
        QTemporaryDir dir;
        FileXferManager manager;
        DownloadableFileInfo info;
        info.valid = true;
        info.fileName = QStringLiteral("setup.sh");
        info.url = url(QStringLiteral("/files/setup.sh")).toString();
        info.size = 10;
        XferConfig config;
        config.fileInfo = info;
        config.destinationDir = dir.path();
        config.tempFileName = info.fileName + QStringLiteral(".tmp");
        QSignalSpy done(&manager, &FileXferManager::fileXferSucceed);
        QSignalSpy failed(&manager, &FileXferManager::fileXferFailed);
        manager.transfer(config);
        QTRY_COMPARE_WITH_TIMEOUT(done.size() + failed.size(), 1, 15000);
        QCOMPARE(failed.size(), 1);
        QTest::qWait(200);
        QVERIFY2(!m_server.output().contains("GET"), m_server.output().constData());
    }
};

QTEST_MAIN(TestUpdaterTlsFloor)
#include "tst_updater_tls_floor.moc"
