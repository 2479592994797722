// Output side of the device framework: pulls media from up to 25 input devices.
#pragma once

#include "InDeviceEntry.h"
#include "VirtualDevice.h"

#include <QtCore/QMutex>
#include <QtCore/QVector>

class VirtualInputDevice;

class VirtualOutputDevice : public VirtualDevice
{
    Q_OBJECT
public:
    static constexpr int maxInputDevices = 25;

    VirtualOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    ~VirtualOutputDevice() override;

    int registerInputDevice(VirtualInputDevice *input);
    int unregisterInputDevice(VirtualInputDevice *input);
    void performVidCDOps();

    // The input device of each of the 25 positions (null when empty), taken under the table lock.
    QVector<VirtualInputDevice *> inputTableSnapshot() const;

private:
    mutable QMutex m_tableMutex;
    QVector<InDeviceEntry *> vectInDevices;
};
