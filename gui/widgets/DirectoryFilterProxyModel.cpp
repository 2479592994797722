#include "DirectoryFilterProxyModel.h"

#include "DirectorySearch.h"

DirectoryFilterProxyModel::DirectoryFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void DirectoryFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    presorted.take(this, model);
    dropTexts();
    // The views ask for the new rows at once, which filters every one of them.
    DirectorySearch::Pass pass(*this);
    if (model)
        lendTexts(pass, model);
    QSortFilterProxyModel::setSourceModel(model);
}

void DirectoryFilterProxyModel::setFilterRegExp(const QRegExp &pattern)
{
    DirectorySearch::Pass pass(*this, pattern);
    lendTexts(pass, sourceModel());
    QSortFilterProxyModel::setFilterRegExp(pattern);
}

void DirectoryFilterProxyModel::refilter()
{
    DirectorySearch::Pass pass(*this);
    lendTexts(pass, sourceModel());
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

void DirectoryFilterProxyModel::lendTexts(DirectorySearch::Pass &pass, QAbstractItemModel *model)
{
    if (pass.words().isEmpty() || !model)
        return;
    if (m_texts.isEmpty() || m_textsRole != filterRole() || m_textsColumn != filterKeyColumn()) {
        dropTexts();
        const int rows = model->rowCount();
        if (rows == 0 || filterKeyColumn() < 0)
            return;
        m_texts.reserve(rows);
        for (int r = 0; r < rows; ++r)
            m_texts << model->index(r, filterKeyColumn()).data(filterRole()).toString();
        m_textsRole = filterRole();
        m_textsColumn = filterKeyColumn();
        m_textsWatch.watch(model, this, [this] {
            dropTexts();
        });
    }
    pass.useTexts(&m_texts);
}

void DirectoryFilterProxyModel::dropTexts()
{
    m_textsWatch.stop();
    m_texts = QVector<QString>();
    m_textsRole = -1;
    m_textsColumn = -1;
}
