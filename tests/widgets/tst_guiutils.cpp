/*
 * Table-driven checks of the GuiUtils helpers and of the ZPGUI status translations, none of which
 * need a window. Each test slot has a partner with the same name plus _data: Qt Test calls the
 * partner first to fill a table, then runs the test once per row, where QFETCH reads the columns
 * by name. Rows share no state, so they can be added or dropped freely, but a column's name and
 * type must agree in both slots.
 */
#include "ContactEntry.h"
#include "GuiUtils.h"
#include "ZPGuiStatusNames.h"

#include <QtCore/QSet>
#include <QtTest/QtTest>

class TestGuiUtils : public QObject
{
    Q_OBJECT

private slots:
    // The bounds low and high are inclusive. A positive spread gives base up to base + spread - 1,
    // so 5000 with 3000 ends at 7999. A negative one runs downwards: 100 with -10 gives 91 to 100.
    void randomValue_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("spread");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("reconnect") << 5000 << 3000 << 5000 << 7999;
        QTest::newRow("positive") << 2000 << 1000 << 2000 << 2999;
        QTest::newRow("negative") << 100 << -10 << 91 << 100;
        QTest::newRow("one") << 4 << 1 << 4 << 4;
        QTest::newRow("none") << 7 << 0 << 7 << 7;
    }

    void randomValue()
    {
        QFETCH(int, base);
        QFETCH(int, spread);
        QFETCH(int, low);
        QFETCH(int, high);
        QSet<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = GuiUtils::randomValue(base, spread);
            QVERIFY2(v >= low && v <= high, qPrintable(QString::number(v)));
            // The set keeps distinct results. Rows "one" and "none" have low equal to high, so
            // both sides of the last comparison are false. A new row needs a range of one value or
            // of three and more, because variety is expected once high - low exceeds 1.
            seen.insert(v);
        }
        // The spread is used, not just its ends.
        QCOMPARE(seen.size() > 1, high - low > 1);
    }

    void secondToMinSecString_data()
    {
        // Qt Test checks each streamed value against the type of its column, so the literals below
        // are wrapped in qint64.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("00:00");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00");
        QTest::newRow("59") << qint64(59) << QStringLiteral("00:59");
        QTest::newRow("60") << qint64(60) << QStringLiteral("01:00");
        // Minutes are not carried into hours: 7503 is 125 * 60 + 3.
        QTest::newRow("unbounded minutes") << qint64(7503) << QStringLiteral("125:03");
    }

    void secondToMinSecString()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(GuiUtils::secondToMinSecString(seconds), text);
    }

    void simplifyPhoneNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cleaned"); // null: not a number
        QTest::newRow("international") << QStringLiteral(" +39 (02) 123-45.67 ") << QStringLiteral("+39021234567");
        QTest::newRow("double zero kept") << QStringLiteral("0039 02 1234") << QStringLiteral("0039021234");
        QTest::newRow("separators") << QStringLiteral("\"02\"/12\\34,5'6") << QStringLiteral("02123456");
        // A plus sign is kept at the start of the number and dropped inside it.
        QTest::newRow("inner plus dropped") << QStringLiteral("12+34") << QStringLiteral("1234");
        QTest::newRow("empty") << QString() << QString();
        // Once the separators are gone nothing is left, which counts as no number, just like a
        // lone plus.
        QTest::newRow("blanks") << QStringLiteral("  - ") << QString();
        QTest::newRow("plus alone") << QStringLiteral("+") << QString();
        QTest::newRow("letter") << QStringLiteral("02a123") << QString();
        QTest::newRow("star") << QStringLiteral("*21") << QString();
        QTest::newRow("hash") << QStringLiteral("21#") << QString();
        // A numeric conversion would take these.
        QTest::newRow("exponent") << QStringLiteral("12e3") << QString();
        QTest::newRow("inf") << QStringLiteral("inf") << QString();
        QTest::newRow("nan") << QStringLiteral("+nan") << QString();
        QTest::newRow("hex") << QStringLiteral("0x1F") << QString();
    }

    void simplifyPhoneNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, cleaned);
        const QString result = GuiUtils::simplifyPhoneNumber(number);
        QCOMPARE(result, cleaned);
        // QString compares null and empty as equal, so the check above cannot tell them apart.
        // Null is the answer for text that is not a number.
        QCOMPARE(result.isNull(), cleaned.isNull());
    }

    void contactKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("tests"); // m(obile) f(ixed) x(exten) e(mail)
        QTest::newRow("mobile") << "phone"
                                << "mobile"
                                << "m";
        QTest::newRow("work mobile") << "phone"
                                     << "work_mobile"
                                     << "m";
        // The match on the label is case-sensitive, as the match on "Phone" in the last row is for
        // the type.
        QTest::newRow("capital Mobile") << "phone"
                                        << "Mobile"
                                        << "";
        QTest::newRow("main") << "phone"
                              << "main"
                              << "f";
        QTest::newRow("home") << "phone"
                              << "home"
                              << "f";
        QTest::newRow("work") << "phone"
                              << "work"
                              << "f";
        QTest::newRow("fax") << "phone"
                             << "fax"
                             << "f";
        QTest::newRow("exten") << "phone"
                               << "exten"
                               << "x";
        // The entry's type decides first: an e-mail labelled "mobile" is not a mobile contact, and
        // an "im" entry labelled "exten" is not an extension.
        QTest::newRow("email") << "email"
                               << "mobile"
                               << "e";
        QTest::newRow("im") << "im"
                            << "exten"
                            << "";
        QTest::newRow("Phone") << "Phone"
                               << "mobile"
                               << "";
    }

    void contactKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(QString, tests);
        ContactEntry e;
        // The column named kind fills the entry's type, and the column named type fills its label.
        e.type = kind;
        e.label = type;
        // All four predicates run on each row, so a row also proves which kinds must not match. An
        // empty tests string expects four times false.
        QCOMPARE(GuiUtils::isMobileContact(e), tests.contains(QLatin1Char('m')));
        QCOMPARE(GuiUtils::isFixedContact(e), tests.contains(QLatin1Char('f')));
        QCOMPARE(GuiUtils::isExtenContact(e), tests.contains(QLatin1Char('x')));
        QCOMPARE(GuiUtils::isEmailContact(e), tests.contains(QLatin1Char('e')));
    }

    void presenceNames_data()
    {
        QTest::addColumn<int>("presence");
        QTest::addColumn<QString>("name");
        // Numbers outside 0 to 5 read the same as 5, "Offline".
        QTest::newRow("-1") << -1 << "Offline";
        QTest::newRow("online") << 0 << "Online";
        QTest::newRow("available") << 1 << "Disponibile";
        QTest::newRow("away") << 2 << "Fuori";
        QTest::newRow("busy") << 3 << "Occupato";
        QTest::newRow("xaway") << 4 << "Non disponibile";
        QTest::newRow("offline") << 5 << "Offline";
        QTest::newRow("6") << 6 << "Offline";
    }

    void presenceNames()
    {
        QFETCH(int, presence);
        QFETCH(QString, name);
        // The cast lets numbers without an entry in the table of states reach the translation.
        QCOMPARE(ZPGUI::translatePresenceStatus(LINKORA::ChatPresence(presence)), name);
    }

    void blfNames_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        // Unlisted numbers give "Offline", whereas -1 and 4 have a text of their own for an
        // unavailable extension.
        QTest::newRow("-2") << -2 << "Offline";
        QTest::newRow("notfound") << -1 << "Stato Interno non disponibile";
        QTest::newRow("idle") << 0 << "Interno libero";
        QTest::newRow("inuse") << 1 << "Interno in conversazione";
        QTest::newRow("busy") << 2 << "Interno occupato";
        QTest::newRow("3") << 3 << "Offline";
        QTest::newRow("unrecognised") << 4 << "Stato Interno non disponibile";
        QTest::newRow("7") << 7 << "Offline";
        QTest::newRow("ringing") << 8 << "L'interno sta squillando";
        // The states combine as sums. In 9, which is 8 + 1, ringing wins over in use; in 17, which
        // is 16 + 1, in use wins over on hold.
        QTest::newRow("inuse ringing") << 9 << "L'interno sta squillando";
        QTest::newRow("15") << 15 << "Offline";
        QTest::newRow("onhold") << 16 << "Interno in attesa";
        QTest::newRow("inuse onhold") << 17 << "Interno in conversazione";
        QTest::newRow("18") << 18 << "Offline";
    }

    void blfNames()
    {
        QFETCH(int, state);
        QFETCH(QString, name);
        QCOMPARE(ZPGUI::translateBlfStatus(LINKORA::BlfStatus(state)), name);
    }
};

// This main creates a QCoreApplication only. The moc output is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestGuiUtils)
#include "tst_guiutils.moc"
