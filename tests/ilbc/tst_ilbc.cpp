#include "IlbcFfmpeg.h"

#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

using namespace ilbctest;

class TestIlbc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(), "ffmpeg is needed");
    }

    void ffmpegReadsOurStream_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("20 ms") << 20;
        QTest::newRow("30 ms") << 30;
    }

    // ffmpeg's independent decoder and ours agree on our encoder's stream, and both follow the input.
    void ffmpegReadsOurStream()
    {
        QFETCH(int, ms);
        const Pcm input = voicedSignal(8000 * 3);
        const Bytes stream = encodeAll(ms, input);
        QCOMPARE(stream.size(), input.size() / size_t(8 * ms) * (ms == 20 ? 38u : 50u));
        const Pcm ours = decodeAll(ms, stream, false);
        const Pcm theirs = ffmpegDecode(ms, stream);
        QCOMPARE(theirs.size(), ours.size());
        // The first 100 ms are left out: ffmpeg's output rings differently there.
        const double agreement = snrDb(theirs, ours, 800, ours.size());
        const double quality = snrDb(ours, highPassed(input), 0, ours.size());
        // A steady tone: the two decoders agree closely.
        const Pcm steady = tone(8000, 1000.0);
        const Bytes toneStream = encodeAll(ms, steady);
        const double toneAgreement =
            snrDb(ffmpegDecode(ms, toneStream), decodeAll(ms, toneStream, false), 800, steady.size());
        qInfo("%d ms: ffmpeg vs ours %.1f dB (tone %.1f dB), ours vs input %.1f dB",
              ms,
              agreement,
              toneAgreement,
              quality);
        QVERIFY2(quality > 10.0, qPrintable(QString::number(quality)));
        // Both decoders read the same published tables: a wrong entry or a misread layout costs tens of dB.
        QVERIFY2(agreement > 28.0, qPrintable(QString::number(agreement)));
        QVERIFY2(toneAgreement > 28.0, qPrintable(QString::number(toneAgreement)));
    }
};

QTEST_GUILESS_MAIN(TestIlbc)
#include "tst_ilbc.moc"
