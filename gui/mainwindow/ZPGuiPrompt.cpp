/*
 * Puts the main window's questions to the user with Qt's message boxes and the program's own
 * dialogs. The methods that use exec() wait in a nested event loop, so calls can start or end
 * before they return, and callers should check their state again afterwards.
 */
#include "ZPGuiPrompt.h"

#include "ZSettingsDialog.h"
#include "dlgAuthentication.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

ZPGuiPrompt::~ZPGuiPrompt() = default;

bool ZPGuiPrompt::confirm(QWidget *parent, const QString &title, const QString &text, const QString &yesText)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton *no = box.addButton(QMessageBox::No);
    yes->setFocusPolicy(Qt::StrongFocus);
    no->setFocusPolicy(Qt::StrongFocus);
    box.setDefaultButton(no);
    box.exec();
    // Escape or closing the box counts as No, the only button with a reject-like role, so only a
    // click on the yes button gives true.
    return box.clickedButton() == yes;
}

void ZPGuiPrompt::inform(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

bool ZPGuiPrompt::editCredentials(ZSettingsDialog *settings)
{
    auto *dialog = new dlgAuthentication(settings);
    // Loads the stored values before the dialog is shown.
    dialog->restoreParameters();
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    dialog->deleteLater();
    return confirmed;
}

void ZPGuiPrompt::notice(QWidget *parent, QMessageBox::Icon kind, const QString &title, const QString &text)
{
    QMessageBox box(kind, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void ZPGuiPrompt::chooseAccount(ZSettingsDialog *settings)
{
    settings->chooseAccount();
}

int ZPGuiPrompt::runDialog(QDialog *dialog)
{
    return dialog->exec();
}

bool ZPGuiPrompt::askText(QWidget *parent, const QString &title, const QString &label, QString *text)
{
    // The text is overwritten even on cancel, then with an empty string, so callers must go by the
    // result. The pointer must not be null.
    bool ok = false;
    *text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
    return ok;
}
