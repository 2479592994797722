// The download messages, the WAV header writer, the voicemail file name and
// the GSM decoding, checked against sox.
#include "DownloadTestSupport.h"
#include "EnvelopeCheck.h"
#include "RebrandingPackReqMsg.h"
#include "RebrandingPackRespMsg.h"
#include "VoicemailDownloadResMsg.h"
#include "VoicemailDownloader.h"
#include "VoicemailRequests.h"
#include "WaveFileParser.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryFile>
#include <QtTest/QTest>

using namespace DownloadTest;

// Feeds hand-built message texts, files and byte arrays to the download code and compares the
// results with literal values, or with what sox makes of the same audio. The table-driven tests
// come in pairs: Qt Test runs the slot ending in _data first, then the matching slot once for each
// row. The two parser tests turn Payload objects into reply texts and check both the verdict and
// what is left in the result after a refusal. The tests share no members, so each can run alone
// and in any order.
class TestDownloadsProtocol : public QObject
{
    Q_OBJECT

private slots:
    void requests();
    // Qt Test finds a table by name alone, as the test slot's name plus _data, so both must be
    // renamed together or the test loses its rows.
    void parseVoicemailReply_data();
    void parseVoicemailReply();
    void parseRebrandingReply_data();
    void parseRebrandingReply();
    void wavHeader_data();
    void wavHeader();
    void wavSizes();
    void fileName_data();
    void fileName();
    void gsmDecodingMatchesSox();
    void gsmFrameCount_data();
    void gsmFrameCount();
};

// Checks a whole request once, then the body alone for the second message, since getXmlBody leaves
// out the envelope.
void TestDownloadsProtocol::requests()
{
    // The ID and the token both hold markup characters, so a value pasted in without escaping
    // would change the expected text.
    VoicemailDownloadReqMsg voicemail(QStringLiteral("7<&>"));
    voicemail.token = QStringLiteral("t&<k>");
    const QString text = voicemail.toXml(QStringLiteral("6.1"));
    // UUID and time differ from run to run, so they are replaced by fixed words before the
    // comparison.
    QCOMPARE(withFixedEnvelope(text),
             QStringLiteral("<ZCTI><API>6.1</API><UUID>{UUID}</UUID><Timestamp>TIME</Timestamp>"
                            "<Request><Token>t&amp;&lt;k&gt;</Token><DownloadVoicemailMsg>"
                            "<ID>7&lt;&amp;&gt;</ID></DownloadVoicemailMsg></Request></ZCTI>"));

    // With no digest the LastMd5 element is still sent, only empty.
    QCOMPARE(RebrandingPackReqMsg(QString()).getXmlBody(),
             QStringLiteral("<GetRebrandingPack><LastMd5></LastMd5></GetRebrandingPack>"));
    QCOMPARE(RebrandingPackReqMsg(QStringLiteral("abc")).getXmlBody(),
             QStringLiteral("<GetRebrandingPack><LastMd5>abc</LastMd5></GetRebrandingPack>"));
}

// Each refused row departs from the accepted one in the respect its name gives. The accepted row's
// values are repeated as literals in the test slot, so a second accepted row would need the same
// ID, message ID and data.
void TestDownloadsProtocol::parseVoicemailReply_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("valid");
    const QByteArray data = QByteArray(200, 'g');
    Payload good(data);
    Payload upper(data, Utils::md5sum(data).toUpper());
    Payload noDigest(data);
    noDigest.noDigest = true;
    Payload wrongSize(data, QString(), 199);
    // The extra parentheses matter: without them this would declare a function named empty, not an
    // object.
    Payload empty((QByteArray()));

    QTest::newRow("valid, entities decoded")
        << voicemailReply(QStringLiteral("1&2"), QStringLiteral("m1"), good) << true;
    // Right digest, wrong case: the comparison is case-sensitive, so this is refused like a wrong
    // digest.
    QTest::newRow("upper-case digest") << voicemailReply(QStringLiteral("1"), QStringLiteral("m1"), upper) << false;
    QTest::newRow("no digest") << voicemailReply(QStringLiteral("1"), QStringLiteral("m1"), noDigest) << false;
    QTest::newRow("size mismatch") << voicemailReply(QStringLiteral("1"), QStringLiteral("m1"), wrongSize) << false;
    QTest::newRow("no ID") << voicemailReply(QString(), QStringLiteral("m1"), good) << false;
    QTest::newRow("no MsgID") << voicemailReply(QStringLiteral("1"), QString(), good) << false;
    QTest::newRow("no data") << voicemailReply(QStringLiteral("1"), QStringLiteral("m1"), empty) << false;
    // Swaps the encoded data for plain base64 of the same 200 bytes and leaves the rest of the
    // reply as it was, so the refusal comes from the data's form.
    QTest::newRow("data not compressed") << QString(voicemailReply(QStringLiteral("1"), QStringLiteral("m1"), good))
                                                .replace(good.dataText(), QString::fromLatin1(data.toBase64()))
                                         << false;
}

void TestDownloadsProtocol::parseVoicemailReply()
{
    QFETCH(QString, xml);
    QFETCH(bool, valid);
    const VoicemailDownloadResMsg reply = VoicemailDownloadResMsg::parseMessage(xml);
    QCOMPARE(reply.valid, valid);
    // A refused reply must hand over nothing, even where the ID itself was readable, as in the row
    // without a digest.
    if (!valid) {
        QVERIFY(reply.audioFile.data.isEmpty());
        QVERIFY(reply.audioFile.id.isEmpty());
        return;
    }
    QCOMPARE(reply.audioFile.id, QStringLiteral("1&2"));
    QCOMPARE(reply.audioFile.msgId, QStringLiteral("m1"));
    QCOMPARE(reply.audioFile.data, QByteArray(200, 'g'));
    QCOMPARE(reply.audioFile.md5, Utils::md5sum(QByteArray(200, 'g')));
    QCOMPARE(reply.audioFile.filename, QStringLiteral("msg0001.wav"));
    QVERIFY(!reply.uuid.isEmpty());
    QCOMPARE(reply.getXmlBody(), QString());
}

// An absent package is a valid answer here, unlike missing voicemail data. The hasDigest column
// tells an absent package from an empty one, as both give empty data.
void TestDownloadsProtocol::parseRebrandingReply_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("hasDigest");
    const QByteArray zip = QByteArray("PK\x03\x04") + QByteArray(500, 'z');
    Payload noDigest12(QByteArray(12, 'x'));
    noDigest12.noDigest = true;
    Payload noDigest0((QByteArray()));
    noDigest0.noDigest = true;

    QTest::newRow("no package") << noPackageReply() << true << QByteArray() << false;
    QTest::newRow("package") << rebrandingReply(Payload(zip)) << true << zip << true;
    // Zero bytes with a digest are accepted, and the digest of empty data is kept.
    QTest::newRow("empty package") << rebrandingReply(Payload(QByteArray())) << true << QByteArray() << true;
    // A missing digest is refused once there is content: 12 bytes fail, while 0 bytes in the next
    // row pass and count as no package.
    QTest::newRow("no digest, size 12") << rebrandingReply(noDigest12) << false << QByteArray() << false;
    QTest::newRow("no digest, size 0") << rebrandingReply(noDigest0) << true << QByteArray() << false;
    QTest::newRow("upper-case digest") << rebrandingReply(Payload(zip, Utils::md5sum(zip).toUpper())) << false
                                       << QByteArray() << false;
    QTest::newRow("wrong digest") << rebrandingReply(Payload(zip, Utils::md5sum(QByteArray("other")))) << false
                                  << QByteArray() << false;
}

void TestDownloadsProtocol::parseRebrandingReply()
{
    QFETCH(QString, xml);
    QFETCH(bool, valid);
    QFETCH(QByteArray, data);
    QFETCH(bool, hasDigest);
    const RebrandingPackRespMsg reply = RebrandingPackRespMsg::parseMessage(xml);
    QCOMPARE(reply.valid, valid);
    QCOMPARE(reply.pack.data, data);
    // In refused rows hasDigest is false, so this also checks that no digest is left behind.
    QCOMPARE(reply.pack.md5, hasDigest ? Utils::md5sum(data) : QString());
}

// The type packs kHz, bits and channels from the high byte down: 0x81001 is 0x08, 0x10, 0x01, so 8
// kHz, 16 bit, mono. 44.1 kHz is written as 0x2c, which is 44. fromHex skips the blanks in the
// texts.
void TestDownloadsProtocol::wavHeader_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("8 kHz 16 bit mono")
        << quint32(0x81001)
        << QByteArray::fromHex(
               "52494646000000005741564566 6d74201000000001000100401f0000803e000002001000"
               "6461746100000000");
    QTest::newRow("16 kHz 16 bit stereo")
        << quint32(0x101002)
        << QByteArray::fromHex(
               "52494646000000005741564566 6d7420100000000100020080 3e000000fa000004001000"
               "6461746100000000");
    QTest::newRow("44.1 kHz 24 bit mono")
        << quint32(0x2c1801)
        << QByteArray::fromHex(
               "524946460000000057415645666d7420100000000100010044ac0000cc04020003001800"
               "6461746100000000");
    // An empty header means the type is refused: the writer must return false and leave the file
    // empty.
    QTest::newRow("no template: 12 kHz") << quint32(0x0c1001) << QByteArray();
    QTest::newRow("no template: 12 bits") << quint32(0x080c01) << QByteArray();
}

void TestDownloadsProtocol::wavHeader()
{
    QFETCH(quint32, type);
    QFETCH(QByteArray, header);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(WaveFileParser::writePcmWavHeader(type, &file), !header.isEmpty());
    // The file is read back by name, so buffered bytes must reach the disk first.
    file.flush();
    QCOMPARE(TestTools::readFile(file.fileName()), header);
}

// The header is written with zero sizes and filled in once the length is known. For 640 sample
// bytes the total is 44 + 640 = 684; the field at offset 4 holds 684 - 8 = 676, the one at 40
// holds 684 - 44 = 640.
void TestDownloadsProtocol::wavSizes()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    QVERIFY(WaveFileParser::writePcmWavHeader(WaveFileParser::pcm8kHz16BitMono, &file));
    file.write(QByteArray(640, '\1'));
    QVERIFY(WaveFileParser::updatePcmWavHeaderSizeInfo(&file, 684));
    // The update leaves the position just behind the header, not at the end, so a caller who wants
    // to append must seek first.
    QCOMPARE(file.pos(), qint64(44));
    file.flush();
    const QByteArray bytes = TestTools::readFile(file.fileName());
    QCOMPARE(bytes.mid(4, 4), QByteArray::fromHex("a4020000")); // 676
    QCOMPARE(bytes.mid(40, 4), QByteArray::fromHex("80020000")); // 640
    // The sizes are patched in place; the file neither grows nor shrinks.
    QCOMPARE(bytes.size(), 684);
}

void TestDownloadsProtocol::fileName_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("name");
    QTest::newRow("uuid") << "1a2b-3c4d_5"
                          << "1a2b-3c4d_5.wav";
    QTest::newRow("blanks and slashes") << "a b/c d"
                                        << "a_b_c_d.wav";
    QTest::newRow("braces and dots dropped") << "{ab.cd}"
                                             << "abcd.wav";
    // Dots vanish and each slash becomes an underscore, so the result holds no path separator and
    // stays a plain name.
    QTest::newRow("no way up") << "../../etc/passwd"
                               << "__etc_passwd.wav";
    // The length 7 is given because fromUtf8 would otherwise stop at the nul and the row would not
    // test it.
    QTest::newRow("backslash, colon, nul") << QString::fromUtf8("a\\b:c\0d", 7) << "abcd.wav";
    // When no character survives, the result is empty rather than a bare ".wav".
    QTest::newRow("nothing left") << "..."
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDownloadsProtocol::fileName()
{
    QFETCH(QString, uuid);
    QFETCH(QString, name);
    QCOMPARE(VoicemailDownloader::fileNameFor(uuid), name);
}

// One second at 8 kHz is 8000 samples, which is 25 blocks of 65 bytes at 320 samples each. The
// test is skipped, not failed, where sox is missing.
void TestDownloadsProtocol::gsmDecodingMatchesSox()
{
    if (!haveSox())
        QSKIP("sox is not installed");
    QTemporaryDir dir;
    const QByteArray gsm = soxGsmFile(dir.path(), 1.0);
    QCOMPARE(gsm.size(), 60 + 25 * 65 + 1); // RIFF pads the odd data chunk: a tail to drop
    const TestTools::Result decoded = TestTools::run(QStringLiteral("sox"),
                                                     {dir.path() + QStringLiteral("/tone-gsm.wav"),
                                                      QStringLiteral("-t"),
                                                      QStringLiteral("raw"),
                                                      QStringLiteral("-e"),
                                                      QStringLiteral("signed-integer"),
                                                      QStringLiteral("-b"),
                                                      QStringLiteral("16"),
                                                      QStringLiteral("-L"),
                                                      QStringLiteral("-")});
    QVERIFY2(decoded.ok(), decoded.describe());

    VoicemailDownloader downloader(QStringLiteral("6.1"), nullptr);
    const QByteArray pcm = downloader.decodeGsmAudioData(gsm);
    QCOMPARE(pcm.size(), 8000 * 2);
    // Byte-for-byte equality, so the samples must match sox exactly, with no tolerance for
    // rounding.
    QCOMPARE(pcm, decoded.out);
}

// A 65-byte block holds two frames, the first complete after 33 bytes, and each frame gives 160
// samples or 320 bytes. Two blocks give 4 * 320.
void TestDownloadsProtocol::gsmFrameCount_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("pcmBytes");
    // Two whole blocks, plus a tail.
    QTest::newRow("whole blocks") << 0 << 4 * 320;
    // 33 extra bytes complete one more frame and 32 complete none; 64 still give only the first,
    // as the second needs all 65.
    QTest::newRow("a whole first frame") << 33 << 5 * 320;
    QTest::newRow("a first frame less a byte") << 32 << 4 * 320;
    QTest::newRow("a block less a byte") << 64 << 5 * 320;
    QTest::newRow("a few bytes") << 5 << 4 * 320;
}

void TestDownloadsProtocol::gsmFrameCount()
{
    QFETCH(int, extra);
    QFETCH(int, pcmBytes);
    VoicemailDownloader downloader(QStringLiteral("6.1"), nullptr);
    // The first 60 bytes are skipped as header, so input of just that length decodes to nothing.
    QVERIFY(downloader.decodeGsmAudioData(QByteArray(60, 'h')).isEmpty());
    QByteArray data(60 + 2 * 65 + extra, '\0');
    // Filler that varies from byte to byte; only the output length is checked, so the sound it
    // makes does not matter.
    for (int i = 60; i < data.size(); ++i)
        data[i] = char(i * 37);
    QCOMPARE(downloader.decodeGsmAudioData(data).size(), pcmBytes);
}

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestDownloadsProtocol)
#include "tst_downloads_protocol.moc"
