// Audio output device: registers its audio form with the registry.
#pragma once

#include "VirtualAudioDevice.h"
#include "VirtualOutputDevice.h"

class VirtualAudioOutputDevice : public VirtualOutputDevice, public VirtualAudioDevice
{
    Q_OBJECT
public:
    VirtualAudioOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualAudioOutputDevice() override;
};
