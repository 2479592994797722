/*
 * Lets a test read any item model with the chained calls of item classes. cells() wraps the model,
 * item() turns a row and column into a wrapped index, and each read goes straight to the model, so
 * nothing is cached. Both wrappers return themselves from the arrow operator, which is why
 * temporaries can be chained; do not keep that pointer beyond the expression.
 */
#pragma once

#include <QtCore/QAbstractItemModel>
#include <QtCore/QVariant>

// A model's cells read through its indexes, with the calls of an item:
// `cells(model)->item(r, c)->text()`.
class ModelCell
{
public:
    explicit ModelCell(const QModelIndex &index)
        : m_index(index)
    {
    }
    const ModelCell *operator->() const
    {
        return this;
    }
    QString text() const
    {
        return m_index.data(Qt::DisplayRole).toString();
    }
    QVariant data(int role) const
    {
        return m_index.data(role);
    }
    QString toolTip() const
    {
        return m_index.data(Qt::ToolTipRole).toString();
    }
    int row() const
    {
        return m_index.row();
    }
    // Counts the children of this cell, not its siblings. The cell must be valid, since an invalid
    // index has no model to ask.
    int rowCount() const
    {
        return m_index.model()->rowCount(m_index);
    }
    ModelCell child(int row) const
    {
        return ModelCell(m_index.model()->index(row, 0, m_index));
    }
    bool isValid() const
    {
        return m_index.isValid();
    }

private:
    QModelIndex m_index;
};

class ModelCells
{
public:
    explicit ModelCells(const QAbstractItemModel *model)
        : m_model(model)
    {
    }
    const ModelCells *operator->() const
    {
        return this;
    }
    ModelCell item(int row, int column) const
    {
        return ModelCell(m_model->index(row, column));
    }
    int rowCount() const
    {
        return m_model->rowCount();
    }

private:
    const QAbstractItemModel *m_model;
};

inline ModelCells cells(const QAbstractItemModel *model)
{
    return ModelCells(model);
}
