// MoIpLine: per-flow queries, controls and statistics of the engine's API.
#include "MediaLog.h"
#include "MoIpLine.h"
#include "TalResultCodes.h"

#include "MoIpLineTexts.h"
#include "NetAudioFlow.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "RTPSourceData.h"
#include "TALNetworkEngine.h"
#include "TALRtpSession.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QHostAddress>

namespace T = MoIpLineTexts;

namespace
{
// A null flow and a flow of another type both give null, so callers need one test only. The type
// tag is checked first because static_cast itself verifies nothing.
NetAudioFlow *asAudio(NetMediaFlow *flow)
{
    return flow && flow->getFlowType() == TAL::FLOW_AUDIO ? static_cast<NetAudioFlow *>(flow) : nullptr;
}

// Null means no flow, a flow that is not audio, or an audio flow without a reader thread; the
// caller cannot tell which.
NetworkAudioReaderThread *readerOf(NetMediaFlow *flow)
{
    NetAudioFlow *audio = asAudio(flow);
    return audio ? audio->nart() : nullptr;
}

NetworkAudioWriterThread *writerOf(NetMediaFlow *flow)
{
    NetAudioFlow *audio = asAudio(flow);
    return audio ? audio->nawt() : nullptr;
}

// Concealment works on a plain index: -1 is not accepted; -300 out of range, -651 without a reader.
template<typename Operation>
int onPlcReader(const QVector<NetMediaFlow *> &flows, int index, Operation operation)
{
    // The bounds come first because QVector::at() requires a valid index. With two flows, -1 and 2
    // end here, while 0 and 1 go on to the reader test. The operation's result is returned
    // unchanged, so getters share one int with the error codes.
    if (index < 0 || index >= flows.size())
        return TalOutOfRange;
    NetworkAudioReaderThread *reader = readerOf(flows.at(index));
    return reader ? operation(reader) : TalNoSuchFlow;
}
} // namespace

// Turns an API index into a flow: -1 picks the default flow, anything else is a position in
// m_flows. With two flows, 0 and 1 resolve, while 2 and -2 give TalOutOfRange. A result of 0 says
// only that the index is in range: the slot itself may hold null, so callers that dereference the
// flow test it as well.
int MoIpLine::resolveFlow(int index, NetMediaFlow *&flow) const
{
    // Cleared before any check, so each failing return leaves the caller with null and not an old
    // pointer.
    flow = nullptr;
    if (index == -1) {
        if (!m_defaultFlow)
            return TalNoSuchFlow;
        flow = m_defaultFlow;
        return 0;
    }
    if (index < -1 || index >= m_flows.size())
        return TalOutOfRange;
    flow = m_flows.at(index);
    return 0;
}

NetMediaFlow *MoIpLine::getMediaFlow(int index, int &error) const
{
    NetMediaFlow *flow = nullptr;
    error = resolveFlow(index, flow);
    return flow;
}

// Returns a result code, not a boolean: 0 means the index resolves. An empty slot within the range
// gives 0 too.
int MoIpLine::mediaStreamIsValid(int index) const
{
    NetMediaFlow *flow = nullptr;
    return resolveFlow(index, flow);
}

// Does not go through resolveFlow(), so -1 gives null here and not the default flow's reader. An
// index past the end is logged; a negative index or an empty slot returns null without a log line.
VirtualInputDevice *MoIpLine::getNRT(int index) const
{
    if (index >= m_flows.size()) {
        MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QString::fromLatin1(T::invalidNrt).arg(index));
        return nullptr;
    }
    if (index < 0 || !m_flows.at(index))
        return nullptr;
    return m_flows.at(index)->getReader();
}

// Same index rules as getNRT(), applied to the writer side. The upper bound has to be tested
// before at() is reached.
VirtualOutputDevice *MoIpLine::getNWT(int index) const
{
    if (index >= m_flows.size()) {
        MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QString::fromLatin1(T::invalidNwt).arg(index));
        return nullptr;
    }
    if (index < 0 || !m_flows.at(index))
        return nullptr;
    return m_flows.at(index)->getWriter();
}

// An empty string can come with error 0: that is an index in range whose slot holds no flow.
// Callers that need an address must check the text as well as the code.
QString MoIpLine::getRemoteAddress(int index, int &error) const
{
    NetMediaFlow *flow = nullptr;
    error = resolveFlow(index, flow);
    if (error != 0 || !flow)
        return QString();
    return flow->getFlowInfo().remoteAddress;
}

// Port and error code share the return value: a negative result is a code from resolveFlow(), and
// 0 means the slot is empty.
int MoIpLine::getRemoteRtpPort(int index) const
{
    NetMediaFlow *flow = nullptr;
    const int r = resolveFlow(index, flow);
    if (r != 0)
        return r;
    return flow ? flow->getFlowInfo().remotePort : 0;
}

int MoIpLine::getLocalRtpPort(int index) const
{
    NetMediaFlow *flow = nullptr;
    const int r = resolveFlow(index, flow);
    if (r != 0)
        return r;
    return flow ? flow->getRtpSession()->getLocalRtpPort() : 0;
}

// Reports failure as text, not as a code: badInput for an index without a flow, noAddress when the
// session is inactive or no remote source with an address was found. Callers must compare with
// these texts before using the result as an address.
QString MoIpLine::getRemoteMediaSourceAddress(int index) const
{
    NetMediaFlow *flow = nullptr;
    if (resolveFlow(index, flow) != 0 || !flow)
        return QLatin1String(T::badInput);
    TALRtpSession *session = flow->getRtpSession();
    if (!session->IsActive())
        return QLatin1String(T::noAddress);
    QString result = QLatin1String(T::noAddress);
    // The walk over the sources and the use of each source pointer must stay between
    // BeginDataAccess() and EndDataAccess(). That is why the loop leaves with break and not with
    // return.
    session->BeginDataAccess();
    for (bool more = session->GotoFirstSource(); more; more = session->GotoNextSource()) {
        const talrtp::RTPSourceData *source = session->GetCurrentSourceInfo();
        // The session's own SSRC can appear among the sources, and its address would not be the
        // remote one, so it is skipped.
        if (!source || source->GetSSRC() == session->GetLocalSSRC())
            continue;
        const bool set = source->GetAddress().GetIP() != 0;
        qDebug() << T::rtpAddressSet << (set ? "true" : "false");
        if (set) {
            result = QHostAddress(source->GetAddress().GetIP()).toString();
            qDebug() << T::remoteIp << result;
        }
        // Only the first remote source counts. If its IP is 0, the search still ends and noAddress
        // is returned, even when further sources follow.
        break;
    }
    session->EndDataAccess();
    return result;
}

// A line about to be freed is refused before its flows are touched. After that, a bad index, a
// flow that is not audio and a missing writer all end as TalFlowUnsupported, so the codes of
// resolveFlow() do not reach the caller.
int MoIpLine::pauseOutgoingAudio(bool pause, int index)
{
    if (m_status == LineToBeFreed) {
        qWarning() << T::pauseOutgoingSignature << T::accessWhileFreed;
        return TalWrongLineStatus;
    }
    NetMediaFlow *flow = nullptr;
    NetworkAudioWriterThread *writer = resolveFlow(index, flow) == 0 ? writerOf(flow) : nullptr;
    if (!writer)
        return TalFlowUnsupported;
    writer->pause(pause);
    return 0;
}

int MoIpLine::pauseIncomingAudio(bool pause, int index)
{
    if (m_status == LineToBeFreed) {
        qWarning() << T::pauseIncomingSignature << T::accessWhileFreed;
        return TalWrongLineStatus;
    }
    // The conditional keeps readerOf() from being asked when the index does not resolve; both
    // cases then meet in the one null test below.
    NetMediaFlow *flow = nullptr;
    NetworkAudioReaderThread *reader = resolveFlow(index, flow) == 0 ? readerOf(flow) : nullptr;
    if (!reader)
        return TalFlowUnsupported;
    reader->pause(pause);
    return 0;
}

// The paused argument is written only when 0 is returned. On TalFlowUnsupported it keeps the
// caller's old value, so the code must be checked first.
int MoIpLine::isOutgoingAudioPaused(int index, bool &paused) const
{
    NetMediaFlow *flow = nullptr;
    NetworkAudioWriterThread *writer = resolveFlow(index, flow) == 0 ? writerOf(flow) : nullptr;
    if (!writer)
        return TalFlowUnsupported;
    paused = writer->isPaused();
    return 0;
}

int MoIpLine::isIncomingAudioPaused(int index, bool &paused) const
{
    NetMediaFlow *flow = nullptr;
    NetworkAudioReaderThread *reader = resolveFlow(index, flow) == 0 ? readerOf(flow) : nullptr;
    if (!reader)
        return TalFlowUnsupported;
    paused = reader->isPaused();
    return 0;
}

// Three kinds of result: 1 for on, 0 for off, and a negative code on failure. Compare with 1,
// since -300 or -651 would also count as true in a plain test.
int MoIpLine::isAudioPlcEnabledForFlow(int index) const
{
    return onPlcReader(m_flows, index, [](NetworkAudioReaderThread *r) {
        return r->isAudioPLC_Enabled() ? 1 : 0;
    });
}

int MoIpLine::enableAudioPlcForFlow(int index, bool on)
{
    return onPlcReader(m_flows, index, [on](NetworkAudioReaderThread *r) {
        r->enableAudioPlc(on);
        return 0;
    });
}

// The type comes back as a plain int in the same value as the error codes, so callers must rule
// out -300 and -651 before reading it as a type.
int MoIpLine::getAudioPlcTypeForFlow(int index) const
{
    return onPlcReader(m_flows, index, [](NetworkAudioReaderThread *r) {
        return r->getAudioPLC_Type();
    });
}

int MoIpLine::setAudioPlcTypeForFlow(int index, TAL::PLCType type)
{
    return onPlcReader(m_flows, index, [type](NetworkAudioReaderThread *r) {
        r->setAudioPLC_Type(int(type));
        return 0;
    });
}

int MoIpLine::getAudioPlcWindowUsecsForFlow(int index) const
{
    return onPlcReader(m_flows, index, [](NetworkAudioReaderThread *r) {
        return int(r->getAudioPLC_Window_Usec());
    });
}

int MoIpLine::setAudioPlcWindowUsecsForFlow(int index, int usecs)
{
    return onPlcReader(m_flows, index, [usecs](NetworkAudioReaderThread *r) {
        r->setAudioPLC_Window_Usec(unsigned(usecs));
        return 0;
    });
}

// Answers 1 or 0 like isAudioPlcEnabledForFlow(), with the same negative codes when there is no
// reader to ask.
int MoIpLine::isAudioPlcWindowSizeEqualToFlowUSecsPerPkt(int index) const
{
    return onPlcReader(m_flows, index, [](NetworkAudioReaderThread *r) {
        return r->isPLC_Window_equal_to_UsecsPerPkt_Enabled() ? 1 : 0;
    });
}

int MoIpLine::keepAudioPlcWindowSizeEqualToFlowUSecsPerPkt(int index, bool keep)
{
    return onPlcReader(m_flows, index, [keep](NetworkAudioReaderThread *r) {
        r->setPLC_Window_equal_to_UsecsPerPkt(keep);
        return 0;
    });
}

// Needs a plain index: -1 does not mean the default flow, and each index that fails gives
// TalNoSuchFlow, even one out of range. A negative interval is raised to 0 before the cast,
// because -1 as quint32 would become 4294967295 milliseconds.
int MoIpLine::setRttRequestViaDtmfForLineFlow(unsigned char code, int intervalMs, int index)
{
    if (index < 0 || index >= m_flows.size() || !m_flows.at(index))
        return TalNoSuchFlow;
    m_flows.at(index)->getRtpSession()->enableRttDtmfMeasure(code, quint32(qMax(intervalMs, 0)));
    return 0;
}

int MoIpLine::setRttResponseViaDtmfForLineFlow(unsigned char code, int reEnableMs, int index)
{
    if (index < 0 || index >= m_flows.size() || !m_flows.at(index))
        return TalNoSuchFlow;
    // The same clamp as for the request side: a negative re-enable time becomes 0 and does not
    // wrap to a huge unsigned value.
    m_flows.at(index)->getRtpSession()->enableRttDtmfResponse(code, quint32(qMax(reEnableMs, 0)));
    return 0;
}

// Peak levels are read under the line lock, and only while the call is in progress.
double MoIpLine::getInputMeanPeakLevel(int index, int channel)
{
    return peakLevel(index, channel, true);
}

double MoIpLine::getOutputMeanPeakLevel(int index, int channel)
{
    return peakLevel(index, channel, false);
}

// Codes from resolveFlow() travel in the same double as the level, so a missing default flow reads
// as -651.0. A result of 0.0 is ambiguous: no call in progress, no audio device on the flow, or a
// level that is really zero.
double MoIpLine::peakLevel(int index, int channel, bool input)
{
    // Taken before the status is read and held until return, so the status test and the use of the
    // flow happen under one lock.
    QMutexLocker lock(&m_lineLock);
    if (m_status != CallInProgress)
        return 0.0;
    NetMediaFlow *flow = nullptr;
    const int r = resolveFlow(index, flow);
    if (r != 0)
        return double(r);
    if (input) {
        NetworkAudioReaderThread *reader = readerOf(flow);
        return reader ? reader->getChannelPeakLevel(channel) : 0.0;
    }
    NetworkAudioWriterThread *writer = writerOf(flow);
    return writer ? writer->getChannelPeakLevel(channel) : 0.0;
}

double MoIpLine::getCallIncomingBytesPerSec(int index) const
{
    return bytesPerSec(index, true);
}

double MoIpLine::getCallOutgoingBytesPerSec(int index) const
{
    return bytesPerSec(index, false);
}

// -1 sums the flows; a plain index without the device is -651 incoming, 0 outgoing.
double MoIpLine::bytesPerSec(int index, bool incoming) const
{
    QMutexLocker lock(&m_lineLock);
    // The caller chooses what a flow without the device is worth, so the same lambda serves both
    // the sum and the single query.
    const auto rateOf = [incoming](NetMediaFlow *flow, double none) {
        if (incoming) {
            NetworkAudioReaderThread *reader = readerOf(flow);
            return reader ? reader->getNetworkMonitor()->getCurrentIncomingBytesPerSec() : none;
        }
        NetworkAudioWriterThread *writer = writerOf(flow);
        return writer ? writer->getNetworkMonitor()->getCurrentOutgoingBytesPerSec() : none;
    };
    // Here -1 means all flows, not the default one; m_defaultFlow is only tested for presence.
    // Flows without the device must add 0: rates of 8000 and 8000 plus one such flow give 16000,
    // while adding its -651 would give 15349.
    if (index == -1) {
        if (!m_defaultFlow)
            return double(TalNoSuchFlow);
        double sum = 0;
        for (NetMediaFlow *flow : m_flows)
            sum += rateOf(flow, 0.0);
        return sum;
    }
    if (index < -1 || index >= m_flows.size())
        return double(TalOutOfRange);
    return rateOf(m_flows.at(index), incoming ? double(TalNoSuchFlow) : 0.0);
}

// Clears the value first, so it is 0 on failure. Out of range, an empty slot and a flow without an
// audio writer all give TalNoSuchFlow. The writer test also rules out a null flow before its
// session is used.
int MoIpLine::getLastSentExRTPSeqNum(int index, unsigned long long &value) const
{
    QMutexLocker lock(&m_lineLock);
    value = 0;
    NetMediaFlow *flow = nullptr;
    if (resolveFlow(index, flow) != 0 || !writerOf(flow))
        return TalNoSuchFlow;
    value = flow->getRtpSession()->GetLastSentExtendedSequenceNumber();
    return 0;
}

// Reads the live flow while the call is in progress and the stored final statistics otherwise.
// Only the live path checks the index; outside a call the error stays 0. An empty slot gives empty
// text, which STAT_ALL still wraps in JSON.
QString MoIpLine::getCallStats(TAL::CallStatNameType name, int index, TAL::CallStatValueType valueType, int &error)
{
    QMutexLocker lock(&m_lineLock);
    error = 0;
    QString text;
    if (m_status == CallInProgress) {
        NetMediaFlow *flow = nullptr;
        error = resolveFlow(index, flow);
        if (error != 0)
            return QString();
        if (flow)
            text = flow->getNetStats().get(name, valueType);
    } else {
        text = m_finalFlowStats[index].get(name, valueType);
    }
    return name == TAL::STAT_ALL ? encapsuleJson(text, index) : text;
}

// Serves the read-side profile of whichever flow the index names; the flow type is not checked. As
// in getCallStats(), the stored copy answers once the call is no longer in progress.
QString
MoIpLine::getVidProfilingStats(TAL::ProfilingStatNameType name, int index, TAL::CallStatValueType valueType, int &error)
{
    QMutexLocker lock(&m_lineLock);
    error = 0;
    if (m_status == CallInProgress) {
        NetMediaFlow *flow = nullptr;
        error = resolveFlow(index, flow);
        if (error != 0 || !flow)
            return QString();
        return flow->getReadProfileStats().get(name, valueType);
    }
    return m_finalReadProfiling[index].get(name, valueType);
}

// Write-side counterpart of getVidProfilingStats(), with the same lock, index rules and switch to
// stored figures.
QString
MoIpLine::getVodProfilingStats(TAL::ProfilingStatNameType name, int index, TAL::CallStatValueType valueType, int &error)
{
    QMutexLocker lock(&m_lineLock);
    error = 0;
    if (m_status == CallInProgress) {
        NetMediaFlow *flow = nullptr;
        error = resolveFlow(index, flow);
        if (error != 0 || !flow)
            return QString();
        return flow->getWriteProfileStats().get(name, valueType);
    }
    return m_finalWriteProfiling[index].get(name, valueType);
}

QString MoIpLine::encapsuleJson(const QString &metrics, int index) const
{
    QJsonObject flow;
    flow.insert(QStringLiteral("id"), index);
    flow.insert(QStringLiteral("metrics"), metrics);
    QJsonObject document;
    document.insert(QStringLiteral("flows"), QJsonArray{flow});
    document.insert(QStringLiteral("id"), int(m_lineId));
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
}

// The value is set to 0 although the call fails, so a caller that ignores the code still reads a
// defined number.
int MoIpLine::getNVRTCurrentDecodedFrameNumber(int, unsigned long long &value)
{
    value = 0;
    return TalModuleUnavailable;
}

int MoIpLine::getNVWTLastSentFrameNumber(int, unsigned long long &value)
{
    value = 0;
    return TalModuleUnavailable;
}

// From here to the end, the controls ignore their arguments and answer TalModuleUnavailable, even
// for an index that does not exist.
int MoIpLine::pauseOutgoingVideo(bool, int)
{
    return TalModuleUnavailable;
}

int MoIpLine::setCheckRTPPacketsInNonRunningState(int, bool)
{
    return TalModuleUnavailable;
}

int MoIpLine::forceCodecKeyFrameOutput(int)
{
    return TalModuleUnavailable;
}

int MoIpLine::getNVWTSendTimeOfFrame(int, unsigned long long, QString &)
{
    return TalModuleUnavailable;
}

int MoIpLine::enableNatPinholeDtmfSend(int, double)
{
    return TalModuleUnavailable;
}

int MoIpLine::setMaxOutgoingBW(int, double)
{
    return TalModuleUnavailable;
}

int MoIpLine::setLastRTPExtSeqNumAckedByReceiver(int, unsigned long)
{
    return TalModuleUnavailable;
}

// The packet and the flag are not written, so they keep what the caller put in them.
int MoIpLine::getShadowPacket(int, unsigned long long, QByteArray &, bool &)
{
    return TalModuleUnavailable;
}

int MoIpLine::injectLostPacket(int, const char *, int, bool)
{
    return TalModuleUnavailable;
}

// Unlike the frame number getters above, this leaves the value untouched; initialise it or check
// the code first.
int MoIpLine::getLastAckedExRTPSeqNum(int, unsigned long long &)
{
    return TalModuleUnavailable;
}

int MoIpLine::setMinSendWinSizePkts(int, unsigned int)
{
    return TalModuleUnavailable;
}

int MoIpLine::setMaxSendWinSizePkts(int, unsigned int)
{
    return TalModuleUnavailable;
}
