/*
 * Translates between desk phone events, which name a call by its CSTA id, and the numbered lines
 * used by the window. Incoming and outgoing events add an entry to callLines, ended and missed
 * events remove it, and commands look the CSTA id up again before they go to the session. Park,
 * fast transfer and recording codes travel as DTMF through a queue that a single-shot timer paces.
 * ctiClient doubles as the on/off switch: once it is null, events are dropped and commands send
 * nothing.
 */
#include "PhoneApi.h"

#include "Linkora.h"
#include "PhoneApiTexts.h"
#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

namespace T = PhoneApiTexts;

namespace
{

// Pause per character sent: a run of four characters holds the queue for 1200 ms.
constexpr int dtmfPaceMs = 300;

// Writes one log record per call. The left fold streams the items in argument order, and without a
// logger nothing is written.
template<typename... Items>
void writeLog(int priority, const char *signature, const Items &...items)
{
    if (!logger)
        return;
    LogRecord record = *logger << priority;
    record << signature;
    (record << ... << items);
    record << TRWL::endl;
}

QString anon(const QString &number)
{
    return Linkora::numAnonymizer(number);
}

// DTMF log lines carry this count in place of the characters, which keeps what was keyed out of
// the log.
QString digitCount(int count)
{
    return QString::fromLatin1(T::digitCount).arg(count);
}

QString digitCount(const QStringList &runs)
{
    // Adds up the characters of the runs, not the runs: "12" and "345" give 5.
    int count = 0;
    for (const QString &run : runs)
        count += run.size();
    return digitCount(count);
}

} // namespace

// ready and perKeyDtmf are references bound to the two public flags, so a write through either
// name is seen through both. The service codes are kept as a pointer: the caller's map must
// outlive this object, and later changes to it take effect here.
PhoneApi::PhoneApi(Linkora *ctiClient,
                   const QString &ownExtension,
                   const QString &pbxAddress,
                   const QString &firmwareVersion,
                   int phoneType,
                   QMap<int, QString> &serviceCodes,
                   QObject *parent)
    : QObject(parent)
    , ready(libraryConnected)
    , perKeyDtmf(singleDigitDtmf)
    , pbxAddress(pbxAddress)
    , ownExtension(ownExtension)
    , firmwareVersion(firmwareVersion)
    , ctiClient(ctiClient)
    , phoneType(phoneType)
    , serviceCodes(&serviceCodes)
{
    // Created without a parent, so the destructor has to delete it. It is single-shot because each
    // DTMF step chooses its own delay.
    dtmfTimer = new QTimer;
    dtmfTimer->setSingleShot(true);
    connect(dtmfTimer, SIGNAL(timeout()), this, SLOT(processNextDtmfSequence()));

    if (ctiClient) {
        // Automatic type: the session emits in its own thread, so these queue.
        const char *const events[][2] = {
            {SIGNAL(phoneEventIncomingCall(QString, QString, QString)),
             SLOT(onPhoneEventIncomingCall(QString, QString, QString))},
            {SIGNAL(phoneEventOutgoingCall(QString, QString, QString)),
             SLOT(onPhoneEventOutgoingCall(QString, QString, QString))},
            {SIGNAL(phoneEventEstablishedCall(QString, QString, QString)),
             SLOT(onPhoneEventEstablishedCall(QString, QString, QString))},
            {SIGNAL(phoneEventEndedCall(QString, QString, QString)),
             SLOT(onPhoneEventEndedCall(QString, QString, QString))},
            {SIGNAL(phoneEventMissedCall(QString, QString, QString)),
             SLOT(onPhoneEventMissedCall(QString, QString, QString))},
            {SIGNAL(phoneEventHoldCall(QString, QString, QString)),
             SLOT(onPhoneEventHoldCall(QString, QString, QString))},
            {SIGNAL(phoneEventUnholdCall(QString, QString, QString)),
             SLOT(onPhoneEventUnholdCall(QString, QString, QString))},
            {SIGNAL(phoneEventDnd(bool)), SLOT(onPhoneEventDnd(bool))},
        };
        // These signatures are strings matched at run time. Renaming a slot without changing the
        // table still compiles, but connect() then fails and the event is lost.
        for (const auto &event : events)
            connect(ctiClient, event[0], this, event[1]);
    }
    // Not reset by setDisconnected(), so it tells how the object started, not whether the session
    // is still there.
    libraryConnected = ctiClient != nullptr;
}

PhoneApi::~PhoneApi()
{
    if (ctiClient) {
        // Cut the session off first, so that no new event is queued for an object being torn down.
        disconnect(ctiClient, nullptr, this, nullptr);
        ctiClient = nullptr;
    }
    if (dtmfTimer) {
        dtmfTimer->disconnect();
        dtmfTimer->stop();
        // Never inside its own timeout here: the step runs in this object's slot.
        delete dtmfTimer;
        dtmfTimer = nullptr;
    }
    callLines.clear();
}

// ---- line table ----

qint64 PhoneApi::addLine(const QString &remoteNum, const QString &cstaId)
{
    // Ids count up from 0 and are not reused after a call ends, so a stale id cannot hit a newer
    // call. This also leaves -1 free to mean "no line".
    const qint64 lineId = nextLineId++;
    callLines[lineId].reset(new PhoneLine{remoteNum, cstaId});
    return lineId;
}

qint64 PhoneApi::getLineIdFromCstaId(QString cstaId)
{
    qint64 lineId = -1;
    // The map is ordered by line id, so if two lines share a CSTA id the older one is found.
    for (const auto &entry : callLines) {
        if (entry.second->cstaId == cstaId) {
            lineId = entry.first;
            break;
        }
    }
    writeLog(TRWL::PRIO_DETAIL, T::sigLineFromCsta, T::cstaIdLabel, cstaId, T::toLineId, lineId);
    return lineId;
}

QString PhoneApi::getCstaIdFromLineId(qint64 lineId)
{
    const auto found = callLines.find(lineId);
    // A null string stands for an unknown line; the command methods test for it with isNull().
    const QString cstaId = found == callLines.end() ? QString() : found->second->cstaId;
    writeLog(TRWL::PRIO_DETAIL, T::sigCstaFromLine, T::lineIdLabel, lineId, T::toCstaId, cstaId);
    return cstaId;
}

bool PhoneApi::updateLineRemote(qint64 lineId, QString remoteNum, QString remoteName)
{
    Q_UNUSED(remoteName)
    const auto found = callLines.find(lineId);
    if (found == callLines.end()) {
        writeLog(TRWL::PRIO_DETAIL, T::sigUpdateRemote, T::lineIdWord, lineId, T::notFound);
        return false;
    }
    found->second->remoteNum = remoteNum;
    writeLog(TRWL::PRIO_DETAIL, T::sigUpdateRemote, T::foundLineId, lineId, T::arrow, T::newRemoteNum, anon(remoteNum));
    return true;
}

void PhoneApi::setFinishedCall(qint64 lineId)
{
    // Erasing an unknown id does nothing, so this may be called for a line that an ended or missed
    // event has already removed.
    if (callLines.erase(lineId) > 0)
        qDebug() << T::sigFinished << T::removingCall << lineId;
}

bool PhoneApi::isParkingSlot(qint64 number)
{
    // A missing or non-numeric code converts to 0 and switches the check off. Example: slots 701
    // to 710 accept 705 and refuse 711. A remote number that is not numeric arrives as 0, which
    // never matches because the first slot must be above 0.
    const int first = serviceCodes->value(LINKORA::SDC_PARK_FIRST_SLOT).toInt();
    const int last = serviceCodes->value(LINKORA::SDC_PARK_LAST_SLOT).toInt();
    if (first > 0 && last > first)
        return number >= first && number <= last;
    return false;
}

void PhoneApi::setDisconnected()
{
    // Lines and queued DTMF stay in place. Without a session sendDtmfCode() returns 0, so the
    // queue then empties itself run by run.
    if (ctiClient) {
        disconnect(ctiClient, nullptr, this, nullptr);
        ctiClient = nullptr;
    }
}

// ---- events ----

qint64 PhoneApi::lineOfEvent(const char *signature,
                             const char *label,
                             const QString &remoteNum,
                             const QString &cstaId,
                             bool lookUp)
{
    // Names are not logged.
    writeLog(TRWL::PRIO_DETAIL, signature, label, cstaId, T::remoteNum, anon(remoteNum));
    // Incoming and outgoing events have no line to find yet. The established event does its own
    // lookup, because a miss there is repaired and not an error.
    if (!lookUp)
        return -1;
    const qint64 lineId = getLineIdFromCstaId(cstaId);
    if (lineId < 0)
        writeLog(TRWL::PRIO_ERROR, signature, T::noLineForCsta, cstaId);
    return lineId;
}

// An event queued before setDisconnected may still be delivered; it is
// dropped like the ones after it.
void PhoneApi::onPhoneEventIncomingCall(QString remoteNum, QString remoteName, QString cstaId)
{
    if (!ctiClient)
        return;
    lineOfEvent(T::sigIncoming, T::incomingCall, remoteNum, cstaId, false);
    // addLine() runs as an argument, before the signal goes out, so a directly connected slot can
    // already use the line, for instance to answer it.
    emit sigIncomingCall(remoteNum, remoteName, addLine(remoteNum, cstaId));
}

void PhoneApi::onPhoneEventOutgoingCall(QString remoteNum, QString remoteName, QString cstaId)
{
    if (!ctiClient)
        return;
    lineOfEvent(T::sigOutgoing, T::outgoingCall, remoteNum, cstaId, false);
    emit sigOutgoingCall(remoteNum, remoteName, addLine(remoteNum, cstaId));
}

void PhoneApi::onPhoneEventEstablishedCall(QString remoteNum, QString remoteName, QString cstaId)
{
    if (!ctiClient)
        return;
    lineOfEvent(T::sigEstablished, T::establishedCall, remoteNum, cstaId, false);
    // A parked call comes back with the slot as number and the party as name.
    if (isParkingSlot(remoteNum.toLongLong(nullptr, 10))) {
        remoteNum = remoteName;
        remoteName.clear();
    }
    qint64 lineId = getLineIdFromCstaId(cstaId);
    // Reached when the start of the call was not seen, for example because it was already running
    // when this object connected. A line is added now so that later hold and hangup commands can
    // find it.
    if (lineId < 0) {
        writeLog(TRWL::PRIO_WARNING, T::sigEstablished, T::establishedWithoutStart, cstaId, T::addingAnyway);
        lineId = addLine(remoteNum, cstaId);
    }
    emit sigConnectedCall(remoteNum, remoteName, lineId);
}

void PhoneApi::onPhoneEventEndedCall(QString remoteNum, QString remoteName, QString cstaId)
{
    if (!ctiClient)
        return;
    const qint64 lineId = lineOfEvent(T::sigEnded, T::finishedCall, remoteNum, cstaId);
    if (lineId < 0)
        return;
    // The line goes before the signal, so a directly connected slot no longer finds it in the
    // table; the id in the signal is only a label by then.
    callLines.erase(lineId);
    emit sigDisconnectedCall(remoteNum, remoteName, lineId);
}

void PhoneApi::onPhoneEventMissedCall(QString remoteNum, QString remoteName, QString cstaId)
{
    if (!ctiClient)
        return;
    const qint64 lineId = lineOfEvent(T::sigMissed, T::missedCall, remoteNum, cstaId);
    if (lineId < 0)
        return;
    // An ended and a missed event for one line cannot both get through: whichever comes second
    // finds no line, logs an error and emits nothing.
    callLines.erase(lineId);
    emit sigMissedCall(remoteNum, remoteName, lineId);
}

void PhoneApi::onPhoneEventHoldCall(QString remoteNum, QString remoteName, QString cstaId)
{
    Q_UNUSED(remoteName)
    if (!ctiClient)
        return;
    const qint64 lineId = lineOfEvent(T::sigHold, T::holdCall, remoteNum, cstaId);
    if (lineId >= 0)
        emit sigHoldCall(lineId, false);
}

void PhoneApi::onPhoneEventUnholdCall(QString remoteNum, QString remoteName, QString cstaId)
{
    Q_UNUSED(remoteName)
    if (!ctiClient)
        return;
    const qint64 lineId = lineOfEvent(T::sigUnhold, T::unholdCall, remoteNum, cstaId);
    if (lineId >= 0)
        emit sigHoldCall(lineId, true);
}

void PhoneApi::onPhoneEventDnd(bool on)
{
    if (!ctiClient)
        return;
    emit sigDndStatusChanged(on);
}

// ---- commands ----

QString PhoneApi::lineCsta(const char *signature, qint64 lineId)
{
    // Checked separately so that a missing line is logged as an error under the command's own
    // signature, not only as a detail entry of the lookup.
    if (callLines.find(lineId) == callLines.end()) {
        writeLog(TRWL::PRIO_ERROR, signature, T::callIdNotFound);
        return QString();
    }
    return getCstaIdFromLineId(lineId);
}

bool PhoneApi::refuseForVendor(const char *signature)
{
    // Sending nothing while the window closes the line as if it had worked
    // would lose the call from view: the caller is told instead.
    writeLog(TRWL::PRIO_WARNING, signature, T::notAvailableForPhone, phoneType);
    // The fixed false lets the vendor switches refuse and return in a single statement.
    return false;
}

bool PhoneApi::dialKeys(const char *signature, const QString &number, QStringList *keys)
{
    // Example: "12*" becomes TRANSFER, 1, 2, STAR, POUND. An empty number is refused, and on
    // refusal the caller's list stays untouched.
    QStringList list{QStringLiteral("TRANSFER")};
    bool keyable = !number.isEmpty();
    for (const QChar c : number) {
        // Compared with ASCII digits on purpose: QChar::isDigit() also accepts digits of other
        // scripts, which have no key here.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            list << QString(c);
        else if (c == QLatin1Char('*'))
            list << QStringLiteral("STAR");
        else if (c == QLatin1Char('#'))
            list << QStringLiteral("POUND");
        else
            keyable = false;
    }
    // Dropping a key the keypad cannot send ("+" above all) would dial another number.
    if (!keyable) {
        writeLog(TRWL::PRIO_WARNING, signature, T::numberNotKeyable, anon(number));
        return false;
    }
    list << QStringLiteral("POUND");
    *keys = list;
    return true;
}

// No line is created here; it appears when the session reports the outgoing call.
void PhoneApi::dialNumber(QString number, QString account)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigDial, T::num, anon(number), T::account, account);
    if (ctiClient)
        ctiClient->phoneCommandMakeCall(number, account);
}

void PhoneApi::answerCall(qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigAnswer, T::lineIdLabel, lineId);
    const QString csta = lineCsta(T::sigAnswer, lineId);
    if (!csta.isNull() && ctiClient)
        ctiClient->phoneCommandAnswerIncomingCall(csta);
}

// Only asks for the hangup. The line stays in the table until the ended or missed event arrives,
// or until setFinishedCall() is called.
void PhoneApi::hangupCall(qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigHangup, T::lineIdLabel, lineId);
    const QString csta = lineCsta(T::sigHangup, lineId);
    if (!csta.isNull() && ctiClient)
        ctiClient->phoneCommandHangupCall(csta);
}

void PhoneApi::putCallOnHold(qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigPutOnHold, T::lineIdLabel, lineId);
    const QString csta = lineCsta(T::sigPutOnHold, lineId);
    if (!csta.isNull() && ctiClient)
        ctiClient->phoneCommandPutOnHold(csta);
}

void PhoneApi::retrieveCall(qint64 lineId)
{
    const QString csta = lineCsta(T::sigRetrieve, lineId);
    if (!csta.isNull() && ctiClient)
        ctiClient->phoneCommandResumeFromHold(csta);
}

void PhoneApi::unattendedTransfer(QString number, qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigUnattended, T::lineIdLabel, lineId, T::num, anon(number));
    const QString csta = lineCsta(T::sigUnattended, lineId);
    if (!csta.isNull() && ctiClient)
        ctiClient->phoneCommandUnattendedTransfer(csta, number);
}

// True means the request was handed to the session, not that the phone carried it out. In the
// Yealink branch the key list names no call, so lineId serves only to check that the line exists.
bool PhoneApi::redirectCall(QString number, qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigRedirect, T::lineIdLabel, lineId, T::num, anon(number));
    const QString csta = lineCsta(T::sigRedirect, lineId);
    if (csta.isNull() || !ctiClient)
        return false;
    switch (phoneType) {
    case Snom:
        ctiClient->phoneCommandUnattendedTransfer(csta, number);
        return true;
    case Yealink: {
        QStringList keys;
        if (!dialKeys(T::sigRedirect, number, &keys))
            return false;
        ctiClient->phoneCommandPressKeys(keys);
        return true;
    }
    default:
        return refuseForVendor(T::sigRedirect);
    }
}

// First step of an attended transfer: Snom puts the call on hold by command, Yealink gets its
// TRANSFER key. startSecondCall() then dials the other party and completeTransfer() joins the two
// lines.
bool PhoneApi::initAttendedTransfer(qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigInitAttended, T::lineIdLabel, lineId);
    const QString csta = lineCsta(T::sigInitAttended, lineId);
    if (csta.isNull() || !ctiClient)
        return false;
    switch (phoneType) {
    case Snom:
        ctiClient->phoneCommandPutOnHold(csta);
        return true;
    case Yealink:
        ctiClient->phoneCommandPressKeys({QStringLiteral("TRANSFER")});
        return true;
    default:
        return refuseForVendor(T::sigInitAttended);
    }
}

// The account is used in the Snom branch only, since a list of key presses has no place for it.
// Yealink may also refuse the number itself when dialKeys() cannot express it.
bool PhoneApi::startSecondCall(QString number, qint64 lineId, QString account)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigSecondCall, T::lineIdLabel, lineId, T::num, anon(number));
    const QString csta = lineCsta(T::sigSecondCall, lineId);
    if (csta.isNull() || !ctiClient)
        return false;
    switch (phoneType) {
    case Snom:
        ctiClient->phoneCommandMakeCall(number, account);
        return true;
    case Yealink: {
        QStringList keys;
        if (!dialKeys(T::sigSecondCall, number, &keys))
            return false;
        ctiClient->phoneCommandPressKeys(keys);
        return true;
    }
    default:
        return refuseForVendor(T::sigSecondCall);
    }
}

void PhoneApi::completeTransfer(qint64 lineIdFrom, qint64 lineIdTo)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigComplete, T::lineIdFrom, lineIdFrom, T::lineIdTo, lineIdTo);
    // Both lines must still exist: if either call has ended, the key press could act on the wrong
    // call.
    if (lineCsta(T::sigComplete, lineIdFrom).isNull() || lineCsta(T::sigComplete, lineIdTo).isNull())
        return;
    if (ctiClient)
        ctiClient->phoneCommandPressKeys({QStringLiteral("TRANSFER")});
}

// True means the code was queued, not that it reached the phone. An unknown line or an unset code
// is refused before anything enters the queue, so the caller can report it.
bool PhoneApi::queueServiceCode(const char *signature, int codeKey, const char *missingText, qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, signature, T::lineIdLabel, lineId);
    if (callLines.find(lineId) == callLines.end()) {
        writeLog(TRWL::PRIO_ERROR, signature, T::callIdNotFound);
        return false;
    }
    const QString code = serviceCodes->value(codeKey);
    if (code.isEmpty()) {
        writeLog(TRWL::PRIO_WARNING, signature, missingText);
        return false;
    }
    processDtmfSequence(lineId, {code});
    return true;
}

bool PhoneApi::parkCall(qint64 lineId)
{
    return queueServiceCode(T::sigPark, LINKORA::SDC_PARKING, T::parkCodeMissing, lineId);
}

bool PhoneApi::fastTransferCall(qint64 lineId)
{
    return queueServiceCode(T::sigFastTransfer, LINKORA::SDC_FAST_TRANSFER, T::fastTransferCodeMissing, lineId);
}

bool PhoneApi::recordCall(qint64 lineId)
{
    return queueServiceCode(T::sigRecord, LINKORA::SDC_RECORDING, T::recordingCodeMissing, lineId);
}

void PhoneApi::pressKey(QString key)
{
    // Logs only whether a key was given, 1 or 0, and not which one.
    writeLog(TRWL::PRIO_DETAIL, T::sigPressKey, T::key, QString::fromLatin1(T::keyCount).arg(key.isEmpty() ? 0 : 1));
    if (ctiClient)
        ctiClient->phoneCommandPressKeys({key});
}

// ---- DTMF queue ----

void PhoneApi::processDtmfSequence(qint64 lineId, QStringList digits)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigProcessDtmf, T::dtmfSeqList, digitCount(digits), T::dtmfLine, lineId);
    if (lineId == -1 || digits.isEmpty())
        return;
    dtmfQueue.append(DtmfSequence{lineId, digits});
    // While the timer runs, the pause after the last characters is still due, and its timeout will
    // pick up the new entry. Starting right away would cut that pause short.
    if (!dtmfTimer->isActive())
        processNextDtmfSequence();
}

// One step of the queue: sends a character or a whole run, then waits. Example for runs "12" and
// "3": one character at a time, "1" goes at 0 ms, "2" at 300 and "3" at 600; run by run, "12" goes
// at 0 ms and "3" at 600. A pass that does not return removes a run or an entry, so the loop ends.
void PhoneApi::processNextDtmfSequence()
{
    dtmfTimer->stop();
    while (!dtmfQueue.isEmpty()) {
        if (dtmfQueue.first().digits.isEmpty()) {
            dtmfQueue.removeFirst();
            continue;
        }
        const QString run = dtmfQueue.first().digits.first();
        // An empty run would come back as 0 characters sent and be logged as a failure, so it is
        // skipped first.
        if (run.isEmpty()) {
            dtmfQueue.first().digits.removeFirst();
            continue;
        }
        const qint64 lineId = dtmfQueue.first().lineId;
        int sent;
        if (singleDigitDtmf) {
            writeLog(TRWL::PRIO_DETAIL, T::sigNextDtmf, T::sendingDtmf, digitCount(1), T::onLine, lineId);
            sent = sendDtmfCode(run.left(1), lineId);
        } else {
            writeLog(TRWL::PRIO_DETAIL, T::sigNextDtmf, T::sendingDtmfs, digitCount(run.size()), T::onLine, lineId);
            sent = sendDtmfCode(run, lineId);
        }
        QStringList &runs = dtmfQueue.first().digits;
        if (sent > 0) {
            runs.first().remove(0, sent);
            if (runs.first().isEmpty())
                runs.removeFirst();
            // This destroys the list that runs refers to, so nothing after it may use runs.
            if (runs.isEmpty())
                dtmfQueue.removeFirst();
            // Started after the last character too, so a sequence queued in the meantime keeps its
            // distance. If the queue is still empty at the timeout, the step simply ends.
            dtmfTimer->start(sent * dtmfPaceMs);
            return;
        }
        writeLog(TRWL::PRIO_WARNING,
                 T::sigNextDtmf,
                 T::dtmfFailed,
                 lineId,
                 T::removingSequence,
                 digitCount(run.size()));
        // Only the failed run is dropped; the loop goes straight on to the next one without a
        // pause, as nothing was sent.
        runs.removeFirst();
    }
}

// Returns how many characters were handed to the session, which sets both the part cut from the
// run and the pause. 0 means failure, for example when the call ended with characters still
// queued.
int PhoneApi::sendDtmfCode(QString dtmf, qint64 lineId)
{
    writeLog(TRWL::PRIO_DETAIL, T::sigSendDtmf, T::lineIdLabel, lineId, T::dtmfSeq, digitCount(dtmf.size()));
    if (callLines.find(lineId) == callLines.end()) {
        writeLog(TRWL::PRIO_ERROR, T::sigSendDtmf, T::callIdNotFound);
        return 0;
    }
    if (!ctiClient)
        return 0;
    QStringList characters;
    // The session takes one list item per character: "12#" becomes "1", "2", "#".
    for (const QChar c : qAsConst(dtmf))
        characters << QString(c);
    ctiClient->phoneCommandSendDtmfs(getCstaIdFromLineId(lineId), characters);
    return dtmf.size();
}
