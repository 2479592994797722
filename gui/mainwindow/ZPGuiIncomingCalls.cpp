/*
 * Turns the report of a ringing call into a call record, a balloon, a line widget, operator
 * counters and automatic actions. processIncomingCall drives this: callerView first works out the
 * name and number to show, then the record in callDetailsMap is filled, and the other parts take
 * their data from these. The same line may be reported again, so the record and the line widget
 * are looked up by line id and updated, while counting and actions are kept from happening twice.
 * processIncomingCallForBalloon takes a short path that shows only the balloon. The ringing
 * counters stay right only if every notifyCallToOperator is matched by a
 * resetCallNotificationToOperator with the same flags.
 */
#include "ZPGui.h"

#include "ContactDetails.h"
#include "Linkora.h"
#include "OutsideText.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgIncomingCallLine.h"

#include <QtCore/QRegularExpression>

using namespace ZPGuiTexts;

namespace
{
// Key into m_servicesCodes; callerView strips the text found there from the front of outside
// numbers.
constexpr int outboundPrefixCode = 21;

// A name is masked in the log when it only repeats the number.
QString maskedName(const QString &name, const QString &number)
{
    return name == number ? Linkora::numAnonymizer(name) : name;
}
} // namespace

// With call flags at hand, a number counts as a known extension only if the call is flagged as
// local and the number is in extenDetailsMap. An outside number that happens to equal an extension
// is therefore not taken for one.
ZPGui::CallerView
ZPGui::callerView(const QString &remoteNum, const QString &remoteName, LINKORA::CallAttributeFlags callType) const
{
    return callerView(remoteNum,
                      remoteName,
                      callType.testFlag(LINKORA::FROM_LOCAL_EXTEN) && extenDetailsMap.contains(remoteNum),
                      callType.testFlag(LINKORA::XFER_RETURN));
}

// Without call flags the two facts are read from the data: the extension map alone decides
// knownExten, and a name such as R:204:Anna marks a returning call. R::Anna does not match, since
// the middle part needs at least one character.
ZPGui::CallerView ZPGui::callerView(const QString &remoteNum, const QString &remoteName) const
{
    static const QRegularExpression returning(QStringLiteral("^R:(?:[^:]+):"));
    return callerView(remoteNum,
                      remoteName,
                      extenDetailsMap.contains(remoteNum),
                      returning.match(remoteName).hasMatch());
}

ZPGui::CallerView
ZPGui::callerView(const QString &remoteNum, const QString &remoteName, bool knownExten, bool returning) const
{
    CallerView view;
    view.knownExten = knownExten;
    view.number = remoteNum;
    const QString prefix = m_servicesCodes.value(outboundPrefixCode);
    // With a prefix of 0, 05551234 becomes 5551234. A known extension is left alone, because its
    // own digits may begin with the prefix.
    if (!view.knownExten && !prefix.isEmpty() && view.number.startsWith(prefix))
        view.number = view.number.mid(prefix.size());
    // The lookup needs the number without its prefix. A contact's name wins over the one sent with
    // the call, even for a returning call; company and unit are filled only here.
    if (const QSharedPointer<ContactDetails> contact = resolveContactNumber(view.number)) {
        view.name = contact->name;
        view.company = contact->company;
        view.unit = contact->department;
    } else if (returning) {
        // Everything after the second colon is kept, further colons included: R:204:Anna:Sales
        // gives Anna:Sales.
        view.name = remoteName.section(QLatin1Char(':'), 2);
    } else {
        view.name = remoteName;
    }
    return view;
}

void ZPGui::processIncomingCall(qint64 lineId,
                                QString uid,
                                QString remoteNum,
                                QString remoteName,
                                QString remoteChannel,
                                QString calledNum,
                                QString localChannel,
                                LINKORA::CallAttributeFlags callType,
                                QString queueName,
                                QString groupName)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << ZPGuiTexts::sigProcessIncomingCall << fieldLineId << lineId << fieldUid << uid
                << fieldRemoteNum << Linkora::numAnonymizer(remoteNum) << fieldRemoteName
                << maskedName(remoteName, remoteNum) << fieldRemoteChannel << remoteChannel << fieldCalledNum
                << Linkora::numAnonymizer(calledNum) << fieldLocalChannel << localChannel << fieldCallType
                << int(callType) << fieldQueueName << queueName << fieldGroupName << groupName << TRWL::endl;
    if (lineId == -1)
        return;

    // The line stops being pending once it is processed. The map holds plain pointers, so the
    // entry's object is deleted before the entry is erased, and the loop ends at once because
    // erase invalidates the iterator.
    for (auto it = pendingIncomingCallsMap.begin(); it != pendingIncomingCallsMap.end(); ++it) {
        if (it.value()->lineId == lineId) {
            delete it.value();
            pendingIncomingCallsMap.erase(it);
            break;
        }
    }

    const CallerView caller = callerView(remoteNum, remoteName, callType);

    // A repeated report for the same line overwrites the existing record instead of adding one.
    // Whether it existed is remembered, as the automatic actions at the end depend on it.
    ZctiCallDetails *record = callDetailsMap.value(lineId);
    const bool existed = record != nullptr;
    if (!record) {
        record = new ZctiCallDetails;
        callDetailsMap.insert(lineId, record);
    }
    record->lineId = lineId;
    record->uid = uid;
    record->localChannel = localChannel;
    record->remoteChannel = remoteChannel;
    // The record keeps the number and name as received, not the stripped or looked-up ones in
    // caller.
    record->remoteNum = remoteNum;
    record->remoteName = remoteName;
    record->calledNum = calledNum;
    record->direction = 1;
    record->queueName = queueName;
    record->groupName = groupName;
    record->answered = false;

    QString infoLabel;
    QString infoText;
    // A call that carries both names is shown with its queue; the group is used only when the
    // queue is empty.
    if (!queueName.isEmpty()) {
        infoLabel = tr(ZPGuiTexts::labelQueue);
        infoText = queueName;
    } else if (!groupName.isEmpty()) {
        infoLabel = tr(ZPGuiTexts::labelGroup);
        infoText = groupName;
    }
    // All values are captured by copy, since the balloon may be opened in a later turn, when the
    // parameters of this call are gone.
    const auto balloon = [this, lineId, remoteNum, caller, callType, infoLabel, infoText] {
        displayIncomingCallBalloon(lineId,
                                   remoteNum,
                                   caller.name,
                                   caller.number,
                                   callType.testFlag(LINKORA::CLICK_TO_CALL),
                                   infoLabel,
                                   infoText);
    };
    // In a burst of calls a new balloon is the next turn's work, before the
    // events that follow (unless its line stopped ringing meanwhile); alone,
    // or for a balloon already open, it is done here.
    const bool open = balloonsMap.contains(Balloon::KeyPair(Balloon::IncomingCallBalloon, QString::number(lineId)))
        || balloonsMap.contains(Balloon::KeyPair(Balloon::ClickToCallBalloon, QString::number(lineId)));
    // If a balloon is open, deferring is not even tried. If deferPartOfCallEvent returns false,
    // the balloon is opened here, so it is not lost either way.
    if (open || !deferPartOfCallEvent([this, lineId, balloon] {
            if (incomingLinesMap.contains(lineId))
                balloon();
        }))
        balloon();

    // The counters count ringing lines: a line already ringing is counted once,
    // under the attributes it now carries.
    const wdgIncomingCallLine *ringing = incomingLinesMap.value(lineId);
    // The old flags are copied before openIncomingLineWdg receives the new ones; afterwards they
    // could not be relied on for taking back the earlier count. Below, the pointer is only tested
    // for null, not followed.
    const LINKORA::CallAttributeFlags countedAs = ringing ? ringing->getCallType() : LINKORA::CallAttributeFlags();
    openIncomingLineWdg(lineId,
                        uid,
                        remoteName,
                        remoteNum,
                        callType,
                        remoteChannel,
                        localChannel,
                        queueName,
                        groupName);
    if (!ringing) {
        notifyCallToOperator(callType);
    } else if (countedAs != callType) {
        // The call moves from one counter to the other: if FROM_IBL becomes FROM_IBL with
        // TO_QUEUE, the external count drops by one and the queue count rises by one. Unchanged
        // flags touch nothing.
        resetCallNotificationToOperator(countedAs);
        notifyCallToOperator(callType);
    }

    // Ringing actions run once per call record; a second report of the line stops here.
    if (existed)
        return;

    // An ordinary call from outside is allowed by default. A known extension needs the extension
    // setting, a click-to-call the click-to-call setting, and a click-to-call from a known
    // extension needs both.
    bool allowed = true;
    if (callType.testFlag(LINKORA::CLICK_TO_CALL)) {
        allowed = m_settingsDialog && m_settingsDialog->isC2cActionsEnabled()
            && (!caller.knownExten || m_settingsDialog->isExtenActionsEnabled());
    } else if (caller.knownExten) {
        allowed = m_settingsDialog && m_settingsDialog->isExtenActionsEnabled();
    }
    if (allowed && m_settingsDialog && m_settingsDialog->isActionRequested(ZctiAction::EventRinging))
        triggerAutomaticActions(ZctiAction::EventRinging,
                                caller.number,
                                caller.name,
                                uid,
                                caller.company,
                                caller.unit,
                                calledNum,
                                queueName,
                                groupName);
}

// Shows the balloon without queue or group details. It makes no record or line widget and does not
// touch the counters.
void ZPGui::processIncomingCallForBalloon(qint64 lineId,
                                          const QString &remoteNum,
                                          const QString &remoteName,
                                          LINKORA::CallAttributeFlags callType)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigIncomingCallForBalloon << ZPGuiTexts::logBalloonInfo << lineId
                << fieldRemoteNum << Linkora::numAnonymizer(remoteNum) << fieldRemoteName
                << maskedName(remoteName, remoteNum) << TRWL::endl;
    const CallerView caller = callerView(remoteNum, remoteName, callType);
    displayIncomingCallBalloon(lineId,
                               remoteNum,
                               caller.name,
                               caller.number,
                               callType.testFlag(LINKORA::CLICK_TO_CALL),
                               QString(),
                               QString());
}

void ZPGui::displayIncomingCallBalloon(qint64 lineId,
                                       const QString &remoteNum,
                                       const QString &name,
                                       const QString &displayNum,
                                       bool clickToCall,
                                       const QString &infoLabel,
                                       const QString &infoText)
{
    if (!m_settingsDialog || !m_settingsDialog->isPopupCallEnabled())
        return;
    QString shownName = name;
    if (shownName.startsWith(QLatin1String(ZPGuiTexts::clickToCallNamePrefix)))
        shownName = shownName.mid(int(qstrlen(ZPGuiTexts::clickToCallNamePrefix)));
    // The message's own line breaks stay; the name's become blanks.
    const QString cleanName = OutsideText::clean(shownName);
    const QString cleanNum = OutsideText::clean(displayNum);
    // A name that only repeats the number is left out. Anna and 204 give Anna (204), of which "
    // (204)" is the end to keep; without a name the number alone is both.
    const bool nameShown = !cleanName.isEmpty() && shownName != displayNum;
    const QString party = nameShown ? QStringLiteral("%1 (%2)").arg(cleanName, cleanNum) : cleanNum;
    // A long name gives way: the number stays whole.
    const QString keptEnd = nameShown ? QStringLiteral(" (%1)").arg(cleanNum) : cleanNum;

    Balloon::IncomingCallBaloonInfo info;
    QString text;
    if (clickToCall) {
        // Any balloon of this line is closed first, so when the mode has no working phone part the
        // method leaves none behind: a click-to-call balloon needs m_phoneApi in mode 1 or
        // m_zpEngine in mode 2.
        hideBaloon(lineId);
        if (!((m_appMode == 1 && m_phoneApi) || (m_appMode == 2 && m_zpEngine)))
            return;
        info.type = Balloon::ClickToCallBalloon;
        text = tr(ZPGuiTexts::balloonClickToCall).arg(party);
    } else {
        info.type = Balloon::IncomingCallBalloon;
        text = tr(ZPGuiTexts::balloonIncoming).arg(party);
    }
    info.lineId = lineId;
    // The info carries the number as received, which may differ from the one displayed, and the
    // name before cleaning.
    info.callerNumber = remoteNum;
    info.callerName = shownName;
    info.infoLabel = infoLabel;
    info.infoText = infoText;
    openBalloon(text, info, keptEnd);
}

// Two independent counts: return or local, where return wins if both flags are set, and queue or
// external for FROM_IBL. A returning call with FROM_IBL and no TO_QUEUE therefore raises two
// counters. Click-to-call is not counted.
void ZPGui::notifyCallToOperator(LINKORA::CallAttributeFlags callType)
{
    if (callType.testFlag(LINKORA::CLICK_TO_CALL))
        return;
    if (callType.testFlag(LINKORA::XFER_RETURN))
        ++m_ringingReturnCalls;
    else if (callType.testFlag(LINKORA::FROM_LOCAL_EXTEN))
        ++m_ringingLocalCalls;
    if (callType.testFlag(LINKORA::FROM_IBL)) {
        if (callType.testFlag(LINKORA::TO_QUEUE))
            ++m_ringingQueueCalls;
        else
            ++m_ringingExternalCalls;
    }
}

// Exact mirror of notifyCallToOperator, so a change to the branches there has to be made here too.
// Nothing stops a counter at zero: call it once per counted call, with the flags it was counted
// under.
void ZPGui::resetCallNotificationToOperator(LINKORA::CallAttributeFlags callType)
{
    if (callType.testFlag(LINKORA::CLICK_TO_CALL))
        return;
    if (callType.testFlag(LINKORA::XFER_RETURN))
        --m_ringingReturnCalls;
    else if (callType.testFlag(LINKORA::FROM_LOCAL_EXTEN))
        --m_ringingLocalCalls;
    if (callType.testFlag(LINKORA::FROM_IBL)) {
        if (callType.testFlag(LINKORA::TO_QUEUE))
            --m_ringingQueueCalls;
        else
            --m_ringingExternalCalls;
    }
}
