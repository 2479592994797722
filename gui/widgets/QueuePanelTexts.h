#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

// The texts of the queues panel, its boxes and account rows, in one place so
// tests can use them.
namespace QueuePanelTexts
{
// The translation of one of the texts below.
inline QString ui(const char *text)
{
    return QCoreApplication::translate("wdgQueues", text);
}

constexpr char panelTitle[] = QT_TRANSLATE_NOOP("wdgQueues", "Code d'attesa");
constexpr char panelIcon[] = ":/images/zeltronaCTI.png";
constexpr char logAdjustLayout[] = "void wdgQueues::adjustLayout(QSize)";
constexpr char logScrollResize[] = "virtual void queueScrollArea::resizeEvent(QResizeEvent *)";

constexpr char boxTitle[] = QT_TRANSLATE_NOOP("wdgQueues", "Coda d'attesa ");
constexpr char mainLabel[] = QT_TRANSLATE_NOOP("wdgQueues", "Statistiche generali della coda");
constexpr char stats1[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate in coda");
constexpr char abandoned[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate perse:");
constexpr char currentCallsTip[] = QT_TRANSLATE_NOOP("wdgQueues", "Numero di utenti in coda");
constexpr char mct[] = QT_TRANSLATE_NOOP("wdgQueues", "T. m. di convers. (sec):");
constexpr char mht[] = QT_TRANSLATE_NOOP("wdgQueues", "T. m. di attesa (sec):");
constexpr char completed[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate lavorate:");
constexpr char persStats[] = QT_TRANSLATE_NOOP("wdgQueues", "Statistiche personali");
constexpr char pauseStatusNone[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato sulla coda: -");
constexpr char pauseStatusPaused[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato sulla coda: IN PAUSA");
constexpr char pauseStatusActive[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato sulla coda: ATTIVO");
constexpr char stats2[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate prese");
constexpr char stats3[] = QT_TRANSLATE_NOOP("wdgQueues", "Ultima chiamata:");
constexpr char accountStatus[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato pausa per account");
constexpr char pauseText[] = QT_TRANSLATE_NOOP("wdgQueues", "Pausa");
constexpr char resumeText[] = QT_TRANSLATE_NOOP("wdgQueues", "Riattiva");
constexpr char lastCallTip[] = QT_TRANSLATE_NOOP("wdgQueues", "Ultima chiamata servita in data: %1");
constexpr char lastCallFormat[] = "dd.MM.yyyy hh:mm";
constexpr char dash[] = "-";

constexpr char account[] = QT_TRANSLATE_NOOP("wdgQueues", "Account:");
constexpr char state[] = QT_TRANSLATE_NOOP("wdgQueues", "stato:");
constexpr char active[] = QT_TRANSLATE_NOOP("wdgQueues", "ATTIVO");
constexpr char paused[] = QT_TRANSLATE_NOOP("wdgQueues", "IN PAUSA");
} // namespace QueuePanelTexts
