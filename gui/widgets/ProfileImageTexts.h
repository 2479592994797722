#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

// The user-visible texts of the profile picture and its presence menu.
namespace ProfileImageTexts
{
// The translation of one of the texts below.
inline QString ui(const char *text)
{
    return QCoreApplication::translate("wdgProfileImage", text);
}

// Presence, then the status message (the separator is cut when there is none).
inline constexpr char presenceToolTip[] = QT_TRANSLATE_NOOP("wdgProfileImage", "%1: %2");
inline constexpr char statusMessagePlaceholder[] = QT_TRANSLATE_NOOP("wdgProfileImage", "Messaggio personalizzato");
} // namespace ProfileImageTexts
