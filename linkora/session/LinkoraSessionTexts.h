// Texts and fixed values of the library object's session (thread, reasons of
// a disconnection, log and dump files), kept here so tests can compare them.
#pragma once

#include <QtCore/QtGlobal>

namespace LinkoraSessionText
{

constexpr char threadName[] = "LinkoraThread";
constexpr char reasonUserRequest[] = "UserRequest";
constexpr char reasonUnknown[] = "Unkown";
constexpr char reasonNetworkError[] = "NetworkError";
constexpr char reasonNoCapability[] = "NoCapability";
constexpr char reasonConnectionTimeout[] = "ConnectionTimeout";
constexpr char reasonWrongConfig[] = "WrongConfig";
constexpr char reasonInvalidRedirect[] = "WrongConfig - Incomplete redirect target";
constexpr char mainLogFile[] = "/linkoraLog.txt";
constexpr char dumpDirectory[] = "msgDump";
constexpr char dumpFile[] = "/msgDump/linkoraMsg.log";
constexpr char dumpSent[] = "Sent: >>>\n";
constexpr char dumpFailed[] = "Failed to send: !!!\n";
constexpr char dumpReceived[] = "Received: <<<\n";
constexpr char notImplemented[] = "not implemented";
// Logged when a call queued to the library thread could not be delivered.
constexpr char invokeFailed[] = "invoke method failed!";
constexpr quint16 defaultServerPort = 5039;
// Window for the login reply and for a keep-alive acknowledgement.
constexpr int connectionTimeoutMs = 15000;

} // namespace LinkoraSessionText
