// The per-device record shared by a device and its media interfaces.
#pragma once

#include "VdRingBuffer.h"
#include "VdRingManager.h"

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <atomic>

class AEC;
class MediaCodec;
class MediaVdRingBufferElement;
class VirtualDevice;

struct DeviceInfo {
    DeviceInfo(VirtualDevice *owner, const QString &name)
        : owner(owner)
        , name(name)
    {
    }
    DeviceInfo(const DeviceInfo &) = delete;
    DeviceInfo &operator=(const DeviceInfo &) = delete;

    VirtualDevice *owner;
    QString name;
    QSharedPointer<MediaCodec> codec;
    VdRingManager ringManager;
    QHash<VdRingBuffer::RingType, MediaVdRingBufferElement *> elements;
    quint64 m_deviceUsecsPerPkt = 20000;
    AEC *aec = nullptr; // the sound-card reader's; it owns it
    qint64 encodedBytes = 0;
    qint64 bytesRead = 0;
    bool endOfCycle = false;
    // Written by the engine thread or the device thread, read by the others.
    std::atomic<bool> paused{false};
    std::atomic<quint64> totalBytesRead{0};
    std::atomic<quint64> totalBytesWritten{0};
};
