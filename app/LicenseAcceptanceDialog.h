#pragma once

#include <QtCore/QCoreApplication>

#include <QtWidgets/QDialog>

namespace Ui
{
class LicenseAcceptanceDialog;
}

// Shows the end-user licence agreement; Ok accepts it, Cancel or closing refuses it.
class LicenseAcceptanceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LicenseAcceptanceDialog(QString fileName, QWidget *parent = nullptr);
    ~LicenseAcceptanceDialog() override;

    // The agreement text, or the error text shown in its place.
    static QString loadAgreement(const QString &fileName);

    static constexpr char titleText[] =
        QT_TRANSLATE_NOOP("LicenseAcceptanceDialog", "Prego leggere e accettare la licenza d'uso...");
    static constexpr char cannotOpenText[] =
        QT_TRANSLATE_NOOP("LicenseAcceptanceDialog", "Impossibile aprire il file di licenza");
    static constexpr char cannotReadText[] =
        QT_TRANSLATE_NOOP("LicenseAcceptanceDialog", "Impossibile leggere il file di licenza");

private:
    Ui::LicenseAcceptanceDialog *ui;
};
