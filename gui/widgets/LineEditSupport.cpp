/*
 * Gives a line edit its clear button and turns key presses into shortcut names. makeClearButton()
 * runs once per field and leaves the button hidden and unplaced; the field then shows it and calls
 * placeClearButton() for its position.
 */
#include "LineEditSupport.h"
#include "LineEditTexts.h"

#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

namespace LineEditSupport
{

QToolButton *makeClearButton(QLineEdit *field, const QString &styleSheet, bool widthFromHeight)
{
    // A child of the field, which therefore draws it inside itself and deletes it.
    auto *button = new QToolButton(field);
    button->setIcon(QIcon(QIcon(QLatin1String(LineEditTexts::clearIcon)).pixmap(12, 12)));
    button->setIconSize(QSize(12, 12));
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QLatin1String(LineEditTexts::clearButtonStyle));
    button->hide();
    // Set before the measuring below, since the style sheet's padding can change the size hint.
    field->setStyleSheet(styleSheet);
    QObject::connect(button, &QToolButton::clicked, field, &QLineEdit::clear);

    const int fw = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize own = field->minimumSizeHint();
    const QSize hint = button->sizeHint();
    // With a button height of 16 and a frame of 2, widthFromHeight asks for 16 + 4 + 2 = 22
    // pixels.
    const int width = (widthFromHeight ? hint.height() : hint.width()) + fw * 2 + 2;
    field->setMinimumSize(qMax(own.width(), width), qMax(own.height(), hint.height() + fw * 2 + 2));
    return button;
}

// Sets an absolute position from the field's current size, so it has to be called again after a
// resize.
void placeClearButton(QLineEdit *field, QToolButton *button)
{
    const QSize hint = button->sizeHint();
    const int fw = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    button->move(field->rect().right() - fw - hint.width(), (field->rect().height() - hint.height()) / 2);
}

// The modifier order is fixed here and differs from Qt's own text: Ctrl and Shift with F5 give
// "Shift+Ctrl+F5". Names compared with the result must use the same order.
QString shortcutName(const QKeyEvent *event)
{
    QString name;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier)
        name += QLatin1String("Shift+");
    if (mods & Qt::ControlModifier)
        name += QLatin1String("Ctrl+");
    if (mods & Qt::AltModifier)
        name += QLatin1String("Alt+");
    if (mods & Qt::MetaModifier)
        name += QLatin1String("Meta+");
    return name + QKeySequence(event->key()).toString(QKeySequence::PortableText);
}

} // namespace LineEditSupport
