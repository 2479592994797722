#pragma once

#include "ContactEntry.h"

#include <QtWidgets/QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QToolButton;

// One number or address row of the contact edit dialog: its type, its value
// and a remove button; a wrong value shows a red border until edited.
class WdgContactEntry : public QWidget
{
    Q_OBJECT
public:
    enum ContactType { None = -1, Exten = 0, Home, Work, Mobile, WorkMobile, Fax, Email };

    explicit WdgContactEntry(QWidget *parent = nullptr);

    void setContactEntry(const ContactEntry &entry);
    // An entry the user left untouched comes back as it was loaded, with its
    // own kind and type (also those the type list cannot show).
    ContactEntry getContactEntry() const;
    void clear();
    void setRemovable(bool lastRow);
    bool validate();
    void setError();
    bool hasError() const
    {
        return error;
    }

    static int indexFromCType(ContactType type);
    static ContactType indexToCType(int index);
    static ContactType ctypeForContact(const ContactEntry &entry);
    static QString cvalueForContact(const ContactEntry &entry);
    static ContactEntry contactFromCTypeAndValue(ContactType type, const QString &value);

    QFrame *frame;
    QComboBox *cbType;
    QLineEdit *txtValue;
    QToolButton *btRemove;

signals:
    void sigRemove();

public slots:
    void unsetError();

private:
    void onEdited();
    void applyStyle();

    bool error = false;
    bool loaded = false;
    bool touched = false;
    ContactEntry original;
};
