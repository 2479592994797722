/*
 * Declares the box that wdgQueues creates for each queue and feeds with figures. The owner pushes
 * values in through the setters and listens to one signal for pause requests. The child widgets
 * are public pointers, filled while the constructor runs and owned by the Qt parent chain, so
 * callers must not delete them.
 */
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class wdgQueueAccount;

// The statistics box of one queue on the queues panel: queue figures, the
// user's own figures, his pause state on the queue and one row per account.
class wdgQueueStats : public QWidget
{
    Q_OBJECT
public:
    // The narrowest a box is; wider where its texts need it.
    static constexpr int narrowestWidth = 360;

    wdgQueueStats(int appMode,
                  QString queueName,
                  QString queueId,
                  QWidget *parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgQueueStats() override;

    void setCurrentCalls(int calls);
    void setCompletedCalls(int calls);
    void setLostCalls(int calls);
    void setMWT(double seconds);
    void setMCT(double seconds);
    void setLocalCompletedCalls(QString account, int served);
    void setLastCall(QDateTime time);
    // Adds the account's row if needed and sets the status of the whole box as well.
    void setPaused(bool paused, QString account, QDateTime time);
    void setStatus(int status);
    void setlastPauseChange(QString text);
    void resetStats();

    QString queueId() const
    {
        return m_queueId;
    }
    QString queueName() const
    {
        return m_queueName;
    }
    // The map lends its row pointers; the rows live no longer than the box.
    const QMap<QString, wdgQueueAccount *> &accounts() const
    {
        return m_accounts;
    }
    bool isRefreshing() const;

    QGroupBox *gbGroup = nullptr;
    QLabel *mainLabel = nullptr;
    QLabel *currentCallsValue = nullptr;
    QLabel *abandonedCallsValue = nullptr;
    QLabel *convTimeValue = nullptr;
    QLabel *holdTimeValue = nullptr;
    QLabel *completedCallsValue = nullptr;
    QLabel *lblPauseStatus = nullptr;
    QLabel *localCompletedCalls = nullptr;
    QPushButton *btPause = nullptr;
    QLabel *lblStateTime = nullptr;
    QLabel *lblLastCall = nullptr;
    QVBoxLayout *accountListLayout = nullptr;

public slots:
    void updatePauseStatusLastChange();
    void onExtenPauseChangeRequest();
    void onOperatorPauseChangeRequest(bool pause);

signals:
    void sigSetOperatorsPaused(bool pause, const QStringList &accounts, const QString &queueId);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildForm();
    void fitWidthToTexts();

    QString m_queueId;
    QString m_queueName;
    QTimer *m_refreshTimer = nullptr;
    // Newest valid time passed to setPaused; it stays invalid until one arrives.
    QDateTime m_lastPauseChange;
    // True when every row is paused. It starts false, so a click before the first report asks for
    // a pause.
    bool m_allPaused = false;
    QMap<QString, wdgQueueAccount *> m_accounts;
    QDateTime m_lastServedCall;
    // Latest total per account, kept so that a repeated report replaces the old number instead of
    // adding to it.
    QMap<QString, int> m_servedByAccount;
    int m_appMode = 1;
};
