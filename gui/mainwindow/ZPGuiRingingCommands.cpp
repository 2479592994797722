/*
 * Carries out the user's commands on ringing calls, addressed by line id. Each command goes to the
 * desk phone in mode 1 or to the built-in engine in mode 2; refusing and forwarding otherwise go
 * through the CTI connection using the line's call id. The balloon or line is removed only after
 * the command was not refused, so a failed attempt leaves the call on screen. The shortcuts at the
 * end pick a line by call type and let the line widget do the answering.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiCallTexts.h"
#include "ZPGuiPrompt.h"
#include "ZctiLogger.h"
#include "wdgIncomingCallLine.h"

using namespace ZPGuiCallTexts;

void ZPGui::answerIncomingCall(qlonglong lineId, QString)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logAnswer << lineId << TRWL::endl;
    // Any result other than 0 stops the answer and leaves the call ringing, with its balloon in
    // place.
    if (anotherCallAlert(true, false) != 0)
        return;
    if (m_appMode == 1 && m_phoneApi) {
        m_phoneApi->answerCall(lineId);
    } else if (m_appMode == 2 && m_zpEngine) {
        if (!m_zpEngine->answerAudioCall(int(lineId))) {
            if (logger)
                *logger << TRWL::PRIO_ERROR << logAnswerFailed << TRWL::endl;
            return;
        }
    }
    hideBaloon(lineId);
}

void ZPGui::refuseIncomingCall(qlonglong lineId, QString)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logRefuse << lineId << TRWL::endl;
    // The mode and the device are tested together, so mode 1 without a phone object falls through
    // to the CTI branch.
    if (m_appMode == 1 && m_phoneApi) {
        m_phoneApi->hangupCall(lineId);
    } else if (m_appMode == 2) {
        if (m_zpEngine && !m_zpEngine->hangupAudioCall(int(lineId))) {
            if (logger)
                *logger << TRWL::PRIO_ERROR << logRefuseFailed << TRWL::endl;
            return;
        }
    } else if (m_zctic && isCtiConnected()) {
        // An unknown line id gives a null pointer from value(), in which case no refusal is sent
        // but the balloon still goes.
        if (const wdgIncomingCallLine *line = incomingLinesMap.value(lineId))
            m_zctic->refuseCall(line->getCallId(), QString());
    }
    hideBaloon(lineId);
}

// Nothing is refused: the line closes here and the engine, if there is one, stops ringing.
void ZPGui::ignoreIncomingCall(qlonglong lineId, QString)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logIgnore << lineId << TRWL::endl;
    closeWdgIncomingLine(lineId);
    if (m_zpEngine)
        m_zpEngine->stopRinging(int(lineId));
}

void ZPGui::transferIncomingCall(qlonglong lineId, QString, QString number)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logForward << lineId << TRWL::endl;
    // An empty number means the target was not given and has to be asked for. Cancelling, or
    // confirming an empty field, returns before anything is sent.
    if (number.isEmpty()) {
        QString entered;
        if (!m_prompt->askText(this,
                               m_guiModeString + QStringLiteral(" - ") + tr(forwardTitle),
                               tr(forwardLabel),
                               &entered)
            || entered.isEmpty())
            return;
        number = entered;
    }
    if (m_appMode == 1 && m_phoneApi) {
        // A refused redirect is reported and the line stays open, so the user can try another
        // number or answer.
        if (!m_phoneApi->redirectCall(number, lineId)) {
            reportDeskPhoneRefusal("redirect");
            return;
        }
    } else if (m_appMode == 2) {
        if (m_zpEngine && !m_zpEngine->transferIncomingCall(int(lineId), number)) {
            if (logger)
                *logger << TRWL::PRIO_ERROR << logForwardFailed << TRWL::endl;
            return;
        }
    } else if (m_zctic && isCtiConnected()) {
        if (const wdgIncomingCallLine *line = incomingLinesMap.value(lineId))
            m_zctic->redirectCall(line->getCallId(), number);
    }
    closeWdgIncomingLine(lineId);
}

void ZPGui::answerIncomingCallRequested(qlonglong lineId)
{
    // The line widget answers, so this takes the same path as a click on the line itself.
    if (wdgIncomingCallLine *line = incomingLinesMap.value(lineId))
        line->answerCall();
}

namespace
{
// The first ringing line, in line-id order, whose call type has every bit of
// `with` and none of `without`.
wdgIncomingCallLine *firstRinging(const QMap<qint64, wdgIncomingCallLine *> &lines,
                                  LINKORA::CallAttributeFlags with,
                                  LINKORA::CallAttributeFlags without)
{
    // QMap iterates in ascending key order, which is what makes the lowest line id win.
    for (wdgIncomingCallLine *line : lines) {
        if (!line)
            continue;
        const LINKORA::CallAttributeFlags type = line->getCallType();
        // Comparing with `with` itself requires all of its bits. For FROM_IBL | TO_QUEUE, a type
        // holding only FROM_IBL leaves just that bit after the mask, which is not equal, so the
        // line is skipped.
        if ((type & with) == with && !(type & without))
            return line;
    }
    return nullptr;
}
} // namespace

// The counter spares the search when no such call rings. Here nothing is excluded, so further bits
// in the call type do not matter.
void ZPGui::answerQExtCall()
{
    if (m_ringingQueueCalls == 0)
        return;
    if (wdgIncomingCallLine *line = firstRinging(incomingLinesMap, LINKORA::FROM_IBL | LINKORA::TO_QUEUE, {}))
        line->answerCall();
}

void ZPGui::answerDExtCall()
{
    if (m_ringingExternalCalls == 0)
        return;
    // Queue calls also carry FROM_IBL; excluding TO_QUEUE leaves them to answerQExtCall.
    if (wdgIncomingCallLine *line = firstRinging(incomingLinesMap, LINKORA::FROM_IBL, LINKORA::TO_QUEUE))
        line->answerCall();
}

void ZPGui::answerLocalCall()
{
    if (m_ringingLocalCalls == 0)
        return;
    // A returning transfer is left to answerRetCall, even when it comes from a local extension.
    if (wdgIncomingCallLine *line = firstRinging(incomingLinesMap, LINKORA::FROM_LOCAL_EXTEN, LINKORA::XFER_RETURN))
        line->answerCall();
}

void ZPGui::answerRetCall()
{
    if (m_ringingReturnCalls == 0)
        return;
    if (wdgIncomingCallLine *line = firstRinging(incomingLinesMap, LINKORA::XFER_RETURN, {}))
        line->answerCall();
}
