// The audio part shared by audio input and output devices.
#pragma once

class VirtualAudioDevice
{
public:
    virtual ~VirtualAudioDevice() = default;
};
