#include <QtTest/QtTest>

#include <vector>

#include "MVParamParser.h"

namespace
{

// argv for the parser: the program name followed by the given tokens, as UTF-8.
class Args
{
public:
    explicit Args(const QStringList &tokens)
    {
        m_storage.push_back(QByteArray("zcti4"));
        for (const QString &t : tokens)
            m_storage.push_back(t.toUtf8());
        for (QByteArray &b : m_storage)
            m_argv.push_back(b.data());
        m_argv.push_back(nullptr);
    }
    int argc() const
    {
        return int(m_storage.size());
    }
    char **argv()
    {
        return m_argv.data();
    }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char *> m_argv;
};

bool parse(MVParamParser &parser, const QStringList &tokens)
{
    Args args(tokens);
    return parser.parse(args.argc(), args.argv());
}

// The program's nine options, all optional; mandatory adds two more that are not.
void registerOptions(MVParamParser &parser, bool mandatory)
{
    parser.acceptParam(QStringLiteral("o"), QStringLiteral("settings-path"), true, true);
    parser.acceptParam(QStringLiteral("a"), QStringLiteral("address"), true, true);
    parser.acceptParam(QStringLiteral("u"), QStringLiteral("username"), true, true);
    parser.acceptParam(QStringLiteral("p"), QStringLiteral("password"), true, true);
    parser.acceptParam(QStringLiteral("c"), QStringLiteral("config"), true, true);
    parser.acceptParam(QStringLiteral("s"), QStringLiteral("skip-updates"), false, true);
    parser.acceptParam(QStringLiteral("r"), QStringLiteral("updates-server"), true, true);
    parser.acceptParam(QStringLiteral("t"), QStringLiteral("updates-key"), true, true);
    parser.acceptParam(QStringLiteral("b"), QStringLiteral("updates-branch"), true, true);
    if (mandatory) {
        parser.acceptParam(QStringLiteral("m"), QStringLiteral("mode"), true, false);
        parser.acceptParam(QStringLiteral("k"), QStringLiteral("kiosk"), false, false);
    }
}

} // namespace

class TestMVParamParser : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void parse_data();
    void parse();
    void valuesAndIsSet();
    void reparseStartsClean();
    void findParam();
    void help();
    void instanceIsShared();
};

void TestMVParamParser::construction()
{
    MVParamParser parser;
    QCOMPARE(parser.shortPrefix, QStringLiteral("-"));
    QCOMPARE(parser.longPrefix, QStringLiteral("--"));
    QVERIFY(parser.lastError.isEmpty());
    QVERIFY(parser.acceptedParams.isEmpty());

    registerOptions(parser, true);
    QCOMPARE(parser.acceptedParams.size(), 11);
    QCOMPARE(parser.mandatoryParams.size(), 2);
    QCOMPARE(parser.mandatoryParams.at(0)->shortName, QStringLiteral("m"));
    const Param *o = parser.acceptedParams.first();
    QCOMPARE(o->value, QVariant(QString(QLatin1String(""))));
    QVERIFY(o->description.isEmpty());
    QVERIFY(o->hasValue && o->optional && !o->parsed);
}

void TestMVParamParser::parse_data()
{
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("parsed"); // long names, in command-line order

    const QString ok;
    QTest::newRow("no args") << false << QStringList() << true << ok << QStringList();
    QTest::newRow("no args, mandatory") << true << QStringList() << false
                                        << QStringLiteral("Missing mandatory parameter: (m|mode)") << QStringList();
    QTest::newRow("second mandatory missing")
        << true << QStringList{"-m", "1"} << false << QStringLiteral("Missing mandatory parameter: (k|kiosk)")
        << QStringList{"mode"};
    QTest::newRow("mandatory given") << true << QStringList{"--kiosk", "--mode", "2"} << true << ok
                                     << QStringList{"kiosk", "mode"};
    QTest::newRow("all nine") << false
                              << QStringList{"-o",
                                             "/tmp/x",
                                             "-a",
                                             "pbx",
                                             "-u",
                                             "me",
                                             "-p",
                                             "pw",
                                             "-c",
                                             "f.ini",
                                             "-s",
                                             "-r",
                                             "https://h/updates",
                                             "-t",
                                             "KEY",
                                             "-b",
                                             "2"}
                              << true << ok
                              << QStringList{"settings-path",
                                             "address",
                                             "username",
                                             "password",
                                             "config",
                                             "skip-updates",
                                             "updates-server",
                                             "updates-key",
                                             "updates-branch"};
    QTest::newRow("single dash long, double dash short") << false << QStringList{"-settings-path", "x", "--s"} << true
                                                         << ok << QStringList{"settings-path", "skip-updates"};
    QTest::newRow("value that looks like an option")
        << false << QStringList{"-o", "-s"} << true << ok << QStringList{"settings-path"};
    QTest::newRow("lone dash") << false << QStringList{"-"} << false << QStringLiteral("Unknown Parameter: ")
                               << QStringList();
    QTest::newRow("lone double dash") << false << QStringList{"--"} << false << QStringLiteral("Unknown Parameter: ")
                                      << QStringList();
    QTest::newRow("three dashes") << false << QStringList{"---x"} << false << QStringLiteral("Unknown Parameter: -x")
                                  << QStringList();
    QTest::newRow("unknown") << false << QStringList{"-s", "-x"} << false << QStringLiteral("Unknown Parameter: x")
                             << QStringList{"skip-updates"};
    QTest::newRow("case-sensitive") << false << QStringList{"-S"} << false << QStringLiteral("Unknown Parameter: S")
                                    << QStringList();
    QTest::newRow("missing value short") << false << QStringList{"-s", "-o"} << false
                                         << QStringLiteral("Missing parameter value: o") << QStringList{"skip-updates"};
    QTest::newRow("missing value long") << false << QStringList{"--settings-path"} << false
                                        << QStringLiteral("Missing parameter value: settings-path") << QStringList();
    QTest::newRow("twice same name") << false << QStringList{"-s", "-s"} << false
                                     << QStringLiteral("Parameter already parsed: s") << QStringList{"skip-updates"};
    QTest::newRow("twice other name") << false << QStringList{"-o", "a", "--settings-path", "b"} << false
                                      << QStringLiteral("Parameter already parsed: settings-path")
                                      << QStringList{"settings-path"};
    QTest::newRow("token without dash") << false << QStringList{"-s", "stray token", "-x"} << false
                                        << QStringLiteral("Unknown Token on cmdline: stray token")
                                        << QStringList{"skip-updates"};
    QTest::newRow("empty token") << false << QStringList{""} << false << QStringLiteral("Unknown Token on cmdline: ")
                                 << QStringList();
    // The first error wins; the mandatory check does not run.
    QTest::newRow("error before mandatory check")
        << true << QStringList{"-zz"} << false << QStringLiteral("Unknown Parameter: zz") << QStringList();
}

void TestMVParamParser::parse()
{
    QFETCH(bool, mandatory);
    QFETCH(QStringList, tokens);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(QStringList, parsed);

    MVParamParser parser;
    registerOptions(parser, mandatory);
    QCOMPARE(::parse(parser, tokens), ok);
    QCOMPARE(parser.lastError, error);

    QStringList seen;
    for (const Param *p : qAsConst(parser.parsedParams)) {
        seen << p->longName;
        QVERIFY(p->parsed);
    }
    QCOMPARE(seen, parsed);
    for (const Param *p : qAsConst(parser.acceptedParams))
        QCOMPARE(p->parsed, parsed.contains(p->longName));
}

void TestMVParamParser::valuesAndIsSet()
{
    MVParamParser parser;
    registerOptions(parser, false);
    const QString accented = QStringLiteral("/home/n\u00f2e/settings");
    QVERIFY(::parse(parser, {"-o", accented, "--skip-updates", "-a", ""}));

    QVERIFY(parser.isSet("o"));
    QVERIFY(parser.isSet("settings-path"));
    QCOMPARE(parser.paramValue("o"), QVariant(accented));
    QCOMPARE(parser.paramValue("settings-path"), QVariant(accented));

    // An option without a value is set but has no value.
    QVERIFY(parser.isSet("s"));
    QVERIFY(!parser.paramValue("skip-updates").isValid());

    // An empty value counts as given.
    QVERIFY(parser.isSet("address"));
    QCOMPARE(parser.paramValue("a"), QVariant(QString(QLatin1String(""))));

    QVERIFY(!parser.isSet("p"));
    QVERIFY(!parser.paramValue("password").isValid());
    QVERIFY(!parser.findParam("p")->value.isValid());
    QVERIFY(!parser.isSet(""));
    QVERIFY(!parser.isSet("nope"));
}

void TestMVParamParser::reparseStartsClean()
{
    MVParamParser parser;
    registerOptions(parser, false);
    QVERIFY(::parse(parser, {"-o", "x", "-u", "me"}));
    QVERIFY(::parse(parser, {"-u", "you"}));
    QVERIFY(!parser.isSet("o"));
    QVERIFY(!parser.paramValue("o").isValid());
    QVERIFY(!parser.findParam("o")->parsed);
    QCOMPARE(parser.paramValue("u"), QVariant(QStringLiteral("you")));
    QCOMPARE(parser.parsedParams.size(), 1);

    // A failed parse leaves its error; a later successful one keeps it.
    QVERIFY(!::parse(parser, {"-x"}));
    QVERIFY(::parse(parser, {"-s"}));
    QCOMPARE(parser.lastError, QStringLiteral("Unknown Parameter: x"));
    QVERIFY(parser.isSet("s"));
}

void TestMVParamParser::findParam()
{
    MVParamParser parser;
    parser.acceptParam("d", "dup", true, true);
    parser.acceptParam("d", "dup", false, false);
    QCOMPARE(parser.acceptedParams.size(), 2);
    QCOMPARE(parser.findParam("d"), parser.acceptedParams.at(0));
    QCOMPARE(parser.findParam("dup"), parser.acceptedParams.at(0));
    QVERIFY(!parser.findParam(""));
    QVERIFY(!parser.findParam("D"));
    QVERIFY(!parser.findParsedParam("d"));

    // The second registration is mandatory and can never be reached by name.
    QVERIFY(!::parse(parser, {"-d", "v"}));
    QCOMPARE(parser.lastError, QStringLiteral("Missing mandatory parameter: (d|dup)"));
    QCOMPARE(parser.findParsedParam("dup"), parser.acceptedParams.at(0));
}

void TestMVParamParser::help()
{
    MVParamParser parser;
    QCOMPARE(parser.printParamList(), QStringLiteral("Note: the \"*\" means param is mandatory"));

    parser.acceptParam("o", "settings-path", true, true);
    parser.acceptParam("m", "mode", true, false);
    QCOMPARE(parser.acceptedParams.at(0)->printHelp(), QStringLiteral("  (o|settings-path)\n"));
    QCOMPARE(parser.acceptedParams.at(1)->printHelp(), QStringLiteral("* (m|mode)\n"));

    QVERIFY(parser.setParamDescription("mode", " application mode"));
    QVERIFY(!parser.setParamDescription("nope", "x"));
    QCOMPARE(parser.acceptedParams.at(1)->printHelp(), QStringLiteral("* (m|mode) application mode\n"));
    QCOMPARE(parser.printParamList(),
             QStringLiteral("Note: the \"*\" means param is mandatory\n"
                            "  (o|settings-path)\n"
                            "* (m|mode) application mode"));
}

void TestMVParamParser::instanceIsShared()
{
    MVParamParser &a = MVParamParser::instance();
    QCOMPARE(&MVParamParser::instance(), &a);
}

QTEST_APPLESS_MAIN(TestMVParamParser)
#include "tst_mvparamparser.moc"
