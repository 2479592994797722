#pragma once

#include <QSortFilterProxyModel>

// View model of a directory tree; its filter rules come with the directory views.
class ExtenFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ExtenFilterProxyModel(QObject *parent = nullptr)
        : QSortFilterProxyModel(parent)
    {
    }
};
