/*
 * Sends one media flow's outgoing RTP, putting either encoded audio or a telephone event into a
 * packet. Tones and round-trip probes are appended to one mutex-guarded queue, and write() drains
 * it from the front, a queued tone taking the place of the audio for that call. run() resets the
 * network monitor and makes sure a codec is bound before it enters the base device's loop. The RTP
 * session must be set before write() can send; without it the call ends after updating statistics
 * and logging.
 */
#include "NetworkAudioWriterThread.h"

#include "MediaCodec.h"
#include "MediaLog.h"
#include "NetworkMediaTexts.h"
#include "TALNetworkEngine.h"
#include "TALRtpSession.h"
#include "TalResultCodes.h"

#include <QtCore/QDateTime>

namespace
{
// The tone's description with its digit masked: digits never reach a log.
QString maskedTone(const DtmfTone &tone)
{
    return QString(QLatin1String(NetworkMediaTexts::maskedDtmfTone))
        .arg(tone.durationMs)
        .arg(tone.durationSamples)
        .arg(tone.xmittedSamples);
}
} // namespace

NetworkAudioWriterThread::NetworkAudioWriterThread(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualAudioOutputDevice(name, registry)
    , m_networkMonitor(new TALNetworkEngine(this, name, getLogger()))
{
    if (getLogger())
        getLogger()->setModuleName(name);
    MediaLog::printf(getLogger(),
                     TRWL::PRIO_DETAIL,
                     "NetworkAudioWriterThread created at address %p",
                     static_cast<void *>(this));
}

NetworkAudioWriterThread::~NetworkAudioWriterThread()
{
    QMutexLocker lock(&m_dtmfQueueMutex);
    m_dtmfQueue.clear();
}

// The monitor gets the packet time the base class settled on, not the usecs argument, which run()
// passes as 0. A failed bind leaves the monitor's value untouched.
int NetworkAudioWriterThread::bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs)
{
    const int result = VirtualAudioOutputDevice::bindCodec(codec, params, usecs);
    if (result == 0)
        m_networkMonitor->setDeviceUsecsPerPkt(m_deviceInfo->m_deviceUsecsPerPkt);
    return result;
}

int NetworkAudioWriterThread::getClockIncrement() const
{
    const QSharedPointer<MediaCodec> codec = getCodec();
    if (!codec || !isCodecBound())
        return 0;
    // RTP clock ticks per packet: 48000 Hz with 20000 us gives 48 * 20 = 960. Both divisions
    // truncate, so the result is exact for whole kilohertz and whole milliseconds.
    return int((codec->info.clockRate / 1000) * (m_deviceInfo->m_deviceUsecsPerPkt / 1000));
}

void NetworkAudioWriterThread::sendDtmf(const DtmfTone &tone)
{
    // An unknown character keeps event code 0: it would be sent as the digit 0.
    if (!tone.valid) {
        MediaLog::text(getLogger(), TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::unknownDtmfTone));
        return;
    }
    QMutexLocker lock(&m_dtmfQueueMutex);
    m_dtmfQueue.append(tone);
}

// A tone being sent still counts, because write() removes it after its last packet. Round-trip
// probes share the queue and count too.
int NetworkAudioWriterThread::queuedTones() const
{
    QMutexLocker lock(&m_dtmfQueueMutex);
    return m_dtmfQueue.size();
}

// The probe waits behind tones already queued. The time measurement therefore starts in write(),
// when the tone is first sent, and not here.
void NetworkAudioWriterThread::sendRttMeasureRequest()
{
    if (!m_rtpSession)
        return;
    DtmfTone tone(static_cast<unsigned char>(m_rtpSession->getRttRequestDtmfCode()), 160);
    tone.setVolume(m_rtpSession->getRttRequestDtmfVolume());
    MediaLog::text(getLogger(),
                   TRWL::PRIO_INFO,
                   QString(QLatin1String(NetworkMediaTexts::rttRequestViaDtmf))
                       .arg(tone.rtpCode)
                       .arg(QDateTime::currentDateTimeUtc().toString()));
    QMutexLocker lock(&m_dtmfQueueMutex);
    m_dtmfQueue.append(tone);
}

void NetworkAudioWriterThread::sendRttMeasureResponse()
{
    if (!m_rtpSession)
        return;
    DtmfTone tone(static_cast<unsigned char>(m_rtpSession->getRttResponseDtmfCode()), 160);
    QMutexLocker lock(&m_dtmfQueueMutex);
    m_dtmfQueue.append(tone);
}

void NetworkAudioWriterThread::setDTMFPayloadType(int payloadType)
{
    // 96 to 127 is RTP's dynamic payload type range. A value such as 95 is refused and the
    // previous type stays in force.
    if (payloadType < 96 || payloadType > 127) {
        MediaLog::text(getLogger(), TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::dtmfPayloadOutOfRange));
        return;
    }
    m_dtmfPayloadType = payloadType;
    MediaLog::printf(getLogger(), TRWL::PRIO_TRACE, "Setting new DTMF payload type to %d", payloadType);
}

void NetworkAudioWriterThread::setOwningLine(int line)
{
    if (getLogger())
        getLogger()->setModuleName(QString(QLatin1String(NetworkMediaTexts::writerModuleName)).arg(line));
}

int NetworkAudioWriterThread::vdRealStartStream()
{
    // Checked before the base class starts the stream, so a device without a codec fails with
    // TalCodecUnavailable.
    if (!getCodec()) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(NetworkMediaTexts::unassignedCodec));
        return TalCodecUnavailable;
    }
    return VirtualAudioOutputDevice::vdRealStartStream();
}

void NetworkAudioWriterThread::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::writerStart));
    m_networkMonitor->reset();
    // A codec may be assigned while its adapted buffer does not exist yet; binding here closes
    // that gap before the loop starts.
    if (!m_mediaBuffers.m_fixedMwAdaptedMediaBuffer && getCodec())
        bindCodec(getCodec(), nullptr, 0);
    VirtualAudioOutputDevice::run();
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::writerDone));
}

void NetworkAudioWriterThread::threadBody()
{
    // The output cycle without the body-interval measurement of the device base.
    waitDataReady();
}

void NetworkAudioWriterThread::write()
{
    m_networkMonitor->UpdateStats();
    if (!isInMainLoop() || !m_rtpSession) {
        MediaLog::text(getLogger(),
                       TRWL::PRIO_WARNING,
                       QLatin1String(NetworkMediaTexts::writerNotRunningHead) + getName()
                           + QLatin1String(NetworkMediaTexts::writerNotRunningTail));
        return;
    }
    // Silence sends nothing but still advances the RTP timestamp, so the receiver sees the gap as
    // elapsed time. Returning here also leaves m_markNextPacket set for the next packet really
    // sent.
    if (isVadEnabled() && m_silence) {
        MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(NetworkMediaTexts::vadEnabled));
        m_rtpSession->IncrementTimestampDefault();
        return;
    }
    if (m_markNextPacket) {
        m_markNextPacket = false;
        m_rtpSession->SetDefaultMark(true);
    } else {
        m_rtpSession->SetDefaultMark(false);
    }

    int result;
    {
        // The lock is held through the send because tone refers to an element inside the queue,
        // which a concurrent append could move.
        QMutexLocker lock(&m_dtmfQueueMutex);
        if (!m_dtmfQueue.isEmpty()) {
            DtmfTone &tone = m_dtmfQueue.first();
            MediaLog::text(getLogger(),
                           TRWL::PRIO_DETAIL,
                           QLatin1String(NetworkMediaTexts::sendingDtmf) + maskedTone(tone));
            tone.incrementTimestamp();
            const unsigned char *payload = tone.data();
            // Timing begins with the first packet of a request tone. If a request is already
            // pending, its start time is kept and this tone is sent without restarting the
            // measurement.
            if (tone.rtpCode == m_rtpSession->getRttRequestDtmfCode() && !tone.isPartiallyTransmitted()
                && !m_rtpSession->isRttRequestPending()) {
                MediaLog::text(getLogger(),
                               TRWL::PRIO_DETAIL,
                               QLatin1String(NetworkMediaTexts::dtmfRttRequestStart)
                                   + QDateTime::currentDateTimeUtc().toString(QStringLiteral("hh:mm:ss.zzz")));
                m_rtpSession->startRttTimeMeasure();
            }
            // The timestamp increment of 0 keeps the packets of one event on the same RTP
            // timestamp, as telephone events require; the marker flags the event's start. The
            // default increment is applied once the tone is complete.
            result = m_rtpSession->SendPacket(payload, 4, quint8(m_dtmfPayloadType), !tone.isPartiallyTransmitted(), 0);
            if (tone.isFullyTransmitted()) {
                m_dtmfQueue.removeFirst();
                m_rtpSession->IncrementTimestampDefault();
            }
        } else {
            m_rtpSession->SetDefaultPayloadType(quint8(m_audioPayloadType));
            // A negative byte count would become a huge length when converted to size_t, so it is
            // clamped to 0.
            const int bytes = qMax(m_encodedBytes, 0);
            result = m_rtpSession->SendPacket(m_mediaBuffers.m_encodedMediaBuffer, size_t(bytes));
            m_networkMonitor->addOutgoingBytes(quint64(bytes));
        }
    }
    // Negative results are RTP library error codes. Audio and tone packets both add to the
    // counter, which needs atomicity but no ordering with other data.
    if (result < 0)
        MediaLog::printf(getLogger(),
                         TRWL::PRIO_ERROR,
                         "Error Sending RTP Packet: %s",
                         talrtp::RTPGetErrorString(result).c_str());
    else
        m_sentPackets.fetch_add(1, std::memory_order_relaxed);
}
