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

// Kind of a negotiated medium; SDP negotiation gives 8 to any medium name it does not know.
enum NetMediaFlowType : qint32 { FLOW_AUDIO = 0, FLOW_VIDEO = 1, FLOW_DATA = 4, FLOW_IAX_AUDIO = 6, FLOW_OTHER = 8 };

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

// Why a registration failed, as far as the engine can tell.
enum RegistrationFailureCause : qint32 {
    REG_FAILURE_OTHER = 0,
    REG_FAILURE_TLS_HANDSHAKE = 1, // the secure connection to the server was not made
    REG_FAILURE_NO_ROUTE = 2, // no network, or no name server to find the server by
    REG_FAILURE_NO_ANSWER = 3, // the server did not answer, or answered it is unavailable
    REG_FAILURE_REFUSED = 4 // the server refused the credentials
};

// Why a TLS handshake failed.
enum TlsFailureReason : qint32 {
    TLS_FAILURE_OTHER = 0,
    TLS_FAILURE_UNTRUSTED = 1, // the certificate's issuer is not trusted
    TLS_FAILURE_EXPIRED = 2,
    TLS_FAILURE_NOT_YET_VALID = 3,
    TLS_FAILURE_NAME_MISMATCH = 4, // the certificate names another server
    TLS_FAILURE_CERTIFICATE = 5, // the certificate is not valid for another reason
    TLS_FAILURE_PROTOCOL = 6, // no TLS version or cipher both sides accept
    TLS_FAILURE_REFUSED = 7 // the server ended the handshake
};

} // namespace TAL

namespace TAL
{

// Engine log level; the engine maps it to the logging library's accepted levels.
enum LogLevelType { LOG_NONE = -1, LOG_OFF = 0, LOG_TRACE = 1, LOG_INFO = 2, LOG_WARNING = 3, LOG_ERROR = 4 };

enum ModuleNameType {
    MODULE_CORE = 0,
    MODULE_SIP = 1,
    MODULE_CODECS = 2,
    MODULE_SETTINGS = 3,
    MODULE_LINES = 4,
    MODULE_ALL = 5
};

enum LineOnHoldStatusType {
    LINE_LOCAL_ON_HOLD = 0,
    LINE_REMOTE_ON_HOLD = 1,
    LINE_FULL_DUPLEX = 2,
    LINE_INACTIVE = 3,
    LINE_CHANGE_REQUESTED = 4
};

enum TALEventType {
    EVT_INCOMING_CALL = 0,
    EVT_RINGING = 1,
    EVT_CALL_ESTABLISHED = 2,
    EVT_CALL_FINISHED = 3,
    EVT_CALL_TERMINATED = 4,
    EVT_CALL_CANCELED = 5,
    EVT_CALL_REFUSED = 6,
    EVT_CALL_CANCEL_ACCEPTED = 7,
    EVT_SESSION_PROGRESS = 8,
    EVT_REDIRECT_REQUEST = 9,
    EVT_SIP_INFO = 10,
    EVT_SIP_INFO_RESPONSE = 11,
    EVT_SIP_MESSAGE = 12,
    EVT_DTMF = 13,
    EVT_REGISTRATION_OK = 14,
    EVT_REGISTRATION_FAIL = 15,
    EVT_SECURE_HANDSHAKE_REGISTRATION_FAIL = 16,
    EVT_NEW_REGISTERED_USER = 17,
    EVT_FILE_READING_FINISHED = 18,
    EVT_ON_HOLD_OK = 19,
    EVT_ON_HOLD_FAIL = 20,
    EVT_INCOMING_NOTIFY = 21,
    EVT_MEDIA_MISSING = 22,
    EVT_MEDIA_RESTARTED = 23,
    EVT_SIP_ERROR = 666
};

// Sound device kind; as a list filter 0 selects every device.
enum AudioDeviceType : qint32 { AUDIO_DEVICE_UNSPECIFIED = 0, AUDIO_DEVICE_INPUT = 1, AUDIO_DEVICE_OUTPUT = 2 };

// A channel of an audio device for its peak levels: an index from 0 to 31.
enum AudioChannelType : qint32 { AUDIO_CHANNEL_FIRST = 0, AUDIO_CHANNEL_LAST = 31 };

// Transport of the raw-network devices, a module this engine does not contain.
enum NetworkProtocolType : qint32 { NETWORK_PROTOCOL_UDP = 0, NETWORK_PROTOCOL_TCP = 1 };

} // namespace TAL

namespace TAL
{

namespace CallPriorityLevel
{
// Value of the Priority header: emergency, urgent, normal, non-urgent, other.
enum PriorityLevelType : qint32 { EMERGENCY = 0, URGENT = 1, NORMAL = 2, NON_URGENT = 3, OTHER = 4 };
}

namespace CallSignalingProtocol
{
enum ProtocolType : qint32 { SIP = 0, IAX = 1 };
}

// 1: DTMF as SIP INFO; any other value: telephone events in RTP.
enum DtmfDeliveryModeType : qint32 { DTMF_RFC4733 = 0, DTMF_SIP_INFO = 1 };

} // namespace TAL

// The client's event callback: event number, line argument, event text in Latin-1 (valid during the call).
using TalEventCallback = void (*)(TAL::TALEventType, int, const char *);
