#pragma once

#include <QtGui/QStandardItem>

// The first item of a call-history row. Its accessible text, the call's
// summary, is composed from the row when asked: a history of tens of thousands
// of calls would otherwise keep one long text per row that is hardly ever read.
// A text set on the item itself still holds over the composed one.
class CdrSummaryItem : public QStandardItem
{
public:
    // `summary` takes the description (the item's tool tip), then the texts of
    // columns 1 to 4: name, number, date and duration. One text shared by the rows.
    void setSummary(const QString &summary);

    QVariant data(int role = Qt::UserRole + 1) const override;
    QStandardItem *clone() const override;

private:
    QString m_summary;
};
