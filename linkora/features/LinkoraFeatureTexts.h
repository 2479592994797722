// Log texts and fixed values of the feature operations of Linkora (numbers,
// call control, status, forwarding, messages, services, directory,
// favourites and contacts), kept here so tests can compare them.
// A "%N" is filled with the operation's values, in ascending order.
#pragma once

namespace LinkoraFeatureTexts
{

// Numbers.
inline constexpr char incomingNumberToPurify[] = "INCOMING number to purify";
// getPurifiedOutgoingNumber() puts this before a cleaned number that is no known extension:
// "5551234" is dialled as "05551234", while a known extension "201" stays "201".
inline constexpr char outsideLineDigit[] = "0";
// Replaces the last three characters, so "5551234" is logged as "5551XXX"; a number of three
// characters or fewer becomes the mask alone. It is as long as the part it hides, kMaskedLength in
// LinkoraNumbers.cpp, so change both together.
inline constexpr char numberMask[] = "XXX";
// The spaces keep the marker apart from the digit 3: "%13" would be read by QString::arg as marker
// 13. They are removed after the country code is filled in. With a code of 44, the pattern accepts
// numbers starting with +443, 00443 or 3. Only the start is tested here; isMobileNum() checks the
// rest as a phone number.
inline constexpr char mobilePatternTemplate[] = "^(\\+ %1 3|00 %1 3|3)";
// Not anchored by itself: isPhoneNum() wraps it so that the whole number must match, and "12a"
// fails. The optional plus is accepted only in front. With the Unicode option set there, digits of
// other scripts match as well.
inline constexpr char phonePattern[] = "\\+?\\d+";

// Call control.
inline constexpr char notSupported[] = "not supported";
inline constexpr char nullCallId[] = "Null argument passed as call ID";
inline constexpr char nullChannel[] = "Null argument passed as channel";
inline constexpr char numberTypeInternal[] = "internal";
inline constexpr char numberTypeExternal[] = "external";
inline constexpr char callStarted[] = "Call started to";
inline constexpr char mobileCallStarted[] = "Mobile call started to";
inline constexpr char ofType[] = "of type";
inline constexpr char refuseReason[] = "busy";
inline constexpr char hangupNotFound[] = "Cannot hangup call with UID %1: UID not found.";
// Takes UID, caller side, called side and SIP account in this order, as the park and
// transfer-to-mobile texts do.
inline constexpr char hangupSent[] = "Hangup sent for call with UID %1 from %2 to %3 on SIP account %4";
inline constexpr char hangupChannelSent[] = "Hangup sent on channel %1";
inline constexpr char redirectNotFound[] = "Cannot redirect call with UID %1: UID not found.";
// The target comes first here, which moves the UID to %2 and the other values up by one, unlike in
// the hangup text.
inline constexpr char redirectSent[] = "Redirect to %1 sent for call with UID %2 from %3 to %4 on SIP account %5";
inline constexpr char redirectToMobileNotFound[] = "Cannot tranfer call to mobile: UID %1 not found.";
inline constexpr char redirectToMobileSent[] =
    "Transfer to mobile sent for call with UID %1 from %2 to %3 on SIP account %4";
inline constexpr char parkNotFound[] = "Cannot park call: UID %1 not found.";
inline constexpr char parkSent[] = "Park call sent for call with UID %1 from %2 to %3 on SIP account %4";
// There are separate texts for the two calls, so the log tells which of the two UIDs was not
// found.
inline constexpr char bridgeCall1NotFound[] = "Cannot bridge calls: call1 UID %1 not found.";
inline constexpr char bridgeCall2NotFound[] = "Cannot bridge calls: call2 UID %1 not found.";
// The markers do not follow the reading order: first the four values of call1, then the four of
// call2, and last the two channels as %9 and %10. QString::arg reads %10 as marker ten, not as %1
// followed by a zero.
inline constexpr char bridgeSent[] =
    "Bridge calls sent for call1 with UID %1 and channel %9 (from %2 to %3 on SIP account %4) "
    "and call2 with UID %5 and channel %10 (from %6 to %7 on SIP account %8)";

// Status and administrative requests.
inline constexpr char gettingExtenStatus[] = "Getting ExtenStatus";
inline constexpr char gettingPeerList[] = "Getting Peer list";
inline constexpr char sendingCommand[] = "Sending command to server:";
inline constexpr char settingDeviceToken[] = "Setting notification service token for";
inline constexpr char deviceTokenAuto[] = "AUTO";
inline constexpr char gettingChannelStatus[] = "Getting channel status";

// Forwarding and fork-to-mobile.
inline constexpr char ufwdSetSent[] = "Sending UFWDSet to CTIServer - toNumber: ";
// Needs no number, unlike the text for setting, after which setUFWD() adds the target as
// loggedNumber() returns it: in full for the own number or a known extension, otherwise masked.
inline constexpr char ufwdUnsetSent[] = "Sending UFWDDel to CTIServer";
inline constexpr char forkToMobileSetSent[] = "Sending ForkToMobile set to CTIServer";
inline constexpr char forkToMobileUnsetSent[] = "Sending ForkToMobile unset to CTIServer";

// Text messages. The message text itself is never logged.
inline constexpr char smsSending[] = "Sending SMS to";
inline constexpr char smsAccepted[] = "SMS accepted by the server for";
inline constexpr char smsRefused[] = "SMS refused by the server for";
inline constexpr char smsNoRecipient[] = "No recipient for the SMS";
inline constexpr char smsNotConnected[] = "Not connected to the CTI server";
inline constexpr char smsNotSent[] = "The SMS request could not be written";
inline constexpr char smsNoAnswer[] = "No answer from the CTI server";
inline constexpr char smsRefusedNoReason[] = "Refused by the CTI server";
inline constexpr char smsConnectionLost[] = "Connection to the CTI server lost";

// Services and chat configuration.
inline constexpr char gettingOblPrefix[] = "Getting obl prefix";
inline constexpr char gettingServiceStatus[] = "Getting ServiceStatus";
inline constexpr char gettingCtiConfiguration[] = "Getting CtiConfiguration";
// The version is part of the text and has no marker, so a changed limit has to be changed here
// too.
inline constexpr char ctiConfigurationTooOld[] = "Asking for CtiConfiguration to a server having API < 5.3!";
inline constexpr char unknownService[] = "Unknown service with id: %1";
inline constexpr char chatConfigReceived[] = "Received a new ChatConfiguration";
inline constexpr char chatConfigUnchanged[] = "Received ChatConfiguration is equal to current one: nothing to do";
inline constexpr char chatIdEmpty[] = "got an empty chatID, cannot enable chat!";
inline constexpr char chatInfo[] = "received chat info. chatID / chatPort:";
inline constexpr char chatEnableFailed[] = "Failed to enable chat!";
inline constexpr char lastChatDisconnection[] = "Last chat disconnection reason was ";

// Directory and call records.
inline constexpr char gettingIdentities[] = "Getting Identities";
inline constexpr char currentAppMode[] = "Current APP MODE:";
// getCDR() adds the caller's last entry after this, so the line ends here when none was given.
inline constexpr char cdrForMobileFrom[] = "Getting CDR for mobile from entry ";
inline constexpr char cdrForMobile[] = "Getting CDR for mobile app";
// Together with the next two texts it makes up one log line in getCDR(): start date, end date,
// then the entry to go on from.
inline constexpr char cdrFrom[] = "Getting CDR from ";
inline constexpr char cdrTo[] = " to ";
inline constexpr char cdrStartingFrom[] = "starting from entry ";
// Written out by hand, like the one below, so it must follow any change of the method's signature.
inline constexpr char getPhoneBookSig[] = "void Linkora::getPhoneBook()";
inline constexpr char getExtenListSig[] = "void Linkora::getExtenList()";
inline constexpr char gettingPhoneBook[] = "Getting PhoneBook";
inline constexpr char gettingExtenList[] = "Getting ExtenList.";
// Logged before the book is cleared; its counterpart follows the signal, so the two lines enclose
// the rebuild and the emission.
inline constexpr char contactsUpdateStarted[] = "STARTED to update contacts book...";
inline constexpr char contactsUpdateFinished[] = "FINISHED to update contacts book...";

// Favourites, kept in the settings file.
inline constexpr char favouritesFile[] = "/zcti.ini";
// Both a storage name and a switch: as soon as this group is in the file, the old one is ignored.
// With another name, favourites already saved would no longer be found and the old group would be
// read again.
inline constexpr char favouritesGroup[] = "LINKORA_FAVOURITES";
// Only read, by loadFavoritesFromFile(); saving writes to the library's own group and leaves this
// one as it is.
inline constexpr char oldFavouritesGroup[] = "FAVOURITES";
// Always written, so the group exists even without favourites and the old
// group is not read again.
inline constexpr char countKey[] = "count";
// The three keys stand in one subgroup per favourite, so the first type is stored as
// LINKORA_FAVOURITES/0/type. The old group is read with the same keys, so renaming one affects
// both.
inline constexpr char typeKey[] = "type";
// The one value an entry must have: without it readFavourites() leaves the entry out.
inline constexpr char numberKey[] = "number";
inline constexpr char nameKey[] = "name";
inline constexpr char gettingFavourites[] = "Getting Favorites.";
inline constexpr char addingFavourite[] = "Adding favorites: type ";
inline constexpr char deletingFavourite[] = "Deleting favorites: type ";
// Joins type and number in the log lines of both addFavourite() and deleteFavourite().
inline constexpr char numText[] = " num ";
inline constexpr char saveFavoritesSig[] = "void Linkora::saveFavoritesToFile() const";
inline constexpr char writeFailed[] = "Failed to write the favourites to";

// Contacts.
inline constexpr char updateWithoutUuid[] =
    "The contact uuid of the contact to be updated is empty, cannot complete operation";
inline constexpr char deleteWithoutUuid[] =
    "The contact uuid of the contact to be deleted is empty, cannot complete operation";
inline constexpr char offendingContact[] = "The offending contact is: ";
inline constexpr char addJsonRefused[] = "Could not parse the contact to be added from json string: ";
inline constexpr char updateJsonRefused[] = "Could not parse the contact to be updated from json string: ";
inline constexpr char deleteJsonRefused[] = "Could not parse the contact to be deleted from json string: ";
inline constexpr char jsonNoDocument[] = "Failed to create JSON doc from string";
inline constexpr char jsonNotObject[] = "JSON is not an object.";
inline constexpr char jsonEmpty[] = "JSON object is empty.";
// The dump of an entry that the PBX refused.
inline constexpr char dumpEntry[] = "Fullname:%1\nFirst:%2\nLast:%3\nCompany:%4\nUnit:%5\n";
// Brings its own line end, so several can be appended one after another; the values a, b and c
// give the line "a(b):c".
inline constexpr char dumpContact[] = "%1(%2):%3\n";
// Ends in a dashed line, so text appended after it reads as the next entry.
inline constexpr char dumpAddress[] = "Addr:%1\n-----------------------\n";

} // namespace LinkoraFeatureTexts
