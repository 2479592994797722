/*
 * Turns the engine's call signals into lines, balloons and tones. Each call slot logs the event,
 * then asks acceptsSipEvent() whether the softphone is in use, and only then acts on the line with
 * the given id. activeLinesMap and incomingLinesMap are the shared record of the lines on screen.
 * A line that failed shows its error first and is taken away later by onErrorCallTimerElapsed().
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgIncomingCallLine.h"

namespace
{
// None also covers codes missing from sipErrors: the line shows an error, but no tone starts.
enum class Tone { None, Busy, Congestion };

struct SipErrorView {
    int code;
    const char *text;
    Tone tone;
};

// Searched by code in onSipError(). A code without a row, such as 500, gets the general error text
// and no tone; 603 has the same text but does start the congestion tone.
const SipErrorView sipErrors[] = {
    {400, ZPGuiTexts::sipBadRequest, Tone::Congestion},
    {401, ZPGuiTexts::sipUnauthorized, Tone::Congestion},
    {403, ZPGuiTexts::sipForbidden, Tone::Congestion},
    {404, ZPGuiTexts::sipNotFound, Tone::Congestion},
    {408, ZPGuiTexts::sipTimeout, Tone::Congestion},
    {480, ZPGuiTexts::sipUnavailable, Tone::Congestion},
    {486, ZPGuiTexts::sipBusy, Tone::Busy},
    {603, ZPGuiTexts::sipError, Tone::Congestion},
};

} // namespace

// The slots rely on a true answer: onSipError() then uses m_zpEngine with no test of its own. On a
// false answer the event is dropped.
bool ZPGui::acceptsSipEvent() const
{
    if (m_appMode == 2 && m_zpEngine)
        return true;
    if (logger)
        *logger << TRWL::PRIO_FATAL << ZPGuiTexts::logSipNotZphone << TRWL::endl;
    return false;
}

void ZPGui::onSipOutgoingCall(int lineId, QString remoteNum)
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipOutgoing << logSipOutgoing << lineId << fieldRemoteNum
                << Linkora::numAnonymizer(remoteNum) << TRWL::endl;
    if (!acceptsSipEvent())
        return;
    // The signal carries no name, hence the empty one.
    mergePhoneOutgoing(lineId, remoteNum, QString());
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipOutgoing << logEnd << TRWL::endl;
}

void ZPGui::onSipCallEstablished(int lineId)
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipEstablished << logSipEstablished << lineId << TRWL::endl;
    if (!acceptsSipEvent())
        return;
    // Done before the number is looked up, so the balloon goes even when no number is found and
    // the method returns early.
    hideBaloon(lineId);
    const QPair<QString, QString> shown = getRemoteNumNameFromLineId(lineId);
    if (shown.first.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << sigSipEstablished << logNoRemoteNum << lineId << TRWL::endl;
        return;
    }
    if (logger)
        *logger << TRWL::PRIO_DETAIL << sigSipEstablished << fieldLineId << lineId << fieldToRemoteNum
                << Linkora::numAnonymizer(shown.first) << TRWL::endl;
    mergePhoneAnswered(lineId, shown.first, shown.second);
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipEstablished << logEnd << TRWL::endl;
}

void ZPGui::onSipCallFinished(int lineId)
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipFinished << logSipFinished << lineId << TRWL::endl;
    if (!acceptsSipEvent())
        return;
    dropPendingLineRecords(lineId);
    finalizeCall(lineId);
    edtCallerNumber->setPlaceholderText(QString());
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipFinished << logEnd << TRWL::endl;
}

void ZPGui::onSipCallCanceled(int lineId)
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipCanceled << logSipCanceled << lineId << TRWL::endl;
    if (!acceptsSipEvent())
        return;
    endUnansweredLine(lineId);
    if (needEmulateMissingNotification())
        displayMissedCallNotification();
}

// An id that is still on screen is reused only if its old line has status 3 or -1, and that line
// is closed first; with any other status the new call is logged and ignored. A name equal to the
// number is anonymised in the log as well, or it would give the number away.
void ZPGui::onSipIncomingCall(qlonglong lineId, QString remoteNum, QString remoteName)
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigSipIncoming << logSipIncoming << lineId << fieldRemoteNum
                << Linkora::numAnonymizer(remoteNum) << fieldRemoteName
                << (remoteName == remoteNum ? Linkora::numAnonymizer(remoteName) : remoteName) << TRWL::endl;
    if (!acceptsSipEvent())
        return;
    if (const wdgActiveLine *old = activeLinesMap.value(lineId)) {
        const int status = old->getCallStatus();
        if (status != 3 && status != -1) {
            if (logger)
                *logger << TRWL::PRIO_ERROR << sigSipIncoming << logLineInUse << lineId << logLineInUseTail
                        << TRWL::endl;
            return;
        }
        closeWdgActiveLine(lineId, true);
    }
    // When the merge takes the call, nothing more is opened here.
    if (mergePhoneIncoming(lineId, remoteNum, remoteName))
        return;
    // Shown at once; the CTI event updates the balloon and the line in place.
    processIncomingCallForBalloon(lineId, remoteNum, remoteName, {});
    openIncomingLineWdg(lineId, QString(), remoteName, remoteNum, {}, QString(), QString(), QString(), QString());
}

// The order of the tests counts. An incoming line that has not been answered ends as such whatever
// the code; 481 and 487 on other lines then change nothing; the rest get a tone if listed, a
// hang-up and an error on the line. Code 486 starts the busy tone and shows "Occupato (486)" when
// untranslated.
void ZPGui::onSipError(int lineId, int errcode, QString msg)
{
    using namespace ZPGuiTexts;
    if (logger)
        *logger << TRWL::PRIO_WARNING << sigSipError << logSipError << lineId << fieldErrcode << errcode << fieldMsg
                << msg << TRWL::endl;
    if (!acceptsSipEvent())
        return;
    if (incomingLinesMap.contains(lineId)) {
        endUnansweredLine(lineId);
        return;
    }
    // In SIP, 487 reports a request that was cancelled and 481 a call that no longer exists, so
    // there is no failure to show.
    if (errcode == 481 || errcode == 487)
        return;
    const char *text = sipError;
    Tone tone = Tone::None;
    for (const SipErrorView &view : sipErrors) {
        if (view.code == errcode) {
            text = view.text;
            tone = view.tone;
            break;
        }
    }
    if (tone == Tone::Congestion) {
        // The other tone is stopped first so that the two do not sound together.
        m_zpEngine->stopBusyTone();
        m_zpEngine->startCongestionTone();
    } else if (tone == Tone::Busy) {
        m_zpEngine->stopCongestionTone();
        m_zpEngine->startBusyTone();
    }
    m_zpEngine->hangupAudioCall(lineId);
    if (wdgActiveLine *line = activeLinesMap.value(lineId)) {
        line->notifyError(QString::fromLatin1(sipErrorOnLine).arg(tr(text)).arg(errcode));
        // The line stays on screen until its error display ends.
        closeWdgActiveLine(lineId, false);
    } else if (logger) {
        *logger << TRWL::PRIO_WARNING << sigSipError << logNoActiveWidget << lineId << logNoActiveWidgetTail
                << TRWL::endl;
    }
}

// Has to run as a slot: sender() is the line widget whose display time is over, and a direct call
// finds no sender and returns.
void ZPGui::onErrorCallTimerElapsed()
{
    auto *widget = qobject_cast<QWidget *>(sender());
    if (!widget)
        return;
    // A line that failed without a SIP error is still listed: it leaves the maps
    // before the widget goes, so nothing keeps a pointer to it.
    for (auto it = activeLinesMap.cbegin(); it != activeLinesMap.cend(); ++it) {
        if (it.value() == widget) {
            // The loop ends right after this call, because closing a line can change the map being
            // walked.
            closeWdgActiveLine(it.key(), false);
            break;
        }
    }
    const int index = vLineLayout->indexOf(widget);
    if (index >= 0) {
        // Read before the removal, which may itself move the current index.
        int current = vLineLayout->currentIndex();
        vLineLayout->removeWidget(widget);
        // Widgets behind the removed one move up by one: current 2 with index 1 removed becomes 1.
        // Removing index 0 while it is current gives -1, raised to 0 if lines remain and left at
        // -1 if none do.
        if (current >= index)
            --current;
        if (current < 0 && vLineLayout->count() > 0)
            current = 0;
        vLineLayout->setCurrentIndex(current);
        updateLinesButtonStatus();
    }
    widget->setParent(nullptr);
    // The widget is the sender of the signal being handled, so it must not be deleted before
    // control is back in the event loop.
    widget->deleteLater();
}
