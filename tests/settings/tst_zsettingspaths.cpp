// Settings paths and product names.
#include "ZSettings.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

// What a test sets through ZSETTINGS outlives that test function, so the test itself or cleanup()
// has to put it back before the next one runs.
class TestZSettingsPaths : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // An empty path brings back the default directory, as defaultDir() checks, so no test
        // inherits the directory of the one before it.
        ZSETTINGS::setSettingsDirPath(QString());
    }

    void settingsDir_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("dir");
        // Both rows expect exactly one slash at the end: it is added when absent and not doubled
        // when given.
        QTest::newRow("no separator") << "/home/u/cfg"
                                      << "/home/u/cfg/";
        QTest::newRow("separator") << "/home/u/cfg/"
                                   << "/home/u/cfg/";
    }

    void settingsDir()
    {
        QFETCH(QString, given);
        QFETCH(QString, dir);
        ZSETTINGS::setSettingsDirPath(given);
        QCOMPARE(ZSETTINGS::getSettingsDirPath(), dir);
        QCOMPARE(ZSETTINGS::getSettingsConfigFile(), dir + QStringLiteral("zcti.ini"));
    }

    void defaultDir()
    {
        // Both names come first because Qt builds AppDataLocation from them; set later, they would
        // leave the expected path out of step with the one ZSETTINGS returns.
        QCoreApplication::setOrganizationName(QStringLiteral("Zeltrona"));
        QCoreApplication::setApplicationName(QStringLiteral("ZCTI4"));
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::separator();
        QCOMPARE(ZSETTINGS::getDefaultSettingsDirPath(), expected);
        ZSETTINGS::setSettingsDirPath(QString());
        QCOMPARE(ZSETTINGS::getSettingsDirPath(), expected);
        QCOMPARE(ZSETTINGS::getSettingsConfigFile(), expected + QStringLiteral("zcti.ini"));
    }

    void subdirectories()
    {
        QTemporaryDir tmp;
        ZSETTINGS::setSettingsDirPath(tmp.path());
        const QString base = tmp.path() + QLatin1Char('/');
        // The base already ends in a slash and the getter adds its own, so the text compared has
        // two: tmp//certs. A getter that tidied the path would fail here.
        QCOMPARE(ZSETTINGS::getCertsDirPath(), base + QStringLiteral("/certs"));
        // The temporary directory starts empty, so it is the getter called just before that
        // created this subdirectory. Keep the two lines in this order.
        QVERIFY(QDir(tmp.filePath(QStringLiteral("certs"))).exists());
        QCOMPARE(ZSETTINGS::getRebrandingDirPath(), base + QStringLiteral("/rebranding"));
        QVERIFY(QDir(tmp.filePath(QStringLiteral("rebranding"))).exists());
        QCOMPARE(ZSETTINGS::getRebrandingPackFile(), base + QStringLiteral("/rebranding/assets.zip"));
        QCOMPARE(ZSETTINGS::getRebrandingFilePath(QStringLiteral("logo.png")),
                 base + QStringLiteral("/rebranding/logo.png"));

        // A missing settings directory: the path comes back, nothing is created.
        const QString missing = tmp.filePath(QStringLiteral("absent"));
        ZSETTINGS::setSettingsDirPath(missing);
        QCOMPARE(ZSETTINGS::getCertsDirPath(), missing + QStringLiteral("//certs"));
        QVERIFY(!QFileInfo::exists(missing));
    }

    void sounds()
    {
        // The path is compared as text, with its ".." left unresolved.
        QCOMPARE(ZSETTINGS::getSoundsDirPath(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/sounds"));
        QVERIFY(!ZSETTINGS::playSound(QStringLiteral("no-such-tone.wav")));
    }

    void names()
    {
        QCOMPARE(ZSETTINGS::getDefaultLongApplicationName(), QStringLiteral("Zeltrona CTI 4"));
        QCOMPARE(ZSETTINGS::getLongApplicationName(), QStringLiteral("Zeltrona CTI 4"));
        ZSETTINGS::setLongApplicationName(QStringLiteral("Acme Phone"));
        QCOMPARE(ZSETTINGS::getLongApplicationName(), QStringLiteral("Acme Phone"));
        // An empty name clears the override, and the getter falls back to the default long name.
        ZSETTINGS::setLongApplicationName(QString());
        QCOMPARE(ZSETTINGS::getLongApplicationName(), QStringLiteral("Zeltrona CTI 4"));
        QCOMPARE(ZSETTINGS::getApplicationType(), QStringLiteral("ZCTI"));
        QCOMPARE(ZSETTINGS::getApplicationName(), QStringLiteral("ZeltronaCTI"));
        QCOMPARE(ZSETTINGS::getShortApplicationName(), QStringLiteral("ZCTI4"));
        QCOMPARE(ZSETTINGS::getApplicationVersion(), QStringLiteral("4.5.23-r331ba3e"));
        QCOMPARE(ZSETTINGS::getFontSizeIncrement(), 0);
        ZSETTINGS::setFontSizeIncrement(1);
        QCOMPARE(ZSETTINGS::getFontSizeIncrement(), 1);
        // cleanup() resets the directory alone, so the increment is put back to 0 here.
        ZSETTINGS::setFontSizeIncrement(0);
    }
};

QTEST_MAIN(TestZSettingsPaths)
#include "tst_zsettingspaths.moc"
