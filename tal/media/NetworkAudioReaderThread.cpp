/*
 * Takes RTP packets from a session one at a time, keeps the sequence, loss and jitter figures,
 * picks out telephone events and decodes the rest into the ring that other devices read. Each pass
 * of threadBody clears the previous packet, reads the next, lets TransportProtocolMNGT classify it
 * and, unless m_endOfCycle was set, decodes and appends it. A codec has to be bound before the
 * stream starts. m_ring is set only between startOfThread and endOfThread, so code on other
 * threads takes m_ringMutex and checks for null.
 */
#include "NetworkAudioReaderThread.h"

#include "AudioTexts.h"
#include "MediaCodec.h"
#include "MediaLog.h"
#include "NetMediaFlow.h"
#include "NetworkMediaTexts.h"
#include "RTPPacket.h"
#include "RTPSourceData.h"
#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "TALNetworkEngine.h"
#include "TALRtpSession.h"
#include "TalResultCodes.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

#include <cmath>

const QString NetworkAudioReaderThread::StatsRowStringFormat = QStringLiteral("%1 : %2 \n");

namespace
{
const char disablingDynamic[] =
    "Disabling dynamic dejitter buffer management. Buffers will not be adjusted automatically.";
const char enablingDynamic[] = "Enabling dynamic dejitter buffer management. Buffers will be adjusted automatically.";
const char settingRange[] = "Setting packet range for maximum inter-packet time calculation to %lu packets";
} // namespace

NetworkAudioReaderThread::NetworkAudioReaderThread(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualAudioInputDevice(name, registry)
    , m_networkMonitor(new TALNetworkEngine(this, name, getLogger()))
{
    m_seqNum.fill(0);
    m_ssrc.fill(0);
    // The monitor notices that media stopped or came back. The two slots add the flow number and
    // pass the news on as this class's own signals.
    connect(m_networkMonitor,
            &TALNetworkEngine::timeoutForMissingMediaElapsed,
            this,
            &NetworkAudioReaderThread::onMissingMediaTimerElapsed);
    connect(m_networkMonitor,
            &TALNetworkEngine::missingMediaRestarted,
            this,
            &NetworkAudioReaderThread::onMissingMediaRestarted);
    if (getLogger())
        getLogger()->setModuleName(name);
    MediaLog::printf(getLogger(),
                     TRWL::PRIO_DETAIL,
                     "NetworkAudioReaderThread created at address %p",
                     static_cast<void *>(this));
}

NetworkAudioReaderThread::~NetworkAudioReaderThread()
{
    // A held packet is deleted through the session, so the session still has to exist at this
    // point.
    returnCurrentPacket();
}

// A null params keeps the codec parameters and the RTP clock rate of the earlier binding, which
// lets followPacketTime change just the packet time. If the base refuses, the fields set below
// keep their old values.
int NetworkAudioReaderThread::bindCodec(QSharedPointer<MediaCodec> codec, CodecParams *params, unsigned long usecs)
{
    // The base binding refuses an empty codec and a packet time the codec does not allow.
    const int result = VirtualAudioInputDevice::bindCodec(codec, params, usecs);
    if (result != 0)
        return result;
    m_codec = codec;
    if (params) {
        m_codecParams = *params;
        // The RTP clock can differ from the sampling rate: G.722 samples at 16000 Hz but counts
        // timestamps at 8000 Hz. The negotiated rate therefore comes first and the codec's own
        // rate is the fallback.
        m_rtpClockRate = params->clockRate > 0 ? quint32(params->clockRate) : codec->info.sampleRate;
    } else if (m_rtpClockRate == 0) {
        m_rtpClockRate = codec->info.sampleRate;
    }
    // Read back from the device rather than taken from usecs, so the monitor and the loss
    // arithmetic work with the packet time the device really has.
    m_deviceUsecsPerPkt = m_deviceInfo->m_deviceUsecsPerPkt;
    m_networkMonitor->setDeviceUsecsPerPkt(m_deviceUsecsPerPkt);
    m_codecPayloadType = codec->info.payloadType;
    m_AudioUnencodedBufferSizeInSamples = m_mediaBuffers.m_AudioUnencodedBufferSizeInSamples;
    // Samples of one packet over all channels: 8000 Hz, 20000 microseconds and one channel give
    // 160. The 64-bit cast matters because 48000 times 120000 does not fit in 32 bits. Eight times
    // 160 is 1280, so the floor of 11520 decides the buffer size here.
    const size_t codecSamples =
        size_t(quint64(sampleRate()) * m_deviceUsecsPerPkt / 1000000) * qMax(1, int(codec->info.channels));
    // Room for the longest packet a peer may send (120 ms at 48 kHz, stereo).
    m_pcm.assign(std::max<size_t>(codecSamples * 8, 11520), 0);
    return 0;
}

// A peer sending another packet time than the bound one: the analysis of its sequence follows the
// packets; the device rebinds to it when the codec allows that packet time.
void NetworkAudioReaderThread::followPacketTime(quint64 usecs)
{
    if (usecs == 0 || usecs == m_deviceUsecsPerPkt)
        return;
    const QString head = QLatin1String(AudioTexts::usecsHead) + QString::number(usecs)
        + QLatin1String(AudioTexts::usecsMid) + QString::number(m_deviceUsecsPerPkt);
    if (m_codec->allowsPTime(unsigned(usecs))) {
        MediaLog::text(getLogger(), TRWL::PRIO_WARNING, head + QLatin1String(AudioTexts::usecsRebind));
        bindCodec(m_codec, nullptr, (unsigned long)usecs);
        return;
    }
    // Remembers the last packet time the codec refused, so a peer that alternates between an
    // allowed and a refused length does not bring up this warning each time.
    if (m_unbindablePacketUsecs != usecs) {
        MediaLog::text(getLogger(), TRWL::PRIO_WARNING, head + QLatin1String(AudioTexts::usecsCannot));
        m_unbindablePacketUsecs = (unsigned long)usecs;
    }
    m_deviceUsecsPerPkt = (unsigned long)usecs;
    m_networkMonitor->setDeviceUsecsPerPkt(m_deviceUsecsPerPkt);
}

quint32 NetworkAudioReaderThread::sampleRate() const
{
    return m_codec ? m_codec->info.sampleRate : 0;
}

int NetworkAudioReaderThread::vdRealStartStream()
{
    // Checked ahead of the base call, so a reader without a codec reports the error and starts
    // nothing.
    if (!m_codec) {
        MediaLog::text(getLogger(), TRWL::PRIO_ERROR, QLatin1String(NetworkMediaTexts::unassignedCodec));
        return TalCodecUnavailable;
    }
    return VirtualAudioInputDevice::vdRealStartStream();
}

int NetworkAudioReaderThread::vdRealStopStream()
{
    return VirtualAudioInputDevice::vdRealStopStream();
}

void NetworkAudioReaderThread::setDTMFPayloadType(int payloadType)
{
    // 96 to 127 is the dynamic payload range of RTP. A number outside it is dropped and the
    // earlier type stays in force.
    if (payloadType < 96 || payloadType > 127) {
        MediaLog::text(getLogger(), TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::dtmfPayloadOutOfRange));
        return;
    }
    m_dtmfPayloadType = payloadType;
    MediaLog::printf(getLogger(), TRWL::PRIO_TRACE, "Setting new DTMF payload type to %d", payloadType);
}

void NetworkAudioReaderThread::setWarningThresholdForMissingMedia(unsigned ms)
{
    MediaLog::text(getLogger(),
                   TRWL::PRIO_INFO,
                   QString(QLatin1String(NetworkMediaTexts::missingMediaWarning)).arg(ms));
    m_networkMonitor->setMissingMediaThreshold(ms);
}

void NetworkAudioReaderThread::SetDynamicRingManagementeEnabled(bool enabled)
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(enabled ? enablingDynamic : disablingDynamic));
    // The ring goes when the thread ends.
    QMutexLocker lock(&m_ringMutex);
    // Reaches just the ring that exists now. startOfThread switches the management off for each
    // new ring, so the call has to follow the thread's start to have an effect.
    if (m_ring)
        m_ring->setDynamicRingManagementeEnabled(enabled);
}

void NetworkAudioReaderThread::SetMaxDeltaTimeRange(unsigned long packets)
{
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, settingRange, packets);
    // Holds until the thread starts again, when startOfThread sets the range back to 200 packets.
    m_networkMonitor->SetMaxDeltaTimeRange(packets);
}

void NetworkAudioReaderThread::enableAudioPlc(bool enabled)
{
    m_audioPlcEnabled = enabled;
    // Raised after the value it announces. The ring itself is left alone here: applyPlcSettings
    // carries the change over before the next append.
    m_plcSettingsPending = true;
}

void NetworkAudioReaderThread::applyPlcSettings()
{
    // exchange reads and clears the flag in one step, so a change posted while the settings are
    // being applied raises it again and is picked up by the next call. The ring is tested first,
    // which leaves the flag set while there is no ring.
    if (!m_ring || !m_plcSettingsPending.exchange(false))
        return;
    m_ring->enablePlc(m_audioPlcEnabled);
    m_ring->setPlcType(TAL::PLCType(m_audioPlcType.load()));
    m_ring->setPlcWindowUsecs(m_audioPlcWindowUsecs);
}

void NetworkAudioReaderThread::setOwningLine(int line)
{
    if (getLogger())
        getLogger()->setModuleName(QString(QLatin1String(NetworkMediaTexts::readerModuleName)).arg(line));
}

void NetworkAudioReaderThread::onMissingMediaTimerElapsed()
{
    // With no flow attached the signal carries flow number 0.
    Q_EMIT missingMediaThresholdOverdue(quint8(m_mediaFlow ? m_mediaFlow->getFlowNumber() : 0));
}

void NetworkAudioReaderThread::onMissingMediaRestarted()
{
    Q_EMIT missingMediaRestarted(quint8(m_mediaFlow ? m_mediaFlow->getFlowNumber() : 0));
}

quint32 NetworkAudioReaderThread::getSSRCFromRtpPacket(const unsigned char *packet, size_t length)
{
    // 12 bytes is the fixed RTP header, and the SSRC fills its last four bytes in network order:
    // 12 34 56 78 in hex gives 0x12345678. A shorter packet gives 0.
    if (length < 12)
        return 0;
    return (quint32(packet[8]) << 24) | (quint32(packet[9]) << 16) | (quint32(packet[10]) << 8) | packet[11];
}

void NetworkAudioReaderThread::startOfThread()
{
    {
        // The ring holds the engine's internal format: it is the input ring the joined output
        // devices read, and the device's adapted-audio element ring stores it.
        QMutexLocker lock(&m_ringMutex);
        auto *ring = new RawMediaNetworkAudioDevRingBuffer(getName(),
                                                           double(format().sampleRate),
                                                           format().bytesPerSample,
                                                           format().channels,
                                                           2000,
                                                           m_networkMonitor,
                                                           getLogger());
        // The limits are kept in milliseconds and the ring wants microseconds: 60 becomes 60000.
        ring->setMinBufferUsecs(quint64(m_minJitterMs) * 1000);
        ring->setMaxBufferUsecs(quint64(m_maxJitterMs) * 1000);
        ring->disableSkipping(true);
        ring->setUsecsSkipQuantum(1000);
        ring->setMaxMsTolerance(40);
        ring->setMaxMsRingUsageTolerance(5000);
        ring->setUsecsSkipQuantum(150);
        installAdaptedRing(ring);
        // A second pointer to the ring the device now has installed. endOfThread just drops it and
        // leaves the removal to removeAdaptedRing.
        m_ring = ring;
    }

    // Makes the next packet the new reference for sequence number, timestamp and SSRC, so the gap
    // since an earlier run is not counted as loss.
    m_restartPending = true;
    m_firstJRTPLIBSeqNum = 0;
    m_numberOfReceivedRTPPkts = 0;
    m_countedSinceFirst = 0;
    m_duplicatePkts = 0;

    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(disablingDynamic));
    m_ring->setDynamicRingManagementeEnabled(false);
    MediaLog::printf(getLogger(), TRWL::PRIO_INFO, settingRange, 200ul);
    m_networkMonitor->SetMaxDeltaTimeRange(200);
    m_networkMonitor->reset();

    m_waitingFirstPacket = true;
    // Event codes are one byte, so this value cannot equal a received one.
    m_lastEventCode = 1000000;
    m_lastEventDuration = 0;
    m_eventTimestamp = m_eventSeqNum = 0;
    m_eventTimedOut = false;
    m_eventActive = 0;
    returnCurrentPacket();
    m_endOfCycle = false;
    m_ssrc.current = 0;

    // Ten times the minimum buffer, in seconds: 60000 microseconds give 0.6. It has to follow the
    // ring's setup, where that minimum is set.
    m_networkMonitor->setMaxPktArrivalTimeDelta(double(m_ring->getMinBufferUsecs()) * 10 / 1000000.0);
    m_lastInSeqSeqNum = 0;
    m_rttUsecs = 0;
    m_dtmfRttUsecs = 0;
    m_packetLossPercent = 0;
    usecsToDisplace = 0;
    m_ringDiscardPercent = 0;
    m_jitterUsecs = 0;

    m_audioPlcEnabled = true;
    m_plcWindowEqualToUsecsPerPkt = true;
    m_audioPlcType = 3;
    // applyPlcSettings returns at once when the flag is clear, and a new ring needs the settings
    // even if nobody changed them.
    m_plcSettingsPending = true;
    applyPlcSettings();
    MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(NetworkMediaTexts::readerRun));
}

void NetworkAudioReaderThread::endOfThread()
{
    returnCurrentPacket();
    {
        // m_ring is cleared under the lock before the ring is removed, so
        // SetDynamicRingManagementeEnabled finds either a live ring or null.
        QMutexLocker lock(&m_ringMutex);
        m_ring = nullptr;
    }
    removeAdaptedRing();
    MediaLog::text(getLogger(), TRWL::PRIO_DETAIL, QLatin1String(NetworkMediaTexts::readerEnd));
}

void NetworkAudioReaderThread::run()
{
    startOfThread();
    VirtualAudioInputDevice::run();
    endOfThread();
}

void NetworkAudioReaderThread::threadBody()
{
    // Publishes the figures as they stood after the previous pass, before this one changes them.
    if (m_mediaFlow && m_netStats.isUpdated())
        m_mediaFlow->updateNetStats(m_netStats);
    initializeAll();
    read();
    // The length outlives the packet: returnCurrentPacket leaves it set, so a pass that dropped
    // its packet still counts as work. initializeAll puts it back to 0, which is what an empty
    // pass reports.
    m_bodyHadWork = m_currentPacketLength != 0;
}

void NetworkAudioReaderThread::initializeAll()
{
    m_networkMonitor->UpdateStats();
    m_endOfCycle = false;
    // read decides by a null m_currentPacket that nothing arrived, so a packet left over from the
    // last pass has to go first.
    returnCurrentPacket();
    m_currentSourceInfo = nullptr;
    m_currentPacketLength = 0;
    m_encodedBuffer = nullptr;
    m_encodedBytes = 0;
}

// Several exits of a pass may call this, since the pointer is cleared and a second call does
// nothing. After it, pointers into the packet such as m_encodedBuffer must not be used.
void NetworkAudioReaderThread::returnCurrentPacket()
{
    if (!m_currentPacket)
        return;
    if (m_rtpSession) {
        m_rtpSession->BeginDataAccess();
        m_rtpSession->DeletePacket(m_currentPacket);
        m_rtpSession->EndDataAccess();
    }
    m_currentPacket = nullptr;
}

void NetworkAudioReaderThread::read()
{
    if (m_rtpSession && m_rtpSession->IsActive()) {
        // With a poll thread the session collects packets by itself. Without one, nothing arrives
        // unless it is polled here.
        if (!m_rtpSession->GetSessionParams().usePollThread)
            m_rtpSession->Poll();
        m_rtpSession->BeginDataAccess();
        // One packet is taken per pass. Others that are waiting stay in the session for the
        // following passes.
        if (m_rtpSession->GotoFirstSourceWithData()) {
            m_currentSourceInfo = m_rtpSession->GetCurrentSourceInfo();
            m_currentPacket = m_rtpSession->GetNextPacket();
            if (m_currentPacket) {
                m_currentPacketLength = m_currentPacket->GetPacketLength();
                const talrtp::RTPTime received = m_currentPacket->GetReceiveTime();
                // Seconds and microseconds joined into one count: 2 s and 500 microseconds give
                // 2000500. It is saved because decode needs it after the packet has been returned.
                m_currentArrivalUsecs = quint64(received.seconds) * 1000000u + received.microseconds;
                m_networkMonitor->addIncomingBytes(m_currentPacketLength + 28);
                if (m_ring && m_ring->isDynamicRingManagementEnabled())
                    m_networkMonitor->CalculateMaxDeltaTime(m_currentPacket->GetReceiveTime().GetDouble());
            }
        }
        // Access ends before the analysis and decoding, so the session's data is not held while
        // the codec works. The packet stays valid until returnCurrentPacket deletes it.
        m_rtpSession->EndDataAccess();
    }

    quint64 concealed = 0;
    // Nothing arrived: the time without media grows, and the ring still gets its tick so that its
    // management goes on.
    if (!m_currentPacket) {
        m_networkMonitor->increaseTimeSinceLastMediaSeen(getRegistry()->getClockMsecs());
        if (m_ring)
            m_ring->manageRingWithPLC(false, concealed);
        m_endOfCycle = true;
        return;
    }
    m_networkMonitor->resetTimeSinceLastMediaSeen(getRegistry()->getClockMsecs());
    // Packets are still fetched and returned during a pause, so they do not pile up in the session
    // and the missing-media time stays reset.
    if (isPaused()) {
        if (m_ring)
            m_ring->manageRing(false);
        returnCurrentPacket();
        m_endOfCycle = true;
        return;
    }
    TransportProtocolMNGT();
    if (!m_endOfCycle)
        decode();
}

void NetworkAudioReaderThread::TransportProtocolMNGT()
{
    talrtp::RTPPacket *p = m_currentPacket;
    if (!p)
        return;
    Logger *log = getLogger();
    const quint32 R = m_rtpClockRate;

    m_ssrc.store(p->GetSSRC());
    m_seqNum.store(p->GetExtendedSequenceNumber());
    m_rtpTimestamp.store(p->GetTimestamp());
    m_arrivalTime.store(p->GetReceiveTime().GetDouble());

    if (R) {
        // The signed 32-bit difference survives a timestamp wrap: from 4294967200 to 64 it is 160.
        const qint32 dTs = qint32(m_rtpTimestamp.current - m_rtpTimestamp.previous);
        // Arrival spacing minus timestamp spacing, smoothed by a sixteenth as in RFC 3550. Packets
        // 25 ms apart whose timestamps differ by 160 at 8000 Hz give 5 ms, which moves a jitter of
        // 0 to 0.3125 ms.
        const double D = (m_arrivalTime.current - m_arrivalTime.previous) - double(dTs) / double(R);
        m_jitterSeconds += (std::fabs(D) - m_jitterSeconds) * 0.0625;
        m_jitterRfc3550Ms = m_jitterSeconds * 1000.0;
    }

    // Kept in a local because the flag is cleared just below, while the classification further
    // down still has to know that this is the first packet.
    const bool restarted = m_restartPending;
    if (m_restartPending) {
        m_restartPending = false;
        m_firstJRTPLIBSeqNum = p->GetExtendedSequenceNumber();
        m_seqNum.fill(p->GetExtendedSequenceNumber());
        m_rtpTimestamp.fill(p->GetTimestamp());
        m_ssrc.fill(p->GetSSRC());
        m_highestSeqNum = p->GetExtendedSequenceNumber();
        m_highestTimestamp = p->GetTimestamp();
        m_countedSinceFirst = 0;
        m_lostCarried = 0;
    }

    ++m_numberOfReceivedRTPPkts;
    ++m_countedSinceFirst;
    m_netStats.update(TAL::STAT_RTP_PKT_RX, QVariant::fromValue<qulonglong>(m_numberOfReceivedRTPPkts));

    // The extended number carries the count of wraps above the 16 bits sent in the packet, so
    // 65535 is followed by 65536 and plain comparisons hold.
    const quint32 s = m_seqNum.current;
    if (m_firstJRTPLIBSeqNum > s)
        MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::seqNumBelowFirst));

    // Timestamp ticks one packet should advance: 8000 Hz and 20000 microseconds give 160.
    const quint32 E = quint32(quint64(R) * m_deviceUsecsPerPkt / 1000000);
    usecsToDisplace = 0;
    const bool ssrcChanged = m_ssrc.current != m_ssrc.previous;
    if (restarted) {
        // The first packet since the start: nothing to compare it with.
    } else if (!ssrcChanged && s == m_highestSeqNum + 1) {
        // In order, also after late packets filled a gap behind it.
        const quint32 dT = p->GetTimestamp() - m_highestTimestamp;
        if (!m_waitingFirstPacket) {
            if (dT > E)
                MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::tsJumpWithoutSeqGap));
            else if (dT < E)
                MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::negTsJumpWithoutSeqGap));
        }
    } else if (ssrcChanged) {
        MediaLog::text(log, TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::ssrcChanged));
        // The loss of the previous source stays counted; the new one starts afresh.
        m_firstJRTPLIBSeqNum = s;
        m_seqNum.fill(s);
        m_ssrc.fill(m_ssrc.current);
        m_rtpTimestamp.fill(m_rtpTimestamp.current);
        m_highestSeqNum = s;
        m_highestTimestamp = p->GetTimestamp();
        m_lostCarried = m_numberOfLostRTPPkts;
        // This packet was counted before the reset, hence 1 and not 0. The expected number is then
        // also 1, so the new source begins without loss of its own.
        m_countedSinceFirst = 1;
        m_duplicatePkts = 0;
    } else if (s < m_highestSeqNum && s != m_seqNum.previous) {
        // Late: its slot was counted as missing and is now filled; nothing to displace.
        MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::negSeqDelta));
    } else if (s == m_seqNum.previous || s == m_highestSeqNum) {
        ++m_duplicatePkts;
    } else {
        // Distance from the highest number so far. After 10, packet 13 gives 3, so two packets are
        // missing, and at 20000 microseconds each the displacement is 40000.
        const quint32 n = s - m_highestSeqNum;
        usecsToDisplace = (n - 1) * quint32(m_deviceUsecsPerPkt);
        if (!m_waitingFirstPacket) {
            // The timestamp should have moved by as many packets as the sequence number did: 3
            // packets at 160 ticks make 480.
            const quint32 En = quint32(quint64(R) * m_deviceUsecsPerPkt * n / 1000000);
            const quint32 dT = p->GetTimestamp() - m_highestTimestamp;
            if (dT != En) {
                MediaLog::text(log,
                               TRWL::PRIO_WARNING,
                               dT > En ? QLatin1String(NetworkMediaTexts::tsJumpWithSeqGap)
                                       : QLatin1String(NetworkMediaTexts::negTsJumpWithSeqGap));
                // In audio the marker flags the start of a talk spurt, where a timestamp jump
                // after silence is normal, so this second message is left out when it is set.
                if (!p->HasMarker())
                    MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::jumpsNotCongruent));
            }
        }
    }
    // A late packet does not move the reference back, so gaps are measured from the furthest
    // packet seen.
    if (s > m_highestSeqNum || ssrcChanged) {
        m_highestSeqNum = s;
        m_highestTimestamp = p->GetTimestamp();
    }
    // Duplicates are taken off so that they cannot hide a loss. For 10, 11, 11, 13 the expected
    // number is 4 and the counted one 4 - 1 = 3, which leaves 1 lost.
    const qint64 expected = qint64(m_highestSeqNum) - qint64(m_firstJRTPLIBSeqNum) + 1;
    const qint64 counted = qint64(m_countedSinceFirst) - qint64(m_duplicatePkts);
    // A packet older than the first one raises the counted number but not the expected one. The
    // lower bound of 0 keeps the difference from wrapping in the unsigned total.
    m_numberOfLostRTPPkts = m_lostCarried + quint32(qMax<qint64>(0, expected - counted));
    m_displacedUsecsTotal += usecsToDisplace;

    updateCurrentPLoss();
    updateRingDiscardRate();

    if (m_currentSourceInfo) {
        const talrtp::RTPTime rtt = m_currentSourceInfo->INF_GetRoundtripTime();
        m_rttUsecs = quint64(rtt.seconds) * 1000000 + rtt.microseconds;
        // The session gives jitter in timestamp units, so the RTP clock rate is needed for
        // microseconds: 40 units at 8000 Hz are 5000.
        if (m_codec && R)
            m_jitterUsecs = quint64(m_currentSourceInfo->INF_GetJitter()) * 1000000u / R;
        else {
            m_jitterUsecs = m_currentSourceInfo->INF_GetJitter();
            MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::invalidCodecRate));
        }
    }

    const quint16 q = quint16(s & 0xffff);
    if (m_waitingFirstPacket) {
        m_lastInSeqSeqNum = q;
        m_lastInSeqTimestamp = p->GetTimestamp();
        m_waitingFirstPacket = false;
    } else {
        const quint16 l = m_lastInSeqSeqNum;
        // Tells a late packet from a wrap of the 16-bit number. 98 after 100 is late and the
        // stored values stay. 0 after 65535 lies more than 10000 below, so it is taken as
        // progress.
        if (q<l &&int(q)> int(l) - 10000) {
            MediaLog::printf(log,
                             TRWL::PRIO_WARNING,
                             "[NART - (%p)] Warning: out of sequence ---- old= %d, new= %d",
                             static_cast<void *>(this),
                             int(l),
                             int(q));
        } else {
            m_lastInSeqTimestamp = p->GetTimestamp();
            m_lastInSeqSeqNum = q;
        }
    }

    // Comes after the sequence work, so event packets count towards loss and order as audio does.
    // The handler reads the payload and must run before the packet is returned. Ending the cycle
    // keeps the event away from the audio decoder.
    if (p->GetPayloadType() == m_dtmfPayloadType) {
        handleTelephoneEvent();
        returnCurrentPacket();
        m_endOfCycle = true;
        return;
    }

    if (m_eventActive) {
        if (R) {
            const qint64 delta = qAbs(qint64(m_lastInSeqTimestamp) - qint64(m_eventTimestamp));
            // Ticks are turned into milliseconds: at 8000 Hz, 80000 ticks are 10000 ms. An event
            // still open that far from the current timestamp is given up, and the flag lets its
            // later packets be logged as timed out.
            if (delta * 1000 / R >= 10000) {
                m_eventActive = 0;
                m_eventTimedOut = true;
            }
        } else {
            MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::zeroSampleRate));
        }
    }
    if (p->GetPayloadType() == 13 && m_codecPayloadType != 13)
        qDebug(NetworkMediaTexts::comfortNoise, 13);
    m_encodedBuffer = reinterpret_cast<const char *>(p->GetPayloadData());
    m_encodedBytes = int(p->GetPayloadLength());
    // Payload type 18 is G.729, whose speech frames take 10 bytes. A 2-byte payload is a silence
    // description, dropped here. m_encodedBuffer still points into the returned packet, so
    // m_endOfCycle has to keep read from calling decode.
    if (m_encodedBytes == 2 && m_codecPayloadType == 18) {
        returnCurrentPacket();
        m_endOfCycle = true;
    }
}

void NetworkAudioReaderThread::handleTelephoneEvent()
{
    talrtp::RTPPacket *p = m_currentPacket;
    Logger *log = getLogger();
    // A telephone-event payload has four bytes: the code, a byte whose top bit marks the end, and
    // a 16-bit duration in timestamp ticks, high byte first. 05 8A 03 20 in hex is event 5, ended,
    // with duration 800.
    if (p->GetPayloadLength() < 4) {
        MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::shortTelephoneEvent));
        return;
    }
    const unsigned char *payload = p->GetPayloadData();
    const int e = payload[0];
    const bool end = payload[1] & 0x80;
    const int d = (int(payload[2]) << 8) | payload[3];
    // Taken from the in-sequence fields, so TransportProtocolMNGT has to update them before it
    // calls this method.
    const quint64 t = m_lastInSeqTimestamp;
    const quint64 q = m_lastInSeqSeqNum;

    if (m_rtpSession) {
        // Runs ahead of the check for repeated packets. An event matching the request code ends
        // the round-trip measurement just while one is pending, so the further packets of that
        // event do not stop it twice.
        if (e == m_rtpSession->getRttRequestDtmfCode() && m_rtpSession->isRttRequestPending()) {
            m_dtmfRttUsecs = quint32(m_rtpSession->stopRttTimeMeasure() / 1000);
            MediaLog::text(log,
                           TRWL::PRIO_DETAIL,
                           QString(QLatin1String(NetworkMediaTexts::rttDtmfEvent))
                               .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("hh:mm:ss.zzz")))
                               .arg(m_dtmfRttUsecs));
        } else if (e == m_rtpSession->getRttResponseDtmfCode()) {
            MediaLog::text(log,
                           TRWL::PRIO_INFO,
                           QLatin1String(NetworkMediaTexts::rttDtmfRequest)
                               + QDateTime::currentDateTimeUtc().toString());
            if (m_rtpSession->isRttResponseEnabled()) {
                Q_EMIT m_rtpSession->rttMeasureResponseRequested();
                // One event spans several packets and each passes through here. Switching the
                // response off at once keeps them from asking for another answer each, and the
                // trigger arranges for it to come back later.
                m_rtpSession->disableRttResponse();
                m_rtpSession->triggerReEnableRttResponse();
            }
        }
    }

    // Packets of one event share a timestamp, so a different one means a new event has begun.
    if (t != m_eventTimestamp) {
        if (m_eventTimedOut) {
            MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::eventTimedOut));
            m_eventTimedOut = false;
        }
        if (!p->HasMarker())
            MediaLog::printf(log,
                             TRWL::PRIO_INFO,
                             "Implicit telephone event start detected (first packet not marked: lost or not compliant. "
                             "RTP Stamp is %lu)",
                             static_cast<unsigned long>(t));
        if (m_eventActive) {
            // The previous event never ended: close it under its own code and last duration.
            Q_EMIT sigDtmfStopped(m_lastEventCode, m_lastEventDuration);
            MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::eventClosedWithoutEnd));
        }
        Q_EMIT sigDtmfStarted(e);
        m_eventActive = 1;
        // The first packet seen may already be the last of its event when earlier ones were lost,
        // so start and stop both go out.
        if (end) {
            Q_EMIT sigDtmfStopped(e, d);
            m_eventActive = 0;
        }
    } else if (m_eventSeqNum == q) {
        MediaLog::text(log,
                       TRWL::PRIO_INFO,
                       m_eventActive ? QLatin1String(NetworkMediaTexts::eventRepeatedSn)
                                     : QLatin1String(NetworkMediaTexts::eventRepeatedSnTimedOut));
        // Returns before the fields at the end are written, so a repeated packet leaves the event
        // state as it was.
        return;
    } else if (m_eventSeqNum > q) {
        MediaLog::text(log,
                       TRWL::PRIO_INFO,
                       m_eventActive ? QLatin1String(NetworkMediaTexts::eventDelayedActive)
                                     : QLatin1String(NetworkMediaTexts::eventDelayedTimedOut));
        return;
    } else {
        if (m_eventSeqNum + 1 < q)
            MediaLog::text(log, TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::eventLostPackets));
        if (p->HasMarker())
            MediaLog::text(log, TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::eventMarkedMiddle));
        // Senders repeat the final packet of an event against loss. The first to arrive emits the
        // stop and clears m_eventActive, and the others are just logged.
        if (end) {
            if (m_eventActive) {
                Q_EMIT sigDtmfStopped(e, d);
                m_eventActive = 0;
            } else {
                MediaLog::text(log, TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::eventRepeatedEnd));
            }
        } else if (!m_eventActive) {
            if (m_eventTimedOut)
                MediaLog::text(log, TRWL::PRIO_INFO, QLatin1String(NetworkMediaTexts::eventMiddleTimedOut));
            else
                MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::eventMiddleNoTimeoutFlag));
        }
        if (e != m_lastEventCode)
            MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::eventTypeChanged));
    }
    m_eventTimestamp = t;
    m_eventSeqNum = q;
    // Code and duration are kept for the case in which no end packet comes: the next event then
    // closes this one with them.
    m_lastEventCode = e;
    m_lastEventDuration = d;
}

void NetworkAudioReaderThread::decode()
{
    long produced = 0;
    if (m_codec && m_encodedBuffer && m_encodedBytes > 0 && !m_pcm.empty()) {
        EncodingParams params = m_codecParams.encoding;
        // Set on a copy, so the bound parameters stay as they are. It tells the codec how many
        // bytes m_pcm can take: 11520 samples are 23040 bytes.
        params.inputBytes = int(m_pcm.size() * sizeof(short));
        produced = m_codec->decode(m_pcm.data(), const_cast<char *>(m_encodedBuffer), m_encodedBytes, &params);
        if (produced > long(m_pcm.size() * sizeof(short)))
            produced = 0; // a codec that overran its bound is not trusted with the ring
    }
    // The encoded bytes lie inside the packet, so it can be returned only once the codec has
    // finished, and the pointer into it is cleared along with it.
    returnCurrentPacket();
    m_encodedBuffer = nullptr;
    if (produced <= 0 || !sampleRate())
        return;
    ++m_decodedPackets;
    const int channels = qMax<int>(m_codec->info.channels, 1);
    // Bytes to frames to time: 640 bytes in stereo are 320 samples or 160 frames, which at 8000 Hz
    // last 20000 microseconds.
    const quint64 frames = quint64(produced) / sizeof(short) / quint64(channels);
    const quint64 usecs = frames * 1000000 / sampleRate();
    followPacketTime(usecs);
    const AudioMediaInfo &own = format();
    // The ring was created with this format, so the decoded samples can go in directly only if
    // rate, sample size and channel count all agree.
    if (own.sampleRate == double(sampleRate()) && own.bytesPerSample == 2 && own.channels == channels) {
        appendMediaToRing(reinterpret_cast<const char *>(m_pcm.data()), usecs);
    } else {
        // Another internal format: the decoded packet is converted as the other input devices do,
        // into the device's own buffer.
        const quint32 bytes = convertInto(reinterpret_cast<const char *>(m_pcm.data()),
                                          quint32(produced),
                                          double(sampleRate()),
                                          channels,
                                          own,
                                          m_convertedPcm);
        if (bytes == 0)
            return;
        appendMediaToRing(m_convertedPcm.data(), usecs);
    }
    if (m_ring) {
        if (ArrivalTrace *trace = m_ring->arrivalTrace())
            trace->noteWritten(m_ring->getCurrentElement_W(), m_currentArrivalUsecs);
        // As every input device's tick after its append: releases a refilled ring to its readers.
        m_ring->manageRing(true);
    }
}

int NetworkAudioReaderThread::appendMediaToRing(const char *pcm, quint64 usecs)
{
    if (!m_ring)
        return 0;
    // Pending concealment settings are applied here, on the reader's own pass, so they are in
    // force for the packet about to be added.
    applyPlcSettings();
    if (m_audioPlcEnabled && usecsToDisplace != 0) {
        if (m_deviceUsecsPerPkt && usecsToDisplace % m_deviceUsecsPerPkt != 0)
            qDebug(NetworkMediaTexts::displacementNotMultiple);
        if (m_plcWindowEqualToUsecsPerPkt) {
            m_audioPlcWindowUsecs = quint32(m_deviceUsecsPerPkt);
            m_ring->setPlcWindowUsecs(m_audioPlcWindowUsecs);
        }
        // Tells the ring how much time is missing in front of this packet. The value is then
        // cleared so that the gap is applied once.
        const int result = m_ring->append_with_displacement(pcm, usecs, nullptr, qint64(usecsToDisplace));
        usecsToDisplace = 0;
        return result;
    }
    // With concealment off, or without a gap, the packet simply follows the previous one. A
    // displacement left over is not carried on, as TransportProtocolMNGT zeroes it for the next
    // packet.
    return m_ring->append(pcm, usecs);
}

void NetworkAudioReaderThread::updateCurrentPLoss()
{
    const double received = double(m_numberOfReceivedRTPPkts);
    const double lost = double(m_numberOfLostRTPPkts);
    if (received + lost <= 0)
        return;
    // With 95 packets received and 5 lost this is (1 - 95/100) * 100, or 5 percent.
    const float loss = float((1.0 - received / (lost + received)) * 100.0);
    if (loss < 0 || loss > 100) {
        MediaLog::printf(getLogger(), TRWL::PRIO_ERROR, "Packet Loss out of range: %f\n", double(loss));
        MediaLog::printf(getLogger(),
                         TRWL::PRIO_ERROR,
                         "No. Received RTP Pkts / No. Lost RTP Pkts: %d / %d\n",
                         int(m_numberOfReceivedRTPPkts),
                         int(m_numberOfLostRTPPkts));
        MediaLog::printf(getLogger(),
                         TRWL::PRIO_ERROR,
                         "m_firstJRTPLIBSeqNum: %d; curr_seq: %d; m_numberOfReceivedRTPPkts: %d \n",
                         int(m_firstJRTPLIBSeqNum),
                         int(m_seqNum.current),
                         int(m_numberOfReceivedRTPPkts));
    }
    m_packetLossPercent = loss;
}

void NetworkAudioReaderThread::updateRingDiscardRate()
{
    if (m_AudioUnencodedBufferSizeInSamples == 0) {
        MediaLog::text(getLogger(), TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::bufferSizeNotPositive));
    } else if (m_ring) {
        // Whole packets' worth of samples the ring has skipped: 800 samples at 160 per packet
        // count as 5, while 100 count as 0.
        m_ringDiscardedPkts = m_ring->getCurrentSkippedSamples() / m_AudioUnencodedBufferSizeInSamples;
    }
    if (m_ringDiscardedPkts == 0 || m_numberOfReceivedRTPPkts == 0)
        return;
    const float r = float(m_ringDiscardedPkts) / float(m_numberOfReceivedRTPPkts) * 100.0f;
    // A ratio of 100 or more is logged and the last percentage below that is kept. 5 discarded out
    // of 200 received give 2.5.
    if (r >= 100) {
        MediaLog::text(getLogger(), TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::ringLossOver100));
        return;
    }
    m_ringDiscardPercent = r;
}

void NetworkAudioReaderThread::updateCurrentRTTUSecs()
{
    if (!m_rtpSession)
        return;
    Logger *log = getLogger();
    m_rtpSession->BeginDataAccess();
    if (!m_rtpSession->GotoFirstSource()) {
        MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::noFirstSource));
        MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::emptySourceList));
        // The early exit has to end the data access too, as the normal path does at the bottom.
        m_rtpSession->EndDataAccess();
        return;
    }
    int position = 1;
    do {
        talrtp::RTPSourceData *source = m_rtpSession->GetCurrentSourceInfo();
        // The source list can hold this side's own entry, which is skipped. The first other source
        // supplies the value and ends the search.
        if (source && source->GetSSRC() != m_rtpSession->GetLocalSSRC()) {
            const talrtp::RTPTime rtt = source->INF_GetRoundtripTime();
            if (rtt.seconds == 65535) {
                MediaLog::printf(log,
                                 TRWL::PRIO_WARNING,
                                 "JRTPLIB Returned the unexpected %d RTT sec value: ignoring it!",
                                 65535);
                m_rttUsecs = 0;
            } else {
                m_rttUsecs = quint64(rtt.seconds) * 1000000 + rtt.microseconds;
            }
            break;
        }
        ++position;
    } while (m_rtpSession->GotoNextSource());
    // With the own entry and one peer the loop stops at position 1 or 2. Reaching 3 means two
    // entries were passed without finding a peer.
    if (position >= 3)
        MediaLog::text(log, TRWL::PRIO_WARNING, QLatin1String(NetworkMediaTexts::tooManySources));
    m_rtpSession->EndDataAccess();
}

// Copies the figures of the pass into the statistics object and hands the flow a copy, which other
// threads read under the flow's lock. Units differ: STAT_RTT and STAT_JITTER normally carry
// microseconds, STAT_JITTER_RFC3550 milliseconds.
void NetworkAudioReaderThread::postTBodyStatsOperations()
{
    m_netStats.update(TAL::STAT_PLOSS, double(m_packetLossPercent));
    m_netStats.update(TAL::STAT_PLOSS_JITTER, double(m_ringDiscardPercent));
    m_netStats.update(TAL::STAT_RTT, quint32(m_rttUsecs));
    m_netStats.update(TAL::STAT_DTMF_RTT, m_dtmfRttUsecs);
    m_netStats.update(TAL::STAT_JITTER, double(m_jitterUsecs));
    m_netStats.update(TAL::STAT_JITTER_RFC3550, m_jitterRfc3550Ms);
    if (m_mediaFlow && m_netStats.isUpdated())
        m_mediaFlow->updateNetStats(m_netStats);
}
