// One position of an output device's input table.
#pragma once

#include <QtCore/QtGlobal>

class VirtualInputDevice;

struct InDeviceEntry {
    enum State { ConnectPending = 1, Connected = 3, RemovePending = 4 };

    VirtualInputDevice *inputDevice = nullptr;
    quint64 readPosition = 0;
    int state = ConnectPending;
    int relativeVolumePercent = 100;
};
