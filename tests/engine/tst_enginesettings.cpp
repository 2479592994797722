/*
 * Checks the engine's settings object and the small value types around it: default values, server
 * URLs and ports, completeness, disposal and log file paths. Before each test init() builds a
 * fresh EngineSettings on a log configuration that points into a temporary directory, then skips
 * what the log already holds. Tests change settings through setters, read them back through
 * getters and, where a message is part of the behaviour, compare the lines that newLogLines()
 * finds since its last call. That read position is shared, so each call uses up the lines it
 * returns.
 */
#include "EngineSettings.h"
#include "RemoteSipServerInfo.h"
#include "SipAccount.h"
#include "SipServerNetInfo.h"
#include "TALLogConfig.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

class TestEngineSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TALLogConfig m_log;
    std::unique_ptr<EngineSettings> m_settings;
    // Byte offset in the main log file up to which lines were already returned. It is not set back
    // between tests, because they share one temporary directory and the file can grow from test to
    // test.
    qint64 m_logStart = 0;

    // Returns the non-empty lines written to the main log since the last call and moves the offset
    // to the end of the file. If the file cannot be opened the list is empty and the offset stays
    // where it was.
    QStringList newLogLines()
    {
        QFile f(m_log.getMainLoggerFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_logStart);
        const QString text = QString::fromUtf8(f.readAll());
        m_logStart = f.size();
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The account has no parent, so the caller takes it over; the tests hand it to the settings'
    // account list.
    static SipAccount *account(const QString &user, const QString &password)
    {
        auto *a = new SipAccount();
        a->setUserName(user);
        a->setPassword(password);
        return a;
    }

private Q_SLOTS:
    void init()
    {
        m_log.logDirectory = m_dir.path();
        m_settings.reset(new EngineSettings(m_log));
        // Constructing the settings may log, and earlier tests can have left lines in the same
        // file. Reading them here makes each test start with no unread lines.
        newLogLines();
    }

    void cleanup()
    {
        m_settings.reset();
    }

    // The server takes its ports in the order UDP, TCP, TLS, and the transport numbers are 0, 1
    // and 2. Transport 1 picks port 5071 and adds a transport parameter, transport 2 picks 5061
    // and switches the scheme to sips, and an unknown number such as 7 is treated as UDP with port
    // 5070.
    void urls_data()
    {
        QTest::addColumn<int>("transport");
        QTest::addColumn<QString>("url");
        QTest::newRow("udp") << 0 << "sip:pbx.example:5070";
        QTest::newRow("tcp") << 1 << "sip:pbx.example:5071;transport=tcp";
        QTest::newRow("tls") << 2 << "sips:pbx.example:5061";
        QTest::newRow("unknown uses udp") << 7 << "sip:pbx.example:5070";
    }
    void urls()
    {
        QFETCH(int, transport);
        QFETCH(QString, url);
        const SipServerNetInfo server(QStringLiteral("pbx.example"), 5070, 5071, 5061);
        QCOMPARE(server.getUrl(transport), url);
        m_settings->setDefaultProxy(server);
        m_settings->setDefaultRegistrar(server);
        QCOMPARE(m_settings->getDefaultProxyUrl(transport), url);
        QCOMPARE(m_settings->getDefaultRegistrarUrl(transport), url);
        QCOMPARE(m_settings->getDefaultProxyPort(transport), server.getPort(transport));
    }

    void serverInfo()
    {
        SipServerNetInfo info(QStringLiteral("h"), 1, 2, 3);
        info.setTlsPort(9);
        QCOMPARE(info.getAddressWithPort(2), QStringLiteral("h:9"));
        info.reset();
        QCOMPARE(info.getAddressWithPort(0), QStringLiteral("0.0.0.0:5060"));
        QCOMPARE(info.getPort(1), quint16(5060));
        QCOMPARE(info.getPort(2), quint16(5061));

        QVERIFY(!RemoteSipServerInfo().isValid());
        QVERIFY(!RemoteSipServerInfo(QStringLiteral("0.0.0.0")).isValid());
        QVERIFY(RemoteSipServerInfo(QString()).isValid());
        QVERIFY(RemoteSipServerInfo(QStringLiteral("10.0.0.1")).isValid());
    }

    void defaults()
    {
        const EngineSettings &s = *m_settings;
        QCOMPARE(s.getLocalIp(), QStringLiteral("0.0.0.0"));
        QCOMPARE(s.getLocalSipPort(), quint16(5080));
        QCOMPARE(s.getLocalTlsPort(), quint16(5081));
        QVERIFY(s.isTcpEnabled());
        QVERIFY(!s.isTlsEnabled());
        QCOMPARE(s.getDefaultProxyAddress(), QStringLiteral("0.0.0.0"));
        QCOMPARE(s.getDefaultRegistrarPort(2), quint16(5061));
        QCOMPARE(s.getLogLevel(), 2);
        QCOMPARE(int(s.getSignalingTransportProtocol()), 0);
        QCOMPARE(s.getNumberOfAccounts(), 0);
        QCOMPARE(int(s.getDscpPolicy()), 2);
        QCOMPARE(int(s.getSipTos()) + s.getAudioTos() + s.getVideoTos(), 0);
        QCOMPARE(s.getMissingMediaMillisThreshold(), 10000u);
        QVERIFY(!s.getMissingMediaHangupPolicy());
        QVERIFY(s.getCertDir().isEmpty());
        QVERIFY(s.getExternalIp().isEmpty());
        QCOMPARE(s.getLogFileSize(), 0);
        QCOMPARE(s.getLogFileNum(), 1);

        m_settings->setLocalUdpPort(6000);
        QCOMPARE(m_settings->getLocalSipPort(), quint16(6000));
        m_settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        QCOMPARE(m_settings->getLocalBindingAddress(), QStringLiteral("127.0.0.1"));
        // The TLS port is set on its own: moving the UDP port from 5080 to 6000 leaves it at 5081
        // instead of shifting it to 6001.
        QCOMPARE(m_settings->getLocalTlsPort(), quint16(5081));
    }

    // No STUN host is built in: an unset server falls back to an empty address and port 3478.
    void stunFallback()
    {
        m_settings->setStunServer(QString(), 0);
        QCOMPARE(m_settings->getStunServerPort(), quint16(3478));
        QVERIFY(m_settings->getStunServerAddress().isEmpty());
        const QStringList lines = newLogLines();
        // An unset port and an unset address each log one line, the port first, so the order of
        // the two messages is fixed here.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QLatin1String("There was no stun server port defined, using default")));
        QVERIFY(lines.at(1).endsWith(QLatin1String("There was no stun server address defined, using default")));

        m_settings->setStunServer(QStringLiteral("stun.lan"), 3479);
        QCOMPARE(m_settings->getStunServerAddress(), QStringLiteral("stun.lan"));
        QCOMPARE(m_settings->getStunServerPort(), quint16(3479));
        QVERIFY(newLogLines().isEmpty());
    }

    void configComplete_data()
    {
        QTest::addColumn<bool>("servers");
        QTest::addColumn<QStringList>("accounts"); // user:password
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("lines");
        // Without servers the check stops at the first message; the missing accounts are not
        // reported as well.
        QTest::newRow("fresh") << false << QStringList() << false
                               << QStringList{QStringLiteral("Missing default SIP Proxy or Registrar")};
        QTest::newRow("no account") << true << QStringList() << false
                                    << QStringList{QStringLiteral("There are no SIP accounts configured")};
        QTest::newRow("second complete") << true << QStringList{QStringLiteral("201:"), QStringLiteral("202:s3cret-pw")}
                                         << true << QStringList{QStringLiteral("Account 0 is not configured: 201")};
        // The search ends at the first account that has both parts. Account 1 is empty here, yet
        // it is not reported because account 0 already settled the result.
        QTest::newRow("first complete") << true << QStringList{QStringLiteral("201:s3cret-pw"), QStringLiteral(":")}
                                        << true << QStringList();
        // With no usable account each one is reported by index and user name, then a closing line
        // follows. Account 0 lacks the user name, so its line ends after the colon and the blank.
        QTest::newRow("none complete") << true << QStringList{QStringLiteral(":s3cret-pw"), QStringLiteral("202:")}
                                       << false
                                       << QStringList{QStringLiteral("Account 0 is not configured: "),
                                                      QStringLiteral("Account 1 is not configured: 202"),
                                                      QStringLiteral(
                                                          "There is no SIP account with minimal data to be operative")};
    }
    void configComplete()
    {
        QFETCH(bool, servers);
        QFETCH(QStringList, accounts);
        QFETCH(bool, complete);
        QFETCH(QStringList, lines);
        if (servers) {
            m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), 5060, 5060, 5061));
            m_settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("127.0.0.1"), 5060, 5060, 5061));
        }
        // Splits at the first colon only: 201:s3cret-pw gives user 201 and password s3cret-pw, and
        // a bare colon gives two empty strings. A password with a colon in it would stay whole.
        for (const QString &a : accounts)
            m_settings->getAccountList().append(
                account(a.section(QLatin1Char(':'), 0, 0), a.section(QLatin1Char(':'), 1)));
        QCOMPARE(m_settings->isConfigComplete(), complete);
        const QStringList logged = newLogLines();
        // The sizes are compared first, because logged.at(i) in the loop below needs an entry for
        // each expected line.
        QCOMPARE(logged.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(logged.at(i).endsWith(lines.at(i)), qPrintable(logged.at(i)));
        // Passwords must not reach the log, neither for complete nor for incomplete accounts.
        for (const QString &l : logged)
            QVERIFY2(!l.contains(QLatin1String("s3cret-pw")), qPrintable(l));
    }

    // Shutdown forgets servers, CA folder and accounts, and keeps the rest.
    void dispose()
    {
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("10.1.1.1"), 1, 2, 3));
        m_settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("10.1.1.2"), 1, 2, 3));
        m_settings->setCertDir(QStringLiteral("/ca"));
        m_settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        m_settings->setLocalUdpPort(7000);
        m_settings->enableTls(true);
        m_settings->enableTcp(false);
        m_settings->setStunServer(QStringLiteral("stun.lan"), 3479);
        // QPointer turns null once the object is deleted, which lets the last check tell a deleted
        // account from one that was merely removed from the list.
        QPointer<SipAccount> a = account(QStringLiteral("201"), QStringLiteral("pw"));
        m_settings->getAccountList().append(a);

        m_settings->disposeSettings();
        QCOMPARE(m_settings->getNumberOfAccounts(), 0);
        QCOMPARE(m_settings->getDefaultProxyUrl(0), QStringLiteral("sip:0.0.0.0:5060"));
        QCOMPARE(m_settings->getDefaultRegistrarPort(2), quint16(5061));
        QVERIFY(m_settings->getCertDir().isEmpty());
        QVERIFY(!m_settings->isConfigComplete());
        QCOMPARE(m_settings->getLocalIp(), QStringLiteral("127.0.0.1"));
        QCOMPARE(m_settings->getLocalSipPort(), quint16(7000));
        QVERIFY(m_settings->isTlsEnabled());
        QVERIFY(!m_settings->isTcpEnabled());
        QCOMPARE(m_settings->getStunServerAddress(), QStringLiteral("stun.lan"));
        // Accounts go through deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(a.isNull());
    }

    void logSettingChanges()
    {
        m_settings->setLogfileSize(10);
        m_settings->setLogfileRotationNumber(3);
        m_settings->setLogPath(QStringLiteral("/var/tal"));
        QCOMPARE(m_settings->getLogFileSize(), 10);
        QCOMPARE(m_settings->getLogFileNum(), 3);
        QCOMPARE(m_settings->getLogInfo().getMainLoggerFile(), QStringLiteral("/var/tal/tallog.txt"));
        // All three messages, the path change included, are expected in the old file, since
        // newLogLines() reads the path held by m_log and not the new one.
        const QStringList lines = newLogLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).endsWith(QLatin1String("Changing TAL log file size from 0 to 10")));
        QVERIFY(lines.at(1).endsWith(QLatin1String("Changing TAL number of log files from 1 to 3")));
        QVERIFY(lines.at(2).endsWith(QLatin1String("Changing TAL log path from ") + m_dir.path()
                                     + QLatin1String("to /var/tal")));
        QVERIFY(lines.at(0).contains(QLatin1String("SETTINGS")));
    }

    // The directory and the file name are joined with a separator in each case: where that is a
    // slash, an empty directory gives /tallog.txt and /tmp/x/ gives /tmp/x//tallog.txt.
    void logConfigPaths_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::newRow("current") << QDir::currentPath();
        QTest::newRow("empty") << QString();
        QTest::newRow("trailing separator kept") << QStringLiteral("/tmp/x/");
    }
    void logConfigPaths()
    {
        QFETCH(QString, directory);
        TALLogConfig c;
        QCOMPARE(c.logDirectory, QDir::currentPath());
        QCOMPARE(c.maxLogFileSize, 0);
        QCOMPARE(c.logFileCount, 1);
        QCOMPARE(c.timeRotationPolicy, 0);
        QCOMPARE(c.fileWriterSetting, 60);
        c.logDirectory = directory;
        const QString sep = QDir::separator();
        QCOMPARE(c.getMainLoggerFile(), directory + sep + QLatin1String("tallog.txt"));
        QCOMPARE(c.getDeviceLoggerFile(), directory + sep + QLatin1String("VDlog.txt"));
        QCOMPARE(c.getMediaStatsLoggerFile(), directory + sep + QLatin1String("mediaStatslog.txt"));
        QCOMPARE(c.getRtpLoggerFile(), directory + sep + QLatin1String("rtplog.txt"));
    }
};

// Provides an application object without a GUI; dispose() needs it to deliver the deferred
// deletes.
QTEST_GUILESS_MAIN(TestEngineSettings)
#include "tst_enginesettings.moc"
