// Log texts and disconnection reasons of the chat engine, kept here so tests
// can compare them.
#pragma once

namespace XmppClientTexts
{
// Connection.
inline constexpr char alreadyConnected[] = "XMPP client is already connected!";
// Inline gives each array one definition however many sources include the header. A plain char
// array also needs no construction at start-up, so it can be used at any time.
inline constexpr char connectionFailed[] = "signal-slot connection failed!";
inline constexpr char created[] = "XmppClient ciao";
inline constexpr char destroying[] = "Destroing XMPP client";
inline constexpr char destroyClient[] = "Destroy client";
inline constexpr char connectingTo[] = "connecting to XMPP server at ";
// Differs from connectingTo only in its capital C, so a log search that minds case finds one of
// the two and not the other.
inline constexpr char connectingToDebug[] = "Connecting to XMPP server at ";
inline constexpr char createdWithJid[] = "Created new XMPP client with JID";
inline constexpr char createdToServer[] = "Created an xmpp client to server/port";
inline constexpr char caNotWritten[] = "Cannot write the trusted CA certificates";
inline constexpr char invalidClientOnStart[] = "Error starting connection. Invalid client instance";
inline constexpr char clientConnection[] = "Client connection: ";
inline constexpr char recvFailed[] = "m_client->recv() failed with error";
inline constexpr char connectedAs[] = "Connected as";
inline constexpr char certificateStatus[] = "Server certificate status";
inline constexpr char certificate[] = "Server certificate";
inline constexpr char certificateAccepted[] = "accepted";
inline constexpr char certificateRefused[] = "refused";
inline constexpr char status[] = "status";
inline constexpr char issuer[] = "issuer";
inline constexpr char subject[] = "subject";
inline constexpr char protocolRefused[] = "TLS protocol below TLS 1.2 refused:";
inline constexpr char tlsHandshakeFailed[] = "TLS handshake with the chat server failed:";
inline constexpr char tlsRefused[] = "certificate or protocol refused";
inline constexpr char disconnected[] = "XMPP Client disconnected. Reason:";
inline constexpr char disconnecting[] = "Disconnecting from XMPP server";
inline constexpr char disconnectingClient[] = "Disconnecting the client";
// The %1 is a QString::arg marker, and the unit is part of the text: the value must be in
// milliseconds, as 500 gives "Reconnecting in 500ms".
inline constexpr char reconnectingIn[] = "Reconnecting in %1ms";
inline constexpr char resettingClient[] = "Reconnecting at once with a new client";
inline constexpr char credentialsRefused[] =
    "The server refused these credentials before: not trying them again until they change";

// Disconnection reasons.
inline constexpr char reasonNone[] = "NoDisconnectionYet";
inline constexpr char reasonNoError[] = "NoError";
// Holds one marker for a number or name: filled with 3 it reads "StreamError 3". The two reasons
// after it work the same way.
inline constexpr char reasonStream[] = "StreamError %1";
inline constexpr char reasonAuthentication[] = "AuthenticationError %1";
inline constexpr char reasonConnection[] = "ConnectionError %1";
// Starts like reasonConnection but has a second marker. Chained arg calls fill the lowest marker
// first, so the connection error comes before the TLS value: 5 and then 2 give "ConnectionError 5
// (TLS: 2)".
inline constexpr char reasonTls[] = "ConnectionError %1 (TLS: %2)";

// Keep-alive.
inline constexpr char noTimer[] = "Keep-alive send timer not initialized!";
inline constexpr char pingNotConnected[] = "Client not connected. Cannot send keep-alive message (ping) to server";
inline constexpr char pingSending[] = "Sending keep-alive message (ping) to XMPP server... ";
inline constexpr char pongReceived[] = "Received pong message from XMPP server";
inline constexpr char pingError[] = "Server replied an error to keep-alive (ping) message. Error:";
inline constexpr char pingUndefinedError[] = "Server replied an undefined error to keep-alive (ping) message";
inline constexpr char pingUnanswered[] =
    "XMPP server did not reply to keep-alive ping message. Forcing reconnection...";
inline constexpr char timerRestarted[] =
    "Keep-alive send timer is currently active. Countdown will be restarted with new interval";
// Ends in a space so that a value can follow directly; intervalMinimum carries the sentence on
// after that value.
inline constexpr char intervalTooShort[] = "Cannot set keep-alive send interval to ";
inline constexpr char intervalMinimum[] = "seconds - minimum value is";
inline constexpr char seconds[] = "seconds";
inline constexpr char intervalSet[] = "Keep-alive send timer set to";

// Chat.
inline constexpr char sessionFailed[] = "chat session creation failed for chat ID";
inline constexpr char noRosterItem[] = "No roster item found for chatId";
inline constexpr char subscriptionUnanswered[] = "Subscription request left unanswered: not a PBX chat id";
inline constexpr char historyEnabled[] = "History enabled on server";
inline constexpr char historyUnavailable[] = "History unavailable on server";
inline constexpr char newSession[] = "New chat session with";
inline constexpr char unrequestedArchive[] = "Dropped an unrequested archive result";
inline constexpr char sendDisconnected[] = "Trying to send a chat message, but the client is disconnected";
inline constexpr char sendingMessage[] = "Sending chat message";
// getHistory logs this and gives up before it builds the archive helper, so a call without a
// client leaves no state behind.
inline constexpr char invalidClient[] = "Invalid client instance";

// File transfer.
inline constexpr char noOffer[] = "Cannot find requested file transfer with SID";
// sendVCard offers its data under this type. The word "vcard" in it is what fileTypeFromMimeType
// looks for, so a receiver running this code treats the offer as a vCard and not as a file.
inline constexpr char vcardMime[] = "text/vcard";
// Added only to the name in the offer, so "Ann" is offered as "Ann.vcf" while the local record
// keeps "Ann".
inline constexpr char vcardSuffix[] = ".vcf";
// Logged by sendFile when the path exists but fileReadable fails; a path that does not exist is
// caught earlier and logged with noFile.
inline constexpr char unreadableFile[] = "Cannot read the file offered for transfer:";
inline constexpr char noFile[] = "Cannot find file at";
// Logged by acceptFT when an offer the user wanted cannot be taken, followed by the sid, the text
// in named and the offered name. A plain declineFT does not log it.
inline constexpr char transferRefused[] = "Refused the file transfer";
inline constexpr char named[] = "named";
// createFTHandler logs this if one or more of its connections fail, but still registers and
// returns the handler.
inline constexpr char connectFailed[] = "Connect failed";
inline constexpr char noHandler[] = "No file transfer handler to dispose";
inline constexpr char transferCompleted[] = "File transfer completed";
// Marks the end of an outgoing transfer; transferCompleted is its counterpart for a received file
// and vcardCompleted for a received vCard.
inline constexpr char fileSent[] = "File has been sent.";
inline constexpr char transferError[] = "File transfer error";
inline constexpr char vcardCompleted[] = "VCard transfer completed";
// The file-transfer handler.
inline constexpr char dataSid[] = "Data sid:";
// The handler writes its own sid first and the stream's second, each followed by its label:
// "Bytestream SID mismatch: a (our) b (their)".
inline constexpr char sidMismatch[] = "Bytestream SID mismatch:";
inline constexpr char ourSid[] = "(our)";
inline constexpr char theirSid[] = "(their)";
// Covers two failures: createTarget could not create the part file, or a later block could not be
// written in full. The file name and the device's error text follow it.
inline constexpr char receivedNotWritten[] = "Cannot write the received file";
inline constexpr char invalidBytestream[] = "Invalid bytestream";
// Logged when the stream is still held but has closed again before sendContent ran;
// invalidBytestream is for a stream already released.
inline constexpr char bytestreamNotOpen[] = "Bytestream not open";
// Followed by "true" or "false". False stands for a failed send and also for a source file that
// could not be read.
inline constexpr char sendingFile[] = "Sending file:";
inline constexpr char vcardEmpty[] = "VCard data is empty";

// The outgoing message filter.
inline constexpr char outgoingMessageTo[] = "Outgoing message to";
inline constexpr char withId[] = "with id";

// Function signatures of the log records.
inline constexpr char destructorSig[] = "XmppClient::~XmppClient()";
inline constexpr char closeConnectionSig[] = "void XmppClient::closeConnection()";
// A plain text, not tied to the method: if the signature of disposeFTHandler changes, this must be
// edited by hand. The larger transfer methods keep theirs in a local sig instead.
inline constexpr char disposeFTHandlerSig[] = "void XmppClient::disposeFTHandler(const QString&)";
inline constexpr char createChatSessionSig[] = "XmppClient::createChatSession";
inline constexpr char sendOpenConversationSig[] = "void XmppClient::sendOpenConversation(QString)";
inline constexpr char sendStartComposingSig[] = "void XmppClient::sendStartComposing(QString)";
inline constexpr char sendStopComposingSig[] = "void XmppClient::sendStopComposing(QString)";
inline constexpr char sendCloseConversationSig[] = "void XmppClient::sendCloseConversation(QString)";
} // namespace XmppClientTexts
