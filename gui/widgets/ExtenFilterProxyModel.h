#pragma once

#include "DirectoryFilterProxyModel.h"

// Filter of the extension tree: extension rows by the words of the search
// field, number rows always. Drops are accepted here and handled by the view.
class ExtenFilterProxyModel : public DirectoryFilterProxyModel
{
    Q_OBJECT
public:
    explicit ExtenFilterProxyModel(QObject *parent = nullptr);

    bool
    dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;
};
