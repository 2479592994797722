#include "ExtenFilterProxyModel.h"

#include "DirectoryItemRole.h"
#include "DirectorySearch.h"

ExtenFilterProxyModel::ExtenFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setFilterRole(SearchTextRole);
    setFilterKeyColumn(3);
}

bool ExtenFilterProxyModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return true;
}

bool ExtenFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return DirectorySearch::proxyAcceptsRow(*this, sourceRow, sourceParent);
}
