/*
 * Holds Italian source strings as compile-time constants. QT_TRANSLATE_NOOP only marks a literal
 * for extraction and yields it unchanged, so code that shows one has to translate it at run time.
 * The Italian text is also the lookup key: rewording it detaches existing translations.
 */
#pragma once

#include <QtCore/QtGlobal>

// The user-visible texts of the call records' filter form, marked for
// translation in the form's context.
namespace CdrFilterFormTexts
{
// Pass this to the run-time lookup. The macros repeat the name because the extraction tool reads
// literals, so both must change together.
inline constexpr char context[] = "wdgCdrFilter";
inline constexpr char formTitle[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Filtro Registro");

inline constexpr char directionBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Direzione");
inline constexpr char incoming[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Entranti");
inline constexpr char outgoing[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Uscenti");

// The limit in the caption matches CdrFilterProxyModel::categoriesOf(), which gives origin
// categories to incoming calls only.
inline constexpr char sourceBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Origine (chiamate entranti)");
inline constexpr char sourceInternal[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Interna");
inline constexpr char sourceExternal[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Esterna");
inline constexpr char sourceOther[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Servizio");

// Destination categories are likewise set for incoming calls only.
inline constexpr char targetBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Destinazione (chiamate entranti)");
inline constexpr char targetDirect[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Diretta");
inline constexpr char targetGroup[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Gruppo");
inline constexpr char targetQueue[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Coda");

inline constexpr char statusBox[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Stato");
inline constexpr char answered[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Risposte");
inline constexpr char notAnswered[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Non risposte");

inline constexpr char selectAll[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Mostra Tutto");
inline constexpr char unselectAll[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Nascondi Tutto");
inline constexpr char missedCalls[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Solo Perse");
inline constexpr char restore[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Ripristina");
inline constexpr char apply[] = QT_TRANSLATE_NOOP("wdgCdrFilter", "Applica");
} // namespace CdrFilterFormTexts
