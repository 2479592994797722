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
constexpr char sigNewMessage[] = "void wdgChat::newRxMessage(const QString &, bool, const QString &, QDateTime)";
constexpr char logMessageId[] = "Message id: %1, timestamp: %2";
constexpr char chatTitle[] = QT_TRANSLATE_NOOP("wdgChat", "Chat: %1");
constexpr char composing[] = QT_TRANSLATE_NOOP("wdgChat", "sta scrivendo...");
constexpr char chatOffline[] = QT_TRANSLATE_NOOP("wdgChat", "Chat non connessa");
constexpr char sendRefusedOffline[] = QT_TRANSLATE_NOOP("wdgChat", "Chat non connessa: messaggio non inviato");
constexpr char ownSender[] = QT_TRANSLATE_NOOP("wdgChat", "IO");
constexpr char mailSubject[] = QT_TRANSLATE_NOOP("wdgChat", "Invio Chat del ");
constexpr char mailSubjectDate[] = "d MMMM yyyy";
constexpr char mailLinkStart[] = "mailto:?subject=";
constexpr char mailLinkBody[] = "&body=";
constexpr char saveTitle[] = QT_TRANSLATE_NOOP("wdgChat", "Salva la chat su file");
constexpr char saveDirectory[] = "./";
constexpr char saveFilter[] = QT_TRANSLATE_NOOP("wdgChat", "File di testo (*.txt)");
constexpr char saveFailed[] = QT_TRANSLATE_NOOP("wdgChat", "Impossibile salvare la chat: %1");

// Chat message balloon: its text form (sender, time, text), the values of
// the "msgtype" property its style selects on, and the time shown when the
// message has none.
constexpr char messageAsText[] = "%1\t\t\t\t%2\n%3\n";
constexpr char messageRemote[] = "remote";
constexpr char messageLocal[] = "local";
constexpr char noTimeDate[] = "yyyy-MM-dd";
constexpr char noTimeClock[] = "hh:mm";

// Contact list: the unread badge's colour and its text above nine.
constexpr char badgeColour[] = "#29a9e0";
constexpr char badgeMany[] = "9+";

// Chat panel.
constexpr char sigAdd[] = "bool wdgChatPanel::addChatSession(const QString &, const QString &, const QString &)";
constexpr char sigSelected[] = "void wdgChatPanel::onSelectedContactChanged(QListWidgetItem *)";
constexpr char sigAdmit[] = "bool wdgChatPanel::newMessageReceived(const ChatMessage &)";
constexpr char sigDetach[] = "void wdgChatPanel::detachChatWindow(const QString &)";
constexpr char sigAttach[] = "void wdgChatPanel::attachChatWindow(const QString &)";
constexpr char contactLabel[] = "%1\n%2";
constexpr char logConnectionFailed[] = "signal-slot connection failed!";
constexpr char logCannotDetach[] = "Cannot detach chat window, exten";
constexpr char logCannotAttach[] = "Cannot attach chat window, exten";
constexpr char logNotFound[] = "not found!";
constexpr char logMessage[] = "Message";
constexpr char logWithParty[] = "with party";
constexpr char logNoSession[] = ", but no chat session for it was found... Maybe you forgot to add a chat session?";
constexpr char logAlreadyPresent[] = "Chat Message with id %1 already present!";
constexpr char logNoSessionForContact[] = "Failed to retrieve ChatSession for contact with exten";
} // namespace ChatPanelTexts
