#include "ContactsModel.h"

#include "DirectoryItemRole.h"

namespace
{
QString joined(const QString &a, const QString &b)
{
    return (a + QLatin1Char(' ') + b).trimmed();
}

// Built in a string of its exact size: the filter keeps one a contact, and
// appending piece by piece would keep the room of each growth as well.
QString searchText(const PhoneBookEntry &e, const ContactRow &row)
{
    int size = e.firstName.size() + e.lastName.size() + e.company.size() + e.unit.size() + 3;
    for (const ContactNumber &number : row.numbers) {
        if (number.searched)
            size += 1 + number.text.size();
    }
    QString text;
    text.reserve(size);
    const QLatin1Char space(' ');
    text.append(e.firstName)
        .append(space)
        .append(e.lastName)
        .append(space)
        .append(e.company)
        .append(space)
        .append(e.unit);
    for (const ContactNumber &number : row.numbers) {
        if (number.searched)
            text.append(space).append(number.text);
    }
    return text;
}

} // namespace

const PhoneBookEntry &ContactsModel::entryOf(const ContactRow &row) const
{
    return m_lists.at(row.list).at(row.index);
}

QVariant ContactsModel::contactData(const ContactRow &row, int column, int role) const
{
    const PhoneBookEntry &e = entryOf(row);
    if (column > 0) {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (column) {
        case 1:
            return e.firstName.trimmed();
        case 2:
            return e.lastName.trimmed();
        case 3:
            return e.company.trimmed();
        default:
            return e.unit.trimmed();
        }
    }
    switch (role) {
    case SourceRole:
        return row.type;
    case KindRole:
        return row.visibility;
    case PersonalRole:
        return row.personal;
    case SyncedRole:
        return row.synced;
    case ContactUuidRole:
        return e.contactUuid;
    case EntryRole:
        return QVariant::fromValue(e);
    case Qt::ToolTipRole:
        return row.toolTip;
    case LabelRole:
    case Qt::AccessibleTextRole:
        return joined(e.firstName, e.lastName) + QLatin1Char(' ') + joined(e.company, e.unit);
    case SearchTextRole:
        return searchText(e, row);
    default:
        return {};
    }
}

ContactsModel::ContactsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void ContactsModel::setHeaders(const QStringList &texts, const QStringList &toolTips)
{
    m_headers = {texts, toolTips};
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void ContactsModel::setNumberTexts(const QStringList &byKind)
{
    m_numberTexts = byKind;
}

void ContactsModel::reserve(int rows)
{
    m_rows.reserve(rows);
    m_keys.reserve(rows);
}

int ContactsModel::keepEntries(const QList<PhoneBookEntry> &entries)
{
    m_lists.append(entries);
    return m_lists.size() - 1;
}

void ContactsModel::appendContact(ContactRow row)
{
    insertContact(m_rows.size(), std::move(row));
}

void ContactsModel::insertContact(int row, ContactRow contact)
{
    if (contact.list < 0 || contact.list >= m_lists.size() || contact.index < 0
        || contact.index >= m_lists.at(contact.list).size())
        return;
    row = qBound(0, row, m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, std::move(contact));
    m_keys.insert(row, m_nextKey++);
    if (row != m_rows.size() - 1)
        m_rowOfKey.clear();
    endInsertRows();
}

void ContactsModel::removeContact(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(row);
    m_keys.remove(row);
    m_rowOfKey.clear();
    endRemoveRows();
}

const ContactRow &ContactsModel::contact(int row) const
{
    return m_rows.at(row);
}

const PhoneBookEntry &ContactsModel::entry(int row) const
{
    return entryOf(m_rows.at(row));
}

void ContactsModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_keys.clear();
    m_rowOfKey.clear();
    m_lists.clear();
    endResetModel();
}

int ContactsModel::rowOfKey(quintptr key) const
{
    const int guess = int(key) - 1;
    if (guess >= 0 && guess < m_keys.size() && m_keys.at(guess) == key)
        return guess;
    if (m_rowOfKey.isEmpty()) {
        m_rowOfKey.reserve(m_keys.size());
        for (int r = 0; r < m_keys.size(); ++r)
            m_rowOfKey.insert(m_keys.at(r), r);
    }
    return m_rowOfKey.value(key, -1);
}

QModelIndex ContactsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0)
        return {};
    if (!parent.isValid()) {
        if (row >= m_rows.size() || column >= 5)
            return {};
        return createIndex(row, column, quintptr(0));
    }
    if (parent.internalId() != 0 || parent.column() != 0 || column != 0 || parent.row() >= m_rows.size()
        || row >= m_rows.at(parent.row()).numbers.size())
        return {};
    return createIndex(row, 0, m_keys.at(parent.row()));
}

QModelIndex ContactsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    const int row = rowOfKey(child.internalId());
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(0));
}

int ContactsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_rows.size();
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= m_rows.size())
        return 0;
    return m_rows.at(parent.row()).numbers.size();
}

int ContactsModel::columnCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 5;
    return rowCount(parent) > 0 ? 1 : 0;
}

bool ContactsModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant ContactsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == 0)
        return index.row() < m_rows.size() ? contactData(m_rows.at(index.row()), index.column(), role) : QVariant();
    const int parentRow = rowOfKey(index.internalId());
    if (parentRow < 0 || index.row() >= m_rows.at(parentRow).numbers.size())
        return {};
    const ContactNumber &number = m_rows.at(parentRow).numbers.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case NumberRole:
        return number.text;
    case KindRole:
        return number.kind >= 0 ? QVariant(int(number.kind)) : QVariant();
    case Qt::AccessibleTextRole:
        if (number.kind < 0 || number.kind >= m_numberTexts.size())
            return {};
        return m_numberTexts.at(number.kind).arg(number.text);
    default:
        return {};
    }
}

QVariant ContactsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractItemModel::headerData(section, orientation, role);
    return m_headers.data(section, role);
}

Qt::ItemFlags ContactsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // As an item's: the views let rows be dragged out.
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.internalId() != 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}
