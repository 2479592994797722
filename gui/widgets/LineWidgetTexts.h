#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the call line widgets: user-visible strings marked for
// translation in the context of the widget that shows them, resource paths and
// log lines.
namespace LineWidgetTexts
{
// Labels of the additional-info line, shared by the active and the ringing line.
inline constexpr char labelQueue[] = QT_TRANSLATE_NOOP("wdgInfoLineBase", "Coda:");
inline constexpr char labelGroup[] = QT_TRANSLATE_NOOP("wdgInfoLineBase", "Gruppo:");
inline constexpr char labelXferReturn[] = QT_TRANSLATE_NOOP("wdgInfoLineBase", "Ritorno da:");

inline constexpr char activeStarting[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Avvio chiamata...");
inline constexpr char activeInProgress[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Chiamata in corso");
inline constexpr char activeTransferTo[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Trasferimento a %1 in corso");
inline constexpr char activeTransfer[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Trasferimento in corso");
inline constexpr char activeFinished[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Chiamata terminata");
inline constexpr char activeCancelTransferTip[] =
    QT_TRANSLATE_NOOP("wdgActiveLine", "Annulla trasferimento della chiamata");
inline constexpr char activeCompleteTransferTip[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Completa trasferimento");
inline constexpr char activeConvertTransferTip[] =
    QT_TRANSLATE_NOOP("wdgActiveLine", "Converti in trasferimento senza offerta");
inline constexpr char activeWith[] = QT_TRANSLATE_NOOP("wdgActiveLine", " con ");
inline constexpr char activeUnattendedName[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Trasferisci senza offerta");
inline constexpr char sigCancelTransferWithoutHold[] = "void wdgActiveLine::cancelTransferWithoutHold()";
inline constexpr char logCancelTransfer[] = "Requested Cancel Transfer on line ";

inline constexpr char incomingFrom[] = QT_TRANSLATE_NOOP("wdgIncomingCallLine", " da ");
inline constexpr char onHoldFrom[] = QT_TRANSLATE_NOOP("wdgOnHoldLine", " da ");
inline constexpr char onHoldAccount[] = QT_TRANSLATE_NOOP("wdgOnHoldLine", "SIP Account: %1");

// A click-to-call caller name starts with this; the picture skips it.
inline constexpr char clickToCallPrefix[] = "c2c: ";

// Values of the dynamic property "status" that the style sheets match.
inline constexpr char statusProperty[] = "status";
inline constexpr char statusNormal[] = "normal";
inline constexpr char statusStarting[] = "starting";
inline constexpr char statusTransfer[] = "transfer";
inline constexpr char statusFinished[] = "finished";
inline constexpr char statusHighlighted[] = "highlighted";

inline constexpr char qssActiveNormal[] = ":/qss/activeLineNormalStyle.qss";
inline constexpr char qssActiveHighlighted[] = ":/qss/activeLineHighLightedStyle.qss";
inline constexpr char qssActiveTransfer[] = ":/qss/activeLineTransfCallStyle.qss";
inline constexpr char qssActiveFinished[] = ":/qss/activeLineFinishedCallStyle.qss";
inline constexpr char qssActiveStarting[] = ":/qss/activeLineStartingCallStyle.qss";
inline constexpr char qssHoldAccessible[] = ":/qss/viStyleHoldLine.qss";
inline constexpr char qssHoldNormal[] = ":/qss/normalStyleHoldLine.qss";
inline constexpr char qssBooked[] = ":/qss/MacStyleBookedLine.qss";

// The ringing line's two sheets of the accessible layout; %1 the large and %2
// the small font size, %3 and %4 the gradient's ends, %5 the text colour.
inline constexpr char incomingAccessibleSheet[] =
    "wdgIncomingCallLine { border: 1px solid black; border-radius: 4px;"
    " background: qlineargradient(spread:reflect, x1:0, y1:0, x2:0, y2:0.450, stop:0 %3, stop:1 %4);"
    " color: %5; }\n"
    "QLabel { font-weight: bold; font-size: %1; color: %5; }\n"
    "#lblCallStatus, #lblQueueInfo { font-style: italic; font-size: %2; }\n";
inline constexpr char incomingRedFrom[] = "rgba(255, 75, 75, 255)";
inline constexpr char incomingRedTo[] = "rgba(255, 120, 120, 255)";
inline constexpr char incomingYellowFrom[] = "rgba(255, 255, 0, 255)";
inline constexpr char incomingYellowTo[] = "rgba(255, 255, 171, 255)";
} // namespace LineWidgetTexts
