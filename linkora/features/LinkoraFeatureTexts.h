// Log texts and fixed values of the feature operations of Linkora (numbers,
// call control, status, forwarding, messages, services, directory,
// favourites and contacts), kept here so tests can compare them.
// A "%N" is filled with the operation's values, in ascending order.
#pragma once

namespace LinkoraText
{

// Numbers.
constexpr char incomingNumberToPurify[] = "INCOMING number to purify";
constexpr char outsideLineDigit[] = "0";
constexpr char numberMask[] = "XXX";
constexpr char mobilePatternTemplate[] = "^(\\+ %1 3|00 %1 3|3)";
constexpr char phonePattern[] = "\\+?\\d+";

// Call control.
constexpr char notSupported[] = "not supported";
constexpr char nullCallId[] = "Null argument passed as call ID";
constexpr char nullChannel[] = "Null argument passed as channel";
constexpr char numberTypeInternal[] = "internal";
constexpr char numberTypeExternal[] = "external";
constexpr char callStarted[] = "Call started to";
constexpr char mobileCallStarted[] = "Mobile call started to";
constexpr char ofType[] = "of type";
constexpr char refuseReason[] = "busy";
constexpr char hangupNotFound[] = "Cannot hangup call with UID %1: UID not found.";
constexpr char hangupSent[] = "Hangup sent for call with UID %1 from %2 to %3 on SIP account %4";
constexpr char hangupChannelSent[] = "Hangup sent on channel %1";
constexpr char redirectNotFound[] = "Cannot redirect call with UID %1: UID not found.";
constexpr char redirectSent[] = "Redirect to %1 sent for call with UID %2 from %3 to %4 on SIP account %5";
constexpr char redirectToMobileNotFound[] = "Cannot tranfer call to mobile: UID %1 not found.";
constexpr char redirectToMobileSent[] = "Transfer to mobile sent for call with UID %1 from %2 to %3 on SIP account %4";
constexpr char parkNotFound[] = "Cannot park call: UID %1 not found.";
constexpr char parkSent[] = "Park call sent for call with UID %1 from %2 to %3 on SIP account %4";
constexpr char bridgeCall1NotFound[] = "Cannot bridge calls: call1 UID %1 not found.";
constexpr char bridgeCall2NotFound[] = "Cannot bridge calls: call2 UID %1 not found.";
constexpr char bridgeSent[] =
    "Bridge calls sent for call1 with UID %1 and channel %9 (from %2 to %3 on SIP account %4) "
    "and call2 with UID %5 and channel %10 (from %6 to %7 on SIP account %8)";

// Status and administrative requests.
constexpr char gettingExtenStatus[] = "Getting ExtenStatus";
constexpr char gettingPeerList[] = "Getting Peer list";
constexpr char sendingCommand[] = "Sending command to server:";
constexpr char settingDeviceToken[] = "Setting notification service token for";
constexpr char deviceTokenAuto[] = "AUTO";
constexpr char gettingChannelStatus[] = "Getting channel status";

// Forwarding and fork-to-mobile.
constexpr char ufwdSetSent[] = "Sending UFWDSet to CTIServer - toNumber: ";
constexpr char ufwdUnsetSent[] = "Sending UFWDDel to CTIServer";
constexpr char forkToMobileSetSent[] = "Sending ForkToMobile set to CTIServer";
constexpr char forkToMobileUnsetSent[] = "Sending ForkToMobile unset to CTIServer";

// Text messages. The message text itself is never logged.
constexpr char smsSending[] = "Sending SMS to";
constexpr char smsAccepted[] = "SMS accepted by the server for";
constexpr char smsRefused[] = "SMS refused by the server for";
constexpr char smsNoRecipient[] = "No recipient for the SMS";
constexpr char smsNotConnected[] = "Not connected to the CTI server";
constexpr char smsNotSent[] = "The SMS request could not be written";
constexpr char smsNoAnswer[] = "No answer from the CTI server";
constexpr char smsRefusedNoReason[] = "Refused by the CTI server";
constexpr char smsConnectionLost[] = "Connection to the CTI server lost";

// Services and chat configuration.
constexpr char gettingOblPrefix[] = "Getting obl prefix";
constexpr char gettingServiceStatus[] = "Getting ServiceStatus";
constexpr char gettingCtiConfiguration[] = "Getting CtiConfiguration";
constexpr char ctiConfigurationTooOld[] = "Asking for CtiConfiguration to a server having API < 5.3!";
constexpr char unknownService[] = "Unknown service with id: %1";
constexpr char chatConfigReceived[] = "Received a new ChatConfiguration";
constexpr char chatConfigUnchanged[] = "Received ChatConfiguration is equal to current one: nothing to do";
constexpr char chatIdEmpty[] = "got an empty chatID, cannot enable chat!";
constexpr char chatInfo[] = "received chat info. chatID / chatPort:";
constexpr char chatEnableFailed[] = "Failed to enable chat!";
constexpr char lastChatDisconnection[] = "Last chat disconnection reason was ";

// Directory and call records.
constexpr char gettingIdentities[] = "Getting Identities";
constexpr char currentAppMode[] = "Current APP MODE:";
constexpr char cdrForMobileFrom[] = "Getting CDR for mobile from entry ";
constexpr char cdrForMobile[] = "Getting CDR for mobile app";
constexpr char cdrFrom[] = "Getting CDR from ";
constexpr char cdrTo[] = " to ";
constexpr char cdrStartingFrom[] = "starting from entry ";
constexpr char getPhoneBookSig[] = "void Linkora::getPhoneBook()";
constexpr char getExtenListSig[] = "void Linkora::getExtenList()";
constexpr char gettingPhoneBook[] = "Getting PhoneBook";
constexpr char gettingExtenList[] = "Getting ExtenList.";
constexpr char contactsUpdateStarted[] = "STARTED to update contacts book...";
constexpr char contactsUpdateFinished[] = "FINISHED to update contacts book...";

// Favourites, kept in the settings file.
constexpr char favouritesFile[] = "/zcti.ini";
constexpr char favouritesGroup[] = "LINKORA_FAVOURITES";
constexpr char oldFavouritesGroup[] = "FAVOURITES";
// Always written, so the group exists even without favourites and the old
// group is not read again.
constexpr char countKey[] = "count";
constexpr char typeKey[] = "type";
constexpr char numberKey[] = "number";
constexpr char nameKey[] = "name";
constexpr char gettingFavourites[] = "Getting Favorites.";
constexpr char addingFavourite[] = "Adding favorites: type ";
constexpr char deletingFavourite[] = "Deleting favorites: type ";
constexpr char numText[] = " num ";
constexpr char saveFavoritesSig[] = "void Linkora::saveFavoritesToFile() const";
constexpr char writeFailed[] = "Failed to write the favourites to";

// Contacts.
constexpr char updateWithoutUuid[] =
    "The contact uuid of the contact to be updated is empty, cannot complete operation";
constexpr char deleteWithoutUuid[] =
    "The contact uuid of the contact to be deleted is empty, cannot complete operation";
constexpr char offendingContact[] = "The offending contact is: ";
constexpr char addJsonRefused[] = "Could not parse the contact to be added from json string: ";
constexpr char updateJsonRefused[] = "Could not parse the contact to be updated from json string: ";
constexpr char deleteJsonRefused[] = "Could not parse the contact to be deleted from json string: ";
constexpr char jsonNoDocument[] = "Failed to create JSON doc from string";
constexpr char jsonNotObject[] = "JSON is not an object.";
constexpr char jsonEmpty[] = "JSON object is empty.";
// The dump of an entry that the PBX refused.
constexpr char dumpEntry[] = "Fullname:%1\nFirst:%2\nLast:%3\nCompany:%4\nUnit:%5\n";
constexpr char dumpContact[] = "%1(%2):%3\n";
constexpr char dumpAddress[] = "Addr:%1\n-----------------------\n";

} // namespace LinkoraText
