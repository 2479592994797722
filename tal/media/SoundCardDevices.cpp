// Media interfaces, the sound-card mux/demux and interface, and the sound-card devices.
#include "AdaptedAudioVdRingBuffer.h"
#include "AudioCardRWMediaInterface.h"
#include "AudioCardRWRawMediaMuxDem.h"
#include "AudioReaderThread.h"
#include "AudioWriterThread.h"
#include "DummyAudioCodecs.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "MediaVdRingBufferElement.h"
#include "PortaudioAudioWrapper.h"
#include "PortaudioLibrary.h"
#include "RawAudioMediaTrait.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "RawMediaRingBuffer.h"
#include "TALLogConfig.h"
#include "TALMediaDumper.h"
#include "TalResultCodes.h"
#include "VirtualAudioOutputDevice.h"
#include "VirtualDevice.h"
#include "VirtualDeviceGlobalConfig.h"

#include "AEC.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>

#include <cmath>

namespace
{
// Texts with %1 are filled by Qt's arg(), while those with %d, %s, %f or %p go through
// printf-style formatting. Moving a text from one way to the other leaves its placeholder
// unfilled.
constexpr char ifaceName[] = "%1_MediaIface";
constexpr char readerModule[] = "ART - %1";
constexpr char writerModule[] = "AWT - %1";
constexpr char creatingReader[] = "Creating an audioreaderthread from portaudio device ";
constexpr char defaultRate[] = "Setting sampling rate to default value of %f Hz";
constexpr char defaultWidth[] = "Setting sample length to default value of %d byte(s)";
constexpr char defaultChannels[] = "Setting number of channels to default value of %d";
constexpr char createdReader[] = "Created an AudioReaderThread for portaudio device %d at address %p";
constexpr char createdWriter[] = "Created an AudioWriterThread for portaudio device %d at address %p";
constexpr char openFailed[] = "Audio ERROR during OpenStream (input): %s";
constexpr char opened[] = "Audio INPUT Stream opened succesfully at address";
constexpr char startFailed[] = "Audio ERROR during startStream(): %s";
constexpr char started[] = "Audio Stream Successfully Started";
constexpr char stopped[] = "Audio Input Stream has been stopped gracefully";
constexpr char stopFailed[] = "Audio ERROR during stopStream(): %s";
constexpr char closed[] = "Audio Stream closed succesfully at address";
constexpr char closeFailed[] = "Audio ERROR during CloseStream (input): %s";
constexpr char readFailed[] = "AudioCardRWMediaInterface::read() ERROR: %s";
constexpr char writeFailed[] = "AudioCardRWMediaInterface::write() error: %s";
constexpr char readerStarting[] = "Starting Audio Reading Thread";
constexpr char readerLeaving[] = "Leaving Audio Reading Thread";
constexpr char writerStarting[] = "Starting Audio Writing Thread";
constexpr char writerDone[] = "-------> Done with this Audio Writing Thread";

// The card format from the constructor's numbers, the internal format filling what is not given.
void setUpCard(VirtualDevice *device,
               const AudioMediaInfo &internal,
               AudioMediaInfo &card,
               int rate,
               int bits,
               int channels,
               const char *module)
{
    // Settles the format before the codec is built from it, so the constructors call this ahead of
    // creating the mux/demux that is handed the same card format.
    Logger *logger = device->getLogger();
    logger->setModuleName(QLatin1String(module).arg(device->getName()));
    logger->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
    card.sampleRate = rate >= 1 ? rate : internal.sampleRate;
    if (rate < 1)
        MediaLog::printf(logger, TRWL::PRIO_INFO, defaultRate, card.sampleRate);
    // Whole bytes only: 16 bits give 2 and 24 give 3. Anything up to 7 would divide to 0 bytes per
    // sample, so the internal width is used instead.
    card.bytesPerSample = bits > 7 ? static_cast<unsigned char>(bits / 8) : internal.bytesPerSample;
    if (bits <= 7)
        MediaLog::printf(logger, TRWL::PRIO_INFO, defaultWidth, int(card.bytesPerSample));
    card.channels = channels >= 1 ? static_cast<unsigned char>(channels) : internal.channels;
    if (channels < 1)
        MediaLog::printf(logger, TRWL::PRIO_INFO, defaultChannels, int(card.channels));
    // Comes last because it needs all three settled values. When the card is opened, rate, width
    // and channels are taken from the device's codec, not from the constructor's numbers.
    device->setCodec(makeDummyAudioCodec(logger, int(card.sampleRate), card.bytesPerSample, card.channels));
}

const char *paText(int code)
{
    return PortaudioLibrary::instance().errorText(code);
}

// Stretches `from` mono samples at the start of `data` to `to` samples in place, interpolating
// linearly: the played reference comes at the internal rate, the captured packet at the card's.
void stretchInPlace(qint16 *data, int from, int to)
{
    // Besides skipping needless work, this keeps sampleAt from reading data[-1] and the step from
    // dividing by zero. The buffer must have room for the larger of the two counts.
    if (from <= 0 || to <= 0 || from == to)
        return;
    const auto sampleAt = [data, from](double position) {
        // The cast rounds down, as positions are never negative. At or past the last sample there
        // is no right-hand neighbour, so the last sample is repeated.
        const int i = int(position);
        if (i + 1 >= from)
            return double(data[from - 1]);
        const double f = position - i;
        return data[i] * (1 - f) + data[i + 1] * f;
    };
    const double step = double(from) / to;
    // Growing reads at or before the write position, so it runs backwards; shrinking forwards.
    if (to > from) {
        // From 80 to 160 samples the step is 0.5: index 3 reads position 1.5, the mean of samples
        // 1 and 2, neither of which has been overwritten yet.
        for (int i = to - 1; i >= 0; --i)
            data[i] = qint16(qRound(sampleAt(i * step)));
    } else {
        // From 160 to 80 the step is 2: index 3 takes sample 6, which lies above everything
        // written so far.
        for (int i = 0; i < to; ++i)
            data[i] = qint16(qRound(sampleAt(i * step)));
    }
}
} // namespace

MediaInterface::MediaInterface(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction)
    : m_deviceInfo(info)
    , m_direction(direction)
    , m_hasDevice(info != nullptr)
{
    // Without device information the name and the buffers stay unset and m_hasDevice is false, so
    // derived constructors have to check before they use either.
    if (info) {
        m_name = QLatin1String(ifaceName).arg(info->name);
        m_mediaBuffers = info->owner->getMediaBuffers();
    }
}

MediaInterface::~MediaInterface()
{
    // The logger is the one thing owned here; the device information and the media buffers are
    // borrowed from the device.
    delete m_logger;
}

void MediaInterface::initLogger(const QString &loggerName, const QString &fileName)
{
    // Allows a second call: the earlier logger is released before its pointer is replaced.
    delete m_logger;
    m_logger = Tracewell::instance(QLatin1String(TALLog::tracewellInstance))
                   ->createFileLogger(loggerName, fileName, WriterConfig());
    m_logger->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
}

MediaMuxDem::MediaMuxDem(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction)
    : m_deviceInfo(info)
{
    if (info)
        m_name =
            QStringLiteral("%1_Media%2").arg(info->name, direction ? QStringLiteral("Mux") : QStringLiteral("Demux"));
}

AudioCardRWMediaInterface::AudioCardRWMediaInterface(AudioDeviceInfo *audioInfo,
                                                     AudioCardInterfaceParams *params,
                                                     TALMediaSupport::MediaDirectionEnum direction,
                                                     AudioMediaInfo *format)
    : MediaInterface(audioInfo->deviceInfo, direction)
    , m_audioInfo(audioInfo)
    , m_params(params)
    , m_format(format)
{
    if (!m_deviceInfo)
        return;
    // A negative index stands for no card. No wrapper or logger is made, and initDevice() later
    // refuses because the wrapper is missing.
    if (params->value < 0) {
        m_hasDevice = false;
        return;
    }
    m_wrapper = new PortaudioAudioWrapper;
    initLogger(QLatin1String(readerModule).arg(m_deviceInfo->name), params->logFile);
}

AudioCardRWMediaInterface::~AudioCardRWMediaInterface()
{
    // Has to run before the wrapper is deleted, since closing goes through it; it does nothing if
    // the stream is not open.
    closeDevice();
    delete m_wrapper;
}

int AudioCardRWMediaInterface::framesPerPacket() const
{
    const QSharedPointer<MediaCodec> &codec = m_deviceInfo->codec;
    // At 8000 Hz with 20000 microseconds per packet this gives 160 frames. The product is taken in
    // 64 bits because 48000 times 100000 already exceeds 32 bits. A fraction is dropped, and
    // without a codec the count is 0.
    return codec ? int(quint64(codec->info.sampleRate) * m_deviceInfo->m_deviceUsecsPerPkt / 1000000u) : 0;
}

int AudioCardRWMediaInterface::initDevice()
{
    // The local copy of the shared pointer keeps this codec alive until the function ends, even if
    // the device is given another one meanwhile.
    const QSharedPointer<MediaCodec> codec = m_deviceInfo ? m_deviceInfo->codec : QSharedPointer<MediaCodec>();
    if (!m_wrapper || !codec)
        return TalStreamSetupFailed;
    int result;
    {
        QMutexLocker lock(&m_mutex);
        result = m_wrapper->openDevice(m_params->value,
                                       m_direction,
                                       codec->info.channels,
                                       codec->info.bytesPerSample,
                                       int(codec->info.sampleRate),
                                       int(m_mediaBuffers->m_passThroughSamples));
        // The pause is inside the lock, so a read or write on this interface cannot begin until 20
        // ms after the call has returned.
        QThread::msleep(20);
    }
    if (result != 0) {
        MediaLog::printf(m_logger, TRWL::PRIO_ERROR, openFailed, paText(result));
        return TalStreamSetupFailed;
    }
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(opened));
    m_open = true;
    // Only the capture direction gets an echo chain, sized for the fixed packet of
    // m_passThroughSamples; playback never runs processCapture().
    if (m_direction == TALMediaSupport::MEDIA_READ)
        m_echoChain.setUp(int(m_mediaBuffers->m_passThroughSamples), int(codec->info.sampleRate));
    return 0;
}

int AudioCardRWMediaInterface::startStream()
{
    // The device threads open the card before they start it, so this branch serves a caller that
    // starts the stream directly.
    if (!m_open) {
        const int result = initDevice();
        if (result != 0)
            return result;
    }
    int result;
    {
        QMutexLocker lock(&m_mutex);
        result = m_wrapper->startStream(0);
        QThread::msleep(20);
    }
    if (result != 0) {
        MediaLog::printf(m_logger, TRWL::PRIO_INFO, startFailed, paText(result));
        return TalStreamSetupFailed;
    }
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(started));
    // Only a flag is set here. The reference is reset by read() after its first successful packet,
    // so the time between starting the stream and real capture does not count against the echo
    // reference.
    m_resetEchoReference = true;
    m_echoChain.reset(m_audioInfo->suppressionMaxDivider);
    if (m_deviceInfo->aec)
        m_deviceInfo->aec->reset();
    return 0;
}

void AudioCardRWMediaInterface::resetAEC()
{
    // Milder than the reset in startStream(): the chain only restarts its low-threshold phase,
    // while the adaptive filter is reset in both places.
    m_echoChain.restartLowThresholdPhase();
    if (m_deviceInfo && m_deviceInfo->aec)
        m_deviceInfo->aec->reset();
}

int AudioCardRWMediaInterface::stopStream()
{
    if (!m_wrapper)
        return 0;
    int result;
    {
        QMutexLocker lock(&m_mutex);
        result = m_wrapper->stopStream(0);
        QThread::msleep(20);
    }
    // On failure the library's own code is returned and the stream stays marked open, so a later
    // closeDevice() still has something to close.
    if (result != 0) {
        MediaLog::printf(m_logger, TRWL::PRIO_ERROR, stopFailed, paText(result));
        return result;
    }
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(stopped));
    // A successful stop also closes the device, so the next start has to open it again; a
    // closeDevice() call that follows returns 0 at once.
    if (m_open)
        closeDevice();
    return 0;
}

int AudioCardRWMediaInterface::closeDevice()
{
    if (!m_open)
        return 0;
    int result;
    {
        QMutexLocker lock(&m_mutex);
        result = m_wrapper->closeDevice(0);
        QThread::msleep(20);
    }
    // The chain is torn down whether or not the close succeeded. On failure m_open stays true, so
    // closing can be tried again.
    m_echoChain.tearDown();
    if (result != 0) {
        MediaLog::printf(m_logger, TRWL::PRIO_WARNING, closeFailed, paText(result));
        return TalStreamStopFailed;
    }
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(closed));
    m_open = false;
    return 0;
}

int AudioCardRWMediaInterface::read()
{
    MediaBuffers &b = *m_mediaBuffers;
    // With echo cancelling on, the raw packet goes to a side buffer and the cancelled result to
    // the encoded buffer. Otherwise the card writes straight into the encoded buffer and no copy
    // is needed.
    char *captured = m_audioInfo->echoCancelStarted ? b.m_fixedCodecAdaptedMediaBuffer : b.m_encodedMediaBuffer;
    int result;
    {
        // The stream is stopped and closed from another thread: never under a read in progress.
        QMutexLocker lock(&m_mutex);
        result = m_wrapper->read(captured, framesPerPacket());
    }
    if (result != 0) {
        MediaLog::printf(m_logger, TRWL::PRIO_ERROR, readFailed, paText(result));
        // Sizes are left untouched on an error, and endOfCycle tells the device that this cycle
        // brought no packet; the paused case below does the same.
        m_deviceInfo->endOfCycle = true;
        return result;
    }
    if (m_resetEchoReference) {
        m_resetEchoReference = false;
        m_audioInfo->resetEchoCancel();
    }
    // Tested after the card was read, so the card goes on being drained during a pause and no
    // backlog of old sound is waiting when capture resumes.
    if (m_deviceInfo->paused.load()) {
        m_deviceInfo->endOfCycle = true;
        return TalDevicePaused;
    }
    processCapture(captured);
    // Both counts are the full encoded size, because a successful read always delivers one whole
    // packet.
    m_deviceInfo->encodedBytes = b.m_encodedMediaBufferSize;
    m_deviceInfo->bytesRead = b.m_encodedMediaBufferSize;
    return 0;
}

// Runs the stages in a fixed order on one packet: fetch the played reference, cancel its echo,
// reduce noise, then suppress what remains. Each stage works on the output of the one before, in
// the encoded buffer.
void AudioCardRWMediaInterface::processCapture(char *captured)
{
    MediaBuffers &b = *m_mediaBuffers;
    auto *out = reinterpret_cast<qint16 *>(b.m_encodedMediaBuffer);
    auto *reference = reinterpret_cast<qint16 *>(b.m_fixedEchoCancelMediaBuffer);
    const int samples = int(b.m_passThroughSamples);
    const QSharedPointer<MediaCodec> &codec = m_deviceInfo->codec;
    // The chain works on 16-bit mono packets.
    const bool usable = codec && codec->info.bytesPerSample == 2 && codec->info.channels == 1 && m_echoChain.isSetUp();
    bool haveReference = false;
    // The reference is read even while cancelling is off, so the read position keeps up with
    // playback and is current when cancelling starts.
    if (VirtualAudioOutputDevice *device = m_audioInfo->echoCancelReference) {
        // Measured once, before the loop. Up to 100000 microseconds waiting, one packet is taken;
        // beyond that, packets are read until none is left and the last one is kept. With 140000
        // waiting and packets of 20000, seven reads skip six packets, logged as 120 ms.
        const quint64 waiting = device->getDumperRingAvailableUsecs(m_audioInfo->echoRingPosition);
        const quint64 usecs = m_deviceInfo->m_deviceUsecsPerPkt;
        int reads = 0;
        while (device->get(b.m_fixedEchoCancelMediaBuffer, &m_audioInfo->echoRingPosition, usecs, m_deviceInfo->name)) {
            ++reads;
            if (waiting <= 100000)
                break;
        }
        if (reads > 1)
            qDebug().noquote()
                << QString(QLatin1String(MediaCoreTexts::echoRingSkipped)).arg((reads - 1) * usecs / 1000);
        haveReference = reads > 0;
        const AudioMediaInfo &played = device->playedFormat();
        if (haveReference && usable && played.bytesPerSample == 2 && played.channels == 1) {
            // Rounded up so that a partial sample is not lost: 20000 microseconds at 11025 Hz are
            // 220.5 samples, taken as 221.
            const int playedFrames = int(std::ceil(double(usecs) * played.sampleRate / 1000000.0));
            // Buffer sizes are in bytes, hence the division by 2 for 16-bit samples. It caps the
            // stretch at what the larger adapted packet holds.
            const int held = int(qMax(b.m_mwAdaptedMediaBufferSize, b.m_codecAdaptedMediaBufferSize) / 2);
            stretchInPlace(reference, qMin(playedFrames, held), samples);
        }
    }
    // The pointer is compared as well because cancelling may be switched on after read() chose its
    // buffer. The packet is then already in the encoded buffer and needs no copy.
    if (m_audioInfo->echoCancelStarted && captured != b.m_encodedMediaBuffer) {
        if (usable && haveReference) {
            m_echoChain.cancel(reinterpret_cast<qint16 *>(captured), reference, out);
            if (m_audioInfo->lmsFilterEnabled && m_deviceInfo->aec) {
                // The adaptive filter runs sample by sample after the chain. Its result is limited
                // before the cast: 33000 becomes 32767, where a bare cast would wrap it to -32536.
                for (int i = 0; i < samples; ++i)
                    out[i] = qint16(qBound(-32768, m_deviceInfo->aec->doAEC(out[i], reference[i]), 32767));
            }
        } else {
            // Nothing to cancel against: the packet goes on as captured, never an older one.
            memcpy(out, captured, size_t(b.m_encodedMediaBufferSize));
        }
    }
    // Other formats leave here with the captured packet as it is, without noise reduction or
    // suppression.
    if (!usable)
        return;
    if (m_audioInfo->owner && m_audioInfo->owner->isNoiseReductionEnabled())
        m_echoChain.denoise(out);
    if (m_audioInfo->echoSuppressionStarted)
        m_echoChain.suppress(reference, out, *m_audioInfo);
}

// A missing reference device or dumper is not an error: there is nothing to reset, and the result
// is 0 in every case.
int AudioDeviceInfo::resetEchoCancel()
{
    if (!echoCancelReference) {
        qDebug() << MediaCoreTexts::echoResetNoReference;
        return 0;
    }
    if (TALMediaDumper *dumper = echoCancelReference->getMediaDumper()) {
        qDebug() << MediaCoreTexts::echoResetDumper;
        dumper->getRing()->setBufferFull();
    }
    return 0;
}

int AudioCardRWMediaInterface::write()
{
    // Unlike read(), the pause is checked before the card is touched, so nothing is played while
    // paused.
    if (m_deviceInfo->paused.load())
        return 0;
    int result;
    {
        // As for read: no stop or close while a write is in progress.
        QMutexLocker lock(&m_mutex);
        result = m_wrapper->write(m_mediaBuffers->m_encodedMediaBuffer, framesPerPacket());
    }
    // A failed write is logged but 0 is still returned, so one bad packet does not look like a
    // failure of the device to the caller.
    if (result != 0) {
        const QString text = QString::asprintf(writeFailed, paText(result));
        qDebug().noquote() << text;
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, text);
    }
    return 0;
}

AudioCardRWRawMediaMuxDem::AudioCardRWRawMediaMuxDem(AudioDeviceInfo *audioInfo,
                                                     AudioCardInterfaceParams *params,
                                                     TALMediaSupport::MediaDirectionEnum direction,
                                                     AudioMediaInfo *format)
    : RawMediaMuxDem(audioInfo->deviceInfo, direction, format)
    , m_audioInfo(audioInfo)
{
    if (direction != TALMediaSupport::MEDIA_READ)
        m_card = new AudioCardWriteMediaInterface(audioInfo, params, format);
    else
        m_card = new AudioCardReadMediaInterface(audioInfo, params, format);
    // A second pointer to the same object, through its base type. Ownership stays with m_card,
    // which the destructor deletes.
    m_interface = m_card;
}

AudioCardRWRawMediaMuxDem::~AudioCardRWRawMediaMuxDem()
{
    delete m_card;
}

int AudioCardRWRawMediaMuxDem::startStream()
{
    return m_card->startStream();
}

int AudioCardRWRawMediaMuxDem::stopStream()
{
    return m_card->stopStream();
}

int AudioCardRWRawMediaMuxDem::muxMedia()
{
    // Muxing is playback and demuxing is capture: the packet goes from the encoded buffer to the
    // card here, and the other way in demuxMedia().
    return m_card->write();
}

int AudioCardRWRawMediaMuxDem::demuxMedia()
{
    return m_card->read();
}

int AudioCardRWRawMediaMuxDem::initAudioDevice()
{
    return m_card->initDevice();
}

int AudioCardRWRawMediaMuxDem::closeAudioDevice()
{
    return m_card->closeDevice();
}

AudioReaderThread::AudioReaderThread(const QString &name,
                                     VirtualDeviceGlobalConfig *registry,
                                     int paDeviceIndex,
                                     int sampleRate,
                                     int bitsPerSample,
                                     int channels)
    : VirtualAudioInputDevice(name, registry)
{
    // Created before the index is checked, so an invalid device has one too and the destructor can
    // delete it in either case.
    m_deviceInfo->aec = new AEC;
    qDebug() << creatingReader << paDeviceIndex;
    m_params.value = paDeviceIndex < 0 ? TalNoSuchDevice : paDeviceIndex;
    m_params.logFile = registry->getLogFile();
    // Without a card there is no mux/demux. The device is marked invalid, openDevice() fails and
    // read() just ends the cycle.
    if (paDeviceIndex < 0) {
        setValid(false);
        return;
    }
    setUpCard(this, format(), m_cardFormat, sampleRate, bitsPerSample, channels, readerModule);
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, createdReader, paDeviceIndex, static_cast<void *>(this));
    // The mux/demux receives pointers to m_params and m_cardFormat, so both must be filled in by
    // now and must outlive it; the destructor deletes it while those members still exist.
    m_muxDem =
        new AudioCardRWRawMediaMuxDem(getAudioDeviceInfo(), &m_params, TALMediaSupport::MEDIA_READ, &m_cardFormat);
}

AudioReaderThread::~AudioReaderThread()
{
    // Goes first because the card interface uses the adaptive filter through the shared device
    // information; only after that can the filter be deleted.
    delete m_muxDem;
    delete m_deviceInfo->aec;
    m_deviceInfo->aec = nullptr;
}

int AudioReaderThread::openDevice()
{
    return m_muxDem ? m_muxDem->initAudioDevice() : TalStreamSetupFailed;
}

int AudioReaderThread::closeDevice()
{
    return m_muxDem ? m_muxDem->closeAudioDevice() : 0;
}

int AudioReaderThread::vdRealStartStream()
{
    int result = openDevice();
    if (result == 0)
        result = m_muxDem->startStream();
    // The base class starts only once the card is open and running; a card error is returned as it
    // is.
    return result != 0 ? result : VirtualAudioInputDevice::vdRealStartStream();
}

int AudioReaderThread::vdRealStopStream()
{
    if (m_muxDem)
        m_muxDem->stopStream();
    // Repeated because stopStream() leaves the device open when stopping fails; after a normal
    // stop this call does nothing. Neither result keeps the base class from stopping.
    closeDevice();
    return VirtualAudioInputDevice::vdRealStopStream();
}

void AudioReaderThread::read()
{
    if (m_muxDem)
        m_muxDem->demuxMedia();
    else
        m_deviceInfo->endOfCycle = true;
}

void AudioReaderThread::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(readerStarting));
    runCaptureBody();
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(readerLeaving));
}

AudioWriterThread::AudioWriterThread(const QString &name,
                                     VirtualDeviceGlobalConfig *registry,
                                     int paDeviceIndex,
                                     int sampleRate,
                                     int bitsPerSample,
                                     int channels)
    : VirtualAudioOutputDevice(name, registry)
{
    m_params.value = paDeviceIndex < 0 ? TalNoSuchDevice : paDeviceIndex;
    m_params.logFile = registry->getLogFile();
    // Same rule as for the reader: an invalid device has no mux/demux, and write() then does
    // nothing.
    if (paDeviceIndex < 0) {
        setValid(false);
        return;
    }
    setUpCard(this, format(), m_cardFormat, sampleRate, bitsPerSample, channels, writerModule);
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, createdWriter, paDeviceIndex, static_cast<void *>(this));
    m_muxDem =
        new AudioCardRWRawMediaMuxDem(getAudioDeviceInfo(), &m_params, TALMediaSupport::MEDIA_WRITE, &m_cardFormat);
}

AudioWriterThread::~AudioWriterThread()
{
    delete m_muxDem;
}

int AudioWriterThread::openDevice()
{
    return m_muxDem ? m_muxDem->initAudioDevice() : TalStreamSetupFailed;
}

int AudioWriterThread::closeDevice()
{
    return m_muxDem ? m_muxDem->closeAudioDevice() : 0;
}

int AudioWriterThread::vdRealStartStream()
{
    int result = openDevice();
    if (result == 0)
        result = m_muxDem->startStream();
    // As for capture, the base class is started only after the card accepts the stream.
    return result != 0 ? result : VirtualAudioOutputDevice::vdRealStartStream();
}

int AudioWriterThread::vdRealStopStream()
{
    if (m_muxDem)
        m_muxDem->stopStream();
    // Covers a stop that failed and left the card open, before the base class stops.
    closeDevice();
    return VirtualAudioOutputDevice::vdRealStopStream();
}

void AudioWriterThread::write()
{
    if (m_muxDem)
        m_muxDem->muxMedia();
}

void AudioWriterThread::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(writerStarting));
    // Bound before the base class's run(), which holds the playback work until the thread ends;
    // the closing log line comes only after it returns.
    bindCodec(getCodec(), nullptr, 0);
    VirtualAudioOutputDevice::run();
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(writerDone));
}
