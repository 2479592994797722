/*
 * Fills the dialog's text browser with a licence file read as UTF-8, or with a translated message
 * when the file cannot be read.
 */
#include "LicenseAcceptanceDialog.h"

#include "ui_LicenseAcceptanceDialog.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

LicenseAcceptanceDialog::LicenseAcceptanceDialog(QString fileName, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::LicenseAcceptanceDialog)
{
    ui->setupUi(this);
    setWindowTitle(tr(titleText));
    // setText() detects by itself whether the text is HTML or plain.
    ui->textBrowser->setText(loadAgreement(fileName));
}

LicenseAcceptanceDialog::~LicenseAcceptanceDialog()
{
    delete ui;
}

QString LicenseAcceptanceDialog::loadAgreement(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isReadable())
        return tr(cannotReadText);
    QFile file(fileName);
    // Opening can still fail after the check above, hence a message of its own.
    if (!file.open(QIODevice::ReadOnly))
        return tr(cannotOpenText);
    return QString::fromUtf8(file.readAll());
}
