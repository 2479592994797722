/*
 * Exercises gzip and zip packing and unpacking against independent tools: the gzip and unzip
 * programs and Python's zipfile read what the compressor writes, and Python builds the archives
 * that the unpacker must accept or refuse. Before each test or data row, init() empties a target
 * folder of its own inside one shared temporary folder. Tests then compare listings of the target,
 * and of the folder around it, to see that refused or failed archives leave nothing behind.
 * Archives that zipfile would not write by itself are made by patching bytes in a finished one. If
 * a needed tool is absent, the whole run is skipped.
 */
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtTest/QtTest>

#include <zlib.h>

#include <cstdio>
#include <limits>
#include <unistd.h>

#include "MvFileCompressor.h"
#include "TestTools.h"

namespace
{

// Debian's interpreter: a "python3" first on PATH may be a version
// manager's shim that costs a second per start.
constexpr char kPython[] = "/usr/bin/python3";

// Blocks of 4096 bytes alternate between repeating letters and random bytes. With size 10001,
// bytes 0 to 4095 are letters, 4096 to 8191 noise, and the rest letters again. The same size and
// seed give the same bytes, so a test can call this again for the expected content instead of
// keeping a copy.
QByteArray sample(int size, quint32 seed)
{
    // Half text, half noise: compresses, but not to nothing.
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (int i = 0; i < size; ++i)
        data[i] = (i / 4096) % 2 ? char(gen.bounded(256)) : char('a' + i % 23);
    return data;
}

// Reads four bytes, lowest first, as gzip stores its numbers: 11 22 33 44 in hex gives 0x44332211.
// The caller must make sure that at + 3 is still inside the array.
quint32 le32(const QByteArray &bytes, int at)
{
    // The cast to uchar comes first because char may be signed; a byte such as 0x8b would
    // otherwise widen to 0xffffff8b and spoil the higher bytes.
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 | quint32(uchar(bytes[at + 2])) << 16
        | quint32(uchar(bytes[at + 3])) << 24;
}

// What the compressor prints to standard output while it runs.
class StdoutCapture
{
public:
    // Redirects the file descriptor itself, so output is caught whichever library writes it. Only
    // finish() puts standard output back, so it has to be called once for each capture.
    StdoutCapture()
    {
        // The temporary file has no descriptor for handle() to return until it is open.
        m_file.open();
        // Text still in the stdio buffer belongs to the real output; without this flush it would
        // end up in the capture.
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    // Restores standard output and returns what was written meanwhile. Call it before the first
    // check that can fail, since a failing check leaves the test function at once and reports to
    // standard output.
    QByteArray finish()
    {
        // Must run while the descriptor still points to the file, or the buffered tail of the
        // output would go to the real standard output.
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        // The duplicated descriptor shares its offset with the file, which now stands after the
        // last byte written, so reading has to start over from 0.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    QTemporaryFile m_file;
    // Duplicate of the original standard output, kept from the constructor until finish() restores
    // and closes it.
    int m_saved = -1;
};

// Writes a zip with Python's zipfile: entries as (name, content); then optional
// byte replacements (same length) and a claimed size written into every central entry.
// An entry named in "claim64" claims that 64-bit size in a zip64 field; the
// central entry numbered "badcrc" gets a wrong checksum.
const char kMakeZip[] = R"(
import base64, json, struct, sys, zipfile
spec = json.load(sys.stdin)
with zipfile.ZipFile(spec["path"], "w", zipfile.ZIP_DEFLATED) as z:
    for e in spec["entries"]:
        # zipfile takes an empty name only inside a ZipInfo.
        info = zipfile.ZipInfo(e["name"])
        info.compress_type = zipfile.ZIP_DEFLATED
        if e["name"] == spec.get("claim64name"):
            info.extra = struct.pack("<HHQ", 0xCAFE, 8, 0)
        z.writestr(info, base64.b64decode(e["data"]))
raw = bytearray(open(spec["path"], "rb").read())
for old, new in spec.get("replace", []):
    raw = raw.replace(old.encode("latin-1"), new.encode("latin-1"))
central = []
at = raw.find(b"PK\x01\x02")
while at >= 0:
    central.append(at)
    at = raw.find(b"PK\x01\x02", at + 4)
for at in central:
    if spec.get("claim"):
        struct.pack_into("<I", raw, at + 24, spec["claim"])
    name_len, extra_len = struct.unpack_from("<HH", raw, at + 28)
    extra = at + 46 + name_len
    if spec.get("claim64name") and raw[extra:extra + 2] == struct.pack("<H", 0xCAFE):
        struct.pack_into("<HHQ", raw, extra, 1, 8, int(spec["claim64"]))
        struct.pack_into("<I", raw, at + 24, 0xFFFFFFFF)
if spec.get("badcrc", -1) >= 0:
    raw[central[spec["badcrc"]] + 16] ^= 0xFF
open(spec["path"], "wb").write(bytes(raw))
)";

// Changes made to a finished archive by the script above; the defaults leave it as zipfile wrote
// it. Replacements run first, then the central entries are located and the claimed sizes and the
// checksum are patched there. The local headers keep their true sizes and checksums.
struct ZipTweaks {
    // Flat list of old and new texts in turn. Both are encoded as Latin-1, one byte per character,
    // and must be equally long, because the name lengths and offsets stored in the archive are not
    // recomputed.
    QStringList replace;
    // Uncompressed size to claim in the central entries; 0 means no claim, as the script tests it
    // for truth.
    quint32 claim = 0;
    // Names the entry that gets a placeholder extra field when it is written. The script later
    // turns that field into the zip64 size and sets the 32-bit size to 0xFFFFFFFF, the zip
    // format's sign to look in the zip64 field.
    QString claim64Name;
    // Decimal text rather than a number: a JSON number read as a double cannot hold values near
    // 2^64 exactly, whereas Python's int() takes the string as it is.
    QString claim64;
    // Position in the central directory, counted from 0; a negative value leaves the checksums
    // alone.
    int badCrcEntry = -1;
};

// Tweaks with a single replacement, for the rows that need a name zipfile would alter or that is
// easier to patch in afterwards.
ZipTweaks replacing(const QString &from, const QString &to)
{
    ZipTweaks tweaks;
    tweaks.replace = QStringList{from, to};
    return tweaks;
}

using Entries = QList<QPair<QString, QByteArray>>;

// Passes the whole job to Python as JSON on standard input, with contents in base64 because JSON
// strings cannot carry arbitrary bytes. An existing file at the path is overwritten. On failure
// the script's outcome is logged and false returned, so callers wrap the call in QVERIFY.
bool makeZip(const QString &path, const Entries &entries, const ZipTweaks &tweaks = ZipTweaks())
{
    QJsonArray list;
    for (const auto &e : entries)
        list.append(QJsonObject{{QStringLiteral("name"), e.first},
                                {QStringLiteral("data"), QString::fromLatin1(e.second.toBase64())}});
    QJsonArray pairs;
    // Takes the list two at a time; the i + 1 bound keeps the second index valid and ignores an
    // unpaired last item.
    for (int i = 0; i + 1 < tweaks.replace.size(); i += 2)
        pairs.append(QJsonArray{tweaks.replace[i], tweaks.replace[i + 1]});
    // The claim is widened to qint64 because QJsonValue has no unsigned constructor, and as an int
    // a claim above 2^31 - 1 would turn negative.
    QJsonObject spec{{QStringLiteral("path"), path},
                     {QStringLiteral("entries"), list},
                     {QStringLiteral("replace"), pairs},
                     {QStringLiteral("claim"), qint64(tweaks.claim)},
                     {QStringLiteral("claim64name"), tweaks.claim64Name},
                     {QStringLiteral("claim64"), tweaks.claim64},
                     {QStringLiteral("badcrc"), tweaks.badCrcEntry}};
    const auto result = TestTools::run(QLatin1String(kPython),
                                       {QStringLiteral("-c"), QString::fromLatin1(kMakeZip)},
                                       QJsonDocument(spec).toJson());
    if (!result.ok())
        qWarning() << result.describe();
    return result.ok();
}

// Includes hidden files and, through QDir::System, dangling links, so a leftover temporary file
// shows up as well. Sorting by name lets tests compare the result directly with a list.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

} // namespace

// Lets a ZipTweaks travel through a test data column and QFETCH. The macro has to stand at global
// scope, hence after the unnamed namespace closes.
Q_DECLARE_METATYPE(ZipTweaks)

class TestMvFileCompressor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void getByte();
    void gzipRoundTrip_data();
    void gzipRoundTrip();
    void gzipErrors();
    void zipRoundTrip();
    void unzipFlattens();
    void unzipRefuses_data();
    void unzipRefuses();
    void unzipFailurePartWay();
    void unzipStaysInTarget();

private:
    // Shared by the whole run and removed with the test object. Archives are put here, beside the
    // target folders, so that they do not appear in a target's listing.
    QTemporaryDir m_dir;
    // Set anew by init(); tests must not expect files from an earlier test in it.
    QString m_target;
};

void TestMvFileCompressor::initTestCase()
{
    // A skip inside initTestCase() skips the remaining test functions too, so they need no checks
    // of their own for these tools.
    for (const char *tool : {"gzip", "unzip", kPython}) {
        if (!TestTools::available(QLatin1String(tool)))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    QVERIFY(m_dir.isValid());
    // zipRoundTrip() takes its expected comment from this same constant and so cannot notice a
    // change to it; this check notices a change of length.
    QCOMPARE(int(qstrlen(MvFileCompressor::zipEntryComment)), 59);
}

void TestMvFileCompressor::init()
{
    // A fresh, empty target folder inside the test folder for every test.
    m_target = m_dir.filePath(QStringLiteral("target-%1").arg(QString::fromLatin1(QTest::currentTestFunction())));
    // Row names such as "../x" contain path characters and cannot serve as folder names, so a hash
    // of the name stands in for it.
    if (QTest::currentDataTag())
        m_target += QLatin1Char('-') + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())));
    // Guarantees an empty folder even if two row names should hash to the same number.
    QDir(m_target).removeRecursively();
    QVERIFY(QDir().mkpath(m_target));
}

void TestMvFileCompressor::names_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");

    // For zip, colon, backslash and slash each become an underscore, which turns the path into one
    // plain file name: "C:\data" gives "C__data". Gzip keeps the path and only appends its suffix,
    // so its output lands beside the source.
    QTest::newRow("zip") << "C:\\data/x.log" << int(MvFileCompressor::Zip) << "C__data_x.log.zip";
    QTest::newRow("gzip") << "C:\\data/x.log" << int(MvFileCompressor::Gzip) << "C:\\data/x.log.gz";
    // A format that is neither of the two returns the path unchanged.
    QTest::newRow("other") << "C:\\data/x.log" << 0 << "C:\\data/x.log";
    QTest::newRow("zip, plain name") << "report.txt" << int(MvFileCompressor::Zip) << "report.txt.zip";
}

void TestMvFileCompressor::names()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QCOMPARE(
        MvFileCompressor::getCompressedFilename(path, static_cast<MvFileCompressor::compressedFileFormatEnum>(format)),
        expected);
}

// Index 0 is the lowest byte. Indexes outside 0 to 3 fall back to that byte and do not wrap
// around: -1 gives 0x11, where wrapping would give 0x44.
void TestMvFileCompressor::getByte()
{
    const quint32 v = 0x44332211;
    QCOMPARE(MvFileCompressor::getByte(v, 0), quint8(0x11));
    QCOMPARE(MvFileCompressor::getByte(v, 1), quint8(0x22));
    QCOMPARE(MvFileCompressor::getByte(v, 2), quint8(0x33));
    QCOMPARE(MvFileCompressor::getByte(v, 3), quint8(0x44));
    QCOMPARE(MvFileCompressor::getByte(v, 4), quint8(0x11));
    QCOMPARE(MvFileCompressor::getByte(v, -1), quint8(0x11));
}

void TestMvFileCompressor::gzipRoundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("remainingLines");

    // Even an empty input reports once, with 0 bytes remaining.
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("odd length") << sample(10001, 1) << 1;
    // 5 * 512 * 1024 is 2621440 bytes. Three lines fit reading in pieces of 1 MiB: two whole ones
    // and a half.
    QTest::newRow("2.5 MiB") << sample(5 * 512 * 1024, 2) << 3;
}

void TestMvFileCompressor::gzipRoundTrip()
{
    QFETCH(QByteArray, data);
    QFETCH(int, remainingLines);

    // The space and the non-ASCII letter check that the name survives both our own file access and
    // the command line of the tools.
    const QString source = m_target + QStringLiteral("/sorgente €.log");
    QVERIFY(TestTools::writeFile(source, data));
    // A fixed time, so that the time stored in the gzip header can be compared exactly.
    const QDateTime mtime = QDateTime::fromSecsSinceEpoch(1700000000);
    {
        // setFileTime() needs an open file. The block closes it again before the compressor reads
        // the source and its time.
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(mtime, QFileDevice::FileModificationTime));
    }

    StdoutCapture capture;
    const int rc = MvFileCompressor::fileCompress(source, MvFileCompressor::Gzip, 6);
    const QList<QByteArray> printed = capture.finish().split('\n');
    QCOMPARE(rc, 0);

    // One line per piece read, counting down to 0.
    QList<QByteArray> remaining;
    // Other output may be mixed in, so only lines with the prefix count; the prefix is 23
    // characters long.
    for (const QByteArray &l : printed) {
        if (l.startsWith("Input bytes remaining: "))
            remaining << l.mid(23);
    }
    // Checked before last(), which must not be called on an empty list.
    QCOMPARE(remaining.size(), remainingLines);
    QCOMPARE(remaining.last(), QByteArray("0"));

    const QString gz = source + QStringLiteral(".gz");
    const QByteArray out = TestTools::readFile(gz);
    // A gzip file has a header of 10 bytes and a trailer of 8; the offsets used below are valid
    // only from this size on.
    QVERIFY(out.size() >= 18);
    // The gzip signature, method 8 for deflate, and a flags byte of 0, meaning that no optional
    // field such as the original name follows the header.
    QCOMPARE(out.left(4), QByteArray("\x1f\x8b\x08\x00", 4));
    QCOMPARE(le32(out, 4), quint32(1700000000));
    // Extra flags 0 and system 3, which stands for Unix. The length is given because the literal
    // starts with a NUL.
    QCOMPARE(out.mid(8, 2), QByteArray("\x00\x03", 2));
    // The inner call yields zlib's starting value. The trailer holds this checksum followed by the
    // uncompressed length, both lowest byte first.
    const uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
    QCOMPARE(le32(out, out.size() - 8), quint32(crc));
    QCOMPARE(le32(out, out.size() - 4), quint32(data.size()));

    const auto test = TestTools::run(QStringLiteral("gzip"), {QStringLiteral("-t"), gz});
    QVERIFY2(test.ok(), test.describe());
    const auto back = TestTools::run(QStringLiteral("gunzip"), {QStringLiteral("-c"), gz});
    QVERIFY2(back.ok(), back.describe());
    QVERIFY(back.out == data);
}

// Problems with the files return -1 and a refused compression level returns -3, so callers can
// tell them apart.
void TestMvFileCompressor::gzipErrors()
{
    const QString missing = m_target + QStringLiteral("/missing.log");
    QCOMPARE(MvFileCompressor::compressGzipFile(missing, 6), -1);
    // The failed call must not leave an empty output file behind.
    QVERIFY(!QFile::exists(missing + QStringLiteral(".gz")));

    // The target name is taken by a folder.
    const QString blocked = m_target + QStringLiteral("/blocked.log");
    QVERIFY(TestTools::writeFile(blocked, "data"));
    QVERIFY(QDir().mkdir(blocked + QStringLiteral(".gz")));
    QCOMPARE(MvFileCompressor::compressGzipFile(blocked, 6), -1);

    const QString source = m_target + QStringLiteral("/level.log");
    QVERIFY(TestTools::writeFile(source, "data"));
    QCOMPARE(MvFileCompressor::compressGzipFile(source, 42), -3); // no such level
}

void TestMvFileCompressor::zipRoundTrip()
{
    const QByteArray data = sample(300000, 3);
    const QString source = m_target + QStringLiteral("/dati è €.log");
    QVERIFY(TestTools::writeFile(source, data));

    // The archive goes to the current folder, named after the whole path.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_target));
    const int rc = MvFileCompressor::fileCompress(source, MvFileCompressor::Zip, 9);
    // The current folder belongs to the whole process, so it is put back before any check on the
    // result can leave the function.
    QDir::setCurrent(previous);
    QCOMPARE(rc, 0);
    // The name is derived from the full source path with its slashes replaced, so it can be
    // created directly in the current folder.
    const QString name = MvFileCompressor::getCompressedFilename(source, MvFileCompressor::Zip);
    QVERIFY(!name.contains(QLatin1Char('/')));
    const QString archive = m_target + QLatin1Char('/') + name;
    QVERIFY(QFile::exists(archive));

    const auto test = TestTools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    QVERIFY2(test.ok(), test.describe());
    const auto content = TestTools::run(QStringLiteral("unzip"), {QStringLiteral("-p"), archive});
    QVERIFY2(content.ok(), content.describe());
    QVERIFY(content.out == data);
    const auto listing =
        TestTools::run(QLatin1String(kPython),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sys, zipfile\n"
                                       "i = zipfile.ZipFile(sys.argv[1]).infolist()\n"
                                       "print(len(i)); print(i[0].filename); print(i[0].comment.decode())"),
                        archive});
    QVERIFY2(listing.ok(), listing.describe());
    // The entry inside carries the archive's own name, ".zip" included. Its accented letters only
    // come back right if the entry marks its name as Unicode. Taking three lines drops the empty
    // piece after the last line break.
    QCOMPARE(QString::fromUtf8(listing.out).split(QLatin1Char('\n')).mid(0, 3),
             QStringList({QStringLiteral("1"), name, QString::fromLatin1(MvFileCompressor::zipEntryComment)}));

    // And back through our own reader.
    const QString unpacked = m_target + QStringLiteral("/unpacked");
    QVERIFY(QDir().mkdir(unpacked));
    QCOMPARE(MvFileCompressor::uncompressZipFile(archive, unpacked), 0);
    QVERIFY(TestTools::readFile(unpacked + QLatin1Char('/') + name) == data);

    // Zip functions report failure as 1, unlike the -1 of the gzip side.
    QCOMPARE(MvFileCompressor::compressZipFile(m_target + QStringLiteral("/missing"), 6), 1);
}

// Folders inside the archive are dropped: "a/b.txt" lands as "b.txt", and the folder entry "d/"
// creates nothing.
void TestMvFileCompressor::unzipFlattens()
{
    const QString archive = m_dir.filePath(QStringLiteral("flatten.zip"));
    QVERIFY(makeZip(archive,
                    {{QStringLiteral("a/b.txt"), "first"},
                     {QStringLiteral("d/"), QByteArray()},
                     {QStringLiteral("c/e.txt"), "second"},
                     {QStringLiteral("top.txt"), sample(70000, 4)}}));
    QCOMPARE(MvFileCompressor::uncompressZipFile(archive, m_target), 0);
    QCOMPARE(filesIn(m_target),
             QStringList({QStringLiteral("b.txt"), QStringLiteral("e.txt"), QStringLiteral("top.txt")}));
    QCOMPARE(TestTools::readFile(m_target + QStringLiteral("/b.txt")), QByteArray("first"));
    QCOMPARE(TestTools::readFile(m_target + QStringLiteral("/e.txt")), QByteArray("second"));
    QVERIFY(TestTools::readFile(m_target + QStringLiteral("/top.txt")) == sample(70000, 4));
}

void TestMvFileCompressor::unzipRefuses_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<ZipTweaks>("tweaks");

    // Comes first in most archives below, so unpacking entry by entry without checking them all
    // beforehand would leave fine.txt behind and fail the test.
    const Entries good = {{QStringLiteral("fine.txt"), "fine"}};
    const ZipTweaks none;
    // Flattening alone would reduce this to a harmless "x"; a ".." part anywhere in the name still
    // has to refuse the whole archive.
    QTest::newRow("../x") << (good + Entries{{QStringLiteral("../x"), "evil"}}) << none;
    QTest::newRow("a/../../x") << (good + Entries{{QStringLiteral("a/../../x"), "evil"}}) << none;
    // A backslash counts as a separator too, although it is an ordinary character in a Linux file
    // name.
    QTest::newRow("..\\x") << (good + Entries{{QStringLiteral("..\\x"), "evil"}}) << none;
    QTest::newRow("..") << (good + Entries{{QStringLiteral(".."), "evil"}}) << none;
    // Here the part left after flattening is ".", which names a folder.
    QTest::newRow("a/.") << (good + Entries{{QStringLiteral("a/."), "evil"}}) << none;
    QTest::newRow("empty name") << (good + Entries{{QString(), "evil"}}) << none;
    // The Z is later swapped for a single special byte, so the name stays 9 bytes long.
    const Entries marked = good + Entries{{QStringLiteral("evilZname"), "evil"}};
    const QString marker = QStringLiteral("evilZname");
    // The explicit length keeps the part after the NUL, which would otherwise end the string.
    // zipfile cuts names at a NUL, so this one can only be patched in.
    QTest::newRow("NUL in name") << marked << replacing(marker, QString::fromLatin1("evil\0name", 9));
    QTest::newRow("line break in name") << marked << replacing(marker, QStringLiteral("evil\nname"));
    QTest::newRow("escape in name") << marked << replacing(marker, QStringLiteral("evil\x1bname"));
    QTest::newRow("DEL in name") << marked << replacing(marker, QStringLiteral("evil\x7fname"));
    // Both names flatten to "fine.txt", so one entry would overwrite the other.
    QTest::newRow("two entries, one name")
        << (good + Entries{{QStringLiteral("a/fine.txt"), "other"}, {QStringLiteral("z.txt"), "z"}}) << none;
    // One file where case is ignored: the second would land on the first.
    QTest::newRow("two names apart only by case")
        << (good + Entries{{QStringLiteral("b/FINE.txt"), "other"}, {QStringLiteral("z.txt"), "z"}}) << none;
    ZipTweaks big;
    // One byte over the limit, 536870913, while the real content is 4 bytes: the claimed size
    // alone must lead to the refusal.
    big.claim = quint32(512u * 1024 * 1024 + 1);
    QTest::newRow("claims over 512 MiB") << good << big;
    // Added up in 64 bits, the two claims wrap around to a few bytes.
    ZipTweaks wrapping;
    wrapping.claim64Name = QStringLiteral("huge.bin");
    // This is 2^64 - 2. Adding the 4 bytes of fine.txt in 64 bits gives 2, which a check on the
    // plain sum would let through.
    wrapping.claim64 = QString::number(std::numeric_limits<quint64>::max() - 1);
    QTest::newRow("claims that wrap around") << (good + Entries{{QStringLiteral("huge.bin"), "tiny"}}) << wrapping;

    Entries many;
    // The bound is inclusive, giving f0 to f10000. The names differ and the contents are empty, so
    // only the number of entries can cause the refusal.
    for (int i = 0; i <= 10000; ++i)
        many.append({QStringLiteral("f%1").arg(i), QByteArray()});
    QTest::newRow("10001 entries") << many << none;
}

void TestMvFileCompressor::unzipRefuses()
{
    QFETCH(Entries, entries);
    QFETCH(ZipTweaks, tweaks);

    const QString archive = m_target + QStringLiteral(".zip");
    QVERIFY(makeZip(archive, entries, tweaks));
    // Taken after the archive is made, which lies in the same folder, so any later difference
    // comes from the unpacking.
    const QStringList around = filesIn(m_dir.path());
    QCOMPARE(MvFileCompressor::uncompressZipFile(archive, m_target), 1);
    // Nothing written, neither in the target nor next to it.
    QCOMPARE(filesIn(m_target), QStringList());
    QCOMPARE(filesIn(m_dir.path()), around);
}

// An entry that fails to unpack after others succeeded: the target keeps
// its files as they were and gains none.
void TestMvFileCompressor::unzipFailurePartWay()
{
    QVERIFY(TestTools::writeFile(m_target + QStringLiteral("/a.txt"), "old a"));
    const QString archive = m_dir.filePath(QStringLiteral("partway.zip"));
    ZipTweaks tweaks;
    // Counted from 0, so c.txt fails after a.txt and b.txt have unpacked without error.
    tweaks.badCrcEntry = 2;
    QVERIFY(makeZip(archive,
                    {{QStringLiteral("a.txt"), "new a"},
                     {QStringLiteral("b.txt"), sample(20000, 6)},
                     {QStringLiteral("c.txt"), sample(30000, 7)}},
                    tweaks));
    const QStringList around = filesIn(m_dir.path());
    QCOMPARE(MvFileCompressor::uncompressZipFile(archive, m_target), 1);
    // b.txt must not appear although it was intact; results may only reach the target once the
    // whole archive has unpacked.
    QCOMPARE(filesIn(m_target), QStringList{QStringLiteral("a.txt")});
    QCOMPARE(TestTools::readFile(m_target + QStringLiteral("/a.txt")), QByteArray("old a"));
    QCOMPARE(filesIn(m_dir.path()), around);

    // The same archive whole replaces the file.
    QVERIFY(makeZip(archive, {{QStringLiteral("a.txt"), "new a"}, {QStringLiteral("b.txt"), "b"}}));
    QCOMPARE(MvFileCompressor::uncompressZipFile(archive, m_target), 0);
    QCOMPARE(TestTools::readFile(m_target + QStringLiteral("/a.txt")), QByteArray("new a"));
    QCOMPARE(filesIn(m_dir.path()), around);
}

void TestMvFileCompressor::unzipStaysInTarget()
{
    const QString archive = m_dir.filePath(QStringLiteral("plain.zip"));
    QVERIFY(makeZip(archive, {{QStringLiteral("b.txt"), "from archive"}}));

    // An empty target is an error and does not mean the current folder.
    QCOMPARE(MvFileCompressor::uncompressZipFile(archive, QString()), 1);
    QCOMPARE(MvFileCompressor::uncompressZipFile(m_dir.filePath(QStringLiteral("missing.zip")), m_target), 1);
    const QString notZip = m_dir.filePath(QStringLiteral("not-a-zip.zip"));
    QVERIFY(TestTools::writeFile(notZip, sample(5000, 5)));
    QCOMPARE(MvFileCompressor::uncompressZipFile(notZip, m_target), 1);

    // A link planted in the target folder does not carry the write outside it.
    const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
    QVERIFY(TestTools::writeFile(victim, "untouched"));
    // The link has the same name as the archive's entry, so opening that name for writing would
    // follow it and change victim.txt.
    QVERIFY(QFile::link(victim, m_target + QStringLiteral("/b.txt")));
    QCOMPARE(MvFileCompressor::uncompressZipFile(archive, m_target), 0);
    QCOMPARE(TestTools::readFile(victim), QByteArray("untouched"));
    // The link itself is replaced by a regular file holding the new content.
    QVERIFY(!QFileInfo(m_target + QStringLiteral("/b.txt")).isSymLink());
    QCOMPARE(TestTools::readFile(m_target + QStringLiteral("/b.txt")), QByteArray("from archive"));
}

// Creates a QCoreApplication without any GUI, so the test runs without a display. The include
// below brings in the meta-object code that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestMvFileCompressor)
#include "tst_mvfilecompressor.moc"
