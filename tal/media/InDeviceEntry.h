// One position of an output device's input table.
#pragma once

#include <QtCore/QtGlobal>

class MediaInfo;
class VirtualInputDevice;

struct InDeviceEntry {
    enum State { ConnectPending = 1, Connected = 3, RemovePending = 4 };

    InDeviceEntry() = default;
    InDeviceEntry(const InDeviceEntry &) = delete;
    InDeviceEntry &operator=(const InDeviceEntry &) = delete;
    ~InDeviceEntry();

    VirtualInputDevice *inputDevice = nullptr;
    quint64 readPosition = 0;
    int state = ConnectPending;
    int relativeVolumePercent = 100;
    MediaInfo *format = nullptr; // owned; the last format seen from the input
};
