#pragma once

#include "ZctiConfig.h"

#include "DirectoryFilterProxyModel.h"
#include "ModelChangeWatch.h"

#include <QtCore/QDate>
#include <QtCore/QVector>

#include <limits>

// Filter of the call history: the categories of the filter window's flags,
// the panel's date range and the words of its search field.
class CdrFilterProxyModel : public DirectoryFilterProxyModel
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

    // In the worker that builds a history model: stores on it the categories and
    // the day of each record, which the filter would otherwise read from the items
    // of every row when the model is shown.
    static void attachRowFacts(QAbstractItemModel *model);

    // Takes the row order and the row facts a model's builder worked out, if any.
    void setSourceModel(QAbstractItemModel *model) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

public:
    // What the filter reads of one record, besides its search text.
    // Eight bytes a record: a long history holds tens of thousands.
    struct RowFacts {
        int categories; // filter flags
        qint32 day; // Julian day, or noDay
    };
    static constexpr qint32 noDay = std::numeric_limits<qint32>::min();

private:
    static RowFacts factsOf(const QAbstractItemModel &model, int row, bool withDay);
    void dropFacts();

    QVector<RowFacts> facts; // by model row, until the model changes
    ModelChangeWatch factsWatch;
    QDate minimumDate;
    QDate maximumDate;
    ZctiConfig::ZCdrFilterFlags cdrFilter;
};

Q_DECLARE_METATYPE(QVector<CdrFilterProxyModel::RowFacts>)
