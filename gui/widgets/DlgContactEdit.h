#pragma once

#include <QDialog>

// Contact editor; its form comes with its own part.
class DlgContactEdit : public QDialog
{
    Q_OBJECT
public:
    explicit DlgContactEdit(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QDialog(parent, flags)
    {
    }
};
