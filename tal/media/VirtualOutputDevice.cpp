/*
 * Plays on a schedule: when a packet is due, the device's thread collects media from the connected
 * inputs, mixes it or puts silence in its place, encodes it and writes it. Inputs come and go in
 * two steps, since registering and unregistering just change the table, while performVidCDOps
 * makes a connection active or deletes an entry between two reads. The table mutex guards the
 * slots, but readData works on a copy without holding it, and so entries may be deleted only on
 * the device's thread. Timings and the write rate are gathered along the way for the statistics.
 */
#include "VirtualOutputDevice.h"

#include "AudioMediaInfo.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "RawMediaRingBuffer.h"
#include "TALMediaDumper.h"
#include "TalResultCodes.h"
#include "VirtualDeviceGlobalConfig.h"
#include "VirtualInputDevice.h"

#include "MediaCodec.h"
#include "TalAudioCodec.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>

namespace T = MediaCoreTexts;

// The entry owns its format, a clone made in readData, but not the input device it points to.
InDeviceEntry::~InDeviceEntry()
{
    delete format;
}

void VirtualOutputDevice::Timing::add(qint64 value)
{
    last = value;
    // A min of 0 stands for no value yet, so the first value after a reset always replaces it.
    if (min == 0 || value < min)
        min = value;
    if (value > max)
        max = value;
    ++count;
    average += (double(value) - average) / double(count);
}

// Leaves `last` alone, because postTBodyStatsOperations reports it after each body, also right
// after a window was cleared.
void VirtualOutputDevice::Timing::resetWindow()
{
    min = 0;
    max = 0;
    average = 0;
}

// The table has a fixed number of slots, and null marks a free one. Slots keep their position for
// as long as an input is connected.
VirtualOutputDevice::VirtualOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualDevice(name, registry)
    , vectInDevices(maxInputDevices, nullptr)
{
    registry->registerVOD(this);
}

VirtualOutputDevice::~VirtualOutputDevice()
{
    // Comes before the entries are deleted, because the registry walks the tables of registered
    // outputs when it reports connections.
    getRegistry()->unregisterVOD(this);
    qDeleteAll(vectInDevices);
}

// Returns 0 on success, TalAlreadyConnected for a duplicate and TalDeviceFull when no slot is
// free.
int VirtualOutputDevice::registerInputDevice(VirtualInputDevice *input)
{
    QMutexLocker lock(&m_tableMutex);
    // The whole table is searched before a slot is chosen, as a free slot may lie in front of the
    // existing entry: with the input in slot 2 and slot 0 free, it would otherwise be entered
    // twice. An entry waiting for removal still counts as present.
    for (const InDeviceEntry *entry : qAsConst(vectInDevices)) {
        if (entry && entry->inputDevice == input) {
            MediaLog::printf(getLogger(),
                             TRWL::PRIO_WARNING,
                             T::alreadyPresent,
                             static_cast<void *>(input),
                             static_cast<void *>(this));
            return TalAlreadyConnected;
        }
    }
    for (int i = 0; i < maxInputDevices; ++i) {
        if (!vectInDevices.at(i)) {
            auto *entry = new InDeviceEntry;
            entry->inputDevice = input;
            vectInDevices[i] = entry;
            MediaLog::printf(getLogger(),
                             TRWL::PRIO_INFO,
                             T::added,
                             static_cast<void *>(input),
                             static_cast<void *>(this),
                             i);
            // The hook runs with the table mutex held and the entry already in its slot.
            inputDeviceRegistered(entry);
            return 0;
        }
    }
    MediaLog::printf(getLogger(),
                     TRWL::PRIO_WARNING,
                     T::noSpace,
                     static_cast<void *>(input),
                     static_cast<void *>(this));
    return TalDeviceFull;
}

// Just marks the entry. readData may be using it at this moment without the lock, so
// performVidCDOps deletes it later on the device's thread. Until then the input may still be read
// and has to stay alive.
int VirtualOutputDevice::unregisterInputDevice(VirtualInputDevice *input)
{
    QMutexLocker lock(&m_tableMutex);
    for (int i = 0; i < maxInputDevices; ++i) {
        InDeviceEntry *entry = vectInDevices.at(i);
        if (entry && entry->inputDevice == input) {
            entry->state = InDeviceEntry::RemovePending;
            MediaLog::printf(getLogger(),
                             TRWL::PRIO_INFO,
                             T::unregistering,
                             static_cast<void *>(input),
                             static_cast<void *>(this),
                             i);
            inputDeviceUnregistered(entry);
            return 0;
        }
    }
    MediaLog::printf(getLogger(),
                     TRWL::PRIO_WARNING,
                     T::notFound,
                     static_cast<void *>(input),
                     static_cast<void *>(this));
    return TalNoSuchDevice;
}

// Must run on the device's thread and not during readData, whose copy of the table holds the entry
// pointers that are deleted here.
void VirtualOutputDevice::performVidCDOps()
{
    QMutexLocker lock(&m_tableMutex);
    for (auto &slot : vectInDevices) {
        if (!slot)
            continue;
        if (slot->state == InDeviceEntry::ConnectPending) {
            slot->state = InDeviceEntry::Connected;
            MediaLog::printf(getLogger(), TRWL::PRIO_INFO, T::connecting, static_cast<void *>(slot->inputDevice));
        } else if (slot->state == InDeviceEntry::RemovePending) {
            MediaLog::printf(getLogger(), TRWL::PRIO_INFO, T::removing, static_cast<void *>(slot->inputDevice));
            delete slot;
            slot = nullptr;
        }
    }
}

// Index i of the result is slot i of the table, with null for a free slot. Entries that still wait
// to be connected or removed are included.
QVector<VirtualInputDevice *> VirtualOutputDevice::inputTableSnapshot() const
{
    QVector<VirtualInputDevice *> inputs(maxInputDevices, nullptr);
    QMutexLocker lock(&m_tableMutex);
    for (int i = 0; i < maxInputDevices; ++i) {
        if (vectInDevices.at(i))
            inputs[i] = vectInDevices.at(i)->inputDevice;
    }
    return inputs;
}

// Gives null for a position out of range as well as for a free slot. The pointer is good only
// until performVidCDOps deletes the entry.
InDeviceEntry *VirtualOutputDevice::entryAt(int position) const
{
    QMutexLocker lock(&m_tableMutex);
    return position >= 0 && position < maxInputDevices ? vectInDevices.at(position) : nullptr;
}

void VirtualOutputDevice::resetRunningStats()
{
    m_writeTiming = Timing();
    m_bodyInterval = Timing();
    m_readInterval = Timing();
    // With the clocks invalid, the first body and the first read of a run add no interval;
    // otherwise the pause between two runs would be counted as one.
    m_bodyClock.invalidate();
    m_readClock.invalidate();
    // Makes updateRunningStats start its clock at the first write, so the rate leaves out the time
    // spent waiting before it.
    m_firstWriteDone = false;
    m_totalSamples = 0;
    m_writeRate = 0;
}

void VirtualOutputDevice::run()
{
    resetRunningStats();
    m_lastSentFrameId = 0;
    m_deliveredInLastRead = false;
    ullLastPlayTime = playGridMsecs();
    VirtualDevice::run();
    // The body uses these buffers, so they can go only after the base class's run has returned.
    m_mediaBuffers.deleteAllBuffers();
}

// Size of the encoder's input: 480 samples of 2 bytes in 2 channels need 1920 bytes. The codec
// must not be null.
quint32 VirtualOutputDevice::getCodecAdaptedMediaBufferSizeInBytes(unsigned short samples,
                                                                   QSharedPointer<MediaCodec> codec)
{
    const auto *audio = dynamic_cast<const TalAudioCodec *>(codec.data());
    const quint32 width = audio ? quint32(audio->encoderInputBytesPerSample) : codec->info.bytesPerSample;
    return quint32(samples) * width * codec->info.channels;
}

// Sets the schedule again at the real start, so that the time since run began is not taken for a
// delay by isPlayTime.
int VirtualOutputDevice::vdRealStartStream()
{
    ullLastPlayTime = playGridMsecs();
    return 0;
}

// Measures from the start of one body to the start of the next, so the interval includes the
// body's own work and the wait after it.
void VirtualOutputDevice::threadBody()
{
    if (m_bodyClock.isValid())
        m_bodyInterval.add(m_bodyClock.nsecsElapsed());
    m_bodyClock.start();
    waitDataReady();
}

// One play cycle. The order is fixed by the buffers: postRead fills the mixed buffer,
// adaptMWareToMediaFormat passes it to the encoder, encode sets the encoded buffer and its size,
// and write uses both before resetMediaBuffers puts the pointers back.
void VirtualOutputDevice::waitDataReady()
{
    if (!m_DeviceIsRunning.load())
        return;
    // Brought up to date before isPlayTime, which measures with m_playQuantum, as does
    // nextWakeMsecs.
    if (m_playQuantum != m_deviceInfo->m_deviceUsecsPerPkt) {
        MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(T::timingChanged));
        m_playQuantum = unsigned(m_deviceInfo->m_deviceUsecsPerPkt);
    }
    if (!isPlayTime())
        return;
    if (m_readClock.isValid())
        m_readInterval.add(m_readClock.nsecsElapsed());
    m_readClock.start();
    const int n = waitForDataRead();
    // Media that arrives while the device is paused is read but played as silence. With no media
    // the cycle goes on with silence, so the sink still gets its packet. A negative result, from
    // an error or a stop, leaves m_deliveredInLastRead as it was.
    if (n > 0) {
        m_silence = isPaused();
        m_deliveredInLastRead = true;
    } else {
        if (n == 0)
            m_deliveredInLastRead = false;
        m_silence = true;
    }
    postRead();
    adaptMWareToMediaFormat();
    encode();
    postEncode();
    if (m_encodedBytes != 0) {
        QElapsedTimer writeClock;
        writeClock.start();
        // Checked again because the stream may have been stopped during the read or the encoding.
        if (m_DeviceIsRunning.load())
            write();
        m_writeTiming.add(writeClock.nsecsElapsed());
        updateRunningStats();
        postWrite();
        resetMediaBuffers();
    } else {
        qDebug() << T::encoderZero;
        resetMediaBuffers();
    }
}

// Rounds the clock down to a multiple of 10 ms, so 1237 becomes 1230. Devices with the same packet
// time that start within the same 10 ms are then due at the same moments.
quint64 VirtualOutputDevice::playGridMsecs() const
{
    constexpr quint64 gridMs = 10;
    const quint64 now = getRegistry()->getClockMsecs();
    return now - now % gridMs;
}

// With the last play at 1230 and a quantum of 20 ms the next one is due at 1250: asked at 1240 it
// returns 1250, asked at 1255 it returns 1256. A quantum below 1 ms gives no schedule, so the base
// class decides.
quint64 VirtualOutputDevice::nextWakeMsecs(quint64 now) const
{
    const quint64 quantumMs = m_playQuantum / 1000;
    if (!isThreadBodyRunning() || quantumMs == 0)
        return VirtualDevice::nextWakeMsecs(now);
    const quint64 due = ullLastPlayTime + quantumMs;
    // Behind its schedule it catches up one play per tick, as isPlayTime allows.
    return due > now ? due : now + 1;
}

// Says whether a packet is due and, if so, moves the schedule on by one packet. A true result
// therefore has to be followed by a play.
bool VirtualOutputDevice::isPlayTime()
{
    const quint64 now = getRegistry()->getClockMsecs();
    // Keeps the unsigned subtraction below from wrapping to a huge delay when the clock is behind
    // the schedule.
    if (now < ullLastPlayTime) {
        MediaLog::printf(getLogger(),
                         TRWL::PRIO_WARNING,
                         T::clockBehind,
                         static_cast<void *>(this),
                         (unsigned long long)ullLastPlayTime,
                         (unsigned long long)now);
        ullLastPlayTime = now;
        return false;
    }
    const quint64 delta = now - ullLastPlayTime;
    // Too far behind to catch up: the missed packets are given up and the schedule starts again
    // from now.
    if (delta > m_maxDelayMs) {
        MediaLog::printf(getLogger(),
                         TRWL::PRIO_WARNING,
                         T::tooMuchDelay,
                         static_cast<void *>(this),
                         (unsigned long long)delta,
                         m_maxDelayMs);
        ullLastPlayTime = now;
        return false;
    }
    if (delta < m_playQuantum / 1000)
        return false;
    // Steps by the quantum instead of jumping to now, so that lateness does not add up. With the
    // last play at 1000, a quantum of 20 ms and now at 1027, the schedule moves to 1020 and the
    // next packet is due at 1040, not 1047.
    ullLastPlayTime += m_playQuantum / 1000;
    return true;
}

// Returns the number of inputs that delivered, 0 if none did, or -1 on a stop or an error. With
// m_waitForData set it tries again about every millisecond instead of returning 0. Table changes
// are applied between reads, when no copy of the table is in use.
int VirtualOutputDevice::waitForDataRead()
{
    for (;;) {
        if (isCDOpPending()) {
            performVidCDOps();
            setCDOpPending(false);
        }
        if (isStopStreamRequested())
            return -1;
        const int n = readData();
        if (n != 0 || !m_waitForData)
            return n;
        QThread::msleep(1);
    }
}

// Fills the temporary buffers without gaps: an input that delivers nothing leaves its buffer to
// the next one. With slots 0, 2 and 5 connected and slot 2 silent, buffers 0 and 1 hold the media
// of slots 0 and 5, and the result is 2. In binary mode no media is copied here.
int VirtualOutputDevice::readData()
{
    m_currentlyActiveDevice = 0;
    // Flags past this cycle's last delivering input must not survive from an earlier cycle.
    memset(m_delivered, 0, sizeof m_delivered);
    struct Snapshot {
        InDeviceEntry *entry;
        int state;
    };
    Snapshot table[maxInputDevices];
    {
        // Entries and states are copied so that the table mutex is free again before giveData
        // waits for an input's ring mutex.
        QMutexLocker lock(&m_tableMutex);
        for (int i = 0; i < maxInputDevices; ++i)
            table[i] = {vectInDevices.at(i), vectInDevices.at(i) ? vectInDevices.at(i)->state : 0};
    }
    if (!m_deviceInfo->codec) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(T::nullCodec));
        return -1;
    }
    const auto *own = dynamic_cast<const AudioMediaInfo *>(getMediaInfo());
    if (!own || own->mediaKind() != MediaInfo::AudioKind) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(T::unhandledType));
        return -1;
    }
    // giveData may overwrite the format it is given, so it gets a copy. The device's own format
    // changes only in updateDevSettings.
    AudioMediaInfo local(*own);
    MediaBuffers &b = m_mediaBuffers;
    const quint64 usecs = m_deviceInfo->m_deviceUsecsPerPkt;
    bool zeroed[maxInputDevices] = {};
    for (int i = 0; i < maxInputDevices && m_currentlyActiveDevice < maxInputDevices; ++i) {
        const int k = m_currentlyActiveDevice;
        // Clears each buffer once per call, even when several inputs in turn try to fill it.
        if (!m_binaryMode && !zeroed[k] && b.pcTmpBuf[k]) {
            memset(b.pcTmpBuf[k], 0, b.m_tmpBufSize);
            zeroed[k] = true;
        }
        InDeviceEntry *entry = table[i].entry;
        if (!entry || table[i].state != InDeviceEntry::Connected)
            continue;
        VirtualInputDevice *input = entry->inputDevice;
        if (!m_binaryMode) {
            // giveData stands before the pause check, so a paused input is still read and its
            // media then dropped.
            if (b.pcTmpBuf[k] && input->giveData(b.pcTmpBuf[k], &entry->readPosition, usecs, &local, getName())
                && !input->isPaused()) {
                m_delivered[k] = true;
                ++m_currentlyActiveDevice;
            } else {
                m_delivered[k] = false;
            }
        }
        // Every input whose format is new or changed rebinds the device to it.
        if (!entry->format || local.notEquals(entry->format)) {
            qDebug() << T::settingsChangedDebug;
            if (entry->format) {
                MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(T::settingsChanged));
                // The entry already owns a format object, which is overwritten in place; on the
                // first pass it gets a clone of its own, since `local` ends with this call.
                entry->format->assign(&local);
            } else {
                MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(T::settingsFirstRun));
                entry->format = local.clone();
            }
            if (!updateDevSettings(&local)) {
                MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(T::settingsFailed));
                return -1;
            }
            // The counter serves as an index into the buffers and flags, so it must not fall below
            // 0.
            if (m_currentlyActiveDevice == 0) {
                MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(T::activeWasZero));
            } else {
                --m_currentlyActiveDevice;
                m_delivered[m_currentlyActiveDevice] = false;
            }
        }
    }
    return m_currentlyActiveDevice;
}

// Does nothing when the format is already the device's own. Otherwise the new format is stored
// first, then the codec is bound again and the temporary buffers are allocated anew. Returns false
// only for a null format.
bool VirtualOutputDevice::updateDevSettings(MediaInfo *format)
{
    if (!format)
        return false;
    MediaInfo *own = getMediaInfo();
    if (own && own->equals(format))
        return true;
    if (own)
        own->assign(format);
    bindCodec(m_deviceInfo->codec, nullptr, 0);
    m_codecSettingsChanged = true;
    allocateTmpBuffers();
    return true;
}

void VirtualOutputDevice::postRead()
{
    MediaBuffers &b = m_mediaBuffers;
    if (m_binaryMode) {
        // Encoded frames cannot be mixed, so more than one active input is reported as an error.
        if (m_currentlyActiveDevice > 1)
            MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(T::binaryMix));
        return;
    }
    if (m_silence) {
        if (b.m_mwAdaptedMediaBuffer)
            memset(b.m_mwAdaptedMediaBuffer, 0, b.m_mwAdaptedMediaBufferSize);
    } else {
        mixData(m_currentlyActiveDevice);
    }
    // Placed after the mixing, so the dump holds what goes on to the encoder, silence included.
    if (isMediaDumpingEnabled() && getMediaDumper() && b.m_mwAdaptedMediaBuffer)
        getMediaDumper()->append(b.m_mwAdaptedMediaBuffer, m_deviceInfo->m_deviceUsecsPerPkt);
}

void VirtualOutputDevice::encode()
{
    if (m_binaryMode)
        return;
    MediaBuffers &b = m_mediaBuffers;
    const QSharedPointer<MediaCodec> &codec = m_deviceInfo->codec;
    if (!isCodecBound() || !codec) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(T::notBound));
        qDebug() << T::notBound;
        // A size of 0 makes waitDataReady leave out the write.
        m_encodedBytes = 0;
        return;
    }
    if (codec->info.isDummy) {
        // A dummy codec passes the samples on by pointer, without a copy, and the size is that of
        // the whole encoded buffer.
        b.m_encodedMediaBuffer = b.m_codecAdaptedMediaBuffer;
        m_encodedBytes = int(b.m_encodedMediaBufferSize);
    } else {
        m_encodedBytes = int(codec->encode(reinterpret_cast<short *>(b.m_codecAdaptedMediaBuffer),
                                           b.m_encodedMediaBuffer,
                                           getCodecParams()));
    }
    m_deviceInfo->encodedBytes = m_encodedBytes;
}

// By default no conversion is needed and the encoder reads the mixed buffer itself. The flag stays
// false so that resetMediaBuffers does not delete it; an override that allocates a buffer with
// new[] has to set the flag.
void VirtualOutputDevice::adaptMWareToMediaFormat()
{
    m_mediaBuffers.m_codecAdaptedMediaBuffer = m_mediaBuffers.m_mwAdaptedMediaBuffer;
    m_adaptationOwnsBuffer = false;
}

void VirtualOutputDevice::resetMediaBuffers()
{
    MediaBuffers &b = m_mediaBuffers;
    // Looks at the current pointer, so it must come before the pointers go back to the fixed
    // buffers.
    if (m_adaptationOwnsBuffer && b.m_codecAdaptedMediaBuffer != b.m_fixedCodecAdaptedMediaBuffer)
        delete[] b.m_codecAdaptedMediaBuffer;
    m_adaptationOwnsBuffer = false;
    b.m_mwAdaptedMediaBuffer = b.m_fixedMwAdaptedMediaBuffer;
    b.m_codecAdaptedMediaBuffer = b.m_fixedCodecAdaptedMediaBuffer;
    b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer;
}

void VirtualOutputDevice::updateRunningStats()
{
    m_deviceInfo->totalBytesWritten.fetch_add(quint64(qMax(m_encodedBytes, 0)), std::memory_order_relaxed);
    if (!m_firstWriteDone) {
        m_firstWriteDone = true;
        m_startClock.start();
        m_reportMs = 0;
    }
    const QSharedPointer<MediaCodec> &codec = m_deviceInfo->codec;
    // Samples per packet, multiplied before dividing so that no fraction is lost early: 8000 Hz
    // and 20000 microseconds give 160.
    if (codec)
        m_totalSamples += quint64(codec->info.sampleRate) * m_deviceInfo->m_deviceUsecsPerPkt / 1000000u;
    const qint64 elapsed = m_startClock.elapsed();
    // Skipped while no full millisecond has passed, which would divide by zero. The first packet
    // counts at time 0, so the rate starts high and settles: 320 samples after 20 ms give 16000,
    // 8160 after 1000 ms give 8160.
    if (elapsed >= 1)
        m_writeRate = quint32(m_totalSamples * 1000u / quint64(elapsed));
    if (elapsed - m_reportMs <= 1000)
        return;
    m_reportMs = elapsed;
    Logger *stats = getStatsLogger();
    MediaLog::printf(stats, TRWL::PRIO_TRACE, T::writeRate, int(m_writeRate));
    // The level is checked first so that the table is locked and the texts are built only when
    // they will be logged.
    if (MediaLog::wants(stats, TRWL::PRIO_TRACE)) {
        MediaLog::text(stats, TRWL::PRIO_TRACE, QLatin1String(T::connectedDevices));
        int connected = 0;
        QMutexLocker lock(&m_tableMutex);
        for (int i = 0; i < maxInputDevices; ++i) {
            const InDeviceEntry *entry = vectInDevices.at(i);
            if (!entry || entry->state != InDeviceEntry::Connected)
                continue;
            ++connected;
            const RawMediaRingBuffer *ring = entry->inputDevice->getInputRing();
            MediaLog::text(stats,
                           TRWL::PRIO_DETAIL,
                           QStringLiteral("Device %1(%2)").arg(i).arg(entry->inputDevice->getName())
                               + QLatin1String(T::ringMinBuffer)
                               + QString::number(ring ? ring->getMinBufferUsecs() : 0));
        }
        MediaLog::printf(stats, TRWL::PRIO_TRACE, T::totalConnected, connected);
    }
    // Each report thus starts new min and max values for the time up to the next one.
    m_writeTiming.resetWindow();
    m_bodyInterval.resetWindow();
    m_readInterval.resetWindow();
}

void VirtualOutputDevice::postTBodyStatsOperations()
{
    // After every body, in milliseconds but for the rate in samples per second.
    const double samples[DeviceProfilingStats::metricCount] = {double(m_writeTiming.last) / 1e6,
                                                               double(m_readInterval.last) / 1e6,
                                                               double(m_writeRate),
                                                               double(m_bodyInterval.last) / 1e6};
    // The values carry no names, so their position in the array tells the metrics apart and must
    // not change. Timings are kept in nanoseconds: 2500000 becomes 2.5 ms.
    updateProfilingStats(samples);
}
