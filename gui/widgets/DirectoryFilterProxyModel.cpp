#include "DirectoryFilterProxyModel.h"

#include "DirectorySearch.h"

DirectoryFilterProxyModel::DirectoryFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void DirectoryFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    presorted.take(this, model);
    // The views ask for the new rows at once, which filters every one of them.
    const DirectorySearch::Pass pass(*this);
    QSortFilterProxyModel::setSourceModel(model);
}

void DirectoryFilterProxyModel::setFilterRegExp(const QRegExp &pattern)
{
    const DirectorySearch::Pass pass(*this, pattern);
    QSortFilterProxyModel::setFilterRegExp(pattern);
}

void DirectoryFilterProxyModel::refilter()
{
    const DirectorySearch::Pass pass(*this);
    invalidateFilter();
}

bool DirectoryFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return DirectorySearch::proxyAcceptsRow(*this, sourceRow, sourceParent);
}

bool DirectoryFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    bool less = false;
    if (presorted.compare(*this, left, right, &less))
        return less;
    return QSortFilterProxyModel::lessThan(left, right);
}
