#pragma once

#include "ZctiConfig.h"

#include "PresortedOrder.h"
#include <QtCore/QDate>

#include <QtCore/QSortFilterProxyModel>

// Filter of the call history: the categories of the filter window's flags,
// the panel's date range and the words of its search field.
class CdrFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CdrFilterProxyModel(QObject *parent = nullptr);

    void setCdrFilter(ZctiConfig::ZCdrFilterFlags value);
    ZctiConfig::ZCdrFilterFlags cdrFilterValue() const
    {
        return cdrFilter;
    }
    void setFilterDateRange(const QDate &from, const QDate &to);
    void setFilterMinimumDate(const QDate &date);
    void setFilterMaximumDate(const QDate &date);
    QDate filterDateFrom() const
    {
        return minimumDate;
    }
    QDate filterDateTo() const
    {
        return maximumDate;
    }
    bool dateInRange(const QDate &date) const;

    // The categories of one record, as flags of the filter value: direction,
    // origin, destination and outcome. Answered and not answered are given
    // only for calls that have a direction.
    static ZctiConfig::ZCdrFilterFlags categoriesOf(const QString &callType, int attributes);

    // Takes the row order a model's builder worked out, if any.
    void setSourceModel(QAbstractItemModel *model) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    PresortedOrder presorted;
    QDate minimumDate;
    QDate maximumDate;
    ZctiConfig::ZCdrFilterFlags cdrFilter;
};
