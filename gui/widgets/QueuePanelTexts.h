#pragma once

// The texts of the queues panel, its boxes and account rows, in one place so
// tests can use them.
namespace QueuePanelTexts
{
constexpr char panelTitle[] = "Code d'attesa";
constexpr char panelIcon[] = ":/images/zeltronaCTI.png";
constexpr char logAdjustLayout[] = "void wdgQueues::adjustLayout(QSize)";
constexpr char logScrollResize[] = "virtual void queueScrollArea::resizeEvent(QResizeEvent *)";

constexpr char boxTitle[] = "Coda d'attesa ";
constexpr char mainLabel[] = "Statistiche generali della coda";
constexpr char stats1[] = "Chiamate in coda";
constexpr char abandoned[] = "Chiamate perse:";
constexpr char currentCallsTip[] = "Numero di utenti in coda";
constexpr char mct[] = "T. m. di convers. (sec):";
constexpr char mht[] = "T. m. di attesa (sec):";
constexpr char completed[] = "Chiamate lavorate:";
constexpr char persStats[] = "Statistiche personali";
constexpr char pauseStatusNone[] = "Stato sulla coda: -";
constexpr char pauseStatusPaused[] = "Stato sulla coda: IN PAUSA";
constexpr char pauseStatusActive[] = "Stato sulla coda: ATTIVO";
constexpr char stats2[] = "Chiamate prese";
constexpr char stats3[] = "Ultima chiamata:";
constexpr char accountStatus[] = "Stato pausa per account";
constexpr char pauseText[] = "Pausa";
constexpr char resumeText[] = "Riattiva";
constexpr char lastCallTip[] = "Ultima chiamata servita in data: %1";
constexpr char lastCallFormat[] = "dd.MM.yyyy hh:mm";
constexpr char dash[] = "-";

constexpr char account[] = "Account:";
constexpr char state[] = "stato:";
constexpr char active[] = "ATTIVO";
constexpr char paused[] = "IN PAUSA";
} // namespace QueuePanelTexts
