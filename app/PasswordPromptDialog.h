#pragma once

#include <QtWidgets/QDialog>

namespace Ui
{
class dlgPasswordPrompt;
}

// Asks for the PBX password when the configuration file has none.
class PasswordPromptDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordPromptDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PasswordPromptDialog() override;

    // The typed text, whichever button closed the dialog.
    QString getInsertedPassword() const;

private:
    Ui::dlgPasswordPrompt *ui;
};
