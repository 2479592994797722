// Log texts of the SIP layer.
#pragma once

namespace SipTexts
{
inline constexpr char tracewellInstance[] = "TALLOGTAG";
inline constexpr char sipLogger[] = "SIP";
inline constexpr char resipModule[] = "RESIP";
inline constexpr char traceModule[] = "SIPDEBUG";
inline constexpr char traceFile[] = "sip_debug.txt";
inline constexpr char libraryLogFile[] = "resip.log";
inline constexpr char regIdFile[] = "regid.txt";

// Handler base
inline constexpr char notifierCreated[] = "Notifier was created at location: %p";
inline constexpr char testingTelephone[] = "Testing whether";
inline constexpr char testingTelephoneTail[] = " is a telephonic username ";
inline constexpr char activeAccount[] = "Active SIP account is now: %d";
inline constexpr char dndStatus[] = "Global SIP DND status is now: %d";
inline constexpr char autoRinging[] = "Disabling automatic sending of 180 on incoming INVITE: status is now:";
inline constexpr char forcingTcp[] = "Forcing SIP registration over TCP as specified by engine configuration...";
inline constexpr char forcingTls[] = "Forcing SIP registration over TLS as specified by engine configuration...";
inline constexpr char proxyUdp[] =
    "Leaving proxy address as is since SIP over UDP was specified in engine configuration...";
inline constexpr char registrarUdp[] =
    "Leaving registrar address as is since SIP over UDP was specified in engine configuration...";
inline constexpr char badBrackets[] = "Bad address: %s contains wrongly positioned '<>'";
inline constexpr char noAt[] = "Bad address: %s does not contain a '@'";
inline constexpr char tooManyColons[] = "Bad address: %s has too many ':'";
inline constexpr char notSip[] = "Bad address: %s is not SIP protocol";
inline constexpr char addingSip[] = "Address %s does not contain 'sip:': adding it manually";
inline constexpr char badPort[] = "Address %s contains a token that should be a port but it's not: %s";
} // namespace SipTexts
