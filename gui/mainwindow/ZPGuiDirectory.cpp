#include "ZPGui.h"

#include "CustomTreeView.h"
#include "ZSettingsDialog.h"
#include "cdrItemDelegate.h"
#include "contactItemDelegate.h"
#include "extenItemDelegate.h"

#include <QStandardItemModel>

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
