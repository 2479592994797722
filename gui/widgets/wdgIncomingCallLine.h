#pragma once

#include "CallAttribute.h"
#include "ZSettings.h"
#include "ui_wdgIncomingCallLine.h"
#include "wdgInfoLineBase.h"

class QTimer;

// The page of one ringing call in the main window's line stack. It blinks
// while it lives and emits the user's answer, refuse, forward and ignore
// requests with its line id and the caller's number.
class wdgIncomingCallLine : public wdgInfoLineBase, private Ui::wdgIncomingCallLine
{
    Q_OBJECT
public:
    // A ringing line of the CTI-only mode.
    explicit wdgIncomingCallLine(QWidget *parent = nullptr);
    wdgIncomingCallLine(QWidget *parent,
                        ZSETTINGS::AppMode mode,
                        bool accessibleLayout = false,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgIncomingCallLine() override;

    // The button of the line shows the highlighted phase while the blink runs and the phase is 1.
    bool isBlinking() const;
    int getBlinkPhase() const
    {
        return m_blinkPhase;
    }

    void setLocalChannel(QString channel);
    void setRemoteChannel(QString channel);
    QString getLocalChannel() const;
    QString getRemoteChannel() const;

    void setCallType(QFlags<LINKORA::CallAttribute> callType);
    QFlags<LINKORA::CallAttribute> getCallType() const;
    // answerable: the desk-phone driver can answer the call.
    void setZctiMode(bool answerable);
    void loadZatcStylesheet();

public slots:
    void blinkWidget();
    void answerCall();
    void refuseCall();
    void ignoreCall();
    void transferCall();

signals:
    void sigAnswerIncomingCall(qlonglong lineId, QString number);
    void sigRefuseIncomingCall(qlonglong lineId, QString number);
    void sigIgnoreIncomingCall(qlonglong lineId, QString number);
    void sigTransferIncomingCall(qlonglong lineId, QString number);
    void sigBlinking();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_blinkPhase = 0;
    int m_mode;
    bool m_accessibleLayout;
    QString m_localChannel;
    QString m_remoteChannel;
    QString m_alertStyle;
    QString m_ringingStyle;
    QTimer *m_blinkTimer;
    QFlags<LINKORA::CallAttribute> m_callType;
};
