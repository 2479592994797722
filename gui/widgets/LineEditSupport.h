#pragma once

#include <QtCore/QString>

class QKeyEvent;
class QLineEdit;
class QToolButton;

// What the two custom line edits share: the clear button and the name a
// key press has in the window's shortcut list.
namespace LineEditSupport
{
// Builds the hidden clear button of a field; the minimum width takes
// widthFromHeight ? the button's height : its width.
QToolButton *makeClearButton(QLineEdit *field, const QString &styleSheet, bool widthFromHeight);
// Right-aligned, vertically centred.
void placeClearButton(QLineEdit *field, QToolButton *button);
// "Shift+", "Ctrl+", "Alt+", "Meta+" as held, then the key's portable text.
QString shortcutName(const QKeyEvent *event);
} // namespace LineEditSupport
