/*
 * Supplies the wording and fixed identifiers used by the window's queue, service and report code,
 * so that no method spells them out itself. Texts shown to the user are wrapped in
 * QT_TRANSLATE_NOOP under the context "ZPGui": the macro leaves the string unchanged but lets the
 * translation tools collect it, and the ZPGui methods translate it later with tr(). Log fragments,
 * resource paths and protocol words are plain and must stay untranslated. Being inline constexpr,
 * each array is one object shared by the source files that include it.
 */
#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the window's queue, service and report handling.
namespace ZPGuiQueueTexts
{
// Global pause state.
inline constexpr char statusActive[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: ATTIVE");
// setPaused appends the count to these status texts, as in " (2/3)", so they carry no placeholder
// of their own.
inline constexpr char statusPaused[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: IN PAUSA");
inline constexpr char statusPartly[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: PARZ.IN PAUSA");
// The two tips name what the next click does, not the present state: the pause tip shows while
// nothing is paused, the resume tip as soon as one membership is.
inline constexpr char tipPauseAll[] = QT_TRANSLATE_NOOP("ZPGui", "Metti in pausa su tutte le code");
inline constexpr char tipResumeAll[] = QT_TRANSLATE_NOOP("ZPGui", "Annulla pausa su tutte le code");
inline constexpr char logPauseOff[] = "Pause on queues disabled";
inline constexpr char logPauseOn[] = "Pause on queues enabled";
inline constexpr char logPausePartly[] = "Pause on queues partially enabled";
// Sent to the PBX as the pause reason, so it is data and not a label to translate.
inline constexpr char reasonOperator[] = "OperatorRequest";
// As with the tips, the icon shows the coming action: pause while all are active, play once any is
// paused.
inline constexpr char iconPause[] = ":/images/pausa_icon.png";
inline constexpr char iconResume[] = ":/images/play_icon.png";

// Supervisor panel.
inline constexpr char svpLogo[] = ":/images/zeltrona-pbx-CCenter.png";
inline constexpr char svpIcon[] = ":/images/queues.png";
inline constexpr char svpTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Supervisor Panel");

// Service buttons.
inline constexpr char tipDnd[] = QT_TRANSLATE_NOOP("ZPGui", "Do Not Disturb");
inline constexpr char tipDndOn[] = QT_TRANSLATE_NOOP("ZPGui", "Do Not Disturb attivo");
inline constexpr char tipUfwd[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato");
// The %1 takes the target number; a translation has to keep it or arg() has nowhere to put the
// number. The text without a placeholder serves when no number is known.
inline constexpr char tipUfwdOnTo[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato attivo su %1");
inline constexpr char tipUfwdOn[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato attivo");
inline constexpr char tipUfwdOff[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato non attivo");
inline constexpr char tipFork[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Fork To Mobile");
inline constexpr char tipForkUnavailable[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Fork To Mobile non disponibile");
inline constexpr char tipForkOn[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile attivo: %1");
// The tip texts go to the tooltip, the longer desc texts to the accessible description; both take
// the mobile number.
inline constexpr char descForkOn[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile attivo - numero associato %1");
inline constexpr char tipForkOff[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile non attivo: %1");
inline constexpr char descForkOff[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile non attivo - numero associato %1");
inline constexpr char tipMail[] = QT_TRANSLATE_NOOP("ZPGui", "Casella vocale");
inline constexpr char tipConference[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Audioconferenza");
inline constexpr char tipSms[] = QT_TRANSLATE_NOOP("ZPGui", "Invia SMS");
inline constexpr char ufwdErrorTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore");
// The accented letter needs this file to be saved as UTF-8, which is how tr() reads its source
// text.
inline constexpr char ufwdEmpty[] =
    QT_TRANSLATE_NOOP("ZPGui", "Il campo contenente il numero verso cui redirigere la chiamata non può essere vuoto.");
// Names of desk phone keys handed to pressKey, not texts for the user.
inline constexpr char keyDndOn[] = "DNDOn";
inline constexpr char keyDndOff[] = "DNDOff";
inline constexpr char logDndOn[] = "DND enabled";
inline constexpr char logDndOff[] = "DND disabled";
// Log fragments are streamed around values, here as text, number, then "requested".
inline constexpr char logUfwdTo[] = "Ufwd to";
inline constexpr char logRequested[] = "requested";
inline constexpr char logUfwdOn[] = "Ufwd enabled";
inline constexpr char logUfwdOff[] = "Ufwd disabled";
inline constexpr char logFork[] = "Fork to mobile";
inline constexpr char logForkEnable[] = "enable";
inline constexpr char logForkDisable[] = "disable";
inline constexpr char logMobileNum[] = "onExtenMobileNumRcvd ";
inline constexpr char logNoVoicemail[] = "Voicemail service code not found!";
inline constexpr char logNoConference[] = "Conference service code not found!";
inline constexpr char logServiceStatus[] = "Service status changed. serviceName:";
inline constexpr char logType[] = "- type:";
inline constexpr char logState[] = "- state:";
inline constexpr char logValue[] = "- value:";
inline constexpr char logForkMismatch[] = "ForkToMobile value is different from exten mobile number!";
inline constexpr char logForkValue[] = "Fork2Mobile value:";
inline constexpr char logForkExten[] = "- exten mobileNum:";
inline constexpr char logInCall[] = "In call service status changed. uid:";
inline constexpr char logChannel[] = "- channel:";
inline constexpr char logAccount[] = "- account:";
inline constexpr char logChannelLine[] = "channel:";
inline constexpr char logLineId[] = "=> lineId:";
inline constexpr char logNoCallEntry[] = "Unable to find a call entry into internal map for uid";
inline constexpr char logAndChannel[] = "and channel";
inline constexpr char logNoActiveLine[] = "No active line found for lineId";
// Compared exactly, case included, with the type field of incoming status reports. Changing a
// letter would make those reports go unhandled.
inline constexpr char typeFork[] = "forktomobile";
inline constexpr char typeUfwd[] = "ufwd";
inline constexpr char typeRecording[] = "ondemandCallRecording";

// Contact-centre report.
inline constexpr char logReportDialog[] = "Opening dialog to request CallCenter report";
inline constexpr char logReportRequested[] = "CallCenter report requested";
inline constexpr char logReportWaiting[] = "Waiting for CallCenter report...";
inline constexpr char logReportStore[] = "CallCenter report succeded, store it at";
inline constexpr char logReportFailed[] = "CallCenter report creation failed:";
inline constexpr char reportTitle[] = QT_TRANSLATE_NOOP("ZPGui", "CallCenter report");
inline constexpr char reportDone[] = QT_TRANSLATE_NOOP("ZPGui", "Il report CallCenter richiesto è stato creato in\n%1");
inline constexpr char reportError[] =
    QT_TRANSLATE_NOOP("ZPGui", "Si è verificato un errore durante la creazione del report CallCenter.\nErrore: %1");
// Stands in as the reason when the file object gives no error text of its own.
inline constexpr char reportShortWrite[] = QT_TRANSLATE_NOOP("ZPGui", "Scrittura incompleta del file");
} // namespace ZPGuiQueueTexts
