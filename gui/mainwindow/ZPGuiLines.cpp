#include "ZPGui.h"

#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgBookedLine.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QDragEnterEvent>
#include <QPushButton>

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
    for (qint64 lineId : incomingLinesMap.keys())
        closeWdgIncomingLine(lineId);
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

void ZPGui::updateLinesButtonStatus()
{
    QPushButton *const buttons[] = {btnLine1, btnLine2, btnLine3, btnLine4};
    for (int i = 0; i < 4; ++i) {
        QWidget *page = vLineLayout->widget(i);
        QString status;
        if (qobject_cast<wdgActiveLine *>(page))
            status = QStringLiteral("inprogress");
        else if (qobject_cast<wdgIncomingCallLine *>(page))
            status = QStringLiteral("ringing0");
        else if (qobject_cast<wdgOnHoldLine *>(page))
            status = QStringLiteral("onhold");
        else if (qobject_cast<wdgBookedLine *>(page))
            status = QStringLiteral("booking");
        buttons[i]->setProperty("status", status);
        buttons[i]->setProperty("current", QString::number(i == vLineLayout->currentIndex() ? 1 : 0));
    }
    // The style sheet selects on the properties: applying it again shows them.
    wdgLines->setStyleSheet(wdgLines->styleSheet());
}

void ZPGui::onLineButtonClicked()
{
    QPushButton *const buttons[] = {btnLine1, btnLine2, btnLine3, btnLine4};
    for (int i = 0; i < 4; ++i) {
        if (sender() == buttons[i] && vLineLayout->widget(i))
            vLineLayout->setCurrentIndex(i);
    }
}

void ZPGui::onLineStatusChanged()
{
    updateLinesButtonStatus();
}

void ZPGui::onActiveLineClosing(qlonglong)
{
}

void ZPGui::onNumPadClicked()
{
    if (auto *key = qobject_cast<QPushButton *>(sender()))
        edtCallerNumber->insertNum(key->text());
}

void ZPGui::phoneTxtEnterKeyClicked()
{
    startCall(edtCallerNumber->text());
}

void ZPGui::clearClicked()
{
}

void ZPGui::digitClicked(QString, QString)
{
}

void ZPGui::onShowCompleterRequested()
{
}

void ZPGui::recvdParkCallNotify(QString, QString, QString)
{
}

wdgIncomingCallLine *ZPGui::openIncomingLineWdg(qint64 lineId,
                                                const QString &callId,
                                                const QString &callerName,
                                                const QString &callerNum,
                                                LINKORA::CallAttributeFlags callType,
                                                const QString &remoteChannel,
                                                const QString &localChannel,
                                                const QString &queueName,
                                                const QString &groupName)
{
    wdgIncomingCallLine *line = incomingLinesMap.value(lineId);
    if (!line) {
        line = new wdgIncomingCallLine(this);
        incomingLinesMap.insert(lineId, line);
        vLineLayout->addWidget(line);
    }
    line->setLineId(lineId);
    line->setCallId(callId);
    line->setRemoteName(callerName);
    line->setRemoteNum(callerNum);
    line->setCallType(callType);
    line->setRemoteChannel(remoteChannel);
    line->setLocalChannel(localChannel);
    line->setQueueInfo(queueName);
    line->setGroupInfo(groupName);
    updateLinesButtonStatus();
    return line;
}

void ZPGui::closeWdgIncomingLine(qint64 lineId)
{
    wdgIncomingCallLine *line = incomingLinesMap.take(lineId);
    if (!line)
        return;
    vLineLayout->removeWidget(line);
    resetCallNotificationToOperator(line->getCallType());
    line->hide();
    line->deleteLater();
    hideBaloon(lineId);
    emit sigClosingIncomingLineWidget(lineId);
    updateLinesButtonStatus();
}
