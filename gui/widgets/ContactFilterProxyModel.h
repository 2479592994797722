#pragma once

#include "DirectoryFilterProxyModel.h"

// Filter of the contact tree: contact rows by the words of the search field,
// number rows always (they show with their contact).
class ContactFilterProxyModel : public DirectoryFilterProxyModel
{
    Q_OBJECT
public:
    explicit ContactFilterProxyModel(QObject *parent = nullptr);

protected:
    // A contact row of the contact model is matched in its entry's texts, not in a text made for it.
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
