/*
 * Checks the decisions made before the main window opens by calling the ZctiStartup functions
 * directly, without starting the program. Arguments are parsed through ParsedCommandLine;
 * applyCommandLine then fills a ZctiConfig, and applyConfigFile adds from a provisioning file what
 * the command line left open. That order is what gives the command line its precedence. Callbacks
 * take the place of the password prompt and the warning, so no window is needed. The remaining
 * tests cover update options, licence, language, library paths and style sheets, using temporary
 * ini files where a file is read.
 */
#include "MVParamParser.h"
#include "SimpleObfuscator.h"
#include "ZctiConfig.h"
#include "ZctiStartup.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <vector>

namespace
{

// Passed into updateOptions as fallbacks, so the tests can tell a default from a value given in
// the arguments.
const QString defaultServer = QStringLiteral("https://updates.example:443/updates");
const QString defaultKey = QStringLiteral("ZCTI4");

// A parser with the program's options that has parsed args.
struct ParsedCommandLine {
    // The options must be registered before parsing, since the parser knows no others. Nothing is
    // checked here: a test looks at ok, and at parser.lastError for the reason.
    explicit ParsedCommandLine(const QStringList &args)
    {
        ZctiStartup::registerOptions(parser);
        // Takes the place of argv[0], the program name; the real arguments start at index 1.
        storage.push_back("zcti4");
        for (const QString &a : args)
            storage.push_back(a.toUtf8());
        // A second loop, so that pointers are taken only once storage has its final content.
        // Storage must not change while argv is in use.
        for (QByteArray &b : storage)
            argv.push_back(b.data());
        // The count includes the program name; no null pointer closes the list, so the count alone
        // marks its end.
        ok = parser.parse(int(argv.size()), argv.data());
    }

    MVParamParser parser;
    // Owns the bytes that argv points into, as the parser takes writable char pointers.
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    bool ok = false;
};

// Keeps an unset field apart from one set to an empty text; both have an empty value, but they
// mean different things for precedence.
QString tracked(const TrackedSetting<QString> &s)
{
    return s.isSet ? s.value : QStringLiteral("<unset>");
}

} // namespace

class TestZctiStartup : public QObject
{
    Q_OBJECT

private slots:
    void updateOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("branch");
        QTest::newRow("defaults") << QStringList{} << defaultServer << defaultKey << 1;
        // Server and key come out empty although both were given, while the branch keeps its
        // default of 1.
        QTest::newRow("skip wins over -r and -t") << QStringList{QStringLiteral("-s"),
                                                                 QStringLiteral("-r"),
                                                                 QStringLiteral("https://other"),
                                                                 QStringLiteral("-t"),
                                                                 QStringLiteral("K")}
                                                  << QString() << QString() << 1;
        QTest::newRow("replacements") << QStringList{QStringLiteral("--updates-server"),
                                                     QStringLiteral("https://other"),
                                                     QStringLiteral("-t"),
                                                     QStringLiteral("K")}
                                      << QStringLiteral("https://other") << QStringLiteral("K") << 1;
        QTest::newRow("branch 0") << QStringList{QStringLiteral("-b"), QStringLiteral("0")} << defaultServer
                                  << defaultKey << 0;
        QTest::newRow("branch 2") << QStringList{QStringLiteral("-b"), QStringLiteral("2")} << defaultServer
                                  << defaultKey << 2;
        // Out of range means back to the default 1, not the nearest valid value 2.
        QTest::newRow("branch 3") << QStringList{QStringLiteral("-b"), QStringLiteral("3")} << defaultServer
                                  << defaultKey << 1;
        // The value starts with a dash and must still be taken as the value of -b, not as another
        // option; being below 0 it then yields 1.
        QTest::newRow("branch -1") << QStringList{QStringLiteral("-b"), QStringLiteral("-1")} << defaultServer
                                   << defaultKey << 1;
        // A failed number conversion gives 0 in Qt, which is a valid branch, so it has to be told
        // apart and end as 1.
        QTest::newRow("branch letter") << QStringList{QStringLiteral("-b"), QStringLiteral("x")} << defaultServer
                                       << defaultKey << 1;
        QTest::newRow("branch empty") << QStringList{QStringLiteral("-b"), QStringLiteral("")} << defaultServer
                                      << defaultKey << 1;
    }

    void updateOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, server);
        QFETCH(QString, key);
        QFETCH(int, branch);
        ParsedCommandLine cl(args);
        // Stops here with the parser's own message, so that a rejected command line is not
        // mistaken for wrong options.
        QVERIFY2(cl.ok, qPrintable(cl.parser.lastError));
        const ZctiStartup::UpdateOptions o = ZctiStartup::updateOptions(cl.parser, defaultServer, defaultKey);
        QCOMPARE(o.server, server);
        QCOMPARE(o.key, key);
        QCOMPARE(int(o.branch), branch);
    }

    // The command line against the -c file, and the password prompt.
    void configPrecedence_data()
    {
        // typed is what the prompt callback returns; prompted and warned say whether each callback
        // must have run. Expected passwords are plain, although the record holds them scrambled.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // address, user, password (plain), account, registrar
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("prompted");
        QTest::addColumn<bool>("warned");

        // Gives every field that the rows check, so a row using it shows exactly which values the
        // command line displaced.
        const QByteArray full =
            "ctiServerIp=10.0.0.1\nsipServerIp=10.0.0.2\nusername=anna\npassword=pw1\n"
            "sipAccount=201\nmode=1\n";
        QTest::newRow("file only") << QStringList{} << full << QString()
                                   << QStringList{QStringLiteral("10.0.0.1"),
                                                  QStringLiteral("anna"),
                                                  QStringLiteral("pw1"),
                                                  QStringLiteral("201"),
                                                  QStringLiteral("10.0.0.2")}
                                   << 1 << false << false;
        QTest::newRow("command line wins") << QStringList{QStringLiteral("-a"),
                                                          QStringLiteral("1.2.3.4"),
                                                          QStringLiteral("-u"),
                                                          QStringLiteral("bob"),
                                                          QStringLiteral("-p"),
                                                          QStringLiteral("pw2")}
                                           << full << QString()
                                           << QStringList{QStringLiteral("1.2.3.4"),
                                                          QStringLiteral("bob"),
                                                          QStringLiteral("pw2"),
                                                          QStringLiteral("201"),
                                                          QStringLiteral("10.0.0.2")}
                                           << 1 << false << false;
        // The empty -p counts as given, so "typed" must not turn up in the result. The account
        // ends set but empty although the file has no sipAccount, while address, user and
        // registrar stay unset.
        QTest::newRow("empty -p still suppresses the prompt") << QStringList{QStringLiteral("-p"), QStringLiteral("")}
                                                              << QByteArray("mode=0\n") << QStringLiteral("typed")
                                                              << QStringList{QStringLiteral("<unset>"),
                                                                             QStringLiteral("<unset>"),
                                                                             QStringLiteral(""),
                                                                             QStringLiteral(""),
                                                                             QStringLiteral("<unset>")}
                                                              << 0 << false << false;
        QTest::newRow("empty -a is an override")
            << QStringList{QStringLiteral("-a"), QStringLiteral("")} << full << QString()
            << QStringList{QStringLiteral(""),
                           QStringLiteral("anna"),
                           QStringLiteral("pw1"),
                           QStringLiteral("201"),
                           QStringLiteral("10.0.0.2")}
            << 1 << false << false;
        // An empty password in the file counts as none, so the prompt is asked. Mode 7 is out of
        // range and becomes 2.
        QTest::newRow("no password: prompt")
            << QStringList{} << QByteArray("password=\nmode=7\n") << QStringLiteral("typed")
            << QStringList{QStringLiteral("<unset>"),
                           QStringLiteral("<unset>"),
                           QStringLiteral("typed"),
                           QStringLiteral(""),
                           QStringLiteral("<unset>")}
            << 2 << true << false;
        // Nothing is typed at the prompt, which brings the warning; the password still ends up
        // set, with empty content. A mode that is no number becomes 2 as well.
        QTest::newRow("blank prompt: warning") << QStringList{} << QByteArray("mode=x\n") << QString()
                                               << QStringList{QStringLiteral("<unset>"),
                                                              QStringLiteral("<unset>"),
                                                              QStringLiteral(""),
                                                              QStringLiteral(""),
                                                              QStringLiteral("<unset>")}
                                               << 2 << true << true;
        // Without a mode line the result is 2 again, not the record's initial -1. The -p value
        // keeps the prompt away.
        QTest::newRow("missing mode") << QStringList{QStringLiteral("-p"), QStringLiteral("x")}
                                      << QByteArray("sipAccount=7\n") << QString()
                                      << QStringList{QStringLiteral("<unset>"),
                                                     QStringLiteral("<unset>"),
                                                     QStringLiteral("x"),
                                                     QStringLiteral("7"),
                                                     QStringLiteral("<unset>")}
                                      << 2 << false << false;
    }

    void configPrecedence()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, ini);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QFETCH(int, mode);
        QFETCH(bool, prompted);
        QFETCH(bool, warned);

        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("provision.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        // Closing flushes the text to disk before applyConfigFile opens the file by name.
        file.close();

        ParsedCommandLine cl(args);
        QVERIFY2(cl.ok, qPrintable(cl.parser.lastError));
        ZctiConfig config;
        // Must come before applyConfigFile, which expects the fields given on the command line to
        // be set by then.
        ZctiStartup::applyCommandLine(cl.parser, config);
        bool wasPrompted = false;
        bool wasWarned = false;
        // The callbacks capture local variables by reference, which is enough because the results
        // are checked right after the call, in the same function.
        QVERIFY(ZctiStartup::applyConfigFile(
            file.fileName(),
            cl.parser,
            config,
            [&] {
                wasPrompted = true;
                return typed;
            },
            [&] {
                wasWarned = true;
            }));

        QCOMPARE(tracked(config.ctiAddress), expected.at(0));
        QCOMPARE(tracked(config.user), expected.at(1));
        QVERIFY(config.password.isSet);
        // Checked in both directions: reveal() must give the plain text back, and the stored form
        // must be exactly what hide() produces.
        QCOMPARE(SimpleObfuscator::reveal(config.password.value), expected.at(2));
        QCOMPARE(config.password.value, SimpleObfuscator::hide(expected.at(2)));
        QCOMPARE(tracked(config.account), expected.at(3));
        QCOMPARE(tracked(config.sipRegistrarAddress), expected.at(4));
        QCOMPARE(config.requestedMode, mode);
        QCOMPARE(wasPrompted, prompted);
        QCOMPARE(wasWarned, warned);
    }

    void commandLineWithoutFile()
    {
        // With no file involved, only the given options may become set, and requestedMode keeps
        // its initial -1.
        ParsedCommandLine cl(
            {QStringLiteral("-u"), QStringLiteral("carla"), QStringLiteral("-p"), QStringLiteral("pw")});
        ZctiConfig config;
        ZctiStartup::applyCommandLine(cl.parser, config);
        QCOMPARE(tracked(config.user), QStringLiteral("carla"));
        QCOMPARE(SimpleObfuscator::reveal(config.password.value), QStringLiteral("pw"));
        QVERIFY(!config.ctiAddress.isSet);
        QVERIFY(!config.account.isSet);
        QCOMPARE(config.requestedMode, -1);

        // A file that does not exist is reported as false, before the prompt or the warning is
        // needed; that is why both callbacks can be null here.
        QVERIFY(!ZctiStartup::applyConfigFile(QStringLiteral("/nonexistent/provision.ini"),
                                              cl.parser,
                                              config,
                                              nullptr,
                                              nullptr));
    }

    void licenceSetting()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zcti.ini"));
        // The file does not exist yet, and that has to count as not accepted.
        QVERIFY(!ZctiStartup::isLicenceAccepted(ini));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[CTI]\neulaOk=false\n");
        f.close();
        QVERIFY(!ZctiStartup::isLicenceAccepted(ini));
        // WriteOnly truncates, so the new text replaces the old one. The path was read before, so
        // this also checks that a changed file is read again.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[CTI]\neulaOk=true\n");
        f.close();
        QVERIFY(ZctiStartup::isLicenceAccepted(ini));

        QCOMPARE(ZctiStartup::licenceFileName(QLocale(QLocale::Italian, QLocale::Italy)),
                 QStringLiteral("ZCTI_EULA_ITA.txt"));
        // Only the language decides, not the country: Italian in Switzerland gets the Italian
        // text, as Spanish in Mexico gets the Spanish one below.
        QCOMPARE(ZctiStartup::licenceFileName(QLocale(QLocale::Italian, QLocale::Switzerland)),
                 QStringLiteral("ZCTI_EULA_ITA.txt"));
        QCOMPARE(ZctiStartup::licenceFileName(QLocale(QLocale::Spanish, QLocale::Spain)),
                 QStringLiteral("ZCTI_EULA_ESP.txt"));
        QCOMPARE(ZctiStartup::licenceFileName(QLocale(QLocale::Spanish, QLocale::Mexico)),
                 QStringLiteral("ZCTI_EULA_ESP.txt"));
        // Other languages fall back to English, and so does the C locale, which names no language.
        QCOMPARE(ZctiStartup::licenceFileName(QLocale(QLocale::German, QLocale::Germany)),
                 QStringLiteral("ZCTI_EULA_ENG.txt"));
        QCOMPARE(ZctiStartup::licenceFileName(QLocale::c()), QStringLiteral("ZCTI_EULA_ENG.txt"));
    }

    // The licence is asked in the stored language, else the system's.
    void languageBeforeTheWindow()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zcti.ini"));
        const QLocale spanish(QLocale::Spanish, QLocale::Spain);
        // The ini file does not exist, so the system's locale decides: Italian is 0, English 1 and
        // Spanish 2, with English also serving German.
        QCOMPARE(ZctiStartup::languageIndex(ini, QLocale(QLocale::Italian, QLocale::Italy)), 0);
        QCOMPARE(ZctiStartup::languageIndex(ini, spanish), 2);
        QCOMPARE(ZctiStartup::languageIndex(ini, QLocale(QLocale::German, QLocale::Germany)), 1);
        // Each pair is the stored text and the expected index on a Spanish system. "1" and "0" win
        // over the system; "0" matters because a stored zero must not pass for no choice. "7" is
        // no known language, so the system's 2 applies.
        for (const auto &row : {std::make_pair("1", 1), std::make_pair("0", 0), std::make_pair("7", 2)}) {
            // A file each: settings files are cached per path.
            QFile f(dir.filePath(QStringLiteral("stored-%1.ini").arg(QLatin1String(row.first))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[CTI]\nLanguage=") + row.first + '\n');
            // Closed first, so that the content is on disk when languageIndex reads it.
            f.close();
            QCOMPARE(ZctiStartup::languageIndex(f.fileName(), spanish), row.second);
        }
    }

    void libraryPaths()
    {
        // /opt/plugins is both the first argument and the last entry of the existing paths, to
        // show how a duplicate is handled.
        const QStringList paths =
            ZctiStartup::libraryPaths(QStringLiteral("/opt/plugins"),
                                      QStringLiteral("/opt/zcti/bin"),
                                      {QStringLiteral("/usr/lib/qt5/plugins"), QStringLiteral("/opt/plugins")});
        // The order is the given folder, then PlugIns beside the program's folder, then the
        // existing paths. The duplicate stays only at its first place, and ".." remains in the
        // text unresolved.
        QCOMPARE(paths,
                 (QStringList{QStringLiteral("/opt/plugins"),
                              QStringLiteral("/opt/zcti/bin/../PlugIns"),
                              QStringLiteral("/usr/lib/qt5/plugins")}));
    }

    void styleSheets()
    {
        // The texts are compared character by character, including the disabled font-weight inside
        // the CSS comment. Argument 1 gives 13pt and a second rule, by which widgets whose
        // incrsize property is "1", and the widgets inside them, get 13px.
        QCOMPARE(ZctiStartup::styleSheet(1),
                 QStringLiteral("QWidget { font-family: \"Roboto\"; font-size: 13pt; /*font-weight: 75;*/ } "
                                "QWidget[incrsize=\"1\"], QWidget[incrsize=\"1\"] QWidget { font-size: 13px; }"));
        // Argument 0 gives 9pt and has no rule for incrsize, so that property has no effect with
        // this sheet.
        QCOMPARE(ZctiStartup::styleSheet(0),
                 QStringLiteral("QWidget { font-family: \"Roboto\"; font-size: 9pt; /*font-weight: 75;*/ }"));
    }
};

// A QCoreApplication is enough: the functions are called without any window, so the tests run
// without a display.
QTEST_GUILESS_MAIN(TestZctiStartup)
#include "tst_zctistartup.moc"
