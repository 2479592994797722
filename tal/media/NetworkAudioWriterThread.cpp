#include "NetworkAudioWriterThread.h"

#include "MediaCodec.h"
#include "MediaLog.h"
#include "TALNetworkEngine.h"
#include "TALRtpSession.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace
{
// The tone's description with its digit masked: digits never reach a log.
QString maskedTone(const DtmfTone &tone)
{
    return QStringLiteral("DTMF: * (char) * (rtpcode) -- duration: %1 (ms) %2 (samples) -- xmitted: %3")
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
    MediaLog::printf(getLogger(), 10000, "NetworkAudioWriterThread created at address %p", static_cast<void *>(this));
}

NetworkAudioWriterThread::~NetworkAudioWriterThread()
{
    QMutexLocker lock(&m_dtmfQueueMutex);
    m_dtmfQueue.clear();
}

int NetworkAudioWriterThread::bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs)
{
    m_codec = codec;
    if (params)
        m_codecParams = *params;
    if (usecs)
        m_deviceUsecsPerPkt = usecs;
    else if (params && params->packetTimeMs > 0)
        m_deviceUsecsPerPkt = quint64(params->packetTimeMs) * 1000;
    m_networkMonitor->setDeviceUsecsPerPkt(m_deviceUsecsPerPkt);
    if (codec) {
        const size_t samples = size_t(quint64(codec->info.sampleRate) * m_deviceUsecsPerPkt / 1000000);
        m_pcm.assign(std::max<size_t>(samples, 1), 0);
        m_encoded.assign(std::max<size_t>(samples * 2, 4000), 0);
    }
    return 0;
}

int NetworkAudioWriterThread::getClockIncrement() const
{
    if (!m_codec)
        return 0;
    return int((m_codec->info.clockRate / 1000) * (m_deviceUsecsPerPkt / 1000));
}

void NetworkAudioWriterThread::sendDtmf(const DtmfTone &tone)
{
    QMutexLocker lock(&m_dtmfQueueMutex);
    m_dtmfQueue.append(tone);
}

int NetworkAudioWriterThread::queuedTones() const
{
    QMutexLocker lock(&m_dtmfQueueMutex);
    return m_dtmfQueue.size();
}

void NetworkAudioWriterThread::sendRttMeasureRequest()
{
    if (!m_rtpSession)
        return;
    DtmfTone tone(static_cast<unsigned char>(m_rtpSession->getRttRequestDtmfCode()), 160);
    tone.setVolume(m_rtpSession->getRttRequestDtmfVolume());
    MediaLog::text(getLogger(),
                   1000,
                   QStringLiteral("Sending a RTT measure request via DTMF using DTMF event: %1at%2")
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
    if (payloadType < 96 || payloadType > 127) {
        MediaLog::text(getLogger(),
                       100,
                       QStringLiteral("DTMF payload type cannot be changed to values outside the range 96-127"));
        return;
    }
    m_dtmfPayloadType = payloadType;
    MediaLog::printf(getLogger(), 100000, "Setting new DTMF payload type to %d", payloadType);
}

void NetworkAudioWriterThread::setOwningLine(int line)
{
    if (getLogger())
        getLogger()->setModuleName(QStringLiteral("NAWT - Line %1").arg(line));
}

int NetworkAudioWriterThread::vdRealStartStream()
{
    if (!m_codec) {
        MediaLog::text(getLogger(), 10, QStringLiteral("Tried to start this device with an unassigned codec"));
        return -21;
    }
    return VirtualAudioOutputDevice::vdRealStartStream();
}

void NetworkAudioWriterThread::run()
{
    MediaLog::text(getLogger(), 1000, QStringLiteral("Starting Network Writer Thread for this line"));
    m_networkMonitor->reset();
    m_playClock.start();
    m_nextPlayNs = 0;
    VirtualAudioOutputDevice::run();
    MediaLog::text(getLogger(), 1000, QStringLiteral("-------> Done with Network AUDIO Writer Thread for this line"));
}

bool NetworkAudioWriterThread::gatherInput(short *, int)
{
    return false;
}

void NetworkAudioWriterThread::threadBody()
{
    // Joins and removals of inputs are applied here, as every output device does in its own thread.
    if (isCDOpPending()) {
        performVidCDOps();
        setCDOpPending(false);
    }
    // One packet per play period, whatever the clock's tick.
    const qint64 now = m_playClock.nsecsElapsed();
    if (now < m_nextPlayNs)
        return;
    const qint64 period = qint64(m_deviceUsecsPerPkt) * 1000;
    m_nextPlayNs += period;
    if (now - m_nextPlayNs > 5 * period)
        m_nextPlayNs = now + period; // after a stall, no burst of catch-up packets
    encodePeriod();
    write();
}

void NetworkAudioWriterThread::encodePeriod()
{
    m_encodedBytes = 0;
    if (!m_codec || m_pcm.empty())
        return;
    m_silent = !gatherInput(m_pcm.data(), int(m_pcm.size())) || isPaused();
    if (m_silent)
        std::fill(m_pcm.begin(), m_pcm.end(), short(0));
    EncodingParams params = m_codecParams.encoding;
    params.inputBytes = int(m_pcm.size() * sizeof(short));
    const long bytes = m_codec->encode(m_pcm.data(), m_encoded.data(), &params);
    m_encodedBytes = bytes > 0 && size_t(bytes) <= m_encoded.size() ? int(bytes) : 0;
}

void NetworkAudioWriterThread::write()
{
    m_networkMonitor->UpdateStats();
    if (!isInMainLoop() || !m_rtpSession) {
        MediaLog::text(getLogger(),
                       100,
                       QStringLiteral("NAWT ") + getName() + QStringLiteral(" is not running: cannot write on it!"));
        return;
    }
    if (m_vadEnabled && m_silent) {
        MediaLog::text(getLogger(), 10000, QStringLiteral("VAD is enabled...no data will be sent on the network"));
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
        QMutexLocker lock(&m_dtmfQueueMutex);
        if (!m_dtmfQueue.isEmpty()) {
            DtmfTone &tone = m_dtmfQueue.first();
            MediaLog::text(getLogger(), 10000, QStringLiteral("Sending a DTMF for ") + maskedTone(tone));
            tone.incrementTimestamp();
            const unsigned char *payload = tone.data();
            if (tone.rtpCode == m_rtpSession->getRttRequestDtmfCode() && !tone.isPartiallyTransmitted()
                && !m_rtpSession->isRttRequestPending()) {
                MediaLog::text(getLogger(),
                               10000,
                               QStringLiteral("Starting Dtmf-RTT Request at ")
                                   + QDateTime::currentDateTimeUtc().toString(QStringLiteral("hh:mm:ss.zzz")));
                m_rtpSession->startRttTimeMeasure();
            }
            result = m_rtpSession->SendPacket(payload, 4, quint8(m_dtmfPayloadType), !tone.isPartiallyTransmitted(), 0);
            if (tone.isFullyTransmitted()) {
                m_dtmfQueue.removeFirst();
                m_rtpSession->IncrementTimestampDefault();
            }
        } else {
            m_rtpSession->SetDefaultPayloadType(quint8(m_audioPayloadType));
            result = m_rtpSession->SendPacket(m_encoded.data(), size_t(m_encodedBytes));
            m_networkMonitor->addOutgoingBytes(quint64(m_encodedBytes));
        }
    }
    if (result < 0)
        MediaLog::printf(getLogger(), 10, "Error Sending RTP Packet: %s", talrtp::RTPGetErrorString(result).c_str());
    else
        ++m_sentPackets;
}
