// File sources -> filter stage -> mixing file sink on the running media clock,
// with the recorded WAV checked by sox.
#include "MediaTestDevices.h"

#include "FileReaderThread.h"
#include "FileWriterThread.h"
#include "FilterDevice.h"
#include "FilterFactory.h"
#include "FilterInputDevice.h"
#include "FilterOutputDevice.h"
#include "GenericAudioReaderThread.h"
#include "GenericAudioWriterThread.h"

#include "TalGlobals.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
QString sox()
{
    return QStandardPaths::findExecutable(QStringLiteral("sox"));
}

bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << program << args << p.readAll();
        return false;
    }
    if (out)
        *out = p.readAll();
    return true;
}

// One figure of "sox FILE -n [effects] stat".
double statValue(const QString &file, const QStringList &effects, const QString &label)
{
    QByteArray out;
    if (!run(sox(), QStringList{file, QStringLiteral("-n")} + effects + QStringList{QStringLiteral("stat")}, &out))
        return -1;
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?[0-9.]+)"));
    const auto match = re.match(QString::fromLatin1(out));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

QVector<qint16> samples(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll().mid(44);
    QVector<qint16> s(bytes.size() / 2);
    memcpy(s.data(), bytes.constData(), size_t(s.size()) * 2);
    return s;
}

template<typename Device>
void startDevice(Device *device)
{
    device->start(QThread::TimeCriticalPriority);
    QTRY_VERIFY_WITH_TIMEOUT(device->isInMainLoop(), 5000);
    QCOMPARE(device->startStream(), 0);
}

template<typename Device>
void stopDevice(Device *device)
{
    device->stopStream();
    QVERIFY(device->wait(10000));
}
} // namespace

class TestDeviceGraph : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mixesThroughFilter_data();
    void mixesThroughFilter();
    void fileErrors();
    void loopAndEndOfFile();
    void endOfFileWaitsInClockTime();
    void fullRingToppedUpInSteps();
    void stopDoesNotWaitOutTheSleep();
    void recordsInItsOwnFormat();
    void applicationFedSourceToDrainedSink();
    void applicationRingsFullAndOverrun();

private:
    QTemporaryDir m_dir;
    QString tone(int hz, double amplitude, double seconds = 3);
};

void TestDeviceGraph::initTestCase()
{
    if (sox().isEmpty())
        QSKIP("sox is not installed");
}

QString TestDeviceGraph::tone(int hz, double amplitude, double seconds)
{
    const QString path = m_dir.filePath(QStringLiteral("tone%1_%2_%3.wav").arg(hz).arg(amplitude).arg(seconds));
    if (!QFile::exists(path))
        run(sox(),
            {QStringLiteral("-n"),
             QStringLiteral("-r"),
             QStringLiteral("8000"),
             QStringLiteral("-b"),
             QStringLiteral("16"),
             QStringLiteral("-c"),
             QStringLiteral("1"),
             path,
             QStringLiteral("synth"),
             QString::number(seconds),
             QStringLiteral("sine"),
             QString::number(hz),
             QStringLiteral("vol"),
             QString::number(amplitude)});
    return path;
}

void TestDeviceGraph::mixesThroughFilter_data()
{
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("saturates");
    QTest::newRow("average of two tones") << 0.5 << 100 << false;
    // Twice the average of two near-full-scale tones lies far outside 16 bits.
    QTest::newRow("amplified past full scale") << 0.9 << 300 << true;
}

void TestDeviceGraph::mixesThroughFilter()
{
    QFETCH(double, amplitude);
    QFETCH(int, volume);
    QFETCH(bool, saturates);
    MediaFixture fx;
    fx.startClock(1);
    const QString out = m_dir.filePath(QStringLiteral("mix-%1.wav")
                                           .arg(QLatin1String(QTest::currentDataTag()))
                                           .replace(QLatin1Char(' '), QLatin1Char('_')));

    auto *low = new FileReaderThread(tone(440, amplitude), &fx.registry);
    auto *high = new FileReaderThread(tone(1000, amplitude), &fx.registry);
    QCOMPARE(low->getErrorType(), 0);
    FilterFactory filters(&fx.registry);
    std::unique_ptr<FilterDevice> stage(filters.createFilterDevice(QStringLiteral("DUMMY_FILTER")));
    QVERIFY(stage);
    FilterInputDevice *stageIn = stage->getInputSide();
    FilterOutputDevice *stageOut = stage->getOutputSide();
    auto *sink = new FileWriterThread(out, &fx.registry);
    QCOMPARE(sink->getErrorType(), 0);
    QCOMPARE(sink->setVolumeLevel(quint16(volume)), 0);

    QCOMPARE(stageIn->registerInputDevice(low), 0);
    stageIn->setCDOpPending(true);
    QCOMPARE(sink->registerInputDevice(stageOut), 0);
    QCOMPARE(sink->registerInputDevice(high), 0);
    sink->setCDOpPending(true);
    for (VirtualDevice *d : std::initializer_list<VirtualDevice *>{low, high, stageOut, stageIn, sink})
        startDevice(d);

    // Two seconds of media clock, counted on the clock itself.
    const quint64 start = fx.registry.getClockMsecs();
    QTRY_VERIFY_WITH_TIMEOUT(fx.registry.getClockMsecs() - start >= 2000, 20000);
    for (VirtualDevice *d : std::initializer_list<VirtualDevice *>{sink, stageIn, stageOut, high, low})
        stopDevice(d);
    delete sink;
    delete low;
    delete high;
    delete stageIn;
    delete stageOut;

    QByteArray info;
    QVERIFY(run(QStandardPaths::findExecutable(QStringLiteral("soxi")), {QStringLiteral("-D"), out}, &info));
    QVERIFY2(info.toDouble() > 1.0, info.constData());
    const QStringList middle{QStringLiteral("trim"), QStringLiteral("0.5"), QStringLiteral("0.5")};
    const double maxAmplitude = statValue(out, middle, QStringLiteral("Maximum amplitude"));
    const QVector<qint16> s = samples(out);
    int atFullScale = 0;
    for (int i = 4000; i < qMin(s.size(), 12000); ++i) {
        atFullScale += std::abs(int(s[i])) >= 32767 ? 1 : 0;
    }
    if (saturates) {
        QVERIFY(maxAmplitude > 0.99);
        // About half of this mix lies beyond 16 bits: each such sample must sit at full scale,
        // not keep an older packet's value.
        QVERIFY2(atFullScale > 2000, qPrintable(QString::number(atFullScale)));
    } else {
        // Clipping adds harmonics, so the tones' frequencies are checked on the clean mix only.
        const double lowFrequency = statValue(out,
                                              middle + QStringList{QStringLiteral("sinc"), QStringLiteral("-700")},
                                              QStringLiteral("Rough   frequency"));
        const double highFrequency = statValue(out,
                                               middle + QStringList{QStringLiteral("sinc"), QStringLiteral("700")},
                                               QStringLiteral("Rough   frequency"));
        QVERIFY2(std::abs(lowFrequency - 440) < 25, qPrintable(QString::number(lowFrequency)));
        QVERIFY2(std::abs(highFrequency - 1000) < 40, qPrintable(QString::number(highFrequency)));
        // The average of two tones of 0.5 peaks near 0.5.
        QVERIFY2(maxAmplitude > 0.4 && maxAmplitude < 0.55, qPrintable(QString::number(maxAmplitude)));
        QCOMPARE(atFullScale, 0);
    }
}

void TestDeviceGraph::fileErrors()
{
    MediaFixture fx;
    FileReaderThread missing(m_dir.filePath(QStringLiteral("absent.wav")), &fx.registry);
    QCOMPARE(missing.getErrorType(), -220);
    const QString text = m_dir.filePath(QStringLiteral("text.wav"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, 'x'));
    f.close();
    FileReaderThread notWav(text, &fx.registry);
    QCOMPARE(notWav.getErrorType(), -60);
    FileWriterThread unwritable(m_dir.filePath(QStringLiteral("no/such/folder/out.wav")), &fx.registry);
    QCOMPARE(unwritable.getErrorType(), -221);
}

// Plays `reader` into a new file sink for `msecs` of media clock; returns the recording's path.
static QString record(MediaFixture &fx, FileReaderThread *reader, const QString &path, quint64 msecs)
{
    auto *sink = new FileWriterThread(path, &fx.registry);
    sink->registerInputDevice(reader);
    sink->setCDOpPending(true);
    for (VirtualDevice *d : std::initializer_list<VirtualDevice *>{reader, sink})
        startDevice(d);
    const quint64 start = fx.registry.getClockMsecs();
    while (fx.registry.getClockMsecs() - start < msecs)
        QTest::qWait(20);
    stopDevice(sink);
    stopDevice(reader);
    delete sink;
    return path;
}

void TestDeviceGraph::loopAndEndOfFile()
{
    MediaFixture fx;
    fx.startClock(1);
    // A 0.3 s tone looped with no pause still sounds after 1 s.
    FileReaderThread looped(tone(440, 0.5, 0.3), &fx.registry);
    looped.setLoopDelay(true, 0);
    const QString loopFile = record(fx, &looped, m_dir.filePath(QStringLiteral("looped.wav")), 1500);
    const double late = statValue(loopFile,
                                  {QStringLiteral("trim"), QStringLiteral("0.9"), QStringLiteral("0.3")},
                                  QStringLiteral("RMS     amplitude"));
    QVERIFY2(late > 0.2, qPrintable(QString::number(late)));

    // Without a loop the end is signalled once, and only after the sink has taken the whole file:
    // a sink that starts late, when the reader has long read everything, still gets the tail.
    FileReaderThread once(tone(440, 0.5, 0.3), &fx.registry);
    QSignalSpy finished(&once, &FileReaderThread::fileReadingFinished);
    auto *sink = new FileWriterThread(m_dir.filePath(QStringLiteral("once.wav")), &fx.registry);
    sink->registerInputDevice(&once);
    sink->setCDOpPending(true);
    startDevice(&once);
    QTest::qWait(2800);
    QCOMPARE(finished.count(), 0);
    startDevice(sink);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QTest::qWait(300);
    QCOMPARE(finished.count(), 1);
    stopDevice(sink);
    stopDevice(&once);
    delete sink;
    const double sounding = statValue(m_dir.filePath(QStringLiteral("once.wav")),
                                      {QStringLiteral("silence"),
                                       QStringLiteral("1"),
                                       QStringLiteral("0.01"),
                                       QStringLiteral("1%"),
                                       QStringLiteral("-1"),
                                       QStringLiteral("0.01"),
                                       QStringLiteral("1%")},
                                      QStringLiteral("Length (seconds)"));
    QVERIFY2(sounding > 0.27, qPrintable(QString::number(sounding)));
}

void TestDeviceGraph::endOfFileWaitsInClockTime()
{
    // Nobody reads the ring: the end is held for twice the ring's 2 s, then 0.5 s of drain. The
    // waits are clock time, not sleeps in the device's body added to its ticks.
    MediaFixture fx;
    fx.startClock(1);
    FileReaderThread reader(tone(440, 0.5, 0.3), &fx.registry);
    QSignalSpy finished(&reader, &FileReaderThread::fileReadingFinished);
    QElapsedTimer clock;
    clock.start();
    startDevice(&reader);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    const qint64 ms = clock.elapsed();
    qInfo("end of file reported after %lld ms", ms);
    stopDevice(&reader);
    QVERIFY2(ms >= 4300 && ms <= 5300, qPrintable(QString::number(ms)));
}

void TestDeviceGraph::fullRingToppedUpInSteps()
{
    // A file longer than the reader's 2 s ring: once the ring is full the reader sleeps through
    // most packet times and tops it up in steps, and the sink still gets every packet in time.
    MediaFixture fx;
    fx.startClock(1);
    auto *reader = new FileReaderThread(tone(440, 0.5, 6), &fx.registry);
    auto *sink = new FileWriterThread(m_dir.filePath(QStringLiteral("topped.wav")), &fx.registry);
    sink->registerInputDevice(reader);
    sink->setCDOpPending(true);
    startDevice(reader);
    startDevice(sink);
    QTest::qWait(1000);
    const qint64 before = threadSwitches(QStringLiteral("FileReaderThrea"), true);
    QElapsedTimer window;
    window.start();
    QTest::qWait(2000);
    const qint64 after = threadSwitches(QStringLiteral("FileReaderThrea"), true);
    const double perSecond = double(after - before) * 1000.0 / double(window.elapsed());
    stopDevice(sink);
    stopDevice(reader);
    delete sink;
    delete reader;
    qInfo("file reader: %.1f waits per second with a full ring", perSecond);
    QVERIFY(before >= 0 && after >= before);
    // One wait per 20 ms packet would be 50 a second.
    QVERIFY2(perSecond < 25, qPrintable(QString::number(perSecond)));

    // No gap: after its first second (the sink's start), every 10 ms of the recording sounds.
    const QVector<qint16> recorded = samples(m_dir.filePath(QStringLiteral("topped.wav")));
    QVERIFY2(recorded.size() > 8000 * 2, qPrintable(QString::number(recorded.size())));
    int quietBlocks = 0;
    for (int at = 8000; at + 80 <= recorded.size(); at += 80) {
        int peak = 0;
        for (int i = at; i < at + 80; ++i)
            peak = qMax(peak, qAbs(int(recorded[i])));
        if (peak < 8000)
            ++quietBlocks;
    }
    QCOMPARE(quietBlocks, 0);
}

void TestDeviceGraph::stopDoesNotWaitOutTheSleep()
{
    // A looping tone feeding a sink, as the program's tones do: with its ring full the reader
    // sleeps through several packet times, and stopping it (answering a ringing call) must end
    // that sleep instead of waiting it out. Timed from the call until the thread has ended.
    MediaFixture fx;
    fx.startClock(1);
    std::vector<qint64> readerMs;
    std::vector<qint64> sinkMs;
    for (int round = 0; round < 9; ++round) {
        auto *reader = new FileReaderThread(tone(440, 0.5, 0.3), &fx.registry);
        reader->setLoopDelay(true, 0);
        auto *sink = new FileWriterThread(m_dir.filePath(QStringLiteral("stopped.wav")), &fx.registry);
        sink->registerInputDevice(reader);
        sink->setCDOpPending(true);
        startDevice(reader);
        startDevice(sink);
        // Past the ring's filling, and at a different point of the reader's sleep each round.
        QTest::qWait(300 + 11 * round);
        QElapsedTimer t;
        t.start();
        reader->stopStream();
        QVERIFY(reader->wait(10000));
        readerMs.push_back(t.elapsed());
        t.restart();
        sink->stopStream();
        QVERIFY(sink->wait(10000));
        sinkMs.push_back(t.elapsed());
        delete sink;
        delete reader;
    }
    const auto median = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const qint64 reader = median(readerMs);
    const qint64 sink = median(sinkMs);
    qInfo("median stop until the thread ended: reader %lld ms, sink %lld ms", reader, sink);
    QVERIFY2(reader < 15, qPrintable(QString::number(reader)));
    QVERIFY2(sink < 15, qPrintable(QString::number(sink)));
}

void TestDeviceGraph::recordsInItsOwnFormat()
{
    // The header follows the writer's real format: 16 kHz stereo here.
    const AudioMediaInfo saved = gmws;
    gmws = AudioMediaInfo(16000, 2, 2);
    MediaFixture fx;
    fx.startClock(1);
    auto *reader = new FileReaderThread(tone(1000, 0.5), &fx.registry);
    const QString out = record(fx, reader, m_dir.filePath(QStringLiteral("stereo.wav")), 1000);
    delete reader;
    gmws = saved;
    QByteArray channels;
    QByteArray rate;
    QByteArray samples;
    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    QVERIFY(run(soxi, {QStringLiteral("-c"), out}, &channels));
    QVERIFY(run(soxi, {QStringLiteral("-r"), out}, &rate));
    QVERIFY(run(soxi, {QStringLiteral("-s"), out}, &samples));
    QCOMPARE(channels.trimmed(), QByteArray("2"));
    QCOMPARE(rate.trimmed(), QByteArray("16000"));
    QCOMPARE(QFileInfo(out).size(), 44 + samples.trimmed().toLongLong() * 4);
    const double frequency = statValue(out,
                                       {QStringLiteral("trim"), QStringLiteral("0.3"), QStringLiteral("0.4")},
                                       QStringLiteral("Rough   frequency"));
    QVERIFY2(std::abs(frequency - 1000) < 40, qPrintable(QString::number(frequency)));
}

void TestDeviceGraph::applicationFedSourceToDrainedSink()
{
    MediaFixture fx;
    fx.startClock(1);
    const AudioMediaInfo pcm(8000, 2, 1);
    GenericAudioReaderThread source(QStringLiteral("app source"), &fx.registry, pcm);
    auto *sink = new GenericAudioWriterThread(QStringLiteral("app sink"), &fx.registry, pcm);
    QVERIFY(!source.appendToInputRing("x", 1)); // no ring before the thread runs
    QCOMPARE(sink->registerInputDevice(&source), 0);
    sink->setCDOpPending(true);
    startDevice(&source);
    startDevice(sink);

    // Two seconds of a 440 Hz tone in 20 ms chunks, paced by the media clock; what the sink plays
    // is drained at the same time.
    QVector<qint16> played;
    int fed = 0;
    quint32 lost = 0;
    const quint64 start = fx.registry.getClockMsecs();
    while (fx.registry.getClockMsecs() - start < 2500) {
        while (fed < 100 && quint64(fed) * 20 <= fx.registry.getClockMsecs() - start + 200) {
            qint16 chunk[160];
            for (int i = 0; i < 160; ++i)
                chunk[i] = qint16(16000 * std::sin(2 * M_PI * 440 * (fed * 160 + i) / 8000.0));
            if (!source.appendToInputRing(reinterpret_cast<const char *>(chunk), sizeof chunk))
                break;
            ++fed;
        }
        char *data = nullptr;
        quint32 length = 0;
        AudioMediaInfo format;
        quint32 lostNow = 0;
        while (sink->getFromOutputRing(data, length, format, lostNow)) {
            QCOMPARE(format.sampleRate, 8000.0);
            const int n = int(length / 2);
            const int at = played.size();
            played.resize(at + n);
            memcpy(played.data() + at, data, size_t(n) * 2);
            GenericAudioWriterThread::freeBuffer(data, length);
            QVERIFY(!data);
        }
        lost += lostNow;
        QTest::qWait(5);
    }
    stopDevice(sink);
    stopDevice(&source);
    // The sink's thread-body interval follows the 1 ms clock (loose bounds: a loaded machine).
    const double body = sink->getProfilingStats(TAL::PROF_THREAD_BODY_INTERVAL, TAL::VAL_AVG).toDouble();
    QVERIFY2(body > 0.1 && body < 50, qPrintable(QString::number(body)));
    delete sink;

    QCOMPARE(fed, 100);
    QCOMPARE(lost, 0u);
    QVERIFY2(played.size() > 8000, qPrintable(QString::number(played.size())));
    // The tone is there: count its rising zero crossings over the loud part.
    int first = 0;
    while (first < played.size() && std::abs(int(played[first])) < 8000)
        ++first;
    const int span = 8000;
    QVERIFY(first + span <= played.size());
    int crossings = 0;
    for (int i = first + 1; i < first + span; ++i)
        crossings += played[i - 1] < 0 && played[i] >= 0 ? 1 : 0;
    QVERIFY2(std::abs(crossings - 440) <= 10, qPrintable(QString::number(crossings)));
}

void TestDeviceGraph::applicationRingsFullAndOverrun()
{
    MediaFixture fx;
    fx.startClock(1);
    const AudioMediaInfo pcm(8000, 2, 1);
    // A source whose stream is not started reads nothing: 100 chunks fill its ring.
    GenericAudioReaderThread source(QStringLiteral("idle source"), &fx.registry, pcm);
    source.start();
    QTRY_VERIFY_WITH_TIMEOUT(source.isInMainLoop(), 5000);
    const QByteArray chunk(320, '\0');
    for (int i = 0; i < 100; ++i) {
        QVERIFY(!source.isInputRingFull());
        QVERIFY(source.appendToInputRing(chunk.constData(), quint32(chunk.size())));
    }
    QVERIFY(source.isInputRingFull());
    QVERIFY(!source.appendToInputRing(chunk.constData(), quint32(chunk.size())));
    stopDevice(&source);

    // A sink nobody drains for a while: the oldest chunks are lost, then reading resumes.
    auto *looped = new FileReaderThread(tone(440, 0.5), &fx.registry);
    auto *sink = new GenericAudioWriterThread(QStringLiteral("undrained sink"), &fx.registry, pcm);
    // Stopped and freed however the checks end, so a failed one does not leave threads behind.
    const std::shared_ptr<void> release(nullptr, [&](void *) {
        stopDevice(sink);
        stopDevice(looped);
        delete sink;
        delete looped;
    });
    QCOMPARE(sink->registerInputDevice(looped), 0);
    sink->setCDOpPending(true);
    startDevice(looped);
    startDevice(sink);
    QVERIFY(sink->isOutputRingEmpty());
    const quint64 start = fx.registry.getClockMsecs();
    QTRY_VERIFY_WITH_TIMEOUT(fx.registry.getClockMsecs() - start >= 2500, 20000); // > 100 packets of 20 ms
    char *data = nullptr;
    quint32 length = 0;
    AudioMediaInfo format;
    quint32 lost = 0;
    QVERIFY(!sink->getFromOutputRing(data, length, format, lost));
    QVERIFY2(lost > 0, qPrintable(QString::number(lost)));
    QVERIFY(!data);
    // On a loaded machine the next packet may still be on its way.
    QTRY_VERIFY_WITH_TIMEOUT(sink->getFromOutputRing(data, length, format, lost), 5000);
    QCOMPARE(lost, 0u);
    QVERIFY(length > 0);
    GenericAudioWriterThread::freeBuffer(data, length);
}

QTEST_GUILESS_MAIN(TestDeviceGraph)
#include "tst_devicegraph.moc"
