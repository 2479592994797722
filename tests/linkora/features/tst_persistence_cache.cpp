// The in-memory store: caches, markers and the order of call-record uids.
#include "Persistence.h"
#include "PersistenceTestSupport.h"

#include <QtTest/QtTest>

using namespace PersistenceTest;

class TestPersistenceCache : public QObject
{
    Q_OBJECT

private slots:
    void uidOrder_data();
    void uidOrder();
    void emptyWritesChangeNothing();
    void writesFillCaches();
    void cdrMarkerFollowsUidOrder();
    void timeMarkers_data();
    void timeMarkers();
    void smsMarker();
};

void TestPersistenceCache::uidOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // The exact result for (a, b): -1 when a comes first, 1 when b does, 0 when they are the same.
    QTest::addColumn<int>("expected");

    // Compared as text, "10" would come before "9".
    QTest::newRow("9 before 10") << "9"
                                 << "10" << -1;
    QTest::newRow("10 after 9") << "10"
                                << "9" << 1;
    QTest::newRow("same number") << "42"
                                 << "42" << 0;
    // Thirty digits do not fit a 64-bit integer, so the order cannot rest on converting the uid to
    // a number.
    QTest::newRow("long numbers") << "123456789012345678901234567890"
                                  << "123456789012345678901234567891" << -1;
    // Both are worth ten, but different uids must not compare as equal, so the one with the
    // leading zero comes first.
    QTest::newRow("leading zero, same value, still ordered") << "010"
                                                             << "10" << -1;
    QTest::newRow("leading zero, smaller value") << "009"
                                                 << "10" << -1;
    QTest::newRow("empty first") << ""
                                 << "0" << -1;
    QTest::newRow("empty before text") << ""
                                       << "a" << -1;
    // These are not pure numbers, so characters decide: "1" sorts before "9" and "abc10" comes
    // first.
    QTest::newRow("text as text") << "abc10"
                                  << "abc9" << -1;
    QTest::newRow("text is case-sensitive") << "B"
                                            << "a" << -1;
    // As plain text "1a" would come first. A uid made of digits alone goes ahead of other text
    // whatever its value.
    QTest::newRow("numbers before other text") << "99"
                                               << "1a" << -1;
    // The dot takes both out of the numeric rule. After it "9" is greater than "1", so the uid
    // ending in .9 comes last.
    QTest::newRow("a dot makes text") << "1600000000.9"
                                      << "1600000000.10" << 1;
}

void TestPersistenceCache::uidOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(Persistence::compareEntryUids(a, b), expected);
    // Swapping the arguments must flip the sign, and equality must hold both ways. Without that
    // the order would depend on which uid came first.
    QCOMPARE(Persistence::compareEntryUids(b, a), -expected);
}

void TestPersistenceCache::emptyWritesChangeNothing()
{
    Persistence store;
    // Each cache gets some content first, so that an empty write that cleared it would show.
    QVERIFY(store.saveCdr(records(1, 2, QStringLiteral("200"))));
    SmsList sms{{QStringLiteral("hi"), QStringLiteral("300"), QStringLiteral("2024-05-01T10:00:00.000")}};
    QVERIFY(store.saveSmsList(sms));
    PhoneBook book;
    book.type = QStringLiteral("zeltrona");
    QVERIFY(store.savePhoneBook({book}));
    // Kept as the store reports it and compared again after the empty writes.
    const QDateTime smsTime = store.lastSmsTime();

    // Writing an empty list counts as success, not as an error.
    QVERIFY(store.saveCdr(Cdr()));
    QVERIFY(store.savePhoneBook(PhoneBookList()));
    QVERIFY(store.saveSmsList(SmsList()));
    QCOMPARE(uidsOf(store.getCdr()), uidRange(1, 2));
    QCOMPARE(store.getPhoneBook().size(), 1);
    QCOMPARE(store.getSmsList().size(), 1);
    QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("2"));
    QCOMPARE(store.lastSmsTime(), smsTime);
    // Saving a phonebook has not set its time marker, and neither has the empty write.
    QVERIFY(!store.lastPhoneBookTime().isValid());
}

void TestPersistenceCache::writesFillCaches()
{
    Persistence store;
    // Records are appended without a duplicate check; phonebooks replace the set.
    const Cdr cdr = records(1, 2, QStringLiteral("200"));
    QVERIFY(store.saveCdr(cdr));
    QVERIFY(store.saveCdr(cdr));
    QCOMPARE(uidsOf(store.getCdr()),
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")}));

    PhoneBook first;
    first.type = QStringLiteral("zeltrona");
    PhoneBook second;
    second.type = QStringLiteral("exten");
    QVERIFY(store.savePhoneBook({first, second}));
    // The second save holds one book where the first held two. Merging would leave both types in
    // the cache.
    QVERIFY(store.savePhoneBook({second}));
    QCOMPARE(store.getPhoneBook().size(), 1);
    QCOMPARE(store.getPhoneBook().first().type, QStringLiteral("exten"));
}

void TestPersistenceCache::cdrMarkerFollowsUidOrder()
{
    Persistence store;
    // 9 and then 10 is the case where text order would fail: the marker would stay at "9".
    QVERIFY(store.saveCdr(records(9, 9, QStringLiteral("200"))));
    QVERIFY(store.saveCdr(records(10, 10, QStringLiteral("200"))));
    QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("10"));

    // The marker only grows; an empty uid never replaces it.
    QVERIFY(store.saveCdr(records(3, 3, QStringLiteral("200"))));
    store.setLastCdrEntryUid(QString());
    QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("10"));
    // The cache now holds 9, 10 and 3 in that order. The marker worked out on opening must be the
    // greatest uid, not the last one appended.
    QVERIFY(store.open());
    QCOMPARE(store.lastCdrEntryUid(), QStringLiteral("10"));
}

void TestPersistenceCache::timeMarkers_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<QDateTime>("expected");

    const QDateTime early(QDate(2024, 5, 1), QTime(10, 0));
    const QDateTime late(QDate(2024, 5, 2), QTime(9, 0));
    QTest::newRow("invalid on fresh stays invalid") << QDateTime() << QDateTime() << QDateTime();
    QTest::newRow("later moves forward") << early << late << late;
    QTest::newRow("earlier is ignored") << late << early << late;
    // An invalid time means that nothing is known, so it must not undo a marker already set.
    QTest::newRow("invalid never clears") << early << QDateTime() << early;
}

void TestPersistenceCache::timeMarkers()
{
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, second);
    QFETCH(QDateTime, expected);
    Persistence store;
    // The phonebook and SMS markers follow the same rule, so one row of values checks both.
    store.setLastPhoneBookTime(first);
    store.setLastPhoneBookTime(second);
    store.setLastSmsTime(first);
    store.setLastSmsTime(second);
    QCOMPARE(store.lastPhoneBookTime(), expected);
    QCOMPARE(store.lastSmsTime(), expected);
}

void TestPersistenceCache::smsMarker()
{
    Persistence store;
    // Has a space in place of the "T" and no seconds. The entry is stored, but its time cannot be
    // read and the marker stays invalid.
    const SmsEntry bad{QStringLiteral("x"), QStringLiteral("300"), QStringLiteral("2024-05-01 10:00")};
    QVERIFY(store.saveSmsList({bad}));
    QVERIFY(!store.lastSmsTime().isValid());

    const SmsEntry good{QStringLiteral("y"), QStringLiteral("300"), QStringLiteral("2024-05-01T10:00:00.250")};
    QVERIFY(store.saveSmsList({good}));
    // The milliseconds must be kept: ".250" becomes 250 in the marker.
    QCOMPARE(store.lastSmsTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250)));
    QVERIFY(store.saveSmsList({bad}));
    QCOMPARE(store.lastSmsTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250)));
    // An unreadable time does not keep an entry out: good was saved once and bad twice, which
    // makes three.
    QCOMPARE(store.getSmsList().size(), 3);

    // Opening recomputes the call-record marker, not the SMS one.
    struct Probe : Persistence {
        // Opens the inherited list to the test, so that an entry can be placed in the cache
        // without saveSmsList, which would move the marker itself.
        SmsList &sms()
        {
            return m_smsList;
        }
    } fresh;
    fresh.sms().append(good);
    QVERIFY(fresh.open());
    // The cached entry has a readable time, so a recomputation on opening would have produced a
    // valid marker.
    QVERIFY(!fresh.lastSmsTime().isValid());
}

QTEST_GUILESS_MAIN(TestPersistenceCache)
#include "tst_persistence_cache.moc"
