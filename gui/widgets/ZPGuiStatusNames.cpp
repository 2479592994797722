/*
 * Turns a presence or extension state into a source text by array index and has Qt translate it; a
 * value outside the array gives the offline text.
 */
#include "ZPGuiStatusNames.h"
#include "StatusNamesTexts.h"

#include <QtCore/QCoreApplication>

using namespace StatusNamesTexts;

namespace
{
// The order must match the numbers of LINKORA::ChatPresence, 0 to 5.
const char *const presenceTexts[] = {
    presenceOnline,
    presenceAvailable,
    presenceAway,
    presenceBusy,
    presenceUnavailable,
    offline,
};

// Indexed by state + 1 (states -1 to 17).
const char *const blfTexts[] = {
    extenUnavailable, // -1 NOTFOUND
    extenIdle,        extenTalking, extenBusy, offline,
    extenUnavailable, // 4: a state text the library did not know
    offline,          offline,      offline,
    extenRinging, // 8 RINGING
    extenRinging, // 9 INUSE_RINGING
    offline,          offline,      offline,   offline, offline, offline,
    extenOnHold, // 16 ONHOLD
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
    // The shift puts state -1 at entry 0 and state 8 at entry 9. State 18 becomes 19, just past
    // the 19 entries, and gives offline.
    const int i = int(status) + 1;
    const int count = int(sizeof(blfTexts) / sizeof(blfTexts[0]));
    return QCoreApplication::translate(context, i >= 0 && i < count ? blfTexts[i] : offline);
}

} // namespace ZPGUI
