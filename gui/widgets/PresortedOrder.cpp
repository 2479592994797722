#include "PresortedOrder.h"

#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QVariant>
#include <QtGui/QStandardItemModel>

#include <algorithm>

Q_DECLARE_METATYPE(QVector<int>)

namespace
{
constexpr char kPositions[] = "zctiPresortedPositions";
constexpr char kSorting[] = "zctiPresortedSorting";

QVariantList sortingValue(const PresortedOrder::Sorting &s)
{
    return {s.column, int(s.order), s.role, int(s.caseSensitivity), s.localeAware};
}

void store(QAbstractItemModel *model, const QVector<int> &position, const PresortedOrder::Sorting &sorting)
{
    model->setProperty(kPositions, QVariant::fromValue(position));
    model->setProperty(kSorting, sortingValue(sorting));
}
} // namespace

PresortedOrder::Sorting PresortedOrder::sortingOf(const QSortFilterProxyModel &proxy)
{
    Sorting s;
    s.column = proxy.sortColumn();
    s.order = proxy.sortOrder();
    s.role = proxy.sortRole();
    s.caseSensitivity = proxy.sortCaseSensitivity();
    s.localeAware = proxy.isSortLocaleAware();
    return s;
}

void PresortedOrder::attach(QAbstractItemModel *model, const Sorting &sorting)
{
    if (sorting.column < 0 || sorting.column >= model->columnCount())
        return;
    // The same comparison the proxy in the GUI thread would make, done here.
    QSortFilterProxyModel sorter;
    sorter.setSortRole(sorting.role);
    sorter.setSortCaseSensitivity(sorting.caseSensitivity);
    sorter.setSortLocaleAware(sorting.localeAware);
    sorter.setSourceModel(model);
    sorter.sort(sorting.column, sorting.order);
    const int rows = model->rowCount();
    QVector<int> position(rows, 0);
    for (int p = 0; p < rows; ++p)
        position[sorter.mapToSource(sorter.index(p, 0)).row()] = p;
    sorter.setSourceModel(nullptr);
    store(model, position, sorting);
}

void PresortedOrder::attachTexts(QAbstractItemModel *model, const Sorting &sorting)
{
    if (sorting.column < 0 || sorting.column >= model->columnCount())
        return;
    const int rows = model->rowCount();
    // A null entry is an item without a value: the proxy puts those last.
    QVector<QString> texts(rows);
    QVector<bool> valued(rows, true);
    for (int r = 0; r < rows; ++r) {
        const QVariant value = model->index(r, sorting.column).data(sorting.role);
        if (!value.isValid())
            valued[r] = false;
        else if (value.userType() == QMetaType::QString)
            texts[r] = value.toString();
        else
            return;
    }
    // The proxy's comparison of two texts, with the rows not holding one after all others.
    auto less = [&](int l, int r) {
        if (!valued[l])
            return false;
        if (!valued[r])
            return true;
        if (sorting.localeAware)
            return texts[l].localeAwareCompare(texts[r]) < 0;
        return texts[l].compare(texts[r], sorting.caseSensitivity) < 0;
    };
    QVector<int> order(rows);
    for (int r = 0; r < rows; ++r)
        order[r] = r;
    // Ties stay in model order, as in the proxy's stable sort; descending asks whether right comes before left.
    if (sorting.order == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
            return less(r, l);
        });
    QVector<int> position(rows, 0);
    for (int p = 0; p < rows; ++p)
        position[order[p]] = p;
    store(model, position, sorting);
}

void PresortedOrder::take(QSortFilterProxyModel *proxy, QAbstractItemModel *model)
{
    drop();
    if (!model)
        return;
    const QVariant positions = model->property(kPositions);
    const QVariantList sorting = model->property(kSorting).toList();
    if (!positions.isValid() || sorting.size() != 5)
        return;
    model->setProperty(kPositions, QVariant());
    model->setProperty(kSorting, QVariant());
    m_position = positions.value<QVector<int>>();
    m_sorting.column = sorting[0].toInt();
    m_sorting.order = Qt::SortOrder(sorting[1].toInt());
    m_sorting.role = sorting[2].toInt();
    m_sorting.caseSensitivity = Qt::CaseSensitivity(sorting[3].toInt());
    m_sorting.localeAware = sorting[4].toBool();
    if (m_position.size() != model->rowCount()) {
        drop();
        return;
    }
    if (auto *items = qobject_cast<QStandardItemModel *>(model))
        m_root = items->invisibleRootItem();
    // Connected before the proxy connects itself, so the order is gone before the proxy reacts.
    m_watch.watch(model, proxy, [this] {
        drop();
    });
}

bool PresortedOrder::compare(const QSortFilterProxyModel &proxy,
                             const QModelIndex &left,
                             const QModelIndex &right,
                             bool *less) const
{
    if (m_position.isEmpty())
        return false;
    // Top-level rows of an item model share the root as internal pointer; asking for the
    // parent of each index would cost more than the rest of the comparison.
    if (m_root) {
        if (left.internalPointer() != m_root || right.internalPointer() != m_root)
            return false;
    } else if (left.parent().isValid() || right.parent().isValid()) {
        return false;
    }
    const Sorting now = sortingOf(proxy);
    if (now.column != m_sorting.column || now.order != m_sorting.order || now.role != m_sorting.role
        || now.caseSensitivity != m_sorting.caseSensitivity || now.localeAware != m_sorting.localeAware)
        return false;
    const int l = left.row();
    const int r = right.row();
    if (l < 0 || r < 0 || l >= m_position.size() || r >= m_position.size())
        return false;
    // A descending sort asks whether right comes before left.
    *less = m_sorting.order == Qt::AscendingOrder ? m_position[l] < m_position[r] : m_position[l] > m_position[r];
    return true;
}

void PresortedOrder::drop()
{
    m_watch.stop();
    m_position.clear();
    m_root = nullptr;
}
