#pragma once

#include <QtWidgets/QDialog>

#include <memory>

class ZSettingsDialog;

namespace Ui
{
class dlgAuthentication;
}

// Lets the user correct the CTI user name and password after the server
// refused them; a change asks the main window for a restart, which saves it.
class dlgAuthentication : public QDialog
{
    Q_OBJECT
public:
    // store is not owned.
    dlgAuthentication(ZSettingsDialog *store, QWidget *parent = nullptr);
    ~dlgAuthentication() override;

    void restoreParameters();

public slots:
    void onChangeSettings();
    void onCancelRequest();

private:
    std::unique_ptr<Ui::dlgAuthentication> ui;
    ZSettingsDialog *m_store;
};
