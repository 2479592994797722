#pragma once

#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtWidgets/QStyledItemDelegate>

class CustomTreeView;
class QPixmap;

// Row painter of the directory and call-history trees: fixed row height, a
// light hover background, no selection or focus drawing. Made without parent;
// the window that creates it deletes it.
class CustomItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CustomItemDelegate(CustomTreeView *view, int rowHeight);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override = 0;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override = 0;

    // The window sets both again when its view mode changes, then repaints.
    void setIconSize(const QSize &size)
    {
        iconSize = size;
    }
    void setRowHeight(int height)
    {
        rowHeight = height;
    }
    QColor getHoverColor() const
    {
        return hoverColor;
    }

    // A cell without a tooltip of its own shows its whole text, which the row may elide.
    bool helpEvent(QHelpEvent *event,
                   QAbstractItemView *view,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

    // The start of every paint: the option without selection and focus, and
    // the hover background. False when the index is not valid.
    bool beginPaint(QPainter *painter,
                    const QStyleOptionViewItem &option,
                    const QModelIndex &index,
                    QStyleOptionViewItem &opt) const;
    static void drawNormally(QPainter *painter, const QStyleOptionViewItem &opt);
    // The item's background alone, without its text and icon.
    static void drawBackground(QPainter *painter, QStyleOptionViewItem opt);
    QPixmap loadPicture(const char *resource) const;
    void drawCentred(QPainter *painter, const QRect &cell, const QPixmap *picture) const;
    // The start of an entry painter: beginPaint, then a number row under an
    // entry painted whole (it spans the row: kind picture, then its text).
    // True when a top-level cell is left for the caller to paint.
    bool beginEntryPaint(QPainter *painter,
                         const QStyleOptionViewItem &option,
                         const QModelIndex &index,
                         QStyleOptionViewItem &opt,
                         const QPixmap *const kindPictures[4]) const;

    CustomTreeView *view;
    QSize iconSize;
    int rowHeight;
    QColor hoverColor;

private:
    void paintNumberRow(QPainter *painter,
                        const QStyleOptionViewItem &opt,
                        const QModelIndex &index,
                        const QPixmap *const kindPictures[4]) const;
    QRect pictureRect(const QRect &cell, const QPixmap &picture, bool leading) const;
};
