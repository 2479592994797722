/*
 * Keeps the filter texts of the top-level rows in one vector, so that a filter run compares
 * strings without asking the model for each row. A builder can leave the texts on the model as
 * dynamic properties, which setSourceModel takes over; otherwise lendTexts reads them at the first
 * filtering by words. Each base-class call here that filters again runs inside a Pass, which
 * carries the words and texts to filterAcceptsRow.
 */
#include "DirectoryFilterProxyModel.h"

#include "DirectorySearch.h"

namespace
{
constexpr char kTexts[] = "zctiFilterTexts";
constexpr char kTextsKey[] = "zctiFilterTextsKey";
constexpr char kTextsWhenAsked[] = "zctiFilterTextsWhenAsked";

QVector<QString> readTexts(const QAbstractItemModel &model, int role, int column)
{
    QVector<QString> texts;
    const int rows = model.rowCount();
    texts.reserve(rows);
    for (int r = 0; r < rows; ++r)
        texts << model.index(r, column).data(role).toString();
    return texts;
}
} // namespace

DirectoryFilterProxyModel::DirectoryFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void DirectoryFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    presorted.take(this, model);
    takeTexts(model);
    // The views ask for the new rows at once, which filters every one of them.
    DirectorySearch::Pass pass(*this);
    // The model is passed on explicitly because sourceModel() still returns the old one until the
    // base call below.
    if (model)
        lendTexts(pass, model);
    QSortFilterProxyModel::setSourceModel(model);
}

void DirectoryFilterProxyModel::setFilterRegExp(const QRegExp &pattern)
{
    // filterRegExp() still holds the old pattern here, so the pass gets the new one directly.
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

void DirectoryFilterProxyModel::attachTexts(QAbstractItemModel *model, int role, int column)
{
    if (column < 0 || column >= model->columnCount())
        return;
    model->setProperty(kTexts, QVariant::fromValue(readTexts(*model, role, column)));
    model->setProperty(kTextsKey, QVariantList{role, column});
}

void DirectoryFilterProxyModel::makeTextsWhenAsked(QAbstractItemModel *model)
{
    model->setProperty(kTextsWhenAsked, true);
}

void DirectoryFilterProxyModel::takeTexts(QAbstractItemModel *model)
{
    dropTexts();
    if (!model)
        return;
    const QVariant texts = model->property(kTexts);
    const QVariantList key = model->property(kTextsKey).toList();
    if (!texts.isValid() || key.size() != 2)
        return;
    model->setProperty(kTexts, QVariant());
    model->setProperty(kTextsKey, QVariant());
    const QVector<QString> taken = texts.value<QVector<QString>>();
    // Texts are found by row number, so a list whose length differs from the row count cannot be
    // matched to rows and is discarded.
    if (taken.size() == model->rowCount())
        keepTexts(model, taken, key[0].toInt(), key[1].toInt());
}

void DirectoryFilterProxyModel::lendTexts(DirectorySearch::Pass &pass, QAbstractItemModel *model)
{
    if (pass.words().isEmpty() || !model || model->property(kTextsWhenAsked).toBool())
        return;
    // Role and column tell what m_texts was read for. dropTexts sets both to -1, so dropped texts
    // are read again here.
    if (m_textsRole != filterRole() || m_textsColumn != filterKeyColumn()) {
        if (filterKeyColumn() < 0 || model->rowCount() == 0) {
            dropTexts();
            return;
        }
        keepTexts(model, readTexts(*model, filterRole(), filterKeyColumn()), filterRole(), filterKeyColumn());
    }
    // The pass gets a pointer, not a copy: if dropTexts runs meanwhile, the pass sees an empty
    // vector and proxyAcceptsRow reads the cells instead.
    pass.useTexts(&m_texts);
}

void DirectoryFilterProxyModel::keepTexts(QAbstractItemModel *model, QVector<QString> texts, int role, int column)
{
    dropTexts();
    m_texts = std::move(texts);
    m_textsRole = role;
    m_textsColumn = column;
    m_textsWatch.watch(model, this, [this] {
        dropTexts();
    });
}

void DirectoryFilterProxyModel::dropTexts()
{
    m_textsWatch.stop();
    m_texts = QVector<QString>();
    m_textsRole = -1;
    m_textsColumn = -1;
}
