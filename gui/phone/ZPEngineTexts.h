/*
 * Gathers the softphone driver's texts as constants, without any logic. The English ones are
 * worded for log lines. The Italian ones are source texts: QT_TRANSLATE_NOOP only marks them for
 * Qt's translation tools and leaves the array as it is, so the using code has to pass them through
 * ZPEngineLog::tr() first and fill in %1 and %2 afterwards. The Italian wording is the lookup key:
 * changing a letter here loses the message's existing translations, and the user sees the Italian
 * text.
 */
#pragma once

#include <QtCore/QtGlobal>

// The softphone driver's fixed texts: log prefixes and the user-visible messages (translated in
// the context "ZPEngine").
namespace ZPEngineTexts
{
// A signature goes first in a log line and is typed by hand, so it has to be changed together with
// its function; the compiler does not notice a difference.
inline constexpr char ctorSig[] = "ZPEngine::ZPEngine(const QMap<int, QString> &, const ZctiConfig &)";
inline constexpr char startSig[] = "bool ZPEngine::start()";
inline constexpr char shutdownSig[] = "int ZPEngine::shutdown()";
inline constexpr char codecsSig[] = "void ZPEngine::updateCodecsOrder(const QStringList &)";
inline constexpr char dtmfSig[] = "void ZPEngine::updateDtmfMode(LINKORA::DtmfMode)";
inline constexpr char registerSig[] = "int ZPEngine::registerSipAccount()";
inline constexpr char unregisterSig[] = "int ZPEngine::unregisterSipAccount()";
inline constexpr char setupSig[] = "bool ZPEngine::setupDevices()";

inline constexpr char failedToStart[] = "ZPEngine failed to start!";
// As worded, 20 and 60 are fine because they differ by 40, while 20 and 40 are not, since a
// difference of exactly 20 is not more than 20.
inline constexpr char jitterValuesNotOk[] =
    "Values passed for min and max jitterbuffer milliseconds dimensions are not ok "
    "(should be both >0 and their difference more than 20)";
inline constexpr char unknownTransport[] = "Unknown SIP transport setting, the softphone is not started:";
inline constexpr char transportFailed[] = "The SIP transport could not be set up, the softphone is not started:";

inline constexpr char initFailedText[] =
    QT_TRANSLATE_NOOP("ZPEngine", "Il motore SIP ha restituito il seguente errore: %1");
// The file has to stay UTF-8: QCoreApplication::translate() reads the source text as UTF-8, and
// the accented letters are part of the key.
inline constexpr char unknownTransportText[] =
    QT_TRANSLATE_NOOP("ZPEngine",
                      "Il protocollo di trasporto SIP \"%1\" non è supportato.\nIl softphone non è stato avviato.");
// Both values belong in one arg(a, b) call; with chained calls a %2 inside the first value would
// be replaced by the second.
inline constexpr char transportFailedText[] =
    QT_TRANSLATE_NOOP("ZPEngine",
                      "Non è stato possibile attivare il trasporto SIP %1: %2\nIl softphone non è stato avviato.");

// What the engine's refusal of a transport step means, in the user's words (the engine's own
// text goes to the log).
inline constexpr char certDirUnreadableText[] =
    QT_TRANSLATE_NOOP("ZPEngine", "la cartella dei certificati %1 non esiste o non è leggibile");
// A lower-case fragment without a full stop, so that it fits inside a sentence such as the one at
// %2 of transportFailedText.
inline constexpr char transportRefusedText[] =
    QT_TRANSLATE_NOOP("ZPEngine", "il motore SIP non può usare questo trasporto (codice %1)");

inline constexpr char noMicText[] = QT_TRANSLATE_NOOP("ZPEngine",
                                                      "Non è stato trovato un device audio per il microfono "
                                                      "valido.\nContattare l'amministratore di sistema per correggere "
                                                      "il problema.");
// The fallback text announces that the system default is used instead, the plain one that no
// usable device was found; the speaker and ringer texts below form the same pairs.
inline constexpr char micFallbackText[] = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Il device audio per il microfono indicato nelle impostazioni non ha risposto correttamente.\nVerrà utilizzato il "
    "microfono di default del sistema operativo.");
inline constexpr char noSpkText[] = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Non è stato trovato un device audio di ascolto valido.\nContattare l'amministratore di sistema per correggere il "
    "problema.");
inline constexpr char spkFallbackText[] = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Il device audio per l'ascolto indicato nelle impostazioni non ha risposto correttamente.\nVerrà utilizzato il "
    "device audio di default del sistema operativo.");
inline constexpr char noRingText[] = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Non è stato trovato un device audio per la suoneria valido.\nNon sarà possibile sentire la suoneria.\nContattare "
    "l'amministratore di sistema per correggere il problema.");
inline constexpr char ringFallbackText[] = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Il device audio per la suoneria indicato nelle impostazioni non ha risposto correttamente.\nVerrà utilizzato il "
    "device audio di default del sistema operativo.");

inline constexpr char noLinesText[] = QT_TRANSLATE_NOOP("ZPEngine", "Non ci sono più linee VoIP disponibili.");
// connectLineAudio() emits this just before it hangs up the line, hence the announcement that the
// call will end.
inline constexpr char micLineText[] = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Errore di comunicazione con il microfono.\nLa chiamata verrà interrotta.\nContattare l'amministratore di sistema "
    "per correggere il problema.");
inline constexpr char spkLineText[] = QT_TRANSLATE_NOOP(
    "ZPEngine",
    "Errore di comunicazione con la scheda audio. E' impossibile riprodurre i suoni.\nLa chiamata verrà "
    "interrotta.\nContattare l'amministratore di sistema per correggere il problema.");

// The sound devices found, one block each.
inline constexpr char deviceEngineName[] = "Device tal  Name:";
inline constexpr char deviceLongName[] = "device long Name:";
inline constexpr char deviceId[] = "device Id:";
inline constexpr char deviceSeparator[] = "-----------------------";

// Tone files of the sounds directory, in the order they are opened.
inline constexpr char ringingFile[] = "ringing.wav";
inline constexpr char busyToneFile[] = "busyTone.wav";
inline constexpr char remoteRingingFile[] = "remoteRingingTone.wav";
inline constexpr char callNoticeFile[] = "callNotice.wav";
inline constexpr char congestionToneFile[] = "congestionTone.wav";
inline constexpr char silenceFile[] = "silence.wav";
} // namespace ZPEngineTexts
