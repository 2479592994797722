/*
 * Checks WAV headers in both directions. Byte arrays composed by hand and files made by sox and
 * ffmpeg go through the parser, and headers the class writes are compared byte for byte or read
 * back by soxi. The parser does its work in the constructor, so a test builds one and then reads
 * its getters. The logger made in initTestCase() feeds a memory log that init() empties before
 * each row, which lets a test look for the messages of its own parse. All paths lie in one
 * temporary directory and take their numbers from a shared counter.
 */
#include "TalWaveFileParser.h"
#include "TalWaveTexts.h"
#include "TestTools.h"
#include "Tracewell.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtTest/QtTest>

namespace
{

// Low byte first on any host: 1 becomes 01 00. The length is passed explicitly because a zero byte
// would otherwise end the array.
QByteArray le16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    return QByteArray(b, 2);
}

// As le16, with four bytes: 16 becomes 10 00 00 00.
QByteArray le32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// RIFF, WAVE and a fmt chunk of fmtSize bytes (PCM fields, then padding).
QByteArray head(quint16 tag, quint16 channels, quint32 rate, quint16 bits, quint32 fmtSize = 16)
{
    // The derived fields follow from the others: 8000 Hz, mono, 16 bits give 16000 bytes per
    // second and a block of 2 bytes.
    QByteArray fmt = le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8)
        + le16(quint16(channels * bits / 8)) + le16(bits);
    // A size of 18 appends two bytes whose values are not set, so no row may depend on them.
    fmt.resize(int(fmtSize));
    // The RIFF size stays 0 until withRiffSize() fills it in. The fmt fields start at byte 20, so
    // with 16 of them the next chunk starts at 36 and its body at 44.
    return QByteArray("RIFF") + le32(0) + QByteArray("WAVEfmt ") + le32(fmtSize) + fmt;
}

// The id must have four characters. No pad byte is added, so an odd body would leave the next
// chunk at an odd offset.
QByteArray chunk(const char *id, const QByteArray &body)
{
    return QByteArray(id) + le32(quint32(body.size())) + body;
}

// The size leaves out the first 8 bytes: a file of 144 bytes stores 136. Call it on the finished
// file, and damage fields such as the identifiers afterwards.
QByteArray withRiffSize(QByteArray file)
{
    const QByteArray size = le32(quint32(file.size() - 8));
    file.replace(4, 4, size);
    return file;
}

} // namespace

class TestWaveFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void parse_data();
    void parse();
    void missingFile();
    void filesOfSoxAndFfmpeg_data();
    void filesOfSoxAndFfmpeg();
    void header_data();
    void header();
    void writtenFilesPassSoxi_data();
    void writtenFilesPassSoxi();
    void pcmType();

private:
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
    Logger *m_logger = nullptr;
    std::shared_ptr<MemoryWriter> m_log;
    // Raised before each use, so that no two rows share a path.
    int m_files = 0;
};

// Runs once before all tests; init() relies on the memory log created here.
void TestWaveFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Tracewell *tracewell = Tracewell::instance(QStringLiteral("tst_wave_file"));
    m_logger = tracewell->createLogger(QStringLiteral("WAV"));
    m_log = tracewell->createMemoryWriter();
    m_logger->addWriter(m_log);
    m_logger->setVerbosityAcceptedLevel(100000);
}

// Runs before each data row too, so a message left by an earlier row cannot satisfy a later check.
void TestWaveFile::init()
{
    m_log->clear();
}

// Returns an empty string if writing fails, which parse() checks before it goes on.
QString TestWaveFile::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("f%1.wav").arg(++m_files));
    if (!TestTools::writeFile(path, bytes))
        return QString();
    return path;
}

// Result 0 means the header was read, -60 that its structure was not accepted, -61 that the format
// is not played. Result and validity are separate: a header without samples gives 0 but is not
// valid. After -60 the fields read 0 and the data offset stays 44.
void TestWaveFile::parse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("dataSize");
    QTest::addColumn<QString>("logged");

    const QByteArray samples(100, '\x11');
    // Twelve bytes in all: identifier, size and one 32-bit value.
    const QByteArray fact = chunk("fact", le32(800));
    QTest::newRow("canonical") << withRiffSize(head(1, 1, 8000, 16) + chunk("data", samples)) << 0 << true << 44 << 8000
                               << 1 << 16 << 100 << QStringLiteral("FileSize = 144");
    // 2 channels of 24 bits make a block of 6 bytes.
    QTest::newRow("stereo 24-bit 48 kHz") << withRiffSize(head(1, 2, 48000, 24) + chunk("data", samples)) << 0 << true
                                          << 44 << 48000 << 2 << 24 << 100 << QStringLiteral("BlockAlign = 6");
    // The data offset is found although the format is refused, but rate, channels, bits and size
    // stay 0.
    QTest::newRow("fact chunk, A-law") << withRiffSize(head(6, 1, 8000, 8, 18) + fact + chunk("data", samples)) << -61
                                       << false << 58 << 0 << 0 << 0 << 0 << QStringLiteral("Compression: G711_ALAW");
    // An fmt chunk of 18 bytes ends at 38 and the fact chunk at 50, where "data" stands. Its 8
    // bytes of identifier and size put the samples at 58.
    QTest::newRow("fact chunk, PCM") << withRiffSize(head(1, 1, 8000, 16, 18) + fact + chunk("data", samples)) << 0
                                     << true << 58 << 8000 << 1 << 16 << 100
                                     << QStringLiteral("Sub-Chunk \"data\" Found: offset = 50");
    // Only fact is skipped on the way to the samples. A LIST chunk in the same place is refused.
    QTest::newRow("unknown chunk before data")
        << withRiffSize(head(1, 1, 8000, 16) + chunk("LIST", QByteArray(26, 'x')) + chunk("data", samples)) << -60
        << false << 44 << 0 << 0 << 0 << 0 << QString::fromLatin1(TalWaveTexts::headerNotCorrect);
    QTest::newRow("header only (44 bytes)")
        << withRiffSize(head(1, 1, 8000, 16) + chunk("data", QByteArray())) << 0 << false << 44 << 0 << 0 << 0 << 0
        << QString::fromLatin1(TalWaveTexts::headerError);
    // Unlike A-law, this refused format keeps the fields that were read.
    QTest::newRow("12-bit PCM is not played")
        << withRiffSize(head(1, 1, 8000, 12) + chunk("data", samples)) << -61 << false << 44 << 8000 << 1 << 12 << 100
        << QStringLiteral("BitsPerSample = 12");
    // mid(4) drops the four characters of "RIFF", so only the identifier differs from a good file.
    QTest::newRow("not RIFF") << QByteArray("RIFX") + withRiffSize(head(1, 1, 8000, 16) + chunk("data", samples)).mid(4)
                              << -60 << false << 44 << 0 << 0 << 0 << 0
                              << QString::fromLatin1(TalWaveTexts::riffMissing);
    QTest::newRow("not WAVE") << withRiffSize(head(1, 1, 8000, 16) + chunk("data", samples)).replace(8, 4, "AVI ")
                              << -60 << false << 44 << 0 << 0 << 0 << 0
                              << QString::fromLatin1(TalWaveTexts::waveMissing);
    QTest::newRow("no fmt chunk") << withRiffSize(head(1, 1, 8000, 16) + chunk("data", samples)).replace(12, 4, "junk")
                                  << -60 << false << 44 << 0 << 0 << 0 << 0
                                  << QString::fromLatin1(TalWaveTexts::fmtMissing);
    // Sizes that point past what was read find no chunk there.
    QTest::newRow("fact size beyond the header")
        << withRiffSize(head(1, 1, 8000, 16, 18) + chunk("fact", QByteArray(4, '\0')).replace(4, 4, le32(0xfff0))
                        + chunk("data", samples))
        << -60 << false << 44 << 0 << 0 << 0 << 0 << QString::fromLatin1(TalWaveTexts::dataMissing);
    // Byte 16 holds the fmt size. A value of 65535 places the next chunk far behind the end of the
    // file.
    QTest::newRow("fmt size beyond the header")
        << withRiffSize(head(1, 1, 8000, 16) + chunk("fact", le32(0)) + chunk("data", samples))
               .replace(16, 4, le32(0xffff))
        << -60 << false << 44 << 0 << 0 << 0 << 0 << QString::fromLatin1(TalWaveTexts::headerNotCorrect);
    // 50 bytes up to the end of fmt and 18 of fact put "data" at 68. The file ends at 72, before
    // the chunk's size field.
    QTest::newRow("data chunk cut off after its identifier")
        << withRiffSize(head(1, 1, 8000, 16, 30) + chunk("fact", QByteArray(10, '\0')) + QByteArray("data")) << -60
        << false << 44 << 0 << 0 << 0 << 0 << QString::fromLatin1(TalWaveTexts::dataMissing);
}

void TestWaveFile::parse()
{
    QFETCH(QByteArray, file);
    QFETCH(int, result);
    QFETCH(bool, valid);
    QFETCH(int, dataOffset);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, dataSize);
    QFETCH(QString, logged);
    const QString path = write(file);
    QVERIFY(!path.isEmpty());
    const TalWaveFileParser parser(path, m_logger);
    QCOMPARE(parser.getParseResult(), result);
    QCOMPARE(parser.isValidWavFile(), valid);
    QCOMPARE(parser.getDataOffset(), dataOffset);
    QCOMPARE(int(parser.getSampleRate()), rate);
    QCOMPARE(parser.getNumChannels(), channels);
    QCOMPARE(parser.getBitsPerSample(), bits);
    QCOMPARE(int(parser.getDataSize()), dataSize);
    // contains() compares whole entries, so the expected text must be a complete message. On
    // failure all logged messages are shown.
    QVERIFY2(m_log->texts().contains(logged), qPrintable(m_log->texts().join(QLatin1Char('|'))));
}

void TestWaveFile::missingFile()
{
    const TalWaveFileParser parser(m_dir.filePath(QStringLiteral("absent.wav")), m_logger);
    QCOMPARE(parser.getParseResult(), -60);
    QVERIFY(!parser.isValidWavFile());
    // Compares the whole list: the failed open must log this one message and nothing more.
    QCOMPARE(m_log->texts(), QStringList{QString::fromLatin1(TalWaveTexts::cannotOpen)});
}

// "OUT" stands for the path, which is not known until the row runs. Sizes follow from 0.1 s of
// sound: 800 frames of 2 bytes are 1600, and 4410 stereo frames of 1 byte per channel are 8820.
void TestWaveFile::filesOfSoxAndFfmpeg_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("dataSize");

    const auto sox = [](const char *rate, const char *bits, const char *channels) {
        return QStringList{QStringLiteral("-n"),
                           QStringLiteral("-r"),
                           QLatin1String(rate),
                           QStringLiteral("-b"),
                           QLatin1String(bits),
                           QStringLiteral("-c"),
                           QLatin1String(channels),
                           QStringLiteral("OUT"),
                           QStringLiteral("synth"),
                           QStringLiteral("0.1"),
                           QStringLiteral("sine"),
                           QStringLiteral("440")};
    };
    // The bitexact and map_metadata options keep ffmpeg from writing a LIST chunk before the data,
    // which the parser would refuse.
    const auto ffmpeg = [](const char *codec) {
        return QStringList{QStringLiteral("-loglevel"),
                           QStringLiteral("error"),
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:sample_rate=8000:duration=0.1"),
                           QStringLiteral("-c:a"),
                           QLatin1String(codec),
                           QStringLiteral("-bitexact"),
                           QStringLiteral("-map_metadata"),
                           QStringLiteral("-1"),
                           QStringLiteral("OUT")};
    };
    QTest::newRow("sox 8 kHz 16-bit mono")
        << QStringLiteral("sox") << sox("8000", "16", "1") << 0 << 44 << 1 << 16 << 1600;
    QTest::newRow("sox 44.1 kHz 8-bit stereo")
        << QStringLiteral("sox") << sox("44100", "8", "2") << 0 << 44 << 2 << 8 << 8820;
    QTest::newRow("ffmpeg 16-bit") << QStringLiteral("ffmpeg") << ffmpeg("pcm_s16le") << 0 << 44 << 1 << 16 << 1600;
    // ffmpeg writes an fmt chunk of 18 bytes and a fact chunk for A-law, which gives the same
    // offset of 58 as the row built by hand.
    QTest::newRow("ffmpeg A-law: fact chunk")
        << QStringLiteral("ffmpeg") << ffmpeg("pcm_alaw") << -61 << 58 << 0 << 0 << 0;
}

void TestWaveFile::filesOfSoxAndFfmpeg()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, result);
    QFETCH(int, dataOffset);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, dataSize);
    if (!TestTools::available(program))
        QSKIP("the tool is not installed");
    const QString path = m_dir.filePath(QStringLiteral("tool%1.wav").arg(++m_files));
    // Replaces the text wherever it occurs in an argument, so no other argument may contain "OUT".
    args.replaceInStrings(QStringLiteral("OUT"), path);
    const TestTools::Result made = TestTools::run(program, args);
    QVERIFY2(made.ok(), made.describe().constData());
    const TalWaveFileParser parser(path, m_logger);
    QCOMPARE(parser.getParseResult(), result);
    // Each file made here has samples, so validity follows from the result alone.
    QCOMPARE(parser.isValidWavFile(), result == 0);
    QCOMPARE(parser.getDataOffset(), dataOffset);
    QCOMPARE(parser.getNumChannels(), channels);
    QCOMPARE(parser.getBitsPerSample(), bits);
    QCOMPARE(int(parser.getDataSize()), dataSize);
}

// The type packs the rate in whole kHz above bit 16, the bits per sample in the next byte and the
// channels in the lowest. 0x81001 is 8, 0x10 = 16 and 1. Both sizes in the expected bytes are 0
// because they are filled in after recording.
void TestWaveFile::header_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("8 kHz 16-bit mono") << 0x81001u
                                       << QByteArray("RIFF") + le32(0) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
            + le32(8000) + le32(16000) + le16(2) + le16(16) + "data" + le32(0);
    QTest::newRow("16 kHz 16-bit stereo") << 0x101002u
                                          << QByteArray("RIFF") + le32(0) + "WAVEfmt " + le32(16) + le16(1) + le16(2)
            + le32(16000) + le32(64000) + le16(4) + le16(16) + "data" + le32(0);
    // The type carries only 11 for the rate, yet the header must hold the exact 11025, and 11025 *
    // 6 = 66150 bytes per second.
    QTest::newRow("11.025 kHz 24-bit stereo") << 0xb1802u
                                              << QByteArray("RIFF") + le32(0) + "WAVEfmt " + le32(16) + le16(1)
            + le16(2) + le32(11025) + le32(66150) + le16(6) + le16(24) + "data" + le32(0);
    // For a type without a template nothing is written, so the file stays empty.
    QTest::newRow("no template: 12 kHz") << 0xc1001u << QByteArray();
    QTest::newRow("no template: 12 bits") << 0x80c01u << QByteArray();
    QTest::newRow("no template: 3 channels") << 0x81003u << QByteArray();
}

void TestWaveFile::header()
{
    QFETCH(quint32, type);
    QFETCH(QByteArray, bytes);
    QFile file(m_dir.filePath(QStringLiteral("h%1.wav").arg(++m_files)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    TalWaveFileParser::writePcmWavHeader(type, &file);
    // Closing flushes the header, which is then read back by name. The comparison is in hex so
    // that a failure shows readable bytes.
    file.close();
    QCOMPARE(TestTools::readFile(file.fileName()).toHex(), bytes.toHex());

    QMap<pcm_wav_type, const unsigned char *> map;
    TalWaveFileParser::mapPCMWavFormatsInit(&map);
    QCOMPARE(map.size(), 54);
}

void TestWaveFile::writtenFilesPassSoxi_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("8 kHz 16-bit mono") << 16 << 8000 << 1;
    QTest::newRow("16 kHz 16-bit stereo") << 16 << 16000 << 2;
    QTest::newRow("22.05 kHz 8-bit mono") << 8 << 22050 << 1;
    QTest::newRow("96 kHz 24-bit stereo") << 24 << 96000 << 2;
}

void TestWaveFile::writtenFilesPassSoxi()
{
    QFETCH(int, bits);
    QFETCH(int, rate);
    QFETCH(int, channels);
    if (!TestTools::available(QStringLiteral("soxi")))
        QSKIP("soxi is not installed");
    // A recording as the writers make one: header, samples, then the sizes.
    const int frames = 4000;
    // Frames times channels times bytes per sample: 8000 bytes for 16-bit mono, 24000 for 24-bit
    // stereo.
    const QByteArray samples(frames * channels * bits / 8, '\x40');
    QFile file(m_dir.filePath(QStringLiteral("w%1.wav").arg(++m_files)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    TalWaveFileParser::writePcmWavHeader(TalWaveFileParser::getPcmType(char(bits), unsigned(rate), char(channels)),
                                         &file);
    QCOMPARE(file.write(samples), qint64(samples.size()));
    // Must come after the samples, since the sizes depend on the final length. The argument is the
    // RIFF size, so for 8000 bytes of samples it is 8044 - 8 = 8036.
    TalWaveFileParser::updatePcmWavHeaderSizeInfo(&file, unsigned(file.size() - 8));
    file.close();

    const QByteArray bytes = TestTools::readFile(file.fileName());
    // 36 is the 44-byte header without its first 8 bytes. The data size at byte 40 counts the
    // samples alone.
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(samples.size() + 36));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(samples.size()));

    // Asks for one property per call. If soxi fails, the description of the failure is returned,
    // so the comparison fails and shows why.
    const auto soxi = [&](const char *option) {
        const TestTools::Result r = TestTools::run(QStringLiteral("soxi"), {QLatin1String(option), file.fileName()});
        return r.ok() ? r.out.trimmed() : r.describe();
    };
    QCOMPARE(soxi("-r"), QByteArray::number(rate));
    QCOMPARE(soxi("-c"), QByteArray::number(channels));
    QCOMPARE(soxi("-b"), QByteArray::number(bits));
    // Counts samples per channel, hence frames even for stereo.
    QCOMPARE(soxi("-s"), QByteArray::number(frames));
    // WAV's 8-bit samples are unsigned.
    QCOMPARE(soxi("-e"), QByteArray(bits == 8 ? "Unsigned Integer PCM" : "Signed Integer PCM"));
    // Warnings go to the error output, so a header that sox merely tolerates fails as well.
    const TestTools::Result info = TestTools::run(QStringLiteral("sox"), {QStringLiteral("--i"), file.fileName()});
    QVERIFY2(info.ok() && info.err.isEmpty(), info.describe().constData());

    // The parser also works without a logger.
    const TalWaveFileParser parser(file.fileName(), nullptr);
    QVERIFY(parser.isValidWavFile());
    QCOMPARE(int(parser.getDataSize()), samples.size());
}

// 44100 Hz is stored as 44 (0x2c), the fraction being dropped; 0x10 is 16 bits and 0x02 two
// channels. In the same way 0x601802 reads as 96, 24 and 2.
void TestWaveFile::pcmType()
{
    QCOMPARE(TalWaveFileParser::getPcmType(16, 44100, 2), 0x2c1002u);
    QCOMPARE(TalWaveFileParser::getPcmType(16, 8000, 1), 0x81001u);
    QCOMPARE(TalWaveFileParser::getPcmType(24, 96000, 2), 0x601802u);
}

QTEST_GUILESS_MAIN(TestWaveFile)
#include "tst_wave_file.moc"
