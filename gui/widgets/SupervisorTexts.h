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
constexpr char formStyle[] =
    "#lblTotCall { font-size: 35pt; font-weight: 600; }\n#lblClock { font-size: 30pt; "
    "font-weight: 600; }\n#tbQueues { font-size: 23pt; }\n#tbQueues QHeaderView, "
    "#tbOperators QHeaderView { font-size: 15pt; }";
constexpr char from[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Da:");
constexpr char to[] = QT_TRANSLATE_NOOP("ZspMainWidget", "A:");
constexpr char ok[] = "OK";
constexpr char clockFormat[] = "dd/MM/yyyy hh:mm:ss";
constexpr char periodFormat[] = "ddd dd/MM/yy hh:mm";
constexpr char custom[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Personalizzato");
constexpr char customTip[] =
    QT_TRANSLATE_NOOP("ZspMainWidget", "Fai clic su una data per scegliere un periodo personalizzato");

constexpr char rowWaiting[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Utenti in coda");
constexpr char rowOldest[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ch. più antica");
constexpr char rowLastHourMwt[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T.M. attesa");
constexpr char rowOperators[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Operatori");
constexpr char rowLost[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ch. perse\n(periodo)");
constexpr char rowServed[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ch. servite\n(periodo)");
constexpr char rowMwt[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T.M. attesa\n(periodo)");
constexpr char rowMct[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T.M. conv.\n(periodo)");
constexpr char operatorsTip[] =
    QT_TRANSLATE_NOOP("ZspMainWidget", "Operatori Disponibili/Occupati/In pausa/Non registrati");
// Available, busy, paused and unregistered operators of a queue.
constexpr char operatorsCount[] = "%1/%2/%3/%4";
// Minutes and seconds the oldest caller has waited.
constexpr char waitClock[] = "%1:%2";
constexpr char zeroCalls[] = "0";
// An operator's row: "name (exten)", then its interface below it.
constexpr char nameExtenOpen[] = " (";
constexpr char rowInterfaceBreak[] = " \n";
constexpr char tipInterfaceSeparator[] = " ";

// Panel pictures.
constexpr char addIcon[] = ":images/addContactIcon.png";
constexpr char removeIcon[] = ":/images/IgnoreIncomingCall.png";
constexpr char ledGray[] = ":/images/led_gray.png";
constexpr char ledRed[] = ":/images/led_red.png";
constexpr char ledGreen[] = ":/images/led_green.png";
constexpr char ledYellow[] = ":/images/led_yellow.png";
constexpr char ledOrange[] = ":/images/led_orange.png";
constexpr char doneIcon[] = ":/images/v.png";
constexpr char loaderMovie[] = ":/images/loader.gif";
constexpr char ringMovie[] = ":/images/m_blinking_animation_15.gif";

constexpr char colOperators[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Operatori");
constexpr char colLamp[] = QT_TRANSLATE_NOOP("ZspMainWidget", "T");
constexpr char tipIdle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno libero");
constexpr char tipInUse[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno in conversazione");
constexpr char tipBusy[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno occupato");
constexpr char tipRinging[] = QT_TRANSLATE_NOOP("ZspMainWidget", "L'interno sta squillando");
constexpr char tipOnHold[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno in attesa");
constexpr char tipUnknown[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Stato dell'interno non disponibile");

constexpr char addMember[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Aggiungi ");
constexpr char addMemberTo[] = QT_TRANSLATE_NOOP("ZspMainWidget", " alla coda ");
constexpr char removeMember[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Rimuovi ");
constexpr char removeMemberFrom[] = QT_TRANSLATE_NOOP("ZspMainWidget", " dalla coda ");
constexpr char actionSeparator[] = "*->*";
constexpr char pauseReason[] = "SupervisorRequest";

constexpr char periodLastHour[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultima ora");
constexpr char periodToday[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Oggi");
constexpr char periodYesterday[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ieri");
constexpr char periodCurrWeek[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Settimana corrente");
constexpr char periodCurrMonth[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Mese corrente");
constexpr char periodPrevMonth[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Mese precedente");
constexpr char period30[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultimi 30gg");
constexpr char period60[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultimi 60gg");
constexpr char period90[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Ultimi 90gg");

constexpr char logInvalidPeriod[] = "Got invalid period...";
constexpr char logNoDates[] = "Unable to get start and end date from period... Is it invalid maybe?";
constexpr char logChangingPeriod[] = "Changing Period: from ";
constexpr char logTo[] = " to ";
constexpr char logOtherPeriod[] = "Got stats for a different period... skip it.";
constexpr char logQueue[] = "Queue";
constexpr char logNotFound[] = "not found into queue status map";
constexpr char logOperator[] = "Operator";
constexpr char logOperatorNotFound[] = "not found into status map of queue";
constexpr char logNoQueueInfo[] = "There is no info about Q: ";
constexpr char logOperatorsCount[] = "Operators count is not correct";

// Operator card
constexpr char cardStyle[] =
    "#mainFrame\n{\n    border-style: outset;\n    border-width: 1px;\n    border-color: "
    "gray;\n}\n\n#mainFrame[status=\"paused\"]\n{\n    background-color: rgb(255, 170, "
    "0);\n}\n#mainFrame[status=\"active\"]\n{\n    background-color: lightgreen;\n}\n";
constexpr char tipCalls[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Chiamate servite");
constexpr char tipMembership[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Membership");
constexpr char tipPenalty[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Penalty");
constexpr char tipStateTime[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Data dell'ultimo cambio dello stato di pausa");
constexpr char tipLastCall[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Data dell'ultima chiamata servita");
constexpr char pauseText[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Pausa");
constexpr char resumeText[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Riattiva");
constexpr char dynamicMark[] = "D";
// Values of the card's "status" property, which its style selects on.
constexpr char cardPaused[] = "paused";
constexpr char cardActive[] = "active";
constexpr char noValue[] = "-";
constexpr char lastCallFormat[] = "dd.MM.yyyy hh:mm";

// Dynamic-member form
constexpr char exten[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Interno:");
constexpr char account[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Account:");
constexpr char penalty[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Penalty:");
constexpr char add[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Aggiungi");
constexpr char addTitle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Aggiungi Operatore");
constexpr char sipPrefix[] = "SIP/";

// Period dialog
constexpr char periodTitle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Periodo");
constexpr char periodHeading[] = QT_TRANSLATE_NOOP("ZspMainWidget", "CONFIGURA PERIODO");
constexpr char cancel[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Annulla");
constexpr char save[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Salva");
constexpr char badPeriodTitle[] = QT_TRANSLATE_NOOP("ZspMainWidget", "Dati incongruenti");
constexpr char badPeriodText[] = QT_TRANSLATE_NOOP(
    "ZspMainWidget",
    "La data di partenza del periodo di osservazione deve essere inferiore a quella di fine del periodo.");
} // namespace SupervisorTexts
