#pragma once

#include <QtCore/QSortFilterProxyModel>

// Filter of the favourites tree: the extension rows whose favourite mark holds
// the filter ("F"); with no filter set nothing is shown. Drops are accepted
// here and handled by the view.
class ExtenFavouriteFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ExtenFavouriteFilterProxyModel(QObject *parent = nullptr);

    // Reads the filter once for all the rows of the new model.
    void setSourceModel(QAbstractItemModel *model) override;

    bool
    dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
