/*
 * Edits the CTI credentials held by the settings store: fields are loaded from it, and accepting
 * writes back only what differs, then emits the store's restart signal once.
 */
#include "dlgAuthentication.h"

#include "ZSettingsDialog.h"
#include "ui_dlgAuthentication.h"

dlgAuthentication::dlgAuthentication(ZSettingsDialog *store, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::dlgAuthentication)
    , m_store(store)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &dlgAuthentication::onChangeSettings);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &dlgAuthentication::onCancelRequest);
}

dlgAuthentication::~dlgAuthentication() = default;

// The password is never shown; an empty field means "keep the current one", which
// onChangeSettings() relies on.
void dlgAuthentication::restoreParameters()
{
    ui->txtUsername->setText(m_store->getConfig().user.value);
    ui->txtPwd->clear();
}

void dlgAuthentication::onChangeSettings()
{
    bool changed = false;
    const QString user = ui->txtUsername->text();
    if (user != m_store->getZUsername()) {
        m_store->setCtiUsername(user);
        changed = true;
    }
    const QString password = ui->txtPwd->text();
    if (!password.isEmpty() && password != m_store->getZPassword()) {
        m_store->setCtiPassword(password);
        changed = true;
    }
    if (changed) {
        emit m_store->sigRestartRequested(true);
        hide();
    }
    // Reached with or without changes, so accepting unchanged credentials closes the dialog
    // without a restart request.
    accept();
}

void dlgAuthentication::onCancelRequest()
{
    restoreParameters();
    reject();
}
