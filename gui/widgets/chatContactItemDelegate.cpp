/*
 * Draws chat session rows in layers: a selection band, then the standard item, then an unread
 * badge on top. The style's own selection, hover and focus drawing is switched off in
 * initStyleOption, so paint reads the selected flag from the original option. The unread count
 * comes from the model through unreadRole.
 */
#include "chatContactItemDelegate.h"

#include "ChatPanelTexts.h"
#include "OutsideText.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

chatContactItemDelegate::chatContactItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void chatContactItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = OutsideText::withoutBidiControls(option->text);
    // Left set, these flags would let the style paint its own highlight over the band from paint.
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
}

QRect chatContactItemDelegate::badgeRect(const QRect &row)
{
    const int gap = (row.height() - badgeSize) / 2;
    // QRect::right() is left + width - 1, hence the + 1. A 200 x 40 row at 0,0 has a gap of 12 and
    // puts the badge at 172,12, with equal margins above and to the right.
    return QRect(row.right() + 1 - gap - badgeSize, row.top() + gap, badgeSize, badgeSize);
}

QString chatContactItemDelegate::badgeText(int count)
{
    return count > 9 ? QLatin1String(ChatPanelTexts::badgeMany) : QString::number(count);
}

void chatContactItemDelegate::paint(QPainter *painter,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!index.isValid() || !index.model())
        return;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, QColor(214, 237, 250));
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int count = index.data(unreadRole).toInt();
    // A row with no unread value reads as 0 and gets no badge.
    if (count <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(QLatin1String(ChatPanelTexts::badgeColour)));
    const QRect badge = badgeRect(option.rect);
    painter->drawEllipse(badge);
    QFont font = option.font;
    font.setWeight(QFont::Bold);
    font.setPixelSize(int(badgeSize * 0.7));
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignCenter, badgeText(count));
    painter->restore();
}
