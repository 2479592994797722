#pragma once

#include "ModelHeaders.h"
#include "PhoneBookEntry.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVector>

// One number row under a contact: its text (display and NumberRole) and its kind.
struct ContactNumber {
    QString text;
    qint8 kind = -1; // DirectoryNumberKind, -1 when not set
    bool searched = false; // a phone number or an e-mail address: part of the search text
};

// One contact row. Its entry stays in the list it came in, which the model
// keeps; the strings are shared with it and between rows (type, visibility,
// tool tip); the other texts are made when asked.
struct ContactRow {
    QString type;
    QString visibility;
    QString toolTip;
    QVector<ContactNumber> numbers;
    int list = -1; // ContactsModel::keepEntries
    int index = 0; // in that list
    bool personal = false;
    bool synced = true;
};

// The contact directory: five columns of top-level rows, each with its number
// rows as children in column 0. Rows are held as their fields, not as items:
// a phonebook of tens of thousands of contacts would otherwise cost several
// kilobytes a contact.
class ContactsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ContactsModel(QObject *parent = nullptr);

    // Header texts of the five columns and tool tips of columns 1 to 4.
    void setHeaders(const QStringList &texts, const QStringList &toolTips);
    // The accessible text of a number row by kind, "%1" for the number.
    void setNumberTexts(const QStringList &byKind);

    void reserve(int rows);
    // Keeps a list of entries for the rows that name it by the number returned.
    int keepEntries(const QList<PhoneBookEntry> &entries);
    void appendContact(ContactRow row);
    void insertContact(int row, ContactRow contact);
    void removeContact(int row);
    const ContactRow &contact(int row) const;
    const PhoneBookEntry &entry(int row) const;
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
    const PhoneBookEntry &entryOf(const ContactRow &row) const;
    QVariant contactData(const ContactRow &row, int column, int role) const;

    QVector<QList<PhoneBookEntry>> m_lists;
    QVector<ContactRow> m_rows;
    QVector<quintptr> m_keys; // by row
    quintptr m_nextKey = 1;
    mutable QHash<quintptr, int> m_rowOfKey; // filled when keys and rows part
    ModelHeaders m_headers;
    QStringList m_numberTexts;
};
