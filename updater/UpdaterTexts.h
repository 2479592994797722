// The texts the updater shows, marked for translation in the context of the
// class that shows them, kept here so tests can compare them.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace UpdaterTexts
{

// The refusals and failures of BaseUpdater.
inline QString updater(const char *text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds
    // nothing and returns the Italian source text. Placeholders are left in place for the caller
    // to fill after translation.
    return QCoreApplication::translate("BaseUpdater", text);
}

// QT_TRANSLATE_NOOP only marks the literal for lupdate and leaves it unchanged, which is why it
// can initialise a constexpr array. The Italian text is also the lookup key: rewording it here
// detaches its existing translations.
inline constexpr char replyNotUnderstood[] = QT_TRANSLATE_NOOP("BaseUpdater", "Risposta del server non riconosciuta");
inline constexpr char replyIncomplete[] = QT_TRANSLATE_NOOP("BaseUpdater", "Risposta del server incompleta");
// "%1" stands for the refused name; a translation has to keep it, or the name is lost from the
// message.
inline constexpr char fileNameRefused[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nome di file non ammesso: %1");
inline constexpr char programNameRefused[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nome del programma non ammesso: %1");
inline constexpr char downloadUrlRefused[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "Indirizzo di scaricamento non ammesso: %1");
// Ends in a colon and "%1", so the reason put there should read on as part of the sentence.
inline constexpr char serverUnreachable[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "Server degli aggiornamenti non raggiungibile: %1");
inline constexpr char nothingToDownload[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nessun aggiornamento da scaricare");
inline constexpr char downloadFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Scaricamento non riuscito: %1");
inline constexpr char nothingToInstall[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nessun aggiornamento da installare");
// Holds a non-ASCII letter. translate reads its source text as UTF-8, so this file and the
// compiler's execution character set have to be UTF-8.
inline constexpr char installRunning[] = QT_TRANSLATE_NOOP("BaseUpdater", "Installazione già in corso");
inline constexpr char folderWritableByOthers[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "La cartella degli aggiornamenti è modificabile da altri utenti: %1");
inline constexpr char stageFolderMissing[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "Cartella di installazione non disponibile");
// One text for two cases: the downloaded installer is gone, or it is no longer the same.
inline constexpr char installerChanged[] = QT_TRANSLATE_NOOP("BaseUpdater", "L'installer scaricato manca o è cambiato");
// Says that the installer carries no signature; the next two say that its signature could not be
// downloaded or saved.
inline constexpr char installerUnsigned[] = QT_TRANSLATE_NOOP("BaseUpdater", "L'installer non è firmato");
inline constexpr char signatureNotDownloaded[] = QT_TRANSLATE_NOOP("BaseUpdater", "Firma dell'installer non scaricata");
inline constexpr char signatureNotSaved[] = QT_TRANSLATE_NOOP("BaseUpdater", "Firma dell'installer non salvata");
// Says the signature itself is invalid, whereas signerUnknown speaks of a signature by someone not
// known.
inline constexpr char signatureInvalid[] = QT_TRANSLATE_NOOP("BaseUpdater", "La firma dell'installer non è valida");
inline constexpr char signerUnknown[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "L'installer è firmato da un firmatario sconosciuto");
// Concerns the setup of this program, not the download: no trusted signer is configured.
inline constexpr char noTrustedSigner[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nessun firmatario fidato configurato");
inline constexpr char signatureCheckFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Verifica della firma non riuscita");
inline constexpr char unpackFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Estrazione dell'aggiornamento non riuscita");
inline constexpr char programNotInDownload[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "Il programma da avviare non fa parte dello scaricamento: %1");
inline constexpr char launchFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Avvio dell'installer non riuscito: %1");

// The net texts are lower-case fragments without a full stop, fit to follow a colon. With
// netHostNotFound as its reason, serverUnreachable reads "Server degli aggiornamenti non
// raggiungibile: server non trovato".
inline constexpr char netRefused[] = QT_TRANSLATE_NOOP("BaseUpdater", "connessione rifiutata dal server");
inline constexpr char netClosed[] = QT_TRANSLATE_NOOP("BaseUpdater", "connessione chiusa dal server");
inline constexpr char netHostNotFound[] = QT_TRANSLATE_NOOP("BaseUpdater", "server non trovato");
inline constexpr char netTimedOut[] = QT_TRANSLATE_NOOP("BaseUpdater", "il server non ha risposto in tempo");
// Names an invalid server certificate as the cause, so it does not suit other failures of a secure
// connection.
inline constexpr char netTls[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "connessione sicura non riuscita: certificato del server non valido");
inline constexpr char netUnreachable[] = QT_TRANSLATE_NOOP("BaseUpdater", "rete non raggiungibile");
inline constexpr char netProxy[] = QT_TRANSLATE_NOOP("BaseUpdater", "errore del proxy");
inline constexpr char netNotFound[] = QT_TRANSLATE_NOOP("BaseUpdater", "file non trovato sul server");
inline constexpr char netDenied[] = QT_TRANSLATE_NOOP("BaseUpdater", "accesso negato dal server");
inline constexpr char netServer[] = QT_TRANSLATE_NOOP("BaseUpdater", "errore del server");
// The general wording; of the net texts only this one has a placeholder of its own.
inline constexpr char netOther[] = QT_TRANSLATE_NOOP("BaseUpdater", "errore di rete (%1)");

// The transfers of FileXferManager.
inline QString xfer(const char *text)
{
    // Same lookup with another context: a text marked for BaseUpdater would come back untranslated
    // from here.
    return QCoreApplication::translate("FileXferManager", text);
}

inline constexpr char xferNameRefused[] = QT_TRANSLATE_NOOP("FileXferManager", "nome di file o indirizzo non ammesso");
// Takes two values. Fill them with one arg call: filled one after the other, a "%2" inside the
// first value would be replaced as well.
inline constexpr char xferCannotWrite[] = QT_TRANSLATE_NOOP("FileXferManager", "impossibile scrivere %1: %2");
// "%1" is the announced size; with 500 it reads "più dati dei 500 byte annunciati".
inline constexpr char xferTooLong[] = QT_TRANSLATE_NOOP("FileXferManager", "più dati dei %1 byte annunciati");
// Says that the file's digests differ from those given by the server.
inline constexpr char xferHashMismatch[] =
    QT_TRANSLATE_NOOP("FileXferManager", "le impronte del file non sono quelle del server");
inline constexpr char xferCannotMove[] = QT_TRANSLATE_NOOP("FileXferManager", "impossibile spostare il file in %1");

// The progress dialog of CheckUpdateDlg.
inline QString dialog(const char *text)
{
    // Third context; the dialog texts below have no placeholders and can be shown as returned.
    return QCoreApplication::translate("CheckUpdateDlg", text);
}

inline constexpr char dialogCancel[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Annulla");
inline constexpr char dialogClose[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Chiudi");
// This and the next two name successive stages: fetching the list, downloading, updating.
inline constexpr char dialogFetchingList[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Recupero lista aggiornamenti...");
inline constexpr char dialogDownloading[] =
    QT_TRANSLATE_NOOP("CheckUpdateDlg", "Scaricamento componenti aggiuntivi...");
inline constexpr char dialogUpdating[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Aggiornamento componenti in corso...");

} // namespace UpdaterTexts
