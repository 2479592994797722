// Audio controls of devices and call lines: volume, media caching, echo control, peak levels, tolerance, VAD,
// AGC, noise reduction, jitter buffers, loss concealment and the round-trip measure over DTMF.
#include "EngineMediaTexts.h"
#include "EngineTexts.h"
#include "FilterDevice.h"
#include "FilterInputDevice.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "MvSipHandlerIface.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalResultCodes.h"
#include "Tracewell.h"
#include "VirtualAudioInputDevice.h"
#include "VirtualAudioOutputDevice.h"
#include "VirtualDeviceGlobalConfig.h"

#include <limits>

// The line operations of this file: the -1 rule, then the line check.
#define TAL_LINE(name, line)                                                                                           \
    TAL_AFTER_INIT(name)                                                                                               \
    MoIpLine *l = validLine(line, name);                                                                               \
    if (!l)                                                                                                            \
        return TalNoSuchLine;

// Adjusts audio on two kinds of target: devices found by id in the registry, and call lines found
// by number. A device call looks up the id and changes the device found; a line call passes the
// initialisation guard and the line check, then works on the line itself or on the network reader
// or writer of one of its flows. Small templates hold the shared null, type and reference checks,
// so the public methods supply just the change to make. Settings kept in the line's flow
// parameters are separate from those made on a flow's reader. Echo control needs an order: the
// playback device must be dumping its media before it can become the reference, and the reference
// must be set before the other echo settings are accepted.
int TALCoreEngine::setDeviceVolumeLevel(int id, int level)
{
    // Negative levels are raised to 0 and not refused, so -5 is handled as 0. At the other end
    // 65535 is the last level accepted and 65536 is refused.
    level = qMax(level, 0);
    if (level > std::numeric_limits<unsigned short>::max()) {
        // The device keeps 16 bits: a higher level would wrap to a quiet one.
        m_logger->log(TRWL::PRIO_WARNING, QString(QLatin1String(EngineMediaTexts::volumeTooHigh)).arg(level).arg(id));
        return TalInvalidParameter;
    }
    // Logged before the lookup, so a request for an unknown id leaves a trace as well.
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineMediaTexts::settingVolume) + QString::number(level)
                      + QLatin1String(EngineMediaTexts::settingVolumeFor) + QString::number(id));
    VirtualAudioDevice *device = m_registry->findVadById(id);
    if (!device)
        return TalNoSuchDevice;
    return device->setVolumeLevel(static_cast<unsigned short>(level));
}

int TALCoreEngine::getDeviceVolumeLevel(int id)
{
    VirtualAudioDevice *device = m_registry->findVadById(id);
    return device ? int(device->getVolumeLevel()) : TalNoSuchDevice;
}

namespace
{
// The device with the id, else the input side of the filter stage with that id.
template<typename Lookup>
VirtualDevice *deviceOrStageInput(VirtualDeviceGlobalConfig *registry, int id, Lookup stageInput)
{
    // Input devices are tried first, then output devices, and an id found in neither goes to the
    // stage lookup. That lookup is passed in because it is a member of the engine, which this free
    // function cannot call by itself.
    if (VirtualDevice *device = registry->findVidById(id))
        return device;
    if (VirtualDevice *device = registry->findVodById(id))
        return device;
    return stageInput(id);
}

// Seconds of the API as milliseconds of the line, without wrapping; negative is none.
int secondsToMs(int seconds)
{
    // The product is formed in 64 bits and then clamped: 30 gives 30000, -3 gives 0, and 3000000
    // would give 3000000000 but is held at 2147483647.
    return int(qBound<qint64>(0, qint64(seconds) * 1000, std::numeric_limits<int>::max()));
}
} // namespace

int TALCoreEngine::enableDeviceMediaCaching(int id, int msecs)
{
    // Refusing negative values here keeps the later cast to quint32 from turning -1 into a cache
    // of about 49 days.
    if (msecs < 0)
        return TalInvalidParameter;
    // The return type is spelled out so that the stage's side comes back as a plain VirtualDevice
    // pointer, the type the helper returns for registry devices.
    VirtualDevice *device = deviceOrStageInput(m_registry, id, [this](int stage) -> VirtualDevice * {
        return getFilterVodByFilterId(stage);
    });
    if (!device)
        return TalNoSuchDevice;
    // A running device refuses (-4): the caller learns that no cache was set.
    return device->enableDeviceMediaCaching(quint32(msecs));
}

int TALCoreEngine::dumpDeviceCachedMedia(int id, const QString &path)
{
    VirtualDevice *device = deviceOrStageInput(m_registry, id, [this](int stage) -> VirtualDevice * {
        return getFilterVodByFilterId(stage);
    });
    return device ? device->dumpCachedMediaDataOnFile(path) : TalNoSuchDevice;
}

int TALCoreEngine::enableEchoCancelBetweenDevices(int inputId, int outputId)
{
    // Both ends are looked up before either is changed, each among the audio devices of its own
    // direction.
    VirtualAudioInputDevice *capture = m_registry->findVaidById(inputId);
    VirtualAudioOutputDevice *playback = m_registry->findVaodById(outputId);
    if (!capture || !playback)
        return TalNoSuchDevice;
    // The reference signal needs a playback device that is already dumping its media. The caller
    // has to switch that on beforehand; it is not done here.
    if (!playback->isMediaDumpingEnabled())
        return TalDumpNotEnabled;
    // The reference comes first and the start flag second. If the capture device refuses the
    // reference, its code is returned and the flag stays as it was.
    if (const int result = capture->setEchoCancelReference(playback))
        return result;
    capture->setEchoCancelStarted(true);
    return 0;
}

int TALCoreEngine::isDeviceEchoCancelEnabled(int inputId)
{
    VirtualAudioInputDevice *capture = m_registry->findVaidById(inputId);
    // The answer is the id of the reference device, not a yes or no, so a caller must not compare
    // it with 1.
    return capture ? capture->getEchoCancelReferenceDeviceId() : TalNoSuchDevice;
}

int TALCoreEngine::disableDeviceEchoCancel(int inputId)
{
    VirtualAudioInputDevice *capture = m_registry->findVaidById(inputId);
    if (!capture)
        return TalNoSuchDevice;
    // Passing null drops the reference. If the device refuses, the method returns before the flag
    // is cleared, so the two stay in step.
    if (const int result = capture->setEchoCancelReference(nullptr))
        return result;
    capture->setEchoCancelStarted(false);
    return 0;
}

namespace
{
// An echo setting of a capture device that has a reference.
template<typename Change>
int onEchoRecord(VirtualAudioInputDevice *capture, Change change)
{
    // The order of the tests decides the code: an unknown id gives TalNoSuchDevice, and a known
    // device without a reference gives TalNoEchoReference. In both cases the change is not run.
    if (!capture)
        return TalNoSuchDevice;
    if (!capture->hasEchoCancelReferenceSet())
        return TalNoEchoReference;
    change(capture);
    return 0;
}
} // namespace

int TALCoreEngine::pauseDeviceEchoCancel(bool pause, int inputId)
{
    return onEchoRecord(m_registry->findVaidById(inputId), [pause](VirtualAudioInputDevice *d) {
        // Pausing flips the started flag and leaves the reference in place, so resuming with false
        // needs no new pairing of the devices.
        d->setEchoCancelStarted(!pause);
    });
}

int TALCoreEngine::enableDeviceEchoSuppression(bool enable, int inputId)
{
    // Suppression goes through the same gate as pausing, so it cannot be switched, on or off, on a
    // device without an echo reference.
    return onEchoRecord(m_registry->findVaidById(inputId), [enable](VirtualAudioInputDevice *d) {
        d->setEchoSuppressionStarted(enable);
    });
}

int TALCoreEngine::enableDeviceEchoCancelLmsFilter(bool enable, int inputId)
{
    return onEchoRecord(m_registry->findVaidById(inputId), [enable](VirtualAudioInputDevice *d) {
        d->setEchoCancelLMSFilterEnabled(enable);
    });
}

int TALCoreEngine::setDeviceEchoSuppressionParameters(double lower,
                                                      double upper,
                                                      int switchMsecs,
                                                      int maxDivider,
                                                      int inputId)
{
    // Logged before the checks, so refused values show up too. The thresholds are cut to whole
    // numbers for the log alone: 0.75 is printed as 0, while the device receives the full value.
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineMediaTexts::echoSuppressionParams) + QString::number(inputId)
                      + QLatin1String(": ") + QString::number(qint64(lower)) + QLatin1Char('/')
                      + QString::number(qint64(upper)) + QLatin1Char('/') + QString::number(switchMsecs)
                      + QLatin1Char('/') + QString::number(maxDivider)
                      + QLatin1String(EngineMediaTexts::echoSuppressionTail));
    VirtualAudioInputDevice *capture = m_registry->findVaidById(inputId);
    if (!capture)
        return TalNoSuchDevice;
    // Equal thresholds and a threshold of 0 are accepted, so 200/200 passes and 300/200 is
    // refused. The switch time and the divider must be at least 1.
    if (lower > upper || lower < 0 || upper < 0 || switchMsecs < 1 || maxDivider < 1)
        return TalInvalidParameter;
    // The four values go in one by one, but only after they have been checked together, so a
    // refused call leaves the old set complete.
    capture->setEchoSuppressionAudioTholdLow(lower);
    capture->setEchoSuppressionAudioTholdHigh(upper);
    capture->setEchoSuppressionTholdSwitchMsecs(switchMsecs);
    capture->setEchoSuppressionMaxDivider(maxDivider);
    return 0;
}

double TALCoreEngine::getDevicePeakLevel(int id, TAL::AudioChannelType channel, int &result)
{
    VirtualAudioDevice *device = m_registry->findVadById(id);
    // The level is the return value, so failure has to travel through result. A caller should read
    // result first, since 0.0 may also be a real level.
    if (!device) {
        result = TalNoSuchDevice;
        return 0.0;
    }
    result = 0;
    return device->getChannelPeakLevel(int(channel));
}

int TALCoreEngine::setInputDeviceMaxAudioTolerance(int inputId, int msecs)
{
    // The value is tested before the id, so 0 ms on an unknown device reports TalInvalidParameter.
    if (msecs < 1)
        return TalInvalidParameter;
    VirtualAudioInputDevice *device = m_registry->findVaidById(inputId);
    if (!device)
        return TalNoSuchDevice;
    device->setMaxAudioTolerance(msecs);
    return 0;
}

int TALCoreEngine::getInputDeviceMaxAudioTolerance(int inputId)
{
    VirtualAudioInputDevice *device = m_registry->findVaidById(inputId);
    return device ? device->getMaxAudioTolerance() : TalNoSuchDevice;
}

int TALCoreEngine::enableDeviceVad(bool enable, int id)
{
    VirtualAudioDevice *device = m_registry->findVadById(id);
    if (!device)
        return TalNoSuchDevice;
    device->enableVad(enable);
    return 0;
}

int TALCoreEngine::setDeviceVadPowerThreshold(int threshold, int inputId)
{
    VirtualAudioInputDevice *device = m_registry->findVaidById(inputId);
    // The threshold is passed on without a range check here, and the device's own answer becomes
    // the result.
    return device ? device->setVadPowerThreshold(threshold) : TalNoSuchDevice;
}

int TALCoreEngine::setDeviceVadTimeThreshold(int msecs, int inputId)
{
    VirtualAudioInputDevice *device = m_registry->findVaidById(inputId);
    return device ? device->setVadTimeThreshold(msecs) : TalNoSuchDevice;
}

int TALCoreEngine::enableDeviceAgc(bool enable, int id)
{
    // Both audio directions are tried in turn, so one call serves capture and playback devices.
    VirtualAudioDevice *device = m_registry->findVaidById(id);
    if (!device)
        device = m_registry->findVaodById(id);
    // A second search, over devices of every kind, tells an id that exists but is not an audio
    // device from one that does not exist. The conditional binds more loosely than the ||, so both
    // lookups together form its test.
    if (!device)
        return m_registry->findVidById(id) || m_registry->findVodById(id) ? TalWrongDeviceType : TalNoSuchDevice;
    device->enableAgc(enable);
    return 0;
}

namespace
{
template<typename Change>
int onAudioOutput(VirtualAudioOutputDevice *device, int missing, Change change)
{
    // The code for a null device is the caller's choice, which keeps the helper free of
    // assumptions about where the device came from.
    if (!device)
        return missing;
    change(device);
    return 0;
}
} // namespace

int TALCoreEngine::setOutputDeviceAgcDynamicRangePercent(int outputId, double percent)
{
    TAL_AFTER_INIT("setOutputDeviceAgcDynamicRangePercent")
    return onAudioOutput(m_registry->findVaodById(outputId), TalNoSuchDevice, [percent](VirtualAudioOutputDevice *d) {
        // The percentage is handed over as given; no range is enforced at this level, and the
        // setter's outcome is not reported.
        d->setAGCDynamicRangePercent(percent);
    });
}

int TALCoreEngine::setOutputDeviceAgcMaxAmplificationRate(int outputId, double rate)
{
    TAL_AFTER_INIT("setOutputDeviceAgcMaxAmplificationRate")
    return onAudioOutput(m_registry->findVaodById(outputId), TalNoSuchDevice, [rate](VirtualAudioOutputDevice *d) {
        d->setAGCmaxAmplificationRate(rate);
    });
}

int TALCoreEngine::setOutputDeviceAgcAmplificationIncreaseStep(int outputId, double step)
{
    TAL_AFTER_INIT("setOutputDeviceAgcAmplificationIncreaseStep")
    return onAudioOutput(m_registry->findVaodById(outputId), TalNoSuchDevice, [step](VirtualAudioOutputDevice *d) {
        d->setAGCamplificationIncreaseStep(step);
    });
}

int TALCoreEngine::enableDeviceNoiseReduction(bool enable, int inputId)
{
    VirtualAudioInputDevice *device = m_registry->findVaidById(inputId);
    if (!device)
        return TalNoSuchDevice;
    device->enableNoiseReduction(enable);
    return 0;
}

int TALCoreEngine::setLineIncomingVolumeLevel(int line, int level)
{
    TAL_LINE("setLineIncomingVolumeLevel", line)
    VirtualInputDevice *reader = l->getNRT(0);
    // Acts on the reader of flow 0 through the device call, so the same limits hold: a negative
    // level becomes 0 and 70000 is refused. A line without that reader gives TalNoSuchFlow.
    return reader ? setDeviceVolumeLevel(int(reader->getDeviceId()), level) : TalNoSuchFlow;
}

int TALCoreEngine::getLineIncomingVolumeLevel(int line)
{
    TAL_LINE("getLineIncomingVolumeLevel", line)
    VirtualInputDevice *reader = l->getNRT(0);
    if (!reader)
        return TalNoSuchFlow;
    // getNRT hands out a general input device, which has to be cast to the audio type to reach its
    // volume. A reader that is not an audio device gives TalNoSuchDevice, unlike a missing reader.
    auto *audio = dynamic_cast<VirtualAudioDevice *>(reader);
    return audio ? int(audio->getVolumeLevel()) : TalNoSuchDevice;
}

namespace
{
// Names appended to the log text by peakLevelLine, so a failed check shows which of the two calls
// it came from.
constexpr char incomingPeak[] = "getLineIncomingPeakLevel";
constexpr char outgoingPeak[] = "getLineOutgoingPeakLevel";
} // namespace

double TALCoreEngine::getLineIncomingPeakLevel(int line, TAL::AudioChannelType channel, int &result)
{
    MoIpLine *l = peakLevelLine(line, incomingPeak, result);
    // On failure peakLevelLine has already set result and written the log, so only a neutral 0.0
    // is left to return.
    return l ? l->getInputMeanPeakLevel(-1, int(channel)) : 0.0;
}

double TALCoreEngine::getLineOutgoingPeakLevel(int line, TAL::AudioChannelType channel, int &result)
{
    MoIpLine *l = peakLevelLine(line, outgoingPeak, result);
    return l ? l->getOutputMeanPeakLevel(-1, int(channel)) : 0.0;
}

// Checks engine and line for the two peak getters, which return a double. TAL_LINE would not do
// there: its return of a code would reach the caller as a peak level. Here the code goes into
// result and a null pointer tells the getter to stop.
MoIpLine *TALCoreEngine::peakLevelLine(int line, const char *operation, int &result)
{
    // Tested before the line, since the lookup below goes through the line manager.
    if (!m_initialised) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(EngineMediaTexts::initNotCalledForOperation) + QLatin1String(operation));
        result = TalNotInitialised;
        return nullptr;
    }
    // The lower bound is tested explicitly, so with 8 lines the numbers 0 to 7 pass, while -1 and
    // 8 fail without reaching getLine.
    MoIpLine *l = line >= 0 && line < m_lines->getSipLineCount() ? m_lines->getLine(line) : nullptr;
    if (!l) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(EngineMediaTexts::invalidLineForOperation) + QLatin1String(operation));
        result = TalNoSuchLine;
        return nullptr;
    }
    result = 0;
    return l;
}

int TALCoreEngine::setLineMaxAudioToleranceForFlow(int line, int msecs, int flow)
{
    TAL_LINE("setLineMaxAudioToleranceForFlow", line)
    VirtualInputDevice *reader = l->getNRT(flow);
    // A missing reader is reported before a bad value, so 0 ms on a flow that does not exist gives
    // TalNoSuchDevice. The device call above tests in the opposite order.
    if (!reader)
        return TalNoSuchDevice;
    if (msecs < 1)
        return TalInvalidParameter;
    auto *audio = dynamic_cast<VirtualAudioInputDevice *>(reader);
    if (!audio)
        return TalNoSuchDevice;
    // Changes the reader of this one flow. The line's default tolerance is held in its flow
    // parameters and is not touched.
    audio->setMaxAudioTolerance(msecs);
    return 0;
}

int TALCoreEngine::getLineMaxAudioToleranceForFlow(int line, int flow)
{
    TAL_LINE("getLineMaxAudioToleranceForFlow", line)
    auto *audio = dynamic_cast<VirtualAudioInputDevice *>(l->getNRT(flow));
    // A dynamic_cast of null is null, so one test covers both a missing reader and one that is not
    // an audio input.
    return audio ? audio->getMaxAudioTolerance() : TalNoSuchDevice;
}

int TALCoreEngine::setLineDefaultMaxAudioTolerance(int line, int msecs)
{
    // Writes the value into the line's audio flow parameters and leaves the readers alone;
    // setLineMaxAudioToleranceForFlow is the call that reaches a reader.
    TAL_LINE("setLineDefaultMaxAudioTolerance", line)
    if (msecs < 1)
        return TalInvalidParameter;
    // Only the tolerance: the jitter-buffer sizes set on the line stay.
    l->getAudioFlowParams().readToleranceMs = msecs;
    return 0;
}

int TALCoreEngine::getLineDefaultMaxAudioTolerance(int line)
{
    TAL_LINE("getLineDefaultMaxAudioTolerance", line)
    return l->getAudioFlowParams().readToleranceMs;
}

namespace
{
// The maximum has to exceed the minimum by at least 20 ms: 40/60 passes and 40/59 is refused. The
// smallest pair accepted is therefore 1/21.
bool jitterBufferSizesValid(int minimum, int maximum)
{
    // Compared in 64 bits: a maximum near INT_MAX must not overflow the sum.
    return minimum >= 1 && maximum >= 1 && qint64(maximum) >= qint64(minimum) + 20;
}
} // namespace

int TALCoreEngine::setLineAudioJitterBufferSize(int line, int minimum, int maximum)
{
    // Both sizes are checked as a pair before the first is stored, so a refused call cannot leave
    // a new minimum beside an old maximum.
    TAL_LINE("setLineAudioJitterBufferSize", line)
    if (!jitterBufferSizesValid(minimum, maximum))
        return TalInvalidParameter;
    // Only the two sizes: the tolerance set on the line stays.
    l->getAudioFlowParams().minJitterBufferMs = minimum;
    l->getAudioFlowParams().maxJitterBufferMs = maximum;
    return 0;
}

int TALCoreEngine::getLineAudioJitterBufferSize(int line, int &minimum, int &maximum)
{
    // The guards return before the assignments, so on an error the caller's two variables keep
    // their former contents.
    TAL_LINE("getLineAudioJitterBufferSize", line)
    minimum = l->getAudioFlowParams().minJitterBufferMs;
    maximum = l->getAudioFlowParams().maxJitterBufferMs;
    return 0;
}

int TALCoreEngine::setLinesAudioJitterBufferSize(int minimum, int maximum)
{
    TAL_AFTER_INIT("setLinesAudioJitterBufferSize")
    if (!jitterBufferSizesValid(minimum, maximum))
        return TalInvalidParameter;
    // The pair was checked before the loop, so bad sizes change no line at all. Each line then
    // goes through the single-line call, which stores the sizes and leaves the tolerance alone.
    for (int i = 0; i < m_lines->getSipLineCount(); ++i)
        setLineAudioJitterBufferSize(i, minimum, maximum);
    return 0;
}

namespace
{
template<typename Device, typename Change>
int onLineDevice(VirtualDevice *device, Change change)
{
    // A qobject_cast of null is null, so a line without the flow and a device of another class
    // both end in TalWrongDeviceType. The change runs only on a device of the requested class.
    auto *d = qobject_cast<Device *>(device);
    if (!d)
        return TalWrongDeviceType;
    change(d);
    return 0;
}
} // namespace

int TALCoreEngine::enableIncomingLineVad(bool enable, int line)
{
    // Incoming audio is handled by the network reader and outgoing audio by the network writer.
    // The VAD, AGC and noise calls for lines act on flow 0 alone.
    TAL_LINE("enableIncomingLineVad", line)
    return onLineDevice<NetworkAudioReaderThread>(l->getNRT(0), [enable](NetworkAudioReaderThread *d) {
        d->enableVad(enable);
    });
}

int TALCoreEngine::enableOutgoingLineVad(bool enable, int line)
{
    TAL_LINE("enableOutgoingLineVad", line)
    return onLineDevice<NetworkAudioWriterThread>(l->getNWT(0), [enable](NetworkAudioWriterThread *d) {
        d->enableVad(enable);
    });
}

int TALCoreEngine::enableIncomingLineAgc(bool enable, int line)
{
    TAL_LINE("enableIncomingLineAgc", line)
    return onLineDevice<NetworkAudioReaderThread>(l->getNRT(0), [enable](NetworkAudioReaderThread *d) {
        d->enableAgc(enable);
    });
}

int TALCoreEngine::enableOutgoingLineAgc(bool enable, int line)
{
    TAL_LINE("enableOutgoingLineAgc", line)
    return onLineDevice<NetworkAudioWriterThread>(l->getNWT(0), [enable](NetworkAudioWriterThread *d) {
        d->enableAgc(enable);
    });
}

int TALCoreEngine::setOutgoingLineAgcDynamicRangePercent(int line, double percent)
{
    // The cast asks for the general audio output type, which has the setter, and not for the
    // network writer that enableOutgoingLineAgc demands.
    TAL_LINE("setOutgoingLineAgcDynamicRangePercent", line)
    return onLineDevice<VirtualAudioOutputDevice>(l->getNWT(0), [percent](VirtualAudioOutputDevice *d) {
        d->setAGCDynamicRangePercent(percent);
    });
}

int TALCoreEngine::setOutgoingLineAgcMaxAmplificationRate(int line, double rate)
{
    TAL_LINE("setOutgoingLineAgcMaxAmplificationRate", line)
    return onLineDevice<VirtualAudioOutputDevice>(l->getNWT(0), [rate](VirtualAudioOutputDevice *d) {
        d->setAGCmaxAmplificationRate(rate);
    });
}

int TALCoreEngine::setOutgoingLineAgcAmplificationIncreaseStep(int line, double step)
{
    TAL_LINE("setOutgoingLineAgcAmplificationIncreaseStep", line)
    return onLineDevice<VirtualAudioOutputDevice>(l->getNWT(0), [step](VirtualAudioOutputDevice *d) {
        d->setAGCamplificationIncreaseStep(step);
    });
}

int TALCoreEngine::enableIncomingLineNoiseReduction(bool enable, int line)
{
    TAL_LINE("enableIncomingLineNoiseReduction", line)
    return onLineDevice<NetworkAudioReaderThread>(l->getNRT(0), [enable](NetworkAudioReaderThread *d) {
        d->enableNoiseReduction(enable);
    });
}

int TALCoreEngine::isLineAudioPlcEnabled(int line)
{
    // The state shares the return value with the error codes, so callers should compare with 1 and
    // not test for non-zero.
    TAL_LINE("isLineAudioPlcEnabled", line)
    return l->isAudioPlcEnabled() ? 1 : 0;
}

int TALCoreEngine::enableLineAudioPlc(int line, bool enable)
{
    TAL_LINE("enableLineAudioPlc", line)
    l->enableAudioPlc(enable);
    return 0;
}

int TALCoreEngine::getLineAudioPlcType(int line)
{
    TAL_LINE("getLineAudioPlcType", line)
    return int(l->getAudioPlcType());
}

int TALCoreEngine::setLineAudioPlcType(int line, int type)
{
    TAL_LINE("setLineAudioPlcType", line)
    l->setAudioPlcType(TAL::PLCType(type));
    return 0;
}

int TALCoreEngine::isLineFlowAudioPlcEnabled(int line, int flow)
{
    // The per-flow PLC calls hand back the line's own answer. Whether the flow exists is for the
    // line to decide; here only the line number has been checked.
    TAL_LINE("isLineFlowAudioPlcEnabled", line)
    return l->isAudioPlcEnabledForFlow(flow);
}

int TALCoreEngine::enableLineFlowAudioPlc(int line, int flow, bool enable)
{
    TAL_LINE("enableLineFlowAudioPlc", line)
    return l->enableAudioPlcForFlow(flow, enable);
}

int TALCoreEngine::getLineFlowAudioPlcType(int line, int flow)
{
    TAL_LINE("getLineFlowAudioPlcType", line)
    return l->getAudioPlcTypeForFlow(flow);
}

int TALCoreEngine::setLineFlowAudioPlcType(int line, int flow, int type)
{
    TAL_LINE("setLineFlowAudioPlcType", line)
    return l->setAudioPlcTypeForFlow(flow, TAL::PLCType(type));
}

int TALCoreEngine::setLineFlowAudioPlcWindowSize(int line, int flow, int usecs)
{
    // This size is in microseconds, unlike the tolerances and jitter buffers, which are in
    // milliseconds: a window of 20 ms is passed as 20000.
    TAL_LINE("setLineFlowAudioPlcWindowSize", line)
    return l->setAudioPlcWindowUsecsForFlow(flow, usecs);
}

int TALCoreEngine::getLineCurrentAudioPLCWindowUsecs(int line, int flow)
{
    TAL_LINE("getLineCurrentAudioPLCWindowUsecs", line)
    return l->getAudioPlcWindowUsecsForFlow(flow);
}

int TALCoreEngine::isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow)
{
    // The name speaks of milliseconds, but the line method works with microseconds per packet. No
    // value is converted here, as only the flow number is passed on.
    TAL_LINE("isLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket", line)
    return l->isAudioPlcWindowSizeEqualToFlowUSecsPerPkt(flow);
}

int TALCoreEngine::keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket(int line, int flow, bool keep)
{
    TAL_LINE("keepLineFlowAudioPlcWindowSizeEqualToFlowMillisecondsPerPacket", line)
    return l->keepAudioPlcWindowSizeEqualToFlowUSecsPerPkt(flow, keep);
}

int TALCoreEngine::setRttRequestViaDtmfForLineFlow(int event, int periodSecs, int line, int flow)
{
    // The line check is made directly, without the after-init guard that TAL_LINE adds. The period
    // arrives in seconds and leaves in milliseconds, so 5 becomes 5000 and a negative period
    // becomes 0.
    MoIpLine *l = validLine(line, "setRttRequestViaDtmfForLineFlow");
    return l ? l->setRttRequestViaDtmfForLineFlow(static_cast<unsigned char>(event), secondsToMs(periodSecs), flow)
             : TalNoSuchLine;
}

int TALCoreEngine::setRttResponseViaDtmfForLineFlow(int event, int pauseSecs, int line, int flow)
{
    // The pause is converted like the request period, so very long pauses are held at the largest
    // int and do not wrap.
    MoIpLine *l = validLine(line, "setRttResponseViaDtmfForLineFlow");
    return l ? l->setRttResponseViaDtmfForLineFlow(static_cast<unsigned char>(event), secondsToMs(pauseSecs), flow)
             : TalNoSuchLine;
}

// Video jitter buffers and send windows: modules this engine does not contain.
int TALCoreEngine::setLineVideoJitterBufferSize(int, int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::getLineVideoJitterBufferSize(int, int &, int &)
{
    // The two output values are left untouched, so a caller must look at the result before using
    // them.
    return TalModuleUnavailable;
}

int TALCoreEngine::setLinesVideoJitterBufferSize(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::setOutputMinSendWinPkts(int line, int, unsigned)
{
    // The guards still run, so a wrong line number gives TalNoSuchLine, and only a valid line gets
    // TalModuleUnavailable.
    TAL_LINE("setOutputMinSendWinPkts", line)
    return TalModuleUnavailable;
}

int TALCoreEngine::setOutputMaxSendWinPkts(int line, int, unsigned)
{
    TAL_LINE("setOutputMaxSendWinPkts", line)
    return TalModuleUnavailable;
}

// Manually answered SIP requests: the SIP handler of this build does not provide them.
QString TALCoreEngine::getManualSipMethods()
{
    // The handler is called when there is one, but its answer does not shape the result: the
    // returned text is the same either way.
    if (m_sipHandler)
        m_sipHandler->listManualMethods();
    return QLatin1String(EngineMediaTexts::manualMethodsNone);
}

int TALCoreEngine::enableManualSipInfoResponse(bool enable)
{
    // With a handler its own result is returned; TalNotImplemented from this line means that no
    // handler is set.
    return m_sipHandler ? m_sipHandler->enableManualInfoResponse(enable) : TalNotImplemented;
}

int TALCoreEngine::enableManualSipMessageResponse(bool enable)
{
    return m_sipHandler ? m_sipHandler->enableManualMessageResponse(enable) : TalNotImplemented;
}

int TALCoreEngine::respondToSipInfo(int line, int code, const QString &reason, const QString &)
{
    // The result is 0 with or without a handler, so it does not tell the caller whether a response
    // went out. The last argument is ignored.
    if (m_sipHandler)
        m_sipHandler->respondToInfo(line, code, reason);
    return 0;
}

int TALCoreEngine::respondToSipMessage(int line, int code, const QString &reason, const QString &)
{
    if (m_sipHandler)
        m_sipHandler->respondToMessage(line, code, reason);
    return 0;
}
