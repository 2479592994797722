#pragma once

#include <QtCore/QCoreApplication>

// Exact texts of the call lines and the call commands of the main window: log
// lines, and the user-visible strings marked for translation in the context "ZPGui".
namespace ZPGuiCallTexts
{
constexpr char logClosingIncoming[] = "Closing incoming line - lineId:";
constexpr char logLineToBeClosed[] = "Line to be closed:";
constexpr char logOpenLine[] = "Opening line - lineId:";
constexpr char logCallId[] = "callId:";
constexpr char logLocalChannel[] = "localChannel:";
constexpr char logRemoteChannel[] = "remoteChannel:";
constexpr char logRemoteUser[] = "Remote user:";
constexpr char pauseOnQueueCallReason[] = "PauseOnQueueCall";
constexpr char clickToCallPrefix[] = "c2c: ";
constexpr char xferReturnName[] = "^R:(?:[^:]+):";
constexpr char recordingMarkMaxApi[] = "4.6";
constexpr int recordingFeatureBit = 0x20;

// Dialling.
constexpr char logStartingCall[] = "Starting call to";
constexpr char logCallType[] = "- call type:";
constexpr char logStartingCallOrTransfer[] = "Starting call/transfer to";
constexpr char logStartingAudioCall[] = "Starting audio call to";
constexpr char logUtransferSet[] = "Failed to start new call: utransfer flag is unexpectly set!";
constexpr char logStartAudioCallFailed[] = "StartAudioCall failed";
constexpr char logClickToCall[] = "click2call: ";
constexpr char logActiveLinesSize[] = "Size for ActiveLinesMap: ";
constexpr char logAnotherCall[] = "There's another call starting/in progress... the user";
constexpr char logConfirmed[] = "confirmed to start";
constexpr char logCanceled[] = "canceled";
constexpr char logTheNewCall[] = "the new call";
constexpr char logHangupInAlert[] = "Hangup Call in Call Alert";
constexpr char logCancelTransferInAlert[] = "Cancel Transfer in Call Alert";
constexpr char logWrongDigit[] = "Got wrong digit:";
constexpr char newCallTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Nuova chiamata");
constexpr char anotherCallInProgress[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Attualmente si è impegnati in un'altra conversazione.\nSi desidera mettere in "
                      "attesa la chiamata in corso e avviarne una nuova?");
constexpr char anotherCallStarting[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Attualmente si sta avviando un'altra conversazione.\nSi desidera chiudere la "
                      "chiamata in corso e avviarne una nuova?");
constexpr int recentNumbersMax = 10;

// Ringing calls.
constexpr char logAnswer[] = "Answer incoming call on line:";
constexpr char logRefuse[] = "Refuse incoming call on line";
constexpr char logIgnore[] = "Ignore incoming call on line";
constexpr char logForward[] = "Transfering incoming call from line";
constexpr char logAnswerFailed[] = "AnswerAudioCall failed!";
constexpr char logRefuseFailed[] = "Refuse call failed";
constexpr char logForwardFailed[] = "TransferIncomingCall failed!";
constexpr char forwardTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro di chiamata");
constexpr char forwardLabel[] = QT_TRANSLATE_NOOP("ZPGui", "Numero a cui vuoi trasferire la chiamata:");

// Hang-up, hold, park and record.
constexpr char logHangup[] = "Hangup call on line";
constexpr char logHangupRefused[] = "Hangup refused by the phone driver, line kept:";
constexpr char logLine[] = "Line";
constexpr char logStatusIs[] = "status is";
constexpr char logIdle[] = "idle";
constexpr char logOnHold[] = "onhold";
constexpr char logNoActiveLine[] = "No ActiveLine widget w/ lineId";
constexpr char logNoActiveLineTail[] = "found in activeLinesMap!";
constexpr char logSetOnHold[] = "Set line on hold - line:";
constexpr char logHoldLineAlready[] = "HoldLine widget w/ lineId";
constexpr char logHoldLineAlreadyTail[] = "is already in onHoldLinesMap! Removing it...";
constexpr char logReactivating[] = "Reactivating line from hold - line:";
constexpr char logNoHoldLine[] = "No HoldLine widget w/ lineId";
constexpr char logNoHoldLineTail[] = "found in onHoldLinesMap! Nothing to remove...";
constexpr char logSetSipLine[] = "Set SIP line";
constexpr char logOnHoldFailed[] = "on hold failed";
constexpr char logUnableHold[] = "Unable to change onhold status on line";
constexpr char logUnableHoldTail[] = ", line not found!";
constexpr char logHoldFailedOutsideSip[] = "On-hold failure notice received outside softphone mode";
constexpr char logNoActiveLineFor[] = "Unable to find Active line for lineId";
constexpr char logExclamation[] = "!";
constexpr char logParkThroughAmi[] = "Asking for parking call through AMI";
constexpr char logRecording[] = "Asking for recording call on line";
constexpr char logDriverRefused[] = "Desk phone refused the request:";
constexpr char parkNotice[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "La chiamata in corso con %1 è stata parcheggiata sulla stanza di parcheggio %2 con un timeout di %3 secondi.");
constexpr int parkNoticeMs = 8000;
constexpr char deskPhoneUnavailable[] = QT_TRANSLATE_NOOP("ZPGui", "Funzione non disponibile su questo telefono");

// Transfers.
constexpr char logUShortcut[] = "Unattended transfer shortcut pressed... currentLine:";
constexpr char logUDlgShortcut[] = "Unattended transfer dialog shortcut pressed... currentLine:";
constexpr char logAShortcut[] = "Attended transfer shortcut pressed... currentLine:";
constexpr char logADlgShortcut[] = "Attended transfer dialog shortcut pressed... currentLine:";
constexpr char logRequestUTransfer[] = "Request utransfer call on line";
constexpr char logRequestATransfer[] = "Request atransfer call on line";
constexpr char logUnexpectedFlags[] = "Unexpected transfer flags set!";
constexpr char logNotInProgressU[] = "Cannot perform unattended transfer on lineId";
constexpr char logNotInProgressA[] = "Cannot perform attended transfer on lineId";
constexpr char logNotInProgressTail[] = "since the call is not in progress call!";
constexpr char logUTransferTo[] = "Unattended Transfer the active call to";
constexpr char logATransferTo[] = "Attended Transfer the active call to";
constexpr char logTransferFailed[] = "TransferEstablishedCall failed!";
constexpr char logCompleting[] = "Completing attended transfer...";
constexpr char logCurrentLine[] = "m_currentCallLine:";
constexpr char logATransferLine[] = "m_atransferline:";
constexpr char logLineToTransferTo[] = "m_lineToTransferTo:";
constexpr char logJoin[] = "Phone atxfer via join lines:";
constexpr char logPhoneDialogAtxfer[] = "PhoneAPI dialog atxfer:";
constexpr char logPhoneAtxfer[] = "PhoneAPI atxfer:";
constexpr char logConvertToBlind[] = "Convert atxfer to blindxfer:";
constexpr char logBridging[] = "Bridging remote legs of calls on lines:";
constexpr char logDash[] = "-";
constexpr char logTransferCanceled[] = "Attended Transfer canceled on line";
constexpr char transferTip[] = QT_TRANSLATE_NOOP("ZPGui", "Digita il numero \na cui trasferire");
constexpr char transferPlaceholder[] = QT_TRANSLATE_NOOP("ZPGui", "Digita il numero a cui trasferire");
constexpr char blindTransferTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Trasferimento cieco di chiamata");
constexpr char attendedTransferTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Trasferimento chiamata con offerta");
constexpr char transferLabel[] = QT_TRANSLATE_NOOP("ZPGui", "Inserire il numero a cui trasferire la chiamata:");
constexpr char busyTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Interno occupato");
constexpr char busyText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "L'interno %1 a cui si vuole inoltrare la chiamata è occupato.\nSi desidera comunque procedere all'inoltro?");
constexpr char yesText[] = QT_TRANSLATE_NOOP("ZPGui", "Si");
constexpr int blfBusy = 2;
constexpr int blfIdle = 0;

// Booking.
constexpr char logCallTo[] = "Call to";
constexpr char logBooked[] = "booked";
constexpr char logCallBookingTo[] = "Call booking to";
constexpr char logBookingCanceled[] = "canceled";
constexpr char extensionFreed[] =
    QT_TRANSLATE_NOOP("ZPGui", "L'utente %1 si è liberato.\nClicca sul pulsante per chiamarlo.");

// Copy-to-call, rapid call and drops.
constexpr char logClipboardEmpty[] = "Clipboard changed, but is empty!";
constexpr char logClipboardUnhandled[] = "Clipboard changed, unhandled command... text is: ";
constexpr char logClipboardUnhandledLength[] = "characters, not a number";
constexpr char logClipboardExten[] = "Clipboard changed, but number";
constexpr char logClipboardExtenTail[] = "is an exten, skipping...";
constexpr char logClipboardCall[] = "Clipboard changed, starting call (external) to";
constexpr char logClipboardBalloon[] = "Clipboard changed, displaying copy2call balook to call (external) to";
constexpr char logRapidCall[] = "RapidCall requested";
constexpr char logRapidCallFailed[] = "RapidCall request failed";
constexpr char logDropCall[] = "Dropped number, starting call to";
constexpr char copyToCallText[] = QT_TRANSLATE_NOOP("ZPGui", "Clicca sul pulsante per chiamare\n%1 (chiamata esterna)");
constexpr int clipboardSettleMs = 500;
} // namespace ZPGuiCallTexts
