#pragma once

#include <QtCore/QtGlobal>

// Texts of the contact edit dialog and its rows, as the user sees them (in
// Italian; translated in the contexts named beside them).
namespace DirectoryViewTexts
{
// "dlgContactEdit"
inline constexpr char dialogTitle[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Dialog");
inline constexpr char addContactTitle[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Aggiungi nuovo contatto");
inline constexpr char nameLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Nome (*)");
inline constexpr char surnameLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Cognome (*)");
inline constexpr char companyLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Ente");
inline constexpr char divisionLabel[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Reparto");
inline constexpr char cancelButton[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Annulla");
inline constexpr char saveButton[] = QT_TRANSLATE_NOOP("dlgContactEdit", "Salva");

// "DlgContactEdit"
inline constexpr char missingDataTitle[] = QT_TRANSLATE_NOOP("DlgContactEdit", "Dati mancanti");
inline constexpr char missingDataText[] =
    QT_TRANSLATE_NOOP("DlgContactEdit", "Per salvare il contatto è necessario riempire i campi obbligatori.");
inline constexpr char badValueTitle[] = QT_TRANSLATE_NOOP("DlgContactEdit", "Errore di inserimento");
inline constexpr char badValueText[] =
    QT_TRANSLATE_NOOP("DlgContactEdit", "Il valore di contatto inserito non è valido.\nPrego correggere il valore.");
inline constexpr char invalidSender[] = "Got invalid sender! Expecting to be a WdgContactEntry";

// "wdgContactEntry"
inline constexpr char entryLabel[] = QT_TRANSLATE_NOOP("wdgContactEntry", "Contatto");
inline constexpr char valuePlaceholder[] = QT_TRANSLATE_NOOP("wdgContactEntry", "es. 123 o mario.rossi@esempio.it");
// Pointers, not one array of chars: the entry picks its type's name by index.
inline constexpr const char *typeNames[] = {QT_TRANSLATE_NOOP("wdgContactEntry", "Interno"),
                                            QT_TRANSLATE_NOOP("wdgContactEntry", "Casa"),
                                            QT_TRANSLATE_NOOP("wdgContactEntry", "Lavoro"),
                                            QT_TRANSLATE_NOOP("wdgContactEntry", "Cellulare"),
                                            QT_TRANSLATE_NOOP("wdgContactEntry", "Cellulare di lavoro"),
                                            QT_TRANSLATE_NOOP("wdgContactEntry", "Fax"),
                                            QT_TRANSLATE_NOOP("wdgContactEntry", "E-Mail")};

// Look of the dialog and its rows; a row in error has "error" set to "1".
inline constexpr char dialogStyle[] =
    "QDialog { background: white; border: none; }\n"
    "QLineEdit { background: transparent; padding: 1px; border: 1px solid rgb(180, 180, 180); }";
inline constexpr char entryStyle[] =
    "QLineEdit { background: transparent; padding: 1px; border: 1px solid rgb(180, 180, 180); }\n"
    "#frame { border: none; border-top: 1px solid gray; }\n"
    "[error='1'] QLineEdit { border: 1px solid red; }";
inline constexpr char entryInError[] = "1";
inline constexpr char dialogIcon[] = ":/images/zeltronaCTI.png";
inline constexpr char addEntryButton[] = "+";
inline constexpr char removeEntryButton[] = "-";

// Kinds and labels of a contact entry as the directory stores them; a
// number typed into the dialog is a main phone entry.
inline constexpr char kindPhone[] = "phone";
inline constexpr char kindEmail[] = "email";
inline constexpr char labelExten[] = "exten";
inline constexpr char labelHome[] = "home";
inline constexpr char labelWork[] = "work";
inline constexpr char labelMobile[] = "mobile";
inline constexpr char labelWorkMobile[] = "work_mobile";
inline constexpr char labelFax[] = "fax";
inline constexpr char labelMain[] = "main";

// Pictures of the directory rows: entry kinds, presences, favourite marks and
// extension lamps.
inline constexpr char pictureFixed[] = ":/images/contactFixed.png";
inline constexpr char pictureExten[] = ":/images/contactExten.png";
inline constexpr char pictureMobile[] = ":/images/contactMobile.png";
inline constexpr char pictureEmail[] = ":/images/contactEmail.png";
inline constexpr char pictureContact[] = ":/images/contact.png";
inline constexpr char pictureReady[] = ":/images/zctiReady.png";
inline constexpr char pictureAway[] = ":/images/zctiAway.png";
inline constexpr char pictureBusy[] = ":/images/zctiBusy.png";
inline constexpr char pictureUnavailable[] = ":/images/zctiUnavailable.png";
inline constexpr char pictureOffline[] = ":/images/zctiOffline.png";
inline constexpr char pictureFavouriteOff[] = ":/images/favouriteUnselected.png";
inline constexpr char pictureFavouriteOn[] = ":/images/favouriteSelected.png";
inline constexpr char pictureLedGray[] = ":/images/led_gray.png";
inline constexpr char pictureLedRed[] = ":/images/led_red.png";
inline constexpr char pictureLedGreen[] = ":/images/led_green.png";
inline constexpr char pictureLedOrange[] = ":/images/led_orange.png";
// Drawn over the picture of an unconfirmed contact.
inline constexpr char unconfirmedMark[] = "!";

inline constexpr char emailPattern[] = "\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b";
inline constexpr char numberPattern[] = "^[+]?[0-9]+$";
} // namespace DirectoryViewTexts
