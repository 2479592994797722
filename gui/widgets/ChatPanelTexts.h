#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

// The texts of the chat panel and its chat windows, in one place so tests can
// use them.
namespace ChatPanelTexts
{
// The translation of one of the chat window's texts below.
inline QString translated(const char *text)
{
    return QCoreApplication::translate("wdgChat", text);
}

// Chat window.
inline constexpr char sigNewMessage[] = "void wdgChat::newRxMessage(const QString &, bool, const QString &, QDateTime)";
inline constexpr char logMessageId[] = "Message id: %1, timestamp: %2";
inline constexpr char chatTitle[] = QT_TRANSLATE_NOOP("wdgChat", "Chat: %1");
inline constexpr char composing[] = QT_TRANSLATE_NOOP("wdgChat", "sta scrivendo...");
inline constexpr char chatOffline[] = QT_TRANSLATE_NOOP("wdgChat", "Chat non connessa");
inline constexpr char sendRefusedOffline[] = QT_TRANSLATE_NOOP("wdgChat", "Chat non connessa: messaggio non inviato");
inline constexpr char ownSender[] = QT_TRANSLATE_NOOP("wdgChat", "IO");
inline constexpr char mailSubject[] = QT_TRANSLATE_NOOP("wdgChat", "Invio Chat del ");
inline constexpr char mailSubjectDate[] = "d MMMM yyyy";
inline constexpr char mailLinkStart[] = "mailto:?subject=";
inline constexpr char mailLinkBody[] = "&body=";
inline constexpr char saveTitle[] = QT_TRANSLATE_NOOP("wdgChat", "Salva la chat su file");
inline constexpr char saveDirectory[] = "./";
inline constexpr char saveFilter[] = QT_TRANSLATE_NOOP("wdgChat", "File di testo (*.txt)");
inline constexpr char saveFailed[] = QT_TRANSLATE_NOOP("wdgChat", "Impossibile salvare la chat: %1");

// Chat message balloon: its text form (sender, time, text), the values of
// the "msgtype" property its style selects on, and the time shown when the
// message has none.
inline constexpr char messageAsText[] = "%1\t\t\t\t%2\n%3\n";
inline constexpr char messageRemote[] = "remote";
inline constexpr char messageLocal[] = "local";
inline constexpr char noTimeDate[] = "yyyy-MM-dd";
inline constexpr char noTimeClock[] = "hh:mm";

// Contact list: the unread badge's colour and its text above nine.
inline constexpr char badgeColour[] = "#29a9e0";
inline constexpr char badgeMany[] = "9+";

// Chat panel.
inline constexpr char sigAdd[] = "bool wdgChatPanel::addChatSession(const QString &, const QString &, const QString &)";
inline constexpr char sigSelected[] = "void wdgChatPanel::onSelectedContactChanged(QListWidgetItem *)";
inline constexpr char sigAdmit[] = "bool wdgChatPanel::newMessageReceived(const ChatMessage &)";
inline constexpr char sigDetach[] = "void wdgChatPanel::detachChatWindow(const QString &)";
inline constexpr char sigAttach[] = "void wdgChatPanel::attachChatWindow(const QString &)";
inline constexpr char contactLabel[] = "%1\n%2";
inline constexpr char logConnectionFailed[] = "signal-slot connection failed!";
inline constexpr char logCannotDetach[] = "Cannot detach chat window, exten";
inline constexpr char logCannotAttach[] = "Cannot attach chat window, exten";
inline constexpr char logNotFound[] = "not found!";
inline constexpr char logMessage[] = "Message";
inline constexpr char logWithParty[] = "with party";
inline constexpr char logNoSession[] =
    ", but no chat session for it was found... Maybe you forgot to add a chat session?";
inline constexpr char logAlreadyPresent[] = "Chat Message with id %1 already present!";
inline constexpr char logNoSessionForContact[] = "Failed to retrieve ChatSession for contact with exten";
} // namespace ChatPanelTexts
