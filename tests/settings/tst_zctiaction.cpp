// Automatic actions: their key, and how call data may enter what they run.
#include "ZctiAction.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtTest/QtTest>

namespace
{

// The values carry characters that matter to a shell or a URL (spaces, &, ;, /, ?, #, +), so a
// value pasted in raw would change the expected results. Only four tags have an entry; <extenNum>
// is left out on purpose of the row that uses it below.
const ZctiAction::Values callValues{
    {QStringLiteral("<callernum>"), QStringLiteral("+39 02 1234")},
    {QStringLiteral("<callername>"), QStringLiteral("Rossi & Figli; rm -rf /")},
    {QStringLiteral("<uid>"), QStringLiteral("1700000000.42")},
    {QStringLiteral("<queueName>"), QStringLiteral("vendite/estero?x=1#y")},
};

} // namespace

// Type 1 is run as a command line and type 0 is opened as a URL. Slots ending in _data are not
// tests themselves: Qt Test calls them to fill the rows for the slot of the same name.
class TestZctiAction : public QObject
{
    Q_OBJECT

private slots:
    void key()
    {
        const ZctiAction a(1, 0, QStringLiteral("abc"));
        // The two numbers and the text are joined without separators, so 1, 0 and "abc" hash as
        // "10abc". The explicit seed 0 keeps Qt's per-process random seed out of the result.
        QCOMPARE(a.hashKey(), quint32(qHash(QStringLiteral("10abc"), 0)));
        QCOMPARE(a.key().hash, a.hashKey());
        QVERIFY(a.key() == ZctiAction(1, 0, QStringLiteral("abc")).key());
        QVERIFY(!(a.key() == ZctiAction(1, 1, QStringLiteral("abc")).key()));
        // "1" + "10abc" and "11" + "0abc" hash the same text: still two keys.
        const ZctiAction b(1, 1, QStringLiteral("0abc"));
        const ZctiAction c(1, 10, QStringLiteral("abc"));
        QCOMPARE(b.hashKey(), c.hashKey());
        // Equal hashes must still leave the keys ordered, or a sorted map would take the two
        // actions for one. Which of them comes first is left open.
        QVERIFY(b.key() < c.key() || c.key() < b.key());
        QCOMPARE(ZctiAction::placeHolders().size(), 8);
        // QLatin1String on both sides compares characters. The tag's position in the list is fixed
        // here too, so reordering the list breaks this check.
        QCOMPARE(QLatin1String(ZctiAction::placeHolders().at(4).second), QLatin1String("<extenNum>"));
    }

    // An empty error means the text is accepted. For a command the first word must hold no
    // placeholder; for a URL nothing before the path may hold one, which covers scheme, host and
    // port.
    void placeholderError_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString program = QString::fromUtf8(ZctiAction::errorPlaceholderInProgram);
        const QString host = QString::fromUtf8(ZctiAction::errorPlaceholderInHost);
        QTest::newRow("argument") << 1 << "/usr/bin/notify <callername>" << QString();
        // The quotes keep the space inside the program path, so the placeholder falls in the
        // second word and is allowed.
        QTest::newRow("quoted argument") << 1 << "\"/opt/my tool/run\" --name=<callername>" << QString();
        QTest::newRow("program") << 1 << "<callernum> --x" << program;
        QTest::newRow("inside the program") << 1 << "/usr/bin/<uid>" << program;
        QTest::newRow("url query") << 0 << "https://crm.example/find?n=<callernum>" << QString();
        QTest::newRow("url path") << 0 << "https://crm.example/calls/<uid>" << QString();
        QTest::newRow("url host") << 0 << "https://<callercompany>.example/" << host;
        QTest::newRow("url port") << 0 << "https://crm.example:<extenNum>/" << host;
        QTest::newRow("url scheme") << 0 << "<queueName>://crm.example/" << host;
        // Without a scheme, the text up to the first slash counts as the host, so
        // "<callernum>.example" is refused although no "://" marks it.
        QTest::newRow("no scheme, host") << 0 << "<callernum>.example/x" << host;
        QTest::newRow("no scheme, query") << 0 << "crm.example/x?<callernum>" << QString();
        // A tag outside the known list is plain text, so it passes even where the program stands.
        QTest::newRow("unknown tag") << 1 << "<tool> x" << QString();
    }

    void placeholderError()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(ZctiAction(0, type, text).placeholderError(), error);
    }

    void processCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // The name holds spaces, & and ;, yet the result is exactly two arguments. Splitting the
        // text after filling in the values would give more.
        QTest::newRow("values stay whole arguments")
            << "/usr/bin/notify <callername> <callernum>"
            << "/usr/bin/notify"
            << QStringList{QStringLiteral("Rossi & Figli; rm -rf /"), QStringLiteral("+39 02 1234")};
        QTest::newRow("value inside an argument")
            << "/usr/bin/log --id=<uid>.txt"
            << "/usr/bin/log" << QStringList{QStringLiteral("--id=1700000000.42.txt")};
        // A tag with no entry in the values becomes an empty argument. It is not dropped, so later
        // arguments keep their positions.
        QTest::newRow("quoted program") << "\"/opt/my tool/run\" \"a b\" <extenNum>"
                                        << "/opt/my tool/run" << QStringList{QStringLiteral("a b"), QString()};
    }

    void processCommand()
    {
        QFETCH(QString, text);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QString gotProgram;
        QStringList gotArguments;
        QString error;
        QVERIFY(ZctiAction(0, 1, text).processCommand(callValues, gotProgram, gotArguments, &error));
        QCOMPARE(gotProgram, program);
        QCOMPARE(gotArguments, arguments);
    }

    void url_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // Each value is percent-encoded in full: + becomes %2B, a space %20 and & %26. A raw & in
        // the name would end the "who" field and begin another.
        QTest::newRow("query")
            << "https://crm.example/find?n=<callernum>&who=<callername>"
            << "https://crm.example/find?n=%2B39%2002%201234&who=Rossi%20%26%20Figli%3B%20rm%20-rf%20%2F";
        // In the path, / becomes %2F, ? becomes %3F and # becomes %23, so the queue name stays one
        // segment between "q" and "view" and starts no query or fragment.
        QTest::newRow("path") << "https://crm.example/q/<queueName>/view"
                              << "https://crm.example/q/vendite%2Festero%3Fx%3D1%23y/view";
        QTest::newRow("no scheme") << "crm.example/find?n=<uid>"
                                   << "http://crm.example/find?n=1700000000.42";
    }

    void url()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QUrl url;
        QString error;
        QVERIFY2(ZctiAction(0, 0, text).url(callValues, url, &error), qPrintable(error));
        // The encoded form is compared because QUrl's default string form shows %20 as a space and
        // would hide a difference in encoding.
        QCOMPARE(QString::fromLatin1(url.toEncoded()), encoded);
        // The call data never reach the host.
        QCOMPARE(url.host(), QStringLiteral("crm.example"));
    }

    // All calls share one error string, so each text is compared before the next call can
    // overwrite it.
    void refused()
    {
        QString program, error;
        QStringList arguments;
        QVERIFY(
            !ZctiAction(0, 1, QStringLiteral("<callernum>")).processCommand(callValues, program, arguments, &error));
        QCOMPARE(error, QString::fromUtf8(ZctiAction::errorPlaceholderInProgram));
        QVERIFY(!ZctiAction(0, 1, QStringLiteral("  ")).processCommand(callValues, program, arguments, &error));
        QCOMPARE(error, QString::fromUtf8(ZctiAction::errorNoProgram));
        QUrl url;
        QVERIFY(!ZctiAction(0, 0, QStringLiteral("http://<callernum>/")).url(callValues, url, &error));
        QCOMPARE(error, QString::fromUtf8(ZctiAction::errorPlaceholderInHost));
        QVERIFY(!ZctiAction(0, 1, QStringLiteral("<uid>")).run(callValues, &error));
        // Type 7 is neither a URL nor a command, and run must report failure instead of falling
        // back to one of them.
        QVERIFY(!ZctiAction(0, 7, QStringLiteral("x")).run(callValues, &error));
    }

    // A real program gets the caller's name as one argument, untouched by any shell.
    void runStartsTheProgram()
    {
        QTemporaryDir dir;
        const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
        QVERIFY(!touch.isEmpty());
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in a path is not
        // expanded again. The quotes keep the directory and the caller's name together as one
        // argument.
        const ZctiAction action(0, 1, QStringLiteral("%1 \"%2/<callername>\"").arg(touch, dir.path()));
        QString error;
        QVERIFY2(action.run({{QStringLiteral("<callername>"), QStringLiteral("a b;$(id)&c")}}, &error),
                 qPrintable(error));
        const QString made = dir.filePath(QStringLiteral("a b;$(id)&c"));
        // A successful run does not mean touch has finished, so the file is polled for up to five
        // seconds. The temporary directory has to outlive that wait.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(made), 5000);
        // The directory must hold this one file and no other. Had the name been split at its
        // space, touch would have made a file called "a" here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a b;$(id)&c")});
    }
};

QTEST_MAIN(TestZctiAction)
#include "tst_zctiaction.moc"
