// Calls: statistics of a line's media flows, profiling figures of devices, and the call's identity.
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalResultCodes.h"

#include "EngineCallTexts.h"
#include "EngineTexts.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "Tracewell.h"
#include "VirtualDevice.h"
#include "VirtualDeviceGlobalConfig.h"

namespace T = EngineTexts;

// A getter's value for "engine not started" and "no such line", in its own type.
#define TAL_STAT_CHECKS(name, type)                                                                                    \
    if (!m_initialised) {                                                                                              \
        logRefused(T::initNotCalled, name);                                                                            \
        return type(TalNotInitialised);                                                                                \
    }                                                                                                                  \
    if (!validLine(line, name))                                                                                        \
        return type(TalNoSuchLine);

// Reads one figure of flow 0, latest value, as text. The line pointer is used without a check, so
// callers must have passed TAL_STAT_CHECKS first. error is 0 on success; otherwise the text is not
// a figure and must not be parsed.
QString TALCoreEngine::flowZeroStat(int line, TAL::CallStatNameType stat, int &error)
{
    return m_lines->getLine(line)->getCallStats(stat, 0, TAL::VAL_LAST, error);
}

int TALCoreEngine::getCallDuration(int line)
{
    // The macro returns from this method by itself when the engine is not started or the line does
    // not exist. It reads a variable called line, so the parameter must keep that name.
    TAL_STAT_CHECKS("getCallDuration", int)
    return m_lines->getLine(line)->getCallDuration();
}

// Refusals by the macro come back as result codes turned into double, in the same channel as the
// percentage, so a caller must look for them before using the number as a loss.
double TALCoreEngine::getCallPacketLoss(int line)
{
    TAL_STAT_CHECKS("getCallPacketLoss", double)
    int error = 0;
    const QString text = flowZeroStat(line, TAL::STAT_PLOSS, error);
    // The code in error is not passed on: a failed read gives -1.0, which no real loss figure can
    // be.
    return error != 0 ? -1.0 : text.toDouble();
}

double TALCoreEngine::getCallJitBuffPktLossPercent(int line)
{
    TAL_STAT_CHECKS("getCallJitBuffPktLossPercent", double)
    int error = 0;
    const QString text = flowZeroStat(line, TAL::STAT_PLOSS_JITTER, error);
    // Same convention as getCallPacketLoss(): -1.0 stands for a failed read, whatever the code
    // was.
    return error != 0 ? -1.0 : text.toDouble();
}

qint64 TALCoreEngine::getCallCurrentRTTUSecs(int line)
{
    TAL_STAT_CHECKS("getCallCurrentRTTUSecs", qint64)
    int error = 0;
    const QString text = flowZeroStat(line, TAL::STAT_RTT, error);
    // Unlike the loss getters, this one hands the error code itself back in place of the time.
    return error != 0 ? error : text.toLongLong();
}

qint64 TALCoreEngine::getCallDtmfRtt(int line)
{
    TAL_STAT_CHECKS("getCallDtmfRtt", qint64)
    int error = 0;
    const QString text = flowZeroStat(line, TAL::STAT_DTMF_RTT, error);
    // The text is read as a double and then cut to a whole number, because toLongLong() gives 0
    // for text with a fraction. "12.7" therefore comes out as 12, not 0 and not 13.
    return error != 0 ? error : qint64(text.toDouble());
}

qint64 TALCoreEngine::getCallJitterUSecs(int line)
{
    TAL_STAT_CHECKS("getCallJitterUSecs", qint64)
    int error = 0;
    const QString text = flowZeroStat(line, TAL::STAT_JITTER, error);
    // Cut towards zero in the same way as the DTMF round trip: "950.9" gives 950.
    return error != 0 ? error : qint64(text.toDouble());
}

double TALCoreEngine::getCallRfc3550JitterMSecs(int line)
{
    TAL_STAT_CHECKS("getCallRfc3550JitterMSecs", double)
    int error = 0;
    const QString text = flowZeroStat(line, TAL::STAT_JITTER_RFC3550, error);
    // The error code is widened to double so that it fits the return type; the fraction of a good
    // value is kept.
    return error != 0 ? double(error) : text.toDouble();
}

// Asks the line directly instead of going through flowZeroStat(), so there is no text to parse and
// no error code. The figure covers flow 0 alone.
double TALCoreEngine::getCallIncominBytesPerSec(int line)
{
    TAL_STAT_CHECKS("getCallIncominBytesPerSec", double)
    return m_lines->getLine(line)->getCallIncomingBytesPerSec(0);
}

double TALCoreEngine::getCallOutgoingBytesPerSec(int line)
{
    TAL_STAT_CHECKS("getCallOutgoingBytesPerSec", double)
    return m_lines->getLine(line)->getCallOutgoingBytesPerSec(0);
}

// Answers with the figure as text, or with an XML error message in its place. ok is set to false
// when the engine is not started or the line does not exist.
QString
TALCoreEngine::getCallStats(TAL::CallStatNameType stat, int line, int flow, TAL::CallStatValueType value, bool &ok)
{
    // The line table is touched only once the engine is started. A null here can thus mean two
    // things, and m_initialised is read again below to pick the right code.
    MoIpLine *l = m_initialised ? m_lines->getLine(line) : nullptr;
    if (!l) {
        ok = false;
        return generateXmlErrorMessage(m_initialised ? TalNoSuchLine : TalNotInitialised);
    }
    int error = 0;
    const QString text = l->getCallStats(stat, flow, value, error);
    return error == 0 ? text : generateXmlErrorMessage(error);
}

QString TALCoreEngine::getLineIncomingProfilingStats(TAL::ProfilingStatNameType stat,
                                                     int line,
                                                     int flow,
                                                     TAL::CallStatValueType value,
                                                     bool &ok)
{
    MoIpLine *l = m_initialised ? m_lines->getLine(line) : nullptr;
    if (!l) {
        ok = false;
        return generateXmlErrorMessage(m_initialised ? TalNoSuchLine : TalNotInitialised);
    }
    int error = 0;
    // Incoming media is asked from getVidProfilingStats(); the outgoing twin below uses
    // getVodProfilingStats(). The names differ by one letter, so check the direction when changing
    // either.
    const QString text = l->getVidProfilingStats(stat, flow, value, error);
    return error == 0 ? text : generateXmlErrorMessage(error);
}

QString TALCoreEngine::getLineOutgoingProfilingStats(TAL::ProfilingStatNameType stat,
                                                     int line,
                                                     int flow,
                                                     TAL::CallStatValueType value,
                                                     bool &ok)
{
    MoIpLine *l = m_initialised ? m_lines->getLine(line) : nullptr;
    if (!l) {
        ok = false;
        return generateXmlErrorMessage(m_initialised ? TalNoSuchLine : TalNotInitialised);
    }
    int error = 0;
    const QString text = l->getVodProfilingStats(stat, flow, value, error);
    return error == 0 ? text : generateXmlErrorMessage(error);
}

// Profiling text for a single device. The id is looked up in the device registry, not in the line
// table, so it works without a call, but the engine must be started.
QString TALCoreEngine::getDeviceProfilingStats(TAL::ProfilingStatNameType stat,
                                               int device,
                                               TAL::CallStatValueType value,
                                               bool &ok)
{
    if (!m_initialised) {
        ok = false;
        return generateXmlErrorMessage(-1);
    }
    VirtualDevice *vd = m_registry->findVdById(device);
    if (!vd) {
        ok = false;
        return generateXmlErrorMessage(TalNoSuchDevice);
    }
    return vd->getProfilingStats(stat, value);
}

// There is no ok flag here, so a refusal shows only as an XML error message in the returned text.
// The three fields enter the format in a single arg() call, so a caller name that contains "%2" is
// not itself filled in with the callee.
QString TALCoreEngine::getCallInfo(int line)
{
    MoIpLine *l = m_initialised ? m_lines->getLine(line) : nullptr;
    if (!l)
        return generateXmlErrorMessage(m_initialised ? TalNoSuchLine : TalNotInitialised);
    // Remote data: escaped, so a caller cannot end an element or add one.
    return QString::fromLatin1(EngineCallTexts::callInfoFormat)
        .arg(xmlEscaped(l->getCaller()), xmlEscaped(l->getCallee()), xmlEscaped(l->getCallId()));
}

int TALCoreEngine::getShadowPacket(int line, quint64 sequence, QByteArray &packet, bool &flag)
{
    TAL_STAT_CHECKS("getShadowPacket", int)
    QByteArray unused;
    bool unusedFlag = false;
    Q_UNUSED(packet)
    Q_UNUSED(flag)
    return m_lines->getLine(line)->getShadowPacket(0, sequence, unused, unusedFlag);
}

int TALCoreEngine::injectLostPacket(int line, const char *data, int length, bool flag)
{
    if (!m_initialised) {
        logRefused(T::initNotCalled, "injectLostPacket");
        return TalNotInitialised;
    }
    // A null pointer or a length of zero or less becomes an empty array. constData() then still
    // gives a usable pointer and size() gives 0, so the line never gets a null pointer or a
    // negative length.
    const QByteArray copy = data && length > 0 ? QByteArray(data, length) : QByteArray();
    if (!validLine(line, "injectLostPacket"))
        return TalNoSuchLine;
    // The line gets a pointer into copy, which lives only until this method returns.
    return m_lines->getLine(line)->injectLostPacket(0, copy.constData(), copy.size(), flag);
}
