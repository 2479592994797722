/*
 * Maps a presence value to a slot and a slot to a resource path; the order of the picture table
 * must match the numbers indexOf() returns.
 */
#include "ChatPresencePictures.h"

namespace
{
const char *const kPictures[ChatPresencePictures::count] = {":/images/zctiReady.png",
                                                            ":/images/zctiAway.png",
                                                            ":/images/zctiBusy.png",
                                                            ":/images/zctiUnavailable.png",
                                                            ":/images/zctiOffline.png"};
} // namespace

int ChatPresencePictures::indexOf(int presence)
{
    switch (presence) {
    case LINKORA::PRESENCE_ONLINE:
    case LINKORA::PRESENCE_AVAILABLE:
        return 0;
    case LINKORA::PRESENCE_AWAY:
        return 1;
    case LINKORA::PRESENCE_BUSY:
        return 2;
    case LINKORA::PRESENCE_XAWAY:
        return 3;
    default:
        return 4;
    }
}

// The index is not checked here: it must be 0 to count - 1, as indexOf() returns.
QString ChatPresencePictures::path(int index)
{
    return QLatin1String(kPictures[index]);
}
