// Echo-cancel settings of one audio device, read by the sound-card media interface.
#pragma once

#include <QtCore/QtGlobal>

struct DeviceInfo;
class VirtualAudioDevice;
class VirtualAudioOutputDevice;

struct AudioDeviceInfo {
    VirtualAudioDevice *owner = nullptr;
    DeviceInfo *deviceInfo = nullptr;
    VirtualAudioOutputDevice *echoCancelReference = nullptr;
    quint64 echoRingPosition = quint64(-1);
    bool echoCancelStarted = false;
    bool echoSuppressionStarted = false;
    bool lmsFilterEnabled = true;
    double suppressionAudioTholdLow = 1.0;
    double suppressionAudioTholdHigh = 30.0;
    int suppressionTholdSwitchMsecs = 5000;
    int suppressionMaxDivider = 30;

    // Lets the reference's media cache serve its readers at once; 0.
    int resetEchoCancel();
};
