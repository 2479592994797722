#pragma once

#include <QtCore/QtGlobal>

// The user-visible names of the chat presences and the extension states,
// marked for translation in the program's context.
namespace StatusNamesTexts
{
constexpr char context[] = "ZeltronaCTI";
constexpr char offline[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Offline");

// Chat presences.
constexpr char presenceOnline[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Online");
constexpr char presenceAvailable[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Disponibile");
constexpr char presenceAway[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Fuori");
constexpr char presenceBusy[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Occupato");
constexpr char presenceUnavailable[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Non disponibile");

// Extension states.
constexpr char extenUnavailable[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Stato Interno non disponibile");
constexpr char extenIdle[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno libero");
constexpr char extenTalking[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno in conversazione");
constexpr char extenBusy[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno occupato");
constexpr char extenRinging[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "L'interno sta squillando");
constexpr char extenOnHold[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno in attesa");
} // namespace StatusNamesTexts
