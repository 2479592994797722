#include "ZPGui.h"

#include "ZSettings.h"
#include "ZSettingsDialog.h"

#include "Tracewell.h"
#include "ZPEngine.h"
#include "ZPGuiTexts.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgBookedLine.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QPushButton>

void ZPGui::hangupAllCalls(bool)
{
    if (m_zpEngine) {
        m_zpEngine->disconnect(this);
        if (m_zpEngine->isShutdownInProgress()) {
            if (logger)
                *logger << TRWL::PRIO_WARNING << ZPGuiTexts::logEngineShuttingDown << TRWL::endl;
        } else {
            releasePhoneEngine();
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

wdgActiveLine *ZPGui::openActiveLineWdg(qint64 lineId,
                                        const QString &callId,
                                        const QString &remoteNum,
                                        const QString &remoteName,
                                        int callStatus,
                                        const QString &remoteChannel,
                                        const QString &localChannel,
                                        const QString &queueName,
                                        const QString &groupName)
{
    // A ringing line of the same id gives its place in the stack to the active one.
    int index = -1;
    if (wdgIncomingCallLine *ringing = incomingLinesMap.take(lineId)) {
        index = vLineLayout->indexOf(ringing);
        vLineLayout->removeWidget(ringing);
        resetCallNotificationToOperator(ringing->getCallType());
        ringing->hide();
        ringing->deleteLater();
    }
    wdgActiveLine *line = activeLinesMap.value(lineId);
    if (!line) {
        line = new wdgActiveLine(ZSETTINGS::AppMode(m_appMode),
                                 false,
                                 m_appMode == 1 && m_phoneApi,
                                 callStatus,
                                 m_atransferline != -1 && m_atransferline != lineId ? 1 : -1,
                                 m_settingsDialog && m_settingsDialog->isVisuallyImpaired(),
                                 this);
        line->setLineId(lineId);
        setupActiveLine(line, index);
    }
    line->setCallId(callId);
    line->setRemoteNum(remoteNum);
    line->setRemoteName(remoteName);
    if (!remoteChannel.isEmpty())
        line->setRemoteChannel(remoteChannel);
    line->setLocalChannel(localChannel);
    if (!queueName.isEmpty())
        line->setQueueInfo(queueName);
    if (!groupName.isEmpty())
        line->setGroupInfo(groupName);
    line->setCallStatus(callStatus);
    m_currentCallLine = lineId;
    updateLinesButtonStatus();
    return line;
}

void ZPGui::setupActiveLine(wdgActiveLine *line, int index)
{
    activeLinesMap.insert(line->getLineId(), line);
    connect(line, &wdgActiveLine::sigErrorDisplayTimerTimeout, this, &ZPGui::onErrorCallTimerElapsed);
    if (index < 0)
        index = vLineLayout->addWidget(line);
    else
        vLineLayout->insertWidget(index, line);
    vLineLayout->setCurrentIndex(index);
    updateLinesButtonStatus();
}

void ZPGui::closeWdgActiveLine(qint64 lineId, bool removeActiveWdg)
{
    if (m_utransferline == lineId)
        m_utransferline = -1;
    emit sigClosingActiveLineWidget(lineId);
    if (removeActiveWdg) {
        if (wdgActiveLine *line = activeLinesMap.take(lineId)) {
            vLineLayout->removeWidget(line);
            line->hide();
            line->deleteLater();
        }
    } else {
        activeLinesMap.remove(lineId);
    }
    if (wdgOnHoldLine *held = onHoldLinesMap.take(lineId)) {
        vLineLayout->removeWidget(held);
        held->deleteLater();
    }
    onHoldLinesOrder.removeAll(lineId);
    if (activeLinesMap.isEmpty()) {
        m_currentCallLine = -1;
        m_utransferline = -1;
        m_atransferline = -1;
        m_lineToTransferTo = -1;
        m_transferTargetNumber.clear();
    }
    edtCallerNumber->clear();
    updateLinesButtonStatus();
}
