/*
 * Runs one packet per cycle through read, decode, adaptation and the ring append on the device's
 * thread, while output devices fetch the media from their own threads through giveData,
 * giveBinFrame or the element calls. A stage stops the cycle by setting endOfCycle, which
 * initializeAll clears at the start of each one. The stages hand media on through the pointers in
 * m_mediaBuffers, which may alias one another, so resetMediaBuffers has to end both a full and a
 * broken-off cycle. The readers' calls hold m_ringMutex while they use the ring.
 */
#include "VirtualInputDevice.h"

#include "MediaCoreTexts.h"
#include "MediaInfo.h"
#include "MediaLog.h"
#include "RawMediaRingBuffer.h"
#include "VirtualDeviceGlobalConfig.h"

#include "MediaCodec.h"
#include "TalAudioCodec.h"

#include <QtCore/QThread>

// From here on the registry can hand this pointer out, although the constructors of derived
// classes have not run yet.
VirtualInputDevice::VirtualInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualDevice(name, registry)
{
    registry->registerVID(this);
}

VirtualInputDevice::~VirtualInputDevice()
{
    getRegistry()->unregisterVID(this);
}

// Clears what an earlier run left before the base class takes over, so that neither an old key
// frame request nor old media reaches the new run. The ring may not exist yet, and its mutex is
// needed because readers can call at the same time.
void VirtualInputDevice::run()
{
    m_waitCounter = 0;
    m_keyFrameNeeded.store(false);
    m_waitingForKeyFrame = false;
    {
        QMutexLocker lock(&m_ringMutex);
        if (m_inputRing) {
            m_inputRing->reset();
            m_inputRing->setBufferEmpty();
        }
    }
    VirtualDevice::run();
}

// Size of the decoded samples: 160 samples of 2 bytes in 1 channel need 320 bytes, in 2 channels
// 640. An audio codec gives its own decoded width, others the general one. The codec must not be
// null.
quint32 VirtualInputDevice::getCodecAdaptedMediaBufferSizeInBytes(unsigned short samples,
                                                                  QSharedPointer<MediaCodec> codec)
{
    const auto *audio = dynamic_cast<const TalAudioCodec *>(codec.data());
    const quint32 width = audio ? quint32(audio->decodedBytesPerSample) : codec->info.bytesPerSample;
    return quint32(samples) * width * codec->info.channels;
}

void VirtualInputDevice::initializeAll()
{
    m_deviceInfo->endOfCycle = false;
}

void VirtualInputDevice::threadBody()
{
    DeviceInfo &info = *m_deviceInfo;
    initializeAll();
    exportSchedulingStats();
    m_bodyHadWork = false;
    read();
    if (!info.endOfCycle) {
        // A negative bytesRead counts as 0; cast straight to unsigned it would add a huge number
        // to the total.
        info.totalBytesRead.fetch_add(quint64(qMax<qint64>(info.bytesRead, 0)), std::memory_order_relaxed);
        decode();
    }
    if (!info.endOfCycle)
        adjustMediaBeforeAdaptation();
    // Both adaptation steps share one check, so adjustMediaAfterAdaptation runs even if
    // adaptMediaFormatToMWare has just ended the cycle. The check below then keeps the result out
    // of the ring.
    if (!info.endOfCycle) {
        adaptMediaFormatToMWare();
        adjustMediaAfterAdaptation();
    }
    // m_bodyHadWork is still false here, which makes nextWakeMsecs wait for the next packet time.
    if (info.endOfCycle) {
        stuffToBeDoneAtThreadBodyReturn();
        return;
    }
    appendMediaToRing();
    postAppendOperations();
    if (m_inputRing)
        m_inputRing->manageRing(true);
    // Has to come after the append, since it may free the buffer the ring copies from and it sets
    // m_usecsToAppend to 0.
    resetMediaBuffers();
    m_bodyHadWork = true;
}

quint64 VirtualInputDevice::nextWakeMsecs(quint64 now) const
{
    if (!isThreadBodyRunning())
        return VirtualDevice::nextWakeMsecs(now);
    if (m_bodyHadWork)
        return now;
    // On the clock's grid of packet times, so that the devices of all calls wake together.
    const quint64 packetMs = qMax<quint64>(m_deviceInfo->m_deviceUsecsPerPkt / 1000, 1);
    // Gives the next multiple strictly after now: with 20 ms packets, 1005 gives 1020 and 1020
    // gives 1040.
    return (now / packetMs + 1) * packetMs;
}

// Leaves the result in m_codecAdaptedMediaBuffer and its size in m_decodedBytes. Without a codec
// or without encoded bytes the size is 0, and a codec's negative return value is turned into 0
// too.
void VirtualInputDevice::decode()
{
    MediaBuffers &b = m_mediaBuffers;
    const QSharedPointer<MediaCodec> &codec = m_deviceInfo->codec;
    if (!codec) {
        m_decodedBytes = 0;
        return;
    }
    if (codec->info.isDummy) {
        // A dummy codec needs no copy: the pointer is set to the encoded data. resetMediaBuffers
        // checks for this alias before it deletes.
        b.m_codecAdaptedMediaBuffer = b.m_encodedMediaBuffer;
        m_decodedBytes = m_deviceInfo->bytesRead;
        return;
    }
    m_decodedBytes = 0;
    if (m_deviceInfo->encodedBytes >= 1 && b.m_fixedCodecAdaptedMediaBuffer) {
        const long decoded = codec->decode(reinterpret_cast<short *>(b.m_fixedCodecAdaptedMediaBuffer),
                                           b.m_encodedMediaBuffer,
                                           int(m_deviceInfo->encodedBytes),
                                           getCodecParams());
        m_decodedBytes = qMax<long>(decoded, 0);
        b.m_codecAdaptedMediaBuffer = b.m_fixedCodecAdaptedMediaBuffer;
    }
}

// The amount is in microseconds, not bytes. It stays 0 unless a stage of this cycle has set it,
// and then nothing is appended.
void VirtualInputDevice::appendMediaToRing()
{
    if (m_usecsToAppend == 0 || !m_inputRing)
        return;
    m_inputRing->append(m_mediaBuffers.m_mwAdaptedMediaBuffer, m_usecsToAppend);
}

void VirtualInputDevice::resetMediaBuffers()
{
    MediaBuffers &b = m_mediaBuffers;
    // Frees the adapted buffer just when adaptation allocated it and it is none of the buffers
    // that live on. The comparison needs the current pointers, so it comes before they are put
    // back.
    if (m_adaptationOwnsBuffer && b.m_fixedCodecAdaptedMediaBuffer
        && b.m_mwAdaptedMediaBuffer != b.m_fixedMwAdaptedMediaBuffer
        && b.m_mwAdaptedMediaBuffer != b.m_encodedMediaBuffer
        && b.m_mwAdaptedMediaBuffer != b.m_codecAdaptedMediaBuffer)
        delete[] b.m_mwAdaptedMediaBuffer;
    // Cleared so that a second reset does not free the same buffer again.
    m_adaptationOwnsBuffer = false;
    b.m_mwAdaptedMediaBuffer = b.m_fixedMwAdaptedMediaBuffer;
    b.m_codecAdaptedMediaBuffer = b.m_fixedCodecAdaptedMediaBuffer;
    b.m_encodedMediaBuffer = b.m_fixedEncodedMediaBuffer;
    m_usecsToAppend = 0;
}

void VirtualInputDevice::stuffToBeDoneAtThreadBodyReturn()
{
    resetMediaBuffers();
}

// The read position belongs to the caller, so several outputs can read one ring, each at its own
// pace. After a format mismatch the caller finds the new format in `format`, adapts itself and
// succeeds on a later call.
bool VirtualInputDevice::giveData(char *dst, quint64 *readPos, quint64 usecs, MediaInfo *format, const QString &reader)
{
    if (!m_DeviceIsRunning.load(std::memory_order_relaxed))
        return false;
    QMutexLocker lock(&m_ringMutex);
    MediaInfo *own = getMediaInfo();
    if (!own || !format || !m_inputRing)
        return false;
    if (!format->equals(own)) {
        format->assign(own);
        return false;
    }
    return m_inputRing->get(dst, usecs, readPos, reader);
}

// Gives out a frame only if its id is greater than the caller's. With frameId 7, a fetched id 8
// returns true and sets frameId to 8, while 7 or 5 is logged and refused with frameId unchanged.
bool VirtualInputDevice::giveBinFrame(char *dst, quint32 &length, quint64 &frameId, bool &keyFrame)
{
    length = 0;
    QMutexLocker lock(&m_ringMutex);
    if (!m_DeviceIsRunning.load(std::memory_order_relaxed) || !m_inputRing)
        return false;
    quint64 id = frameId;
    if (m_inputRing->binaryFrameGet(dst, length, id, keyFrame) == 0) {
        if (id > frameId) {
            frameId = id;
            return true;
        }
        MediaLog::text(
            getLogger(),
            TRWL::PRIO_ERROR,
            QLatin1String(id == frameId ? MediaCoreTexts::frameIdUnchanged : MediaCoreTexts::frameIdNotGreater));
        return false;
    }
    // The fetch failed, yet the id moved, so a frame was lost and a key frame is requested. An
    // unchanged id just means that there is nothing new.
    if (id != frameId) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(MediaCoreTexts::frameMissing));
        m_keyFrameNeeded.store(true);
    }
    return false;
}

// Polls about once a millisecond until readers have caught up to the second to last frame. A key
// frame request ends the wait with false but lets the cycle go on; a stop or a pending CD
// operation also sets endOfCycle. A missing ring counts as no room.
bool VirtualInputDevice::waitForFreeRoomInBinaryQueue()
{
    VirtualDeviceGlobalConfig *registry = getRegistry();
    const quint64 start = registry->getClockMsecs();
    quint64 lastReport = start;
    while (!m_inputRing || !m_inputRing->secondToLastBinaryFrameWasRead()) {
        if (m_keyFrameNeeded.load())
            return false;
        QThread::msleep(1);
        ++m_waitCounter;
        const quint64 now = registry->getClockMsecs();
        const auto seconds = (unsigned long long)((now - start) / 1000);
        // Reports at most once every two seconds of the media clock, while the printed seconds
        // count from the start of the wait: 2, 4, 6 and so on.
        if (now - lastReport > 1999) {
            MediaLog::printf(getLogger(), TRWL::PRIO_ERROR, MediaCoreTexts::binaryWaiting, seconds);
            lastReport = now;
        }
        if (isStopStreamRequested() || isCDOpPending()) {
            MediaLog::printf(getLogger(),
                             TRWL::PRIO_ERROR,
                             isStopStreamRequested() ? MediaCoreTexts::binaryWaitStop : MediaCoreTexts::binaryWaitCd,
                             seconds);
            m_deviceInfo->endOfCycle = true;
            return false;
        }
    }
    return true;
}

bool VirtualInputDevice::getAvailableElementsMetadata(quint64 number,
                                                      VdRingManager::ElementMap *elements,
                                                      const QString &reader,
                                                      bool *flag1,
                                                      bool *flag2)
{
    QMutexLocker lock(&m_ringMutex);
    return m_deviceInfo->ringManager.getAvailableElementsMetadata(number, elements, reader, flag1, flag2);
}

// The format is filled in before the read, so it is set even when the read fails. A null format is
// allowed.
bool VirtualInputDevice::getElementData(MediaVdRingBufferElement *element, MediaInfo *format, const QString &reader)
{
    QMutexLocker lock(&m_ringMutex);
    if (format && getMediaInfo())
        format->assign(getMediaInfo());
    return m_deviceInfo->ringManager.readElementData(element, reader);
}

// The value goes straight to the ring and is not stored, so a call made while there is no ring has
// no effect. The two setters below work the same way.
void VirtualInputDevice::setMinBufferUsecs(quint64 usecs)
{
    QMutexLocker lock(&m_ringMutex);
    if (m_inputRing)
        m_inputRing->setMinBufferUsecs(usecs);
}

void VirtualInputDevice::setMaxBufferUsecs(quint64 usecs)
{
    QMutexLocker lock(&m_ringMutex);
    if (m_inputRing)
        m_inputRing->setMaxBufferUsecs(usecs);
}

void VirtualInputDevice::setUsecsSkipQuantum(quint64 usecs)
{
    QMutexLocker lock(&m_ringMutex);
    if (m_inputRing)
        m_inputRing->setUsecsSkipQuantum(usecs);
}
