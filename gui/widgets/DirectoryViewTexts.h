#pragma once

#include <QtCore/QtGlobal>

// Texts of the contact edit dialog and its rows, as the user sees them (in
// Italian; translated in the contexts named beside them).
namespace DirectoryViewText
{
// "dlgContactEdit"
constexpr char dialogTitle[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Dialog");
constexpr char addContactTitle[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Aggiungi nuovo contatto");
constexpr char updateContactTitle[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Aggiorna contatto");
constexpr char nameLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Nome (*)");
constexpr char surnameLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Cognome (*)");
constexpr char companyLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Ente");
constexpr char divisionLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Reparto");
constexpr char cancelButton[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Annulla");
constexpr char saveButton[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Salva");

// "DlgContactEdit"
constexpr char missingDataTitle[] = QT_TRANSLATE_NOOP("DlgContactEdit", "Dati mancanti");
constexpr char missingDataText[] =
    QT_TRANSLATE_NOOP("DlgContactEdit", "Per salvare il contatto è necessario riempire i campi obbligatori.");
constexpr char badValueTitle[] = QT_TRANSLATE_NOOP("DlgContactEdit", "Errore di inserimento");
constexpr char badValueText[] =
    QT_TRANSLATE_NOOP("DlgContactEdit", "Il valore di contatto inserito non è valido.\nPrego correggere il valore.");
constexpr char invalidSender[] = "Got invalid sender! Expecting to be a WdgContactEntry";

// "wdgContactEntry"
constexpr char entryLabel[] = QT_TRANSLATE_NOOP("wdgContactEntry", "Contatto");
constexpr char valuePlaceholder[] = QT_TRANSLATE_NOOP("wdgContactEntry", "es. 123 o mario.rossi@esempio.it");
constexpr const char *typeNames[] = {QT_TRANSLATE_NOOP("wdgContactEntry", "Interno"),
                                     QT_TRANSLATE_NOOP("wdgContactEntry", "Casa"),
                                     QT_TRANSLATE_NOOP("wdgContactEntry", "Lavoro"),
                                     QT_TRANSLATE_NOOP("wdgContactEntry", "Cellulare"),
                                     QT_TRANSLATE_NOOP("wdgContactEntry", "Cellulare di lavoro"),
                                     QT_TRANSLATE_NOOP("wdgContactEntry", "Fax"),
                                     QT_TRANSLATE_NOOP("wdgContactEntry", "E-Mail")};

// Look of the dialog and its rows; a row in error has "error" set to "1".
constexpr char dialogStyle[] =
    "QDialog { background: white; border: none; }\n"
    "QLineEdit { background: transparent; padding: 1px; border: 1px solid rgb(180, 180, 180); }";
constexpr char entryStyle[] =
    "QLineEdit { background: transparent; padding: 1px; border: 1px solid rgb(180, 180, 180); }\n"
    "#frame { border: none; border-top: 1px solid gray; }\n"
    "[error='1'] QLineEdit { border: 1px solid red; }";
constexpr char entryInError[] = "1";
constexpr char dialogIcon[] = ":/images/zeltronaCTI.png";
constexpr char addEntryButton[] = "+";
constexpr char removeEntryButton[] = "-";

// Kinds and labels of a contact entry as the directory stores them; a
// number typed into the dialog is a main phone entry.
constexpr char kindPhone[] = "phone";
constexpr char kindEmail[] = "email";
constexpr char labelExten[] = "exten";
constexpr char labelHome[] = "home";
constexpr char labelWork[] = "work";
constexpr char labelMobile[] = "mobile";
constexpr char labelWorkMobile[] = "work_mobile";
constexpr char labelFax[] = "fax";
constexpr char labelMain[] = "main";

// Pictures of the directory rows: entry kinds, presences, favourite marks and
// extension lamps.
constexpr char pictureFixed[] = ":/images/contactFixed.png";
constexpr char pictureExten[] = ":/images/contactExten.png";
constexpr char pictureMobile[] = ":/images/contactMobile.png";
constexpr char pictureEmail[] = ":/images/contactEmail.png";
constexpr char pictureContact[] = ":/images/contact.png";
constexpr char pictureReady[] = ":/images/zctiReady.png";
constexpr char pictureAway[] = ":/images/zctiAway.png";
constexpr char pictureBusy[] = ":/images/zctiBusy.png";
constexpr char pictureUnavailable[] = ":/images/zctiUnavailable.png";
constexpr char pictureOffline[] = ":/images/zctiOffline.png";
constexpr char pictureFavouriteOff[] = ":/images/favouriteUnselected.png";
constexpr char pictureFavouriteOn[] = ":/images/favouriteSelected.png";
constexpr char pictureLedGray[] = ":/images/led_gray.png";
constexpr char pictureLedRed[] = ":/images/led_red.png";
constexpr char pictureLedGreen[] = ":/images/led_green.png";
constexpr char pictureLedOrange[] = ":/images/led_orange.png";
// Drawn over the picture of an unconfirmed contact.
constexpr char unconfirmedMark[] = "!";

constexpr char emailPattern[] = "\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b";
constexpr char numberPattern[] = "^[+]?[0-9]+$";
} // namespace DirectoryViewText
