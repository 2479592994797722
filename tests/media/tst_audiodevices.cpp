// The device base, sample access, levels, mixing, AGC, play timing, the input
// table, codec binding, filter stages and the factory.
#include "MediaTestDevices.h"

#include "DummyAudioCodecs.h"
#include "FileReaderThread.h"
#include "FilterDevice.h"
#include "FilterDummy.h"
#include "FilterFactory.h"
#include "FilterInputDevice.h"
#include "FilterOutputDevice.h"
#include "GenericAudioReaderThread.h"
#include "GenericAudioWriterThread.h"
#include "PCMU_Codec.h"
#include "PortaudioAudioWrapper.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "VirtualDeviceFactory.h"

#include "CodecParams.h"

#include <QtTest/QtTest>

#include <cmath>

namespace
{
// The format the helpers below are built on: 8000 samples a second, 2 bytes each, one channel. A
// 20 ms packet is therefore 160 samples or 320 bytes, and one sample lasts 125 microseconds.
QSharedPointer<MediaCodec> pcm8k()
{
    return makeDummyAudioCodec(nullptr, 8000, 2, 1);
}

// The position counts samples, not bytes. Copying with memcpy avoids reading a qint16 through a
// char pointer that may not be aligned for it.
qint16 sampleAt(const char *buffer, int position)
{
    qint16 s;
    memcpy(&s, buffer + 2 * position, 2);
    return s;
}

// The counterpart of sampleAt(): stores in the machine's byte order, with no bounds check, so the
// buffer must hold at least 2 * (position + 1) bytes.
void putSample(char *buffer, int position, qint16 s)
{
    memcpy(buffer + 2 * position, &s, 2);
}

// Opens the protected steps of an audio output device.
class ProbeOutput : public VirtualAudioOutputDevice
{
public:
    using VirtualAudioOutputDevice::VirtualAudioOutputDevice;
    using VirtualOutputDevice::isPlayTime;
    using VirtualOutputDevice::readData;
    // To be called after readData(), since it derives m_silence from the active-device count
    // before running postRead(). It returns the first mixed sample only, which is enough because
    // the packets fed in these tests are constant.
    qint16 mixedAfterRead()
    {
        m_silence = m_currentlyActiveDevice == 0;
        postRead();
        return sampleAt(m_mediaBuffers.m_mwAdaptedMediaBuffer, 0);
    }
    // Sets the moment that isPlayTime() measures the clock against, so a test can pick any
    // distance between the two.
    void setLastPlayTime(quint64 ms)
    {
        ullLastPlayTime = ms;
    }
    // Mixes one packet whose every sample of input k is inputs[k].
    qint16 mix(const QVector<int> &inputs)
    {
        // A codec must be bound before this runs: the packet length that bounds the loop and the
        // buffers it writes to belong to the media buffers.
        MediaBuffers &b = m_mediaBuffers;
        for (int k = 0; k < inputs.size(); ++k) {
            for (quint32 p = 0; p < b.m_AudioUnencodedBufferSizeInSamples; ++p)
                putSample(b.pcTmpBuf[k], int(p), qint16(inputs[k]));
            // Marks slot k as holding a packet for this round. The flags are cleared again after
            // mixing, so a later call with fewer inputs does not find stale slots.
            m_delivered[k] = true;
        }
        mixData(inputs.size());
        for (bool &d : m_delivered)
            d = false;
        return sampleAt(b.m_mwAdaptedMediaBuffer, 0);
    }
};

// Opens the protected steps of an audio input device.
class ProbeInput : public VirtualAudioInputDevice
{
public:
    using VirtualAudioInputDevice::DetectVoiceActivity;
    // Binds the codec at once, because the helpers below write straight into the media buffers.
    ProbeInput(const QString &name, VirtualDeviceGlobalConfig *registry)
        : VirtualAudioInputDevice(name, registry)
    {
        setCodec(pcm8k());
        bindCodec(getCodec(), nullptr, 0);
    }
    // A decoded 20 ms packet of one value.
    void setDecodedPacket(qint16 value)
    {
        MediaBuffers &b = m_mediaBuffers;
        for (int p = 0; p < 160; ++p)
            putSample(b.m_codecAdaptedMediaBuffer, p, value);
        // 160 samples of 2 bytes; this has to agree with the loop above, as it tells the device
        // how much decoded data there is.
        m_decodedBytes = 320;
    }
    // Loads samples as if they had already been converted to the internal format, and sets length
    // and count to match: 4 values give 500 microseconds and 4 samples. The returned pointer is
    // the device's own buffer, so the next call overwrites what an earlier result points to.
    char *internal(const QVector<qint16> &values)
    {
        MediaBuffers &b = m_mediaBuffers;
        for (int p = 0; p < values.size(); ++p)
            putSample(b.m_mwAdaptedMediaBuffer, p, values[p]);
        m_usecsToAppend = quint32(values.size() * 125);
        m_currentInternalSamples = quint32(values.size());
        return b.m_mwAdaptedMediaBuffer;
    }
    // Works in place on the samples loaded by internal(), so results are read through the pointer
    // that call returned.
    void agc()
    {
        ApplyAGC();
    }
    // Filters in place; the length is in samples, not bytes.
    void filter(char *data, int samples)
    {
        lowPass(data, quint64(samples));
    }
};

// An input whose ring the test fills; it counts as running without a thread.
class FedInput : public VirtualAudioInputDevice
{
public:
    FedInput(const QString &name, VirtualDeviceGlobalConfig *registry)
        : VirtualAudioInputDevice(name, registry)
    {
        // The ring is created here instead of by a running thread, so this class also has to free
        // it.
        m_inputRing = new RawMediaPhysDevRingBuffer(name, 8000, 2, 1, 2000, nullptr);
        m_inputRing->setBufferFull();
        // Makes the device pass for a running one, so an output will read from it although start()
        // is never called.
        m_DeviceIsRunning.store(true);
    }
    ~FedInput() override
    {
        // Undoes the pretence before the ring goes, and the pointer is nulled after the delete, so
        // the base destructor meets a stopped device without a dangling ring.
        m_DeviceIsRunning.store(false);
        delete m_inputRing;
        m_inputRing = nullptr;
    }
    // Appends constant packets of 160 samples. The ring is told their duration, 20000
    // microseconds, not their size; the two agree at 8000 samples a second.
    void feed(qint16 value, int packets)
    {
        QVector<qint16> packet(160, value);
        for (int i = 0; i < packets; ++i)
            m_inputRing->append(reinterpret_cast<const char *>(packet.constData()), 20000);
    }
};

// Fixed device indexes that differ from each other, so factory() can tell whether the input and
// the output were each given the right one.
struct FakeHardware : PortaudioAudioWrapper {
    int getDefaultAudioInput() override
    {
        return 4;
    }
    int getDefaultAudioOutput() override
    {
        return 7;
    }
};

// Swallows the devices' debug lines; keeps the test output readable.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Warnings and more severe messages still reach stderr, so only debug chatter is lost.
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(text));
}
} // namespace

// QtTest runs these slots one after another, calling a test once per row when a slot of the same
// name ending in _data exists. The class has no data members, so tests do not pass state on
// through it. Where a test uses devices, it declares its MediaFixture first: locals are destroyed
// in reverse order, so the registry outlives the devices that point to it.
class TestAudioDevices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls the slot of this name once, before the first test.
    void initTestCase()
    {
        qInstallMessageHandler(quiet);
    }
    void sampleAccess_data();
    void sampleAccess();
    void setSample();
    void volume_data();
    void volume();
    void peakLevels();
    void mixing_data();
    void mixing();
    void overAllAgcSteps();
    void inputAgcAndVad();
    void lowPassSettles();
    void playTiming_data();
    void playTiming();
    void inputTable();
    void gathering();
    void bindCodec_data();
    void bindCodec();
    void streamCountingAndCaching();
    void filterStages();
    void factory();
    void startStopCycles();
};

// Positions count samples of the given width, and the last column is the error code: 0 for
// success, 1 for a position past the end, 2 for a null buffer, 3 for a width that is not
// supported. A failed read yields the value 0.
void TestAudioDevices::sampleAccess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("position");
    QTest::addColumn<uint>("width");
    QTest::addColumn<bool>("littleEndian");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");
    // Little endian FE FF is 0xFFFE: 65534 unsigned, and 65534 - 65536 = -2 signed. The next row
    // reads the same bytes without the sign.
    QTest::newRow("signed le FE FF") << QByteArray("\xFE\xFF", 2) << 0u << 2u << true << true << -2 << 0;
    QTest::newRow("unsigned le FE FF") << QByteArray("\xFE\xFF", 2) << 0u << 2u << true << false << 65534 << 0;
    QTest::newRow("big endian") << QByteArray("\x01\x02", 2) << 0u << 2u << false << true << 0x0102 << 0;
    // The bytes form 0x800000, whose top bit is the sign of a 24-bit number, so the result must be
    // extended to -8388608 and not stay 8388608. The explicit length keeps the zero bytes, which
    // would otherwise end the literal.
    QTest::newRow("3-byte sign") << QByteArray("\x00\x00\x80", 3) << 0u << 3u << true << true << -8388608 << 0;
    QTest::newRow("second sample") << QByteArray("\x01\x00\x05\x00", 4) << 1u << 2u << true << true << 5 << 0;
    // Two bytes hold just sample 0, so position 1 is the first one outside.
    QTest::newRow("past the end") << QByteArray("\x01\x00", 2) << 1u << 2u << true << true << 0 << 1;
    QTest::newRow("null buffer") << QByteArray() << 0u << 2u << true << true << 0 << 2;
    QTest::newRow("width 5") << QByteArray(10, 1) << 0u << 5u << true << true << 0 << 3;
}

void TestAudioDevices::sampleAccess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, position);
    QFETCH(uint, width);
    QFETCH(bool, littleEndian);
    QFETCH(bool, isSigned);
    // Starts at a value that no row expects, so a call that leaves the error code unset fails the
    // comparison.
    unsigned char error = 99;
    // The number of whole samples in the buffer. For the null row this gives 1 / 2 = 0, which the
    // call below raises to 1, so position 0 is in range and the null pointer is the one thing
    // wrong.
    const unsigned count = width ? unsigned(qMax(bytes.size(), 1)) / width : 0;
    // Null is passed explicitly because constData() of a null QByteArray still returns a valid
    // pointer to an empty string.
    const int v = VirtualAudioDevice::getSampleAtPosition(bytes.isNull() ? nullptr : bytes.constData(),
                                                          position,
                                                          width,
                                                          qMax(count, 1u),
                                                          littleEndian,
                                                          isSigned,
                                                          error);
    QTEST(int(error), "error");
    QTEST(v, "value");
}

void TestAudioDevices::setSample()
{
    char buffer[4] = {1, 2, 3, 4};
    // 40000 does not fit a signed 2-byte sample, whose maximum is 32767. The call returns 4 and
    // must leave the buffer as it was, neither clipped nor wrapped.
    QCOMPARE(VirtualAudioDevice::setSampleAtPosition(buffer, 40000, 0, 2, 2, true, true), 4);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("\x01\x02\x03\x04", 4));
    // Position 1 starts at byte 2, so the first two bytes stay untouched while FE FF, the little
    // endian form of -2, replaces the last two.
    QCOMPARE(VirtualAudioDevice::setSampleAtPosition(buffer, -2, 1, 2, 2, true, true), 0);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("\x01\x02\xFE\xFF", 4));
    QCOMPARE(VirtualAudioDevice::setSampleAtPosition(buffer, 0x0102, 0, 2, 2, false, true), 0);
    QCOMPARE(QByteArray(buffer, 2), QByteArray("\x01\x02", 2));
    // The buffer has 2 samples, so the valid positions are 0 and 1.
    QCOMPARE(VirtualAudioDevice::setSampleAtPosition(buffer, 1, 2, 2, 2, true, true), 1);
    // Limits follow from width and sign: one unsigned byte ends at 2^8 - 1 = 255, three signed
    // bytes start at -2^23 = -8388608.
    QCOMPARE(VirtualAudioDevice::getMaxValueForWidth(1, false), 255);
    QCOMPARE(VirtualAudioDevice::getMinValueForWidth(3, true), -8388608);
}

void TestAudioDevices::volume_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("100 untouched") << 100 << 12345 << 12345;
    // -3 * 50 / 100 is -1.5, which becomes -1; rounding down would give -2.
    QTest::newRow("50 truncates toward zero") << 50 << -3 << -1;
    QTest::newRow("0 silences") << 0 << 20000 << 0;
    // Amplified samples saturate instead of keeping their old value.
    QTest::newRow("200 saturates high") << 200 << 20000 << 32767;
    // -20000 doubled is -40000, below the 16-bit range, so it stops at -32768 and does not wrap to
    // a positive value.
    QTest::newRow("200 saturates low") << 200 << -20000 << -32768;
}

void TestAudioDevices::volume()
{
    QFETCH(int, volume);
    QFETCH(int, in);
    MediaFixture fx;
    ProbeInput device(QStringLiteral("volume"), &fx.registry);
    char data[4];
    putSample(data, 0, qint16(in));
    // Both samples get the input and the second one is compared, so a change that reached only the
    // first would be noticed.
    putSample(data, 1, qint16(in));
    device.adjustAudioVolume(2, 2, 1, quint16(volume), data);
    QTEST(int(sampleAt(data, 1)), "out");
}

void TestAudioDevices::peakLevels()
{
    // Stereo frames: left 16383 then -32767, right 100.
    char data[8];
    putSample(data, 0, 16383);
    putSample(data, 1, 100);
    putSample(data, 2, -32767);
    putSample(data, 3, 100);
    double levels[32];
    int current[32];
    int maximum[32];
    // The peak is the largest magnitude, so -32767 counts as 32767 and beats 16383. The frames are
    // interleaved: channel 0 owns positions 0 and 2, channel 1 owns 1 and 3. Levels are
    // percentages of 32767, rounded down.
    VirtualAudioDevice::ReportAudioPeakLevels(2, 2, data, 4, levels, current, maximum);
    QCOMPARE(maximum[0], 32767);
    QCOMPARE(current[0], 32767);
    QCOMPARE(maximum[1], 100);
    QCOMPARE(levels[0], 100.0);
    QCOMPARE(levels[1], 0.0); // floor(100 * 100 / 32767)
}

void TestAudioDevices::mixing_data()
{
    QTest::addColumn<QVector<int>>("inputs");
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("agc");
    QTest::addColumn<int>("mixed");
    // Without AGC the result is the average scaled by the volume: (1000 + 3000) / 2 = 2000 at 100,
    // and 1000 at 50.
    QTest::newRow("average") << QVector<int>{1000, 3000} << 100 << false << 2000;
    QTest::newRow("average at half volume") << QVector<int>{1000, 3000} << 50 << false << 1000;
    // (1 + 1 + 0) / 3 is below 1 and is cut to 0.
    QTest::newRow("integer average") << QVector<int>{1, 1, 0} << 100 << false << 0;
    QTest::newRow("one input") << QVector<int>{-7} << 100 << false << -7;
    // The average 30000 at volume 300 would be 90000, so it is limited to 32767.
    QTest::newRow("loud average saturates") << QVector<int>{30000, 30000} << 300 << false << 32767;
    // With AGC the first packet is the plain sum, brought into 16 bits.
    QTest::newRow("agc first packet sum") << QVector<int>{20000, 20000} << 100 << true << 32767;
    // 100 + 200 = 300, where averaging would give 150; this row tells the two ways of mixing
    // apart.
    QTest::newRow("agc first packet small") << QVector<int>{100, 200} << 100 << true << 300;
}

void TestAudioDevices::mixing()
{
    QFETCH(QVector<int>, inputs);
    QFETCH(int, volume);
    QFETCH(bool, agc);
    MediaFixture fx;
    ProbeOutput device(QStringLiteral("mixer"), &fx.registry);
    QCOMPARE(device.bindCodec(pcm8k(), nullptr, 0), 0);
    // The volume has to be set before AGC is switched on, because setVolumeLevel() refuses with
    // -51 while AGC is active.
    QCOMPARE(device.setVolumeLevel(quint16(volume)), 0);
    device.enableAgc(agc);
    QCOMPARE(device.setVolumeLevel(50), agc ? -51 : 0);
    // With AGC off, the check above has really changed the volume to 50, so the row's value is put
    // back before mixing. With AGC on the call is refused again, and its result is ignored.
    device.setVolumeLevel(quint16(volume));
    QTEST(int(device.mix(inputs)), "mixed");
}

void TestAudioDevices::overAllAgcSteps()
{
    const double target = 0.75 * 32767;
    // A gain of 0 stands for a channel not seen yet: the first call turns it into 1.0, as seen[0]
    // shows.
    double gains[32] = {};
    const int maxima[1] = {1000};
    QVector<qint32> packet(160, 1000);
    QVector<double> seen;
    for (int i = 0; i < 60; ++i) {
        // The gain is applied to the packet in place, so it is refilled each round; otherwise the
        // amplification would pile up on already amplified samples.
        std::fill(packet.begin(), packet.end(), 1000);
        VirtualAudioOutputDevice::applyOverAllAGC(2, 1, 160, packet.data(), maxima, 0.75, 10.0, 1.05, gains);
        seen.append(gains[0]);
    }
    QCOMPARE(seen[0], 1.0);
    QVERIFY(std::abs(seen[1] - 1.05) < 1e-9);
    // The gain grows by a factor of 1.05 per packet while it is still below the limit of 10.
    // seen[47] is about 9.91, so one more step is taken; seen[48] is past the limit, and the gain
    // then stays put.
    QVERIFY(seen[47] < 10.0);
    QVERIFY(std::abs(seen[48] - std::pow(1.05, 48)) < 1e-9); // about 10.40, first past the limit
    QCOMPARE(seen[59], seen[48]);
    QCOMPARE(packet[0], qint32(1000 * seen[59]));
    // The amplified peak, about 10401, is still well under the target of about 24575, so it was
    // the gain limit that ended the growth and not the target.
    QVERIFY(1000 * seen[59] < target);

    // A loud packet drops the gain at once to target / peak.
    const int loud[1] = {30000};
    std::fill(packet.begin(), packet.end(), 30000);
    VirtualAudioOutputDevice::applyOverAllAGC(2, 1, 160, packet.data(), loud, 0.75, 10.0, 1.05, gains);
    // 24575.25 / 30000 is about 0.819, reached in a single call, whereas raising the gain takes
    // one small step per packet.
    QVERIFY(std::abs(gains[0] - target / 30000) < 1e-9);

    MediaFixture fx;
    ProbeOutput device(QStringLiteral("agc settings"), &fx.registry);
    QCOMPARE(device.getAGCDynamicRangePercent(), 0.75);
    // The setter takes a percentage, but the getter returns a fraction: 80 comes back as 0.8.
    device.setAGCDynamicRangePercent(80);
    QCOMPARE(device.getAGCDynamicRangePercent(), 0.8);
}

void TestAudioDevices::inputAgcAndVad()
{
    MediaFixture fx;
    ProbeInput device(QStringLiteral("capture"), &fx.registry);
    // A packet whose largest magnitude is 1000 is raised to full scale.
    char *data = device.internal(QVector<qint16>{1000, -500, 250, 0});
    device.agc();
    QCOMPARE(int(sampleAt(data, 0)), 32767);
    // The gain is 32767 / 1000 = 32.767, so -500 becomes -16383.5 and is cut toward zero.
    QCOMPARE(int(sampleAt(data, 1)), -16383);
    // A silent packet has a peak of 0 and so offers nothing to divide by; it must come out silent.
    data = device.internal(QVector<qint16>(4, 0));
    device.agc();
    QCOMPARE(int(sampleAt(data, 0)), 0);

    QCOMPARE(device.setVadPowerThreshold(55), 0);
    // The getter does not return the number that was set: level 55 reads back as the power 1e15.
    QCOMPARE(device.getVadPowerThreshold(), 1e15);
    QCOMPARE(device.setVadPowerThreshold(101), -3);
    QCOMPARE(device.setVadPowerThreshold(-1), -3);
    QCOMPARE(device.setVadTimeThreshold(-1), -3);
    QCOMPARE(device.setVadTimeThreshold(200), 0);
    // 20 ms silent packets pass until 200 ms of silence have gathered; a voiced one resets.
    QVector<bool> kept;
    device.setDecodedPacket(0);
    for (int i = 0; i < 12; ++i)
        kept.append(device.DetectVoiceActivity());
    // Nine packets make 180 ms and pass. The tenth brings the silence to 200 ms, the threshold set
    // above, and is dropped along with those after it.
    QCOMPARE(kept, (QVector<bool>{true, true, true, true, true, true, true, true, true, false, false, false}));
    device.setDecodedPacket(20000);
    QVERIFY(device.DetectVoiceActivity());
    device.setDecodedPacket(0);
    // Follows a voiced packet, so it is the first 20 ms of a new silence; without the reset it
    // would be dropped like the last three in the loop.
    QVERIFY(device.DetectVoiceActivity());
    QCOMPARE(device.getEchoCancelReferenceDeviceId(), -711);
}

void TestAudioDevices::lowPassSettles()
{
    MediaFixture fx;
    ProbeInput device(QStringLiteral("filter"), &fx.registry);
    device.init();
    QVector<char> buffer(2 * 200);
    for (int p = 0; p < 200; ++p)
        putSample(buffer.data(), p, 1000);
    device.filter(buffer.data(), 200);
    // A constant signal must pass unchanged. Only the last sample is checked, after 199 others
    // have gone through, so the filter's start-up does not matter; the tolerance of 1 allows for
    // rounding.
    QVERIFY(std::abs(sampleAt(buffer.data(), 199) - 1000) <= 1);
    // The half-band filter removes a tone at the Nyquist frequency.
    for (int p = 0; p < 200; ++p)
        putSample(buffer.data(), p, p % 2 ? 10000 : -10000);
    device.filter(buffer.data(), 200);
    // Less than 2 percent of the amplitude of 10000 may remain.
    QVERIFY(std::abs(sampleAt(buffer.data(), 199)) < 200);
}

// Times are in milliseconds and a packet is due every 20. The last column is the stored play time
// after the call, which moves in some cases where nothing is played.
void TestAudioDevices::playTiming_data()
{
    QTest::addColumn<quint64>("now");
    QTest::addColumn<quint64>("last");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<quint64>("lastAfter");
    QTest::newRow("on time") << quint64(60) << quint64(40) << true << quint64(60);
    // 35 ms have passed, so a packet is due, but the stored time advances by 20 to 60 and not to
    // 75. The next packet is then due at 80, and the delay does not add up.
    QTest::newRow("late catches up one quantum") << quint64(75) << quint64(40) << true << quint64(60);
    QTest::newRow("early") << quint64(55) << quint64(40) << false << quint64(40);
    // 55 ms is too far behind to catch up packet by packet, so this turn is skipped and counting
    // restarts from now.
    QTest::newRow("too late resyncs") << quint64(100) << quint64(45) << false << quint64(100);
    // The clock is behind the stored time, where an unsigned difference would wrap to a huge
    // delay; the stored time follows the clock back instead.
    QTest::newRow("clock behind") << quint64(30) << quint64(40) << false << quint64(30);
}

void TestAudioDevices::playTiming()
{
    QFETCH(quint64, now);
    QFETCH(quint64, last);
    MediaFixture fx;
    ProbeOutput device(QStringLiteral("timing"), &fx.registry);
    // The fixture's clock is not started, so the counter keeps exactly this value during the
    // check.
    fx.registry.getClockCounter().store(now);
    device.setLastPlayTime(last);
    QTEST(device.isPlayTime(), "plays");
    // Has to be read after isPlayTime(), which updates it.
    QTEST(device.getLastPlayTime(), "lastAfter");
}

// The table has 25 slots, and one input more than that is created. The codes checked are -201 for
// an input already present, -206 for a full table and -200 for removing an input that is not
// registered.
void TestAudioDevices::inputTable()
{
    MediaFixture fx;
    TestAudioOutputDevice output(QStringLiteral("out"), &fx.registry);
    std::vector<std::unique_ptr<TestAudioInputDevice>> inputs;
    for (int i = 0; i < 26; ++i)
        inputs.push_back(std::make_unique<TestAudioInputDevice>(QStringLiteral("in%1").arg(i), &fx.registry));
    for (int i = 0; i < 25; ++i)
        QCOMPARE(output.registerInputDevice(inputs[size_t(i)].get()), 0);
    QCOMPARE(output.registerInputDevice(inputs[0].get()), -201);
    QCOMPARE(output.registerInputDevice(inputs[25].get()), -206);
    QCOMPARE(output.unregisterInputDevice(inputs[25].get()), -200);
    // Unregistered but not yet removed: still present.
    QCOMPARE(output.unregisterInputDevice(inputs[3].get()), 0);
    QCOMPARE(output.registerInputDevice(inputs[3].get()), -201);
    QCOMPARE(output.registerInputDevice(inputs[25].get()), -206);
    // Called directly because the output's thread is not started; this is the step that frees the
    // slot, and until it runs the table still counts as full.
    output.performVidCDOps();
    QCOMPARE(output.registerInputDevice(inputs[25].get()), 0);
    // The new input takes over the freed slot 3, so the other entries keep their positions.
    QCOMPARE(output.inputTableSnapshot().at(3), inputs[25].get());
}

void TestAudioDevices::gathering()
{
    MediaFixture fx;
    ProbeOutput output(QStringLiteral("gather"), &fx.registry);
    QCOMPARE(output.bindCodec(pcm8k(), nullptr, 0), 0);
    FedInput a(QStringLiteral("a"), &fx.registry);
    FedInput b(QStringLiteral("b"), &fx.registry);
    FedInput quiet(QStringLiteral("quiet"), &fx.registry);
    // Ten packets each are more than the five passes below take at one packet per pass, so neither
    // input runs dry.
    a.feed(1000, 10);
    b.feed(3000, 10);
    output.registerInputDevice(&a);
    output.registerInputDevice(&b);
    // Registered but not yet connected: nothing is read.
    QCOMPARE(output.readData(), 0);
    output.performVidCDOps();
    // First pass of two new inputs: each one's first packet is dropped.
    QCOMPARE(output.readData(), 0);
    QCOMPARE(output.mixedAfterRead(), qint16(0));
    QCOMPARE(output.getChannelPeakLevel(0), 0.0);
    // readData() returns how many inputs delivered a packet: here two, mixed to (1000 + 3000) / 2
    // = 2000.
    QCOMPARE(output.readData(), 2);
    QCOMPARE(output.mixedAfterRead(), qint16(2000));
    // A paused input delivers but is not mixed.
    b.pause(true);
    QCOMPARE(output.readData(), 1);
    // The average is taken over the one remaining input; counting the paused one as silence would
    // give 500.
    QCOMPARE(output.mixedAfterRead(), qint16(1000));
    b.pause(false);
    // A new input with nothing to give drops the packet gathered before it.
    output.registerInputDevice(&quiet);
    output.performVidCDOps();
    QCOMPARE(output.readData(), 1);
    // The loss lasts a single pass: the empty input is no longer new, so both others count again.
    QCOMPARE(output.readData(), 2);
}

// A paramsMs of -1 means no parameters and usecs of 0 means no explicit length. The last column is
// the packet in internal format, for example 8000 * 0.030 * 2 = 480 bytes for 30 ms.
void TestAudioDevices::bindCodec_data()
{
    QTest::addColumn<int>("paramsMs");
    QTest::addColumn<uint>("usecs");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint64>("bound");
    QTest::addColumn<uint>("internalBytes");
    QTest::newRow("parameters' 30 ms") << 30 << 0u << 0 << quint64(30000) << 480u;
    QTest::newRow("codec default raised to 20 ms") << -1 << 0u << 0 << quint64(20000) << 320u;
    QTest::newRow("explicit 40 ms") << -1 << 40000u << 0 << quint64(40000) << 640u;
    // 25 ms is not a multiple of the codec's 10 ms. The bind fails, the device keeps its 20 ms,
    // and no internal buffer exists, hence 0 bytes.
    QTest::newRow("not allowed") << -1 << 25000u << -62 << quint64(20000) << 0u;
}

void TestAudioDevices::bindCodec()
{
    QFETCH(int, paramsMs);
    QFETCH(uint, usecs);
    MediaFixture fx;
    TestAudioInputDevice device(QStringLiteral("bind"), &fx.registry);
    MediaCodecInfo info(0, QStringLiteral("PCMU"), 8000, 2, 1, true);
    // Ties the codec to its table of packet lengths; 10 ms, the entry set here, is also the
    // default that one row expects to be raised to 20 ms.
    info.anyPacketTime = false;
    info.allowedUsecsPerPkt[0] = 10000;
    QSharedPointer<MediaCodec> codec(new PCMU_Codec(info, nullptr));
    CodecParams params;
    params.packetTimeMs = paramsMs;
    // A missing codec is refused with -21, and the device can still be bound afterwards.
    QCOMPARE(device.bindCodec(nullptr, nullptr, 0), -21);
    QTEST(device.bindCodec(codec, paramsMs >= 0 ? &params : nullptr, usecs), "result");
    QTEST(device.getDeviceInfo()->m_deviceUsecsPerPkt, "bound");
    const MediaBuffers *b = device.getMediaBuffers();
    // After a refused bind there is no buffer, and 0 is compared in place of its size.
    QTEST(b->m_fixedMwAdaptedMediaBuffer ? b->m_mwAdaptedMediaBufferSize : 0u, "internalBytes");
    QCOMPARE(device.isCodecBound(), b->m_fixedMwAdaptedMediaBuffer != nullptr);
}

void TestAudioDevices::streamCountingAndCaching()
{
    MediaFixture fx;
    fx.startClock(1);
    TestAudioOutputDevice device(QStringLiteral("stream"), &fx.registry);
    // Stopping a stream that was never started is an error, yet it still leaves the device marked
    // as closing.
    QCOMPARE(device.stopStream(), -121);
    QVERIFY(device.isClosing());
    QVERIFY(device.getInternalStatus().contains(QLatin1String("Closing: true\n")));

    QCOMPARE(device.dumpCachedMediaDataOnFile(fx.dir.filePath(QStringLiteral("x.wav"))), -210);
    // Applied at once while the thread does not run, refused while it does.
    QCOMPARE(device.enableDeviceMediaCaching(250), 0);
    QVERIFY(device.isMediaDumpingEnabled());
    device.start();
    // start() returns before the thread has reached its loop, and the refusal checked next applies
    // only to a running device.
    QTRY_VERIFY(device.isInMainLoop());
    QCOMPARE(device.enableDeviceMediaCaching(0), -4);
    QVERIFY(device.isMediaDumpingEnabled());
    QCOMPARE(device.startStream(), 0);
    QCOMPARE(device.startStream(), 0);
    // Streams are counted: two starts need two stops. While one is open, the request to stop the
    // thread is turned down.
    QVERIFY(!device.stopThreadWithNoConnectedDevices());
    QCOMPARE(device.stopStream(), 0);
    QVERIFY(device.hasStreamOpen());
    QVERIFY(device.getInternalStatus().contains(QLatin1String("StreamStartCounter: 1\n")));
    QCOMPARE(device.stopStream(), 0);
    QVERIFY(!device.hasStreamOpen());
    // The last stopStream() lets the thread finish by itself; waiting for that is what makes the
    // caching change acceptable again.
    QVERIFY(device.wait(5000));
    QCOMPARE(device.enableDeviceMediaCaching(0), 0);
    QVERIFY(!device.isMediaDumpingEnabled());
}

void TestAudioDevices::filterStages()
{
    MediaFixture fx;
    FilterFactory factory(&fx.registry);
    // Filter names are case-sensitive, and an unknown one yields null.
    QCOMPARE(factory.createFilterDevice(QStringLiteral("dummy_filter")), nullptr);
    std::unique_ptr<FilterDevice> stage(factory.createFilterDevice(QStringLiteral("DUMMY_FILTER")));
    QVERIFY(stage);
    // The two sides get owners of their own, so the test frees them separately from the stage.
    std::unique_ptr<FilterInputDevice> in(stage->getInputSide());
    std::unique_ptr<FilterOutputDevice> out(stage->getOutputSide());
    // The ids are consecutive: the stage first, then its output side, then its input side.
    QCOMPARE(stage->getFodId(), stage->getId() + 1);
    QCOMPARE(stage->getFidId(), stage->getId() + 2);
    QCOMPARE(in->getName(), QStringLiteral("FilterInput of DUMMY_FILTER"));
    QCOMPARE(out->getName(), QStringLiteral("FilterInput of DUMMY_FILTER"));
    QCOMPARE(stage->getDescription(), QStringLiteral("This is a dummy filter that does nothing"));

    QByteArray input(320, 'a');
    QByteArray output(320, 'z');
    // The arguments are input size, input, output capacity, output. Only 160 bytes are copied, so
    // the rest of the output keeps its 'z'.
    QCOMPARE(stage->filter(160, input.data(), 320, output.data()), 0);
    QCOMPARE(output, QByteArray(160, 'a') + QByteArray(160, 'z'));
    output.fill('z');
    // 320 bytes do not fit into 160; the call returns -3 and writes nothing, not even the part
    // that would fit.
    QCOMPARE(stage->filter(320, input.data(), 160, output.data()), -3);
    QCOMPARE(output, QByteArray(320, 'z'));

    // Media handed to a stopped output side is dropped.
    out->appendMediaToRing(input.data(), 320, 20000);
    QCOMPARE(out->getInputRing(), nullptr);
}

void TestAudioDevices::factory()
{
    MediaFixture fx;
    // Declared before the factory, which keeps a pointer to it, so that it is destroyed later.
    FakeHardware hardware;
    auto factory = std::make_unique<VirtualDeviceFactory>(&fx.registry, &hardware);
    QCOMPARE(factory->getParentThread()->objectName(), QStringLiteral("VDParent_Thread"));
    QVERIFY(factory->getGcPointer());
    // The test owns the devices the factory hands out, and as later locals they are destroyed
    // before the factory and its parent thread.
    std::unique_ptr<AudioReaderThread> mic(factory->getDefaultAudioInput());
    std::unique_ptr<AudioWriterThread> speaker(factory->getDefaultAudioOutput());
    QCOMPARE(mic->getName(), QStringLiteral("Default Audio Input"));
    QCOMPARE(mic->getPortAudioDeviceIndex(), 4);
    QCOMPARE(speaker->getPortAudioDeviceIndex(), 7);
    // The device is created by a call from the test's thread but belongs to the factory's parent
    // thread, which decides where its queued slots would run.
    QCOMPARE(mic->thread(), factory->getParentThread());
    std::unique_ptr<FileReaderThread> missing(factory->createFRT(fx.dir.filePath(QStringLiteral("none.wav"))));
    // A missing file does not make creation fail: a reader is still returned, and the failure
    // shows in its error type.
    QCOMPARE(missing->getErrorType(), -220);
    QCOMPARE(missing->thread(), factory->getParentThread());
    std::unique_ptr<GenericAudioReaderThread> fed(
        factory->createGART(QStringLiteral("fed"), AudioMediaInfo(16000, 2, 1)));
    std::unique_ptr<GenericAudioWriterThread> drained(factory->createGAWT(QStringLiteral("drained"), AudioMediaInfo()));
    QCOMPARE(fed->getName(), QStringLiteral("fed"));
    QCOMPARE(fed->thread(), factory->getParentThread());
    QCOMPARE(drained->thread(), factory->getParentThread());
}

void TestAudioDevices::startStopCycles()
{
    // Each cycle builds and frees the rings, element templates and packet buffers of a filter's
    // output side, and the mixing buffers of its input side, while the input side reads it.
    MediaFixture fx;
    fx.startClock(1);
    FilterFactory factory(&fx.registry);
    std::unique_ptr<FilterDevice> stage(factory.createFilterDevice(QStringLiteral("DUMMY_FILTER")));
    std::unique_ptr<FilterInputDevice> in(stage->getInputSide());
    std::unique_ptr<FilterOutputDevice> out(stage->getOutputSide());
    QCOMPARE(in->registerInputDevice(out.get()), 0);
    // The registration above still has to be applied. The test marks it as pending and does not
    // call performVidCDOps() itself, as the input side's own thread is about to run.
    in->setCDOpPending(true);
    in->setDebugLevel(10);
    out->setDebugLevel(10);
    // Starts the output side first, as the input side reads from it, then polls every 200
    // microseconds so that a thousand cycles stay short. After 5 seconds it gives up and returns
    // false.
    const auto startBoth = [&] {
        out->start();
        in->start();
        QElapsedTimer started;
        started.start();
        while (!(out->isInMainLoop() && in->isInMainLoop()) && started.elapsed() < 5000)
            QThread::usleep(200);
        return out->isInMainLoop() && in->isInMainLoop();
    };
    int cycles = 0;
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(startBoth());
        QCOMPARE(out->startStream(), 0);
        QCOMPARE(in->startStream(), 0);
        QVERIFY(!in->stopThreadWithNoConnectedDevices());
        // The reading side is stopped before the side it reads from.
        QCOMPARE(in->stopStream(), 0);
        QCOMPARE(out->stopStream(), 0);
        // Both threads must have ended before the next cycle, because start() on a QThread that is
        // still running does nothing.
        QVERIFY(in->wait(5000));
        QVERIFY(out->wait(5000));
        QVERIFY(!in->hasStreamOpen() && !out->hasStreamOpen());
        ++cycles;
    }
    QCOMPARE(cycles, 1000);
    // The ring lives only as long as the output side's thread runs, so none is left after the last
    // cycle.
    QCOMPARE(out->getInputRing(), nullptr);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAudioDevices)
#include "tst_audiodevices.moc"
