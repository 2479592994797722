// PortAudio, loaded at its first use rather than with libtal: a program that
// never opens a sound device maps neither it nor JACK and ALSA under it.
#pragma once

#include <portaudio.h>

class PortaudioLibrary
{
public:
    // The process's one instance, loaded on the first call. When PortAudio
    // cannot be loaded that is logged once, and the functions answer as a
    // PortAudio without devices would.
    static const PortaudioLibrary &instance();

    // Loads the library of that file name (for the tests; instance() loads PortAudio's).
    explicit PortaudioLibrary(const char *fileName);

    bool isLoaded() const
    {
        return m_loaded;
    }

    decltype(&Pa_Initialize) initialize;
    decltype(&Pa_Terminate) terminate;
    decltype(&Pa_GetErrorText) errorText;
    decltype(&Pa_GetHostApiCount) hostApiCount;
    decltype(&Pa_GetDefaultHostApi) defaultHostApi;
    decltype(&Pa_GetHostApiInfo) hostApiInfo;
    decltype(&Pa_GetDeviceCount) deviceCount;
    decltype(&Pa_GetDeviceInfo) deviceInfo;
    decltype(&Pa_GetDefaultInputDevice) defaultInputDevice;
    decltype(&Pa_GetDefaultOutputDevice) defaultOutputDevice;
    decltype(&Pa_OpenStream) openStream;
    decltype(&Pa_CloseStream) closeStream;
    decltype(&Pa_StartStream) startStream;
    decltype(&Pa_StopStream) stopStream;
    decltype(&Pa_ReadStream) readStream;
    decltype(&Pa_WriteStream) writeStream;

private:
    bool m_loaded = false;
};
