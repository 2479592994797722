/*
 * Checks a command-line parser whose options have a short and a long name, may take a value and
 * may be mandatory. Most tests register options, run an argument list through the parser and then
 * look at its result, its error text and its lists of accepted and parsed parameters. Those lists
 * share the same parameter objects, so state set by parsing is visible through either of them. The
 * hiding test works one level lower: it lays out the argument strings in one block of memory, as a
 * process has them, and checks the bytes left there after a value is hidden.
 */
#include <QtTest/QtTest>

#include <vector>

#include "MVParamParser.h"

namespace
{

// argv for the parser: the program name followed by the given tokens, as UTF-8.
class Args
{
public:
    // Fills the storage completely before taking any pointer, so no later growth can touch a
    // string already pointed to. The non-const data() gives writable memory, which the char **
    // type of argv calls for.
    explicit Args(const QStringList &tokens)
    {
        m_storage.push_back(QByteArray("zcti4"));
        for (const QString &t : tokens)
            m_storage.push_back(t.toUtf8());
        for (QByteArray &b : m_storage)
            m_argv.push_back(b.data());
        // C guarantees that argv[argc] is null; the parser gets the same here.
        m_argv.push_back(nullptr);
    }
    // Counts the program name but not the closing null pointer, as in main().
    int argc() const
    {
        return int(m_storage.size());
    }
    // The pointers lead into this object's storage and are valid only while it lives. A copy would
    // still point to the strings of the original.
    char **argv()
    {
        return m_argv.data();
    }

private:
    // Owns the bytes; m_argv only points into them, so this must not change after construction.
    std::vector<QByteArray> m_storage;
    std::vector<char *> m_argv;
};

// The arguments are gone when this returns, while tests read the values afterwards, so the parser
// has to keep copies of its own.
bool parse(MVParamParser &parser, const QStringList &tokens)
{
    Args args(tokens);
    return parser.parse(args.argc(), args.argv());
}

// The program's nine options, all optional; mandatory adds two more that are not.
void registerOptions(MVParamParser &parser, bool mandatory)
{
    // The two flags say whether the option takes a value and whether it is optional, in that
    // order.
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
        // One mandatory option with a value and one without. This one is registered first, so its
        // absence is reported first.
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
    void hideValue_data();
    void hideValue();
};

void TestMVParamParser::construction()
{
    MVParamParser parser;
    QCOMPARE(parser.shortPrefix, QStringLiteral("-"));
    QCOMPARE(parser.longPrefix, QStringLiteral("--"));
    QVERIFY(parser.lastError.isEmpty());
    QVERIFY(parser.acceptedParams.isEmpty());

    registerOptions(parser, true);
    // Nine common options plus the two mandatory ones.
    QCOMPARE(parser.acceptedParams.size(), 11);
    QCOMPARE(parser.mandatoryParams.size(), 2);
    // The mandatory list keeps the order of registration, which decides the parameter named in the
    // error when several are missing.
    QCOMPARE(parser.mandatoryParams.at(0)->shortName, QStringLiteral("m"));
    const Param *o = parser.acceptedParams.first();
    // Before any parse the value is a valid, empty string. After a parse that does not give the
    // option it becomes an invalid QVariant, as valuesAndIsSet() checks.
    QCOMPARE(o->value, QVariant(QString(QLatin1String(""))));
    QVERIFY(o->description.isEmpty());
    QVERIFY(o->hasValue && o->optional && !o->parsed);
}

// Each row gives the tokens, the outcome, the exact error text and the parameters parsed up to the
// end or the error. Parameters accepted before an error stay in the list, so a failed parse can
// leave some set.
void TestMVParamParser::parse_data()
{
    QTest::addColumn<bool>("mandatory");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("parsed"); // long names, in command-line order

    // Successful rows expect no error text, since they run on a fresh parser.
    const QString ok;
    QTest::newRow("no args") << false << QStringList() << true << ok << QStringList();
    QTest::newRow("no args, mandatory") << true << QStringList() << false
                                        << QStringLiteral("Missing mandatory parameter: (m|mode)") << QStringList();
    // -m is parsed and stays listed; the mandatory check runs after the tokens and then finds -k
    // absent.
    QTest::newRow("second mandatory missing")
        << true << QStringList{QStringLiteral("-m"), QStringLiteral("1")} << false
        << QStringLiteral("Missing mandatory parameter: (k|kiosk)") << QStringList{QStringLiteral("mode")};
    // The list follows the command line, kiosk before mode, although mode was registered first.
    QTest::newRow("mandatory given") << true
                                     << QStringList{QStringLiteral("--kiosk"),
                                                    QStringLiteral("--mode"),
                                                    QStringLiteral("2")}
                                     << true << ok << QStringList{QStringLiteral("kiosk"), QStringLiteral("mode")};
    // Seventeen tokens: eight options with a value each and the lone flag -s.
    QTest::newRow("all nine") << false
                              << QStringList{QStringLiteral("-o"),
                                             QStringLiteral("/tmp/x"),
                                             QStringLiteral("-a"),
                                             QStringLiteral("pbx"),
                                             QStringLiteral("-u"),
                                             QStringLiteral("me"),
                                             QStringLiteral("-p"),
                                             QStringLiteral("pw"),
                                             QStringLiteral("-c"),
                                             QStringLiteral("f.ini"),
                                             QStringLiteral("-s"),
                                             QStringLiteral("-r"),
                                             QStringLiteral("https://h/updates"),
                                             QStringLiteral("-t"),
                                             QStringLiteral("KEY"),
                                             QStringLiteral("-b"),
                                             QStringLiteral("2")}
                              << true << ok
                              << QStringList{QStringLiteral("settings-path"),
                                             QStringLiteral("address"),
                                             QStringLiteral("username"),
                                             QStringLiteral("password"),
                                             QStringLiteral("config"),
                                             QStringLiteral("skip-updates"),
                                             QStringLiteral("updates-server"),
                                             QStringLiteral("updates-key"),
                                             QStringLiteral("updates-branch")};
    // The number of dashes does not select the kind of name: either prefix works with either name.
    QTest::newRow("single dash long, double dash short")
        << false << QStringList{QStringLiteral("-settings-path"), QStringLiteral("x"), QStringLiteral("--s")} << true
        << ok << QStringList{QStringLiteral("settings-path"), QStringLiteral("skip-updates")};
    // The token after an option with a value is taken as that value whatever it looks like. Here
    // -o receives "-s", and skip-updates remains unset.
    QTest::newRow("value that looks like an option") << false << QStringList{QStringLiteral("-o"), QStringLiteral("-s")}
                                                     << true << ok << QStringList{QStringLiteral("settings-path")};
    // Removing the prefix leaves an empty name, so the error text ends right after the colon.
    QTest::newRow("lone dash") << false << QStringList{QStringLiteral("-")} << false
                               << QStringLiteral("Unknown Parameter: ") << QStringList();
    QTest::newRow("lone double dash") << false << QStringList{QStringLiteral("--")} << false
                                      << QStringLiteral("Unknown Parameter: ") << QStringList();
    // Only the first two dashes are the prefix; the third remains part of the name, hence "-x" in
    // the message.
    QTest::newRow("three dashes") << false << QStringList{QStringLiteral("---x")} << false
                                  << QStringLiteral("Unknown Parameter: -x") << QStringList();
    QTest::newRow("unknown") << false << QStringList{QStringLiteral("-s"), QStringLiteral("-x")} << false
                             << QStringLiteral("Unknown Parameter: x") << QStringList{QStringLiteral("skip-updates")};
    QTest::newRow("case-sensitive") << false << QStringList{QStringLiteral("-S")} << false
                                    << QStringLiteral("Unknown Parameter: S") << QStringList();
    // The command line ends where the value should be. The message repeats the name as typed, "o"
    // here and the long form in the next row, and the option does not count as parsed.
    QTest::newRow("missing value short") << false << QStringList{QStringLiteral("-s"), QStringLiteral("-o")} << false
                                         << QStringLiteral("Missing parameter value: o")
                                         << QStringList{QStringLiteral("skip-updates")};
    QTest::newRow("missing value long") << false << QStringList{QStringLiteral("--settings-path")} << false
                                        << QStringLiteral("Missing parameter value: settings-path") << QStringList();
    QTest::newRow("twice same name") << false << QStringList{QStringLiteral("-s"), QStringLiteral("-s")} << false
                                     << QStringLiteral("Parameter already parsed: s")
                                     << QStringList{QStringLiteral("skip-updates")};
    // Both names lead to the same parameter, so the second use is a repeat even though it is
    // spelled differently. The message shows the spelling of the repeat.
    QTest::newRow("twice other name") << false
                                      << QStringList{QStringLiteral("-o"),
                                                     QStringLiteral("a"),
                                                     QStringLiteral("--settings-path"),
                                                     QStringLiteral("b")}
                                      << false << QStringLiteral("Parameter already parsed: settings-path")
                                      << QStringList{QStringLiteral("settings-path")};
    // Parsing stops at the stray token, so the unknown -x after it is not reported.
    QTest::newRow("token without dash") << false
                                        << QStringList{QStringLiteral("-s"),
                                                       QStringLiteral("stray token"),
                                                       QStringLiteral("-x")}
                                        << false << QStringLiteral("Unknown Token on cmdline: stray token")
                                        << QStringList{QStringLiteral("skip-updates")};
    // An empty token has no prefix, so it counts as a stray token and not as an option with an
    // empty name.
    QTest::newRow("empty token") << false << QStringList{QStringLiteral("")} << false
                                 << QStringLiteral("Unknown Token on cmdline: ") << QStringList();
    // The first error wins; the mandatory check does not run.
    QTest::newRow("error before mandatory check") << true << QStringList{QStringLiteral("-zz")} << false
                                                  << QStringLiteral("Unknown Parameter: zz") << QStringList();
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
    // The leading :: reaches the helper above; inside the class, plain parse would mean this test
    // function.
    QCOMPARE(::parse(parser, tokens), ok);
    QCOMPARE(parser.lastError, error);

    QStringList seen;
    // Parsed parameters are compared in order by their long names. qAsConst keeps the loop from
    // detaching, and thereby copying, the parser's list.
    for (const Param *p : qAsConst(parser.parsedParams)) {
        seen << p->longName;
        QVERIFY(p->parsed);
    }
    QCOMPARE(seen, parsed);
    // The flag must agree with the list for parameters that were not given too, so a parameter
    // marked but not listed is caught.
    for (const Param *p : qAsConst(parser.acceptedParams))
        QCOMPARE(p->parsed, parsed.contains(p->longName));
}

void TestMVParamParser::valuesAndIsSet()
{
    MVParamParser parser;
    registerOptions(parser, false);
    // Goes in as UTF-8 and must come back as the same text, whatever the locale of the test run.
    const QString accented = QStringLiteral("/home/n\u00f2e/settings");
    QVERIFY(::parse(
        parser,
        {QStringLiteral("-o"), accented, QStringLiteral("--skip-updates"), QStringLiteral("-a"), QStringLiteral("")}));

    // A parameter given by one name can be looked up by both.
    QVERIFY(parser.isSet(QStringLiteral("o")));
    QVERIFY(parser.isSet(QStringLiteral("settings-path")));
    QCOMPARE(parser.paramValue(QStringLiteral("o")), QVariant(accented));
    QCOMPARE(parser.paramValue(QStringLiteral("settings-path")), QVariant(accented));

    // An option without a value is set but has no value.
    QVERIFY(parser.isSet(QStringLiteral("s")));
    // Callers that need to know whether a flag was given must ask isSet(); paramValue() looks the
    // same for a flag that was given and one that was not.
    QVERIFY(!parser.paramValue(QStringLiteral("skip-updates")).isValid());

    // An empty value counts as given.
    QVERIFY(parser.isSet(QStringLiteral("address")));
    // This valid but empty value differs from the invalid one of an option that was not given.
    QCOMPARE(parser.paramValue(QStringLiteral("a")), QVariant(QString(QLatin1String(""))));

    QVERIFY(!parser.isSet(QStringLiteral("p")));
    QVERIFY(!parser.paramValue(QStringLiteral("password")).isValid());
    // Parsing clears the empty string set at registration, so the parameter object itself also
    // shows that no value was given.
    QVERIFY(!parser.findParam(QStringLiteral("p"))->value.isValid());
    // Empty and unregistered names simply count as not set.
    QVERIFY(!parser.isSet(QStringLiteral("")));
    QVERIFY(!parser.isSet(QStringLiteral("nope")));
}

// A parser can be used again: each parse resets the flags, the values and the list of parsed
// parameters, but not the registrations.
void TestMVParamParser::reparseStartsClean()
{
    MVParamParser parser;
    registerOptions(parser, false);
    QVERIFY(::parse(parser, {QStringLiteral("-o"), QStringLiteral("x"), QStringLiteral("-u"), QStringLiteral("me")}));
    QVERIFY(::parse(parser, {QStringLiteral("-u"), QStringLiteral("you")}));
    // -o came only in the first call, so nothing of it may show after the second, neither in the
    // lookups nor in the object's own flag.
    QVERIFY(!parser.isSet(QStringLiteral("o")));
    QVERIFY(!parser.paramValue(QStringLiteral("o")).isValid());
    QVERIFY(!parser.findParam(QStringLiteral("o"))->parsed);
    QCOMPARE(parser.paramValue(QStringLiteral("u")), QVariant(QStringLiteral("you")));
    // The first call parsed two parameters; if the list were not cleared, it would now hold three.
    QCOMPARE(parser.parsedParams.size(), 1);

    // A failed parse leaves its error; a later successful one keeps it.
    QVERIFY(!::parse(parser, {QStringLiteral("-x")}));
    QVERIFY(::parse(parser, {QStringLiteral("-s")}));
    // Success has to be judged by the return value of parse(), since this text may stem from an
    // earlier call.
    QCOMPARE(parser.lastError, QStringLiteral("Unknown Parameter: x"));
    QVERIFY(parser.isSet(QStringLiteral("s")));
}

void TestMVParamParser::findParam()
{
    MVParamParser parser;
    parser.acceptParam(QStringLiteral("d"), QStringLiteral("dup"), true, true);
    // Registering a name twice is accepted and adds a second entry; it neither replaces the first
    // nor reports an error.
    parser.acceptParam(QStringLiteral("d"), QStringLiteral("dup"), false, false);
    QCOMPARE(parser.acceptedParams.size(), 2);
    // Compares pointers: lookup returns the first registered object itself, not an equal copy.
    // Unknown names give null.
    QCOMPARE(parser.findParam(QStringLiteral("d")), parser.acceptedParams.at(0));
    QCOMPARE(parser.findParam(QStringLiteral("dup")), parser.acceptedParams.at(0));
    QVERIFY(!parser.findParam(QStringLiteral("")));
    QVERIFY(!parser.findParam(QStringLiteral("D")));
    // Looks only among parsed parameters, so it finds nothing before a parse even for a registered
    // name.
    QVERIFY(!parser.findParsedParam(QStringLiteral("d")));

    // The second registration is mandatory and can never be reached by name.
    QVERIFY(!::parse(parser, {QStringLiteral("-d"), QStringLiteral("v")}));
    // "-d v" goes to the first entry, which takes a value. The second stays unparsed, and being
    // mandatory it makes the parse fail although the name was given.
    QCOMPARE(parser.lastError, QStringLiteral("Missing mandatory parameter: (d|dup)"));
    // The first entry keeps its parsed state although parse() returned false.
    QCOMPARE(parser.findParsedParam(QStringLiteral("dup")), parser.acceptedParams.at(0));
}

void TestMVParamParser::help()
{
    MVParamParser parser;
    // With no parameters the note stands alone, without a line break at its end.
    QCOMPARE(parser.printParamList(), QStringLiteral("Note: the \"*\" means param is mandatory"));

    parser.acceptParam(QStringLiteral("o"), QStringLiteral("settings-path"), true, true);
    parser.acceptParam(QStringLiteral("m"), QStringLiteral("mode"), true, false);
    // Each line starts with a column of two characters, "* " for a mandatory parameter and two
    // spaces for an optional one, so the names line up.
    QCOMPARE(parser.acceptedParams.at(0)->printHelp(), QStringLiteral("  (o|settings-path)\n"));
    QCOMPARE(parser.acceptedParams.at(1)->printHelp(), QStringLiteral("* (m|mode)\n"));

    // The text is appended directly after the closing parenthesis, so it has to bring its own
    // leading space. An unknown name returns false and changes nothing.
    QVERIFY(parser.setParamDescription(QStringLiteral("mode"), QStringLiteral(" application mode")));
    QVERIFY(!parser.setParamDescription(QStringLiteral("nope"), QStringLiteral("x")));
    QCOMPARE(parser.acceptedParams.at(1)->printHelp(), QStringLiteral("* (m|mode) application mode\n"));
    // Each parameter's help ends with a line break, but the last one is dropped from the full
    // list.
    QCOMPARE(parser.printParamList(),
             QStringLiteral("Note: the \"*\" means param is mandatory\n"
                            "  (o|settings-path)\n"
                            "* (m|mode) application mode"));
}

// Compares addresses, which shows that repeated calls return one object and that options
// registered through it are seen by its other users.
void TestMVParamParser::instanceIsShared()
{
    MVParamParser &a = MVParamParser::instance();
    QCOMPARE(&MVParamParser::instance(), &a);
}

// The shown area is what the kernel reads for /proc/PID/cmdline: argv's
// strings back to back, as exec lays them out.
void TestMVParamParser::hideValue_data()
{
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QByteArray>("shown"); // up to the first NUL
    QTest::addColumn<bool>("hidden");

    // Where a value is hidden, the remaining strings are expected with spaces between them. The
    // option's name stays visible and only the value disappears.
    QTest::newRow("last") << QStringList{QStringLiteral("-u"),
                                         QStringLiteral("mario"),
                                         QStringLiteral("-p"),
                                         QStringLiteral("Secret1")}
                          << QByteArray("zcti4 -u mario -p") << true;
    QTest::newRow("in the middle, long name")
        << QStringList{QStringLiteral("--password"), QStringLiteral("S3cret"), QStringLiteral("-s")}
        << QByteArray("zcti4 --password -s") << true;
    // Nothing visible is removed here, yet the value's own NUL is. This is the tightest case: 13
    // bytes in all, 11 of them shown.
    QTest::newRow("empty value") << QStringList{QStringLiteral("-p"), QString(), QStringLiteral("-s")}
                                 << QByteArray("zcti4 -p -s") << true;
    // -p is the value of -u here, so nothing may be hidden. The tokens must therefore be walked as
    // parse() walks them, skipping values, and not merely searched for the name. The length is
    // given because the literal contains NULs.
    QTest::newRow("the value of another option is no option")
        << QStringList{QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("-s")}
        << QByteArray("zcti4\0-u\0-p\0-s", 15) << false;
    // Unlike parse(), hiding does not stop at tokens it does not know, so options meant for Qt may
    // come before the one to hide.
    QTest::newRow("unknown tokens passed over") << QStringList{QStringLiteral("-platform"),
                                                               QStringLiteral("offscreen"),
                                                               QStringLiteral("-p"),
                                                               QStringLiteral("x")}
                                                << QByteArray("zcti4 -platform offscreen -p") << true;
    QTest::newRow("not given") << QStringList{QStringLiteral("-s")} << QByteArray("zcti4\0-s", 8) << false;
}

// Calls hideValue() without a parse before it: the registrations alone tell it which options take
// a value.
void TestMVParamParser::hideValue()
{
    QFETCH(QStringList, tokens);
    QFETCH(QByteArray, shown);
    QFETCH(bool, hidden);

    QByteArray area("zcti4");
    // Appended as a single character, because a string literal "\0" would count as empty and add
    // nothing.
    area.append('\0');
    for (const QString &token : qAsConst(tokens))
        area.append(token.toUtf8()).append('\0');
    // Steps from one string to the next through the block. The NUL after the last token keeps
    // strlen() inside it, and an empty token advances by one byte and still gets its pointer.
    std::vector<char *> argv;
    for (char *at = area.data(); at < area.data() + area.size(); at += strlen(at) + 1)
        argv.push_back(at);
    argv.push_back(nullptr);
    // Leaves out the closing null pointer.
    const int argc = int(argv.size()) - 1;
    const QByteArray before = area;

    MVParamParser parser;
    registerOptions(parser, false);
    QCOMPARE(parser.hideValue(QStringLiteral("p"), argc, argv.data()), hidden);
    // The copies live as long as the process, as a program's argv does (never
    // destroyed, so still reachable when the leak check runs at exit).
    static auto *kept = new std::vector<char *>;
    // After hiding, argv points to copies outside the block. The closing null pointer is left out,
    // hence end() - 1.
    if (hidden)
        kept->insert(kept->end(), argv.begin(), argv.end() - 1);
    if (!hidden) {
        QCOMPARE(area, before);
        QCOMPARE(area.left(shown.size()), shown);
        return;
    }
    // Shown: the other strings, one NUL, then NULs up to a last byte that is none.
    QCOMPARE(area.size(), before.size());
    // For "--password S3cret -s" the block has 27 bytes: 19 are shown, byte 19 is the NUL, bytes
    // 20 to 25 are NULs and byte 26 is the space. No trace of the value may remain in the tail.
    QCOMPARE(area.left(shown.size() + 1), shown + QByteArray(1, '\0'));
    QCOMPARE(area.mid(shown.size() + 1, area.size() - shown.size() - 2),
             QByteArray(area.size() - shown.size() - 2, '\0'));
    // The Linux kernel takes a last byte other than NUL as the sign of a rewritten command line
    // and then shows it only up to the first NUL. With a NUL here it would show the whole block,
    // padding included.
    QVERIFY(area.endsWith(' '));
    // The program still reads every string, the value included.
    QCOMPARE(argc, tokens.size() + 1);
    QCOMPARE(QByteArray(argv[0]), QByteArray("zcti4"));
    // Compares against the original tokens, so a parse() that follows the hiding still receives
    // the hidden value in its place.
    for (int i = 1; i < argc; ++i)
        QCOMPARE(QString::fromUtf8(argv[i]), tokens.at(i - 1));
}

// Runs without an application object, which would read the test program's own command line; the
// parser here only sees the arguments built by the tests.
QTEST_APPLESS_MAIN(TestMVParamParser)
#include "tst_mvparamparser.moc"
