// The texts of the settings dialog and its account items: user-visible ones
// marked for translation in the context of the class that shows them, log
// texts as they are written.
#pragma once

#include <QtCore/QtGlobal>

namespace ZSettingsDialogTexts
{

// ZSettingsDialog.
inline constexpr char textFirstRun[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog",
                      "Sembra che sia la prima volta che si esegue %1.\nPrego inserire i dati di connessione a %2.");
// Not marked for translation, so the name reads the same in every interface language.
inline constexpr char serverProductName[] = "ZedaraziZID";
// QT_TRANSLATE_NOOP leaves the plain Italian text in the array and only lets lupdate collect it.
// The translation happens where the text is looked up at run time, with the same context and the
// same source text. Changing even one character here therefore detaches the existing translations
// until the .ts files are updated, and the user sees the Italian text meanwhile.
inline constexpr char textSave[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Salva");
inline constexpr char textCancel[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Annulla");
// The numbered places let a translation put the two parts in another order. With Abc and 1.2 the
// Italian text becomes "Abc vers. 1.2". A translation has to keep both %1 and %2, or QString::arg
// has nowhere to put a value.
inline constexpr char textVersion[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "%1 vers. %2");
// The compiler joins the adjacent literals into one text, so the space before a closing quote is
// what keeps two words apart. The line breaks are written by hand and set the shape of the tip.
// Accented letters take more than one byte in UTF-8, so this array must not be read as Latin-1.
inline constexpr char textCopy2CallTip[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "Se abilitato è possibile richiedere l'avvio di una chiamata\nsemplicemente selezionando la stringa "
    "contenente il numero\ne copiandola nella clipboard.\nUna volta copiata la stringa l'applicazione provvede "
    "in automatico\na rimuovere spazi e altri caratteri speciali\ne chiede all'utente conferma prima di "
    "avviare la chiamata.");
inline constexpr char textPasswordPlaceholder[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Inserire password solo per cambiare la precedente");
// The registrar has to be supplied first and the proxy second; swapped arguments would still give
// a plausible but misleading log line.
inline constexpr char logSipSettings[] = "Received Sip Settings with Registrar IP:%1 and Proxy IP:%2";
// A signature written out as plain text: renaming the method or changing its parameter does not
// update it.
inline constexpr char logRestoreHeaders[] = "bool ZSettingsDialog::restoreTableHeaders(QTreeView *)";
inline constexpr char logWriteFailed[] = "Unable to write the settings file";
// Ends in a colon and has no placeholder, so any detail has to be added after it by the code that
// logs it.
inline constexpr char logCredentialStore[] = "Credential store not available, password kept in the settings file:";
inline constexpr char titleAddressError[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Errore di indirizzamento");
// One text serves several addresses, with %1 naming the one that was rejected. The SIP server has
// its own fixed sentence below.
inline constexpr char textBadPbxAddress[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "L'indirizzo IP fornito per %1 non è in un formato valido.");
inline constexpr char textBadSipAddress[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "L'indirizzo IP fornito per il server SIP non è in un formato valido.");
inline constexpr char titleAccountUnused[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Account non in uso");
inline constexpr char textAccountUnused[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "L'account selezionato non e' utilizzato da nessun terminale.\nSei sicuro di volerlo utilizzare?");
// The apostrophe in place of an accent is part of the lookup text, here and in the neighbouring
// account messages. Altering the spelling changes the translation key too.
inline constexpr char titleAccountInUse[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Account gia' in uso");
// The %1 stands on a line of its own and is followed directly by a full stop, so the inserted text
// should not end with punctuation or a line break.
inline constexpr char textAccountInUse[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "L'account selezionato e' gia' utilizzato dal terminale:\n%1.\nSei sicuro di volerlo utilizzare?");
inline constexpr char titleRestart[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Modificati i parametri principali del ZCTI");
inline constexpr char textSaveAndRestart[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Salva e riavvia");
inline constexpr char textRestartSoftphone[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "Cambiare i parametri del softphone richiede la chiusura di eventuali chiamate telefoniche in corso. Si è "
    "sicuri di voler applicare immediatamente le modifiche?");
inline constexpr char textRestartMode[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "I cambiamenti relativi alla tipologia di applicazione o alla lingua dell'interfaccia saranno operativi al "
    "prossimo riavvio dell'applicazione stessa. Si è sicuri di volere applicare immediatamente le modifiche e "
    "riavviare l'applicazione?");
inline constexpr char textTabAccounts[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Lista account");
inline constexpr char textTabAudio[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Impostazioni Softphone");
// Holds no words, so there is nothing to translate. With 1 and PCMA it gives "1. PCMA"; two such
// entries joined with the separator below read "1. PCMA | 2. PCMU".
inline constexpr char textCodec[] = "%1. %2";
inline constexpr char textCodecSeparator[] = " | ";
// Ends with the same break that textCertSeparator holds, so the first certificate starts on a new
// line just as the later ones do. The break is HTML and needs a widget that shows rich text; a
// newline character would not break the line there.
inline constexpr char textCertCopyFailed[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Errore durante la copia dei seguenti certificati:<br>  ");
inline constexpr char textCertSeparator[] = "<br>  ";
inline constexpr char textCertsAdded[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog",
                      "Sono stati aggiunti dei nuovi certificati; riavviare l'applicativo per renderli operativi");
// The spaces at the ends belong to the pieces, which makes plain concatenation work: "Copying " +
// "a.pem" + " to " + "certs" gives "Copying a.pem to certs".
inline constexpr char logCopying[] = "Copying ";
inline constexpr char logCopyTo[] = " to ";
inline constexpr char logUpdatingCert[] = "Updating previous copy of certificate ";
inline constexpr char titleBadShortcuts[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Tasti di scelta rapida non validi");
// The list replaces %1 after an empty line and is followed by one line break; a list that itself
// ends in a line break leaves an empty line before the last sentence. That sentence promises the
// user that the previous values come back, so the code showing it has to restore them.
inline constexpr char textBadShortcuts[] = QT_TRANSLATE_NOOP(
    "ZSettingsDialog",
    "I seguenti tasti di scelta rapida non sono validi o non è stato possibile registrarli sul sistema: "
    "\n\n%1\nVerranno ripristinati i valori precedenti.");
inline constexpr char logUnregistering[] = "Unregistering rapid CALL shortcut...";
// Completed by one of the two outcome words below. None of these pieces carries a space, so the
// separator must come from the output, as QDebug adds between items by default.
inline constexpr char logUnregistration[] = "Rapid CALL shortcut unregistration";
inline constexpr char logSucceded[] = "succeded";
inline constexpr char logFailed[] = "failed";
inline constexpr char logUpdatingShortcut[] = "Updating rapid CALL shortcut to";
inline constexpr char logBadShortcuts[] = "Cannot change settings due to these invalid shortcuts: ";
inline constexpr char titleActionError[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Errore");
// The quoted word is the caption of the field as the user sees it, so it has to follow that
// caption, in each translation as well.
inline constexpr char textEmptyAction[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Il campo \"Azione\" non può essere vuoto");
inline constexpr char titleDeleteAction[] = QT_TRANSLATE_NOOP("ZSettingsDialog", "Conferma cancellazione azione");
inline constexpr char textDeleteAction[] =
    QT_TRANSLATE_NOOP("ZSettingsDialog", "Si è sicuri di voler cancellare questa azione?");

// zcti.ini: groups, arrays and keys.
inline constexpr char groupCti[] = "CTI";
// Group and key names are the format of the file on disk. Renaming one compiles without complaint,
// but values saved earlier under the old name are no longer found and the reader falls back to its
// defaults.
inline constexpr char groupFavourites[] = "FAVOURITES";
inline constexpr char groupActions[] = "ACTIONS";
inline constexpr char groupGui[] = "GUI";
inline constexpr char groupReport[] = "CCReport";
// QSettings stores an array as numbered entries, counted from 1 in the file, plus a size entry. An
// array name therefore goes to beginReadArray or beginWriteArray and not to value().
inline constexpr char arrayAnswered[] = "AnsweredCallsTimeThreshold";
inline constexpr char arrayLost[] = "LostCallsTimeThreshold";
inline constexpr char keyPassword[] = "password";
// The slash separates group from key in QSettings, so this is the one key here that brings its own
// group. Used while another group is open it would be looked up beneath that group instead.
inline constexpr char keyDumpLinkoraMessages[] = "DEBUG/dumpLinkoraMessages";
inline constexpr char keyContact[] = "contact";
inline constexpr char keyThreshold[] = "threshold";
inline constexpr char keyLicense[] = "License";
inline constexpr char keyEulaOk[] = "eulaOk";
inline constexpr char keyZaddress[] = "Zaddress";
inline constexpr char keyUser[] = "user";
inline constexpr char keyAccount[] = "account";
inline constexpr char keySIPRegistrarAddress[] = "SIPRegistrarAddress";
inline constexpr char keySIPaddress[] = "SIPaddress";
inline constexpr char keySIPProtocol[] = "SIPProtocol";
inline constexpr char keySIPProxyAddress[] = "SIPProxyAddress";
inline constexpr char keySpkdevice[] = "spkdevice";
inline constexpr char keyRingdevice[] = "ringdevice";
inline constexpr char keyMicdevice[] = "micdevice";
inline constexpr char keySipTos[] = "SipTos";
inline constexpr char keyAudioTos[] = "AudioTos";
inline constexpr char keyCdrFilterValue[] = "cdrFilterValue";
// The unit is part of the name for many numeric keys: Millis, Seconds or Secs, Mins, Days. The
// file holds a bare number, so 2 means two minutes under checkUpdatesTimeoutMins but two seconds
// under cdrRefreshTimeoutSecs.
inline constexpr char keyMinJitterBufferMillis[] = "MinJitterBufferMillis";
inline constexpr char keySipMessageTrace[] = "SipMessageTrace";
inline constexpr char keyMaxJitterBufferMillis[] = "MaxJitterBufferMillis";
inline constexpr char keySecondsWithoutMediaBeforeHangup[] = "SecondsWithoutMediaBeforeHangup";
inline constexpr char keyCheckUpdatesTimeoutMins[] = "checkUpdatesTimeoutMins";
inline constexpr char keyMaxCdrViewDays[] = "maxCdrViewDays";
inline constexpr char keyRapidCallMods[] = "rapidCallMods";
inline constexpr char keyRapidCallKey[] = "rapidCallKey";
inline constexpr char keyUseLocalSipRegistrar[] = "useLocalSipRegistrar";
inline constexpr char keyQueueNames[] = "queueNames";
inline constexpr char keyContactsRefreshTimeoutSecs[] = "contactsRefreshTimeoutSecs";
inline constexpr char keyCdrRefreshTimeoutSecs[] = "cdrRefreshTimeoutSecs";
inline constexpr char keyCodecOrderRefreshTimeoutSecs[] = "codecOrderRefreshTimeoutSecs";
inline constexpr char keyIdentitiesRefreshTimeoutSecs[] = "identitiesRefreshTimeoutSecs";
inline constexpr char keyQueueStatsRefreshTimeoutSecs[] = "queueStatsRefreshTimeoutSecs";
inline constexpr char keyExcludedOutlookFolders[] = "excludedOutlookFolders";
inline constexpr char keyChatKeepAliveSendIntervalSecs[] = "chatKeepAliveSendIntervalSecs";
inline constexpr char keyEchoCanceller[] = "echoCanceller";
inline constexpr char keyEchoCancellerLmsFilter[] = "echoCancellerLmsFilter";
inline constexpr char keyEchoSuppressor[] = "echoSuppressor";
inline constexpr char keySuppressorLowerThreshold[] = "suppressorLowerThreshold";
inline constexpr char keySuppressorUpperThreshold[] = "suppressorUpperThreshold";
inline constexpr char keySuppressorDivider[] = "suppressorDivider";
inline constexpr char keySuppressorConvergenceMillis[] = "suppressorConvergenceMillis";
inline constexpr char keyX[] = "x";
inline constexpr char keyY[] = "y";
// Such a general word is unique only within its group, so the right group must be open when it is
// read or written.
inline constexpr char keyWidth[] = "width";
inline constexpr char keyHeight[] = "height";
inline constexpr char keySlimMode[] = "slimMode";
inline constexpr char keyKeypad[] = "keypad";
inline constexpr char keyVolumes[] = "volumes";
inline constexpr char keyQcallsCount[] = "qcallsCount";
inline constexpr char keyFuncButtons[] = "funcButtons";
inline constexpr char keyVisuallyImpaired[] = "visuallyImpaired";
inline constexpr char keyPlayTones[] = "playTones";
inline constexpr char keyPeriod[] = "period";
inline constexpr char keyOutputFileName[] = "outputFileName";
inline constexpr char keyUtf8pwd[] = "utf8pwd";
inline constexpr char keyStartMinimized[] = "startMinimized";
inline constexpr char keyPauseOnLogoff[] = "PauseOnLogoff";
inline constexpr char keyPauseOnIncomingCall[] = "PauseOnIncomingCall";
inline constexpr char keyCopyToCall[] = "CopyToCall";
inline constexpr char keyPopupCall[] = "PopupCall";
inline constexpr char keyLanguage[] = "Language";
inline constexpr char keyActionsToExten[] = "actionsToExten";
inline constexpr char keyOutboundActions[] = "outboundActions";
inline constexpr char keyActionsOnC2c[] = "actionsOnC2c";
inline constexpr char keyImportOutlookContacts[] = "importOutlookContacts";
inline constexpr char keyCheckUpdatesAtStartup[] = "checkUpdatesAtStartup";
inline constexpr char keyMainSplitterState[] = "mainSplitterState";
inline constexpr char keyLinesSplitterState[] = "linesSplitterState";
inline constexpr char keyFavTabState[] = "favTabState";
inline constexpr char keyExtTabState[] = "extTabState";
inline constexpr char keyContTabState[] = "contTabState";
inline constexpr char keyCdrTabState[] = "cdrTabState";
inline constexpr char keyMicVol[] = "micVol";
inline constexpr char keySpkVol[] = "spkVol";
inline constexpr char keyLayoutLock[] = "layoutLock";
inline constexpr char keyEvent[] = "event";
inline constexpr char keyActionType[] = "actionType";
inline constexpr char keyActionText[] = "actionText";
// Ends in a space because the rest of the entry name is appended to it: "CTI password " and "anna"
// give "CTI password anna". Changing the prefix makes passwords already stored under the old name
// unreachable.
inline constexpr char credentialKeyPrefix[] = "CTI password ";
inline constexpr char debugColumnCount[] = "table col count:";
inline constexpr char debugRestoredColumnCount[] = "restored table col count:";
inline constexpr char debugHeaderRestored[] = "Tab Header restored";
// First half of a message whose middle is the name of the header: "Failed to restore", name,
// "header, reverting changes...". The halves have no spaces at the joins and rely on the output to
// add them.
inline constexpr char logRestoreFailed[] = "Failed to restore";
inline constexpr char logReverting[] = "header, reverting changes...";
// Split in the same way as the message above, with the header name between this piece and
// logRevertFailedTail.
inline constexpr char logRevertFailed[] = "Unable to revert";
inline constexpr char logRevertFailedTail[] = "header state, bad things can happen...";

// wdgAccountItem.
inline constexpr char textNone[] = QT_TRANSLATE_NOOP("wdgAccountItem", "(nessuno)");
// When both values are filled in, arg(a, b) is the better form: with chained calls, a first value
// that itself contains "%2" would have that part replaced by the second.
inline constexpr char textDevice[] = "%1 %2";
inline constexpr char textMac[] = "(MAC: %1)";

} // namespace ZSettingsDialogTexts
