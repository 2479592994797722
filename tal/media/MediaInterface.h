// Separates a device thread from its hardware or network end.
#pragma once

#include "TALMediaSupport.h"

#include <QtCore/QString>

class Logger;
struct DeviceInfo;
struct MediaBuffers;

// Stream and device calls do nothing and return 0 here, so a subclass overrides just the ones its
// end needs.
class MediaInterface
{
public:
    MediaInterface(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction);
    virtual int read()
    {
        return 0;
    }
    virtual int write()
    {
        return 0;
    }
    // Virtual, so deleting through a MediaInterface pointer runs the subclass's destructor first.
    virtual ~MediaInterface();
    virtual int startStream()
    {
        return 0;
    }
    virtual int stopStream()
    {
        return 0;
    }
    virtual int initDevice()
    {
        return 0;
    }
    virtual int closeDevice()
    {
        return 0;
    }
    void initLogger(const QString &loggerName, const QString &fileName);
    QString getName() const
    {
        return m_name;
    }

protected:
    DeviceInfo *m_deviceInfo;
    QString m_name;
    TALMediaSupport::MediaDirectionEnum m_direction;
    MediaBuffers *m_mediaBuffers = nullptr;
    // Has no default here, unlike the pointers on either side of it, so a constructor has to set
    // it.
    bool m_hasDevice;
    Logger *m_logger = nullptr;
};
