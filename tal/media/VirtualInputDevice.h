// Input side of the device framework: produces media for output devices.
#pragma once

#include "VirtualDevice.h"

class VirtualInputDevice : public VirtualDevice
{
    Q_OBJECT
public:
    VirtualInputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualInputDevice() override;
};
