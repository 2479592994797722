#pragma once

// Texts of the contact edit dialog and its rows, as the user sees them (in
// Italian; translated in the contexts named beside them).
namespace DirectoryViewText
{
// "dlgContactEdit"
constexpr char dialogTitle[] = "Dialog";
constexpr char addContactTitle[] = "Aggiungi nuovo contatto";
constexpr char updateContactTitle[] = "Aggiorna contatto";
constexpr char nameLabel[] = "Nome (*)";
constexpr char surnameLabel[] = "Cognome (*)";
constexpr char companyLabel[] = "Ente";
constexpr char divisionLabel[] = "Reparto";
constexpr char cancelButton[] = "Annulla";
constexpr char saveButton[] = "Salva";

// "DlgContactEdit"
constexpr char missingDataTitle[] = "Dati mancanti";
constexpr char missingDataText[] = "Per salvare il contatto è necessario riempire i campi obbligatori.";
constexpr char badValueTitle[] = "Errore di inserimento";
constexpr char badValueText[] = "Il valore di contatto inserito non è valido.\nPrego correggere il valore.";
constexpr char invalidSender[] = "Got invalid sender! Expecting to be a WdgContactEntry";

// "wdgContactEntry"
constexpr char entryLabel[] = "Contatto";
constexpr char valuePlaceholder[] = "es. 123 o mario.rossi@esempio.it";
constexpr const char *typeNames[] = {"Interno", "Casa", "Lavoro", "Cellulare", "Cellulare di lavoro", "Fax", "E-Mail"};

constexpr char emailPattern[] = "\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b";
constexpr char numberPattern[] = "^[+]?[0-9]+$";
} // namespace DirectoryViewText
