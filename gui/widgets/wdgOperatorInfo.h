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
    // The least width that shows a card whole in the font in use.
    static int leastWidth();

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
    // Writes what changed while the card was out of its table's view; the
    // card does so itself when it moves, resizes or shows, and the table
    // asks it when its viewport grows.
    void showPending();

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

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A card shown in a cell that lies outside the table's viewport keeps
    // its values and writes them when it comes into view: a panel holds
    // hundreds of cards, of which a few dozen can be seen, and writing a
    // label costs a relayout of its card.
    bool outOfView() const;
    void writeLabels();
    void writeStateTime();
    const QString &lastCallText();
    void applyStatus();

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
    // What the labels show, or will show once the card is in view.
    QString m_callsText = QStringLiteral("-");
    QString m_lastCallText = QStringLiteral("-");
    QString m_membershipText;
    QString m_penaltyText;
    bool m_labelsPending = false;
    bool m_statusSet = false;
    bool m_stylePending = false;
};
