// One sound device as the sound hardware layer lists it.
#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

struct TalAudioDeviceInfo {
    int deviceIndex = -1;
    QString deviceName;
    int hostApiIndex = -1;
    QString backendName;
    bool isDefaultBackend = false;
    int deviceType = 0; // TAL::AudioDeviceType
    int inputChannels = 0;
    int outputChannels = 0;

    QJsonObject toJsonObj() const;
    QString toJson() const;
};
