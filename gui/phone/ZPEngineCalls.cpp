// ZPEngine: call commands and the voice engine's call events.
#include "Linkora.h"
#include "LinkoraHelpers.h"
#include "TALQtEngine.h"
#include "ZPEngine.h"
#include "ZPEngineLog.h"
#include "ZPEngineTexts.h"

#include <QtCore/QCoreApplication>

namespace T = ZPEngineTexts;
using ZPEngineLog::tr;
using ZPEngineLog::zlog;

namespace
{

// Phone numbers in this file's log calls go through this mask first. The signals keep the unmasked
// number, because their receivers need the real value.
QString anon(const QString &number)
{
    return Linkora::numAnonymizer(number);
}

// Only the number of a SIP From/To text reaches the log, masked.
QString anonUri(const QString &uri)
{
    // The pair holds the display name first and the number second, so taking only the second part
    // also keeps the name out of the log.
    return anon(LINKORA::getNameNumPairFromUri(uri).second);
}

constexpr int dtmfDurationMs = 140;

} // namespace

// Builds the dial target for outgoing calls and both kinds of transfer. With registrar "pbx",
// "200" becomes "200@pbx", while "200@other" already names its host and passes through as it is.
// Without an account or a registrar the number is also returned unchanged, so the engine may
// receive a bare number.
QString ZPEngine::getSipAddress(QString number) const
{
    if (!account)
        return number;
    if (account->registrar.isEmpty() || number.contains(QLatin1Char('@')))
        return number;
    return number + QStringLiteral("@%1").arg(account->registrar);
}

// Returns true once the engine has given the call a line, not when the other side answers. The
// progress of the call arrives later through the on... handlers below.
bool ZPEngine::startAudioCall(QString number)
{
    static const char *sig = "bool ZPEngine::startAudioCall(QString)";
    // The request is announced before the checks, so listeners also hear of attempts that fail on
    // an empty number or a missing engine.
    noteCommand(QStringLiteral("startAudioCall:") + number);
    zlog(TRWL::PRIO_INFO, sig, "Starting new call to", anon(number));
    if (number.isEmpty()) {
        zlog(TRWL::PRIO_WARNING, sig, "Callee invalid.");
        return false;
    }
    if (!engine)
        return false;
    // The result is two things in one: zero or more is the line of the new call, a negative value
    // is an error code for errorText().
    const int line = engine->startAudioCall(getSipAddress(number));
    if (line >= 0) {
        // Queued, so the caller gets its return value before sigCallOriginate is emitted from the
        // event loop. The slot is looked up by its name at run time, so renaming onCallOriginate
        // or changing its parameter types still compiles here but breaks the call. It receives the
        // number as dialled, without the registrar that getSipAddress() may have added.
        QMetaObject::invokeMethod(this,
                                  "onCallOriginate",
                                  Qt::QueuedConnection,
                                  Q_ARG(int, line),
                                  Q_ARG(QString, number));
        return true;
    }
    zlog(TRWL::PRIO_ERROR, sig, "An error occurred trying to start a call - error:", errorText(line));
    // Only this code is also shown to the user. Other failures are written to the log and reported
    // through the false return value.
    if (line == -40)
        emit sigError(3, tr(T::noLinesText));
    return false;
}

void ZPEngine::onCallOriginate(int lineId, QString calledNum)
{
    zlog(TRWL::PRIO_DETAIL,
         "void ZPEngine::onCallOriginate(int, QString)",
         "Call originate - line:",
         lineId,
         "calledNum:",
         anon(calledNum));
    checkRinging();
    emit sigCallOriginate(lineId, calledNum);
}

bool ZPEngine::answerAudioCall(int lineId)
{
    static const char *sig = "bool ZPEngine::answerAudioCall(int)";
    noteCommand(QStringLiteral("answerAudioCall:%1").arg(lineId));
    zlog(TRWL::PRIO_INFO, sig, "Answer call on line", lineId);
    if (!engine)
        return false;
    const int rc = engine->answerAudioCall(lineId);
    if (rc >= 0)
        return true;
    zlog(TRWL::PRIO_ERROR, sig, "Error occurred trying to answer a call - error:", errorText(rc));
    return false;
}

// Ends a call in whatever state it is in. The engine has a separate operation for each state, and
// the line's membership in remoteRingingLines or ringingLines selects the right one. Both sets
// therefore have to be up to date when this runs.
bool ZPEngine::hangupAudioCall(int lineId)
{
    static const char *sig = "bool ZPEngine::hangupAudioCall(int)";
    // Hanging up has its own signal instead of going through noteCommand(), so it is emitted
    // whatever the value of m_nestedCommands, and also when there is no engine.
    emit sigHangupRequested(lineId);
    zlog(TRWL::PRIO_INFO, sig, "Hangup call on line", lineId);
    if (!engine)
        return false;
    int rc;
    // An outgoing call that still rings at the far end is cancelled.
    if (remoteRingingLines.contains(lineId)) {
        rc = engine->cancelUnansweredCall(lineId);
        if (rc < 0)
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "Error occurred trying to cancel a call on line",
                 lineId,
                 " - error:",
                 errorText(rc));
    } else if (ringingLines.contains(lineId)) {
        // An incoming call that nobody has answered yet is refused.
        rc = engine->refuseCall(lineId);
        if (rc < 0)
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "Error occurred trying to refuse incoming call on line",
                 lineId,
                 " - error:",
                 errorText(rc));
    } else {
        // This takes every line found in neither set, so established calls end here, and so does a
        // line number the sets do not know. The engine's result code then decides the return
        // value.
        rc = engine->abortCall(lineId);
        if (rc < 0)
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "Error occurred trying to stop established call on line",
                 lineId,
                 " - error:",
                 errorText(rc));
    }
    return rc >= 0;
}

// Hands a running call over to another number. The target goes through getSipAddress() like a
// dialled one, so an internal number such as "200" is enough.
bool ZPEngine::transferEstablishedCall(int line, QString number)
{
    static const char *sig = "bool ZPEngine::transferEstablishedCall(int, QString)";
    noteCommand(QStringLiteral("transferEstablishedCall:%1,%2").arg(line).arg(number));
    zlog(TRWL::PRIO_INFO, sig, "Transfering established call on line", line, "to", anon(number));
    if (number.isEmpty()) {
        zlog(TRWL::PRIO_WARNING, sig, "Callee invalid.");
        return false;
    }
    if (!engine)
        return false;
    const int rc = engine->redirectEstablishedCallToSipAddress(line, getSipAddress(number));
    if (rc >= 0)
        return true;
    zlog(TRWL::PRIO_ERROR, sig, "An error occurred trying to transfer an established call - error:", errorText(rc));
    return false;
}

// Sends a call on that has not been answered, using a different engine operation from the one for
// established calls.
bool ZPEngine::transferIncomingCall(int line, QString number)
{
    static const char *sig = "bool ZPEngine::transferIncomingCall(int, QString)";
    noteCommand(QStringLiteral("transferIncomingCall:%1,%2").arg(line).arg(number));
    zlog(TRWL::PRIO_INFO, sig, "Transfering incoming call on line", line, "to", anon(number));
    if (number.isEmpty() || !engine)
        return false;
    const int rc = engine->redirectIncomingCallToSipAddress(line, getSipAddress(number));
    if (rc >= 0)
        return true;
    zlog(TRWL::PRIO_ERROR, sig, "An error occurred trying to transfer an incoming call - error:", errorText(rc));
    return false;
}

// Here active means talking: true takes the line off hold and false puts it on hold. Either way
// the hold status and the two audio directions are set separately, and all three must succeed for
// a true result. A failed step does not stop the later ones, so each failure gets its own log
// entry.
bool ZPEngine::holdCall(int lineId, bool active)
{
    static const char *sig = "bool ZPEngine::holdCall(int, bool)";
    noteCommand(QStringLiteral("holdCall:%1,%2").arg(lineId).arg(active ? 1 : 0));
    if (!engine)
        return false;
    if (active) {
        zlog(TRWL::PRIO_INFO, sig, "Setting the line in full duplex mode (active mode)");
        const int r1 = engine->setLineOnHoldStatus(lineId, TAL::LINE_FULL_DUPLEX);
        if (r1 < 0)
            zlog(TRWL::PRIO_ERROR, sig, "An error occurred in setting the line in full duplex mode: ", errorText(r1));
        // The first argument says whether to pause, so it is the opposite of active: false here
        // lets the audio run again, and the hold branch below passes true.
        const int r2 = engine->pauseLineIncomingAudio(false, lineId);
        if (r2 < 0)
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "An error occurred unpausing incoming audio for line",
                 lineId,
                 "- error:",
                 errorText(r2));
        const int r3 = engine->pauseLineOutgoingAudio(false, lineId);
        if (r3 < 0)
            zlog(TRWL::PRIO_ERROR,
                 sig,
                 "An error occurred unpausing outgoing audio for line",
                 lineId,
                 "- error:",
                 errorText(r3));
        if (r1 < 0 || r2 < 0 || r3 < 0)
            return false;
        zlog(TRWL::PRIO_INFO, sig, "The line", lineId, "is in active mode");
        return true;
    }
    zlog(TRWL::PRIO_INFO, sig, "Setting the line on hold");
    const int r1 = engine->setLineOnHoldStatus(lineId, TAL::LINE_LOCAL_ON_HOLD);
    if (r1 < 0)
        zlog(TRWL::PRIO_ERROR, sig, "An error occurred in setting the line on hold mode:", errorText(r1));
    const int r2 = engine->pauseLineIncomingAudio(true, lineId);
    if (r2 < 0)
        zlog(TRWL::PRIO_ERROR, sig, errorText(r2));
    const int r3 = engine->pauseLineOutgoingAudio(true, lineId);
    if (r3 < 0)
        zlog(TRWL::PRIO_ERROR, sig, errorText(r3));
    if (r1 < 0 || r2 < 0 || r3 < 0)
        return false;
    zlog(TRWL::PRIO_INFO, sig, "The line", lineId, "is on hold");
    return true;
}

// The engine's event does not say whether the line was held or resumed, so the present status is
// read back and turned into the flag of sigOnHoldOk: true for full duplex, false for a hold from
// either side. A status outside the listed ones is reported as a failure, even though the engine
// signalled success.
void ZPEngine::onHoldOk(int lineId)
{
    static const char *sig = "void ZPEngine::onHoldOk(int)";
    const int s = engine ? engine->getLineOnHoldStatus(lineId) : -1;
    zlog(TRWL::PRIO_INFO, sig, "Line", lineId, "has status", s);
    switch (s) {
    case TAL::LINE_LOCAL_ON_HOLD:
    case TAL::LINE_REMOTE_ON_HOLD:
    case 4:
        emit sigOnHoldOk(lineId, false);
        break;
    case TAL::LINE_FULL_DUPLEX:
        emit sigOnHoldOk(lineId, true);
        break;
    default:
        zlog(TRWL::PRIO_WARNING, sig, "Line status is neither of INACTIVE, ON_HOLD, REMORE_ON_HOLD, FULL_DUPLEX!");
        emit sigOnHoldFailed(lineId);
    }
}

void ZPEngine::onHoldFailed(int lineId)
{
    zlog(TRWL::PRIO_WARNING, "void ZPEngine::onHoldFailed(int)", "Received signal onHoldFail on line", lineId);
    emit sigOnHoldFailed(lineId);
}

bool ZPEngine::isActive(int line) const
{
    return engine && engine->getLineOnHoldStatus(line) == TAL::LINE_FULL_DUPLEX;
}

// Announces a command to listeners unless it runs as part of another one. m_nestedCommands counts
// the enclosing commands, so only the outermost request is heard.
void ZPEngine::noteCommand(const QString &command)
{
    if (m_nestedCommands == 0)
        emit sigCallCommandRequested(command);
}

// Shared body of parkCall(), fastTransferCall() and recordCall(): looks up the dial code stored
// under key and plays it on the line as DTMF tones. An absent entry and an empty one are treated
// alike, with a warning and false.
bool ZPEngine::serviceCodeDtmf(int line, int key, const char *signature, const char *firstLog, const char *missingLog)
{
    zlog(TRWL::PRIO_INFO, signature, firstLog, line);
    const QString code = serviceCodes->value(key);
    if (code.isEmpty()) {
        zlog(TRWL::PRIO_WARNING, signature, missingLog);
        return false;
    }
    // The service code is part of this command, not a keypad request of its own.
    ++m_nestedCommands;
    // processDtmfSequence() calls noteCommand() itself, and the raised counter silences that. The
    // increment and decrement must stay paired: an early return between them would mute all later
    // commands.
    const int rc = processDtmfSequence(line, {code});
    --m_nestedCommands;
    return rc >= 0;
}

bool ZPEngine::parkCall(int line)
{
    noteCommand(QStringLiteral("parkCall:%1").arg(line));
    return serviceCodeDtmf(line,
                           29,
                           "bool ZPEngine::parkCall(int)",
                           "Parking call on line",
                           "Park service code not found...");
}

bool ZPEngine::fastTransferCall(int line)
{
    noteCommand(QStringLiteral("fastTransferCall:%1").arg(line));
    return serviceCodeDtmf(line,
                           27,
                           "bool ZPEngine::fastTransferCall(int)",
                           "Fast transfer call on line",
                           "Fast transfer service code not found...");
}

bool ZPEngine::recordCall(int line)
{
    noteCommand(QStringLiteral("recordCall:%1").arg(line));
    return serviceCodeDtmf(line,
                           28,
                           "bool ZPEngine::recordCall(int)",
                           "Start recording call on line",
                           "Recording service code not found...");
}

// Joins the list into one string and sends it character by character, so {"12", "#"} goes out as
// 1, 2, #. Returns the engine's last result, or the first negative one, after which the remaining
// digits are not sent.
int ZPEngine::processDtmfSequence(int lineId, QStringList dtmfSequenceList)
{
    static const char *sig = "int ZPEngine::processDtmfSequence(int, QStringList)";
    const QString s = dtmfSequenceList.join(QString());
    noteCommand(QStringLiteral("processDtmfSequence:%1,%2").arg(lineId).arg(s));
    // Nothing to send counts as success. This is decided before the engine check, so an empty
    // sequence gives 0 even without an engine.
    if (s.isEmpty())
        return 0;
    // Digits may be codes or PINs: only their number is logged.
    zlog(TRWL::PRIO_INFO, sig, "Sending DTMF codes, count:", int(s.size()));
    if (!engine)
        return -1;
    int rc = 0;
    for (const QChar c : s) {
        // sendDtmf() takes a single char. Characters beyond Latin-1 do not fit and are passed as
        // 0, which leaves it to the engine to accept or reject them.
        const char d = c.unicode() > 0xff ? char(0) : char(c.toLatin1());
        rc = engine->sendDtmf(lineId, d, dtmfDurationMs);
        if (rc < 0)
            break;
    }
    return rc;
}

bool ZPEngine::bridgeLinesRemotely(int line, int otherLine)
{
    noteCommand(QStringLiteral("bridgeLinesRemotely:%1,%2").arg(line).arg(otherLine));
    // Only exactly 0 counts as success here, unlike the other commands, which accept any result
    // that is not negative.
    return engine && engine->bridgeLinesRemotely(line, otherLine) == 0;
}

// The answer comes as a signal, not as a return value. Without an engine no signal follows, so
// callers must not wait for one.
void ZPEngine::requestCallDuration(int lineId)
{
    noteCommand(QStringLiteral("requestCallDuration:%1").arg(lineId));
    if (engine)
        emit sigCallDuration(lineId, engine->getCallDuration(lineId));
}

void ZPEngine::requestOutgoingPeakLevel(int lineId)
{
    noteCommand(QStringLiteral("requestOutgoingPeakLevel:%1").arg(lineId));
    if (!engine)
        return;
    int scratch = 0;
    // The level is measured on the microphone device, not per line. lineId is only handed back in
    // the signal so that the receiver can match the answer to its request.
    const double p = engine->getDevicePeakLevel(micDevice, TAL::AudioChannelType(0), scratch);
    const int level = int(p);
    // The conversion drops the fraction, so 0.8 is reported as 0, and negative results are raised
    // to 0.
    emit sigOutgoingPeakLevel(lineId, level < 0 ? 0 : level);
}

// Like the handlers below, this updates the line's state first, then calls checkRinging(), and
// emits its signal last, so receivers see the ringing already settled.
void ZPEngine::onIncomingCall(int lineId, QString caller, QString callee)
{
    zlog(TRWL::PRIO_DETAIL,
         "void ZPEngine::onIncomingCall(int, QString, QString)",
         "Incoming audio call - line:",
         lineId,
         "from:",
         anonUri(caller),
         "to:",
         anonUri(callee));
    const QPair<QString, QString> nameNum = LINKORA::getNameNumPairFromUri(caller);
    startRinging(lineId);
    checkRinging();
    // The signal carries the number before the name, the reverse of the pair's own order.
    emit sigIncomingAudioCall(lineId, nameNum.second, nameNum.first);
}

// Puts the line into the remote ringing state, which hangupAudioCall() later uses to choose
// between cancelling and aborting. No signal is emitted for this event.
void ZPEngine::onRemoteRinging(int lineId)
{
    zlog(TRWL::PRIO_DETAIL, "void ZPEngine::onRemoteRinging(int)", "Remote is ringing - line:", lineId);
    startRemoteRinging(lineId);
    checkRinging();
}

// Early media has begun, so the local ringback for this line has to end before the line is treated
// as being in session progress. Otherwise the caller could hear both.
void ZPEngine::onSessionProgress(int lineId)
{
    zlog(TRWL::PRIO_DETAIL, "void ZPEngine::onSessionProgress(int)", "Received signal sessionProgress on line", lineId);
    stopRemoteRinging(lineId);
    startSessionProgress(lineId);
    checkRinging();
}

// Both kinds of ringing are stopped because the call may have been incoming or outgoing. This
// happens before the audio is connected, so no tone runs into the conversation.
void ZPEngine::onCallEstablished(int lineId)
{
    zlog(TRWL::PRIO_DETAIL, "void ZPEngine::onCallEstablished(int)", "Call established - line:", lineId);
    stopRinging(lineId);
    stopRemoteRinging(lineId);
    const bool ok = connectLineAudio(lineId);
    checkRinging();
    // The call is announced only if its audio could be connected. Otherwise this handler ends
    // without telling the receivers of sigCallEstablished.
    if (ok)
        emit sigCallEstablished(lineId);
}

// The line may end in any state, so ringing in both directions and the audio connections are all
// cleared, whichever of them applied. sigCallTerminated comes last, when the line has been taken
// down.
void ZPEngine::onCallTerminated(int lineId)
{
    zlog(TRWL::PRIO_DETAIL, "void ZPEngine::onCallTerminated(int)", "Call terminated - line:", lineId);
    stopRinging(lineId);
    stopRemoteRinging(lineId);
    disconnectLineAudio(lineId);
    checkRinging();
    emit sigCallTerminated(lineId);
}

void ZPEngine::onCallCanceled(int lineId)
{
    zlog(TRWL::PRIO_DETAIL, "void ZPEngine::onCallCanceled(int)", "Received signal callCanceled on line", lineId);
    stopRinging(lineId);
    checkRinging();
    emit sigCallCanceled(lineId);
}

// A SIP error is handled like the end of the call: the same clean-up as in onCallTerminated() runs
// before the code and text are passed on.
void ZPEngine::onSipErrorReceived(int lineId, int errcode, QString msg)
{
    zlog(TRWL::PRIO_DETAIL,
         "void ZPEngine::onSipErrorReceived(int, int, QString)",
         "Sip error - line:",
         lineId,
         "errcode:",
         errcode,
         "msg:",
         msg);
    stopRinging(lineId);
    stopRemoteRinging(lineId);
    disconnectLineAudio(lineId);
    checkRinging();
    emit sigSipErrorReceived(lineId, errcode, msg);
}
