// The WAV file reader and writer devices.
#include "AdaptedAudioVdRingBuffer.h"
#include "DummyAudioCodecs.h"
#include "FileReaderThread.h"
#include "FileWriterThread.h"
#include "MediaLog.h"
#include "MediaVdRingBufferElement.h"
#include "PcmWavHeader.h"
#include "RawAudioMediaTrait.h"
#include "RawMediaFileDevRingBuffer.h"
#include "TalResultCodes.h"
#include "VirtualDeviceGlobalConfig.h"

#include "TalAudioCodec.h"
#include "TalWaveFileParser.h"

namespace
{
constexpr char cannotRead[] = "Cannot read the file %s from disk";
constexpr char notWav[] = "Cannot open file %s is not a valid wav file";
constexpr char readerRun[] = "FileReaderThread::run()";
constexpr char readerLeaving[] = "Leaving FileReaderThread::run()";
constexpr char writerCreated[] = "FileWriterThread created at address %p";
constexpr char writerStarting[] = "Starting a FileWriterThread";
constexpr char writerDone[] = "-------> Done with FileWriterThread";
constexpr char writerStopping[] = "stopping stream";
constexpr char writerWaiting[] = "File writer stopping stream";
} // namespace

// The header is read here only to learn the format and where the samples start; openDevice() opens
// the file again for playing. After a failure the object still exists, and getErrorType() gives
// the reason.
FileReaderThread::FileReaderThread(const QString &path, VirtualDeviceGlobalConfig *registry)
    : VirtualAudioInputDevice(path, registry)
    , m_file(path)
{
    int rate = 0;
    int width = 0;
    int channels = 0;
    if (!m_file.exists() || !m_file.open(QIODevice::ReadOnly)) {
        m_errorType = TalFileNotFound;
        MediaLog::printf(getLogger(), TRWL::PRIO_ERROR, cannotRead, qPrintable(path));
    } else {
        m_file.close();
        TalWaveFileParser parser(path, getLogger());
        // A header the parser marks valid but unsupported (odd sample widths) is refused too.
        if (parser.isValidWavFile() && parser.getParseResult() == 0) {
            rate = int(parser.getSampleRate());
            width = parser.getBitsPerSample() / 8;
            channels = parser.getNumChannels();
            m_dataOffset = parser.getDataOffset();
        } else {
            // The parser's own code is preferred; a result of 0 for an invalid file becomes the
            // unknown format code.
            m_errorType = parser.getParseResult() ? parser.getParseResult() : TalUnknownFileFormat;
            MediaLog::printf(getLogger(), TRWL::PRIO_ERROR, notWav, qPrintable(path));
        }
    }
    // After a failure the codec is made with rate, width and channels all 0.
    setCodec(makeDummyAudioCodec(getLogger(), rate, width, channels));
}

FileReaderThread::~FileReaderThread() = default;

int FileReaderThread::openDevice()
{
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return TalFileNotFound;
    // Skips the header, so each start of the stream plays from the first sample.
    m_file.seek(m_dataOffset);
    return 0;
}

int FileReaderThread::closeDevice()
{
    m_file.close();
    return 0;
}

int FileReaderThread::vdRealStartStream()
{
    // The file is opened before the base class starts the stream, so a missing file ends the start
    // with its error code.
    const int result = openDevice();
    return result != 0 ? result : VirtualAudioInputDevice::vdRealStartStream();
}

int FileReaderThread::vdRealStopStream()
{
    closeDevice();
    return VirtualAudioInputDevice::vdRealStopStream();
}

void FileReaderThread::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_TRACE, QLatin1String(readerRun));
    DeviceInfo &info = *m_deviceInfo;
    {
        // The ring is installed under the mutex and before the base class loop, whose read() asks
        // it for free room.
        QMutexLocker lock(&m_ringMutex);
        auto *ring = new RawMediaFileDevRingBuffer(getName(),
                                                   format().sampleRate,
                                                   format().bytesPerSample,
                                                   format().channels,
                                                   2000,
                                                   getLogger());
        ring->setCurrentMinBufferUsecs(80000);
        installAdaptedRing(ring);
    }
    // Clearing the end and wait states lets a device that reached its end play again when its
    // thread is restarted.
    m_endOfFile = false;
    m_ringFull = false;
    m_finishedSignalled = false;
    m_loopResumeMs = 0;
    m_drainUntilMs = 0;
    bindCodec(getCodec(), nullptr, 0);
    info.endOfCycle = false;
    VirtualAudioInputDevice::run();
    removeAdaptedRing();
    MediaLog::text(getLogger(), TRWL::PRIO_TRACE, QLatin1String(readerLeaving));
}

// One cycle takes one of four ways: it waits out the end of the file, waits out the loop's
// silence, finds no room or is paused, or reads one packet. Only a complete packet leaves
// endOfCycle untouched; every other way sets it.
void FileReaderThread::read()
{
    DeviceInfo &info = *m_deviceInfo;
    MediaBuffers &b = m_mediaBuffers;
    info.bytesRead = 0;
    info.encodedBytes = 0;
    m_ringFull = false;
    const quint64 now = getRegistry()->getClockMsecs();
    if (m_endOfFile) {
        // The end is reported once the readers have taken what the ring holds (less than a packet
        // may stay) and the output has had time to play it: an output that started late or fell
        // behind still plays the tail. A reader that takes nothing for twice the ring's length does
        // not hold the end back.
        const quint64 unread = m_inputRing ? m_inputRing->getAvailableUsecs() : 0;
        // The end passes through three stages: waiting for the readers, a fixed drain time, then
        // one signal. A non-zero m_drainUntilMs marks the second stage, and the first is not
        // entered again after that.
        if (m_drainUntilMs == 0 && unread > 0 && unread >= info.m_deviceUsecsPerPkt && now < m_stallUntilMs) {
            // Only a falling amount counts as progress and moves the stall deadline on.
            if (unread < m_lastUnreadUsecs)
                m_stallUntilMs = now + m_stallLimitMs;
            m_lastUnreadUsecs = unread;
        } else if (m_drainUntilMs == 0) {
            m_drainUntilMs = now + m_drainMs;
        } else if (now >= m_drainUntilMs && !m_finishedSignalled) {
            m_finishedSignalled = true;
            emit fileReadingFinished();
        }
        info.endOfCycle = true;
        return;
    }
    if (now < m_loopResumeMs) {
        info.endOfCycle = true;
        return;
    }
    const auto *codec = dynamic_cast<const TalAudioCodec *>(getCodec().data());
    const quint64 free = m_inputRing ? m_inputRing->getFreeUsecs() : 0;
    const quint64 packet = codec ? codec->transformBytesToMicroseconds(b.m_encodedMediaBufferSize) : 0;
    // A pause does not count as a full ring, because nextWakeMsecs() stretches the wait on this
    // flag and a resumed device should not wake late.
    m_ringFull = !isPaused() && packet != 0 && free < packet;
    // A packet length of 0 means that there is no usable codec or no buffer size, so nothing is
    // read.
    if (isPaused() || free < packet || packet == 0) {
        if (m_inputRing)
            m_inputRing->manageRing(false);
        info.endOfCycle = true;
        return;
    }
    const qint64 n = m_file.read(b.m_encodedMediaBuffer, b.m_encodedMediaBufferSize);
    // A failed read returns -1 and is counted as 0 bytes.
    info.encodedBytes = qMax<qint64>(n, 0);
    info.bytesRead = info.encodedBytes;
    if (n == qint64(b.m_encodedMediaBufferSize))
        return;
    if (n == 0) {
        if (m_loop) {
            m_file.seek(m_dataOffset);
            // The delay is in seconds and the clock in milliseconds: 3 gives 3000, and a negative
            // delay counts as 0.
            m_loopResumeMs = now + quint64(qMax(m_loopDelay, 0)) * 1000;
        } else {
            m_endOfFile = true;
            // m_inputRing cannot be null here: without a ring the free room is 0 and the test
            // above has returned. A ring of 2000000 microseconds gives a stall limit of 4000 ms.
            m_stallLimitMs = 2 * m_inputRing->getRingUsecs() / 1000;
            m_stallUntilMs = now + m_stallLimitMs;
            m_lastUnreadUsecs = m_inputRing->getAvailableUsecs();
            m_drainMs = 500;
            m_drainUntilMs = 0;
        }
    }
    // A partial packet is not played; the next read finds the end of the file.
    info.endOfCycle = true;
}

quint64 FileReaderThread::nextWakeMsecs(quint64 now) const
{
    // The ring holds about two seconds read ahead of its fastest reader: once it is full it is
    // topped up every few packet times, not every one, which no reader can tell apart.
    constexpr quint64 topUpPackets = 5;
    const quint64 due = VirtualAudioInputDevice::nextWakeMsecs(now);
    // The longer wait applies only to a running device with a full ring; a wake time already due
    // is kept as it is.
    if (!m_ringFull || !isThreadBodyRunning() || due <= now)
        return due;
    const quint64 packetMs = qMax<quint64>(m_deviceInfo->m_deviceUsecsPerPkt / 1000, 1);
    // With 20 ms packets the wake moves from due to due + 80 ms, five packet times in place of
    // one. The minimum of 1 ms covers packets shorter than that.
    return due + (topUpPackets - 1) * packetMs;
}

FileWriterThread::FileWriterThread(const QString &path, VirtualDeviceGlobalConfig *registry)
    : VirtualAudioOutputDevice(path, registry)
    , m_file(path)
{
    MediaLog::printf(getLogger(), TRWL::PRIO_DETAIL, writerCreated, static_cast<void *>(this));
    // The file is created, or emptied if it exists, already on construction, so getErrorType() can
    // be asked before the stream starts.
    openDevice();
    setCodec(makeDummyAudioCodec(getLogger(), int(format().sampleRate), format().bytesPerSample, format().channels));
}

FileWriterThread::~FileWriterThread()
{
    stopStream();
    // Waits while the thread and the device flag disagree, as when the flag has dropped but run()
    // has not returned. The file is closed only after this, since write() uses it from the thread.
    while (QThread::isRunning() != m_DeviceIsRunning.load()) {
        MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(writerWaiting));
        // Returns as soon as the thread has ended.
        QThread::wait(10000);
    }
    closeDevice();
}

int FileWriterThread::openDevice()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The failure is kept in m_errorType and not in the return value; write() then skips its
        // work because the file is not open.
        m_errorType = TalCannotCreateFile;
        return 0;
    }
    // The header describes the format actually recorded, every channel counted.
    m_file.write(PcmWavHeader::make(quint32(format().sampleRate), format().bytesPerSample, format().channels));
    return 0;
}

int FileWriterThread::closeDevice()
{
    m_file.close();
    return 0;
}

void FileWriterThread::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(writerStarting));
    bindCodec(getCodec(), nullptr, 0);
    VirtualAudioOutputDevice::run();
    MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(writerDone));
}

void FileWriterThread::write()
{
    // Paused time leaves no gap in the recording: nothing is written for it, so the file is
    // shorter than the time that passed.
    if (isPaused() || !m_file.isOpen())
        return;
    // With voice detection on, a cycle without delivered media is left out of the file too.
    if (isVadEnabled() && !m_deliveredInLastRead)
        return;
    const MediaBuffers &b = m_mediaBuffers;
    m_file.write(b.m_encodedMediaBuffer, b.m_encodedMediaBufferSize);
}

int FileWriterThread::vdRealStopStream()
{
    MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(writerStopping));
    const QSharedPointer<MediaCodec> codec = getCodec();
    // The data length is not known when openDevice() writes the header, so the sizes are filled in
    // here. This needs the file still open, and the flush first hands over the samples Qt has
    // buffered.
    if (m_file.isOpen() && codec && codec->info.isDummy) {
        m_file.flush();
        PcmWavHeader::patchSizes(m_file);
    }
    closeDevice();
    return VirtualAudioOutputDevice::vdRealStopStream();
}
