#pragma once

#include <QtCore/QtGlobal>

// The user-visible texts of the report dialog, marked for translation in the
// dialog's context, and the report file's filter.
namespace ReportThresholdTexts
{
inline constexpr char context[] = "dlgReportThreshold";
inline constexpr char dialogTitle[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Creazione report");
inline constexpr char periodLabel[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Periodo del report");
inline constexpr char thresholdsBox[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Soglie di monitoraggio (in secondi)");
inline constexpr char onAnswered[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Sulle risposte");
inline constexpr char onLost[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Sugli abbandoni");
inline constexpr char saveTitle[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Scegli dove salvare il report");
inline constexpr char fileFilter[] = "*.xlsx";
inline constexpr char dialogIcon[] = ":/images/zeltronaCTI.png";

// Report periods, in the order of the list.
inline constexpr char periodLastHour[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultima ora");
inline constexpr char periodToday[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Oggi");
inline constexpr char periodYesterday[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ieri");
inline constexpr char periodThisWeek[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Settimana corrente");
inline constexpr char periodThisMonth[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Mese corrente");
inline constexpr char periodLastMonth[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Mese precedente");
inline constexpr char periodLast30Days[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultimi 30gg");
inline constexpr char periodLast60Days[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultimi 60gg");
inline constexpr char periodLast90Days[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultimi 90gg");

// Threshold rows.
inline constexpr char row1[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "I soglia");
inline constexpr char row2[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "II soglia");
inline constexpr char row3[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "III soglia");
inline constexpr char row4[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "IV soglia");
inline constexpr char row5[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "V soglia");
} // namespace ReportThresholdTexts
