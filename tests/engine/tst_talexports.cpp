// libtal shows its clients the facade and the value types it takes, nothing of its insides: a
// program links against the shared library and drives the facade through those symbols alone.
#include "TALQtEngine.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

class TestTalExports : public QObject
{
    Q_OBJECT

    QStringList definedSymbols()
    {
        QProcess nm;
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("-DC"), QStringLiteral("--defined-only"), QStringLiteral(TAL_LIBRARY_FILE)});
        if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
            return {};
        QStringList symbols;
        const QList<QByteArray> lines = nm.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            // "<address> <kind> <name>"
            const QString text = QString::fromUtf8(line);
            const int kindAt = text.indexOf(QLatin1Char(' '));
            if (kindAt > 0)
                symbols.append(text.mid(kindAt + 1));
        }
        return symbols;
    }

private Q_SLOTS:
    void onlyThePublicApiIsExported()
    {
        const QStringList symbols = definedSymbols();
        QVERIFY2(!symbols.isEmpty(), "nm could not read the library");
        QVERIFY(symbols.contains(QLatin1String("T TALQtEngine::init()")));
        QVERIFY(symbols.contains(QLatin1String("T TALQtEngine::startAudioCall(QString const&)")));
        QVERIFY(symbols.contains(QLatin1String("T TALLogConfig::TALLogConfig()")));
        QVERIFY(symbols.filter(QLatin1String("TALQtEngine::sigRegistrationOk(")).size() == 1);
        // Besides the three public classes only the standard library's own template copies remain,
        // and, in an unoptimised build, weak copies of Qt's and the standard library's inline
        // functions that the compiler did not inline.
        static const QRegularExpression allowed(QStringLiteral(
            "^[A-Za-z] ((typeinfo|typeinfo name|vtable) for )?(TALQtEngine|TALLogConfig|TalCallOptions)(::|$)|"
            "^[A-Za-z] std::|^[A-Za-z] _(init|fini)$|^[WVu] [Qq]|^[WVu] [^(]*\\bstd::|"
            "^[WVu] (typeinfo|typeinfo name|vtable) for [Qq]|"
            // the linker's section marks and AddressSanitizer's one-definition markers
            "^[A-Za-z] (__bss_start|_edata|_end)$|^[A-Za-z] __odr_asan\\."));
        QStringList leaked;
        for (const QString &symbol : symbols)
            if (!allowed.match(symbol).hasMatch())
                leaked.append(symbol);
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.mid(0, 20).join(QLatin1Char('\n'))));
        for (const char *inside : {"TALCoreEngine", "ReSipHandler", "MoIpLine", "EngineSettings", "nua_", "CBlowFish"})
            QVERIFY2(symbols.filter(QLatin1String(inside)).isEmpty(), inside);
    }

    // A client that sees only the exported symbols constructs, asks and deletes the engine.
    void clientLinksAgainstTheLibrary()
    {
        QTemporaryDir dir;
        TALLogConfig config;
        config.logDirectory = dir.path();
        auto *engine = new TALQtEngine(config);
        QVERIFY(!engine->getVersionInfo().isEmpty());
        QCOMPARE(engine->getErrorMessage(-1),
                 QStringLiteral("TAL Engine was not properly setup. Maybe you forgot to call init()?"));
        QCOMPARE(engine->startAudioCall(QStringLiteral("sip:202@127.0.0.1")), -1);
        QCOMPARE(engine->shutdown(), -901);
        delete engine;
    }
};

QTEST_GUILESS_MAIN(TestTalExports)
#include "tst_talexports.moc"
