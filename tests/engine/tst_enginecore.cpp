/*
 * Exercises a TALCoreEngine that never completes init(), comparing result codes, message texts,
 * stored settings and log lines with fixed expectations. One engine is built in initTestCase with
 * its log in a temporary directory, and most slots share it. Qt Test runs the slots in declaration
 * order, so settings and log entries left by one slot are still there for the next. Functions
 * ending in _data supply the rows for the slot of the same name. Only rotationStatus builds its
 * own engines, because it has to see the first lines of a fresh log.
 */
#include "EngineSettings.h"
#include "SipAccount.h"
#include "TALCoreEngine.h"
#include "TalGlobals.h"
#include "TalLogMask.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

namespace
{
// One expected pair of result code and message. The text is a plain literal and becomes a QString
// only when errorTexts_data builds its rows.
struct Entry {
    int code;
    const char *text;
};

// The catalogue as clients see it.
const Entry catalogue[] = {
    {0, "Last operation completed successfully"},
    {-1, "TAL Engine was not properly setup. Maybe you forgot to call init()?"},
    {-2, "TAL Could not allocate memory for an object"},
    {-3, "One of the parameter has an invalid value"},
    {-4, "This operation cannot be performed in the current status"},
    {-10, "Some mandatory config param is missing"},
    {-15, "It is impossible to switch to desired log level"},
    {-21, "The requested codec is not available"},
    {-22, "There was a generic error parsing the SDP message"},
    {-23, "There is no codec associated to the specified index"},
    {-24, "There is no matching codec"},
    {-30, "Invalid SIP account specified"},
    {-31, "There is no active SIP account"},
    {-32, "The SIP address is not in a valid format"},
    {-33, "The IAX address is not in a valid format"},
    {-40, "There is no VoIP line available"},
    {-41, "There is no VoIP line with such id"},
    {-42, "The current line status is incompatible with requested operation"},
    {-43, "The current line type (SIP / IAX) is incompatible with requested operation"},
    {-50, "There was an error decoding audio"},
    {-51, "Cannot change volume for device since it has AGC enabled"},
    {-60, "The audio file format is not recognized"},
    {-61, "The audio file format is not supported by this version of TAL"},
    {-62, "The desired ptime value is incompatible with this codec"},
    {-100, "Impossible to add a SIP session to the VoIP line"},
    {-121, "The media stream was already stopped"},
    {-122, "Unable to setup the low-level audio stream"},
    {-123, "Unable to stop the low-level audio stream"},
    {-124, "The desired number of audio channels is incompatible with the chosen audiod device"},
    {-125, "The desired sample size is incompatible with the chosen audio device"},
    {-126, "Audio subsystem returned an error during playout"},
    {-127, "Audio subsystem returned an error during recording"},
    {-200, "The requested device does not exist"},
    {-201, "The devices were already connected"},
    {-202, "The devices were not connected"},
    {-203, "The device type is wrong"},
    {-204, "You have exceeded the maximum number of connections available for this version of TAL"},
    {-205, "The devices are not compatible with the requested operation"},
    {-206, "The Virtual Device cannot accept any more connections"},
    {-207, "Operation cannot be done while device is paused"},
    {-208, "Specified video device does not exist"},
    {-209, "Video device returned a gneric error"},
    {-210, "The feature is not supported by the device"},
    {-215, "Starting media input stream failed"},
    {-216, "Starting media output stream failed"},
    {-220, "Requested file was not found"},
    {-221, "Cannot create the requested file"},
    {-230, "Requested Raw Network connection does not exist"},
    {-240, "Requested Filter does not exist"},
    {-300, "The specified value is out of range"},
    {-301, "The specified value does not exist"},
    {-310, "Operation did not complete within timeout"},
    {-400, "Internal SIP generic error"},
    {-401, "Internal SIP init error"},
    {-402, "Internal SIP shutdown error"},
    {-403, "The specifies SIP service subscription does not exist"},
    {-500, "The function belongs to a module that is not available"},
    {-501, "Remote control module is already active"},
    {-502, "Remote control module is already inactive"},
    {-503, "Remote control server is not listening"},
    {-504, "Remote signaling module is already active"},
    {-505, "Remote signaling module is already inactive"},
    {-506, "Remote signaling server is not listening"},
    {-600, "Unable to bind port"},
    {-610, "RTP flow is already stopped"},
    {-611, "RTP flow is not stopped"},
    {-612, "Unable to create RTP flow"},
    {-613, "Unable to add the RTP destination"},
    {-650, "The desired MediaFlow does not support the requested operation"},
    {-651, "The desired MediaFlow does not exist"},
    {-660, "The desired MediaFlow does not exist"},
    {-680, "Qos Value is not supported"},
    {-681, "Invalid QoS value to set"},
    {-682, "It was not possible to set QoS value"},
    {-683, "Invalid media type to assign a QoS mark"},
    {-710, "The media dump feature was not enabled for this device"},
    {-711, "The device to use as reference for echo cancel was not set"},
    {-722, "Invalid FrameBuffer frame"},
    {-723, "Ring Waiting Queue is empty"},
    {-800, "This TAL features is not yet implemented"},
    {-900, "TAL was already initialized"},
    {-901, "TAL was already stopped"},
    {-902, "TAL shutdown in progress"},
};

// Returns a null string when the file cannot be opened, so a missing log shows up as a failed
// contains() check in the caller. A check that something is absent from the log would pass on that
// null string, so it needs a positive check on the same text beside it.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// The engine before init() and after a failed one: texts, version, log levels and pre-start rules.
class TestEngineCore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Kept after the engine is built because the slots ask it for the path of the main log file.
    TALLogConfig m_log;
    // Shared by the slots, so a setting changed in one of them stays changed for those that
    // follow.
    std::unique_ptr<TALCoreEngine> m_engine;

private Q_SLOTS:
    // The directory has to be filled in before the engine is constructed, since the engine works
    // from its own copy of the record and would not see a later change.
    void initTestCase()
    {
        m_log.logDirectory = m_dir.path();
        m_engine.reset(new TALCoreEngine(m_log));
    }

    // Ends the engine while m_dir still exists; the temporary directory is removed only when the
    // test object itself is destroyed.
    void cleanupTestCase()
    {
        m_engine.reset();
    }

    // Each row is named after its code, so a failure names the code directly. Codes -651 and -660
    // carry the same text, which means a message cannot be mapped back to a single code.
    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        for (const Entry &e : catalogue)
            QTest::newRow(QByteArray::number(e.code).constData()) << e.code << QString::fromLatin1(e.text);
        // Three kinds of unknown code: -5 lies in the gap between -4 and -10, 1 is just above the
        // highest listed code and -903 just below the lowest.
        QTest::newRow("-5 unknown") << -5 << "Sorry, there's no such error code";
        QTest::newRow("1 unknown") << 1 << "Sorry, there's no such error code";
        QTest::newRow("-903 unknown") << -903 << "Sorry, there's no such error code";
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(m_engine->getErrorMessage(code), text);
    }

    // Complements errorTexts: that slot proves each listed code has its text, this one proves no
    // other code in the scanned range has one. Code 1 supplies the fallback text, and a code
    // counts as known when its text differs from it.
    void catalogueHoldsExactlyTheListedCodes()
    {
        const QString fallback = m_engine->getErrorMessage(1);
        int known = 0;
        // The comparison yields a bool, so each code adds 0 or 1 to the count.
        for (int code = -2000; code <= 2000; ++code)
            known += m_engine->getErrorMessage(code) != fallback;
        QCOMPARE(known, int(sizeof(catalogue) / sizeof(catalogue[0])));
        // The literal guards the table as well. A code added to both the engine and the table
        // still satisfies the comparison above, but fails here until the number is changed on
        // purpose.
        QCOMPARE(known, 83);
    }

    // The documents are compared as whole strings, so the layout is fixed too: five spaces between
    // the XML declaration and the root element, a newline after the opening tag, the code and the
    // message, and a closing \r\n.
    void xmlDocument_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("document");
        QTest::newRow("-41") << -41
                             << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>     <TALError>\n<Code>-41</Code>\n"
                                "<Message>There is no VoIP line with such id</Message>\n</TALError>\r\n";
        QTest::newRow("0") << 0
                           << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>     <TALError>\n<Code>0</Code>\n"
                              "<Message>Last operation completed successfully</Message>\n</TALError>\r\n";
        // An unknown code still yields a complete document, with the number as given and the
        // fallback text as its message.
        QTest::newRow("unknown keeps the apostrophe")
            << 7
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>     <TALError>\n<Code>7</Code>\n"
               "<Message>Sorry, there's no such error code</Message>\n</TALError>\r\n";
    }
    void xmlDocument()
    {
        QFETCH(int, code);
        QFETCH(QString, document);
        QCOMPARE(m_engine->generateXmlErrorMessage(code), document);
    }

    // Only &, < and > are replaced. Both kinds of quote pass through unchanged, which XML permits
    // in element text, the place where generateXmlErrorMessage puts its message.
    void xmlEscaping_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "abc'\""
                               << "abc'\"";
        // Also fixes the order of replacement: & has to go first. Were it replaced last, the & of
        // a fresh &lt; would be escaped again and <a> would come out as &amp;lt;a&amp;gt;.
        QTest::newRow("markup") << "<a>&b"
                                << "&lt;a&gt;&amp;b";
        // Text that is already escaped is not recognised as such and is escaped once more, so a
        // value must pass through the function exactly once.
        QTest::newRow("entity-looking text") << "&lt;"
                                             << "&amp;lt;";
    }
    void xmlEscaping()
    {
        QFETCH(QString, value);
        QFETCH(QString, escaped);
        QCOMPARE(TALCoreEngine::xmlEscaped(value), escaped);
    }

    // Numbers lose their last three characters; in addresses only the user part is masked.
    void logMask_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("address");
        // The two masks differ on empty input: number() still returns XXX, while address() returns
        // an empty string.
        QTest::newRow("empty") << QString() << "XXX" << QString();
        // With three characters or fewer nothing of the value survives. Text without an address
        // scheme, here and in the next row, is masked by address() just as number() does it.
        QTest::newRow("short") << "201"
                               << "XXX"
                               << "XXX";
        QTest::newRow("number") << "+390612345678"
                                << "+390612345XXX"
                                << "+390612345XXX";
        // number() cuts blindly from the end, so 5060 becomes 5XXX and the user part stays
        // readable. address() turns 0612345678 into 0612345XXX and leaves host and port alone,
        // which is why a URI needs address().
        QTest::newRow("sip uri") << "sip:0612345678@pbx.example:5060"
                                 << "sip:0612345678@pbx.example:5XXX"
                                 << "sip:0612345XXX@pbx.example:5060";
        QTest::newRow("short user") << "sip:bob@127.0.0.1"
                                    << "sip:bob@127.0.XXX"
                                    << "sip:XXX@127.0.0.1";
        // The user part runs from the scheme to the @, so ann.smith becomes ann.smXXX while the
        // display name and the tag parameter are kept.
        QTest::newRow("display name, sips") << "\"Ann\" <sips:ann.smith@h>;tag=1"
                                            << "\"Ann\" <sips:ann.smith@h>;taXXX"
                                            << "\"Ann\" <sips:ann.smXXX@h>;tag=1";
        // A tel address has no @; its number ends at the semicolon, so +3906123 becomes +3906XXX
        // and the parameter stays.
        QTest::newRow("tel") << "tel:+3906123;phone-context=x"
                             << "tel:+3906123;phone-contexXXX"
                             << "tel:+3906XXX;phone-context=x";
        // address() masks every address in the text: alice becomes alXXX and carol becomes caXXX.
        QTest::newRow("two addresses") << "sip:alice@a -> sip:carol@b"
                                       << "sip:alice@a -> sip:caroXXX"
                                       << "sip:alXXX@a -> sip:caXXX@b";
    }
    void logMask()
    {
        QFETCH(QString, value);
        QFETCH(QString, number);
        QFETCH(QString, address);
        QCOMPARE(TalLogMask::number(value), number);
        QCOMPARE(TalLogMask::address(value), address);
    }

    void version()
    {
        QCOMPARE(TALCoreEngine::getVersionInfo(), QStringLiteral("TAL Internal MV Version 2.13.3 (245185e)"));
    }

    // The device and module values differ only for level 1, 10000 against 100000. Levels -1 and 0
    // both give -1, and the values outside the list, 5 and -7, fall back to the 1000 of level 2.
    void logLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("module");
        QTest::newRow("-1") << -1 << -1 << -1;
        QTest::newRow("0") << 0 << -1 << -1;
        QTest::newRow("1") << 1 << 10000 << 100000;
        QTest::newRow("2") << 2 << 1000 << 1000;
        QTest::newRow("3") << 3 << 100 << 100;
        QTest::newRow("4") << 4 << 10 << 10;
        QTest::newRow("5") << 5 << 1000 << 1000;
        QTest::newRow("-7") << -7 << 1000 << 1000;
    }
    void logLevels()
    {
        QFETCH(int, level);
        QFETCH(int, device);
        QFETCH(int, module);
        QCOMPARE(TALCoreEngine::deviceLogLevel(level), device);
        QCOMPARE(TALCoreEngine::moduleLogLevel(level), module);
        // Succeeds for every row, the out-of-list levels included, and without init(). The module
        // counterpart setModuleDebugLevel refuses with -1 in the same state, as beforeInit shows.
        QCOMPARE(m_engine->setDevicesDebugLevel(TAL::LogLevelType(level)), 0);
    }

    void beforeInit()
    {
        QVERIFY(!m_engine->initDone());
        // Both calls return -901 because the engine never started. The log texts checked at the
        // end of this slot are what tells a request from a repeated one.
        QCOMPARE(m_engine->shutdown(), -901);
        QCOMPARE(m_engine->shutdown(), -901);
        QCOMPARE(m_engine->setModuleDebugLevel(TAL::LOG_INFO, TAL::MODULE_CORE), -1);
        QCOMPARE(m_engine->setLogfileMaxSize(-1), -300);
        QCOMPARE(m_engine->setLogfileMaxSize(5), 0);
        QCOMPARE(m_engine->setLogfileRotationRange(0), -300);
        QCOMPARE(m_engine->setLogfileRotationRange(2), 0);
        // The refusal comes from 499 alone, since 70 is accepted further down. The two calls after
        // it keep 500 and move the last argument to 256 and -1, outside its range on either side.
        QCOMPARE(m_engine->enableSipOptionsKeepalives(true, 499, 70), -3);
        QCOMPARE(m_engine->enableSipOptionsKeepalives(true, 500, 256), -3);
        QCOMPARE(m_engine->enableSipOptionsKeepalives(true, 500, -1), -3);
        // Switching the feature off skips the range checks, so 0 and 999 pass here although both
        // would be refused with true.
        QCOMPARE(m_engine->enableSipOptionsKeepalives(false, 0, 999), 0);
        QCOMPARE(m_engine->enableSipOptionsKeepalives(true, 120000, 70), 0);
        // The log limits reach the settings object without init(), so they can be chosen before
        // the engine starts.
        QCOMPARE(m_engine->getSettings()->getLogFileSize(), 5);
        QCOMPARE(m_engine->getSettings()->getLogFileNum(), 2);
        // The engine is still alive here, so the messages must already be in the file when the
        // calls that wrote them return.
        const QString log = readAll(m_log.getMainLoggerFile());
        QVERIFY(log.contains(QLatin1String("TAL shutdown requested")));
        QVERIFY(log.contains(QLatin1String("TAL shutdown was already done")));
        QVERIFY(log.contains(QLatin1String("TAL init() not called before calling setModuleDebugLevel")));
    }

    // An incomplete configuration ends the engine thread with -10 and leaves init() callable again.
    void incompleteConfiguration()
    {
        // init() reports the failure as its own result, and the engine thread has already ended by
        // the time it returns, as the isRunning() check requires.
        QCOMPARE(m_engine->init(), -10);
        QVERIFY(!m_engine->initDone());
        QVERIFY(!m_engine->isRunning());
        // Were any started state left over from the first attempt, the answer would be another
        // code, such as -900 for an engine that is already initialised.
        QCOMPARE(m_engine->init(), -10);
        QCOMPARE(m_engine->shutdown(), -901);
        QVERIFY(readAll(m_log.getMainLoggerFile())
                    .contains(QLatin1String("Configuration settings were not complete, giving up...")));
    }

    // The main log's first lines: the version, then the rotation status text.
    void rotationStatus_data()
    {
        // Values 1 and 3 are accepted, while 0 and 4, their outer neighbours, are not. A bad
        // policy does not stop construction; it only changes the status text in the log.
        QTest::addColumn<int>("policy");
        QTest::addColumn<QString>("status");
        const QString invalid =
            QStringLiteral("INVALID TimeRotationPolicy passed in TALLogConfig, setting to NoTimeRotation");
        QTest::newRow("0") << 0 << invalid;
        QTest::newRow("-1") << -1 << invalid;
        QTest::newRow("4") << 4 << invalid;
        QTest::newRow("1") << 1 << "Logger init OK";
        QTest::newRow("3") << 3 << "Logger init OK";
    }
    void rotationStatus()
    {
        QFETCH(int, policy);
        QFETCH(QString, status);
        // A fresh directory for each row, so that the first two lines of tallog.txt come from this
        // engine and not from an earlier one.
        QTemporaryDir dir;
        TALLogConfig log;
        log.logDirectory = dir.path();
        log.timeRotationPolicy = policy;
        {
            // The inner scope destroys the engine before the log is read, so nothing is still
            // writing to the file.
            TALCoreEngine engine(log);
            // The caller's record is copied: moving it afterwards does not move the engine's log.
            log.logDirectory = dir.path() + QLatin1String("/elsewhere");
            QCOMPARE(engine.getSettings()->getLogPath(), dir.path());
        }
        const QStringList lines = readAll(dir.path() + QLatin1String("/tallog.txt")).split(QLatin1Char('\n'));
        // Two complete lines split into three parts, because the text after the last newline
        // counts as one. The check also guards at(0) and at(1) against a missing file, which would
        // split into a single empty part.
        QVERIFY(lines.size() > 2);
        QVERIFY2(lines.at(0).endsWith(TALCoreEngine::getVersionInfo()), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(status), qPrintable(lines.at(1)));
        QVERIFY(lines.at(0).contains(QLatin1String("CORE")));
        QVERIFY(!QFile::exists(dir.path() + QLatin1String("/elsewhere/tallog.txt")));
    }

    // SIP configuration before start-up: checks, results, and the account list.
    void sipConfiguration()
    {
        TALCoreEngine &e = *m_engine;
        EngineSettings *s = e.getSettings();
        // 80 and 65536 are refused, 0 and 1025 are taken, and the value read back is the last one
        // accepted. The TLS port refuses 1024 in the same way.
        QCOMPARE(e.setSipPort(80), -3);
        QCOMPARE(e.setSipPort(65536), -3);
        QCOMPARE(e.setSipPort(0), 0);
        QCOMPARE(e.setSipPort(1025), 0);
        QCOMPARE(s->getLocalSipPort(), quint16(1025));
        QCOMPARE(e.setTlsPort(1024), -3);
        QCOMPARE(e.setTlsPort(5091), 0);
        QCOMPARE(s->getLocalTlsPort(), quint16(5091));

        // A null name and a missing directory are both refused and leave the stored value empty.
        // An existing directory is accepted even though it holds no certificates, so the contents
        // are not checked at this point.
        QTemporaryDir empty;
        QCOMPARE(e.setTlsCertificateDir(QString()), -3);
        QCOMPARE(e.setTlsCertificateDir(empty.path() + QLatin1String("/missing")), -3);
        QVERIFY(s->getCertDir().isEmpty());
        QCOMPARE(e.setTlsCertificateDir(empty.path()), 0);
        QCOMPARE(s->getCertDir(), empty.path());

        // Transport 2 depends on TLS being enabled first: -10 before enableTlsUsage(true), 0 after
        // it. Values outside 0 to 2 give -3 whatever the TLS state.
        QCOMPARE(e.setDefaultSignalingTransportProtocol(1), 0);
        QCOMPARE(e.setDefaultSignalingTransportProtocol(2), -10);
        QCOMPARE(e.enableTlsUsage(true), 0);
        QCOMPARE(e.setDefaultSignalingTransportProtocol(2), 0);
        QCOMPARE(e.setDefaultSignalingTransportProtocol(3), -3);
        QCOMPARE(e.setDefaultSignalingTransportProtocol(-1), -3);
        // The two refused calls just above have not disturbed the earlier choice.
        QCOMPARE(int(s->getSignalingTransportProtocol()), 2);
        // Goes back to transport 0 before TLS is switched off, so that 2 does not stay selected
        // without it.
        QCOMPARE(e.setDefaultSignalingTransportProtocol(0), 0);
        QCOMPARE(e.enableTlsUsage(false), 0);

        QCOMPARE(e.setStunServer(QStringLiteral("stun.lan"), 70000), -3);
        QCOMPARE(e.setStunServer(QStringLiteral("stun.lan"), 3479), 0);
        QCOMPARE(e.setDefaultSipProxy(QString(), 5060, 5061), -3);
        QCOMPARE(e.setDefaultSipProxy(QStringLiteral("pbx"), 70000, 5061), -3);
        QCOMPARE(e.setDefaultSipProxy(QStringLiteral("pbx"), 5070, 5071), 0);
        QCOMPARE(e.setDefaultSipRegistrar(QStringLiteral("reg"), 5080, -1), -3);
        QCOMPARE(e.setDefaultSipRegistrar(QStringLiteral("reg"), 5080, 5081), 0);
        // Each server is stored with two ports. The default address is built with sip: and the
        // first, 5070; asked for transport 2, the settings build it with sips: and the second,
        // 5071.
        QCOMPARE(e.getDefaultSipProxy(), QStringLiteral("sip:pbx:5070"));
        QCOMPARE(e.getDefaultSipRegistrar(), QStringLiteral("sip:reg:5080"));
        QCOMPARE(s->getDefaultProxyUrl(2), QStringLiteral("sips:pbx:5071"));

        // On success the result is the index of the new account, not a plain 0, so the three
        // additions return 0, 1 and 2. The password is an unusual string so that a search of the
        // log for it cannot match by chance.
        QCOMPARE(e.addSipAccount(QStringLiteral("201"), QStringLiteral("pw-9d2e-secret"), QStringLiteral("Ann")), 0);
        QCOMPARE(e.setDefaultSipProxy(QStringLiteral("later"), 5090, 5091), 0);
        QCOMPARE(e.addSipAccount(QStringLiteral("202"), QStringLiteral("pw2"), QStringLiteral("Bob")), 1);
        QCOMPARE(e.addSipAccount(QStringLiteral("203"), QStringLiteral("pw3"), QString()), 2);
        QVERIFY(e.getSipAccountUri(0).contains(QLatin1String("201")));
        // A getter that returns a string has no room for a result code, so it delivers the error
        // as the XML document for -30. Index 3 is the first one past the three accounts.
        QCOMPARE(e.getSipAccountUri(-1), e.generateXmlErrorMessage(-30));
        QCOMPARE(e.getSipAccountUri(3), e.generateXmlErrorMessage(-30));
        QCOMPARE(e.modifySipAccount(3, QString(), QString(), QString()), -30);
        QCOMPARE(e.modifySipAccount(2, QStringLiteral("204"), QStringLiteral("pw4"), QStringLiteral("Dan")), 0);
        QCOMPARE(e.setSipProxyForAccount(3, QStringLiteral("h"), 5060), -30);
        QCOMPARE(e.setSipProxyForAccount(0, QStringLiteral("h"), 70000), -3);
        QCOMPARE(e.setSipRegistrarForAccount(0, QStringLiteral("own"), 6060), 0);
        // The account's registrar was set with the single port 6060, yet for transport 2 the
        // answer is port 5061, neither 6060 nor the 5081 of the default registrar.
        QCOMPARE(s->getAccountList().at(0)->getRegistrarAddressWithPort(2), QStringLiteral("own:5061"));
        // Account 0 exists, so the -1 is about the engine not being initialised. Accounts can be
        // prepared in this state but not registered.
        QCOMPARE(e.registerSipAccount(0), -1);
        QCOMPARE(e.unregisterSipAccount(0), -1);
        // Deleting moves the later accounts down.
        QCOMPARE(e.deleteSipAccount(3), -30);
        QCOMPARE(e.deleteSipAccount(1), 0);
        QCOMPARE(s->getNumberOfAccounts(), 2);
        // Before the deletion the list was 201, 202, 204; removing index 1 brings 204 from index 2
        // to 1. An index held by a caller is therefore stale after any deletion before it.
        QCOMPARE(s->getAccountList().at(1)->getUserName(), QStringLiteral("204"));
        QCOMPARE(e.deleteAllSipAccounts(), 0);
        QCOMPARE(s->getNumberOfAccounts(), 0);

        const QString log = readAll(m_log.getMainLoggerFile());
        // The user name is masked like a number.
        QVERIFY(log.contains(QLatin1String("Adding SIP account (user / pass / displayname): (XXX/*****/Ann)")));
        // Means something only together with the positive check above, which shows that the log
        // was read and holds the line where the password would stand.
        QVERIFY(!log.contains(QLatin1String("pw-9d2e-secret")));
        QVERIFY(log.contains(QLatin1String("seems to be empty")));
        QVERIFY(log.contains(QLatin1String("Impossible to select TLS as transport: feature not enabled via API")));
        s->disposeSettings();
    }

    // The internal audio format is process-wide; the default call options are kept whole.
    void formatAndDefaultOptions()
    {
        // The arguments are sample rate, bits per sample and channels. 12 bits give 1 byte per
        // sample, the whole part of 12 / 8, and 16 bits give 2.
        QCOMPARE(m_engine->setInternalAudioFormat(16000, 12, 1), 0);
        QCOMPARE(gmws.sampleRate, 16000.0);
        QCOMPARE(int(gmws.bytesPerSample), 1);
        QCOMPARE(m_engine->setInternalAudioFormat(8000, 16, 1), 0);
        QCOMPARE(int(gmws.bytesPerSample), 2);

        QCOMPARE(m_engine->getDefaultCallOptions().toString(), TalCallOptions().toString());
        TalCallOptions options;
        options.setFlows(TAL::FLOW_AUDIO, 2);
        options.setCallPriority(TAL::CallPriorityLevel::URGENT);
        options.setCodecParam(QStringLiteral("OPUS"), QStringLiteral("maxplaybackrate"), QStringLiteral("16000"));
        m_engine->setDefaultCallOptions(options);
        // Changes the caller's object after it was handed over. The 16000 read back below shows
        // that the engine holds a copy of its own.
        options.setCodecParam(QStringLiteral("OPUS"), QStringLiteral("maxplaybackrate"), QStringLiteral("48000"));
        const TalCallOptions kept = m_engine->getDefaultCallOptions();
        QCOMPARE(kept.codecParam(QStringLiteral("OPUS"), QStringLiteral("maxplaybackrate")), QStringLiteral("16000"));
        QCOMPARE(kept.getCodecParamsMap().size(), 1);
        QVERIFY(kept.toString() != TalCallOptions().toString());
    }
};

// The main function creates a QCoreApplication, so no display is needed. The .moc include below
// has to stay, because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestEngineCore)
#include "tst_enginecore.moc"
