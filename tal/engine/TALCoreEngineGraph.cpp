// The device graph: joining and separating devices, lines, media flows and filter stages, and the lookups by id.
#include "ConditionCheckerForOneVD.h"
#include "ConditionCheckerForTwoVD.h"
#include "ConditionalSleeper.h"
#include "EngineMediaTexts.h"
#include "EngineTexts.h"
#include "FilterDevice.h"
#include "FilterInputDevice.h"
#include "FilterOutputDevice.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalGlobals.h"
#include "TalResultCodes.h"
#include "TimeTicker.h"
#include "Tracewell.h"
#include "VirtualAudioInputDevice.h"
#include "VirtualAudioOutputDevice.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace
{
// Compared with m_deviceConnectionCount before a join: with 499 pairs counted the next one passes
// and makes 500, and with 500 counted the following one is refused with TalTooManyConnections.
constexpr int maxDeviceConnections = 500;
// Upper bound in milliseconds for each wait in this group of helpers. A wait that runs out simply
// lets its caller go on, so the three waits in disconnectDevices can add up to about 3 seconds
// with muxCD held.
constexpr unsigned waitMs = 1000;

// Taking an rvalue lets callers build the checker inside the call. Its address stays usable for
// the whole sleep, because a temporary lives until the end of the full expression.
ConditionalSleeper::ConditionalSleepReturnType waitWhile(ConditionCheckerIface &&condition)
{
    return ConditionalSleeper::sleepWhileConditionTrueOrTimeoutHappens(&condition, waitMs, nullptr);
}

// Waits while the device's flag holds.
ConditionalSleeper::ConditionalSleepReturnType waitWhile(VirtualDevice *device, const char *flag)
{
    return waitWhile(ConditionCheckerForOneVD(device, QLatin1String(flag)));
}

// Waits until the thread is either not running or already in its main loop.
ConditionalSleeper::ConditionalSleepReturnType waitUntilThreadConsistent(VirtualDevice *device)
{
    // The sleep goes on while the two flags differ, as with a thread that is running but has not
    // reached its loop yet. Both true or both false ends it.
    return waitWhile(ConditionCheckerForTwoVD(device,
                                              QStringLiteral("isRunning"),
                                              device,
                                              QStringLiteral("isInMainLoop"),
                                              QStringLiteral("!=")));
}

// Brings a device thread up before the device is joined. QThread::start does nothing on a thread
// that is still running, so a device already serving another pair passes through unchanged, while
// a closing thread has to end first or the start request would be lost.
void startDeviceThread(VirtualDevice *device)
{
    waitWhile(ConditionCheckerForTwoVD(device,
                                       QStringLiteral("isClosing"),
                                       device,
                                       QStringLiteral("isRunning"),
                                       QStringLiteral("&&")));
    device->start(QThread::TimeCriticalPriority);
    waitUntilThreadConsistent(device);
}

// Returns the bytes by value because callers hand constData() to asprintf; the temporary keeps the
// text alive until that expression is finished.
QByteArray reasonText(ConditionalSleeper::ConditionalSleepReturnType reason)
{
    return ConditionalSleeper::getExitReasonString(reason).toLatin1();
}
} // namespace

// Common gate for the methods that take a line number. With 4 lines the accepted ids are 0 to 3;
// the range is tested before getLine is called, and a null line is refused in the same way. The
// refusal is logged here under the operation's name, so callers just return TalNoSuchLine.
MoIpLine *TALCoreEngine::validLine(int line, const char *operation)
{
    MoIpLine *l = line >= 0 && line < m_lines->getSipLineCount() ? m_lines->getLine(line) : nullptr;
    if (!l)
        logRefused(EngineMediaTexts::invalidLineId, operation);
    return l;
}

// Joins one input to one output, in one direction. The pair is registered at the output, the
// output's thread takes the change into its table and clears isCDOpPending, and the two streams
// are started in between. A stream that fails to start has the registration undone, and the pair
// is counted only when the result is still 0 at the end.
int TALCoreEngine::connectDevices(int inputId, int outputId)
{
    TAL_AFTER_INIT("connectDevices")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(EngineMediaTexts::connecting, inputId, outputId));
    // Negative ids end here, before the lock is taken. connectLineToDevice relies on this: it
    // passes -1 when the line has no reader.
    if (inputId < 0 || outputId < 0) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QLatin1String(EngineMediaTexts::cannotFindOneOf) + QString::number(inputId)
                          + QLatin1String(EngineMediaTexts::cannotFindOrOutput) + QString::number(outputId)
                          + QLatin1String(EngineMediaTexts::cannotFindTail));
        return TalNoSuchDevice;
    }
    if (m_deviceConnectionCount >= maxDeviceConnections) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineMediaTexts::maxConnections));
        return TalTooManyConnections;
    }

    // Held until the method returns, waits included, so joins and separations run one after
    // another and the devices found below are handled under one lock.
    QMutexLocker lock(muxCD);
    VirtualOutputDevice *output = m_registry->findVodById(outputId);
    // Both lookups are done before either failure returns, so the log names both ids when neither
    // device exists.
    if (!output)
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::connectNoVod, outputId));
    VirtualInputDevice *input = m_registry->findVidById(inputId);
    if (!input)
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::connectNoVid, inputId));
    if (!input || !output)
        return TalNoSuchDevice;
    if (!input->isValid() || !output->isValid()) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString(QLatin1String(EngineMediaTexts::invalidPair))
                          .arg(input->isValid() ? QLatin1String("true") : QLatin1String("false"),
                               output->isValid() ? QLatin1String("true") : QLatin1String("false")));
        return TalNoSuchDevice;
    }
    // The two sides are refused with different codes: a non-audio input gives TalWrongDeviceType,
    // a non-audio output TalIncompatibleDevices.
    if (!dynamic_cast<VirtualAudioInputDevice *>(input)) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(EngineMediaTexts::unknownVidType, inputId));
        return TalWrongDeviceType;
    }
    if (!dynamic_cast<VirtualAudioOutputDevice *>(output))
        return TalIncompatibleDevices;

    // Both threads are brought up before registration, since it is the output's running thread
    // that applies the queued change.
    startDeviceThread(input);
    startDeviceThread(output);

    // A refused registration skips the stream starts and leaves the pending flag as it was. The
    // result is carried down to the return, so the pair is not counted.
    int result = output->registerInputDevice(input);
    if (result != 0) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QString::asprintf(EngineMediaTexts::registerError, inputId, outputId, result));
    } else {
        // Raised once the registration is in place, so that the wait at the end has a change to
        // wait for.
        output->setCDOpPending(true);
        // The input is started first. If it fails, the output's stream has not been touched yet
        // and the registration is all there is to undo.
        if (input->startStream() != 0) {
            m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::vidStreamFailed, inputId));
            m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::unregisteringVid, inputId, outputId));
            // With the thread body running, the join must be taken in before the removal is
            // queued, hence the wait ahead of unregisterInputDevice. The flag is then raised a
            // second time, and the wait near the end of the method covers the removal.
            if (output->isThreadBodyRunning()) {
                m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::waitingVodConnection2, outputId));
                waitWhile(output, "isCDOpPending");
                m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::stoppedVodConnection2, outputId));
                output->unregisterInputDevice(input);
                output->setCDOpPending(true);
            } else {
                m_logger->log(TRWL::PRIO_WARNING,
                              QString::asprintf(EngineMediaTexts::stoppingVodForVid, outputId, inputId));
                // No thread body is there to apply the change, so the output is stopped and the
                // queue is worked off on the calling thread. The flag is cleared by hand, or the
                // wait near the end would last its full 1000 ms.
                output->stopThreadWithNoConnectedDevices();
                output->unregisterInputDevice(input);
                output->performVidCDOps();
                output->setCDOpPending(false);
            }
            result = TalInputStreamStartFailed;
        } else {
            m_logger->log(TRWL::PRIO_INFO, QString::asprintf(EngineMediaTexts::vidStreamStarted, inputId));
            if (output->startStream() != 0) {
                m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::vodStreamFailed, outputId));
                m_logger->log(TRWL::PRIO_WARNING,
                              QString::asprintf(EngineMediaTexts::closingVidStream, inputId, outputId));
                // The input already streams at this point, so it is stopped and its thread given
                // time to settle before the output lets go of it.
                input->stopStream();
                m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::waitingVidConsistency, inputId));
                waitUntilThreadConsistent(input);
                m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::stoppedVidConsistency, inputId));
                output->unregisterInputDevice(input);
                // The output thread does not run its body, so the join is undone here.
                output->performVidCDOps();
                // Without this the wait below would find the flag still set and run until its
                // timeout.
                output->setCDOpPending(false);
                result = TalOutputStreamStartFailed;
            } else {
                m_logger->log(TRWL::PRIO_INFO, QString::asprintf(EngineMediaTexts::vodStreamStarted, outputId));
            }
        }
    }

    m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::waitingVodConnection2, outputId));
    // Reached on success and on failure alike, still under muxCD, so the output gets time to apply
    // its last change before another join or separation can begin. What is returned depends on
    // result, not on how this wait ended.
    waitWhile(output, "isCDOpPending");
    m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::stoppedVodConnection2, outputId));
    // The increment sits behind the && and runs for successful joins alone. Going from 0 to 1
    // switches the ticker to its working period; going from 1 to 2 leaves the ticker as it is.
    if (result == 0 && ++m_deviceConnectionCount == 1) {
        m_logger->log(TRWL::PRIO_INFO,
                      QString::asprintf(EngineMediaTexts::firstConnection, m_timeTicker->getWorkingPeriod()));
        m_timeTicker->changePeriod(m_timeTicker->getWorkingPeriod());
    }
    return result;
}

// Takes a pair apart in the reverse sense of connectDevices: the output drops the input first,
// then the input's stream is stopped, then the output's. Each step waits for the thread concerned,
// so the input is not stopped while the output may still be reading from it, unless a wait times
// out.
int TALCoreEngine::disconnectDevices(int inputId, int outputId)
{
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(EngineMediaTexts::disconnecting, inputId, outputId));
    TAL_AFTER_INIT("disconnectDevices")
    if (inputId < 0 || outputId < 0)
        return TalNoSuchDevice;

    QMutexLocker lock(muxCD);
    VirtualOutputDevice *output = m_registry->findVodById(outputId);
    if (!output)
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::disconnectNoVod, outputId));
    VirtualInputDevice *input = m_registry->findVidById(inputId);
    if (!input)
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::disconnectNoVid, inputId));
    if (!input || !output)
        return TalNoSuchDevice;

    m_logger->log(
        TRWL::PRIO_INFO,
        QString(QLatin1String(EngineMediaTexts::disconnectingNames)).arg(input->getName(), output->getName()));
    // A nonzero code means that the two were not joined. The streams and the count then stay as
    // they are, since either device may be serving other pairs.
    int result = output->unregisterInputDevice(input);
    if (result != 0) {
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(EngineMediaTexts::notConnected, inputId, outputId));
    } else if (output->isThreadBodyRunning() || output->isRunning()) {
        // The thread body is what clears this flag. Raising it for a thread that runs outside its
        // body would leave the following wait to its timeout.
        if (output->isThreadBodyRunning())
            output->setCDOpPending(true);
        m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::waitingVod, outputId));
        auto reason = waitWhile(output, "isCDOpPending");
        m_logger->log(TRWL::PRIO_TRACE,
                      QString::asprintf(EngineMediaTexts::stoppedVodReason, outputId, reasonText(reason).constData()));
        // By now the output has had its chance to drop the input from its table, so stopping the
        // stream no longer pulls data away from a reader.
        input->stopStream();
        m_logger->log(TRWL::PRIO_TRACE, QLatin1String(EngineMediaTexts::waitingVidStopping));
        reason = waitUntilThreadConsistent(input);
        m_logger->log(
            TRWL::PRIO_TRACE,
            QString::asprintf(EngineMediaTexts::finishedVidStopping, inputId, reasonText(reason).constData()));
        m_logger->log(TRWL::PRIO_TRACE, QString::asprintf(EngineMediaTexts::waitingVodStopping, outputId));
        output->stopStream();
        reason = waitUntilThreadConsistent(output);
        m_logger->log(
            TRWL::PRIO_TRACE,
            QString::asprintf(EngineMediaTexts::finishedVodStopping, outputId, reasonText(reason).constData()));
        // A thread that ended before applying the removal would keep the input in its table.
        if (!output->isRunning()) {
            // Done on the calling thread only after isRunning has turned false, so that two
            // threads do not work on the output's table at once.
            output->performVidCDOps();
            output->setCDOpPending(false);
        }
        // Keeps the count from going below zero. At -1 the next join would bring it to 0, the test
        // for the first connection would miss, and the ticker would stay at its idle period.
        if (m_deviceConnectionCount > 0)
            --m_deviceConnectionCount;
    } else {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(EngineMediaTexts::nonRunningVod, inputId, outputId));
        // Nothing runs to apply the removal, and the pair was joined all the same: it leaves the
        // table and the count here, or the media clock would stay fast and the limit would shrink.
        output->performVidCDOps();
        // Nothing else would clear the flag, and a later wait on this output could then run to its
        // timeout.
        output->setCDOpPending(false);
        input->stopStream();
        if (m_deviceConnectionCount > 0)
            --m_deviceConnectionCount;
        // The pair is gone from the table, yet the caller still learns that the output was not
        // running. disconnectDevice records this code like other failures and carries on with its
        // remaining pairs.
        result = -2;
    }
    // Also reached after a refused separation. With no pair left the ticker is asked for its idle
    // period, even if it already has it.
    if (m_deviceConnectionCount == 0) {
        m_logger->log(TRWL::PRIO_INFO,
                      QString::asprintf(EngineMediaTexts::lastConnection, m_timeTicker->getIdlePeriod()));
        m_timeTicker->changePeriod(m_timeTicker->getIdlePeriod());
    }
    return result;
}

// Separates a device from all its partners. It works out which side the id is on, takes a copy of
// the matching pairs and passes them one by one to disconnectDevices.
int TALCoreEngine::disconnectDevice(int deviceId)
{
    TAL_AFTER_INIT("disconnectDevice")
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineMediaTexts::disconnectAllOf) + QString::number(deviceId));
    const bool isInput = m_registry->findVidById(deviceId) != nullptr;
    const bool isOutput = m_registry->findVodById(deviceId) != nullptr;
    if (!isInput && !isOutput) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(EngineMediaTexts::disconnectAllOf) + QString::number(deviceId) + QLatin1Char(' ')
                          + QLatin1String(EngineMediaTexts::disconnectAllNotFound));
        return TalNoSuchDevice;
    }
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(isInput ? EngineMediaTexts::foundVid : EngineMediaTexts::foundVod)
                      + QString::number(deviceId));
    // Keys are input ids and values are output ids. Working from a copy lets the loop run while
    // the registry's own connections change under it.
    QMap<int, int> table;
    {
        // The lock ends with this block because disconnectDevices takes muxCD itself, and a plain
        // QMutex locked twice by one thread deadlocks.
        QMutexLocker lock(muxCD);
        // The side that the device is not on gets -1, which leaves it open; dumpConnections passes
        // -1 for both sides to get the whole table.
        table = m_registry->getConnectionInfo(isInput ? deviceId : -1, isOutput ? deviceId : -1);
    }
    m_logger->log(TRWL::PRIO_INFO,
                  QString::number(table.size()) + QLatin1String(EngineMediaTexts::devicesFoundConnected)
                      + QString::number(deviceId));
    // A failure does not stop the loop, and the last one is what the caller sees: pairs answering
    // 0, -2 and 0 give -2. A device without partners gives 0.
    int result = 0;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const int r = disconnectDevices(it.key(), it.value());
        if (r != 0) {
            m_logger->log(TRWL::PRIO_SEVERE,
                          QLatin1String(EngineMediaTexts::couldNotDisconnect) + QString::number(it.key())
                              + QLatin1String(EngineMediaTexts::couldNotDisconnectFrom) + QString::number(it.value()));
            result = r;
        }
    }
    return result;
}

// Returns the joined pairs as compact JSON, where input 3 joined to output 7 appears as
// {"vid":3,"vod":7}. The table is copied under the lock and the text is built after the lock is
// released.
QString TALCoreEngine::dumpConnections()
{
    QMap<int, int> table;
    // muxCD is a pointer and may be null. In that case the registry is left alone and the result
    // holds an empty array.
    if (muxCD) {
        QMutexLocker lock(muxCD);
        table = m_registry->getConnectionInfo(-1, -1);
    }
    qDebug() << table;
    QJsonArray entries;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        entries.append(QJsonObject{{QStringLiteral("vid"), it.key()}, {QStringLiteral("vod"), it.value()}});
    const QString json =
        QString::fromUtf8(QJsonDocument(QJsonObject{{QLatin1String(EngineMediaTexts::connectionsKey), entries}})
                              .toJson(QJsonDocument::Compact));
    qDebug().noquote() << json;
    return json;
}

// Adds the line bookkeeping to connectDevices. The lines involved, one or two, are marked
// MediaConnected only after a successful join, so a failed attempt leaves their media status
// untouched.
int TALCoreEngine::connectPair(int inputId, int outputId, const QList<MoIpLine *> &lines)
{
    const int result = connectDevices(inputId, outputId);
    if (result == 0) {
        for (MoIpLine *line : lines)
            line->setMediaStatus(MoIpLine::MediaConnected);
    }
    return result;
}

namespace
{
// Dereferences the device without a check, so callers test for null first.
int idOf(VirtualDevice *device)
{
    return int(device->getDeviceId());
}
} // namespace

// Joins the reader of flow 0 to an output. A missing reader is turned into -1, so connectDevices
// logs the failure and TalNoSuchDevice comes back, where the variant with a flow number answers
// TalNoSuchFlow.
int TALCoreEngine::connectLineToDevice(int line, int outputId)
{
    MoIpLine *l = validLine(line, "connectLineToDevice");
    if (!l)
        return TalNoSuchLine;
    VirtualInputDevice *reader = l->getNRT(0);
    return connectPair(reader ? idOf(reader) : -1, outputId, {l});
}

// The flow number is not checked here; a null reader is what leads to TalNoSuchFlow.
int TALCoreEngine::connectLineFlowToDevice(int line, int flow, int outputId)
{
    MoIpLine *l = validLine(line, "connectLineFlowToDevice");
    if (!l)
        return TalNoSuchLine;
    VirtualInputDevice *reader = l->getNRT(flow);
    return reader ? connectPair(idOf(reader), outputId, {l}) : TalNoSuchFlow;
}

int TALCoreEngine::connectLineToLine(int firstLine, int secondLine)
{
    MoIpLine *first = validLine(firstLine, "connectLineToLine");
    // The second line is looked up only when the first is good, so a single refusal is logged for
    // a call with two bad ids.
    MoIpLine *second = first ? validLine(secondLine, "connectLineToLine") : nullptr;
    if (!first || !second)
        return TalNoSuchLine;
    VirtualInputDevice *reader = first->getNRT(0);
    VirtualOutputDevice *writer = second->getNWT(0);
    return reader && writer ? connectPair(idOf(reader), idOf(writer), {first, second}) : TalNoSuchFlow;
}

// In this direction the line is the receiving side, so its writer takes the output's place and the
// caller's device is the input.
int TALCoreEngine::connectDeviceToLine(int inputId, int line)
{
    MoIpLine *l = validLine(line, "connectDeviceToLine");
    if (!l)
        return TalNoSuchLine;
    VirtualOutputDevice *writer = l->getNWT(0);
    return writer ? connectPair(inputId, idOf(writer), {l}) : TalNoSuchFlow;
}

int TALCoreEngine::connectDeviceToLineFlow(int inputId, int line, int flow)
{
    MoIpLine *l = validLine(line, "connectDeviceToLineFlow");
    if (!l)
        return TalNoSuchLine;
    VirtualOutputDevice *writer = l->getNWT(flow);
    return writer ? connectPair(inputId, idOf(writer), {l}) : TalNoSuchFlow;
}

// Resolves the same flow 0 reader as connectLineToDevice, so it undoes that call. A pair joined
// through another flow needs the variant with the flow number.
int TALCoreEngine::disconnectLineFromDevice(int line, int outputId)
{
    MoIpLine *l = validLine(line, "disconnectLineFromDevice");
    if (!l)
        return TalNoSuchLine;
    VirtualInputDevice *reader = l->getNRT(0);
    return reader ? disconnectDevices(idOf(reader), outputId) : TalNoSuchFlow;
}

int TALCoreEngine::disconnectLineFlowFromDevice(int line, int flow, int outputId)
{
    MoIpLine *l = validLine(line, "disconnectLineFlowFromDevice");
    if (!l)
        return TalNoSuchLine;
    VirtualInputDevice *reader = l->getNRT(flow);
    return reader ? disconnectDevices(idOf(reader), outputId) : TalNoSuchFlow;
}

int TALCoreEngine::disconnectLineFromLine(int firstLine, int secondLine)
{
    MoIpLine *first = validLine(firstLine, "disconnectLineFromLine");
    MoIpLine *second = first ? validLine(secondLine, "disconnectLineFromLine") : nullptr;
    if (!first || !second)
        return TalNoSuchLine;
    VirtualInputDevice *reader = first->getNRT(0);
    VirtualOutputDevice *writer = second->getNWT(0);
    // A missing reader or writer gives TalNoSuchDevice here, whereas connectLineToLine answers
    // TalNoSuchFlow.
    return reader && writer ? disconnectDevices(idOf(reader), idOf(writer)) : TalNoSuchDevice;
}

int TALCoreEngine::disconnectDeviceFromLine(int inputId, int line)
{
    MoIpLine *l = validLine(line, "disconnectDeviceFromLine");
    if (!l)
        return TalNoSuchLine;
    VirtualOutputDevice *writer = l->getNWT(0);
    return writer ? disconnectDevices(inputId, idOf(writer)) : TalNoSuchFlow;
}

int TALCoreEngine::disconnectDeviceFromLineFlow(int inputId, int line, int flow)
{
    MoIpLine *l = validLine(line, "disconnectDeviceFromLineFlow");
    if (!l)
        return TalNoSuchLine;
    VirtualOutputDevice *writer = l->getNWT(flow);
    return writer ? disconnectDevices(inputId, idOf(writer)) : TalNoSuchFlow;
}

// Turns a filter stage into the device id of one of its sides. The side that takes audio in acts
// as the output of a join, and the side that gives audio out acts as the input: device 5 into a
// stage and on to device 9 means joining (5, getFidId()) and (getFodId(), 9). Callers pass a
// negative result straight on as the error.
int TALCoreEngine::findFilterSide(int stage, bool inputSide, const char *notFound, const char *warning)
{
    {
        // The mutex covers the search alone, so it is not held when the caller goes on to take
        // muxCD. What leaves the block is an id, which connectDevices looks up again.
        QMutexLocker lock(&m_deviceOpMutex);
        for (FilterDevice *filter : qAsConst(glistFilter)) {
            if (filter->getId() == stage)
                return inputSide ? filter->getFidId() : filter->getFodId();
        }
    }
    // The extra debug line appears only for callers that supply a warning text; the log entry is
    // written either way.
    if (warning)
        qDebug().noquote() << QString::asprintf(warning, stage);
    m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(notFound, stage));
    return TalNoSuchRawConnection;
}

// Checks go from line to reader to stage, so a bad line is reported even when the stage is wrong
// as well.
int TALCoreEngine::connectLineToFilter(int line, int stage)
{
    MoIpLine *l = validLine(line, "connectLineToFilter");
    if (!l)
        return TalNoSuchLine;
    VirtualInputDevice *reader = l->getNRT(0);
    if (!reader)
        return TalNoSuchFlow;
    const int side = findFilterSide(stage, true, EngineMediaTexts::filterOutMissing, EngineMediaTexts::filterWarning);
    return side < 0 ? side : connectPair(idOf(reader), side, {l});
}

int TALCoreEngine::connectFilterToLine(int stage, int line)
{
    MoIpLine *l = validLine(line, "connectFilterToLine");
    if (!l)
        return TalNoSuchLine;
    VirtualOutputDevice *writer = l->getNWT(0);
    if (!writer)
        return TalNoSuchFlow;
    const int side = findFilterSide(stage, false, EngineMediaTexts::filterInMissing);
    return side < 0 ? side : connectPair(side, idOf(writer), {l});
}

// The destination is resolved first, so with both stages missing it is the one reported. No line
// takes part, hence connectDevices directly instead of connectPair.
int TALCoreEngine::connectFilterToFilter(int sourceStage, int destinationStage)
{
    const int in = findFilterSide(destinationStage, true, EngineMediaTexts::filterOutMissing);
    if (in < 0)
        return in;
    const int out = findFilterSide(sourceStage, false, EngineMediaTexts::filterInMissing);
    // The source's outgoing side is the input of the join and the destination's incoming side is
    // its output, which is why the arguments look swapped.
    return out < 0 ? out : connectDevices(out, in);
}

// The stage stands on the receiving end, so its incoming side is looked up; inputId is left for
// connectDevices to check.
int TALCoreEngine::connectDeviceToFilter(int inputId, int stage)
{
    const int side = findFilterSide(stage, true, EngineMediaTexts::filterOutMissing, EngineMediaTexts::filterWarning);
    return side < 0 ? side : connectDevices(inputId, side);
}

int TALCoreEngine::connectFilterToDevice(int stage, int outputId)
{
    const int side = findFilterSide(stage, false, EngineMediaTexts::filterInMissing, EngineMediaTexts::filterWarning);
    return side < 0 ? side : connectDevices(side, outputId);
}

// Picks the reader of flow 0 and the stage's incoming side, the same pair that connectLineToFilter
// joins. The two must keep choosing alike, or the separation would find nothing joined.
int TALCoreEngine::disconnectLineFromFilter(int line, int stage)
{
    MoIpLine *l = validLine(line, "disconnectLineFromFilter");
    if (!l)
        return TalNoSuchLine;
    VirtualInputDevice *reader = l->getNRT(0);
    if (!reader)
        return TalNoSuchFlow;
    const int side = findFilterSide(stage, true, EngineMediaTexts::filterInMissing);
    return side < 0 ? side : disconnectDevices(idOf(reader), side);
}

int TALCoreEngine::disconnectFilterFromLine(int stage, int line)
{
    MoIpLine *l = validLine(line, "disconnectFilterFromLine");
    if (!l)
        return TalNoSuchLine;
    VirtualOutputDevice *writer = l->getNWT(0);
    if (!writer)
        return TalNoSuchFlow;
    const int side = findFilterSide(stage, false, EngineMediaTexts::filterInMissing);
    return side < 0 ? side : disconnectDevices(side, idOf(writer));
}

// Uses the same sides and the same lookup order as connectFilterToFilter, with log texts of its
// own for the separation.
int TALCoreEngine::disconnectFilterFromFilter(int sourceStage, int destinationStage)
{
    const int in = findFilterSide(destinationStage, true, EngineMediaTexts::filterOutMissingOnDisconnect);
    if (in < 0)
        return in;
    const int out = findFilterSide(sourceStage, false, EngineMediaTexts::filterInMissingOnDisconnect);
    return out < 0 ? out : disconnectDevices(out, in);
}

int TALCoreEngine::disconnectDeviceFromFilter(int inputId, int stage)
{
    const int side = findFilterSide(stage, true, EngineMediaTexts::filterOutMissing);
    return side < 0 ? side : disconnectDevices(inputId, side);
}

int TALCoreEngine::disconnectFilterFromDevice(int stage, int outputId)
{
    const int side = findFilterSide(stage, false, EngineMediaTexts::filterInMissing);
    return side < 0 ? side : disconnectDevices(side, outputId);
}

// The raw-network module is not part of this engine.
int TALCoreEngine::connectLineToRawNetwork(int, int)
{
    return TalModuleUnavailable;
}

// Like the rest of this group it ignores its arguments, so even a bad line number gets
// TalModuleUnavailable and not TalNoSuchLine.
int TALCoreEngine::connectRawNetworkToLine(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::connectRawNetworkToRawNetwork(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::connectDeviceToRawNetwork(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::connectRawNetworkToDevice(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::disconnectLineFromRawNetwork(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::disconnectRawNetworkFromLine(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::disconnectRawNetworkFromRawNetwork(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::disconnectDeviceFromRawNetwork(int, int)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::disconnectRawNetworkFromDevice(int, int)
{
    return TalModuleUnavailable;
}

// This lookup and the five after it pass the id to the registry and take neither muxCD nor
// m_deviceOpMutex themselves.
VirtualInputDevice *TALCoreEngine::findVidById(int id)
{
    return m_registry->findVidById(id);
}

VirtualOutputDevice *TALCoreEngine::findVodById(int id)
{
    return m_registry->findVodById(id);
}

VirtualDevice *TALCoreEngine::findVdById(int id)
{
    return m_registry->findVdById(id);
}

VirtualAudioInputDevice *TALCoreEngine::findVaidById(int id)
{
    return m_registry->findVaidById(id);
}

VirtualAudioOutputDevice *TALCoreEngine::findVaodById(int id)
{
    return m_registry->findVaodById(id);
}

VirtualAudioDevice *TALCoreEngine::findVadById(int id)
{
    return m_registry->findVadById(id);
}

// The mutex guards the list during the search. The returned pointer is used after it is released,
// so the caller depends on the filter staying in existence. An unknown id gives null without a log
// entry.
FilterDevice *TALCoreEngine::getFilterByFilterId(int id)
{
    QMutexLocker lock(&m_deviceOpMutex);
    for (FilterDevice *filter : qAsConst(glistFilter)) {
        if (filter->getId() == id)
            return filter;
    }
    return nullptr;
}

// The filter's output side gives audio out, so to the graph it is an input device. The search
// takes m_deviceOpMutex, so a caller already holding it would block if it is a plain QMutex.
FilterOutputDevice *TALCoreEngine::getFilterVidByFilterId(int id)
{
    FilterDevice *filter = getFilterByFilterId(id);
    return filter ? filter->getOutputSide() : nullptr;
}

// Counterpart for the side that takes audio in, which the graph treats as an output device.
FilterInputDevice *TALCoreEngine::getFilterVodByFilterId(int id)
{
    FilterDevice *filter = getFilterByFilterId(id);
    return filter ? filter->getInputSide() : nullptr;
}
