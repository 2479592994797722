#pragma once

#include <QtGlobal>

// Exact texts of the main window: log lines, and the user-visible strings
// marked for translation in the context "ZPGui".
namespace ZPGuiTexts
{
constexpr char sigInitLogger[] = "void ZPGui::initLogger(const QString &, const QString &, const WriterConfig *)";
constexpr char sigQuit[] = "bool ZPGui::quitApplication(bool, bool)";
constexpr char sigDestructor[] = "ZPGui::~ZPGui()";
constexpr char sigStart[] = "void ZPGui::start()";
constexpr char sigConnect[] = "void ZPGui::connectToZ()";
constexpr char sigSaveTables[] = "void ZPGui::saveTablesState()";

constexpr char logStarting[] = "Starting";
constexpr char logVersion[] = "v.";
constexpr char logLoggerInit[] = " - Logger initialization.";
constexpr char logLoggerFailed[] = "Failed to create ZPGui logger!!!";
constexpr char logMicGranted[] = "On mac the mic access is granted: ";
constexpr char logQuitAction[] = "Quit action triggered";
constexpr char logRestartAction[] = "sigRestarted action triggered";
constexpr char logQuitCanceled[] = "Zeltrona CTI closing canceled.";
constexpr char logDeleteChatDb[] = "Delete ChatDB manager";
constexpr char logRestarting[] = "Restarting Application required";
constexpr char logClosing[] = "Closing Application ...";
constexpr char logDestroying[] = "About to destroy ZPGUI object...";
constexpr char logDestroyingLogger[] = "Now destroying logger and exiting.";
constexpr char logOpenChatDb[] = "Open zphone db connection for username %1 and pbx address %2";
constexpr char logPauseQueues[] = "Pause/unpause on queues requested due to";
constexpr char logQueueInfoNoPanel[] = "Requested q info for q ";
constexpr char logQueueInfoNoPanelEnd[] = " but ZSP is not ready yet!";
constexpr char logEngineShuttingDown[] =
    "ZPEngine shutdown is in progress, skipping double ZPEngine deinitialization to avoid crash...";
constexpr char reasonByeBye[] = "Bye bye";

constexpr char rootCaResource[] = ":/cert/Moravel s.r.l. Root CA.crt.pem";
constexpr char intermediateCaResource[] = ":/cert/ZedaraziZID Intermediate CA.crt.pem";
constexpr char loaderMovie[] = ":/images/loader.gif";
constexpr char logFileName[] = "zphone.log";
constexpr char loggerModule[] = "ZPHONE";
constexpr char chatDbFile[] = "/chat.db";

constexpr char mailSubject[] = "Invio log %1";
constexpr char mailBody[] = "Log in allegato";
constexpr char mailLogPath[] = "%1/zphone.log";

constexpr char quitTitle[] = QT_TRANSLATE_NOOP("ZPGui", " - Chiusura applicazione");
constexpr char quitQuestion[] = QT_TRANSLATE_NOOP("ZPGui", "Sei sicuro di voler chiudere l'applicazione<br>");
constexpr char quitCallsWarning[] = QT_TRANSLATE_NOOP("ZPGui", "?<br>Tutte chiamate in corso verranno interrotte.");
constexpr char quitYes[] = QT_TRANSLATE_NOOP("ZPGui", "Si");
} // namespace ZPGuiTexts
