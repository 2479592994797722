/*
 * Exercises the Utils helpers for ISO date-times, MD5 digests and compressed Base64. Each function
 * ending in _data fills a table, and Qt Test runs the test of the matching name once per row. The
 * date tables repeat their cases for each entry of zones, and their tests switch the process-wide
 * TZ variable before calling Utils. The starting TZ is saved once in initTestCase and put back by
 * cleanup after each row, so no zone leaks into the next one.
 */
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <time.h>
#include <zlib.h>

#include "Utils.h"

namespace
{

// POSIX zone rules need no zone database. Offsets are for 2019-05-01 and 2019-01-10.
struct Zone {
    const char *name;
    const char *tz;
    int summer;
    int winter;
};
// A POSIX TZ offset is what must be added to local time to reach UTC, so its sign is the reverse
// of offsetFromUtc: CET-1 is 3600 s east, and CEST, with no offset of its own, is one hour more,
// 7200. NST3:30 is west: -(3 * 3600 + 30 * 60) = -12600, and -9000 in summer.
const Zone zones[] = {
    {"UTC", "UTC0", 0, 0},
    {"CET", "CET-1CEST,M3.5.0,M10.5.0/3", 7200, 3600},
    {"NST", "NST3:30NDT,M3.2.0,M11.1.0", -9000, -12600},
};

// The reference points into the static table, so callers may keep it. A name outside the table
// ends the process in qFatal, which is why no return follows it.
const Zone &zoneNamed(const QString &name)
{
    for (const Zone &z : zones) {
        if (name == QLatin1String(z.name))
            return z;
    }
    qFatal("unknown zone");
}

// The C library keeps the zone it last read, so tzset() must follow the change of TZ; without it,
// local time conversions could go on using the former zone.
void useZone(const Zone &zone)
{
    qputenv("TZ", zone.tz);
    tzset();
}

// Shifts make the result independent of the host's byte order, and each cast keeps the low eight
// bits: 8000 is 0x1F40 and gives 00 00 1F 40.
QByteArray bigEndian(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

// A given seed yields the same bytes on every run, so a failing row can be repeated. The upper
// bound of bounded() is exclusive, which gives 0 to 255.
QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (char &c : data)
        c = char(gen.bounded(256));
    return data;
}

// Holds no zone field: it shows the clock reading at the date-time's own offset, and the tests
// compare that offset separately.
const char *const wallFormat = "yyyy-MM-dd hh:mm:ss.zzz";

} // namespace

class TestUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void parseIsoDateTime_data();
    void parseIsoDateTime();
    void datetimeToIsoString_data();
    void datetimeToIsoString();
    void writeThenParse_data();
    void writeThenParse();

    void md5sum_data();
    void md5sum();
    void md5sumFile();

    void base64CompressedRoundTrip_data();
    void base64CompressedRoundTrip();
    void base64CompressedFormat();
    void base64CompressedRefused_data();
    void base64CompressedRefused();

private:
    QByteArray m_savedTz;
    // Tells an unset TZ from an empty one, so that cleanup can remove the variable instead of
    // setting it to nothing.
    bool m_hadTz = false;
};

// Runs once before the first test, hence before any useZone call has replaced the value to be
// saved.
void TestUtils::initTestCase()
{
    m_hadTz = qEnvironmentVariableIsSet("TZ");
    m_savedTz = qgetenv("TZ");
}

// A failed QCOMPARE returns from the test at once, so restoring at the end of each test would be
// skipped; Qt Test calls this after failing rows too.
void TestUtils::cleanup()
{
    if (m_hadTz)
        qputenv("TZ", m_savedTz);
    else
        qunsetenv("TZ");
    tzset();
}

void TestUtils::parseIsoDateTime_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("wall"); // wall time of the result
    QTest::addColumn<bool>("local"); // result in local time (offset of the zone)
    QTest::addColumn<int>("offset"); // offset from UTC when not local

    struct Case {
        const char *tag;
        const char *text;
        bool valid;
        const char *wall;
        bool local;
        int offset;
    };
    // Offsets are in seconds: "-03:30abc" gives -(3 * 3600 + 30 * 60) = -12600 and "+05abc" gives
    // 5 * 3600 = 18000. Digits past the milliseconds are dropped, so .123456 is expected as .123.
    // For invalid rows the test reads neither wall, local nor offset.
    const Case cases[] = {
        {"space separator", "2019-05-01 10:20:30", true, "2019-05-01 10:20:30.000", true, 0},
        {"iso with offset", "2019-05-01T10:20:30.123+02:00", true, "2019-05-01 10:20:30.123", false, 7200},
        {"iso micro Z", "2019-05-01T10:20:30.123456Z", true, "2019-05-01 10:20:30.123", false, 0},
        {"fallback Z", "2019-05-01T10:20:30.123Zjunk", true, "2019-05-01 10:20:30.123", false, 0},
        {"fallback micro offset",
         "2019-05-01 10:20:30.123456+01:00 trailing",
         true,
         "2019-05-01 10:20:30.123",
         false,
         3600},
        {"fallback negative", "2019-05-01T10:20:30.123-03:30abc", true, "2019-05-01 10:20:30.123", false, -12600},
        {"fallback hours only", "2019-05-01T10:20:30.123+05abc", true, "2019-05-01 10:20:30.123", false, 18000},
        {"fallback no zone", "2019-05-01T10:20:30.123xyz", true, "2019-05-01 10:20:30.123", false, 0},
        // A wall time inside the local DST gap still reads at the given offset.
        {"fallback in local gap", "2019-03-31T02:30:00.123Zjunk", true, "2019-03-31 02:30:00.123", false, 0},
        {"empty", "", false, "", false, 0},
        {"not a date", "hello", false, "", false, 0},
        {"not at start", "x2019-05-01T10:20:30.123Z", false, "", false, 0},
        {"no millis refused", "2019-05-01T10:20:30+02:00 x", false, "", false, 0},
        {"bad month", "2019-13-01T10:20:30.123Zjunk", false, "", false, 0},
    };
    for (const Zone &z : zones) {
        for (const Case &c : cases) {
            // Three zones times fourteen cases make 42 rows, and the tag carries both names, as in
            // "CET fallback Z".
            QTest::addRow("%s %s", z.name, c.tag) << QString::fromLatin1(z.name) << QString::fromLatin1(c.text)
                                                  << c.valid << QString::fromLatin1(c.wall) << c.local << c.offset;
        }
    }
}

void TestUtils::parseIsoDateTime()
{
    QFETCH(QString, zone);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, wall);
    QFETCH(bool, local);
    QFETCH(int, offset);
    useZone(zoneNamed(zone));

    const QDateTime dt = Utils::parseIsoDateTime(text);
    QCOMPARE(dt.isValid(), valid);
    // An invalid date-time has no wall time or offset to compare.
    if (!valid)
        return;
    QCOMPARE(dt.toString(QString::fromLatin1(wallFormat)), wall);
    if (local) {
        QCOMPARE(dt.timeSpec(), Qt::LocalTime);
        // The summer offset fits because the local row is dated in May; a local row with a winter
        // date would need the other field.
        QCOMPARE(dt.offsetFromUtc(), zoneNamed(zone).summer);
    } else {
        // Accepts both Qt::UTC and a fixed offset, since the comparison of offsets below settles
        // which instant is meant.
        QVERIFY(dt.timeSpec() != Qt::LocalTime);
        QCOMPARE(dt.offsetFromUtc(), offset);
    }
}

void TestUtils::datetimeToIsoString_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<bool>("null");
    QTest::addColumn<bool>("local");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");

    for (const Zone &z : zones) {
        const QString name = QString::fromLatin1(z.name);
        // QString compares null and empty as equal, so this row accepts either for a null
        // date-time.
        QTest::addRow("%s null", z.name) << name << true << false << 0 << QString();
        QTest::addRow("%s utc", z.name) << name << false << false << 0
                                        << QStringLiteral("2019-01-10T10:20:30.045+00:00");
        QTest::addRow("%s -03:30", z.name)
            << name << false << false << -12600 << QStringLiteral("2019-01-10T10:20:30.045-03:30");
        QTest::addRow("%s +05:45", z.name)
            << name << false << false << 20700 << QStringLiteral("2019-01-10T10:20:30.045+05:45");
        // The hour part of -1800 s is 0 and cannot carry a sign, so this row catches a minus that
        // is taken from the hours.
        QTest::addRow("%s -00:30", z.name)
            << name << false << false << -1800 << QStringLiteral("2019-01-10T10:20:30.045-00:30");
        // Division and remainder of a negative number would each bring their own minus. With NST,
        // w is 12600: 12600 / 3600 = 3 and 12600 % 3600 / 60 = 30, written as -03:30.
        const int w = z.winter < 0 ? -z.winter : z.winter;
        QTest::addRow("%s local", z.name) << name << false << true << 0
                                          << QStringLiteral("2019-01-10T10:20:30.045%1%2:%3")
                                                 .arg(z.winter < 0 ? '-' : '+')
                                                 .arg(w / 3600, 2, 10, QLatin1Char('0'))
                                                 .arg(w % 3600 / 60, 2, 10, QLatin1Char('0'));
    }
}

void TestUtils::datetimeToIsoString()
{
    QFETCH(QString, zone);
    QFETCH(bool, null);
    QFETCH(bool, local);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    useZone(zoneNamed(zone));

    const QDate date(2019, 1, 10);
    // 45 ms must come out as .045; without zero padding it would read as 450 ms.
    const QTime time(10, 20, 30, 45);
    QDateTime dt;
    if (!null)
        dt = local ? QDateTime(date, time, Qt::LocalTime) : QDateTime(date, time, Qt::OffsetFromUTC, offset);
    QCOMPARE(Utils::datetimeToIsoString(dt), expected);
}

void TestUtils::writeThenParse_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("offset");
    for (const Zone &z : zones) {
        for (int offset : {0, 7200, -12600, 45 * 60, -14 * 3600})
            QTest::addRow("%s %d", z.name, offset) << QString::fromLatin1(z.name) << offset;
    }
}

void TestUtils::writeThenParse()
{
    QFETCH(QString, zone);
    QFETCH(int, offset);
    useZone(zoneNamed(zone));

    // One second before midnight, a wrongly applied offset also changes the day: at -12600 this
    // instant is already 03:29:58.999 on 2 May in UTC.
    const QDateTime original(QDate(2019, 5, 1), QTime(23, 59, 58, 999), Qt::OffsetFromUTC, offset);
    const QDateTime back = Utils::parseIsoDateTime(Utils::datetimeToIsoString(original));
    // Equal instants alone would not show a lost offset, as one instant can be written at many
    // offsets.
    QCOMPARE(back.offsetFromUtc(), offset);
    QCOMPARE(back.toMSecsSinceEpoch(), original.toMSecsSinceEpoch());
    QCOMPARE(back.time(), original.time());

    // A local time is written at the zone's offset and reads back as the same instant.
    const QDateTime local(QDate(2019, 5, 1), QTime(10, 20, 30, 1), Qt::LocalTime);
    const QDateTime localBack = Utils::parseIsoDateTime(Utils::datetimeToIsoString(local));
    QCOMPARE(localBack.toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
    QCOMPARE(localBack.offsetFromUtc(), zoneNamed(zone).summer);
}

void TestUtils::md5sum_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("abc") << QByteArray("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog")
                         << QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
    QTest::newRow("utf-8") << QStringLiteral("perch\u00e9").toUtf8()
                           << QStringLiteral("9ec9c29be21ecf2943988d3dc8ac5e69");
}

void TestUtils::md5sum()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, digest);
    QCOMPARE(Utils::md5sum(data), digest);
    // The string overload must hash the UTF-8 form to match: the accented letter is two bytes
    // there but one in Latin-1. Rows therefore have to hold valid UTF-8, or fromUtf8 would alter
    // them.
    QCOMPARE(Utils::md5sum(QString::fromUtf8(data)), digest);
}

void TestUtils::md5sumFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("payload.bin"));
    const QByteArray data = randomBytes(1 << 20, 3);
    {
        // The file object lives in its own block so that its destructor flushes and closes it
        // before the digest is read.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(data), qint64(data.size()));
    }
    const QString digest = Utils::md5sumFile(path);
    QCOMPARE(digest, Utils::md5sum(data));

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("md5sum"));
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {path});
        QVERIFY(p.waitForFinished(10000));
        // The tool prints 32 hex digits followed by the file name, so only the first 32 characters
        // are compared. Where the tool is not installed this cross-check is skipped.
        QCOMPARE(QString::fromLatin1(p.readAllStandardOutput().left(32)), digest);
    }

    // A missing file, a directory and an empty path must each give a null string; isNull() is
    // stricter than isEmpty().
    QVERIFY(Utils::md5sumFile(dir.filePath(QStringLiteral("missing"))).isNull());
    QVERIFY(Utils::md5sumFile(dir.path()).isNull());
    QVERIFY(Utils::md5sumFile(QString()).isNull());
}

void TestUtils::base64CompressedRoundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("a");
    QTest::newRow("text") << QByteArray("<Rebranding>assets</Rebranding>");
    QTest::newRow("random 100k") << randomBytes(100000, 5);
    QTest::newRow("zeros 1M") << QByteArray(1 << 20, '\0');
}

void TestUtils::base64CompressedRoundTrip()
{
    QFETCH(QByteArray, data);
    const QByteArray encoded = Utils::dataToBase64Compressed(data);
    // Refused input also decodes to an empty array, so for the empty row the comparison below
    // would pass even on a failed encoding.
    QVERIFY(!encoded.isEmpty());
    QCOMPARE(Utils::dataFromBase64Compressed(encoded), data);
}

void TestUtils::base64CompressedFormat()
{
    // Qt's format: big-endian uncompressed length, then a zlib stream; padded Base64.
    const QByteArray data = QByteArray("0123456789abcdef").repeated(500);
    const QByteArray encoded = Utils::dataToBase64Compressed(data);
    QCOMPARE(encoded.size() % 4, 0);
    // With this flag a stray character makes the result empty, which the size check then reports,
    // instead of being skipped silently.
    const QByteArray raw = QByteArray::fromBase64(encoded, QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(raw.size() > 4);
    QCOMPARE(raw.left(4), bigEndian(quint32(data.size())));

    QByteArray out(data.size(), Qt::Uninitialized);
    uLongf outLen = uLongf(out.size());
    // Calls zlib directly, so the format is checked without Qt's own decoder. outLen goes in as
    // the capacity, 16 * 500 = 8000, and comes back as the bytes written; the + 4 steps over the
    // length header.
    QCOMPARE(::uncompress(reinterpret_cast<Bytef *>(out.data()),
                          &outLen,
                          reinterpret_cast<const Bytef *>(raw.constData()) + 4,
                          uLong(raw.size() - 4)),
             Z_OK);
    QCOMPARE(int(outLen), data.size());
    QCOMPARE(out, data);
}

void TestUtils::base64CompressedRefused_data()
{
    QTest::addColumn<QByteArray>("encoded");

    // mid(4) cuts off the length that qCompress put in front, so each row can pair a stream with a
    // claim of its own.
    const QByteArray stream = qCompress(QByteArray("hello")).mid(4);
    QTest::newRow("claim above cap") << (bigEndian(Utils::maxUncompressedSize + 1) + stream).toBase64();
    QTest::newRow("claim 0xffffffff") << (bigEndian(0xffffffffu) + stream).toBase64();
    // A stream that decodes to far more than its header claims.
    QTest::newRow("stream longer than claim")
        << (bigEndian(16) + qCompress(QByteArray(8 << 20, 'z')).mid(4)).toBase64();
    // Random bytes hardly compress, so 500 bytes are far less than the whole stream.
    QTest::newRow("truncated stream") << (bigEndian(100000) + qCompress(randomBytes(100000, 9)).mid(4, 500)).toBase64();
    QTest::newRow("corrupt stream") << (bigEndian(5) + QByteArray("not zlib data")).toBase64();
    // Decodes to two bytes, fewer than the four of the length header.
    QTest::newRow("too short") << QByteArray("AAA=");
    QTest::newRow("not base64") << QByteArray("!!!!");
    QTest::newRow("empty") << QByteArray();
}

void TestUtils::base64CompressedRefused()
{
    QFETCH(QByteArray, encoded);
    QVERIFY(Utils::dataFromBase64Compressed(encoded).isEmpty());
}

// Creates no application object, so tests here cannot count on its event loop; md5sumFile blocks
// in waitForFinished instead.
QTEST_APPLESS_MAIN(TestUtils)
#include "tst_utils.moc"
