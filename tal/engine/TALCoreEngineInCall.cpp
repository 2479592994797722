// Calls: in-call operations (DTMF, INFO, MESSAGE, NOTIFY, subscriptions, redirect, REFER, bridge,
// pause, hold) and their configuration.
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalLogMask.h"
#include "TalResultCodes.h"

#include "DtmfTone.h"
#include "EngineCallTexts.h"
#include "EngineSettings.h"
#include "EngineTexts.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "ReSipHandler.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

namespace T = EngineCallTexts;

namespace
{
// The range is that of quint16, to which subscribeToService narrows the value. Unchecked, 65536
// would turn into 0, and an expiry of 0 in a SIP SUBSCRIBE ends the subscription.
bool validExpiry(int expiry)
{
    return expiry >= 0 && expiry <= 65535;
}

QString lineStatusText(MoIpLine *line)
{
    return line->getLineStatusString();
}
} // namespace

// Stored without an initialisation check and read by each later sendDtmf: DTMF_SIP_INFO selects
// the SIP path, and other values leave the digit to the line.
void TALCoreEngine::setDtmfDeliveryMode(TAL::DtmfDeliveryModeType mode)
{
    m_dtmfDeliveryMode = int(mode);
}

// Both bounds must lie within 1024 to 65534 and the lower one must be strictly smaller, so 10000
// to 10000 is refused and 1024 to 65534 is the widest range. The check also makes the narrowing to
// quint16 lossless.
int TALCoreEngine::setRtpPortRange(int lowest, int highest)
{
    TAL_BEFORE_INIT("setRtpPortRange")
    if (lowest >= highest || lowest < 1024 || lowest > 65534 || highest < 1024 || highest > 65534)
        return TalInvalidParameter;
    m_lowestRtpPort = quint16(lowest);
    m_highestRtpPort = quint16(highest);
    return 0;
}

// Sends one digit, either as a SIP INFO or through the line's own sendDtmf. Line, status, duration
// and tone are checked in that order, and the first one that fails decides the code returned.
int TALCoreEngine::sendDtmf(int line, char digit, int durationMs)
{
    TAL_AFTER_INIT("sendDtmf")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(T::sendingDtmf, line));
    MoIpLine *l = validLine(line, "sendDtmf");
    if (!l)
        return TalNoSuchLine;
    // Read once, so the value that is tested is also the value that is logged, even if the call
    // changes state meanwhile. Digits are allowed before the call is established, in
    // LineSessionProgress.
    const MoIpLine::LineStatusType status = l->getLineStatus();
    if (status != MoIpLine::LineSessionProgress && status != MoIpLine::CallInProgress) {
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(T::badDtmfStatus, int(status)));
        return TalWrongLineStatus;
    }
    // The shortest accepted duration is 1; zero and negative values stop here, before a tone is
    // built from them.
    if (durationMs < 1) {
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(T::badDtmfDuration, durationMs));
        return TalInvalidParameter;
    }
    const DtmfTone tone(digit, durationMs);
    // A character the keypad does not know would go out as the event of digit 0.
    if (!tone.valid) {
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(T::badDtmfTone, line));
        return TalInvalidParameter;
    }
    if (m_dtmfDeliveryMode == TAL::DTMF_SIP_INFO) {
        // An INFO that cannot go is reported, not taken for a sent digit.
        return m_sipHandler->sendInfo(l, tone.getSipInfoPayload(), QLatin1String(T::dtmfContentType));
    }
    const int r = l->sendDtmf(tone, -1);
    if (r != 0) {
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(T::dtmfError, r));
        return r;
    }
    return 0;
}

// Stricter than sendDtmf: the call must be in CallInProgress, and LineSessionProgress is refused.
// A failure in the SIP handler is logged and its code returned unchanged.
int TALCoreEngine::sendSipInfo(int line, const QString &body, const QString &contentType)
{
    TAL_AFTER_INIT("sendSipInfo")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(T::sendingInfo, line));
    MoIpLine *l = validLine(line, "sendSipInfo");
    if (!l)
        return TalNoSuchLine;
    if (l->getLineStatus() != MoIpLine::CallInProgress) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QLatin1String(T::cannotSendInfo) + QString::number(line) + QLatin1String(T::cannotSendInfoStatus)
                          + lineStatusText(l));
        return TalWrongLineStatus;
    }
    // The body is cut at its first NUL, so "ab", NUL, "cd" goes out as "ab". A body without one
    // keeps its full length, and ASCII text passes both conversions unchanged.
    QByteArray bytes = body.toLatin1();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const int r = m_sipHandler->sendInfo(l, QString::fromUtf8(bytes), contentType);
    if (r != 0) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(T::infoStackError) + QString::number(line) + QLatin1String(T::infoStackErrorTail)
                          + QString::number(r));
        return r;
    }
    return 0;
}

// Account and expiry are checked before anything is handed over. No result is taken from
// sendSubscribe, so 0 means that the request was passed on, not that the server accepted it.
int TALCoreEngine::subscribeToService(int account,
                                      const QString &uri,
                                      const QString &event,
                                      const QString &accept,
                                      int expiry)
{
    TAL_AFTER_INIT("subscribeToService")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(T::sendingSubscribe, qUtf8Printable(event), account));
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::badSubscribeAccount, account));
        return TalInvalidSipAccount;
    }
    if (!validExpiry(expiry))
        return TalInvalidParameter;
    m_sipHandler->sendSubscribe(account, uri, event, accept, quint16(expiry));
    return 0;
}

// As with subscribing, 0 reports that the request was passed to the handler and says nothing about
// the answer.
int TALCoreEngine::unsubscribeFromService(int account, const QString &uri, const QString &event)
{
    TAL_AFTER_INIT("unsubscribeFromService")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(T::unsubscribing, qUtf8Printable(event), account));
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::badSubscribeAccount, account));
        return TalInvalidSipAccount;
    }
    m_sipHandler->sendUnSubscribe(account, uri, event);
    return 0;
}

// The destination is parsed up front but judged after the account, so a bad account wins when both
// are wrong. An empty parse result is what marks an unusable address.
int TALCoreEngine::sendSipMessage(int account, const QString &destination, const QString &text)
{
    TAL_AFTER_INIT("sendSipMessage")
    const QString target = m_sipHandler->parseSipAddress(destination, false);
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::badMessageAccount, account));
        return TalInvalidSipAccount;
    }
    // The log shows the caller's own text, since the parsed form is empty here, and it goes
    // through TalLogMask first.
    if (target.isEmpty()) {
        m_logger->log(
            TRWL::PRIO_ERROR,
            QString::asprintf(T::badMessageDestination, account, qUtf8Printable(TalLogMask::address(destination))));
        return TalBadSipAddress;
    }
    m_sipHandler->sendMessage(account, target, text);
    return 0;
}

// Follows the same order of checks as sendSipMessage, with 0 again meaning that the request was
// handed over.
int TALCoreEngine::sendSipNotify(int account, const QString &destination, const QString &body)
{
    TAL_AFTER_INIT("sendSipNotify")
    const QString target = m_sipHandler->parseSipAddress(destination, false);
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::badNotifyAccount, account));
        return TalInvalidSipAccount;
    }
    if (target.isEmpty()) {
        m_logger->log(
            TRWL::PRIO_ERROR,
            QString::asprintf(T::badNotifyDestination, account, qUtf8Printable(TalLogMask::address(destination))));
        return TalBadSipAddress;
    }
    m_sipHandler->sendNotify(account, target, QString(), QString(), body);
    return 0;
}

// Names no destination: the handler gets account, event and body. Unlike sendSipNotify it returns
// the handler's own code, so a failure there reaches the caller.
int TALCoreEngine::sendNotifyUpdate(int account, const QString &event, const QString &contentType, const QString &body)
{
    qDebug() << body;
    TAL_AFTER_INIT("sendNotifyUpdate")
    Q_UNUSED(contentType)
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::badNotifyAccount, account));
        return TalInvalidSipAccount;
    }
    return m_sipHandler->sendNotifyUpdate(account, event, body);
}

// Account and expiry act as conditions for the call, while the handler receives just the event and
// the content type. The registration passed on is therefore not tied to the account.
int TALCoreEngine::addServiceSubscriptionHandling(int account,
                                                  const QString &event,
                                                  const QString &contentType,
                                                  const QString &body,
                                                  int expiry)
{
    TAL_AFTER_INIT("addServiceSubscriptionHandling")
    Q_UNUSED(body)
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::badSubscriptionAccount, account));
        return TalInvalidSipAccount;
    }
    if (!validExpiry(expiry))
        return TalInvalidParameter;
    m_sipHandler->addServiceSubscriptionHandling(event, contentType);
    return 0;
}

int TALCoreEngine::removeServiceSubscriptionHandling(int account, const QString &event, const QString &contentType)
{
    TAL_AFTER_INIT("removeServiceSubscriptionHandling")
    Q_UNUSED(contentType)
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(T::badSubscriptionAccount, account));
        return TalInvalidSipAccount;
    }
    // The event alone is the key, so removing it under one valid account asks for the same removal
    // as under another.
    m_sipHandler->removeServiceSubscriptionHandling(event);
    return 0;
}

// For calls not yet established. A SIP redirect is a final answer to the INVITE, so it can be
// given only while that INVITE is unanswered; later redirectEstablishedCallToSipAddress does the
// work with a REFER.
int TALCoreEngine::redirectIncomingCallToSipAddress(int line, const QString &address)
{
    TAL_AFTER_INIT("redirectIncomingCallToSipAddress")
    const QString target = m_sipHandler->parseSipAddress(address, false);
    // Parsing comes first so that the masked target can be logged even for calls refused below. An
    // unusable address is reported only after line and status have passed.
    m_logger->log(TRWL::PRIO_INFO,
                  QString::asprintf(T::sendingRedirect, line, qUtf8Printable(TalLogMask::address(target))));
    MoIpLine *l = validLine(line, "redirectIncomingCallToSipAddress");
    if (!l)
        return TalNoSuchLine;
    const MoIpLine::LineStatusType status = l->getLineStatus();
    if (status != MoIpLine::LineReserved && status != MoIpLine::LineSessionProgress)
        return TalWrongLineStatus;
    if (target.isEmpty())
        return TalBadSipAddress;
    return m_sipHandler->sendRedirect(l, target);
}

// Counterpart for an established call, where a REFER asks the other end to call the target. The
// order of checks is the same, but CallInProgress is the one status accepted.
int TALCoreEngine::redirectEstablishedCallToSipAddress(int line, const QString &address)
{
    TAL_AFTER_INIT("redirectEstablishedCallToSipAddress")
    const QString target = m_sipHandler->parseSipAddress(address, false);
    m_logger->log(TRWL::PRIO_INFO,
                  QString::asprintf(T::sendingRefer, line, qUtf8Printable(TalLogMask::address(target))));
    MoIpLine *l = validLine(line, "redirectEstablishedCallToSipAddress");
    if (!l)
        return TalNoSuchLine;
    if (l->getLineStatus() != MoIpLine::CallInProgress)
        return TalWrongLineStatus;
    if (target.isEmpty())
        return TalBadSipAddress;
    return m_sipHandler->sendRefer(l, target);
}

// The first line is checked in full before the second is looked up: if the first has no call and
// the second does not exist, the answer is TalWrongLineStatus. Both calls must be in progress
// before the handler is asked to connect the two remote ends.
int TALCoreEngine::bridgeLinesRemotely(int firstLine, int secondLine)
{
    TAL_AFTER_INIT("bridgeLinesRemotely")
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(T::sendingBridge) + QString::number(firstLine) + QLatin1String(T::sendingBridgeWith)
                      + QString::number(secondLine));
    MoIpLine *first = validLine(firstLine, "bridgeLinesRemotely");
    if (!first)
        return TalNoSuchLine;
    if (first->getLineStatus() != MoIpLine::CallInProgress)
        return TalWrongLineStatus;
    MoIpLine *second = validLine(secondLine, "bridgeLinesRemotely");
    if (!second)
        return TalNoSuchLine;
    if (second->getLineStatus() != MoIpLine::CallInProgress)
        return TalWrongLineStatus;
    return m_sipHandler->bridgeLinesRemotely(first, second);
}

// The call's status is not tested here, so a valid line without a call gets whatever the line
// itself answers.
int TALCoreEngine::pauseLineIncomingAudio(bool pause, int line)
{
    TAL_AFTER_INIT("pauseLineIncomingAudio")
    MoIpLine *l = validLine(line, "pauseLineIncomingAudio");
    return l ? l->pauseIncomingAudio(pause, -1) : TalNoSuchLine;
}

int TALCoreEngine::pauseLineOutgoingAudio(bool pause, int line)
{
    TAL_AFTER_INIT("pauseLineOutgoingAudio")
    MoIpLine *l = validLine(line, "pauseLineOutgoingAudio");
    return l ? l->pauseOutgoingAudio(pause, -1) : TalNoSuchLine;
}

// Packs two things into one int: 0 or 1 for the pause state, or an error code. Callers should
// compare with 1, because an error read as a bool would look like "paused".
int TALCoreEngine::isIncomingAudioLinePaused(int line)
{
    TAL_AFTER_INIT("isIncomingAudioLinePaused")
    MoIpLine *l = validLine(line, "isIncomingAudioLinePaused");
    if (!l)
        return TalNoSuchLine;
    bool paused = false;
    const int r = l->isIncomingAudioPaused(-1, paused);
    return r != 0 ? r : int(paused);
}

int TALCoreEngine::isOutgoingAudioLinePaused(int line)
{
    TAL_AFTER_INIT("isOutgoingAudioLinePaused")
    MoIpLine *l = validLine(line, "isOutgoingAudioLinePaused");
    if (!l)
        return TalNoSuchLine;
    bool paused = false;
    const int r = l->isOutgoingAudioPaused(-1, paused);
    return r != 0 ? r : int(paused);
}

// Rewrites the media direction of an SDP for a hold request. Local hold gives sendonly, inactive
// gives inactive, and other statuses give sendrecv. If direction lines are found they are
// replaced, otherwise one is added to each audio and video section.
QString TALCoreEngine::sdpWithDirection(const QString &sdp, TAL::LineOnHoldStatusType status)
{
    // The leading CR LF belongs to the text on purpose: the pattern below matches it too, so a
    // replacement keeps the line structure, and an insertion starts a new line.
    const QString direction = status == TAL::LINE_LOCAL_ON_HOLD ? QStringLiteral("\r\na=sendonly")
        : status == TAL::LINE_INACTIVE                          ? QStringLiteral("\r\na=inactive")
                                                                : QStringLiteral("\r\na=sendrecv");
    // CR is not a word character, so the first \b asks for a letter, digit or underscore right
    // before the line break. The last \b keeps a longer attribute name from matching by its
    // beginning.
    static const QRegularExpression attribute(
        QStringLiteral("\\b(\r\na=sendonly|\r\na=sendrecv|\r\na=recvonly|\r\na=inactive)\\b"));
    QString out = sdp;
    // One match is enough to choose this path. All matches get the new direction, at session level
    // as well, and a section without a line of its own gains none.
    if (attribute.match(out).hasMatch()) {
        out.replace(attribute, direction);
        return out;
    }
    // Without any direction each audio and video section gets one at its end; \z, not $: a final
    // CR LF must stay outside the section.
    static const QRegularExpression section(QStringLiteral("\\b(\r\nm=(?:audio|video).*)(?=\r\nm=|\\z)"),
                                            QRegularExpression::InvertedGreedinessOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    // Inverted greediness makes .* stop at the first following m= line, so each section is matched
    // separately. The last one runs to the very end of the text and takes a final CR LF with it.
    out.replace(section, QLatin1String("\\1") + direction);
    // Repairs the join in the last section: "RTP/AVP 0", CR LF, CR LF, "a=sendonly" shrinks to a
    // single CR LF between the two lines. The append below then gives the new last line its own
    // ending.
    out.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
    out.append(QLatin1String("\r\n"));
    return out;
}

// Starts a change of hold state through a re-INVITE. The SDP is prepared, the request is noted on
// the line, and then the offer is sent. A return of 0 means that the offer went out; the new state
// depends on the answer.
int TALCoreEngine::setLineOnHoldStatus(int line, TAL::LineOnHoldStatusType status)
{
    TAL_AFTER_INIT("setLineOnHoldStatus")
    MoIpLine *l = validLine(line, "setLineOnHoldStatus");
    if (!l)
        return TalNoSuchLine;
    // The new offer is our own last one with the direction changed; the SIP layer gives it the
    // next origin version.
    const QString local = l->getLocalSDP();
    // The negotiated SDP stands in when the line has no local one yet.
    const QString sdp = sdpWithDirection(local.isEmpty() ? l->getNegotiatedSDP() : local, status);
    m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf(T::modifiedSdp, qUtf8Printable(sdp)));
    // Noted before sending, so that the request is in place when an answer comes. This mapping has
    // to agree with sdpWithDirection, where statuses other than the two named ones also mean both
    // directions.
    l->setLineOnHoldStatus(status == TAL::LINE_LOCAL_ON_HOLD  ? MoIpLine::ReqRemoteOnHold
                               : status == TAL::LINE_INACTIVE ? MoIpLine::ReqInactive
                                                              : MoIpLine::ReqFullDuplex);
    // sendReInvite is called through ReSipHandler. With a handler of another type, or none, the
    // cast gives null and the request is taken back like a failed send.
    auto *handler = qobject_cast<ReSipHandler *>(m_sipHandler);
    const int r = handler ? handler->sendReInvite(l, sdp) : TalSipError;
    if (r != 0) {
        // Nothing went out, so no answer will settle the request.
        l->revertOnHoldStatus();
        return r;
    }
    m_logger->log(TRWL::PRIO_DETAIL, QLatin1String(T::reInviteSent));
    return 0;
}

// Translates the line's hold state into the public status, for calls in progress alone; without
// one, TalWrongLineStatus is returned.
int TALCoreEngine::getLineOnHoldStatus(int line)
{
    TAL_AFTER_INIT("getLineOnHoldStatus")
    MoIpLine *l = validLine(line, "getLineOnHoldStatus");
    if (!l)
        return TalNoSuchLine;
    if (l->getLineStatus() != MoIpLine::CallInProgress) {
        m_logger->log(TRWL::PRIO_DETAIL,
                      QLatin1String(T::holdNoCall) + QString::number(line) + QLatin1String(T::holdNoCallTail));
        return TalWrongLineStatus;
    }
    // A state that m_holdStatus does not list is reported as LINE_CHANGE_REQUESTED.
    const int value = m_holdStatus.value(int(l->getLineOnHoldStatus()), TAL::LINE_CHANGE_REQUESTED);
    m_logger->log(TRWL::PRIO_DETAIL,
                  QLatin1String(T::holdStatusOf) + QString::number(line) + QLatin1String(" is ")
                      + QString::number(value) + QLatin1Char('(') + l->getLineOnHoldStatusString() + QLatin1Char(')'));
    return value;
}

// The line number is checked before the shutdown flag, so a bad number gives TalNoSuchLine even
// while the engine is closing. Status values and error codes share the one return value.
int TALCoreEngine::getLineStatus(int line)
{
    TAL_AFTER_INIT("getLineStatus")
    MoIpLine *l = validLine(line, "getLineStatus");
    if (!l)
        return TalNoSuchLine;
    bool closing;
    {
        // The flag is copied under its lock and the block ends there, so logging and reading the
        // line happen without holding m_shutdownLock.
        QMutexLocker lock(m_shutdownLock);
        closing = m_shutdownInProgress;
    }
    if (closing) {
        m_logger->log(TRWL::PRIO_SEVERE, QLatin1String(T::lineStatusShutdown));
        return TalShutdownInProgress;
    }
    return int(l->getLineStatus());
}
