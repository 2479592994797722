/*
 * Stores per-kind flow counts and extra codec parameters of a call, and builds a short log text
 * from the options. Codec names are upper-cased on both writing and reading, so the two sides meet
 * on the same map key. Nothing here checks a value against another.
 */
#include "TalCallOptions.h"

#include <QtCore/QStringList>

void TalCallOptions::setFlows(TAL::NetMediaFlowType type, unsigned int count)
{
    switch (type) {
    case TAL::FLOW_AUDIO:
        m_audioFlows = count;
        break;
    case TAL::FLOW_VIDEO:
        m_videoFlows = count;
        break;
    case TAL::FLOW_DATA:
        m_dataFlows = count;
        break;
    // FLOW_IAX_AUDIO and FLOW_OTHER have no counter: setting them changes nothing, and getFlows
    // gives 0 for them.
    default:
        break;
    }
}

unsigned int TalCallOptions::getFlows(TAL::NetMediaFlowType type) const
{
    switch (type) {
    case TAL::FLOW_AUDIO:
        return m_audioFlows;
    case TAL::FLOW_VIDEO:
        return m_videoFlows;
    case TAL::FLOW_DATA:
        return m_dataFlows;
    default:
        return 0;
    }
}

void TalCallOptions::setCodecParam(const QString &codec, const QString &param, const QString &value)
{
    // The first parameter of a codec creates its inner map; setting the same one again overwrites
    // it. ("ilbc", "mode", "20") is kept under ILBC, so codecParam("iLBC", "mode") gives "20".
    m_codecParams[codec.toUpper()][param] = value;
}

QString TalCallOptions::codecParam(const QString &codec, const QString &param) const
{
    const auto inner = m_codecParams.constFind(codec.toUpper());
    // The end iterator must not be dereferenced, so an unknown codec leaves here.
    if (inner == m_codecParams.constEnd())
        return QString();
    return inner->value(param);
}

QString TalCallOptions::toString() const
{
    // Flows of data, the addresses, the data-call strings and the codec parameters are left out.
    const QStringList lines = {
        QStringLiteral("TalCallOptions:"),
        QLatin1String("Line id: ") + QString::number(m_line),
        QLatin1String("Direct call: ") + QLatin1String(m_directCall ? "true" : "false"),
        QLatin1String("Number of audio flows: ") + QString::number(m_audioFlows),
        QLatin1String("Number of video flows: ") + QString::number(m_videoFlows),
        QLatin1String("Priority: ") + QString::number(int(m_priority)),
        QLatin1String("Signaling Protocol (SIP/IAX): ") + QString::number(int(m_protocol)),
        QLatin1String("Transport Protocol (UDP/TCP/TLS): ") + QString::number(int(m_transport)),
    };
    // Enums appear as numbers: default options print "Priority: 2". No line break follows the last
    // line.
    return lines.join(QLatin1Char('\n'));
}
