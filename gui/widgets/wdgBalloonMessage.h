#pragma once

#include "BalloonInfo.h"
#include "ZSettings.h"

#include <QtWidgets/QWidget>

#include <memory>

class QPropertyAnimation;
class QTimer;

namespace Ui
{
class wdgBalloonMessage;
}

// A frameless notice that slides in at the bottom right of the screen, about a
// ringing call, a call offer or an update, with the buttons its type asks for.
class wdgBalloonMessage : public QWidget
{
    Q_OBJECT
public:
    wdgBalloonMessage(ZSETTINGS::AppMode mode, const Balloon::BalloonInfo &info, QWidget *parent = nullptr);
    ~wdgBalloonMessage() override;

    // Lets the desk phone answer (and, on a ringing call, transfer) from the balloon.
    void enablePhoneApi(bool enable);
    const Balloon::BalloonInfo *balloonInfo() const
    {
        return m_balloonInfo;
    }
    QString message() const;
    QString additionalInfo() const;
    // The stack position given to setVerticalOffset.
    int stackSlot() const
    {
        return m_stackSlot;
    }

    // How many balloons of this height stack on the screen, the lowest slot 0.
    int stackCapacity() const;

    static constexpr int SlideMs = 500;
    static constexpr int OfferVisibleMs = 8000;
    static constexpr int UpdateVisibleMs = 60000;
    static constexpr int StackGap = 5;

signals:
    void sigAnswerAudioCallSelected(qlonglong lineId, QString num2call);
    void sigRefuseCallSelected(qlonglong lineId, QString num2call);
    void sigIgnoreCallSelected(qlonglong lineId, QString num2call);
    void sigTransferIncomingCall(qlonglong lineId, QString num2call);
    void sigStartAudioCallSelected(QString num2call);
    void sigStartUpgrade(QString newVersion);
    void sigBaloonMsgClosing(Balloon::KeyPair keyPair);

public slots:
    void updateBalloonInfo(const Balloon::BalloonInfo &balloonInfo);
    void setAdditionalInfo(const QString &label, const QString &info);
    // The message; a call balloon names the caller's number as keptEnd, which
    // stays whole when the name must give way.
    void setMessage(const QString &msg, const QString &keptEnd = QString());
    void setVerticalOffset(int counter);
    void startShowAnimation(int visibilityMs);
    void startHideAnimation();
    void onAnswerAudioCallSelected();
    void onRefuseCallSelected();
    void onIgnoreCallSelected();
    void onTransferCall();
    void onStartAudioCallSelected();
    void onStartUpgrade();
    void onShowAnimationFinished();
    void onHideAnimationFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TestBalloons;

    const Balloon::IncomingCallBaloonInfo *callInfo() const;
    // Slides out, then hands the call's line and number to the chosen signal.
    void emitCallChoice(QWidget *button, void (wdgBalloonMessage::*choice)(qlonglong, QString));
    // Shown exactly when enabled.
    static void setButtonOn(QWidget *button, bool on);

    std::unique_ptr<Ui::wdgBalloonMessage> ui;
    QPropertyAnimation *m_showAnimation = nullptr;
    QPropertyAnimation *m_hideAnimation = nullptr;
    QTimer *m_hideTimer = nullptr;
    ZSETTINGS::AppMode m_balloonAppMode;
    Balloon::BalloonInfo *m_balloonInfo = nullptr;
    int m_stackSlot = 0;
};
