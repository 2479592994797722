/*
 * Holds the literal texts of the main window, so that wording is changed in one place. Plain
 * constants serve logs, paths and fixed patterns; those inside QT_TRANSLATE_NOOP are Italian
 * source strings for the user. The macro only marks a text, and nothing is translated until a
 * caller passes the constant to tr(). The source text is also the lookup key, so changing one
 * letter loses its translation until the translation files follow. Being inline, a constant may be
 * included by many sources and still be one object.
 */
#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the main window: log lines, and the user-visible strings
// marked for translation in the context "ZPGui".
namespace ZPGuiTexts
{
// Constants that begin with sig hold a method's signature as the log shows it. They are plain text
// with no tie to the method, so after a rename or a change of parameters the log keeps the old
// signature until the text is changed too.
inline constexpr char sigInitLogger[] =
    "void ZPGui::initLogger(const QString &, const QString &, const WriterConfig *)";
inline constexpr char sigQuit[] = "bool ZPGui::quitApplication(bool, bool)";
inline constexpr char sigDestructor[] = "ZPGui::~ZPGui()";
inline constexpr char sigShutdownServices[] = "void ZPGui::shutdownServices()";
inline constexpr char sigStart[] = "void ZPGui::start()";
inline constexpr char sigConnect[] = "void ZPGui::connectToZ()";

// Log texts are not marked for translation, so a log reads the same whatever language the user has
// chosen. Many are pieces of one sentence with values written between them, so a piece reworded
// alone can break the sentence.
inline constexpr char logStarting[] = "Starting";
inline constexpr char logVersion[] = "v.";
inline constexpr char logLoggerInit[] = " - Logger initialization.";
inline constexpr char logLoggerFailed[] = "Failed to create ZPGui logger!!!";
inline constexpr char logMicGranted[] = "On mac the mic access is granted: ";
inline constexpr char logTrue[] = "true";
inline constexpr char logFalse[] = "false";
inline constexpr char logQuitAction[] = "Quit action triggered";
inline constexpr char logRestartAction[] = "sigRestarted action triggered";
inline constexpr char logQuitCanceled[] = "Zeltrona CTI closing canceled.";
inline constexpr char logDeleteChatDb[] = "Delete ChatDB manager";
inline constexpr char logRestarting[] = "Restarting Application required";
inline constexpr char logClosing[] = "Closing Application ...";
inline constexpr char logDestroying[] = "About to destroy ZPGUI object...";
inline constexpr char logStoppingServices[] = "Stopping timers, phone driver and CTI session...";
inline constexpr char logDestroyingLogger[] = "Now destroying logger and exiting.";
// The markers are filled by number: %1 is the user name and %2 the PBX address. Other log texts
// are written piece by piece instead.
inline constexpr char logOpenChatDb[] = "Open zphone db connection for username %1 and pbx address %2";
inline constexpr char logPauseQueues[] = "Pause/unpause on queues requested due to";
// Split around the queue's name, with the joining spaces inside the pieces: a queue named 500
// gives "Requested q info for q 500 but ZSP is not ready yet!".
inline constexpr char logQueueInfoNoPanel[] = "Requested q info for q ";
inline constexpr char logQueueInfoNoPanelEnd[] = " but ZSP is not ready yet!";
inline constexpr char logEngineShuttingDown[] =
    "ZPEngine shutdown is in progress, skipping double ZPEngine deinitialization to avoid crash...";
inline constexpr char reasonByeBye[] = "Bye bye";

// A path that starts with :/ is read from the Qt resources built into the program, not from the
// disk. It has to match the resource's name letter by letter, spaces included; a wrong name is not
// noticed by the compiler and shows up only when the program runs.
inline constexpr char rootCaResource[] = ":/cert/Moravel s.r.l. Root CA.crt.pem";
inline constexpr char intermediateCaResource[] = ":/cert/ZedaraziZID Intermediate CA.crt.pem";
inline constexpr char loaderMovie[] = ":/images/loader.gif";
inline constexpr char logFileName[] = "zphone.log";
inline constexpr char loggerModule[] = "ZPHONE";
// The leading slash joins it to a directory path: D followed by this text gives D/chat.db.
inline constexpr char chatDbFile[] = "/chat.db";

inline constexpr char mailSubject[] = QT_TRANSLATE_NOOP("ZPGui", "Invio log %1");
inline constexpr char mailBody[] = QT_TRANSLATE_NOOP("ZPGui", "Log in allegato");
// Repeats the file name held in logFileName, so a new name for the log has to be set in both. %1
// takes the directory: D gives D/zphone.log.
inline constexpr char mailLogPath[] = "%1/zphone.log";

// Starts with a separator because it continues a title; some other text has to stand in front of
// it.
inline constexpr char quitTitle[] = QT_TRANSLATE_NOOP("ZPGui", " - Chiusura applicazione");
// The HTML line break works only where the text is shown as rich text; a plain text display would
// print the tag.
inline constexpr char quitQuestion[] = QT_TRANSLATE_NOOP("ZPGui", "Sei sicuro di voler chiudere l'applicazione<br>");
inline constexpr char quitCallsWarning[] =
    QT_TRANSLATE_NOOP("ZPGui", "?<br>Tutte chiamate in corso verranno interrotte.");
inline constexpr char quitYes[] = QT_TRANSLATE_NOOP("ZPGui", "Si");

inline constexpr char sigSetupGuiLayout[] = "void ZPGui::setupGuiLayout()";
inline constexpr char sigHoldActiveCall[] = "void ZPGui::holdActiveCall()";
inline constexpr char sigMoveToTray[] = "void ZPGui::moveToTray()";
inline constexpr char sigBackFromTray[] = "void ZPGui::backFromTray()";
inline constexpr char sigOnWindowStateChanged[] = "void ZPGui::onWindowStateChanged(Qt::WindowStates)";
inline constexpr char sigCloseEvent[] = "void ZPGui::closeEvent(QCloseEvent *)";
inline constexpr char sigWire[] = "bool ZPGui::wire(const QObject *, const char *, const QObject *, const char *)";
inline constexpr char logGuiSetupCompleted[] = "Gui setup completed - Connections ready.";
inline constexpr char logConnectFailed[] = "connection failed:";
inline constexpr char logNoCallToHold[] = "No active call to put on hold";
inline constexpr char logMovingToTray[] = "moving to tray";
inline constexpr char logBackFromTray[] = "back from tray";
inline constexpr char logWindowStateChanged[] = "window state changed:";
inline constexpr char logRestoringWindow[] = "restoring window";
inline constexpr char logMinimizingWindow[] = "minimizing window";
inline constexpr char logOsShutdown[] = "OS shutdown";
inline constexpr char logBackgroundSize[] = "background pixmap size:";
inline constexpr char logDesktopSize[] = "desktop size:";
inline constexpr char logRescalingBackground[] = "rescaling background pixmap to desktop size!";
inline constexpr char logNewBackgroundSize[] = "new background pixmap size:";

// Accepts digits, # and * in any order, and also an empty text, since the last * allows zero
// characters. The anchors make the whole input count: *21# passes, while +39 or a number with a
// space in it does not.
inline constexpr char redirectValidator[] = "^[0-9#*]*$";
inline constexpr char pbxName[] = "ZedaraziZID";
// Compiled translation files. When none is installed, tr() returns the source strings, so the
// window is in Italian without a file for it.
inline constexpr char englishTranslation[] = ":/languages/english.qm";
inline constexpr char spanishTranslation[] = ":/languages/spanish.qm";
inline constexpr char backgroundImage[] = ":/images/background.jpg";
inline constexpr char appIcon[] = ":/images/zeltronaCTI.png";
inline constexpr char ledGray[] = ":/images/led_gray.png";
inline constexpr char chatBadge[] = ":/images/notifica_chat_tray.png";
inline constexpr char trayDnd[] = ":/images/dnd_on_btn.png";
inline constexpr char trayPaused[] = ":/images/pausa.png";
inline constexpr char trayForward[] = ":/images/redirect_on.png";
inline constexpr char trayRegistered[] = ":/images/zctiRegistered.png";
inline constexpr char trayUnregistered[] = ":/images/zctiUnregisteredIcon.png";
inline constexpr char trayPhoneDisconnected[] = ":/images/zctiDisconnectedIcon.png";
inline constexpr char trayDisconnected[] = ":/images/zctiDisconnected.png";
inline constexpr char missedCallTabIcon[] = ":/images/MissedCall.png";
inline constexpr char chatTabNoticeIcon[] = ":/images/notifica_chat.png";

// The mode names put a name in place of %1. They are not marked for translation, so a mode is
// called the same in each language.
inline constexpr char modeFree[] = "%1 Free";
inline constexpr char modePro[] = "%1 Pro";
inline constexpr char modePhone[] = "%1 Phone";

// In a Qt menu an ampersand makes the next letter the entry's keyboard key and is not shown
// itself: "Mi&nimizza" reacts to N. A translation has to bring its own ampersand or the entry
// loses its key. An ampersand inside the name put in for %1 would be taken as a key mark as well.
inline constexpr char actConnect[] = QT_TRANSLATE_NOOP("ZPGui", "&Connetti a %1");
inline constexpr char actDisconnect[] = QT_TRANSLATE_NOOP("ZPGui", "&Disconnetti da %1");
inline constexpr char actMinimize[] = QT_TRANSLATE_NOOP("ZPGui", "Mi&nimizza");
inline constexpr char actRestore[] = QT_TRANSLATE_NOOP("ZPGui", "&Ripristina");
inline constexpr char actSettings[] = QT_TRANSLATE_NOOP("ZPGui", "Impostazioni");
inline constexpr char actSendLog[] = QT_TRANSLATE_NOOP("ZPGui", "Invia &log al supporto tecnico");
inline constexpr char actQuit[] = QT_TRANSLATE_NOOP("ZPGui", "&Esci");
inline constexpr char actReport[] = QT_TRANSLATE_NOOP("ZPGui", "Crea &Report");
inline constexpr char actPauseAll[] = QT_TRANSLATE_NOOP("ZPGui", "&Pausa su tutte le code");

inline constexpr char statusNotConnected[] = QT_TRANSLATE_NOOP("ZPGui", "Utente: NON CONNESSO");
inline constexpr char statusQueuesUnknown[] = QT_TRANSLATE_NOOP("ZPGui", "Stato Code: N/D");

// The tooltips take a name as %1 and leave room for the suffixes below: with X, tipConnected
// followed by suffixDnd reads "X - connesso - DND attivo".
inline constexpr char tipPhoneRegistered[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - Phone registrato");
inline constexpr char tipPhoneUnregistered[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - Phone non registrato");
inline constexpr char tipDisconnected[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - disconnesso");
inline constexpr char tipConnected[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - connesso");
// Each suffix brings its own separator, so several can be appended in a row and an absent one
// leaves no gap. Translations have to keep the leading space, or the suffix sticks to the word
// before it.
inline constexpr char suffixForward[] = QT_TRANSLATE_NOOP("ZPGui", " - Inoltro attivo");
inline constexpr char suffixDnd[] = QT_TRANSLATE_NOOP("ZPGui", " - DND attivo");
inline constexpr char suffixPaused[] = QT_TRANSLATE_NOOP("ZPGui", " - In pausa");
inline constexpr char suffixPartlyPaused[] = QT_TRANSLATE_NOOP("ZPGui", " - Parz. In pausa");
// Ends in a space because the sender's name comes straight after it. With no marker in the text,
// the name stands last in a translation too.
inline constexpr char chatNoticePrefix[] = QT_TRANSLATE_NOOP("ZPGui", "Nuovo messaggio da ");

inline constexpr char sigInitZLinkora[] = "void ZPGui::initZLinkora()";
inline constexpr char sigReconnect[] = "void ZPGui::reconnectToZ()";
inline constexpr char sigConnected[] = "void ZPGui::connectedToZ(const LoginDetails &)";
inline constexpr char sigDisconnectFrom[] = "void ZPGui::disconnectFromZ()";
inline constexpr char sigOnDisconnected[] = "void ZPGui::disconnectedFromZ(QString)";
inline constexpr char sigRefreshIdentities[] = "void ZPGui::refreshIdentities()";
inline constexpr char sigRefreshPeriodic[] = "void ZPGui::refreshPeriodicData()";
inline constexpr char logLinkoraInit[] = "Starting LINKORA initialization";
inline constexpr char logLinkoraVersion[] = "This is ZCTI using linkora: ";
inline constexpr char logLinkoraInitDone[] = "LINKORA initialization completed";
inline constexpr char logConnectRequested[] = "Connect to ZPBX requested";
inline constexpr char logEngineStillShutting[] =
    "ZPEngine shutdown is still in progress! Rescheduling connection after a while...";
inline constexpr char logInvalidMode[] = "Got invalid mode!";
inline constexpr char logConnectingUsing[] = "Connecting to ZedaraziZID using";
inline constexpr char logConnectingMode[] = "mode...";
// Three pieces and two numbers form one line: with 5 asked for and 10 as the minimum it says that
// the interval cannot be set to 5 seconds and must be at least 10 seconds. logSeconds closes this
// line and can close logKeepAliveFailed as well.
inline constexpr char logKeepAliveTooShort[] = "Cannot set chat keep-alive send interval to";
inline constexpr char logKeepAliveSeconds[] = "seconds. It must be at least";
inline constexpr char logSeconds[] = "seconds";
inline constexpr char logKeepAliveFailed[] = "Unable to set chat keep-alive send interval to";
inline constexpr char logNoLinkora[] = "Linkora object missing: no reconnection";
inline constexpr char logNullZctic[] = "Got NULL m_zctic in connectedToZ!!!";
inline constexpr char logFirmware[] = "We connected to a Zeltrona with firmware";
inline constexpr char logZeltronaFirmware[] = "Zeltrona firmware";
// This text and the two after it begin with a space and lack a subject, so the firmware they speak
// of has to be written in front of them.
inline constexpr char logNoVoicemail[] = " does not support VisualVoiceMail";
inline constexpr char logNoQueueCdr[] = " does not support queue/group calls in cdr: checkboxes not available";
inline constexpr char logQueueCdr[] = " supports queue/group calls in cdr: checkboxes available";
// The user name goes between this piece and logConnectedAs2, the kind of client between
// logConnectedAs2 and logConnectedAs3. The joining spaces are inside the pieces, so none have to
// be added.
inline constexpr char logConnectedAs[] = "Successfully Connected to ZedaraziZID with username ";
inline constexpr char logConnectedAs2[] = " as ";
inline constexpr char logConnectedAs3[] = " client";
inline constexpr char logRefreshIdentities[] = "Asking for identities refresh";
inline constexpr char logPeriodicData[] = "Request periodic data from ZCtiserver";
// Tells that a refresh period was too short and the minimum took its place; the period really used
// follows.
inline constexpr char logPeriodClamped[] = "Refresh period below the minimum, using";
inline constexpr char logDisconnectRequested[] = "Disconnect from ZPBX requested";
inline constexpr char logDisconnecting[] = "Disconnecting from ZedaraziZID...";
inline constexpr char logDisconnectedReason[] = "Disconnected from ZedaraziZID - Reason:";
inline constexpr char logReconnectFailed[] = "Reconnection failed, no message shown this time";
inline constexpr char logWasConnected[] = "- was connected:";
inline constexpr char logReason[] = "- reason:";
inline constexpr char logExiting[] = "Exiting...";
inline constexpr char pauseOnLogoff[] = "PauseOnLogoff";

inline constexpr char tipConnecting[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - connessione in corso...");
inline constexpr char tipDisconnecting[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - disconnessione in corso...");
inline constexpr char fwTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Versione PBX non compatibile");
// %1 is this program, %2 the PBX, and %3 to %5 are the parts of the lowest firmware accepted: 4, 2
// and 0 print as 4.2.0. The compiler joins the literals with nothing between them, so the space
// that ends a piece is needed.
inline constexpr char fwText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Questa versione di %1 richiede che su %2 sia presente una versione firmware uguale o superiore alla "
    "%3.%4.%5.\nIl programma verrà chiuso.");
// Several services have a pair of tips: the plain one for when the service can be used, the one
// ending in None for when it cannot. A button that is switched off can so still say why.
inline constexpr char tipSvp[] = QT_TRANSLATE_NOOP("ZPGui", "Pannello supervisore");
inline constexpr char tipSvpNone[] = QT_TRANSLATE_NOOP("ZPGui", "Pannello supervisore non disponibile");
inline constexpr char tipForkNone[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Fork To Mobile non configurato");
inline constexpr char tipDndOff[] = QT_TRANSLATE_NOOP("ZPGui", "Do Not Disturb non attivo");
inline constexpr char tipSms[] = QT_TRANSLATE_NOOP("ZPGui", "Invia SMS");
inline constexpr char tipSmsNone[] = QT_TRANSLATE_NOOP("ZPGui", "Servizio Invia SMS non disponibile");
inline constexpr char statusConnected[] = QT_TRANSLATE_NOOP("ZPGui", "Utente: CONNESSO");
inline constexpr char contactsImporting[] = QT_TRANSLATE_NOOP("ZPGui", "Importazione contatti in corso...");
inline constexpr char tipAddContact[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiungi contatto");
inline constexpr char tipAddContactNone[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Aggiunta contatto non supportata dalla versione di %1 a cui si è attualmente connessi.");
inline constexpr char connectedNotice[] = QT_TRANSLATE_NOOP("ZPGui", "Connesso a %1 in modalità %2");
// The same source text as tipDisconnected, in the same context, so both share one entry in the
// translation files. They cannot be worded differently in another language while the Italian texts
// are equal.
inline constexpr char titleDisconnected[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - disconnesso");
inline constexpr char authTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore autenticazione");
inline constexpr char authText[] =
    QT_TRANSLATE_NOOP("ZPGui", "Username o password errati, modificarli per connettersi");
// For a connection that was up and has ended; noticeCannotConnect is for one that could not be
// made, so the user can tell a dropped session from a failed attempt. In both, %1 is the far end
// and %2 the reason, which follows on a new line.
inline constexpr char noticeClosed[] = QT_TRANSLATE_NOOP("ZPGui", "La connessione con %1 è stata chiusa. \nMotivo: %2");
inline constexpr char noticeCannotConnect[] = QT_TRANSLATE_NOOP("ZPGui", "Impossibile connettersi a %1. \nMotivo: %2");
inline constexpr char detailUpgrade[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "La versione dell'applicazione utilizzata non è supportata dal server. \nPer proseguire è necessario "
    "aggiornare l'applicazione!");
inline constexpr char detailAuth[] = QT_TRANSLATE_NOOP("ZPGui", "Username o password errati");
inline constexpr char detailHost[] =
    QT_TRANSLATE_NOOP("ZPGui", "Nome del server sconosciuto.\nControllare le impostazioni di rete");
inline constexpr char detailPermission[] = QT_TRANSLATE_NOOP("ZPGui", "Indirizzo di rete non permesso");
// Reasons of a connection's end as the user reads them; the library's own
// text (a socket's or TLS error's English text, or the library's code) is logged.
inline constexpr char reasonRefused[] = QT_TRANSLATE_NOOP("ZPGui", "Connessione rifiutata dal server");
// The reasons have no full stop at the end, so they fit behind "Motivo:" in noticeClosed and
// noticeCannotConnect. A new one should keep to this form.
inline constexpr char reasonHostNotFound[] = QT_TRANSLATE_NOOP("ZPGui", "Server non trovato");
inline constexpr char reasonPermission[] = QT_TRANSLATE_NOOP("ZPGui", "Accesso alla rete negato");
inline constexpr char reasonTimedOut[] = QT_TRANSLATE_NOOP("ZPGui", "Il server non ha risposto in tempo");
inline constexpr char reasonNetwork[] = QT_TRANSLATE_NOOP("ZPGui", "Rete non raggiungibile");
inline constexpr char reasonKeepAlive[] = QT_TRANSLATE_NOOP("ZPGui", "Il server non risponde più");
inline constexpr char reasonServerClosed[] = QT_TRANSLATE_NOOP("ZPGui", "Connessione chiusa dal server");
inline constexpr char reasonNoExten[] = QT_TRANSLATE_NOOP("ZPGui", "Nessun interno associato all'utente");
inline constexpr char reasonNoCapability[] = QT_TRANSLATE_NOOP("ZPGui", "L'utente non ha i permessi per il client CTI");
inline constexpr char reasonWrongConfig[] = QT_TRANSLATE_NOOP("ZPGui", "Configurazione del server non valida");
inline constexpr char reasonBadRedirect[] = QT_TRANSLATE_NOOP("ZPGui", "Indirizzo di reindirizzamento incompleto");
inline constexpr char reasonSocketOther[] = QT_TRANSLATE_NOOP("ZPGui", "Errore di connessione");
inline constexpr char reasonTlsUntrusted[] =
    QT_TRANSLATE_NOOP("ZPGui", "Connessione sicura non riuscita: il certificato del server non è affidabile");
// Covers a certificate that has run out as well as one that is not valid yet. The softphone's
// texts keep the two apart, in tlsExpired and tlsNotYetValid.
inline constexpr char reasonTlsExpired[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Connessione sicura non riuscita: il certificato del server è scaduto o non ancora valido");
inline constexpr char reasonTlsHostName[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Connessione sicura non riuscita: il certificato del server è intestato a un altro nome");
inline constexpr char reasonTlsRevoked[] =
    QT_TRANSLATE_NOOP("ZPGui", "Connessione sicura non riuscita: il certificato del server è stato revocato");
// The general TLS text for when no closer cause is known. The four TLS reasons above begin with
// the same words and add their cause after a colon.
inline constexpr char reasonTlsOther[] = QT_TRANSLATE_NOOP("ZPGui", "Connessione sicura non riuscita");
// Ringing calls, their balloons and the automatic actions.
inline constexpr char sigProcessIncomingCall[] =
    "void ZPGui::processIncomingCall(qint64, QString, QString, QString, QString, QString, QString, "
    "LINKORA::CallAttributeFlags, QString, QString)";
// The two literals become one signature. The space before the first closing quote is what
// separates the parameters on either side of the join.
inline constexpr char sigIncomingCallForBalloon[] =
    "void ZPGui::processIncomingCallForBalloon(qint64, QString, QString, LINKORA::CallAttributeFlags)";
inline constexpr char sigTriggerActions[] =
    "void ZPGui::triggerAutomaticActions(ZctiAction::ZEvent, QString, QString, QString, "
    "QString, QString, QString, QString, QString)";
inline constexpr char logBalloonInfo[] = "Info for incoming call balloon - lineId:";
inline constexpr char logActionUrl[] = "Triggering automatic action (openUrl) for caller num";
inline constexpr char logActionProcess[] = "Triggering automatic action (external process) for caller num";
inline constexpr char logActionProcessFailed[] =
    "ERROR in triggering automatic action (external process) for caller num";
inline constexpr char logActionRefused[] = "Automatic action refused:";
inline constexpr char labelQueue[] = QT_TRANSLATE_NOOP("ZPGui", "Coda:");
inline constexpr char labelGroup[] = QT_TRANSLATE_NOOP("ZPGui", "Gruppo:");
inline constexpr char balloonIncoming[] = QT_TRANSLATE_NOOP("ZPGui", "Chiamata in arrivo da:\n%1");
inline constexpr char balloonClickToCall[] = QT_TRANSLATE_NOOP("ZPGui", "Click-to-Call verso:\n%1");
inline constexpr char unknownUid[] = QT_TRANSLATE_NOOP("ZPGui", "SCONOSCIUTO");
// The trailing space separates the tag from the name that follows. It is not marked for
// translation, so the tag is the same in each language.
inline constexpr char clickToCallNamePrefix[] = "c2c: ";

// Updates and rebranding.
inline constexpr char sigCheckUpdatesSlot[] = "void ZPGui::checkUpdates()";
inline constexpr char sigNoUpdates[] = "void ZPGui::onNoUpdatesFound()";
inline constexpr char sigUpdatesCanceled[] = "void ZPGui::onUpdatesCanceled()";
inline constexpr char sigUpdatesError[] = "void ZPGui::onUpdatesError(const QString &)";
inline constexpr char sigRebranding[] = "void ZPGui::onRebrandingDownloadCompleted(const QString &)";
inline constexpr char logCheckingUpdates[] = "Checking for updates...";
inline constexpr char logUpdateAvailable[] = "An update is available, new version is:";
inline constexpr char logStartingUpgrade[] = "Starting upgrade to last available version:";
inline constexpr char logNoUpdates[] = "No updates found";
inline constexpr char logUpdateCanceled[] = "Update has been canceled by user";
inline constexpr char logUpdateError[] = "Got error during update:";
inline constexpr char logRebrandingUnzipping[] = "Got new rebranding package, unzipping it...";
inline constexpr char logRebrandingUnzipped[] = "The new rebranding package has been unzipped";
// Frames the two paths of a failed extraction together with logRebrandingInto: first the package,
// then the place it was to be unpacked to.
inline constexpr char logRebrandingUnzipFailed[] = "Failed to unzip";
inline constexpr char logRebrandingInto[] = "into";
inline constexpr char logRebrandingRemoved[] = "The rebranding package has been removed, synchronizing...";
inline constexpr char logDroppingAssets[] = "Dropping old assets...";
inline constexpr char logReloadingAssets[] = "Rebranding package has changed, reloading assets...";
inline constexpr char balloonUpdate[] = QT_TRANSLATE_NOOP("ZPGui", "Nuova versione disponibile: %1\nAggiornare ora?");
inline constexpr char updateFailedTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiornamento fallito");
// The updater's error codes as the user reads them (the code is logged).
inline constexpr char updateDownloadFailed[] =
    QT_TRANSLATE_NOOP("ZPGui", "scaricamento dell'aggiornamento non riuscito");
// Begins in lower case and has no full stop because, like updateDownloadFailed, it completes
// "Errore: %2" at the end of updateFailedText. The last line then reads "Errore: avvio
// dell'installazione non riuscito".
inline constexpr char updateInstallFailed[] = QT_TRANSLATE_NOOP("ZPGui", "avvio dell'installazione non riuscito");
inline constexpr char updateFailedText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Si è verificato un errore durante l'aggiornamento di %1.\nContattare l'amministratore di sistema.\nErrore: %2");
// Placed, answered and ended calls.
inline constexpr char sigProcessOutgoingCall[] =
    "void ZPGui::processOutgoingCall(qint64, QString, QString, QString, QString, QString, int)";
inline constexpr char sigProcessAnsweredCall[] =
    "void ZPGui::processAnsweredCall(qint64, QString, QString, QString, QString, QString, QString, QString, QString, "
    "bool)";
inline constexpr char sigFinalizeCall[] = "void ZPGui::finalizeCall(qint64)";
inline constexpr char logInvalidLineId[] = "Invalid LineID: ";
inline constexpr char logNoLineWidget[] = "- activeLine/incomingLine NOT FOUND!";
inline constexpr char logNoActiveLine[] = " ActiveLineWdg NOT FOUND!";
inline constexpr char logFinalizing[] = "Finalizing call with lineId";
inline constexpr char logClosingCall[] = "Closing call with";
inline constexpr char logLineIdItem[] = "- lineId:";
// onSipCallFinished() empties the number field's placeholder, so that a prompt such as this one
// does not outlive the call.
inline constexpr char placeholderTransferTarget[] = QT_TRANSLATE_NOOP("ZPGui", "Digita il numero a cui trasferire");
inline constexpr char trayMissedCalls[] = QT_TRANSLATE_NOOP("ZPGui", "Nuove chiamate perse");
// Identities and account choice.
inline constexpr char accountChoiceTitle[] = QT_TRANSLATE_NOOP("ZPGui", "%1 - Selezione account");
inline constexpr char accountChoiceText[] =
    QT_TRANSLATE_NOOP("ZPGui", "Per proseguire è necessario selezionare l'account da utilizzare.");
// Goes with noAccountText, for a choice that was closed without an account: the user learns that
// the session is about to end, and so does not take the disconnection for a fault.
inline constexpr char noAccountTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Nessun account selezionato");
inline constexpr char noAccountText[] =
    QT_TRANSLATE_NOOP("ZPGui", "Non è stato selezionato alcun account, verrai disconnesso.");
inline constexpr char connectedAsExten[] = QT_TRANSLATE_NOOP("ZPGui", "Interno %1");
// The desk phone.
inline constexpr char sigUpdatePhoneInfo[] = "void ZPGui::updatePhoneInfo(QString, QString, QString)";
inline constexpr char sigOnPApiAuthorized[] = "void ZPGui::onPApiAuthorized(bool)";
inline constexpr char sigOnApiRestErrorReceived[] = "void ZPGui::onApiRestErrorReceived(QString)";
inline constexpr char logApiRestError[] = "API Rest error message received:";
inline constexpr char sigResetPhoneApi[] = "void ZPGui::resetPhoneApi()";
inline constexpr char sigDisplayPhoneApi[] = "void ZPGui::displayPhoneApiAvailability()";
// The log shows the spelling between the quotes, so a search in it has to use the same one.
inline constexpr char sigPApiIncoming[] = "void ZPGui::onPApiIcomingCall(QString, QString, qlonglong)";
inline constexpr char sigPApiEstablished[] = "void ZPGui::onPApiCallEstablished(QString, QString, qlonglong)";
inline constexpr char sigPApiOutgoing[] = "void ZPGui::onPApiOutgoingCall(QString, QString, qlonglong)";
inline constexpr char sigPApiFinished[] = "void ZPGui::onPApiCallFinished(QString, QString, qlonglong)";
inline constexpr char sigPApiMissed[] = "void ZPGui::onPApiMissedCall(QString, QString, qlonglong)";
// The five phone events have texts of the same form, each ending where the line's id follows, so a
// log can be searched by kind of event and then by line.
inline constexpr char logPApiIncoming[] = "PApi incoming call - lineId:";
inline constexpr char logPApiEstablished[] = "PApi call established - lineId:";
inline constexpr char logPApiOutgoing[] = "PApi outgoing call - lineId:";
inline constexpr char logPApiFinished[] = "PApi call finished - lineId:";
inline constexpr char logPApiMissed[] = "PApi missed call - lineId:";
// Counterpart of logSipNotZphone: this one reports desk phone events in the wrong mode, the other
// one softphone events.
inline constexpr char logPApiNotZpro[] = "Got PApi notification while not running in ZPRO mode!";
inline constexpr char logPApiAuthorized[] = "PApi authorized:";
inline constexpr char logPhoneApiInit[] = "PhoneAPI initialization for brand";
inline constexpr char logPhoneApiDeinit[] = "PhoneAPI deinitialization...";
inline constexpr char logPhoneApiAvailable[] = "Phone API available for";
inline constexpr char logPhoneApiNotAvailable[] = "Phone API is NOT available for";
inline constexpr char firmwareTitle[] = QT_TRANSLATE_NOOP("ZPGui", "ZCTI Pro - Versione firmware non compatibile");
// The lowest version, 8.7.3, is written into the text and is not a marker as in fwText. Raising it
// means editing this string and then its translations, since the changed text is a new lookup key.
// %1 is the phone.
inline constexpr char firmwareText[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Il telefono %1 associato a questa identità ha un firmware la cui versione non consente l'uso delle API "
    "specifiche. \nE' necessario che il telefono abbia una versione firmware superiore o uguale alla 8.7.3.\n Il "
    "ZCTI Pro funzionerà senza supporto avanzato.");
inline constexpr char trayPhoneAuthFailed[] =
    QT_TRANSLATE_NOOP("ZPGui", "Errore di autenticazione sul telefono associato.\nContatta l'amministratore del PBX.");
inline constexpr char labelBoundPhone[] = QT_TRANSLATE_NOOP("ZPGui", "Tel. associato: %1");
// The softphone.
inline constexpr char sigInitOrUpdateEngine[] = "void ZPGui::initOrUpdatePhoneEngine(const IdentityEntry &, QString)";
// applyAudioValue() serves both devices and picks this text or sigSetOutputAudio by its flag, so
// the log names the setter for the device and not the shared helper. applyMute() does the same
// with the two mute signatures.
inline constexpr char sigSetInputAudio[] = "void ZPGui::setInputAudioValue(int)";
inline constexpr char sigSetOutputAudio[] = "void ZPGui::setOutputAudioValue(int)";
inline constexpr char sigSetMuteInput[] = "void ZPGui::setMuteInputAudio(bool)";
inline constexpr char sigSetMuteOutput[] = "void ZPGui::setMuteOutputAudio(bool)";
inline constexpr char sigSipRegistered[] = "void ZPGui::onSipAccountRegistered()";
inline constexpr char sigSipUnregistered[] = "void ZPGui::onSipAccountUnregistered()";
inline constexpr char sigSipRegistrationFailed[] = "void ZPGui::onSipAccountRegistrationFailed()";
inline constexpr char sigSipTlsFailed[] = "void ZPGui::onSipAccountTlsRegistrationFailed()";
inline constexpr char sigAudioDevicesChange[] = "void ZPGui::onAudioDevicesChange()";
inline constexpr char sigZPengineError[] = "void ZPGui::onZPengineError(int, QString)";
// Logged when an identity arrives while the old engine is still shutting down.
// initOrUpdatePhoneEngine() then returns without an update or a new engine, so a later call has to
// do that work.
inline constexpr char logEngineShutdownAbort[] =
    "ZPEngine shutdown is in progress, abort engine re-initialization to avoid crash...";
inline constexpr char logEngineInitDone[] = "Zeltrona CTI initialization completed.";
// Logged when init() returns false, just before unregisterSipAccount() is called on the engine
// that stays in place.
inline constexpr char logEngineInitFailed[] =
    "Zeltrona CTI initialization failed, requesting unregister of SIP account.";
// The number after it is the value given to applyAudioValue(), the same one the slider's tooltip
// shows with a percent sign.
inline constexpr char logMicVolume[] = "Mic Volume Level:";
inline constexpr char logSpeakerVolume[] = "Speaker Volume Level:";
inline constexpr char logMicMuteOn[] = "Mic Mute Enabled.";
inline constexpr char logMicMuteOff[] = "Mic Mute Disabled.";
inline constexpr char logSpeakerMuteOn[] = "Speaker Mute Enabled.";
inline constexpr char logSpeakerMuteOff[] = "Speaker Mute Disabled.";
// The registration slots write this word, the user name and one of the three endings below.
// Without an engine the name is empty, and the two ends stand alone.
inline constexpr char logAccount[] = "Account";
inline constexpr char logAccountRegistered[] = "has been successfully registered";
inline constexpr char logAccountUnregistered[] = "has been unregistered";
inline constexpr char logAccountRegistrationFailed[] = "registration failed";
// The notice that follows has already been through tr(), so the line starts in English and goes on
// in the user's language.
inline constexpr char logRegistrationNotice[] = "Registration failure told in the window: ";
// Asks for a new connection because initOrUpdatePhoneEngine() leaves the DSCP values of a running
// driver as they are.
inline constexpr char traySettingsChanged[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Le impostazioni della centrale sono cambiate. Per usarle disconnettersi e riconnettersi.");
inline constexpr char phoneRegistered[] = QT_TRANSLATE_NOOP("ZPGui", "Telefono registrato");
inline constexpr char phoneNotRegistered[] = QT_TRANSLATE_NOOP("ZPGui", "Telefono non registrato");
// Used as tooltip and as accessible description, as is the text for the unregistered phone, so a
// screen reader can also tell why the call button is off.
inline constexpr char startCallTip[] = QT_TRANSLATE_NOOP("ZPGui", "Avvia chiamata");
inline constexpr char startCallUnregisteredTip[] =
    QT_TRANSLATE_NOOP("ZPGui", "Avvia chiamata - telefono non registrato");
// The softphone's registration failed: one notice per outage, by its cause.
inline constexpr char regNoticeTls[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Telefono non registrato: la connessione sicura (TLS) con il centralino non è riuscita: %1.");
// Has no marker, and neither has regNoticeNoAnswer: registrationFailureText() fills nothing into
// them, so a %1 added here would be shown as it is.
inline constexpr char regNoticeNoRoute[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Telefono non registrato: nessuna rete o nessun server dei nomi (DNS) raggiungibile. Nuovo tentativo in corso.");
inline constexpr char regNoticeNoAnswer[] =
    QT_TRANSLATE_NOOP("ZPGui", "Telefono non registrato: il centralino non risponde. Nuovo tentativo in corso.");
// %1 is the code of the answer: 403 gives "(errore 403)". Unlike the texts for no route, no answer
// and other errors, it announces no new try.
inline constexpr char regNoticeRefused[] =
    QT_TRANSLATE_NOOP("ZPGui", "Telefono non registrato: il centralino ha rifiutato le credenziali (errore %1).");
inline constexpr char regNoticeOther[] =
    QT_TRANSLATE_NOOP("ZPGui",
                      "Telefono non registrato: il centralino ha risposto con l'errore %1. Nuovo tentativo in corso.");
// The tls texts fill %1 in regNoticeTls, between a colon and a full stop, hence the lower case and
// the missing full stop. With tlsExpired the notice ends in "non è riuscita: il certificato del
// centralino è scaduto."
inline constexpr char tlsUntrusted[] =
    QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino non è firmato da un'autorità attendibile");
inline constexpr char tlsExpired[] = QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino è scaduto");
inline constexpr char tlsNotYetValid[] =
    QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino non è ancora valido");
inline constexpr char tlsNameMismatch[] =
    QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino è intestato a un altro server");
// Less exact than the four texts before it: it says that the certificate is not valid without
// naming the cause.
inline constexpr char tlsCertificate[] = QT_TRANSLATE_NOOP("ZPGui", "il certificato del centralino non è valido");
inline constexpr char tlsProtocol[] =
    QT_TRANSLATE_NOOP("ZPGui", "il centralino non offre una versione di TLS o una cifratura sicura");
inline constexpr char tlsRefused[] = QT_TRANSLATE_NOOP("ZPGui", "il centralino ha interrotto la negoziazione");
// Also what tlsReasonText() returns for a reason it has no case for, so it must not claim any
// particular cause.
inline constexpr char tlsOther[] = QT_TRANSLATE_NOOP("ZPGui", "la negoziazione non è andata a buon fine");
// Shown until the phone is registered again.
inline constexpr int regNoticeMs = 24 * 3600 * 1000;
// The same source text as sipError in the same context, so one translation serves both the title
// of an engine error and the error on a line.
inline constexpr char engineErrorTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore");
inline constexpr char criticalErrorTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Errore critico");
inline constexpr char sipEngineErrorText[] =
    QT_TRANSLATE_NOOP("ZPGui", "Il motore SIP ha restituito il seguente errore: %1");
inline constexpr char headsetDetached[] = QT_TRANSLATE_NOOP("ZPGui", "%1 disconnessa");
inline constexpr char iconInputAudio[] = ":/images/InputAudio.png";
// applyAudioValue() shows the Off icons at volume 0, whether a mute or the slider brought it
// there: 0 gives Off, 1 already gives the normal icon.
inline constexpr char iconInputAudioOff[] = ":/images/InputAudioOff.png";
inline constexpr char iconOutputAudio[] = ":/images/OutputAudio.png";
inline constexpr char iconOutputAudioOff[] = ":/images/OutputAudioOff.png";
// Softphone calls.
inline constexpr char sigSipOutgoing[] = "void ZPGui::onSipOutgoingCall(int, QString)";
inline constexpr char sigSipEstablished[] = "void ZPGui::onSipCallEstablished(int)";
inline constexpr char sigSipFinished[] = "void ZPGui::onSipCallFinished(int)";
inline constexpr char sigSipCanceled[] = "void ZPGui::onSipCallCanceled(int)";
// The line id is a qlonglong here and an int in the other softphone call signatures, just as in
// the slots themselves.
inline constexpr char sigSipIncoming[] = "void ZPGui::onSipIncomingCall(qlonglong, QString, QString)";
inline constexpr char sigSipError[] = "void ZPGui::onSipError(int, int, QString)";
// acceptsSipEvent() logs this for either of its two conditions, so it also appears when the mode
// is right but there is no engine.
inline constexpr char logSipNotZphone[] = "Got SIP notification while not running in ZPHONE mode!";
inline constexpr char logSipOutgoing[] = "SIP outgoing call - lineId:";
inline constexpr char logSipEstablished[] = "SIP call established - lineId:";
inline constexpr char logSipFinished[] = "SIP call finished - lineId:";
inline constexpr char logSipCanceled[] = "SIP call canceled - lineId:";
inline constexpr char logSipIncoming[] = "SIP incoming call - lineId:";
inline constexpr char logSipError[] = "SIP error received - lineId:";
// Logged when getRemoteNumNameFromLineId() gives an empty number. The slot then stops: the balloon
// is gone, but the answered call is not merged.
inline constexpr char logNoRemoteNum[] = "Unable to retrieve remote number for lineId";
// The line's id goes between this and logLineInUseTail. It means that a new call was ignored
// because the old line with that id has a status other than 3 and -1.
inline constexpr char logLineInUse[] = "ActiveLine widget w/ lineId";
inline constexpr char logLineInUseTail[] = "is already in activeLinesMap! Something bad is happening...";
// Reports a SIP error on a line with no widget: the hang-up has been requested, but there is no
// place to show the error text.
inline constexpr char logNoActiveWidget[] = "No ActiveLine widget w/ lineId";
inline constexpr char logNoActiveWidgetTail[] = "found in activeLinesMap!";
// These error texts are tied to SIP codes by the sipErrors table and not by their order here. A
// new text has no effect until a row there names it.
inline constexpr char sipBadRequest[] = QT_TRANSLATE_NOOP("ZPGui", "Richiesta errata");
inline constexpr char sipUnauthorized[] = QT_TRANSLATE_NOOP("ZPGui", "Non autorizzato");
inline constexpr char sipForbidden[] = QT_TRANSLATE_NOOP("ZPGui", "Richiesta negata");
inline constexpr char sipNotFound[] = QT_TRANSLATE_NOOP("ZPGui", "Numero non trovato");
inline constexpr char sipTimeout[] = QT_TRANSLATE_NOOP("ZPGui", "Timeout richiesta");
inline constexpr char sipUnavailable[] = QT_TRANSLATE_NOOP("ZPGui", "Temp. non disponibile");
inline constexpr char sipBusy[] = QT_TRANSLATE_NOOP("ZPGui", "Occupato");
// Serves twice in onSipError(): as the text of the row for 603, and as the starting text that
// stays when no row has the code.
inline constexpr char sipError[] = QT_TRANSLATE_NOOP("ZPGui", "Errore");
// %1 is the translated error and %2 the SIP code: a busy line gives "Occupato (486)". There are no
// words in it, so it needs no translation. onSipError() fills %1 first and %2 after that, so an
// error text must not hold a marker of its own.
inline constexpr char sipErrorOnLine[] = "%1 (%2)";
// Field labels and markers shared by the call logs.
inline constexpr char fieldUid[] = "uid:";
// Each label is written just before its value, so a log can be searched by field. fieldToLineId
// adds an arrow but keeps the same word, so one search for "lineId:" finds both.
inline constexpr char fieldLineId[] = "lineId:";
inline constexpr char fieldToLineId[] = "=> lineId:";
// The softphone's slots pass the number behind this label through numAnonymizer() first, so that
// it is not logged as it came. A new use should do the same, also for a name that equals the
// number.
inline constexpr char fieldRemoteNum[] = "remoteNum:";
inline constexpr char fieldToRemoteNum[] = "-> remoteNum:";
inline constexpr char fieldRemoteName[] = "remoteName:";
inline constexpr char fieldRemoteChannel[] = "remoteChannel:";
inline constexpr char fieldRemoteChan[] = "remoteChan:";
inline constexpr char fieldCalledNum[] = "calledNum:";
inline constexpr char fieldLocalChannel[] = "localChannel:";
inline constexpr char fieldLocalChan[] = "localChan:";
inline constexpr char fieldOldLocalChan[] = "oldLocalChan:";
inline constexpr char fieldNewLocalChan[] = "newLocalChan:";
inline constexpr char fieldAccount[] = "account:";
inline constexpr char fieldCallType[] = "callType:";
inline constexpr char fieldCallStatus[] = "callStatus:";
inline constexpr char fieldCaller[] = "caller:";
inline constexpr char fieldCallee[] = "callee:";
inline constexpr char fieldIsCallee[] = "isCallee:";
inline constexpr char fieldQueueId[] = "queueId:";
inline constexpr char fieldGroupId[] = "groupId:";
inline constexpr char fieldQueueName[] = "queueName:";
inline constexpr char fieldGroupName[] = "groupName:";
inline constexpr char fieldLocalHangup[] = "localHangup:";
inline constexpr char fieldReason[] = "reason:";
inline constexpr char fieldUseragent[] = "useragent:";
inline constexpr char fieldPhoneName[] = "phoneName:";
inline constexpr char fieldPhoneIP[] = "phoneIP:";
inline constexpr char fieldErrcode[] = "errcode:";
inline constexpr char fieldMsg[] = "msg:";
// Closes the log of an event that was handled to its end. The outgoing, established and finished
// slots of the softphone write it, and their early returns skip it, so an opening line with no
// such end points to an event that was dropped. The canceled, incoming and error slots do not
// write it.
inline constexpr char logEnd[] = "End";
inline constexpr char logEllipsis[] = "...";
// Call events from the CTI server.
inline constexpr char sigIncoming[] = "void ZPGui::onCtisIncomingCall(const IncomingCallEvent &)";
inline constexpr char sigOutgoing[] = "void ZPGui::onCtisOutgoingCall(const OriginateCallEvent &)";
inline constexpr char sigEstablished[] = "void ZPGui::onCtisCallEstablished(const AnsweredCallEvent &)";
inline constexpr char sigFinished[] = "void ZPGui::onCtisCallFinished(const FinishedCallEvent &)";
inline constexpr char sigMissed[] = "void ZPGui::onCtisMissedCall(const MissedCallEvent &)";
inline constexpr char sigColp[] = "void ZPGui::onCtisColpUpdate(const ColpUpdateEvent &)";
inline constexpr char sigLocalInfo[] = "void ZPGui::onCtisCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &)";
// One call can be reported by the engine and by the CTI server; CTIS at the start tells which
// report a log line belongs to. These texts lead with the uid, where the SIP ones lead with the
// line's id.
inline constexpr char logCtisIncoming[] = "CTIS incoming call: uid:";
inline constexpr char logCtisOutgoing[] = "CTIS outgoing call: uid:";
inline constexpr char logCtisEstablished[] = "CTIS call established: uid:";
inline constexpr char logCtisFinished[] = "CTIS call finished: uid:";
inline constexpr char logCtisMissed[] = "CTIS missed call: uid:";
inline constexpr char logCtisColp[] = "CTIS colp update: uid:";
inline constexpr char logCtisLocalInfo[] = "CTIS CallLineInfo update: uid:";
inline constexpr char logNotifyIncoming[] = "Notify incoming call from";
inline constexpr char logNotifyOutgoing[] = "Notify outgoing call from";
inline constexpr char logNotifyEstablished[] = "Notify call established with";
inline constexpr char logNotifyFinished[] = "Notify call finished with";
inline constexpr char logNotifyMissed[] = "Notify call missed from";
// An incoming event is expected to name this user's side as the one called; logNotCaller is the
// counterpart for an outgoing event.
inline constexpr char logNotCallee[] = "Got incoming notification, but I'm not the callee!!!";
inline constexpr char logNotCaller[] = "Got outgoing notification, but I'm not the caller!!!";
// Like the texts for finished, missed, COLP and local info events, it reports one rule: an event
// for an account other than the selected one is skipped. They differ just in the event's name,
// which tells the kind that was dropped.
inline constexpr char logOtherAnswer[] =
    "Got answer notification for a different account than the selected one, skipping it...";
inline constexpr char logOtherFinished[] =
    "Got finished notification for a different account than the selected one, skipping it...";
inline constexpr char sigSessionMissed[] = "void ZPGui::onSessionMissedCall(const MissedCallEvent &)";
// For a missed call that comes before the identities are known and so cannot be compared with the
// selected account yet. The check is put off, not left out.
inline constexpr char logMissedWaits[] = "Missed call before the identities of the login, checked when they come:";
inline constexpr char logOtherMissed[] =
    "Got missed notification for a different account than the selected one, skipping it...";
inline constexpr char logOtherColp[] =
    "Got COLP update notification for a different account than the selected one, skipping it...";
inline constexpr char logOtherLocalInfo[] =
    "Got CallLineInfo update notification for a different account than the selected one, skipping it...";
// Covers an event that brings no remote number: the number is then taken from what the window
// already displays for the call.
inline constexpr char logEmptyRemote[] = "Got empty remoteNum, retrieving it from displayed widget...";
inline constexpr char logServiceCall[] = "Call to a service, retrieving called num (service num)...";
// The call goes between this and logNoLineTail, which for that reason starts with a comma. The
// tail names a normal cause: the line may have left the maps before the event came.
inline constexpr char logNoLine[] = "No line found for call";
inline constexpr char logNoLineTail[] = ", maybe it has been already removed from internal maps...";
} // namespace ZPGuiTexts
