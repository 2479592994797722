#pragma once

#include "DirectorySearch.h"
#include "ModelHeaders.h"
#include "PhoneBookEntry.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVector>

// What the contact rows of one kept list show of their phonebook: its type
// and visibility, the tool tip and the flags, held once for the list.
struct ContactRow {
    QString type;
    QString visibility;
    QString toolTip;
    bool personal = false;
    bool synced = true;
};

// The contact directory: five columns of top-level rows, each with its number
// rows as children in column 0, one for each contact of its entry. A row is
// held as the place of its entry in the lists the model keeps, and its texts
// are made from the entry when asked: a phonebook of tens of thousands of
// contacts would otherwise cost several times its entries.
class ContactsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ContactsModel(QObject *parent = nullptr);

    // Header texts of the five columns and tool tips of columns 1 to 4.
    void setHeaders(const QStringList &texts, const QStringList &toolTips);
    // The accessible text of a number row by kind, "%1" for the number.
    void setNumberTexts(const QStringList &byKind);

    // The text of a number row (display and NumberRole) and its kind
    // (DirectoryNumberKind, -1 when not set); an empty text for a contact
    // that is neither a phone number nor an e-mail address.
    static QString numberText(const ContactEntry &contact);
    static int numberKind(const ContactEntry &contact);
    // Whether numberText(contact).toCaseFolded() is `foldedKey`, mostly without making either.
    static bool numberIs(const ContactEntry &contact, const QString &foldedKey);
    // qHash of numberText(contact).toCaseFolded(), mostly without making it; false for an empty text.
    static bool numberHash(const ContactEntry &contact, uint *hash);

    // Whether every word occurs in the search text of top-level row `row`, matched in the
    // texts it is made of rather than in a text made for it.
    bool searchTextContains(int row, const QVector<DirectorySearch::FoldedWord> &words) const;

    void reserve(int rows);
    // Keeps a list of entries, shown as `rows` tells, for the rows that name
    // it by the number returned.
    int keepEntries(const QList<PhoneBookEntry> &entries, const ContactRow &rows);
    // A row for entry `index` of kept list `list`; refused when there is none.
    void appendContact(int list, int index);
    void insertContact(int row, int list, int index);
    void removeContact(int row);
    const ContactRow &contact(int row) const;
    const PhoneBookEntry &entry(int row) const;
    // The kept lists, by the numbers keepEntries returned; the place of a row's entry.
    const QVector<QList<PhoneBookEntry>> &entryLists() const
    {
        return m_entries;
    }
    int listOf(int row) const
    {
        return m_rows.at(row).list;
    }
    int indexOf(int row) const
    {
        return m_rows.at(row).index;
    }
    void clear();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // A number row's internal id names its contact by a key that survives
    // rows inserted or removed above it; top-level rows have id 0.
    int rowOfKey(quintptr key) const;
    struct Row {
        int list; // into m_entries and m_shown
        int index; // in that list
    };
    const PhoneBookEntry &entryOf(const Row &row) const;
    QVariant contactData(const Row &row, int column, int role) const;

    QVector<QList<PhoneBookEntry>> m_entries;
    QVector<ContactRow> m_shown; // by list
    // The names, phone numbers (cleaned) and e-mail addresses of a kept
    // list's entries, folded and each after a blank, one run an entry in one
    // buffer: the filter scans them without reaching into the entries.
    struct FoldedNumbers {
        QByteArray text;
        QVector<quint32> ends; // by entry; kNotAscii when a text is not ASCII: the entry is read instead
    };
    static constexpr quint32 kNotAscii = 0x80000000u;
    static FoldedNumbers foldedNumbersOf(const QList<PhoneBookEntry> &entries);
    QVector<FoldedNumbers> m_folded; // by list
    QVector<Row> m_rows;
    QVector<quintptr> m_keys; // by row
    quintptr m_nextKey = 1;
    mutable QHash<quintptr, int> m_rowOfKey; // filled when keys and rows part
    ModelHeaders m_headers;
    QStringList m_numberTexts;
};
