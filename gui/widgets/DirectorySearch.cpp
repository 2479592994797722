#include "DirectorySearch.h"

#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QStringList>

namespace DirectorySearch
{
bool matchesAllWords(const QString &typed, const QString &searchText)
{
    const QStringList words = typed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (!searchText.contains(word, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool proxyAcceptsRow(const QSortFilterProxyModel &proxy, int sourceRow, const QModelIndex &sourceParent)
{
    if (sourceParent.isValid())
        return true;
    const QString typed = proxy.filterRegExp().pattern();
    if (typed.trimmed().isEmpty())
        return true;
    const QModelIndex cell = proxy.sourceModel()->index(sourceRow, proxy.filterKeyColumn(), sourceParent);
    return matchesAllWords(typed, cell.data(proxy.filterRole()).toString());
}
} // namespace DirectorySearch
