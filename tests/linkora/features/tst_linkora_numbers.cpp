// Numbers: dialled numbers cleaned for the PBX, extensions, incoming
// numbers without the outbound line prefix, the phone and mobile number
// tests and the mask for numbers in logs.
#include "LinkoraFixture.h"
#include "LinkoraTestAccess.h"

#include <QtTest/QtTest>

namespace
{

const QStringList kExtensions = {QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("2050")};

} // namespace

class TestLinkoraNumbers : public QObject
{
    Q_OBJECT

private slots:
    void purifyOutgoingNumber_data();
    void purifyOutgoingNumber();
    void purifiedOutgoingNumber_data();
    void purifiedOutgoingNumber();
    void isExtenNum_data();
    void isExtenNum();
    void purifyIncomingNumber_data();
    void purifyIncomingNumber();
    void incomingNumberDebugLineIsMasked();
    void numberUtilities_data();
    void numberUtilities();
};

void TestLinkoraNumbers::purifyOutgoingNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("home country") << "+39 02 1234 5678"
                                  << "0212345678";
    QTest::newRow("other country") << "+44 (20) 7946-0958"
                                   << "00442079460958";
    QTest::newRow("0039 is not touched") << "0039 02 123.456"
                                         << "003902123456";
    QTest::newRow("brackets and slash") << "(011) 555/12 34"
                                        << "0115551234";
    QTest::newRow("blank inside the home prefix") << "+ 39 06 1234"
                                                  << "061234";
    QTest::newRow("inner plus stays") << "12+34"
                                      << "12+34";
    QTest::newRow("service code") << "*72#"
                                  << "*72#";
    QTest::newRow("home prefix alone") << "+39"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("tab, line feed, no-break space, comma, backslash")
        << QStringLiteral("02\t12\n34\u00a056,7\\8") << "0212345678";
    QTest::newRow("other Unicode space separator") << QStringLiteral("02\u2009123") << "02123";
    QTest::newRow("apostrophe, quote and letters stay") << "02'12\"AB"
                                                        << "02'12\"AB";
    QTest::newRow("hyphen is no range") << "+39 333-12*34"
                                        << "33312*34";
}

void TestLinkoraNumbers::purifyOutgoingNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, expected);
    QCOMPARE(Linkora::purifyOutgoingNumber(number), expected);
}

void TestLinkoraNumbers::purifiedOutgoingNumber_data()
{
    QTest::addColumn<bool>("withExtensions");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("extension with a separator") << true << "20-1"
                                                << "201";
    QTest::newRow("home country") << true << "+39 02 1234 5678"
                                  << "00212345678";
    QTest::newRow("other country") << true << "+44 (20) 7946-0958"
                                   << "000442079460958";
    QTest::newRow("service code") << true << "*72#"
                                  << "0*72#";
    QTest::newRow("home prefix alone") << true << "+39"
                                       << "0";
    QTest::newRow("empty") << true << ""
                           << "0";
    QTest::newRow("no extension list yet") << false << "201"
                                           << "0201";
}

void TestLinkoraNumbers::purifiedOutgoingNumber()
{
    QFETCH(bool, withExtensions);
    QFETCH(QString, number);
    QFETCH(QString, expected);
    LinkoraFixture f;
    if (withExtensions)
        LinkoraTestAccess::setExtensions(*f.linkora, kExtensions);
    QCOMPARE(f.linkora->getPurifiedOutgoingNumber(number), expected);
}

void TestLinkoraNumbers::isExtenNum_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("expected");
    QTest::newRow("first") << "201" << true;
    QTest::newRow("last") << "2050" << true;
    QTest::newRow("prefix of an extension") << "205" << false;
    QTest::newRow("raw text is not cleaned") << "20-1" << false;
    QTest::newRow("blank around it") << " 201" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLinkoraNumbers::isExtenNum()
{
    QFETCH(QString, number);
    QFETCH(bool, expected);
    LinkoraFixture f;
    QVERIFY(!f.linkora->isExtenNum(number));
    LinkoraTestAccess::setExtensions(*f.linkora, kExtensions);
    QCOMPARE(f.linkora->isExtenNum(number), expected);
}

void TestLinkoraNumbers::purifyIncomingNumber_data()
{
    QTest::addColumn<bool>("servicesReceived");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("national") << true << "0"
                              << "0612345678"
                              << "612345678";
    QTest::newRow("international") << true << "0"
                                   << "00442079460958"
                                   << "0442079460958";
    QTest::newRow("prefixed extension is no extension") << true << "0"
                                                        << "0201"
                                                        << "201";
    QTest::newRow("extension") << true << "0"
                               << "201"
                               << "201";
    QTest::newRow("no prefix in front") << true << "0"
                                        << "3331234567"
                                        << "3331234567";
    QTest::newRow("prefix 9") << true << "9"
                              << "90612345"
                              << "0612345";
    QTest::newRow("extension starting with the prefix") << true << "20"
                                                        << "2050"
                                                        << "2050";
    QTest::newRow("the prefix alone") << true << "0"
                                      << "0"
                                      << "";
    QTest::newRow("separators are not removed") << true << "0"
                                                << " 0612"
                                                << " 0612";
    QTest::newRow("empty prefix") << true << ""
                                  << "0612345678"
                                  << "0612345678";
    QTest::newRow("no services reply yet") << false << ""
                                           << "0612345678"
                                           << "0612345678";
}

void TestLinkoraNumbers::purifyIncomingNumber()
{
    QFETCH(bool, servicesReceived);
    QFETCH(QString, prefix);
    QFETCH(QString, number);
    QFETCH(QString, expected);
    LinkoraFixture f;
    LinkoraTestAccess::setExtensions(*f.linkora, kExtensions);
    if (servicesReceived)
        LinkoraTestAccess::setOutboundPrefix(*f.linkora, prefix);
    QCOMPARE(f.linkora->purifyIncomingNumber(number), expected);
}

void TestLinkoraNumbers::incomingNumberDebugLineIsMasked()
{
    // The per-message lines are off unless asked for.
    QLoggingCategory::setFilterRules(QStringLiteral("zcti.linkora.inbound.debug=true"));
    LinkoraFixture f;
    LinkoraTestAccess::setExtensions(*f.linkora, kExtensions);
    LinkoraTestAccess::setOutboundPrefix(*f.linkora, QStringLiteral("0"));
    QTest::ignoreMessage(QtDebugMsg, "INCOMING number to purify \"0612345XXX\"");
    QCOMPARE(f.linkora->purifyIncomingNumber(QStringLiteral("0612345678")), QStringLiteral("612345678"));
    QTest::ignoreMessage(QtDebugMsg, "INCOMING number to purify \"202\"");
    QCOMPARE(f.linkora->purifyIncomingNumber(QStringLiteral("202")), QStringLiteral("202"));

    // Off, as by default: the line is not even built.
    QLoggingCategory::setFilterRules(QString());
    static int written = 0;
    written = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            if (type == QtDebugMsg)
                ++written;
        });
    QCOMPARE(f.linkora->purifyIncomingNumber(QStringLiteral("0612345678")), QStringLiteral("612345678"));
    qInstallMessageHandler(previous);
    QCOMPARE(written, 0);
}

// The tests give "true" or "false".
void TestLinkoraNumbers::numberUtilities_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");
    const QString phone = QStringLiteral("isPhoneNum");
    const QString mobile = QStringLiteral("isMobileNum");
    const QString mask = QStringLiteral("numAnonymizer");
    QTest::newRow("phone: decorated") << phone << "+39 (06) 123-456"
                                      << "true";
    QTest::newRow("phone: blanks around") << phone << " 0612 345 "
                                          << "true";
    QTest::newRow("phone: service code") << phone << "*21#"
                                         << "false";
    QTest::newRow("phone: inner plus") << phone << "12+34"
                                       << "false";
    QTest::newRow("phone: plus alone") << phone << "+"
                                       << "false";
    QTest::newRow("phone: empty") << phone << ""
                                  << "false";
    QTest::newRow("phone: other decimal digits") << phone << QStringLiteral("\u0660\u0661\u0662") << "true";
    QTest::newRow("phone: trailing line feed is a separator") << phone << "0612\n"
                                                              << "true";
    QTest::newRow("mobile: national") << mobile << "347 123 4567"
                                      << "true";
    QTest::newRow("mobile: +39") << mobile << "+39 347 1234567"
                                 << "true";
    QTest::newRow("mobile: 0039") << mobile << "0039-347-1234567"
                                  << "true";
    QTest::newRow("mobile: landline") << mobile << "06 1234567"
                                      << "false";
    QTest::newRow("mobile: +39 landline") << mobile << "+39 06 1234567"
                                          << "false";
    QTest::newRow("mobile: other country") << mobile << "+44 7700 900 123"
                                           << "false";
    QTest::newRow("mobile: five characters") << mobile << "33333"
                                             << "false";
    QTest::newRow("mobile: six characters") << mobile << "333333"
                                            << "true";
    QTest::newRow("mobile: cleaned to five") << mobile << "0039 3"
                                             << "false";
    QTest::newRow("mobile: not a phone number") << mobile << "3abc123"
                                                << "false";
    QTest::newRow("mask: with blanks") << mask << "061 234 5678"
                                       << "061 234 5XXX";
    QTest::newRow("mask: four") << mask << "1234"
                                << "1XXX";
    QTest::newRow("mask: three") << mask << "123"
                                 << "XXX";
    QTest::newRow("mask: one") << mask << "7"
                               << "XXX";
    QTest::newRow("mask: empty") << mask << ""
                                 << "XXX";
    QTest::newRow("mask: any text") << mask << "anonymous"
                                    << "anonymXXX";
}

void TestLinkoraNumbers::numberUtilities()
{
    QFETCH(QString, function);
    QFETCH(QString, number);
    QFETCH(QString, expected);
    auto text = [](bool value) {
        return QLatin1String(value ? "true" : "false");
    };
    QString result;
    if (function == QLatin1String("isPhoneNum"))
        result = text(Linkora::isPhoneNum(number));
    else if (function == QLatin1String("isMobileNum"))
        result = text(Linkora::isMobileNum(number));
    else
        result = Linkora::numAnonymizer(number);
    QCOMPARE(result, expected);
}

QTEST_GUILESS_MAIN(TestLinkoraNumbers)
#include "tst_linkora_numbers.moc"
