#include "VirtualOutputDevice.h"

#include "VirtualDeviceGlobalConfig.h"

VirtualOutputDevice::VirtualOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualDevice(name, registry)
    , vectInDevices(maxInputDevices, nullptr)
{
    registry->registerVOD(this);
}

VirtualOutputDevice::~VirtualOutputDevice()
{
    getRegistry()->unregisterVOD(this);
    qDeleteAll(vectInDevices);
}

int VirtualOutputDevice::registerInputDevice(VirtualInputDevice *input)
{
    QMutexLocker lock(&m_tableMutex);
    for (const InDeviceEntry *entry : qAsConst(vectInDevices)) {
        if (entry && entry->inputDevice == input)
            return -201;
    }
    for (auto &slot : vectInDevices) {
        if (!slot) {
            slot = new InDeviceEntry;
            slot->inputDevice = input;
            return 0;
        }
    }
    return -206;
}

int VirtualOutputDevice::unregisterInputDevice(VirtualInputDevice *input)
{
    QMutexLocker lock(&m_tableMutex);
    for (InDeviceEntry *entry : qAsConst(vectInDevices)) {
        if (entry && entry->inputDevice == input) {
            entry->state = InDeviceEntry::RemovePending;
            return 0;
        }
    }
    return -200;
}

void VirtualOutputDevice::performVidCDOps()
{
    QMutexLocker lock(&m_tableMutex);
    for (auto &slot : vectInDevices) {
        if (!slot)
            continue;
        if (slot->state == InDeviceEntry::ConnectPending) {
            slot->state = InDeviceEntry::Connected;
        } else if (slot->state == InDeviceEntry::RemovePending) {
            delete slot;
            slot = nullptr;
        }
    }
}

QVector<VirtualInputDevice *> VirtualOutputDevice::inputTableSnapshot() const
{
    QVector<VirtualInputDevice *> inputs(maxInputDevices, nullptr);
    QMutexLocker lock(&m_tableMutex);
    for (int i = 0; i < maxInputDevices; ++i) {
        if (vectInDevices.at(i))
            inputs[i] = vectInDevices.at(i)->inputDevice;
    }
    return inputs;
}
