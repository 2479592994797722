// Options of one outgoing call: transport, direct call, From address, priority.
#pragma once

#include "TalEnums.h"

#include <QtCore/QString>

// Holds the choices for one call as a plain value: a copy is independent of its source. A fresh
// object means UDP, not a direct call, no From address and priority 2; the setters replace one
// choice each.
class TalCallOptions
{
public:
    TalCallOptions() = default;

    TAL::CallSignalingTransportProtocol::ProtocolType transportProtocol() const
    {
        return m_transport;
    }
    void setTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType t)
    {
        m_transport = t;
    }
    bool isDirectCall() const
    {
        return m_directCall;
    }
    void setDirectCall(bool on)
    {
        m_directCall = on;
    }
    QString specifiedFromAddress() const
    {
        return m_from;
    }
    void setSpecifiedFromAddress(const QString &from)
    {
        m_from = from;
    }
    int priority() const
    {
        return m_priority;
    }
    // Stores any int without a range check, so even -1 comes back unchanged from priority().
    void setPriority(int p)
    {
        m_priority = p;
    }

private:
    TAL::CallSignalingTransportProtocol::ProtocolType m_transport = TAL::CallSignalingTransportProtocol::UDP;
    bool m_directCall = false;
    QString m_from;
    int m_priority = 2;
};
