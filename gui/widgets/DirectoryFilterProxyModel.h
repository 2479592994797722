#pragma once

#include "ModelChangeWatch.h"
#include "PresortedOrder.h"

#include <QtCore/QSortFilterProxyModel>

// The sorting and filtering proxy of a directory or call-history view: rows
// by the words of the search field, number rows always; the first sort of a
// new model in the order its builder worked out.
namespace DirectorySearch
{
class Pass;
}

class DirectoryFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit DirectoryFilterProxyModel(QObject *parent = nullptr);

    // In the worker that builds a model: stores on it the filter texts of its top-level rows (the
    // `role` of `column`), so that the first filtering by words does not read them in the GUI thread.
    static void attachTexts(QAbstractItemModel *model, int role, int column);
    // Marks a model that makes a row's filter text from its own fields when asked: the proxy reads
    // the texts at each filtering, in model order, instead of keeping a copy of every row's.
    static void makeTextsWhenAsked(QAbstractItemModel *model);

    // Takes the row order and the filter texts a model's builder worked out, if any.
    void setSourceModel(QAbstractItemModel *model) override;

    // As the base class's, reading the new pattern once for all the rows it filters again.
    void setFilterRegExp(const QRegExp &pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

    // Filters the rows again, reading the pattern once.
    void refilter();

private:
    // Hands the pass the filter texts of the top-level rows when it filters by words, reading them
    // in model order the first time: the proxy asks for rows in its own order, which walks the
    // items all over memory.
    void lendTexts(DirectorySearch::Pass &pass, QAbstractItemModel *model);
    void takeTexts(QAbstractItemModel *model);
    void keepTexts(QAbstractItemModel *model, QVector<QString> texts, int role, int column);
    void dropTexts();

    PresortedOrder presorted;
    QVector<QString> m_texts; // by model row; empty when not read
    int m_textsRole = -1;
    int m_textsColumn = -1;
    ModelChangeWatch m_textsWatch;
};
