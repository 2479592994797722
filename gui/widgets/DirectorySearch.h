#pragma once

#include <QtCore/QString>

class QModelIndex;
class QSortFilterProxyModel;

// The search-field rule of the directory and call-history views: the typed
// text is split at blanks and every word must occur in the row's search text,
// in any order and letter case. Words are plain text, so "+39" or "a.b" match
// themselves.
namespace DirectorySearch
{
bool matchesAllWords(const QString &typed, const QString &searchText);

// The rule applied by a proxy to one source row: number rows (with a valid
// parent) always pass; other rows match the proxy's filter pattern against
// the filter role of its key column.
bool proxyAcceptsRow(const QSortFilterProxyModel &proxy, int sourceRow, const QModelIndex &sourceParent);
} // namespace DirectorySearch
