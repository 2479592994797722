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
enum NetMediaFlowType : qint32 { FLOW_AUDIO = 0, FLOW_VIDEO = 1, FLOW_IAX_AUDIO = 6, FLOW_OTHER = 8 };

enum DscpAdjustmentPolicyType { DSCP_POLICY_0 = 0, DSCP_POLICY_1 = 1, DSCP_POLICY_2 = 2 };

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

} // namespace TAL
