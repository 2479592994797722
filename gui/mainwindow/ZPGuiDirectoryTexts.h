#pragma once

#include <QtCore/QCoreApplication>

// Exact texts of the window's contacts, extensions and call history: log
// lines, and the user-visible strings marked for translation in "ZPGui".
namespace ZPGuiDirectoryText
{
constexpr char sigRecvdPhonebook[] = "void ZPGui::recvdPhonebook(PhoneBookList, LINKORA::PhonebookTypeFlags)";
constexpr char sigBuildContacts[] = "static QStandardItemModel* ZPGui::buildContactsModel(PhoneBookList)";
constexpr char sigRefreshContacts[] = "void ZPGui::refreshContactsList()";
constexpr char sigResolve[] = "QSharedPointer<ContactDetails> ZPGui::resolveContactNumber(const QString &)";
constexpr char sigAddContact[] = "void ZPGui::onAddNewContactRequested(QString)";
constexpr char sigRecvdExtenList[] = "void ZPGui::recvdExtenList(const PhoneBookList &)";
constexpr char sigRefreshExtenStatus[] = "void ZPGui::refreshExtenStatus(const BuddyStatus &, bool &)";
constexpr char sigExtenNameUpdate[] = "void ZPGui::onExtenNameUpdate(const ZctiExtenDetails &)";
constexpr char sigRecvdCdr[] = "void ZPGui::recvdCdr(const Cdr &)";
constexpr char sigRefreshCdr[] = "void ZPGui::refreshCdr(bool)";
constexpr char sigCdrRow[] = "QList<QStandardItem *> cdrEntryToModelRow(const CdrEntry &, const QString &)";
constexpr char sigUpdateContact[] = "void ZPGui::updateContactFromCtxMenu()";
constexpr char sigDeleteContact[] = "void ZPGui::deleteContactFromCtxMenu()";
constexpr char sigPickup[] = "void ZPGui::pickupFromCtxMenu()";

// Contacts.
constexpr const char *contactHeaders[] = {QT_TRANSLATE_NOOP("ZPGui", "T"),
                                          QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                          QT_TRANSLATE_NOOP("ZPGui", "Cognome"),
                                          QT_TRANSLATE_NOOP("ZPGui", "Azienda"),
                                          QT_TRANSLATE_NOOP("ZPGui", "Reparto")};
constexpr char personalContact[] = QT_TRANSLATE_NOOP("ZPGui", "Contatto personale");
constexpr char outlookContact[] = QT_TRANSLATE_NOOP("ZPGui", "Contatto Outlook");
constexpr char companyContact[] = QT_TRANSLATE_NOOP("ZPGui", "Contatto aziendale");
constexpr char fixedNumber[] = QT_TRANSLATE_NOOP("ZPGui", "numero fisso %1");
constexpr char mobileNumber[] = QT_TRANSLATE_NOOP("ZPGui", "cellulare %1");
constexpr char extenNumber[] = QT_TRANSLATE_NOOP("ZPGui", "interno %1");
constexpr char emailAddress[] = QT_TRANSLATE_NOOP("ZPGui", "indirizzo email %1");
constexpr char importingContacts[] = QT_TRANSLATE_NOOP("ZPGui", "Importazione contatti in corso...");
constexpr char phonebookTooLarge[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "Rubrica troppo grande: il server l'ha inviata ma non è stato possibile caricarla. Rivolgersi all'amministratore "
    "del centralino.");
constexpr int phonebookTooLargeMs = 30000;
constexpr char logPhonebookTooLarge[] = "The phonebook was too large to load; the user was told";
constexpr char sigPhonebookTooLarge[] = "void ZPGui::phonebookTooLarge()";
constexpr char addContactTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiungi nuovo contatto");
constexpr char notSynced[] = QT_TRANSLATE_NOOP("ZPGui", "Non ancora sincronizzato sul server.");
constexpr char notEditableUntil[] = QT_TRANSLATE_NOOP(
    "ZPGui",
    "La modifica del contatto non sara' disponibile fino \nalla prossima sincronizzazione dei contatti con %1.");
constexpr char serverName[] = "ZedaraziZID";

constexpr char logRecvdPhonebook[] = "recvd PhoneBookList!";
constexpr char logEnter[] = "enter";
constexpr char logReceivedList[] = "Received a new PhoneBookList w/";
constexpr char logPhonebooks[] = "phonebooks";
constexpr char logHaving[] = "having";
constexpr char logTotalEntries[] = "total entries";
constexpr char logCreateContacts[] = "Create new PhoneBook model...";
constexpr char logStartTs[] = "startTs:";
constexpr char logEndTs[] = "endTs:";
constexpr char logRows[] = "rows.";
constexpr char logContactsHas[] = "New PhoneBook model has";
constexpr char logAskContacts[] = "Asking for contact list refresh";
constexpr char logUnresolved[] = "Unable to resolve number ";
constexpr char logAddCanceled[] = "User canceled, new contact not added";
constexpr char logAddSent[] = "New contact command sent";

// Extensions.
constexpr const char *extenHeaders[] = {QT_TRANSLATE_NOOP("ZPGui", "C"),
                                        QT_TRANSLATE_NOOP("ZPGui", "T"),
                                        QT_TRANSLATE_NOOP("ZPGui", "Num"),
                                        QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                        QT_TRANSLATE_NOOP("ZPGui", "Cognome"),
                                        QT_TRANSLATE_NOOP("ZPGui", "Azienda"),
                                        QT_TRANSLATE_NOOP("ZPGui", "Reparto"),
                                        QT_TRANSLATE_NOOP("ZPGui", "Pref.")};
constexpr const char *extenHeaderTips[] = {QT_TRANSLATE_NOOP("ZPGui", "Stato CTI"),
                                           QT_TRANSLATE_NOOP("ZPGui", "Stato telefono"),
                                           QT_TRANSLATE_NOOP("ZPGui", "Numero"),
                                           QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                           QT_TRANSLATE_NOOP("ZPGui", "Cognome"),
                                           QT_TRANSLATE_NOOP("ZPGui", "Azienda"),
                                           QT_TRANSLATE_NOOP("ZPGui", "Reparto"),
                                           QT_TRANSLATE_NOOP("ZPGui", "Preferito")};
constexpr char extenLabel[] = QT_TRANSLATE_NOOP("ZPGui", "Interno %1 %2");
constexpr char favouriteTip[] = QT_TRANSLATE_NOOP("ZPGui", "Preferito");
constexpr char ownExtenName[] = QT_TRANSLATE_NOOP("ZPGui", "IO");

constexpr char logReceivedExtenList[] = "Received a new ExtenList w/";
constexpr char logCreateExten[] = "Create new ExtenList model...";
constexpr char logExtenHas[] = "New ExtenList model has";
constexpr char logOwnExtenListed[] = "LINKORA >= v4.4.1 mustn't insert logged user exten into ExtenList!";
constexpr char logLocalStatus[] = "Updating local user status. State:";
constexpr char logExten[] = "Exten";
constexpr char logNameUpdate[] = "name update received, updating everything that use it...";

// Call history.
constexpr const char *cdrHeaders[] = {QT_TRANSLATE_NOOP("ZPGui", "T"),
                                      QT_TRANSLATE_NOOP("ZPGui", "Nome"),
                                      QT_TRANSLATE_NOOP("ZPGui", "Numero"),
                                      QT_TRANSLATE_NOOP("ZPGui", "Data"),
                                      QT_TRANSLATE_NOOP("ZPGui", "Durata")};
constexpr const char *cdrHeaderTips[] = {QT_TRANSLATE_NOOP("ZPGui", "Direzione della chiamata"),
                                         QT_TRANSLATE_NOOP("ZPGui", "Contatto"),
                                         QT_TRANSLATE_NOOP("ZPGui", "Numero"),
                                         QT_TRANSLATE_NOOP("ZPGui", "Data"),
                                         QT_TRANSLATE_NOOP("ZPGui", "Durata")};
constexpr char invalidNumber[] = QT_TRANSLATE_NOOP("ZPGui", "num. non valido");
constexpr char durationDays[] = QT_TRANSLATE_NOOP("ZPGui", "%1 gg. %2:%3:%4");
constexpr char durationHours[] = QT_TRANSLATE_NOOP("ZPGui", "%1:%2:%3");
constexpr char durationMinutes[] = QT_TRANSLATE_NOOP("ZPGui", "%1 min %2 sec");
constexpr char durationSeconds[] = QT_TRANSLATE_NOOP("ZPGui", "%1 sec");
constexpr char cdrSummary[] = QT_TRANSLATE_NOOP("ZPGui", "%1 con %2 (%3) in data %4 durata %5");
constexpr char cdrFilterTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Filtro Registro Chiamate");
constexpr char cdrDateFormat[] = "yyyy-MM-dd hh:mm:ss";

constexpr char logReceivedCdr[] = "Received a new Cdr w/";
constexpr char logEntries[] = "entries";
constexpr char logCdrCutoff[] = "Filtering CDR entries before";
constexpr char logCdrCutoffDays[] = "(i.e.";
constexpr char logDays[] = "days)";
constexpr char logInvalidCdr[] = "Got invalid Cdr entry, skipping it... entryUid:";
constexpr char logUpdateCdr[] = "Update new CDR model entries...";
constexpr char logNoIcon[] = "Unable to find a proper icon for type";
constexpr char logCdrHas[] = "New CDR model has";
constexpr char logAskCdr[] = "Asking for CDR refresh";
constexpr char sigCdrResultCount[] = "void ZPGui::onCdrResultCountChanged()";
constexpr char logCdrShown[] = "Call history shows";
constexpr char logCdrShownCalls[] = "calls";

// Context menus.
constexpr char menuCall[] = QT_TRANSLATE_NOOP("ZPGui", "&Chiama: %1");
constexpr char menuSms[] = QT_TRANSLATE_NOOP("ZPGui", "Invia &SMS: %1");
constexpr char menuUTransfer[] = QT_TRANSLATE_NOOP("ZPGui", "&Inoltra a: %1");
constexpr char menuATransfer[] = QT_TRANSLATE_NOOP("ZPGui", "&Trasferisci con offerta: %1");
constexpr char menuCopy[] = QT_TRANSLATE_NOOP("ZPGui", "Copia &numero: %1");
constexpr char menuAddContact[] = QT_TRANSLATE_NOOP("ZPGui", "&Aggiungi alla rubrica: %1");
constexpr char menuEmail[] = QT_TRANSLATE_NOOP("ZPGui", "Invia &email: %1");
constexpr char menuChat[] = QT_TRANSLATE_NOOP("ZPGui", "C&hat: %1");
constexpr char menuCancelBooking[] = QT_TRANSLATE_NOOP("ZPGui", "&Annulla prenotazione chiamata");
constexpr char menuBooking[] = QT_TRANSLATE_NOOP("ZPGui", "&Prenota chiamata");
constexpr char menuPickup[] = QT_TRANSLATE_NOOP("ZPGui", "&Preleva: %1");
constexpr char menuEditContact[] = QT_TRANSLATE_NOOP("ZPGui", "&Modifica il contatto: %1");
constexpr char menuDeleteContact[] = QT_TRANSLATE_NOOP("ZPGui", "&Elimina il contatto: %1");
constexpr char smsTitle[] = QT_TRANSLATE_NOOP("ZPGui", " - Invio SMS");
constexpr char updateContactTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Aggiorna contatto");
constexpr char deleteContactTitle[] = QT_TRANSLATE_NOOP("ZPGui", "Cancellazione contatto");
constexpr char deleteContactText[] = QT_TRANSLATE_NOOP("ZPGui", "Sei sicuro di cancellare il contatto %1?");
constexpr char yesText[] = QT_TRANSLATE_NOOP("ZPGui", "Sì");

constexpr char logEmptyUuid[] = "Got contact with empty contactUuid. Cannot update it!";
constexpr char logEditSent[] = "Editing contact command sent for contactUuid ";
constexpr char logEditCanceled[] = "User canceled, contact w/ contactUuid ";
constexpr char logNotUpdated[] = " not updated";
constexpr char logEraseSent[] = "Erasing contact command sent for contactUuid ";
constexpr char logNotErased[] = " not erased";
constexpr char logPickup[] = "Call pickup from";
constexpr char logNoPickupCode[] = "Pickup service code not found!";
constexpr char logMailRefused[] = "Refused an e-mail address that is not plain:";
} // namespace ZPGuiDirectoryText
