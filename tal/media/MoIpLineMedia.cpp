// MoIpLine: media flows, answering, RTP set-up, DTMF, termination and release.
#include "MediaLog.h"
#include "MoIpLine.h"
#include "TalResultCodes.h"

#include "CodecFactory.h"
#include "DtmfTone.h"
#include "GarbageCollector.h"
#include "MoIpLineTexts.h"
#include "NetAudioFlow.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "TALRtpSession.h"
#include "VirtualDeviceFactory.h"

#include <QtCore/QDebug>

namespace T = MoIpLineTexts;

namespace
{
// Compares the whole encoding name without regard to case, because SDP encoding names are
// case-insensitive. TELEPHONE-EVENT counts as a match, an empty name does not.
bool isTelephoneEventName(const QString &name)
{
    return name.compare(QLatin1String("telephone-event"), Qt::CaseInsensitive) == 0;
}

// Casts by the flow's own type tag, so a null flow or one of another type gives null. Callers can
// pass a list entry unchecked and test only the result.
NetAudioFlow *asAudio(NetMediaFlow *flow)
{
    return flow && flow->getFlowType() == TAL::FLOW_AUDIO ? static_cast<NetAudioFlow *>(flow) : nullptr;
}
} // namespace

// Creates the flows in the order audio, video, data and stops at the first failure. Only audio can
// succeed: with audio 1 and video 1, the first pass creates the audio flow, the second returns
// TalModuleUnavailable, and the audio flow stays in m_flows. Three zeros create nothing and return
// 0.
int MoIpLine::allocateMediaFlows(int audio, int video, int data)
{
    const int total = audio + video + data;
    for (int i = 0; i < total; ++i) {
        int r;
        if (i < audio) {
            r = createMediaFlow(TAL::FLOW_AUDIO, 0);
            if (r == 0)
                continue;
        } else {
            MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QString::fromLatin1(T::creatingRtpSession).arg(0));
            // Indexes from audio up to audio + video stand for video, the rest for data: with
            // counts 1, 0, 1 the second pass is a data flow and ends with TalWrongDeviceType.
            if (i < audio + video) {
                MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::videoSessionError));
                r = TalModuleUnavailable;
            } else {
                r = TalWrongDeviceType;
            }
        }
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QString::fromLatin1(T::cannotCreateFlow).arg(r));
        return r;
    }
    return 0;
}

// Only FLOW_AUDIO gets past the type checks, which run before anything is allocated, so a refused
// type adds no flow. The callers here pass port 0 and the session is given the line's port range.
int MoIpLine::createMediaFlow(TAL::NetMediaFlowType type, int localPort)
{
    MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QString::fromLatin1(T::creatingRtpSession).arg(localPort));
    if (type == TAL::FLOW_IAX_AUDIO)
        return TalModuleUnavailable;
    if (type == TAL::FLOW_VIDEO) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::videoSessionError));
        return TalModuleUnavailable;
    }
    if (type != TAL::FLOW_AUDIO)
        return TalWrongDeviceType;

    auto *flow = new NetAudioFlow(QString::number(int(m_lineId)), m_logConfig.getRtpLoggerFile());
    // The flow joins the list before its session is opened, so it stays there even when a nonzero
    // result is returned below.
    m_flows.append(flow);
    // The first flow created becomes the default, the one setDTMFPayloadType takes for index -1.
    if (!m_defaultFlow)
        m_defaultFlow = flow;
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::aboutToCreateSession) + QString::number(localPort) + QLatin1String(" w port range ")
                       + QString::number(m_rtpLowPort) + QLatin1Char('-') + QString::number(m_rtpHighPort)
                       + QLatin1String(" on ip ") + m_rtpBindAddress.toString());
    TALRtpSession *session = flow->getRtpSession();
    const int r = session->createNewRtpSession(localPort, m_rtpLowPort, m_rtpHighPort, false, m_rtpBindAddress);
    if (m_defaultAudioDscp || m_audioDscp) {
        MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(T::tosToAssign));
        unsigned char value;
        if (m_audioDscp) {
            MediaLog::text(m_logger,
                           TRWL::PRIO_INFO,
                           QLatin1String(T::linePrecedence) + QString::number(m_audioDscp)
                               + QLatin1String(T::linePrecedenceTail) + QString::number(m_defaultAudioDscp));
            value = m_audioDscp;
        } else {
            MediaLog::text(m_logger,
                           TRWL::PRIO_INFO,
                           QLatin1String(T::usingDefaultTos) + QString::number(m_defaultAudioDscp));
            value = m_defaultAudioDscp;
        }
        session->setRTPSessionDSCP(value);
    }
    // The port is asked from the session, since a localPort of 0 says nothing about the one in
    // use.
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::createdSession) + QString::number(int(type)) + QLatin1String(" on port")
                       + QString::number(session->getLocalRtpPort()));
    return r;
}

// Settles the count for one medium: -1 takes whatever is offered, 0 declines the medium, and a
// positive count needs at least as many offered. With 2 requested and 1 offered the medium is
// refused and result stays untouched; with 1 requested and 2 offered result is 1.
int MoIpLine::negotiateMediaFlowsNumber(int requested, int offered, int &result)
{
    if (requested == -1) {
        result = offered;
        return 0;
    }
    if (requested != 0 && offered < requested) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QString::fromLatin1(T::rejectFlowMatch).arg(int(m_lineId)));
        return TalFlowUnsupported;
    }
    result = requested;
    return 0;
}

// Works in two modes. Without a remote SDP it only allocates the requested flows. With one it
// agrees on the flow counts, creates the flows, builds the local SDP, negotiates codecs, derives
// m_negotiatedSdp and sets up the media of the first negotiated flow. A failing step returns at
// once, and the flows created before it stay on the line.
int MoIpLine::answerCall(int audio, int video, int data, EngineSettings *settings)
{
    // A line holding both descriptions is refused before any flow is added; releaseLine clears
    // both.
    if (!m_localSdp.isEmpty() && !m_remoteSdp.isEmpty()) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QString::fromLatin1(T::rejectNoAnswerState).arg(int(m_lineId)));
        return TalWrongLineStatus;
    }
    if (m_remoteSdp.isEmpty()) {
        const int r = allocateMediaFlows(audio, video, data);
        if (r != 0)
            MediaLog::text(m_logger, TRWL::PRIO_WARNING, QString::fromLatin1(T::rejectAllocate).arg(int(m_lineId)));
        return r;
    }

    const int offeredAudio = m_remoteSdp.count(QStringLiteral("audio"));
    const int offeredVideo = m_remoteSdp.count(QStringLiteral("video"));
    const int offeredData = m_remoteSdp.count(QStringLiteral("data"));
    int nAudio = 0, nVideo = 0, nData = 0;
    // Each call gives 0 or TalFlowUnsupported, so the sum is 0 only when all three media agree.
    // All three run even if one is refused, and each refusal logs its own warning.
    const int sum = negotiateMediaFlowsNumber(audio, offeredAudio, nAudio)
        + negotiateMediaFlowsNumber(video, offeredVideo, nVideo) + negotiateMediaFlowsNumber(data, offeredData, nData);
    if (sum != 0) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_WARNING,
                       QString::fromLatin1(T::rejectNegotiateFlows).arg(int(m_lineId)).arg(sum));
        return sum;
    }
    int r = allocateMediaFlows(nAudio, nVideo, nData);
    if (r != 0) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_WARNING,
                       QString::fromLatin1(T::rejectAllocateErr).arg(int(m_lineId)).arg(r));
        return r;
    }
    createLocalSDP(nAudio, nVideo, nData, settings);

    int error = 0;
    int pt = 101;
    const QVector<NetMediaFlowInfo> flows = negotiateSDP(error, pt);
    // No error but no flow either is treated as having no codec in common; without this,
    // flows.first() below would read an empty vector.
    if (error == 0 && flows.isEmpty())
        error = TalNoMatchingCodec;
    if (error != 0) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_WARNING,
                       QString::fromLatin1(T::rejectNoCodec).arg(int(m_lineId)).arg(error));
        return error;
    }
    // Telephone-event goes by its name: a peer may give it any dynamic payload type.
    const NetMediaFlowInfo &first = flows.first();
    // Only the head of the codec list is read: telephone-event there is taken to mean that no
    // voice codec matched. The empty list is tested first because first() needs an element.
    if (first.codecs.isEmpty() || isTelephoneEventName(first.codecs.first().name)) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_WARNING,
                       QString::fromLatin1(T::rejectOnlyTelephoneEvent).arg(int(m_lineId)).arg(-24));
        return TalNoMatchingCodec;
    }

    // A peer without telephone-event leaves the template's 101 in place.
    if (pt < 0)
        pt = 101;
    const QString p = QString::number(pt);
    // The payload type is rewritten in a copy, so m_localSdp keeps the template's number.
    m_negotiatedSdp = m_localSdp;
    // With pt 96, a payload list "0 101 8" becomes "0 96 8", and a list ending in 101 at the line
    // break ends in 96. The pattern "p:101" reaches both a=rtpmap:101 and a=fmtp:101, as both
    // names end in p. The blanks keep a longer number such as port 10100 from being changed.
    m_negotiatedSdp.replace(QLatin1String(" 101 "), QLatin1Char(' ') + p + QLatin1Char(' '));
    m_negotiatedSdp.replace(QLatin1String(" 101\r\n"), QLatin1Char(' ') + p + QLatin1String("\r\n"));
    m_negotiatedSdp.replace(QLatin1String("p:101"), QLatin1String("p:") + p);

    // A medium whose codec cannot be bound is refused, not answered without media.
    r = setupRtpMediaForMediaFlow(first);
    if (r != 0) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_WARNING,
                       QString::fromLatin1(T::rejectSetupFailed).arg(int(m_lineId)).arg(r));
        return r;
    }
    // Has to follow the set-up, which creates the reader and writer that take the payload type;
    // before that the value would only be stored on the line.
    setDTMFPayloadType(pt, -1);
    return 0;
}

// Stores the negotiated info on the first flow, gets its devices ready, then adds the RTP
// destination. The order matters: addMediaDestination reads the codec from the flow info and the
// address from the writer, and the steps before it fill both.
int MoIpLine::setupRtpMediaForMediaFlow(const NetMediaFlowInfo &info)
{
    // The callers allocate the flows first; a line without one gets its audio flow here.
    if (m_flows.isEmpty()) {
        const int r = createMediaFlow(TAL::FLOW_AUDIO, 0);
        if (r != 0)
            return r;
    }
    NetMediaFlow *flow = m_flows.first();
    // Tested before setFlowInfo, so an info without codecs does not replace the one the flow
    // holds.
    if (info.codecs.isEmpty()) {
        qCritical() << T::zeroCodecsDebug;
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::zeroCodecs));
        return TalCodecUnavailable;
    }
    flow->setFlowInfo(info);
    if (flow->getFlowType() == TAL::FLOW_AUDIO) {
        const int r = setupRtpAudioFlow(info, 0, flow);
        if (r != 0)
            return r;
    }
    return addMediaDestination(info.flowType, 0);
}

// Gives the flow its reader and writer, ties them to the session and binds the codec. The flow
// must be an audio one, because the cast below is unchecked; setupRtpMediaForMediaFlow tests the
// type first. Without a device factory it returns -2 before any device is created.
int MoIpLine::setupRtpAudioFlow(const NetMediaFlowInfo &info, int index, NetMediaFlow *flow)
{
    const QString suffix = QString::number(index) + QLatin1String(" of Line ") + QString::number(int(m_lineId));
    if (!m_deviceFactory) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::noDeviceFactory) + suffix);
        return -2;
    }
    if (info.codecs.isEmpty())
        return TalCodecUnavailable;
    // A later answer on the same flow (a re-offer) keeps the devices that carry the call, which
    // the engine may have connected and started already; only where to send changes.
    auto *audio = static_cast<NetAudioFlow *>(flow);
    if (audio->nart() && audio->nawt()) {
        audio->nawt()->setRemoteAddress(info.remoteAddress, info.remotePort);
        // One running device is enough to keep the codec already bound. Only when both are stopped
        // is the codec of the new answer bound to them.
        if (audio->nart()->isRunning() || audio->nawt()->isRunning())
            return 0;
        return bindFlowCodec(info, audio->nart(), audio->nawt(), flow->getRtpSession());
    }
    NetworkAudioReaderThread *reader = m_deviceFactory->createNART(QLatin1String("NART") + suffix);
    NetworkAudioWriterThread *writer = m_deviceFactory->createNAWT(QLatin1String("NAWT") + suffix);

    reader->setWarningThresholdForMissingMedia(m_missingMediaThresholdMs);
    // The default connection type applies here, unlike for the telephone events below: when the
    // reader emits from another thread, the call is queued to the thread the line lives in.
    connect(reader,
            &NetworkAudioReaderThread::missingMediaThresholdOverdue,
            this,
            &MoIpLine::onMissingMediaThresholdOverdue);
    connect(reader, &NetworkAudioReaderThread::missingMediaRestarted, this, &MoIpLine::onMissingMediaRestarted);
    // Telephone events received by RTP are reported by the line in the device thread.
    connect(reader, &NetworkAudioReaderThread::sigDtmfStarted, this, &MoIpLine::rtpDtmfStarted, Qt::DirectConnection);
    connect(reader, &NetworkAudioReaderThread::sigDtmfStopped, this, &MoIpLine::rtpDtmfStopped, Qt::DirectConnection);
    reader->enableAudioPlc(m_audioPlcEnabled);
    reader->setAudioPLC_Type(int(m_audioPlcType));
    reader->setOwningLine(m_lineId);
    writer->setOwningLine(m_lineId);
    // From here on the flow holds both devices, so a later answer can reuse them and releaseLine
    // can find them for the collector.
    flow->setReader(reader);
    flow->setWriter(writer);

    MediaLog::text(m_logger,
                   TRWL::PRIO_DETAIL,
                   QLatin1String(T::settingFlowParams) + QString::number(index) + QLatin1String(" on line ")
                       + QString::number(int(m_lineId)));
    flow->setCurrentParams(m_audioFlowParams);
    // addMediaDestination reads this address and port back from the writer, so they must be set
    // before it runs.
    writer->setRemoteAddress(info.remoteAddress, info.remotePort);
    reader->setMediaFlowPointer(flow);
    writer->setMediaFlowPointer(flow);
    TALRtpSession *session = flow->getRtpSession();
    reader->setRtpFlowPointer(session);
    writer->setRtpFlowPointer(session);
    // The direct connections run the writer's slots in the thread that emits the signal, so an RTT
    // request or response does not wait for an event loop in the writer's own thread.
    connect(session,
            &TALRtpSession::rttMeasureResponseRequested,
            writer,
            &NetworkAudioWriterThread::sendRttMeasureResponse,
            Qt::DirectConnection);
    connect(session,
            &TALRtpSession::rttMeasureRequested,
            writer,
            &NetworkAudioWriterThread::sendRttMeasureRequest,
            Qt::DirectConnection);

    return bindFlowCodec(info, reader, writer, session);
}

// Binds one codec object to both devices, the reader first. A failure at the reader leaves the
// writer untouched; a failure at the writer leaves the reader bound. info.codecs must not be
// empty, which setupRtpAudioFlow has tested.
int MoIpLine::bindFlowCodec(const NetMediaFlowInfo &info,
                            NetworkAudioReaderThread *reader,
                            NetworkAudioWriterThread *writer,
                            TALRtpSession *session)
{
    CodecParams params = info.codecs.first();
    QSharedPointer<MediaCodec> codec;
    // A missing codec factory and a codec the factory cannot supply end in the same branch below,
    // as the pointer is null in both cases.
    if (m_codecs)
        codec = m_codecs->getCodec(m_logger, params);
    if (!codec) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::codecUnavailable) + params.name);
        return TalCodecUnavailable;
    }
    // A rate of 0 or less falls back to 8000 Hz, while 16000 passes unchanged. The rate is taken
    // from the negotiated parameters, before the codec's own copy replaces them.
    session->setTimestampClockRate(unsigned(params.clockRate > 0 ? params.clockRate : 8000));
    // The codec's own copy holds what it chose from the negotiated parameters (iLBC: the packet
    // time of its frame length), so the devices' buffers fit its frames.
    params = codec->params;
    int r = reader->bindCodec(codec, &params, 0);
    if (r != 0) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::bindNartFailed) + QString::number(r));
        return r;
    }
    r = writer->bindCodec(codec, &params, 0);
    if (r != 0)
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::bindNawtFailed) + QString::number(r));
    return r;
}

// Gives the same code as createMediaFlow and addMediaDestination do for video.
int MoIpLine::setupRtpVideoFlow(const NetMediaFlowInfo &, int, NetMediaFlow *)
{
    return TalModuleUnavailable;
}

// Points the flow's session at the address kept by its writer, so the devices and flow info must
// be in place first. An index out of range, a flow that is not audio, one without a writer and one
// without codecs all return TalNoSuchFlow.
int MoIpLine::addMediaDestination(TAL::NetMediaFlowType type, int index)
{
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QString::fromLatin1(T::addingDestination).arg(index));
    if (type == TAL::FLOW_VIDEO)
        return TalModuleUnavailable;
    if (type != TAL::FLOW_AUDIO)
        return TalRtpDestinationFailed;
    NetAudioFlow *flow = asAudio(index >= 0 && index < m_flows.size() ? m_flows.at(index) : nullptr);
    NetworkAudioWriterThread *writer = flow ? flow->nawt() : nullptr;
    if (!writer || flow->getFlowInfo().codecs.isEmpty()) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QString::fromLatin1(T::noAudioStream).arg(index));
        return TalNoSuchFlow;
    }
    const int pt = flow->getFlowInfo().codecs.first().payloadType;
    const QString address = writer->getRemoteAddress();
    const int port = writer->getRemotePort();
    // The writer and the session's destination get the same pt, so both use the payload type that
    // was negotiated.
    writer->setAudioPayloadType(pt);
    const int increment = writer->getClockIncrement();
    MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QString::fromLatin1(T::destinationIs).arg(address).arg(port));
    // A flow sends to one peer: a new answer replaces the destination of the last one.
    flow->getRtpSession()->ClearDestinations();
    return flow->getRtpSession()->addRtpDestination(address, port, pt, unsigned(increment));
}

// Index -1 means the default flow, other values are positions in m_flows: with two audio flows 0
// and 1 are accepted, while 2 and -2 give TalOutOfRange. A flow without devices is no error; the
// value is then only stored on the line.
int MoIpLine::setDTMFPayloadType(int payloadType, int index)
{
    NetMediaFlow *flow = nullptr;
    if (index == -1) {
        if (!m_defaultFlow)
            return TalNoSuchFlow;
        flow = m_defaultFlow;
    } else {
        if (index < -1 || index >= m_flows.size())
            return TalOutOfRange;
        flow = asAudio(m_flows.at(index));
        if (!flow)
            return TalFlowUnsupported;
    }
    if (NetAudioFlow *audio = asAudio(flow)) {
        if (NetworkAudioReaderThread *reader = audio->nart())
            reader->setDTMFPayloadType(payloadType);
        if (NetworkAudioWriterThread *writer = audio->nawt())
            writer->setDTMFPayloadType(payloadType);
    }
    // Reached only when a flow was found, so a refused index leaves the stored type as it was.
    m_dtmfPayloadType = payloadType;
    return 0;
}

// Hands the tone to the writer of the chosen flow. A flow that is not audio or has no writer also
// yields 0, so the result does not prove that a tone went out.
int MoIpLine::sendDtmf(const DtmfTone &tone, int index)
{
    if (!tone.valid)
        return TalInvalidParameter;
    NetMediaFlow *flow = nullptr;
    const int r = resolveFlow(index, flow);
    if (r != 0)
        return r;
    NetAudioFlow *audio = asAudio(flow);
    if (NetworkAudioWriterThread *writer = audio ? audio->nawt() : nullptr)
        writer->sendDtmf(tone);
    return 0;
}

// Closes the session of one flow but leaves the flow and its devices on the line. Success is
// judged by asking IsActive again after Destroy.
int MoIpLine::terminateRTP(int index)
{
    NetMediaFlow *flow = nullptr;
    const int r = resolveFlow(index, flow);
    if (r != 0 || !flow) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QString::fromLatin1(T::terminateNotFound).arg(index));
        return r;
    }
    TALRtpSession *session = flow->getRtpSession();
    // A repeated call for a flow whose session is already closed ends here with TalRtpFlowStopped,
    // and Destroy is not called again.
    if (!session->IsActive()) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::notActive));
        qDebug() << T::notActiveDebug;
        return TalRtpFlowStopped;
    }
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QString::fromLatin1(T::terminating).arg(index));
    session->Destroy();
    if (session->IsActive()) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QString::fromLatin1(T::notTerminated).arg(index));
        qDebug() << T::stillActiveDebug;
        return TalRtpFlowNotStopped;
    }
    return 0;
}

// Clears the call's data under the line lock and hands the devices to the collector. It neither
// empties m_flows nor destroys a session itself: rtpStopRequest looks the device up in m_flows
// later and closes the session once reader and writer have stopped.
void MoIpLine::releaseLine()
{
    QMutexLocker lock(&m_lineLock);
    updateHoldStatus(FullDuplex);
    // Set before the devices are handed over: rtpStopRequest closes a session only in the states
    // LineToBeFreed and LineAvailable, so a device that stops early must find the new status.
    setLineStatus(LineToBeFreed);
    restoreOneCallCodecParams();
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(T::releaseRequested));
    // Only the pointer is dropped; the dialog object is not deleted here.
    m_dialogSet = nullptr;
    m_localSdp.clear();
    m_negotiatedSdp.clear();
    m_lastNegotiatedSdp.clear();
    m_remoteSdp.clear();
    m_remoteContactHost.clear();

    QList<VirtualDevice *> disposable;
    for (NetMediaFlow *flow : qAsConst(m_flows)) {
        if (!flow)
            continue;
        // The statistics are read before the devices go to the collector and are kept by flow
        // number.
        m_finalFlowStats.insert(flow->getFlowNumber(), flow->getNetStats());
        if (VirtualInputDevice *reader = flow->getReader()) {
            MediaLog::text(m_logger,
                           TRWL::PRIO_INFO,
                           QLatin1String(T::addingVid) + reader->getName() + QLatin1String(T::toDisposableList));
            disposable.append(reader);
        }
        if (VirtualOutputDevice *writer = flow->getWriter()) {
            MediaLog::text(m_logger,
                           TRWL::PRIO_INFO,
                           QLatin1String(T::addingVod) + writer->getName() + QLatin1String(T::toDisposableList));
            disposable.append(writer);
        }
    }
    GarbageCollector *gc = m_deviceFactory ? m_deviceFactory->getGcPointer() : nullptr;
    if (!disposable.isEmpty() && gc) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_INFO,
                       QLatin1String(T::passingList) + QString::number(disposable.size())
                           + QLatin1String(T::passingListTail));
        // The status stays LineToBeFreed on this path; making the line available here would let a
        // new call take it while its old devices may still be running.
        gc->collectVdList(m_lineId, disposable);
    } else {
        MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(T::noVdToDelete));
        // Nothing was handed over, so there is no collection to wait for and the line is made
        // available at once.
        setLineStatus(LineAvailable);
    }
}

// Returns copies of the flow infos. Null entries are skipped, so positions can shift: for flows A,
// null, B the info of B stands at 1, not 2.
QVector<NetMediaFlowInfo> MoIpLine::getMediaFlows() const
{
    QVector<NetMediaFlowInfo> infos;
    for (const NetMediaFlow *flow : m_flows) {
        if (flow)
            infos.append(flow->getFlowInfo());
    }
    return infos;
}

// Slot for a device's request to stop the session. If the reader stops first, its request finds
// the writer running and returns; the writer's later request finds both idle and closes the
// session. In any line status but the two tested below the session is kept, so a device stopping
// in mid-call does not close it.
void MoIpLine::rtpStopRequest()
{
    // sender() is the device whose signal invoked the slot. In a plain call it is null, and the
    // request ends at the unknown-device message.
    QObject *from = sender();
    auto *input = qobject_cast<VirtualInputDevice *>(from);
    auto *output = qobject_cast<VirtualOutputDevice *>(from);
    if (!input && !output) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::stopFromUnknown));
        return;
    }
    int index = -1;
    for (int i = 0; i < m_flows.size(); ++i) {
        const NetMediaFlow *f = m_flows.at(i);
        if (f && ((input && f->getReader() == input) || (output && f->getWriter() == output))) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::stopNoFlow));
        return;
    }
    NetMediaFlow *flow = m_flows.at(index);
    // Both devices are asked for their running state below, so a flow lacking either one is turned
    // away first.
    if (!flow->getReader() || !flow->getWriter()) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::stopNullDevice));
        return;
    }
    const bool vidRunning = flow->getReader()->isRunning();
    const bool vodRunning = flow->getWriter()->isRunning();
    qDebug() << T::stopLine << int(m_lineId) << T::stopLineStatus << int(m_status) << T::stopMediaFlow << index
             << T::stopVidRunning << (vidRunning ? T::runningTrue : T::runningFalse) << T::stopVodRunning
             << (vodRunning ? T::runningTrue : T::runningFalse);
    if (m_status != LineAvailable && m_status != LineToBeFreed) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QString::fromLatin1(T::stopWithStatus).arg(int(m_status)));
        return;
    }
    if (vidRunning || vodRunning) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_ERROR,
                       QLatin1String(T::stopWithRunning) + QLatin1String(T::stopWithVid) + QString::number(vidRunning)
                           + QLatin1String(T::stopWithVod) + QString::number(vodRunning)
                           + QLatin1String(T::stopWithStatusTail) + QString::number(int(m_status)));
        return;
    }
    TALRtpSession *session = flow->getRtpSession();
    if (!session->IsActive()) {
        MediaLog::text(m_logger, TRWL::PRIO_INFO, QString::fromLatin1(T::alreadyStopped).arg(int(m_status)));
        return;
    }
    MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(T::stoppingSession));
    session->Destroy();
    if (session->IsActive())
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::didNotStop) + QString::number(index));
    // Set even if the session is still active after Destroy; the early returns above leave the
    // flag unchanged.
    m_mediaNotConnected = true;
}

// Reports the gap first and then, if the line is configured so, asks for a hangup. The line does
// not end the call here; it only emits the request.
void MoIpLine::onMissingMediaThresholdOverdue(unsigned char flow)
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_WARNING,
                   QLatin1String(T::missingMedia) + QString::number(flow) + QLatin1String(T::missingMediaTail)
                       + QString::number(m_missingMediaThresholdMs));
    Q_EMIT missingMediaThresholdOverdue(m_lineId, flow);
    if (m_hangupOnMissingMedia) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QLatin1String(T::missingMediaHangup));
        Q_EMIT sigRequestHangup(m_lineId);
    }
}

// Only reports that media is back; a hangup requested for the gap is not withdrawn here.
void MoIpLine::onMissingMediaRestarted(unsigned char flow)
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_WARNING,
                   QLatin1String(T::missingMedia) + QString::number(flow) + QLatin1String(T::missingMediaRestarted));
    Q_EMIT missingMediaRestarted(m_lineId, flow);
}
