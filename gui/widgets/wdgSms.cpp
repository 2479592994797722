/*
 * Fills a form for one SMS and, on a click, emits its recipient and text as a signal; whoever is
 * connected does the sending. Emitting does not close the window, which deletes itself once
 * closed.
 */
#include "wdgSms.h"

#include <QtGui/QCloseEvent>

wdgSms::wdgSms(QString recipient, QString text, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    txtSmsDest->setInputMethodHints(Qt::ImhDigitsOnly);
    txtSmsDest->setCursorPosition(0);
    txtSmsDest->setText(recipient);
    txtSmsMsg->setPlainText(text);
    if (!recipient.isEmpty())
        txtSmsMsg->setFocus();
    // After the initial text: the counter keeps its first text until an edit.
    connect(txtSmsMsg, &QTextEdit::textChanged, this, &wdgSms::updateCharCounter);
    connect(pbSend, &QPushButton::clicked, this, &wdgSms::onSendSMSrequested);
}

wdgSms::~wdgSms() = default;

void wdgSms::updateCharCounter()
{
    // Counts bytes, not characters: in UTF-8 an "è" takes two, so 160 left becomes 158.
    const int remaining = SmsTextEdit::maxBytes - txtSmsMsg->byteLength();
    lblAvaliableChars->setText(QString::number(remaining) + tr(remainingSuffix));
}

void wdgSms::onSendSMSrequested()
{
    emit sigSendSms(txtSmsDest->text(), txtSmsMsg->toPlainText());
}

void wdgSms::closeEvent(QCloseEvent *event)
{
    event->accept();
    deleteLater();
}
