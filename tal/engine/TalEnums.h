// Enums of the voice engine's namespace TAL.
#pragma once

#include <QtCore/QtGlobal>

namespace TAL
{

// Packet-loss concealment kind of a received audio flow; any other value
// behaves like PLC_NONE.
enum PLCType : qint32 { PLC_NONE = 0, PLC_ZERO_SUBSTITUTION = 1, PLC_REPETITION = 2, PLC_G711_APPENDIX_I = 3 };

namespace CallSignalingTransportProtocol
{
enum ProtocolType { UDP = 0, TCP = 1, TLS = 2 };
}

enum NatTraversalMethodType { NAT_NONE = 0, NAT_STUN = 1, NAT_REREGISTER_RECEIVED_RPORT = 2 };

enum DscpAdjustmentPolicyType { DSCP_POLICY_0 = 0, DSCP_POLICY_1 = 1, DSCP_POLICY_2 = 2 };

// Sound device kind; as a list filter 0 selects every device.
enum AudioDeviceType : qint32 { AUDIO_DEVICE_UNSPECIFIED = 0, AUDIO_DEVICE_INPUT = 1, AUDIO_DEVICE_OUTPUT = 2 };

} // namespace TAL
