#pragma once

#include <QtCore/QtGlobal>

// The user-visible texts of the call records' filter form, marked for
// translation in the form's context.
namespace CdrFilterFormTexts
{
constexpr char context[] = "wdgCdrFilter";
constexpr char formTitle[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Filtro Registro");

constexpr char directionBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Direzione");
constexpr char incoming[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Entranti");
constexpr char outgoing[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Uscenti");

constexpr char sourceBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Origine (chiamate entranti)");
constexpr char sourceInternal[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Interna");
constexpr char sourceExternal[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Esterna");
constexpr char sourceOther[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Servizio");

constexpr char targetBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Destinazione (chiamate entranti)");
constexpr char targetDirect[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Diretta");
constexpr char targetGroup[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Gruppo");
constexpr char targetQueue[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Coda");

constexpr char statusBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Stato");
constexpr char answered[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Risposte");
constexpr char notAnswered[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Non risposte");

constexpr char selectAll[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Mostra Tutto");
constexpr char unselectAll[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Nascondi Tutto");
constexpr char missedCalls[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Solo Perse");
constexpr char restore[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Ripristina");
constexpr char apply[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Applica");
} // namespace CdrFilterFormTexts
