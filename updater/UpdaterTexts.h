// The texts the updater shows, marked for translation in the context of
// BaseUpdater, kept here so tests can compare them.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace UpdaterTexts
{

// The translation of one of the texts below.
inline QString ui(const char *text)
{
    return QCoreApplication::translate("BaseUpdater", text);
}

constexpr char replyNotUnderstood[] = QT_TRANSLATE_NOOP("BaseUpdater", "Risposta del server non riconosciuta");
constexpr char replyIncomplete[] = QT_TRANSLATE_NOOP("BaseUpdater", "Risposta del server incompleta");
constexpr char fileNameRefused[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nome di file non ammesso: %1");
constexpr char programNameRefused[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nome del programma non ammesso: %1");
constexpr char downloadUrlRefused[] = QT_TRANSLATE_NOOP("BaseUpdater", "Indirizzo di scaricamento non ammesso: %1");
constexpr char serverUnreachable[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "Server degli aggiornamenti non raggiungibile: %1");
constexpr char nothingToDownload[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nessun aggiornamento da scaricare");
constexpr char downloadFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Scaricamento non riuscito: %1");
constexpr char nothingToInstall[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nessun aggiornamento da installare");
constexpr char installRunning[] = QT_TRANSLATE_NOOP("BaseUpdater", "Installazione già in corso");
constexpr char folderWritableByOthers[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "La cartella degli aggiornamenti è modificabile da altri utenti: %1");
constexpr char stageFolderMissing[] = QT_TRANSLATE_NOOP("BaseUpdater", "Cartella di installazione non disponibile");
constexpr char installerChanged[] = QT_TRANSLATE_NOOP("BaseUpdater", "L'installer scaricato manca o è cambiato");
constexpr char installerUnsigned[] = QT_TRANSLATE_NOOP("BaseUpdater", "L'installer non è firmato");
constexpr char signatureNotDownloaded[] = QT_TRANSLATE_NOOP("BaseUpdater", "Firma dell'installer non scaricata");
constexpr char signatureNotSaved[] = QT_TRANSLATE_NOOP("BaseUpdater", "Firma dell'installer non salvata");
constexpr char signatureInvalid[] = QT_TRANSLATE_NOOP("BaseUpdater", "La firma dell'installer non è valida");
constexpr char signerUnknown[] = QT_TRANSLATE_NOOP("BaseUpdater", "L'installer è firmato da un firmatario sconosciuto");
constexpr char noTrustedSigner[] = QT_TRANSLATE_NOOP("BaseUpdater", "Nessun firmatario fidato configurato");
constexpr char signatureCheckFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Verifica della firma non riuscita");
constexpr char unpackFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Estrazione dell'aggiornamento non riuscita");
constexpr char programNotInDownload[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "Il programma da avviare non fa parte dello scaricamento: %1");
constexpr char launchFailed[] = QT_TRANSLATE_NOOP("BaseUpdater", "Avvio dell'installer non riuscito: %1");

} // namespace UpdaterTexts
