// The texts of the settings dialog and its account items: user-visible ones
// marked for translation in the context of the class that shows them, log
// texts as they are written.
#pragma once

#include <QtCore/QtGlobal>

namespace ZSettingsDialogText
{

// ZSettingsDialog.
constexpr char textFirstRun[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog",
                      "Sembra che sia la prima volta che si esegue %1.\nPrego inserire i dati di connessione a %2.");
constexpr char serverProductName[] = "ZedaraziZID";
constexpr char textSave[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Salva");
constexpr char textCancel[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Annulla");
constexpr char textVersion[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "%1 vers. %2");
constexpr char textCopy2CallTip[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "Se abilitato è possibile richiedere l'avvio di una chiamata\nsemplicemente selezionando la stringa "
    "contenente il numero\ne copiandola nella clipboard.\nUna volta copiata la stringa l'applicazione provvede "
    "in automatico\na rimuovere spazi e altri caratteri speciali\ne chiede all'utente conferma prima di "
    "avviare la chiamata.");
constexpr char textPasswordPlaceholder[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Inserire password solo per cambiare la precedente");
constexpr char logSipSettings[] = "Received Sip Settings with Registrar IP:%1 and Proxy IP:%2";
constexpr char logRestoreHeaders[] = "bool ZSettingsDialog::restoreTableHeaders(QTreeView *)";
constexpr char logWriteFailed[] = "Unable to write the settings file";
constexpr char logCredentialStore[] = "Credential store not available, password kept in the settings file:";
constexpr char titleAddressError[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Errore di indirizzamento");
constexpr char textBadPbxAddress[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "L'indirizzo IP fornito per %1 non è in un formato valido.");
constexpr char textBadSipAddress[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "L'indirizzo IP fornito per il server SIP non è in un formato valido.");
constexpr char titleAccountUnused[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Account non in uso");
constexpr char textAccountUnused[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "L'account selezionato non e' utilizzato da nessun terminale.\nSei sicuro di volerlo utilizzare?");
constexpr char titleAccountInUse[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Account gia' in uso");
constexpr char textAccountInUse[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "L'account selezionato e' gia' utilizzato dal terminale:\n%1.\nSei sicuro di volerlo utilizzare?");
constexpr char titleRestart[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Modificati i parametri principali del ZCTI");
constexpr char textSaveAndRestart[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Salva e riavvia");
constexpr char textRestartSoftphone[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "Cambiare i parametri del softphone richiede la chiusura di eventuali chiamate telefoniche in corso. Si è "
    "sicuri di voler applicare immediatamente le modifiche?");
constexpr char textRestartMode[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "I cambiamenti relativi alla tipologia di applicazione o alla lingua dell'interfaccia saranno operativi al "
    "prossimo riavvio dell'applicazione stessa. Si è sicuri di volere applicare immediatamente le modifiche e "
    "riavviare l'applicazione?");
constexpr char textTabAccounts[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Lista account");
constexpr char textTabAudio[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Impostazioni Softphone");
constexpr char textCodec[] = "%1. %2";
constexpr char textCodecSeparator[] = " | ";
constexpr char textCertCopyFailed[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Errore durante la copia dei seguenti certificati:<br>  ");
constexpr char textCertSeparator[] = "<br>  ";
constexpr char textCertsAdded[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog",
                      "Sono stati aggiunti dei nuovi certificati; riavviare l'applicativo per renderli operativi");
constexpr char logCopying[] = "Copying ";
constexpr char logCopyTo[] = " to ";
constexpr char logUpdatingCert[] = "Updating previous copy of certificate ";
constexpr char titleBadShortcuts[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Tasti di scelta rapida non validi");
constexpr char textBadShortcuts[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "I seguenti tasti di scelta rapida non sono validi o non è stato possibile registrarli sul sistema: "
    "\n\n%1\nVerranno ripristinati i valori precedenti.");
constexpr char logUnregistering[] = "Unregistering rapid CALL shortcut...";
constexpr char logUnregistration[] = "Rapid CALL shortcut unregistration";
constexpr char logSucceded[] = "succeded";
constexpr char logFailed[] = "failed";
constexpr char logUpdatingShortcut[] = "Updating rapid CALL shortcut to";
constexpr char logBadShortcuts[] = "Cannot change settings due to these invalid shortcuts: ";
constexpr char titleActionError[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Errore");
constexpr char textEmptyAction[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Il campo \"Azione\" non può essere vuoto");
constexpr char titleDeleteAction[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Conferma cancellazione azione");
constexpr char textDeleteAction[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Si è sicuri di voler cancellare questa azione?");

// zcti.ini: groups, arrays and keys.
constexpr char groupCti[] = "CTI";
constexpr char groupDebug[] = "DEBUG";
constexpr char groupFavourites[] = "FAVOURITES";
constexpr char groupActions[] = "ACTIONS";
constexpr char groupGui[] = "GUI";
constexpr char groupReport[] = "CCReport";
constexpr char arrayAnswered[] = "AnsweredCallsTimeThreshold";
constexpr char arrayLost[] = "LostCallsTimeThreshold";
constexpr char keyPassword[] = "password";
constexpr char keyDumpLinkoraMessages[] = "DEBUG/dumpLinkoraMessages";
constexpr char keyContact[] = "contact";
constexpr char keyThreshold[] = "threshold";
constexpr char keyLicense[] = "License";
constexpr char keyEulaOk[] = "eulaOk";
constexpr char keyZaddress[] = "Zaddress";
constexpr char keyUser[] = "user";
constexpr char keyAccount[] = "account";
constexpr char keySIPRegistrarAddress[] = "SIPRegistrarAddress";
constexpr char keySIPaddress[] = "SIPaddress";
constexpr char keySIPProtocol[] = "SIPProtocol";
constexpr char keySIPProxyAddress[] = "SIPProxyAddress";
constexpr char keySpkdevice[] = "spkdevice";
constexpr char keyRingdevice[] = "ringdevice";
constexpr char keyMicdevice[] = "micdevice";
constexpr char keySipTos[] = "SipTos";
constexpr char keyAudioTos[] = "AudioTos";
constexpr char keyCdrFilterValue[] = "cdrFilterValue";
constexpr char keyMinJitterBufferMillis[] = "MinJitterBufferMillis";
constexpr char keySipMessageTrace[] = "SipMessageTrace";
constexpr char keyMaxJitterBufferMillis[] = "MaxJitterBufferMillis";
constexpr char keySecondsWithoutMediaBeforeHangup[] = "SecondsWithoutMediaBeforeHangup";
constexpr char keyCheckUpdatesTimeoutMins[] = "checkUpdatesTimeoutMins";
constexpr char keyMaxCdrViewDays[] = "maxCdrViewDays";
constexpr char keyRapidCallMods[] = "rapidCallMods";
constexpr char keyRapidCallKey[] = "rapidCallKey";
constexpr char keyUseLocalSipRegistrar[] = "useLocalSipRegistrar";
constexpr char keyQueueNames[] = "queueNames";
constexpr char keyContactsRefreshTimeoutSecs[] = "contactsRefreshTimeoutSecs";
constexpr char keyCdrRefreshTimeoutSecs[] = "cdrRefreshTimeoutSecs";
constexpr char keyCodecOrderRefreshTimeoutSecs[] = "codecOrderRefreshTimeoutSecs";
constexpr char keyIdentitiesRefreshTimeoutSecs[] = "identitiesRefreshTimeoutSecs";
constexpr char keyQueueStatsRefreshTimeoutSecs[] = "queueStatsRefreshTimeoutSecs";
constexpr char keyExcludedOutlookFolders[] = "excludedOutlookFolders";
constexpr char keyChatKeepAliveSendIntervalSecs[] = "chatKeepAliveSendIntervalSecs";
constexpr char keyEchoCanceller[] = "echoCanceller";
constexpr char keyEchoCancellerLmsFilter[] = "echoCancellerLmsFilter";
constexpr char keyEchoSuppressor[] = "echoSuppressor";
constexpr char keySuppressorLowerThreshold[] = "suppressorLowerThreshold";
constexpr char keySuppressorUpperThreshold[] = "suppressorUpperThreshold";
constexpr char keySuppressorDivider[] = "suppressorDivider";
constexpr char keySuppressorConvergenceMillis[] = "suppressorConvergenceMillis";
constexpr char keyX[] = "x";
constexpr char keyY[] = "y";
constexpr char keyWidth[] = "width";
constexpr char keyHeight[] = "height";
constexpr char keySlimMode[] = "slimMode";
constexpr char keyKeypad[] = "keypad";
constexpr char keyVolumes[] = "volumes";
constexpr char keyQcallsCount[] = "qcallsCount";
constexpr char keyFuncButtons[] = "funcButtons";
constexpr char keyVisuallyImpaired[] = "visuallyImpaired";
constexpr char keyPlayTones[] = "playTones";
constexpr char keyPeriod[] = "period";
constexpr char keyOutputFileName[] = "outputFileName";
constexpr char keyUtf8pwd[] = "utf8pwd";
constexpr char keyStartMinimized[] = "startMinimized";
constexpr char keyPauseOnLogoff[] = "PauseOnLogoff";
constexpr char keyPauseOnIncomingCall[] = "PauseOnIncomingCall";
constexpr char keyCopyToCall[] = "CopyToCall";
constexpr char keyPopupCall[] = "PopupCall";
constexpr char keyLanguage[] = "Language";
constexpr char keyActionsToExten[] = "actionsToExten";
constexpr char keyOutboundActions[] = "outboundActions";
constexpr char keyActionsOnC2c[] = "actionsOnC2c";
constexpr char keyImportOutlookContacts[] = "importOutlookContacts";
constexpr char keyCheckUpdatesAtStartup[] = "checkUpdatesAtStartup";
constexpr char keyMainSplitterState[] = "mainSplitterState";
constexpr char keyLinesSplitterState[] = "linesSplitterState";
constexpr char keyFavTabState[] = "favTabState";
constexpr char keyExtTabState[] = "extTabState";
constexpr char keyContTabState[] = "contTabState";
constexpr char keyCdrTabState[] = "cdrTabState";
constexpr char keyMicVol[] = "micVol";
constexpr char keySpkVol[] = "spkVol";
constexpr char keyLayoutLock[] = "layoutLock";
constexpr char keyEvent[] = "event";
constexpr char keyActionType[] = "actionType";
constexpr char keyActionText[] = "actionText";
constexpr char credentialKeyPrefix[] = "CTI password ";
constexpr char debugColumnCount[] = "table col count:";
constexpr char debugRestoredColumnCount[] = "restored table col count:";
constexpr char debugHeaderRestored[] = "Tab Header restored";
constexpr char logRestoreFailed[] = "Failed to restore";
constexpr char logReverting[] = "header, reverting changes...";
constexpr char logRevertFailed[] = "Unable to revert";
constexpr char logRevertFailedTail[] = "header state, bad things can happen...";

// wdgAccountItem.
constexpr char textNone[] = QT_TRANSLATE_NOOP("wdgAccountItem", "(nessuno)");
constexpr char textDevice[] = "%1 %2";
constexpr char textMac[] = "(MAC: %1)";

} // namespace ZSettingsDialogText
