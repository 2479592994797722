#pragma once

#include <QtCore/QtGlobal>

// Exact texts of the call line widgets: user-visible strings marked for
// translation in the context of the widget that shows them, resource paths and
// log lines.
namespace LineWidgetTexts
{
// Labels of the additional-info line, shared by the active and the ringing line.
constexpr char labelQueue[] = QT_TRANSLATE_NOOP("wdgInfoLineBase", "Coda:");
constexpr char labelGroup[] = QT_TRANSLATE_NOOP("wdgInfoLineBase", "Gruppo:");
constexpr char labelXferReturn[] = QT_TRANSLATE_NOOP("wdgInfoLineBase", "Ritorno da:");

constexpr char activeStarting[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Avvio chiamata...");
constexpr char activeInProgress[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Chiamata in corso");
constexpr char activeTransferTo[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Trasferimento a %1 in corso");
constexpr char activeTransfer[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Trasferimento in corso");
constexpr char activeFinished[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Chiamata terminata");
constexpr char activeCancelTransferTip[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Annulla trasferimento della chiamata");
constexpr char activeCompleteTransferTip[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Completa trasferimento");
constexpr char activeConvertTransferTip[] =
    QT_TRANSLATE_NOOP("wdgActiveLine", "Converti in trasferimento senza offerta");
constexpr char activeWith[] = QT_TRANSLATE_NOOP("wdgActiveLine", " con ");
constexpr char activeUnattendedName[] = QT_TRANSLATE_NOOP("wdgActiveLine", "Trasferisci senza offerta");
constexpr char sigCancelTransferWithoutHold[] = "void wdgActiveLine::cancelTransferWithoutHold()";
constexpr char logCancelTransfer[] = "Requested Cancel Transfer on line ";

constexpr char incomingFrom[] = QT_TRANSLATE_NOOP("wdgIncomingCallLine", " da ");
constexpr char onHoldFrom[] = QT_TRANSLATE_NOOP("wdgOnHoldLine", " da ");
constexpr char onHoldAccount[] = QT_TRANSLATE_NOOP("wdgOnHoldLine", "SIP Account: %1");

// A click-to-call caller name starts with this; the picture skips it.
constexpr char clickToCallPrefix[] = "c2c: ";

// Values of the dynamic property "status" that the style sheets match.
constexpr char statusProperty[] = "status";
constexpr char statusNormal[] = "normal";
constexpr char statusStarting[] = "starting";
constexpr char statusTransfer[] = "transfer";
constexpr char statusFinished[] = "finished";
constexpr char statusHighlighted[] = "highlighted";

constexpr char qssActiveNormal[] = ":/qss/activeLineNormalStyle.qss";
constexpr char qssActiveHighlighted[] = ":/qss/activeLineHighLightedStyle.qss";
constexpr char qssActiveTransfer[] = ":/qss/activeLineTransfCallStyle.qss";
constexpr char qssActiveFinished[] = ":/qss/activeLineFinishedCallStyle.qss";
constexpr char qssActiveStarting[] = ":/qss/activeLineStartingCallStyle.qss";
constexpr char qssHoldAccessible[] = ":/qss/viStyleHoldLine.qss";
constexpr char qssHoldNormal[] = ":/qss/normalStyleHoldLine.qss";
constexpr char qssBooked[] = ":/qss/MacStyleBookedLine.qss";

// The ringing line's two sheets of the accessible layout; %1 the large and %2
// the small font size, %3 and %4 the gradient's ends, %5 the text colour.
constexpr char incomingAccessibleSheet[] =
    "wdgIncomingCallLine { border: 1px solid black; border-radius: 4px;"
    " background: qlineargradient(spread:reflect, x1:0, y1:0, x2:0, y2:0.450, stop:0 %3, stop:1 %4);"
    " color: %5; }\n"
    "QLabel { font-weight: bold; font-size: %1; color: %5; }\n"
    "#lblCallStatus, #lblQueueInfo { font-style: italic; font-size: %2; }\n";
constexpr char incomingRedFrom[] = "rgba(255, 75, 75, 255)";
constexpr char incomingRedTo[] = "rgba(255, 120, 120, 255)";
constexpr char incomingYellowFrom[] = "rgba(255, 255, 0, 255)";
constexpr char incomingYellowTo[] = "rgba(255, 255, 171, 255)";
} // namespace LineWidgetTexts
