#include "VirtualInputDevice.h"

#include "VirtualDeviceGlobalConfig.h"

VirtualInputDevice::VirtualInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualDevice(name, registry)
{
    registry->registerVID(this);
}

VirtualInputDevice::~VirtualInputDevice()
{
    getRegistry()->unregisterVID(this);
}
