/*
 * Holds the painting steps shared by the delegates derived from this class. A subclass's paint
 * starts with beginPaint or beginEntryPaint, which fill opt, a cleaned copy of the option, and
 * draw the hover background; the result tells whether the cell is still to be painted. The
 * subclass can then use drawNormally for the whole item, or drawBackground and drawCentred for a
 * picture alone. Picture and text positions follow from iconSize, so they change with setIconSize.
 */
#include "CustomItemDelegate.h"

#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "OutsideText.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

// view may be null: the icon size then comes from the style, and paintNumberRow leaves out the
// spanning.
CustomItemDelegate::CustomItemDelegate(CustomTreeView *view, int rowHeight)
    : QStyledItemDelegate(nullptr)
    , view(view)
    , iconSize(view ? view->iconSize() : QSize())
    , rowHeight(rowHeight)
    , hoverColor(214, 237, 250, 255)
{
    // A view without an icon size set reports (-1, -1): use the small icon size.
    if (!iconSize.isValid()) {
        const int side = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
        iconSize = QSize(side, side);
    }
}

void CustomItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call fills the text from the model, so the cleaning has to come after it.
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = OutsideText::withoutBidiControls(option->text);
    option->textElideMode = Qt::ElideRight;
    option->showDecorationSelected = false;
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
}

bool CustomItemDelegate::beginPaint(QPainter *painter,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index,
                                    QStyleOptionViewItem &opt) const
{
    opt = option;
    // opt is filled even when the index is not valid and false is returned.
    initStyleOption(&opt, index);
    if (!index.isValid())
        return false;
    // Filled before anything else is drawn, so that text and pictures lie over the hover colour.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(opt.rect, hoverColor);
    return true;
}

void CustomItemDelegate::drawNormally(QPainter *painter, const QStyleOptionViewItem &opt)
{
    // The widget's own style comes first, so that a style sheet set on the view takes effect.
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

void CustomItemDelegate::drawBackground(QPainter *painter, QStyleOptionViewItem opt)
{
    // opt is taken by value, so the caller's option keeps its text and icon.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    drawNormally(painter, opt);
}

QPixmap CustomItemDelegate::loadPicture(const char *resource) const
{
    // Scaled to the iconSize of this moment: a picture loaded before setIconSize keeps its old
    // size and has to be loaded again.
    return QPixmap(QString::fromLatin1(resource)).scaled(iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QRect CustomItemDelegate::pictureRect(const QRect &cell, const QPixmap &picture, bool leading) const
{
    // The height is that of the icon and the width follows the picture's proportions, up to the
    // icon's width. With a 16x16 icon size a 12x24 picture gets w = 16 * 12 / 24 = 8; a picture of
    // height 0 gets width 0 instead of a division by zero.
    const int h = iconSize.height();
    const int w = picture.height() > 0 ? qMin(h * picture.width() / picture.height(), iconSize.width()) : 0;
    // A leading picture is centred in an icon-wide strip 3 pixels from the cell's left edge, so
    // pictures of different widths line up from row to row: for w = 8 above, x is left + 4 + 3.
    const int x = leading ? cell.left() + qAbs(iconSize.width() - w) / 2 + 3 : cell.left() + (cell.width() - w) / 2;
    const int y = cell.top() + (cell.height() - h) / 2;
    return QRect(x, y, w, h);
}

void CustomItemDelegate::drawCentred(QPainter *painter, const QRect &cell, const QPixmap *picture) const
{
    if (!picture || picture->isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawPixmap(pictureRect(cell, *picture, false), *picture);
    painter->restore();
}

bool CustomItemDelegate::beginEntryPaint(QPainter *painter,
                                         const QStyleOptionViewItem &option,
                                         const QModelIndex &index,
                                         QStyleOptionViewItem &opt,
                                         const QPixmap *const kindPictures[4]) const
{
    // False covers two cases, an index that is not valid and a number row already painted; in both
    // the caller has nothing left to draw.
    if (!beginPaint(painter, option, index, opt))
        return false;
    if (!index.parent().isValid())
        return true;
    paintNumberRow(painter, opt, index, kindPictures);
    return false;
}

void CustomItemDelegate::paintNumberRow(QPainter *painter,
                                        const QStyleOptionViewItem &opt,
                                        const QModelIndex &index,
                                        const QPixmap *const kindPictures[4]) const
{
    // The span is set only when it is missing, because setting it makes the view repaint, and
    // doing so in each paint would never come to rest.
    if (view && !view->isFirstColumnSpanned(index.row(), index.parent()))
        view->setFirstColumnSpanned(index.row(), index.parent(), true);
    const QString text = opt.text;
    drawBackground(painter, opt);

    bool ok = false;
    const int kind = index.data(KindRole).toInt(&ok);
    const QRect cell = opt.rect;
    // ok keeps a missing kind from passing as 0, and the range is tested before kind indexes the
    // array. The pointer used must not be null, though its pixmap may be.
    if (ok && kind >= NumberKindFixed && kind <= NumberKindEmail && !kindPictures[kind]->isNull()) {
        const QPixmap &picture = *kindPictures[kind];
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawPixmap(pictureRect(cell, picture, true), picture);
        painter->restore();
    }
    // The text starts at the same place with or without a picture: for a 16 pixel icon at 29,
    // which is 10 pixels after the strip that ends at 3 + 16.
    const QRect textCell = cell.adjusted(iconSize.width() + 13, 0, 0, 0);
    painter->drawText(textCell,
                      Qt::AlignLeft | Qt::AlignVCenter,
                      OutsideText::elided(text, opt.fontMetrics, textCell.width()));
}

bool CustomItemDelegate::helpEvent(QHelpEvent *event,
                                   QAbstractItemView *view,
                                   const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    // Any valid ToolTipRole value, even an empty string, counts as the cell's own tool tip and is
    // left to the base class, as is a cell without text.
    if (event && event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        const QString text = OutsideText::withoutBidiControls(index.data(Qt::DisplayRole).toString());
        if (!text.isEmpty()) {
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
