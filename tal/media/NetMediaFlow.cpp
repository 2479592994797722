/*
 * Ties an RTP session to the devices that use it, hands new parameters to whichever of them are
 * attached, and passes statistics between threads as whole copies. The session lives exactly as
 * long as the flow, while reader and writer are set from elsewhere and may be null. The lock
 * covers just the three statistics records.
 */
#include "NetMediaFlow.h"

#include "NetworkAudioReaderThread.h"
#include "TALLogConfig.h"
#include "TALRtpSession.h"
#include "VirtualInputDevice.h"
#include "VirtualOutputDevice.h"

NetMediaFlow::NetMediaFlow(const QString &lineName, const QString &rtpLogFile, TAL::NetMediaFlowType type)
    : m_info(-1, type)
    , m_rtpSession(new TALRtpSession(lineName, rtpLogFile))
{
}

NetMediaFlow::NetMediaFlow(int flowNumber)
    : NetMediaFlow(QString(), TALLogConfig().getRtpLoggerFile(), TAL::FLOW_AUDIO)
{
    // The constructor delegated to leaves the number at -1, so the real one is written afterwards.
    m_info.flowNumber = flowNumber;
}

NetMediaFlow::~NetMediaFlow()
{
    delete m_rtpSession;
}

void NetMediaFlow::init()
{
    // Forgets the devices without deleting them.
    m_reader = nullptr;
    m_writer = nullptr;
}

void NetMediaFlow::updateNetStats(const NetMediaFlowStats &stats)
{
    locked([&] {
        m_netStats = stats;
    });
}

NetMediaFlowStats NetMediaFlow::getNetStats() const
{
    // The copy is made under the lock, so the caller can keep using it while the next update
    // arrives.
    return locked([&] {
        return m_netStats;
    });
}

void NetMediaFlow::updateReadProfileStats(const DeviceProfilingStats &stats)
{
    locked([&] {
        m_readProfile = stats;
    });
}

DeviceProfilingStats NetMediaFlow::getReadProfileStats() const
{
    return locked([&] {
        return m_readProfile;
    });
}

void NetMediaFlow::updateWriteProfileStats(const DeviceProfilingStats &stats)
{
    locked([&] {
        m_writeProfile = stats;
    });
}

DeviceProfilingStats NetMediaFlow::getWriteProfileStats() const
{
    return locked([&] {
        return m_writeProfile;
    });
}

void NetMediaFlow::setCurrentParams(const MediaFlowParams &params)
{
    if (m_reader) {
        m_reader->getMediaFlowParams() = params;
        // The network reader keeps its de-jitter limits apart from the generic record.
        if (auto *nart = dynamic_cast<NetworkAudioReaderThread *>(m_reader))
            nart->setJitterBufferLimits(params.minJitterBufferMs, params.maxJitterBufferMs);
    }
    if (m_writer)
        m_writer->getMediaFlowParams() = params;
}
