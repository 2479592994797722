#pragma once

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
constexpr char sigCdrRow[] = "QList<QStandardItem *> cdrEntryToModelRow(const CdrEntry &)";
constexpr char sigUpdateContact[] = "void ZPGui::updateContactFromCtxMenu()";
constexpr char sigDeleteContact[] = "void ZPGui::deleteContactFromCtxMenu()";
constexpr char sigPickup[] = "void ZPGui::pickupFromCtxMenu()";

// Contacts.
constexpr const char *contactHeaders[] = {"T", "Nome", "Cognome", "Azienda", "Reparto"};
constexpr char personalContact[] = "Contatto personale";
constexpr char outlookContact[] = "Contatto Outlook";
constexpr char companyContact[] = "Contatto aziendale";
constexpr char fixedNumber[] = "numero fisso %1";
constexpr char mobileNumber[] = "cellulare %1";
constexpr char extenNumber[] = "interno %1";
constexpr char emailAddress[] = "indirizzo email %1";
constexpr char importingContacts[] = "Importazione contatti in corso...";
constexpr char addContactTitle[] = "Aggiungi nuovo contatto";
constexpr char notSynced[] = "Non ancora sincronizzato sul server.";
constexpr char notEditableUntil[] =
    "La modifica del contatto non sara' disponibile fino \nalla prossima sincronizzazione dei contatti con %1.";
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
constexpr const char *extenHeaders[] = {"C", "T", "Num", "Nome", "Cognome", "Azienda", "Reparto", "Pref."};
constexpr const char *extenHeaderTips[] =
    {"Stato CTI", "Stato telefono", "Numero", "Nome", "Cognome", "Azienda", "Reparto", "Preferito"};
constexpr char extenLabel[] = "Interno %1 %2";
constexpr char favouriteTip[] = "Preferito";
constexpr char ownExtenName[] = "IO";

constexpr char logReceivedExtenList[] = "Received a new ExtenList w/";
constexpr char logCreateExten[] = "Create new ExtenList model...";
constexpr char logExtenHas[] = "New ExtenList model has";
constexpr char logOwnExtenListed[] = "LINKORA >= v4.4.1 mustn't insert logged user exten into ExtenList!";
constexpr char logLocalStatus[] = "Updating local user status. State:";
constexpr char logExten[] = "Exten";
constexpr char logNameUpdate[] = "name update received, updating everything that use it...";

// Call history.
constexpr const char *cdrHeaders[] = {"T", "Nome", "Numero", "Data", "Durata"};
constexpr const char *cdrHeaderTips[] = {"Direzione della chiamata", "Contatto", "Numero", "Data", "Durata"};
constexpr char invalidNumber[] = "num. non valido";
constexpr char durationDays[] = "%1 gg. %2:%3:%4";
constexpr char durationHours[] = "%1:%2:%3";
constexpr char durationMinutes[] = "%1 min %2 sec";
constexpr char durationSeconds[] = "%1 sec";
constexpr char cdrSummary[] = "%1 con %2 (%3) in data %4 durata %5";
constexpr char cdrFilterTitle[] = "Filtro Registro Chiamate";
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

// Context menus.
constexpr char menuCall[] = "&Chiama: %1";
constexpr char menuSms[] = "Invia &SMS: %1";
constexpr char menuUTransfer[] = "&Inoltra a: %1";
constexpr char menuATransfer[] = "&Trasferisci con offerta: %1";
constexpr char menuCopy[] = "Copia &numero: %1";
constexpr char menuAddContact[] = "&Aggiungi alla rubrica: %1";
constexpr char menuEmail[] = "Invia &email: %1";
constexpr char menuChat[] = "C&hat: %1";
constexpr char menuCancelBooking[] = "&Annulla prenotazione chiamata";
constexpr char menuBooking[] = "&Prenota chiamata";
constexpr char menuPickup[] = "&Preleva: %1";
constexpr char menuEditContact[] = "&Modifica il contatto: %1";
constexpr char menuDeleteContact[] = "&Elimina il contatto: %1";
constexpr char smsTitle[] = " - Invio SMS";
constexpr char updateContactTitle[] = "Aggiorna contatto";
constexpr char deleteContactTitle[] = "Cancellazione contatto";
constexpr char deleteContactText[] = "Sei sicuro di cancellare il contatto %1?";
constexpr char yesText[] = "Si";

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
