// Audio input device: registers its audio form with the registry.
#pragma once

#include "VirtualAudioDevice.h"
#include "VirtualInputDevice.h"

class VirtualAudioInputDevice : public VirtualInputDevice, public VirtualAudioDevice
{
    Q_OBJECT
public:
    VirtualAudioInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualAudioInputDevice() override;
};
