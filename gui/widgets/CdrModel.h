#pragma once

#include "ModelHeaders.h"
#include <QtCore/QAbstractTableModel>

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QIcon>

// One call record as the history shows it: the texts of columns 1 to 4 and
// what column 0 and the number column carry.
struct CdrRow {
    QString name;
    QString number;
    QString date; // local time, "yyyy-MM-dd hh:mm:ss"
    QString duration;
    QString callType; // the record's code, EntryRole
    int attributes = 0; // LINKORA::CallAttributeFlags, SourceRole
    qint16 type = -1; // index of the call type's picture and description, -1 when unknown
    bool local = false; // a local call: KindRole 1 on the number
};

// The call history: five columns over the records' fields. The pictures, the
// descriptions and the summary are one per call type or per model, shared by
// the rows, and the texts only read when asked are made then.
class CdrModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CdrModel(QObject *parent = nullptr);

    void setHeaders(const QStringList &texts, const QStringList &toolTips);
    // By call type index: the picture and the description (the tool tip of column 0).
    void setCallTypes(const QVector<QIcon> &icons, const QStringList &descriptions);
    // The accessible text of column 0: "%1" the description, then name, number, date and duration.
    void setSummary(const QString &summary);

    void reserve(int rows);
    void appendRecord(CdrRow row);
    const CdrRow &record(int row) const;
    // Mutable access while the model is being built, before any view shows it.
    CdrRow &recordToFill(int row);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVariant firstColumn(const CdrRow &row, int role) const;

    QVector<CdrRow> m_rows;
    QVector<QIcon> m_icons;
    QStringList m_descriptions;
    QString m_summary;
    ModelHeaders m_headers;
};
