#pragma once

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

// Number prompt for redirects and transfers.
class DlgRedirect : public QDialog
{
    Q_OBJECT
public:
    explicit DlgRedirect(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QDialog(parent, flags)
    {
    }

    // Builds the form once: the number field and OK and Cancel.
    void setupUi()
    {
        if (edtTxt)
            return;
        setObjectName(QStringLiteral("dlgRedirect"));
        auto *layout = new QVBoxLayout(this);
        edtTxt = new QLineEdit(this);
        edtTxt->setObjectName(QStringLiteral("edtTxt"));
        layout->addWidget(edtTxt);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    QLineEdit *edtTxt = nullptr;
};
