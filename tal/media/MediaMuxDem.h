// Between a device thread and its media interface: hands packets in and out.
#pragma once

#include "TALMediaSupport.h"

#include <QtCore/QString>

class MediaInfo;
class MediaInterface;
struct DeviceInfo;

// The operations are no-ops returning 0, so a subclass for one direction can leave the other
// direction's calls alone.
class MediaMuxDem
{
public:
    MediaMuxDem(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction);
    virtual ~MediaMuxDem() = default;
    virtual int startStream()
    {
        return 0;
    }
    virtual int stopStream()
    {
        return 0;
    }
    virtual int muxMedia()
    {
        return 0;
    }
    virtual int demuxMedia()
    {
        return 0;
    }

protected:
    DeviceInfo *m_deviceInfo;
    // The defaulted destructor does not delete this, so its lifetime is up to whoever sets it.
    MediaInterface *m_interface = nullptr;
    QString m_name;
};

class RawMediaMuxDem : public MediaMuxDem
{
public:
    RawMediaMuxDem(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction, MediaInfo *format)
        : MediaMuxDem(info, direction)
        , m_format(format)
    {
    }

protected:
    // A bare pointer that this class does not delete; the format must outlive the object's use of
    // it.
    MediaInfo *m_format;
};
