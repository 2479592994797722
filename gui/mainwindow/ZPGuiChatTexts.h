#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the window's chat, voicemail and SMS handling: log lines and
// user-visible strings, in one place so tests can use them.
namespace ZPGuiChatTexts
{
constexpr char sigChatConnected[] = "void ZPGui::onChatConnected()";
constexpr char sigChatDisconnected[] = "void ZPGui::onChatDisconnected(QString)";
constexpr char sigChatMessage[] = "void ZPGui::onChatMessage(const ChatMessage &)";
constexpr char sigChatHistory[] = "void ZPGui::onChatHistoryReceived(const ChatMessageList &)";
constexpr char sigChatHistoryDb[] = "void ZPGui::getChatHistoryDB()";
constexpr char sigChatHistoryCti[] = "void ZPGui::getChatHistoryCTI(int)";
constexpr char sigChatComposing[] = "void ZPGui::onChatContactComposing(QString, QString, bool)";
constexpr char sigOpenChatSession[] = "bool ZPGui::openChatSession(const QString &, bool)";
constexpr char sigDisplayedPresence[] = "void ZPGui::updateDisplayedPresence(LINKORA::ChatPresence, QString)";
constexpr char sigRefreshVoicemail[] = "void ZPGui::refreshVoicemailStatus()";
constexpr char sigSendSms[] = "void ZPGui::sendSms(QString, QString)";

// The oldest time from which the server's archive is asked.
constexpr char chatEpoch[] = "2019-01-01T00:00:00.000Z";
constexpr char chatEpochFormat[] = "yyyy-MM-ddThh:mm:ss.zzzZ";

constexpr char logChatConnected[] = "Chat correctly connected";
constexpr char logChatDisconnected[] = "Chat disconnected";
constexpr char logChatReceived[] = "Chat message received";
constexpr char logChatAdded[] = "Chat message with exten %1 added to chat table";
constexpr char logChatNotAdded[] = "Chat message with exten %1 not added to chat table";
constexpr char logChatDbSize[] = "Chat History DB size: ";
constexpr char logChatHistoryAsked[] = "Chat History requested to Zeltrona starting from ";
constexpr char logChatHistoryReceived[] = "Chat History received from Zeltrona: size ";
constexpr char logChatComposing[] = "Chat event composing received";
constexpr char logChatExtenNotFound[] = "Chat exten not found, session opened with number: ";
constexpr char logChatId[] = "Chat id: ";
constexpr char logChatExten[] = " Exten: ";
constexpr char logChatBody[] = " Body: ";
constexpr char logChatDirection[] = " Direction: ";
constexpr char logChatDateTime[] = " DateTime: ";
constexpr char logChatPresence[] = "Chat presence changed to";
constexpr char logChatSound[] = "Chat sound played for";
constexpr char logChatHoldExpired[] = "Chat history still not in, live messages shown now:";
constexpr char offLineText[] = QT_TRANSLATE_NOOP("ZPGui", "Off line");
constexpr char chatSound[] = "pling.wav";
// Longer bodies are cut in the notice.
constexpr int noticeBodyMax = 40;
constexpr int noticeBodyCut = 37;

constexpr char authenticationReason[] = "AuthenticationError";
constexpr char chatCredentialsRefused[] =
    QT_TRANSLATE_NOOP("ZPGui", "Chat non connessa: il server ha rifiutato le credenziali");
// The engine's reason for a failed TLS handshake (gloox's ConnTlsFailed), the
// library's own why after a space.
constexpr char tlsFailedReason[] = "ConnectionError 13";
constexpr char chatTlsFailed[] = QT_TRANSLATE_NOOP("ZPGui", "Chat non connessa: errore di connessione sicura");
constexpr char logChatTlsFailed[] = "Chat down, the secure connection to the chat server failed:";

constexpr char logVoicemailRefresh[] = "Asking for voicemail status refresh";
constexpr char logVoicemailList[] = "onVoicemailMsgListReceived called";
constexpr char logVoicemailDownload[] = "Received voicemail download ";
constexpr char logVoicemailUnknown[] = "Received signal for a voice mail message that we don't know!";
constexpr char mailInIcon[] = ":/images/mailIn.png";
constexpr char mailEmptyIcon[] = ":/images/mailEmpty.png";
constexpr char tipMailNew[] = QT_TRANSLATE_NOOP("ZPGui", "Sono presenti %1 nuovi messaggi in segreteria");
constexpr char tipMailNone[] = QT_TRANSLATE_NOOP("ZPGui", "Nessun nuovo messaggio in segreteria");
constexpr char descMailNew[] = QT_TRANSLATE_NOOP("ZPGui", "Casella vocale - %1 nuovi messaggi in segreteria");
constexpr char descMailNone[] = QT_TRANSLATE_NOOP("ZPGui", "Casella vocale - Nessun nuovo messaggio in segreteria");

constexpr char smsSent[] = QT_TRANSLATE_NOOP("ZPGui", "SMS correttamente inviato");
constexpr char smsFailed[] = QT_TRANSLATE_NOOP("ZPGui", "SMS a %1 non inviato: %2");
constexpr char smsNoSession[] = QT_TRANSLATE_NOOP("ZPGui", "nessuna connessione al server CTI");
// The library's reasons as the user reads them (the reason is logged); a
// reason of the server's own is shown as it came.
constexpr char smsNoAnswer[] = QT_TRANSLATE_NOOP("ZPGui", "il server CTI non ha risposto");
constexpr char smsRefused[] = QT_TRANSLATE_NOOP("ZPGui", "rifiutato dal server CTI");
constexpr char smsConnectionLost[] = QT_TRANSLATE_NOOP("ZPGui", "connessione al server CTI interrotta");
constexpr char smsNoRecipient[] = QT_TRANSLATE_NOOP("ZPGui", "nessun destinatario");
constexpr char smsNotWritten[] = QT_TRANSLATE_NOOP("ZPGui", "la richiesta non è stata inviata al server CTI");
constexpr char logSmsFailed[] = "SMS not sent:";
} // namespace ZPGuiChatTexts
