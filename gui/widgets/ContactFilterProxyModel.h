#pragma once

#include <QSortFilterProxyModel>

// View model of a directory tree; its filter rules come with the directory views.
class ContactFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ContactFilterProxyModel(QObject *parent = nullptr)
        : QSortFilterProxyModel(parent)
    {
    }
};
