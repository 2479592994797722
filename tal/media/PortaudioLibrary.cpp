#include "PortaudioLibrary.h"

#include <QtCore/QDebug>
#include <QtCore/QLibrary>

namespace
{
constexpr char notLoaded[] = "PortAudio not loaded, no sound devices:";
constexpr char notLoadedText[] = "PortAudio is not loaded";

// What stands in for each function when the library is missing.
PaError unavailable()
{
    return paNotInitialized;
}
const char *unavailableText(PaError)
{
    return notLoadedText;
}
// Serves as both the count and the default index; with a count of 0, no loop over the host APIs
// reaches index 0.
PaHostApiIndex noHostApis()
{
    return 0;
}
const PaHostApiInfo *noHostApi(PaHostApiIndex)
{
    return nullptr;
}
PaDeviceIndex noDevices()
{
    return 0;
}
const PaDeviceInfo *noDevice(PaDeviceIndex)
{
    return nullptr;
}
// Has to be paNoDevice, since 0 would be a valid device index.
PaDeviceIndex noDefaultDevice()
{
    return paNoDevice;
}
PaError noStream(PaStream **,
                 const PaStreamParameters *,
                 const PaStreamParameters *,
                 double,
                 unsigned long,
                 PaStreamFlags,
                 PaStreamCallback *,
                 void *)
{
    return paNotInitialized;
}
PaError noStreamCall(PaStream *)
{
    return paBadStreamPtr;
}
PaError noTransfer(PaStream *, void *, unsigned long)
{
    return paBadStreamPtr;
}
PaError noConstTransfer(PaStream *, const void *, unsigned long)
{
    return paBadStreamPtr;
}

// F is deduced from the table's member, so the cast takes on that function's signature. The member
// stays unchanged when the symbol is missing.
template<typename F>
bool resolve(QLibrary &library, const char *name, F &function)
{
    if (auto *found = reinterpret_cast<F>(library.resolve(name))) {
        function = found;
        return true;
    }
    return false;
}
} // namespace

const PortaudioLibrary &PortaudioLibrary::instance()
{
    // A local static is built once even when several threads make the first call together.
    static const PortaudioLibrary library("libportaudio.so.2");
    return library;
}

PortaudioLibrary::PortaudioLibrary(const char *fileName)
    : initialize(unavailable)
    , terminate(unavailable)
    , errorText(unavailableText)
    , hostApiCount(noHostApis)
    , defaultHostApi(noHostApis)
    , hostApiInfo(noHostApi)
    , deviceCount(noDevices)
    , deviceInfo(noDevice)
    , defaultInputDevice(noDefaultDevice)
    , defaultOutputDevice(noDefaultDevice)
    , openStream(noStream)
    , closeStream(noStreamCall)
    , startStream(noStreamCall)
    , stopStream(noStreamCall)
    , readStream(noTransfer)
    , writeStream(noConstTransfer)
{
    // Never unloaded: its threads and streams may outlive any owner here.
    QLibrary library(QString::fromUtf8(fileName));
    if (!library.load()) {
        qCritical() << notLoaded << library.errorString();
        return;
    }
    PortaudioLibrary found = *this;
    const bool all = resolve(library, "Pa_Initialize", found.initialize)
        && resolve(library, "Pa_Terminate", found.terminate) && resolve(library, "Pa_GetErrorText", found.errorText)
        && resolve(library, "Pa_GetHostApiCount", found.hostApiCount)
        && resolve(library, "Pa_GetDefaultHostApi", found.defaultHostApi)
        && resolve(library, "Pa_GetHostApiInfo", found.hostApiInfo)
        && resolve(library, "Pa_GetDeviceCount", found.deviceCount)
        && resolve(library, "Pa_GetDeviceInfo", found.deviceInfo)
        && resolve(library, "Pa_GetDefaultInputDevice", found.defaultInputDevice)
        && resolve(library, "Pa_GetDefaultOutputDevice", found.defaultOutputDevice)
        && resolve(library, "Pa_OpenStream", found.openStream) && resolve(library, "Pa_CloseStream", found.closeStream)
        && resolve(library, "Pa_StartStream", found.startStream) && resolve(library, "Pa_StopStream", found.stopStream)
        && resolve(library, "Pa_ReadStream", found.readStream) && resolve(library, "Pa_WriteStream", found.writeStream);
    if (!all) {
        qCritical() << notLoaded << library.errorString();
        return;
    }
    *this = found;
    // Has to follow the assignment, which copies the false flag of the gathered table.
    m_loaded = true;
}
