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

constexpr char panelStyle[] =
    "#wdgQueues {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #353434, stop:1 #0b0b0b);\n"
    "    border: 1px solid #333;\n"
    "    font-family: \"Trebuchet MS\";\n"
    "    border-radius: 10px;\n"
    "}\n";
constexpr char panelTitle[] = QT_TRANSLATE_NOOP("wdgQueues", "Code d'attesa");
constexpr char panelIcon[] = ":/images/zeltronaCTI.png";
constexpr char logAdjustLayout[] = "void wdgQueues::adjustLayout(QSize)";
constexpr char logScrollResize[] = "virtual void queueScrollArea::resizeEvent(QResizeEvent *)";

constexpr char boxStyle[] =
    "#gbGroup {\n"
    "    border: 1px solid gray;\n"
    "    border-radius: 5px;\n"
    "    margin-top: 3ex;\n"
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(102, 255, 153, 255), stop:1 rgba(207, "
    "255, 223, 255));\n"
    "}\n"
    "#gbGroup::title {\n"
    "    subcontrol-origin: margin;\n"
    "    subcontrol-position: top left;\n"
    "    font-weight: bold;\n"
    "}\n"
    "#gbGroup[status=\"active\"] {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(102, 255, 153, 255), stop:1 rgba(207, "
    "255, 223, 255));\n"
    "}\n"
    "#gbGroup[status=\"paused\"] {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(255, 170, 0, 255), stop:1 rgba(255, 210, "
    "118, 255));\n"
    "}\n"
    "#gbGroup[status=\"sv\"] {\n"
    "    background: #C8C8C8;\n"
    "}\n"
    "#mainLabel { font-weight: bold; }\n"
    "#lblPersStats, #lblPauseAccountStatus { font-weight: bold; border-top: 1px solid gray; }\n"
    "#currentCallsValue { font-weight: bold; font-size: 26px; }\n";
// Values of the box's "status" property, which its style selects on.
constexpr char boxPaused[] = "paused";
constexpr char boxActive[] = "active";
constexpr char boxSupervisor[] = "sv";
constexpr char zeroValue[] = "0";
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
