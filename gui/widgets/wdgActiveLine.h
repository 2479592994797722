#pragma once

#include "ZSettings.h"
#include "ui_wdgActiveLine.h"
#include "wdgInfoLineBase.h"

class QTimer;

// The page of one starting, established, transferring or ended call in the
// main window's line stack. It only shows the call and emits requests that
// carry its line id; the main window turns them into commands for the mode.
class wdgActiveLine : public wdgInfoLineBase, private Ui::wdgActiveLine
{
    Q_OBJECT
public:
    enum CallStatus {
        StatusError = -1,
        StatusStarting = 0,
        StatusInProgress = 1,
        StatusTransfer = 2,
        StatusFinished = 3
    };

    // A line of the CTI-only mode, in progress.
    explicit wdgActiveLine(QWidget *parent = nullptr);
    // transferMark 1: the consultation call of an attended transfer; -1 an ordinary line.
    wdgActiveLine(ZSETTINGS::AppMode mode,
                  bool dualRing,
                  bool deskPhone,
                  int status,
                  int transferMark,
                  bool accessibleLayout,
                  QWidget *parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgActiveLine() override;

    int getTransferMark() const
    {
        return m_transferMark;
    }

    void setLocalChannel(QString channel);
    void setRemoteChannel(QString channel);
    QString getLocalChannel() const;
    QString getRemoteChannel() const;

    void setCallStatus(int status);
    int getCallStatus() const
    {
        return m_status;
    }
    void setRecordingStatus(bool available, bool recording);
    bool isRecordingAvailable() const
    {
        return m_recordingAvailable;
    }
    void setTransferInProgress(bool inProgress, QString target);
    void notifyError(QString text);
    void updateCallDuration(int seconds);
    void updateOutgoingPeakLevel(int level);
    void setPeakLevelDisplayed(bool show);
    void cancelTransferWithoutHold();
    void loadZatcStylesheet();

public slots:
    void holdCall();
    void recordCall();
    void resetButtonsStatus();
    void hangupCall();
    void requestCallDuration();
    void requestOutgoingPeakLevel();
    void changeLineLevel(int level);
    void askForTransferCall();
    void askForUnattendedTransferCall();
    void askForParkCall();
    void dismissLineInError();
    void cancelTransfer();
    void updateAccessibilityDescription();

signals:
    void sigStatusChanged(int status);
    void sigHangupCall(qlonglong lineId);
    void sigRequesteCallDuration(int lineId);
    void sigRequestOutgoingPeakLevel(int lineId);
    void sigChangeLineLevel(int lineId, int level);
    void sigHoldCall(qlonglong lineId);
    void sigRecordCall(qlonglong lineId, bool recording);
    void sigAskForTransferEstablishedCall(qlonglong lineId);
    void sigCompleteCallTransfer();
    void sigAskForUnattendedTransfer(qlonglong lineId);
    void sigAskForParkCall(qlonglong lineId);
    void sigErrorDisplayTimerTimeout(qlonglong lineId);
    void sigDualRingTriggered();
    void sigCancelTransferRequested(qlonglong lineId, bool hold);
    void sigJoinLinesRequested(qlonglong first, qlonglong second);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    // Bits of the nine buttons, in the form's order.
    enum Button : unsigned {
        UnattendTransfer = 1u << 0,
        CancelTransfer = 1u << 1,
        Transfer = 1u << 2,
        ParkCall = 1u << 3,
        Hold = 1u << 4,
        Rec = 1u << 5,
        Hangup = 1u << 6,
        DualRing = 1u << 7,
        Dismiss = 1u << 8,
        CallButtons = 0xffu
    };
    static int initialStatus(int mode, bool deskPhone, int wanted);
    // Hold, record, transfers and park are offered by the softphone and a driven desk phone.
    bool controlsCall() const;
    unsigned capabilities() const;
    void applyButtons(unsigned enabled, bool setVisibility);
    QString accessibleDescription() const;
    int narrowedLineId() const;

    int m_mode;
    bool m_dualRing;
    bool m_deskPhone;
    int m_transferMark;
    bool m_accessibleLayout;
    int m_status = StatusInProgress;
    bool m_recordingAvailable = false;
    bool m_peakLevelDisplayed = false;
    QString m_localChannel;
    QString m_remoteChannel;
    QString m_transferTarget;
    QString m_normalStyle;
    QString m_highlightedStyle;
    QString m_finishedStyle;
    QString m_startingStyle;
    QString m_transferStyle;
    QTimer *m_durationTimer;
    QTimer *m_peakLevelTimer;
    QTimer *m_errorTimer;
};
