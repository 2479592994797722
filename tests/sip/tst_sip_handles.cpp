// Requests out of any dialog flooded by SIPp at a phone registered with kamailio, from the
// registrar's address and from a stranger's, every method the stack hands up: each request's
// stack handle goes with its transaction, so after a first round the heap stays where it was.
#include "EngineSettings.h"
#include "HeapInUse.h"
#include "KamailioPeer.h"
#include "ReSipHandler.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "SippRun.h"
#include "TestTools.h"

#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

namespace
{
struct Flood {
    const char *method;
    const char *source;
    int code;
    int count;
};

// From the registrar's address (127.0.0.1) and a stranger's (127.0.0.2). OPTIONS is what a
// scanner sends; the others are every out-of-dialog method the stack hands up or refuses.
const Flood kFloods[] = {
    {"OPTIONS", "127.0.0.1", 200, 20000},
    {"OPTIONS", "127.0.0.2", 403, 4000},
    {"MESSAGE", "127.0.0.1", 200, 2000},
    {"MESSAGE", "127.0.0.2", 403, 2000},
    {"INFO", "127.0.0.1", 200, 2000},
    {"INFO", "127.0.0.2", 403, 2000},
    {"NOTIFY", "127.0.0.1", 481, 2000},
    {"SUBSCRIBE", "127.0.0.1", 489, 2000},
    {"PUBLISH", "127.0.0.1", 405, 2000},
    {"REFER", "127.0.0.1", 405, 2000},
    {"REGISTER", "127.0.0.1", 405, 2000},
    {"UPDATE", "127.0.0.1", 481, 2000},
    {"FOO", "127.0.0.1", 501, 2000},
};
} // namespace

class TestSipHandles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!KamailioPeer::available() || QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty())
            QSKIP("kamailio or sipp is not installed");
        m_settings = registeredPhone(m_kamailio, m_handler);
        QVERIFY(m_handler);
        // As the engine does when asked to take INFO; not allowed, the stack refuses it (405).
        QCOMPARE(m_handler->enableMethod(QStringLiteral("INFO"), QString()), 0);
        QFile in(QFINDTESTDATA("sipp/ood-request.xml"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        m_template = QString::fromLatin1(in.readAll());
    }
    void cleanupTestCase()
    {
        m_handler.reset();
    }

    // Over TCP a server transaction ends with its answer (no wait for retransmissions), so
    // whatever the heap still holds once a round is over is what the round left behind.
    void floodsLeaveTheHeapWhereItWas()
    {
        floodRound(10);
        const qint64 before = heapInUse();
        floodRound(1);
        const qint64 after = heapInUse();
        qInfo("heap in use: %lld bytes after the first round, %lld after the second (%+lld)",
              before,
              after,
              after - before);
        QVERIFY2(after - before < 400 * 1024, qPrintable(QString::number(after - before)));
        QCOMPARE(m_settings->getAccountList().first()->getAccountState(), SipAccount::ACCOUNT_REGISTERED);
    }

    // kamailio's keep-alive OPTIONS to the registered contact are answered. A phone of its
    // own: the pings would blur the heap figures of the floods.
    void pbxKeepAlivesAnswered()
    {
        KamailioPeer kamailio;
        kamailio.pingContacts(true);
        std::unique_ptr<EngineSettings> settings;
        std::unique_ptr<ReSipHandler> phone;
        settings = registeredPhone(kamailio, phone);
        QVERIFY(phone);
        const auto answered = [&kamailio] {
            return kamailio.replies().filter(QStringLiteral("REPLY 200 OPTIONS from=127.0.0.1")).size();
        };
        const int before = answered();
        QTRY_VERIFY_WITH_TIMEOUT(answered() >= before + 2, 10000);
        QVERIFY2(kamailio.replies().filter(QStringLiteral(" OPTIONS ")).size() == answered(),
                 qPrintable(kamailio.replies().join(QLatin1Char('\n'))));
        // The PBX still learns the build: in every REGISTER and every keep-alive answer.
        const QStringList registers = kamailio.requests().filter(QStringLiteral("REQ REGISTER "));
        QVERIFY(!registers.isEmpty());
        for (const QString &line : registers)
            QVERIFY2(line.contains(QLatin1String(" ua=TAL ")), qPrintable(line));
        for (const QString &line : kamailio.replies().filter(QStringLiteral(" OPTIONS ")))
            QVERIFY2(line.contains(QLatin1String(" ua=TAL ")), qPrintable(line));
    }

    // The PBX learns what the phone is and can do; a stranger is refused and learns nothing
    // of the build, not even from what the stack answers by itself (the INVITE's 100 Trying,
    // a method it does not take).
    void answersByAddress_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("named");
        QTest::newRow("OPTIONS from the registrar") << QByteArray("OPTIONS") << "127.0.0.1" << 200 << true;
        QTest::newRow("MESSAGE from the registrar") << QByteArray("MESSAGE") << "127.0.0.1" << 200 << true;
        // No line in this engine: the PBX's call is answered busy.
        QTest::newRow("INVITE from the registrar") << QByteArray("INVITE") << "127.0.0.1" << 486 << true;
        QTest::newRow("OPTIONS from a stranger") << QByteArray("OPTIONS") << "127.0.0.2" << 403 << false;
        QTest::newRow("MESSAGE from a stranger") << QByteArray("MESSAGE") << "127.0.0.2" << 403 << false;
        QTest::newRow("INFO from a stranger") << QByteArray("INFO") << "127.0.0.2" << 403 << false;
        QTest::newRow("INVITE from a stranger") << QByteArray("INVITE") << "127.0.0.2" << 403 << false;
        QTest::newRow("unknown method from a stranger") << QByteArray("FOO") << "127.0.0.2" << 501 << false;
        QTest::newRow("REFER from a stranger") << QByteArray("REFER") << "127.0.0.2" << 405 << false;
        QTest::newRow("NOTIFY from a stranger") << QByteArray("NOTIFY") << "127.0.0.2" << 481 << false;
    }
    void answersByAddress()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, source);
        QFETCH(int, code);
        QFETCH(bool, named);
        QUdpSocket s;
        QVERIFY(s.bind(QHostAddress(source), 0));
        const QByteArray from = source.toLatin1() + ':' + QByteArray::number(s.localPort());
        const quint16 port = quint16(m_handler->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
        const QByteArray target = "sip:ada@127.0.0.1:" + QByteArray::number(port);
        const bool invite = method == "INVITE";
        s.writeDatagram(method + ' ' + target + " SIP/2.0\r\nVia: SIP/2.0/UDP " + from + ";branch=z9hG4bKprobe"
                            + QByteArray::number(s.localPort()) + "\r\nMax-Forwards: 70\r\nFrom: <sip:probe@" + from
                            + ">;tag=p1\r\nTo: <" + target + ">\r\nCall-ID: probe" + QByteArray::number(s.localPort())
                            + "\r\nCSeq: 1 " + method + "\r\nContact: <sip:probe@" + from + ">\r\n"
                            + (invite ? QByteArray("Content-Length: 0\r\n\r\n")
                                      : QByteArray("Content-Type: text/plain\r\nContent-Length: 2\r\n\r\nhi")),
                        QHostAddress(QStringLiteral("127.0.0.1")),
                        port);
        QByteArray answer;
        QList<QByteArray> provisional;
        QElapsedTimer t;
        t.start();
        while (answer.isEmpty() && t.elapsed() < 10000) {
            QTest::qWait(20);
            while (s.hasPendingDatagrams()) {
                const QByteArray d = s.receiveDatagram().data();
                if (d.mid(8, 3).toInt() >= 200)
                    answer = d;
                else
                    provisional.append(d);
            }
        }
        QCOMPARE(answer.mid(8, 3).toInt(), code);
        QVERIFY2(answer.contains("\r\nUser-Agent: ") == named, answer.constData());
        if (invite)
            QVERIFY(!provisional.isEmpty());
        for (const QByteArray &d : provisional) {
            if (!named)
                QVERIFY2(!d.contains("\r\nUser-Agent: "), d.constData());
        }
        if (method == "OPTIONS" && code == 200) {
            QVERIFY2(answer.contains("\r\nAllow: "), answer.constData());
            QVERIFY2(answer.contains("\r\nAccept: application/sdp"), answer.constData());
        }
        if (invite) {
            // Its final answer acknowledged, as a caller would.
            s.writeDatagram("ACK " + target + " SIP/2.0\r\nVia: SIP/2.0/UDP " + from + ";branch=z9hG4bKprobe"
                                + QByteArray::number(s.localPort()) + "\r\nMax-Forwards: 70\r\nFrom: <sip:probe@" + from
                                + ">;tag=p1\r\n" + answer.mid(answer.indexOf("\r\nTo: ") + 2).split('\r').first()
                                + "\r\nCall-ID: probe" + QByteArray::number(s.localPort())
                                + "\r\nCSeq: 1 ACK\r\nContent-Length: 0\r\n\r\n",
                            QHostAddress(QStringLiteral("127.0.0.1")),
                            port);
        }
    }

private:
    // kamailio as registrar and a phone registered there (null when either failed), with the
    // phone's settings.
    std::unique_ptr<EngineSettings> registeredPhone(KamailioPeer &kamailio, std::unique_ptr<ReSipHandler> &phone)
    {
        const quint16 kport = freeLocalPort(QStringLiteral("127.0.0.1"));
        TALLogConfig log;
        log.logDirectory = m_dir.path();
        auto settings = std::make_unique<EngineSettings>(log);
        if (!kamailio.startRegistrar(kport, QStringLiteral("ada"), QStringLiteral("s3cret"))) {
            qWarning("%s", qPrintable(kamailio.log()));
            return settings;
        }
        settings->setLocalUdpPort(0);
        settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        settings->enableTcp(true);
        settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), kport, kport, kport));
        settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("127.0.0.1"), kport, kport, kport));
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        a->setPassword(QStringLiteral("s3cret"));
        a->setExpireTime(300);
        settings->getAccountList().append(a);
        phone.reset(new ReSipHandler(nullptr, settings.get()));
        QSignalSpy ok(phone->getNotifier(), &SipQtNotifier::registerOK);
        if (phone->doRegister(0) != 0
            || !QTest::qWaitFor(
                [&] {
                    return ok.count() == 1;
                },
                10000))
            phone.reset();
        return settings;
    }

    // Every flood once, a `divisor`th of its count.
    void floodRound(int divisor)
    {
        const QString phone =
            QStringLiteral("127.0.0.1:%1").arg(m_handler->getLocalSipPort(TAL::CallSignalingTransportProtocol::TCP));
        for (const Flood &f : kFloods) {
            QString xml = m_template;
            xml.replace(QLatin1String("@METHOD@"), QLatin1String(f.method))
                .replace(QLatin1String("@CODE@"), QString::number(f.code));
            const QString path =
                m_dir.filePath(QStringLiteral("flood-%1-%2.xml").arg(QLatin1String(f.method)).arg(f.code));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(xml.toLatin1());
            out.close();
            const QString source = QLatin1String(f.source);
            SippRun sipp;
            sipp.start(path,
                       source,
                       freeLocalPort(source),
                       phone,
                       {},
                       qMax(1, f.count / divisor),
                       {QStringLiteral("-t"),
                        QStringLiteral("t1"),
                        QStringLiteral("-r"),
                        QStringLiteral("2000"),
                        QStringLiteral("-l"),
                        QStringLiteral("100"),
                        // A loaded machine answers fewer a second: the run's own bound, not SIPp's 30 s.
                        QStringLiteral("-timeout"),
                        QStringLiteral("120")});
            const int exit = sipp.finish(130000);
            QVERIFY2(
                exit == 0,
                qPrintable(QLatin1String(f.method) + QLatin1Char(' ') + source + QLatin1Char('\n') + sipp.output()));
        }
        // The stack frees what it was told to free at its next turns.
        QTest::qWait(300);
    }

    QTemporaryDir m_dir;
    KamailioPeer m_kamailio;
    std::unique_ptr<EngineSettings> m_settings;
    std::unique_ptr<ReSipHandler> m_handler;
    QString m_template;
};

QTEST_GUILESS_MAIN(TestSipHandles)
#include "tst_sip_handles.moc"
