// The contact and call-history models under Qt's model checker, and the
// number rows of a contact followed across rows added and removed above it.
#include "CdrModel.h"
#include "ContactNumberIndex.h"
#include "ContactsModel.h"
#include "DirectoryItemRole.h"

#include <QtCore/QPersistentModelIndex>
#include <QtCore/QSortFilterProxyModel>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>

namespace
{
// Fills in just the last name and the numbers. A text containing @ is filed as "email", anything
// else as "phone"; an empty list gives a contact without numbers.
PhoneBookEntry person(const QString &last, const QStringList &numbers)
{
    PhoneBookEntry entry;
    entry.lastName = last;
    for (const QString &n : numbers) {
        const QString kind = n.contains(QLatin1Char('@')) ? QStringLiteral("email") : QStringLiteral("phone");
        entry.contacts << ContactEntry{kind, QStringLiteral("main"), n, false};
    }
    return entry;
}

// The entry has to be kept first: keepEntries() returns the number of the kept list, and
// insertContact() then names the entry by that number and its position 0. A negative at appends,
// since rowCount() is one past the last row.
void appendContact(ContactsModel &model, const PhoneBookEntry &entry, int at = -1)
{
    const int list = model.keepEntries({entry}, ContactRow());
    model.insertContact(at < 0 ? model.rowCount() : at, list, 0);
}
} // namespace

class TestDirectoryModels : public QObject
{
    Q_OBJECT

private slots:
    void contactsUnderTheChecker()
    {
        ContactsModel model;
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // Sorting is set before there are rows, so each later insertion and removal also has to
        // pass correctly through the proxy.
        proxy.sort(2);
        // The testers follow the signals of the model and fail the test on a wrong row
        // notification. They are attached while the model is empty so that they see every change
        // that follows.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        appendContact(model, person(QStringLiteral("B"), {QStringLiteral("01"), QStringLiteral("02")}));
        appendContact(model, person(QStringLiteral("C"), {QStringLiteral("03")}));
        // Inserted at row 0, which gives A, B, C. C is now row 2 and 03 is its first number row.
        appendContact(model, person(QStringLiteral("A"), {}), 0);

        // A number row held by a view stays on its contact while rows come and go above it.
        const QPersistentModelIndex number = model.index(0, 0, model.index(2, 0));
        QCOMPARE(number.data(NumberRole).toString(), QStringLiteral("03"));
        // The rows go from A B C to B C, then D B C, then D C. C therefore moves from row 2 to 1,
        // to 2 and back to 1, which is the parent row expected below, and 04 is found under D at
        // row 0.
        model.removeContact(0);
        appendContact(model, person(QStringLiteral("D"), {QStringLiteral("04")}), 0);
        model.removeContact(1);
        QVERIFY(number.isValid());
        QCOMPARE(number.parent().row(), 1);
        QCOMPARE(number.data(NumberRole).toString(), QStringLiteral("03"));
        QCOMPARE(model.index(0, 0, model.index(0, 0)).data().toString(), QStringLiteral("04"));
        // The source order is D, C, so finding C first shows that the proxy kept sorting through
        // the changes.
        QCOMPARE(proxy.index(0, 2).data().toString(), QStringLiteral("C"));

        // A row that names no kept entry is refused.
        model.appendContact(model.keepEntries({}, ContactRow()), 0);
        model.appendContact(7, 0);
        QCOMPARE(model.rowCount(), 2);
        // The proxy has to be told as well, or it would go on counting the two rows that are gone.
        model.clear();
        QCOMPARE(proxy.rowCount(), 0);
    }

    // The caller index: the first row of a number names it, in any letter
    // case, whether built at once or added to row by row.
    void numberIndexFirstRowWins()
    {
        ContactsModel model;
        // The first name doubles as contactUuid, so entries that share the last name Rossi still
        // differ in identity.
        const auto add = [&model](const char *first, const QStringList &numbers) {
            PhoneBookEntry named = person(QStringLiteral("Rossi"), numbers);
            named.firstName = QLatin1String(first);
            named.contactUuid = QLatin1String(first);
            appendContact(model, named);
        };
        add("Anna", {QStringLiteral("0455"), QStringLiteral("Anna@Example.com")});
        add("Bruno", {QStringLiteral("0466"), QStringLiteral("0455")});
        add("Carla", {QStringLiteral("anna@example.COM"), QStringLiteral("0477")});
        // Three contacts are indexed in one go; Dario and Elena follow through addRow(). Each is
        // put into the model before its row number is passed on.
        ContactNumberIndex index = ContactNumberIndex::of(model);
        add("Dario", {QStringLiteral("0466"), QStringLiteral("0488")});
        index.addRow(model, 3);
        // Numbers by their cleaned text, addresses in any letter case beyond ASCII too.
        add("Elena", {QStringLiteral("02 55-1"), QString::fromUtf8("\xc3\x9cnal@Posta.it")});
        index.addRow(model, 4);
        // 0455 belongs to Anna and Bruno, and the earlier row wins. 0466 was already Bruno's when
        // Dario was added, so addRow() must not take it over. Carla's address equals Anna's except
        // for case and stays with Anna, while 0477 is still Carla's.
        const struct {
            const char *number;
            const char *name;
        } cases[] = {
            {"0455", "Anna Rossi"},
            {"ANNA@example.com", "Anna Rossi"},
            {"0466", "Bruno Rossi"},
            {"0477", "Carla Rossi"},
            {"0488", "Dario Rossi"},
            {"02551", "Elena Rossi"},
            {"\xc3\xbcNAL@posta.IT", "Elena Rossi"},
        };
        for (const auto &c : cases) {
            const QSharedPointer<ContactDetails> found = index.find(QString::fromUtf8(c.number));
            // Names the number that failed, as all cases share one loop, and leaves the test
            // before a null pointer would be used.
            QVERIFY2(found, c.number);
            QCOMPARE(found->name, QLatin1String(c.name));
        }
        QVERIFY(!index.find(QStringLiteral("0499")));
        // Elena's number is held as 02551, so the spelling with space and hyphen finds nothing and
        // a caller has to pass the cleaned text. 0255 is just the beginning of that number, and a
        // partial match must not count.
        QVERIFY(!index.find(QStringLiteral("02 55-1")));
        QVERIFY(!index.find(QStringLiteral("0255")));
        QVERIFY(!index.find(QString()));
    }

    void historyUnderTheChecker()
    {
        CdrModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // One picture and one text make 0 the only type that has either; 7 lies past the end of
        // both lists.
        model.setCallTypes({QIcon()}, {QStringLiteral("Chiamata")});
        // The expected sentence below shows the order of the placeholders: type text, name,
        // number, date, duration.
        model.setSummary(QStringLiteral("%1 con %2 (%3) in data %4 durata %5"));
        CdrRow row;
        row.name = QStringLiteral("Anna");
        row.number = QStringLiteral("202");
        row.date = QStringLiteral("2026-01-02 03:04:05");
        row.duration = QStringLiteral("5 sec");
        row.type = 0;
        model.appendRecord(row);
        row.type = 7; // a type the model has no picture or text for
        model.appendRecord(row);
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Chiamata con Anna (202) in data 2026-01-02 03:04:05 durata 5 sec"));
        // The tooltip must be empty as a whole although name, number and date are set, rather than
        // a sentence without its first word.
        QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QString());
        QVERIFY(model.index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestDirectoryModels)
#include "tst_directorymodels.moc"
