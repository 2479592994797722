#pragma once

#include "CustomItemDelegate.h"

#include <QtGui/QPixmap>

// Painter of the contact tree: one contact picture per contact, a red "!" on
// contacts not yet confirmed by a received phonebook, number rows with their
// kind picture.
class contactItemDelegate : public CustomItemDelegate
{
    Q_OBJECT
public:
    contactItemDelegate(CustomTreeView *view, int rowHeight);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap fixedPixmap;
    QPixmap extenPixmap;
    QPixmap mobilePixmap;
    QPixmap emailPixmap;
    QPixmap contactPixmap;
};
