// Log texts and disconnection reasons of the chat engine, kept here so tests
// can compare them.
#pragma once

namespace XmppClientText
{
// Connection.
constexpr char alreadyConnected[] = "XMPP client is already connected!";
constexpr char connectionFailed[] = "signal-slot connection failed!";
constexpr char created[] = "XmppClient ciao";
constexpr char destroying[] = "Destroing XMPP client";
constexpr char destroyClient[] = "Destroy client";
constexpr char connectingTo[] = "connecting to XMPP server at ";
constexpr char connectingToDebug[] = "Connecting to XMPP server at ";
constexpr char createdWithJid[] = "Created new XMPP client with JID";
constexpr char createdToServer[] = "Created an xmpp client to server/port";
constexpr char caNotWritten[] = "Cannot write the trusted CA certificates";
constexpr char invalidClientOnStart[] = "Error starting connection. Invalid client instance";
constexpr char clientConnection[] = "Client connection: ";
constexpr char recvFailed[] = "m_client->recv() failed with error";
constexpr char connectedAs[] = "Connected as";
constexpr char certificateStatus[] = "Server certificate status";
constexpr char certificate[] = "Server certificate";
constexpr char certificateAccepted[] = "accepted";
constexpr char certificateRefused[] = "refused";
constexpr char status[] = "status";
constexpr char issuer[] = "issuer";
constexpr char subject[] = "subject";
constexpr char protocolRefused[] = "TLS protocol below TLS 1.2 refused:";
constexpr char tlsHandshakeFailed[] = "TLS handshake with the chat server failed:";
constexpr char tlsRefused[] = "certificate or protocol refused";
constexpr char disconnected[] = "XMPP Client disconnected. Reason:";
constexpr char disconnecting[] = "Disconnecting from XMPP server";
constexpr char disconnectingClient[] = "Disconnecting the client";
constexpr char reconnectingIn[] = "Reconnecting in %1ms";
constexpr char resettingClient[] = "Reconnecting at once with a new client";
constexpr char credentialsRefused[] =
    "The server refused these credentials before: not trying them again until they change";

// Disconnection reasons.
constexpr char reasonNone[] = "NoDisconnectionYet";
constexpr char reasonNoError[] = "NoError";
constexpr char reasonStream[] = "StreamError %1";
constexpr char reasonAuthentication[] = "AuthenticationError %1";
constexpr char reasonConnection[] = "ConnectionError %1";
constexpr char reasonTls[] = "ConnectionError %1 (TLS: %2)";

// Keep-alive.
constexpr char noTimer[] = "Keep-alive send timer not initialized!";
constexpr char pingNotConnected[] = "Client not connected. Cannot send keep-alive message (ping) to server";
constexpr char pingSending[] = "Sending keep-alive message (ping) to XMPP server... ";
constexpr char pongReceived[] = "Received pong message from XMPP server";
constexpr char pingError[] = "Server replied an error to keep-alive (ping) message. Error:";
constexpr char pingUndefinedError[] = "Server replied an undefined error to keep-alive (ping) message";
constexpr char pingUnanswered[] = "XMPP server did not reply to keep-alive ping message. Forcing reconnection...";
constexpr char timerRestarted[] =
    "Keep-alive send timer is currently active. Countdown will be restarted with new interval";
constexpr char intervalTooShort[] = "Cannot set keep-alive send interval to ";
constexpr char intervalMinimum[] = "seconds - minimum value is";
constexpr char seconds[] = "seconds";
constexpr char intervalSet[] = "Keep-alive send timer set to";

// Chat.
constexpr char sessionFailed[] = "chat session creation failed for chat ID";
constexpr char noRosterItem[] = "No roster item found for chatId";
constexpr char subscriptionUnanswered[] = "Subscription request left unanswered: not a PBX chat id";
constexpr char historyEnabled[] = "History enabled on server";
constexpr char historyUnavailable[] = "History unavailable on server";
constexpr char newSession[] = "New chat session with";
constexpr char unrequestedArchive[] = "Dropped an unrequested archive result";
constexpr char sendDisconnected[] = "Trying to send a chat message, but the client is disconnected";
constexpr char sendingMessage[] = "Sending chat message";
constexpr char invalidClient[] = "Invalid client instance";

// File transfer.
constexpr char noOffer[] = "Cannot find requested file transfer with SID";
constexpr char vcardMime[] = "text/vcard";
constexpr char vcardSuffix[] = ".vcf";
constexpr char unreadableFile[] = "Cannot read the file offered for transfer:";
constexpr char noFile[] = "Cannot find file at";
constexpr char transferRefused[] = "Refused the file transfer";
constexpr char named[] = "named";
constexpr char connectFailed[] = "Connect failed";
constexpr char noHandler[] = "No file transfer handler to dispose";
constexpr char transferCompleted[] = "File transfer completed";
constexpr char fileSent[] = "File has been sent.";
constexpr char transferError[] = "File transfer error";
constexpr char vcardCompleted[] = "VCard transfer completed";
// The file-transfer handler.
constexpr char dataSid[] = "Data sid:";
constexpr char sidMismatch[] = "Bytestream SID mismatch:";
constexpr char ourSid[] = "(our)";
constexpr char theirSid[] = "(their)";
constexpr char receivedNotWritten[] = "Cannot write the received file";
constexpr char invalidBytestream[] = "Invalid bytestream";
constexpr char bytestreamNotOpen[] = "Bytestream not open";
constexpr char sendingFile[] = "Sending file:";
constexpr char vcardEmpty[] = "VCard data is empty";

// The outgoing message filter.
constexpr char outgoingMessageTo[] = "Outgoing message to";
constexpr char withId[] = "with id";

// Function signatures of the log records.
constexpr char destructorSig[] = "XmppClient::~XmppClient()";
constexpr char closeConnectionSig[] = "void XmppClient::closeConnection()";
constexpr char disposeFTHandlerSig[] = "void XmppClient::disposeFTHandler(const QString&)";
constexpr char createChatSessionSig[] = "XmppClient::createChatSession";
constexpr char sendOpenConversationSig[] = "void XmppClient::sendOpenConversation(QString)";
constexpr char sendStartComposingSig[] = "void XmppClient::sendStartComposing(QString)";
constexpr char sendStopComposingSig[] = "void XmppClient::sendStopComposing(QString)";
constexpr char sendCloseConversationSig[] = "void XmppClient::sendCloseConversation(QString)";
} // namespace XmppClientText
