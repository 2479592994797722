#pragma once

#include "PresortedOrder.h"

#include <QtCore/QSortFilterProxyModel>

// Filter of the contact tree: contact rows by the words of the search field,
// number rows always (they show with their contact).
class ContactFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ContactFilterProxyModel(QObject *parent = nullptr);

    // Takes the row order a model's builder worked out, if any.
    void setSourceModel(QAbstractItemModel *model) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    PresortedOrder presorted;
};
