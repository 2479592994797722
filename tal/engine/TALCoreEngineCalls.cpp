// Calls: placement on a line of the pool, answering, provisional responses, refusal, cancel,
// stop and abort.
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalLogMask.h"
#include "TalResultCodes.h"

#include "EngineCallTexts.h"
#include "EngineSettings.h"
#include "EngineTexts.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "PathUtil.h"
#include "ReSipHandler.h"
#include "TalCallOptions.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

namespace T = EngineCallTexts;

namespace
{
// Cuts at the first NUL byte, so "123\0xy" becomes "123". Without one, indexOf gives -1 and the
// bytes come back whole.
QByteArray upToNul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}
} // namespace

// Common path of the start methods that take no options object. It picks a line, turns the flow
// counts and from address into call options, and leaves the rest to placeSipCall. The result is
// the id of the line used, or an error code; a negative line number asks for any free line.
int TALCoreEngine::placeCall(const QString &destination, int line, const QString &from, unsigned audio, unsigned video)
{
    MoIpLine *l = line < 0 ? m_lines->getFreeLine() : m_lines->getFreeLine(line);
    if (!l)
        return TalNoFreeLine;
    TalCallOptions options;
    options.setFlows(TAL::FLOW_AUDIO, audio);
    options.setFlows(TAL::FLOW_VIDEO, video);
    options.specifyFromAddress(from);
    const int r = placeSipCall(l, destination, options);
    // placeSipCall doesn't give the line back when it fails, so this has to. Otherwise a mistyped
    // destination would keep a line of the pool occupied.
    if (r < 0)
        l->unreserveLine();
    return r;
}

// Asks for any free line with one audio flow and no video. The empty from address counts as not
// specified, which placeSipCall accepts.
int TALCoreEngine::startAudioCall(const QString &destination)
{
    TAL_AFTER_INIT("startAudioCall")
    m_logger->log(
        TRWL::PRIO_TRACE,
        QString::asprintf("TALCoreEngine::startAudioCall(%s)", qUtf8Printable(TalLogMask::address(destination))));
    return placeCall(destination, -1, QString(), 1, 0);
}

// A from address that can't be parsed makes the call fail with TalBadSipAddress; it isn't replaced
// by a default.
int TALCoreEngine::startAudioCall(const QString &destination, const QString &from)
{
    TAL_AFTER_INIT("startAudioCall")
    m_logger->log(TRWL::PRIO_TRACE, QLatin1String(T::startAudioCallUri));
    return placeCall(destination, -1, from, 1, 0);
}

// The line is checked before placeCall so that an unknown line gives TalNoSuchLine, while a known
// line that can't be taken gives TalNoFreeLine.
int TALCoreEngine::startAudioCall(const QString &destination, int line)
{
    TAL_AFTER_INIT("startAudioCall")
    m_logger->log(TRWL::PRIO_TRACE, QLatin1String(T::startAudioCallAccount));
    if (!validLine(line, "startAudioCall"))
        return TalNoSuchLine;
    return placeCall(destination, line, QString(), 1, 0);
}

// The destination is only scrambled (obfuscation, not encryption): it keeps a number out of plain
// sight in a host's logs or command lines, nothing more.
int TALCoreEngine::startEncryptedAudioCall(const QString &encodedDestination)
{
    TAL_AFTER_INIT("startEncryptedAudioCall")
    const QByteArray decoded = PathUtil::dstr(upToNul(encodedDestination.toLatin1()));
    // The NUL cut is applied twice, to the encoded text and again to the decoded bytes, so nothing
    // behind a terminator ends up in the address. The decoded bytes are read as UTF-8 and then
    // take the normal one-argument path: any free line, one audio flow.
    return startAudioCall(QString::fromUtf8(upToNul(decoded)));
}

// Requests video alone, with counts 0 and 1; startAVCall is the one that adds audio. The address
// is masked both in the debug output and in the log.
int TALCoreEngine::startVideoCall(const QString &destination)
{
    TAL_AFTER_INIT("startVideoCall")
    qDebug() << QString::asprintf(T::callingString, qUtf8Printable(TalLogMask::address(destination)));
    m_logger->log(
        TRWL::PRIO_TRACE,
        QString::asprintf("TALCoreEngine::startVideoCall(%s)", qUtf8Printable(TalLogMask::address(destination))));
    return placeCall(destination, -1, QString(), 0, 1);
}

int TALCoreEngine::startVideoCall(const QString &destination, const QString &from)
{
    TAL_AFTER_INIT("startVideoCall")
    m_logger->log(TRWL::PRIO_TRACE, QLatin1String(T::startVideoCallUri));
    return placeCall(destination, -1, from, 0, 1);
}

// Same order as the audio version: the line check comes first and decides between TalNoSuchLine
// and TalNoFreeLine.
int TALCoreEngine::startVideoCall(const QString &destination, int line)
{
    TAL_AFTER_INIT("startVideoCall")
    m_logger->log(TRWL::PRIO_TRACE, QLatin1String(T::startVideoCallAccount));
    if (!validLine(line, "startVideoCall"))
        return TalNoSuchLine;
    return placeCall(destination, line, QString(), 0, 1);
}

// Passes 1 and 1, so audio and video are offered together in the same call.
int TALCoreEngine::startAVCall(const QString &destination)
{
    TAL_AFTER_INIT("startAVCall")
    qDebug() << QString::asprintf(T::callingString, qUtf8Printable(TalLogMask::address(destination)));
    m_logger->log(
        TRWL::PRIO_TRACE,
        QString::asprintf("TALCoreEngine::startAVCall(%s)", qUtf8Printable(TalLogMask::address(destination))));
    return placeCall(destination, -1, QString(), 1, 1);
}

int TALCoreEngine::startAVCall(const QString &destination, const QString &from)
{
    TAL_AFTER_INIT("startAVCall")
    m_logger->log(TRWL::PRIO_TRACE, QLatin1String(T::startAvCallUri));
    return placeCall(destination, -1, from, 1, 1);
}

int TALCoreEngine::startAVCall(const QString &destination, int line)
{
    TAL_AFTER_INIT("startAVCall")
    m_logger->log(TRWL::PRIO_TRACE, QLatin1String(T::startAvCallAccount));
    if (!validLine(line, "startAVCall"))
        return TalNoSuchLine;
    return placeCall(destination, line, QString(), 1, 1);
}

// Takes the caller's options as they are, including data flows and codec parameters, which
// placeCall doesn't set. The protocol is checked before a line is taken, so a non-SIP request has
// nothing to give back.
int TALCoreEngine::startCall(const QString &destination, const TalCallOptions &options)
{
    TAL_AFTER_INIT("startCall")
    if (options.protocol() != TAL::CallSignalingProtocol::SIP)
        return TalModuleUnavailable;
    MoIpLine *l;
    if (options.specifiedLine() < 0) {
        l = m_lines->getFreeLine();
    } else {
        if (!validLine(options.specifiedLine(), "startCall"))
            return TalNoSuchLine;
        l = m_lines->getFreeLine(options.specifiedLine());
    }
    if (!l)
        return TalNoFreeLine;
    const int r = placeSipCall(l, destination, options);
    // This path bypasses placeCall, so it must release the line itself after a failure.
    if (r < 0)
        l->unreserveLine();
    return r;
}

// Refused without an init check and without reading the destination, because the answer doesn't
// depend on either.
int TALCoreEngine::startIaxAudioCall(const QString &)
{
    return TalModuleUnavailable;
}

// Expects a line the caller has already taken and leaves its release to the caller. Both addresses
// are parsed and checked before any media is allocated, so an address error has no flows to undo.
int TALCoreEngine::placeSipCall(MoIpLine *line, const QString &destination, const TalCallOptions &options)
{
    const int audio = int(options.getFlows(TAL::FLOW_AUDIO));
    const int video = int(options.getFlows(TAL::FLOW_VIDEO));
    const int data = int(options.getFlows(TAL::FLOW_DATA));
    const QString from = m_sipHandler->parseSipAddress(options.specifiedFromAddress(), false);
    const QString target = m_sipHandler->parseSipAddress(destination, false);
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(T::requestedToPlace) + TalLogMask::address(target) + QLatin1String(" (")
                      + TalLogMask::address(destination) + QLatin1Char(')'));
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(T::callWillBeDone) + QString::number(line->getLineId()) + QLatin1String(T::withOptions)
                      + options.toString());
    if (target.isEmpty()) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString::asprintf(T::badDestination, qUtf8Printable(TalLogMask::address(destination))));
        return TalBadSipAddress;
    }
    // An empty parse result is an error only if the caller gave a from address. If none was given,
    // the call goes on with an empty one.
    if (from.isEmpty() && !options.specifiedFromAddress().isEmpty()) {
        m_logger->log(
            TRWL::PRIO_ERROR,
            QString::asprintf(T::badFrom, qUtf8Printable(TalLogMask::address(options.specifiedFromAddress()))));
        return TalBadSipAddress;
    }
    // The caller's options are const, so a copy carries the parsed from address to the INVITE in
    // place of the raw text.
    TalCallOptions used = options;
    used.specifyFromAddress(from);
    line->setExtraCodecParamsOnlyForNextCall(options.getCodecParamsMap());
    QString offer;
    // Flows and the SDP offer are prepared here only for calls without data flows. With data = 1
    // the block is skipped and sendInvite gets an empty offer.
    if (data < 1) {
        const int r = line->allocateMediaFlows(audio, video, data);
        if (r != 0) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(T::cannotCreateFlow));
            return r;
        }
        offer = line->createLocalSDP(audio, video, data, m_settings);
        m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf(T::inviteSdp, qUtf8Printable(offer)));
    }
    const int r = m_sipHandler->sendInvite(line, target, offer, used);
    return r != 0 ? r : line->getLineId();
}

// The answer methods differ only in the flow counts they pass on: here one audio flow, no video
// and no data.
int TALCoreEngine::answerAudioCall(int line)
{
    TAL_AFTER_INIT("answerAudioCall")
    return answerCall(line, 1, 0, 0);
}

int TALCoreEngine::answerVideoCall(int line)
{
    TAL_AFTER_INIT("answerVideoCall")
    return answerCall(line, 0, 1, 0);
}

int TALCoreEngine::answerAVCall(int line)
{
    TAL_AFTER_INIT("answerAVCall")
    return answerCall(line, 1, 1, 0);
}

// Answers the INVITE with SIP status 488, Not Acceptable Here, when media can't be agreed. It
// returns the media error rather than the result of sendBusy, so callers can return it directly
// and the original cause isn't lost.
int TALCoreEngine::rejectForMedia(MoIpLine *line, int error)
{
    m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::rejectingCall, line->getLineId(), error));
    m_sipHandler->sendBusy(line, 488);
    return error;
}

// Accepts a line in two states. A reserved line still needs its media settled; a line in session
// progress had that done by sendSessionProgress. In the second case the flow counts matter only
// for a delayed offer, because a normal answer reuses the SDP already negotiated.
int TALCoreEngine::answerCall(int line, int audio, int video, int data)
{
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(T::answering, line));
    MoIpLine *l = validLine(line, "answerCall");
    if (!l)
        return TalNoSuchLine;
    const MoIpLine::LineStatusType status = l->getLineStatus();
    if (status != MoIpLine::LineReserved && status != MoIpLine::LineSessionProgress) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(T::invalidAnswerLine) + QString::number(line)
                          + QLatin1String(T::invalidAnswerStatus) + l->getLineStatusString());
        return TalWrongLineStatus;
    }
    // Must be skipped after session progress, or the media would be negotiated a second time for
    // the same call.
    if (status == MoIpLine::LineReserved) {
        const int r = l->answerCall(audio, video, data, m_settings);
        if (r != 0)
            return rejectForMedia(l, r);
    }
    QString sdp;
    // With a delayed offer the INVITE brought no SDP, so the OK has to carry an offer of our own,
    // built from the flow counts. Otherwise the OK carries the answer to the caller's offer.
    if (l->isDelayedOffer()) {
        m_logger->log(TRWL::PRIO_INFO, QString::asprintf(T::answeringDelayed, line));
        sdp = l->createLocalSDP(audio, video, data, m_settings);
    } else {
        m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf(T::answeringNormal, line));
        sdp = l->getNegotiatedSDP();
    }
    return m_sipHandler->sendOK(l, sdp);
}

// Settles the media before the call is answered, so that SDP can go out with the provisional
// response. The caller names no flow counts, hence -1 for all three. Only a reserved line
// qualifies, so a repeated call gets TalWrongLineStatus.
int TALCoreEngine::sendSessionProgress(int line)
{
    TAL_AFTER_INIT("sendSessionProgress")
    MoIpLine *l = validLine(line, "sendSessionProgress");
    if (!l)
        return TalNoSuchLine;
    if (l->getLineStatus() != MoIpLine::LineReserved)
        return TalWrongLineStatus;
    const int r = l->answerCall(-1, -1, -1, m_settings);
    if (r != 0)
        return rejectForMedia(l, r);
    // This status tells answerCall that the media is settled, and it rules out refuseCall and
    // sendRinging from here on.
    l->setLineStatus(MoIpLine::LineSessionProgress);
    return m_sipHandler->sendSessionProgress(l, l->getNegotiatedSDP());
}

// Manual ringing is allowed only after disableAutomaticRinging(true); otherwise the result is
// TalWrongState, whatever the line.
int TALCoreEngine::sendRinging(int line)
{
    TAL_AFTER_INIT("sendRinging")
    if (m_sipHandler->isAutomaticRingingEnabled())
        return TalWrongState;
    MoIpLine *l = validLine(line, "sendRinging");
    if (!l)
        return TalNoSuchLine;
    if (l->getLineStatus() != MoIpLine::LineReserved)
        return TalWrongLineStatus;
    // The call is made on ReSipHandler itself, so any other handler gives TalSipError.
    auto *handler = qobject_cast<ReSipHandler *>(m_sipHandler);
    return handler ? handler->sendRinging(l) : TalSipError;
}

// Sends SIP status 486, Busy Here, and only for a line that is still reserved. Once session
// progress has been sent, use cancelUnansweredCall or abortCall.
int TALCoreEngine::refuseCall(int line)
{
    TAL_AFTER_INIT("refuseCall")
    MoIpLine *l = validLine(line, "refuseCall");
    if (!l)
        return TalNoSuchLine;
    if (l->getLineStatus() != MoIpLine::LineReserved)
        return TalWrongLineStatus;
    return m_sipHandler->sendBusy(l, 486);
}

// Shared by stopEstablishedCall and abortCall, which check the status first. When the BYE goes
// out, the line isn't released here but stays marked as LineToBeFreed until the termination
// arrives. When it fails, the line is released at once and the error is still returned.
int TALCoreEngine::endEstablishedCall(MoIpLine *line)
{
    line->setLineStatus(MoIpLine::LineToBeFreed);
    const int r = m_sipHandler->sendBye(line);
    if (r != 0) {
        // Without a dialog no termination will come to free the line.
        m_logger->log(TRWL::PRIO_ERROR, QString::fromLatin1(T::byeFailed).arg(line->getLineId()).arg(r));
        // Keep this after the log line, which still reads the line's id; nothing uses the line
        // after its release.
        m_lines->releaseLine(line->getLineId());
    }
    return r;
}

// Only a call in progress qualifies. Since endEstablishedCall changes the status first, a second
// stop on a line still waiting to be freed gets TalWrongLineStatus.
int TALCoreEngine::stopEstablishedCall(int line)
{
    TAL_AFTER_INIT("stopEstablishedCall")
    MoIpLine *l = validLine(line, "stopEstablishedCall");
    if (!l)
        return TalNoSuchLine;
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(T::stopRequested) + QString::number(line));
    if (l->getLineStatus() != MoIpLine::CallInProgress)
        return TalWrongLineStatus;
    return endEstablishedCall(l);
}

// Covers the two states before a call is established. An established call is refused with
// TalWrongLineStatus, because it has to end with a BYE through stopEstablishedCall.
int TALCoreEngine::cancelUnansweredCall(int line)
{
    TAL_AFTER_INIT("cancelUnansweredCall")
    MoIpLine *l = validLine(line, "cancelUnansweredCall");
    if (!l)
        return TalNoSuchLine;
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(T::cancelRequested) + QString::number(line));
    const MoIpLine::LineStatusType status = l->getLineStatus();
    if (status != MoIpLine::LineReserved && status != MoIpLine::LineSessionProgress) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QLatin1String(T::cannotCancel) + QString::number(line) + QLatin1String(T::cannotCancelStatus)
                          + l->getLineStatusString());
        return TalWrongLineStatus;
    }
    return m_sipHandler->sendCancel(l);
}

// For callers who don't know how far the call has got: the line's status selects the CANCEL used
// by cancelUnansweredCall or the BYE used by stopEstablishedCall.
int TALCoreEngine::abortCall(int line)
{
    TAL_AFTER_INIT("abortCall")
    MoIpLine *l = validLine(line, "abortCall");
    if (!l)
        return TalNoSuchLine;
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(T::abortRequested) + QString::number(line));
    switch (l->getLineStatus()) {
    case MoIpLine::LineReserved:
    case MoIpLine::LineSessionProgress:
        return m_sipHandler->sendCancel(l);
    case MoIpLine::CallInProgress:
        return endEstablishedCall(l);
    // Also reached by a line already marked LineToBeFreed, so aborting twice doesn't send a second
    // BYE.
    default:
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(T::cannotAbort) + l->getLineStatusString());
        return TalWrongLineStatus;
    }
}
