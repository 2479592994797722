#pragma once

#include <QtWidgets/QStyledItemDelegate>

// Paints a row of the chat sessions list: a light blue band when selected and
// a round badge with the unread count ("9+" above 9) at the right.
class chatContactItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int extenRole = 1001;
    static constexpr int unreadRole = 1002;
    static constexpr int badgeSize = 16;

    explicit chatContactItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The badge's circle in a row's rectangle.
    static QRect badgeRect(const QRect &row);
    static QString badgeText(int count);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
