/*
 * Keeps the state of one call line and prepares the SDP of its calls. Status changes go through
 * setLineStatus, which also runs the cancel timer, times the call and, on LineAvailable, saves the
 * flows' statistics and deletes them. createLocalSDP turns the codec factory's template into the
 * local text, and negotiateSDP matches that against the stored remote text, so both have to be in
 * place first. Events from the RTP side arrive as slots and leave as signals that carry the line
 * number.
 */
#include "MoIpLine.h"

#include "CodecFactory.h"
#include "EngineSettings.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "MoIpLineTexts.h"
#include "NetMediaFlow.h"
#include "NetworkUtils.h"
#include "SdpNegotiator.h"
#include "TALLogConfig.h"
#include "TALRtpSession.h"
#include "TalResultCodes.h"

#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>
#include <QtCore/QTimer>

namespace T = MoIpLineTexts;

// Looked up with value(), so a status without an entry here reads as an empty string instead of
// failing.
const QMap<int, QString> MoIpLine::m_sLineStatusStringMap = {{0, QStringLiteral("LineAvailable")},
                                                             {1, QStringLiteral("LineReserved")},
                                                             {2, QStringLiteral("LineSessionProgress")},
                                                             {3, QStringLiteral("LineToBeFreed")},
                                                             {4, QStringLiteral("CallInProgress")},
                                                             {5, QStringLiteral("CancelSent")},
                                                             {6, QStringLiteral("CancelSentSessionProgress")}};

const QMap<int, QString> MoIpLine::m_sLineOnHoldStatusStringMap = {{0, QStringLiteral("LocalOnHold")},
                                                                   {1, QStringLiteral("ReqRemoteOnHold")},
                                                                   {2, QStringLiteral("RemoteOnHold")},
                                                                   {3, QStringLiteral("ReqFullDuplex")},
                                                                   {4, QStringLiteral("FullDuplex")},
                                                                   {5, QStringLiteral("ReqInactive")},
                                                                   {6, QStringLiteral("Inactive")}};

// The line number is kept in 8 bits, so id has to lie in 0 to 255 for getLineId and the signals to
// report it unchanged.
MoIpLine::MoIpLine(int id, CodecFactory *codecs, EngineSettings *settings, VirtualDeviceFactory *deviceFactory)
    : m_lineId(quint8(id))
    , m_logConfig(settings ? settings->getLogInfo() : TALLogConfig())
    , m_codecs(codecs)
    , m_deviceFactory(deviceFactory)
    , m_cancelAckTimer(new QTimer(this))
{
    // Without settings these members keep the defaults of the class definition, such as a DSCP of
    // 0 and a missing-media threshold of 0.
    if (settings) {
        const TosDefaultSettings tos = settings->getTosDefaults();
        m_defaultSipDscp = tos.sipTos;
        m_defaultAudioDscp = tos.audioTos;
        m_defaultVideoDscp = tos.videoTos;
        m_defaultDscpPolicy = int(tos.dscpPolicy);
        m_missingMediaThresholdMs = settings->getMissingMediaMillisThreshold();
        m_hangupOnMissingMedia = settings->getMissingMediaHangupPolicy();
    }
    // Without the engine's settings there is no log folder: the logger keeps nothing.
    Tracewell *tracewell = Tracewell::instance(QLatin1String(TALLog::tracewellInstance));
    const QString name = QLatin1String(T::loggerPrefix) + QString::number(id);
    m_logger = settings ? tracewell->createFileLogger(name, m_logConfig.getMainLoggerFile(), WriterConfig())
                        : tracewell->createLogger(name);
    // One timeout per cancel: it does not fire again until setLineStatus starts it anew.
    m_cancelAckTimer->setSingleShot(true);
    connect(m_cancelAckTimer, &QTimer::timeout, this, &MoIpLine::sipRaceCancelAckLate);
}

// Flows left at shutdown during a call go with the line; their devices belong to the registry.
MoIpLine::~MoIpLine()
{
    qDeleteAll(m_flows);
    m_flows.clear();
    m_defaultFlow = nullptr;
    delete m_logger;
}

// The collector frees lines from its own thread; a flow's RTP session (and its timers) goes in
// the thread it was made in.
void MoIpLine::deleteFlow(NetMediaFlow *flow)
{
    // The session's thread decides where the flow is destroyed, so a flow handed in here must have
    // its session.
    TALRtpSession *session = flow->getRtpSession();
    if (session->thread() == QThread::currentThread()) {
        delete flow;
        return;
    }
    // The deletion is posted to the session's thread and runs when its event loop gets to it, so
    // the flow can outlive this call. The lambda captures only the flow pointer and needs nothing
    // from the line.
    QMetaObject::invokeMethod(
        session,
        [flow] {
            delete flow;
        },
        Qt::QueuedConnection);
}

void MoIpLine::setDebugLevel(int level)
{
    if (m_logger)
        m_logger->setVerbosityAcceptedLevel(level);
}

int MoIpLine::getDebugLevel() const
{
    return m_logger ? m_logger->verbosityAcceptedLevel() : 0;
}

QString MoIpLine::getLineStatusString() const
{
    return m_sLineStatusStringMap.value(int(m_status));
}

QString MoIpLine::getLineOnHoldStatusString() const
{
    return m_sLineOnHoldStatusStringMap.value(int(m_holdStatus));
}

void MoIpLine::setLineStatus(LineStatusType status)
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::changingStatus) + QString::number(int(status)) + QLatin1String(")")
                       + m_sLineStatusStringMap.value(int(status)));
    // QTimer::start restarts a running timer, so moving from one cancel state to the other begins
    // the 500 ms wait again. Flows and call times stay as they are on this branch.
    if (status == CancelSent || status == CancelSentSessionProgress) {
        m_cancelAckTimer->start(cancelAckTimeoutMs);
        const QString running = m_cancelAckTimer->isActive() ? QStringLiteral("true") : QStringLiteral("false");
        qDebug() << T::cancelTimerRunning << running;
        MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(T::cancelTimerRunning) + running);
    } else {
        if (status == LineAvailable) {
            if (m_callStartTime.isValid())
                m_callDuration = int(m_callStartTime.elapsed() / 1000);
            // Each flow is taken out of the list, and m_defaultFlow cleared if it pointed there,
            // before the flow is destroyed, so neither is left pointing at a deleted object. Empty
            // slots are simply dropped.
            while (!m_flows.isEmpty()) {
                NetMediaFlow *flow = m_flows.takeFirst();
                if (flow == m_defaultFlow)
                    m_defaultFlow = nullptr;
                if (flow) {
                    // Has to come before deleteFlow, which may destroy the flow at once. A later
                    // flow with the same number replaces the entry.
                    m_finalFlowStats.insert(flow->getFlowNumber(), flow->getNetStats());
                    deleteFlow(flow);
                }
            }
            m_delayedOffer = false;
        } else if (status == CallInProgress) {
            // Each entry into CallInProgress restarts the clock, even when the line is already in
            // that state.
            m_callStartTime.start();
            m_callDuration = 0;
        }
        m_cancelAckTimer->stop();
    }
    // Assigned last, so code reached from the steps above still sees the previous status.
    m_status = status;
}

void MoIpLine::setAvailable()
{
    // m_lineLock is not recursive: anything that runs on this thread inside setLineStatus would
    // deadlock if it took the lock again.
    QMutexLocker lock(&m_lineLock);
    setLineStatus(LineAvailable);
}

bool MoIpLine::reserveLine()
{
    setLineStatus(LineReserved);
    updateHoldStatus(FullDuplex);
    // Clears the identity of the call before, so the getters return empty strings until
    // setCallInfo is called for the new one.
    m_callId.clear();
    m_caller.clear();
    m_callee.clear();
    return true;
}

// Placing the call failed: codec parameters meant for that call only go as well.
void MoIpLine::unreserveLine()
{
    setLineStatus(LineAvailable);
    updateHoldStatus(FullDuplex);
    restoreOneCallCodecParams();
}

// Keeps one step of history, the hold state and negotiated SDP in force before the change. After
// FullDuplex, ReqRemoteOnHold and RemoteOnHold in turn, the state to revert to is ReqRemoteOnHold,
// not FullDuplex.
void MoIpLine::updateHoldStatus(LineOnHoldStatusType status)
{
    m_previousHoldStatus = m_holdStatus;
    m_lastNegotiatedSdp = m_negotiatedSdp;
    m_holdStatus = status;
}

void MoIpLine::setLineOnHoldStatus(LineOnHoldStatusType status)
{
    updateHoldStatus(status);
}

// Restores the hold state but not the SDP, which callers can fetch with getLastNegotiatedSDP. The
// previous state is left in place, so a second call returns the same value.
MoIpLine::LineOnHoldStatusType MoIpLine::revertOnHoldStatus()
{
    m_holdStatus = m_previousHoldStatus;
    return m_holdStatus;
}

void MoIpLine::setMediaStatus(LineMediaStatusType status)
{
    m_mediaNotConnected = status != MediaConnected;
}

int MoIpLine::getCallDuration() const
{
    // During a call the time is computed on each query and cut to whole seconds: 61900 ms gives
    // 61. In other states the value stored by setLineStatus is returned.
    if (m_status == CallInProgress && m_callStartTime.isValid())
        return int(m_callStartTime.elapsed() / 1000);
    return m_callDuration;
}

bool MoIpLine::addSipSessionHandle(ResipCallData *dialogSet)
{
    // A line holds one dialog set; a second is refused and the first stays.
    if (m_dialogSet)
        return false;
    m_dialogSet = dialogSet;
    return true;
}

void MoIpLine::setCallInfo(const QString &callId, const QString &caller, const QString &callee)
{
    m_callId = callId;
    m_caller = caller;
    m_callee = callee;
}

void MoIpLine::setLocalSDP(const QString &sdp)
{
    m_localSdp = sdp;
}

QString MoIpLine::getLocalSDP() const
{
    return m_localSdp;
}

void MoIpLine::setRemoteSDP(const QString &sdp)
{
    m_remoteSdp = sdp;
    // The Latin-1 round trip affects the log alone: characters outside that set are lost there,
    // while m_remoteSdp keeps them.
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::assignedIncomingSdp) + QString::fromLatin1(sdp.toLatin1()));
}

QString MoIpLine::getRemoteSDP() const
{
    return m_remoteSdp;
}

void MoIpLine::setNegotiatedSDP(const QString &sdp)
{
    m_negotiatedSdp = sdp;
}

QString MoIpLine::getNegotiatedSDP() const
{
    return m_negotiatedSdp;
}

QString MoIpLine::getLastNegotiatedSDP() const
{
    return m_lastNegotiatedSdp;
}

// Fills the template in steps: address, one port per flow, media type names, then the session
// attributes. Ports are filled in for flows that exist by now, so the flows have to be allocated
// first.
QString MoIpLine::createLocalSDP(int audio, int video, int data, EngineSettings *settings)
{
    QString sdp = m_codecs ? m_codecs->getSDP(audio, video, data, m_codecParams) : QString();

    QString address;
    // A configured external address wins and skips the local lookup altogether.
    const QString external = settings ? settings->getExternalIp() : QString();
    if (!external.isEmpty()) {
        address = external;
        MediaLog::text(m_logger, TRWL::PRIO_INFO, QString::fromLatin1(T::externalIpOverride).arg(external));
    } else {
        address = settings ? settings->getLocalIp() : QString();
        if (address.isEmpty())
            MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(T::noIpConfigured));
        // An empty or wildcard address gives the peer nothing to send to, so the address used to
        // reach the default proxy is looked up instead. Without settings the proxy address passed
        // is empty.
        if (address.isEmpty() || address == QLatin1String("0.0.0.0"))
            address =
                NetworkUtils::findIpUsedToReachAddress(settings ? settings->getDefaultProxyAddress() : QString(), 100);
        MediaLog::text(m_logger, TRWL::PRIO_INFO, QString::fromLatin1(T::usingLocalIp).arg(address));
    }
    sdp.replace(QLatin1String(T::localIpPlaceholder), address);
    m_localSdp = sdp;

    for (int i = 0; i < m_flows.size(); ++i) {
        const NetMediaFlow *flow = m_flows.at(i);
        if (!flow)
            continue;
        // The position in m_flows is part of the placeholder: the port of flow 2 goes where the
        // template names index 2. Empty slots are skipped but still counted, which keeps later
        // flows matched to their own placeholders.
        m_localSdp.replace(QLatin1String(T::localPortPlaceholder) + QString::number(i)
                               + QLatin1String(T::placeholderEnd),
                           QString::number(getLocalRtpPort(i)));
    }
    m_localSdp.replace(QLatin1String(T::audioTypePlaceholder), QLatin1String("audio"));
    m_localSdp.replace(QLatin1String(T::videoTypePlaceholder), QLatin1String("video"));
    m_localSdp.replace(QLatin1String(T::dataTypePlaceholder), QLatin1String("data"));

    QString attributes;
    for (const SessionAttribute &attribute : qAsConst(m_sessionAttributes))
        attributes += attribute.toString() + QLatin1String("\r\n");
    const int at = m_localSdp.indexOf(QLatin1String(T::telephoneEventFmtp));
    // The attributes go in as whole lines, each with its CRLF and in list order, just ahead of the
    // telephone-event text. An SDP without that text gets no attributes.
    if (at >= 0)
        m_localSdp.insert(at, attributes);
    return m_localSdp;
}

// Writes error only on failure: TalMissingConfig without a negotiator, TalNoMatchingCodec when no
// flow comes out. Callers must set it to their success value beforehand.
QVector<NetMediaFlowInfo> MoIpLine::negotiateSDP(int &error, int &telephoneEventPt)
{
    if (!m_negotiator) {
        error = TalMissingConfig;
        return {};
    }
    QVector<NetMediaFlowInfo> flows = m_negotiator->negotiateSdp(m_localSdp, m_remoteSdp, telephoneEventPt);
    if (flows.isEmpty())
        error = TalNoMatchingCodec;
    return flows;
}

void MoIpLine::setExtraCodecParams(const CodecParamMap &params)
{
    m_codecParams = params;
}

// Merges by parameter, not by codec: with OPUS {a=1, b=2} held and OPUS {b=3} given, the result is
// OPUS {a=1, b=3}. A codec not yet held is taken over whole.
void MoIpLine::mergeExtraCodecParams(const CodecParamMap &params)
{
    for (auto codec = params.cbegin(); codec != params.cend(); ++codec) {
        auto existing = m_codecParams.find(codec.key());
        if (existing == m_codecParams.end()) {
            m_codecParams.insert(codec.key(), codec.value());
            continue;
        }
        for (auto p = codec.value().cbegin(); p != codec.value().cend(); ++p)
            existing->insert(p.key(), p.value());
    }
}

void MoIpLine::setExtraCodecParamsOnlyForNextCall(const CodecParamMap &params)
{
    // The copy has to be taken before the merge. Since it is later put back whole, changes made
    // through setCodecParam in the meantime go with it.
    m_savedCodecParams = m_codecParams;
    mergeExtraCodecParams(params);
    m_nextCallOnly = true;
}

void MoIpLine::restoreOneCallCodecParams()
{
    // Without this test, a call with nothing pending would replace the line's parameters with the
    // empty saved map.
    if (!m_nextCallOnly)
        return;
    m_nextCallOnly = false;
    m_codecParams = m_savedCodecParams;
    m_savedCodecParams.clear();
}

void MoIpLine::setCodecParam(const QString &codec, const QString &name, const QString &value)
{
    // Upper-casing makes "pcmu" and "PCMU" one entry, while parameter names stay case-sensitive.
    // The index operator creates the codec's entry when there is none.
    m_codecParams[codec.toUpper()][name] = value;
}

void MoIpLine::removeCodecParam(const QString &codec, const QString &name)
{
    auto entry = m_codecParams.find(codec.toUpper());
    // Removing the last parameter leaves an empty entry for the codec in the map.
    if (entry != m_codecParams.end())
        entry->remove(name);
}

QString MoIpLine::getCodecParam(const QString &codec, const QString &name) const
{
    // An unknown codec or parameter gives an empty string, the same as a parameter set to an empty
    // value.
    return m_codecParams.value(codec.toUpper()).value(name);
}

void MoIpLine::addSdpSessionAttribute(const QString &name, const QString &value)
{
    // Names stay unique: a known attribute gets its new value in place and keeps its position in
    // the SDP.
    for (SessionAttribute &attribute : m_sessionAttributes) {
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    }
    m_sessionAttributes.append(SessionAttribute(name, value));
}

void MoIpLine::removeSdpSessionAttribute(const QString &name)
{
    // Removal by name depends on SessionAttribute's equality ignoring the value, which is empty
    // here.
    m_sessionAttributes.removeAll(SessionAttribute(name, QString()));
}

QString MoIpLine::getSdpSessionAttribute(const QString &name) const
{
    for (const SessionAttribute &attribute : m_sessionAttributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return QString();
}

void MoIpLine::setRtpPortRange(int low, int high)
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_TRACE,
                   QLatin1String(T::settingPortRange) + QString::number(low) + QLatin1String(" to ")
                       + QString::number(high));
    m_rtpLowPort = low;
    m_rtpHighPort = high;
}

void MoIpLine::setRtpBindIP(const QString &address)
{
    MediaLog::text(m_logger, TRWL::PRIO_TRACE, QLatin1String(T::settingRtpIp) + address);
    if (address == QLatin1String("0.0.0.0"))
        m_rtpBindAddress = QHostAddress(QHostAddress::Any);
    else
        m_rtpBindAddress = QHostAddress(address);
}

void MoIpLine::setMediaDSCP(unsigned char dscp, TAL::NetMediaFlowType type)
{
    const QString text = QString::number(int(m_lineId)) + QLatin1String(" to ") + QString::number(dscp);
    // Every type other than FLOW_AUDIO sets the video value.
    if (type == TAL::FLOW_AUDIO) {
        m_audioDscp = dscp;
        MediaLog::text(m_logger, TRWL::PRIO_TRACE, QLatin1String(T::settingAudioDscp) + text);
    } else {
        m_videoDscp = dscp;
        MediaLog::text(m_logger, TRWL::PRIO_TRACE, QLatin1String(T::settingVideoDscp) + text);
    }
}

void MoIpLine::enableAudioPlc(bool on)
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_DETAIL,
                   QLatin1String(T::settingPlcStatus) + (on ? QStringLiteral("true") : QStringLiteral("false")));
    m_audioPlcEnabled = on;
}

void MoIpLine::setAudioPlcType(TAL::PLCType type)
{
    MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QString::number(int(type)));
    m_audioPlcType = type;
}

void MoIpLine::sipRaceCancelAckLate()
{
    // Reports the timeout and leaves the line's status alone; reacting is up to the receiver.
    Q_EMIT sigCancelAckIsLate(m_lineId);
}

namespace
{
// RFC 4733 event numbers 0 to 16; 0 for any other.
char dtmfCharacter(int event)
{
    static const char digits[] = "0123456789*#ABCDR";
    return event >= 0 && event <= 16 ? digits[event] : 0;
}
} // namespace

void MoIpLine::rtpDtmfStarted(int event)
{
    const char c = dtmfCharacter(event);
    // Zero means an event outside 0 to 16, which is logged and not signalled. Event 0 passes,
    // because it maps to the character '0', whose code is not zero; event 11 gives '#' and event
    // 12 gives 'A'.
    if (!c) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QString::fromLatin1(T::unhandledDtmf).arg(event));
        return;
    }
    Q_EMIT sigDtmfStarted(m_lineId, c);
}

void MoIpLine::rtpDtmfStopped(int event, int duration)
{
    // Uses the same mapping as rtpDtmfStarted, so an event refused at its start is refused at its
    // end too. The duration is passed on in the unit it arrived in.
    const char c = dtmfCharacter(event);
    if (!c) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QString::fromLatin1(T::unhandledDtmf).arg(event));
        return;
    }
    Q_EMIT sigDtmfStopped(m_lineId, c, duration);
}

// This slot and the two after it only add the line number, so one receiver can tell the lines
// apart.
void MoIpLine::onLostIncomingRTPPackets(unsigned long long first, unsigned long long second)
{
    Q_EMIT lostIncomingRTPPackets(m_lineId, first, second);
}

void MoIpLine::onNewBWEstimationAvailable(double estimation)
{
    Q_EMIT newDownstreamBWEstimation(m_lineId, estimation);
}

void MoIpLine::onNewSeqNumAckAvailable(unsigned long long seqNum)
{
    Q_EMIT newSeqNumAckAvailable(m_lineId, seqNum);
}
