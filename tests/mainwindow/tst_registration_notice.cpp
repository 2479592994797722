// The softphone's registration over TLS as the user meets it, in a window logged in to the fake
// CTI server with the real voice engine and kamailio as the PBX: a PBX that goes away and comes
// back, a certificate that does not fit, a machine without a network. Each is told once, in
// the window, in words that fit it; never in a box to close at every try.
#include "IdentityLists.h"
#include "KamailioPeer.h"
#include "Linkora.h"
#include "TestCertificates.h"
#include "TestPulseServer.h"
#include "TestTools.h"
#include "Tracewell.h"
#include "WindowFixture.h"
#include "ZPEngine.h"
#include "ZPEngineTestEnv.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>

namespace
{
constexpr char kUser[] = "201";
constexpr char kPassword[] = "pw-201";
// The driver always reaches the PBX's TLS listener on this port: each test its own loopback
// address, so tests running at once do not meet.
constexpr quint16 kTlsPort = 5061;

QString loopbackHost()
{
    return QStringLiteral("127.0.92.%1").arg(2 + QRandomGenerator::global()->bounded(250));
}
} // namespace

class TestRegistrationNotice : public WindowTestCase
{
    Q_OBJECT

public:
    TestRegistrationNotice()
    {
        if (TestPulseServer::available())
            m_pulse.start();
        m_memory = Tracewell::instance(QStringLiteral("NOTICETEST"))->createMemoryWriter();
    }

private:
    TestPulseServer m_pulse;
    // What the window logs, read beside its own log file.
    std::shared_ptr<MemoryWriter> m_memory;
    QElapsedTimer m_started;

    // The notices told so far.
    QStringList notices() const
    {
        QStringList out;
        for (const LogEntry &e : m_memory->entries())
            if (e.text.contains(QLatin1String("Registration failure told in the window: ")))
                out << e.text.mid(e.text.indexOf(QLatin1String("window: ")) + 8).trimmed();
        return out;
    }
    // Whether the window shows the notice (a later notice of the window may have replaced it).
    static bool shows(ZPGui &w, const QString &notice)
    {
        return w.m_noticeLabel && w.m_noticeLabel->isVisible() && w.m_noticeLabel->text() == notice;
    }

    // A window of the softphone mode whose driver registers "201" at host over TLS, the CA of
    // the PBX's certificate in the user's certificate folder.
    std::unique_ptr<ZPGui> softphone(const QString &host, const QString &caFile)
    {
        WindowFixture::setIni(QStringLiteral("CTI/SIPProtocol"), QStringLiteral("TLS"));
        const QString certs = ZSETTINGS::getCertsDirPath();
        if (!QDir().mkpath(certs) || !QFile::copy(caFile, certs + QStringLiteral("/pbx.pem")))
            return nullptr;
        m_memory->clear();
        auto w = m_fx.loggedIn(2);
        if (!w || !logger)
            return nullptr;
        logger->addWriter(m_memory);
        w->show();
        w->m_settingsDialog->setSelectedAccount(QLatin1String(kUser));
        SipConfiguration sip;
        sip.sipProtocol = QStringLiteral("TLS");
        sip.registrarIp = host;
        sip.registrarPort = freeLocalPort();
        w->onSipSettingsReceived(sip);
        IdentityEntry id;
        id.name = QLatin1String(kUser);
        id.type = QStringLiteral("sip");
        id.user = QLatin1String(kUser);
        id.pwd = QLatin1String(kPassword);
        id.sipCodecs = QStringList{QStringLiteral("alaw")};
        m_started.start();
        w->initOrUpdatePhoneEngine(id, w->m_settingsDialog->getSipRegistrarAddress());
        return w;
    }
    void saveScreen(ZPGui &w, const QString &name)
    {
        const QString screens = qEnvironmentVariable("ZCTI_SCREENS");
        if (!screens.isEmpty())
            w.grab().save(screens + QStringLiteral("/registration-notice-%1.png").arg(name));
    }

    // inside a network namespace of its own, with only the loopback up
    void noRouteInside()
    {
        TestCertificates pki;
        QVERIFY2(pki.generate(), qPrintable(pki.errorString()));
        // An address of a documentation network: no route leads there.
        auto w = softphone(QStringLiteral("192.0.2.1"), pki.certificatePath(QStringLiteral("ca")));
        QVERIFY(w);
        QSignalSpy failures(w->m_zpEngine, &ZPEngine::sigRegistrationFail);
        QTRY_VERIFY_WITH_TIMEOUT(!notices().isEmpty(), 40000);
        qInfo("no route told after %lld ms", m_started.elapsed());
        // The next try (5 s, a fifth either way) fails the same way: nothing more told.
        QTRY_VERIFY_WITH_TIMEOUT(failures.count() >= 2, 40000);
        QCOMPARE(notices(),
                 QStringList{QStringLiteral("Telefono non registrato: nessuna rete o nessun server dei nomi (DNS) "
                                            "raggiungibile. Nuovo tentativo in corso.")});
        QCOMPARE(m_fx.prompts, QStringList());
        QVERIFY(w->quitApplication(false, false));
    }

private slots:
    // The PBX stops while the phone is registered and comes back: one notice that the server
    // does not answer, however many tries fail meanwhile; it goes once registered again.
    void outage()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        TestCertificates pki;
        QVERIFY2(pki.generate(), qPrintable(pki.errorString()));
        const QString host = loopbackHost();
        QVERIFY(pki.makeSigned(QStringLiteral("pbx"),
                               host,
                               QStringLiteral("ca"),
                               TestCertificates::ServerAuth,
                               QStringLiteral("IP:") + host));
        const quint16 port = freeLocalPort();
        std::unique_ptr<KamailioPeer> pbx;
        const auto startPbx = [&] {
            pbx = std::make_unique<KamailioPeer>();
            pbx->setTlsHost(host);
            return pbx->startRegistrar(port,
                                       QLatin1String(kUser),
                                       QLatin1String(kPassword),
                                       kTlsPort,
                                       pki.certificatePath(QStringLiteral("pbx")),
                                       pki.keyPath(QStringLiteral("pbx")));
        };
        QVERIFY2(startPbx(), qPrintable(pbx->log()));
        auto w = softphone(host, pki.certificatePath(QStringLiteral("ca")));
        QVERIFY(w);
        QTRY_VERIFY2_WITH_TIMEOUT(w->m_sipRegistered, qPrintable(pbx->log().right(3000)), 20000);
        QSignalSpy failures(w->m_zpEngine, &ZPEngine::sigRegistrationFail);

        pbx.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_sipRegistered, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!notices().isEmpty(), 5000);
        const QString noAnswer =
            QStringLiteral("Telefono non registrato: il centralino non risponde. Nuovo tentativo in corso.");
        QCOMPARE(notices(), QStringList{noAnswer});
        saveScreen(*w, QStringLiteral("no-answer"));
        // Down past the first two tries (5 s and 10 s after the failure, a fifth either way).
        QTest::qWait(8000);
        QVERIFY2(startPbx(), qPrintable(pbx->log()));
        QTRY_VERIFY_WITH_TIMEOUT(w->m_sipRegistered, 30000);
        qInfo("%d failed tries during the outage", int(failures.count()));
        QVERIFY(failures.count() >= 2);
        QCOMPARE(notices(), QStringList{noAnswer});
        QVERIFY(!shows(*w, noAnswer));
        QCOMPARE(m_fx.prompts, QStringList());
        QVERIFY(w->quitApplication(false, false));
    }

    // A certificate that does not fit: told within 3 s, once, with the reason.
    void wrongCertificate_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<bool>("namesHost");
        QTest::addColumn<QString>("reason");
        QTest::newRow("names another address")
            << "ca" << false << "il certificato del centralino è intestato a un altro server";
        QTest::newRow("unknown issuer") << "untrusted-ca" << true
                                        << "il certificato del centralino non è firmato da un'autorità attendibile";
    }
    void wrongCertificate()
    {
        QFETCH(QString, issuer);
        QFETCH(bool, namesHost);
        QFETCH(QString, reason);
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        TestCertificates pki;
        QVERIFY2(pki.generate(), qPrintable(pki.errorString()));
        const QString host = loopbackHost();
        QVERIFY(pki.makeSigned(QStringLiteral("pbx"),
                               host,
                               issuer,
                               TestCertificates::ServerAuth,
                               namesHost ? QStringLiteral("IP:") + host : QStringLiteral("IP:127.0.0.1")));
        KamailioPeer pbx;
        pbx.setTlsHost(host);
        QVERIFY2(pbx.startRegistrar(freeLocalPort(),
                                    QLatin1String(kUser),
                                    QLatin1String(kPassword),
                                    kTlsPort,
                                    pki.certificatePath(QStringLiteral("pbx")),
                                    pki.keyPath(QStringLiteral("pbx"))),
                 qPrintable(pbx.log()));
        auto w = softphone(host, pki.certificatePath(QStringLiteral("ca")));
        QVERIFY(w);
        QSignalSpy failures(w->m_zpEngine, &ZPEngine::sigRegistrationFail);
        QTRY_VERIFY_WITH_TIMEOUT(!notices().isEmpty(), 20000);
        const qint64 told = m_started.elapsed();
        qInfo("refused certificate told after %lld ms", told);
        QVERIFY2(told < 3000, qPrintable(QString::number(told)));
        const QString expected =
            QStringLiteral("Telefono non registrato: la connessione sicura (TLS) con il centralino non è riuscita: %1.")
                .arg(reason);
        QCOMPARE(notices(), QStringList{expected});
        saveScreen(*w, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        // The first try again (5 s, a fifth either way) fails the same way: nothing more told.
        QTRY_VERIFY_WITH_TIMEOUT(failures.count() >= 2, 15000);
        QCOMPARE(notices(), QStringList{expected});
        QCOMPARE(pbx.requests(), QStringList());
        QCOMPARE(m_fx.prompts, QStringList());
        QVERIFY(w->quitApplication(false, false));
    }

    // No network: the PBX cannot be reached at all.
    void noRoute()
    {
        if (qEnvironmentVariableIsSet("ZCTI_NOTICE_INSIDE"))
            return noRouteInside();
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("unshare is not installed");
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")}) != 0)
            QSKIP("unshare -n is not permitted here");
        QProcess inside;
        inside.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZCTI_NOTICE_INSIDE"), QStringLiteral("1"));
        inside.setProcessEnvironment(env);
        inside.start(QStringLiteral("unshare"),
                     {QStringLiteral("-n"),
                      QStringLiteral("sh"),
                      QStringLiteral("-c"),
                      QStringLiteral("ip link set lo up && exec \"$0\" noRoute"),
                      QCoreApplication::applicationFilePath()});
        QVERIFY(inside.waitForFinished(90000));
        const QString out = QString::fromLocal8Bit(inside.readAll());
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("QINFO")))
                qInfo("%s", qPrintable(line.mid(line.indexOf(QLatin1String(") ")) + 2)));
        QVERIFY2(inside.exitCode() == 0 && out.contains(QLatin1String("PASS   : TestRegistrationNotice::noRoute()")),
                 qPrintable(out.right(3000)));
    }
};

QTEST_MAIN(TestRegistrationNotice)
#include "tst_registration_notice.moc"
