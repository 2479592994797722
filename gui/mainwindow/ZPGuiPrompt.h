#pragma once

#include <QtCore/QString>
#include <QtWidgets/QMessageBox>

class QDialog;
class QWidget;
class ZSettingsDialog;

// The main window's modal questions. Tests replace it so that they answer
// without a nested event loop.
class ZPGuiPrompt
{
public:
    virtual ~ZPGuiPrompt();

    // A yes/no question (rich text); yesText labels the yes button, No is
    // the default. True for yes.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &yesText);
    // A warning with the one button OK.
    virtual void inform(QWidget *parent, const QString &title, const QString &text);
    // The credentials dialog on the settings store; true when it was confirmed.
    virtual bool editCredentials(ZSettingsDialog *settings);
    // A notice of the given kind with the one button OK.
    virtual void notice(QWidget *parent, QMessageBox::Icon kind, const QString &title, const QString &text);
    // The settings dialog on its account list, modal.
    virtual void chooseAccount(ZSettingsDialog *settings);
    // Any other dialog of the window, modal; its result.
    virtual int runDialog(QDialog *dialog);
    // A one-line text input, empty at first; false when cancelled.
    virtual bool askText(QWidget *parent, const QString &title, const QString &label, QString *text);
};
