#include "DirectorySearch.h"

#include <QtCore/QSortFilterProxyModel>

namespace DirectorySearch
{
namespace
{
thread_local Pass *innermost = nullptr;

QStringList wordsOf(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    return typed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool containsAll(const QStringList &words, const QString &searchText)
{
    for (const QString &word : words) {
        if (!searchText.contains(word, Qt::CaseInsensitive))
            return false;
    }
    return true;
}
} // namespace

bool matchesAllWords(const QString &typed, const QString &searchText)
{
    return containsAll(typed.split(QLatin1Char(' '), Qt::SkipEmptyParts), searchText);
}

bool proxyAcceptsRow(const QSortFilterProxyModel &proxy, int sourceRow, const QModelIndex &sourceParent)
{
    if (sourceParent.isValid())
        return true;
    const Pass *pass = Pass::of(proxy);
    const QStringList words = pass ? pass->words() : wordsOf(proxy.filterRegExp().pattern());
    if (words.isEmpty())
        return true;
    const QModelIndex cell = proxy.sourceModel()->index(sourceRow, proxy.filterKeyColumn(), sourceParent);
    return containsAll(words, cell.data(proxy.filterRole()).toString());
}

Pass::Pass(const QSortFilterProxyModel &proxy)
    : Pass(proxy, proxy.filterRegExp())
{
}

Pass::Pass(const QSortFilterProxyModel &proxy, const QRegExp &pattern)
    : m_proxy(&proxy)
    , m_pattern(pattern)
    , m_words(wordsOf(pattern.pattern()))
    , m_outer(innermost)
{
    innermost = this;
}

Pass::~Pass()
{
    innermost = m_outer;
}

const Pass *Pass::of(const QSortFilterProxyModel &proxy)
{
    for (const Pass *pass = innermost; pass; pass = pass->m_outer) {
        if (pass->m_proxy == &proxy)
            return pass;
    }
    return nullptr;
}
} // namespace DirectorySearch
