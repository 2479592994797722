/*
 * Paints contact tree rows with pictures loaded once in the constructor. beginEntryPaint goes
 * first and may end the painting; after it, column 0 shows the contact picture and other columns
 * go to drawNormally. A contact whose SyncedRole is not true also gets a mark over its picture.
 */
#include "contactItemDelegate.h"

#include "DirectoryItemRole.h"
#include "DirectoryViewTexts.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

contactItemDelegate::contactItemDelegate(CustomTreeView *view, int rowHeight)
    : CustomItemDelegate(view, rowHeight)
    , fixedPixmap(loadPicture(DirectoryViewTexts::pictureFixed))
    , extenPixmap(loadPicture(DirectoryViewTexts::pictureExten))
    , mobilePixmap(loadPicture(DirectoryViewTexts::pictureMobile))
    , emailPixmap(loadPicture(DirectoryViewTexts::pictureEmail))
    , contactPixmap(loadPicture(DirectoryViewTexts::pictureContact))
{
}

QSize contactItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(16, rowHeight);
}

void contactItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt;
    const QPixmap *const kinds[4] = {&fixedPixmap, &extenPixmap, &mobilePixmap, &emailPixmap};
    if (!beginEntryPaint(painter, option, index, opt, kinds))
        return;
    if (index.column() != 0) {
        drawNormally(painter, opt);
        return;
    }
    drawBackground(painter, opt);
    drawCentred(painter, opt.rect, &contactPixmap);
    // A missing value reads as false too, so such a contact is marked.
    if (index.data(SyncedRole).toBool())
        return;
    // Added here and not yet back from the server.
    QFont font = opt.font;
    font.setPointSize(13);
    font.setWeight(75);
    QPalette palette = opt.palette;
    // drawItemText takes its colour from the palette role it is given, so the red goes into a copy
    // of the palette, for all colour groups.
    palette.setColor(QPalette::All, QPalette::Text, Qt::red);
    painter->save();
    painter->setFont(font);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawItemText(painter,
                        opt.rect,
                        Qt::AlignCenter,
                        palette,
                        true,
                        QLatin1String(DirectoryViewTexts::unconfirmedMark),
                        QPalette::Text);
    painter->restore();
}
