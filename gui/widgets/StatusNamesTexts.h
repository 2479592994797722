#pragma once

#include <QtCore/QtGlobal>

// The user-visible names of the chat presences and the extension states,
// marked for translation in the program's context.
namespace StatusNamesTexts
{
inline constexpr char context[] = "ZeltronaCTI";
inline constexpr char offline[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Offline");

// Chat presences.
inline constexpr char presenceOnline[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Online");
inline constexpr char presenceAvailable[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Disponibile");
inline constexpr char presenceAway[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Fuori");
inline constexpr char presenceBusy[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Occupato");
inline constexpr char presenceUnavailable[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Non disponibile");

// Extension states.
inline constexpr char extenUnavailable[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Stato Interno non disponibile");
inline constexpr char extenIdle[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno libero");
inline constexpr char extenTalking[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno in conversazione");
inline constexpr char extenBusy[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno occupato");
inline constexpr char extenRinging[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "L'interno sta squillando");
inline constexpr char extenOnHold[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno in attesa");
} // namespace StatusNamesTexts
