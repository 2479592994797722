#pragma once

#include "ModelChangeWatch.h"

#include <QtCore/QModelIndex>
#include <QtCore/QVector>

class QAbstractItemModel;
class QSortFilterProxyModel;

// The order a sorting proxy will give the top-level rows of a model, worked
// out by the worker that builds the model, so that the proxy in the GUI
// thread compares two row numbers instead of two item texts when it first
// sorts tens of thousands of rows. It is the order of the proxy's own
// comparison (ties kept in model order); it holds for the sort column and
// order it was made for and is dropped at the first change of the model.
class PresortedOrder
{
public:
    // How a proxy sorts, read in the GUI thread when the build is asked for.
    struct Sorting {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        int role = Qt::DisplayRole;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
        bool localeAware = false;
    };
    static Sorting sortingOf(const QSortFilterProxyModel &proxy);

    // In the worker: stores on the finished model the order of its rows under `sorting`.
    static void attach(QAbstractItemModel *model, const Sorting &sorting);
    // The same order, for a model whose sort column holds texts only, from the texts read once
    // instead of two items fetched and compared as variants for every comparison; no order is
    // stored when a row holds anything else there.
    static void attachTexts(QAbstractItemModel *model, const Sorting &sorting);

    // In the proxy: takes the order stored on its new source model (if any) and
    // forgets it as soon as the model changes. Call before the base class's setSourceModel.
    void take(QSortFilterProxyModel *proxy, QAbstractItemModel *model);

    // Whether the order decides the comparison of two top-level rows; `less` is its answer.
    bool
    compare(const QSortFilterProxyModel &proxy, const QModelIndex &left, const QModelIndex &right, bool *less) const;

private:
    void drop();

    Sorting m_sorting;
    QVector<int> m_position; // by model row: the row's place in the sorted order
    ModelChangeWatch m_watch;
    const void *m_root = nullptr; // internal pointer of the top-level rows, when the model is known
};
