#pragma once

#include <QString>

class QWidget;

// The main window's modal questions. Tests replace it so that they answer
// without a nested event loop.
class ZPGuiPrompt
{
public:
    virtual ~ZPGuiPrompt();

    // A yes/no question (rich text); yesText labels the yes button, No is
    // the default. True for yes.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &yesText);
};
