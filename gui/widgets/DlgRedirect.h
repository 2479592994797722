/*
 * Shows a small prompt for a number, with its form built by setupUi and not by the constructor.
 * setupUi must therefore run before edtTxt is used, which is null until then. OK and Cancel only
 * close the dialog with their result; the typed text stays in edtTxt for the caller.
 */
#pragma once

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

// Number prompt for redirects and transfers.
class DlgRedirect : public QDialog
{
    Q_OBJECT
public:
    explicit DlgRedirect(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QDialog(parent, flags)
    {
    }

    // Builds the form once: the number field beside OK and Cancel.
    void setupUi()
    {
        // A field that exists marks the form as built; a second run would add duplicate widgets to
        // a dialog that already has its layout.
        if (edtTxt)
            return;
        setObjectName(QStringLiteral("dlgRedirect"));
        resize(300, 41);
        setMinimumWidth(300);
        setMaximumSize(300, 41);
        setWindowTitle(tr("Inserire il numero di redirezione"));
        auto *layout = new QHBoxLayout(this);
        layout->setObjectName(QStringLiteral("horizontalLayout"));
        edtTxt = new QLineEdit(this);
        edtTxt->setObjectName(QStringLiteral("edtTxt"));
        edtTxt->setFocusPolicy(Qt::StrongFocus);
        // A hint for input methods such as on-screen keyboards, not a validator: the text can
        // still hold other characters.
        edtTxt->setInputMethodHints(Qt::ImhDigitsOnly);
        edtTxt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(edtTxt);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->setObjectName(QStringLiteral("buttonBox"));
        buttons->setMaximumWidth(130);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QLineEdit *edtTxt = nullptr;
};
