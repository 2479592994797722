/*
 * Gives the call code one place for its fixed strings and the few numbers that go with them. The
 * constants are inline, so several source files can include the header and share one definition,
 * with no .cpp file behind it. Many English log texts are fragments cut where a value such as a
 * line id belongs: head, value and tail have to be written in that order to read as a sentence.
 * The Italian texts are plain literals here and still need a translation lookup at the point of
 * display. Nothing here can change at run time.
 */
#pragma once

#include <QtCore/QCoreApplication>

// Exact texts of the call lines and the call commands of the main window: log
// lines, and the user-visible strings marked for translation in the context "ZPGui".
namespace ZPGuiCallTexts
{
inline constexpr char logClosingIncoming[] = "Closing incoming line - lineId:";
inline constexpr char logLineToBeClosed[] = "Line to be closed:";
inline constexpr char logOpenLine[] = "Opening line - lineId:";
inline constexpr char logCallId[] = "callId:";
inline constexpr char logLocalChannel[] = "localChannel:";
inline constexpr char logRemoteChannel[] = "remoteChannel:";
inline constexpr char logRemoteUser[] = "Remote user:";
inline constexpr char pauseOnQueueCallReason[] = "PauseOnQueueCall";
// The trailing blank is part of the value: text appended directly gives "c2c: 123", with no
// separator to add.
inline constexpr char clickToCallPrefix[] = "c2c: ";
// Kept as text, so an ordering test has to compare the parts as numbers: character by character,
// "4.10" would sort before "4.6".
inline constexpr char recordingMarkMaxApi[] = "4.6";
// Numbers, not texts: each kept beside the texts of the same step.
inline constexpr int recordingFeatureBit = 0x20;

// Dialling.
inline constexpr char logStartingCall[] = "Starting call to";
// Reads on after the number that follows logStartingCall, hence the leading dash: "Starting call
// to 123 - call type: ...".
inline constexpr char logCallType[] = "- call type:";
inline constexpr char logStartingCallOrTransfer[] = "Starting call/transfer to";
inline constexpr char logStartingAudioCall[] = "Starting audio call to";
inline constexpr char logUtransferSet[] = "Failed to start new call: utransfer flag is unexpectly set!";
inline constexpr char logStartAudioCallFailed[] = "StartAudioCall failed";
inline constexpr char logClickToCall[] = "click2call: ";
inline constexpr char logActiveLinesSize[] = "Size for ActiveLinesMap: ";
// Head of a sentence in three parts: this text, then logConfirmed or logCanceled for the user's
// answer, then logTheNewCall. A refusal reads "There's another call starting/in progress... the
// user canceled the new call".
inline constexpr char logAnotherCall[] = "There's another call starting/in progress... the user";
inline constexpr char logConfirmed[] = "confirmed to start";
inline constexpr char logCanceled[] = "canceled";
inline constexpr char logTheNewCall[] = "the new call";
inline constexpr char logHangupInAlert[] = "Hangup Call in Call Alert";
inline constexpr char logCancelTransferInAlert[] = "Cancel Transfer in Call Alert";
inline constexpr char logWrongDigit[] = "Got wrong digit:";
// QT_TRANSLATE_NOOP marks the literal for lupdate and yields it unchanged, so the text stays
// Italian until it goes through tr(). The lookup has to use the context "ZPGui": another class's
// tr() searches its own context and falls back to the source text.
inline constexpr char newCallTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Nuova chiamata");
// For a call already in conversation: a yes puts it on hold and starts the new one. The adjacent
// literals are joined before translation, so the whole text is one key, and changing a single
// character in it detaches the existing translations.
inline constexpr char anotherCallInProgress[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Attualmente si è impegnati in un'altra conversazione.\nSi desidera mettere in "
                      "attesa la chiamata in corso e avviarne una nuova?");
// For a call still being set up: here a yes closes it instead of putting it on hold, so the two
// questions can't be swapped.
inline constexpr char anotherCallStarting[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Attualmente si sta avviando un'altra conversazione.\nSi desidera chiudere la "
                      "chiamata in corso e avviarne una nuova?");
// A number: how many numbers the list of recent ones keeps.
inline constexpr int recentNumbersMax = 10;

// Ringing calls.
inline constexpr char logAnswer[] = "Answer incoming call on line:";
inline constexpr char logRefuse[] = "Refuse incoming call on line";
inline constexpr char logIgnore[] = "Ignore incoming call on line";
inline constexpr char logForward[] = "Transfering incoming call from line";
// Answering, refusing and forwarding have failure texts of their own in this group; ignoring has
// none.
inline constexpr char logAnswerFailed[] = "AnswerAudioCall failed!";
inline constexpr char logRefuseFailed[] = "Refuse call failed";
inline constexpr char logForwardFailed[] = "TransferIncomingCall failed!";
inline constexpr char forwardTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro di chiamata");
inline constexpr char forwardLabel[] = QT_TRANSLATE_NOOP("ZPGui", "Numero a cui vuoi trasferire la chiamata:");

// Hang-up, hold, park and record.
inline constexpr char logHangup[] = "Hangup call on line";
inline constexpr char logHangupRefused[] = "Hangup refused by the phone driver, line kept:";
inline constexpr char logLine[] = "Line";
inline constexpr char logStatusIs[] = "status is";
inline constexpr char logIdle[] = "idle";
inline constexpr char logOnHold[] = "onhold";
inline constexpr char logNoActiveLine[] = "No ActiveLine widget w/ lineId";
inline constexpr char logNoActiveLineTail[] = "found in activeLinesMap!";
inline constexpr char logSetOnHold[] = "Set line on hold - line:";
inline constexpr char logHoldLineAlready[] = "HoldLine widget w/ lineId";
inline constexpr char logHoldLineAlreadyTail[] = "is already in onHoldLinesMap! Removing it...";
inline constexpr char logReactivating[] = "Reactivating line from hold - line:";
inline constexpr char logNoHoldLine[] = "No HoldLine widget w/ lineId";
inline constexpr char logNoHoldLineTail[] = "found in onHoldLinesMap! Nothing to remove...";
inline constexpr char logSetSipLine[] = "Set SIP line";
inline constexpr char logOnHoldFailed[] = "on hold failed";
inline constexpr char logUnableHold[] = "Unable to change onhold status on line";
inline constexpr char logUnableHoldTail[] = ", line not found!";
inline constexpr char logHoldFailedOutsideSip[] = "On-hold failure notice received outside softphone mode";
inline constexpr char logNoActiveLineFor[] = "Unable to find Active line for lineId";
inline constexpr char logExclamation[] = "!";
inline constexpr char logParkThroughAmi[] = "Asking for parking call through AMI";
inline constexpr char logRecording[] = "Asking for recording call on line";
inline constexpr char logDriverRefused[] = "Desk phone refused the request:";
// %1 is the other party, %2 the parking room and %3 the timeout in seconds; a translation may
// reorder them but has to keep all three. With chained arg() calls, a party name containing "%2"
// would be filled in by the next call; the overload taking several strings replaces them in one
// pass. The accented letter is two bytes in UTF-8, so reading the literal as Latin-1 would garble
// it.
inline constexpr char parkNotice[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "La chiamata in corso con %1 è stata parcheggiata sulla stanza di parcheggio %2 con un timeout di %3 secondi.");
// A number: how long the notice above stays.
inline constexpr int parkNoticeMs = 8000;
inline constexpr char deskPhoneUnavailable[] =
    QT_TRANSLATE_NOOP("ZPGui", "Funzione non disponibile su questo telefono");

// Transfers.
inline constexpr char logUShortcut[] = "Unattended transfer shortcut pressed... currentLine:";
inline constexpr char logUDlgShortcut[] = "Unattended transfer dialog shortcut pressed... currentLine:";
inline constexpr char logAShortcut[] = "Attended transfer shortcut pressed... currentLine:";
inline constexpr char logADlgShortcut[] = "Attended transfer dialog shortcut pressed... currentLine:";
inline constexpr char logRequestUTransfer[] = "Request utransfer call on line";
inline constexpr char logRequestATransfer[] = "Request atransfer call on line";
inline constexpr char logUnexpectedFlags[] = "Unexpected transfer flags set!";
inline constexpr char logNotInProgressU[] = "Cannot perform unattended transfer on lineId";
inline constexpr char logNotInProgressA[] = "Cannot perform attended transfer on lineId";
inline constexpr char logNotInProgressTail[] = "since the call is not in progress call!";
inline constexpr char logUTransferTo[] = "Unattended Transfer the active call to";
inline constexpr char logATransferTo[] = "Attended Transfer the active call to";
inline constexpr char logTransferFailed[] = "TransferEstablishedCall failed!";
inline constexpr char logCompleting[] = "Completing attended transfer...";
inline constexpr char logCurrentLine[] = "m_currentCallLine:";
// The member names in these labels are plain text: renaming a member in the code leaves the log
// wording as it is.
inline constexpr char logATransferLine[] = "m_atransferline:";
inline constexpr char logLineToTransferTo[] = "m_lineToTransferTo:";
inline constexpr char logJoin[] = "Phone atxfer via join lines:";
inline constexpr char logPhoneDialogAtxfer[] = "PhoneAPI dialog atxfer:";
inline constexpr char logPhoneAtxfer[] = "PhoneAPI atxfer:";
inline constexpr char logConvertToBlind[] = "Convert atxfer to blindxfer:";
// The plural asks for two line ids; logDash can stand between them, as in "1 - 2".
inline constexpr char logBridging[] = "Bridging remote legs of calls on lines:";
inline constexpr char logDash[] = "-";
inline constexpr char logTransferCanceled[] = "Attended Transfer canceled on line";
// Differs from transferPlaceholder by the line break, and the blank before it counts too. The
// lookup matches the exact source text, so the two need separate translations.
inline constexpr char transferTip[] = QT_TRANSLATE_NOOP("ZPGui", "Digita il numero \na cui trasferire");
inline constexpr char transferPlaceholder[] = QT_TRANSLATE_NOOP("ZPGui", "Digita il numero a cui trasferire");
inline constexpr char blindTransferTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Trasferimento cieco di chiamata");
inline constexpr char attendedTransferTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Trasferimento chiamata con offerta");
inline constexpr char transferLabel[] = QT_TRANSLATE_NOOP("ZPGui", "Inserire il numero a cui trasferire la chiamata:");
inline constexpr char busyTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Interno occupato");
// %1 is the busy extension. The question offers to go on regardless, so a busy state is a warning
// here and not a refusal.
inline constexpr char busyText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "L'interno %1 a cui si vuole inoltrare la chiamata è occupato.\nSi desidera comunque procedere all'inoltro?");
inline constexpr char yesText[] = QT_TRANSLATE_NOOP("ZPGui", "Si");
// Phone states as the extension list reports them.
inline constexpr int blfBusy = 2;
inline constexpr int blfIdle = 0;

// Booking.
inline constexpr char logCallTo[] = "Call to";
inline constexpr char logBooked[] = "booked";
inline constexpr char logCallBookingTo[] = "Call booking to";
// Same wording as logCanceled but a constant of its own, so either log line can be reworded
// without touching the other.
inline constexpr char logBookingCanceled[] = "canceled";
inline constexpr char extensionFreed[] =
    QT_TRANSLATE_NOOP("ZPGui", "L'utente %1 si è liberato.\nClicca sul pulsante per chiamarlo.");

// Copy-to-call, rapid call and drops.
inline constexpr char logClipboardEmpty[] = "Clipboard changed, but is empty!";
inline constexpr char logClipboardUnhandled[] = "Clipboard changed, unhandled command... text is: ";
// Needs a count before it, as in "12 characters, not a number": the entry can then give the length
// of the copied text without the text itself.
inline constexpr char logClipboardUnhandledLength[] = "characters, not a number";
inline constexpr char logClipboardExten[] = "Clipboard changed, but number";
inline constexpr char logClipboardExtenTail[] = "is an exten, skipping...";
// For an external number the log tells two outcomes apart: this one when the call starts at once,
// logClipboardBalloon when a balloon is shown first.
inline constexpr char logClipboardCall[] = "Clipboard changed, starting call (external) to";
inline constexpr char logClipboardBalloon[] = "Clipboard changed, displaying copy2call balook to call (external) to";
inline constexpr char logRapidCall[] = "RapidCall requested";
inline constexpr char logRapidCallFailed[] = "RapidCall request failed";
inline constexpr char logDropCall[] = "Dropped number, starting call to";
// %1 is the number, set on its own line by the break before it; the words after it tell the user
// that the call goes outside.
inline constexpr char copyToCallText[] =
    QT_TRANSLATE_NOOP("ZPGui", "Clicca sul pulsante per chiamare\n%1 (chiamata esterna)");
// A number: how long the clipboard is left to settle before it is read.
inline constexpr int clipboardSettleMs = 500;
} // namespace ZPGuiCallTexts
