// Call control requests: originate, hang up, redirect, park and bridge the
// calls that the call tracking holds. Each runs in the library thread and
// answers whether its request was handed to the socket; the PBX's answer
// comes back as call events.
#include "Linkora.h"

#include "CallControlRequests.h"
#include "LinkoraFeatureTexts.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

namespace
{

// Only the automatic prefix looks at the number: an extension gives the internal type, anything
// else the external one. A forced external prefix gives external even for an extension, and the
// remaining prefixes give an empty type.
QString numberTypeFor(LINKORA::NumberOutgoingPrefix prefix, bool isExtension)
{
    switch (prefix) {
    case LINKORA::OUTGOING_PREFIX_AUTO:
        return QLatin1String(isExtension ? LinkoraFeatureTexts::numberTypeInternal
                                         : LinkoraFeatureTexts::numberTypeExternal);
    case LINKORA::OUTGOING_PREFIX_EXTERNAL:
        return QLatin1String(LinkoraFeatureTexts::numberTypeExternal);
    default:
        return QString();
    }
}

} // namespace

// Turns the request into XML for the API version in m_apiVersion and writes the log line only once
// sendRequest has accepted it, so a line in the log means the request was handed over. On failure
// it returns false and adds no line of its own.
bool Linkora::sendLogged(ZXmlMessage &request, const char *signature, const QStringList &items, int priority)
{
    if (!sendRequest(request.toXml(m_apiVersion), false))
        return false;
    // One record collects signature and items, so they come out as a single line in the order of
    // the list.
    LogRecord record = log(priority);
    record << signature;
    for (const QString &item : items)
        record << item;
    record << TRWL::endl;
    return true;
}

// A call may be tracked on several accounts; this returns the first record that is not null, so
// callers that use it act on one account only. The record stays owned by m_trackedCalls: use it at
// once and do not delete it. The text in notFoundLine needs a "%1" for the uid.
const CallInfo *Linkora::trackedCall(const QString &uid, const char *signature, const char *notFoundLine)
{
    // constFind adds no entry for an unknown uid, as operator[] would.
    const auto accounts = m_trackedCalls.constFind(uid);
    if (accounts != m_trackedCalls.constEnd()) {
        for (const CallInfo *call : *accounts) {
            if (call)
                return call;
        }
    }
    // Also reached when the uid is known but its records are all null.
    log(TRWL::PRIO_WARNING) << signature << QString::fromLatin1(notFoundLine).arg(uid) << TRWL::endl;
    return nullptr;
}

// Returns false so that callers can log and answer in one statement.
bool Linkora::notSupported(const char *signature)
{
    log(TRWL::PRIO_WARNING) << signature << LinkoraFeatureTexts::notSupported << TRWL::endl;
    return false;
}

// Common path of newCall and newCallToMobile, which differ only in the message class and the first
// log text. It has no thread check of its own, so callers must already be in the library thread.
bool Linkora::originateCall(bool toMobile,
                            const QString &number,
                            LINKORA::NumberOutgoingPrefix prefix,
                            const char *signature)
{
    const QString normalised = purifyOutgoingNumber(number);
    // Tested on the purified number, so the characters purifyOutgoingNumber drops do not affect
    // whether it counts as an extension.
    const bool isExtension = isExtenNum(normalised);
    const QString type = numberTypeFor(prefix, isExtension);
    // The log gets the number as the caller passed it, in full for an extension and through
    // numAnonymizer otherwise, while the request carries the purified one.
    const QStringList items = {
        QLatin1String(toMobile ? LinkoraFeatureTexts::mobileCallStarted : LinkoraFeatureTexts::callStarted),
        isExtension ? number : numAnonymizer(number),
        QLatin1String(LinkoraFeatureTexts::ofType),
        type};
    if (toMobile) {
        MakeCallToMobileReqMsg request(normalised, m_exten, type);
        return sendLogged(request, signature, items, TRWL::PRIO_DETAIL);
    }
    MakeCallReqMsg request(normalised, m_exten, type);
    return sendLogged(request, signature, items, TRWL::PRIO_DETAIL);
}

// Called from another thread, the method queues itself by name and runs again in the library
// thread, where the check passes. The caller then gets the answer of invokeQueued, not the outcome
// of the send. The other requests here follow the same pattern.
bool Linkora::newCall(QString number, LINKORA::NumberOutgoingPrefix prefix, QString identity)
{
    static const char sig[] = "bool Linkora::newCall(QString, LINKORA::NumberOutgoingPrefix, QString)";
    if (!inLibraryThread()) {
        // A queued call copies its arguments by type name, so the enum must be registered before
        // it is queued. Registering it again on later calls does no harm.
        qRegisterMetaType<LINKORA::NumberOutgoingPrefix>("LINKORA::NumberOutgoingPrefix");
        return invokeQueued("newCall", sig, Q_ARG(QString, number), Q_ARG(LINKORA::NumberOutgoingPrefix, prefix));
    }
    Q_UNUSED(identity)
    return originateCall(false, number, prefix, sig);
}

bool Linkora::newCallToMobile(QString number, LINKORA::NumberOutgoingPrefix prefix, QString identity)
{
    static const char sig[] = "bool Linkora::newCallToMobile(QString, LINKORA::NumberOutgoingPrefix, QString)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::NumberOutgoingPrefix>("LINKORA::NumberOutgoingPrefix");
        return invokeQueued("newCallToMobile",
                            sig,
                            Q_ARG(QString, number),
                            Q_ARG(LINKORA::NumberOutgoingPrefix, prefix));
    }
    Q_UNUSED(identity)
    return originateCall(true, number, prefix, sig);
}

// Hangs up the call on one account by naming the own channel, localInfo. The log line passes both
// numbers through loggedNumber.
bool Linkora::sendHangup(const CallInfo &call, const QString &reason)
{
    static const char sig[] = "bool Linkora::sendHangup(const CallInfo &, const QString &)";
    HangupCallReqMsg request(call.localInfo, reason);
    return sendLogged(
        request,
        sig,
        {QString::fromLatin1(LinkoraFeatureTexts::hangupSent)
             .arg(call.callId, loggedNumber(call.callerNumber), loggedNumber(call.calledNumber), call.account)},
        TRWL::PRIO_INFO);
}

// Sends one hangup for each account on which the call is tracked, and answers true only if all of
// them were handed over.
bool Linkora::hangupCall(QString callid, QString reason)
{
    static const char sig[] = "bool Linkora::hangupCall(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("hangupCall", sig, Q_ARG(QString, callid), Q_ARG(QString, reason));
    }
    // An empty id only adds a warning; the lookup below still decides whether the method goes on.
    if (callid.isEmpty())
        log(TRWL::PRIO_WARNING) << sig << LinkoraFeatureTexts::nullCallId << TRWL::endl;
    // Serves only as a test with its warning; the record it finds is not used, because the loop
    // below visits them all.
    if (!trackedCall(callid, sig, LinkoraFeatureTexts::hangupNotFound))
        return false;
    // Every account on which the call is tracked; a copy, so the table may
    // change under a later caller without touching this walk.
    const QList<CallInfo *> records = m_trackedCalls.value(callid).values();
    bool sent = true;
    for (const CallInfo *call : records) {
        // The send stands left of && on purpose: the other way round, the first failure would skip
        // the remaining accounts. If the first of two sends fails and the second succeeds, both
        // are tried and the answer is false.
        if (call)
            sent = sendHangup(*call, reason) && sent;
    }
    return sent;
}

// Works on a channel name given by the caller, without looking in the call tracking, so it can
// also end a channel that is not tracked here.
bool Linkora::hangupChannel(QString channel, QString reason, QString authToken)
{
    static const char sig[] = "bool Linkora::hangupChannel(QString, QString, QString)";
    if (!inLibraryThread()) {
        invokeQueued("hangupChannel",
                     nullptr,
                     Q_ARG(QString, channel),
                     Q_ARG(QString, reason),
                     Q_ARG(QString, authToken));
        // From another thread the answer is true whatever invokeQueued returns, so it tells
        // nothing about the send.
        return true;
    }
    if (channel.isEmpty())
        log(TRWL::PRIO_WARNING) << sig << LinkoraFeatureTexts::nullChannel << TRWL::endl;
    HangupCallReqMsg request(channel, reason);
    // Must be set before sendLogged, which builds the XML. The token is left out of the log items.
    request.token = authToken;
    return sendLogged(request,
                      sig,
                      {QString::fromLatin1(LinkoraFeatureTexts::hangupChannelSent).arg(channel)},
                      TRWL::PRIO_INFO);
}

bool Linkora::refuseCall(QString callid, QString identity)
{
    static const char sig[] = "bool Linkora::refuseCall(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("refuseCall", sig, Q_ARG(QString, callid), Q_ARG(QString, identity));
    }
    // Already in the library thread, so hangupCall runs at once and its result is the real one.
    // The fixed reason tells a refusal from an ordinary hangup.
    return hangupCall(callid, QLatin1String(LinkoraFeatureTexts::refuseReason));
}

bool Linkora::cancelCall(QString callid)
{
    static const char sig[] = "bool Linkora::cancelCall(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("cancelCall", sig, Q_ARG(QString, callid));
    }
    // Gives no reason of its own, so the default in the declaration of hangupCall applies.
    return hangupCall(callid);
}

// The CTI server offers no muting, holding, retrieving or transfer with or
// without offer: these answer false in every thread (the line is written in
// the library thread).
bool Linkora::muteCall(QString callid)
{
    static const char sig[] = "bool Linkora::muteCall(QString)";
    if (!inLibraryThread()) {
        invokeQueued("muteCall", sig, Q_ARG(QString, callid));
        return false;
    }
    return notSupported(sig);
}

bool Linkora::holdonCall(QString callid)
{
    static const char sig[] = "bool Linkora::holdonCall(QString)";
    if (!inLibraryThread()) {
        invokeQueued("holdonCall", sig, Q_ARG(QString, callid));
        return false;
    }
    return notSupported(sig);
}

bool Linkora::retrieveCall(QString callid)
{
    static const char sig[] = "bool Linkora::retrieveCall(QString)";
    if (!inLibraryThread()) {
        invokeQueued("retrieveCall", sig, Q_ARG(QString, callid));
        return false;
    }
    return notSupported(sig);
}

bool Linkora::transferCallWithOffer(const QString &callid, const QString &toNumber)
{
    static const char sig[] = "bool Linkora::transferCallWithOffer(const QString &, const QString &)";
    if (!inLibraryThread()) {
        invokeQueued("transferCallWithOffer", sig, Q_ARG(QString, callid), Q_ARG(QString, toNumber));
        return false;
    }
    return notSupported(sig);
}

bool Linkora::transferCallNoOffer(const QString &callid, const QString &toNumber)
{
    static const char sig[] = "bool Linkora::transferCallNoOffer(const QString &, const QString &)";
    if (!inLibraryThread()) {
        invokeQueued("transferCallNoOffer", sig, Q_ARG(QString, callid), Q_ARG(QString, toNumber));
        return false;
    }
    return notSupported(sig);
}

// Redirects the other party: the request names peerChannel, not the own channel that a hangup
// names. Only the first tracked record is used, so one request goes out even if several accounts
// hold the call.
bool Linkora::redirectCall(QString callid, QString toNumber)
{
    static const char sig[] = "bool Linkora::redirectCall(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("redirectCall", sig, Q_ARG(QString, callid), Q_ARG(QString, toNumber));
    }
    if (callid.isEmpty())
        log(TRWL::PRIO_WARNING) << sig << LinkoraFeatureTexts::nullCallId << TRWL::endl;
    const CallInfo *call = trackedCall(callid, sig, LinkoraFeatureTexts::redirectNotFound);
    if (!call)
        return false;
    RedirectCallReqMsg request(call->peerChannel, toNumber);
    return sendLogged(request,
                      sig,
                      {QString::fromLatin1(LinkoraFeatureTexts::redirectSent)
                           .arg(loggedNumber(toNumber),
                                call->callId,
                                loggedNumber(call->callerNumber),
                                loggedNumber(call->calledNumber),
                                call->account)},
                      TRWL::PRIO_INFO);
}

// Sends no target number; the request holds only the channel of the other party.
bool Linkora::redirectCallToMobile(const QString &callid)
{
    static const char sig[] = "bool Linkora::redirectCallToMobile(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("redirectCallToMobile", sig, Q_ARG(QString, callid));
    }
    const CallInfo *call = trackedCall(callid, sig, LinkoraFeatureTexts::redirectToMobileNotFound);
    if (!call)
        return false;
    RedirectCallToMobileReqMsg request(call->peerChannel);
    return sendLogged(
        request,
        sig,
        {QString::fromLatin1(LinkoraFeatureTexts::redirectToMobileSent)
             .arg(call->callId, loggedNumber(call->callerNumber), loggedNumber(call->calledNumber), call->account)},
        TRWL::PRIO_INFO);
}

bool Linkora::parkCall(const QString &callid)
{
    static const char sig[] = "bool Linkora::parkCall(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("parkCall", sig, Q_ARG(QString, callid));
    }
    const CallInfo *call = trackedCall(callid, sig, LinkoraFeatureTexts::parkNotFound);
    if (!call)
        return false;
    // The own side is the parked channel, the other party's the parking one.
    ParkCallReqMsg request(call->localInfo, call->peerChannel);
    return sendLogged(
        request,
        sig,
        {QString::fromLatin1(LinkoraFeatureTexts::parkSent)
             .arg(call->callId, loggedNumber(call->callerNumber), loggedNumber(call->calledNumber), call->account)},
        TRWL::PRIO_INFO);
}

// Connects the other parties of two tracked calls with each other, by passing the peerChannel of
// both. Both calls must be found before anything is sent, and each has its own warning text, so
// the log shows which one was missing.
bool Linkora::bridgeCalls(const QString &callid1, const QString &callid2)
{
    static const char sig[] = "bool Linkora::bridgeCalls(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("bridgeCalls", sig, Q_ARG(QString, callid1), Q_ARG(QString, callid2));
    }
    const CallInfo *first = trackedCall(callid1, sig, LinkoraFeatureTexts::bridgeCall1NotFound);
    if (!first)
        return false;
    const CallInfo *second = trackedCall(callid2, sig, LinkoraFeatureTexts::bridgeCall2NotFound);
    if (!second)
        return false;
    BridgeCallsReqMsg request(first->peerChannel, second->peerChannel);
    // The ten values must stay in the order of the placeholders: four for the first call, four for
    // the second, then the two channels. A single arg call fills them in one pass, so a "%" inside
    // an account or channel name is not taken for a placeholder.
    return sendLogged(request,
                      sig,
                      {QString::fromLatin1(LinkoraFeatureTexts::bridgeSent)
                           .arg(first->callId,
                                loggedNumber(first->callerNumber),
                                loggedNumber(first->calledNumber),
                                first->account,
                                second->callId,
                                loggedNumber(second->callerNumber),
                                loggedNumber(second->calledNumber),
                                second->account,
                                first->peerChannel,
                                second->peerChannel)},
                      TRWL::PRIO_INFO);
}

void Linkora::startConferenceCall()
{
}

void Linkora::hangupConferenceCall()
{
}

void Linkora::holdonConferenceCall()
{
}

void Linkora::retrieveConferenceCall()
{
}
