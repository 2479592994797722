#include "ContactFilterProxyModel.h"

#include "DirectoryItemRole.h"
#include "DirectorySearch.h"

ContactFilterProxyModel::ContactFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setFilterRole(SearchTextRole);
    setFilterKeyColumn(0);
}

bool ContactFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return DirectorySearch::proxyAcceptsRow(*this, sourceRow, sourceParent);
}
