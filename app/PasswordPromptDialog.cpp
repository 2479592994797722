/*
 * Wraps the generated password form; the text is read directly from its line edit, so fetch it
 * before the dialog is destroyed.
 */
#include "PasswordPromptDialog.h"

#include "ui_PasswordPromptDialog.h"

PasswordPromptDialog::PasswordPromptDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui::dlgPasswordPrompt)
{
    ui->setupUi(this);
}

PasswordPromptDialog::~PasswordPromptDialog()
{
    delete ui;
}

QString PasswordPromptDialog::getInsertedPassword() const
{
    return ui->txtPassPrompt->text();
}
