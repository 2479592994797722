// The filter stage, its two sides, the dummy stage and the factory.
#include "AdaptedAudioVdRingBuffer.h"
#include "DummyAudioCodecs.h"
#include "FilterDevice.h"
#include "FilterDummy.h"
#include "FilterFactory.h"
#include "FilterInputDevice.h"
#include "FilterOutputDevice.h"
#include "MediaLog.h"
#include "MediaVdRingBufferElement.h"
#include "RawAudioMediaTrait.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "TalResultCodes.h"
#include "VirtualDeviceGlobalConfig.h"

#include <cstring>

namespace
{
constexpr char sidePrefix[] = "FilterInput of ";
constexpr char outputModule[] = "FOT - %1";
constexpr char inputStarting[] = "Starting Filter Input module";
constexpr char inputDone[] = "-------> Done with this Filter Input module";
constexpr char outputStarting[] = "Starting Filter Output Thread";
constexpr char outputLeaving[] = "Leaving Filter Output Thread";
constexpr char dummyDescription[] = "This is a dummy filter that does nothing";
} // namespace

FilterDevice::FilterDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : m_name(name)
    , m_id(int(registry->getNewDeviceId()))
{
    // The output side is made first because the input side's constructor takes a pointer to it.
    // Each side also has a device id of its own, apart from the stage's m_id.
    m_output = new FilterOutputDevice(name, registry);
    m_input = new FilterInputDevice(name, m_output, registry);
}

int FilterDevice::getFidId() const
{
    // A missing side is reported as an error code in place of an id.
    return m_input ? int(m_input->getDeviceId()) : TalNoSuchDevice;
}

int FilterDevice::getFodId() const
{
    return m_output ? int(m_output->getDeviceId()) : TalNoSuchDevice;
}

FilterDummy::FilterDummy(VirtualDeviceGlobalConfig *registry)
    : FilterDevice(QLatin1String(stageName), registry)
{
    m_description = QLatin1String(dummyDescription);
}

int FilterDummy::filter(int inSize, char *in, int outCapacity, char *out)
{
    // The room is checked before anything is copied, so a refused call leaves the output
    // untouched.
    if (outCapacity < inSize)
        return TalInvalidParameter;
    if (inSize > 0)
        memcpy(out, in, size_t(inSize));
    // Success is 0 and not the number of bytes copied; an empty input succeeds as well.
    return 0;
}

FilterDevice *FilterFactory::createFilterDevice(const QString &name)
{
    // The name must match exactly, including upper and lower case.
    if (name == QLatin1String(FilterDummy::stageName))
        return new FilterDummy(m_registry);
    return nullptr;
}

FilterInputDevice::FilterInputDevice(const QString &name,
                                     FilterOutputDevice *output,
                                     VirtualDeviceGlobalConfig *registry)
    : VirtualAudioOutputDevice(QLatin1String(sidePrefix) + name, registry)
    , m_output(output)
    , m_sampleRate(int(format().sampleRate))
    , m_bytesPerSample(format().bytesPerSample)
    , m_channels(format().channels)
{
    // The codec passes raw PCM through in the device's own format, so write() hands on linear
    // samples.
    setCodec(makeDummyAudioCodec(getLogger(), m_sampleRate, m_bytesPerSample, m_channels));
}

void FilterInputDevice::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(inputStarting));
    // The codec is bound before the base class loop starts, as the loop works with the bound
    // codec's buffers.
    bindCodec(getCodec(), nullptr, 0);
    VirtualAudioOutputDevice::run();
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(inputDone));
}

void FilterInputDevice::adaptMWareToMediaFormat()
{
    // Names the VirtualOutputDevice version directly, so an override of this step in
    // VirtualAudioOutputDevice would not run here.
    VirtualOutputDevice::adaptMWareToMediaFormat();
}

void FilterInputDevice::write()
{
    // Runs in the input side's thread and ends in the output side's ring. A negative byte count is
    // passed as 0, since the parameter is unsigned and would turn it into a huge size.
    m_output->appendMediaToRing(m_mediaBuffers.m_encodedMediaBuffer,
                                unsigned(qMax(m_encodedBytes, 0)),
                                long(m_deviceInfo->m_deviceUsecsPerPkt));
}

FilterOutputDevice::FilterOutputDevice(const QString &name, VirtualDeviceGlobalConfig *registry)
    : VirtualAudioInputDevice(QLatin1String(sidePrefix) + name, registry)
    , m_sampleRate(int(format().sampleRate))
    , m_bytesPerSample(format().bytesPerSample)
    , m_channels(format().channels)
{
    // For the stage DUMMY_FILTER the module name becomes "FOT - FilterInput of DUMMY_FILTER".
    getLogger()->setModuleName(QLatin1String(outputModule).arg(QLatin1String(sidePrefix) + name));
    getLogger()->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
    setCodec(makeDummyAudioCodec(getLogger(), m_sampleRate, m_bytesPerSample, m_channels));
}

void FilterOutputDevice::appendMediaToRing(char *data, unsigned int size, long durationUsecs)
{
    // The ring and its element template come and go with this side's thread.
    QMutexLocker lock(&m_ringMutex);
    // The flag is tested under the lock that run() holds while it installs the ring, so a mix
    // never meets a ring that is half set up. Outside the running time the mix is dropped without
    // an error.
    if (!m_DeviceIsRunning.load())
        return;
    MediaVdRingBufferElement *element = m_deviceInfo->elements.value(VdRingBuffer::AdaptedAudioRingType);
    // value() gives null when no element is registered for this ring type, and the mix is then
    // dropped as well.
    if (!element)
        return;
    // One element is reused for every mix and points at the caller's buffer instead of owning a
    // copy. The lock keeps two calls from changing it at the same time.
    element->data = data;
    element->size = size;
    element->durationUsecs = quint32(durationUsecs);
    m_deviceInfo->ringManager.writeElement(element, VdRingBuffer::AdaptedAudioRingType);
}

void FilterOutputDevice::read()
{
    // Nothing is fetched here: the media arrives through appendMediaToRing() from the other side's
    // thread, so each cycle reports 0 bytes.
    m_deviceInfo->bytesRead = 0;
    m_deviceInfo->encodedBytes = 0;
}

void FilterOutputDevice::run()
{
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(outputStarting));
    DeviceInfo &info = *m_deviceInfo;
    {
        // The ring gets its limits and is emptied before it is installed, all under one lock,
        // because the input side may already be calling appendMediaToRing().
        QMutexLocker lock(&m_ringMutex);
        auto *ring = new RawMediaPhysDevRingBuffer(getName(),
                                                   format().sampleRate,
                                                   format().bytesPerSample,
                                                   format().channels,
                                                   2000,
                                                   getLogger());
        info.endOfCycle = false;
        // The limit is in microseconds: 200000 is 200 ms.
        ring->setMaxBufferUsecs(200000);
        ring->setUsecsSkipQuantum(150);
        ring->reset();
        ring->setBufferEmpty();
        // The input side writes through the adapted-audio element ring, whose store is this ring.
        installAdaptedRing(ring);
    }
    bindCodec(getCodec(), nullptr, 0);
    VirtualAudioInputDevice::run();
    // The ring goes only after the base class loop has returned, as the loop still reads from it.
    removeAdaptedRing();
    MediaLog::text(getLogger(), TRWL::PRIO_INFO, QLatin1String(outputLeaving));
}
