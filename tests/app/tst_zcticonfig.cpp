/*
 * Checks the settings record ZctiConfig and its field type TrackedSetting, which holds a value,
 * the value before it and whether it was ever set. TrackedSetting is first driven alone through
 * sequences of assignments; then come the defaults of a fresh record, its copies, and the numbers
 * behind the flags and modes. The tests work in memory only and share no objects, so their order
 * does not matter.
 */
#include <QtTest/QtTest>

#include <utility>

#include "ZSettings.h"
#include "ZctiConfig.h"

class TestZctiConfig : public QObject
{
    Q_OBJECT

private slots:
    void trackedSequence_data();
    void trackedSequence();
    void trackedNumbers();
    void defaults();
    void copyCarriesTracking();
    void cdrFilterFlags();
};

// The three lists run in parallel: entry i of values and previous is the state after assignment i,
// so all must be equally long.
void TestZctiConfig::trackedSequence_data()
{
    QTest::addColumn<QStringList>("assigned");
    QTest::addColumn<QStringList>("values"); // value after each assignment
    QTest::addColumn<QStringList>("previous"); // previous after each assignment

    // The first assignment has nothing before it and makes previous equal to the value: a/a. Then
    // b gives b/a, and the second b gives b/b, so assigning an equal value still moves previous
    // on.
    QTest::newRow("a b b") << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}
                           << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}
                           << QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("a b c a")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}
        << QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // An empty text is an override too.
    QTest::newRow("empty then x") << QStringList{QStringLiteral(""), QStringLiteral("x")}
                                  << QStringList{QStringLiteral(""), QStringLiteral("x")}
                                  << QStringList{QStringLiteral(""), QStringLiteral("")};
}

void TestZctiConfig::trackedSequence()
{
    QFETCH(QStringList, assigned);
    QFETCH(QStringList, values);
    QFETCH(QStringList, previous);

    // One object lives through the whole row, since each step depends on the one before. Before
    // any assignment both texts are empty, and only isSet tells this from a set empty text.
    TrackedSetting<QString> s;
    QVERIFY(!s.isSet);
    QVERIFY(s.value.isEmpty() && s.previous.isEmpty());
    for (int i = 0; i < assigned.size(); ++i) {
        s = assigned.at(i);
        QVERIFY(s.isSet);
        QCOMPARE(s.value, values.at(i));
        QCOMPARE(s.previous, previous.at(i));
    }
}

void TestZctiConfig::trackedNumbers()
{
    TrackedSetting<int> i;
    QCOMPARE(i.value, 0);
    QCOMPARE(i.previous, 0);
    // The first assignment sets previous to 7, not to the 0 that stood there unset; only the next
    // one, -3, leaves 7 behind as the old value.
    i = 7;
    QVERIFY(i.isSet);
    QCOMPARE(i.previous, 7);
    i = -3;
    QCOMPARE(i.value, -3);
    QCOMPARE(i.previous, 7);

    TrackedSetting<quint8> q;
    QCOMPARE(q.value, quint8(0));
    q = quint8(46);
    // 255 is the largest quint8, so the full range must survive with the old 46 kept beside it.
    q = quint8(255);
    QCOMPARE(q.value, quint8(255));
    QCOMPARE(q.previous, quint8(46));
}

void TestZctiConfig::defaults()
{
    const ZctiConfig c;

    // Only these three start out set.
    QVERIFY(c.sipProtocol.isSet);
    QCOMPARE(c.sipProtocol.value, QStringLiteral("UDP"));
    QCOMPARE(c.sipProtocol.previous, QStringLiteral("UDP"));
    // Since the volumes start out set, their first assignment already records 100 as previous;
    // copyCarriesTracking relies on that.
    for (const TrackedSetting<int> *vol : {&c.micVol, &c.spkVol}) {
        QVERIFY(vol->isSet);
        QCOMPARE(vol->value, 100);
        QCOMPARE(vol->previous, 100);
    }

    // Pointers let one loop check the fields without copying them. A new tracked text that starts
    // unset belongs in this list.
    for (const TrackedSetting<QString> *t : {&c.ctiAddress,
                                             &c.password,
                                             &c.user,
                                             &c.account,
                                             &c.sipRegistrarAddress,
                                             &c.sipProxyAddress,
                                             &c.micDevice,
                                             &c.spkDevice,
                                             &c.ringDevice}) {
        QVERIFY(!t->isSet);
        QVERIFY(t->value.isEmpty());
        QVERIFY(t->previous.isEmpty());
    }
    // A value of 0 is also a real mode, AppModeCtiOnly, so only isSet shows that nothing was
    // chosen.
    for (const TrackedSetting<int> *t : {&c.appMode, &c.language}) {
        QVERIFY(!t->isSet);
        QCOMPARE(t->value, 0);
    }
    QVERIFY(!c.sipTos.isSet);
    QVERIFY(!c.audioTos.isSet);
    QCOMPARE(c.sipTos.value, quint8(0));
    QCOMPARE(c.audioTos.value, quint8(0));

    QCOMPARE(c.chatKeepAliveSendIntervalSecs, 120);
    QVERIFY(c.sipUser.isEmpty());
    QVERIFY(c.sipPassword.isEmpty());
    QVERIFY(c.sipDisplayName.isEmpty());
    QVERIFY(c.queueNames.isEmpty());
    QVERIFY(c.excludedOutlookFolders.isEmpty());
    QCOMPARE(c.dtmfMode, 0);
    QVERIFY(c.codecOrder.isEmpty());
    QCOMPARE(c.minJitterBufferMillis, quint16(0));
    QCOMPARE(c.maxJitterBufferMillis, quint16(0));
    QCOMPARE(c.contactsRefreshTimeoutSecs, quint16(0));
    QCOMPARE(c.cdrRefreshTimeoutSecs, quint16(0));
    QCOMPARE(c.codecOrderRefreshTimeoutSecs, quint16(0));
    QCOMPARE(c.identitiesRefreshTimeoutSecs, quint16(0));
    QCOMPARE(c.queueStatsRefreshTimeoutSecs, quint16(0));
    QCOMPARE(c.secondsWithoutMediaBeforeHangup, quint8(0));
    QCOMPARE(c.echoCanceller, true);
    QCOMPARE(c.echoCancellerLmsFilter, false);
    QCOMPARE(c.echoSuppressor, true);
    QCOMPARE(c.suppressorLowerThreshold, 10.0);
    QCOMPARE(c.suppressorUpperThreshold, 40.0);
    QCOMPARE(c.suppressorDivider, 15);
    QCOMPARE(c.suppressorConvergenceMillis, 4000);
    // The default is -1 because 0 is a mode that can be requested.
    QCOMPARE(c.requestedMode, -1);
    QCOMPARE(int(c.cdrFilterValue), 0);
}

void TestZctiConfig::copyCarriesTracking()
{
    ZctiConfig c;
    // Assigned twice so that value and previous differ; otherwise a copy that mixed them up would
    // go unnoticed.
    c.ctiAddress = QStringLiteral("10.0.0.1");
    c.ctiAddress = QStringLiteral("10.0.0.2");
    // Changes nothing but isSet, as the value was empty before; the copy has to carry that
    // difference.
    c.password = QString();
    c.sipTos = quint8(46);
    c.micVol = 80;
    c.appMode = int(ZSETTINGS::AppModeSoftphone);
    c.requestedMode = 1;
    c.cdrFilterValue = ZctiConfig::CdrIncoming | ZctiConfig::CdrToQueue;
    c.codecOrder = QStringList{QStringLiteral("opus"), QStringLiteral("PCMA")};

    // A failed check inside the lambda returns from the lambda only; the failure is recorded and
    // the test goes on with the next copy.
    auto check = [](const ZctiConfig &k) {
        QVERIFY(k.ctiAddress.isSet);
        QCOMPARE(k.ctiAddress.value, QStringLiteral("10.0.0.2"));
        QCOMPARE(k.ctiAddress.previous, QStringLiteral("10.0.0.1"));
        QVERIFY(k.password.isSet);
        QVERIFY(k.password.value.isEmpty());
        QVERIFY(!k.user.isSet);
        QVERIFY(k.sipTos.isSet);
        QCOMPARE(k.sipTos.value, quint8(46));
        QCOMPARE(k.micVol.value, 80);
        // 80 is the first assignment, yet previous is 100, because the volume started out set.
        QCOMPARE(k.micVol.previous, 100);
        QCOMPARE(k.appMode.value, 2);
        QCOMPARE(k.requestedMode, 1);
        // Bit 0 for incoming and bit 7 for queue: 1 | 128 = 129.
        QCOMPARE(int(k.cdrFilterValue), 1 | 128);
        QCOMPARE(k.codecOrder, (QStringList{QStringLiteral("opus"), QStringLiteral("PCMA")}));
    };

    const ZctiConfig copied(c);
    check(copied);

    // Assignment copies the whole record; the tracking rule is not applied.
    ZctiConfig assigned;
    // If assignment went through the tracking rule, previous would now become "other" instead of
    // the source's 10.0.0.1.
    assigned.ctiAddress = QStringLiteral("other");
    assigned = c;
    check(assigned);

    ZctiConfig moved(std::move(assigned));
    check(moved);

    // A copy is independent of its source.
    c.ctiAddress = QStringLiteral("10.0.0.3");
    QCOMPARE(copied.ctiAddress.value, QStringLiteral("10.0.0.2"));
}

void TestZctiConfig::cdrFilterFlags()
{
    // The order matters: entry i must be the flag with bit i, which the loop checks as 1 << i,
    // from 1 up to 512.
    const QList<ZctiConfig::ZCdrFilterSettings> each{ZctiConfig::CdrIncoming,
                                                     ZctiConfig::CdrOutgoing,
                                                     ZctiConfig::CdrFromInternal,
                                                     ZctiConfig::CdrFromExternal,
                                                     ZctiConfig::CdrFromOther,
                                                     ZctiConfig::CdrToDirect,
                                                     ZctiConfig::CdrToGroup,
                                                     ZctiConfig::CdrToQueue,
                                                     ZctiConfig::CdrAnswered,
                                                     ZctiConfig::CdrNotAnswered};
    ZctiConfig::ZCdrFilterFlags all;
    for (int i = 0; i < each.size(); ++i) {
        QCOMPARE(int(each.at(i)), 1 << i);
        all |= each.at(i);
    }
    // Ten flags without gap or overlap give 2^10 - 1 = 1023. A new flag has to go into CdrAll and
    // into the list above, and both totals change with it.
    QCOMPARE(int(all), 1023);
    QCOMPARE(int(ZctiConfig::CdrAll), 1023);
    QVERIFY(all.testFlag(ZctiConfig::CdrNotAnswered));

    // Modes are kept as plain integers in the record, so renumbering the enum would change the
    // meaning of values already held.
    QCOMPARE(int(ZSETTINGS::AppModeCtiOnly), 0);
    QCOMPARE(int(ZSETTINGS::AppModeDeskPhone), 1);
    QCOMPARE(int(ZSETTINGS::AppModeSoftphone), 2);
}

// Nothing here needs an application object, so none is created.
QTEST_APPLESS_MAIN(TestZctiConfig)
#include "tst_zcticonfig.moc"
