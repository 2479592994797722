/*
 * Pins down the scrambled form that hide and rotate produce and checks that reveal undoes it. The
 * round-trip and known-form tests take their rows from a matching _data slot, so the byte and text
 * overloads both meet empty, short, unpadded and non-ASCII input. The remaining tests fix how
 * loose the accepted Base64 may be and how pieces join. No state is shared between tests, and the
 * random input comes from fixed seeds, so a failure repeats on the next run.
 */
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include "SimpleObfuscator.h"

class TestSimpleObfuscator : public QObject
{
    Q_OBJECT

private slots:
    void rotateEveryByteValue();
    void bytesRoundTrip_data();
    void bytesRoundTrip();
    void textRoundTrip_data();
    void textRoundTrip();
    void knownForms_data();
    void knownForms();
    void revealIsLenient();
    void revealTextStopsAtZeroByte();
    void piecewiseMatchesWhole();
};

void TestSimpleObfuscator::rotateEveryByteValue()
{
    // The loop writes all 256 positions, so index and byte value coincide and the expected result
    // can be worked out from the index alone.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);

    const QByteArray fwd = SimpleObfuscator::rotate(all, SimpleObfuscator::Forward);
    const QByteArray back = SimpleObfuscator::rotate(all, SimpleObfuscator::Backward);
    QCOMPARE(fwd.size(), 256);
    QCOMPARE(back.size(), 256);
    for (int b = 0; b < 256; ++b) {
        QCOMPARE(quint8(fwd[b]), quint8((b + SimpleObfuscator::shiftByte) % 256));
        // Adding 256 first keeps the left side of % from going negative, which in C++ would give a
        // negative remainder. The quint8 casts matter where char is signed: bytes from 0x80 up
        // would compare as negative numbers.
        QCOMPARE(quint8(back[b]), quint8((b + 256 - SimpleObfuscator::shiftByte) % 256));
    }
    QCOMPARE(SimpleObfuscator::rotate(fwd, SimpleObfuscator::Backward), all);
    QVERIFY(SimpleObfuscator::rotate(QByteArray(), SimpleObfuscator::Forward).isEmpty());
}

void TestSimpleObfuscator::bytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("data");

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("all 256 values") << all;
    QTest::newRow("0xff") << QByteArray(1, char(0xff));
    QTest::newRow("0xff 0xa3") << QByteArray("\xff\xa3", 2);
    QTest::newRow("zero bytes") << QByteArray(5, '\0');

    // 1000 bytes are 333 groups of three plus one byte, so the encoded text ends in a partial
    // group.
    QByteArray random(1000, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (char &c : random)
        c = char(gen.bounded(256));
    QTest::newRow("random 1000") << random;
    // Every single byte value alone: one or two Base64 characters of padding dropped.
    for (int b = 0; b < 256; ++b)
        QTest::addRow("byte %d", b) << QByteArray(1, char(b));
    // Two bytes fill three Base64 characters, so one padding character is dropped here, where a
    // single byte drops two.
    for (int b = 0; b < 256; ++b)
        QTest::addRow("pair %d", b) << (QByteArray(1, char(b)) + char(255 - b));
}

void TestSimpleObfuscator::bytesRoundTrip()
{
    QFETCH(QByteArray, data);
    const QByteArray hidden = SimpleObfuscator::hide(data);
    QVERIFY(!hidden.endsWith('='));
    QVERIFY(!hidden.contains('\n'));
    QCOMPARE(SimpleObfuscator::reveal(hidden), data);
    // Plain Base64 would pass the checks above; this one shows that the bytes themselves were
    // changed. Empty data is left out because both sides would be empty.
    if (!data.isEmpty())
        QVERIFY(hidden != data.toBase64(QByteArray::OmitTrailingEquals));
}

void TestSimpleObfuscator::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one byte") << QStringLiteral("a");
    QTest::newRow("two bytes") << QStringLiteral("ab");
    QTest::newRow("three bytes") << QStringLiteral("abc");
    QTest::newRow("password") << QStringLiteral("S3cr3t!pw");
    QTest::newRow("accented") << QStringLiteral("perch\u00e9 \u00e0\u00e8\u00ec\u00f2\u00f9");
    QTest::newRow("non-BMP") << QStringLiteral("x\U0001F600y");
}

void TestSimpleObfuscator::textRoundTrip()
{
    QFETCH(QString, text);
    const QString hidden = SimpleObfuscator::hide(text);
    QVERIFY(!hidden.endsWith(QLatin1Char('=')));
    QCOMPARE(SimpleObfuscator::reveal(hidden), text);
    if (text.isEmpty()) {
        QVERIFY(hidden.isEmpty());
    } else {
        QVERIFY(hidden != text);
        QVERIFY(hidden != QString::fromLatin1(text.toUtf8().toBase64(QByteArray::OmitTrailingEquals)));
    }
}

// Stored settings and scrambled files depend on these exact forms.
void TestSimpleObfuscator::knownForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("a") << QStringLiteral("a") << QStringLiteral("vg");
    QTest::newRow("ab") << QStringLiteral("ab") << QStringLiteral("vr8");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("vr/A");
    // Six characters but seven UTF-8 bytes, hence 4 + 4 + 2 = 10 encoded characters. A Latin-1
    // conversion would yield six bytes and eight characters.
    QTest::newRow("accented") << QStringLiteral("perch\u00e9") << QStringLiteral("zcLPwMUgBg");
}

void TestSimpleObfuscator::knownForms()
{
    QFETCH(QString, text);
    QFETCH(QString, hidden);
    QCOMPARE(SimpleObfuscator::hide(text), hidden);
    QCOMPARE(SimpleObfuscator::reveal(hidden), text);
}

void TestSimpleObfuscator::revealIsLenient()
{
    // Padding may be present or missing; line breaks and foreign characters are skipped.
    QCOMPARE(SimpleObfuscator::reveal(QStringLiteral("vr8=")), QStringLiteral("ab"));
    QCOMPARE(SimpleObfuscator::reveal(QStringLiteral("vg==")), QStringLiteral("a"));
    QCOMPARE(SimpleObfuscator::reveal(QStringLiteral("v\nr/\r A")), QStringLiteral("abc"));
    QCOMPARE(SimpleObfuscator::reveal(QByteArray("XAA")), QByteArray("\xff\xa3", 2));
    QVERIFY(SimpleObfuscator::reveal(QString()).isEmpty());
}

void TestSimpleObfuscator::revealTextStopsAtZeroByte()
{
    // The length is passed because a plain C string would end at the embedded zero. The byte
    // overload returns all five bytes, the text overload just the two before it.
    const QByteArray hidden = SimpleObfuscator::hide(QByteArray("ab\0cd", 5));
    QCOMPARE(SimpleObfuscator::reveal(hidden), QByteArray("ab\0cd", 5));
    QCOMPARE(SimpleObfuscator::reveal(QString::fromLatin1(hidden)), QStringLiteral("ab"));
}

void TestSimpleObfuscator::piecewiseMatchesWhole()
{
    // Files are scrambled in pieces of a multiple of 3 bytes and read back in pieces
    // of a multiple of 4 characters.
    const int piece = 12288;
    // 12288 divides by both 3 and 4, so the same piece size serves both directions. Three whole
    // pieces encode to 3 * 16384 = 49152 characters and the last 1001 bytes to 1335.
    QByteArray data(3 * piece + 1001, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char &c : data)
        c = char(gen.bounded(256));

    QByteArray joined;
    for (int pos = 0; pos < data.size(); pos += piece)
        joined += SimpleObfuscator::hide(data.mid(pos, piece));
    QCOMPARE(joined, SimpleObfuscator::hide(data));

    QByteArray back;
    // Reading cuts at other places than writing did: 12288 characters hold 9216 bytes. A cut off a
    // four-character boundary would shift the bits of what follows.
    for (int pos = 0; pos < joined.size(); pos += piece)
        back += SimpleObfuscator::reveal(joined.mid(pos, piece));
    QCOMPARE(back, data);
}

QTEST_APPLESS_MAIN(TestSimpleObfuscator)
#include "tst_simpleobfuscator.moc"
