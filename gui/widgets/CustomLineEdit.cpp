/*
 * Takes dial keys from the keyboard, the clipboard and insertNum, and reports them through
 * signals. A typed key is tested against the window's shortcuts, then handled by QLineEdit, then
 * reported; a key given to insertNum is checked, inserted and reported there. Both ways sound a
 * tone through playsoundfile when playTones is set. The clear button follows textChanged, whatever
 * changed the text.
 */
#include "CustomLineEdit.h"

#include "LineEditSupport.h"
#include "LineEditTexts.h"
#include "ProtocolConstants.h"
#include "ZSettings.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QRegExp>
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegExpValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QToolButton>

namespace
{
const QRegExp &keypadKey()
{
    static const QRegExp re(QLatin1String(LineEditTexts::keypadKeyPattern));
    return re;
}

QString keyName(QChar key)
{
    if (key == QLatin1Char('#'))
        return ZCONST::KEY_POUND();
    if (key == QLatin1Char('*'))
        return ZCONST::KEY_STAR();
    return QString(key);
}

// Qt numbers Key_0 to Key_9 in sequence, which keyPressEvent also relies on to compute the digit.
bool isKeypadKey(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_NumberSign || key == Qt::Key_Asterisk;
}
} // namespace

CustomLineEdit::CustomLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , clearButton(LineEditSupport::makeClearButton(this, QLatin1String(LineEditTexts::numberFieldStyle), false))
{
    connect(this, &QLineEdit::textChanged, this, &CustomLineEdit::updateCloseButton);
    // The validator holds back typed and inserted text but not setText, which is why paste strips
    // the text itself.
    setValidator(new QRegExpValidator(QRegExp(QLatin1String(LineEditTexts::keypadTextPattern)), this));
}

void CustomLineEdit::setShortcutsList(const QStringList &list)
{
    shortcutsList = list;
}

void CustomLineEdit::updateCloseButton(const QString &text)
{
    clearButton->setVisible(!text.isEmpty());
    // Sent however the text became empty, by deleting as well as by code.
    if (text.isEmpty())
        emit sigClear();
}

void CustomLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    LineEditSupport::placeClearButton(this, clearButton);
}

void CustomLineEdit::keyPressEvent(QKeyEvent *event)
{
    const QString name = LineEditSupport::shortcutName(event);
    // Tested before the base call, so that a shortcut key does not also end up in the field.
    if (shortcutsList.contains(name)) {
        emit sigShortcutRequested(name);
        return;
    }
    // Called before the reports below, so that their receivers find the field already updated.
    QLineEdit::keyPressEvent(event);

    const int key = event->key();
    if (isKeypadKey(key)) {
        // Key_7 - Key_0 is 7, which gives the character '7'.
        const QChar ch = key == Qt::Key_NumberSign ? QLatin1Char('#')
            : key == Qt::Key_Asterisk              ? QLatin1Char('*')
                                                   : QChar(QLatin1Char(char('0' + (key - Qt::Key_0))));
        emit sigDigitClicked(QString(ch), keyName(ch));
        if (playTones)
            playsoundfile(QString(ch));
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit sigEnter();
    } else if (key == Qt::Key_V && (event->modifiers() & Qt::ControlModifier)) {
        // QLineEdit has already handled Ctrl+V by its own rules; this replaces its result with the
        // stripped clipboard text.
        paste();
    } else if (key == Qt::Key_Down) {
        if (completer() && completer()->model() && completer()->model()->rowCount() > 0)
            emit sigShowCompleter();
    }
}

void CustomLineEdit::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Replaces the whole text rather than inserting at the cursor. If nothing is left after
    // stripping, the field becomes empty; an empty clipboard leaves it as it was.
    setText(QString(text).remove(QRegExp(QLatin1String(LineEditTexts::nonKeypadPattern))));
}

void CustomLineEdit::insertNum(QString key)
{
    // Key names become single characters first, since the check, the tone and the insertion below
    // work on one character.
    if (key == QLatin1String(LineEditTexts::poundKeyName))
        key = QLatin1String(LineEditTexts::poundKey);
    else if (key == QLatin1String(LineEditTexts::asteriskKeyName))
        key = QLatin1String(LineEditTexts::asteriskKey);
    if (key.size() != 1 || !keypadKey().exactMatch(key))
        return;
    if (playTones)
        playsoundfile(key);
    insert(key);
    emit sigDigitClicked(key, keyName(key.at(0)));
}

void CustomLineEdit::playsoundfile(QString key)
{
    // Checked here again because the method is public and can be called without insertNum or
    // keyPressEvent.
    if (!playTones || key.size() != 1 || !keypadKey().exactMatch(key))
        return;
    const QChar ch = key.at(0);
    // A digit is its own base name: "5" goes into the toneFile pattern as it is.
    const QString base = ch == QLatin1Char('#') ? QLatin1String(LineEditTexts::poundTone)
        : ch == QLatin1Char('*')                ? QLatin1String(LineEditTexts::asteriskTone)
                                                : key;
    ZSETTINGS::playSound(QLatin1String(LineEditTexts::toneFile).arg(base));
}
