/*
 * Presents phonebook entries as a two-level tree: contact rows with five columns, and under each
 * one its numbers in a single column. keepEntries() stores a list and returns its index, which
 * appendContact() and insertContact() then need; a row holds just the list and the position in it.
 * m_entries, m_shown and m_folded run in parallel, one element per list, as m_rows and m_keys do
 * per row. An index with internal id 0 is a contact; a number's index carries its contact's key,
 * which rowOfKey() turns back into a row.
 */
#include "ContactsModel.h"

#include "DirectoryItemRole.h"

#include <QtCore/QVarLengthArray>

#include <algorithm>

namespace
{
// Trimming the result leaves no stray blank when one of the two parts is empty.
QString joined(const QString &a, const QString &b)
{
    return (a + QLatin1Char(' ') + b).trimmed();
}

bool isNumberSeparator(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '-':
    case ',':
    case '\'':
    case '.':
    case '/':
    case '\\':
    case '(':
    case ')':
        return true;
    default:
        return false;
    }
}

bool isPhone(const ContactEntry &contact)
{
    return contact.type == QLatin1String("phone");
}

bool isEmail(const ContactEntry &contact)
{
    return contact.type == QLatin1String("email");
}

// A phone number without its blanks and separators, appended a run at a time.
void appendCleaned(QString &text, const QString &value)
{
    const QChar *chars = value.constData();
    int run = 0;
    for (int i = 0; i < value.size(); ++i) {
        // For "06-12 34" the dash at 2 appends "06" and the blank at 5 appends "12"; two
        // separators in a row append an empty run.
        if (isNumberSeparator(chars[i])) {
            text.append(chars + run, i - run);
            run = i + 1;
        }
    }
    // The last run has no separator after it, so it is appended here: "34" in that example.
    text.append(chars + run, value.size() - run);
}

// Made at each filtering and dropped: room for all of it at once, not its exact size.
QString searchText(const PhoneBookEntry &e)
{
    // The 3 is for the blanks between the four fields; each contact value adds one more for the
    // blank before it.
    int size = e.firstName.size() + e.lastName.size() + e.company.size() + e.unit.size() + 3;
    for (const ContactEntry &contact : e.contacts)
        size += 1 + contact.value.size();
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
    for (const ContactEntry &contact : e.contacts) {
        if (isPhone(contact))
            appendCleaned(text.append(space), contact.value);
        else if (isEmail(contact))
            text.append(space).append(contact.value);
    }
    return text;
}

} // namespace

// Matches the words against an entry without building its search text. An all-ASCII entry is
// searched in the folded text prepared by foldedNumbersOf(); another one is searched piece by
// piece in its original strings.
bool ContactsModel::searchTextContains(int row, const QVector<DirectorySearch::FoldedWord> &words) const
{
    const Row &at = m_rows.at(row);
    const FoldedNumbers &numbers = m_folded.at(at.list);
    const quint32 end = numbers.ends.at(at.index);
    if (!(end & kNotAscii)) {
        // An entry starts where the one before it ends, and that end may carry the flag, which
        // must be masked off before it serves as an offset. With ends 12, 12 | kNotAscii and 30,
        // the third entry spans 12 to 30.
        const quint32 start = at.index > 0 ? numbers.ends.at(at.index - 1) & ~kNotAscii : 0;
        return DirectorySearch::containsAllIn(words, nullptr, 0, numbers.text.constData() + start, int(end - start));
    }
    const PhoneBookEntry &e = entryOf(at);
    int room = 0;
    for (const ContactEntry &contact : e.contacts) {
        if (isPhone(contact))
            room += contact.value.size();
    }
    // Room for every cleaned number first: the pieces point into it.
    QString cleaned;
    cleaned.reserve(room);
    QVarLengthArray<QStringView, 16> pieces;
    pieces << QStringView(e.firstName) << QStringView(e.lastName) << QStringView(e.company) << QStringView(e.unit);
    for (const ContactEntry &contact : e.contacts) {
        if (isPhone(contact)) {
            const int start = cleaned.size();
            appendCleaned(cleaned, contact.value);
            pieces << QStringView(cleaned.constData() + start, cleaned.size() - start);
        } else if (isEmail(contact)) {
            pieces << QStringView(contact.value);
        }
    }
    return DirectorySearch::containsAllIn(words, pieces.constData(), pieces.size());
}

// Phone numbers lose their separators, e-mail addresses stay as they are, and other kinds of
// contact give a null text.
QString ContactsModel::numberText(const ContactEntry &contact)
{
    if (isEmail(contact))
        return contact.value;
    if (!isPhone(contact))
        return {};
    // The value itself, shared, when it has nothing to clean.
    if (std::none_of(contact.value.cbegin(), contact.value.cend(), isNumberSeparator))
        return contact.value;
    QString cleaned;
    cleaned.reserve(contact.value.size());
    appendCleaned(cleaned, contact.value);
    return cleaned;
}

namespace
{
// An empty text counts as ASCII.
bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80;
    });
}

// The folded number text of an ASCII contact value, in a buffer on the stack.
using FoldedNumber = QVarLengthArray<QChar, 64>;
void foldAscii(const QString &value, bool phone, FoldedNumber &out)
{
    // Separators are dropped from phone numbers only: "(06) A-1" becomes "06a1", while the address
    // "A.B@x" keeps its dot and becomes "a.b@x".
    for (QChar c : value) {
        if (phone && isNumberSeparator(c))
            continue;
        const ushort u = c.unicode();
        out.append(QChar(u >= 'A' && u <= 'Z' ? ushort(u + ('a' - 'A')) : u));
    }
}

// numberText(contact).toCaseFolded(), viewed in `ascii`, folded a letter at a
// time for an ASCII value, or in `other`, folded as QString folds; null for a
// contact that is neither a phone number nor an e-mail address.
QStringView foldedNumber(const ContactEntry &contact, FoldedNumber &ascii, QString &other)
{
    const bool phone = isPhone(contact);
    // The null view means "not a number at all". A phone value made of separators alone gives an
    // empty view that is not null, because it still points into the buffer.
    if (!phone && !isEmail(contact))
        return {};
    if (!isAscii(contact.value)) {
        // The view returned refers to this string, so the caller must keep `other` alive as long
        // as it uses the view; the same goes for `ascii`.
        other = ContactsModel::numberText(contact).toCaseFolded();
        return other;
    }
    foldAscii(contact.value, phone, ascii);
    return QStringView(ascii.constData(), ascii.size());
}
} // namespace

// The key must arrive case-folded, and for a phone number without separators: a stored "06-12"
// equals "0612" but not "06-12".
bool ContactsModel::numberIs(const ContactEntry &contact, const QString &foldedKey)
{
    FoldedNumber ascii;
    QString other;
    const QStringView folded = foldedNumber(contact, ascii, other);
    return !folded.isNull() && folded == QStringView(foldedKey);
}

bool ContactsModel::numberHash(const ContactEntry &contact, uint *hash)
{
    FoldedNumber ascii;
    QString other;
    const QStringView folded = foldedNumber(contact, ascii, other);
    if (folded.isNull())
        return false;
    *hash = qHash(folded);
    // A value that cleans down to nothing, such as "--", is reported as having no number, so it
    // never enters an index.
    return !folded.isEmpty();
}

// The kind of a phone number comes from its label; an unlisted label gives -1, and the number then
// shows without a kind.
int ContactsModel::numberKind(const ContactEntry &contact)
{
    if (isEmail(contact))
        return NumberKindEmail;
    if (!isPhone(contact))
        return -1;
    const QString &type = contact.label;
    if (type == QLatin1String("main") || type == QLatin1String("work") || type == QLatin1String("home"))
        return NumberKindFixed;
    if (type == QLatin1String("mobile") || type == QLatin1String("work_mobile"))
        return NumberKindMobile;
    if (type == QLatin1String("exten"))
        return NumberKindExten;
    return -1;
}

// Nothing is checked here: insertContact() lets in only valid positions, and the kept lists stay
// until clear() drops them together with the rows.
const PhoneBookEntry &ContactsModel::entryOf(const Row &row) const
{
    return m_entries.at(row.list).at(row.index);
}

QVariant ContactsModel::contactData(const Row &row, int column, int role) const
{
    const PhoneBookEntry &e = entryOf(row);
    // The other columns answer only with their text; what describes the whole contact is read from
    // column 0.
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
    // Type, visibility, tool tip and the two flags are held once per list, so all contacts of a
    // list share them.
    const ContactRow &shown = m_shown.at(row.list);
    switch (role) {
    case SourceRole:
        return shown.type;
    case KindRole:
        return shown.visibility;
    case PersonalRole:
        return shown.personal;
    case SyncedRole:
        return shown.synced;
    case ContactUuidRole:
        return e.contactUuid;
    case EntryRole:
        return QVariant::fromValue(e);
    case Qt::ToolTipRole:
        return shown.toolTip;
    case LabelRole:
    case Qt::AccessibleTextRole:
        return joined(e.firstName, e.lastName) + QLatin1Char(' ') + joined(e.company, e.unit);
    case SearchTextRole:
        return searchText(e);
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

ContactsModel::FoldedNumbers ContactsModel::foldedNumbersOf(const QList<PhoneBookEntry> &entries)
{
    FoldedNumbers folded;
    folded.ends.reserve(entries.size());
    // False, with nothing appended, for a text that is not ASCII.
    const auto append = [&folded](const QString &value, bool phone) {
        // An empty field adds nothing, not even its blank, and does not count against the entry.
        if (value.isEmpty())
            return true;
        if (!isAscii(value))
            return false;
        FoldedNumber text;
        foldAscii(value, phone, text);
        // The blank in front keeps neighbouring fields apart: "Sales", "Desk" and the phone
        // "06-12" become " sales desk 0612".
        folded.text.append(' ');
        for (QChar c : qAsConst(text))
            folded.text.append(char(c.unicode()));
        return true;
    };
    for (const PhoneBookEntry &e : entries) {
        const int start = folded.text.size();
        // The && stops at the first field that is not ASCII, and the loop below then does not
        // start.
        bool ascii = append(e.firstName, false) && append(e.lastName, false) && append(e.company, false)
            && append(e.unit, false);
        for (auto c = e.contacts.cbegin(); ascii && c != e.contacts.cend(); ++c) {
            const bool phone = isPhone(*c);
            if (phone || isEmail(*c))
                ascii = append(c->value, phone);
        }
        // Fields appended before the failing one are taken back, so a flagged entry occupies no
        // text and its end equals its start.
        if (!ascii)
            folded.text.truncate(start);
        // Every entry gets an end, flagged or not, so that positions in `ends` match positions in
        // the list.
        folded.ends << (quint32(folded.text.size()) | (ascii ? 0 : kNotAscii));
    }
    folded.text.squeeze();
    return folded;
}

// The three lists must grow together, since one list number indexes all of them. This adds no
// rows; they come with appendContact() or insertContact().
int ContactsModel::keepEntries(const QList<PhoneBookEntry> &entries, const ContactRow &rows)
{
    m_entries.append(entries);
    m_shown.append(rows);
    m_folded.append(foldedNumbersOf(entries));
    return m_entries.size() - 1;
}

void ContactsModel::appendContact(int list, int index)
{
    insertContact(m_rows.size(), list, index);
}

void ContactsModel::insertContact(int row, int list, int index)
{
    // A list or position that does not exist is ignored, which lets entryOf() index without
    // checks.
    if (list < 0 || list >= m_entries.size() || index < 0 || index >= m_entries.at(list).size())
        return;
    // A row out of range is moved to the nearest end: -1 inserts first, and a row past the last
    // appends.
    row = qBound(0, row, m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, Row{list, index});
    // The key stays with the contact while its row number changes, so the indexes of its numbers
    // can still find it.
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
    // The rows after the removed one move up, so a map built earlier would give wrong rows.
    m_rowOfKey.clear();
    endRemoveRows();
}

const ContactRow &ContactsModel::contact(int row) const
{
    return m_shown.at(m_rows.at(row).list);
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
    // The key counter is not set back, so a key from before the reset does not come to mean a new
    // contact.
    m_keys.clear();
    m_rowOfKey.clear();
    m_entries.clear();
    m_shown.clear();
    m_folded.clear();
    endResetModel();
}

int ContactsModel::rowOfKey(quintptr key) const
{
    // While contacts stand in the order they were added, key 5 is found at row 4 without a map.
    // Once row 0 is removed, row 4 holds key 6, the guess fails and the map is consulted. An
    // unknown key gives -1.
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
    // Only column 0 of a contact has children, and numbers have none of their own, so any other
    // parent yields an invalid index.
    if (parent.internalId() != 0 || parent.column() != 0 || column != 0 || parent.row() >= m_rows.size()
        || row >= entryOf(m_rows.at(parent.row())).contacts.size())
        return {};
    // The parent's key is stored rather than its row, which would go stale when contacts are
    // inserted or removed above it.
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
    // This must agree with index(): both accept only column 0 of a contact row as a parent.
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= m_rows.size())
        return 0;
    return entryOf(m_rows.at(parent.row())).contacts.size();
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
    // Id 0 marks a contact row; the row is checked again because an index can outlive the rows it
    // was made for.
    if (index.internalId() == 0)
        return index.row() < m_rows.size() ? contactData(m_rows.at(index.row()), index.column(), role) : QVariant();
    const int parentRow = rowOfKey(index.internalId());
    if (parentRow < 0)
        return {};
    const QList<ContactEntry> &contacts = entryOf(m_rows.at(parentRow)).contacts;
    if (index.row() >= contacts.size())
        return {};
    const ContactEntry &contact = contacts.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case NumberRole:
        return numberText(contact);
    case KindRole: {
        const int kind = numberKind(contact);
        // An empty variant reads as a role that is not set, so the -1 does not reach the caller as
        // a kind.
        return kind >= 0 ? QVariant(kind) : QVariant();
    }
    case Qt::AccessibleTextRole: {
        const int kind = numberKind(contact);
        // The kind doubles as the index into the texts given to setNumberTexts(), so their order
        // must follow the kinds' values.
        if (kind < 0 || kind >= m_numberTexts.size())
            return {};
        return m_numberTexts.at(kind).arg(numberText(contact));
    }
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
    // Only number rows are marked as leaves; a contact row may have numbers below it.
    if (index.internalId() != 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}
