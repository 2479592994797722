/*
 * Renders single cells of three item delegates into white off-screen images and checks the outcome
 * by its pixels. extenModel() builds the rows, Fixture puts them into the view that the delegates
 * are given, paintCell() draws one cell, and small helpers reduce the image to a colour, a count
 * or a span. Painting this way needs no visible view; the blink tests instead install the delegate
 * in the view and count the paints it triggers. Picture colours are compared with a tolerance
 * because of smoothing, backgrounds exactly.
 */
#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "cdrItemDelegate.h"
#include "contactItemDelegate.h"
#include "extenItemDelegate.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

namespace
{
const QSize icon(24, 24);
// The cell is 32 high and the icon 24, so a vertically centred picture starts 4 pixels down.
const QRect cell(0, 0, 40, 32);

// Counts the paints of each cell, so a test sees what the blink repaints.
class CountingExtenDelegate : public extenItemDelegate
{
public:
    using extenItemDelegate::extenItemDelegate;
    // paint() is const, hence the mutable map. Calls a test makes through paintCell() are counted
    // just like those of the view, so a check on the view alone needs a cell that was not painted
    // directly.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++paints[qMakePair(index.row(), index.column())];
        extenItemDelegate::paint(painter, option, index);
    }
    mutable QMap<QPair<int, int>, int> paints;
};

// One extension row per lamp state (column 1) and presence (column 0), with
// one number row of each kind under the first.
QStandardItemModel *extenModel(const QList<QVariant> &lamps, const QList<QVariant> &presences = {})
{
    // Every cell carries the text "WWWW", so one that should stay empty gives itself away by ink.
    // An invalid QVariant leaves its role unset, which is how the "missing" cases arise, and a
    // presence list shorter than the lamp list leaves the remaining rows without presence. The
    // caller owns the model; Fixture takes it into a scoped pointer.
    auto *model = new QStandardItemModel(0, 8);
    for (int r = 0; r < lamps.size(); ++r) {
        QList<QStandardItem *> row;
        for (int c = 0; c < 8; ++c)
            row << new QStandardItem(QStringLiteral("WWWW"));
        if (lamps[r].isValid())
            row[1]->setData(lamps[r], BlfStatusRole);
        if (r < presences.size() && presences[r].isValid())
            row[0]->setData(presences[r], PresenceRole);
        row[7]->setData(QStringLiteral("N"), FavouriteRole);
        model->appendRow(row);
    }
    return model;
}

QImage blank(const QRect &rect = cell)
{
    // A new QImage has undefined pixels. The fill is what lets the helpers read "not white" as
    // "drawn".
    QImage image(rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

QImage paintCell(const QStyledItemDelegate &delegate,
                 const QModelIndex &index,
                 QStyle::State extra = QStyle::State_None,
                 const QRect &rect = cell)
{
    QImage image = blank(rect);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = rect;
    option.state = QStyle::State_Enabled | extra;
    option.palette = QApplication::palette();
    // Base is forced to white whatever the desktop palette says, so a delegate that fills with it
    // still leaves the cell equal to a blank image.
    option.palette.setColor(QPalette::Base, Qt::white);
    option.font = QApplication::font();
    delegate.paint(&painter, option, index);
    return image;
}

QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Each channel is judged on its own. The limit of 40 absorbs smoothing yet keeps the lamps apart:
// red and orange differ by 90 in green, 59 against 149.
bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

bool allOf(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

int countPixels(const QImage &image, const std::function<bool(const QColor &)> &match, QRect within = QRect())
{
    if (within.isNull())
        within = image.rect();
    int n = 0;
    // bottom() and right() of a QRect name the last pixel inside it, hence <= here where loops
    // over height() and width() use <.
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// A round picture of this colour in the middle of the cell, or (white) an empty cell.
bool showsPicture(const QImage &image, const QColor &colour)
{
    if (colour == QColor(Qt::white))
        return allOf(image, Qt::white);
    if (near(centre(image), colour))
        return true;
    // The caller only verifies a bool, so the two colours are printed here to make a failure
    // readable.
    qWarning() << "centre" << centre(image).name() << "expected" << colour.name();
    return false;
}

// Left and right edge of the pixels that are not white.
QPair<int, int> inkSpan(const QImage &image)
{
    // The span starts inverted: a 40 pixel wide image without ink yields (40, -1). A second value
    // of 0 or more therefore means that something was drawn.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return qMakePair(left, right);
}

// Members are destroyed in reverse order, so the model goes before the view, which Qt views handle
// by dropping a destroyed model. Tests declare their delegates after the fixture, so those go
// first; a view does not own the delegate set on it.
struct Fixture {
    explicit Fixture(QStandardItemModel *m)
        : model(m)
    {
        view.setIconSize(icon);
        view.setModel(model.data());
        view.resize(600, 400);
    }
    CustomTreeView view;
    QScopedPointer<QStandardItemModel> model;
};

const QColor green(0x35, 0xc7, 0x59), red(0xff, 0x3b, 0x30), orange(0xff, 0x95, 0x00), gray(0x9e, 0x9e, 0x9e);
} // namespace

class TestDirectoryPainters : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. A fixed style keeps the look of the platform out of the pixels.
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void sizeHints()
    {
        CustomTreeView view;
        extenItemDelegate exten(&view, 32);
        contactItemDelegate contact(&view, 32);
        cdrItemDelegate cdr(&view, 32);
        // The width belongs to the delegate, 16 for two of them and 30 for the third, and the
        // height is the one passed in. setRowHeight() further down may change the height alone.
        QCOMPARE(exten.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(16, 32));
        QCOMPARE(contact.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(16, 32));
        QCOMPARE(cdr.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(30, 32));
        cdr.setRowHeight(40);
        QCOMPARE(cdr.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(30, 40));
        QCOMPARE(exten.getHoverColor(), QColor(214, 237, 250, 255));
        // The view passed in does not become the QObject parent, so whoever creates the delegate
        // must also destroy it.
        QVERIFY(exten.parent() == nullptr);
    }

    // Hover fills the cell with the hover colour; selection and focus draw nothing.
    void hoverWithoutSelection()
    {
        Fixture f(extenModel({0}));
        extenItemDelegate exten(&f.view, 32);
        contactItemDelegate contact(&f.view, 32);
        cdrItemDelegate cdr(&f.view, 32);
        const QModelIndex text = f.model->index(0, 2);
        for (const QStyledItemDelegate *delegate :
             std::initializer_list<const QStyledItemDelegate *>{&exten, &contact, &cdr}) {
            // Pixel (1, 1) lies in the corner, away from the text, and shows the bare background.
            // Setting the selected state as well proves that selection does not cover the hover
            // colour.
            const QImage hovered = paintCell(*delegate, text, QStyle::State_MouseOver | QStyle::State_Selected);
            QCOMPARE(hovered.pixelColor(1, 1), QColor(214, 237, 250));
            const QImage selected = paintCell(*delegate, text, QStyle::State_Selected | QStyle::State_HasFocus);
            QCOMPARE(selected.pixelColor(1, 1), QColor(Qt::white));
            // A focus frame would run along the edges, so the opposite corner at (38, 30) is
            // checked too.
            QCOMPARE(selected.pixelColor(cell.width() - 2, cell.height() - 2), QColor(Qt::white));
        }
    }

    void lampPictures_data()
    {
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("missing") << QVariant() << gray;
        // Converting this text to an integer would give 0 and so the green idle lamp; it has to
        // count as missing instead.
        QTest::newRow("not an integer") << QVariant(QStringLiteral("busy")) << gray;
        QTest::newRow("not found") << QVariant(-1) << gray;
        QTest::newRow("unknown state") << QVariant(4) << gray;
        QTest::newRow("idle") << QVariant(0) << green;
        QTest::newRow("in use") << QVariant(1) << red;
        QTest::newRow("busy") << QVariant(2) << red;
        // 17 is 16 plus 1. It shows red like 1, not orange like 16 alone, so being in use
        // outweighs being on hold.
        QTest::newRow("in use, on hold") << QVariant(17) << red;
        QTest::newRow("on hold") << QVariant(16) << orange;
        QTest::newRow("ringing, not blinking") << QVariant(8) << green;
        // 3 is 1 plus 2, which are both red on their own, yet the cell has to stay empty. A rule
        // that merely tested for the lowest bit would fail here.
        QTest::newRow("state 3: none") << QVariant(3) << QColor(Qt::white);
    }

    void lampPictures()
    {
        QFETCH(QVariant, state);
        QFETCH(QColor, colour);
        Fixture f(extenModel({state}));
        extenItemDelegate delegate(&f.view, 32);
        // White: no picture, and the text "WWWW" is not drawn either.
        QVERIFY(showsPicture(paintCell(delegate, f.model->index(0, 1)), colour));
    }

    void presencePictures_data()
    {
        QTest::addColumn<QVariant>("presence");
        QTest::addColumn<QColor>("colour");
        const QColor offline(0x8a, 0x8a, 0x8a);
        // A missing value and -1 look the same as 5, but the unlisted 7 must draw nothing, so
        // unknown values may not fall back to the offline picture.
        QTest::newRow("missing") << QVariant() << offline;
        QTest::newRow("none (-1)") << QVariant(-1) << offline;
        QTest::newRow("offline") << QVariant(5) << offline;
        QTest::newRow("online") << QVariant(0) << QColor(0x2e, 0xb8, 0x72);
        QTest::newRow("available") << QVariant(1) << QColor(0x2e, 0xb8, 0x72);
        QTest::newRow("away") << QVariant(2) << QColor(0xf2, 0xd4, 0x3a);
        QTest::newRow("busy") << QVariant(3) << QColor(0xe0, 0x48, 0x48);
        QTest::newRow("extended away") << QVariant(4) << QColor(0xf0, 0xa0, 0x30);
        QTest::newRow("other: none") << QVariant(7) << QColor(Qt::white);
    }

    void presencePictures()
    {
        QFETCH(QVariant, presence);
        QFETCH(QColor, colour);
        Fixture f(extenModel({0}, {presence}));
        extenItemDelegate delegate(&f.view, 32);
        QVERIFY(showsPicture(paintCell(delegate, f.model->index(0, 0)), colour));
    }

    void favouriteStar_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("selected");
        QTest::newRow("F") << "F" << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("empty") << "" << false;
        // The mark is compared with regard to case, so a small f is not a favourite.
        QTest::newRow("lower-case f") << "f" << false;
    }

    void favouriteStar()
    {
        QFETCH(QString, mark);
        QFETCH(bool, selected);
        Fixture f(extenModel({0}));
        f.model->item(0, 7)->setData(mark, FavouriteRole);
        extenItemDelegate delegate(&f.view, 32);
        const QImage image = paintCell(delegate, f.model->index(0, 7));
        // The selected star is filled; the other one is an outline.
        QCOMPARE(near(centre(image), QColor(0xf0, 0xa0, 0x30)), selected);
        // An outlined star leaves the centre unpainted, as does an empty cell. Finding ink
        // anywhere is what tells the two apart.
        QVERIFY(inkSpan(image).second >= 0);
    }

    // A number row spans the tree; its kind picture starts 3 pixels into the
    // cell and its text 13 pixels after the icon slot.
    void numberRows_data()
    {
        QTest::addColumn<bool>("contacts");
        QTest::addColumn<QVariant>("kind");
        QTest::addColumn<bool>("picture");
        // Both delegates are held to the same rows: kinds 0 to 3 have a picture, while 4 and an
        // unset kind leave the slot white but still show the text.
        for (bool contacts : {false, true}) {
            const char *painter = contacts ? "contact" : "exten";
            for (int kind : {0, 1, 2, 3})
                QTest::addRow("%s, kind %d", painter, kind) << contacts << QVariant(kind) << true;
            QTest::addRow("%s, kind 4", painter) << contacts << QVariant(4) << false;
            QTest::addRow("%s, no kind", painter) << contacts << QVariant() << false;
        }
    }

    void numberRows()
    {
        QFETCH(bool, contacts);
        QFETCH(QVariant, kind);
        QFETCH(bool, picture);
        Fixture f(extenModel({0}));
        auto *number = new QStandardItem(QStringLiteral("0212345"));
        number->setData(kind, KindRole);
        f.model->item(0, 0)->appendRow(number);
        QScopedPointer<QStyledItemDelegate> delegate;
        if (contacts)
            delegate.reset(new contactItemDelegate(&f.view, 32));
        else
            delegate.reset(new extenItemDelegate(&f.view, 32));
        // An item has a valid index only once it belongs to a model, so the row is appended before
        // the index is taken.
        const QModelIndex index = number->index();
        // The span is not set in advance. Painting the row sets it on the view, as the second
        // check shows, so paint() has a lasting effect here beyond the image.
        QVERIFY(!f.view.isFirstColumnSpanned(0, index.parent()));

        const QRect wide(0, 0, 300, 32);
        const QImage image = paintCell(*delegate, index, QStyle::State_None, wide);
        QVERIFY(f.view.isFirstColumnSpanned(0, index.parent()));
        // The slot is 24 + 13 = 37 pixels wide, columns 0 to 36. The text part starts at 37 and
        // takes the remaining 263.
        const QImage slot = image.copy(0, 0, icon.width() + 13, 32);
        const QImage text = image.copy(icon.width() + 13, 0, 300 - icon.width() - 13, 32);
        if (picture) {
            // The kind's picture, drawn 3 pixels in and centred vertically.
            static const char *const pictures[] = {":/images/contactFixed.png",
                                                   ":/images/contactExten.png",
                                                   ":/images/contactMobile.png",
                                                   ":/images/contactEmail.png"};
            // The images are compared for equality, so the picture is drawn with the same render
            // hint, scaling and position as the delegate is expected to use. The 4 is (32 - 24) /
            // 2.
            QImage expected = blank(slot.rect());
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawPixmap(QRect(QPoint(3, 4), icon),
                               QPixmap(QLatin1String(pictures[kind.toInt()]))
                                   .scaled(icon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            painter.end();
            QCOMPARE(slot, expected);
        } else {
            QVERIFY(allOf(slot, Qt::white));
        }
        // The first glyph may begin up to 3 pixels in, since letters bring their own left margin.
        // Without any ink the left edge would be 263 and fail the upper bound.
        QVERIFY(inkSpan(text).first >= 0 && inkSpan(text).first <= 3);
    }

    // Contacts the user just added carry a red "!" until a phonebook brings them back.
    void unconfirmedContactMark_data()
    {
        QTest::addColumn<QVariant>("synced");
        QTest::addColumn<bool>("mark");
        QTest::newRow("synced") << QVariant(true) << false;
        QTest::newRow("not synced") << QVariant(false) << true;
        // Just an explicit true takes the mark away; an unset role counts as not synced.
        QTest::newRow("no mark set") << QVariant() << true;
    }

    void unconfirmedContactMark()
    {
        QFETCH(QVariant, synced);
        QFETCH(bool, mark);
        Fixture f(extenModel({0}));
        f.model->item(0, 0)->setData(synced, SyncedRole);
        contactItemDelegate delegate(&f.view, 32);
        const QImage image = paintCell(delegate, f.model->index(0, 0));
        const int reds = countPixels(image, [](const QColor &c) {
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        });
        // Asking for more than 10 red pixels keeps a few stray smoothed ones from passing as the
        // mark.
        QCOMPARE(reds > 10, mark);
        // The contact picture is there either way; other columns are plain.
        QVERIFY(near(image.pixelColor(20, 12), QColor(0x30, 0x5e, 0x6e), 60) || mark);
        // Column 2 must show no red at all, whichever value column 0 carries. The match ignores
        // blue and so catches more shades than the one above.
        const QImage other = paintCell(delegate, f.model->index(0, 2));
        QCOMPARE(countPixels(other,
                             [](const QColor &c) {
                                 return c.red() > 200 && c.green() < 60;
                             }),
                 0);
    }

    // Ringing lamps alternate red and green every 250 ms; only their cells
    // are repainted; stopping shows the lamp of the new state.
    void ringingBlink()
    {
        // Rows 0 and 2 ring with 9 and 8, row 1 is idle and row 3 busy, so each ringing row has a
        // neighbour that must stay still.
        Fixture f(extenModel({9, 0, 8, 2}));
        CountingExtenDelegate delegate(&f.view, 32);
        f.view.setItemDelegate(&delegate);
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QVERIFY(!delegate.isRinging());
        QVERIFY(near(centre(paintCell(delegate, f.model->index(0, 1))), green));

        // The ringing cells turn from green to red at once, without waiting for the first tick of
        // the timer.
        delegate.startRinging();
        QVERIFY(delegate.isRinging() && delegate.isRingingTimerActive());
        QVERIFY(near(centre(paintCell(delegate, f.model->index(0, 1))), red));
        // If a second start flipped the phase, row 2 would be green on the next line.
        delegate.startRinging(); // again: no change
        QVERIFY(near(centre(paintCell(delegate, f.model->index(2, 1))), red));

        // Gives the view time to finish repaints left over from showing and starting before the
        // counts are cleared. 50 ms is well below the 250 ms step, so the lamps should still be
        // red.
        QTest::qWait(50);
        delegate.paints.clear();
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(near(centre(paintCell(delegate, f.model->index(0, 1))), green), 5000);
        // About 50 ms of the step have passed when the clock starts, so the change is due after
        // roughly 200; the bound of 150 leaves room for an inexact timer.
        QVERIFY(clock.elapsed() >= 150);
        // Row 2 has not been painted directly since the counts were cleared, so its count can only
        // come from the view.
        QTRY_VERIFY_WITH_TIMEOUT(delegate.paints.value(qMakePair(0, 1)) > 0
                                     && delegate.paints.value(qMakePair(2, 1)) > 0,
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(near(centre(paintCell(delegate, f.model->index(2, 1))), red), 5000);
        // Idle and busy rows are not repainted by the blink.
        QCOMPARE(delegate.paints.value(qMakePair(1, 1)), 0);
        QCOMPARE(delegate.paints.value(qMakePair(3, 1)), 0);

        // The states change while the blink is still running, so the lamps seen after the stop
        // have to come from the model and not from what was shown before.
        f.model->item(0, 1)->setData(2, BlfStatusRole);
        f.model->item(2, 1)->setData(0, BlfStatusRole);
        delegate.stopRinging();
        QVERIFY(!delegate.isRinging() && !delegate.isRingingTimerActive());
        // The ringing picture must still exist after the stop, because a row that rings while no
        // blink is running is painted as well, as the last check does.
        QVERIFY(delegate.currentRingingPixmap() != nullptr);
        QVERIFY(near(centre(paintCell(delegate, f.model->index(0, 1))), red));
        QVERIFY(near(centre(paintCell(delegate, f.model->index(2, 1))), green));
        f.model->item(0, 1)->setData(9, BlfStatusRole);
        QVERIFY(near(centre(paintCell(delegate, f.model->index(0, 1))), green)); // back to green at rest
    }

    // A hidden view is not repainted by the blink.
    void hiddenViewNotRepainted()
    {
        Fixture f(extenModel({8}));
        CountingExtenDelegate delegate(&f.view, 32);
        f.view.setItemDelegate(&delegate);
        delegate.startRinging();
        // The view is never shown. 700 ms cover two steps of 250 ms, enough for an unwanted
        // repaint to turn up in the count.
        QTest::qWait(700);
        QCOMPARE(delegate.paints.value(qMakePair(0, 1)), 0);
        delegate.stopRinging();
    }
};

QTEST_MAIN(TestDirectoryPainters)
#include "tst_directorypainters.moc"
