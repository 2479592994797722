/*
 * Fills one row's labels from its own copy of an identity, with a substitute text or an empty
 * label where data is missing.
 */
#include "wdgAccountItem.h"

#include "ZSettingsDialogTexts.h"
#include "ui_wdgAccountItem.h"

#include <QtCore/QEvent>

using namespace ZSettingsDialogTexts;

wdgAccountItem::wdgAccountItem(const IdentityEntry &identity, QWidget *parent)
    : QWidget(parent)
    , m_identity(identity)
    , ui(new Ui::wdgAccountItem)
{
    ui->setupUi(this);
    // Lets the style sheet draw the row's bottom border.
    setAttribute(Qt::WA_StyledBackground);

    ui->lblAccount->setText(m_identity.name);
    // Both the user agent and the address must be known; one alone still shows the "none" text.
    const bool inUse = !m_identity.ua.isEmpty() && !m_identity.ip.isEmpty();
    ui->lblUserAgent->setText(inUse ? m_identity.ua : tr(textNone));
    if (m_identity.brand.isEmpty()) {
        ui->lblDevice->setText(tr(textNone));
        ui->lblMac->clear();
    } else {
        // Passing both values in one arg() call replaces them together, so a "%2" inside a brand
        // name is not taken for a marker.
        ui->lblDevice->setText(QString::fromLatin1(textDevice).arg(m_identity.brand, m_identity.model));
        ui->lblMac->setText(m_identity.macAddress.isEmpty() ? QString()
                                                            : QString::fromLatin1(textMac).arg(m_identity.macAddress));
    }
    ui->lblNote->setText(m_identity.note);
}

wdgAccountItem::~wdgAccountItem() = default;

void wdgAccountItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->lblDevice->setText(tr(textNone));
        ui->lblUserAgent->setText(tr(textNone));
    }
    QWidget::changeEvent(event);
}
