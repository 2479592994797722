#include "ZPGui.h"

#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QDragEnterEvent>

void ZPGui::hangupAllCalls(bool)
{
    if (m_zpEngine) {
        m_zpEngine->disconnect(this);
        if (m_zpEngine->isShutdownInProgress()) {
            if (logger)
                *logger << TRWL::PRIO_WARNING << ZPGuiTexts::logEngineShuttingDown << TRWL::endl;
        } else {
            m_zpEngine->disconnect();
            m_zpEngine->shutdown();
            m_zpEngine->deleteLater();
            m_zpEngine = nullptr;
        }
    } else {
        resetPhoneApi();
    }
    removeAllLines();
}

void ZPGui::removeAllLines()
{
    qDeleteAll(incomingLinesMap);
    incomingLinesMap.clear();
    qDeleteAll(activeLinesMap);
    activeLinesMap.clear();
    qDeleteAll(onHoldLinesMap);
    onHoldLinesMap.clear();
    onHoldLinesOrder.clear();
    for (auto *map : {&pendingIncomingCallsMap, &pendingAnsweredCallsMap, &pendingOutgoingCallsMap}) {
        qDeleteAll(*map);
        map->clear();
    }
}

void ZPGui::dragEnterEvent(QDragEnterEvent *event)
{
    QMainWindow::dragEnterEvent(event);
}

void ZPGui::dropEvent(QDropEvent *event)
{
    QMainWindow::dropEvent(event);
}
