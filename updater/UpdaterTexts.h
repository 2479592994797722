// The texts the updater shows, marked for translation in the context of the
// class that shows them, kept here so tests can compare them.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtNetwork/QNetworkReply>

namespace UpdaterTexts
{

// The refusals and failures of BaseUpdater.
inline QString updater(const char *text)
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

constexpr char netRefused[] = QT_TRANSLATE_NOOP("BaseUpdater", "connessione rifiutata dal server");
constexpr char netClosed[] = QT_TRANSLATE_NOOP("BaseUpdater", "connessione chiusa dal server");
constexpr char netHostNotFound[] = QT_TRANSLATE_NOOP("BaseUpdater", "server non trovato");
constexpr char netTimedOut[] = QT_TRANSLATE_NOOP("BaseUpdater", "il server non ha risposto in tempo");
constexpr char netTls[] =
    QT_TRANSLATE_NOOP("BaseUpdater", "connessione sicura non riuscita: certificato del server non valido");
constexpr char netUnreachable[] = QT_TRANSLATE_NOOP("BaseUpdater", "rete non raggiungibile");
constexpr char netProxy[] = QT_TRANSLATE_NOOP("BaseUpdater", "errore del proxy");
constexpr char netNotFound[] = QT_TRANSLATE_NOOP("BaseUpdater", "file non trovato sul server");
constexpr char netDenied[] = QT_TRANSLATE_NOOP("BaseUpdater", "accesso negato dal server");
constexpr char netServer[] = QT_TRANSLATE_NOOP("BaseUpdater", "errore del server");
constexpr char netOther[] = QT_TRANSLATE_NOOP("BaseUpdater", "errore di rete (%1)");

// A network failure in words chosen from its code; Qt's text is English and
// goes only to the log. A transfer stopped by its timer ends as canceled.
inline QString replyError(QNetworkReply::NetworkError code)
{
    const char *text = netOther;
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        text = netRefused;
        break;
    case QNetworkReply::RemoteHostClosedError:
        text = netClosed;
        break;
    case QNetworkReply::HostNotFoundError:
        text = netHostNotFound;
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        text = netTimedOut;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        text = netTls;
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        text = netUnreachable;
        break;
    case QNetworkReply::ContentNotFoundError:
        text = netNotFound;
        break;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::AuthenticationRequiredError:
        text = netDenied;
        break;
    default:
        if (code >= QNetworkReply::ProxyConnectionRefusedError && code <= QNetworkReply::UnknownProxyError)
            text = netProxy;
        else if (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError)
            text = netServer;
        break;
    }
    return text == netOther ? updater(text).arg(int(code)) : updater(text);
}

// The transfers of FileXferManager.
inline QString xfer(const char *text)
{
    return QCoreApplication::translate("FileXferManager", text);
}

constexpr char xferNameRefused[] = QT_TRANSLATE_NOOP("FileXferManager", "nome di file o indirizzo non ammesso");
constexpr char xferCannotWrite[] = QT_TRANSLATE_NOOP("FileXferManager", "impossibile scrivere %1: %2");
constexpr char xferTooLong[] = QT_TRANSLATE_NOOP("FileXferManager", "più dati dei %1 byte annunciati");
constexpr char xferHashMismatch[] =
    QT_TRANSLATE_NOOP("FileXferManager", "le impronte del file non sono quelle del server");
constexpr char xferCannotMove[] = QT_TRANSLATE_NOOP("FileXferManager", "impossibile spostare il file in %1");

// The progress dialog of CheckUpdateDlg.
inline QString dialog(const char *text)
{
    return QCoreApplication::translate("CheckUpdateDlg", text);
}

constexpr char dialogCancel[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Annulla");
constexpr char dialogClose[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Chiudi");
constexpr char dialogFetchingList[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Recupero lista aggiornamenti...");
constexpr char dialogDownloading[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Scaricamento componenti aggiuntivi...");
constexpr char dialogUpdating[] = QT_TRANSLATE_NOOP("CheckUpdateDlg", "Aggiornamento componenti in corso...");

} // namespace UpdaterTexts
