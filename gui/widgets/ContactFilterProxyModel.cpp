#include "ContactFilterProxyModel.h"

#include "DirectoryItemRole.h"

ContactFilterProxyModel::ContactFilterProxyModel(QObject *parent)
    : DirectoryFilterProxyModel(parent)
{
    setFilterRole(SearchTextRole);
    setFilterKeyColumn(0);
}
