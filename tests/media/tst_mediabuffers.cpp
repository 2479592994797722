/*
 * Checks that MediaBuffers frees its heap buffers correctly when several of its pointers share one
 * block, and that TALMediaDumper saves its ring of recent audio as a WAV file. The buffer tests
 * set the pointers by hand, call one of the delete methods and check that pointers and sizes are
 * reset. The dump tests write the ring to a file, some after appending packets, and compare the
 * result with the expected format. A dump covers the whole ring, so its size depends on the format
 * and the cached time, not on how much was appended.
 */
#include "AudioMediaInfo.h"
#include "MediaBuffers.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "TALMediaDumper.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <vector>

class TestMediaBuffers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aliasedBuffersAreFreedOnce();
    void delayedDeletion();
    void dumpNames_data();
    void dumpNames();
    void dumpReadBackBySox_data();
    void dumpReadBackBySox();
    void dumpToAnUnwritablePath();
};

// Under the sanitizer build a second free of any of these fails the test run.
void TestMediaBuffers::aliasedBuffersAreFreedOnce()
{
    {
        // Deleting when nothing was allocated must work too.
        MediaBuffers fresh;
        fresh.deleteAllBuffers();
    }
    MediaBuffers b;
    b.m_mixedMediaBuffer = new char[32];
    // Two members now share one block, so deleteAllBuffers has to free it once and clear both.
    b.m_mwAdaptedMediaBuffer = b.m_mixedMediaBuffer;
    b.m_mixedMediaBufferSize = 32;
    b.m_fixedEncodedMediaBuffer = new char[16];
    b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer;
    b.m_fixedCodecAdaptedMediaBuffer = new char[16];
    b.m_codecAdaptedMediaBuffer = b.m_fixedCodecAdaptedMediaBuffer;
    b.pcTmpBuf[3] = new char[8];
    b.m_tmpBufSize = 8;
    b.piMixingAudioBuf = new qint32[4];
    b.deleteAllBuffers();
    QCOMPARE(b.m_mwAdaptedMediaBuffer, nullptr);
    QCOMPARE(b.m_mixedMediaBuffer, nullptr);
    QCOMPARE(b.m_mixedMediaBufferSize, 0u);
    QCOMPARE(b.m_tmpBufSize, 0u);
    QCOMPARE(b.pcTmpBuf[3], nullptr);

    MediaBuffers fixed;
    fixed.m_fixedEncodedMediaBuffer = new char[16];
    fixed.m_encodedMediaBuffer = fixed.m_fixedEncodedMediaBuffer;
    // Freeing the fixed block must also clear the working pointer that refers to it, or that one
    // would be left dangling.
    fixed.deleteFixedBuffers();
    QCOMPARE(fixed.m_fixedEncodedMediaBuffer, nullptr);
    QCOMPARE(fixed.m_encodedMediaBuffer, nullptr);
}

// Deletion in two steps: the fixed buffers first move to the delayed members, still allocated, and
// delayedDeleteBuffers frees them later.
void TestMediaBuffers::delayedDeletion()
{
    MediaBuffers b;
    b.m_fixedMwAdaptedMediaBuffer = new char[16];
    b.m_mwAdaptedMediaBuffer = b.m_fixedMwAdaptedMediaBuffer;
    char *kept = b.m_fixedMwAdaptedMediaBuffer;
    b.m_fixedEchoCancelMediaBuffer = new char[16];
    b.delayFixedBuffersDeletion();
    QCOMPARE(b.m_fixedMwAdaptedMediaBuffer, nullptr);
    QCOMPARE(b.m_mwAdaptedMediaBuffer, nullptr);
    // The casts make QCOMPARE compare addresses; for char pointers it would compare the text, and
    // this block holds none.
    QCOMPARE(static_cast<void *>(b.m_delayedMwAdaptedMediaBuffer), static_cast<void *>(kept));
    QVERIFY(b.m_delayedEchoCancelMediaBuffer);
    b.m_delayedTmpBuf[0] = new char[4];
    b.delayedDeleteBuffers();
    QCOMPARE(b.m_delayedMwAdaptedMediaBuffer, nullptr);
    QCOMPARE(b.m_delayedTmpBuf[0], nullptr);
}

void TestMediaBuffers::dumpNames_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << QStringLiteral("speaker") << QStringLiteral("speaker.wav");
    QTest::newRow("upper case") << QStringLiteral("speaker.WAV") << QStringLiteral("speaker.WAV");
    QTest::newRow("other extension") << QStringLiteral("speaker.raw") << QStringLiteral("speaker.raw.wav");
}

void TestMediaBuffers::dumpNames()
{
    QFETCH(QString, asked);
    QFETCH(QString, written);
    QTemporaryDir dir;
    AudioMediaInfo format(8000, 2, 1);
    TALMediaDumper dumper(nullptr, QStringLiteral("spk"), nullptr, &format, 100);
    // An existing file has to be replaced: adding to its 24 bytes would give 1668 instead of 1644.
    QFile stale(dir.filePath(written));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old content that must go");
    stale.close();
    QCOMPARE(dumper.dumpToFile(dir.filePath(asked)), 0);
    // A 44-byte header plus 100 ms of 16-bit mono at 8000 Hz: 800 samples, 1600 bytes. Nothing was
    // appended, so all of it is silence.
    QCOMPARE(QFileInfo(dir.filePath(written)).size(), qint64(44 + 1600));
}

// The first three rows write more than the ring holds, so old audio is overwritten; the last one
// leaves part of the ring untouched.
void TestMediaBuffers::dumpReadBackBySox_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("cachedMs");
    QTest::addColumn<int>("writtenMs");
    QTest::newRow("8 kHz mono, ring filled") << 8000 << 1 << 2000 << 2500;
    QTest::newRow("8 kHz stereo") << 8000 << 2 << 500 << 700;
    QTest::newRow("16 kHz mono") << 16000 << 1 << 500 << 600;
    QTest::newRow("16 kHz stereo, ring half filled") << 16000 << 2 << 500 << 250;
}

void TestMediaBuffers::dumpReadBackBySox()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, cachedMs);
    QFETCH(int, writtenMs);
    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    if (soxi.isEmpty())
        QSKIP("soxi (package sox) is not installed");

    AudioMediaInfo format(rate, 2, quint8(channels));
    TALMediaDumper dumper(nullptr, QStringLiteral("spk"), nullptr, &format, quint32(cachedMs));
    // 20 ms packets of a sawtooth, one value per frame counter, every channel the same.
    const int frames = rate / 50;
    std::vector<qint16> packet(size_t(frames * channels));
    int counter = 0;
    // The division rounds down: 250 ms gives 12 packets, or 240 ms of sound.
    for (int p = 0; p < writtenMs / 20; ++p) {
        // Values run from 1 to 2000 and are never 0, so a zero in the file can only be silence.
        for (int f = 0; f < frames; ++f, ++counter)
            for (int c = 0; c < channels; ++c)
                packet[size_t(f * channels + c)] = qint16(counter % 2000 + 1);
        QCOMPARE(dumper.append(reinterpret_cast<const char *>(packet.data()), 20000), 0);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dump.wav"));
    QCOMPARE(dumper.dumpToFile(path), 0);
    // Runs soxi with one option and returns the text it prints, so the header is judged by a
    // program other than the one that wrote it.
    auto ask = [&](const char *option) {
        QProcess p;
        p.start(soxi, {QLatin1String(option), path});
        p.waitForFinished(10000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    };
    QCOMPARE(ask("-r"), QString::number(rate));
    QCOMPARE(ask("-c"), QString::number(channels));
    QCOMPARE(ask("-b"), QStringLiteral("16"));
    QCOMPARE(ask("-s"), QString::number(qint64(rate) * cachedMs / 1000)); // samples per channel
    // For 16 kHz stereo with 500 ms cached this is 44 + 8000 * 2 * 2 = 32044 bytes.
    QCOMPARE(QFileInfo(path).size(), 44 + qint64(rate) * cachedMs / 1000 * channels * 2);

    // The newest sample is last; a ring never filled starts with silence.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll().mid(44);
    const auto *samples = reinterpret_cast<const qint16 *>(data.constData());
    const int count = data.size() / 2;
    // In the first row 125 packets of 160 frames make 20000 frames, so the last value is 19999 %
    // 2000 + 1 = 2000.
    QCOMPARE(samples[count - 1], qint16((counter - 1) % 2000 + 1));
    // Compares the first and last channel of the final frame, which would differ if the dump ended
    // in the middle of a frame.
    QCOMPARE(samples[count - channels], samples[count - 1]);
    if (writtenMs < cachedMs)
        QCOMPARE(samples[0], qint16(0));
    else
        QVERIFY(samples[0] != 0);
}

// With no such folder the file cannot be opened, and the caller learns of it from the -1.
void TestMediaBuffers::dumpToAnUnwritablePath()
{
    AudioMediaInfo format(8000, 2, 1);
    TALMediaDumper dumper(nullptr, QStringLiteral("spk"), nullptr, &format, 100);
    QCOMPARE(dumper.dumpToFile(QStringLiteral("/nonexistent-folder/dump")), -1);
}

QTEST_GUILESS_MAIN(TestMediaBuffers)
#include "tst_mediabuffers.moc"
