// File and vCard transfers of the chat engine against prosody, with an
// independent client (slixmpp) as the peer: both directions compared byte
// for byte, names a sender must not choose, refusals, a full disk and a
// sender that goes away mid-stream.
#include "ProsodyServer.h"
#include "PythonPeer.h"
#include "TestTools.h"
#include "XmppFTHandler.h"
#include "XmppTestEngine.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
const QString kPassword = QStringLiteral("s3cret-pw");
const QString kAlice = QStringLiteral("alice@localhost");
const QString kBob = QStringLiteral("bob@localhost");
// Set during static initialisation, before main runs; initTestCase skips the whole test when
// nothing exists at this path.
const QString kPython = PythonPeer::python();

// Seeded with the size, so a given size yields the same bytes on every run and a failed comparison
// can be repeated. Two payloads that must differ therefore need different sizes.
QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(size);
    for (char &c : data)
        c = char(gen.bounded(256));
    return data;
}

// The file-transfer peer.
class Peer : public PythonPeer
{
public:
    Peer()
        : PythonPeer("ft_peer.py")
    {
    }
};

// Reads a presence signal's arguments: the chat id at 0, the presence at 1. Any state other than
// offline counts as online.
bool isOnline(const QList<QVariant> &args, const QString &chatId)
{
    return args.at(0).toString() == chatId && args.at(1).value<LINKORA::ChatPresence>() != LINKORA::PRESENCE_OFFLINE;
}
} // namespace

// One server and one logged-in engine, made in initTestCase, serve the slots that follow, while
// each transfer slot starts its own peer process. The engine's spies are shared as well: startPeer
// empties them, so the counts and first() or at(0) lookups in a slot refer to its own transfers. A
// new slot has to go through startPeer, or clear the spies itself, before it counts signals.
class TstXmppTransfer : public QObject
{
    Q_OBJECT

    ProsodyServer m_server;
    QTemporaryDir m_logDir;
    QTemporaryDir m_work;
    // A pointer because the engine can only be made once the server runs and its CA is known.
    // Declared last, so it is destroyed before the log folder and the server even if
    // cleanupTestCase does not get to it.
    std::unique_ptr<XmppTestEngine> m_alice;

    // The leading arguments of the peer script: full address, password, port and CA file. The mode
    // and its own arguments are appended by the caller.
    QStringList peerAccount() const
    {
        return {kBob + QStringLiteral("/py"), kPassword, QString::number(m_server.port()), m_server.caPath()};
    }
    // Starts the peer and waits until Alice's engine has its presence.
    bool startPeer(Peer &peer, const QStringList &args)
    {
        // Cleared before the start, not after it: a presence left from an earlier peer would match
        // at once, and one that arrives quickly from the new peer must not be wiped.
        m_alice->clearSpies();
        if (!peer.start(peerAccount() + args))
            return false;
        return waitForMatch(m_alice->presence,
                            [](auto &a) {
                                return isOnline(a, kBob);
                            })
            >= 0;
    }
    // Answers every offer of the peer with `answer` until `count` offers came.
    void answerOffers(int count, const std::function<void(const QString &sid, const QString &name)> &answer)
    {
        // Offers are taken by index, so one that arrived while an earlier one was being answered
        // is not lost. Each is answered before the next is awaited, which also suits a peer that
        // makes its next offer only after the answer to the last.
        for (int n = 0; n < count; ++n) {
            QTRY_VERIFY_WITH_TIMEOUT(m_alice->ftRequest.count() > n, 30000);
            // The offer's arguments are the transfer id at 0, the sender at 1, the file name as
            // sent at 2 and the MIME type at 3.
            const QList<QVariant> offer = m_alice->ftRequest.at(n);
            QCOMPARE(offer.at(1).toString(), kBob);
            answer(offer.at(0).toString(), offer.at(2).toString());
        }
    }
    // Creates the folder but does not empty an existing one; it is fresh because each caller
    // passes a name of its own. Tests that compare the whole folder listing depend on that.
    QString freshDir(const QString &name)
    {
        const QString dir = m_work.filePath(name);
        QDir().mkpath(dir);
        return dir;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test function of the class, so the slots need no
        // check of their own.
        if (!ProsodyServer::available())
            QSKIP("prosody is not installed");
        if (!QFileInfo::exists(kPython))
            QSKIP("python3 is not installed");
        QVERIFY2(m_server.setUp({QStringLiteral("alice"), QStringLiteral("bob")}, kPassword),
                 qPrintable(m_server.errorString()));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(conf.caCertificates() + QSslCertificate::fromPath(m_server.caPath()));
        // The default applies to sockets created later, so this has to come before the engine
        // connects.
        QSslConfiguration::setDefaultConfiguration(conf);
        m_alice = std::make_unique<XmppTestEngine>(m_logDir.path());
        m_alice->client->connectToServer(kAlice,
                                         kPassword,
                                         QStringLiteral("127.0.0.1"),
                                         m_server.port(),
                                         QStringLiteral("desk"));
        // wait() only reports a signal that arrives while it runs. The second half accepts one
        // that was already recorded by then, after the full 20 seconds.
        QVERIFY(m_alice->connected.wait(20000) || !m_alice->connected.isEmpty());
    }

    void cleanupTestCase()
    {
        // The engine goes first, so that it does not lose its server while still running. After a
        // skip the pointer is null and reset() does nothing.
        m_alice.reset();
        m_server.stop();
    }

    void offersFileAndVCard()
    {
        const QString out = freshDir(QStringLiteral("peer-in"));
        // 153617 bytes: the 17 beyond the round size leave a short last block, which a sender that
        // counts in whole blocks would cut or pad.
        const QByteArray content = randomBytes(150 * 1024 + 17);
        // Two dots in the name, to see that it arrives unchanged and is not cut at the first one.
        const QString source = m_work.filePath(QStringLiteral("photo.final.jpg"));
        QVERIFY(TestTools::writeFile(source, content));
        const QByteArray vcard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mario Rossi\r\nTEL:201\r\nEND:VCARD\r\n";

        Peer peer;
        // The last argument matches the two transfers that succeed below; the refused calls must
        // not produce an offer that the peer would count.
        QVERIFY(startPeer(peer, {QStringLiteral("receive"), out, QStringLiteral("2")}));

        // Nothing is offered to a contact without roster entry or for a missing file.
        QCOMPARE(m_alice->client->sendFile(QStringLiteral("nobody@localhost"), source), QString());
        QCOMPARE(m_alice->client->sendFile(kBob, m_work.filePath(QStringLiteral("missing.jpg"))), QString());
        // Nor for one that cannot be read: a folder, a file whose read fails, one without read permission
        // (which the test's user may still read when it is root).
        const QString locked = m_work.filePath(QStringLiteral("locked.txt"));
        QVERIFY(TestTools::writeFile(locked, "secret"));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        // /proc/self/mem can be opened by its own process, but reading from offset 0 fails, as
        // nothing is mapped there. A check that stops at a successful open would let it through.
        QStringList unreadable{out, QStringLiteral("/proc/self/mem")};
        if (::geteuid() != 0)
            unreadable << locked;
        for (const QString &path : unreadable)
            QVERIFY2(m_alice->client->sendFile(kBob, path).isEmpty(), qPrintable(path));

        const QString fileSid = m_alice->client->sendFile(kBob, source, QStringLiteral("image/jpeg"));
        QCOMPARE(fileSid.size(), 38);
        // The card is sent only after the file is reported as sent, so the two transfers do not
        // overlap and the peer's lines come in a known order.
        QVERIFY(waitForMatch(m_alice->ftSent,
                             [&](auto &a) {
                                 return a.at(0).toString() == fileSid;
                             })
                >= 0);
        const QString cardSid = m_alice->client->sendVCard(kBob, vcard, QStringLiteral("card"));
        QVERIFY(!cardSid.isEmpty() && cardSid != fileSid);
        QVERIFY(waitForMatch(m_alice->ftSent,
                             [&](auto &a) {
                                 return a.at(0).toString() == cardSid;
                             })
                >= 0);
        // The name was given as plain card, so the extension and the type come from the engine.
        // With this card's 62 bytes the awaited line is RECEIVED card.vcf text/vcard 62.
        QVERIFY2(peer.waitForLine(QStringLiteral("RECEIVED card.vcf text/vcard %1").arg(vcard.size())),
                 qPrintable(peer.lines().join(QLatin1Char('|'))));
        // No wait here: the file went first, so its line must be there once the card's has come.
        QVERIFY2(peer.lines().contains(QStringLiteral("RECEIVED photo.final.jpg image/jpeg %1").arg(content.size())),
                 qPrintable(peer.lines().join(QLatin1Char('|'))));
        QCOMPARE(TestTools::readFile(out + QStringLiteral("/photo.final.jpg")), content);
        QCOMPARE(TestTools::readFile(out + QStringLiteral("/card.vcf")), vcard);
        QVERIFY(m_alice->ftError.isEmpty());
    }

    void receivesFileAndVCard()
    {
        const QString in = freshDir(QStringLiteral("alice-in"));
        const QByteArray content = randomBytes(90 * 1024 + 5);
        const QString source = m_work.filePath(QStringLiteral("payload.bin"));
        QVERIFY(TestTools::writeFile(source, content));
        // Names already taken are never written to.
        QVERIFY(TestTools::writeFile(in + QStringLiteral("/report.tar.gz"), "old"));
        // With these two names taken the next free one is report(2).tar.gz: the number goes before
        // the first dot, not before the last.
        QVERIFY(TestTools::writeFile(in + QStringLiteral("/report(1).tar.gz"), "older"));

        Peer peer;
        // The same random payload is offered twice, once as an archive under a name with
        // directories and once as a vCard, so the vCard bytes must come through raw, whatever they
        // hold.
        QVERIFY(startPeer(peer,
                          {QStringLiteral("send"),
                           kAlice + QStringLiteral("/desk"),
                           source,
                           QStringLiteral("x/y/report.tar.gz"),
                           QStringLiteral("application/gzip"),
                           QStringLiteral("contact.vcf"),
                           QStringLiteral("text/x-vcard")}));
        answerOffers(2, [&](const QString &sid, const QString &) {
            m_alice->client->acceptFT(sid, in);
        });
        // The offer shows the name exactly as the peer sent it; the directories are dropped only
        // when the file is written.
        QCOMPARE(m_alice->ftRequest.at(0).at(2).toString(), QStringLiteral("x/y/report.tar.gz"));
        QCOMPARE(m_alice->ftRequest.at(0).at(3).toString(), QStringLiteral("application/gzip"));
        const QString fileSid = m_alice->ftRequest.at(0).at(0).toString();
        const QString cardSid = m_alice->ftRequest.at(1).at(0).toString();
        QTRY_VERIFY_WITH_TIMEOUT(!m_alice->vcardComplete.isEmpty(), 60000);
        QCOMPARE(m_alice->vcardComplete.first().at(0).toString(), cardSid);
        // A vCard is delivered as bytes in the signal, whereas a file is reported by the path it
        // was written to.
        QCOMPARE(m_alice->vcardComplete.first().at(1).toByteArray(), content);
        QTRY_VERIFY_WITH_TIMEOUT(!m_alice->ftComplete.isEmpty(), 60000);
        QCOMPARE(m_alice->ftComplete.first().at(0).toString(), fileSid);
        const QString written = in + QStringLiteral("/report(2).tar.gz");
        QCOMPARE(m_alice->ftComplete.first().at(1).toString(), written);
        QCOMPARE(TestTools::readFile(written), content);
        // The old content is compared too, since a file that was overwritten would still be there
        // under its name.
        QCOMPARE(TestTools::readFile(in + QStringLiteral("/report.tar.gz")), QByteArray("old"));
        QCOMPARE(m_alice->ftStart.count(), 2);
        QVERIFY(m_alice->ftProgress.count() >= 2);
        // Whichever transfer reported last, it must end at exactly 1.0 and not just below it.
        QCOMPARE(m_alice->ftProgress.last().at(1).toFloat(), 1.0f);
        QVERIFY(m_alice->ftError.isEmpty());

        // Accepted once: a second accept of the same id is an error.
        m_alice->client->acceptFT(fileSid, in);
        QTRY_COMPARE(m_alice->ftError.count(), 1);
        QCOMPARE(m_alice->ftError.first().at(0).toString(), fileSid);
    }

    // A file from slixmpp over in-band bytestreams comes in at least half as
    // fast as slixmpp takes the same file from the same sender, both timed
    // from the sender's start to the whole file written.
    void receivesAtStreamSpeed()
    {
        const QByteArray content = randomBytes(2 * 1024 * 1024);
        const QString source = m_work.filePath(QStringLiteral("speed.bin"));
        QVERIFY(TestTools::writeFile(source, content));
        const QString mime = QStringLiteral("application/octet-stream");

        const QString anchorDir = freshDir(QStringLiteral("anchor-in"));
        Peer receiver;
        // Logs in to Alice's account under a second resource, so the reference transfer has the
        // same sender, server and account as the engine's and differs in the receiving program.
        QVERIFY(receiver.start({kAlice + QStringLiteral("/anchor"),
                                kPassword,
                                QString::number(m_server.port()),
                                m_server.caPath(),
                                QStringLiteral("receive"),
                                anchorDir,
                                QStringLiteral("1")}));
        QElapsedTimer anchorTime;
        // Started when the receiver is up but before the sender is launched. The engine's clock
        // also starts before its sender, so both times include that start-up and login.
        anchorTime.start();
        {
            // The scope destroys this sender before the second one logs in, as both use the same
            // full address.
            Peer sender;
            QVERIFY(sender.start(peerAccount()
                                 + QStringList{QStringLiteral("send"),
                                               kAlice + QStringLiteral("/anchor"),
                                               source,
                                               QStringLiteral("anchor.bin"),
                                               mime}));
            QVERIFY(receiver.waitForLine(QStringLiteral("RECEIVED anchor.bin %1 %2").arg(mime).arg(content.size()),
                                         120000));
        }
        const qint64 anchorMs = anchorTime.elapsed();

        const QString in = freshDir(QStringLiteral("speed-in"));
        QElapsedTimer engineTime;
        engineTime.start();
        Peer sender;
        QVERIFY(startPeer(
            sender,
            {QStringLiteral("send"), kAlice + QStringLiteral("/desk"), source, QStringLiteral("speed.bin"), mime}));
        answerOffers(1, [&](const QString &sid, const QString &) {
            m_alice->client->acceptFT(sid, in);
        });
        // Waits for either outcome, so a failed transfer ends the test at once and not after two
        // minutes.
        QTRY_VERIFY_WITH_TIMEOUT(!m_alice->ftComplete.isEmpty() || !m_alice->ftError.isEmpty(), 120000);
        const qint64 engineMs = engineTime.elapsed();
        QVERIFY(m_alice->ftError.isEmpty());
        QCOMPARE(TestTools::readFile(in + QStringLiteral("/speed.bin")), content);
        qInfo("2 MB over in-band bytestreams: engine %lld ms, slixmpp %lld ms, ratio %.2f",
              engineMs,
              anchorMs,
              double(engineMs) / double(anchorMs));
        // The limit is relative, so a slow machine stretches both sides: with 3000 ms for slixmpp
        // the engine may take 6000 ms.
        QVERIFY2(engineMs <= 2 * anchorMs,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(engineMs).arg(anchorMs)));
    }

    void fileWholeOrGone_data()
    {
        // The two flags are not combined: a killed sender ends the test before nameTaken is looked
        // at.
        QTest::addColumn<bool>("killed");
        QTest::addColumn<bool>("nameTaken");
        QTest::newRow("sender killed mid-stream") << true << false;
        QTest::newRow("complete") << false << false;
        QTest::newRow("name taken meanwhile") << false << true;
    }

    // A received file has its final name only once it is whole: while data
    // comes it is a hidden temporary beside it; a sender that vanishes ends the
    // transfer as failed within the idle bound, with nothing left in the folder;
    // a file that takes the name meanwhile is kept, the transfer takes the next.
    void fileWholeOrGone()
    {
        QFETCH(bool, killed);
        QFETCH(bool, nameTaken);
        constexpr int kIdleMs = 4000;
        const int savedIdle = XmppFTHandler::idleTimeoutMs();
        XmppFTHandler::setIdleTimeoutMs(kIdleMs);
        // The timeout is static and would leak into later tests. The guard also restores it when a
        // failed check returns from the slot early.
        const auto restore = qScopeGuard([savedIdle] {
            XmppFTHandler::setIdleTimeoutMs(savedIdle);
        });
        // Large enough that progress can be seen, and the sender killed, well before the end.
        const QByteArray content = randomBytes(2 * 1024 * 1024 + 3);
        const QString source = m_work.filePath(QStringLiteral("movie.bin"));
        QVERIFY(TestTools::writeFile(source, content));
        const QString in = freshDir(QStringLiteral("whole-%1-%2").arg(killed).arg(nameTaken));
        const QString target = in + QStringLiteral("/movie.bin");

        Peer sender;
        QVERIFY(startPeer(sender,
                          {QStringLiteral("send"),
                           kAlice + QStringLiteral("/desk"),
                           source,
                           QStringLiteral("movie.bin"),
                           QStringLiteral("application/octet-stream")}));
        answerOffers(1, [&](const QString &sid, const QString &) {
            m_alice->client->acceptFT(sid, in);
        });
        const QString sid = m_alice->ftRequest.first().at(0).toString();
        // The first progress signal shows that data is arriving, the moment at which the final
        // name must not exist yet.
        QTRY_VERIFY_WITH_TIMEOUT(!m_alice->ftProgress.isEmpty(), 30000);
        QVERIFY(!QFileInfo::exists(target));
        // Without QDir::Hidden the temporary would not be listed, because its name starts with a
        // dot.
        const QStringList receiving = QDir(in).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(receiving.size(), 1);
        QVERIFY2(receiving.first().startsWith(QStringLiteral(".movie.bin.")), qPrintable(receiving.first()));

        if (killed) {
            // Well into the stream, as a sender that crashes or loses its network would be.
            QTRY_VERIFY_WITH_TIMEOUT(m_alice->ftProgress.last().at(1).toFloat() >= 0.15f, 30000);
            sender.kill();
            QElapsedTimer sinceKill;
            sinceKill.start();
            // Guards the premise: had the file been complete by now, the kill would prove nothing.
            QVERIFY(m_alice->ftProgress.last().at(1).toFloat() < 1.0f);
            // Waits longer than the limit checked below, 24 seconds against 10, so that a late
            // failure is reported with its measured time and not as a bare timeout.
            QTRY_VERIFY_WITH_TIMEOUT(!m_alice->ftError.isEmpty() || !m_alice->ftComplete.isEmpty(), kIdleMs + 20000);
            const qint64 failedAfterMs = sinceKill.elapsed();
            qInfo("sender killed at %.0f%%: failed after %lld ms, idle bound %d ms",
                  100.0 * double(m_alice->ftProgress.last().at(1).toFloat()),
                  failedAfterMs,
                  kIdleMs);
            QVERIFY(m_alice->ftComplete.isEmpty());
            // Exactly one error, for this transfer; the second count after the pause shows that no
            // other follows it.
            QCOMPARE(m_alice->ftError.count(), 1);
            QCOMPARE(m_alice->ftError.first().at(0).toString(), sid);
            QVERIFY2(failedAfterMs <= kIdleMs + 6000, qPrintable(QString::number(failedAfterMs)));
            QCOMPARE(QDir(in).entryList(QDir::Files | QDir::Hidden), QStringList());
            // Nothing comes later from the ended transfer.
            QTest::qWait(500);
            QVERIFY(m_alice->ftComplete.isEmpty());
            QCOMPARE(m_alice->ftError.count(), 1);
            return;
        }
        // The name was free when the offer was accepted and is taken while the transfer runs, so a
        // name fixed at the start would overwrite this file.
        if (nameTaken)
            QVERIFY(TestTools::writeFile(target, "saved by the user"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_alice->ftComplete.isEmpty() || !m_alice->ftError.isEmpty(), 120000);
        QVERIFY(m_alice->ftError.isEmpty());
        QCOMPARE(m_alice->ftComplete.first().at(0).toString(), sid);
        const QString landed = nameTaken ? in + QStringLiteral("/movie(1).bin") : target;
        QCOMPARE(m_alice->ftComplete.first().at(1).toString(), landed);
        QCOMPARE(TestTools::readFile(landed), content);
        QStringList expected{QStringLiteral("movie.bin")};
        if (nameTaken) {
            QCOMPARE(TestTools::readFile(target), QByteArray("saved by the user"));
            // The listing is sorted by name, and an opening bracket comes before a dot, so
            // movie(1).bin precedes movie.bin.
            expected.prepend(QStringLiteral("movie(1).bin"));
        }
        // Comparing the whole listing, hidden files included, also shows that the temporary is
        // gone.
        QCOMPARE(QDir(in).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }

    // Names that are not a plain file name are refused; a declined offer is gone.
    void refusesOffers()
    {
        const QString in = freshDir(QStringLiteral("hostile"));
        const QString source = m_work.filePath(QStringLiteral("small.txt"));
        QVERIFY(TestTools::writeFile(source, "contenuto"));
        // The order matters below: the first four names are refused by the engine, the fifth is
        // cut to its last part and accepted, and the sixth is a valid name that only the user
        // declines.
        const QStringList hostile{QStringLiteral(".."),
                                  QStringLiteral("."),
                                  QStringLiteral("a\\..\\b.txt"),
                                  QStringLiteral("dir/"),
                                  QStringLiteral("../../escape.txt"),
                                  QStringLiteral("declined.txt")};
        QStringList args{QStringLiteral("send"), kAlice + QStringLiteral("/desk"), source};
        for (const QString &name : hostile)
            args << name << QStringLiteral("text/plain");
        Peer peer;
        QVERIFY(startPeer(peer, args));
        QString declinedSid;
        answerOffers(hostile.size(), [&](const QString &sid, const QString &name) {
            if (name == QLatin1String("declined.txt")) {
                declinedSid = sid;
                m_alice->client->declineFT(sid);
            } else {
                m_alice->client->acceptFT(sid, in);
            }
        });
        // This is the last offer, so once its line is there the lines of the earlier ones are
        // looked up without waiting.
        QVERIFY2(peer.waitForLine(QStringLiteral("DECLINED declined.txt")),
                 qPrintable(peer.lines().join(QLatin1Char('|'))));
        for (const QString &name : hostile.mid(0, 4))
            QVERIFY2(peer.lines().contains(QStringLiteral("DECLINED ") + name), qPrintable(name));
        // The directory part goes: the file lands inside the download folder.
        QVERIFY(peer.lines().contains(QStringLiteral("SENT ../../escape.txt")));
        QTRY_COMPARE(m_alice->ftComplete.count(), 1);
        QCOMPARE(m_alice->ftComplete.first().at(1).toString(), in + QStringLiteral("/escape.txt"));
        QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("escape.txt"))));
        QCOMPARE(QDir(in).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("escape.txt")});
        // Six offers give four errors for the bad names, one completed file and one decline, which
        // raises no error.
        QCOMPARE(m_alice->ftError.count(), 4);
        // Declining says nothing; the offer is gone afterwards.
        m_alice->clearSpies();
        m_alice->client->acceptFT(declinedSid, in);
        QTRY_COMPARE(m_alice->ftError.count(), 1);
        QVERIFY(m_alice->ftStart.isEmpty());
    }

    // With every numbered name taken the offer is refused and no file is touched.
    void noFreeNameRefuses()
    {
        const QString in = freshDir(QStringLiteral("taken"));
        QVERIFY(TestTools::writeFile(in + QStringLiteral("/data.txt"), "0"));
        // Takes data(1).txt to data(999).txt, the whole range of numbers that is tried; one gap
        // would be enough for the offer to be accepted.
        for (int n = 1; n <= 999; ++n)
            QVERIFY(TestTools::writeFile(in + QStringLiteral("/data(%1).txt").arg(n), "x"));
        const QString source = m_work.filePath(QStringLiteral("fresh.txt"));
        QVERIFY(TestTools::writeFile(source, "nuovo"));
        Peer peer;
        QVERIFY(startPeer(peer,
                          {QStringLiteral("send"),
                           kAlice + QStringLiteral("/desk"),
                           source,
                           QStringLiteral("data.txt"),
                           QStringLiteral("text/plain")}));
        answerOffers(1, [&](const QString &sid, const QString &) {
            m_alice->client->acceptFT(sid, in);
        });
        QVERIFY2(peer.waitForLine(QStringLiteral("DECLINED data.txt")),
                 qPrintable(peer.lines().join(QLatin1Char('|'))));
        QTRY_COMPARE(m_alice->ftError.count(), 1);
        QVERIFY(m_alice->ftStart.isEmpty());
        QVERIFY(m_alice->ftComplete.isEmpty());
        // The plain name and 999 numbered ones make 1000; a temporary left behind would make it
        // 1001.
        QCOMPARE(QDir(in).entryList(QDir::Files | QDir::Hidden).size(), 1000);
        QCOMPARE(TestTools::readFile(in + QStringLiteral("/data.txt")), QByteArray("0"));
        QCOMPARE(TestTools::readFile(in + QStringLiteral("/data(999).txt")), QByteArray("x"));
    }

    // A write that fails (file size limit) ends as an error with nothing left behind.
    void fullDisk()
    {
        const QString in = freshDir(QStringLiteral("full"));
        const QString source = m_work.filePath(QStringLiteral("big.bin"));
        QVERIFY(TestTools::writeFile(source, randomBytes(512 * 1024)));
        Peer peer;
        // The peer is started, and the source written, before the limit is lowered: child
        // processes inherit it, and the 512 KB source would exceed it.
        QVERIFY(startPeer(peer,
                          {QStringLiteral("send"),
                           kAlice + QStringLiteral("/desk"),
                           source,
                           QStringLiteral("big.bin"),
                           QStringLiteral("application/octet-stream")}));
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. Ignored, it lets the write beyond the limit fail
        // with an error that the engine can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered, since a process without privileges could not raise the
        // hard one again. At 65536 bytes, an eighth of the file, the write fails partway through.
        limited.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        answerOffers(1, [&](const QString &sid, const QString &) {
            m_alice->client->acceptFT(sid, in);
        });
        // QTRY_VERIFY would return from the slot on a timeout and leave the limit and the signal
        // handling changed for later tests. The result is kept and checked once both are restored.
        const bool failed = QTest::qWaitFor(
            [&] {
                return !m_alice->ftError.isEmpty() || !m_alice->ftComplete.isEmpty();
            },
            60000);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(failed);
        QCOMPARE(m_alice->ftError.count(), 1);
        QVERIFY(m_alice->ftComplete.isEmpty());
        QCOMPARE(QDir(in).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Name rules without a peer.
    void fileNames()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("notes"));
        // A free name comes back unchanged; numbering starts only when the file exists.
        QCOMPARE(XmppFTHandler::getUniqueFilename(base), base);
        QVERIFY(TestTools::writeFile(base, "x"));
        // A name without a dot gets the number followed by a dot, so notes becomes notes(1). with
        // the dot at its end. The loop below has to use this very form to fill the range.
        QCOMPARE(XmppFTHandler::getUniqueFilename(base), base + QStringLiteral("(1)."));
        for (int n = 1; n <= 999; ++n)
            QVERIFY(TestTools::writeFile(base + QStringLiteral("(%1).").arg(n), "x"));
        // An empty result means that no name is free, so callers have to test for it before they
        // open anything.
        QCOMPARE(XmppFTHandler::getUniqueFilename(base), QString());

        QCOMPARE(XmppFTHandler::safeFileName(QStringLiteral("x/y/z.txt")), QStringLiteral("z.txt"));
        // A trailing slash leaves no name after it. A backslash refuses the name whole, with no
        // attempt to cut it, and an embedded null character would end the name early in C file
        // functions.
        for (const QString &bad : {QString(),
                                   QStringLiteral("."),
                                   QStringLiteral(".."),
                                   QStringLiteral("a/"),
                                   QStringLiteral("a\\b"),
                                   QStringLiteral("a") + QChar(0) + QStringLiteral("b")})
            QCOMPARE(XmppFTHandler::safeFileName(bad), QString());

        // The part before the slash decides first: this type mentions vcard but is an image, code
        // 0. Only text/x-vcard gives 2 here, video gives 1 and the PDF falls through to 3.
        QCOMPARE(XMPPENGINE::fileTypeFromMimeType(QStringLiteral("image/x-vcard")), 0);
        QCOMPARE(XMPPENGINE::fileTypeFromMimeType(QStringLiteral("video/mp4")), 1);
        QCOMPARE(XMPPENGINE::fileTypeFromMimeType(QStringLiteral("text/x-vcard")), 2);
        QCOMPARE(XMPPENGINE::fileTypeFromMimeType(QStringLiteral("application/pdf")), 3);
    }
};

// A QCoreApplication is enough: it supplies the event loop that the spies, sockets and peer
// processes rely on.
QTEST_GUILESS_MAIN(TstXmppTransfer)
#include "tst_xmpp_transfer.moc"
