/*
 * Checks the CBlowFish cipher against known single-block results, then on a longer buffer in its
 * three modes. Each data function fills a table, and Qt Test runs the test of the same name once
 * per row, fetching the columns by name. Decryption is exercised both in place and into a second
 * buffer.
 */
#include "CBlowFish.h"

#include <QtCore/QByteArray>
#include <QtTest/QtTest>

class TestBlowfish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Published ECB test vectors: key, plaintext, ciphertext.
    void vectors_data()
    {
        // Columns hold hex text, 16 digits for 8 bytes, so each row covers exactly one cipher
        // block.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::newRow("zeros") << QByteArray("0000000000000000") << QByteArray("0000000000000000")
                               << QByteArray("4EF997456198DD78");
        QTest::newRow("ones") << QByteArray("FFFFFFFFFFFFFFFF") << QByteArray("FFFFFFFFFFFFFFFF")
                              << QByteArray("51866FD5B85ECB8A");
        QTest::newRow("3000...") << QByteArray("3000000000000000") << QByteArray("1000000000000001")
                                 << QByteArray("7D856F9A613063F2");
        QTest::newRow("1111...") << QByteArray("1111111111111111") << QByteArray("1111111111111111")
                                 << QByteArray("2466DD878B963C9D");
        QTest::newRow("0123...") << QByteArray("0123456789ABCDEF") << QByteArray("1111111111111111")
                                 << QByteArray("61F9C3802281B096");
        QTest::newRow("FEDC...") << QByteArray("FEDCBA9876543210") << QByteArray("0123456789ABCDEF")
                                 << QByteArray("0ACEAB0FC6A0A28D");
    }
    void vectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        QByteArray k = QByteArray::fromHex(key);
        CBlowFish bf(reinterpret_cast<unsigned char *>(k.data()), k.size());
        QByteArray buffer = QByteArray::fromHex(plain);
        bf.Encrypt(reinterpret_cast<unsigned char *>(buffer.data()), buffer.size());
        // toHex() gives lower-case digits, so they are raised to match the table. The same buffer
        // then goes back through Decrypt, which must restore the plaintext.
        QCOMPARE(buffer.toHex().toUpper(), cipher);
        bf.Decrypt(reinterpret_cast<unsigned char *>(buffer.data()), buffer.size());
        QCOMPARE(buffer.toHex().toUpper(), plain);
    }

    // Chained modes round-trip, start each call from the same chain, and leave a short tail alone.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("ecb") << int(CBlowFish::ECB);
        QTest::newRow("cbc") << int(CBlowFish::CBC);
        QTest::newRow("cfb") << int(CBlowFish::CFB);
    }
    void modes()
    {
        QFETCH(int, mode);
        QByteArray key("QMWPTZOXHB");
        CBlowFish bf(reinterpret_cast<unsigned char *>(key.data()), key.size(), SBlock(0x01234567, 0x89abcdef));
        // 16 + 3 = 19 bytes: two identical 8-byte blocks, which make chaining visible, and a tail
        // too short for a block.
        const QByteArray plain = QByteArray(16, 'a') + "xyz";
        QByteArray one = plain;
        QByteArray two = plain;
        bf.Encrypt(reinterpret_cast<unsigned char *>(one.data()), one.size(), mode);
        bf.Encrypt(reinterpret_cast<unsigned char *>(two.data()), two.size(), mode);
        // Both calls use one object, so a chain carried over from the first would make the second
        // result differ in CBC and CFB.
        QCOMPARE(one, two);
        QCOMPARE(one.right(3), QByteArray("xyz"));
        // Two equal plaintext blocks give equal ciphertext blocks only without chaining.
        QCOMPARE(one.left(8) == one.mid(8, 8), mode == CBlowFish::ECB);
        // The output starts as zeros to show that Decrypt does not write the tail: its last three
        // bytes must stay zero, not become xyz.
        QByteArray out(19, '\0');
        bf.Decrypt(reinterpret_cast<const unsigned char *>(one.constData()),
                   reinterpret_cast<unsigned char *>(out.data()),
                   out.size(),
                   mode);
        QCOMPARE(out.left(16), plain.left(16));
        QCOMPARE(out.right(3), QByteArray(3, '\0'));
    }
};

QTEST_GUILESS_MAIN(TestBlowfish)
#include "tst_blowfish.moc"
