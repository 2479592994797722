/*
 * Filters contacts by their search text, asking the contact model directly where it can and
 * leaving other cases to the base class.
 */
#include "ContactFilterProxyModel.h"

#include "ContactsModel.h"
#include "DirectoryItemRole.h"

ContactFilterProxyModel::ContactFilterProxyModel(QObject *parent)
    : DirectoryFilterProxyModel(parent)
{
    setFilterRole(SearchTextRole);
    setFilterKeyColumn(0);
}

bool ContactFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *contacts = qobject_cast<const ContactsModel *>(sourceModel());
    // The short cut holds only for top-level rows of a ContactsModel with the role and column set
    // in the constructor.
    if (!contacts || sourceParent.isValid() || filterRole() != SearchTextRole || filterKeyColumn() != 0)
        return DirectoryFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    QVector<DirectorySearch::FoldedWord> scratch;
    const QVector<DirectorySearch::FoldedWord> &words = DirectorySearch::foldedWordsOf(*this, scratch);
    return words.isEmpty() || contacts->searchTextContains(sourceRow, words);
}
