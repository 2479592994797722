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

inline constexpr char panelStyle[] =
    "#wdgQueues {\n"
    "    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #353434, stop:1 #0b0b0b);\n"
    "    border: 1px solid #333;\n"
    "    font-family: \"Trebuchet MS\";\n"
    "    border-radius: 10px;\n"
    "}\n";
inline constexpr char panelTitle[] = QT_TRANSLATE_NOOP("wdgQueues", "Code d'attesa");
inline constexpr char panelIcon[] = ":/images/zeltronaCTI.png";
inline constexpr char logAdjustLayout[] = "void wdgQueues::adjustLayout(QSize)";
inline constexpr char logScrollResize[] = "virtual void queueScrollArea::resizeEvent(QResizeEvent *)";

inline constexpr char boxStyle[] =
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
inline constexpr char boxPaused[] = "paused";
inline constexpr char boxActive[] = "active";
inline constexpr char boxSupervisor[] = "sv";
inline constexpr char zeroValue[] = "0";
inline constexpr char boxTitle[] = QT_TRANSLATE_NOOP("wdgQueues", "Coda d'attesa ");
inline constexpr char mainLabel[] = QT_TRANSLATE_NOOP("wdgQueues", "Statistiche generali della coda");
inline constexpr char stats1[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate in coda");
inline constexpr char abandoned[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate perse:");
inline constexpr char currentCallsTip[] = QT_TRANSLATE_NOOP("wdgQueues", "Numero di utenti in coda");
inline constexpr char mct[] = QT_TRANSLATE_NOOP("wdgQueues", "T. m. di convers. (sec):");
inline constexpr char mht[] = QT_TRANSLATE_NOOP("wdgQueues", "T. m. di attesa (sec):");
inline constexpr char completed[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate lavorate:");
inline constexpr char persStats[] = QT_TRANSLATE_NOOP("wdgQueues", "Statistiche personali");
inline constexpr char pauseStatusNone[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato sulla coda: -");
inline constexpr char pauseStatusPaused[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato sulla coda: IN PAUSA");
inline constexpr char pauseStatusActive[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato sulla coda: ATTIVO");
inline constexpr char stats2[] = QT_TRANSLATE_NOOP("wdgQueues", "Chiamate prese");
inline constexpr char stats3[] = QT_TRANSLATE_NOOP("wdgQueues", "Ultima chiamata:");
inline constexpr char accountStatus[] = QT_TRANSLATE_NOOP("wdgQueues", "Stato pausa per account");
inline constexpr char pauseText[] = QT_TRANSLATE_NOOP("wdgQueues", "Pausa");
inline constexpr char resumeText[] = QT_TRANSLATE_NOOP("wdgQueues", "Riattiva");
inline constexpr char lastCallTip[] = QT_TRANSLATE_NOOP("wdgQueues", "Ultima chiamata servita in data: %1");
inline constexpr char lastCallFormat[] = "dd.MM.yyyy hh:mm";
inline constexpr char dash[] = "-";

inline constexpr char account[] = QT_TRANSLATE_NOOP("wdgQueues", "Account:");
inline constexpr char state[] = QT_TRANSLATE_NOOP("wdgQueues", "stato:");
inline constexpr char active[] = QT_TRANSLATE_NOOP("wdgQueues", "ATTIVO");
inline constexpr char paused[] = QT_TRANSLATE_NOOP("wdgQueues", "IN PAUSA");
} // namespace QueuePanelTexts
