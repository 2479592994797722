/*
 * Points the inherited directory filter at the search text of column 3 and reports drops as taken
 * without touching the model.
 */
#include "ExtenFilterProxyModel.h"

#include "DirectoryItemRole.h"

ExtenFilterProxyModel::ExtenFilterProxyModel(QObject *parent)
    : DirectoryFilterProxyModel(parent)
{
    setFilterRole(SearchTextRole);
    setFilterKeyColumn(3);
}

bool ExtenFilterProxyModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    return true;
}
