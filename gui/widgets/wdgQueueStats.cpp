/*
 * Shows one queue's figures and pause state and passes pause requests outward. Setters write
 * incoming figures straight into labels, while served calls, the last call and the last pause
 * change are first merged with what earlier calls left in the members. setPaused creates account
 * rows on demand and derives the state of the whole box from them. Clicks on the box's button or a
 * row's button end in the same signal and change nothing here; the display follows when setPaused
 * is called. A one-second timer, running while the box is shown, keeps the elapsed pause time
 * current.
 */
#include "wdgQueueStats.h"

#include "GuiUtils.h"
#include "PauseElapsed.h"
#include "QueuePanelTexts.h"
#include "wdgQueueAccount.h"

#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using namespace QueuePanelTexts;

namespace
{

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QFrame *vline(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// The form is built first because the later steps write to its labels and button. The timer is
// only created here; showEvent starts it.
wdgQueueStats::wdgQueueStats(int appMode, QString queueName, QString queueId, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_queueId(queueId)
    , m_queueName(queueName)
    , m_appMode(appMode)
{
    buildForm();
    fitWidthToTexts();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    gbGroup->setTitle(queueName);
    updatePauseStatusLastChange();
    m_refreshTimer = new QTimer(this);
    connect(btPause, &QPushButton::clicked, this, &wdgQueueStats::onExtenPauseChangeRequest);
    connect(m_refreshTimer, &QTimer::timeout, this, &wdgQueueStats::updatePauseStatusLastChange);
    lblLastCall->setText(QLatin1String(dash));
    // buildForm gave this label zeroValue; the dash stands until setCompletedCalls writes a
    // number.
    completedCallsValue->setText(QLatin1String(dash));
}

// The body runs before QWidget deletes the children, so the timer and the rows are still valid
// here. Cutting their connections first keeps them from calling slots of a half-destroyed box. The
// rows are not deleted here: they belong to gbGroup.
wdgQueueStats::~wdgQueueStats()
{
    m_refreshTimer->disconnect();
    m_refreshTimer->stop();
    for (wdgQueueAccount *row : qAsConst(m_accounts)) {
        accountListLayout->removeWidget(row);
        row->disconnect(this);
    }
}

void wdgQueueStats::buildForm()
{
    setObjectName(QStringLiteral("wdgQueueStats"));
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QLatin1String(boxStyle));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    gbGroup = new QGroupBox(ui(boxTitle), this);
    gbGroup->setObjectName(QStringLiteral("gbGroup"));
    QFont arial = gbGroup->font();
    arial.setFamily(QStringLiteral("Arial"));
    gbGroup->setFont(arial);
    outer->addWidget(gbGroup);

    auto *grid = new QGridLayout(gbGroup);
    mainLabel = label(gbGroup, "mainLabel", ui(QueuePanelTexts::mainLabel));
    grid->addWidget(mainLabel, 0, 0, 1, 4);
    grid->addWidget(label(gbGroup, "lblStats1", ui(stats1)), 1, 0);
    // Spans rows 1 to 4, beside the large current-calls cell on the left and the four name and
    // value pairs on the right.
    grid->addWidget(vline(gbGroup), 1, 1, 4, 1);
    grid->addWidget(label(gbGroup, "lblAbandonedCalls", ui(abandoned)), 1, 2);
    abandonedCallsValue = label(gbGroup, "abandonedCallsValue", QLatin1String(zeroValue));
    grid->addWidget(abandonedCallsValue, 1, 3);
    currentCallsValue = label(gbGroup, "currentCallsValue", QLatin1String(zeroValue));
    currentCallsValue->setToolTip(ui(currentCallsTip));
    grid->addWidget(currentCallsValue, 2, 0, 3, 1);
    grid->addWidget(label(gbGroup, "lblMCT", ui(mct)), 2, 2);
    convTimeValue = label(gbGroup, "convTimeValue", QLatin1String(zeroValue));
    grid->addWidget(convTimeValue, 2, 3);
    grid->addWidget(label(gbGroup, "lblMHT", ui(mht)), 3, 2);
    holdTimeValue = label(gbGroup, "holdTimeValue", QLatin1String(zeroValue));
    grid->addWidget(holdTimeValue, 3, 3);
    grid->addWidget(label(gbGroup, "lblCompletedCalls", ui(completed)), 4, 2);
    completedCallsValue = label(gbGroup, "completedCallsValue", QLatin1String(zeroValue));
    grid->addWidget(completedCallsValue, 4, 3);
    grid->addWidget(label(gbGroup, "lblPersStats", ui(persStats)), 5, 0, 1, 4);
    lblPauseStatus = label(gbGroup, "lblPauseStatus", ui(pauseStatusNone));
    grid->addWidget(lblPauseStatus, 6, 0);
    grid->addWidget(vline(gbGroup), 6, 1, 3, 1);
    grid->addWidget(label(gbGroup, "lblStats2", ui(stats2)), 6, 2);
    localCompletedCalls = label(gbGroup, "localCompletedCalls", QLatin1String(dash));
    grid->addWidget(localCompletedCalls, 6, 3);
    btPause = new QPushButton(ui(pauseText), gbGroup);
    btPause->setObjectName(QStringLiteral("btPause"));
    grid->addWidget(btPause, 7, 0);
    grid->addWidget(label(gbGroup, "lblStats3", ui(stats3)), 7, 2);
    lblStateTime = label(gbGroup, "lblStateTime", QLatin1String(dash));
    grid->addWidget(lblStateTime, 8, 0);
    lblLastCall = label(gbGroup, "lblLastCall", QLatin1String(dash));
    grid->addWidget(lblLastCall, 8, 2, 1, 2);
    grid->addWidget(label(gbGroup, "lblPauseAccountStatus", ui(accountStatus)), 9, 0, 1, 4);
    accountListLayout = new QVBoxLayout;
    accountListLayout->setObjectName(QStringLiteral("accountListLayout"));
    // Joining the grid gives this layout gbGroup as its parent widget, so rows added later by
    // setPaused become children of gbGroup.
    grid->addLayout(accountListLayout, 10, 0, 1, 4);
}

void wdgQueueStats::fitWidthToTexts()
{
    // Every text the box can show fits whole in the language in use: the
    // status labels and values take the room of their longest form.
    ensurePolished();
    const auto atLeast = [](QLabel *label, std::initializer_list<QString> texts) {
        label->ensurePolished();
        int width = 0;
        for (const QString &text : texts)
            width = qMax(width, label->fontMetrics().horizontalAdvance(text));
        // The margin counts on both sides, with 2 pixels to spare: a text 100 pixels wide in a
        // label with margin 0 gives a minimum of 102.
        label->setMinimumWidth(width + 2 * label->margin() + 2);
    };
    atLeast(lblPauseStatus, {ui(pauseStatusNone), ui(pauseStatusPaused), ui(pauseStatusActive)});
    for (QLabel *value : {abandonedCallsValue, convTimeValue, holdTimeValue, completedCallsValue, localCompletedCalls})
        atLeast(value, {QStringLiteral("00:00:00")});
    atLeast(lblLastCall, {QStringLiteral("00.00.0000 00:00")});
    // Must come after the label minimums, which feed into minimumSizeHint. A hint of 300 gives
    // 360, one of 410 gives 410. wdgQueues::adjustLayout reads this width to count its columns.
    setFixedWidth(qMax(narrowestWidth, minimumSizeHint().width()));
}

bool wdgQueueStats::isRefreshing() const
{
    return m_refreshTimer->isActive();
}

void wdgQueueStats::setCurrentCalls(int calls)
{
    currentCallsValue->setText(QString::number(calls));
}

void wdgQueueStats::setCompletedCalls(int calls)
{
    completedCallsValue->setText(QString::number(calls));
}

// A negative count shows as the dash, while 0 is shown as a real figure.
void wdgQueueStats::setLostCalls(int calls)
{
    abandonedCallsValue->setText(calls < 0 ? QString::fromLatin1(dash) : QString::number(calls));
}

void wdgQueueStats::setMWT(double seconds)
{
    // The cast drops the fraction, so 59.9 seconds is passed on as 59.
    holdTimeValue->setText(GuiUtils::secondToMinSecString(qint64(seconds)));
}

void wdgQueueStats::setMCT(double seconds)
{
    convTimeValue->setText(GuiUtils::secondToMinSecString(qint64(seconds)));
}

// The number is the account's total, not an increment: it replaces the account's earlier one
// before summing. With 3 for one account and 2 for another the label shows 5; a new total of 4 for
// the first makes it 6.
void wdgQueueStats::setLocalCompletedCalls(QString account, int served)
{
    m_servedByAccount[account] = served;
    int sum = 0;
    for (int n : qAsConst(m_servedByAccount))
        sum += n;
    localCompletedCalls->setText(QString::number(sum));
}

// Keeps the latest time over all calls, so the order in which accounts report does not matter:
// 10:05 arriving after 10:20 leaves 10:20 on show. An invalid time changes nothing.
void wdgQueueStats::setLastCall(QDateTime time)
{
    if (!time.isValid())
        return;
    if (!m_lastServedCall.isValid() || time > m_lastServedCall)
        m_lastServedCall = time;
    const QString text = m_lastServedCall.toString(QLatin1String(lastCallFormat));
    lblLastCall->setText(text);
    lblLastCall->setToolTip(ui(lastCallTip).arg(text));
}

void wdgQueueStats::setlastPauseChange(QString text)
{
    lblStateTime->setText(text);
}

// Forgets the merged values only. The next setLastCall is then accepted even if its time is
// earlier than the one shown before, and the served sum starts again from the accounts reported
// after this call.
void wdgQueueStats::resetStats()
{
    m_servedByAccount.clear();
    m_lastServedCall = QDateTime();
}

void wdgQueueStats::updatePauseStatusLastChange()
{
    lblStateTime->setText(PauseElapsed::text(m_lastPauseChange));
}

void wdgQueueStats::showEvent(QShowEvent *event)
{
    if (!m_refreshTimer->isActive()) {
        // Refreshed at once, since the first timeout comes a second later and the text has stood
        // still while the box was hidden.
        updatePauseStatusLastChange();
        m_refreshTimer->start(1000);
    }
    QWidget::showEvent(event);
}

void wdgQueueStats::hideEvent(QHideEvent *event)
{
    m_refreshTimer->stop();
    QWidget::hideEvent(event);
}

// Takes one account's state and recomputes the box from all rows. An unknown account gets its row
// here, so the first report is also what makes it appear.
void wdgQueueStats::setPaused(bool paused, QString account, QDateTime time)
{
    if (time.isValid()) {
        // The box shows the newest change among all accounts; an older or invalid time leaves it
        // alone.
        if (!m_lastPauseChange.isValid() || time > m_lastPauseChange)
            m_lastPauseChange = time;
        updatePauseStatusLastChange();
    }
    wdgQueueAccount *row = m_accounts.value(account);
    if (!row) {
        // Created without a parent; addWidget below hands it to gbGroup.
        row = new wdgQueueAccount(account);
        m_accounts.insert(account, row);
        accountListLayout->addWidget(row);
        connect(row, &wdgQueueAccount::sigPauseChanged, this, &wdgQueueStats::onOperatorPauseChangeRequest);
    }
    row->setPaused(paused);
    // The map holds at least the row just updated, so the result never comes from an empty set.
    // Two accounts with one paused give status 1; once both are paused it is 2.
    bool all = true;
    for (wdgQueueAccount *r : qAsConst(m_accounts))
        all = all && r->isPaused();
    m_allPaused = all;
    setStatus(all ? 2 : 1);
}

// Status 2 is paused, 1 active and 0 the supervisor look, which greys the label but leaves its
// text and the button as they were. Other values return before the property pointer is used.
void wdgQueueStats::setStatus(int status)
{
    const char *property = nullptr;
    switch (status) {
    case 2:
        lblPauseStatus->setEnabled(true);
        lblPauseStatus->setText(ui(pauseStatusPaused));
        btPause->setText(ui(resumeText));
        property = boxPaused;
        break;
    case 1:
        lblPauseStatus->setEnabled(true);
        lblPauseStatus->setText(ui(pauseStatusActive));
        btPause->setText(ui(pauseText));
        property = boxActive;
        break;
    case 0:
        lblPauseStatus->setEnabled(false);
        property = boxSupervisor;
        break;
    default:
        return;
    }
    // An unchanged look skips the costly restyling; setPaused comes through here on each account
    // report.
    if (gbGroup->property("status").toString() == QLatin1String(property))
        return;
    gbGroup->setProperty("status", QLatin1String(property));
    // The property selector takes effect only once the box is polished again.
    gbGroup->style()->unpolish(gbGroup);
    gbGroup->style()->polish(gbGroup);
    gbGroup->update();
}

void wdgQueueStats::onExtenPauseChangeRequest()
{
    // Asks for the opposite of the box's state without naming an account. With one of two accounts
    // paused m_allPaused is false, so the click asks for a pause.
    emit sigSetOperatorsPaused(!m_allPaused, QStringList(), m_queueId);
}

void wdgQueueStats::onOperatorPauseChangeRequest(bool pause)
{
    // The row is known only through sender(), so this slot works when a row's signal invokes it; a
    // direct call finds no sender and does nothing.
    auto *row = qobject_cast<wdgQueueAccount *>(sender());
    if (!row || accountListLayout->indexOf(row) < 0)
        return;
    emit sigSetOperatorsPaused(pause, QStringList{row->account()}, m_queueId);
}
