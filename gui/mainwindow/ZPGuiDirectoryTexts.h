/*
 * Gives the directory code its wording as constants that exist once in the whole program, so even
 * their addresses can be compared. User-visible texts are only marked here by QT_TRANSLATE_NOOP,
 * which yields the untranslated literal; the code that shows them must pass them to tr() in the
 * "ZPGui" context and then fill in the numbered placeholders. Log texts are not marked and stay
 * the same in every language. A marked text is also the lookup key of its translation, so changing
 * one character makes Qt fall back to the source text until the translations follow.
 */
#pragma once

#include <QtCore/QCoreApplication>

// Exact texts of the window's contacts, extensions and call history: log
// lines, and the user-visible strings marked for translation in "ZPGui".
namespace ZPGuiDirectoryTexts
{
// The sig constants name the method in a log line and come right after the priority, as in
// sigPickup followed by logPickup. They are typed by hand, so renaming a method or changing its
// parameters does not update them.
inline constexpr char sigRecvdPhonebook[] = "void ZPGui::recvdPhonebook(PhoneBookList, LINKORA::PhonebookTypeFlags)";
inline constexpr char sigBuildContacts[] = "static QStandardItemModel* ZPGui::buildContactsModel(PhoneBookList)";
inline constexpr char sigRefreshContacts[] = "void ZPGui::refreshContactsList()";
inline constexpr char sigAddContact[] = "void ZPGui::onAddNewContactRequested(QString)";
inline constexpr char sigRecvdExtenList[] = "void ZPGui::recvdExtenList(const PhoneBookList &)";
inline constexpr char sigRefreshExtenStatus[] = "void ZPGui::refreshExtenStatus(const BuddyStatus &, bool &)";
inline constexpr char sigExtenNameUpdate[] = "void ZPGui::onExtenNameUpdate(const ZctiExtenDetails &)";
inline constexpr char sigRecvdCdr[] = "void ZPGui::recvdCdr(const Cdr &)";
inline constexpr char sigRefreshCdr[] = "void ZPGui::refreshCdr(bool)";
inline constexpr char sigCdrRow[] = "QList<QStandardItem *> cdrEntryToModelRow(const CdrEntry &, const QString &)";
inline constexpr char sigUpdateContact[] = "void ZPGui::updateContactFromCtxMenu()";
inline constexpr char sigDeleteContact[] = "void ZPGui::deleteContactFromCtxMenu()";
inline constexpr char sigPickup[] = "void ZPGui::pickupFromCtxMenu()";

// Contacts.
// Headers are pointers, not arrays of chars: the views pick them by column.
inline constexpr const char *contactHeaders[] = {QT_TRANSLATE_NOOP("ZPGui", "T"),
                                                 QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                                 QT_TRANSLATE_NOOP("ZPGui", "Cognome"),
                                                 QT_TRANSLATE_NOOP("ZPGui", "Azienda"),
                                                 QT_TRANSLATE_NOOP("ZPGui", "Reparto")};
inline constexpr char personalContact[] = QT_TRANSLATE_NOOP("ZPGui", "Contatto personale");
inline constexpr char outlookContact[] = QT_TRANSLATE_NOOP("ZPGui", "Contatto Outlook");
inline constexpr char companyContact[] = QT_TRANSLATE_NOOP("ZPGui", "Contatto aziendale");
// These four templates take one value through arg(). A translation must keep %1, because arg()
// cannot insert a value where no placeholder is left.
inline constexpr char fixedNumber[] = QT_TRANSLATE_NOOP("ZPGui", "numero fisso %1");
inline constexpr char mobileNumber[] = QT_TRANSLATE_NOOP("ZPGui", "cellulare %1");
inline constexpr char extenNumber[] = QT_TRANSLATE_NOOP("ZPGui", "interno %1");
inline constexpr char emailAddress[] = QT_TRANSLATE_NOOP("ZPGui", "indirizzo email %1");
inline constexpr char importingContacts[] = QT_TRANSLATE_NOOP("ZPGui", "Importazione contatti in corso...");
// The compiler joins the two literals into one message, and the joined text is the translation
// key. The accented letter needs this source to stay UTF-8, which is how tr() decodes it.
inline constexpr char phonebookTooLarge[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Rubrica troppo grande: il server l'ha inviata ma non è stato possibile caricarla. Rivolgersi all'amministratore "
    "del centralino.");
// A number: how long the notice above stays.
inline constexpr int phonebookTooLargeMs = 30000;
inline constexpr char logPhonebookTooLarge[] = "The phonebook was too large to load; the user was told";
inline constexpr char sigPhonebookTooLarge[] = "void ZPGui::phonebookTooLarge()";
inline constexpr char addContactTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiungi nuovo contatto");
inline constexpr char notSynced[] = QT_TRANSLATE_NOOP("ZPGui", "Non ancora sincronizzato sul server.");
// The line break and the apostrophe in "sara'" belong to the key too. The name for %1 is supplied
// by the caller.
inline constexpr char notEditableUntil[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "La modifica del contatto non sara' disponibile fino \nalla prossima sincronizzazione dei contatti con %1.");
// Not marked for translation, so it reads the same in every language.
inline constexpr char serverName[] = "ZedaraziZID";

inline constexpr char logRecvdPhonebook[] = "recvd PhoneBookList!";
inline constexpr char logEnter[] = "enter";
// This text and the next three are pieces of one sentence with counts between them, as in "w/ 2
// phonebooks having 350 total entries". Rewording one piece affects the whole line.
inline constexpr char logReceivedList[] = "Received a new PhoneBookList w/";
inline constexpr char logPhonebooks[] = "phonebooks";
inline constexpr char logHaving[] = "having";
inline constexpr char logTotalEntries[] = "total entries";
inline constexpr char logCreateContacts[] = "Create new PhoneBook model...";
inline constexpr char logStartTs[] = "startTs:";
inline constexpr char logEndTs[] = "endTs:";
inline constexpr char logRows[] = "rows.";
inline constexpr char logContactsHas[] = "New PhoneBook model has";
inline constexpr char logAskContacts[] = "Asking for contact list refresh";
inline constexpr char logAddCanceled[] = "User canceled, new contact not added";
inline constexpr char logAddSent[] = "New contact command sent";

// Extensions.
inline constexpr const char *extenHeaders[] = {QT_TRANSLATE_NOOP("ZPGui", "C"),
                                               QT_TRANSLATE_NOOP("ZPGui", "T"),
                                               QT_TRANSLATE_NOOP("ZPGui", "Num"),
                                               QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                               QT_TRANSLATE_NOOP("ZPGui", "Cognome"),
                                               QT_TRANSLATE_NOOP("ZPGui", "Azienda"),
                                               QT_TRANSLATE_NOOP("ZPGui", "Reparto"),
                                               QT_TRANSLATE_NOOP("ZPGui", "Pref.")};
// Runs parallel to extenHeaders: both have eight items and the index is the column, so "Num" at 2
// is explained by "Numero" and "Pref." at 7 by "Preferito". The compiler does not check that they
// match, so a column must be added to or moved in both. The context menu reads the phone status
// from column 1, the one headed "T".
inline constexpr const char *extenHeaderTips[] = {QT_TRANSLATE_NOOP("ZPGui", "Stato CTI"),
                                                  QT_TRANSLATE_NOOP("ZPGui", "Stato telefono"),
                                                  QT_TRANSLATE_NOOP("ZPGui", "Numero"),
                                                  QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                                  QT_TRANSLATE_NOOP("ZPGui", "Cognome"),
                                                  QT_TRANSLATE_NOOP("ZPGui", "Azienda"),
                                                  QT_TRANSLATE_NOOP("ZPGui", "Reparto"),
                                                  QT_TRANSLATE_NOOP("ZPGui", "Preferito")};
// Takes two values. arg() fills the lowest number left, so the first value given goes to %1.
inline constexpr char extenLabel[] = QT_TRANSLATE_NOOP("ZPGui", "Interno %1 %2");
// Same context and same text as the last column tip above, so both share one translation.
inline constexpr char favouriteTip[] = QT_TRANSLATE_NOOP("ZPGui", "Preferito");
// Marked for translation as well, so code must not recognise the user's own row by comparing the
// shown name with this text.
inline constexpr char ownExtenName[] = QT_TRANSLATE_NOOP("ZPGui", "IO");

inline constexpr char logReceivedExtenList[] = "Received a new ExtenList w/";
inline constexpr char logCreateExten[] = "Create new ExtenList model...";
inline constexpr char logExtenHas[] = "New ExtenList model has";
inline constexpr char logOwnExtenListed[] = "LINKORA >= v4.4.1 mustn't insert logged user exten into ExtenList!";
inline constexpr char logLocalStatus[] = "Updating local user status. State:";
inline constexpr char logExten[] = "Exten";
inline constexpr char logNameUpdate[] = "name update received, updating everything that use it...";

// Call history.
inline constexpr const char *cdrHeaders[] = {QT_TRANSLATE_NOOP("ZPGui", "T"),
                                             QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                             QT_TRANSLATE_NOOP("ZPGui", "Numero"),
                                             QT_TRANSLATE_NOOP("ZPGui", "Data"),
                                             QT_TRANSLATE_NOOP("ZPGui", "Durata")};
// One tip for each of the five cdrHeaders, in the same order. The call history menu takes the
// number from column 2, so moving "Numero" means changing that index too.
inline constexpr const char *cdrHeaderTips[] = {QT_TRANSLATE_NOOP("ZPGui", "Direzione della chiamata"),
                                                QT_TRANSLATE_NOOP("ZPGui", "Contatto"),
                                                QT_TRANSLATE_NOOP("ZPGui", "Numero"),
                                                QT_TRANSLATE_NOOP("ZPGui", "Data"),
                                                QT_TRANSLATE_NOOP("ZPGui", "Durata")};
inline constexpr char invalidNumber[] = QT_TRANSLATE_NOOP("ZPGui", "num. non valido");
// Days, then hours, minutes and seconds: 93784 seconds are 1 day, 2 hours, 3 minutes and 4
// seconds. The template adds no leading zeros, so "02:03:04" appears only if the caller pads the
// parts before inserting them.
inline constexpr char durationDays[] = QT_TRANSLATE_NOOP("ZPGui", "%1 gg. %2:%3:%4");
// The form without days: 7384 seconds are 2, 3 and 4, giving "2:03:04" with the last two parts
// padded by the caller.
inline constexpr char durationHours[] = QT_TRANSLATE_NOOP("ZPGui", "%1:%2:%3");
// For durations under an hour: 125 seconds read "2 min 5 sec".
inline constexpr char durationMinutes[] = QT_TRANSLATE_NOOP("ZPGui", "%1 min %2 sec");
inline constexpr char durationSeconds[] = QT_TRANSLATE_NOOP("ZPGui", "%1 sec");
// Numbered placeholders let a translation change their order. The strings are best given in a
// single arg() call: with chained calls, a contact name containing "%3" would itself be filled by
// a later value.
inline constexpr char cdrSummary[] = QT_TRANSLATE_NOOP("ZPGui", "%1 con %2 (%3) in data %4 durata %5");
inline constexpr char cdrFilterTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Filtro Registro Chiamate");

inline constexpr char logReceivedCdr[] = "Received a new Cdr w/";
inline constexpr char logEntries[] = "entries";
// The cutoff line is made of this text and the two after it. The bracket opened in "(i.e." is
// closed in "days)", so those two have to be used together, with the number of days between them.
inline constexpr char logCdrCutoff[] = "Filtering CDR entries before";
inline constexpr char logCdrCutoffDays[] = "(i.e.";
inline constexpr char logDays[] = "days)";
inline constexpr char logInvalidCdr[] = "Got invalid Cdr entry, skipping it... entryUid:";
inline constexpr char logUpdateCdr[] = "Update new CDR model entries...";
inline constexpr char logNoIcon[] = "Unable to find a proper icon for type";
inline constexpr char logCdrHas[] = "New CDR model has";
inline constexpr char logAskCdr[] = "Asking for CDR refresh";
inline constexpr char sigCdrResultCount[] = "void ZPGui::onCdrResultCountChanged()";
// Goes together with the next text, with the count between them, as in "Call history shows 12
// calls".
inline constexpr char logCdrShown[] = "Call history shows";
inline constexpr char logCdrShownCalls[] = "calls";

// Context menus.
inline constexpr char menuCall[] = QT_TRANSLATE_NOOP("ZPGui", "&Chiama: %1");
// The ampersand marks the letter that picks the entry from the keyboard and is not displayed. For
// the number entries %1 is the cleaned number without the outbound prefix, even where the action
// dials with it.
inline constexpr char menuSms[] = QT_TRANSLATE_NOOP("ZPGui", "Invia &SMS: %1");
inline constexpr char menuUTransfer[] = QT_TRANSLATE_NOOP("ZPGui", "&Inoltra a: %1");
inline constexpr char menuATransfer[] = QT_TRANSLATE_NOOP("ZPGui", "&Trasferisci con offerta: %1");
inline constexpr char menuCopy[] = QT_TRANSLATE_NOOP("ZPGui", "Copia &numero: %1");
inline constexpr char menuAddContact[] = QT_TRANSLATE_NOOP("ZPGui", "&Aggiungi alla rubrica: %1");
inline constexpr char menuEmail[] = QT_TRANSLATE_NOOP("ZPGui", "Invia &email: %1");
inline constexpr char menuChat[] = QT_TRANSLATE_NOOP("ZPGui", "C&hat: %1");
inline constexpr char menuCancelBooking[] = QT_TRANSLATE_NOOP("ZPGui", "&Annulla prenotazione chiamata");
// Shares the letter P with pickup below. The two cannot clash, since one is offered for a busy
// extension and the other for a ringing one.
inline constexpr char menuBooking[] = QT_TRANSLATE_NOOP("ZPGui", "&Prenota chiamata");
inline constexpr char menuPickup[] = QT_TRANSLATE_NOOP("ZPGui", "&Preleva: %1");
// More than a label: the menu builder compares the address of this constant to choose between the
// edit and delete slots. It must remain a separate object from menuDeleteContact and be passed on
// as it is, not as a copy.
inline constexpr char menuEditContact[] = QT_TRANSLATE_NOOP("ZPGui", "&Modifica il contatto: %1");
inline constexpr char menuDeleteContact[] = QT_TRANSLATE_NOOP("ZPGui", "&Elimina il contatto: %1");
// Begins with its own separator because it is appended directly to the application name. The
// delete title below has none, as its caller adds the dash.
inline constexpr char smsTitle[] = QT_TRANSLATE_NOOP("ZPGui", " - Invio SMS");
inline constexpr char updateContactTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiorna contatto");
inline constexpr char deleteContactTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Cancellazione contatto");
inline constexpr char deleteContactText[] = QT_TRANSLATE_NOOP("ZPGui", "Sei sicuro di cancellare il contatto %1?");
// Label of the confirming button when a contact is deleted. Its accented letter also relies on
// UTF-8 source.
inline constexpr char yesText[] = QT_TRANSLATE_NOOP("ZPGui", "Sì");

// Logged by both the update and the delete slot; the sig constant in front tells which one refused
// the contact.
inline constexpr char logEmptyUuid[] = "Got contact with empty contactUuid. Cannot update it!";
// Ends in a space because the contactUuid is joined on with a plus. Texts that are streamed as
// separate items, such as logPickup, have no such space.
inline constexpr char logEditSent[] = "Editing contact command sent for contactUuid ";
// Opening half of the cancel message for both editing and deleting. The contactUuid follows, then
// logNotUpdated or logNotErased, whose leading space separates it: "contactUuid 42 not updated".
inline constexpr char logEditCanceled[] = "User canceled, contact w/ contactUuid ";
inline constexpr char logNotUpdated[] = " not updated";
inline constexpr char logEraseSent[] = "Erasing contact command sent for contactUuid ";
inline constexpr char logNotErased[] = " not erased";
inline constexpr char logPickup[] = "Call pickup from";
// Follows the logPickup line for the same attempt, because the pickup is logged before its code is
// looked up.
inline constexpr char logNoPickupCode[] = "Pickup service code not found!";
inline constexpr char logMailRefused[] = "Refused an e-mail address that is not plain:";
} // namespace ZPGuiDirectoryTexts
