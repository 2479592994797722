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

namespace SipTexts
{
// Stack set-up and life cycle
inline constexpr char resipCtor[] = "##### RESIP CTOR #####";
inline constexpr char libraryAppName[] = "ResipHandler";
inline constexpr char createdStack[] = "created sip stack";
inline constexpr char createdDum[] = "created dum stack";
inline constexpr char bindingOn[] = "Binding Sip stack (%1) on interface ";
inline constexpr char bindingAny[] = "Binding Sip stack (%1) on any interface...";
inline constexpr char createdTransports[] = "created sip transports";
inline constexpr char createdLogHandler[] = "created sip log handler";
inline constexpr char runStackThread[] = "run stack thread";
inline constexpr char finishedCtor[] = "finished resip ctor";
inline constexpr char userAgentPrefix[] = "TAL ";
inline constexpr char talVersion[] = "2.13.3";
inline constexpr char shutdownFinished[] = "Sip stack finished shutdown";
inline constexpr char shutdownWaiting[] = "Sip stack waiting to shutdown...";
inline constexpr char sipDebugStatus[] = "Setting SIP DEBUGGING status to ";
inline constexpr char sipDebugNow[] = "SIP DEBUGGING is now ";
inline constexpr char traceOutgoing[] = "OUTGOING SIP message:\r\n";
inline constexpr char traceIncoming[] = "INCOMING SIP message:\r\n";
inline constexpr char traceMasked[] = " ********";
inline constexpr char traceLogger[] = "SIPDEBUG";
inline constexpr char libraryLogger[] = "ResipHandler";
inline constexpr char regIdUnreadable[] = "Unable to open / read the register instance file (will generate a new one):";
inline constexpr char regIdInvalid[] = "UUID read from file is invalid: ";
inline constexpr char regIdRead[] = "UUID read from %1 is: %2";
inline constexpr char regIdGenerating[] = "Unable to read an instanceId from file, generating a new one";
inline constexpr char regIdUnwritable[] =
    "Unable to open / write the register instance file, next time will be different";
inline constexpr char regIdIs[] = "REGISTER InstanceID is: ";
inline constexpr char addingCaFile[] = "Adding file ";
inline constexpr char caFolderFailed[] = "TLS trust anchors could not be written: ";
inline constexpr char caFileName[] = "cafile.pem";
inline constexpr char pbxRootCa[] = ":/cert/Moravel s.r.l. Root CA.crt.pem";
inline constexpr char pbxIntermediateCa[] = ":/cert/ZedaraziZID Intermediate CA.crt.pem";
inline constexpr char transportFailed[] = "SIP transport could not be created on ";

// Methods, keep-alives, bind address
inline constexpr char stunNoTransport[] = "Could not send out a STUN request, there is no Resip::transport allocated";
inline constexpr char stunNoServer[] = "No STUN server is configured: STUN is not used";
inline constexpr char stunUnresolved[] = "STUN server could not be resolved: ";
inline constexpr char stunSendFailed[] = "STUN request could not be sent: ";
inline constexpr char stunNoResult[] = "No STUN result: the profile advertises the local address and port";
inline constexpr char invalidContentType[] = "Invalid content-type: ";
inline constexpr char kaNotRegistered[] = "Account %1not registered but in state %2, do not send OPTIONS KeepAlive";
inline constexpr char kaSending[] = "Sending OPTIONS KA for registered Account ";
inline constexpr char bindValid[] = "SIP stack reported a valid non-loopback address: ";
inline constexpr char bindLoopback[] =
    "Sip stack reported a loopback address %1(maybe Ubuntu?) trying with transport scanning...";
inline constexpr char bindScanned[] = "SIP transport scanning reported a valid non-broadcast address: ";
inline constexpr char bindBroadcast[] = "Sip stack reported a broadcast address %1trying with destination probing...";
} // namespace SipTexts

namespace SipTexts
{
// Session, registration and STUN debug lines
inline constexpr char messageDelivered[] = "MESSAGE delivered";
inline constexpr char messageNotDelivered[] = "MESSAGE not delivered:";
inline constexpr char subscriptionEnded[] = "Subscription ended:";
inline constexpr char offeredSdpHeader[] = "----------> OFFERED SDP <-----------";
inline constexpr char answeredSdpHeader[] = "---------> ANSWERED SDP <-----------";
inline constexpr char sdpFooter[] = "------------------------------------";
inline constexpr char offerFrom[] = "From: ";
inline constexpr char offerTo[] = "To: ";
inline constexpr char offerContactIp[] = "Contact ip:";
inline constexpr char noDialogSetForError[] = "Could not find appdialogset associated to the sip error";
inline constexpr char noLineForInvite[] = "Could not find line associated to this outgoing invite, aborting call...";
inline constexpr char invalidAdsh[] = "Invalid ADSH!";
inline constexpr char generatedUri[] = "Generated URI: ";
inline constexpr char registerContact[] = "Contact header in register we're sending out... :";
inline constexpr char publicIpEqual[] = "public ip address was equal to local one";
inline constexpr char overridePublicIp[] = "override public ip from ";
inline constexpr char overridePublicPort[] = "override public port from ";
inline constexpr char overrideTo[] = " to ";
inline constexpr char overrideTail[] = " for re-registration";
inline constexpr char publicIpDifferent[] =
    "Public IP address was reported different, starting re-registration procedure";
inline constexpr char noReRegisterNeeded[] = "There was no need to execute a re-register overriding ip and port";
inline constexpr char removedContact[] = "contact:";
inline constexpr char stunChecking[] = "Cheking if result arrived...";
inline constexpr char stunValid[] = "DUM reported to have a valid STUN address";
inline constexpr char stunSleeping[] = "Sleeping...";
inline constexpr char stunWaking[] = "Waking up...";
inline constexpr char stunTimeout[] = "Breaking out of loop due to timeout";
} // namespace SipTexts
