// How one outgoing call is placed: line, proxy or direct, From and Contact, media flows, priority,
// signalling protocol and transport, data-call strings and extra codec parameters. A plain value.
#pragma once

#include "tal_global.h"

#include "TalEnums.h"

#include <QtCore/QMap>
#include <QtCore/QString>

// Each setter overwrites one field and does not touch or check the others, so the order of calls
// does not matter and contradictory options can be stored. Copies are independent of each other.
class TAL_EXPORT TalCallOptions
{
public:
    using CodecParamMap = QMap<QString, QMap<QString, QString>>;

    // The initialisers of the fields give the starting state: normal priority, SIP over UDP, no
    // flows.
    TalCallOptions() = default;

    // Any number is stored as given, including one that matches no line.
    void specifyLine(int line)
    {
        m_line = line;
    }
    int specifiedLine() const
    {
        return m_line;
    }
    void callWithoutProxy(bool direct)
    {
        m_directCall = direct;
    }
    bool isDirectCall() const
    {
        return m_directCall;
    }
    void specifyFromAddress(const QString &from)
    {
        m_from = from;
    }
    QString specifiedFromAddress() const
    {
        return m_from;
    }
    void specifyContactAddress(const QString &contact)
    {
        m_contact = contact;
    }
    QString specifiedContactAddress() const
    {
        return m_contact;
    }
    // Replaces the earlier count of that kind rather than adding to it.
    void setFlows(TAL::NetMediaFlowType type, unsigned int count);
    unsigned int getFlows(TAL::NetMediaFlowType type) const;
    // Depends on the data flow count alone: setting the data flow type or the payload does not
    // make this true.
    bool isDataCall() const
    {
        return m_dataFlows > 0;
    }
    void setCallPriority(TAL::CallPriorityLevel::PriorityLevelType priority)
    {
        m_priority = priority;
    }
    TAL::CallPriorityLevel::PriorityLevelType priority() const
    {
        return m_priority;
    }
    // Returns 0 for every protocol, so the result carries no information about whether the
    // protocol can be used.
    int setCallProtocol(TAL::CallSignalingProtocol::ProtocolType protocol)
    {
        m_protocol = protocol;
        return 0;
    }
    TAL::CallSignalingProtocol::ProtocolType protocol() const
    {
        return m_protocol;
    }
    // Is stored independently of the signalling protocol, and likewise returns 0 for every value.
    int setCallSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType transport)
    {
        m_transport = transport;
        return 0;
    }
    TAL::CallSignalingTransportProtocol::ProtocolType transportProtocol() const
    {
        return m_transport;
    }
    // The text is kept as given and read back unchanged; it is not compared with the flow counts.
    void specifyDataFlowType(const QString &type)
    {
        m_dataFlowType = type;
    }
    QString dataFlowType() const
    {
        return m_dataFlowType;
    }
    void specifyDataInvitePayload(const QString &payload)
    {
        m_dataInvitePayload = payload;
    }
    QString dataInvitePayload() const
    {
        return m_dataInvitePayload;
    }
    // Codec names are case-insensitive (kept upper case), parameter names case-sensitive.
    void setCodecParam(const QString &codec, const QString &param, const QString &value);
    // Gives a null string both for an unknown codec and for an unknown parameter of a known codec.
    QString codecParam(const QString &codec, const QString &param) const;
    // Returns a copy: changing it leaves these options as they were.
    CodecParamMap getCodecParamsMap() const
    {
        return m_codecParams;
    }
    QString toString() const;

private:
    int m_line = -1;
    bool m_directCall = false;
    QString m_from;
    QString m_contact;
    quint32 m_audioFlows = 0;
    quint32 m_videoFlows = 0;
    quint32 m_dataFlows = 0;
    TAL::CallPriorityLevel::PriorityLevelType m_priority = TAL::CallPriorityLevel::NORMAL;
    TAL::CallSignalingProtocol::ProtocolType m_protocol = TAL::CallSignalingProtocol::SIP;
    TAL::CallSignalingTransportProtocol::ProtocolType m_transport = TAL::CallSignalingTransportProtocol::UDP;
    QString m_dataFlowType;
    QString m_dataInvitePayload;
    // Outer key: upper-case codec name. Inner key: parameter name as given. Writing past
    // setCodecParam would break this and hide entries from codecParam.
    CodecParamMap m_codecParams;
};
