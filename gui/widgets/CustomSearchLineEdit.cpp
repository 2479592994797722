/*
 * Adds a clear button to a line edit and reports shortcuts, the Down key and emptied text through
 * signals. Each key press is tested against the shortcut list before anything else sees it.
 */
#include "CustomSearchLineEdit.h"

#include "LineEditSupport.h"
#include "LineEditTexts.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QToolButton>

CustomSearchLineEdit::CustomSearchLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , clearButton(LineEditSupport::makeClearButton(this, QLatin1String(LineEditTexts::searchFieldStyle), true))
{
    connect(this, &QLineEdit::textChanged, this, &CustomSearchLineEdit::updateCloseButton);
}

void CustomSearchLineEdit::setShortcutsList(const QStringList &list)
{
    shortcutsList = list;
}

void CustomSearchLineEdit::updateCloseButton(const QString &text)
{
    clearButton->setVisible(!text.isEmpty());
    // Also sent when the user deletes the last character, not just on a click.
    if (text.isEmpty())
        emit sigClear();
}

void CustomSearchLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    LineEditSupport::placeClearButton(this, clearButton);
}

void CustomSearchLineEdit::keyPressEvent(QKeyEvent *event)
{
    const QString name = LineEditSupport::shortcutName(event);
    if (shortcutsList.contains(name)) {
        emit sigShortcutRequested(name);
        // Returning here keeps the shortcut from being typed into the field.
        return;
    }
    // Down is reported and still passed on to QLineEdit.
    if (event->key() == Qt::Key_Down)
        emit sigDownArrowClicked();
    QLineEdit::keyPressEvent(event);
}
