/*
 * Holds the wording of the driver's log lines as constants, so that each text stands in one place
 * and whatever uses it gets the same characters. The first group spells out method signatures; the
 * others are message openings, labels and joining words, from which a line is put together around
 * its values. Nothing ties a constant to the method it spells, as the compiler does not compare
 * the two. Being inline constexpr arrays, they can be included in many source files and still have
 * one definition.
 */
#pragma once

// Exact texts of the desk-phone driver's log lines.
namespace PhoneApiTexts
{
// Signatures are written out by hand, argument types included, so renaming a method or changing
// its parameters leaves the text as it was; both have to be changed together.
inline constexpr char sigIncoming[] = "void PhoneApi::onPhoneEventIncomingCall(QString, QString, QString)";
inline constexpr char sigOutgoing[] = "void PhoneApi::onPhoneEventOutgoingCall(QString, QString, QString)";
inline constexpr char sigEstablished[] = "void PhoneApi::onPhoneEventEstablishedCall(QString, QString, QString)";
inline constexpr char sigEnded[] = "void PhoneApi::onPhoneEventEndedCall(QString, QString, QString)";
inline constexpr char sigMissed[] = "void PhoneApi::onPhoneEventMissedCall(QString, QString, QString)";
inline constexpr char sigHold[] = "void PhoneApi::onPhoneEventHoldCall(QString, QString, QString)";
inline constexpr char sigUnhold[] = "void PhoneApi::onPhoneEventUnholdCall(QString, QString, QString)";
inline constexpr char sigLineFromCsta[] = "qint64 PhoneApi::getLineIdFromCstaId(QString)";
inline constexpr char sigCstaFromLine[] = "QString PhoneApi::getCstaIdFromLineId(qint64)";
inline constexpr char sigUpdateRemote[] = "bool PhoneApi::updateLineRemote(qint64, QString, QString)";
inline constexpr char sigFinished[] = "void PhoneApi::setFinishedCall(qint64)";
inline constexpr char sigDial[] = "void PhoneApi::dialNumber(QString, QString)";
inline constexpr char sigAnswer[] = "void PhoneApi::answerCall(qint64)";
inline constexpr char sigHangup[] = "void PhoneApi::hangupCall(qint64)";
inline constexpr char sigPutOnHold[] = "void PhoneApi::putCallOnHold(qint64)";
inline constexpr char sigRetrieve[] = "void PhoneApi::retrieveCall(qint64)";
inline constexpr char sigUnattended[] = "void PhoneApi::unattendedTransfer(QString, qint64)";
inline constexpr char sigRedirect[] = "bool PhoneApi::redirectCall(QString, qint64)";
inline constexpr char sigInitAttended[] = "bool PhoneApi::initAttendedTransfer(qint64)";
inline constexpr char sigSecondCall[] = "bool PhoneApi::startSecondCall(QString, qint64, QString)";
inline constexpr char sigComplete[] = "void PhoneApi::completeTransfer(qint64, qint64)";
inline constexpr char sigPark[] = "bool PhoneApi::parkCall(qint64)";
inline constexpr char sigFastTransfer[] = "bool PhoneApi::fastTransferCall(qint64)";
inline constexpr char sigRecord[] = "bool PhoneApi::recordCall(qint64)";
inline constexpr char sigPressKey[] = "void PhoneApi::pressKey(QString)";
inline constexpr char sigProcessDtmf[] = "void PhoneApi::processDtmfSequence(qint64, QStringList)";
inline constexpr char sigNextDtmf[] = "void PhoneApi::processNextDtmfSequence()";
inline constexpr char sigSendDtmf[] = "int PhoneApi::sendDtmfCode(QString, qint64)";

// The openings end in a colon with no blank after it; whatever joins the pieces has to put the
// space before the value.
inline constexpr char incomingCall[] = "Incoming call - cstaId:";
inline constexpr char outgoingCall[] = "Outgoing call - cstaId:";
inline constexpr char establishedCall[] = "Established call - cstaId:";
inline constexpr char finishedCall[] = "Finished call - cstaId:";
inline constexpr char missedCall[] = "Missed call - cstaId:";
inline constexpr char holdCall[] = "Hold call - cstaId:";
inline constexpr char unholdCall[] = "Unhold call - cstaId:";
inline constexpr char remoteNum[] = "remoteNum:";
// First half of one sentence: the id belongs between it and addingAnyway, as in "... for cstaId 17
// w/o a previous incoming/outgoing notification".
inline constexpr char establishedWithoutStart[] = "Got established notification for cstaId";
inline constexpr char addingAnyway[] = "w/o a previous incoming/outgoing notification. Adding it anyway...";
inline constexpr char noLineForCsta[] = "Failed to retrieve lineId for cstaId:";

// The labels and their "=>" counterparts pair up for a lookup in either direction: "cstaId: A7 =>
// lineId: 3" or "lineId: 3 => cstaId: A7".
inline constexpr char cstaIdLabel[] = "cstaId:";
inline constexpr char toLineId[] = "=> lineId:";
inline constexpr char lineIdLabel[] = "lineId:";
inline constexpr char toCstaId[] = "=> cstaId:";
inline constexpr char lineIdWord[] = "LineId";
inline constexpr char notFound[] = "not found";
inline constexpr char foundLineId[] = "Found lineId:";
inline constexpr char arrow[] = "=>";
inline constexpr char newRemoteNum[] = "new remoteNum:";
inline constexpr char removingCall[] = "*********Removing call: MISSED; line =";

inline constexpr char num[] = "num:";
inline constexpr char account[] = "account:";
inline constexpr char key[] = "key:";
inline constexpr char lineIdFrom[] = "lineIdFrom:";
inline constexpr char lineIdTo[] = "lineIdTo:";
// The word ERROR is part of the text itself, whatever priority the line is logged with.
inline constexpr char callIdNotFound[] = "ERROR: callId not found";
inline constexpr char parkCodeMissing[] = "Park service code not found...";
inline constexpr char fastTransferCodeMissing[] = "Fast transfer service code not found...";
inline constexpr char recordingCodeMissing[] = "Recording service code not found...";
inline constexpr char notAvailableForPhone[] = "Not available on this phone type:";
inline constexpr char numberNotKeyable[] = "Number cannot be keyed on the phone:";

// Opens a bracket that dtmfLine closes, so the two belong on either side of the list:
// "dtmfSeqList: [1,2] dtmfLine: 3".
inline constexpr char dtmfSeqList[] = "dtmfSeqList: [";
inline constexpr char dtmfLine[] = "] dtmfLine:";
inline constexpr char sendingDtmf[] = "sending DTMF:";
inline constexpr char sendingDtmfs[] = "sending DTMFs:";
inline constexpr char onLine[] = "on line:";
inline constexpr char dtmfFailed[] = "Failed to send DTMFs on line";
inline constexpr char removingSequence[] = ": removing the sequence";
inline constexpr char dtmfSeq[] = "dtmfSeq:";

// Digits and keys are logged by their count only.
inline constexpr char digitCount[] = "%1 digit(s)";
// %1 is a QString::arg() marker: a count of 3 gives "3 key(s)".
inline constexpr char keyCount[] = "%1 key(s)";
} // namespace PhoneApiTexts
