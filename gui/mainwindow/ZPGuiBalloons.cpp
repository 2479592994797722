/*
 * Opens, stacks and closes the notification balloons. balloonsMap holds the open ones by key, so a
 * second request for the same key updates the balloon already there, and m_balloonOrder keeps them
 * in order of creation to find the oldest. A new balloon gets a free slot, is entered in both
 * containers, is wired to the call methods and then shown; its closing signal takes it out of the
 * map.
 */
#include "ZPGui.h"

#include "ZSettings.h"
#include "wdgBalloonMessage.h"

wdgBalloonMessage *
ZPGui::openBalloon(const QString &text, const Balloon::BalloonInfo &balloonInfo, const QString &keptEnd)
{
    const Balloon::KeyPair key = balloonInfo.keyPair();
    if (wdgBalloonMessage *open = balloonsMap.value(key)) {
        open->updateBalloonInfo(balloonInfo);
        // Null means that no new balloon was made, not that the request failed.
        return nullptr;
    }
    auto *balloon = new wdgBalloonMessage(ZSETTINGS::AppMode(m_appMode), balloonInfo, nullptr);
    if (m_appMode == 1 && m_phoneApi)
        balloon->enablePhoneApi(true);
    balloon->setMessage(text, keptEnd);
    // The lowest slot no open balloon holds, so a new one never covers another;
    // when the screen holds no more, the oldest gives way to it.
    QList<int> taken;
    for (const wdgBalloonMessage *other : qAsConst(balloonsMap))
        taken << other->stackSlot();
    // With slots 0, 1 and 3 taken the loop stops at 2, so gaps left by closed balloons are filled
    // first.
    int slot = 0;
    while (taken.contains(slot))
        ++slot;
    if (slot >= balloon->stackCapacity()) {
        for (wdgBalloonMessage *oldest : qAsConst(m_balloonOrder)) {
            // The list can still hold a balloon that has left the map because it is closing; the
            // comparison with the map passes over it, and over balloons beyond the capacity.
            if (oldest->stackSlot() < balloon->stackCapacity()
                && balloonsMap.value(oldest->balloonInfo()->keyPair()) == oldest) {
                slot = oldest->stackSlot();
                oldest->startHideAnimation();
                break;
            }
        }
        // If no balloon could give way, the last slot is used: with a capacity of 4, slot 4
        // becomes 3.
        slot = qMin(slot, balloon->stackCapacity() - 1);
    }
    balloon->setVerticalOffset(slot);
    balloonsMap.insert(key, balloon);
    m_balloonOrder << balloon;
    // By the time destroyed is emitted the derived part of the balloon is gone, so the pointer may
    // be compared here but not followed.
    connect(balloon, &QObject::destroyed, this, [this, balloon] {
        m_balloonOrder.removeOne(balloon);
    });

    connect(balloon, &wdgBalloonMessage::sigAnswerAudioCallSelected, this, &ZPGui::answerIncomingCall);
    connect(balloon, &wdgBalloonMessage::sigRefuseCallSelected, this, &ZPGui::refuseIncomingCall);
    connect(balloon, &wdgBalloonMessage::sigIgnoreCallSelected, this, &ZPGui::ignoreIncomingCall);
    connect(balloon, &wdgBalloonMessage::sigTransferIncomingCall, this, [this](qlonglong lineId, QString number) {
        transferIncomingCall(lineId, number);
    });
    // The same start signal leads to different methods by type, because an internal number is
    // dialled without the outside prefix.
    if (balloonInfo.type == Balloon::InternalCallBalloon)
        connect(balloon, &wdgBalloonMessage::sigStartAudioCallSelected, this, &ZPGui::startInternalCall);
    else if (balloonInfo.type == Balloon::ExternalCallBalloon)
        connect(balloon, &wdgBalloonMessage::sigStartAudioCallSelected, this, &ZPGui::startExternalCall);
    else if (balloonInfo.type == Balloon::UpdatesBalloon)
        connect(balloon, &wdgBalloonMessage::sigStartUpgrade, this, &ZPGui::startUpgrade);
    connect(balloon, &wdgBalloonMessage::sigBaloonMsgClosing, this, &ZPGui::onBaloonMsgClosing);

    balloon->startShowAnimation(-1);
    return balloon;
}

void ZPGui::onBaloonMsgClosing(Balloon::KeyPair keyPair)
{
    balloonsMap.remove(keyPair);
}

void ZPGui::hideBaloon(qint64 lineId)
{
    // The line id alone does not tell which kind of balloon was opened for the call, so both keys
    // are tried.
    for (Balloon::BalloonType type : {Balloon::IncomingCallBalloon, Balloon::ClickToCallBalloon}) {
        const Balloon::KeyPair key(type, QString::number(lineId));
        wdgBalloonMessage *balloon = balloonsMap.value(key);
        if (!balloon)
            continue;
        balloon->startHideAnimation();
        // A balloon that never showed announces nothing: forget it here.
        if (balloonsMap.value(key) == balloon) {
            balloonsMap.remove(key);
            balloon->disconnect(this);
            balloon->deleteLater();
        }
    }
}
