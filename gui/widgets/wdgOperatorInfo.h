#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QPushButton;

// The card of one membership of one member in one queue, in a cell of the
// supervisor panel's operators table.
class wdgOperatorInfo : public QWidget
{
    Q_OBJECT
public:
    wdgOperatorInfo(QString member, QString queueId, int penalty, QWidget *parent = nullptr);

    void setPaused(bool paused, QDateTime since);
    void setOperatorStatus(int status);
    void setPenalty(int penalty);
    void setStats(int calls, const QDateTime &lastCall, int convTime, int waitTime);
    void setCalls(int calls);
    void setLastCall(QDateTime lastCall);
    void setConvTime(int convTime);
    void setWaitTime(int waitTime);
    void resetStats();
    void setLastPauseChange(QString text);
    int getCalls() const
    {
        return m_calls;
    }
    float getMwtStats() const
    {
        return m_mwt;
    }
    float getMctStats() const
    {
        return m_mct;
    }
    QString member() const
    {
        return m_member;
    }
    QString queueId() const
    {
        return m_queueId;
    }
    bool isPaused() const
    {
        return m_paused;
    }
    int operatorStatus() const
    {
        return m_status;
    }

    QFrame *mainFrame = nullptr;
    QPushButton *btPause = nullptr;
    QLabel *lblCalls = nullptr;
    QLabel *lblMembership = nullptr;
    QLabel *lblPenalty = nullptr;
    QLabel *lblStateTime = nullptr;
    QLabel *lblLastCall = nullptr;

public slots:
    void updatePauseStatusLastChange();
    void onPauseChangeRequest();

signals:
    void sigPauseTrigger(QString member, QString queueId, bool pause);

private:
    QString m_member;
    QString m_queueId;
    bool m_paused = false;
    QDateTime m_lastPauseChange;
    qint64 m_lastPauseChangeMs = -1;
    QDateTime m_lastCall;
    int m_calls = 0;
    float m_mct = 0;
    float m_mwt = 0;
    int m_status = 0;
    int m_penalty = 0;
};
