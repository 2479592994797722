/*
 * Lists sound devices and runs one blocking PortAudio stream, calling the library through the
 * function table of PortaudioLibrary. init() has to come first, because PortAudio answers the
 * other calls with errors until it is initialised. A name from the lists becomes an index in
 * findByName(), and openDevice() turns that index into the stream kept in m_stream. startStream(),
 * read() or write(), stopStream() and closeDevice() then work on that stream, and ignore the
 * device number where they are given one.
 */
#include "PortaudioAudioWrapper.h"

#include "MediaLog.h"
#include "PortaudioLibrary.h"
#include "TalResultCodes.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace
{
constexpr char callingInit[] = "calling Portaudio init()";
constexpr char cannotInit[] = "Cannot initialize audio system: %s";
constexpr char foundHead[] = "Found ";
constexpr char foundTail[] = " available sound API backends";
constexpr char foundBackend[] = "Found sound API backend: ";
constexpr char audioError[] = "Audio error: %s\n";
constexpr char terminateError[] = "Audio error terminating portaudio: ";
constexpr char foundDevice[] = "Found audio device: ";
constexpr char withApi[] = " with API ";
constexpr char openingInput[] = "Opening PA input stream";
constexpr char openingOutput[] = "Opening PA output stream";
constexpr char gotErr[] = "got err:";

const PortaudioLibrary &pa()
{
    return PortaudioLibrary::instance();
}

// One line to the debug stream and, with a logger, to the log.
void report(Logger *logger, int priority, const QString &text)
{
    // noquote() prints the text as it is, without the quotes and escapes QDebug puts around a
    // QString.
    qDebug().noquote() << text;
    MediaLog::text(logger, priority, text);
}
} // namespace

// Channel counts and the host API index are left out, so a reader of the JSON can't tell a device
// that both records and plays from a one-way device.
QJsonObject TalAudioDeviceInfo::toJsonObj() const
{
    QJsonObject o;
    o.insert(QStringLiteral("audioBackend"), backendName);
    o.insert(QStringLiteral("deviceId"), deviceIndex);
    o.insert(QStringLiteral("deviceName"), deviceName);
    o.insert(QStringLiteral("deviceType"),
             deviceType == 1       ? QStringLiteral("input")
                 : deviceType == 2 ? QStringLiteral("output")
                                   : QStringLiteral("Unspecified"));
    o.insert(QStringLiteral("isDefaultBackend"), isDefaultBackend);
    return o;
}

QString TalAudioDeviceInfo::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObj()).toJson(QJsonDocument::Indented));
}

// A failure is logged and returned, but doesn't end the method early. PortAudio reports errors as
// negative counts, and with one of those the backend loop makes no pass.
int PortaudioAudioWrapper::init()
{
    MediaLog::text(m_logger, TRWL::PRIO_TRACE, QLatin1String(callingInit));
    const PaError result = pa().initialize();
    if (result != paNoError)
        report(m_logger, TRWL::PRIO_ERROR, QString::asprintf(cannotInit, pa().errorText(result)));
    const PaHostApiIndex count = pa().hostApiCount();
    report(m_logger, TRWL::PRIO_INFO, QLatin1String(foundHead) + QString::number(count) + QLatin1String(foundTail));
    for (PaHostApiIndex i = 0; i < count; ++i) {
        if (const PaHostApiInfo *api = pa().hostApiInfo(i))
            report(m_logger, TRWL::PRIO_INFO, QLatin1String(foundBackend) + QString::fromUtf8(api->name));
    }
    return result;
}

// PortAudio counts initialisations, so a successful init() needs one matching call here. Close the
// device first: terminating also closes open streams, while m_stream keeps its value.
int PortaudioAudioWrapper::deinit()
{
    const PaError result = pa().terminate();
    if (result == paNoError)
        return 0;
    qDebug("%s", qPrintable(QString::asprintf(audioError, pa().errorText(result))));
    MediaLog::text(m_logger,
                   TRWL::PRIO_SEVERE,
                   QLatin1String(terminateError) + QString::fromUtf8(pa().errorText(result)));
    return result;
}

// Covers the devices of all host APIs; filtered() narrows them to the default one. A negative
// device count, PortAudio's error answer, gives an empty list.
QList<TalAudioDeviceInfo> PortaudioAudioWrapper::getPortaudioDeviceList() const
{
    QList<TalAudioDeviceInfo> list;
    const PaDeviceIndex n = pa().deviceCount();
    const PaHostApiIndex defaultApi = pa().defaultHostApi();
    for (PaDeviceIndex i = 0; i < n; ++i) {
        const PaDeviceInfo *device = pa().deviceInfo(i);
        if (!device)
            continue;
        TalAudioDeviceInfo entry;
        entry.deviceIndex = i;
        entry.deviceName = QString::fromUtf8(device->name);
        entry.hostApiIndex = device->hostApi;
        const PaHostApiInfo *api = pa().hostApiInfo(device->hostApi);
        entry.backendName = api ? QString::fromUtf8(api->name) : QString();
        if (device->maxInputChannels > 0)
            entry.deviceType = 1;
        // Runs after the input test and overrides it: a headset with 1 input and 2 output channels
        // leaves here as type 2. Its channel counts are stored as well, so that filtered() can
        // still offer it as an input.
        if (device->maxOutputChannels > 0)
            entry.deviceType = 2;
        entry.inputChannels = device->maxInputChannels;
        entry.outputChannels = device->maxOutputChannels;
        entry.isDefaultBackend = device->hostApi == defaultApi;
        report(m_logger,
               1000,
               QLatin1String(foundDevice) + entry.deviceName + QLatin1String(withApi)
                   + QString::number(device->hostApi));
        list.append(entry);
    }
    return list;
}

QList<TalAudioDeviceInfo> PortaudioAudioWrapper::filtered(TAL::AudioDeviceType type) const
{
    QList<TalAudioDeviceInfo> list;
    // A device with input channels is a microphone whether or not it also plays (a headset, a
    // sound server's "default"); it is listed under the type asked for.
    for (TalAudioDeviceInfo entry : getPortaudioDeviceList()) {
        // The same hardware usually appears once under each host API, so keeping the default one
        // avoids repeated entries.
        if (!entry.isDefaultBackend)
            continue;
        // An output-only device asked for as input fails the first two tests and is skipped by the
        // third. With AUDIO_DEVICE_UNSPECIFIED the three tests all fail, so the entry stays with
        // the type it was listed under.
        if (type == TAL::AUDIO_DEVICE_INPUT && entry.inputChannels > 0)
            entry.deviceType = TAL::AUDIO_DEVICE_INPUT;
        else if (type == TAL::AUDIO_DEVICE_OUTPUT && entry.outputChannels > 0)
            entry.deviceType = TAL::AUDIO_DEVICE_OUTPUT;
        else if (type != TAL::AUDIO_DEVICE_UNSPECIFIED)
            continue;
        list.append(entry);
    }
    return list;
}

QStringList PortaudioAudioWrapper::getAudioDeviceList(TAL::AudioDeviceType type)
{
    QStringList names;
    for (const TalAudioDeviceInfo &entry : filtered(type))
        names.append(entry.deviceName);
    return names;
}

QString PortaudioAudioWrapper::getAudioDevicesJsonList(TAL::AudioDeviceType type) const
{
    QJsonArray array;
    for (const TalAudioDeviceInfo &entry : filtered(type))
        array.append(entry.toJsonObj());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// Uses the same default API and channel conditions as filtered(), so a name offered for a
// direction can be found again for it. When two devices share a name, the lower index wins.
int PortaudioAudioWrapper::findByName(const QString &name, bool input) const
{
    const PaDeviceIndex n = pa().deviceCount();
    const PaHostApiIndex defaultApi = pa().defaultHostApi();
    for (PaDeviceIndex i = 0; i < n; ++i) {
        const PaDeviceInfo *device = pa().deviceInfo(i);
        if (device && device->hostApi == defaultApi && QString::fromUtf8(device->name) == name
            && (input ? device->maxInputChannels : device->maxOutputChannels) >= 1)
            return i;
    }
    return TalNoSuchDevice;
}

// Only the name and the direction choose the device; the three unnamed numbers have no effect.
int PortaudioAudioWrapper::getAudioInputDevice(const QString &name, int, int, int)
{
    return findByName(name, true);
}

int PortaudioAudioWrapper::getAudioOutputDevice(const QString &name, int, int, int)
{
    return findByName(name, false);
}

int PortaudioAudioWrapper::getDefaultAudioInput()
{
    return pa().defaultInputDevice();
}

int PortaudioAudioWrapper::getDefaultAudioOutput()
{
    return pa().defaultOutputDevice();
}

QString PortaudioAudioWrapper::getErrorText(int code)
{
    return QString::fromUtf8(pa().errorText(code));
}

QString PortaudioAudioWrapper::getDeviceName(int index)
{
    // PortAudio returns null for an index out of range, paNoDevice included, which gives an empty
    // name here and zero in the getters below.
    const PaDeviceInfo *device = pa().deviceInfo(index);
    return device ? QString::fromUtf8(device->name) : QString();
}

int PortaudioAudioWrapper::getDeviceInputChannels(int index)
{
    const PaDeviceInfo *device = pa().deviceInfo(index);
    return device ? device->maxInputChannels : 0;
}

int PortaudioAudioWrapper::getDeviceOutputChannels(int index)
{
    const PaDeviceInfo *device = pa().deviceInfo(index);
    return device ? device->maxOutputChannels : 0;
}

float PortaudioAudioWrapper::getDeviceInputLatency(int index)
{
    const PaDeviceInfo *device = pa().deviceInfo(index);
    // PortAudio states latencies in seconds, so 0.01 means 10 ms.
    return device ? float(device->defaultLowInputLatency) : 0;
}

float PortaudioAudioWrapper::getDeviceOutputLatency(int index)
{
    const PaDeviceInfo *device = pa().deviceInfo(index);
    // This is the high output latency, while openDevice() requests the low one, so the two figures
    // can differ.
    return device ? float(device->defaultHighOutputLatency) : 0;
}

int PortaudioAudioWrapper::openDevice(int index,
                                      TALMediaSupport::MediaDirectionEnum direction,
                                      int channels,
                                      int sampleBytes,
                                      int sampleRate,
                                      int framesPerBuffer)
{
    const PaDeviceInfo *device = pa().deviceInfo(index);
    const bool capture = direction == TALMediaSupport::MEDIA_READ;
    // The null test has to stay first, as the rest reads through the pointer. An unknown index
    // gives the same code as too few channels, for example 2 asked of a mono microphone. A
    // direction other than MEDIA_READ counts as output.
    if (!device || (capture ? device->maxInputChannels : device->maxOutputChannels) < channels)
        return TalBadChannelCount;
    PaSampleFormat format;
    switch (sampleBytes) {
    case 1:
        format = paInt8;
        break;
    case 2:
        format = paInt16;
        break;
    case 3:
        format = paInt24;
        break;
    // Other widths, such as 4 bytes, are turned down before PortAudio is asked for a stream.
    default:
        return TalBadSampleSize;
    }
    PaStreamParameters parameters{};
    parameters.device = index;
    parameters.channelCount = channels;
    parameters.sampleFormat = format;
    parameters.suggestedLatency = capture ? device->defaultLowInputLatency : device->defaultLowOutputLatency;
    qDebug() << (capture ? openingInput : openingOutput);
    PaStream *stream = nullptr;
    // Passing one parameter set and null for the other makes the stream one-way. The null callback
    // selects blocking mode, which read() and write() depend on.
    const PaError result = pa().openStream(&stream,
                                           capture ? &parameters : nullptr,
                                           capture ? nullptr : &parameters,
                                           double(sampleRate),
                                           (unsigned long)framesPerBuffer,
                                           paClipOff,
                                           nullptr,
                                           nullptr);
    // Stored only on success, so a failed open leaves the earlier pointer in place. A successful
    // one replaces it without closing it, so call closeDevice() before opening again.
    if (result == paNoError)
        m_stream = stream;
    qDebug() << gotErr << result;
    return result;
}

int PortaudioAudioWrapper::closeDevice(int)
{
    // Closing with no stream open counts as success, so a second call does no harm. The pointer is
    // dropped even when PortAudio reports an error, so the close can't be retried.
    const PaError result = m_stream ? pa().closeStream(static_cast<PaStream *>(m_stream)) : paNoError;
    m_stream = nullptr;
    return result;
}

int PortaudioAudioWrapper::startStream(int)
{
    return m_stream ? pa().startStream(static_cast<PaStream *>(m_stream)) : paBadStreamPtr;
}

int PortaudioAudioWrapper::stopStream(int)
{
    // Pa_StopStream() waits until the buffers already queued have played, so this can block for a
    // moment.
    return m_stream ? pa().stopStream(static_cast<PaStream *>(m_stream)) : paBadStreamPtr;
}

int PortaudioAudioWrapper::read(char *buffer, int frames)
{
    // Blocks until the frames have arrived. A frame holds one sample per channel, so 160 frames of
    // mono 16-bit audio need a buffer of 320 bytes.
    return m_stream ? pa().readStream(static_cast<PaStream *>(m_stream), buffer, (unsigned long)frames)
                    : paBadStreamPtr;
}

int PortaudioAudioWrapper::write(char *buffer, int frames)
{
    // Blocks until PortAudio has taken all the frames. An underflow comes back as a nonzero code
    // although the new data was accepted.
    return m_stream ? pa().writeStream(static_cast<PaStream *>(m_stream), buffer, (unsigned long)frames)
                    : paBadStreamPtr;
}
