/*
 * Turns received call records into a table model and runs the date, search and type filters of the
 * history page. recvdCdr copies the lookup data in the GUI thread, a worker builds and decorates
 * the model from those copies, and onCdrModelReady puts it behind the proxy. The filters act on
 * the proxy alone and need no rebuild. After a new model or a filter change,
 * onCdrResultCountChanged chooses between the table and the page for no results.
 */
#include "ZPGui.h"

#include "CdrDateText.h"
#include "CdrFilterProxyModel.h"
#include "CdrModel.h"
#include "ContactDetails.h"
#include "ContactNumberIndex.h"
#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "GuiUtils.h"
#include "Linkora.h"
#include "ModelRelease.h"
#include "Tracewell.h"
#include "ZPGuiDirectoryTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "cdrItemDelegate.h"
#include "wdgCdrFilter.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDateTime>
#include <QtCore/QFutureWatcher>
#include <QtCore/QRegExp>
#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>

namespace T = ZPGuiDirectoryTexts;

namespace
{
QString trText(const char *text)
{
    return QCoreApplication::translate("ZPGui", text);
}

struct CallType {
    const char *code;
    const char *icon;
    const char *description;
};

// The position in this array is the type number stored in each row and also the index into the
// icons and descriptions given to the model. decorateCdrRows derives all three from here, so an
// entry can be added or moved without further changes there.
constexpr CallType callTypes[] = {
    {"NOANSWER_IN", ":/images/no_answer_in.png", "Chiamata in ingresso non risposta"},
    {"ANSWER_IN", ":/images/answer_in.png", "Chiamata in ingresso risposta"},
    {"NOANSWER_OUT", ":/images/no_answer_out.png", "Chiamata in uscita non risposta"},
    {"ANSWER_OUT", ":/images/answer_out.png", "Chiamata in uscita risposta"},
    {"NOANSWER_LOCAL_IN", ":/images/no_answer_local_in.png", "Chiamata locale in ingresso non risposta"},
    {"ANSWER_LOCAL_IN", ":/images/answer_local_in.png", "Chiamata locale in ingresso risposta"},
    {"NOANSWER_LOCAL_OUT", ":/images/no_answer_local_out.png", "Chiamata locale in uscita non risposta"},
    {"ANSWER_LOCAL_OUT", ":/images/answer_local_out.png", "Chiamata locale in uscita risposta"},
    {"VOICEMAIL_LOCAL_IN", ":/images/message_in.png", "Deviato in segreteria telefonica"},
    {"VOICEMAIL_IN", ":/images/message_in.png", "Deviato in segreteria telefonica"},
};

// Matches the whole code, case included, and returns a pointer into callTypes, from which the
// caller computes the position; null for an unknown code.
const CallType *findCallType(const QString &code)
{
    for (const CallType &type : callTypes) {
        if (code == QLatin1String(type.code))
            return &type;
    }
    return nullptr;
}

// Pads to two places, so 7 becomes "07"; longer values are not cut.
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Hours and minutes are reduced to their share within the next larger unit: 93784 seconds give 1
// day, 02 hours, 03 minutes and 04 seconds.
QString durationText(qint64 s)
{
    const qint64 hours = (s / 3600) % 24;
    const qint64 minutes = (s / 60) % 60;
    const qint64 seconds = s % 60;
    // Tests the full value, because the reduced hours are 0 again at exactly 86400. Below one hour
    // the parts are not padded: 65 seconds give 1 and 5.
    if (s >= 86400)
        return trText(T::durationDays)
            .arg(QString::number(s / 86400), twoDigits(hours), twoDigits(minutes), twoDigits(seconds));
    if (hours >= 1)
        return trText(T::durationHours).arg(twoDigits(hours), twoDigits(minutes), twoDigits(seconds));
    if (minutes >= 1)
        return trText(T::durationMinutes).arg(minutes).arg(seconds);
    return trText(T::durationSeconds).arg(seconds);
}
} // namespace

// One call-history row, with `date` the entry's local time; false for an
// entry without direction, which has no row.
bool cdrEntryToModelRow(const CdrEntry &entry, const QString &date, CdrRow *row)
{
    if (entry.inOut.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << T::sigCdrRow << T::logInvalidCdr << entry.entryUid << TRWL::endl;
        return false;
    }
    // Any direction other than "in" is treated as outgoing. The row shows the other party: the
    // caller of an incoming call, the called side of an outgoing one.
    const bool incoming = entry.inOut == QLatin1String("in");
    // Without a name the number stands in for it, so the name column is empty only if both are.
    const QString callerShown = entry.callerName.isEmpty() ? entry.caller : entry.callerName;
    const QString calledShown = entry.calledName.isEmpty() ? entry.called : entry.calledName;
    row->callType = entry.callType;
    row->attributes = int(entry.callAttributes);
    row->name = incoming ? callerShown : calledShown;
    row->number = incoming ? entry.caller : entry.called;
    row->date = date;
    // Still plain seconds as text; decorateCdrRows turns them into the readable form.
    row->duration = QString::number(entry.duration);
    return true;
}

// buildCdrModel calls this in a worker, so it must not touch widgets. The model gets no parent,
// since an object with a parent cannot be moved to another thread.
CdrModel *ZPGui::initCdrModel()
{
    auto *model = new CdrModel;
    QStringList headers;
    QStringList tips;
    for (int c = 0; c < 5; ++c) {
        headers << trText(T::cdrHeaders[c]);
        tips << trText(T::cdrHeaderTips[c]);
    }
    model->setHeaders(headers, tips);
    return model;
}

// Needs the view's five-column model to be set already; with any other header count it does
// nothing.
void ZPGui::initCdrTables(CustomTreeView *view, bool restoreHeaders)
{
    QHeaderView *header = view->header();
    if (header->count() != 5)
        return;
    // Stays false when there is no settings dialog, so the default widths below apply then as
    // well.
    const bool restored = restoreHeaders && m_settingsDialog && m_settingsDialog->restoreTableHeaders(view);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int c = 1; c < 4; ++c)
        header->setSectionResizeMode(c, QHeaderView::Interactive);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    header->resizeSection(0, 26);
    if (restoreHeaders && !restored) {
        // No widths of the user's yet: the columns fit their usual content, a
        // name, a number and a whole date with its time; the duration takes the rest.
        view->ensurePolished();
        const QFontMetrics metrics(view->font());
        const int padding = 2 * metrics.averageCharWidth() + 8;
        header->resizeSection(1, 22 * metrics.averageCharWidth() + padding);
        header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("+39 0612345678")) + padding);
        // The texts here and above are samples to measure, not data.
        header->resizeSection(3, metrics.horizontalAdvance(QStringLiteral("2026-12-31 23:59:59")) + padding);
    }
    header->setStretchLastSection(false);
    view->collapseAll();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (view == tvCdr) {
        if (!m_cdrDelegate)
            m_cdrDelegate = new cdrItemDelegate(view, m_tableRowHeight);
        view->setItemDelegate(m_cdrDelegate);
    }
    view->setSortingEnabled(true);
    // Column 3 is the date, so the latest calls come first.
    view->sortByColumn(3, Qt::DescendingOrder);
}

void ZPGui::refreshCdr(bool fromCache)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << T::sigRefreshCdr << T::logAskCdr << TRWL::endl;
    // Before login nothing is requested and the table stays as it is.
    if (m_zctic && m_loggedIn)
        m_zctic->getCDR(fromCache, QString());
}

// What a call-history build reads: the records and copies of the lookup data
// taken in the GUI thread when they arrived.
struct ZPGui::CdrBuild {
    Cdr cdr;
    QDateTime limit;
    // A copy that shares its data until one side changes it, so the GUI thread can go on updating
    // its own map while the worker reads this one.
    QMap<QString, ZctiExtenDetails> extens;
    ContactNumberIndex contacts;
    QHash<QString, QIcon> icons; // by call type code, loaded in the GUI thread
    PresortedOrder::Sorting sorting; // the view's, for the first sort of the new model
    // The thread the finished model is moved to.
    QThread *owner = nullptr;
};

namespace
{
// Names, pictures, texts and search words of the rows, before any view sees the model.
void decorateCdrRows(CdrModel *model,
                     const QMap<QString, ZctiExtenDetails> &extens,
                     const ContactNumberIndex &contacts,
                     const QHash<QString, QIcon> &icons)
{
    const QString invalidNumber = trText(T::invalidNumber);
    QVector<QIcon> typeIcons;
    QStringList descriptions;
    // Icons and descriptions are filled in the order of callTypes, as the type number of a row
    // indexes both.
    for (const CallType &type : callTypes) {
        typeIcons << icons.value(QLatin1String(type.code));
        descriptions << trText(type.description);
    }
    model->setCallTypes(typeIcons, descriptions);
    model->setSummary(trText(T::cdrSummary));
    // One text per duration, call type code and caller, shared by their rows.
    QHash<QString, QString> names; // by number, empty when unknown
    QHash<QString, QString> durations;
    QHash<QString, QString> codes;
    for (int r = 0; r < model->rowCount(); ++r) {
        CdrRow &row = model->recordToFill(r);
        // Set before the name lookup, so all rows without a number share one cache entry.
        if (row.number.isEmpty())
            row.number = invalidNumber;
        // Read from the code itself: "ANSWER_LOCAL_IN" is local, "ANSWER_IN" is not.
        row.local = row.callType.contains(QLatin1String("_LOCAL_"));
        // Each number is resolved once. An unknown one is cached with an empty name, so it is not
        // looked up again either.
        auto known = names.constFind(row.number);
        if (known == names.cend()) {
            const QSharedPointer<ContactDetails> contact = ContactNumberIndex::resolve(extens, contacts, row.number);
            known = names.insert(row.number, contact ? contact->name : QString());
        }
        // A name found in the directory replaces the one from the call record; otherwise the
        // recorded name or number stays.
        if (!known->isEmpty())
            row.name = *known;
        const CallType *callType = findCallType(row.callType);
        if (!callType && logger)
            *logger << TRWL::PRIO_INFO << T::sigRecvdCdr << T::logNoIcon << row.callType << TRWL::endl;
        // Pointer distance gives the position: "ANSWER_IN" is the second entry and gets 1. Unknown
        // codes get -1.
        row.type = callType ? qint16(callType - callTypes) : qint16(-1);
        auto code = codes.constFind(row.callType);
        if (code == codes.cend())
            code = codes.insert(row.callType, row.callType);
        row.callType = *code;
        // The key is the raw seconds text, so the lookup must come before the row's duration is
        // replaced. Text that is not a number is kept as it is.
        auto duration = durations.constFind(row.duration);
        if (duration == durations.cend()) {
            bool ok = false;
            const qint64 seconds = row.duration.toLongLong(&ok, 10);
            duration = durations.insert(row.duration, ok ? durationText(seconds) : row.duration);
        }
        row.duration = *duration;
    }
}

} // namespace

// Runs in a worker: the whole model, handed to the GUI thread when done.
CdrModel *ZPGui::buildCdrModel(const CdrBuild &in)
{
    // Works only on `in` and on the new model, never on members of the window, because the GUI
    // thread runs on meanwhile.
    CdrModel *model = initCdrModel();
    model->reserve(in.cdr.size());
    for (const CdrEntry &entry : in.cdr) {
        // The PBX writes its times in UTC; the view shows and filters local time.
        const QString date = CdrDateText::toLocal(entry.date);
        // The limit is local time, so the date has to be converted before the comparison. Older
        // calls are left out here and never reach the model.
        if (CdrDateText::isBefore(date, in.limit))
            continue;
        CdrRow row;
        if (cdrEntryToModelRow(entry, date, &row))
            model->appendRecord(std::move(row));
    }
    if (logger)
        *logger << TRWL::PRIO_DETAIL << T::sigRecvdCdr << T::logUpdateCdr << T::logStartTs
                << QDateTime::currentDateTime().toString() << TRWL::endl;
    decorateCdrRows(model, in.extens, in.contacts, in.icons);
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigRecvdCdr << T::logCdrHas << model->rowCount() << T::logRows << T::logEndTs
                << QDateTime::currentDateTime().toString() << TRWL::endl;
    // Comes after decorating, which still rewrites names, numbers and durations.
    CdrFilterProxyModel::attachRowFacts(model);
    PresortedOrder::attach(model, in.sorting);
    // Must be the last step: an object can be moved only from the thread it lives in, and
    // afterwards it belongs to the GUI thread.
    model->moveToThread(in.owner);
    return model;
}

void ZPGui::recvdCdr(const Cdr &cdr)
{
    // The callers are named from the extension records: a list being applied comes first.
    if (deferUntilExtenListApplied([this, cdr] {
            recvdCdr(cdr);
        }))
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigRecvdCdr << T::logReceivedCdr << cdr.size() << T::logEntries << TRWL::endl;
    // Without settings the limit is 0 days, which leaves only today's calls.
    const int maxDays = m_settingsDialog ? m_settingsDialog->getMaxCdrViewDays() : 0;
    QDateTime limit = QDateTime::currentDateTime().addDays(-maxDays);
    // Cutting back to midnight keeps the first day whole: 30 days back from 31 March, 15:20, is 1
    // March, 00:00.
    limit.setTime(QTime(0, 0));
    if (logger)
        *logger << TRWL::PRIO_DETAIL << T::sigRecvdCdr << T::logCdrCutoff << limit.toString() << T::logCdrCutoffDays
                << maxDays << T::logDays << TRWL::endl;

    // The model is built and decorated off the GUI thread; the view gets it whole.
    CdrBuild build;
    build.cdr = cdr;
    build.limit = limit;
    build.extens = extenDetailsMap;
    // With no contacts loaded the index stays empty, and names can come only from the extension
    // records.
    if (m_contactsModel && m_contactsModel->rowCount() > 0)
        build.contacts = m_contactNumberIndex;
    for (const CallType &type : callTypes)
        build.icons.insert(QLatin1String(type.code), icon(type.icon));
    if (m_cdrProxy)
        build.sorting = PresortedOrder::sortingOf(*m_cdrProxy);
    build.owner = thread();
    auto *watcher = new ModelRelease::CdrWatcher;
    // Both connections are made before setFuture, so a build that ends quickly cannot finish
    // unnoticed.
    connect(watcher, SIGNAL(finished()), this, SLOT(onCdrModelReady()));
    connect(watcher, SIGNAL(finished()), watcher, SLOT(deleteLater()));
    // Remembers the newest build; onCdrModelReady passes it to takeLatest along with the watcher
    // that finished.
    m_cdrModelWatcher = watcher;
    // The worker gets its own copy of `build`, which may go out of scope here.
    watcher->setFuture(QtConcurrent::run(&ZPGui::buildCdrModel, build));
}

void ZPGui::onCdrModelReady()
{
    auto *watcher = dynamic_cast<ModelRelease::CdrWatcher *>(sender());
    if (!watcher)
        return;
    CdrModel *model = ModelRelease::takeLatest(watcher, m_cdrModelWatcher);
    // Null leaves the present model in place.
    if (!model)
        return;
    CdrModel *previous = m_cdrModel;
    m_cdrModel = model;
    if (m_cdrProxy)
        m_cdrProxy->setSourceModel(model);
    // Released only after the proxy has switched to the new model.
    ModelRelease::deleteLater(previous);
    ModelRelease::returnFreedMemory();
    onCdrResultCountChanged();
}

void ZPGui::triggerCdrSearch()
{
    // Stops a pending delayed search, which would otherwise repeat this one.
    m_cdrSearchTimer->stop();
    // The text is applied as a regular expression without regard to case; an empty text matches
    // every row.
    if (m_cdrProxy)
        m_cdrProxy->setFilterRegExp(QRegExp(txtCdrSearch->text(), Qt::CaseInsensitive, QRegExp::RegExp));
    onCdrResultCountChanged();
}

void ZPGui::onUpdateCdrCurrentDate()
{
    // Taken once, so that the date and the time left until midnight agree even if the day changes
    // during the call.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const int days = m_settingsDialog ? m_settingsDialog->getMaxCdrViewDays() : 0;
    // The limits are moved first, because a date edit does not accept a date outside its range.
    // Both dates then go to the ends, so the full period is shown and an earlier choice is reset.
    cdrDateTo->setMaximumDate(today);
    cdrDateFrom->setMinimumDate(today.addDays(-days));
    cdrDateTo->setDate(cdrDateTo->maximumDate());
    cdrDateFrom->setDate(cdrDateFrom->minimumDate());
    // Time left until the next midnight: at 23:00 this is 3600000 ms. A whole day in milliseconds
    // still fits an int.
    const qint64 toMidnight = now.msecsTo(QDateTime(today.addDays(1), QTime(0, 0)));
    m_cdrDateTimer->start(GuiUtils::randomValue(int(toMidnight), 300000));
}

void ZPGui::onDateFilterChanged()
{
    // Each date bounds the other, so the start can never be set after the end.
    cdrDateFrom->setMaximumDate(cdrDateTo->date());
    cdrDateTo->setMinimumDate(cdrDateFrom->date());
    if (m_cdrProxy)
        m_cdrProxy->setFilterDateRange(cdrDateFrom->date(), cdrDateTo->date());
    onCdrResultCountChanged();
}

void ZPGui::onDblClickedOnCdrTable(const QModelIndex &index)
{
    if (sender() != tvCdr || !index.isValid() || index.parent().isValid())
        return;
    auto *proxy = qobject_cast<QAbstractProxyModel *>(tvCdr->model());
    if (!proxy)
        return;
    const QModelIndex source = proxy->mapToSource(index);
    // Takes the number from column 2 of the row, whichever column was double-clicked.
    const QModelIndex numberIndex = source.sibling(source.row(), 2);
    performDefaultDblClickOnTableRowAction(numberIndex.data(Qt::DisplayRole).toString(),
                                           numberIndex.data(KindRole).toInt());
}

void ZPGui::onCdrResultCountChanged()
{
    // Counts the rows of the view's own model, that is, what is left after filtering; a view
    // without a model counts as empty.
    const int rows = tvCdr->model() ? tvCdr->model()->rowCount() : 0;
    QWidget *page = rows > 0 ? pageCdr : pageCdrNoResults;
    // Logged only when the page changes, not on every search or filter step.
    if (logger && page != cdrStckWidget->currentWidget())
        *logger << TRWL::PRIO_DETAIL << T::sigCdrResultCount << T::logCdrShown << rows << T::logCdrShownCalls
                << TRWL::endl;
    cdrStckWidget->setCurrentWidget(page);
}

void ZPGui::onCdrSettingsChanged()
{
    // Sets the date range for the new number of days before the records are requested again.
    // recvdCdr works out its own limit from the same setting.
    onUpdateCdrCurrentDate();
    refreshCdr(true);
}

void ZPGui::onCdrFilterChanged(ZctiConfig::ZCdrFilterFlags flags)
{
    if (m_cdrProxy) {
        m_cdrProxy->setCdrFilter(flags);
        onCdrResultCountChanged();
    }
    // The icon follows the flags even when there is no proxy yet.
    cdrFilterButton->setIcon(icon(int(flags) == 1023 ? ":/images/cdr_filter_off.png" : ":/images/cdr_filter_on.png"));
}

void ZPGui::onCdrFilterClosed()
{
    cdrFilterButton->setEnabled(true);
}

void ZPGui::on_cdrFilterButton_clicked()
{
    if (!m_cdrFilterWidget)
        return;
    m_cdrFilterWidget->setWindowTitle(tr(T::cdrFilterTitle));
    // Brought up to date before the window comes to the front.
    m_cdrFilterWidget->updateGui();
    m_cdrFilterWidget->putOnTop();
}
