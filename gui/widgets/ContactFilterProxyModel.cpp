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

void ContactFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    presorted.take(this, model);
    QSortFilterProxyModel::setSourceModel(model);
}

bool ContactFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    bool less = false;
    if (presorted.compare(*this, left, right, &less))
        return less;
    return QSortFilterProxyModel::lessThan(left, right);
}
