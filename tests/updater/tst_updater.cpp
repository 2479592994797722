#include "BaseUpdaterUtils.h"
#include "TestCertificates.h"
#include "TestSigner.h"
#include "TestTools.h"
#include "TestUpdateServer.h"
#include "Tracewell.h"
#include "UpdaterDlg.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <unistd.h>

namespace
{

const QString requestPath = QStringLiteral("/updates/RestController.php");

QString hex(const QByteArray &data, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, algorithm).toHex());
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

private:
    TestUpdateServer m_server;
    TestSigner m_signer;
    TestSigner m_stranger;
    QTemporaryDir m_dir;
    QString m_keyring;
    int m_round = 0;

    // What the server offers next: the record, the file and its signature.
    struct Offer {
        QString fileName = QStringLiteral("zcti4-setup.zip");
        QByteArray data;
        bool zipped = true;
        QString exe = QStringLiteral("setup.sh");
        QString version = QStringLiteral("4.6.0");
        QString url; // empty: the file's path on the test server
        QString md5; // empty: the file's own digests
        QString sha1;
        enum Signature { Signed, Unsigned, ByStranger, OfOtherData } signature = Signed;
    };

    // A script that records its start in a file of its own.
    QByteArray installerScript(const QString &marker)
    {
        return "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + marker.toUtf8() + ".tmp' && mv '" + marker.toUtf8()
            + ".tmp' '" + marker.toUtf8() + "'\n";
    }

    QByteArray zipOf(const QMap<QString, QByteArray> &files)
    {
        QTemporaryDir dir;
        QStringList args{QStringLiteral("-q"), QStringLiteral("-j"), dir.filePath(QStringLiteral("out.zip"))};
        for (auto it = files.begin(); it != files.end(); ++it) {
            TestTools::writeFile(dir.filePath(it.key()), it.value());
            args << dir.filePath(it.key());
        }
        const TestTools::Result result = TestTools::run(QStringLiteral("zip"), args);
        if (!result.ok())
            qWarning() << result.describe();
        return TestTools::readFile(dir.filePath(QStringLiteral("out.zip")));
    }

    void publish(const Offer &offer)
    {
        const QString path = QStringLiteral("/files/%1/%2").arg(++m_round).arg(offer.fileName);
        const QString url = offer.url.isEmpty() ? m_server.url(path).toString() : offer.url;
        m_server.setReply("GET", path, TestUpdateServer::Reply::file(offer.data));
        QByteArray signature;
        if (offer.signature == Offer::Signed)
            signature = m_signer.signature(offer.data);
        else if (offer.signature == Offer::ByStranger)
            signature = m_stranger.signature(offer.data);
        else if (offer.signature == Offer::OfOtherData)
            signature = m_signer.signature(offer.data + "x");
        if (!signature.isEmpty())
            m_server.setReply("GET", path + QStringLiteral(".sig"), TestUpdateServer::Reply::file(signature));
        m_server.setReply(
            "POST",
            requestPath,
            TestUpdateServer::Reply::xml(TestUpdateServer::fileInfoReply(
                {{QStringLiteral("FileName"), offer.fileName},
                 {QStringLiteral("FileSize"), QString::number(offer.data.size())},
                 {QStringLiteral("FileIsZipped"), offer.zipped ? QStringLiteral("true") : QStringLiteral("false")},
                 {QStringLiteral("URL"), url.toHtmlEscaped()},
                 {QStringLiteral("MD5"), offer.md5.isEmpty() ? hex(offer.data, QCryptographicHash::Md5) : offer.md5},
                 {QStringLiteral("SHA1"),
                  offer.sha1.isEmpty() ? hex(offer.data, QCryptographicHash::Sha1) : offer.sha1},
                 {QStringLiteral("AppVersion"), offer.version},
                 {QStringLiteral("AppExecutable"), offer.exe}})));
    }

    // Offers a plain installer script that records its start; the record's path.
    QString publishScript(const QString &markerName)
    {
        const QString marker = m_dir.filePath(markerName);
        Offer offer;
        offer.fileName = offer.exe = QStringLiteral("setup.sh");
        offer.zipped = false;
        offer.data = installerScript(marker);
        publish(offer);
        return marker;
    }

    std::unique_ptr<UpdaterDlg> makeUpdater(const QString &downloadDir,
                                            const QString &version = QStringLiteral("4.5.23"))
    {
        auto updater = std::make_unique<UpdaterDlg>(QStringLiteral("ZCTI4"),
                                                    MUFW::ProductBranch::Production,
                                                    QStringLiteral("Zeltrona CTI 4"),
                                                    version,
                                                    m_server.url(QStringLiteral("/updates")),
                                                    downloadDir,
                                                    QStringLiteral("ZCTI4"),
                                                    m_dir.path(),
                                                    WriterConfig());
        updater->setSignerKeyring(m_keyring);
        updater->setStallTimeout(2000);
        return updater;
    }

    // Runs a check to its end; the signal that ended it.
    QString check(UpdaterDlg &updater)
    {
        QSignalSpy available(&updater, &CheckUpdateDlg::newVersionAvailable);
        QSignalSpy nothing(&updater, &CheckUpdateDlg::noNewVersionAvailable);
        updater.checkUpdates();
        if (!QTest::qWaitFor(
                [&] {
                    return available.size() + nothing.size() > 0;
                },
                15000))
            return QStringLiteral("none");
        return available.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("available");
    }

private slots:
    void initTestCase()
    {
        if (!TestCertificates::opensslAvailable())
            QSKIP("openssl is missing");
        if (!TestSigner::available())
            QSKIP("gpg or gpgv is missing");
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY2(m_signer.generate(QStringLiteral("signer")), qPrintable(m_signer.errorString()));
        QVERIFY2(m_stranger.generate(QStringLiteral("stranger")), qPrintable(m_stranger.errorString()));
        m_keyring = m_dir.filePath(QStringLiteral("signers.gpg"));
        QVERIFY2(m_signer.exportKeyring(m_keyring), qPrintable(m_signer.errorString()));
    }

    void requestAddress_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("request");
        QTest::newRow("https, no port") << "https://up.example"
                                        << "https://up.example:443/suf/RestController.php?action=getFileInfo";
        QTest::newRow("HTTP, no port") << "HTTP://up.example/"
                                       << "http://up.example:80/RestController.php?action=getFileInfo";
        QTest::newRow("other scheme") << "ftp://up.example"
                                      << "ftp://up.example/suf/RestController.php?action=getFileInfo";
        QTest::newRow("path") << "https://up.example:8443/updates"
                              << "https://up.example:8443/updates/RestController.php?action=getFileInfo";
    }
    void requestAddress()
    {
        QFETCH(QString, server);
        QFETCH(QString, request);
        BaseUpdater updater(QStringLiteral("K"));
        updater.setServerUrl(QUrl(server));
        QCOMPARE(updater.requestUrl().toString(), request);
    }

    // The request on the wire, and the first stage: the installer file is new.
    void checkRequest()
    {
        QTemporaryDir downloads;
        Offer offer;
        offer.data = "anything";
        publish(offer);
        auto updater = makeUpdater(downloads.path());
        updater->setHiddenCheck(true);
        const int before = m_server.requests().size();
        QCOMPARE(check(*updater), QStringLiteral("available"));
        QVERIFY(!updater->progressDialog()->isVisible());
        QCOMPARE(m_server.requests().size(), before + 1);
        const TestUpdateServer::Request request = m_server.requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, requestPath);
        QCOMPARE(request.query, QStringLiteral("action=getFileInfo"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.body,
                 QByteArray("<MVUPFW><API>1.1</API><Request><GetFileInfo><AppUniqueId>ZCTI4</AppUniqueId>"
                            "<FileInfoType>1</FileInfoType><Platform>1</Platform><ProductBranch>1</ProductBranch>"
                            "<AppVersion>4.5.23</AppVersion></GetFileInfo></Request></MVUPFW>"));
        QVERIFY(updater->isInstallerUpdate());
        QVERIFY(updater->isUpdateAvailable());
    }

    void portableKey_data()
    {
        QTest::addColumn<bool>("inHome");
        QTest::newRow("copy inside home") << true;
        QTest::newRow("copy elsewhere") << false;
    }
    // A copy of the program the user installed inside the home folder asks
    // with the portable key.
    void portableKey()
    {
        QFETCH(bool, inHome);
        QTemporaryDir downloads;
        Offer offer;
        offer.data = "anything";
        publish(offer);
        const QByteArray home = qgetenv("HOME");
        const QString fakeHome = inHome ? QFileInfo(QCoreApplication::applicationFilePath()).path() : m_dir.path();
        qputenv("HOME", QFile::encodeName(fakeHome));
        auto updater = makeUpdater(downloads.path());
        qputenv("HOME", home);
        const QString key = inHome ? QStringLiteral("ZCTI4-PORTABLE") : QStringLiteral("ZCTI4");
        QCOMPARE(updater->productUidValue(), key);
        QCOMPARE(check(*updater), QStringLiteral("available"));
        QVERIFY(m_server.requests().last().body.contains("<AppUniqueId>" + key.toUtf8() + "</AppUniqueId>"));
    }

    void checkFailures_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown message") << 0 << "non riconosciuta";
        QTest::newRow("not xml") << 1 << "non riconosciuta";
        QTest::newRow("no URL") << 2 << "incompleta";
        QTest::newRow("stall") << 3 << "non raggiungibile";
        QTest::newRow("server error") << 4 << "non raggiungibile";
        QTest::newRow("hostile name") << 5 << "Nome di file non ammesso";
        QTest::newRow("hostile program") << 6 << "Nome del programma non ammesso";
        QTest::newRow("plain http download") << 7 << "Indirizzo di scaricamento non ammesso";
        QTest::newRow("foreign host") << 8 << "Indirizzo di scaricamento non ammesso";
    }
    // A failed check reads as nothing new; a visible check shows why.
    void checkFailures()
    {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        QTemporaryDir downloads;
        Offer offer;
        offer.data = "anything";
        if (fault == 5)
            offer.fileName = QStringLiteral("../../evil.sh");
        if (fault == 6)
            offer.exe = QStringLiteral("/bin/sh");
        if (fault == 7)
            offer.url = m_server.url(QStringLiteral("/x.zip"))
                            .toString()
                            .replace(QLatin1String("https"), QLatin1String("http"));
        if (fault == 8)
            offer.url = QStringLiteral("https://localhost:%1/x.zip").arg(m_server.port());
        publish(offer);
        TestUpdateServer::Reply reply;
        if (fault == 0)
            m_server.setReply("POST",
                              requestPath,
                              TestUpdateServer::Reply::xml("<MVUPFW><API>1.1</API><Pong/></MVUPFW>"));
        if (fault == 1)
            m_server.setReply("POST", requestPath, TestUpdateServer::Reply::xml("hello"));
        if (fault == 2)
            m_server.setReply("POST",
                              requestPath,
                              TestUpdateServer::Reply::xml(TestUpdateServer::fileInfoReply(
                                  {{QStringLiteral("FileName"), QStringLiteral("a.zip")}})));
        if (fault == 3) {
            reply.stall = true;
            m_server.setReply("POST", requestPath, reply);
        }
        if (fault == 4) {
            reply.status = 500;
            m_server.setReply("POST", requestPath, reply);
        }
        auto updater = makeUpdater(downloads.path());
        updater->setHiddenCheck(false);
        updater->setModalDialog(false);
        QSignalSpy failed(updater.get(), &BaseUpdater::versionCheckFailed);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(check(*updater), QStringLiteral("nothing"));
        QCOMPARE(failed.size(), 1);
        if (fault == 3)
            QVERIFY(clock.elapsed() >= 4500); // the default time-out
        QVERIFY2(updater->failureReason().contains(reason), qPrintable(updater->failureReason()));
        QVERIFY(updater->progressDialog()->isVisible());
        QCOMPARE(updater->progressDialog()->labelText(), updater->failureReason());
        QVERIFY(!updater->isUpdateAvailable());
        QVERIFY(QDir(downloads.path()).isEmpty());
    }

    // A reply arriving in pieces is read once whole; two messages in one
    // reply are taken in order.
    void replyInPieces()
    {
        QTemporaryDir downloads;
        Offer offer;
        offer.data = "anything";
        publish(offer);
        const QByteArray record =
            TestUpdateServer::fileInfoReply({{QStringLiteral("FileName"), QStringLiteral("a.zip")},
                                             {QStringLiteral("URL"), m_server.url(QStringLiteral("/a.zip")).toString()},
                                             {QStringLiteral("AppVersion"), QStringLiteral("9")}});
        for (const bool withUnknown : {false, true}) {
            TestUpdateServer::Reply reply =
                TestUpdateServer::Reply::xml((withUnknown ? "<MVUPFW><Pong/></MVUPFW>" : "") + record);
            reply.chunkSize = 25;
            reply.chunkIntervalMs = withUnknown ? 0 : 30;
            m_server.setReply("POST", requestPath, reply);
            auto updater = makeUpdater(downloads.path());
            QSignalSpy failed(updater.get(), &BaseUpdater::versionCheckFailed);
            QSignalSpy found(updater.get(), &BaseUpdater::newVersionFound);
            updater->checkUpdates();
            QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 15000);
            QCOMPARE(failed.size(), withUnknown ? 1 : 0);
            QCOMPARE(updater->currentFileInfo().appVersion, QStringLiteral("9"));
        }
    }

    void twoStages_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<int>("installer"); // 0 missing, 1 current, 2 changed
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("installerUpdate");
        QTest::newRow("missing, newer") << "4.9"
                                        << "4.10" << 0 << "available" << true;
        QTest::newRow("missing, same") << "4.6.0"
                                       << "4.6.0" << 0 << "nothing" << true;
        QTest::newRow("current, newer") << "4.2"
                                        << "4.2.1" << 1 << "available" << false;
        QTest::newRow("current, older") << "4.2.1"
                                        << "4.2" << 1 << "nothing" << false;
        QTest::newRow("changed, newer") << "r4.2"
                                        << "4.2" << 2 << "available" << true;
    }
    void twoStages()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(int, installer);
        QFETCH(QString, outcome);
        QFETCH(bool, installerUpdate);
        QTemporaryDir downloads;
        Offer offer;
        offer.data = "installer bytes";
        offer.version = remote;
        publish(offer);
        if (installer > 0)
            TestTools::writeFile(downloads.filePath(offer.fileName), installer == 1 ? offer.data : "older bytes");
        auto updater = makeUpdater(downloads.path(), local);
        QCOMPARE(check(*updater), outcome);
        QCOMPARE(updater->isInstallerUpdate(), installerUpdate);
        QCOMPARE(updater->isUpdateAvailable(), outcome == QLatin1String("available"));
        if (outcome == QLatin1String("nothing")) {
            // Nothing is fetched when nothing was found.
            const int before = m_server.requests().size();
            updater->startDownload();
            QTest::qWait(200);
            QCOMPARE(m_server.requests().size(), before);
        }
    }

    void upgrade_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<bool>("present");
        QTest::newRow("zipped download") << true << false;
        QTest::newRow("plain download") << false << false;
        QTest::newRow("installer already here") << true << true;
    }
    // A signed installer is downloaded, checked, unpacked and started with the
    // program's own path and "-s".
    void upgrade()
    {
        QFETCH(bool, zipped);
        QFETCH(bool, present);
        QTemporaryDir downloads;
        const QString marker = m_dir.filePath(QStringLiteral("started-%1")
                                                  .arg(QString::fromUtf8(QTest::currentDataTag()))
                                                  .replace(QLatin1Char(' '), QLatin1Char('-')));
        QFile::remove(marker);
        Offer offer;
        if (zipped) {
            offer.data =
                zipOf({{QStringLiteral("setup.sh"), installerScript(marker)}, {QStringLiteral("README"), "read me"}});
        } else {
            offer.fileName = offer.exe = QStringLiteral("setup.sh");
            offer.data = installerScript(marker);
        }
        offer.zipped = zipped;
        publish(offer);
        if (present)
            TestTools::writeFile(downloads.filePath(offer.fileName), offer.data);
        // What an earlier upgrade left goes.
        QVERIFY(QDir(downloads.path()).mkpath(QStringLiteral("stage-earlier/content")));
        auto updater = makeUpdater(downloads.path());
        QSignalSpy started(updater.get(), &CheckUpdateDlg::upgradeStarted);
        QSignalSpy errors(updater.get(), &CheckUpdateDlg::error);
        QSignalSpy progress(updater.get(), &BaseUpdater::bytesReceived);
        QCOMPARE(check(*updater), QStringLiteral("available"));
        const int downloadsBefore =
            m_server.requestCount(QStringLiteral("/files/%1/%2").arg(m_round).arg(offer.fileName));
        updater->startDownload();
        QTRY_COMPARE_WITH_TIMEOUT(started.size() + errors.size(), 1, 20000);
        QVERIFY2(errors.isEmpty(), qPrintable(updater->failureReason()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 15000);
        const QStringList lines =
            QString::fromUtf8(TestTools::readFile(marker)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(QFileInfo(lines.at(0)).fileName(), QStringLiteral("setup.sh"));
        QVERIFY(lines.at(0).startsWith(downloads.path() + QStringLiteral("/stage-")));
        QCOMPARE(lines.at(1), QCoreApplication::applicationFilePath());
        QCOMPARE(lines.at(2), QStringLiteral("-s"));
        QCOMPARE(updater->launchDirectory(), QFileInfo(lines.at(0)).path());
        QVERIFY(!QFileInfo::exists(downloads.filePath(QStringLiteral("stage-earlier"))));
        QCOMPARE(m_server.requestCount(QStringLiteral("/files/%1/%2").arg(m_round).arg(offer.fileName)),
                 downloadsBefore + (present ? 0 : 1));
        if (!present)
            QCOMPARE(progress.last().at(0).toLongLong(), qint64(offer.data.size()));
        const QByteArray log = TestTools::readFile(m_dir.filePath(QStringLiteral("updater.log")));
        QVERIFY(log.contains("[UPDATER]"));
        QVERIFY(log.contains("Success launching stage2!"));
    }

    // Another local user who made the old shared folder first does not stop
    // this user's update: the downloads go to the user's own cache folder,
    // which the client makes private.
    void foreignFolderOfTheOldName()
    {
        QTemporaryDir home;
        const QString folder = [&] {
            const QByteArray tmp = qgetenv("TMPDIR");
            const QByteArray cache = qgetenv("XDG_CACHE_HOME");
            qputenv("TMPDIR", home.filePath(QStringLiteral("tmp")).toUtf8());
            qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
            const QString taken = QDir::tempPath() + QStringLiteral("/ZCTI4Updates");
            QDir().mkpath(taken);
            // Given away where the test may (as root), and open to all.
            [[maybe_unused]] const int given = ::chown(QFile::encodeName(taken).constData(), 65534, 65534);
            QFile::setPermissions(taken, QFileDevice::Permissions(0x7777));
            const QString own = BaseUpdaterUtils::userDownloadFolder(QStringLiteral("ZCTI4"));
            qputenv("TMPDIR", tmp);
            qputenv("XDG_CACHE_HOME", cache);
            return own;
        }();
        QCOMPARE(folder, home.filePath(QStringLiteral("cache/ZCTI4Updates")));

        const QString marker = publishScript(QStringLiteral("started-own-folder"));
        auto updater = makeUpdater(folder);
        const QFileInfo made(folder);
        QCOMPARE(made.ownerId(), ::getuid());
        QCOMPARE(int(QFile::permissions(folder) & 0x0777), 0x0700);
        QSignalSpy started(updater.get(), &CheckUpdateDlg::upgradeStarted);
        QSignalSpy errors(updater.get(), &CheckUpdateDlg::error);
        QCOMPARE(check(*updater), QStringLiteral("available"));
        updater->startDownload();
        QTRY_COMPARE_WITH_TIMEOUT(started.size() + errors.size(), 1, 20000);
        QVERIFY2(errors.isEmpty(), qPrintable(updater->failureReason()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 15000);
    }

    // Progress of a file above 2 GiB stays within the bar's int range.
    void bigProgress()
    {
        QTemporaryDir downloads;
        auto updater = makeUpdater(downloads.path());
        const qint64 total = 5LL * 1024 * 1024 * 1024;
        emit updater->bytesReceived(total / 2, total);
        QProgressDialog *dialog = updater->progressDialog();
        QVERIFY(dialog->maximum() > 0);
        QCOMPARE(dialog->value(), dialog->maximum() / 2);
        emit updater->bytesReceived(100, -1);
        QCOMPARE(dialog->maximum(), 0);
    }

    // Without a download folder the client downloads into a private temporary
    // one and starts the installer from there.
    void downloadWithoutFolder()
    {
        const QString marker = publishScript(QStringLiteral("started-without-folder"));
        BaseUpdater updater(QStringLiteral("ZCTI4"));
        updater.setServerUrl(m_server.url(QStringLiteral("/updates")));
        updater.setAppVersion(QStringLiteral("4.5.23"));
        updater.setSignerKeyring(m_keyring);
        QSignalSpy found(&updater, &BaseUpdater::newVersionFound);
        QSignalSpy launched(&updater, &BaseUpdater::externalProcessLaunched);
        QSignalSpy failed(&updater, &BaseUpdater::externalProcessFailed);
        updater.checkForNewVersion(-1);
        QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 15000);
        QVERIFY(updater.downloadDirectory().isEmpty());
        updater.downloadNewVersion();
        QTRY_COMPARE_WITH_TIMEOUT(launched.size() + failed.size(), 1, 20000);
        QVERIFY2(failed.isEmpty(), qPrintable(updater.failureReason()));
        QVERIFY(!updater.downloadDirectory().isEmpty());
        QVERIFY(updater.launchDirectory().startsWith(updater.downloadDirectory() + QLatin1Char('/')));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 15000);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unsigned") << 0 << "stage2 start failed"
                                  << "non è firmato";
        QTest::newRow("bad signature") << 1 << "stage2 start failed"
                                       << "non è valida";
        QTest::newRow("unknown signer") << 2 << "stage2 start failed"
                                        << "firmatario sconosciuto";
        QTest::newRow("wrong digests") << 3 << "download failed"
                                       << "impronte";
        QTest::newRow("cut download") << 4 << "download failed"
                                      << "Scaricamento non riuscito";
        QTest::newRow("not an archive") << 5 << "stage2 start failed"
                                        << "Estrazione";
        QTest::newRow("program not in archive") << 6 << "stage2 start failed"
                                                << "non fa parte";
        QTest::newRow("program not the download") << 7 << "stage2 start failed"
                                                  << "non fa parte";
        QTest::newRow("no keyring") << 8 << "stage2 start failed"
                                    << "Nessun firmatario";
    }
    // Each refusal starts nothing and the dialog says why.
    void refusals()
    {
        QFETCH(int, fault);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        QTemporaryDir downloads;
        const QString marker = m_dir.filePath(QStringLiteral("refused-%1").arg(fault));
        Offer offer;
        offer.data = zipOf({{QStringLiteral("setup.sh"), installerScript(marker)}});
        if (fault == 0)
            offer.signature = Offer::Unsigned;
        if (fault == 1)
            offer.signature = Offer::OfOtherData;
        if (fault == 2)
            offer.signature = Offer::ByStranger;
        if (fault == 3)
            offer.md5 = QString(32, QLatin1Char('a'));
        if (fault == 5)
            offer.data = installerScript(marker);
        if (fault == 6)
            offer.exe = QStringLiteral("other.sh");
        if (fault == 7) {
            offer.zipped = false;
            offer.data = installerScript(marker);
        }
        publish(offer);
        if (fault == 4) {
            TestUpdateServer::Reply cut = TestUpdateServer::Reply::file(offer.data);
            cut.cutAfter = offer.data.size() / 2;
            m_server.setReply("GET", QStringLiteral("/files/%1/%2").arg(m_round).arg(offer.fileName), cut);
        }
        auto updater = makeUpdater(downloads.path());
        if (fault == 8)
            updater->setSignerKeyring(m_dir.filePath(QStringLiteral("missing.gpg")));
        if (fault == 9)
            QFile::setPermissions(downloads.path(), QFileDevice::Permissions(0x7777));
        QSignalSpy started(updater.get(), &CheckUpdateDlg::upgradeStarted);
        QSignalSpy errors(updater.get(), &CheckUpdateDlg::error);
        QCOMPARE(check(*updater), QStringLiteral("available"));
        updater->startDownload();
        QTRY_COMPARE_WITH_TIMEOUT(started.size() + errors.size(), 1, 20000);
        QCOMPARE(started.size(), 0);
        QCOMPARE(errors.at(0).at(0).toString(), error);
        QVERIFY2(updater->failureReason().contains(reason), qPrintable(updater->failureReason()));
        QVERIFY(updater->progressDialog()->isVisible());
        QCOMPARE(updater->progressDialog()->labelText(), updater->failureReason());
        // Closing the note is not a cancel.
        QSignalSpy canceled(updater.get(), &CheckUpdateDlg::canceled);
        updater->progressDialog()->findChild<QPushButton *>()->click();
        QVERIFY(!updater->progressDialog()->isVisible());
        QCOMPARE(canceled.size(), 0);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
        const QStringList stages = QDir(downloads.path()).entryList({QStringLiteral("stage-*")}, QDir::Dirs);
        QVERIFY2(stages.isEmpty(), qPrintable(stages.join(QLatin1Char(' '))));
    }

    void cancelDuringDownload()
    {
        QTemporaryDir downloads;
        Offer offer;
        offer.data = QByteArray(200000, 'z');
        publish(offer);
        TestUpdateServer::Reply slow = TestUpdateServer::Reply::file(offer.data);
        slow.chunkSize = 1000;
        slow.chunkIntervalMs = 100;
        m_server.setReply("GET", QStringLiteral("/files/%1/%2").arg(m_round).arg(offer.fileName), slow);
        auto updater = makeUpdater(downloads.path());
        updater->setAutoUpdate(true);
        QSignalSpy canceled(updater.get(), &CheckUpdateDlg::canceled);
        QSignalSpy progress(updater.get(), &BaseUpdater::bytesReceived);
        QSignalSpy started(updater.get(), &CheckUpdateDlg::upgradeStarted);
        // Automatic: the found version downloads at once.
        QCOMPARE(check(*updater), QStringLiteral("available"));
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 15000);
        QCOMPARE(updater->progressDialog()->maximum(), int(offer.data.size()));
        updater->progressDialog()->findChild<QPushButton *>()->click();
        QTRY_VERIFY_WITH_TIMEOUT(canceled.size() >= 1, 15000);
        QTest::qWait(200);
        QCOMPARE(started.size(), 0);
        QVERIFY(!QFile::exists(downloads.filePath(offer.fileName)));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
