/*
 * Applies received extension lists and status updates to a tree model that two views show through
 * proxies, and keeps one record per extension in extenDetailsMap beside it. A list is built into a
 * fresh model in short slices on the GUI thread and swapped in as a whole, so the views keep the
 * old rows until then. Updates that arrive meanwhile are queued and run one per event after the
 * swap. Status goes into the record first and then into the row, which lets a new list rebuild its
 * rows without losing lamps or presence.
 */
#include "ZPGui.h"

#include "BalloonInfo.h"
#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "ExtenFavouriteFilterProxyModel.h"
#include "ExtenFilterProxyModel.h"
#include "Linkora.h"
#include "ModelRelease.h"
#include "Tracewell.h"
#include "ZPGuiDirectoryTexts.h"
#include "ZPGuiStatusNames.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "ZspMainWidget.h"
#include "extenItemDelegate.h"
#include "wdgChatPanel.h"
#include "wdgProfileImage.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>

namespace T = ZPGuiDirectoryTexts;

namespace
{
QString trText(const char *text)
{
    return QCoreApplication::translate("ZPGui", text);
}

// Trimming removes the separator when one part is missing: an empty first name and "Rossi" give
// "Rossi", and two empty parts give an empty string.
QString joined(const QString &a, const QString &b)
{
    return (a + QLatin1Char(' ') + b).trimmed();
}

// An extension that is in a call while another one rings counts as ringing too.
bool isRinging(int blf)
{
    return blf == LINKORA::BLF_RINGING || blf == LINKORA::BLF_INUSE_RINGING;
}

// The accessible text is a copy of the label and both tooltips, so this must run again after any
// of them changes. The three-argument arg() fills all markers in one pass, so a "%1" inside a
// label is not taken for a marker.
void updateAccessibleText(QStandardItem *first, QStandardItem *lamp)
{
    first->setData(QStringLiteral("%1 %2 %3").arg(first->data(LabelRole).toString(), lamp->toolTip(), first->toolTip()),
                   Qt::AccessibleTextRole);
}

// The entry's number rows; the last extension, mobile and e-mail seen, and the search words.
struct ExtenNumbers {
    QString exten;
    QString mobile;
    QString email;
    // Holds every value of a recognised kind in contact order, while the three fields above keep
    // only the last of theirs.
    QStringList search;
};

// The rows become children of `first`, which owns them from then on, so dropping `first` drops
// them as well.
ExtenNumbers appendExtenNumberRows(QStandardItem *first, const PhoneBookEntry &entry)
{
    ExtenNumbers numbers;
    for (const ContactEntry &contact : entry.contacts) {
        auto *item = new QStandardItem(contact.value);
        item->setData(contact.value, NumberRole);
        // The row keeps the value as received; the trimmed one goes into the record and the search
        // words, and serves as the extension key.
        const QString value = contact.value.trimmed();
        const QString &type = contact.label;
        // Stays -1 for a label not handled below. Such a contact, say a phone labelled "fax",
        // still gets its row, but no kind, no accessible text and no search word.
        int kind = -1;
        const char *accessible = nullptr;
        if (contact.type == QLatin1String("phone")) {
            if (type == QLatin1String("main") || type == QLatin1String("work") || type == QLatin1String("home")) {
                kind = NumberKindFixed;
                accessible = T::fixedNumber;
            } else if (type == QLatin1String("mobile") || type == QLatin1String("work_mobile")) {
                kind = NumberKindMobile;
                accessible = T::mobileNumber;
                numbers.mobile = value;
            } else if (type == QLatin1String("exten")) {
                kind = NumberKindExten;
                accessible = T::extenNumber;
                numbers.exten = value;
            }
        } else if (contact.type == QLatin1String("email")) {
            kind = NumberKindEmail;
            accessible = T::emailAddress;
            numbers.email = value;
        }
        if (kind >= 0) {
            item->setData(kind, KindRole);
            item->setData(trText(accessible).arg(value), Qt::AccessibleTextRole);
            numbers.search << value;
        }
        first->appendRow(item);
    }
    return numbers;
}
} // namespace

// The model has no parent, so the caller owns it until it is handed on.
QStandardItemModel *ZPGui::initExtenModel()
{
    auto *model = new QStandardItemModel;
    // Columns are 0 presence, 1 lamp, 2 extension, 3 first name, 4 last name, 5 company and unit,
    // 6 empty, 7 favourite mark. addExtenListEntry appends its items in this order, and the click
    // handler and the status updates address them by number.
    model->setColumnCount(8);
    for (int c = 0; c < 8; ++c)
        model->setHeaderData(c, Qt::Horizontal, trText(T::extenHeaders[c]), Qt::DisplayRole);
    model->setHeaderData(7, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    for (int c = 0; c < 8; ++c)
        model->horizontalHeaderItem(c)->setToolTip(trText(T::extenHeaderTips[c]));
    return model;
}

// The view must already have its eight-column model; otherwise the header count differs and
// nothing is set up.
void ZPGui::initExtensionsTables(CustomTreeView *view, bool restoreHeaders)
{
    QHeaderView *header = view->header();
    if (header->count() != 8)
        return;
    // Restored first, so that the fixed widths and hidden columns set below win over saved ones.
    if (restoreHeaders && m_settingsDialog)
        m_settingsDialog->restoreTableHeaders(view);
    for (int c : {0, 1, 7})
        header->setSectionResizeMode(c, QHeaderView::Fixed);
    for (int c : {2, 3, 4, 6})
        header->setSectionResizeMode(c, QHeaderView::Interactive);
    header->setSectionResizeMode(5, QHeaderView::Stretch);
    header->resizeSection(0, 26);
    header->resizeSection(1, 26);
    header->resizeSection(6, 0);
    header->resizeSection(7, 39);
    view->setColumnHidden(6, true);
    view->setColumnHidden(1, m_appMode == 0);
    header->setStretchLastSection(false);
    view->collapseAll();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (view == tvExtensions || view == tvFavourites) {
        // A reference to the member pointer, so each of the two views gets its own delegate once
        // and a repeated call reuses it. updateRingingStatus drives both through the same members.
        extenItemDelegate *&delegate = view == tvFavourites ? m_favouritesDelegate : m_extenDelegate;
        if (!delegate)
            delegate = new extenItemDelegate(view, m_tableRowHeight);
        view->setItemDelegate(delegate);
    }
    view->setSortingEnabled(true);
    view->sortByColumn(2, Qt::AscendingOrder);
}

// The extension list being applied: the new model and the place reached in the list.
struct ZPGui::ExtenListBuild {
    // A copy, since the build can go on over several events after recvdExtenList has returned.
    PhoneBookList phonebooks;
    QString ownExten;
    // Belongs to the build until finishExtenListBuild makes it the shown model; whoever drops the
    // build must release it too.
    QStandardItemModel *model = nullptr;
    // First row of each extension in the new model, for findExtenRow.
    QHash<QString, int> rows;
    // Together with `entry` this is the position of the next entry to add, which is what makes the
    // build resumable.
    int book = 0;
    int entry = 0;
};

namespace
{
// Time the GUI thread gives an extension list in one go before it serves its other events.
constexpr qint64 kExtenSliceNs = 4000000;
} // namespace

// Marks all records stale, creates an empty model and runs the first slice. Each listed extension
// clears its mark on the way, and finishExtenListBuild removes the records still marked.
void ZPGui::recvdExtenList(const PhoneBookList &phonebooks)
{
    int total = 0;
    for (const PhoneBook &book : phonebooks)
        total += book.entries.size();
    if (logger) {
        *logger << TRWL::PRIO_INFO << T::sigRecvdExtenList << T::logEnter << TRWL::endl;
        *logger << TRWL::PRIO_INFO << T::sigRecvdExtenList << T::logReceivedExtenList << phonebooks.size()
                << T::logPhonebooks << T::logHaving << total << T::logTotalEntries << TRWL::endl;
    }
    if (!m_zctic)
        return;
    // A newer list replaces one still being applied; the work waiting for it waits for this one.
    if (m_extenListBuild) {
        // The half-filled model was never given to a proxy, so no view has to be switched away
        // from it.
        ModelRelease::deleteLater(m_extenListBuild->model);
        delete m_extenListBuild;
        m_extenListBuild = nullptr;
    }
    // With no records there is no status to show yet, so it is requested. Later lists take the
    // status from the records they find.
    if (extenDetailsMap.isEmpty()) {
        m_zctic->getExtenStatus();
        m_zctic->getServiceStatus();
    }
    auto *build = new ExtenListBuild;
    build->phonebooks = phonebooks;
    build->ownExten = m_zctic->getDisplayedNum();
    // Records are marked instead of cleared, because they carry the lamp, login and presence state
    // that the new rows need. When a list replaces an unfinished one, marks that one had cleared
    // are set again.
    for (ZctiExtenDetails &details : extenDetailsMap)
        details.stale = true;
    if (logger)
        *logger << TRWL::PRIO_DETAIL << T::sigRecvdExtenList << T::logCreateExten << T::logStartTs
                << QDateTime::currentDateTime().toString() << TRWL::endl;
    build->model = initExtenModel();
    // An upper bound: entries without an extension and repeated extensions add no key.
    build->rows.reserve(total);
    m_extenListBuild = build;
    if (!m_extenListTimer) {
        m_extenListTimer = new QTimer(this);
        // With interval 0 the timer fires on the next pass of the event loop, so pending events
        // get their turn between two slices.
        m_extenListTimer->setSingleShot(true);
        m_extenListTimer->setInterval(0);
        connect(m_extenListTimer, &QTimer::timeout, this, &ZPGui::continueExtenListBuild);
    }
    // A short list is applied at once, before this returns.
    continueExtenListBuild();
}

void ZPGui::continueExtenListBuild()
{
    ExtenListBuild *build = m_extenListBuild;
    // The timer can outlive its build: when a long list is replaced by one short enough to finish
    // at once, the pending shot finds nothing to do.
    if (!build)
        return;
    QElapsedTimer slice;
    slice.start();
    while (build->book < build->phonebooks.size()) {
        const PhoneBook &book = build->phonebooks.at(build->book);
        // Handles the end of a book as well as an empty book, and resets the entry position for
        // the next one.
        if (build->entry >= book.entries.size()) {
            ++build->book;
            build->entry = 0;
            continue;
        }
        // Checked before each entry, so a slice runs over its 4 ms by one entry at most. The
        // position has not moved yet, so the next slice starts with this same entry.
        if (slice.nsecsElapsed() >= kExtenSliceNs) {
            m_extenListTimer->start();
            return;
        }
        addExtenListEntry(*build, book, book.entries.at(build->entry++));
    }
    finishExtenListBuild();
}

// Updates the extension's record and appends its row. An entry without an extension gets neither,
// and the user's own extension gets only the record.
void ZPGui::addExtenListEntry(ExtenListBuild &build, const PhoneBook &book, const PhoneBookEntry &entry)
{
    const QString displayName = joined(entry.firstName, entry.lastName);
    // Held by a unique_ptr so that the early returns below free the item together with its number
    // rows.
    auto first = std::make_unique<QStandardItem>();
    first->setData(book.type, SourceRole);
    first->setData(book.folder, KindRole);
    first->setData(false, PersonalRole);
    first->setData(entry.contactUuid, ContactUuidRole);
    first->setData(QVariant::fromValue(entry), EntryRole);
    const ExtenNumbers numbers = appendExtenNumberRows(first.get(), entry);
    // Entries without an extension would all share one record under "".
    if (numbers.exten.isEmpty())
        return;
    const QString &exten = numbers.exten;
    first->setData(exten, ExtenRole);
    const QString label = trText(T::extenLabel).arg(exten, displayName).trimmed();
    first->setData(label, LabelRole);
    first->setData(label, Qt::AccessibleTextRole);

    // A known extension keeps its record and with it its current status; only a new one starts
    // with default values.
    auto it = extenDetailsMap.find(exten);
    if (it == extenDetailsMap.end())
        it = extenDetailsMap.insert(exten, ZctiExtenDetails(exten, QString()));
    ZctiExtenDetails &details = it.value();
    details.stale = false;
    // Remembered before it is overwritten, so that only a real change of name is passed on. If an
    // extension is listed twice, the later entry's data stays in the record, though both get a
    // row.
    const QString oldName = details.name;
    details.name = displayName;
    details.company = entry.company;
    details.department = entry.unit;
    details.email = numbers.email;
    details.mobile = numbers.mobile;
    // The favourite mark is stored under the extension number, as the toggle writes it.
    const QString favouriteKey = ZctiExtenDetails::favouriteKey(exten);
    details.favourite = m_settingsDialog && m_settingsDialog->isContactFavourite(favouriteKey);
    if (details.name != oldName)
        onExtenNameUpdate(details);

    // The own extension has no row, so findExtenRow returns null for it; its status and presence
    // go to the user's own display instead.
    if (exten == build.ownExten) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << T::sigRecvdExtenList << T::logOwnExtenListed << TRWL::endl;
        return;
    }

    // Status comes from the record, not from the list, so applying a new list does not reset what
    // earlier updates reported.
    first->setData(details.ctiLogged, CtiLoggedRole);
    first->setText(LINKORA::chatPresenceToString(LINKORA::ChatPresence(details.presence)));
    first->setData(details.presence, PresenceRole);
    first->setToolTip(ZPGUI::translatePresenceStatus(LINKORA::ChatPresence(details.presence)));
    auto *lamp = new QStandardItem(ZPGUI::translateBlfStatus(LINKORA::BlfStatus(details.blfStatus)));
    lamp->setToolTip(lamp->text());
    lamp->setData(details.blfStatus, BlfStatusRole);
    auto *firstName = new QStandardItem(entry.firstName.trimmed());
    // Gathers names, company, unit and numbers in one text, so one search covers them all: "Anna",
    // "Rossi", "Acme", "Sales" and extension 204 give "Anna Rossi Acme Sales 204".
    QStringList search{entry.firstName, entry.lastName, entry.company, entry.unit};
    search << numbers.search;
    firstName->setData(search.join(QLatin1Char(' ')), SearchTextRole);
    auto *favourite = new QStandardItem;
    details.favourite = m_settingsDialog && m_settingsDialog->isContactFavourite(favouriteKey);
    const QString mark = details.favourite ? QStringLiteral("F") : QStringLiteral("N");
    favourite->setText(mark);
    // onClickedOnExtenTable reads this role back to learn which way to toggle.
    favourite->setData(mark, FavouriteRole);
    favourite->setToolTip(details.favourite ? trText(T::favouriteTip) : QString());
    updateAccessibleText(first.get(), lamp);
    QStandardItemModel *model = build.model;
    // The row count before appending is the number of the new row: with 12 rows present it gets
    // 12. For a repeated extension the first row stays in the index.
    if (!build.rows.contains(exten))
        build.rows.insert(exten, model->rowCount());
    // The model takes ownership of the items here, hence release().
    model->appendRow({first.release(),
                      lamp,
                      new QStandardItem(exten),
                      firstName,
                      new QStandardItem(entry.lastName.trimmed()),
                      new QStandardItem(joined(entry.company, entry.unit)),
                      new QStandardItem(QString()),
                      favourite});
}

// Swaps the finished model in, removes records the list no longer has and starts the queued work.
void ZPGui::finishExtenListBuild()
{
    ExtenListBuild *build = m_extenListBuild;
    // Cleared first, so that from here on no build counts as running and the queue may be worked
    // off.
    m_extenListBuild = nullptr;
    QStandardItemModel *model = build->model;
    const QString ownExten = build->ownExten;
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigRecvdExtenList << T::logExtenHas << model->rowCount() << T::logRows
                << T::logEndTs << QDateTime::currentDateTime().toString() << TRWL::endl;

    QStandardItemModel *previous = m_extenModel;
    m_extenModel = model;
    // Replaced together with the model, because the row numbers are valid for that model alone.
    m_extenRows = std::move(build->rows);
    delete build;
    // The first sort of thousands of rows would compare them as variants, item by item.
    PresortedOrder::attachTexts(model, PresortedOrder::sortingOf(*m_extenProxy));
    m_extenProxy->setSourceModel(model);
    m_favouritesProxy->setSourceModel(model);
    // Released only after both proxies have left it.
    ModelRelease::deleteLater(previous);

    // The own extension must survive the removal below even when the list does not contain it, so
    // its mark is cleared or a record with a generic name is created.
    if (!ownExten.isEmpty()) {
        auto own = extenDetailsMap.find(ownExten);
        if (own != extenDetailsMap.end()) {
            own->stale = false;
        } else {
            own = extenDetailsMap.insert(ownExten, ZctiExtenDetails(ownExten, trText(T::ownExtenName)));
            onExtenNameUpdate(own.value());
        }
    }
    for (auto it = extenDetailsMap.begin(); it != extenDetailsMap.end();) {
        if (it->stale)
            it = extenDetailsMap.erase(it);
        else
            ++it;
    }
    // Comes after the removal, so the records of dropped extensions are gone by the time the panel
    // refreshes.
    if ((m_ccRole == LINKORA::CC_ROLE_OPERATOR || m_ccRole == LINKORA::CC_ROLE_SUPERVISOR) && m_supervisorPanel)
        m_supervisorPanel->refreshOperatorsView();
    if (!m_afterExtenList.isEmpty())
        defer(0, [this] {
            runNextAfterExtenList();
        });
}

// Drops the unfinished build and all queued work; the model shown so far stays in place.
void ZPGui::cancelExtenListBuild()
{
    if (m_extenListTimer)
        m_extenListTimer->stop();
    if (m_extenListBuild) {
        ModelRelease::deleteLater(m_extenListBuild->model);
        delete m_extenListBuild;
        m_extenListBuild = nullptr;
    }
    m_afterExtenList.clear();
}

// Returns true when the work was queued, and the caller must then return at once; false means it
// should carry on now. Work is queued even after the swap while older pieces still wait, which
// keeps the order of arrival. The running flag lets a queued piece through when it calls its own
// method again; without it, it would go back to the end of the queue.
bool ZPGui::deferUntilExtenListApplied(std::function<void()> work)
{
    if (m_runningAfterExtenList || (!m_extenListBuild && m_afterExtenList.isEmpty()))
        return false;
    m_afterExtenList.append(std::move(work));
    return true;
}

void ZPGui::runNextAfterExtenList()
{
    // One piece per event, so a status list and a call history do not add up in one stall.
    if (m_extenListBuild || m_afterExtenList.isEmpty())
        return;
    // Taken off the queue before it runs, so the check afterwards sees only what is still left.
    const std::function<void()> work = m_afterExtenList.takeFirst();
    m_runningAfterExtenList = true;
    work();
    m_runningAfterExtenList = false;
    if (!m_afterExtenList.isEmpty())
        defer(0, [this] {
            runNextAfterExtenList();
        });
}

// Tries the row index first and falls back to a linear search. The numbers refer to the source
// model, so sorting and filtering in the proxies do not affect them. Returns null when the
// extension has no row.
QStandardItem *ZPGui::findExtenRow(const QString &exten) const
{
    if (!m_extenModel || m_extenModel->rowCount() == 0)
        return nullptr;
    const auto known = m_extenRows.constFind(exten);
    if (known != m_extenRows.cend() && *known < m_extenModel->rowCount()) {
        // The remembered row is used only if it really holds this extension.
        QStandardItem *first = m_extenModel->item(*known, 0);
        if (first && first->data(ExtenRole).toString() == exten)
            return first;
    }
    // Looks at top-level rows only and stops at the first hit, comparing the text literally and
    // not as a pattern.
    const QModelIndexList hits = m_extenModel->match(m_extenModel->index(0, 0),
                                                     ExtenRole,
                                                     exten,
                                                     1,
                                                     Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return hits.isEmpty() ? nullptr : m_extenModel->itemFromIndex(hits.first());
}

// Compares the status with the record and touches only what differs. `ringingChanged` is set when
// the lamp changes to or from a ringing state, which tells the caller to call updateRingingStatus.
// Presence is left to onExtenPresenceUpdate.
void ZPGui::refreshExtenStatus(const BuddyStatus &status, bool &ringingChanged)
{
    ringingChanged = false;
    if (!m_zctic || !m_extenModel)
        return;
    if (status.exten == m_zctic->getDisplayedNum()) {
        if (logger)
            *logger << TRWL::PRIO_INFO << T::sigRefreshExtenStatus << T::logLocalStatus
                    << LINKORA::blfStatusToString(status.blfStatus) << TRWL::endl;
        if (wdgPicture->blfStatus() != int(status.blfStatus)) {
            wdgPicture->setBlfStatus(int(status.blfStatus));
            wdgPicture->repaint();
        }
    }
    const auto it = extenDetailsMap.find(status.exten);
    if (it == extenDetailsMap.end())
        return;
    ZctiExtenDetails &details = it.value();
    bool lampChanged = false;
    bool loginChanged = false;
    bool listChanged = false;
    if (int(status.blfStatus) != details.blfStatus) {
        // Needs both the old and the new state, so it must come before the record is overwritten.
        // Going from ringing to in use reports true because the old state rang.
        ringingChanged = isRinging(status.blfStatus) || isRinging(details.blfStatus);
        details.blfStatus = int(status.blfStatus);
        lampChanged = true;
    }
    if (status.ctiLogged != details.ctiLogged) {
        details.ctiLogged = status.ctiLogged;
        loginChanged = true;
    }
    if (status.extraInfo != details.statusList) {
        details.statusList = status.extraInfo;
        listChanged = true;
    }
    if (lampChanged || loginChanged) {
        // A missing row is normal, for instance for the own extension; the record is already
        // updated and the notices below still go out.
        if (QStandardItem *first = findExtenRow(status.exten)) {
            QStandardItem *lamp = m_extenModel->item(first->row(), 1);
            if (loginChanged)
                first->setData(details.ctiLogged, CtiLoggedRole);
            if (lampChanged) {
                const QString text = ZPGUI::translateBlfStatus(LINKORA::BlfStatus(details.blfStatus));
                lamp->setData(details.blfStatus, BlfStatusRole);
                lamp->setToolTip(text);
                lamp->setText(text);
            }
            if (first->data(PresenceRole).toInt() == LINKORA::PRESENCE_NONE) {
                first->setText(LINKORA::chatPresenceToString(LINKORA::PRESENCE_OFFLINE));
                first->setToolTip(ZPGUI::translatePresenceStatus(LINKORA::PRESENCE_NONE));
            }
            // Built from the tooltips, so it has to follow their update.
            updateAccessibleText(first, lamp);
        }
        onBookedExtensionStatus(status.exten, status.blfStatus);
    }
    // A changed status list alone is enough to tell the panel; a changed login alone is not.
    if ((lampChanged || listChanged) && m_supervisorPanel)
        m_supervisorPanel->onQueueOperatorStatusChanged(status.exten);
}

void ZPGui::updateExtenStatus(const BuddyStatus &status)
{
    // The closure holds its own copy of the status and calls this method again when its turn
    // comes.
    if (deferUntilExtenListApplied([this, status] {
            updateExtenStatus(status);
        }))
        return;
    bool ringingChanged = false;
    refreshExtenStatus(status, ringingChanged);
    onExtenPresenceUpdate(status);
    if (ringingChanged)
        updateRingingStatus();
}

void ZPGui::updateExtenListStatus(const BuddyStatusMap &statuses)
{
    if (deferUntilExtenListApplied([this, statuses] {
            updateExtenListStatus(statuses);
        }))
        return;
    if (!m_extenModel)
        return;
    // The whole list makes one change notice: one per item would have the proxies and the
    // views handle thousands of them in a row. Only data of columns 0 and 1 changes here.
    QStandardItemModel *model = m_extenModel;
    // The former state is kept and put back, in case the signals were already blocked by someone
    // else.
    const bool wasBlocked = model->blockSignals(true);
    bool anyRinging = false;
    for (const BuddyStatus &status : statuses) {
        bool ringingChanged = false;
        refreshExtenStatus(status, ringingChanged);
        onExtenPresenceUpdate(status);
        anyRinging = anyRinging || ringingChanged;
    }
    model->blockSignals(wasBlocked);
    // Sent after unblocking, as it would be swallowed otherwise, and only if the model is still
    // the shown one. An empty model has no valid index range to report.
    if (model == m_extenModel && model->rowCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 1));
    if (anyRinging)
        updateRingingStatus();
}

// Looks through all records, because one extension that stops ringing says nothing about the
// others. The delegates go on ringing until none is left.
void ZPGui::updateRingingStatus()
{
    bool ringing = false;
    for (const ZctiExtenDetails &details : qAsConst(extenDetailsMap))
        ringing = ringing || isRinging(details.blfStatus);
    for (extenItemDelegate *delegate : {m_extenDelegate, m_favouritesDelegate}) {
        if (!delegate)
            continue;
        if (ringing)
            delegate->startRinging();
        else
            delegate->stopRinging();
    }
}

void ZPGui::onExtenPresenceUpdate(const BuddyStatus &status)
{
    // The own presence goes to the user's own display; neither record nor row is touched.
    if (m_zctic && status.exten == m_zctic->getDisplayedNum()) {
        updateDisplayedPresence(status.presence, status.presenceMsg);
        return;
    }
    const auto it = extenDetailsMap.find(status.exten);
    if (it == extenDetailsMap.end())
        return;
    // Compared before the record is overwritten. The chat panel is told in any case, since the
    // message may differ while the state is the same; the row does not show the message and is
    // skipped then.
    const bool changed = it->presence != int(status.presence);
    it->presence = int(status.presence);
    it->presenceText = status.presenceMsg;
    if (chatPanel)
        chatPanel->setRemotePresence(status.exten, status.presence, status.presenceMsg);
    if (!changed)
        return;
    if (QStandardItem *first = findExtenRow(status.exten)) {
        first->setText(LINKORA::chatPresenceToString(status.presence));
        first->setData(int(status.presence), PresenceRole);
        first->setToolTip(ZPGUI::translatePresenceStatus(status.presence));
        updateAccessibleText(first, m_extenModel->item(first->row(), 1));
    }
}

void ZPGui::onExtenNameUpdate(const ZctiExtenDetails &details)
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << T::sigExtenNameUpdate << T::logExten << details.exten << T::logNameUpdate
                << TRWL::endl;
    // An empty name is not passed on, so the chat panel keeps the one it has.
    if (!details.name.isEmpty() && chatPanel)
        chatPanel->setRemoteName(details.exten, details.name);
}

// Toggles the favourite mark for a click in column 7 of either view. The sender tells which view
// was clicked, so this works only as a slot; clicks on the number rows below an entry are ignored.
void ZPGui::onClickedOnExtenTable(const QModelIndex &index)
{
    auto *view = qobject_cast<QTreeView *>(sender());
    if (!view || (view != tvExtensions && view != tvFavourites) || !index.isValid() || index.parent().isValid())
        return;
    auto *proxy = qobject_cast<QAbstractProxyModel *>(view->model());
    if (!proxy || !m_extenModel)
        return;
    // The proxies sort and filter, so the clicked row number means nothing in the model until it
    // is mapped.
    const QModelIndex source = proxy->mapToSource(index);
    if (source.column() != 7 || source.model() != m_extenModel)
        return;
    QStandardItem *favourite = m_extenModel->item(source.row(), 7);
    const QString exten = m_extenModel->item(source.row(), 0)->data(ExtenRole).toString();
    const QString key = ZctiExtenDetails::favouriteKey(exten);
    const bool wasFavourite = favourite->data(FavouriteRole).toString() == QLatin1String("F");
    if (m_settingsDialog) {
        if (wasFavourite)
            m_settingsDialog->removeFavourites(key);
        else
            m_settingsDialog->addFavourites(key);
    }
    const QString mark = wasFavourite ? QStringLiteral("N") : QStringLiteral("F");
    favourite->setText(mark);
    favourite->setData(mark, FavouriteRole);
    favourite->setToolTip(wasFavourite ? QString() : trText(T::favouriteTip));
}
