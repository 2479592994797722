// The two downloaders against the fake CTI server over real TLS: the file
// each leaves on disk (checked with sox and unzip), and the failures that must
// end in sigError with nothing partial left behind.
#include "DownloadTestSupport.h"
#include "RebrandingDownloader.h"
#include "Tracewell.h"
#include "VoicemailDownloader.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace DownloadTest;

namespace
{

// Holds characters that XML reserves, so a request that carries it unescaped would be malformed.
const char kToken[] = "t&<k>";
const char kVoicemailTag[] = "DownloadVoicemailMsg";
const char kRebrandingTag[] = "GetRebrandingPack";
// The space and the slash may not reach the file name as they are, as a slash would name a
// subdirectory. Each becomes an underscore, which gives the name below.
const char kUuid[] = "5f0c 9a/b1";
const char kWavName[] = "5f0c_9a_b1.wav";

// The ways a download can fail. The test table carries them as int, since the enum is not
// registered as a metatype.
enum Scenario { Stall, CloseEarly, BadDigest, FullDisk, Untrusted, MissingDirectory };

// A downloader with a spy on each of its signals. Members are destroyed in reverse order, so the
// spies go before the object they watch; keep the downloader first.
struct Download {
    std::unique_ptr<ZctisDownloader> downloader;
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> error;
    std::unique_ptr<QSignalSpy> disconnected;
};

} // namespace

// The GSM recording is made once, before the first test, and shared by the voicemail tests, which
// only read it. Servers, output directories and downloaders are new in each test.
class TestDownloads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void voicemailDownload();
    void rebrandingDownload();
    void noPackageRemovesFile();
    void failures_data();
    void failures();
    void restartDropsTheOldConnection();

private:
    Download make(bool voicemail, const QString &dir, Logger *logger = nullptr);
    QByteArray m_gsm;
    QTemporaryDir m_fixtures;
};

void TestDownloads::initTestCase()
{
    // A skip in here skips every test of the class, so a machine without certificates or sox
    // reports no failures.
    if (!FakeCtiServer::trustTestCa())
        QSKIP(qPrintable(FakeCtiServer::certificateError()));
    if (!haveSox())
        QSKIP("sox is not installed");
    m_gsm = soxGsmFile(m_fixtures.path(), 2.0);
    // GSM in a WAV file packs 320 samples, 40 ms at 8000 Hz, into blocks of 65 bytes. Two seconds
    // make 50 blocks, and with the 60 bytes of header 3310 bytes in all.
    QCOMPARE(m_gsm.size(), 60 + 50 * 65);
}

// Builds a downloader of either kind, ready but for the port, which the caller takes from its
// running server. Nothing is started here, so the spies are in place before the first signal can
// come.
Download TestDownloads::make(bool voicemail, const QString &dir, Logger *logger)
{
    Download d;
    if (voicemail) {
        auto *v = new VoicemailDownloader(QStringLiteral("6.1"), logger);
        v->messageId = QStringLiteral("42");
        v->messageUuid = QLatin1String(kUuid);
        d.downloader.reset(v);
    } else {
        auto *r = new RebrandingDownloader(QStringLiteral("6.1"), logger);
        r->lastMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");
        d.downloader.reset(r);
    }
    d.downloader->outputDirectory = dir;
    d.downloader->authToken = QLatin1String(kToken);
    d.downloader->serverAddress = QStringLiteral("127.0.0.1");
    d.finished.reset(new QSignalSpy(d.downloader.get(), &ZctisDownloader::sigFinished));
    d.error.reset(new QSignalSpy(d.downloader.get(), &ZctisDownloader::sigError));
    d.disconnected.reset(new QSignalSpy(d.downloader.get(), &ZctisDownloader::sigDisconnected));
    return d;
}

void TestDownloads::voicemailDownload()
{
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    FakeCtiServer::AutoReply reply =
        FakeCtiServer::AutoReply::whole(voicemailReply(QStringLiteral("42"), QStringLiteral("m42"), Payload(m_gsm)));
    reply.chunkSize = 700; // several reads make one reply
    reply.chunkIntervalMs = 20;
    server.setAutoReply(QLatin1String(kVoicemailTag), reply);

    Tracewell *tw = Tracewell::instance(QStringLiteral("tst_downloads"));
    auto memory = tw->createMemoryWriter();
    std::unique_ptr<Logger> logger(tw->createLogger(QStringLiteral("dl")));
    logger->addWriter(memory);
    // Accept even trace records, or the check that the token is missing from the log would prove
    // nothing about the ones filtered out.
    logger->setVerbosityAcceptedLevel(TRWL::PRIO_TRACE);

    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(kWavName);
    // At 100000 bytes the old file is longer than the new one, so a download that wrote over it
    // without cutting it would fail the size check.
    QVERIFY(TestTools::writeFile(path, QByteArray(100000, 'o'))); // replaced whole
    Download d = make(true, dir.path(), logger.get());
    d.downloader->serverPort = server.port();
    d.downloader->start();
    // The spy counts only signals that arrive while it waits, so start() has to return first and
    // report from the event loop.
    QVERIFY(d.finished->wait(10000));
    QCOMPARE(d.error->count(), 0);
    QCOMPARE(d.downloader->outputFilePath(), path);
    // The only entry in the directory, so no working file was left beside the result.
    QCOMPARE(filesIn(dir.path()), QStringList{QLatin1String(kWavName)});
    // The file it replaced was readable by all; the message is for its owner only.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    QCOMPARE(soxi(QStringLiteral("-t"), path), QStringLiteral("wav"));
    QCOMPARE(soxi(QStringLiteral("-e"), path), QStringLiteral("Signed Integer PCM"));
    QCOMPARE(soxi(QStringLiteral("-r"), path), QStringLiteral("8000"));
    QCOMPARE(soxi(QStringLiteral("-c"), path), QStringLiteral("1"));
    QCOMPARE(soxi(QStringLiteral("-b"), path), QStringLiteral("16"));
    // The two seconds of GSM come out as 16000 samples of 16-bit PCM, which is 32000 bytes after a
    // 44-byte WAV header.
    QCOMPARE(soxi(QStringLiteral("-s"), path), QStringLiteral("16000"));
    QCOMPARE(QFileInfo(path).size(), qint64(44 + 32000));

    // One request, the token escaped in it and left out of the log.
    const QList<FakeCtiServer::Request> requests = server.requests(QLatin1String(kVoicemailTag));
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().text.contains(QStringLiteral(
        "<Request><Token>t&amp;&lt;k&gt;</Token><DownloadVoicemailMsg><ID>42</ID></DownloadVoicemailMsg>")));
    QString sentLine;
    // Looks for the tail of the token in the escaped form it has inside a request. The log keeps
    // the request itself with an empty Token element, so it still shows what was asked for.
    for (const QString &text : memory->texts()) {
        QVERIFY2(!text.contains(QStringLiteral("&lt;k&gt;")), qPrintable(text));
        if (text.contains(QStringLiteral("Sending request:")))
            sentLine = text;
    }
    QVERIFY(sentLine.startsWith(QStringLiteral("void ZctisDownloader::startDownload()")));
    QVERIFY(sentLine.contains(QStringLiteral("<Token></Token><DownloadVoicemailMsg>")));
}

void TestDownloads::rebrandingDownload()
{
    if (!TestTools::available(QStringLiteral("zip")) || !TestTools::available(QStringLiteral("unzip")))
        QSKIP("zip and unzip are not installed");
    QTemporaryDir source;
    QVERIFY(TestTools::writeFile(source.path() + QStringLiteral("/logo.svg"), QByteArray(3000, 's')));
    QVERIFY(TestTools::writeFile(source.path() + QStringLiteral("/style.qss"), "QWidget { color: red; }"));
    // zip runs inside the source directory, so the archive holds bare file names without a path.
    const TestTools::Result zipped = TestTools::run(
        QStringLiteral("zip"),
        {QStringLiteral("-q"), QStringLiteral("pack.zip"), QStringLiteral("logo.svg"), QStringLiteral("style.qss")},
        QByteArray(),
        30000,
        source.path());
    QVERIFY2(zipped.ok(), zipped.describe());
    const QByteArray archive = TestTools::readFile(source.path() + QStringLiteral("/pack.zip"));

    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    server.setAutoReply(QLatin1String(kRebrandingTag),
                        FakeCtiServer::AutoReply::whole(rebrandingReply(Payload(archive))));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/assets.zip");
    QVERIFY(TestTools::writeFile(path, QByteArray(200000, 'o')));
    Download d = make(false, dir.path());
    d.downloader->serverPort = server.port();
    d.downloader->start();
    QVERIFY(d.finished->wait(10000));
    QCOMPARE(d.error->count(), 0);
    QCOMPARE(d.downloader->outputFilePath(), path);
    QCOMPARE(TestTools::readFile(path), archive);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("assets.zip")});
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // The bytes were already compared with the archive sent; unzip -t then shows that they are a
    // readable archive whose checksums hold.
    const TestTools::Result tested = TestTools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    QVERIFY2(tested.ok(), tested.describe());
    QVERIFY(server.requests(QLatin1String(kRebrandingTag))
                .first()
                .text.contains(QStringLiteral(
                    "<GetRebrandingPack><LastMd5>0123456789abcdef0123456789abcdef</LastMd5></GetRebrandingPack>")));
}

void TestDownloads::noPackageRemovesFile()
{
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    server.setAutoReply(QLatin1String(kRebrandingTag), FakeCtiServer::AutoReply::whole(noPackageReply()));
    QTemporaryDir dir;
    QVERIFY(TestTools::writeFile(dir.path() + QStringLiteral("/assets.zip"), "old package"));
    Download d = make(false, dir.path());
    d.downloader->serverPort = server.port();
    d.downloader->start();
    // A reply without a package counts as success. The old file is removed, yet outputFilePath()
    // still names it, so a caller has to look whether the file exists.
    QVERIFY(d.finished->wait(10000));
    QCOMPARE(d.downloader->outputFilePath(), dir.path() + QStringLiteral("/assets.zip"));
    QVERIFY(filesIn(dir.path()).isEmpty());
}

void TestDownloads::failures_data()
{
    QTest::addColumn<bool>("voicemail");
    QTest::addColumn<int>("scenario");
    const struct {
        const char *name;
        Scenario scenario;
    } scenarios[] = {{"server stalls", Stall},
                     {"server closes early", CloseEarly},
                     {"bad digest", BadDigest},
                     {"disk full", FullDisk},
                     {"untrusted certificate", Untrusted},
                     {"missing directory", MissingDirectory}};
    // Every failure is tried with both downloaders, 12 rows in all, named like "voicemail, disk
    // full".
    for (bool voicemail : {true, false}) {
        for (const auto &s : scenarios) {
            QTest::newRow(qPrintable(QLatin1String(voicemail ? "voicemail, " : "rebranding, ") + QLatin1String(s.name)))
                << voicemail << int(s.scenario);
        }
    }
}

void TestDownloads::failures()
{
    QFETCH(bool, voicemail);
    QFETCH(int, scenario);
    FakeCtiServer server;
    if (scenario == Untrusted)
        server.setCertificateMode(FakeCtiServer::Untrusted);
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    // Both payloads are far larger than the file-size limit of "disk full".
    const QByteArray package = QByteArray(64 * 1024, 'p') + QByteArray(16, 'x');
    // With a digest of other bytes the payload arrives whole and well formed, and only the
    // comparison of digests can reject it. For "disk full" it is the written size that counts:
    // 3310 bytes of GSM become a WAV file of 32044, and the package is 65552.
    const Payload payload(voicemail ? m_gsm : package,
                          scenario == BadDigest ? Utils::md5sum(QByteArray("something else")) : QString());
    const QString xml =
        voicemail ? voicemailReply(QStringLiteral("42"), QStringLiteral("m42"), payload) : rebrandingReply(payload);
    const QString tag = QLatin1String(voicemail ? kVoicemailTag : kRebrandingTag);
    FakeCtiServer::AutoReply reply = FakeCtiServer::AutoReply::whole(xml);
    // Half of the reply cuts it off in the middle, so its end never arrives.
    if (scenario == CloseEarly)
        reply.closeAfter = reply.bytes.size() / 2;
    // Without an automatic reply the server takes the request and stays silent, which is the
    // stall.
    if (scenario != Stall)
        server.setAutoReply(tag, reply);

    QTemporaryDir dir;
    const QString name = voicemail ? QLatin1String(kWavName) : QStringLiteral("assets.zip");
    const QByteArray previous("the file of an earlier download");
    QVERIFY(TestTools::writeFile(dir.path() + QLatin1Char('/') + name, previous));
    // For the missing directory only the downloader is pointed at a path that does not exist. The
    // earlier file stays in the directory above, so the checks at the end are the same for every
    // scenario.
    const QString outputDir = scenario == MissingDirectory ? dir.path() + QStringLiteral("/missing") : dir.path();
    const QString path = outputDir + QLatin1Char('/') + name;

    Download d = make(voicemail, outputDir);
    d.downloader->serverPort = server.port();
    // One second of silence ends the download well before the ten seconds the test waits.
    if (scenario == Stall)
        d.downloader->setIdleTimeout(1000);
    {
        // The limit object lives only while the download runs. It is made after the server is up
        // and the earlier file written, and is gone before the results are read.
        std::unique_ptr<FileSizeLimit> limit;
        if (scenario == FullDisk) {
            limit.reset(new FileSizeLimit(8192));
            QVERIFY(limit->ok());
        }
        d.downloader->start();
        QVERIFY(d.error->wait(10000));
    }
    QCOMPARE(d.error->count(), 1);
    const QString error = d.error->first().first().toString();
    switch (scenario) {
    case Stall:
        QCOMPARE(error, QLatin1String(ZctisDownloader::errorTimedOut));
        // The request did arrive, so the time ran out waiting for the reply and not while
        // connecting, and it was not sent a second time.
        QCOMPARE(server.requestCount(tag), 1);
        break;
    case BadDigest:
        QCOMPARE(error, QLatin1String(ZctisDownloader::errorInvalidResponse));
        break;
    case FullDisk:
        QCOMPARE(error, QString::fromLatin1(ZctisDownloader::errorWriteFile).arg(path));
        break;
    case MissingDirectory:
        QCOMPARE(error, QString::fromLatin1(ZctisDownloader::errorOpenFile).arg(path));
        break;
    case Untrusted:
        // The request carries the token, so it must not go out to a server whose certificate is
        // refused. The error text comes from the TLS layer and is only checked for being there.
        QCOMPARE(server.requestCount(tag), 0);
        QVERIFY(!error.isEmpty());
        break;
    default:
        // Only the early close ends up here, and its wording is left open.
        QVERIFY(!error.isEmpty());
    }
    // Nothing more comes, and the earlier file is there as it was, alone.
    QTest::qWait(100);
    // The short wait before this ran the event loop, so a late second signal would have been
    // counted by now.
    QCOMPARE(d.finished->count(), 0);
    QCOMPARE(d.error->count(), 1);
    QCOMPARE(filesIn(dir.path()), QStringList{name});
    QCOMPARE(TestTools::readFile(dir.path() + QLatin1Char('/') + name), previous);
}

void TestDownloads::restartDropsTheOldConnection()
{
    FakeCtiServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QTemporaryDir dir;
    Download d = make(false, dir.path());
    d.downloader->serverPort = server.port();
    d.downloader->close(); // without a connection: nothing
    d.downloader->abort();
    d.downloader->start();
    // No reply is set yet, so the first request stays unanswered and the downloader is still
    // waiting when it is started again. Setting the reply before this point would let the first
    // download finish.
    QVERIFY(server.waitForRequest(QLatin1String(kRebrandingTag)));
    server.setAutoReply(QLatin1String(kRebrandingTag), FakeCtiServer::AutoReply::whole(noPackageReply()));
    d.downloader->start();
    QVERIFY(d.finished->wait(10000));
    // Both requests reached the server, the second over a new connection. Only the second was
    // answered, and dropping the first raised neither an error nor a disconnect signal.
    QCOMPARE(server.requestCount(QLatin1String(kRebrandingTag)), 2);
    QCOMPARE(server.requests(QLatin1String(kRebrandingTag)).last().connection, 2);
    QCOMPARE(d.error->count(), 0);
    QCOMPARE(d.disconnected->count(), 0);
}

QTEST_GUILESS_MAIN(TestDownloads)
#include "tst_downloads.moc"
