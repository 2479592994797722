#include "MediaCodec.h"

#include "MediaTrait.h"

MediaCodec::MediaCodec(const MediaCodecInfo &info, Logger *logger)
    : info(info)
    , logger(logger)
{
}

bool MediaCodec::allowsPTime(unsigned usecs)
{
    return info.allowsPTime(usecs);
}

// The codec already belongs to whoever holds it: the trait gets a reference that deletes nothing.
QSharedPointer<MediaCodec> MediaCodec::unownedSelf() const
{
    return QSharedPointer<MediaCodec>(const_cast<MediaCodec *>(this), [](MediaCodec *) {});
}

bool MediaCodec::inputMatches(const MediaTrait *trait) const
{
    return trait && trait->matchesCodecInput(unownedSelf());
}

bool MediaCodec::outputMatches(const MediaTrait *trait) const
{
    return trait && trait->matchesCodecOutput(unownedSelf());
}
