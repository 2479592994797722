#pragma once

#include <QtCore/QtGlobal>

// The texts of a voicemail message's line: user-visible strings marked for
// translation in the widget's context, its look, marks, icons and log lines.
namespace VoicemailLineTexts
{
constexpr char rowStyleSheet[] = "wdgVoicemailLine{background-color:rgba(255,255,255,200);border:1px solid silver}";
constexpr char dateFormat[] = "dd-MM-yyyy, HH:mm";
constexpr char unknownSender[] = QT_TRANSLATE_NOOP("wdgVoicemailLine", "Unknown");
constexpr char errorTitle[] = QT_TRANSLATE_NOOP("wdgVoicemailLine", "Errore!");
constexpr char downloadErrorText[] = QT_TRANSLATE_NOOP("wdgVoicemailLine", "Impossibile scaricare il messaggio vocale");
constexpr char downloadFailedText[] = QT_TRANSLATE_NOOP("wdgVoicemailLine", "Download non riuscito");
constexpr char failedStyleSheet[] = "color:#b00020";
constexpr char pauseIcon[] = ":/images/pausa_gray.png";
constexpr char playIcon[] = ":/images/play.png";
constexpr char markNew[] = "*";
constexpr char markUrgent[] = "!";
constexpr char senderLabel[] = "%1 %2";

constexpr char logSender[] = "VM MITTENTE: ";
constexpr char logDownloadStarting[] = "Starting download...";
constexpr char logNoTemporaryDirectory[] = "Cannot open temporary directory for download!";
constexpr char logDelete[] = "Delete message: ";
constexpr char logPositionChanged[] = "positionChanged ";
constexpr char logUnexpectedDuration[] = "Got unexpected audio duration: ";
constexpr char logAudioUnavailable[] = "Voicemail file audio is not available!";
constexpr char logPlayerError[] = "Voicemail player error message: ";
constexpr char logSeeking[] = "Seeking audio: ";
constexpr char logPlaying[] = "Playing audio";
constexpr char logPausing[] = "Pausing audio";
} // namespace VoicemailLineTexts
