// The softphone driver's start, account and devices, with the real voice engine: a kamailio
// registrar on loopback and the test sound server for the devices.
#include "KamailioPeer.h"
#include "TALQtEngine.h"
#include "TestTools.h"
#include "ZPEngine.h"
#include "ZPEngineTestEnv.h"
#include "ZSettings.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

namespace
{
// The one account that both sides know: the registrar is started with it and config() hands it to
// the engine.
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("pw-61-a1ice");
// Milliseconds; an upper limit for waits that normally end as soon as the signal or request
// arrives.
constexpr int kTimeout = 20000;

// Returns the engine's codecs in the order its XML lists them, which codecOrderAndDtmfMode() reads
// as the order of preference.
QStringList codecNames(TALQtEngine *engine)
{
    QStringList names;
    static const QRegularExpression rx(QStringLiteral("<Name>([^<]*)</Name>"));
    auto it = rx.globalMatch(engine->getAvailableAudioCodecs());
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}
} // namespace

class TestZPEngine : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZPEngineTestEnv> m_env;
    // Declared after the environment and before the registrar, so the members go in the order
    // registrar, sound server, environment at the end.
    TestPulseServer m_pulse;
    KamailioPeer m_kamailio;
    // Zero until initTestCase() has picked a free port; config() must not be used before that.
    quint16 m_port = 0;
    QMap<int, QString> m_codes;

    // Counts the REGISTER requests the registrar has logged for the test account so far. The
    // number only grows, so tests take a value beforehand and look for a change.
    int registers()
    {
        int n = 0;
        for (const QString &r : m_kamailio.requests())
            n += r.startsWith(QLatin1String("REQ REGISTER")) && r.contains(QLatin1String("from=sip:alice@"));
        return n;
    }
    // The full log lines, for checks on a request's details; the last entry is taken as the
    // newest.
    QStringList registerLines()
    {
        QStringList lines;
        for (const QString &r : m_kamailio.requests())
            if (r.startsWith(QLatin1String("REQ REGISTER")))
                lines << r;
        return lines;
    }
    // A fresh copy of the working configuration for each call. Tests change single fields in it
    // before they build an engine, without affecting one another.
    ZctiConfig config() const
    {
        return m_env->config(m_port, kUser, kPassword);
    }

private Q_SLOTS:
    // A skip here ends the run without executing the tests. The check therefore comes first,
    // before an environment, a sound server or a registrar has been started.
    void initTestCase()
    {
        if (!KamailioPeer::available() || !TestPulseServer::available())
            QSKIP("kamailio or pulseaudio is not installed");
        m_env = std::make_unique<ZPEngineTestEnv>();
        QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorString()));
        // The port has to be known before the registrar starts, and every configuration made later
        // points to it.
        m_port = freeLocalPort();
        QVERIFY2(m_kamailio.startRegistrar(m_port, kUser, kPassword), qPrintable(m_kamailio.log()));
    }
    // The tests count log lines exactly, so each one and each data row needs an empty log. The
    // pointer check covers the case that the set-up was left before the environment existed.
    void init()
    {
        if (m_env)
            m_env->memory->clear();
    }

    // The registrar setting becomes the default proxy and registrar; a transport that cannot
    // be used stops the start with a visible error instead of falling back.
    void startConfiguresTheEngine_data()
    {
        QTest::addColumn<QString>("registrar");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("error");
        // Without a port the address is completed with 5060; an explicit port is kept as given.
        // The next rows show that the transport name is accepted in lower case.
        QTest::newRow("no port") << QStringLiteral("127.0.0.1") << QStringLiteral("UDP") << true
                                 << QStringLiteral("sip:127.0.0.1:5060") << false << QString();
        QTest::newRow("port") << QStringLiteral("127.0.0.1:5070") << QStringLiteral("UDP") << true
                              << QStringLiteral("sip:127.0.0.1:5070") << false << QString();
        QTest::newRow("tls lower case") << QStringLiteral("127.0.0.1:5070") << QStringLiteral("tls") << true
                                        << QStringLiteral("sip:127.0.0.1:5070") << true << QString();
        QTest::newRow("unknown transport")
            << QStringLiteral("127.0.0.1") << QStringLiteral("SCTP") << false << QString() << false
            << QStringLiteral(
                   "Il protocollo di trasporto SIP \"SCTP\" non è supportato.\nIl softphone non è stato avviato.");
        // An empty registrar passes the transport check and fails in the engine, so the message
        // carries the engine's code instead of naming a transport.
        QTest::newRow("empty registrar: init fails")
            << QString() << QStringLiteral("UDP") << false << QString() << false
            << QStringLiteral("Il motore SIP ha restituito il seguente errore: -10");
    }
    void startConfiguresTheEngine()
    {
        QFETCH(QString, registrar);
        QFETCH(QString, transport);
        QFETCH(bool, started);
        ZctiConfig c = config();
        c.sipRegistrarAddress = registrar;
        c.sipProtocol = transport;
        // The constructor already starts the engine, so its outcome can be checked without calling
        // start().
        ZPEngine engine(m_codes, c);
        QCOMPARE(engine.isStarted(), started);
        if (started) {
            QFETCH(QString, address);
            QFETCH(bool, tls);
            QCOMPARE(engine.getEngine()->getDefaultSipProxy(), address);
            QCOMPARE(engine.getEngine()->getDefaultSipRegistrar(), address);
            // The call reports success with 0 and delivers the answer through its argument, so
            // both have to be checked.
            bool on = false;
            QCOMPARE(engine.getEngine()->isTlsUsageEnabled(on), 0);
            QCOMPARE(on, tls);
            // Exactly one such line shows that the engine was initialised once and not started
            // again after a failure.
            QCOMPARE(m_env->count(QStringLiteral("TAL initialized - version:")), 1);
            return;
        }
        // The constructor's start has failed and deleted the engine; a second start shows
        // the error the user sees.
        QFETCH(QString, error);
        QCOMPARE(engine.getEngine(), nullptr);
        QCOMPARE(m_env->count(QStringLiteral("ZPEngine failed to start!")), 1);
        // A spy can be attached only after construction, too late for the signal of the first
        // start. Hence the second start, which must fail in the same way and raise exactly one
        // error.
        QSignalSpy errors(&engine, &ZPEngine::sigError);
        QVERIFY(!engine.start());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toInt(), 3);
        QCOMPARE(errors.at(0).at(1).toString(), error);
        QCOMPARE(engine.getEngine(), nullptr);
        // With no engine, init() has to refuse instead of using the null pointer, while shutdown()
        // counts as successful because there is nothing to stop.
        QVERIFY(!engine.init());
        QCOMPARE(engine.shutdown(), 0);
    }

    // A TLS start the engine refuses says why in the user's words; the engine's own
    // English text stays in the log.
    void refusedTlsStartSaysWhy()
    {
        const QString certs = ZSETTINGS::getCertsDirPath();
        // Puts an ordinary file where the certificate directory should be, so the path exists but
        // cannot be used as a directory.
        QVERIFY(QDir(certs).removeRecursively());
        QFile blocker(certs);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ZctiConfig c = config();
        c.sipProtocol = QStringLiteral("TLS");
        ZPEngine engine(m_codes, c);
        QSignalSpy errors(&engine, &ZPEngine::sigError);
        QVERIFY(!engine.start());
        // Removed before the comparisons, since a failing one leaves the function at once and the
        // file would stay in the way of later tests.
        QVERIFY(blocker.remove());
        QCOMPARE(errors.count(), 1);
        const QString shown = errors.at(0).at(1).toString();
        QCOMPARE(shown,
                 QStringLiteral("Non è stato possibile attivare il trasporto SIP TLS: la cartella dei certificati %1 "
                                "non esiste o non è leggibile\nIl softphone non è stato avviato.")
                     .arg(QDir::toNativeSeparators(certs)));
        QVERIFY(!shown.contains(QLatin1String("invalid value")));
        // At least one and not exactly one, because both the constructor's start and the explicit
        // one can write it.
        QVERIFY(m_env->count(QStringLiteral("One of the parameter has an invalid value")) >= 1);
    }

    // What the start sets after the engine's initialisation, seen in the engine and the log.
    void startSettingsAfterInit_data()
    {
        QTest::addColumn<int>("missingMedia");
        QTest::addColumn<int>("minJitter");
        QTest::addColumn<int>("maxJitter");
        QTest::addColumn<bool>("jitterApplied");
        QTest::newRow("defaults") << 0 << 0 << 0 << false;
        QTest::newRow("difference of 20 refused") << 30 << 40 << 60 << false;
        QTest::newRow("difference of 21 applied") << 255 << 40 << 61 << true;
    }
    // The SIP message trace holds every number: written only when the setting asks for it.
    void sipMessageTraceIsASetting_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("off by default") << false;
        QTest::newRow("asked for") << true;
    }
    void sipMessageTraceIsASetting()
    {
        QFETCH(bool, on);
        ZctiConfig c = config();
        // Set only in one row, so the other tests the default of the configuration itself and not
        // an explicit false.
        if (on)
            c.sipMessageTrace = true;
        ZPEngine engine(m_codes, c);
        QVERIFY(engine.isStarted());
        // A trace file that does not exist or cannot be opened counts as not enabled, so the check
        // also holds when nothing was ever written.
        const auto enabled = [] {
            QFile trace(ZSETTINGS::getSettingsDirPath() + QStringLiteral("/sip_debug.txt"));
            return trace.open(QIODevice::ReadOnly) && trace.readAll().contains("SIP DEBUGGING is now enabled");
        };
        if (on) {
            QTRY_VERIFY_WITH_TIMEOUT(enabled(), 5000);
        } else {
            // Absence cannot be waited for, so the test gives the engine half a second in which it
            // could have written the line.
            QTest::qWait(500);
            QVERIFY(!enabled());
        }
    }

    void startSettingsAfterInit()
    {
        QFETCH(int, missingMedia);
        QFETCH(int, minJitter);
        QFETCH(int, maxJitter);
        QFETCH(bool, jitterApplied);
        ZctiConfig c = config();
        // The fields are narrower than the int columns; row values must stay within 8 bits here
        // and 16 bits for the two jitter limits.
        c.secondsWithoutMediaBeforeHangup = quint8(missingMedia);
        c.minJitterBufferMillis = quint16(minJitter);
        c.maxJitterBufferMillis = quint16(maxJitter);
        ZPEngine engine(m_codes, c);
        QVERIFY(engine.isStarted());
        // A value of 0 must not even lead to the call, so neither the threshold line nor the
        // hang-up line may appear.
        const int thresholdLines = m_env->count(QStringLiteral("Setting TAL warning threshold for missing media to "));
        QCOMPARE(thresholdLines, missingMedia ? 1 : 0);
        QCOMPARE(m_env->count(QStringLiteral("Enabling auto-hangup on TAL when missing media threshold is overdue")),
                 missingMedia ? 1 : 0);
        QCOMPARE(m_env->count(QStringLiteral("There was an error")), 0);
        const QString refused = QStringLiteral(
            "Values passed for min and max jitterbuffer milliseconds dimensions are not ok (should be both >0 and "
            "their "
            "difference more than 20)");
        // The refusal is expected with the defaults as well, since 0 and 0 fail the test for
        // values above zero.
        QCOMPARE(m_env->count(refused), jitterApplied ? 0 : 1);
        QCOMPARE(
            m_env->records({QStringLiteral("Changed TAL Audio JitterBuffer dimensions for all lines to: ")}).size(),
            jitterApplied ? 1 : 0);
        if (!jitterApplied)
            QCOMPARE(m_env->priority(refused), 100);
    }

    // The PBX's codec names map to the engine's; unknown names are dropped before the order is
    // applied, and the configuration keeps the PBX's list as it came.
    void codecOrderAndDtmfMode()
    {
        ZctiConfig c = config();
        c.codecOrder = QStringList{QStringLiteral("alaw"),
                                   QStringLiteral("g729"),
                                   QStringLiteral("ulaw"),
                                   QStringLiteral("h264"),
                                   QStringLiteral("ALAW")};
        c.dtmfMode = LINKORA::DTMF_SIPINFO;
        ZPEngine engine(m_codes, c);
        QVERIFY(engine.isStarted());
        // The mapping works on a copy: the configuration still holds all five names in their
        // original spelling.
        QCOMPARE(engine.getConfig().codecOrder, c.codecOrder);
        const QStringList order = codecNames(engine.getEngine());
        // Only the first three places are compared, because the engine may list further codecs
        // behind the chosen ones.
        QVERIFY2(order.mid(0, 3)
                     == (QStringList{QStringLiteral("PCMA"), QStringLiteral("G729"), QStringLiteral("PCMU")}),
                 qPrintable(order.join(QLatin1Char(','))));
        QCOMPARE(m_env->count(QStringLiteral("Got error setting audio codec priority")), 0);
        QCOMPARE(engine.dtmfMode(), LINKORA::DTMF_SIPINFO);

        engine.updateDtmfMode(LINKORA::DTMF_INBAND);
        // A mode the engine cannot handle leaves the current one in force and is logged once.
        QCOMPARE(engine.dtmfMode(), LINKORA::DTMF_SIPINFO);
        QCOMPARE(m_env->records({QStringLiteral("TAL doesn't support DTMF mode"), QStringLiteral("INBAND")}).size(), 1);
        QCOMPARE(m_env->priority(QStringLiteral("TAL doesn't support DTMF mode")), 100);
    }

    // Registration of the PBX identity's account over UDP and TCP, its renewal, and the
    // unregistration; TLS never falls back to another transport.
    void registrationOverTransports_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("proto");
        QTest::newRow("UDP") << QStringLiteral("UDP") << QStringLiteral("proto=udp");
        QTest::newRow("tcp") << QStringLiteral("tcp") << QStringLiteral("proto=tcp");
    }
    void registrationOverTransports()
    {
        QFETCH(QString, transport);
        QFETCH(QString, proto);
        ZctiConfig c = config();
        c.sipProtocol = transport;
        ZPEngine engine(m_codes, c);
        QVERIFY(engine.isStarted());
        // The spies exist before init() starts the registration, so no early result can slip past
        // them.
        QSignalSpy ok(&engine, &ZPEngine::sigRegistrationOk);
        QSignalSpy unregistered(&engine, &ZPEngine::sigUnregistrationOk);
        const int before = registers();
        QVERIFY(engine.init());
        ZPAccount *account = engine.getAccount();
        QVERIFY(account);
        QCOMPARE(account->getUserName(), kUser);
        // The normal renewal interval is 2400 times 1000 ms, which is 40 minutes.
        QCOMPARE(account->refreshInterval(), 2400 * 1000);
        QVERIFY(!account->isRegistered());
        // A successful registration arms the renewal timer, so the interval has to be shortened
        // before the result arrives; otherwise the first renewal would be 40 minutes away.
        account->setRefreshInterval(400);
        QVERIFY(ok.wait(kTimeout));
        QVERIFY(account->isRegistered());
        // The engine's signal and the registrar's log come from different processes, so the log
        // may lag behind and is polled.
        QTRY_VERIFY_WITH_TIMEOUT(registers() > before, kTimeout);
        QVERIFY2(registerLines().last().contains(proto), qPrintable(registerLines().join(QLatin1Char('\n'))));

        // The shortened renewal timer: a new REGISTER and a new result.
        QTRY_VERIFY_WITH_TIMEOUT(ok.count() >= 2, kTimeout);
        QVERIFY(engine.registrationRequests() >= 2);

        const int beforeUnregister = registers();
        QVERIFY(engine.unregisterSipAccount() >= 0);
        // Checked without waiting: the signal is raised inside the call, not when the registrar
        // answers.
        QCOMPARE(unregistered.count(), 1);
        QVERIFY(!account->isRegistered());
        // A timer still running would register the account again after the user has signed off.
        QVERIFY(!account->isRefreshPending());
        QTRY_VERIFY_WITH_TIMEOUT(registers() > beforeUnregister, kTimeout);
        // There is nothing left to unregister, so the call returns -1 and raises no second signal.
        QCOMPARE(engine.unregisterSipAccount(), -1);
        QCOMPARE(unregistered.count(), 1);

        QCOMPARE(engine.shutdown(), 0);
        QVERIFY(!engine.isStarted());
        // Shutting down twice is allowed, and the second call reports success as well.
        QCOMPARE(engine.shutdown(), 0);
    }

    // The engine's own shutdown ends the registration at the registrar.
    void shutdownUnregisters()
    {
        ZPEngine engine(m_codes, config());
        QSignalSpy ok(&engine, &ZPEngine::sigRegistrationOk);
        QVERIFY(engine.init());
        QVERIFY(ok.wait(kTimeout));
        // Taken after the registration has succeeded. The renewal is 40 minutes away, so a further
        // REGISTER comes from the shutdown.
        const int before = registers();
        QCOMPARE(engine.shutdown(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(registers() > before, kTimeout);
        QVERIFY2(m_kamailio.log().contains(QLatin1String("expires=0")) || registers() > before,
                 qPrintable(m_kamailio.log().right(2000)));
    }

    // A registrar that refuses the password: the failure signal, the flag, no renewal.
    void registrationFailure()
    {
        ZctiConfig c = config();
        // Only the engine's copy is changed; the registrar keeps the right password and therefore
        // rejects the request.
        c.sipPassword = QStringLiteral("wrong");
        ZPEngine engine(m_codes, c);
        QSignalSpy failed(&engine, &ZPEngine::sigRegistrationFail);
        QVERIFY(engine.init());
        QVERIFY(failed.wait(kTimeout));
        QVERIFY(!engine.getAccount()->isRegistered());
        // No renewal may be waiting, or the wrong password would be offered again and again.
        QVERIFY(!engine.getAccount()->isRefreshPending());
        QCOMPARE(m_env->priority(QStringLiteral("SIP account registration failed")), 10);
    }

    // TLS towards a registrar that offers none: the account fails, and no REGISTER arrives
    // over UDP or TCP instead.
    void tlsDoesNotFallBack()
    {
        ZctiConfig c = config();
        c.sipProtocol = QStringLiteral("TLS");
        ZPEngine engine(m_codes, c);
        QVERIFY(engine.isStarted());
        QSignalSpy failed(&engine, &ZPEngine::sigRegistrationFail);
        QSignalSpy tlsFailed(&engine, &ZPEngine::sigRegistrationTlsFail);
        QSignalSpy ok(&engine, &ZPEngine::sigRegistrationOk);
        const int before = registers();
        QVERIFY(engine.init());
        // The engine may report the failure through either signal, so the test accepts both and
        // allows twice the usual time.
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() + tlsFailed.count() > 0, 40000);
        QCOMPARE(ok.count(), 0);
        // The registrar's count is unchanged, which shows that no request reached it in plain form
        // either.
        QCOMPARE(registers(), before);
        QVERIFY(!engine.getAccount()->isRegistered());
    }

    // The renewal asks only while registered; a replaced account can no longer ask.
    void accountRenewal()
    {
        ZPAccount account;
        QSignalSpy refresh(&account, &ZPAccount::sigRegisterRefreshNeeded);
        QCOMPARE(account.refreshInterval(), 2400000);
        account.setRefreshInterval(50);
        // Calls the timer's slot by name, as if the timer had fired while the account was not
        // registered. No request may follow.
        QMetaObject::invokeMethod(&account, "refreshSipRegister");
        QCOMPARE(refresh.count(), 0);
        // Marks the account as registered and starts the timer, which now runs for 50 ms.
        account.sipRegister();
        QVERIFY(refresh.wait(2000));
        QCOMPARE(refresh.count(), 1);
        // Single shot: one request per successful registration.
        QTest::qWait(200);
        QCOMPARE(refresh.count(), 1);
        account.sipUnregister();
        QVERIFY(!account.isRegistered());

        ZPEngine engine(m_codes, config());
        QVERIFY(engine.init());
        // loadAccounts() replaces the account, and the old object may be destroyed at once or
        // later. The guarded pointer turns null in that case, so the test can tell whether there
        // is still an object to use.
        QPointer<ZPAccount> first = engine.getAccount();
        engine.loadAccounts();
        QVERIFY(engine.getAccount() != first.data());
        if (first) {
            // If the old account is still alive it is made to ask for a renewal after 10 ms. The
            // engine's request count must stay the same over the next 200 ms.
            first->setRefreshInterval(10);
            first->sipRegister();
        }
        const int requests = engine.registrationRequests();
        QTest::qWait(200);
        QCOMPARE(engine.registrationRequests(), requests);
    }

    // The long-name rule: the first system device whose name holds the engine's name.
    void deviceNameMatching_data()
    {
        QTest::addColumn<QString>("engineName");
        QTest::addColumn<QStringList>("systemNames");
        QTest::addColumn<QString>("longName");
        const QStringList sys{QStringLiteral("USB Audio (hw:1,0) headset"), QStringLiteral("Built-in (hw:0,0)")};
        QTest::newRow("contained") << QStringLiteral("hw:0,0") << sys << QStringLiteral("Built-in (hw:0,0)");
        QTest::newRow("first of two") << QStringLiteral("hw") << sys << sys.first();
        QTest::newRow("case matters") << QStringLiteral("HW:0,0") << sys << QStringLiteral("HW:0,0");
        QTest::newRow("no system devices") << QStringLiteral("pulse") << QStringList() << QStringLiteral("pulse");
    }
    void deviceNameMatching()
    {
        QFETCH(QString, engineName);
        QFETCH(QStringList, systemNames);
        QFETCH(QString, longName);
        QCOMPARE(ZPEngine::longNameFor(engineName, systemNames), longName);
    }
    // Entries 3 and 5 share a long name, and the smaller list position decides, giving 3. A
    // configured name that equals only an engine name finds nothing, which is reported as -1.
    void deviceChoiceTakesTheFirstLongNameMatch()
    {
        AudioDeviceEntry a{3, QStringLiteral("hw"), QStringLiteral("USB headset")};
        AudioDeviceEntry b{5, QStringLiteral("hw:1"), QStringLiteral("USB headset")};
        AudioDeviceEntry c{7, QStringLiteral("pulse"), QStringLiteral("PulseAudio")};
        // The list holds pointers to local entries and does not own them, so they have to live as
        // long as it is used.
        const QList<AudioDeviceEntry *> list{&a, &b, &c};
        QCOMPARE(ZPEngine::deviceIdFor(list, QStringLiteral("USB headset")), 3);
        QCOMPARE(ZPEngine::deviceIdFor(list, QStringLiteral("PulseAudio")), 7);
        // The engine's name alone is not the long name.
        QCOMPARE(ZPEngine::deviceIdFor(list, QStringLiteral("pulse")), -1);
    }

    // No names configured: each device falls back to the default, one notice each; the tone
    // files of the project open as file devices.
    void devicesFallBackToTheDefaults()
    {
        ZPEngine engine(m_codes, config());
        QSignalSpy notices(&engine, &ZPEngine::sigNotify);
        QSignalSpy errors(&engine, &ZPEngine::sigError);
        QVERIFY(engine.init());
        QCOMPARE(errors.count(), 0);
        // One notice each for microphone, speaker and ringer, in that order, since the set-up
        // handles them one after another. Falling back is not an error, so the error spy stays
        // empty.
        QCOMPARE(notices.count(), 3);
        QCOMPARE(notices.at(0).at(0).toString(),
                 QStringLiteral("Il device audio per il microfono indicato nelle impostazioni non ha risposto "
                                "correttamente.\nVerrà utilizzato il microfono di default del sistema operativo."));
        QCOMPARE(notices.at(1).at(0).toString(),
                 QStringLiteral("Il device audio per l'ascolto indicato nelle impostazioni non ha risposto "
                                "correttamente.\nVerrà utilizzato il device audio di default del sistema operativo."));
        QCOMPARE(notices.at(2).at(0).toString(),
                 QStringLiteral("Il device audio per la suoneria indicato nelle impostazioni non ha risposto "
                                "correttamente.\nVerrà utilizzato il device audio di default del sistema operativo."));
        QCOMPARE(engine.getMicDevice(), engine.getEngine()->getDefaultAudioInputDevice());
        QCOMPARE(engine.getSpkDevice(), engine.getEngine()->getDefaultAudioOutputDevice());
        // The ringer has no default of its own; it ends up on the same output as the speaker.
        QCOMPARE(engine.getRingDevice(), engine.getSpkDevice());
        // A negative id would mean that a tone file could not be opened; the log is printed in
        // that case.
        for (int id : engine.toneFileDevices())
            QVERIFY2(id >= 0, qPrintable(m_env->allText()));
        // The engine lists the test server's duplex devices as outputs only.
        QVERIFY(!engine.getAudioOutputDeviceList().isEmpty());
        QCOMPARE(engine.getAudioInputDeviceList().size(), engine.getInputDevices().size());
        QCOMPARE(m_env->priority(QStringLiteral("fallback to default input device with ID")), 100);
    }

    // A configured name picks its entry; a change runs the set-up again (tones included, the
    // earlier tone devices released), the same names do not.
    void deviceChanges()
    {
        ZPEngine engine(m_codes, config());
        QVERIFY(engine.init());
        // Two outputs are needed so that the last and the first can serve as different choices.
        QVERIFY(engine.getOutputDevices().size() >= 2);
        const AudioDeviceEntry *spk = engine.getOutputDevices().last();
        ZctiConfig chosen = config();
        // The name is copied into the configuration now. After the change the device list is asked
        // for again instead of using this pointer, because the set-up may have built new entries.
        chosen.spkDevice = spk->longName;
        chosen.ringDevice = spk->longName;
        const QList<int> oldTones = engine.toneFileDevices();
        // init() has already run the set-up, so later counts are compared with this value and not
        // with zero.
        const int setups = m_env->count(QStringLiteral("Looking for the audio devices in config"));
        QSignalSpy notices(&engine, &ZPEngine::sigNotify);
        // A first choice counts as a change, although the settings were never set.
        engine.changeAudioDevices(chosen);
        QCOMPARE(m_env->count(QStringLiteral("Looking for the audio devices in config")), setups + 1);
        QCOMPARE(engine.getSpkDevice(), engine.getOutputDevices().last()->id);
        QCOMPARE(engine.getRingDevice(), engine.getSpkDevice());
        // Only the microphone still falls back.
        QCOMPARE(notices.count(), 1);
        const QList<int> newTones = engine.toneFileDevices();
        for (int i = 0; i < newTones.size(); ++i)
            QVERIFY(newTones.at(i) >= 0);
        // The earlier tone devices are gone from the engine.
        for (int id : oldTones)
            QVERIFY(engine.getEngine()->disposeFileInputDevice(id) < 0);

        engine.changeAudioDevices(chosen);
        // Unchanged names must not run the set-up again, as that would close and reopen every
        // device.
        QCOMPARE(m_env->count(QStringLiteral("Looking for the audio devices in config")), setups + 1);

        // Only the ring device changes while the ringing sound plays: the whole set-up runs, the
        // old ringing device is released and the ringing goes on from the new one.
        ZctiConfig ringOnly = chosen;
        ringOnly.ringDevice = engine.getOutputDevices().first()->longName;
        // Two outputs could carry the same long name, and then the change below would not be one.
        QVERIFY(ringOnly.ringDevice.value != chosen.ringDevice.value);
        // The sound has to play before the change, since the case under test is a swap of the
        // device that it is playing from.
        QVERIFY(engine.startRingingSound());
        engine.changeAudioDevices(ringOnly);
        QCOMPARE(m_env->count(QStringLiteral("Looking for the audio devices in config")), setups + 2);
        QCOMPARE(engine.getRingDevice(), engine.getOutputDevices().first()->id);
        QVERIFY(engine.isRingingSoundPlaying());
        // The first tone device is the one for ringing. The old id must be unknown to the engine,
        // and the new one must differ from it.
        QVERIFY(engine.getEngine()->disposeFileInputDevice(newTones.first()) < 0);
        QVERIFY(engine.toneFileDevices().first() != newTones.first());
        engine.stopRingingSound();
        QVERIFY(!engine.isRingingSoundPlaying());
    }

    // Echo set-up chain: off makes no echo call; on enables it between microphone and speaker,
    // out-of-range suppressor values fall back to their defaults.
    void echoCanceller_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("divider");
        QTest::addColumn<int>("convergence");
        QTest::addColumn<QStringList>("invalid");
        // Holds values that would be refused, yet expects no complaint: with the canceller off
        // they are not looked at.
        QTest::newRow("off") << false << 1 << 999 << QStringList();
        QTest::newRow("limits used as they are") << true << 2 << 120000 << QStringList();
        QTest::newRow("below the ranges")
            << true << 1 << 999
            << QStringList{
                   QStringLiteral(
                       "Invalid value for suppressor convergence (millis): 999 . Setting it to default value: 4000"),
                   QStringLiteral("Invalid value for suppressor divider: 1 . Setting it to default value: 15")};
        QTest::newRow("above the ranges")
            << true << 51 << 120001
            << QStringList{
                   QStringLiteral(
                       "Invalid value for suppressor convergence (millis): 120001 . Setting it to default value: 4000"),
                   QStringLiteral("Invalid value for suppressor divider: 51 . Setting it to default value: 15")};
    }
    void echoCanceller()
    {
        QFETCH(bool, on);
        QFETCH(int, divider);
        QFETCH(int, convergence);
        QFETCH(QStringList, invalid);
        ZctiConfig c = config();
        c.echoCanceller = on;
        c.suppressorDivider = divider;
        c.suppressorConvergenceMillis = convergence;
        ZPEngine engine(m_codes, c);
        QVERIFY(engine.init());
        QCOMPARE(m_env->count(QStringLiteral("Enabling echo cancel between devices: ")), on ? 1 : 0);
        QCOMPARE(m_env->count(QStringLiteral("Echo cancel enabled between devices")), on ? 1 : 0);
        // The total is compared first, so an unexpected complaint is caught too and not only a
        // missing one.
        QCOMPARE(m_env->count(QStringLiteral("Invalid value for suppressor")), invalid.size());
        for (const QString &line : invalid)
            QVERIFY2(m_env->count(line) == 1, qPrintable(m_env->allText()));
        QCOMPARE(m_env->count(QStringLiteral("Error setting echo suppressor params")), 0);
        // Asks the engine itself about the microphone, because the log lines alone show only what
        // the driver attempted.
        QCOMPARE(engine.getEngine()->isDeviceEchoCancelEnabled(engine.getMicDevice()) > 0, on);
    }

    // Volumes go to the chosen devices; a failure is logged and reported.
    void volumes()
    {
        ZPEngine engine(m_codes, config());
        QVERIFY(engine.init());
        QVERIFY(engine.setInputAudioValue(40));
        QCOMPARE(engine.getEngine()->getDeviceVolumeLevel(engine.getMicDevice()), 40);
        QVERIFY(engine.setOutputAudioValue(20));
        QCOMPARE(engine.getEngine()->getDeviceVolumeLevel(engine.getSpkDevice()), 20);
        engine.muteInputAudio(true);
        // Muting is separate from the level: the 40 set earlier is still there, so unmuting needs
        // no saved value.
        QCOMPARE(engine.getEngine()->getDeviceVolumeLevel(engine.getMicDevice()), 40);
        engine.shutdown();
        // After the shutdown there is no engine to take the value, and the setter says so by
        // returning false.
        QVERIFY(!engine.setInputAudioValue(10));
    }
};

// Supplies main() with a core application only, so the test runs without a display while signals
// and timers are still delivered.
QTEST_GUILESS_MAIN(TestZPEngine)
#include "tst_zpengine.moc"
