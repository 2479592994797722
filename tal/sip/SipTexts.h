// Log texts of the SIP layer.
#pragma once

namespace SipTexts
{
// Each text is an inline array, so the source files that include this header share one object, and
// its size counts the closing zero. Two marker styles occur: %s, %d and %p belong to printf-style
// formatting, %1 and %2 to QString::arg. They cannot be swapped, so a change of style has to go
// with a change at the call. Texts without markers are whole lines or pieces to be joined with
// values.
inline constexpr char sipLogger[] = "SIP";
inline constexpr char resipModule[] = "RESIP";
inline constexpr char traceModule[] = "SIPDEBUG";
// A bare file name, like the two below: without a directory in front it resolves against the
// process's working directory, which depends on how the program was started.
inline constexpr char traceFile[] = "sip_debug.txt";
inline constexpr char libraryLogFile[] = "resip.log";
inline constexpr char regIdFile[] = "regid.txt";

// Handler base
inline constexpr char notifierCreated[] = "Notifier was created at location: %p";
// The name goes between this and the tail. The tail brings its own spaces, while the head does not
// end in one: QDebug puts a space between streamed items, a plain string join does not.
inline constexpr char testingTelephone[] = "Testing whether";
inline constexpr char testingTelephoneTail[] = " is a telephonic username ";
// Needs an int argument: 2 gives "Active SIP account is now: 2".
inline constexpr char activeAccount[] = "Active SIP account is now: %d";
// A bool passed for %d is promoted to int, so the log shows 1 or 0, not true or false.
inline constexpr char dndStatus[] = "Global SIP DND status is now: %d";
inline constexpr char autoRinging[] = "Disabling automatic sending of 180 on incoming INVITE: status is now:";
inline constexpr char forcingTcp[] = "Forcing SIP registration over TCP as specified by engine configuration...";
inline constexpr char forcingTls[] = "Forcing SIP registration over TLS as specified by engine configuration...";
inline constexpr char proxyUdp[] =
    "Leaving proxy address as is since SIP over UDP was specified in engine configuration...";
inline constexpr char registrarUdp[] =
    "Leaving registrar address as is since SIP over UDP was specified in engine configuration...";
// The %s here and in the texts below needs a char pointer. A QString has to be converted first,
// for instance with qPrintable, as passing the object itself through variable arguments is
// undefined.
inline constexpr char badBrackets[] = "Bad address: %s contains wrongly positioned '<>'";
inline constexpr char noAt[] = "Bad address: %s does not contain a '@'";
inline constexpr char tooManyColons[] = "Bad address: %s has too many ':'";
inline constexpr char notSip[] = "Bad address: %s is not SIP protocol";
// Reports a correction, where the "Bad address" texts report a malformed one: 100@host goes on as
// sip:100@host.
inline constexpr char addingSip[] = "Address %s does not contain 'sip:': adding it manually";
// Two values in a fixed order, the whole address and then the part that should be a port: for
// sip:100@host:abc the second one is abc.
inline constexpr char badPort[] = "Address %s contains a token that should be a port but it's not: %s";

// Stack set-up and life cycle
inline constexpr char resipCtor[] = "##### RESIP CTOR #####";
inline constexpr char createdStack[] = "created sip stack";
inline constexpr char createdDum[] = "created dum stack";
// %1 is filled in and the interface is appended after the closing space: UDP and eth0 give
// "Binding Sip stack (UDP) on interface eth0". bindingAny is complete once %1 is filled.
inline constexpr char bindingOn[] = "Binding Sip stack (%1) on interface ";
inline constexpr char bindingAny[] = "Binding Sip stack (%1) on any interface...";
inline constexpr char createdTransports[] = "created sip transports";
inline constexpr char createdLogHandler[] = "created sip log handler";
inline constexpr char runStackThread[] = "run stack thread";
inline constexpr char finishedCtor[] = "finished resip ctor";
// The closing space is part of the value and keeps the prefix apart from what is appended to it.
inline constexpr char userAgentPrefix[] = "TAL ";
inline constexpr char shutdownFinished[] = "Sip stack finished shutdown";
// The counterpart of shutdownFinished for a wait that was given up: the stack may still be at work
// when this is logged.
inline constexpr char shutdownCutShort[] = "Sip stack did not finish its shutdown in time: leaving it";
inline constexpr char shutdownWaiting[] = "Sip stack waiting to shutdown...";
inline constexpr char sipDebugStatus[] = "Setting SIP DEBUGGING status to ";
inline constexpr char sipDebugNow[] = "SIP DEBUGGING is now ";
// Ends in CR LF, the line end of SIP messages themselves, so trace headings and message text break
// alike. traceSource and traceDestination carry no line end, which the caller has to add.
inline constexpr char traceOutgoing[] = "OUTGOING SIP message:\r\n";
inline constexpr char traceIncoming[] = "INCOMING SIP message:\r\n";
inline constexpr char traceSource[] = "Source: ";
inline constexpr char traceDestination[] = "Destination: ";
inline constexpr char traceMessage[] = "Message:\r\n";
// Eight asterisks whatever they replace, so the length of the hidden value does not show. The
// leading space parts the mask from the text before it.
inline constexpr char traceMasked[] = " ********";
// Same text as traceModule, in a constant of its own: changing one leaves the other as it was.
inline constexpr char traceLogger[] = "SIPDEBUG";
inline constexpr char libraryLogger[] = "ResipHandler";
inline constexpr char regIdUnreadable[] = "Unable to open / read the register instance file (will generate a new one):";
inline constexpr char regIdInvalid[] = "UUID read from file is invalid: ";
// %1 is the file, %2 the identifier. Chained arg() calls scan the earlier result again, so a file
// name that itself holds a marker would be altered; arg(file, id) fills both in one pass.
inline constexpr char regIdRead[] = "UUID read from %1 is: %2";
inline constexpr char regIdGenerating[] = "Unable to read an instanceId from file, generating a new one";
// An identifier that cannot be saved lasts for this run only; the next start finds no usable file
// and generates another.
inline constexpr char regIdUnwritable[] =
    "Unable to open / write the register instance file, next time will be different";
inline constexpr char regIdIs[] = "REGISTER InstanceID is: ";
inline constexpr char addingCaFile[] = "Adding file ";
inline constexpr char caFolderFailed[] = "TLS trust anchors could not be written: ";
inline constexpr char caFileName[] = "cafile.pem";
// The leading ":/" marks a path in Qt's resource system, inside the program itself. QFile can open
// it, but a library that opens files by name cannot, so such a library needs the certificate
// copied to a real file.
inline constexpr char pbxRootCa[] = ":/cert/Moravel s.r.l. Root CA.crt.pem";
inline constexpr char pbxIntermediateCa[] = ":/cert/ZedaraziZID Intermediate CA.crt.pem";
inline constexpr char transportFailed[] = "SIP transport could not be created on ";
// States that SIP does not start, so it fits only a path that gives up before a TLS connection is
// made; going on would leave the server's address unchecked.
inline constexpr char tlsAddressCheckFailed[] = "TLS server address check could not be set up: SIP not started";

// Methods, keep-alives, bind address
inline constexpr char stunNoTransport[] = "Could not send out a STUN request, there is no Resip::transport allocated";
inline constexpr char stunNoServer[] = "No STUN server is configured: STUN is not used";
inline constexpr char stunUnresolved[] = "STUN server could not be resolved: ";
inline constexpr char stunSendFailed[] = "STUN request could not be sent: ";
// Names the fallback as well as the failure: the local address and port are advertised, which a
// peer on the far side of a NAT may not reach.
inline constexpr char stunNoResult[] = "No STUN result: the profile advertises the local address and port";
inline constexpr char invalidContentType[] = "Invalid content-type: ";
inline constexpr char kaNotRegistered[] = "Account %1not registered but in state %2, do not send OPTIONS KeepAlive";
inline constexpr char kaSending[] = "Sending OPTIONS KA for registered Account ";
inline constexpr char bindValid[] = "SIP stack reported a valid non-loopback address: ";
inline constexpr char bindLoopback[] =
    "Sip stack reported a loopback address %1(maybe Ubuntu?) trying with transport scanning...";
inline constexpr char bindScanned[] = "SIP transport scanning reported a valid non-broadcast address: ";
inline constexpr char bindBroadcast[] = "Sip stack reported a broadcast address %1trying with destination probing...";

// Session, registration and STUN debug lines
inline constexpr char messageDelivered[] = "MESSAGE delivered";
inline constexpr char messageNotDelivered[] = "MESSAGE not delivered:";
inline constexpr char subscriptionEnded[] = "Subscription ended:";
// ANSWERED is one letter longer than OFFERED, so its heading has one dash fewer on the left and
// both come out equally wide in the log.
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
// Joined as old value, overrideTo, new value and overrideTail: with ports 5060 and 5062 the line
// reads "override public port from 5060 to 5062 for re-registration". The address line is built
// from the same last pieces.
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

// SDP negotiation
inline constexpr char negotiatedFlows[] = "Negotiated media flows follows...";
// %1 is the host and %2 the port, filled in around the colon.
inline constexpr char flowCodecsFollow[] = "Flow to %1:%2 negotiated codecs follow...";
// Single spaces are the only separators, so an empty last value leaves a space at the line's end:
// PCMU, 8000, 0 and an empty text give "PCMU 8000 0 ". With fewer than four values a marker such
// as %4 stays in the log.
inline constexpr char codecRow[] = "%1 %2 %3 %4";
// The # is literal text, not a marker. The count goes after the closing space: "There are # of
// answered media: 2".
inline constexpr char answeredMediaCount[] = "There are # of answered media: ";
inline constexpr char offeredMediaCount[] = "There are # of offered media: ";
inline constexpr char examiningAnswered[] = "Examining answered media session: %1 %2 %3 %4";
inline constexpr char offerSession[] = "Offer session: %1 %2 %3";
// The two media follow with answeredVsThis between them and answeredTail at the end, so audio and
// video read "audio(this)  vs  video(answered)".
inline constexpr char answeredNotCompatible[] = "This answered media is not compatible with the above: ";
inline constexpr char answeredVsThis[] = "(this)  vs  ";
inline constexpr char answeredTail[] = "(answered)";
inline constexpr char mediaCompatible[] = "Ok this media is compatible with the answered one we're examining";
inline constexpr char offerCodec[] = "Offer contains codec: %1 %2";
inline constexpr char answerCodec[] = "Answer contains codec: %1 %2";
inline constexpr char offeredTelPt[] = "Offered TEL ptype is: ";
inline constexpr char telEventMissing[] = "Tel Event was NOT found in this SDP";
// SIP lets a 183 come with or without SDP, so missing media is no failure of the call here; the
// line number is appended.
inline constexpr char progressWithoutMedia[] = "A 183 without usable SDP is progress only, on line ";
inline constexpr char noMatchingCodec[] = "Did not find any matching codec";
inline constexpr char firstMatchingCodec[] = "First matching codec is: %1 %2 %3";

// Hold and re-INVITE
inline constexpr char reInviteNoHandle[] = "Cannot find a valid handle to send a re-INVITE on line ";
inline constexpr char creatingSdpOffer[] = "Creating a new SDP offer for call on line ";
inline constexpr char noLineAnswered[] = "Could not find line associated to this answered call";
inline constexpr char noMediumNegotiated[] = "No medium could be negotiated with the answer on line ";
inline constexpr char lineFullDuplexAgain[] = "Line's status is again FullDuplex";
// %1 is the line, %2 the status code and %3 the hold state. SIP keeps the session as it was before
// a refused re-INVITE, hence "again".
inline constexpr char reInviteRefused[] = "The re-INVITE on line %1 was refused with %2, the hold state is again %3";

// Registration
inline constexpr char statusSummary[] = "SIP/2.0 %1 %2";
// "received" and "rport" are Via header parameters in which the server reports the source address
// and port it saw; behind a NAT these are the public ones.
inline constexpr char natRport[] =
    "reREGISTER with discovered \"received\" and \"rport\" was selected as NAT traversal method...";
// The compiler joins the two literals with nothing between them, so the space that ends the first
// one is needed.
inline constexpr char natRportEmpty[] =
    "reREGISTER with discovered \"received\" and \"rport\" was selected as NAT traversal method, but the address is "
    "empty!";
inline constexpr char natStun[] = "STUN was selected as NAT traversal method using STUN discovered ip and port...";
inline constexpr char natNone[] = "There was NO NAT traversal method selected, going vanilla...";
inline constexpr char sendingRegister[] = "Sending register for Uac: \n%1\n";
// Opens a bracket that unregisterNoHandleTail closes, with the account in between.
// inviteForeignHead and inviteForeignTail are built the same way, so neither half is to be logged
// alone.
inline constexpr char unregisterNoHandleHead[] = "Trying to unregister an account (";
inline constexpr char unregisterNoHandleTail[] = ") that did not have a stored registration handle";
inline constexpr char noAccountForRegistration[] = "Could not find any account for this registration event";
// %1 is the account and %2 the delay in seconds: 1 and 30 give "Registration of account 1 failed:
// trying again in 30 s". In regNotRetried %2 stands in brackets and is no time, as no further
// attempt is scheduled there.
inline constexpr char regRetryIn[] = "Registration of account %1 failed: trying again in %2 s";
inline constexpr char regNotRetried[] = "Registration of account %1 refused (%2): not tried again until asked";
inline constexpr char regFailedBecause[] = "Registration of account %1 failed: %2";
// Begins with a semicolon because it continues a line already begun, such as a filled
// regFailedBecause; the handshake's reason goes after the closing space.
inline constexpr char regTlsHandshakeFailed[] = "; the TLS handshake failed: ";
// In lower case after the code, so that it reads on after a colon: "Registration of account 1
// failed: 503 the TLS connection to the registrar was refused". regNoAnswer has the same shape
// with 408, while regNoNameServer has no code.
inline constexpr char regTlsRefused[] = "503 the TLS connection to the registrar was refused";
inline constexpr char regNoNameServer[] = "no route to any name server, the registrar's name cannot be resolved";
inline constexpr char regNoAnswer[] =
    "408 no final answer by the registration's deadline (the registrar's name may not resolve)";
// Appended to a log line, hence the leading space: 5 adds " (repeated 5 times)".
inline constexpr char logRepeated[] = " (repeated %1 times)";
inline constexpr char regFailure[] = "\nname: ClientRegistration-onFailure - ";
inline constexpr char regSuccess[] = "name: ClientRegistration-onSuccess - ";
inline constexpr char publicIpAlreadySet[] = "public ip address was already set to: ";
inline constexpr char regRemoved[] = "\nname: ClientRegistration-onRemoved\n";
inline constexpr char registerCallIdHead[] = "Register w callId";
inline constexpr char registerCallIdTail[] = "was removed";
inline constexpr char reRegisterNow[] = "But was set to be re-registered w a new IP and port, doing ti now";
inline constexpr char refreshWrongThread[] =
    "thread is wrong... calling void ReSipHandler::onInternalRegisterRefreshRequest(int)on the RESIP thread";

// INFO and MESSAGE requests
inline constexpr char bodyDescription[] = "(%1, %2 characters)";
// describe() puts this in place of an empty type, so a body without Content-Type shows as "(no
// type, 40 characters)".
inline constexpr char bodyNoType[] = "no type";
// No handle was found for the line; infoInvalidHandle is for one that was found but cannot be
// used. The two point to different causes, so keep them apart.
inline constexpr char infoNoHandle[] = "Cannot find the handle for the call to send an INFO on line ";
inline constexpr char infoInvalidHandle[] = "Cannot find a valid handle for the call to send an INFO on line ";
inline constexpr char infoBadContentType[] = "Invalid content-type for SIP INFO: ";
inline constexpr char infoBadTone[] = "Refusing a DTMF INFO without a valid tone on line ";
inline constexpr char sendingInfo[] = "Sending an INFO on line ";
inline constexpr char infoNotDelivered[] = "The following SIP INFO could not be delivered: ";
// Worded for a request that fails both tests: coming from the PBX or being addressed to our
// contact is enough by itself. The texts for OPTIONS, MESSAGE and INVITE word the same rule.
inline constexpr char infoRefused[] =
    "Refusing an INFO out of any call that came neither from the PBX nor to our contact";
inline constexpr char infoNoLine[] = "Could not determine line of the received INFO, this should NOT happen";
inline constexpr char infoBadBody[] = "Could not parse body of received INFO on line ";
inline constexpr char infoReceived[] = "Received an INFO on line ";
inline constexpr char messageInDialog[] = "Received a SIP MESSAGE within dialog on line";
inline constexpr char messageAsInfo[] = "Notifiying app as if it was an INFO";
inline constexpr char optionsRefused[] = "Refusing an OPTIONS that came neither from the PBX nor to our contact";
inline constexpr char messageRefused[] = "Refusing a MESSAGE that came neither from the PBX nor to our contact";
inline constexpr char messageNoDialog[] = "Received a SIP MESSAGE without dialog:\n";
inline constexpr char messageFrom[] = " From:";
inline constexpr char messageTo[] = "\n To: ";
// What follows should come from SipMessageText::describe, as logs show a body's type and length
// and not its text. The line break in front puts it below the sender and the recipient.
inline constexpr char messageBody[] = "\n Body: ";
inline constexpr char messageAccepted[] = "Accepted the SIP MESSAGE";
// First of two lines: the account follows here, then creatingProfileFor names the request that the
// new profile is made for. creatingProfileInvite is the ready-made second line for an INVITE.
inline constexpr char noUserProfile[] = "UserProfile was not set for account ";
inline constexpr char creatingProfileFor[] = "Creating one before sending ";

// Call sessions
inline constexpr char requestingCall[] = "Requesting a call to ";
inline constexpr char forcingTcpCall[] = "Forcing TCP transport to request a call to ";
inline constexpr char creatingProfileInvite[] = "Creating one before sending INVITE...";
// 408 is SIP's Request Timeout: the caller is told that nobody answered in time, not that the call
// was declined.
inline constexpr char ringingLimitReached[] =
    "Incoming call on line %1 still unanswered at the ringing limit: ending it (408)";
inline constexpr char inviteRefused[] = "Refusing an INVITE that came neither from the PBX nor to our contact";
inline constexpr char inviteAccount[] = "Sip account that should receive this INVITE: ";
inline constexpr char inviteForeignHead[] = "Received an INVITE with a destination header (";
inline constexpr char inviteForeignTail[] = ") that does not belong to any of our accounts: rejecting it.";
inline constexpr char dndReject[] = "Rejecting a new incoming call because DND is set";
inline constexpr char allocatingLine[] = "Could not find line associated, allocating a new one";
inline constexpr char noLineReserved[] = "Could not reserve a line for this incoming call";
inline constexpr char inviteNoLine[] = "Could not determine line of the received INVITE, this should NOT happen";
inline constexpr char inviteWithoutLine[] = "Cannot continue with INVITE handling without line, ignoring it";
inline constexpr char reInviteArrived[] = "Arrived a re-INVITE for call on line ";
inline constexpr char reInviteIgnored[] = " currently ignoring it...";
inline constexpr char reInviteOk[] = "Sending a 200 Ok for reINVITE arrived on line";
inline constexpr char alreadyInProgress[] = "Line was already in SessionProgress ignoring event...";
inline constexpr char noLineEstablished[] = "Could not find line associated to this established call";
inline constexpr char noLineTerminated[] = "Could not find line associated to this terminated call";
inline constexpr char terminatedNoLine[] = "Terminated Call didn't belong to any line!";
// Here the call had a line that has since passed to another owner, whereas terminatedNoLine is for
// a call without one. The line must then be left alone, or its present call would suffer.
inline constexpr char terminatedNotOwner[] = "Terminated call no longer owns line %1";
// A CANCEL acts on an INVITE that has no final answer yet, a BYE on a dialog; the status appended
// to either text shows why the request did not fit.
inline constexpr char ignoringCancel[] = "Ignoring CANCEL since it arrived on a line with status: ";
inline constexpr char ignoringBye[] = "Ignoring BYE since it arrived on a line with status: ";
inline constexpr char ringingNoHandle[] = "Cannot find a valid handle while trying to send ringing call on line ";
inline constexpr char answerNoHandle[] = "Could not find a valid handle on this line while answering, aborting call...";
// In a delayed offer the INVITE came without SDP, so our 200 carries the offer and the caller
// answers in its ACK. providingAnswer is for the usual case, where the INVITE brought the offer.
inline constexpr char providingOffer[] = "Providing offer for delayed offer call";
inline constexpr char providingAnswer[] = "Providing answer for the call on line ";
inline constexpr char sendingOk[] = "Sending a 200 Ok for new incoming call on line";
inline constexpr char refuseNoHandle[] = "Cannot find a valid handle while trying to refuse call on line ";
inline constexpr char redirectNoHandle[] = "Cannot find a valid handle while trying to redirect call on line ";
inline constexpr char redirectTo[] = " to ";
inline constexpr char cancelNoHandle[] = "Could not find the handle for the call to be canceled";
inline constexpr char cancelFromAvailable[] = "Trying to switch to CancelSent status when in LineAvailable";
// The status goes after the closing space; cancelFromAvailable already names its own and takes no
// value.
inline constexpr char cancelFromStatus[] = "Trying to switch to CancelSent status when status was ";
inline constexpr char terminateNoHandle[] = "Cannot find the handle for the call to terminate on line ";
inline constexpr char terminateInvalidHead[] = "The handle for the call to terminate on line ";
inline constexpr char terminateInvalidTail[] = "was INVALID, probably call was / is being remotely terminated";

// Subscriptions and NOTIFY
inline constexpr char acceptUnknown[] = "Impossible to understand the content to be accepted: ";
inline constexpr char subscriptionExists[] = "Alredy existing Subscription to service / URI: ";
inline constexpr char subscriptionServiceHead[] = "Subscription to service \"";
// The middle piece: it closes the quote that subscriptionServiceHead opens and opens one for the
// URI, which subscriptionAddingNow closes. Leaving a piece out unbalances the quotes.
inline constexpr char subscriptionNewUri[] = "\" existed but not to URI \"";
inline constexpr char subscriptionAddingNow[] = "\" adding it now";
// Continued by the service, subscriptionOnUri, the URI, subscriptionForAccount and the account, in
// that order, as each piece closes the quote opened before it.
inline constexpr char addingSubscription[] = "Adding NEW subscription for service \"";
inline constexpr char subscriptionOnUri[] = "\" on URI \"";
inline constexpr char subscriptionForAccount[] = "\" for account ";
inline constexpr char handlerExistsHead[] = "Subscription handler for service \"";
inline constexpr char handlerExistsTail[] = "\" already there skipping add operation";
inline constexpr char addingHandler[] = "Adding subscription handler for service \"";
inline constexpr char notSubscribedService[] = "We seem to not be subscribed to any service called: ";
inline constexpr char notSubscribedUri[] = "We seem to not be subscribed to URI \"";
inline constexpr char notSubscribedUriService[] = "\" for service called: ";
inline constexpr char removingSubscription[] = "Removing subscription for service / URI \"";
// SIP has no request of its own for unsubscribing: a SUBSCRIBE whose Expires is 0 ends the
// subscription.
inline constexpr char unsubscribing[] = "Sending subscribe message with expire 0";
inline constexpr char noMoreUris[] = "There are no more URI subscribed to for service \"";
// %1 is the status code of the answer, such as 489 for an event the server does not know.
inline constexpr char subscribeRefused[] = "A SUBSCRIBE was refused with %1";
inline constexpr char notifyReceived[] = "Received a SIP Notify:\n";
inline constexpr char notifyUri[] = " for URI:";
inline constexpr char notifyEvent[] = "\n Event: ";

// Transfers
inline constexpr char transferNoHandle[] = "Cannot find the handle for the call to be transfered from line ";
inline constexpr char transferTo[] = "to";
inline constexpr char transferInvalidHandle[] = "Cannot find a valid handle while trying to transfer call on line ";
// An attended transfer joins two calls and so needs two handles; attendedNoHandle2, marked (2), is
// for the second one. attendedToLine adds the target line to either text.
inline constexpr char attendedNoHandle[] = "Cannot find the handle for the call to be transferred from line ";
inline constexpr char attendedToLine[] = " to line ";
inline constexpr char attendedNoHandle2[] = "Cannot find the handle (2) for the call to be transferred from line ";
// The Replaces header names a dialog by its Call-ID and both tags. Without them the transfer
// target could not tell which call to replace.
inline constexpr char replacesUnnamed[] = "Cannot name the dialog to be replaced on line ";
} // namespace SipTexts
