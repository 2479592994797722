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

constexpr char sigSetupGuiLayout[] = "void ZPGui::setupGuiLayout()";
constexpr char sigHoldActiveCall[] = "void ZPGui::holdActiveCall()";
constexpr char sigMoveToTray[] = "void ZPGui::moveToTray()";
constexpr char sigBackFromTray[] = "void ZPGui::backFromTray()";
constexpr char sigOnWindowStateChanged[] = "void ZPGui::onWindowStateChanged(Qt::WindowStates)";
constexpr char sigCloseEvent[] = "void ZPGui::closeEvent(QCloseEvent *)";
constexpr char sigWire[] = "bool ZPGui::wire(const QObject *, const char *, const QObject *, const char *)";
constexpr char logGuiSetupCompleted[] = "Gui setup completed - Connections ready.";
constexpr char logConnectFailed[] = "connection failed:";
constexpr char logNoCallToHold[] = "No active call to put on hold";
constexpr char logMovingToTray[] = "moving to tray";
constexpr char logBackFromTray[] = "back from tray";
constexpr char logWindowStateChanged[] = "window state changed:";
constexpr char logRestoringWindow[] = "restoring window";
constexpr char logMinimizingWindow[] = "minimizing window";
constexpr char logOsShutdown[] = "OS shutdown";
constexpr char logBackgroundSize[] = "background pixmap size:";
constexpr char logDesktopSize[] = "desktop size:";
constexpr char logRescalingBackground[] = "rescaling background pixmap to desktop size!";
constexpr char logNewBackgroundSize[] = "new background pixmap size:";

constexpr char redirectValidator[] = "^[0-9#*]*$";
constexpr char pbxName[] = "ZedaraziZID";
constexpr char englishTranslation[] = ":/languages/english.qm";
constexpr char spanishTranslation[] = ":/languages/spanish.qm";
constexpr char backgroundImage[] = ":/images/background.jpg";
constexpr char appIcon[] = ":/images/zeltronaCTI.png";
constexpr char ledGray[] = ":/images/led_gray.png";
constexpr char chatBadge[] = ":/images/notifica_chat_tray.png";
constexpr char trayDnd[] = ":/images/dnd_on_btn.png";
constexpr char trayPaused[] = ":/images/pausa.png";
constexpr char trayForward[] = ":/images/redirect_on.png";
constexpr char trayRegistered[] = ":/images/zctiRegistered.png";
constexpr char trayUnregistered[] = ":/images/zctiUnregisteredIcon.png";
constexpr char trayPhoneDisconnected[] = ":/images/zctiDisconnectedIcon.png";
constexpr char trayDisconnected[] = ":/images/zctiDisconnected.png";
constexpr char missedCallTabIcon[] = ":/images/MissedCall.png";
constexpr char chatTabNoticeIcon[] = ":/images/notifica_chat.png";

constexpr char modeFree[] = "%1 Free";
constexpr char modePro[] = "%1 Pro";
constexpr char modePhone[] = "%1 Phone";

constexpr char actConnect[] = QT_TRANSLATE_NOOP("ZPGui", "&Connetti a %1");
constexpr char actDisconnect[] = QT_TRANSLATE_NOOP("ZPGui", "&Disconnetti da %1");
constexpr char actMinimize[] = QT_TRANSLATE_NOOP("ZPGui", "Mi&nimizza");
constexpr char actRestore[] = QT_TRANSLATE_NOOP("ZPGui", "&Ripristina");
constexpr char actSettings[] = QT_TRANSLATE_NOOP("ZPGui", "Impostazioni");
constexpr char actSendLog[] = QT_TRANSLATE_NOOP("ZPGui", "Invia &log al supporto tecnico");
constexpr char actQuit[] = QT_TRANSLATE_NOOP("ZPGui", "&Esci");
constexpr char actReport[] = QT_TRANSLATE_NOOP("ZPGui", "Crea &Report");
constexpr char actPauseAll[] = QT_TRANSLATE_NOOP("ZPGui", "&Pausa su tutte le code");

constexpr char statusNotConnected[] = QT_TRANSLATE_NOOP("ZPGui", "Utente: NON CONNESSO");
constexpr char statusQueuesUnknown[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: N/D");

constexpr char tipPhoneRegistered[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - Phone registrato");
constexpr char tipPhoneUnregistered[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - Phone non registrato");
constexpr char tipDisconnected[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - disconnesso");
constexpr char tipConnected[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - connesso");
constexpr char suffixForward[] = QT_TRANSLATE_NOOP("ZPGui", " - Inoltro attivo");
constexpr char suffixDnd[] = QT_TRANSLATE_NOOP("ZPGui", " - DND attivo");
constexpr char suffixPaused[] = QT_TRANSLATE_NOOP("ZPGui", " - In pausa");
constexpr char suffixPartlyPaused[] = QT_TRANSLATE_NOOP("ZPGui", " - Parz. In pausa");
constexpr char chatNoticePrefix[] = QT_TRANSLATE_NOOP("ZPGui", "Nuovo messaggio da ");
} // namespace ZPGuiTexts
