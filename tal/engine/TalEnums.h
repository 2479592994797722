// Enums of the voice engine's namespace TAL.
#pragma once

namespace TAL
{

namespace CallSignalingTransportProtocol
{
enum ProtocolType { UDP = 0, TCP = 1, TLS = 2 };
}

enum NatTraversalMethodType { NAT_NONE = 0, NAT_STUN = 1, NAT_REREGISTER_RECEIVED_RPORT = 2 };

enum DscpAdjustmentPolicyType { DSCP_POLICY_0 = 0, DSCP_POLICY_1 = 1, DSCP_POLICY_2 = 2 };

} // namespace TAL
