// The CTI password in a real credential store: a private session bus with a
// secret service (gnome-keyring) in a temporary home, started and stopped here.
#include "SettingsFixture.h"
#include "SimpleObfuscator.h"
#include "ZCredentialStore.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

#include <memory>

// Checks where the CTI password ends up when a live secret service is at hand. initTestCase starts
// a D-Bus daemon and then a keyring daemon on it, and hands the bus address to this process so
// that ZCredentialStore and the dialogs reach the same service. Qt Test runs the slots in
// declaration order against that one service, so a test that leaves an entry behind would
// influence the next. cleanupTestCase stops the two daemons again.
class TestKeyring : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;

    // Names the entry under which the dialog keeps the password; both parts must match what the
    // dialog uses or the reads here find nothing. The settings file path is part of the name, so
    // the entry is built anew on each call.
    ZCredentialStore storeEntry() const
    {
        return ZCredentialStore(ZSETTINGS::getApplicationName(),
                                QStringLiteral("CTI password ") + ZSETTINGS::getSettingsConfigFile());
    }

private slots:
    void initTestCase()
    {
        const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyringProgram = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        // A skip in initTestCase skips all tests of the class, so a machine without the daemons
        // reports no failure.
        if (busProgram.isEmpty() || keyringProgram.isEmpty())
            QSKIP("dbus-daemon or gnome-keyring-daemon is not installed (scripts/install-deps installs them)");
        QVERIFY(m_home.isValid());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each variable gets a folder of its own name, such as HOME under the temporary home, open
        // to the owner only, as XDG_RUNTIME_DIR requires. The changed environment goes to the two
        // daemons, not to this process.
        for (const char *var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString dir = m_home.filePath(QLatin1String(var));
            QVERIFY(QDir().mkpath(dir));
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QLatin1String(var), dir);
        }
        env.remove(QStringLiteral("DISPLAY"));

        // A bus of its own that activates nothing: only the daemon started here serves secrets.
        QFile config(m_home.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                .arg(m_home.path())
                .toUtf8());
        // Closing flushes the text, which dbus-daemon must find complete when it starts.
        config.close();
        m_bus.setProcessEnvironment(env);
        // Without forking the daemon stays the child that cleanupTestCase can terminate. It picks
        // its socket name in the folder itself, so its address has to be read from its output.
        m_bus.start(busProgram,
                    {QStringLiteral("--config-file=") + config.fileName(),
                     QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted(5000));
        QVERIFY(m_bus.waitForReadyRead(5000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // Set for this process as well as in env, so that the credential store and the keyring
        // daemon meet on the same bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));

        m_keyring.setProcessEnvironment(env);
        m_keyring.start(
            keyringProgram,
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        QVERIFY(m_keyring.waitForStarted(5000));
        // With --unlock the daemon reads the keyring password from its input up to the end, hence
        // the closed write channel.
        m_keyring.write("keyring-test");
        m_keyring.closeWriteChannel();

        // The service answers once it has taken its bus name and unlocked the keyring.
        ZCredentialStore probe(QStringLiteral("zcti4-test"), QStringLiteral("probe"));
        QElapsedTimer clock;
        clock.start();
        bool ready = false;
        while (!ready && clock.elapsed() < 15000) {
            ready = probe.write(QStringLiteral("x"));
            if (!ready)
                QTest::qWait(100);
        }
        QVERIFY2(ready, qPrintable(probe.lastError()));
        QVERIFY(probe.remove());
    }

    void cleanupTestCase()
    {
        // The keyring goes first because it is a client of the bus. After a skip neither process
        // runs and nothing is done.
        for (QProcess *p : {&m_keyring, &m_bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    void secretRoundTrip()
    {
        ZCredentialStore entry(QStringLiteral("zcti4-test"), QStringLiteral("round trip"));
        QVERIFY(entry.write(QStringLiteral("pä55 wörd")));
        QString read;
        QVERIFY(entry.read(read));
        QCOMPARE(read, QStringLiteral("pä55 wörd"));
        QVERIFY(entry.remove());
        QVERIFY(!entry.read(read));
        // A missing entry must be told apart from a store that failed.
        QVERIFY(entry.notFound());
    }

    // A save keeps the password in the store and out of the file; the next
    // store reads it back from there.
    void passwordLeavesTheFile()
    {
        SettingsFixture fx;
        fx.write({{QStringLiteral("CTI/user"), QStringLiteral("alice")},
                  {QStringLiteral("CTI/password"), SimpleObfuscator::hide(QStringLiteral("from old file"))}});
        {
            ZSettingsDialog store{ZctiConfig()};
            store.init();
            QCOMPARE(store.getZPassword(), QStringLiteral("from old file"));
            store.saveParameters();
        }
        QVERIFY(!fx.contains(QStringLiteral("CTI/password")));
        // The raw text is searched too, in case the hidden password were left under another key.
        QVERIFY(!fx.text().contains(SimpleObfuscator::hide(QStringLiteral("from old file"))));
        QString kept;
        QVERIFY(storeEntry().read(kept));
        QCOMPARE(kept, QStringLiteral("from old file"));

        ZSettingsDialog again{ZctiConfig()};
        again.init();
        QCOMPARE(again.getZPassword(), QStringLiteral("from old file"));
        QVERIFY(storeEntry().remove());
    }

    // A password from the command line goes to the store as well.
    void overrideGoesToTheStore()
    {
        SettingsFixture fx;
        fx.write({{QStringLiteral("CTI/user"), QStringLiteral("alice")}});
        ZctiConfig config;
        config.password = SimpleObfuscator::hide(QStringLiteral("given"));
        {
            ZSettingsDialog store(config);
            QVERIFY(!fx.contains(QStringLiteral("CTI/password")));
        }
        // This dialog gets no password in its config and the file holds none, so "given" can only
        // come from the store.
        ZSettingsDialog store{ZctiConfig()};
        store.init();
        QCOMPARE(store.getZPassword(), QStringLiteral("given"));

        // An empty password is kept in the file and clears the store.
        store.setCtiPassword(QString());
        store.saveParameters();
        QVERIFY(fx.contains(QStringLiteral("CTI/password")));
        QCOMPARE(fx.read(QStringLiteral("CTI/password")).toString(), QString());
        QString kept;
        QVERIFY(!storeEntry().read(kept));
    }
};

QTEST_MAIN(TestKeyring)
#include "tst_keyring.moc"
