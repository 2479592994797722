#pragma once

#include <QtCore/QtGlobal>

// The user-visible texts of the report dialog, marked for translation in the
// dialog's context, and the report file's filter.
namespace ReportThresholdTexts
{
constexpr char context[] = "dlgReportThreshold";
constexpr char dialogTitle[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Creazione report");
constexpr char periodLabel[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Periodo del report");
constexpr char thresholdsBox[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Soglie di monitoraggio (in secondi)");
constexpr char onAnswered[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Sulle risposte");
constexpr char onLost[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Sugli abbandoni");
constexpr char saveTitle[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Scegli dove salvare il report");
constexpr char fileFilter[] = "*.xlsx";
constexpr char dialogIcon[] = ":/images/zeltronaCTI.png";

// Report periods, in the order of the list.
constexpr char periodLastHour[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultima ora");
constexpr char periodToday[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Oggi");
constexpr char periodYesterday[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ieri");
constexpr char periodThisWeek[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Settimana corrente");
constexpr char periodThisMonth[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Mese corrente");
constexpr char periodLastMonth[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Mese precedente");
constexpr char periodLast30Days[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultimi 30gg");
constexpr char periodLast60Days[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultimi 60gg");
constexpr char periodLast90Days[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "Ultimi 90gg");

// Threshold rows.
constexpr char row1[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "I soglia");
constexpr char row2[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "II soglia");
constexpr char row3[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "III soglia");
constexpr char row4[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "IV soglia");
constexpr char row5[] = QT_TRANSLATE_NOOP("dlgReportThreshold", "V soglia");
} // namespace ReportThresholdTexts
