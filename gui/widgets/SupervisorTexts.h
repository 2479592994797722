#pragma once

// The texts of the supervisor panel, its operator cards, the dynamic-member
// form and the period dialog, in one place so tests can use them.
namespace SupervisorTexts
{
// Panel
constexpr char formStyle[] =
    "#lblTotCall { font-size: 35pt; font-weight: 600; }\n#lblClock { font-size: 30pt; "
    "font-weight: 600; }\n#tbQueues { font-size: 23pt; }\n#tbQueues QHeaderView, "
    "#tbOperators QHeaderView { font-size: 15pt; }";
constexpr char from[] = "Da:";
constexpr char to[] = "A:";
constexpr char ok[] = "OK";
constexpr char clockFormat[] = "dd/MM/yyyy hh:mm:ss";
constexpr char periodFormat[] = "ddd dd/MM/yy hh:mm";
constexpr char custom[] = "Personalizzato";
constexpr char customTip[] = "Fai clic su una data per scegliere un periodo personalizzato";

constexpr char rowWaiting[] = "Utenti in coda";
constexpr char rowOldest[] = "Ch. più antica";
constexpr char rowLastHourMwt[] = "T.M. attesa";
constexpr char rowOperators[] = "Operatori";
constexpr char rowLost[] = "Ch. perse\n(periodo)";
constexpr char rowServed[] = "Ch. servite\n(periodo)";
constexpr char rowMwt[] = "T.M. attesa\n(periodo)";
constexpr char rowMct[] = "T.M. conv.\n(periodo)";
constexpr char operatorsTip[] = "Operatori Disponibili/Occupati/In pausa/Non registrati";

constexpr char colOperators[] = "Operatori";
constexpr char colLamp[] = "T";
constexpr char tipIdle[] = "Interno libero";
constexpr char tipInUse[] = "Interno in conversazione";
constexpr char tipBusy[] = "Interno occupato";
constexpr char tipRinging[] = "L'interno sta squillando";
constexpr char tipOnHold[] = "Interno in attesa";
constexpr char tipUnknown[] = "Stato dell'interno non disponibile";

constexpr char addMember[] = "Aggiungi ";
constexpr char addMemberTo[] = " alla coda ";
constexpr char removeMember[] = "Rimuovi ";
constexpr char removeMemberFrom[] = " dalla coda ";
constexpr char actionSeparator[] = "*->*";
constexpr char pauseReason[] = "SupervisorRequest";

constexpr char periodLastHour[] = "Ultima ora";
constexpr char periodToday[] = "Oggi";
constexpr char periodYesterday[] = "Ieri";
constexpr char periodCurrWeek[] = "Settimana corrente";
constexpr char periodCurrMonth[] = "Mese corrente";
constexpr char periodPrevMonth[] = "Mese precedente";
constexpr char period30[] = "Ultimi 30gg";
constexpr char period60[] = "Ultimi 60gg";
constexpr char period90[] = "Ultimi 90gg";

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
constexpr char tipCalls[] = "Chiamate servite";
constexpr char tipMembership[] = "Membership";
constexpr char tipPenalty[] = "Penalty";
constexpr char tipStateTime[] = "Data dell'ultimo cambio dello stato di pausa";
constexpr char tipLastCall[] = "Data dell'ultima chiamata servita";
constexpr char pauseText[] = "Pausa";
constexpr char resumeText[] = "Riattiva";
constexpr char dynamicMark[] = "D";
constexpr char lastCallFormat[] = "dd.MM.yyyy hh:mm";

// Dynamic-member form
constexpr char exten[] = "Interno:";
constexpr char account[] = "Account:";
constexpr char penalty[] = "Penalty:";
constexpr char add[] = "Aggiungi";
constexpr char addTitle[] = "Aggiungi Operatore";
constexpr char sipPrefix[] = "SIP/";

// Period dialog
constexpr char periodTitle[] = "Periodo";
constexpr char periodHeading[] = "CONFIGURA PERIODO";
constexpr char cancel[] = "Annulla";
constexpr char save[] = "Salva";
constexpr char badPeriodTitle[] = "Dati incongruenti";
constexpr char badPeriodText[] =
    "La data di partenza del periodo di osservazione deve essere inferiore a quella di fine del periodo.";
} // namespace SupervisorTexts
