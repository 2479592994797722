#pragma once

#include "PresortedOrder.h"

#include <QtCore/QSortFilterProxyModel>

// The sorting and filtering proxy of a directory or call-history view: rows
// by the words of the search field, number rows always; the first sort of a
// new model in the order its builder worked out.
class DirectoryFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit DirectoryFilterProxyModel(QObject *parent = nullptr);

    // Takes the row order a model's builder worked out, if any.
    void setSourceModel(QAbstractItemModel *model) override;

    // As the base class's, reading the new pattern once for all the rows it filters again.
    void setFilterRegExp(const QRegExp &pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

    // Filters the rows again, reading the pattern once.
    void refilter();

private:
    PresortedOrder presorted;
};
