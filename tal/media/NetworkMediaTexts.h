// Debug texts of the network side of the media layer: RTP session, network engine, network reader and flow statistics.
#pragma once

namespace NetworkMediaTexts
{
// RTP session
inline constexpr char entering[] = "entering ";
inline constexpr char leaving[] = "leaving ";
inline constexpr char rtpSessionDtor[] = "TALRtpSession::~TALRtpSession()";
inline constexpr char rttResponseReEnabled[] = "Re-Enabling rensponse to rtt requests at ";
inline constexpr char rttResponseCountdown[] = "starting countdown to re-enable rtt response";

// Network engine and reader
inline constexpr char maxPacketDelta[] = "%s Current max packet delta time is %g milliseconds";
inline constexpr char comfortNoise[] = "Sender signaled comfort noise (payload type %d)";
inline constexpr char displacementNotMultiple[] =
    "usecsToDisplace not a multiple of m_deviceUsecsPerPkt. Not necessarily a problem.";

// Flow statistics
inline constexpr char flowStatsUpdate[] = "void NetMediaFlowStats::update(TAL::CallStatNameType, QVariant)";
inline constexpr char unhandledFlowStat[] = "Unhandled update of stat: ";
} // namespace NetworkMediaTexts
