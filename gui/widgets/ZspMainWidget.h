#pragma once

#include "IdentityEntry.h"
#include "LinkoraEnums.h"
#include "QueueEvent.h"
#include "QueueMember.h"
#include "QueueOperatorPeriodicStats.h"
#include "QueuePeriodicStats.h"
#include "QueuePeriodicStatsList.h"
#include "QueueStats.h"
#include "QueueStatus.h"
#include "ZctiConfig.h"
#include "ZctiExtenDetails.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>

class CustomTableWidget;
class Linkora;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMovie;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class ZPClickableLabel;
class dlgPeriod;
class wdgAddDynamicOperator;
class wdgOperatorInfo;

// The supervisor panel: live queue state, period statistics and one card
// per queue membership, with member add, remove and pause for a supervisor.
// Its member functions are spread over this folder by concern:
//   ZspMainWidget.cpp           construction, the form, the session, identities, the refresh timer, close, the clock
//   ZspMainWidgetQueues.cpp     the queue table: live statistics, operator counts, period figures per queue
//   ZspMainWidgetOperators.cpp  the operators table: rows, cards, add buttons, column widths, operator figures
//   ZspMainWidgetLamps.cpp      the operators' lamps and the ringing animation
//   ZspMainWidgetMembership.cpp the context menu, member add, remove and pause, membership events
//   ZspMainWidgetPeriods.cpp    the period combo, the custom-period dialog, the periodic requests
// ZspMainWidgetSupport.h holds the queue table's rows and the helpers they share.
class ZspMainWidget : public QWidget
{
    Q_OBJECT
public:
    // A panel without a session, which stays empty until setLinkora.
    explicit ZspMainWidget(QWidget *parent = nullptr);
    ZspMainWidget(Linkora *linkora,
                  QMap<QString, ZctiExtenDetails> *directory,
                  const ZctiConfig &config,
                  QWidget *parent = nullptr);
    ~ZspMainWidget() override;

    void setLinkora(Linkora *linkora);
    void updateLogoFile(QString path);
    void updateThresholdLists(QList<int> answered, QList<int> lost);

    QString resolveQueueName(QString queueId) const;
    QueueStatus getQueueInfo(const QString &queueName) const;

    // Read access for the main window and tests.
    const QMap<QString, QueueStatus> &queues() const
    {
        return m_queues;
    }
    const QMap<QString, QString> &ownQueues() const
    {
        return m_ownQueues;
    }
    QDateTime periodFrom() const
    {
        return m_periodFrom;
    }
    QMenu *operatorsMenu() const;
    QTimer *refreshTimer() const
    {
        return m_refreshTimer;
    }
    QTimer *clockTimer() const
    {
        return m_clockTimer;
    }
    // Runs the custom-period dialog; tests replace it to answer without a nested loop.
    std::function<int(dlgPeriod *)> runPeriodDialog;

    wdgOperatorInfo *getOperatorWidget(const QString &queueId, const QString &member, int *row, int *column) const;

    // The form (object names as the designer form has them).
    QLabel *lblLogo = nullptr;
    QLabel *lblClock = nullptr;
    QLabel *lblTotCall = nullptr;
    QLabel *lblLoading = nullptr;
    QLabel *lblLoadingProgress = nullptr;
    QComboBox *cbTimeRange = nullptr;
    ZPClickableLabel *lblFromPeriod = nullptr;
    ZPClickableLabel *lblToPeriod = nullptr;
    QSplitter *splitter = nullptr;
    CustomTableWidget *tbQueues = nullptr;
    QTableWidget *tbOperators = nullptr;
    QLabel *lblBottomStatus = nullptr;

public slots:
    void setIdentities(const IdentityList &identities);
    void refreshQueueStats();
    bool close();
    void resetUpdating();
    void resetTables();
    void openChangePeriodDialog();

    void onQueueStatsRcvd(const QueueStatsList &list);
    void onQueueEvent(const QueueEvent &event);
    void onAllQueuePeriodicStatsRcvd(const QueuePeriodicStatsList &list);
    void onQueuePeriodicStatsRcvd(const QueuePeriodicStats &stats);
    void onQueueMemberPauseChanged(const QueueMember &member, bool paused);
    void onQueueMemberAdded(const QueueMember &member);
    void onQueueMemberRemoved(const QueueMember &member);
    void onAllOperatorPeriodicStatsRcvd(const QueueOperatorPeriodicStatsList &list);
    void onOperatorPeriodicStatsRcvd(const QueueOperatorPeriodicStats &stats);
    void onQueueOperatorStatusChanged(const QString &extension);
    // Rebuilds the operators table from the window's extension records.
    void refreshOperatorsView();
    void onOperatorPausedRequest(QString member, QString queueId, bool pause);
    void onPeriodChanged(int index);
    void onUpdateDateTime();
    void adjustTbOperatorColumns();
    void ops_cxtMenu(const QPoint &point);
    void addQueueMember();
    void removeQueueMember();

signals:
    void sigStatsPeriodChanged(QString from, QString to);
    void sigQueueMemberAdded(QString queueId, QString member, int penalty);
    void sigQueueMemberRemoved(QString queueId, QString member);
    void sigQueueMemberPauseChange(QString queueId, QString member, QDateTime time, bool paused);
    void sigGlobalAllQueuesCallsCountUpdated(int count);
    void sigLocalAllQueuesCallsCountUpdated(int count);
    void sigUpdatedQueuesList(const QMap<QString, QString> &queues);
    void sigQueuePeriodicStatsUpdated(QString queueId,
                                      int servedCallCount,
                                      double servedMwt,
                                      double servedMct,
                                      int missedCallCount,
                                      double missedMwt);
    void sigResetOperatorStats(QString queueId);
    void sigUpdatedOperatorCompletedCalls(QString queueId, QString member, int servedCalls);
    void sigUpdatedLastCall(QString queueId, QDateTime lastServedCall);
    void sigQueueCallsStatsUpdated(QString queueId, int callsWaiting, QDateTime oldestCallTime);

    void sigGetAllQueuePeriodicStats(LINKORA::PeriodType period, QDateTime from, QDateTime to);
    void sigGetAllOperatorPeriodicStats(LINKORA::PeriodType period, QDateTime from, QDateTime to);
    void sigGetQueuePeriodicStats(const QStringList &queues, LINKORA::PeriodType period, QDateTime from, QDateTime to);
    void sigGetOperatorPeriodicStats(const QMap<QString, QStringList> &operators,
                                     LINKORA::PeriodType period,
                                     QDateTime from,
                                     QDateTime to);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // A grown viewport brings cards into view without moving them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The queue table's row labels on as many lines as their rows hold.
    void fitRowsToLabels();
    void init(Linkora *linkora, QMap<QString, ZctiExtenDetails> *directory, const ZctiConfig *config);
    void setupGuiLayout();
    void disconnectLinkora();
    bool linkoraReady() const;
    bool queueRole() const;
    void refreshStats();
    // The period whose replies fill the period rows: an operator always asks for today.
    int requestedPeriod() const;
    void requestPeriodicData();
    void showPeriod();

    // Queue table
    void refreshQueuesView();
    void updateDisplayedQueueCallsCountAndLht(const QueueStatus &status);
    void updateDisplayedOperatorsNum(const QueueStatus &status);
    void updateTotalCallsCount();
    void resetQueueTablePeriodicStats(bool clearSelPeriodStats, bool clearLastHourStats);
    void onUpdatedQueueLastHourMWT(const QueueStatus &status, float mwt);
    void onUpdatedQueueCompletedCalls(const QueueStatus &status, int calls);
    void onUpdatedQueueMWT(const QueueStatus &status, float mwt);
    void onUpdatedQueueMCT(const QueueStatus &status, float mct);
    void onUpdatedQueueLostCalls(const QueueStatus &status, int lostCalls, float mwtLostCall);
    QTableWidgetItem *queueCell(int row, int column, bool bold = false);
    void advance(int &counter, bool &flag);
    void countMember(QueueStatus &status, const QueueUserStatus &member) const;
    int blfState(const QString &extension) const;
    bool hasOwnMember(const QueueStatus &status) const;

    // Operators table
    void clearOperatorTable();
    void writeOperatorRow(int row, const QString &member);
    void addOperatorInfoWdg(const QueueUserStatus &status, const QString &queueId);
    void removeOperatorInfoWdg(const QString &member, const QString &queueId);
    bool setBlfItemRingingAnimation(QTableWidget *table, int row, int column);
    void changeBlfStatusOnItem(QTableWidgetItem *item, LINKORA::BlfStatus status, QTableWidget *table);
    void recalculateOperatorsNum(QString queueId);
    void resetOperatorTablePeriodicStats();
    void updateOperatorStats(QueueStatus &queueStatus,
                             const QString &operatorNum,
                             int servedCalls,
                             int convTime,
                             QDateTime lastServedCall);
    // Removes the rows of members that are gone and inserts empty rows for
    // new ones, keeping every other row with its cards.
    void alignOperatorRows(const QStringList &rows);
    void reseatOperatorItems(int fromRow);
    void fillAddForm(wdgAddDynamicOperator *form) const;
    void reindexOperatorRows();
    QString queueIdByName(const QString &name) const;
    bool isIdentity(const QString &member) const
    {
        return m_identityNames.contains(member);
    }

    dlgPeriod *m_periodDialog = nullptr;
    QPointer<QMenu> m_opsMenu;
    QDateTime m_periodFrom;
    QDateTime m_periodTo;
    QTimer *m_refreshTimer = nullptr;
    QTimer *m_clockTimer = nullptr;
    QPixmap m_ledGray;
    QPixmap m_ledRed;
    QPixmap m_ledGreen;
    QPixmap m_ledYellow;
    QPixmap m_ledOrange;
    QPixmap m_done;
    bool m_lostDone = false;
    bool m_servedDone = false;
    bool m_mwtDone = false;
    bool m_mctDone = false;
    bool m_skipPeriodChange = false;
    QAction *m_addAction = nullptr;
    QAction *m_removeAction = nullptr;
    int m_lostCount = 0;
    int m_servedCount = 0;
    int m_mwtCount = 0;
    int m_mctCount = 0;
    Linkora *m_linkora = nullptr;
    QString m_ownExten;
    QStringList m_queueNamesFilter;
    quint16 m_refreshSecs = 0;
    // The interface language's: the period's weekdays are named in it.
    QLocale m_locale{QLocale::Italian, QLocale::Italy};
    QStringList m_displayedQueues;
    QMap<QString, QueueStatus> m_queues;
    QMap<QString, QStringList> m_memberToQueues;
    QMap<QString, QString> m_memberToExten;
    QMap<QString, QStringList> m_extenToMembers;
    QMap<QString, QStringList> m_queueToMembers;
    bool m_firstIdentities = true;
    QStringList m_identityNames;
    QMap<QString, QString> m_ownQueues;
    int m_ccRole = LINKORA::CC_ROLE_NONE;
    uint m_features = 0;
    QMap<QString, ZctiExtenDetails> *m_directory = nullptr;
    QMovie *m_loaderMovie = nullptr;
    QMovie *m_ringMovie = nullptr;
    QList<int> m_answThresholds;
    QList<int> m_lostThresholds;

    // Row of each member in tbOperators, and the layout the table was last
    // built for (a refresh with the same rows and columns updates in place).
    QHash<QString, int> m_memberRow;
    // The card of each membership, by queue id and member.
    QHash<QString, QPointer<wdgOperatorInfo>> m_cards;
    QStringList m_builtRows;
    QStringList m_builtColumns;
};
