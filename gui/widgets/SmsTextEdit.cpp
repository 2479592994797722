#include "SmsTextEdit.h"
#include "SmsTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QMimeData>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextDocumentFragment>

namespace
{
// At the limit: keys that remove text or only move, and keys without text
// (Home, modifiers...) except the keypad Enter.
bool passesAtLimit(QKeyEvent *event)
{
    // Selecting, copying and undoing add nothing; a paste is cut to fit.
    for (const auto standard : {QKeySequence::SelectAll,
                                QKeySequence::Copy,
                                QKeySequence::Cut,
                                QKeySequence::Paste,
                                QKeySequence::Undo,
                                QKeySequence::Redo}) {
        if (event->matches(standard))
            return true;
    }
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

QString SmsTextEdit::fitting(const QString &text, int bytes)
{
    int used = 0;
    int end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const int size = text.mid(end, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += units;
    }
    return text.left(end);
}

void SmsTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    const int replaced = cursor.selection().toPlainText().toUtf8().size();
    const int room = maxBytes - byteLength() + replaced;
    const QString text = fitting(source->text(), qMax(0, room));
    if (text.isEmpty() && replaced == 0)
        return;
    cursor.insertText(text);
    setTextCursor(cursor);
}
