// One media flow of a call line: its negotiated description, its RTP session (owned), the
// network devices that carry it (not owned: the registry and the garbage collector have them)
// and the statistics the reader copies in from its thread.
#pragma once

#include "DeviceProfilingStats.h"
#include "MediaFlowParams.h"
#include "NetMediaFlowInfo.h"
#include "NetMediaFlowStats.h"

#include <QtCore/QMutex>
#include <QtCore/QString>

class TALRtpSession;
class VirtualInputDevice;
class VirtualOutputDevice;

class NetMediaFlow
{
public:
    NetMediaFlow(const QString &lineName, const QString &rtpLogFile, TAL::NetMediaFlowType type);
    // An audio flow of that flow number outside any line, for devices driven on their own.
    explicit NetMediaFlow(int flowNumber);
    virtual ~NetMediaFlow();
    NetMediaFlow(const NetMediaFlow &) = delete;
    NetMediaFlow &operator=(const NetMediaFlow &) = delete;

    void init();

    void updateNetStats(const NetMediaFlowStats &stats);
    NetMediaFlowStats getNetStats() const;
    void updateReadProfileStats(const DeviceProfilingStats &stats);
    DeviceProfilingStats getReadProfileStats() const;
    void updateWriteProfileStats(const DeviceProfilingStats &stats);
    DeviceProfilingStats getWriteProfileStats() const;

    void setCurrentParams(const MediaFlowParams &params);

    const NetMediaFlowInfo &getFlowInfo() const
    {
        return m_info;
    }
    void setFlowInfo(const NetMediaFlowInfo &info)
    {
        m_info = info;
    }
    int getFlowNumber() const
    {
        return m_info.flowNumber;
    }
    TAL::NetMediaFlowType getFlowType() const
    {
        return m_info.flowType;
    }
    TALRtpSession *getRtpSession() const
    {
        return m_rtpSession;
    }
    VirtualInputDevice *getReader() const
    {
        return m_reader;
    }
    VirtualOutputDevice *getWriter() const
    {
        return m_writer;
    }
    void setReader(VirtualInputDevice *reader)
    {
        m_reader = reader;
    }
    void setWriter(VirtualOutputDevice *writer)
    {
        m_writer = writer;
    }

    bool operator==(const NetMediaFlow &other) const
    {
        return m_info == other.m_info;
    }

private:
    // Runs an access to the statistics records under the flow lock.
    template<typename Access>
    auto locked(Access access) const
    {
        QMutexLocker lock(&m_lock);
        return access();
    }

    mutable QMutex m_lock;
    NetMediaFlowInfo m_info;
    NetMediaFlowStats m_netStats;
    DeviceProfilingStats m_readProfile;
    DeviceProfilingStats m_writeProfile;
    TALRtpSession *m_rtpSession;
    VirtualInputDevice *m_reader = nullptr;
    VirtualOutputDevice *m_writer = nullptr;
};
