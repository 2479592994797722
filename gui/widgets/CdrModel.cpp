/*
 * Serves the call records as a flat table straight from a vector of rows, with no item object per
 * cell. data() sends column 0 to firstColumn(), which looks up the picture and description by the
 * row's type index, and answers the other columns from the row's own strings. Setting the call
 * types or the summary signals no change, so both belong before a view reads the model.
 */
#include "CdrModel.h"

#include "CallAttribute.h"
#include "DirectoryItemRole.h"

CdrModel::CdrModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CdrModel::setHeaders(const QStringList &texts, const QStringList &toolTips)
{
    m_headers = {texts, toolTips};
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CdrModel::setCallTypes(const QVector<QIcon> &icons, const QStringList &descriptions)
{
    m_icons = icons;
    m_descriptions = descriptions;
}

void CdrModel::setSummary(const QString &summary)
{
    m_summary = summary;
}

void CdrModel::reserve(int rows)
{
    m_rows.reserve(rows);
}

// The new row's index equals the old size, and the begin and end calls must enclose the append so
// that attached views and proxies stay in step.
void CdrModel::appendRecord(CdrRow row)
{
    const int at = m_rows.size();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(std::move(row));
    endInsertRows();
}

const CdrRow &CdrModel::record(int row) const
{
    return m_rows.at(row);
}

// Changes made through this reference emit no dataChanged, so a view already showing the row would
// keep its old content.
CdrRow &CdrModel::recordToFill(int row)
{
    return m_rows[row];
}

void CdrModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CdrModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CdrModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant CdrModel::firstColumn(const CdrRow &row, int role) const
{
    // A type of -1 or one past the descriptions counts as unknown and yields empty texts and a
    // null icon. The icon list is checked separately because its length may differ.
    const bool known = row.type >= 0 && row.type < m_descriptions.size();
    switch (role) {
    case EntryRole:
        return row.callType;
    case SourceRole:
        return QVariant::fromValue(LINKORA::CallAttributeFlags(row.attributes));
    case Qt::DecorationRole:
        return known && row.type < m_icons.size() ? m_icons.at(row.type) : QIcon();
    case Qt::ToolTipRole:
        return known ? m_descriptions.at(row.type) : QString();
    case Qt::AccessibleTextRole:
        if (m_summary.isEmpty())
            return {};
        // The multi-argument arg() fills all places in one pass, so a "%1" inside a caller's name
        // is not replaced again.
        return m_summary.arg(known ? m_descriptions.at(row.type) : QString(),
                             row.name,
                             row.number,
                             row.date,
                             row.duration);
    case SearchTextRole:
        // Name "Desk" with number "201" gives "Desk 201"; name "201" with number "201" gives just
        // "201".
        return row.name.isEmpty() || row.name == row.number ? row.number : row.name + QLatin1Char(' ') + row.number;
    default:
        return {};
    }
}

QVariant CdrModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CdrRow &row = m_rows.at(index.row());
    if (index.column() == 0)
        return firstColumn(row, role);
    if (index.column() == 2 && role == KindRole)
        return row.local ? 1 : 0;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case 1:
        return row.name;
    case 2:
        return row.number;
    case 3:
        return row.date;
    case 4:
        return row.duration;
    default:
        return {};
    }
}

QVariant CdrModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers.data(section, role);
}

Qt::ItemFlags CdrModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // As an item's: the view lets rows be dragged out.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
        | Qt::ItemNeverHasChildren;
}
