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

// Statistics of a media flow; STAT_ALL asks for all of them as one JSON text.
enum CallStatNameType : qint32 {
    STAT_RTT = 0,
    STAT_DTMF_RTT = 1,
    STAT_JITTER = 2,
    STAT_JITTER_RFC3550 = 3,
    STAT_PLOSS = 4,
    STAT_PLOSS_JITTER = 5,
    STAT_RETRANSMISSION_RATE = 6,
    STAT_USELESS_RETRANSMISSION = 7,
    STAT_RTP_PKT_TX = 8,
    STAT_RTP_PKT_RX = 9,
    STAT_VFRAMES_TX = 10,
    STAT_VFRAMES_RX_TIME_MS = 11,
    STAT_FRAME_TX_TIME_MSECS = 12,
    STAT_FRAME_TX_TIME_ACK_MSECS = 13,
    STAT_VFRAMES_RX = 14,
    STAT_INJECTED_PKT = 15,
    STAT_FRAME_LEN_RX_BYTES = 16,
    STAT_FRAME_LEN_TX_BYTES = 17,
    STAT_ALL = 18
};

// Which value of a statistic; any other value asks for all of them where supported.
enum CallStatValueType : qint32 { VAL_LAST = 0, VAL_MIN = 1, VAL_MAX = 2, VAL_AVG = 3, VAL_ALL = 4 };

// Timing metrics of one media device.
enum ProfilingStatNameType : qint32 {
    PROF_WRITE_DURATION = 0,
    PROF_READ_INTERVAL = 1,
    PROF_WRITE_RATE = 2,
    PROF_THREAD_BODY_INTERVAL = 3
};

} // namespace TAL
