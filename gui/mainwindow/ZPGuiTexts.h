#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the main window: log lines, and the user-visible strings
// marked for translation in the context "ZPGui".
namespace ZPGuiTexts
{
constexpr char sigInitLogger[] = "void ZPGui::initLogger(const QString &, const QString &, const WriterConfig *)";
constexpr char sigQuit[] = "bool ZPGui::quitApplication(bool, bool)";
constexpr char sigDestructor[] = "ZPGui::~ZPGui()";
constexpr char sigShutdownServices[] = "void ZPGui::shutdownServices()";
constexpr char sigStart[] = "void ZPGui::start()";
constexpr char sigConnect[] = "void ZPGui::connectToZ()";
constexpr char sigSaveTables[] = "void ZPGui::saveTablesState()";

constexpr char logStarting[] = "Starting";
constexpr char logVersion[] = "v.";
constexpr char logLoggerInit[] = " - Logger initialization.";
constexpr char logLoggerFailed[] = "Failed to create ZPGui logger!!!";
constexpr char logMicGranted[] = "On mac the mic access is granted: ";
constexpr char logTrue[] = "true";
constexpr char logFalse[] = "false";
constexpr char logQuitAction[] = "Quit action triggered";
constexpr char logRestartAction[] = "sigRestarted action triggered";
constexpr char logQuitCanceled[] = "Zeltrona CTI closing canceled.";
constexpr char logDeleteChatDb[] = "Delete ChatDB manager";
constexpr char logRestarting[] = "Restarting Application required";
constexpr char logClosing[] = "Closing Application ...";
constexpr char logDestroying[] = "About to destroy ZPGUI object...";
constexpr char logStoppingServices[] = "Stopping timers, phone driver and CTI session...";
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

constexpr char mailSubject[] = QT_TRANSLATE_NOOP("ZPGui", "Invio log %1");
constexpr char mailBody[] = QT_TRANSLATE_NOOP("ZPGui", "Log in allegato");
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

constexpr char sigInitZLinkora[] = "void ZPGui::initZLinkora()";
constexpr char sigReconnect[] = "void ZPGui::reconnectToZ()";
constexpr char sigConnected[] = "void ZPGui::connectedToZ(const LoginDetails &)";
constexpr char sigDisconnectFrom[] = "void ZPGui::disconnectFromZ()";
constexpr char sigOnDisconnected[] = "void ZPGui::disconnectedFromZ(QString)";
constexpr char sigRefreshIdentities[] = "void ZPGui::refreshIdentities()";
constexpr char sigRefreshPeriodic[] = "void ZPGui::refreshPeriodicData()";
constexpr char logLinkoraInit[] = "Starting LINKORA initialization";
constexpr char logLinkoraVersion[] = "This is ZCTI using linkora: ";
constexpr char logLinkoraInitDone[] = "LINKORA initialization completed";
constexpr char logConnectRequested[] = "Connect to ZPBX requested";
constexpr char logEngineStillShutting[] =
    "ZPEngine shutdown is still in progress! Rescheduling connection after a while...";
constexpr char logInvalidMode[] = "Got invalid mode!";
constexpr char logConnectingUsing[] = "Connecting to ZedaraziZID using";
constexpr char logConnectingMode[] = "mode...";
constexpr char logKeepAliveTooShort[] = "Cannot set chat keep-alive send interval to";
constexpr char logKeepAliveSeconds[] = "seconds. It must be at least";
constexpr char logSeconds[] = "seconds";
constexpr char logKeepAliveFailed[] = "Unable to set chat keep-alive send interval to";
constexpr char logNoLinkora[] = "Linkora object missing: no reconnection";
constexpr char logNullZctic[] = "Got NULL m_zctic in connectedToZ!!!";
constexpr char logFirmware[] = "We connected to a Zeltrona with firmware";
constexpr char logZeltronaFirmware[] = "Zeltrona firmware";
constexpr char logNoVoicemail[] = " does not support VisualVoiceMail";
constexpr char logNoQueueCdr[] = " does not support queue/group calls in cdr: checkboxes not available";
constexpr char logQueueCdr[] = " supports queue/group calls in cdr: checkboxes available";
constexpr char logConnectedAs[] = "Successfully Connected to ZedaraziZID with username ";
constexpr char logConnectedAs2[] = " as ";
constexpr char logConnectedAs3[] = " client";
constexpr char logRefreshIdentities[] = "Asking for identities refresh";
constexpr char logPeriodicData[] = "Request periodic data from ZCtiserver";
constexpr char logPeriodClamped[] = "Refresh period below the minimum, using";
constexpr char logDisconnectRequested[] = "Disconnect from ZPBX requested";
constexpr char logDisconnecting[] = "Disconnecting from ZedaraziZID...";
constexpr char logDisconnectedReason[] = "Disconnected from ZedaraziZID - Reason:";
constexpr char logReconnectFailed[] = "Reconnection failed, no message shown this time";
constexpr char logWasConnected[] = "- was connected:";
constexpr char logReason[] = "- reason:";
constexpr char logExiting[] = "Exiting...";
constexpr char pauseOnLogoff[] = "PauseOnLogoff";

constexpr char tipConnecting[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - connessione in corso...");
constexpr char tipDisconnecting[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - disconnessione in corso...");
constexpr char fwTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Versione PBX non compatibile");
constexpr char fwText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Questa versione di %1 richiede che su %2 sia presente una versione firmware uguale o superiore alla "
    "%3.%4.%5.\nIl programma verrà chiuso.");
constexpr char tipSvp[] = QT_TRANSLATE_NOOP("ZPGui", "Pannello supervisore");
constexpr char tipSvpNone[] = QT_TRANSLATE_NOOP("ZPGui", "Pannello supervisore non disponibile");
constexpr char tipForkNone[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Fork To Mobile non configurato");
constexpr char tipDndOff[] = QT_TRANSLATE_NOOP("ZPGui", "Do Not Disturb non attivo");
constexpr char tipSms[] = QT_TRANSLATE_NOOP("ZPGui", "Invia SMS");
constexpr char tipSmsNone[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Invia SMS non disponibile");
constexpr char statusConnected[] = QT_TRANSLATE_NOOP("ZPGui", "Utente: CONNESSO");
constexpr char contactsImporting[] = QT_TRANSLATE_NOOP("ZPGui", "Importazione contatti in corso...");
constexpr char tipAddContact[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiungi contatto");
constexpr char tipAddContactNone[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Aggiunta contatto non supportata dalla versione di %1 a cui si è attualmente connessi.");
constexpr char connectedNotice[] = QT_TRANSLATE_NOOP("ZPGui", "Connesso a %1 in modalità %2");
constexpr char titleDisconnected[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - disconnesso");
constexpr char authTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore autenticazione");
constexpr char authText[] = QT_TRANSLATE_NOOP("ZPGui", "Username o password errati, modificarli per connettersi");
constexpr char noticeClosed[] = QT_TRANSLATE_NOOP("ZPGui", "La connessione con %1 è stata chiusa. \nMotivo: %2");
constexpr char noticeCannotConnect[] = QT_TRANSLATE_NOOP("ZPGui", "Impossibile connettersi a %1. \nMotivo: %2");
constexpr char detailUpgrade[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "La versione dell'applicazione utilizzata non è supportata dal server. \nPer proseguire è necessario "
    "aggiornare l'applicazione!");
constexpr char detailAuth[] = QT_TRANSLATE_NOOP("ZPGui", "Username o password errati");
constexpr char detailHost[] =
    QT_TRANSLATE_NOOP("ZPGui", "Nome del server sconosciuto.\nControllare le impostazioni di rete");
constexpr char detailPermission[] = QT_TRANSLATE_NOOP("ZPGui", "Indirizzo di rete non permesso");
// Reasons of a connection's end as the user reads them; the library's own
// text (a socket's or TLS error's English text, or the library's code) is logged.
constexpr char reasonRefused[] = QT_TRANSLATE_NOOP("ZPGui", "Connessione rifiutata dal server");
constexpr char reasonHostNotFound[] = QT_TRANSLATE_NOOP("ZPGui", "Server non trovato");
constexpr char reasonPermission[] = QT_TRANSLATE_NOOP("ZPGui", "Accesso alla rete negato");
constexpr char reasonTimedOut[] = QT_TRANSLATE_NOOP("ZPGui", "Il server non ha risposto in tempo");
constexpr char reasonNetwork[] = QT_TRANSLATE_NOOP("ZPGui", "Rete non raggiungibile");
constexpr char reasonKeepAlive[] = QT_TRANSLATE_NOOP("ZPGui", "Il server non risponde più");
constexpr char reasonServerClosed[] = QT_TRANSLATE_NOOP("ZPGui", "Connessione chiusa dal server");
constexpr char reasonNoExten[] = QT_TRANSLATE_NOOP("ZPGui", "Nessun interno associato all'utente");
constexpr char reasonNoCapability[] = QT_TRANSLATE_NOOP("ZPGui", "L'utente non ha i permessi per il client CTI");
constexpr char reasonWrongConfig[] = QT_TRANSLATE_NOOP("ZPGui", "Configurazione del server non valida");
constexpr char reasonBadRedirect[] = QT_TRANSLATE_NOOP("ZPGui", "Indirizzo di reindirizzamento incompleto");
constexpr char reasonSocketOther[] = QT_TRANSLATE_NOOP("ZPGui", "Errore di connessione");
constexpr char reasonTlsUntrusted[] =
    QT_TRANSLATE_NOOP("ZPGui", "Connessione sicura non riuscita: il certificato del server non è affidabile");
constexpr char reasonTlsExpired[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Connessione sicura non riuscita: il certificato del server è scaduto o non ancora valido");
constexpr char reasonTlsHostName[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Connessione sicura non riuscita: il certificato del server è intestato a un altro nome");
constexpr char reasonTlsRevoked[] =
    QT_TRANSLATE_NOOP("ZPGui", "Connessione sicura non riuscita: il certificato del server è stato revocato");
constexpr char reasonTlsOther[] = QT_TRANSLATE_NOOP("ZPGui", "Connessione sicura non riuscita");
// Ringing calls, their balloons and the automatic actions.
constexpr char sigProcessIncomingCall[] =
    "void ZPGui::processIncomingCall(qint64, QString, QString, QString, QString, QString, QString, "
    "LINKORA::CallAttributeFlags, QString, QString)";
constexpr char sigIncomingCallForBalloon[] =
    "void ZPGui::processIncomingCallForBalloon(qint64, QString, QString, LINKORA::CallAttributeFlags)";
constexpr char sigTriggerActions[] =
    "void ZPGui::triggerAutomaticActions(ZctiAction::ZEvent, QString, QString, QString, "
    "QString, QString, QString, QString, QString)";
constexpr char logBalloonInfo[] = "Info for incoming call balloon - lineId:";
constexpr char logActionUrl[] = "Triggering automatic action (openUrl) for caller num";
constexpr char logActionProcess[] = "Triggering automatic action (external process) for caller num";
constexpr char logActionProcessFailed[] = "ERROR in triggering automatic action (external process) for caller num";
constexpr char logActionRefused[] = "Automatic action refused:";
constexpr char labelQueue[] = QT_TRANSLATE_NOOP("ZPGui", "Coda:");
constexpr char labelGroup[] = QT_TRANSLATE_NOOP("ZPGui", "Gruppo:");
constexpr char balloonIncoming[] = QT_TRANSLATE_NOOP("ZPGui", "Chiamata in arrivo da:\n%1");
constexpr char balloonClickToCall[] = QT_TRANSLATE_NOOP("ZPGui", "Click-to-Call verso:\n%1");
constexpr char unknownUid[] = QT_TRANSLATE_NOOP("ZPGui", "SCONOSCIUTO");
constexpr char clickToCallNamePrefix[] = "c2c: ";

// Updates and rebranding.
constexpr char sigCheckUpdatesSlot[] = "void ZPGui::checkUpdates()";
constexpr char sigUpdatesAvailable[] = "void ZPGui::onUpdatesAvailable(const QString &)";
constexpr char sigNoUpdates[] = "void ZPGui::onNoUpdatesFound()";
constexpr char sigUpdatesCanceled[] = "void ZPGui::onUpdatesCanceled()";
constexpr char sigUpdatesError[] = "void ZPGui::onUpdatesError(const QString &)";
constexpr char sigStartUpgradeSlot[] = "void ZPGui::startUpgrade(const QString &)";
constexpr char sigRebranding[] = "void ZPGui::onRebrandingDownloadCompleted(const QString &)";
constexpr char logCheckingUpdates[] = "Checking for updates...";
constexpr char logUpdateAvailable[] = "An update is available, new version is:";
constexpr char logStartingUpgrade[] = "Starting upgrade to last available version:";
constexpr char logNoUpdates[] = "No updates found";
constexpr char logUpdateCanceled[] = "Update has been canceled by user";
constexpr char logUpdateError[] = "Got error during update:";
constexpr char logRebrandingUnzipping[] = "Got new rebranding package, unzipping it...";
constexpr char logRebrandingUnzipped[] = "The new rebranding package has been unzipped";
constexpr char logRebrandingUnzipFailed[] = "Failed to unzip";
constexpr char logRebrandingInto[] = "into";
constexpr char logRebrandingRemoved[] = "The rebranding package has been removed, synchronizing...";
constexpr char logDroppingAssets[] = "Dropping old assets...";
constexpr char logReloadingAssets[] = "Rebranding package has changed, reloading assets...";
constexpr char balloonUpdate[] = QT_TRANSLATE_NOOP("ZPGui", "Nuova versione disponibile: %1\nAggiornare ora?");
constexpr char updateFailedTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiornamento fallito");
// The updater's error codes as the user reads them (the code is logged).
constexpr char updateDownloadFailed[] = QT_TRANSLATE_NOOP("ZPGui", "scaricamento dell'aggiornamento non riuscito");
constexpr char updateInstallFailed[] = QT_TRANSLATE_NOOP("ZPGui", "avvio dell'installazione non riuscito");
constexpr char updateFailedText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Si è verificato un errore durante l'aggiornamento di %1.\nContattare l'amministratore di sistema.\nErrore: %2");
// Placed, answered and ended calls.
constexpr char sigProcessOutgoingCall[] =
    "void ZPGui::processOutgoingCall(qint64, QString, QString, QString, QString, QString, int)";
constexpr char sigProcessAnsweredCall[] =
    "void ZPGui::processAnsweredCall(qint64, QString, QString, QString, QString, QString, QString, QString, QString, "
    "bool)";
constexpr char sigFinalizeCall[] = "void ZPGui::finalizeCall(qint64)";
constexpr char logInvalidLineId[] = "Invalid LineID: ";
constexpr char logNoLineWidget[] = "- activeLine/incomingLine NOT FOUND!";
constexpr char logNoActiveLine[] = " ActiveLineWdg NOT FOUND!";
constexpr char logFinalizing[] = "Finalizing call with lineId";
constexpr char logClosingCall[] = "Closing call with";
constexpr char logLineIdItem[] = "- lineId:";
constexpr char placeholderTransferTarget[] = QT_TRANSLATE_NOOP("ZPGui", "Digita il numero a cui trasferire");
constexpr char trayMissedCalls[] = QT_TRANSLATE_NOOP("ZPGui", "Nuove chiamate perse");
// Identities and account choice.
constexpr char accountChoiceTitle[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - Selezione account");
constexpr char accountChoiceText[] =
    QT_TRANSLATE_NOOP("ZPGui", "Per proseguire è necessario selezionare l'account da utilizzare.");
constexpr char noAccountTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Nessun account selezionato");
constexpr char noAccountText[] =
    QT_TRANSLATE_NOOP("ZPGui", "Non è stato selezionato alcun account, verrai disconnesso.");
constexpr char connectedAsExten[] = QT_TRANSLATE_NOOP("ZPGui", "Interno %1");
// The desk phone.
constexpr char sigUpdatePhoneInfo[] = "void ZPGui::updatePhoneInfo(QString, QString, QString)";
constexpr char sigOnPApiAuthorized[] = "void ZPGui::onPApiAuthorized(bool)";
constexpr char sigOnApiRestErrorReceived[] = "void ZPGui::onApiRestErrorReceived(QString)";
constexpr char logApiRestError[] = "API Rest error message received:";
constexpr char sigResetPhoneApi[] = "void ZPGui::resetPhoneApi()";
constexpr char sigDisplayPhoneApi[] = "void ZPGui::displayPhoneApiAvailability()";
constexpr char sigPApiIncoming[] = "void ZPGui::onPApiIcomingCall(QString, QString, qlonglong)";
constexpr char sigPApiEstablished[] = "void ZPGui::onPApiCallEstablished(QString, QString, qlonglong)";
constexpr char sigPApiOutgoing[] = "void ZPGui::onPApiOutgoingCall(QString, QString, qlonglong)";
constexpr char sigPApiFinished[] = "void ZPGui::onPApiCallFinished(QString, QString, qlonglong)";
constexpr char sigPApiMissed[] = "void ZPGui::onPApiMissedCall(QString, QString, qlonglong)";
constexpr char logPApiIncoming[] = "PApi incoming call - lineId:";
constexpr char logPApiEstablished[] = "PApi call established - lineId:";
constexpr char logPApiOutgoing[] = "PApi outgoing call - lineId:";
constexpr char logPApiFinished[] = "PApi call finished - lineId:";
constexpr char logPApiMissed[] = "PApi missed call - lineId:";
constexpr char logPApiNotZpro[] = "Got PApi notification while not running in ZPRO mode!";
constexpr char logPApiAuthorized[] = "PApi authorized:";
constexpr char logPhoneApiInit[] = "PhoneAPI initialization for brand";
constexpr char logPhoneApiDeinit[] = "PhoneAPI deinitialization...";
constexpr char logPhoneApiAvailable[] = "Phone API available for";
constexpr char logPhoneApiNotAvailable[] = "Phone API is NOT available for";
constexpr char firmwareTitle[] = QT_TRANSLATE_NOOP("ZPGui", "ZCTI Pro - Versione firmware non compatibile");
constexpr char firmwareText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Il telefono %1 associato a questa identità ha un firmware la cui versione non consente l'uso delle API "
    "specifiche. \nE' necessario che il telefono abbia una versione firmware superiore o uguale alla 8.7.3.\n Il "
    "ZCTI Pro funzionerà senza supporto avanzato.");
constexpr char trayPhoneAuthFailed[] =
    QT_TRANSLATE_NOOP("ZPGui", "Errore di autenticazione sul telefono associato.\nContatta l'amministratore del PBX.");
constexpr char labelBoundPhone[] = QT_TRANSLATE_NOOP("ZPGui", "Tel. associato: %1");
// The softphone.
constexpr char sigInitOrUpdateEngine[] = "void ZPGui::initOrUpdatePhoneEngine(const IdentityEntry &, QString)";
constexpr char sigSetInputAudio[] = "void ZPGui::setInputAudioValue(int)";
constexpr char sigSetOutputAudio[] = "void ZPGui::setOutputAudioValue(int)";
constexpr char sigSetMuteInput[] = "void ZPGui::setMuteInputAudio(bool)";
constexpr char sigSetMuteOutput[] = "void ZPGui::setMuteOutputAudio(bool)";
constexpr char sigSipRegistered[] = "void ZPGui::onSipAccountRegistered()";
constexpr char sigSipUnregistered[] = "void ZPGui::onSipAccountUnregistered()";
constexpr char sigSipRegistrationFailed[] = "void ZPGui::onSipAccountRegistrationFailed()";
constexpr char sigSipTlsFailed[] = "void ZPGui::onSipAccountTlsRegistrationFailed()";
constexpr char sigAudioDevicesChange[] = "void ZPGui::onAudioDevicesChange()";
constexpr char sigZPengineError[] = "void ZPGui::onZPengineError(int, QString)";
constexpr char logEngineShutdownAbort[] =
    "ZPEngine shutdown is in progress, abort engine re-initialization to avoid crash...";
constexpr char logEngineInitDone[] = "Zeltrona CTI initialization completed.";
constexpr char logEngineInitFailed[] = "Zeltrona CTI initialization failed, requesting unregister of SIP account.";
constexpr char logMicVolume[] = "Mic Volume Level:";
constexpr char logSpeakerVolume[] = "Speaker Volume Level:";
constexpr char logMicMuteOn[] = "Mic Mute Enabled.";
constexpr char logMicMuteOff[] = "Mic Mute Disabled.";
constexpr char logSpeakerMuteOn[] = "Speaker Mute Enabled.";
constexpr char logSpeakerMuteOff[] = "Speaker Mute Disabled.";
constexpr char logAccount[] = "Account";
constexpr char logAccountRegistered[] = "has been successfully registered";
constexpr char logAccountUnregistered[] = "has been unregistered";
constexpr char logAccountRegistrationFailed[] = "registration failed";
constexpr char logRegistrationNotice[] = "Registration failure told in the window: ";
constexpr char traySettingsChanged[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Le impostazioni della centrale sono cambiate. Per usarle disconnettersi e riconnettersi.");
constexpr char phoneRegistered[] = QT_TRANSLATE_NOOP("ZPGui", "Telefono registrato");
constexpr char phoneNotRegistered[] = QT_TRANSLATE_NOOP("ZPGui", "Telefono non registrato");
constexpr char startCallTip[] = QT_TRANSLATE_NOOP("ZPGui", "Avvia chiamata");
constexpr char startCallUnregisteredTip[] = QT_TRANSLATE_NOOP("ZPGui", "Avvia chiamata - telefono non registrato");
// The softphone's registration failed: one notice per outage, by its cause.
constexpr char regNoticeTls[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Telefono non registrato: la connessione sicura (TLS) con il centralino non è riuscita: %1.");
constexpr char regNoticeNoRoute[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Telefono non registrato: nessuna rete o nessun server dei nomi (DNS) raggiungibile. Nuovo tentativo in corso.");
constexpr char regNoticeNoAnswer[] =
    QT_TRANSLATE_NOOP("ZPGui", "Telefono non registrato: il centralino non risponde. Nuovo tentativo in corso.");
constexpr char regNoticeRefused[] =
    QT_TRANSLATE_NOOP("ZPGui", "Telefono non registrato: il centralino ha rifiutato le credenziali (errore %1).");
constexpr char regNoticeOther[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Telefono non registrato: il centralino ha risposto con l'errore %1. Nuovo tentativo in corso.");
constexpr char tlsUntrusted[] =
    QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino non è firmato da un'autorità attendibile");
constexpr char tlsExpired[] = QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino è scaduto");
constexpr char tlsNotYetValid[] = QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino non è ancora valido");
constexpr char tlsNameMismatch[] =
    QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino è intestato a un altro server");
constexpr char tlsCertificate[] = QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino non è valido");
constexpr char tlsProtocol[] =
    QT_TRANSLATE_NOOP("ZPGui", "il centralino non offre una versione di TLS o una cifratura sicura");
constexpr char tlsRefused[] = QT_TRANSLATE_NOOP("ZPGui", "il centralino ha interrotto la negoziazione");
constexpr char tlsOther[] = QT_TRANSLATE_NOOP("ZPGui", "la negoziazione non è andata a buon fine");
// Shown until the phone is registered again.
constexpr int regNoticeMs = 24 * 3600 * 1000;
constexpr char engineErrorTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore");
constexpr char criticalErrorTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore critico");
constexpr char sipEngineErrorText[] = QT_TRANSLATE_NOOP("ZPGui", "Il motore SIP ha restituito il seguente errore: %1");
constexpr char headsetDetached[] = QT_TRANSLATE_NOOP("ZPGui", "%1 disconnessa");
constexpr char iconInputAudio[] = ":/images/InputAudio.png";
constexpr char iconInputAudioOff[] = ":/images/InputAudioOff.png";
constexpr char iconOutputAudio[] = ":/images/OutputAudio.png";
constexpr char iconOutputAudioOff[] = ":/images/OutputAudioOff.png";
// Softphone calls.
constexpr char sigSipOutgoing[] = "void ZPGui::onSipOutgoingCall(int, QString)";
constexpr char sigSipEstablished[] = "void ZPGui::onSipCallEstablished(int)";
constexpr char sigSipFinished[] = "void ZPGui::onSipCallFinished(int)";
constexpr char sigSipCanceled[] = "void ZPGui::onSipCallCanceled(int)";
constexpr char sigSipIncoming[] = "void ZPGui::onSipIncomingCall(qlonglong, QString, QString)";
constexpr char sigSipError[] = "void ZPGui::onSipError(int, int, QString)";
constexpr char logSipNotZphone[] = "Got SIP notification while not running in ZPHONE mode!";
constexpr char logSipOutgoing[] = "SIP outgoing call - lineId:";
constexpr char logSipEstablished[] = "SIP call established - lineId:";
constexpr char logSipFinished[] = "SIP call finished - lineId:";
constexpr char logSipCanceled[] = "SIP call canceled - lineId:";
constexpr char logSipIncoming[] = "SIP incoming call - lineId:";
constexpr char logSipError[] = "SIP error received - lineId:";
constexpr char logNoRemoteNum[] = "Unable to retrieve remote number for lineId";
constexpr char logLineInUse[] = "ActiveLine widget w/ lineId";
constexpr char logLineInUseTail[] = "is already in activeLinesMap! Something bad is happening...";
constexpr char logNoActiveWidget[] = "No ActiveLine widget w/ lineId";
constexpr char logNoActiveWidgetTail[] = "found in activeLinesMap!";
constexpr char sipBadRequest[] = QT_TRANSLATE_NOOP("ZPGui", "Richiesta errata");
constexpr char sipUnauthorized[] = QT_TRANSLATE_NOOP("ZPGui", "Non autorizzato");
constexpr char sipForbidden[] = QT_TRANSLATE_NOOP("ZPGui", "Richiesta negata");
constexpr char sipNotFound[] = QT_TRANSLATE_NOOP("ZPGui", "Numero non trovato");
constexpr char sipTimeout[] = QT_TRANSLATE_NOOP("ZPGui", "Timeout richiesta");
constexpr char sipUnavailable[] = QT_TRANSLATE_NOOP("ZPGui", "Temp. non disponibile");
constexpr char sipBusy[] = QT_TRANSLATE_NOOP("ZPGui", "Occupato");
constexpr char sipError[] = QT_TRANSLATE_NOOP("ZPGui", "Errore");
constexpr char sipErrorOnLine[] = "%1 (%2)";
// Field labels and markers shared by the call logs.
constexpr char fieldUid[] = "uid:";
constexpr char fieldLineId[] = "lineId:";
constexpr char fieldToLineId[] = "=> lineId:";
constexpr char fieldRemoteNum[] = "remoteNum:";
constexpr char fieldToRemoteNum[] = "-> remoteNum:";
constexpr char fieldRemoteName[] = "remoteName:";
constexpr char fieldRemoteChannel[] = "remoteChannel:";
constexpr char fieldRemoteChan[] = "remoteChan:";
constexpr char fieldCalledNum[] = "calledNum:";
constexpr char fieldLocalChannel[] = "localChannel:";
constexpr char fieldLocalChan[] = "localChan:";
constexpr char fieldOldLocalChan[] = "oldLocalChan:";
constexpr char fieldNewLocalChan[] = "newLocalChan:";
constexpr char fieldAccount[] = "account:";
constexpr char fieldCallType[] = "callType:";
constexpr char fieldCallStatus[] = "callStatus:";
constexpr char fieldCaller[] = "caller:";
constexpr char fieldCallee[] = "callee:";
constexpr char fieldIsCallee[] = "isCallee:";
constexpr char fieldQueueId[] = "queueId:";
constexpr char fieldGroupId[] = "groupId:";
constexpr char fieldQueueName[] = "queueName:";
constexpr char fieldGroupName[] = "groupName:";
constexpr char fieldLocalHangup[] = "localHangup:";
constexpr char fieldReason[] = "reason:";
constexpr char fieldUseragent[] = "useragent:";
constexpr char fieldPhoneName[] = "phoneName:";
constexpr char fieldPhoneIP[] = "phoneIP:";
constexpr char fieldErrcode[] = "errcode:";
constexpr char fieldMsg[] = "msg:";
constexpr char logEnd[] = "End";
constexpr char logEllipsis[] = "...";
// Call events from the CTI server.
constexpr char sigIncoming[] = "void ZPGui::onCtisIncomingCall(const IncomingCallEvent &)";
constexpr char sigOutgoing[] = "void ZPGui::onCtisOutgoingCall(const OriginateCallEvent &)";
constexpr char sigEstablished[] = "void ZPGui::onCtisCallEstablished(const AnsweredCallEvent &)";
constexpr char sigFinished[] = "void ZPGui::onCtisCallFinished(const FinishedCallEvent &)";
constexpr char sigMissed[] = "void ZPGui::onCtisMissedCall(const MissedCallEvent &)";
constexpr char sigColp[] = "void ZPGui::onCtisColpUpdate(const ColpUpdateEvent &)";
constexpr char sigLocalInfo[] = "void ZPGui::onCtisCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &)";
constexpr char logCtisIncoming[] = "CTIS incoming call: uid:";
constexpr char logCtisOutgoing[] = "CTIS outgoing call: uid:";
constexpr char logCtisEstablished[] = "CTIS call established: uid:";
constexpr char logCtisFinished[] = "CTIS call finished: uid:";
constexpr char logCtisMissed[] = "CTIS missed call: uid:";
constexpr char logCtisColp[] = "CTIS colp update: uid:";
constexpr char logCtisLocalInfo[] = "CTIS CallLineInfo update: uid:";
constexpr char logNotifyIncoming[] = "Notify incoming call from";
constexpr char logNotifyOutgoing[] = "Notify outgoing call from";
constexpr char logNotifyEstablished[] = "Notify call established with";
constexpr char logNotifyFinished[] = "Notify call finished with";
constexpr char logNotifyMissed[] = "Notify call missed from";
constexpr char logNotCallee[] = "Got incoming notification, but I'm not the callee!!!";
constexpr char logNotCaller[] = "Got outgoing notification, but I'm not the caller!!!";
constexpr char logOtherAnswer[] =
    "Got answer notification for a different account than the selected one, skipping it...";
constexpr char logOtherFinished[] =
    "Got finished notification for a different account than the selected one, skipping it...";
constexpr char sigSessionMissed[] = "void ZPGui::onSessionMissedCall(const MissedCallEvent &)";
constexpr char logMissedWaits[] = "Missed call before the identities of the login, checked when they come:";
constexpr char logOtherMissed[] =
    "Got missed notification for a different account than the selected one, skipping it...";
constexpr char logOtherColp[] =
    "Got COLP update notification for a different account than the selected one, skipping it...";
constexpr char logOtherLocalInfo[] =
    "Got CallLineInfo update notification for a different account than the selected one, skipping it...";
constexpr char logEmptyRemote[] = "Got empty remoteNum, retrieving it from displayed widget...";
constexpr char logServiceCall[] = "Call to a service, retrieving called num (service num)...";
constexpr char logNoLine[] = "No line found for call";
constexpr char logNoLineTail[] = ", maybe it has been already removed from internal maps...";
} // namespace ZPGuiTexts
