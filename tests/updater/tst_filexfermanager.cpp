#include "FileXferManager.h"
#include "TestCertificates.h"
#include "TestTools.h"
#include "TestUpdateServer.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace
{

DownloadableFileInfo recordOf(const QByteArray &data, const QString &name, const QUrl &url)
{
    DownloadableFileInfo info;
    info.valid = true;
    info.fileName = name;
    info.url = url.toString();
    info.size = data.size();
    info.md5 = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    info.sha1 = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    return info;
}

} // namespace

class TestFileXferManager : public QObject
{
    Q_OBJECT

private:
    TestUpdateServer m_server;
    QByteArray m_payload;

    XferConfig configFor(const DownloadableFileInfo &info, const QString &dir)
    {
        XferConfig config;
        config.fileInfo = info;
        config.destinationDir = dir;
        config.tempFileName = info.fileName + QStringLiteral(".tmp");
        config.hashCheckEnabled = true;
        return config;
    }

private slots:
    void initTestCase()
    {
        if (!TestCertificates::opensslAvailable())
            QSKIP("openssl is missing");
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        for (int i = 0; i < 20000; ++i)
            m_payload += QByteArray::number(i) + ' ';
    }

    // Downloaded, checked, made executable and put in place of an older file.
    void downloadReplacesOldFile()
    {
        QTemporaryDir dir;
        m_server.setReply("GET", QStringLiteral("/files/setup.sh"), TestUpdateServer::Reply::file(m_payload));
        QVERIFY(TestTools::writeFile(dir.filePath(QStringLiteral("setup.sh")), "old"));
        FileXferManager manager;
        QSignalSpy done(&manager, &FileXferManager::fileXferSucceed);
        QSignalSpy failed(&manager, &FileXferManager::fileXferFailed);
        QSignalSpy progress(&manager, &FileXferManager::bytesReceived);
        // Upper-case scheme and host: the entry is found again all the same.
        QUrl url = m_server.url(QStringLiteral("/files/setup.sh"));
        DownloadableFileInfo info = recordOf(m_payload, QStringLiteral("setup.sh"), url);
        info.url.replace(QLatin1String("https"), QLatin1String("HTTPS"));
        manager.transfer(configFor(info, dir.path()));
        QTRY_COMPARE_WITH_TIMEOUT(done.size() + failed.size(), 1, 15000);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).value<DownloadableFileInfo>().fileName, QStringLiteral("setup.sh"));
        QCOMPARE(TestTools::readFile(dir.filePath(QStringLiteral("setup.sh"))), m_payload);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("setup.sh.tmp"))));
        QCOMPARE(int(QFileInfo(dir.filePath(QStringLiteral("setup.sh"))).permissions() & 0x7077), 0x7055);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(m_payload.size()));
        QCOMPARE(manager.transfersUnderWay(), 0);
    }

    void failures_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong digest") << 0 << "impronte";
        QTest::newRow("upper-case digest") << 1 << "impronte";
        QTest::newRow("cut short") << 2 << "";
        QTest::newRow("stalled") << 3 << "";
        QTest::newRow("not found") << 4 << "";
        QTest::newRow("more than announced") << 5 << "annunciati";
        QTest::newRow("hostile name") << 6 << "non ammesso";
    }
    // Nothing reaches the final name or stays behind, and the failure says why.
    void failures()
    {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = QStringLiteral("/files/fault%1").arg(fault);
        TestUpdateServer::Reply reply = TestUpdateServer::Reply::file(m_payload);
        DownloadableFileInfo info = recordOf(m_payload, QStringLiteral("setup.sh"), m_server.url(path));
        switch (fault) {
        case 0:
            info.sha1 = QString(40, QLatin1Char('0'));
            break;
        case 1:
            info.md5 = info.md5.toUpper();
            break;
        case 2:
            reply.cutAfter = m_payload.size() / 2;
            break;
        case 3:
            reply.chunkSize = 1000;
            reply.chunkIntervalMs = 60000;
            break;
        case 4:
            reply = TestUpdateServer::Reply::notFound();
            break;
        case 5:
            info.size = 1000;
            break;
        case 6:
            info.fileName = QStringLiteral("../setup.sh");
            break;
        }
        m_server.setReply("GET", path, reply);
        FileXferManager manager;
        manager.setStallTimeout(1500);
        QSignalSpy done(&manager, &FileXferManager::fileXferSucceed);
        QSignalSpy failed(&manager, &FileXferManager::fileXferFailed);
        manager.transfer(configFor(info, dir.path()));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QCOMPARE(done.size(), 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("setup.sh"))));
        QVERIFY(!QFile::exists(QFileInfo(dir.path()).dir().filePath(QStringLiteral("setup.sh"))));
        QVERIFY2(manager.lastError().contains(reason), qPrintable(manager.lastError()));
        // Nor is a part or a mismatched whole left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Two downloads of one URL at once: each gets its own outcome.
    void sameUrlTwice()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        TestUpdateServer::Reply reply = TestUpdateServer::Reply::file(m_payload);
        reply.chunkSize = 20000;
        reply.chunkIntervalMs = 20;
        m_server.setReply("GET", QStringLiteral("/files/twice"), reply);
        const DownloadableFileInfo info =
            recordOf(m_payload, QStringLiteral("setup.sh"), m_server.url(QStringLiteral("/files/twice")));
        FileXferManager manager;
        QSignalSpy done(&manager, &FileXferManager::fileXferSucceed);
        manager.transfer(configFor(info, first.path()));
        manager.transfer(configFor(info, second.path()));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 15000);
        QCOMPARE(TestTools::readFile(first.filePath(QStringLiteral("setup.sh"))), m_payload);
        QCOMPARE(TestTools::readFile(second.filePath(QStringLiteral("setup.sh"))), m_payload);
    }

    void cancel()
    {
        QTemporaryDir dir;
        FileXferManager manager;
        manager.cancelTransfer(); // nothing under way: no effect
        TestUpdateServer::Reply reply = TestUpdateServer::Reply::file(m_payload);
        reply.chunkSize = 1000;
        reply.chunkIntervalMs = 200;
        m_server.setReply("GET", QStringLiteral("/files/slow"), reply);
        QSignalSpy failed(&manager, &FileXferManager::fileXferFailed);
        QSignalSpy progress(&manager, &FileXferManager::bytesReceived);
        manager.transfer(
            configFor(recordOf(m_payload, QStringLiteral("setup.sh"), m_server.url(QStringLiteral("/files/slow"))),
                      dir.path()));
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 15000);
        manager.cancelTransfer();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 15000);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("setup.sh"))));
    }

    void hashes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("installer\n");
    }
    void hashes()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        QVERIFY(TestTools::writeFile(path, data));
        DownloadableFileInfo info = recordOf(data, QStringLiteral("f"), QUrl());
        QVERIFY(FileXferManager::checkHashes(path, info));
        QVERIFY(!FileXferManager::checkHashes(dir.filePath(QStringLiteral("missing")), info));
        info.md5 = info.md5.toUpper();
        QVERIFY(!FileXferManager::checkHashes(path, info));
    }
};

QTEST_MAIN(TestFileXferManager)
#include "tst_filexfermanager.moc"
