#pragma once

#include <QDialog>

// Number prompt for redirects and transfers; its form comes with its own part.
class DlgRedirect : public QDialog
{
    Q_OBJECT
public:
    explicit DlgRedirect(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QDialog(parent, flags)
    {
    }
};
