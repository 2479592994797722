/*
 * Declares the panel that owns the queue boxes and is the single entry for their updates. The
 * caller first sets the list of queues, then sends figures by queue ID. The layout is not
 * automatic: adjustLayout has to be called with the available size after the list or the size
 * changes.
 */
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QGridLayout;
class wdgQueueStats;

// The queues panel of the queue tab: one statistics box per queue of the
// user, laid out in as many columns as the width allows.
class wdgQueues : public QWidget
{
    Q_OBJECT
public:
    explicit wdgQueues(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Handed to a box when it is created, so set it before updateQueuesList; existing boxes keep
    // their mode.
    void setAppMode(int mode)
    {
        m_appMode = mode;
    }
    // The user's own extension, kept for the boxes.
    void setUserExten(const QString &exten)
    {
        m_userExten = exten;
    }

    // Takes the full set as queue ID to name, not a list of additions.
    void updateQueuesList(const QMap<QString, QString> &queues);
    // Removes every queue box.
    void clear();
    void removeQueue(const QString &queueId);

    void updateServedCallsStats(QString queueId, int served, double mwt, double mct);
    void updateMissedCallsStats(QString queueId, int missed, double mwt);
    void updateEnqueuedCalls(QString queueId, int calls, QDateTime oldest);
    void updateOperatorLastCall(QString queueId, QDateTime lastServed);
    void updateOperatorCompletedCalls(QString queueId, QString account, int served);
    void updateOperatorPauseStatus(QString queueId, QString account, QDateTime time, bool paused);
    void resetOperatorStats(const QString &queueId);

    // Null when the queue has no box.
    wdgQueueStats *box(const QString &queueId) const
    {
        return m_boxes.value(queueId);
    }
    int boxCount() const
    {
        return m_boxes.size();
    }
    QGridLayout *grid() const
    {
        return m_grid;
    }

public slots:
    void adjustLayout(const QSize &size);

signals:
    void sigTransferToOperator(const QString &number);
    void sigUTransferToOperator(const QString &number);
    void sigClosed();
    void sigQueuesCountChanged(int count);
    void sigSetOperatorsPaused(bool pause, const QStringList &accounts, const QString &queueId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Sorted by ID as text, which also sets the order in the grid: "10" comes before "9".
    QMap<QString, wdgQueueStats *> m_boxes;
    QGridLayout *m_grid = nullptr;
    // Layout of the last adjustLayout run; 0 is never a valid column count, so the first run
    // always fills the grid.
    int m_lastColumns = 0;
    int m_lastBoxes = 0;
    int m_appMode = 1;
    QString m_userExten;
};
