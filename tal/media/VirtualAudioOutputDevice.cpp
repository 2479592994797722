#include "VirtualAudioOutputDevice.h"

#include "VirtualDeviceGlobalConfig.h"

VirtualAudioOutputDevice::VirtualAudioOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualOutputDevice(name, registry)
{
    registry->registerAudioDevice(this);
}

VirtualAudioOutputDevice::~VirtualAudioOutputDevice()
{
    // Leave the lists before the audio part is gone, so no lookup finds a half-destroyed device.
    getRegistry()->unregisterVOD(this);
}
