#pragma once

#include "ui_wdgOnHoldLine.h"
#include "wdgLineBase.h"

// The page of one held call in the main window's line stack: the party, the
// call's duration and one button that asks for the call back.
class wdgOnHoldLine : public wdgLineBase, private Ui::wdgOnHoldLine
{
    Q_OBJECT
public:
    // A held line not yet given its line.
    explicit wdgOnHoldLine(QWidget *parent = nullptr);
    wdgOnHoldLine(qlonglong lineId,
                  QString callId,
                  QString remoteChannel,
                  bool accessibleLayout,
                  QWidget *parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgOnHoldLine() override;

    void setLineId(qlonglong lineId);
    qlonglong getLineId() const
    {
        return m_lineId;
    }
    void setCallId(const QString &callId);
    QString getCallId() const
    {
        return m_callId;
    }
    void setRemoteChannel(QString channel);
    QString getRemoteChannel() const
    {
        return m_remoteChannel;
    }
    // The label stays hidden: the account is kept for the accessible description.
    void setAccountInfo(QString account);
    void updateCallDuration(int seconds);
    void loadZatcStylesheet();

public slots:
    void retrieveCall();

signals:
    void sigRetrieveCall(qlonglong lineId);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    qlonglong m_lineId;
    QString m_callId;
    QString m_remoteChannel;
    bool m_accessibleLayout;
};
