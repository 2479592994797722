#pragma once

#include "CustomItemDelegate.h"

#include <QtCore/QTimer>
#include <QtGui/QPixmap>

// Painter of the extension and favourites trees: presence, lamp and favourite
// columns as pictures, number rows with their kind picture, and the lamps of
// ringing extensions blinking red and green.
class extenItemDelegate : public CustomItemDelegate
{
    Q_OBJECT
public:
    extenItemDelegate(CustomTreeView *view, int rowHeight);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void startRinging();
    void stopRinging();
    bool isRinging() const
    {
        return ringing;
    }
    bool isRingingTimerActive() const
    {
        return ringingTimer.isActive();
    }
    // The lamp picture of ringing extensions now.
    const QPixmap *currentRingingPixmap() const
    {
        return ringingPixmap;
    }

    // The picture for a presence value and for a lamp state; null for values
    // that draw none.
    const QPixmap *presencePicture(const QVariant &presence) const;
    const QPixmap *lampPicture(const QVariant &blfStatus) const;

public slots:
    void changeRingingPixmap();
    void repaintRingingItems();

private:
    QPixmap fixedPixmap;
    QPixmap extenPixmap;
    QPixmap mobilePixmap;
    QPixmap emailPixmap;
    QPixmap readyPixmap;
    QPixmap awayPixmap;
    QPixmap busyPixmap;
    QPixmap unavailablePixmap;
    QPixmap offlinePixmap;
    QPixmap favouriteOffPixmap;
    QPixmap favouriteOnPixmap;
    QPixmap ledGrayPixmap;
    QPixmap ledRedPixmap;
    QPixmap ledGreenPixmap;
    QPixmap ledOrangePixmap;
    const QPixmap *ringingPixmap;
    bool ringing = false;
    QTimer ringingTimer;
};
