#pragma once

#include "IdentityEntry.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui
{
class wdgAccountItem;
}

// One row of the account list: an identity (SIP line) of the user, its
// device and the terminal that uses it.
class wdgAccountItem : public QWidget
{
    Q_OBJECT
public:
    explicit wdgAccountItem(const IdentityEntry &identity, QWidget *parent = nullptr);
    ~wdgAccountItem() override;

    IdentityEntry identity() const
    {
        return m_identity;
    }

protected:
    void changeEvent(QEvent *event) override;

private:
    IdentityEntry m_identity;
    std::unique_ptr<Ui::wdgAccountItem> ui;
};
