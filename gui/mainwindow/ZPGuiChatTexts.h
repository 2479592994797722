/*
 * Fixed strings and two length limits, with no code that runs. The log texts are plain constants
 * and stay in one language. The texts for the user are wrapped in QT_TRANSLATE_NOOP, which marks
 * them for the translation tools under the context ZPGui and leaves the constant as it is, so the
 * code that shows one has to pass it through ZPGui::tr() at that moment. Being inline constexpr,
 * each array is one object however many sources include the header.
 */
#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the window's chat, voicemail and SMS handling: log lines and
// user-visible strings, in one place so tests can use them.
namespace ZPGuiChatTexts
{
// Written by hand as plain text: renaming a method or changing its parameters leaves its string
// here as it was.
inline constexpr char sigChatConnected[] = "void ZPGui::onChatConnected()";
inline constexpr char sigChatDisconnected[] = "void ZPGui::onChatDisconnected(QString)";
inline constexpr char sigChatMessage[] = "void ZPGui::onChatMessage(const ChatMessage &)";
inline constexpr char sigChatHistory[] = "void ZPGui::onChatHistoryReceived(const ChatMessageList &)";
inline constexpr char sigChatHistoryDb[] = "void ZPGui::getChatHistoryDB()";
inline constexpr char sigChatHistoryCti[] = "void ZPGui::getChatHistoryCTI(int)";
inline constexpr char sigChatComposing[] = "void ZPGui::onChatContactComposing(QString, QString, bool)";
inline constexpr char sigOpenChatSession[] = "bool ZPGui::openChatSession(const QString &, bool)";
inline constexpr char sigDisplayedPresence[] = "void ZPGui::updateDisplayedPresence(LINKORA::ChatPresence, QString)";
inline constexpr char sigRefreshVoicemail[] = "void ZPGui::refreshVoicemailStatus()";
inline constexpr char sigSendSms[] = "void ZPGui::sendSms(QString, QString)";

// The oldest time from which the server's archive is asked.
inline constexpr char chatEpoch[] = "2019-01-01T00:00:00.000Z";
// T and the last Z are not field letters in Qt's date patterns, so they stand for themselves,
// while zzz is the milliseconds. The literal Z sets no time zone: a QDateTime parsed with this
// pattern counts as local time until the code sets UTC.
inline constexpr char chatEpochFormat[] = "yyyy-MM-ddThh:mm:ss.zzzZ";

inline constexpr char logChatConnected[] = "Chat correctly connected";
inline constexpr char logChatDisconnected[] = "Chat disconnected";
inline constexpr char logChatReceived[] = "Chat message received";
// The texts with %1 need QString::arg(); those that end in a space or a colon take their value
// after them.
inline constexpr char logChatAdded[] = "Chat message with exten %1 added to chat table";
inline constexpr char logChatNotAdded[] = "Chat message with exten %1 not added to chat table";
inline constexpr char logChatDbSize[] = "Chat History DB size: ";
inline constexpr char logChatHistoryAsked[] = "Chat History requested to Zeltrona starting from ";
inline constexpr char logChatHistoryReceived[] = "Chat History received from Zeltrona: size ";
inline constexpr char logChatComposing[] = "Chat event composing received";
inline constexpr char logChatExtenNotFound[] = "Chat exten not found, session opened with number: ";
// This piece and the four after it can be chained into one line: each later one brings its own
// leading space, as in "Chat id: 7 Exten: 201 Body: ...".
inline constexpr char logChatId[] = "Chat id: ";
inline constexpr char logChatExten[] = " Exten: ";
inline constexpr char logChatBody[] = " Body: ";
inline constexpr char logChatDirection[] = " Direction: ";
inline constexpr char logChatDateTime[] = " DateTime: ";
inline constexpr char logChatPresence[] = "Chat presence changed to";
inline constexpr char logChatSound[] = "Chat sound played for";
inline constexpr char logChatHoldExpired[] = "Chat history still not in, live messages shown now:";
inline constexpr char offLineText[] = QT_TRANSLATE_NOOP("ZPGui", "Off line");
inline constexpr char chatSound[] = "pling.wav";
// Longer bodies are cut in the notice.
inline constexpr int noticeBodyMax = 40;
// Three below noticeBodyMax, so a cut body with three characters added, such as dots, is 40 long
// again. Change the two together.
inline constexpr int noticeBodyCut = 37;

inline constexpr char authenticationReason[] = "AuthenticationError";
// The source text is also the key of its translation: after any edit here, the translation files
// no longer match until they are updated.
inline constexpr char chatCredentialsRefused[] =
    QT_TRANSLATE_NOOP("ZPGui", "Chat non connessa: il server ha rifiutato le credenziali");
// The engine's reason for a failed TLS handshake (gloox's ConnTlsFailed), the
// library's own why after a space.
inline constexpr char tlsFailedReason[] = "ConnectionError 13";
inline constexpr char chatTlsFailed[] = QT_TRANSLATE_NOOP("ZPGui", "Chat non connessa: errore di connessione sicura");
inline constexpr char logChatTlsFailed[] = "Chat down, the secure connection to the chat server failed:";

inline constexpr char logVoicemailRefresh[] = "Asking for voicemail status refresh";
inline constexpr char logVoicemailList[] = "onVoicemailMsgListReceived called";
inline constexpr char logVoicemailDownload[] = "Received voicemail download ";
inline constexpr char logVoicemailUnknown[] = "Received signal for a voice mail message that we don't know!";
// A path that starts with ":/" is looked up in the resources built into the program, not on disk.
inline constexpr char mailInIcon[] = ":/images/mailIn.png";
inline constexpr char mailEmptyIcon[] = ":/images/mailEmpty.png";
// %1 is the number of new messages. The two texts for none have no placeholder, and arg() on them
// would only print a warning.
inline constexpr char tipMailNew[] = QT_TRANSLATE_NOOP("ZPGui", "Sono presenti %1 nuovi messaggi in segreteria");
inline constexpr char tipMailNone[] = QT_TRANSLATE_NOOP("ZPGui", "Nessun nuovo messaggio in segreteria");
inline constexpr char descMailNew[] = QT_TRANSLATE_NOOP("ZPGui", "Casella vocale - %1 nuovi messaggi in segreteria");
inline constexpr char descMailNone[] =
    QT_TRANSLATE_NOOP("ZPGui", "Casella vocale - Nessun nuovo messaggio in segreteria");

inline constexpr char smsSent[] = QT_TRANSLATE_NOOP("ZPGui", "SMS correttamente inviato");
// %1 is the number and %2 the reason; the reasons below start in lower case because they follow
// the colon. Fill both with one arg(a, b) call, since chained calls would also replace a %2 that
// came in with the first value.
inline constexpr char smsFailed[] = QT_TRANSLATE_NOOP("ZPGui", "SMS a %1 non inviato: %2");
inline constexpr char smsNoSession[] = QT_TRANSLATE_NOOP("ZPGui", "nessuna connessione al server CTI");
// The library's reasons as the user reads them (the reason is logged); a
// reason of the server's own is shown as it came.
inline constexpr char smsNoAnswer[] = QT_TRANSLATE_NOOP("ZPGui", "il server CTI non ha risposto");
inline constexpr char smsRefused[] = QT_TRANSLATE_NOOP("ZPGui", "rifiutato dal server CTI");
inline constexpr char smsConnectionLost[] = QT_TRANSLATE_NOOP("ZPGui", "connessione al server CTI interrotta");
inline constexpr char smsNoRecipient[] = QT_TRANSLATE_NOOP("ZPGui", "nessun destinatario");
// The accented letter takes two bytes in UTF-8, so the array is longer than the text, and reading
// it as Latin-1 would garble it.
inline constexpr char smsNotWritten[] = QT_TRANSLATE_NOOP("ZPGui", "la richiesta non è stata inviata al server CTI");
inline constexpr char logSmsFailed[] = "SMS not sent:";
} // namespace ZPGuiChatTexts
