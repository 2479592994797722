#pragma once

#include <QtCore/QSortFilterProxyModel>

// Filter of the contact tree: contact rows by the words of the search field,
// number rows always (they show with their contact).
class ContactFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ContactFilterProxyModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
