// A dialog usage of the SIP stack (a registration or a subscription) and weak references to it.
#pragma once

#include <QtCore/QSharedPointer>

struct nua_handle_s;

struct SipUsage {
    nua_handle_s *handle = nullptr;
};

// Turns invalid once the SIP layer drops the usage.
class SipUsageHandle
{
public:
    SipUsageHandle() = default;
    explicit SipUsageHandle(const QSharedPointer<SipUsage> &usage)
        : m_usage(usage)
    {
    }

    bool isValid() const
    {
        return !m_usage.isNull();
    }
    QSharedPointer<SipUsage> usage() const
    {
        return m_usage.toStrongRef();
    }

private:
    QWeakPointer<SipUsage> m_usage;
};
