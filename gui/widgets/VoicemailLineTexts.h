/*
 * Holds constants only; nothing is translated where it is defined. QT_TRANSLATE_NOOP leaves the
 * literal unchanged and lets lupdate collect it, so code that shows such a text has to look it up
 * at run time in the same wdgVoicemailLine context, or the source wording appears.
 */
#pragma once

#include <QtCore/QtGlobal>

// The texts of a voicemail message's line: user-visible strings marked for
// translation in the widget's context, its look, marks, icons and log lines.
namespace VoicemailLineTexts
{
// The type selector matches the meta-object class name, so child widgets of other classes do not
// get the border.
inline constexpr char rowStyleSheet[] =
    "wdgVoicemailLine{background-color:rgba(255,255,255,200);border:1px solid silver}";
// MM is the month and mm the minutes: 5 March 2024, 14:07 gives "05-03-2024, 14:07".
inline constexpr char dateFormat[] = "dd-MM-yyyy, HH:mm";
inline constexpr char unknownSender[] = QT_TRANSLATE_NOOP("wdgVoicemailLine", "Unknown");
inline constexpr char errorTitle[] = QT_TRANSLATE_NOOP("wdgVoicemailLine", "Errore!");
inline constexpr char downloadErrorText[] =
    QT_TRANSLATE_NOOP("wdgVoicemailLine", "Impossibile scaricare il messaggio vocale");
inline constexpr char downloadFailedText[] = QT_TRANSLATE_NOOP("wdgVoicemailLine", "Download non riuscito");
// Without a selector, the colour applies to the widget it is set on and to its children.
inline constexpr char failedStyleSheet[] = "color:#b00020";
inline constexpr char pauseIcon[] = ":/images/pausa_gray.png";
inline constexpr char playIcon[] = ":/images/play.png";
inline constexpr char markNew[] = "*";
inline constexpr char markUrgent[] = "!";
inline constexpr char senderLabel[] = "%1 %2";

inline constexpr char logSender[] = "VM MITTENTE: ";
inline constexpr char logDownloadStarting[] = "Starting download...";
inline constexpr char logNoTemporaryDirectory[] = "Cannot open temporary directory for download!";
inline constexpr char logDelete[] = "Delete message: ";
inline constexpr char logPositionChanged[] = "positionChanged ";
inline constexpr char logUnexpectedDuration[] = "Got unexpected audio duration: ";
inline constexpr char logAudioUnavailable[] = "Voicemail file audio is not available!";
inline constexpr char logPlayerError[] = "Voicemail player error message: ";
inline constexpr char logSeeking[] = "Seeking audio: ";
inline constexpr char logPlaying[] = "Playing audio";
inline constexpr char logPausing[] = "Pausing audio";
} // namespace VoicemailLineTexts
