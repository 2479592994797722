/*
 * Checks the process-wide values behind ZSETTINGS and what constructing a ZSettingsDialog writes
 * to the ini file. A ZctiConfig goes into the dialog, the dialog stores it in the CTI group, and
 * the tests read it back through a separate QSettings. The settings directory is shared by all the
 * slots, so a test that redirects it to a temporary directory sets it back at its end. One test
 * watches that directory with inotify, because reading values back cannot show whether a write
 * took place.
 */
#include "SimpleObfuscator.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiConfig.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/inotify.h>
#include <unistd.h>

class TestZSettings : public QObject
{
    Q_OBJECT

private slots:
    void names()
    {
        QCOMPARE(ZSETTINGS::getLongApplicationName(), QStringLiteral("Zeltrona CTI 4"));
        QCOMPARE(ZSETTINGS::getShortApplicationName(), QStringLiteral("ZCTI4"));
        QCOMPARE(ZSETTINGS::getApplicationVersion(), QStringLiteral("4.5.23-r331ba3e"));
        ZSETTINGS::setLongApplicationName(QStringLiteral("Other CTI"));
        QCOMPARE(ZSETTINGS::getLongApplicationName(), QStringLiteral("Other CTI"));
        // The name is process-wide state, so it is put back for whatever runs later.
        ZSETTINGS::setLongApplicationName(QStringLiteral("Zeltrona CTI 4"));

        ZSETTINGS::setFontSizeIncrement(1);
        QCOMPARE(ZSETTINGS::getFontSizeIncrement(), 1);
    }

    void settingsDir()
    {
        // The default is kept before the first change so that the reset at the end can be compared
        // with it.
        const QString def = ZSETTINGS::getSettingsDirPath();
        QVERIFY(def.endsWith(QDir::separator()));
        ZSETTINGS::setSettingsDirPath(QStringLiteral("/tmp/a"));
        // A missing trailing separator is added and an existing one is not doubled, which lets the
        // file path be the directory followed directly by "zcti.ini".
        QCOMPARE(ZSETTINGS::getSettingsDirPath(), QStringLiteral("/tmp/a/"));
        ZSETTINGS::setSettingsDirPath(QStringLiteral("/tmp/b/"));
        QCOMPARE(ZSETTINGS::getSettingsDirPath(), QStringLiteral("/tmp/b/"));
        QCOMPARE(ZSETTINGS::getSettingsConfigFile(), QStringLiteral("/tmp/b/zcti.ini"));
        // Setting a null string drops the override and brings the default directory back.
        ZSETTINGS::setSettingsDirPath(QString());
        QCOMPARE(ZSETTINGS::getSettingsDirPath(), def);
    }

    // Only the overrides that were set reach the file; the licence acceptance always does.
    void dialogWritesOverrides()
    {
        QTemporaryDir dir;
        ZSETTINGS::setSettingsDirPath(dir.path());
        {
            // The inner block destroys this QSettings, which flushes the seed to disk before the
            // dialog is built. One seeded key has no override and must survive; the other must be
            // replaced.
            QSettings seed(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat);
            seed.setValue(QStringLiteral("CTI/user"), QStringLiteral("kept"));
            seed.setValue(QStringLiteral("CTI/Zaddress"), QStringLiteral("old.example"));
        }
        ZctiConfig config;
        config.ctiAddress = QStringLiteral("pbx.example");
        // The config already carries the hidden form, and the file must hold that same text, so
        // the dialog must not hide it a second time.
        config.password = SimpleObfuscator::hide(QStringLiteral("pw"));
        // Assigning an empty string counts as an override: the key must then exist with an empty
        // value. The SIP proxy address is never assigned, and its key must be absent.
        config.account = QString();
        config.sipRegistrarAddress = QStringLiteral("10.0.0.2");
        config.appMode = 2;
        config.requestedMode = 1;
        // Construction alone does the writing; the dialog is neither shown nor accepted.
        ZSettingsDialog dialog(config);
        QCOMPARE(dialog.getRequestedMode(), 1);

        QSettings s(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("CTI"));
        QCOMPARE(s.value(QStringLiteral("Zaddress")).toString(), QStringLiteral("pbx.example"));
        QCOMPARE(s.value(QStringLiteral("user")).toString(), QStringLiteral("kept"));
        QCOMPARE(s.value(QStringLiteral("password")).toString(), SimpleObfuscator::hide(QStringLiteral("pw")));
        QVERIFY(s.contains(QStringLiteral("account")));
        QCOMPARE(s.value(QStringLiteral("account")).toString(), QString());
        QCOMPARE(s.value(QStringLiteral("SIPRegistrarAddress")).toString(), QStringLiteral("10.0.0.2"));
        QVERIFY(!s.contains(QStringLiteral("SIPProxyAddress")));
        // The appMode value is what ends up under the License key.
        QCOMPARE(s.value(QStringLiteral("License")).toInt(), 2);
        QCOMPARE(s.value(QStringLiteral("eulaOk")).toBool(), true);
        // The mask keeps just the two read bits, so mode 0600 passes and 0640 fails. The file
        // holds the password, so other accounts must not be able to read it.
        QCOMPARE(QFile::permissions(ZSETTINGS::getSettingsConfigFile())
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        ZSETTINGS::setSettingsDirPath(QString());
    }

    // A start with the overrides the file already holds does not write the file; a
    // changed one is written.
    void sameOverridesLeaveTheFileAlone()
    {
        QTemporaryDir dir;
        ZSETTINGS::setSettingsDirPath(dir.path());
        const QString file = ZSETTINGS::getSettingsConfigFile();
        // inotify cannot watch a path that does not exist, so the directory is made before the
        // first dialog.
        QDir().mkpath(QFileInfo(file).absolutePath());
        // Non-blocking mode makes read fail once the queue is empty, which ends the loop below; a
        // blocking descriptor would hang there.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // The directory is watched because the file does not exist yet, and a watch on the file
        // would stay with the old one if a rename replaced it. IN_CLOSE_WRITE catches writing in
        // place, IN_MOVED_TO such a rename.
        QVERIFY(::inotify_add_watch(watch,
                                    QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                                    IN_CLOSE_WRITE | IN_MOVED_TO)
                >= 0);
        // Whether the file, or a new one in its place, was written since the last call.
        const auto written = [watch, name = QFileInfo(file).fileName().toLocal8Bit()] {
            bool any = false;
            // Events are read in place through a cast, so the buffer needs the alignment of
            // inotify_event.
            alignas(inotify_event) char buffer[4096];
            for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                    // Records vary in size: a fixed header, then len bytes of name including its
                    // padding. The step must use len, not the length of the name.
                    at += ssize_t(sizeof(inotify_event) + event->len);
                    // QSettings' lock file is written on every sync.
                    const QByteArray entry(event->len ? event->name : "");
                    // The prefix match also accepts a temporary file named after the ini file with
                    // a suffix. "zcti.ini.lock" has that prefix too, hence the exclusion.
                    if (entry.startsWith(name) && !entry.endsWith(".lock"))
                        any = true;
                }
            }
            // The queue has been emptied by now, so the next call sees only later writes.
            return any;
        };
        ZctiConfig config;
        config.ctiAddress = QStringLiteral("pbx.example");
        config.user = QStringLiteral("201");
        config.password = SimpleObfuscator::hide(QStringLiteral("pw"));
        config.account = QString();
        config.appMode = 2;
        {
            ZSettingsDialog first(config);
        }
        // Besides proving the first write, this call uses up its events; otherwise the next check
        // would report them again.
        QVERIFY(written());
        {
            ZSettingsDialog again(config);
        }
        QVERIFY(!written());

        config.user = QStringLiteral("202");
        {
            ZSettingsDialog changed(config);
        }
        QVERIFY(written());
        ::close(watch);
        // After a write caused by one changed value, the other settings must still be in the file.
        QSettings s(file, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("CTI/user")).toString(), QStringLiteral("202"));
        QCOMPARE(s.value(QStringLiteral("CTI/Zaddress")).toString(), QStringLiteral("pbx.example"));
        QCOMPARE(s.value(QStringLiteral("CTI/password")).toString(), SimpleObfuscator::hide(QStringLiteral("pw")));
        QCOMPARE(s.value(QStringLiteral("CTI/License")).toInt(), 2);
        QCOMPARE(s.value(QStringLiteral("CTI/eulaOk")).toBool(), true);
        ZSETTINGS::setSettingsDirPath(QString());
    }

    // Here -1 stands for no requested mode. A value past the last mode, such as 3, is turned into
    // -1 and not clamped to 2.
    void requestedMode_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("taken");
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("cti only") << 0 << 0;
        QTest::newRow("softphone") << 2 << 2;
        QTest::newRow("beyond the list") << 3 << -1;
    }

    void requestedMode()
    {
        QFETCH(int, requested);
        QFETCH(int, taken);
        QTemporaryDir dir;
        // Building the dialog writes settings, so even this test needs a directory of its own to
        // leave the user's file alone.
        ZSETTINGS::setSettingsDirPath(dir.path());
        ZctiConfig config;
        config.requestedMode = requested;
        QCOMPARE(ZSettingsDialog(config).getRequestedMode(), taken);
        ZSETTINGS::setSettingsDirPath(QString());
    }
};

QTEST_MAIN(TestZSettings)
#include "tst_zsettings.moc"
