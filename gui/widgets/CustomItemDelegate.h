#pragma once

#include <QSize>
#include <QStyledItemDelegate>

// Row painter of a directory tree, made with the window's row height; the
// painting of each tree comes with the directory views.
class CustomItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CustomItemDelegate(QObject *view, int rowHeight)
        : QStyledItemDelegate(view)
        , m_rowHeight(rowHeight)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(16, m_rowHeight);
    }

private:
    int m_rowHeight;
};
