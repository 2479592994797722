#pragma once

#include <QSortFilterProxyModel>

// View model of a directory tree; its filter rules come with the directory views.
class ExtenFavouriteFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ExtenFavouriteFilterProxyModel(QObject *parent = nullptr)
        : QSortFilterProxyModel(parent)
    {
    }
};
