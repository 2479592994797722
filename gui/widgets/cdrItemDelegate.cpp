/*
 * Paints call history cells through the base delegate: beginPaint fills a local option and decides
 * whether drawNormally runs, while sizeHint supplies the configured row height.
 */
#include "cdrItemDelegate.h"

cdrItemDelegate::cdrItemDelegate(CustomTreeView *view, int rowHeight)
    : CustomItemDelegate(view, rowHeight)
{
}

QSize cdrItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(30, rowHeight);
}

void cdrItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt;
    if (beginPaint(painter, option, index, opt))
        drawNormally(painter, opt);
}
