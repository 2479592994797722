#pragma once

#include <QtCore/QtGlobal>

// The softphone driver's fixed texts: log prefixes and the user-visible messages (translated in
// the context "ZPEngine").
namespace ZPEngineTexts
{
constexpr const char *ctorSig = "ZPEngine::ZPEngine(const QMap<int, QString> &, const ZctiConfig &)";
constexpr const char *startSig = "bool ZPEngine::start()";
constexpr const char *shutdownSig = "int ZPEngine::shutdown()";
constexpr const char *codecsSig = "void ZPEngine::updateCodecsOrder(const QStringList &)";
constexpr const char *dtmfSig = "void ZPEngine::updateDtmfMode(LINKORA::DtmfMode)";
constexpr const char *registerSig = "int ZPEngine::registerSipAccount()";
constexpr const char *unregisterSig = "int ZPEngine::unregisterSipAccount()";
constexpr const char *setupSig = "bool ZPEngine::setupDevices()";

constexpr const char *failedToStart = "ZPEngine failed to start!";
constexpr const char *jitterValuesNotOk =
    "Values passed for min and max jitterbuffer milliseconds dimensions are not ok "
    "(should be both >0 and their difference more than 20)";
constexpr const char *unknownTransport = "Unknown SIP transport setting, the softphone is not started:";
constexpr const char *transportFailed = "The SIP transport could not be set up, the softphone is not started:";

constexpr const char *initFailedText =
    QT_TRANSLATE_NOOP("ZPEngine", "Il motore SIP ha restituito il seguente errore: %1");
constexpr const char *unknownTransportText =
    QT_TRANSLATE_NOOP("ZPEngine",
                      "Il protocollo di trasporto SIP \"%1\" non è supportato.\nIl softphone non è stato avviato.");
constexpr const char *transportFailedText =
    QT_TRANSLATE_NOOP("ZPEngine",
                      "Non è stato possibile attivare il trasporto SIP %1: %2\nIl softphone non è stato avviato.");

// What the engine's refusal of a transport step means, in the user's words (the engine's own
// text goes to the log).
constexpr const char *certDirUnreadableText =
    QT_TRANSLATE_NOOP("ZPEngine", "la cartella dei certificati %1 non esiste o non è leggibile");
constexpr const char *transportRefusedText =
    QT_TRANSLATE_NOOP("ZPEngine", "il motore SIP non può usare questo trasporto (codice %1)");

constexpr const char *noMicText = QT_TRANSLATE_NOOP("ZPEngine",
                                                    "Non è stato trovato un device audio per il microfono "
                                                    "valido.\nContattare l'amministratore di sistema per correggere "
                                                    "il problema.");
constexpr const char *micFallbackText = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Il device audio per il microfono indicato nelle impostazioni non ha risposto correttamente.\nVerrà utilizzato il "
    "microfono di default del sistema operativo.");
constexpr const char *noSpkText = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Non è stato trovato un device audio di ascolto valido.\nContattare l'amministratore di sistema per correggere il "
    "problema.");
constexpr const char *spkFallbackText = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Il device audio per l'ascolto indicato nelle impostazioni non ha risposto correttamente.\nVerrà utilizzato il "
    "device audio di default del sistema operativo.");
constexpr const char *noRingText = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Non è stato trovato un device audio per la suoneria valido.\nNon sarà possibile sentire la suoneria.\nContattare "
    "l'amministratore di sistema per correggere il problema.");
constexpr const char *ringFallbackText = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Il device audio per la suoneria indicato nelle impostazioni non ha risposto correttamente.\nVerrà utilizzato il "
    "device audio di default del sistema operativo.");

constexpr const char *noLinesText = QT_TRANSLATE_NOOP("ZPEngine", "Non ci sono più linee VoIP disponibili.");
constexpr const char *micLineText = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Errore di comunicazione con il microfono.\nLa chiamata verrà interrotta.\nContattare l'amministratore di sistema "
    "per correggere il problema.");
constexpr const char *spkLineText = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Errore di comunicazione con la scheda audio. E' impossibile riprodurre i suoni.\nLa chiamata verrà "
    "interrotta.\nContattare l'amministratore di sistema per correggere il problema.");

// The sound devices found, one block each.
constexpr const char *deviceEngineName = "Device tal  Name:";
constexpr const char *deviceLongName = "device long Name:";
constexpr const char *deviceId = "device Id:";
constexpr const char *deviceSeparator = "-----------------------";

// Tone files of the sounds directory, in the order they are opened.
constexpr const char *ringingFile = "ringing.wav";
constexpr const char *busyToneFile = "busyTone.wav";
constexpr const char *remoteRingingFile = "remoteRingingTone.wav";
constexpr const char *callNoticeFile = "callNotice.wav";
constexpr const char *congestionToneFile = "congestionTone.wav";
constexpr const char *silenceFile = "silence.wav";
} // namespace ZPEngineTexts
