/*
 * Fills the contact tables from received phonebooks and handles what the user does with the rows:
 * searching, dialling, mailing, adding, editing and deleting. recvdPhonebook() sorts the books by
 * type and has buildContactsModel() make the contacts model in a worker thread;
 * onContactsModelReady() then swaps it in on the GUI thread together with its number index. That
 * index gives resolveContactNumber() its contact names, so each later change to the model's rows
 * must update it too. Before teardown, dropPendingModelBuilds() waits for the latest builds and
 * deletes their models.
 */
#include "ZPGui.h"

#include "ContactDetails.h"
#include "ContactFilterProxyModel.h"
#include "ContactNumberIndex.h"
#include "ContactsModel.h"
#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "DirectoryViewTexts.h"
#include "DlgContactEdit.h"
#include "ExtenFilterProxyModel.h"
#include "GuiUtils.h"
#include "Linkora.h"
#include "ModelRelease.h"
#include "Tracewell.h"
#include "ZPGuiDirectoryTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "contactItemDelegate.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDateTime>
#include <QtCore/QFutureWatcher>
#include <QtCore/QRegExp>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>

namespace T = ZPGuiDirectoryTexts;

namespace
{
// The same reply's books: their entries are the very lists the library keeps.
bool samePhonebooks(const PhoneBookList &a, const PhoneBookList &b)
{
    // The comparison looks at shared list data, not at single contacts, so it stays cheap for
    // large books. Equal entries held in separate lists count as different, which costs no more
    // than a needless rebuild. The order of the books matters too.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const PhoneBook &x = a.at(i);
        const PhoneBook &y = b.at(i);
        if (!x.entries.isSharedWith(y.entries) || x.type != y.type || x.account != y.account || x.folder != y.folder)
            return false;
    }
    return true;
}

// Each keystroke pushes the search back by another 250 ms: with keys typed 100 ms apart, the
// filter runs once, 250 ms after the last one, instead of once per key.
void restartSearch(QTimer *timer)
{
    timer->stop();
    timer->start(250);
}

QRegExp searchPattern(const QString &text)
{
    // The typed text is taken as a regular expression, not literally, so a dot matches any
    // character.
    return QRegExp(text, Qt::CaseInsensitive, QRegExp::RegExp);
}

QString trText(const char *text)
{
    // Names the context explicitly so that these free functions find the same translations as tr()
    // inside the class.
    return QCoreApplication::translate("ZPGui", text);
}

// Source text of a contact of that phonebook type.
QString sourceText(const QString &type, bool personal)
{
    // Personal wins over the type. Any type other than "outlook" falls through to the company
    // text.
    if (personal)
        return trText(T::personalContact);
    return trText(type == QLatin1String("outlook") ? T::outlookContact : T::companyContact);
}

// Name of the dynamic property in which a finished model carries its number index from the worker
// to the GUI thread.
constexpr char kNumberIndex[] = "zctiNumberIndex";

bool isPlainMailAddress(const QString &address)
{
    // In a mailto link "?" starts the header fields, "&" separates them and "%" introduces encoded
    // characters, so an address with one of these is refused before the pattern is tried.
    static const QRegExp forbidden(QStringLiteral("[?&%\\s]"));
    if (address.contains(forbidden))
        return false;
    QRegExp pattern(QString::fromLatin1(DirectoryViewTexts::emailPattern), Qt::CaseInsensitive);
    return pattern.exactMatch(address);
}
} // namespace

// What the contact rows of one phonebook show of it; the model makes the rest
// from each entry. Runs in the model builder's worker thread.
ContactRow makeContactRow(const QString &type, const QString &visibility)
{
    ContactRow row;
    row.type = type;
    row.visibility = visibility;
    // Both strings must match exactly; a "Private" folder of an Outlook book is not personal here.
    row.personal = type == QLatin1String("zeltrona") && visibility == QLatin1String("Private");
    row.toolTip = sourceText(type, row.personal);
    return row;
}

ContactsModel *ZPGui::initContactsBookModel()
{
    // Created without a parent, since Qt refuses to move an object that has one to another thread.
    auto *model = new ContactsModel;
    QStringList headers;
    for (const char *text : T::contactHeaders)
        headers << trText(text);
    QStringList tips = headers;
    // The headers serve as their own tooltips, except in the first column, which gets none.
    tips[0].clear();
    model->setHeaders(headers, tips);
    // By number kind: fixed line, extension, mobile, e-mail.
    model->setNumberTexts(
        {trText(T::fixedNumber), trText(T::extenNumber), trText(T::mobileNumber), trText(T::emailAddress)});
    // A row's search text is made from its entry: a kept copy of each would cost as much as the rows.
    DirectoryFilterProxyModel::makeTextsWhenAsked(model);
    return model;
}

// Runs in a worker thread, so it works only on its arguments and the new model and leaves the
// window's members alone. The owner is the thread that receives the finished model.
ContactsModel *ZPGui::buildContactsModel(PhoneBookList phonebooks, PresortedOrder::Sorting sorting, QThread *owner)
{
    // Counted in advance so that the model can reserve room for all rows at once.
    int total = 0;
    for (const PhoneBook &book : qAsConst(phonebooks))
        total += book.entries.size();
    if (logger) {
        *logger << TRWL::PRIO_INFO << T::sigBuildContacts << T::logEnter << TRWL::endl;
        *logger << TRWL::PRIO_INFO << T::sigBuildContacts << T::logReceivedList << phonebooks.size() << T::logPhonebooks
                << T::logHaving << total << T::logTotalEntries << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << T::sigBuildContacts << T::logCreateContacts << T::logStartTs
                << QDateTime::currentDateTime().toString() << TRWL::endl;
    }
    ContactsModel *model = initContactsBookModel();
    model->reserve(total);
    for (const PhoneBook &book : qAsConst(phonebooks)) {
        // The entries are handed over once per book, and each row then refers to them by list
        // number and position. The book's folder serves as the visibility of its rows.
        const int list = model->keepEntries(book.entries, makeContactRow(book.type, book.folder));
        for (int i = 0; i < book.entries.size(); ++i)
            model->appendContact(list, i);
    }
    // Callers are named once per call record: the lookup must not search the model.
    model->setProperty(kNumberIndex, QVariant::fromValue(ContactNumberIndex::of(*model)));
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigBuildContacts << T::logContactsHas << model->rowCount() << T::logRows
                << T::logEndTs << QDateTime::currentDateTime().toString() << TRWL::endl;
    // The order is prepared here, while the model still belongs to the worker. An object can only
    // be moved away by the thread it lives in, so the move has to be the last step.
    PresortedOrder::attach(model, sorting);
    // The GUI thread owns the model from now on: its deferred deletion needs that thread's event loop.
    model->moveToThread(owner);
    return model;
}

// Sets up a table of exactly five columns and leaves any other header alone, such as that of a
// view without a model.
void ZPGui::initContactTables(CustomTreeView *view, bool restoreHeaders)
{
    QHeaderView *header = view->header();
    if (header->count() != 5)
        return;
    // Saved headers are restored first, so that the resize modes, the width of column 0 and the
    // sorting set below win over what was stored.
    if (restoreHeaders && m_settingsDialog)
        m_settingsDialog->restoreTableHeaders(view);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int c = 1; c < 4; ++c)
        header->setSectionResizeMode(c, QHeaderView::Interactive);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    header->resizeSection(0, 26);
    // Qt lets this property override the resize mode of the last section, so it is switched off
    // and column 4 stretches by its own mode.
    header->setStretchLastSection(false);
    view->collapseAll();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (view == tvContacts) {
        // Created on the first call and reused when the table is set up again.
        if (!m_contactDelegate)
            m_contactDelegate = new contactItemDelegate(view, m_tableRowHeight);
        view->setItemDelegate(m_contactDelegate);
    }
    view->setSortingEnabled(true);
    view->sortByColumn(2, Qt::AscendingOrder);
}

// The new text is ignored here; triggerContactSearch() reads the field itself, so it sees the
// latest input.
void ZPGui::updateSearchResults(QString)
{
    restartSearch(m_contactSearchTimer);
}

void ZPGui::updateExtSearchResults(QString)
{
    restartSearch(m_extSearchTimer);
}

void ZPGui::updateCdrSearchResults(QString)
{
    restartSearch(m_cdrSearchTimer);
}

void ZPGui::triggerContactSearch()
{
    // A direct call thus also cancels a search still waiting on the timer, which would only repeat
    // this one.
    m_contactSearchTimer->stop();
    if (m_contactsProxy)
        m_contactsProxy->setFilterRegExp(searchPattern(txtContactsSearch->text()));
}

void ZPGui::triggerExtSearch()
{
    m_extSearchTimer->stop();
    if (m_extenProxy)
        m_extenProxy->setFilterRegExp(searchPattern(txtExtSearch->text()));
}

void ZPGui::refreshContactsList()
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << T::sigRefreshContacts << T::logAskContacts << TRWL::endl;
    if (m_zctic && m_loggedIn)
        m_zctic->getContactsList(false, LINKORA::PB_TYPE_ALL);
}

void ZPGui::onZctiServicesChanged()
{
    if (!m_zctic)
        return;
    if (m_appMode == 0) {
        // In mode 0 Outlook support is switched off and no contacts are requested.
        m_zctic->enableOutlookSupport(false, QStringList());
        return;
    }
    lblContactsUpdating->setText(tr(T::importingContacts));
    const bool outlook =
        m_zctic->hasOutlookSupportBuilt() && m_settingsDialog && m_settingsDialog->isOutlookImportRequested();
    // The setting goes out before the request below, so that the Outlook books are asked for under
    // the new choice and folder exclusions.
    m_zctic->enableOutlookSupport(outlook,
                                  m_settingsDialog ? m_settingsDialog->getConfig().excludedOutlookFolders
                                                   : QStringList());
    m_zctic->getContactsList(false, LINKORA::PB_TYPE_OUTLOOK);
}

// The session tells this once a login; the contacts shown stay as they were.
void ZPGui::phonebookTooLarge()
{
    if (logger)
        *logger << TRWL::PRIO_WARNING << T::sigPhonebookTooLarge << T::logPhonebookTooLarge << TRWL::endl;
    // Removes the import message, which would otherwise stay because this path brings no
    // phonebooks.
    if (lblContactsUpdating)
        lblContactsUpdating->clear();
    showWindowNotice(tr(T::phonebookTooLarge), T::phonebookTooLargeMs);
}

void ZPGui::recvdPhonebook(PhoneBookList phonebooks, LINKORA::PhonebookTypeFlags types)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigRecvdPhonebook << T::logRecvdPhonebook << TRWL::endl;
    PhoneBookList contacts;
    PhoneBookList extensions;
    // Zeltrona and Outlook books share one model, extensions go their own way, and books of any
    // other type are dropped.
    for (const PhoneBook &book : qAsConst(phonebooks)) {
        if (book.type == QLatin1String("zeltrona") || book.type == QLatin1String("outlook"))
            contacts << book;
        else if (book.type == QLatin1String("exten"))
            extensions << book;
    }
    // The flags tell which types the reply covers. Unchanged books are skipped, so a repeated
    // reply does not rebuild the table.
    if ((types & (LINKORA::PB_TYPE_ZELTRONA | LINKORA::PB_TYPE_OUTLOOK))
        && !samePhonebooks(contacts, m_contactsBuiltFrom)) {
        // Holding these lists also keeps their shared data alive, so an equal data pointer in a
        // later comparison really means the same list.
        m_contactsBuiltFrom = contacts;
        // Only the watcher stored last is applied: an older build finishing late is dropped.
        auto *watcher = new ModelRelease::ContactsWatcher;
        connect(watcher, SIGNAL(finished()), this, SLOT(onContactsModelReady()));
        connect(watcher, SIGNAL(finished()), watcher, SLOT(deleteLater()));
        m_contactsModelWatcher = watcher;
        // The future is set only after the signals are connected, so that a very quick build
        // cannot finish unnoticed. The sorting and the owner thread are read here on the GUI
        // thread, before the worker starts.
        watcher->setFuture(
            QtConcurrent::run(&ZPGui::buildContactsModel,
                              contacts,
                              m_contactsProxy ? PresortedOrder::sortingOf(*m_contactsProxy) : PresortedOrder::Sorting(),
                              thread()));
    }
    if (types & LINKORA::PB_TYPE_EXTEN)
        recvdExtenList(extensions);
    lblContactsUpdating->clear();
}

void ZPGui::onContactsModelReady()
{
    // QFutureWatcher is a template without its own meta-object, so qobject_cast cannot be used for
    // it.
    auto *watcher = dynamic_cast<ModelRelease::ContactsWatcher *>(sender());
    if (!watcher || !m_zctic || !m_settingsDialog)
        return;
    ContactsModel *model = ModelRelease::takeLatest(watcher, m_contactsModelWatcher);
    if (!model)
        return;
    // The old model is released only after the proxy has switched to the new one, so the proxy is
    // not left with a source that is going away.
    ContactsModel *previous = m_contactsModel;
    m_contactsModel = model;
    m_contactNumberIndex = model->property(kNumberIndex).value<ContactNumberIndex>();
    // Setting an invalid value removes the property; from here on the index lives only in the
    // member, which later edits keep up to date.
    model->setProperty(kNumberIndex, QVariant());
    m_contactsProxy->setSourceModel(model);
    ModelRelease::deleteLater(previous);
    // The build's scratch data was freed in the worker's own memory.
    ModelRelease::returnFreedMemory();
    stackedContacts->setCurrentWidget(pageContacts);
}

void ZPGui::onDblClickedOnContactsTable(const QModelIndex &index)
{
    auto *view = qobject_cast<QTreeView *>(sender());
    if (!view || (view != tvContacts && view != tvExtensions && view != tvFavourites) || !index.isValid()
        || !qobject_cast<QAbstractProxyModel *>(view->model()))
        return;
    // Rows with a parent hold a single number or address and trigger an action. Top-level rows are
    // contacts and only open or close.
    if (index.parent().isValid()) {
        performDefaultDblClickOnTableRowAction(index.data(Qt::DisplayRole).toString(), index.data(KindRole).toInt());
        return;
    }
    // A tree view keeps the expanded state on column 0, so a double click in column 3, for
    // example, must first be mapped to that column.
    const QModelIndex first = index.sibling(index.row(), 0);
    if (view->isExpanded(first))
        view->collapse(first);
    else
        view->expand(first);
}

void ZPGui::performDefaultDblClickOnTableRowAction(const QString &value, int kind)
{
    switch (kind) {
    case NumberKindFixed:
    case NumberKindMobile:
    case NumberKindExten: {
        const QString number = GuiUtils::simplifyPhoneNumber(value);
        // Extensions are dialled without a prefix, fixed and mobile numbers with the external one.
        // A value with nothing left after simplifying is not dialled.
        if (!number.isEmpty())
            startCall(number,
                      kind == NumberKindExten ? LINKORA::OUTGOING_PREFIX_NONE : LINKORA::OUTGOING_PREFIX_EXTERNAL);
        break;
    }
    case NumberKindEmail:
        if (value.contains(QLatin1Char('@')))
            openMailTo(value);
        break;
    default:
        break;
    }
}

void ZPGui::openMailTo(const QString &address)
{
    // Phonebook data must not add header fields or attachments to the mail.
    if (!isPlainMailAddress(address)) {
        // Only the length of the refused address is logged, not its text.
        if (logger)
            *logger << TRWL::PRIO_WARNING << T::logMailRefused << address.size() << TRWL::endl;
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QDesktopServices::openUrl(url);
}

QSharedPointer<ContactDetails> ZPGui::resolveContactNumber(const QString &number) const
{
    // An emptied model (after a disconnection) names nobody, whatever its index still holds.
    static const ContactNumberIndex none;
    // clearDirectoryModels() empties the model but leaves the index member as it is, hence the
    // check of the row count.
    const bool contacts = m_contactsModel && m_contactsModel->rowCount() > 0;
    return ContactNumberIndex::resolve(extenDetailsMap, contacts ? m_contactNumberIndex : none, number);
}

void ZPGui::onAddNewContactRequested(QString number)
{
    if (!m_zctic || !m_contactEditDialog)
        return;
    // The dialog is reused, so input from the previous contact has to be removed first.
    m_contactEditDialog->clear();
    m_contactEditDialog->setTitle(tr(T::addContactTitle));
    if (!number.isEmpty())
        m_contactEditDialog->setPhoneNumber(number);
    if (m_contactEditDialog->exec() != QDialog::Accepted) {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << T::sigAddContact << T::logAddCanceled << TRWL::endl;
        return;
    }
    const PhoneBookEntry contact = m_contactEditDialog->getContact();
    m_zctic->addPhoneBookContact(contact);
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigAddContact << T::logAddSent << TRWL::endl;
    // Shows the new contact at once, without waiting for a phonebook that contains it.
    onContactAdded(contact);
}

void ZPGui::onContactAdded(const PhoneBookEntry &contact)
{
    if (!m_contactsModel)
        return;
    ContactRow row = makeContactRow(QStringLiteral("zeltrona"), QStringLiteral("Private"));
    // makeContactRow() marks a private Zeltrona contact as personal; this is taken back and the
    // tooltip extended, as the row is not yet synchronized and cannot be edited.
    row.personal = false;
    row.synced = false;
    row.toolTip += QLatin1String(" - ") + tr(T::notSynced) + QLatin1Char('\n')
        + tr(T::notEditableUntil).arg(QLatin1String(T::serverName));
    m_contactsModel->appendContact(m_contactsModel->keepEntries({contact}, row), 0);
    // The new row is the last one and leaves the others in place, so adding it to the index is
    // enough; no full rebuild is needed.
    m_contactNumberIndex.addRow(*m_contactsModel, m_contactsModel->rowCount() - 1);
}

namespace
{
// The first top-level row that carries the contact's uuid, or -1.
int contactRow(ContactsModel *model, const QString &uuid)
{
    // An empty uuid is refused because it could match a contact that has none.
    if (!model || uuid.isEmpty() || model->rowCount() == 0)
        return -1;
    const QModelIndexList hits =
        model->match(model->index(0, 0), ContactUuidRole, uuid, 1, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return hits.isEmpty() ? -1 : hits.first().row();
}
} // namespace

void ZPGui::onContactEdited(const PhoneBookEntry &contact)
{
    const int row = contactRow(m_contactsModel, contact.contactUuid);
    if (row < 0)
        return;
    const ContactRow &old = m_contactsModel->contact(row);
    // Type and visibility are taken from the old row before the model changes, since the reference
    // may point into it.
    const ContactRow shown = makeContactRow(old.type, old.visibility);
    const int list = m_contactsModel->keepEntries({contact}, shown);
    // Removing and inserting at the same row number keeps the contact in its place in the source
    // model.
    m_contactsModel->removeContact(row);
    m_contactsModel->insertContact(row, list, 0);
    m_contactNumberIndex = ContactNumberIndex::of(*m_contactsModel);
}

void ZPGui::onContactDeleted(const PhoneBookEntry &contact)
{
    const int row = contactRow(m_contactsModel, contact.contactUuid);
    if (row < 0)
        return;
    m_contactsModel->removeContact(row);
    // Built anew from the remaining rows, so that the deleted contact no longer names callers.
    m_contactNumberIndex = ContactNumberIndex::of(*m_contactsModel);
}

void ZPGui::clearDirectoryModels()
{
    // The models are emptied rather than deleted, so views and proxies keep their source.
    if (m_extenModel)
        m_extenModel->setRowCount(0);
    if (m_contactsModel)
        m_contactsModel->clear();
    if (m_cdrModel)
        m_cdrModel->clear();
}

namespace
{
// Takes the member pointer by reference so that it can be set to null here. Blocks the calling
// thread until the build is done, and does nothing if none is pending.
template<typename Model>
void dropPendingBuild(QFutureWatcher<Model *> *&latest)
{
    QFutureWatcher<Model *> *watcher = latest;
    if (!watcher)
        return;
    // Null first: the finishing build must see that nobody waits for its model.
    latest = nullptr;
    watcher->waitForFinished();
    // Its finished() has not been delivered yet, so nobody else takes the model.
    delete watcher->result();
    delete watcher;
}
} // namespace

void ZPGui::dropPendingModelBuilds()
{
    dropPendingBuild(m_contactsModelWatcher);
    dropPendingBuild(m_cdrModelWatcher);
}
