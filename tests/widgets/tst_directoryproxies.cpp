/*
 * Builds small item models in memory, puts the directory and call-record proxies over them and
 * compares the rows left visible, in order, with a list of names or with what plain Qt gives for
 * the same input. The display text of column 0 names a row, so visibleTop() turns a proxy's state
 * into a comparable list. Filter texts, sort order and row facts worked out ahead travel with a
 * model as dynamic properties, which a proxy takes over, so they are attached before the proxy
 * gets the model. The date text functions are tested apart, without models, and one of those tests
 * needs the process to run with TZ set to Europe/Rome.
 */
#include "CallAttribute.h"
#include "CdrDateText.h"
#include "CdrFilterProxyModel.h"
#include "ContactFilterProxyModel.h"
#include "DirectoryFilterProxyModel.h"
#include "DirectoryItemRole.h"
#include "DirectorySearch.h"
#include "ExtenFavouriteFilterProxyModel.h"
#include "ExtenFilterProxyModel.h"
#include "PresortedOrder.h"

#include <QtCore/QMimeData>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>

namespace
{
// One entry row per search text, with two number rows under it; the search
// text sits in `column` (0 for contacts, 3 for extensions).
QStandardItemModel *directoryModel(int column, const QStringList &searchTexts)
{
    // Eight columns, so that the search text in column 3 and the favourite mark in column 7 both
    // have a cell. The model has no parent; the caller owns it and holds it in a QScopedPointer.
    auto *model = new QStandardItemModel(0, 8);
    for (const QString &text : searchTexts) {
        QList<QStandardItem *> row;
        // Each cell of the row shows the first word of the search text: "Mario Rossi ACME 201"
        // gives "Mario" in all eight. Column 0 then names the row, and wordFilterAfterChanges()
        // can also filter on column 1 by display text.
        for (int c = 0; c < 8; ++c)
            row << new QStandardItem(text.section(QLatin1Char(' '), 0, 0));
        // The full text sits in one column and one role. A proxy that looked at another column or
        // at the display text would miss words such as "Rossi", which show up nowhere else.
        row[column]->setData(text, SearchTextRole);
        row[7]->setData(QStringLiteral("N"), FavouriteRole);
        // The number rows carry display text but neither SearchTextRole nor FavouriteRole. A proxy
        // that asked them the same question as their entry would find no match and hide them, so
        // the tests count two children under shown entries.
        for (const char *number : {"0212345", "zzz@example.com"})
            row[0]->appendRow(new QStandardItem(QString::fromLatin1(number)));
        model->appendRow(row);
    }
    return model;
}

// Reads top-level rows only, in proxy order, so a comparison checks the sorting as well as the
// filtering. Number rows are counted separately with rowCount() on the parent index.
QStringList visibleTop(const QAbstractItemModel &proxy)
{
    QStringList names;
    for (int r = 0; r < proxy.rowCount(); ++r)
        names << proxy.index(r, 0).data().toString();
    return names;
}

// Call type, attribute bits and search text share column 0 under three roles, while the date is
// the display text of column 3. The first word of the search text becomes the row's name in the
// expected lists. The caller owns the model.
QStandardItemModel *cdrModel()
{
    // call type code, attributes, date text, search text
    struct Row {
        const char *type;
        int attrs;
        const char *date;
        const char *search;
    };
    // The rows cover the category rules between them: one origin bit, both (0x1 | 0x2), or
    // neither; two bits from the destination side (0x80 | 0x10); outgoing calls; and a type with
    // no direction whose date cannot be read. The expected lists in the cdr tests depend on these
    // values and on their order, so a row added here has to be added there too.
    const Row rows[] = {
        {"ANSWER_IN", 0x1, "2026-03-10 10:00", "in-int Anna 201"},
        {"NOANSWER_IN", 0x2, "2026-03-11 10:00", "missed-ext Bruno +390212345"},
        {"ANSWER_LOCAL_IN", 0x0, "2026-03-12 10:00", "in-service Carla 0600"},
        {"NOANSWER_LOCAL_IN", 0x40 | 0x1, "2026-03-12 11:00", "missed-queue Dario 202"},
        {"ANSWER_IN", 0x80 | 0x10, "2026-03-13 10:00", "in-group Elena 203"},
        {"VOICEMAIL_IN", 0x2, "2026-03-13 11:00", "voicemail Franco 0611"},
        {"ANSWER_OUT", 0x1 | 0x2, "2026-03-14 10:00", "out Gina 204"},
        {"NOANSWER_LOCAL_OUT", 0x40, "2026-03-14 11:00", "out-missed Ivo 205"},
        {"OTHER", 0x1, "not a date", "unknown Luca 206"},
        {"ANSWER_IN", 0x1 | 0x2, "2026-03-15 10:00", "in-int-ext Marta 207"},
    };
    auto *model = new QStandardItemModel(0, 4);
    for (const Row &r : rows) {
        QList<QStandardItem *> items;
        // All four cells get an item before any is filled, so that item(2, 3) in cdrRowFacts()
        // returns an item to change and not null.
        for (int c = 0; c < 4; ++c)
            items << new QStandardItem();
        const QString search = QString::fromLatin1(r.search);
        items[0]->setText(search.section(QLatin1Char(' '), 0, 0));
        items[0]->setData(QString::fromLatin1(r.type), EntryRole);
        items[0]->setData(QVariant::fromValue(LINKORA::CallAttributeFlags(r.attrs)), SourceRole);
        items[0]->setData(search, SearchTextRole);
        items[3]->setText(QString::fromLatin1(r.date));
        model->appendRow(items);
    }
    return model;
}
} // namespace

// Qt Test runs the private slots as tests and feeds a slot from its namesake ending in _data. The
// class has no fields, so no test depends on another. A failed QCOMPARE or QVERIFY returns from
// the slot at once, which is why models live on the stack or in a QScopedPointer.
class TestDirectoryProxies : public QObject
{
    Q_OBJECT

private slots:
    void wordFilter_data()
    {
        // "shown" lists first words of the four texts built in wordFilter(), in their order there;
        // the two lists have to be changed together. A plain literal streamed into a row is stored
        // as a QString, which matches the "typed" column.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{QStringLiteral("Mario"),
                              QStringLiteral("Maria"),
                              QStringLiteral("Giulia"),
                              QStringLiteral("Intl")};
        // No words means no condition, so everything stays. Blanks alone have to behave the same
        // way, not as a search for a blank.
        QTest::newRow("empty") << "" << all;
        QTest::newRow("blanks only") << "   " << all;
        QTest::newRow("one word, any case") << "ROSSI" << QStringList{QStringLiteral("Mario")};
        QTest::newRow("two words") << "mario acme" << QStringList{QStringLiteral("Mario")};
        QTest::newRow("same words, other order") << "acme mario" << QStringList{QStringLiteral("Mario")};
        // Words match anywhere, not just at a word's start: "ari" sits inside both "Mario" and
        // "Maria".
        QTest::newRow("inside a longer word") << "ari" << QStringList{QStringLiteral("Mario"), QStringLiteral("Maria")};
        // Both entries contain "mari", but only one also contains "bianchi". A search satisfied by
        // one matching word would show Mario too.
        QTest::newRow("all words required") << "mari bianchi" << QStringList{QStringLiteral("Maria")};
        QTest::newRow("extra blanks between words") << "  mari   bianchi " << QStringList{QStringLiteral("Maria")};
        QTest::newRow("international number") << "+3902" << QStringList{QStringLiteral("Intl")};
        // Read as a regular expression, "a.c" would also match the "anc" in "Bianchi" and bring in
        // Maria. Typed characters have to be compared literally.
        QTest::newRow("dot is a dot") << "a.c" << QStringList{QStringLiteral("Giulia")};
        QTest::newRow("unbalanced bracket is plain text") << "[x" << QStringList{QStringLiteral("Intl")};
        // "0212345" is the display text of a number row under each entry, yet no entry's own
        // search text contains it; "+390212" stops short. Nothing may be shown.
        QTest::newRow("number of a number row only") << "0212345" << QStringList();
    }

    // Both word-filtering proxies, each on its own search column; number
    // rows come with their entry and never decide alone.
    void wordFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        const QStringList texts{QStringLiteral("Mario Rossi ACME 201"),
                                QStringLiteral("Maria Bianchi Beta 202"),
                                QStringLiteral("Giulia a.c 203"),
                                QStringLiteral("Intl +390212 [x")};
        // The same texts and expectations run twice: column 0 with the contact proxy, column 3
        // with the extension proxy.
        for (int column : {0, 3}) {
            QScopedPointer<QStandardItemModel> model(directoryModel(column, texts));
            QScopedPointer<QSortFilterProxyModel> proxy;
            if (column == 0)
                proxy.reset(new ContactFilterProxyModel);
            else
                proxy.reset(new ExtenFilterProxyModel);
            // Role and key column are read before anything is configured, so these are the values
            // the constructors have to set themselves.
            QCOMPARE(proxy->filterRole(), int(SearchTextRole));
            QCOMPARE(proxy->filterKeyColumn(), column);
            proxy->setSourceModel(model.data());
            // The typed text travels as the pattern of a QRegExp even when it is no valid
            // expression, as with "[x". The object still returns its text through pattern(), and
            // that text is what the word search needs.
            const QRegExp pattern(typed, Qt::CaseInsensitive, QRegExp::RegExp);
            // The base class's setter and ours, then a new model under the pattern set.
            proxy->setFilterRegExp(pattern);
            QCOMPARE(visibleTop(*proxy), shown);
            // A shown entry keeps both its number rows whatever was typed, although their own
            // texts contain none of the words.
            for (int r = 0; r < proxy->rowCount(); ++r)
                QCOMPARE(proxy->rowCount(proxy->index(r, 0)), 2);
            // setFilterRegExp() is not virtual in QSortFilterProxyModel, so the static type of the
            // object decides which setter runs. Through the base pointer it was Qt's; through this
            // reference it is the directory proxy's own. The cast requires both concrete proxies
            // to derive from DirectoryFilterProxyModel.
            auto &own = static_cast<DirectoryFilterProxyModel &>(*proxy);
            // Emptying the list first makes the next check meaningful: the rows can only come back
            // if the setter really applies the pattern again.
            own.setFilterRegExp(QRegExp(QStringLiteral("nobody")));
            QCOMPARE(proxy->rowCount(), 0);
            own.setFilterRegExp(pattern);
            QCOMPARE(visibleTop(*proxy), shown);
            // The second model has equal content but is a different object, so anything remembered
            // about the first one's rows has to be dropped, while the pattern has to survive the
            // switch.
            QScopedPointer<QStandardItemModel> again(directoryModel(column, texts));
            proxy->setSourceModel(again.data());
            QCOMPARE(visibleTop(*proxy), shown);
            // `again` is declared last and therefore destroyed before the proxy. Detaching it here
            // means the proxy is not connected to the model while that model is torn down.
            proxy->setSourceModel(nullptr);
        }
    }

    // The word search folds letters as QString's search without regard to case
    // does, on letters whose folding is not plain ASCII and around surrogates.
    void foldedWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        // Beyond U+FFFF a character takes two QChars in a QString. The emoji is 0xD83D followed by
        // 0xDE00, and the lone surrogate case below uses that first half alone.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        const QString deseret = QString::fromUcs4(U"\U00010400"); // folds to U+10428
        // The table holds no expected results: foldedWords() asks QString for them, and the names
        // just say what a case is about. "aab" in "aaab" needs a fresh start at the second letter
        // after failing on the third, and the long text puts 800 characters in front of the match.
        const struct {
            const char *name;
            QString word;
            QString text;
        } cases[] = {
            {"ascii, other case", QStringLiteral("ROSSI"), QStringLiteral("mario rossi acme")},
            {"kelvin sign folds to k", QStringLiteral("k"), QStringLiteral("300 \u212A")},
            {"long s folds to s", QStringLiteral("ss"), QStringLiteral("Stra\u017F\u017Fe")},
            {"sharp s is not ss", QStringLiteral("ss"), QStringLiteral("Stra\u00DFe")},
            {"capital sharp s folds to sharp s", QStringLiteral("\u00DF"), QStringLiteral("STRA\u1E9EE")},
            {"final sigma", QStringLiteral("\u03A3"), QStringLiteral("\u03BF\u03C2")},
            {"dotted capital i", QStringLiteral("i"), QStringLiteral("\u0130stanbul")},
            {"accented letters", QStringLiteral("\u00C8\u00D9"), QStringLiteral("perch\u00E8\u00F9")},
            {"word at the very end", QStringLiteral("cme"), QStringLiteral("Acme")},
            {"word longer than the text", QStringLiteral("acmes"), QStringLiteral("Acme")},
            {"partial match before the real one", QStringLiteral("aab"), QStringLiteral("aaab")},
            {"text with a surrogate pair", QStringLiteral("x"), emoji + QStringLiteral("X")},
            {"word next to a surrogate pair", QStringLiteral("ab"), QStringLiteral("a") + emoji + QStringLiteral("b")},
            {"lone surrogate in the text", QStringLiteral("a"), QString(QChar(0xD83D)) + QStringLiteral("A")},
            {"astral letter in the word", deseret.toLower(), QStringLiteral("x") + deseret},
            {"astral letter, no match", deseret, QStringLiteral("x") + emoji},
            {"long text", QStringLiteral("needle9"), QStringLiteral("hay ").repeated(200) + QStringLiteral("NEEDLE9")},
        };
        for (const auto &c : cases)
            QTest::newRow(c.name) << c.word << c.text;
    }
    void foldedWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        // None of the words contains a blank, so requiring all words comes down to a single
        // substring search, and QString::contains() can serve as the reference.
        QCOMPARE(DirectorySearch::matchesAllWords(word, text), text.contains(word, Qt::CaseInsensitive));
    }

    // Texts read for one filtering are not used once the model has changed.
    void wordFilterAfterChanges()
    {
        QScopedPointer<QStandardItemModel> model(
            directoryModel(0, {QStringLiteral("Mario Rossi"), QStringLiteral("Maria Bianchi")}));
        ContactFilterProxyModel proxy;
        proxy.setSourceModel(model.data());
        // This QRegExp is case-sensitive by default, yet "rossi" has to find "Rossi": the word
        // search ignores case whatever the pattern says.
        proxy.setFilterRegExp(QRegExp(QStringLiteral("rossi")));
        QCOMPARE(visibleTop(proxy), QStringList{QStringLiteral("Mario")});
        // The first filtering read "Maria Bianchi" for this row. The next pattern matches only the
        // new text, so a proxy still using the earlier reading would show nothing.
        model->item(1, 0)->setData(QStringLiteral("Maria Verdi"), SearchTextRole);
        proxy.setFilterRegExp(QRegExp(QStringLiteral("verdi")));
        QCOMPARE(visibleTop(proxy), QStringList{QStringLiteral("Maria")});
        // Inserting at the top and removing the last row shifts the rows: Mario moves from 0 to 1,
        // and Maria, who was 1, is now 2 and goes away. Texts remembered by row number would
        // credit "Maria Verdi" to Mario in row 1.
        model->insertRow(0, new QStandardItem(QStringLiteral("Anna")));
        model->item(0, 0)->setData(QStringLiteral("Anna Verdi"), SearchTextRole);
        model->removeRow(2); // Maria
        proxy.setFilterRegExp(QRegExp(QStringLiteral("verdi")));
        QCOMPARE(visibleTop(proxy), QStringList{QStringLiteral("Anna")});
        // Changing the key column or the role also makes earlier texts useless. Column 1 has no
        // SearchTextRole but shows "Mario" for his row; Anna was inserted as a single item and has
        // nothing there.
        proxy.setFilterKeyColumn(1);
        proxy.setFilterRole(Qt::DisplayRole);
        proxy.setFilterRegExp(QRegExp(QStringLiteral("mario")));
        QCOMPARE(visibleTop(proxy), QStringList{QStringLiteral("Mario")});

        // Texts stored by the model's builder: taken by the proxy, given up at the first change.
        QScopedPointer<QStandardItemModel> built(
            directoryModel(0, {QStringLiteral("Mario Rossi"), QStringLiteral("Maria Bianchi")}));
        // The texts are read from the given role and column and left on the model as a property.
        // Role and column are those the contact proxy filters by, since texts from elsewhere would
        // answer another question.
        DirectoryFilterProxyModel::attachTexts(built.data(), SearchTextRole, 0);
        ContactFilterProxyModel fresh;
        // The pattern is set before the model here, so the very first filtering of the new model
        // can already run on the stored texts.
        fresh.setFilterRegExp(QRegExp(QStringLiteral("bianchi")));
        fresh.setSourceModel(built.data());
        QVERIFY(built->property("zctiFilterTexts").isNull());
        QCOMPARE(visibleTop(fresh), QStringList{QStringLiteral("Maria")});
        // The stored text of row 0 is still "Mario Rossi". Both rows match "bianchi" only if this
        // change makes the proxy go back to the items.
        built->item(0, 0)->setData(QStringLiteral("Mario Bianchi"), SearchTextRole);
        fresh.setFilterRegExp(QRegExp(QStringLiteral("bianchi")));
        QCOMPARE(visibleTop(fresh), (QStringList{QStringLiteral("Mario"), QStringLiteral("Maria")}));
    }

    void favourites()
    {
        QScopedPointer<QStandardItemModel> model(
            directoryModel(3, {QStringLiteral("Mario"), QStringLiteral("Maria"), QStringLiteral("Giulia")}));
        // The helper marks all rows "N". Column 7 of the second row becomes "F", so exactly one
        // favourite exists when the proxy is attached.
        model->item(1, 7)->setData(QStringLiteral("F"), FavouriteRole);
        ExtenFavouriteFilterProxyModel proxy;
        QCOMPARE(proxy.filterRole(), int(FavouriteRole));
        QCOMPARE(proxy.filterKeyColumn(), 7);
        proxy.setSourceModel(model.data());
        QCOMPARE(proxy.rowCount(), 0); // no filter yet: nothing

        // The mark to look for comes in through the ordinary filter setter.
        proxy.setFilterFixedString(QStringLiteral("F"));
        QCOMPARE(visibleTop(proxy), QStringList{QStringLiteral("Maria")});
        // The favourite's number rows come along although the mark is set on the entry alone.
        QCOMPARE(proxy.rowCount(proxy.index(0, 0)), 2);

        // No filter call follows these two changes; the model's change signal alone has to bring a
        // row in or take it out. Rows keep the model's order, so Giulia comes after Maria.
        model->item(2, 7)->setData(QStringLiteral("F"), FavouriteRole);
        QCOMPARE(visibleTop(proxy), (QStringList{QStringLiteral("Maria"), QStringLiteral("Giulia")}));
        model->item(1, 7)->setData(QStringLiteral("N"), FavouriteRole);
        QCOMPARE(visibleTop(proxy), QStringList{QStringLiteral("Giulia")});
    }

    void dropsAcceptedModelUnchanged()
    {
        QScopedPointer<QStandardItemModel> model(directoryModel(3, {QStringLiteral("Mario"), QStringLiteral("Maria")}));
        ExtenFilterProxyModel exten;
        ExtenFavouriteFilterProxyModel favourites;
        exten.setSourceModel(model.data());
        favourites.setSourceModel(model.data());
        // Both entries are marked "N", so this filter shows them both and index(1, 0) below is a
        // valid drop target.
        favourites.setFilterFixedString(QStringLiteral("N"));
        QMimeData mime;
        mime.setText(QStringLiteral("201"));
        // Row and column -1 mean a drop onto the parent item itself, while 0, 0 means a place
        // before its first child. Both forms, one as a copy and one as a move, have to report
        // success.
        QVERIFY(exten.dropMimeData(&mime, Qt::CopyAction, -1, -1, exten.index(0, 0)));
        QVERIFY(favourites.dropMimeData(&mime, Qt::MoveAction, 0, 0, favourites.index(1, 0)));
        // Success must not have written anything: still two entries, two numbers under the first,
        // and the name of the second untouched.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->rowCount(model->index(0, 0)), 2);
        QCOMPARE(model->item(1, 0)->text(), QStringLiteral("Maria"));
    }

    void cdrCategories_data()
    {
        // The filter is a sum of ten bits, 1023 for all. As the expected lists show, 1 and 2 stand
        // for incoming and outgoing, 4, 8 and 16 for internal, external and service origin, 32 for
        // a direct destination, 64 and 128 together for queue and group, 256 for answered and 512
        // for unanswered.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << 1023
                             << QStringList{QStringLiteral("in-int"),
                                            QStringLiteral("missed-ext"),
                                            QStringLiteral("in-service"),
                                            QStringLiteral("missed-queue"),
                                            QStringLiteral("in-group"),
                                            QStringLiteral("voicemail"),
                                            QStringLiteral("out"),
                                            QStringLiteral("out-missed"),
                                            QStringLiteral("unknown"),
                                            QStringLiteral("in-int-ext")};
        QTest::newRow("none: only the call of no direction") << 0 << QStringList{QStringLiteral("unknown")};
        // -1 is no filter value: it tells cdrCategories() to skip setCdrFilter(), so the proxy's
        // starting state is tested. It has to act like 0.
        QTest::newRow("before any filter is set") << -1 << QStringList{QStringLiteral("unknown")};
        // 765 is 1023 - 256 - 2: answered and outgoing are off. Taking away another 192, for queue
        // and group, gives 573 and removes the missed queue call as well.
        QTest::newRow("missed calls only (765)")
            << 765
            << QStringList{QStringLiteral("missed-ext"), QStringLiteral("missed-queue"), QStringLiteral("unknown")};
        QTest::newRow("missed calls, no queue or group (573)")
            << 573 << QStringList{QStringLiteral("missed-ext"), QStringLiteral("unknown")};
        QTest::newRow("no incoming") << 1022
                                     << QStringList{QStringLiteral("out"),
                                                    QStringLiteral("out-missed"),
                                                    QStringLiteral("unknown")};
        // The call with both origin bits disappears here and also when external origin is off.
        // Each of its origins has to be allowed; one is not enough.
        QTest::newRow("no internal origin") << (1023 & ~4)
                                            << QStringList{QStringLiteral("missed-ext"),
                                                           QStringLiteral("in-service"),
                                                           QStringLiteral("in-group"),
                                                           QStringLiteral("voicemail"),
                                                           QStringLiteral("out"),
                                                           QStringLiteral("out-missed"),
                                                           QStringLiteral("unknown")};
        QTest::newRow("no external origin") << (1023 & ~8)
                                            << QStringList{QStringLiteral("in-int"),
                                                           QStringLiteral("in-service"),
                                                           QStringLiteral("missed-queue"),
                                                           QStringLiteral("in-group"),
                                                           QStringLiteral("out"),
                                                           QStringLiteral("out-missed"),
                                                           QStringLiteral("unknown")};
        // Calls with neither 0x1 nor 0x2 count as coming from a service. That covers the row with
        // no attributes at all and the group call with 0x80 | 0x10.
        QTest::newRow("no service origin") << (1023 & ~16)
                                           << QStringList{QStringLiteral("in-int"),
                                                          QStringLiteral("missed-ext"),
                                                          QStringLiteral("missed-queue"),
                                                          QStringLiteral("voicemail"),
                                                          QStringLiteral("out"),
                                                          QStringLiteral("out-missed"),
                                                          QStringLiteral("unknown"),
                                                          QStringLiteral("in-int-ext")};
        // The group call goes although the group box is still on, because it also needs the direct
        // destination. Calls without destination bits, such as "in-int", are not touched by these
        // boxes.
        QTest::newRow("no direct destination") << (1023 & ~32)
                                               << QStringList{QStringLiteral("in-int"),
                                                              QStringLiteral("missed-ext"),
                                                              QStringLiteral("in-service"),
                                                              QStringLiteral("missed-queue"),
                                                              QStringLiteral("voicemail"),
                                                              QStringLiteral("out"),
                                                              QStringLiteral("out-missed"),
                                                              QStringLiteral("unknown"),
                                                              QStringLiteral("in-int-ext")};
        QTest::newRow("no group, no queue") << (1023 & ~192)
                                            << QStringList{QStringLiteral("in-int"),
                                                           QStringLiteral("missed-ext"),
                                                           QStringLiteral("in-service"),
                                                           QStringLiteral("voicemail"),
                                                           QStringLiteral("out"),
                                                           QStringLiteral("out-missed"),
                                                           QStringLiteral("unknown"),
                                                           QStringLiteral("in-int-ext")};
        // The answered and unanswered boxes do apply to outgoing calls: "out" is hidden here, and
        // "out-missed" is hidden when 512 is taken away.
        QTest::newRow("no answered: voicemail counts as answered") << (1023 & ~256)
                                                                   << QStringList{QStringLiteral("missed-ext"),
                                                                                  QStringLiteral("missed-queue"),
                                                                                  QStringLiteral("out-missed"),
                                                                                  QStringLiteral("unknown")};
        QTest::newRow("no unanswered") << (1023 & ~512)
                                       << QStringList{QStringLiteral("in-int"),
                                                      QStringLiteral("in-service"),
                                                      QStringLiteral("in-group"),
                                                      QStringLiteral("voicemail"),
                                                      QStringLiteral("out"),
                                                      QStringLiteral("unknown"),
                                                      QStringLiteral("in-int-ext")};
    }

    // Outgoing calls are never hidden by the origin and destination boxes;
    // a call of no known direction only by dates and words.
    void cdrCategories()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        QScopedPointer<QStandardItemModel> model(cdrModel());
        CdrFilterProxyModel proxy;
        QCOMPARE(proxy.filterRole(), int(SearchTextRole));
        proxy.setSourceModel(model.data());
        // Negative values leave the proxy as constructed; see the -1 case in the table.
        if (filter >= 0)
            proxy.setCdrFilter(ZctiConfig::ZCdrFilterFlags(filter));
        QCOMPARE(visibleTop(proxy), shown);
    }

    void cdrDatesAndWords_data()
    {
        // An invalid QDate() leaves that end of the range open.
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // The "not a date" row has no day to compare and ranks below any real one. A lower bound
        // therefore hides it, while an upper bound alone keeps it.
        QTest::newRow("from the 13th: a bad date text is earlier than any")
            << QDate(2026, 3, 13) << QDate() << ""
            << QStringList{QStringLiteral("in-group"),
                           QStringLiteral("voicemail"),
                           QStringLiteral("out"),
                           QStringLiteral("out-missed"),
                           QStringLiteral("in-int-ext")};
        QTest::newRow("up to the 11th: a bad date text stays")
            << QDate() << QDate(2026, 3, 11) << ""
            << QStringList{QStringLiteral("in-int"), QStringLiteral("missed-ext"), QStringLiteral("unknown")};
        // Both bounds are inclusive; equal bounds select that whole day, here the calls at 10:00
        // and 11:00.
        QTest::newRow("one day") << QDate(2026, 3, 12) << QDate(2026, 3, 12) << ""
                                 << QStringList{QStringLiteral("in-service"), QStringLiteral("missed-queue")};
        QTest::newRow("name and number piece, any order and case")
            << QDate() << QDate() << "0212 BRU" << QStringList{QStringLiteral("missed-ext")};
        QTest::newRow("a word with a plus sign")
            << QDate() << QDate() << "+39" << QStringList{QStringLiteral("missed-ext")};
        // "20" also occurs in "Anna 201" and "Luca 206", but the first is dated the 10th and the
        // second has no readable date, so the lower bound removes both. The date and word
        // conditions have to hold together.
        QTest::newRow("words and dates together") << QDate(2026, 3, 12) << QDate() << "20"
                                                  << QStringList{QStringLiteral("missed-queue"),
                                                                 QStringLiteral("in-group"),
                                                                 QStringLiteral("out"),
                                                                 QStringLiteral("out-missed"),
                                                                 QStringLiteral("in-int-ext")};
    }

    void cdrDatesAndWords()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QScopedPointer<QStandardItemModel> model(cdrModel());
        CdrFilterProxyModel proxy;
        proxy.setSourceModel(model.data());
        // All categories are switched on because the proxy starts out hiding every call with a
        // direction; without this, dates and words would have almost nothing to act on.
        proxy.setCdrFilter(ZctiConfig::CdrAll);
        proxy.setFilterDateRange(from, to);
        proxy.setFilterRegExp(QRegExp(typed, Qt::CaseInsensitive, QRegExp::RegExp));
        QCOMPARE(visibleTop(proxy), shown);
        // The public date check has to follow the same rule as the rows: inclusive ends, and an
        // invalid bound that limits nothing.
        QCOMPARE(proxy.dateInRange(QDate(2026, 3, 12)),
                 (!from.isValid() || from <= QDate(2026, 3, 12)) && (!to.isValid() || to >= QDate(2026, 3, 12)));
    }

    // Each bound alone keeps the other one.
    void cdrSingleBounds()
    {
        QScopedPointer<QStandardItemModel> model(cdrModel());
        CdrFilterProxyModel proxy;
        proxy.setSourceModel(model.data());
        proxy.setCdrFilter(ZctiConfig::CdrAll);
        QCOMPARE(proxy.rowCount(), 10);
        proxy.setFilterMinimumDate(QDate(2026, 3, 15));
        QCOMPARE(visibleTop(proxy), QStringList{QStringLiteral("in-int-ext")});
        // The range is now reversed, from the 15th to the 14th, and matches nothing. Had the new
        // maximum cleared the minimum, the calls up to the 14th would appear.
        proxy.setFilterMaximumDate(QDate(2026, 3, 14));
        QCOMPARE(proxy.rowCount(), 0);
        // Reversed bounds are kept as given, neither swapped nor adjusted.
        QCOMPARE(proxy.filterDateFrom(), QDate(2026, 3, 15));
        QCOMPARE(proxy.filterDateTo(), QDate(2026, 3, 14));
    }

    // A row order worked out with the model gives the order the proxy's own
    // comparison gives (ties in model order), and is dropped when it no longer holds.
    void presortedOrder_data()
    {
        QTest::addColumn<int>("order");
        // The order is prepared for column 1. With 2 here the view sorts by something else, and
        // the prepared order has to be ignored.
        QTest::addColumn<int>("viewColumn");
        QTest::addColumn<bool>("fromTexts");
        QTest::addColumn<bool>("caseInsensitive");
        for (bool fromTexts : {false, true}) {
            const QByteArray how = fromTexts ? " (from the texts)" : "";
            QTest::newRow("ascending" + how) << int(Qt::AscendingOrder) << 1 << fromTexts << false;
            QTest::newRow("descending" + how) << int(Qt::DescendingOrder) << 1 << fromTexts << false;
            QTest::newRow("any case" + how) << int(Qt::AscendingOrder) << 1 << fromTexts << true;
            QTest::newRow("any case, descending" + how) << int(Qt::DescendingOrder) << 1 << fromTexts << true;
            QTest::newRow("the view sorts by another column" + how)
                << int(Qt::AscendingOrder) << 2 << fromTexts << false;
        }
    }
    void presortedOrder()
    {
        QFETCH(int, order);
        QFETCH(int, viewColumn);
        QFETCH(bool, fromTexts);
        QFETCH(bool, caseInsensitive);
        // Order and case sensitivity travel through the data table as int and bool and become Qt
        // enums again here.
        const Qt::SortOrder sortOrder = Qt::SortOrder(order);
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Column 0 holds the row number, so visibleTop() reads as a list of source rows. Column 1
        // holds the keys and column 2 the row number modulo 3, which gives the other sort column
        // many ties.
        QStandardItemModel model(0, 3);
        // nullptr: an item without a value.
        const char *keys[] = {"b", "a", "c", nullptr, "a", "B", "b", "", nullptr, "a"};
        for (int i = 0; i < int(std::size(keys)); ++i)
            model.appendRow({new QStandardItem(QString::number(i)),
                             keys[i] ? new QStandardItem(QLatin1String(keys[i])) : new QStandardItem,
                             new QStandardItem(QString::number(i % 3))});
        // These three settings have to agree with what the proxy is told below, or the prepared
        // order would belong to a different sort.
        PresortedOrder::Sorting sorting;
        sorting.column = 1;
        sorting.order = sortOrder;
        sorting.caseSensitivity = cs;
        if (fromTexts)
            PresortedOrder::attachTexts(&model, sorting);
        else
            PresortedOrder::attach(&model, sorting);
        QVERIFY(!model.property("zctiPresortedPositions").isNull());

        // A plain Qt proxy on the same model knows nothing of the attached order and compares the
        // items itself. The key "a" stands in rows 1, 4 and 9, and Qt's stable sort keeps them so
        // when descending as well; a reversed ascending list would give 9, 4, 1.
        QSortFilterProxyModel reference;
        reference.setSortCaseSensitivity(cs);
        reference.setSourceModel(&model);
        reference.sort(viewColumn, sortOrder);
        ContactFilterProxyModel proxy;
        // Case sensitivity is set before the model is attached, so it already matches the prepared
        // order when the proxy meets it.
        proxy.setSortCaseSensitivity(cs);
        proxy.setSourceModel(&model);
        proxy.sort(viewColumn, sortOrder);
        QCOMPARE(visibleTop(proxy), visibleTop(reference));
        QVERIFY(model.property("zctiPresortedPositions").isNull()); // taken by the proxy

        // Changes after the hand-over: a new row and a changed key sort by their texts.
        model.appendRow({new QStandardItem(QStringLiteral("10")),
                         new QStandardItem(QStringLiteral("a")),
                         new QStandardItem(QStringLiteral("0"))});
        // Row 2 goes from "c", near the end, to "0", near the front. The second change hits
        // whichever column the view sorts by. No sort() call follows, so both proxies have to move
        // the rows on the change signals alone.
        model.item(2, 1)->setText(QStringLiteral("0"));
        model.item(0, viewColumn)->setText(QStringLiteral("zz"));
        QCOMPARE(visibleTop(proxy), visibleTop(reference));
    }

    // A sort column holding anything but texts gets no order from the texts.
    void presortedTextsOnly()
    {
        QStandardItemModel model(0, 2);
        model.appendRow({new QStandardItem(QStringLiteral("a")), new QStandardItem(QStringLiteral("x"))});
        // The value is an int, not the text "7". Qt compares typed values differently from
        // strings, so an order built from texts might not be the one the proxy would reach;
        // attachTexts() has to leave the model without one.
        auto *number = new QStandardItem;
        number->setData(7, Qt::DisplayRole);
        model.appendRow({new QStandardItem(QStringLiteral("b")), number});
        PresortedOrder::Sorting sorting;
        sorting.column = 1;
        PresortedOrder::attachTexts(&model, sorting);
        QVERIFY(model.property("zctiPresortedPositions").isNull());
    }

    // Categories and days worked out with a history model filter as the items
    // themselves do, and give way to the items once the model changes.
    void cdrRowFacts()
    {
        // Two equal models are needed: one proxy works from the attached facts, the other from the
        // items, and the same filters go to both.
        QScopedPointer<QStandardItemModel> plain(cdrModel());
        QScopedPointer<QStandardItemModel> built(cdrModel());
        CdrFilterProxyModel::attachRowFacts(built.data());
        CdrFilterProxyModel reference;
        reference.setSourceModel(plain.data());
        CdrFilterProxyModel proxy;
        proxy.setSourceModel(built.data());
        QVERIFY(built->property("zctiCdrRowFacts").isNull()); // taken by the proxy
        const auto filterBoth = [&](ZctiConfig::ZCdrFilterFlags flags, const QDate &from, const QDate &to) {
            for (CdrFilterProxyModel *p : {&reference, &proxy}) {
                p->setCdrFilter(flags);
                p->setFilterDateRange(from, to);
            }
        };
        const QDate day(2026, 3, 12);
        // Three category sets times three date ranges. Dropping unanswered calls and dropping
        // queue calls test the prepared categories; the open, lower and upper bounds test the
        // prepared days.
        for (ZctiConfig::ZCdrFilterFlags flags :
             {ZctiConfig::ZCdrFilterFlags(ZctiConfig::CdrAll),
              ZctiConfig::ZCdrFilterFlags(ZctiConfig::CdrAll & ~ZctiConfig::CdrNotAnswered),
              ZctiConfig::ZCdrFilterFlags(ZctiConfig::CdrAll & ~ZctiConfig::CdrToQueue)}) {
            filterBoth(flags, QDate(), QDate());
            QCOMPARE(visibleTop(proxy), visibleTop(reference));
            filterBoth(flags, day, QDate());
            QCOMPARE(visibleTop(proxy), visibleTop(reference));
            filterBoth(flags, QDate(), day);
            QCOMPARE(visibleTop(proxy), visibleTop(reference));
        }
        // Two empty lists would also be equal. With queue calls off and the 12th as the last day,
        // "in-int", "missed-ext", "in-service" and "unknown" remain, so the comparisons had rows
        // to disagree on.
        QVERIFY(!visibleTop(reference).isEmpty());
        // An answered call becomes a missed one dated later: the filter reads the items again.
        filterBoth(ZctiConfig::ZCdrFilterFlags(ZctiConfig::CdrAll & ~ZctiConfig::CdrNotAnswered), QDate(), day);
        // Both models get the same edits. Under the filter just set, row 0 falls out by its
        // category and row 2 by its day, the 20th being past the 12th, so each kind of fact has to
        // be given up.
        for (QStandardItemModel *m : {plain.data(), built.data()}) {
            m->item(0, 0)->setData(QStringLiteral("NOANSWER_IN"), EntryRole);
            m->item(2, 3)->setText(QStringLiteral("2026-03-20 10:00"));
        }
        QCOMPARE(visibleTop(proxy), visibleTop(reference));
        // The comparison shows that the proxies agree; these two checks show that the edits really
        // took the rows out.
        QVERIFY(!visibleTop(proxy).contains(QStringLiteral("in-int")));
        QVERIFY(!visibleTop(proxy).contains(QStringLiteral("in-service")));
    }

    // Record dates read by hand give what Qt's parser gives, on well-formed and odd texts.
    void cdrDateTexts_data()
    {
        QTest::addColumn<QString>("text");
        // The odd texts include a day, a month and an hour out of range, another separator,
        // missing seconds, a one-digit month, letters in place of digits, nothing at all and
        // trailing characters. A hand-written reader must not accept more or less than Qt does.
        for (const char *text : {"2026-03-12 10:20:30",
                                 "2026-03-11 23:59:59",
                                 "2026-03-12 00:00:00",
                                 "2026-02-30 10:00:00",
                                 "2026-03-12 24:00:00",
                                 "2026-13-01 10:00:00",
                                 "2026-03-12T10:20:30",
                                 "2026-03-12 10:20",
                                 "2026-3-12 10:20:30",
                                 "1999-12-31 23:59:59",
                                 "abcd-ef-gh ij:kl:mn",
                                 "",
                                 "2026-03-12 10:20:30 extra"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void cdrDateTexts()
    {
        QFETCH(QString, text);
        // The day comes from the first ten characters alone, so "2026-03-12T10:20:30" has a day
        // even though the whole text does not fit the format used below.
        QCOMPARE(CdrDateText::dayOf(text), QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")));
        const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The limits lie at midnight and the comparison is strict: "2026-03-12 00:00:00" is not
        // before the 12th but is before the 13th. The year 2000 separates the 1999 text from the
        // others.
        for (const QDate &day : {QDate(2026, 3, 12), QDate(2026, 3, 13), QDate(2000, 1, 1)}) {
            const QDateTime limit(day, QTime(0, 0));
            // A text that does not parse is before no limit at all. This differs from the date
            // filter, where an unreadable date ranks below any day.
            QCOMPARE(CdrDateText::isBefore(text, limit), parsed.isValid() && parsed < limit);
        }
    }

    // The PBX's UTC times become local "yyyy-MM-dd hh:mm:ss" (the test runs in
    // Europe/Rome: an hour ahead in winter, two in summer); other shapes stay.
    void cdrDatesInLocalTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("local");
        // Without a suffix the time is taken as UTC, and fractions are cut off. An offset is
        // removed first: 16:30:15-0500 is 21:30:15 UTC and 23:30:15 in summer. On 29 March one
        // second takes the clock from 01:59:59 to 03:00:00; on 25 October two instants an hour
        // apart both read 02:30:00. A text already in local form, an impossible date or a
        // malformed offset comes back unchanged.
        const struct {
            const char *text;
            const char *local;
        } cases[] = {
            {"2026-12-19T08:00:00.000Z", "2026-12-19 09:00:00"},
            {"2026-12-19T08:00:00", "2026-12-19 09:00:00"},
            {"2026-12-19T08:00:00.5+00:00", "2026-12-19 09:00:00"},
            {"2026-07-01T22:30:15.123Z", "2026-07-02 00:30:15"},
            {"2026-07-01T23:30:15+02:00", "2026-07-01 23:30:15"},
            {"2026-07-01T16:30:15-0500", "2026-07-01 23:30:15"},
            {"2026-03-29T00:59:59Z", "2026-03-29 01:59:59"},
            {"2026-03-29T01:00:00Z", "2026-03-29 03:00:00"},
            {"2026-10-25T00:30:00Z", "2026-10-25 02:30:00"},
            {"2026-10-25T01:30:00Z", "2026-10-25 02:30:00"},
            {"2026-12-31T23:00:00Z", "2027-01-01 00:00:00"},
            {"2026-12-19 09:00:00", "2026-12-19 09:00:00"},
            {"2026-02-30T10:00:00Z", "2026-02-30T10:00:00Z"},
            {"2026-12-19T25:00:00Z", "2026-12-19T25:00:00Z"},
            {"2026-12-19T08:00:00+1", "2026-12-19T08:00:00+1"},
            {"2026-12-19T08:00:00 UTC", "2026-12-19T08:00:00 UTC"},
            {"abcd", "abcd"},
            {"", ""},
        };
        for (const auto &c : cases)
            QTest::newRow(c.text) << QString::fromLatin1(c.text) << QString::fromLatin1(c.local);
    }
    void cdrDatesInLocalTime()
    {
        // The expected texts hold for this zone only. Checking the variable first makes a run with
        // another setting fail on the cause and not on shifted hours.
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Rome"));
        QFETCH(QString, text);
        QFETCH(QString, local);
        QCOMPARE(CdrDateText::toLocal(text), local);
    }

    // Every 37 minutes of two years, across both changes of each, as Qt's own conversion gives.
    void cdrDatesMatchQtConversion()
    {
        const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
        // Both limits are UTC midnights, the second excluded. Counting in seconds since the epoch
        // avoids local times that are skipped or repeated when the clocks change.
        const qint64 from = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 to = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        // The step is 2233 seconds, so minutes and seconds vary from sample to sample. Two years
        // of 365 days give about 28,000 of them.
        for (qint64 t = from; t < to; t += 37 * 60 + 13) {
            const QDateTime utc = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
            // The instants are whole seconds, so this yields the ".000Z" form, the first shape in
            // the table above.
            const QString text = utc.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzZ"));
            QCOMPARE(CdrDateText::toLocal(text), utc.toLocalTime().toString(format));
        }
    }
};

// Runs the tests under a QCoreApplication, since models and proxies need no display. The moc
// output is included below because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestDirectoryProxies)
#include "tst_directoryproxies.moc"
