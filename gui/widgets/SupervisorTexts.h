#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

// The texts of the supervisor panel, its operator cards, the dynamic-member
// form and the period dialog, in one place so tests can use them.
namespace SupervisorTexts
{
// The translation of one of the texts below.
inline QString ui(const char *text)
{
    return QCoreApplication::translate("ZspMainWidget", text);
}

// Panel
inline constexpr char formStyle[] =
    "#lblTotCall { font-size: 35pt; font-weight: 600; }\n#lblClock { font-size: 30pt; "
    "font-weight: 600; }\n#tbQueues { font-size: 23pt; }\n#tbQueues QHeaderView, "
    "#tbOperators QHeaderView { font-size: 15pt; }";
inline constexpr char from[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Da:");
inline constexpr char to[] = QT_TRANSLATE_NOOP("ZspMainWidget", "A:");
inline constexpr char ok[] = "OK";
inline constexpr char clockFormat[] = "dd/MM/yyyy hh:mm:ss";
inline constexpr char periodFormat[] = "ddd dd/MM/yy hh:mm";
inline constexpr char custom[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Personalizzato");
inline constexpr char customTip[] =
    QT_TRANSLATE_NOOP("ZspMainWidget", "Fai clic su una data per scegliere un periodo personalizzato");

inline constexpr char rowWaiting[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Utenti in coda");
inline constexpr char rowOldest[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ch. più antica");
inline constexpr char rowLastHourMwt[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T.M. attesa");
inline constexpr char rowOperators[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Operatori");
inline constexpr char rowLost[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ch. perse\n(periodo)");
inline constexpr char rowServed[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ch. servite\n(periodo)");
inline constexpr char rowMwt[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T.M. attesa\n(periodo)");
inline constexpr char rowMct[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T.M. conv.\n(periodo)");
inline constexpr char operatorsTip[] =
    QT_TRANSLATE_NOOP("ZspMainWidget", "Operatori Disponibili/Occupati/In pausa/Non registrati");
// Available, busy, paused and unregistered operators of a queue.
inline constexpr char operatorsCount[] = "%1/%2/%3/%4";
// Minutes and seconds the oldest caller has waited.
inline constexpr char waitClock[] = "%1:%2";
inline constexpr char zeroCalls[] = "0";
// An operator's row: "name (exten)", then its interface below it.
inline constexpr char nameExtenOpen[] = " (";
inline constexpr char rowInterfaceBreak[] = " \n";
inline constexpr char tipInterfaceSeparator[] = " ";

// Panel pictures.
inline constexpr char addIcon[] = ":images/addContactIcon.png";
inline constexpr char removeIcon[] = ":/images/IgnoreIncomingCall.png";
inline constexpr char ledGray[] = ":/images/led_gray.png";
inline constexpr char ledRed[] = ":/images/led_red.png";
inline constexpr char ledGreen[] = ":/images/led_green.png";
inline constexpr char ledYellow[] = ":/images/led_yellow.png";
inline constexpr char ledOrange[] = ":/images/led_orange.png";
inline constexpr char doneIcon[] = ":/images/v.png";
inline constexpr char loaderMovie[] = ":/images/loader.gif";
inline constexpr char ringMovie[] = ":/images/m_blinking_animation_15.gif";

inline constexpr char colOperators[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Operatori");
inline constexpr char colLamp[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T");
inline constexpr char tipIdle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno libero");
inline constexpr char tipInUse[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno in conversazione");
inline constexpr char tipBusy[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno occupato");
inline constexpr char tipRinging[] = QT_TRANSLATE_NOOP("ZspMainWidget", "L'interno sta squillando");
inline constexpr char tipOnHold[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno in attesa");
inline constexpr char tipUnknown[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Stato dell'interno non disponibile");

inline constexpr char addMember[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Aggiungi ");
inline constexpr char addMemberTo[] = QT_TRANSLATE_NOOP("ZspMainWidget", " alla coda ");
inline constexpr char removeMember[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Rimuovi ");
inline constexpr char removeMemberFrom[] = QT_TRANSLATE_NOOP("ZspMainWidget", " dalla coda ");
inline constexpr char actionSeparator[] = "*->*";
inline constexpr char pauseReason[] = "SupervisorRequest";

inline constexpr char periodLastHour[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultima ora");
inline constexpr char periodToday[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Oggi");
inline constexpr char periodYesterday[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ieri");
inline constexpr char periodCurrWeek[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Settimana corrente");
inline constexpr char periodCurrMonth[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Mese corrente");
inline constexpr char periodPrevMonth[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Mese precedente");
inline constexpr char period30[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultimi 30gg");
inline constexpr char period60[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultimi 60gg");
inline constexpr char period90[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultimi 90gg");

inline constexpr char logInvalidPeriod[] = "Got invalid period...";
inline constexpr char logNoDates[] = "Unable to get start and end date from period... Is it invalid maybe?";
inline constexpr char logChangingPeriod[] = "Changing Period: from ";
inline constexpr char logTo[] = " to ";
inline constexpr char logOtherPeriod[] = "Got stats for a different period... skip it.";
inline constexpr char logQueue[] = "Queue";
inline constexpr char logNotFound[] = "not found into queue status map";
inline constexpr char logOperator[] = "Operator";
inline constexpr char logOperatorNotFound[] = "not found into status map of queue";
inline constexpr char logNoQueueInfo[] = "There is no info about Q: ";
inline constexpr char logOperatorsCount[] = "Operators count is not correct";

// Operator card
inline constexpr char cardStyle[] =
    "#mainFrame\n{\n    border-style: outset;\n    border-width: 1px;\n    border-color: "
    "gray;\n}\n\n#mainFrame[status=\"paused\"]\n{\n    background-color: rgb(255, 170, "
    "0);\n}\n#mainFrame[status=\"active\"]\n{\n    background-color: lightgreen;\n}\n";
inline constexpr char tipCalls[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Chiamate servite");
inline constexpr char tipMembership[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Membership");
inline constexpr char tipPenalty[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Penalty");
inline constexpr char tipStateTime[] =
    QT_TRANSLATE_NOOP("ZspMainWidget", "Data dell'ultimo cambio dello stato di pausa");
inline constexpr char tipLastCall[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Data dell'ultima chiamata servita");
inline constexpr char pauseText[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Pausa");
inline constexpr char resumeText[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Riattiva");
inline constexpr char dynamicMark[] = "D";
// Values of the card's "status" property, which its style selects on.
inline constexpr char cardPaused[] = "paused";
inline constexpr char cardActive[] = "active";
inline constexpr char noValue[] = "-";
inline constexpr char lastCallFormat[] = "dd.MM.yyyy hh:mm";

// Dynamic-member form
inline constexpr char exten[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno:");
inline constexpr char account[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Account:");
inline constexpr char penalty[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Penalty:");
inline constexpr char add[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Aggiungi");
inline constexpr char addTitle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Aggiungi Operatore");
inline constexpr char sipPrefix[] = "SIP/";

// Period dialog
inline constexpr char periodTitle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Periodo");
inline constexpr char periodHeading[] = QT_TRANSLATE_NOOP("ZspMainWidget", "CONFIGURA PERIODO");
inline constexpr char cancel[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Annulla");
inline constexpr char save[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Salva");
inline constexpr char badPeriodTitle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Dati incongruenti");
inline constexpr char badPeriodText[] = QT_TRANSLATE_NOOP(
    "ZspMainWidget",
    "La data di partenza del periodo di osservazione deve essere inferiore a quella di fine del periodo.");
} // namespace SupervisorTexts
