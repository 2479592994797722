#pragma once

#include "CustomItemDelegate.h"

// Painter of the call history: the model's own icons and texts, with the
// hover background and no selection drawing.
class cdrItemDelegate : public CustomItemDelegate
{
    Q_OBJECT
public:
    cdrItemDelegate(CustomTreeView *view, int rowHeight);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
