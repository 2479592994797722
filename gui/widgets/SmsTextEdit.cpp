#include "SmsTextEdit.h"
#include "SmsTexts.h"

#include <QtCore/QDebug>
#include <QtGui/QKeyEvent>

namespace
{
// At the limit: keys that remove text or only move, and keys without text
// (Home, modifiers...) except the keypad Enter.
bool passesAtLimit(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Cancel:
        return true;
    default:
        return event->text().isEmpty() && event->key() != Qt::Key_Enter;
    }
}
} // namespace

SmsTextEdit::SmsTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

int SmsTextEdit::byteLength() const
{
    return toPlainText().toUtf8().size();
}

void SmsTextEdit::keyPressEvent(QKeyEvent *event)
{
    const int bytes = byteLength();
    qDebug() << SmsTexts::logTextLength << bytes;
    if (bytes >= maxBytes && !passesAtLimit(event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
