#include "ZPGui.h"

#include "CdrFilterProxyModel.h"
#include "ContactDetails.h"
#include "ContactFilterProxyModel.h"
#include "CustomTreeView.h"
#include "ExtenFilterProxyModel.h"
#include "GuiUtils.h"
#include "Linkora.h"
#include "ZSettingsDialog.h"
#include "cdrItemDelegate.h"
#include "contactItemDelegate.h"
#include "extenItemDelegate.h"

#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>

QStandardItemModel *ZPGui::initContactsBookModel()
{
    return new QStandardItemModel(0, 1);
}

QStandardItemModel *ZPGui::initExtenModel()
{
    return new QStandardItemModel(0, 1);
}

QStandardItemModel *ZPGui::initCdrModel()
{
    return new QStandardItemModel(0, 1);
}

void ZPGui::initContactTables(CustomTreeView *view, bool restoreHeaders)
{
    if (!m_contactDelegate)
        m_contactDelegate = new contactItemDelegate(view, m_tableRowHeight);
    view->setItemDelegate(m_contactDelegate);
    if (restoreHeaders)
        m_settingsDialog->restoreTableHeaders(view);
}

void ZPGui::initExtensionsTables(CustomTreeView *view, bool restoreHeaders)
{
    extenItemDelegate *&delegate = view == tvFavourites ? m_favouritesDelegate : m_extenDelegate;
    if (!delegate)
        delegate = new extenItemDelegate(view, m_tableRowHeight);
    view->setItemDelegate(delegate);
    if (restoreHeaders)
        m_settingsDialog->restoreTableHeaders(view);
}

void ZPGui::initCdrTables(CustomTreeView *view, bool restoreHeaders)
{
    if (!m_cdrDelegate)
        m_cdrDelegate = new cdrItemDelegate(view, m_tableRowHeight);
    view->setItemDelegate(m_cdrDelegate);
    if (restoreHeaders)
        m_settingsDialog->restoreTableHeaders(view);
}

void ZPGui::onCdrFilterChanged(ZctiConfig::ZCdrFilterFlags)
{
}

void ZPGui::onCdrFilterClosed()
{
}

namespace
{
void restartSearch(QTimer *timer)
{
    timer->stop();
    timer->start(250);
}

QRegExp searchPattern(const QString &text)
{
    return QRegExp(text, Qt::CaseInsensitive, QRegExp::RegExp);
}
} // namespace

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

void ZPGui::triggerCdrSearch()
{
    m_cdrSearchTimer->stop();
    if (m_cdrProxy)
        m_cdrProxy->setFilterRegExp(searchPattern(txtCdrSearch->text()));
    cdrStckWidget->setCurrentWidget(tvCdr->model() && tvCdr->model()->rowCount() > 0 ? pageCdr : pageCdrNoResults);
}

void ZPGui::onUpdateCdrCurrentDate()
{
    const QDate today = QDate::currentDate();
    const int days = m_settingsDialog ? m_settingsDialog->getMaxCdrViewDays() : 0;
    cdrDateFrom->setMinimumDate(today.addDays(-days));
    cdrDateTo->setMaximumDate(today);
    cdrDateTo->setDate(today);
    cdrDateFrom->setDate(today.addDays(-days));
    const qint64 toMidnight = QDateTime::currentDateTime().msecsTo(QDateTime(today.addDays(1), QTime(0, 0)));
    m_cdrDateTimer->start(GuiUtils::randomValue(int(toMidnight), 300000));
}

void ZPGui::onDateFilterChanged()
{
    if (m_cdrProxy)
        m_cdrProxy->setFilterDateRange(cdrDateFrom->date(), cdrDateTo->date());
}

void ZPGui::refreshContactsList()
{
    if (m_zctic && m_loggedIn)
        m_zctic->getContactsList(false, LINKORA::PB_TYPE_ALL);
}

void ZPGui::refreshCdr(bool current)
{
    if (m_zctic && m_loggedIn)
        m_zctic->getCDR(current);
}

void ZPGui::recvdPhonebook(PhoneBookList, LINKORA::PhonebookTypeFlags)
{
}

void ZPGui::updateExtenListStatus(const BuddyStatusMap &)
{
}

void ZPGui::updateExtenStatus(const BuddyStatus &)
{
}

void ZPGui::recvdCdr(const Cdr &)
{
}

void ZPGui::onClickedOnExtenTable(const QModelIndex &)
{
}

void ZPGui::onDblClickedOnContactsTable(const QModelIndex &)
{
}

void ZPGui::onDblClickedOnCdrTable(const QModelIndex &)
{
}

void ZPGui::ext_cxtMenu(const QPoint &)
{
}

void ZPGui::cont_cxtMenu(const QPoint &)
{
}

void ZPGui::cdr_cxtMenu(const QPoint &)
{
}

void ZPGui::onAddNewContactRequested(QString)
{
}

void ZPGui::onZctiServicesChanged()
{
}

void ZPGui::onCdrSettingsChanged()
{
}

void ZPGui::onSmsSendRequest()
{
}

QSharedPointer<ContactDetails> ZPGui::resolveContactNumber(const QString &number) const
{
    // The phonebook model is not searched yet: the extensions are what the window knows.
    const auto it = extenDetailsMap.constFind(number);
    if (number.isEmpty() || it == extenDetailsMap.cend())
        return {};
    auto contact = QSharedPointer<ContactDetails>::create();
    contact->name = it->name;
    contact->company = it->company;
    contact->department = it->department;
    return contact;
}
