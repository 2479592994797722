/*
 * Keeps the time range that the statistics cover and sends out the requests for them. A range
 * picked in the combo box or set in the dialog ends up in m_periodFrom and m_periodTo, is shown,
 * and is then used for a new request. Those dates go out only for a supervisor; an operator asks
 * for today with null dates. The dialog sets m_skipPeriodChange so that its own change of the
 * combo box is not handled as a new choice.
 */
#include "ZspMainWidget.h"

#include "SupervisorTexts.h"
#include "ZPClickableLabel.h"
#include "ZspMainWidgetSupport.h"
#include "ZspPeriods.h"
#include "dlgPeriod.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLabel>

using namespace SupervisorTexts;
using namespace ZspMainWidgetSupport;

// Replies are matched against this value, so it must pick the period the same way as
// requestPeriodicData does.
int ZspMainWidget::requestedPeriod() const
{
    return m_ccRole == LINKORA::CC_ROLE_OPERATOR ? int(LINKORA::PERIOD_TODAY) : cbTimeRange->currentData().toInt();
}

void ZspMainWidget::showPeriod()
{
    const QString fromText = m_locale.toString(m_periodFrom, QLatin1String(periodFormat));
    const QString toText = m_locale.toString(m_periodTo, QLatin1String(periodFormat));
    lblFromPeriod->setText(fromText);
    lblToPeriod->setText(toText);
    emit sigStatsPeriodChanged(fromText, toText);
    logLine(TRWL::PRIO_INFO,
            logChangingPeriod,
            m_periodFrom.toString(Qt::ISODate),
            logTo,
            m_periodTo.toString(Qt::ISODate));
}

void ZspMainWidget::onPeriodChanged(int index)
{
    if (m_skipPeriodChange) {
        m_skipPeriodChange = false;
        return;
    }
    const QVariant data = cbTimeRange->itemData(index);
    const int type = data.isValid() ? data.toInt() : int(LINKORA::PERIOD_INVALID);
    if (!validPeriod(type)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    // A custom range has no dates to derive from its type; openChangePeriodDialog stores them and
    // sends the request itself.
    if (type == LINKORA::PERIOD_CUSTOM)
        return;
    QDateTime start;
    QDateTime end;
    if (!ZCTISERVER::datesFromPeriod(LINKORA::PeriodType(type), &start, &end)) {
        logLine(TRWL::PRIO_WARNING, logNoDates);
        return;
    }
    // Assigned only once the dates are known, so a failure above leaves the previous range in
    // force.
    m_periodFrom = start;
    m_periodTo = end;
    showPeriod();
    resetUpdating();
    requestPeriodicData();
}

void ZspMainWidget::requestPeriodicData()
{
    if (!linkoraReady())
        return;
    // Stays invalid for a role that is neither supervisor nor operator, which ends the request at
    // the check below.
    int period = LINKORA::PERIOD_INVALID;
    if (m_ccRole == LINKORA::CC_ROLE_SUPERVISOR)
        period = cbTimeRange->currentData().toInt();
    else if (m_ccRole == LINKORA::CC_ROLE_OPERATOR)
        period = LINKORA::PERIOD_TODAY;
    if (!validPeriod(period)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    lblLoading->setMovie(m_loaderMovie);
    lblLoadingProgress->clear();
    const auto type = LINKORA::PeriodType(period);
    const bool supervisor = m_ccRole == LINKORA::CC_ROLE_SUPERVISOR;
    const QDateTime from = supervisor ? m_periodFrom : QDateTime();
    const QDateTime to = supervisor ? m_periodTo : QDateTime();
    const QStringList ids = m_queues.keys();
    if (m_features & LINKORA::FEATURE_CUMULATIVE_STATS) {
        emit sigGetAllQueuePeriodicStats(type, from, to);
        emit sigGetAllOperatorPeriodicStats(type, from, to);
        // Supervisors get the last hour as well as the selected period; when the last hour is
        // itself selected, the first request already covers it.
        if (supervisor && type != LINKORA::PERIOD_LASTHOUR)
            emit sigGetAllQueuePeriodicStats(LINKORA::PERIOD_LASTHOUR, QDateTime(), QDateTime());
    } else {
        emit sigGetQueuePeriodicStats(ids, type, from, to);
        emit sigGetOperatorPeriodicStats(m_queueToMembers, type, from, to);
        if (supervisor && type != LINKORA::PERIOD_LASTHOUR)
            emit sigGetQueuePeriodicStats(ids, LINKORA::PERIOD_LASTHOUR, QDateTime(), QDateTime());
    }
}

void ZspMainWidget::openChangePeriodDialog()
{
    m_periodDialog->setPeriods(m_periodFrom, m_periodTo);
    // A runPeriodDialog that is set stands in for exec() and must return a dialog result code.
    const int result = runPeriodDialog ? runPeriodDialog(m_periodDialog) : m_periodDialog->exec();
    if (result != QDialog::Accepted) {
        // Puts the stored range back, so rejected edits do not remain in the reused dialog.
        m_periodDialog->setPeriods(m_periodFrom, m_periodTo);
        return;
    }
    m_periodFrom = m_periodDialog->dateTimeFrom->dateTime();
    m_periodTo = m_periodDialog->dateTimeTo->dateTime();
    int custom = cbTimeRange->findData(int(LINKORA::PERIOD_CUSTOM));
    if (custom < 0) {
        cbTimeRange->addItem(ui(SupervisorTexts::custom), int(LINKORA::PERIOD_CUSTOM));
        custom = cbTimeRange->count() - 1;
    }
    if (cbTimeRange->currentIndex() != custom) {
        // Only a real index change consumes the flag.
        m_skipPeriodChange = true;
        cbTimeRange->setCurrentIndex(custom);
    }
    showPeriod();
    resetUpdating();
    requestPeriodicData();
}
