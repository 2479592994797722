#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the window's queue, service and report handling.
namespace ZPGuiQueueTexts
{
// Global pause state.
constexpr char statusActive[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: ATTIVE");
constexpr char statusPaused[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: IN PAUSA");
constexpr char statusPartly[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: PARZ.IN PAUSA");
constexpr char tipPauseAll[] = QT_TRANSLATE_NOOP("ZPGui", "Metti in pausa su tutte le code");
constexpr char tipResumeAll[] = QT_TRANSLATE_NOOP("ZPGui", "Annulla pausa su tutte le code");
constexpr char logPauseOff[] = "Pause on queues disabled";
constexpr char logPauseOn[] = "Pause on queues enabled";
constexpr char logPausePartly[] = "Pause on queues partially enabled";
constexpr char reasonOperator[] = "OperatorRequest";
constexpr char iconPause[] = ":/images/pausa_icon.png";
constexpr char iconResume[] = ":/images/play_icon.png";

// Supervisor panel.
constexpr char svpLogo[] = ":/images/zeltrona-pbx-CCenter.png";
constexpr char svpIcon[] = ":/images/queues.png";
constexpr char svpTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Supervisor Panel");

// Service buttons.
constexpr char tipDnd[] = QT_TRANSLATE_NOOP("ZPGui", "Do Not Disturb");
constexpr char tipDndOn[] = QT_TRANSLATE_NOOP("ZPGui", "Do Not Disturb attivo");
constexpr char tipUfwd[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato");
constexpr char tipUfwdOnTo[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato attivo su %1");
constexpr char tipUfwdOn[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato attivo");
constexpr char tipUfwdOff[] = QT_TRANSLATE_NOOP("ZPGui", "Inoltro incondizionato non attivo");
constexpr char tipFork[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Fork To Mobile");
constexpr char tipForkUnavailable[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Fork To Mobile non disponibile");
constexpr char tipForkOn[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile attivo: %1");
constexpr char descForkOn[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile attivo - numero associato %1");
constexpr char tipForkOff[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile non attivo: %1");
constexpr char descForkOff[] = QT_TRANSLATE_NOOP("ZPGui", "Fork To Mobile non attivo - numero associato %1");
constexpr char tipMail[] = QT_TRANSLATE_NOOP("ZPGui", "Casella vocale");
constexpr char tipConference[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Audioconferenza");
constexpr char tipSms[] = QT_TRANSLATE_NOOP("ZPGui", "Invia SMS");
constexpr char ufwdErrorTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore");
constexpr char ufwdEmpty[] =
    QT_TRANSLATE_NOOP("ZPGui", "Il campo contenente il numero verso cui redirigere la chiamata non può essere vuoto.");
constexpr char keyDndOn[] = "DNDOn";
constexpr char keyDndOff[] = "DNDOff";
constexpr char logDndOn[] = "DND enabled";
constexpr char logDndOff[] = "DND disabled";
constexpr char logUfwdTo[] = "Ufwd to";
constexpr char logRequested[] = "requested";
constexpr char logUfwdOn[] = "Ufwd enabled";
constexpr char logUfwdOff[] = "Ufwd disabled";
constexpr char logFork[] = "Fork to mobile";
constexpr char logForkEnable[] = "enable";
constexpr char logForkDisable[] = "disable";
constexpr char logMobileNum[] = "onExtenMobileNumRcvd ";
constexpr char logNoVoicemail[] = "Voicemail service code not found!";
constexpr char logNoConference[] = "Conference service code not found!";
constexpr char logServiceStatus[] = "Service status changed. serviceName:";
constexpr char logType[] = "- type:";
constexpr char logState[] = "- state:";
constexpr char logValue[] = "- value:";
constexpr char logForkMismatch[] = "ForkToMobile value is different from exten mobile number!";
constexpr char logForkValue[] = "Fork2Mobile value:";
constexpr char logForkExten[] = "- exten mobileNum:";
constexpr char logInCall[] = "In call service status changed. uid:";
constexpr char logChannel[] = "- channel:";
constexpr char logAccount[] = "- account:";
constexpr char logChannelLine[] = "channel:";
constexpr char logLineId[] = "=> lineId:";
constexpr char logNoCallEntry[] = "Unable to find a call entry into internal map for uid";
constexpr char logAndChannel[] = "and channel";
constexpr char logNoActiveLine[] = "No active line found for lineId";
constexpr char typeFork[] = "forktomobile";
constexpr char typeUfwd[] = "ufwd";
constexpr char typeRecording[] = "ondemandCallRecording";

// Contact-centre report.
constexpr char logReportDialog[] = "Opening dialog to request CallCenter report";
constexpr char logReportRequested[] = "CallCenter report requested";
constexpr char logReportWaiting[] = "Waiting for CallCenter report...";
constexpr char logReportStore[] = "CallCenter report succeded, store it at";
constexpr char logReportFailed[] = "CallCenter report creation failed:";
constexpr char reportTitle[] = QT_TRANSLATE_NOOP("ZPGui", "CallCenter report");
constexpr char reportDone[] = QT_TRANSLATE_NOOP("ZPGui", "Il report CallCenter richiesto è stato creato in\n%1");
constexpr char reportError[] =
    QT_TRANSLATE_NOOP("ZPGui", "Si è verificato un errore durante la creazione del report CallCenter.\nErrore: %1");
constexpr char reportShortWrite[] = QT_TRANSLATE_NOOP("ZPGui", "Scrittura incompleta del file");
} // namespace ZPGuiQueueTexts
