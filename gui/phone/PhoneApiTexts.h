#pragma once

// Exact texts of the desk-phone driver's log lines.
namespace PhoneApiTexts
{
constexpr char sigIncoming[] = "void PhoneApi::onPhoneEventIncomingCall(QString, QString, QString)";
constexpr char sigOutgoing[] = "void PhoneApi::onPhoneEventOutgoingCall(QString, QString, QString)";
constexpr char sigEstablished[] = "void PhoneApi::onPhoneEventEstablishedCall(QString, QString, QString)";
constexpr char sigEnded[] = "void PhoneApi::onPhoneEventEndedCall(QString, QString, QString)";
constexpr char sigMissed[] = "void PhoneApi::onPhoneEventMissedCall(QString, QString, QString)";
constexpr char sigHold[] = "void PhoneApi::onPhoneEventHoldCall(QString, QString, QString)";
constexpr char sigUnhold[] = "void PhoneApi::onPhoneEventUnholdCall(QString, QString, QString)";
constexpr char sigLineFromCsta[] = "qint64 PhoneApi::getLineIdFromCstaId(QString)";
constexpr char sigCstaFromLine[] = "QString PhoneApi::getCstaIdFromLineId(qint64)";
constexpr char sigUpdateRemote[] = "bool PhoneApi::updateLineRemote(qint64, QString, QString)";
constexpr char sigFinished[] = "void PhoneApi::setFinishedCall(qint64)";
constexpr char sigDial[] = "void PhoneApi::dialNumber(QString, QString)";
constexpr char sigAnswer[] = "void PhoneApi::answerCall(qint64)";
constexpr char sigHangup[] = "void PhoneApi::hangupCall(qint64)";
constexpr char sigPutOnHold[] = "void PhoneApi::putCallOnHold(qint64)";
constexpr char sigRetrieve[] = "void PhoneApi::retrieveCall(qint64)";
constexpr char sigUnattended[] = "void PhoneApi::unattendedTransfer(QString, qint64)";
constexpr char sigRedirect[] = "bool PhoneApi::redirectCall(QString, qint64)";
constexpr char sigInitAttended[] = "bool PhoneApi::initAttendedTransfer(qint64)";
constexpr char sigSecondCall[] = "bool PhoneApi::startSecondCall(QString, qint64, QString)";
constexpr char sigComplete[] = "void PhoneApi::completeTransfer(qint64, qint64)";
constexpr char sigPark[] = "bool PhoneApi::parkCall(qint64)";
constexpr char sigFastTransfer[] = "bool PhoneApi::fastTransferCall(qint64)";
constexpr char sigRecord[] = "bool PhoneApi::recordCall(qint64)";
constexpr char sigPressKey[] = "void PhoneApi::pressKey(QString)";
constexpr char sigProcessDtmf[] = "void PhoneApi::processDtmfSequence(qint64, QStringList)";
constexpr char sigNextDtmf[] = "void PhoneApi::processNextDtmfSequence()";
constexpr char sigSendDtmf[] = "int PhoneApi::sendDtmfCode(QString, qint64)";

constexpr char incomingCall[] = "Incoming call - cstaId:";
constexpr char outgoingCall[] = "Outgoing call - cstaId:";
constexpr char establishedCall[] = "Established call - cstaId:";
constexpr char finishedCall[] = "Finished call - cstaId:";
constexpr char missedCall[] = "Missed call - cstaId:";
constexpr char holdCall[] = "Hold call - cstaId:";
constexpr char unholdCall[] = "Unhold call - cstaId:";
constexpr char remoteNum[] = "remoteNum:";
constexpr char establishedWithoutStart[] = "Got established notification for cstaId";
constexpr char addingAnyway[] = "w/o a previous incoming/outgoing notification. Adding it anyway...";
constexpr char noLineForCsta[] = "Failed to retrieve lineId for cstaId:";

constexpr char cstaIdLabel[] = "cstaId:";
constexpr char toLineId[] = "=> lineId:";
constexpr char lineIdLabel[] = "lineId:";
constexpr char toCstaId[] = "=> cstaId:";
constexpr char lineIdWord[] = "LineId";
constexpr char notFound[] = "not found";
constexpr char foundLineId[] = "Found lineId:";
constexpr char arrow[] = "=>";
constexpr char newRemoteNum[] = "new remoteNum:";
constexpr char removingCall[] = "*********Removing call: MISSED; line =";

constexpr char num[] = "num:";
constexpr char account[] = "account:";
constexpr char key[] = "key:";
constexpr char lineIdFrom[] = "lineIdFrom:";
constexpr char lineIdTo[] = "lineIdTo:";
constexpr char callIdNotFound[] = "ERROR: callId not found";
constexpr char parkCodeMissing[] = "Park service code not found...";
constexpr char fastTransferCodeMissing[] = "Fast transfer service code not found...";
constexpr char recordingCodeMissing[] = "Recording service code not found...";
constexpr char notAvailableForPhone[] = "Not available on this phone type:";
constexpr char numberNotKeyable[] = "Number cannot be keyed on the phone:";

constexpr char dtmfSeqList[] = "dtmfSeqList: [";
constexpr char dtmfLine[] = "] dtmfLine:";
constexpr char sendingDtmf[] = "sending DTMF:";
constexpr char sendingDtmfs[] = "sending DTMFs:";
constexpr char onLine[] = "on line:";
constexpr char dtmfFailed[] = "Failed to send DTMFs on line";
constexpr char removingSequence[] = ": removing the sequence";
constexpr char dtmfSeq[] = "dtmfSeq:";

// Digits and keys are logged by their count only.
constexpr char digitCount[] = "%1 digit(s)";
constexpr char keyCount[] = "%1 key(s)";
} // namespace PhoneApiTexts
