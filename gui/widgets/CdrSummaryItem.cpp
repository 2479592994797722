/*
 * Builds a call row's accessible text on request from its sibling items, falling back to whatever
 * is stored on the item.
 */
#include "CdrSummaryItem.h"

#include <QtGui/QStandardItemModel>

void CdrSummaryItem::setSummary(const QString &summary)
{
    m_summary = summary;
}

QVariant CdrSummaryItem::data(int role) const
{
    QVariant stored = QStandardItem::data(role);
    if (role != Qt::AccessibleTextRole || stored.isValid())
        return stored;
    const QStandardItemModel *owner = model();
    // Without an owning model there are no siblings to read, and outside column 0 the texts would
    // not fit the summary's places.
    if (!owner || m_summary.isEmpty() || column() != 0)
        return stored;
    const int r = row();
    const auto text = [owner, r](int c) {
        const QStandardItem *item = owner->item(r, c);
        return item ? item->text() : QString();
    };
    return m_summary.arg(toolTip(), text(1), text(2), text(3), text(4));
}

QStandardItem *CdrSummaryItem::clone() const
{
    auto *item = new CdrSummaryItem;
    *item = *this;
    return item;
}
