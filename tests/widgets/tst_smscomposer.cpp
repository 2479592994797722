// The SMS composer offscreen: its form and focus, the byte counter, the key
// rules at the 160-byte limit, the send signal and its release on close.
#include "SmsTextEdit.h"

#include "wdgSms.h"
#include <QtGui/QClipboard>

#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace
{

// Owns one composer window for the length of a test and holds its child widgets, looked up by
// object name. The window sits on the heap because it carries WA_DeleteOnClose and may delete
// itself. The child pointers are plain ones, so they must not be used once the window is gone.
struct Composer {
    explicit Composer(const QString &recipient, const QString &text = QString())
        : window(new wdgSms(recipient, text))
        , edit(window->findChild<SmsTextEdit *>(QStringLiteral("txtSmsMsg")))
        , dest(window->findChild<QLineEdit *>(QStringLiteral("txtSmsDest")))
        , counter(window->findChild<QLabel *>(QStringLiteral("lblAvaliableChars")))
        , send(window->findChild<QPushButton *>(QStringLiteral("pbSend")))
    {
    }
    // After a close that deleted the window the QPointer is null and this delete does nothing.
    // Otherwise it frees the window and its children.
    ~Composer()
    {
        delete window.data();
    }
    // Declared first because the initialisers of the members below search its children.
    QPointer<wdgSms> window;
    SmsTextEdit *edit;
    QLineEdit *dest;
    QLabel *counter;
    QPushButton *send;
};

// A key as the platform delivers it, with the text it produces.
void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // sendEvent delivers synchronously, so the widget has handled the key when press() returns.
    // Key code and text are passed separately, which lets a test send a key without text, or a
    // whole phrase as the text of one key.
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the test
// of the same name, which then runs once per row with a fresh Composer.
class TestSmsComposer : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void focus_data();
    void focus();
    void counter_data();
    void counter();
    void keysAtTheLimit_data();
    void keysAtTheLimit();
    void sendAndClose();
    void pasteIsCutToTheLimit_data();
    void pasteIsCutToTheLimit();
    void editingShortcutsAtTheLimit();
};

void TestSmsComposer::form()
{
    Composer c(QStringLiteral("3331234567"), QStringLiteral("già scritto"));
    QCOMPARE(c.window->windowTitle(), QStringLiteral("Invio SMS"));
    // sendAndClose() depends on this attribute to see the window disappear after close().
    QVERIFY(c.window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(c.window->maximumHeight(), 175);
    QCOMPARE(c.dest->text(), QStringLiteral("3331234567"));
    // The hints are flags, so this tests one bit and lets others be set too.
    QVERIFY(c.dest->inputMethodHints() & Qt::ImhDigitsOnly);
    QCOMPARE(c.edit->toPlainText(), QStringLiteral("già scritto"));
    // The initial text does not move the counter: only an edit does.
    QCOMPARE(c.counter->text(), QStringLiteral("160 caratteri residui"));
    QCOMPARE(c.window->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Destinatario: "));
    QCOMPARE(c.window->findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("Testo del messaggio"));
    QCOMPARE(c.send->text(), QStringLiteral("Invia"));
}

void TestSmsComposer::focus_data()
{
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("focused");
    QTest::newRow("from a contact: the text") << "+39 333 1234567"
                                              << "txtSmsMsg";
    QTest::newRow("without number: the recipient") << ""
                                                   << "txtSmsDest";
}

void TestSmsComposer::focus()
{
    QFETCH(QString, recipient);
    Composer c(recipient);
    c.window->show();
    c.window->activateWindow();
    // Activation is asynchronous, and there is no focus widget until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(c.window));
    // Polls until a focus widget exists. The next line dereferences it.
    QTRY_VERIFY(QApplication::focusWidget());
    QTEST(QApplication::focusWidget()->objectName(), "focused");
}

void TestSmsComposer::counter_data()
{
    // The expected figure is 160 minus the length of the text in UTF-8 bytes, not in characters.
    // The wording is the one the label takes after an edit, "disponibili" instead of the first
    // "residui".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("emptied") << ""
                             << "160 caratteri disponibili";
    QTest::newRow("ascii") << "Ciao"
                           << "156 caratteri disponibili";
    QTest::newRow("è counts two") << "è"
                                  << "158 caratteri disponibili";
    QTest::newRow("160 ascii") << QString(160, QLatin1Char('a')) << "0 caratteri disponibili";
    // 81 letters of two bytes make 162, and 160 - 162 = -2. Text set by the program is not cut, so
    // the counter can go below zero.
    QTest::newRow("over the limit, pasted") << QString(81, QChar(0xe8)) << "-2 caratteri disponibili";
    // One emoji is two QChars but four UTF-8 bytes: 160 - 4 = 156. Counting QChars would give 158.
    QTest::newRow("four-byte character") << QString::fromUtf8("\xF0\x9F\x98\x80") << "156 caratteri disponibili";
}

void TestSmsComposer::counter()
{
    QFETCH(QString, text);
    // Starts from "x" so that the "emptied" row really removes something.
    Composer c(QString(), QStringLiteral("x"));
    c.edit->setPlainText(text);
    QTEST(c.counter->text(), "shown");
}

void TestSmsComposer::keysAtTheLimit_data()
{
    // The int columns are why the rows cast key codes and modifiers: the type streamed into a row
    // must match the type of its column.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorMove"); // expected cursor position change
    const QString full(160, QLatin1Char('a'));
    const int none = Qt::NoModifier;
    QTest::newRow("letter refused at 160") << full << int(Qt::Key_B) << none << "b" << full << 0;
    QTest::newRow("space refused at 160") << full << int(Qt::Key_Space) << none << " " << full << 0;
    QTest::newRow("Return refused at 160") << full << int(Qt::Key_Return) << none << "\r" << full << 0;
    QTest::newRow("keypad Enter refused at 160")
        << full << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << full << 0;
    QTest::newRow("keypad Enter without text refused")
        << full << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "" << full << 0;
    // Backspace carries the text "\b", so having text is not by itself a reason to refuse a key.
    QTest::newRow("Backspace works") << full << int(Qt::Key_Backspace) << none << "\b" << full.left(159) << -1;
    QTest::newRow("Left works") << full << int(Qt::Key_Left) << none << "" << full << -1;
    QTest::newRow("Home passes: no text") << full << int(Qt::Key_Home) << none << "" << full << -160;
    QTest::newRow("Shift alone passes") << full << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << full << 0;
    // The length before the key decides. At 159 bytes the key is let in, and the two bytes of "è"
    // bring the text to 161.
    QTest::newRow("two-byte letter at 159 goes through")
        << full.left(159) << int(Qt::Key_unknown) << none << QStringLiteral("è") << full.left(159) + QChar(0xe8) << 1;
    QTest::newRow("over the limit: refused")
        << QString(81, QChar(0xe8)) << int(Qt::Key_A) << none << "a" << QString(81, QChar(0xe8)) << 0;
    QTest::newRow("below the limit: typed") << "abc" << int(Qt::Key_D) << none << "d"
                                            << "abcd" << 1;
}

void TestSmsComposer::keysAtTheLimit()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(int, cursorMove);
    Composer c(QStringLiteral("3331234567"), before);
    // At the end Backspace has a character to delete, and Left and Home have room to move. The
    // position is noted so that the move can be checked as a difference.
    c.edit->moveCursor(QTextCursor::End);
    const int at = c.edit->textCursor().position();
    press(c.edit, key, Qt::KeyboardModifiers(modifiers), keyText);
    QFETCH(QString, after);
    QCOMPARE(c.edit->toPlainText(), after);
    QCOMPARE(c.edit->textCursor().position() - at, cursorMove);
    // A refused key leaves the counter as it was first shown.
    const QString counter = after == before
        ? QStringLiteral("160 caratteri residui")
        : QString::number(SmsTextEdit::maxBytes - after.toUtf8().size()) + QStringLiteral(" caratteri disponibili");
    // Left and Home do not change the text either, so they expect the first wording too. For the
    // "è" row the figure is 160 - 161 = -1, for Backspace 160 - 159 = 1.
    QCOMPARE(c.counter->text(), counter);
}

void TestSmsComposer::sendAndClose()
{
    Composer c(QStringLiteral("3331234567"));
    QSignalSpy sent(c.window.data(), &wdgSms::sigSendSms);
    c.window->show();
    // The whole phrase goes in as one key press. It has 12 characters and 13 bytes, hence the 147
    // checked below.
    press(c.edit, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ci vediamo è"));
    // Changed after construction, so the signal has to carry what the field holds at the click,
    // not the constructor's number.
    c.dest->setText(QStringLiteral("3339999999"));
    QTest::mouseClick(c.send, Qt::LeftButton);
    QTest::mouseClick(c.send, Qt::LeftButton);
    QCOMPARE(sent.size(), 2); // every press sends
    QCOMPARE(sent.at(0), (QVariantList{QStringLiteral("3339999999"), QStringLiteral("Ci vediamo è")}));
    QVERIFY(c.window->isVisible()); // the window stays open
    QCOMPARE(c.counter->text(), QStringLiteral("147 caratteri disponibili"));
    c.window->close();
    // Deletion on close is deferred to the event loop, so the pointer is polled. From here on
    // c.edit, c.dest, c.counter and c.send dangle.
    QTRY_VERIFY(c.window.isNull());
}

void TestSmsComposer::pasteIsCutToTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("long text into an empty field")
        << "" << QString(200, QLatin1Char('x')) << QString(160, QLatin1Char('x'));
    // 149 bytes leave room for 11. Five letters take 10 and a sixth would need 12, so the text
    // ends at 159 bytes, one short of the limit.
    QTest::newRow("two-byte letters: whole ones only") << QString(149, QLatin1Char('a')) << QString(10, QChar(0xe8))
                                                       << QString(149, QLatin1Char('a')) + QString(5, QChar(0xe8));
    // Two bytes are free and the emoji needs four. Cutting by QChar could leave one surrogate of
    // the pair behind.
    QTest::newRow("no half emoji") << QString(158, QLatin1Char('a')) << emoji + emoji << QString(158, QLatin1Char('a'));
    // 156 + 4 is exactly 160: the first emoji fits and the second is dropped.
    QTest::newRow("emoji that fits") << QString(156, QLatin1Char('a')) << emoji + emoji
                                     << QString(156, QLatin1Char('a')) + emoji;
    QTest::newRow("nothing at the limit") << QString(160, QLatin1Char('a')) << "bc" << QString(160, QLatin1Char('a'));
}

void TestSmsComposer::pasteIsCutToTheLimit()
{
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    Composer c(QStringLiteral("3331234567"), before);
    c.edit->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(pasted);
    // Calls paste() directly, without a key event, so the cut is checked apart from the key rules.
    c.edit->paste();
    QCOMPARE(c.edit->toPlainText(), after);
    // Checks the widget's own byte count too, since comparing text alone would not show how it
    // measures.
    QVERIFY(c.edit->byteLength() <= SmsTextEdit::maxBytes);
}

// Select all, copy, cut and paste keep working when the field is full.
void TestSmsComposer::editingShortcutsAtTheLimit()
{
    const QString full(160, QLatin1Char('a'));
    Composer c(QStringLiteral("3331234567"), full);
    c.window->show();
    // Emptied so that text left by an earlier test cannot pass for the result of Ctrl+C.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(c.edit->textCursor().selectedText(), full);
    QTest::keyClick(c.edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), full);
    QTest::keyClick(c.edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(c.edit->toPlainText(), QString());
    // 163 characters into the field just emptied by the cut: the last three are dropped.
    QGuiApplication::clipboard()->setText(full + QStringLiteral("bcd"));
    QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(c.edit->toPlainText(), full);
    // A full field's selection is replaced by a paste that fits.
    QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
    // The field still holds 160 bytes, but all are selected and will be replaced, so they must
    // count as free room.
    QGuiApplication::clipboard()->setText(QStringLiteral("ciao"));
    QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(c.edit->toPlainText(), QStringLiteral("ciao"));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestSmsComposer)
#include "tst_smscomposer.moc"
