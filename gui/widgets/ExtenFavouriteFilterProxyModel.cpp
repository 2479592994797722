/*
 * Keeps the top-level rows whose favourite text in column 7 matches the filter pattern. While a
 * source model is being set, a stack-held pass supplies the pattern to filterAcceptsRow(); at
 * other times each call reads the filter itself.
 */
#include "ExtenFavouriteFilterProxyModel.h"

#include "DirectoryItemRole.h"
#include "DirectorySearch.h"

#include <optional>

ExtenFavouriteFilterProxyModel::ExtenFavouriteFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setFilterRole(FavouriteRole);
    setFilterKeyColumn(7);
}

void ExtenFavouriteFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // Must be alive during the base call, in which the rows may be filtered.
    const DirectorySearch::Pass pass(*this);
    QSortFilterProxyModel::setSourceModel(model);
}

bool ExtenFavouriteFilterProxyModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return true;
}

bool ExtenFavouriteFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Child rows pass unchecked; they still appear only under an accepted parent.
    if (sourceParent.isValid())
        return true;
    const DirectorySearch::Pass *pass = DirectorySearch::Pass::of(*this);
    // Holds the copy that the reference below binds to, so it must outlive the match.
    std::optional<QRegExp> own;
    if (!pass)
        own = filterRegExp();
    const QRegExp &filter = pass ? pass->pattern() : *own;
    if (filter.isEmpty())
        return false;
    const QModelIndex cell = sourceModel()->index(sourceRow, 7, sourceParent);
    return filter.indexIn(cell.data(FavouriteRole).toString()) >= 0;
}
