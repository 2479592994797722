/*
 * Drives the custom line edits, tree view, table and label with simulated keys, clicks and
 * resizes, and checks the signals and state that result. Each test builds its own widgets on the
 * stack, attaches signal spies before acting and then compares what the spies hold; a test with a
 * matching _data function runs once per data row. Widgets whose checks depend on being visible are
 * shown and waited for first, while the others receive their events hidden. Two small subclasses
 * override virtual functions to record calls. The clipboard is shared by the whole application, so
 * the paste test sets its content itself before each paste.
 */
#include "CustomLineEdit.h"
#include "CustomSearchLineEdit.h"
#include "CustomTableWidget.h"
#include "CustomTreeView.h"
#include "ZPClickableLabel.h"

#include <QtCore/QStringListModel>
#include <QtGui/QClipboard>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolButton>

namespace
{
// Records what the field held when a tone was asked for.
class ToneField : public CustomLineEdit
{
public:
    // Storing text() at the moment of the call records the order of tone and insertion: for a 5
    // typed into an empty field, "5@5" means the key was already in, "5@" that it was not. The
    // base version is not called, so the test makes no sound.
    void playsoundfile(QString key) override
    {
        tones << key + QLatin1Char('@') + text();
    }
    QStringList tones;
};

class PressRecorder : public QWidget
{
public:
    int presses = 0;

protected:
    // Qt offers a mouse press to the parent when the child ignores it, so presses made on a child
    // can be counted here too. The base handler is not called, which leaves the event accepted and
    // ends its way up at this widget.
    void mousePressEvent(QMouseEvent *) override
    {
        ++presses;
    }
};

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Joins the first two arguments of each emission as "key=name", so that a whole spy compares with
// one string list and a mismatch prints readable text. The signal must carry at least two
// arguments, because at() requires the index to exist.
QStringList digits(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString() + QLatin1Char('=') + args.at(1).toString();
    return out;
}
} // namespace

class TestCustomWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Keys reach the field through the validator; each keypad key is
    // reported with its desk-phone name after it is in the field, then toned.
    void dialFieldTypedKeys()
    {
        ToneField field;
        field.playTones = true;
        QSignalSpy digitSpy(&field, &CustomLineEdit::sigDigitClicked);
        QSignalSpy enter(&field, &CustomLineEdit::sigEnter);
        // Four keys go in and three come out: the letter a must leave no trace in the text, the
        // signals or the tones.
        QTest::keyClicks(&field, QStringLiteral("5a#*"));
        QCOMPARE(field.text(), QStringLiteral("5#*"));
        QCOMPARE(digits(digitSpy), texts({"5=5", "#=POUND", "*=STAR"}));
        // The text after each @ already ends with the key itself, so here the tone follows the
        // insertion. insertNum() is held to the opposite order.
        QCOMPARE(field.tones, texts({"5@5", "#@5#", "*@5#*"}));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(enter.size(), 1);

        // Without tones nothing is played.
        field.playTones = false;
        // The signal count rises from 3 to 4 while the tone count stays at 3: switching tones off
        // must not silence sigDigitClicked.
        QTest::keyClick(&field, Qt::Key_1);
        QCOMPARE(field.tones.size(), 3);
        QCOMPARE(digitSpy.size(), 4);
    }

    // Every row starts from a field holding "1". An empty reported list stands for a refused key,
    // which may change no text, emit no signal and sound no tone.
    void insertNum_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("Ast") << "Ast"
                             << "1*" << texts({"*=STAR"});
        QTest::newRow("star") << "*"
                              << "1*" << texts({"*=STAR"});
        QTest::newRow("Pound") << "Pound"
                               << "1#" << texts({"#=POUND"});
        QTest::newRow("digit") << "7"
                               << "17" << texts({"7=7"});
        QTest::newRow("letter") << "A"
                                << "1" << QStringList();
        // Two digits at once are refused as a whole; cutting them down to the first would leave
        // "11".
        QTest::newRow("two digits") << "12"
                                    << "1" << QStringList();
    }

    // The keypad's key goes in at the cursor, toned before it is inserted.
    void insertNum()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QStringList, reported);
        ToneField field;
        // setText() puts the cursor at the end, so an accepted key lands after the 1: "7" gives
        // "17".
        field.setText(QStringLiteral("1"));
        field.playTones = true;
        QSignalSpy digitSpy(&field, &CustomLineEdit::sigDigitClicked);
        field.insertNum(key);
        QCOMPARE(field.text(), text);
        QCOMPARE(digits(digitSpy), reported);
        QCOMPARE(field.tones.size(), reported.size());
        // For the first row reported.first() is "*=STAR", so left(1) is "*" and the expected tone
        // is "*@1", the text still without its new key. The guard is needed because first() must
        // not be called on an empty list.
        if (!reported.isEmpty())
            QCOMPARE(field.tones.first(), reported.first().left(1) + QStringLiteral("@1"));
    }

    // Ctrl+V leaves exactly the cleaned clipboard text, whatever was there.
    void dialFieldPaste()
    {
        CustomLineEdit field;
        field.setText(QStringLiteral("99"));
        // With the cursor between the two nines an ordinary paste would give text that starts and
        // ends with 9, so the comparison below also proves that the old content is gone.
        field.setCursorPosition(1);
        QApplication::clipboard()->setText(QStringLiteral("+39 (02) 555-12*#"));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        // The plus, brackets, spaces and hyphen drop out, while the digits, * and # stay in their
        // order.
        QCOMPARE(field.text(), QStringLiteral("390255512*#"));

        // An empty clipboard must not count as a replacement by nothing, or the number already in
        // the field would be wiped.
        QApplication::clipboard()->clear();
        field.paste();
        QCOMPARE(field.text(), QStringLiteral("390255512*#"));
    }

    // The clear button shows with text; clicking it empties the field.
    void clearButton()
    {
        CustomLineEdit dial;
        CustomSearchLineEdit search;
        for (QLineEdit *field : std::initializer_list<QLineEdit *>{&dial, &search}) {
            field->resize(200, 30);
            // isVisible() on a child is true only once its window is shown too, so the button
            // checks below need the field on screen.
            field->show();
            QVERIFY(QTest::qWaitForWindowExposed(field));
            auto *button = field->findChild<QToolButton *>();
            QVERIFY(button);
            QVERIFY(!button->isVisible());
            // The loop variable is a plain QLineEdit, which has no sigClear, so a member function
            // pointer would not compile. The string form is looked up at run time in the object's
            // real class.
            QSignalSpy cleared(field, SIGNAL(sigClear()));
            QTest::keyClicks(field, QStringLiteral("12"));
            QVERIFY(button->isVisible());
            // right() is the last pixel column inside the button, so in a field 200 wide it may be
            // at most 199.
            QVERIFY(button->geometry().right() < field->width());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(field->text().isEmpty());
            QVERIFY(!button->isVisible());
            QCOMPARE(cleared.size(), 1);
            // Typing after a clear has to bring the button back, so the click may not hide it for
            // good.
            QTest::keyClicks(field, QStringLiteral("3"));
            QVERIFY(button->isVisible());
            field->hide();
        }
    }

    // An empty name means the combination must match nothing in the list. Two rows miss a listed
    // shortcut by their modifiers alone: Shift+F5 against F5, and a bare 5 against Ctrl+5.
    void shortcutHandBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("name"); // empty: not claimed
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "F5";
        QTest::newRow("Ctrl+5") << int(Qt::Key_5) << int(Qt::ControlModifier) << "Ctrl+5";
        // The order of the modifiers is part of the check, since the reported string is compared
        // whole.
        QTest::newRow("Shift+Ctrl+Alt+Meta")
            << int(Qt::Key_F6) << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
            << "Shift+Ctrl+Alt+Meta+F6";
        QTest::newRow("Down claimed") << int(Qt::Key_Down) << 0 << "Down";
        QTest::newRow("Return claimed") << int(Qt::Key_Return) << 0 << "Return";
        QTest::newRow("modifiers must match") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << "";
        QTest::newRow("plain digit") << int(Qt::Key_5) << 0 << "";
    }

    // A window shortcut typed in a field goes back to the window and does
    // nothing else.
    void shortcutHandBack()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, name);
        const QStringList list = texts({"F5", "Ctrl+5", "Shift+Ctrl+Alt+Meta+F6", "Down", "Return"});

        CustomLineEdit dial;
        dial.setShortcutsList(list);
        // The completer has one matching row to offer, so a Down that slipped past the shortcut
        // check could ask for it; without the row the "Down claimed" case would prove less.
        dial.setCompleter(new QCompleter(texts({"123"}), &dial));
        QSignalSpy dialShortcut(&dial, &CustomLineEdit::sigShortcutRequested);
        QSignalSpy digitSpy(&dial, &CustomLineEdit::sigDigitClicked);
        QSignalSpy enter(&dial, &CustomLineEdit::sigEnter);
        QSignalSpy completer(&dial, &CustomLineEdit::sigShowCompleter);
        QTest::keyClick(&dial, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        CustomSearchLineEdit search;
        search.setShortcutsList(list);
        QSignalSpy searchShortcut(&search, &CustomSearchLineEdit::sigShortcutRequested);
        QSignalSpy down(&search, &CustomSearchLineEdit::sigDownArrowClicked);
        QTest::keyClick(&search, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // Unclaimed keys stop here. A plain 5 does enter the dial field and is reported as a
        // digit, so the checks for empty text and silent signals below would not hold for it.
        if (name.isEmpty()) {
            QVERIFY(dialShortcut.isEmpty());
            QVERIFY(searchShortcut.isEmpty());
            return;
        }
        QCOMPARE(dialShortcut.size(), 1);
        QCOMPARE(dialShortcut.at(0).at(0).toString(), name);
        QCOMPARE(searchShortcut.size(), 1);
        QCOMPARE(searchShortcut.at(0).at(0).toString(), name);
        // A claimed key must have no second effect: Return may not also emit sigEnter, and Down
        // may neither ask for the completer nor leave the search field.
        QVERIFY(dial.text().isEmpty() && search.text().isEmpty());
        QVERIFY(digitSpy.isEmpty() && enter.isEmpty() && completer.isEmpty() && down.isEmpty());
    }

    // Shift+End, claimed by no shortcut, still selects in the field.
    void unclaimedKeysEditAsUsual()
    {
        CustomSearchLineEdit search;
        search.setShortcutsList({QStringLiteral("End")});
        search.setText(QStringLiteral("abc"));
        search.setCursorPosition(1);
        // End alone is claimed. From position 1 in "abc" the selection runs to the end and gives
        // "bc"; a match that ignored Shift would take the key and select nothing.
        QTest::keyClick(&search, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(search.selectedText(), QStringLiteral("bc"));
    }

    // Down asks for the completer only when its model has rows; in a search
    // field it hands over to the result list.
    void downArrow()
    {
        CustomLineEdit dial;
        QSignalSpy shown(&dial, &CustomLineEdit::sigShowCompleter);
        // Down is pressed with no completer, then with an empty model, then with one row. Only the
        // third press may emit, so the count is still 0 after the second.
        QTest::keyClick(&dial, Qt::Key_Down);
        // The model and the completer both have the field as parent and are destroyed with it.
        auto *model = new QStringListModel(&dial);
        dial.setCompleter(new QCompleter(model, &dial));
        QTest::keyClick(&dial, Qt::Key_Down);
        QCOMPARE(shown.size(), 0);
        model->setStringList({QStringLiteral("201")});
        QTest::keyClick(&dial, Qt::Key_Down);
        QCOMPARE(shown.size(), 1);

        CustomSearchLineEdit search;
        QSignalSpy down(&search, &CustomSearchLineEdit::sigDownArrowClicked);
        QTest::keyClick(&search, Qt::Key_Down);
        // Up must not hand over, so two arrow keys leave the count at 1.
        QTest::keyClick(&search, Qt::Key_Up);
        QCOMPARE(down.size(), 1);
    }

    // The child case sits at column 1 because at column 0 it could not tell an untouched index
    // from one moved to the first column.
    void treeEnter_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("child");
        QTest::newRow("top-level row, other column") << 1 << 2 << false;
        QTest::newRow("top-level row, first column") << 0 << 0 << false;
        QTest::newRow("child row keeps its column") << 0 << 1 << true;
    }

    // Enter reports the current row: column 0 of a top-level row, a child
    // row's index as it is.
    void treeEnter()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, child);
        QStandardItemModel model(2, 3);
        // A model built from row and column counts holds no items yet, so item(0, 0) is null and a
        // parent item has to be made before a child row can hang from it.
        QStandardItem *parent = model.item(0, 0);
        if (!parent) {
            parent = new QStandardItem(QStringLiteral("p"));
            model.setItem(0, 0, parent);
        }
        parent->appendRow({new QStandardItem(QStringLiteral("c0")), new QStandardItem(QStringLiteral("c1"))});
        CustomTreeView view;
        view.setModel(&model);
        view.expandAll();
        const QModelIndex current = child ? model.index(0, column, model.index(0, 0)) : model.index(row, column);
        view.setCurrentIndex(current);
        QSignalSpy entered(&view, &CustomTreeView::sigEnterPressed);
        QTest::keyClick(&view, Qt::Key_Enter);
        QCOMPARE(entered.size(), 1);
        const QModelIndex expected = child ? current : model.index(row, 0);
        QCOMPARE(entered.at(0).at(0).value<QModelIndex>(), expected);

        // Other keys must not report, so the count stays at the one from Enter.
        QTest::keyClick(&view, Qt::Key_A);
        QCOMPARE(entered.size(), 1);
    }

    void tableLayout_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("rowHeight");
        // With the headers fixed at 40 and 30, a width of 400 leaves 360, or 90 for each of four
        // columns, and one pixel less is expected: 89. A height of 100 leaves 70, about 23 for
        // each of three rows, so the expected 26 is the lower limit.
        QTest::newRow("row minimum") << 4 << 3 << 400 << 100 << 89 << 26;
        // 330 less 30 leaves 300, which three rows share at 100 each, well above the minimum.
        QTest::newRow("shared height") << 4 << 3 << 400 << 330 << 89 << 100;
        // 241 less 40 leaves 201, again with one pixel less expected; 90 less 30 gives two rows 30
        // each.
        QTest::newRow("one column") << 1 << 2 << 241 << 90 << 200 << 30;
    }

    // Columns and rows share the table's own size less its headers.
    void tableLayout()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, columnWidth);
        QFETCH(int, rowHeight);
        CustomTableWidget table;
        table.setColumnCount(columns);
        table.setRowCount(rows);
        // Fixed header sizes keep the expected numbers independent of font and style.
        table.verticalHeader()->setFixedWidth(40);
        table.horizontalHeader()->setFixedHeight(30);
        table.resize(width, height);
        // The stretching header redistributes the columns right after: the
        // widths given are the first resize of each section.
        QSignalSpy columnResizes(table.horizontalHeader(), &QHeaderView::sectionResized);
        table.adjustLayout();
        // sectionResized carries the section, its old size and its new size. The map keeps the
        // first new size of each section and ignores those that follow.
        QMap<int, int> firstWidth;
        for (const QList<QVariant> &args : qAsConst(columnResizes)) {
            if (!firstWidth.contains(args.at(0).toInt()))
                firstWidth.insert(args.at(0).toInt(), args.at(2).toInt());
        }
        // This also guards the loop below, which would pass without comparing anything if no
        // resize was recorded. A section already at its target width emits nothing, so the widths
        // in the data must differ from the size a section starts with.
        QCOMPARE(firstWidth.size(), columns);
        for (int width : qAsConst(firstWidth))
            QCOMPARE(width, columnWidth);
        for (int r = 0; r < rows; ++r)
            QCOMPARE(table.rowHeight(r), rowHeight);
        QCOMPARE(table.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    }

    // Without rows the sizes stay; a resize lays out and reports.
    void tableWithoutRowsAndResize()
    {
        // One table has columns but no rows, the other rows but no columns, so adjustLayout()
        // meets a zero count on either side. The first must still get its stretching header, the
        // second must keep its row of 31 pixels.
        CustomTableWidget table;
        table.setColumnCount(2);
        table.resize(400, 100);
        table.adjustLayout();
        QCOMPARE(table.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        CustomTableWidget noColumns;
        noColumns.setRowCount(3);
        noColumns.setRowHeight(0, 31);
        noColumns.resize(400, 100);
        noColumns.adjustLayout();
        QCOMPARE(noColumns.rowHeight(0), 31);

        QSignalSpy resized(&table, &CustomTableWidget::sigTableResized);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Showing the table can resize it as well, so the record is emptied here and just the
        // explicit resize is counted.
        resized.clear();
        table.resize(300, 200);
        // Resizing a shown window may be delivered later, so this keeps handling events until the
        // count is reached or the time runs out.
        QTRY_COMPARE(resized.size(), 1);
    }

    // A left press reports a click; every press still reaches the parent.
    void clickableLabel()
    {
        PressRecorder parent;
        parent.resize(200, 100);
        auto *label = new ZPClickableLabel(&parent);
        label->setGeometry(10, 10, 80, 40);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QSignalSpy clicked(label, &ZPClickableLabel::clicked);
        // The right press comes first, while the click count is still 0, so a wrongly reported
        // click cannot hide behind an earlier one.
        QTest::mousePress(label, Qt::RightButton);
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(parent.presses, 1);
        QTest::mousePress(label, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(parent.presses, 2);
        QTest::mouseRelease(label, Qt::LeftButton);

        // The path names a Qt resource, which must be linked into the test program. Passing a null
        // path afterwards has to take the picture away again. Qt::ReturnByValue selects the
        // overload that returns a QPixmap object, so isNull() can be asked even when no picture is
        // set.
        label->showAsImage(":/images/zeltronaCTI.png", true);
        QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
        label->showAsImage(nullptr, false);
        QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    }
};

// Creates the QApplication that widgets and clipboard need, then runs the slots. The .moc include
// below is required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestCustomWidgets)
#include "tst_customwidgets.moc"
