#include "VirtualAudioInputDevice.h"

#include "VirtualDeviceGlobalConfig.h"

VirtualAudioInputDevice::VirtualAudioInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualInputDevice(name, registry)
{
    registry->registerAudioDevice(this);
}

VirtualAudioInputDevice::~VirtualAudioInputDevice()
{
    // Leave the lists before the audio part is gone, so no lookup finds a half-destroyed device.
    getRegistry()->unregisterVID(this);
}
