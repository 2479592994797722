#include "ZPGuiStatusNames.h"

#include <QtCore/QCoreApplication>

namespace
{
constexpr char context[] = "ZeltronaCTI";
constexpr char offline[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Offline");
constexpr char extenUnavailable[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Stato Interno non disponibile");
constexpr char extenRinging[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "L'interno sta squillando");
constexpr char extenTalking[] = QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno in conversazione");

const char *const presenceTexts[] = {
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Online"),
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Disponibile"),
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Fuori"),
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Occupato"),
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Non disponibile"),
    offline,
};

// Indexed by state + 1 (states -1 to 17).
const char *const blfTexts[] = {
    extenUnavailable, // -1 NOTFOUND
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno libero"),
    extenTalking,
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno occupato"),
    offline,
    extenUnavailable, // 4: a state text the library did not know
    offline,
    offline,
    offline,
    extenRinging, // 8 RINGING
    extenRinging, // 9 INUSE_RINGING
    offline,
    offline,
    offline,
    offline,
    offline,
    offline,
    QT_TRANSLATE_NOOP("ZeltronaCTI", "Interno in attesa"), // 16 ONHOLD
    extenTalking, // 17 INUSE_ONHOLD
};
} // namespace

namespace ZPGUI
{

QString translatePresenceStatus(LINKORA::ChatPresence presence)
{
    const int i = int(presence);
    const int count = int(sizeof(presenceTexts) / sizeof(presenceTexts[0]));
    return QCoreApplication::translate(context, i >= 0 && i < count ? presenceTexts[i] : offline);
}

QString translateBlfStatus(LINKORA::BlfStatus status)
{
    const int i = int(status) + 1;
    const int count = int(sizeof(blfTexts) / sizeof(blfTexts[0]));
    return QCoreApplication::translate(context, i >= 0 && i < count ? blfTexts[i] : offline);
}

} // namespace ZPGUI
