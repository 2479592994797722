#pragma once

#include <QDate>
#include <QSortFilterProxyModel>

// View model of the call history: the accepted date range; the rows' own
// filter rules come with the call-history view.
class CdrFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CdrFilterProxyModel(QObject *parent = nullptr)
        : QSortFilterProxyModel(parent)
    {
    }

    void setFilterDateRange(const QDate &from, const QDate &to)
    {
        m_from = from;
        m_to = to;
        invalidateFilter();
    }
    QDate filterDateFrom() const
    {
        return m_from;
    }
    QDate filterDateTo() const
    {
        return m_to;
    }

private:
    QDate m_from;
    QDate m_to;
};
