#include "ExtenFavouriteFilterProxyModel.h"

#include "DirectoryItemRole.h"

ExtenFavouriteFilterProxyModel::ExtenFavouriteFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setFilterRole(FavouriteRole);
    setFilterKeyColumn(7);
}

bool ExtenFavouriteFilterProxyModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return true;
}

bool ExtenFavouriteFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return true;
    const QRegExp filter = filterRegExp();
    if (filter.isEmpty())
        return false;
    const QModelIndex cell = sourceModel()->index(sourceRow, 7, sourceParent);
    return filter.indexIn(cell.data(FavouriteRole).toString()) >= 0;
}
