/*
 * Runs ReSipHandler against live peers on loopback: raw UDP probes, kamailio, SIPp and a small DNS
 * server. init() prepares EngineSettings over a new temporary directory, a test completes them
 * with servers, accounts and transports, and then constructs the handler from them. Results are
 * read from the notifier's signals, account states, kamailio's request log and the files the
 * handler writes. Signals and replies need the event loop, so the tests wait with Qt's test
 * helpers instead of sleeping. A few tests check parsing and filtering helpers without a handler,
 * and tests whose external tools are not installed are skipped.
 */
#include "EngineSettings.h"
#include "HeapInUse.h"
#include "KamailioPeer.h"
#include "ReSipHandler.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "SipResolverConf.h"
#include "SipTransportException.h"
#include "SipUriHost.h"
#include "SippRun.h"
#include "TalResipSipLoggingHandler.h"
#include "TestCertificates.h"
#include "TestTools.h"
#include "TlsAddressCheckScope.h"
#include "TlsConnectionRelease.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>

namespace
{
// The kernel keeps one directory per thread under /proc/self/task, so threads started outside Qt
// are counted too.
int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// TOS byte of this process's socket of that type bound to port, -1 when there is none.
int tosOfBoundSocket(int type, quint16 port)
{
    // Socket descriptors appear here as links to names such as socket:[123], which lead to no
    // file; QDir lists such links only with the System filter.
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : fds) {
        const int fd = name.toInt();
        int t = 0;
        socklen_t len = sizeof(t);
        // A descriptor that is no socket, or that was closed since the listing was made, fails
        // getsockopt and is passed over.
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &t, &len) != 0 || t != type)
            continue;
        sockaddr_in a{};
        // getsockname() writes the length it used back into len, as getsockopt() did above, so it
        // is set again before each call.
        len = sizeof(a);
        // The family is checked before the port is trusted to be an IPv4 one, and the port is
        // stored in network byte order, hence ntohs().
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0 || a.sin_family != AF_INET
            || ntohs(a.sin_port) != port)
            continue;
        int tos = 0;
        len = sizeof(tos);
        getsockopt(fd, IPPROTO_IP, IP_TOS, &tos, &len);
        return tos;
    }
    return -1;
}

bool portTaken(quint16 port, bool tcp)
{
    if (tcp) {
        QTcpServer s;
        return !s.listen(QHostAddress::LocalHost, port);
    }
    QUdpSocket s;
    return !s.bind(QHostAddress::LocalHost, port);
}

// Builds a complete request with a random branch and Call-ID. With a repeated branch the stack
// could take a second probe for a retransmission and answer from the first transaction, hiding a
// change made in between.
QByteArray sipRequest(const QByteArray &method, quint16 target, quint16 from, const QByteArray &user = "probe")
{
    // The sender's own port goes into the Via, where a SIP server sends its UDP answer. A caller
    // therefore has to bind its socket before it builds the request.
    const QByteArray p = QByteArray::number(from);
    return method + " sip:" + user + "@127.0.0.1:" + QByteArray::number(target) + " SIP/2.0\r\n"
        + "Via: SIP/2.0/UDP 127.0.0.1:" + p + ";branch=z9hG4bK"
        + QByteArray::number(QRandomGenerator::global()->generate()) + method + "\r\n"
        + "Max-Forwards: 70\r\nFrom: <sip:tester@127.0.0.1:" + p + ">;tag=1\r\nTo: <sip:probe@127.0.0.1>\r\n"
        + "Call-ID: " + method + QByteArray::number(QRandomGenerator::global()->generate()) + "@127.0.0.1\r\nCSeq: 1 "
        + method + "\r\n" + "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\nhi";
}

// Status code of the final answer of the stack to one request.
int statusOf(const QByteArray &method, quint16 target, const QByteArray &user = "probe")
{
    QUdpSocket s;
    // Port 0 lets the system pick a free port, which localPort() then supplies for the request's
    // Via and From.
    s.bind(QHostAddress(QHostAddress::LocalHost), 0);
    // The request is sent once and not repeated; if no final answer arrives within 10 s, the
    // result is 0.
    s.writeDatagram(sipRequest(method, target, s.localPort(), user), QHostAddress::LocalHost, target);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QTest::qWait(20);
        while (s.hasPendingDatagrams()) {
            QByteArray d(int(s.pendingDatagramSize()), 0);
            s.readDatagram(d.data(), d.size());
            // A status line starts with "SIP/2.0 ", 8 characters, so "SIP/2.0 405 Method Not
            // Allowed" yields 405. Provisional answers below 200 are read and dropped, and the
            // wait goes on.
            const int code = d.mid(8, 3).toInt();
            if (code >= 200)
                return code;
        }
    }
    return 0;
}
} // namespace

// The handlers get a bare pointer to m_settings, so each of them has to be gone before cleanup()
// deletes the settings. The tests see to that by holding handlers in local variables.
class TestReSipHandler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Replacing the directory removes the one of the previous test with its instance id and
        // traces. It is left alone in cleanup(), so it still exists while the settings are
        // destroyed.
        m_dir.reset(new QTemporaryDir());
        TALLogConfig log;
        // The handler keeps regid.txt and sip_debug.txt in this directory, where
        // registerInstanceId() and sipTraceMasksCredentials() read them back.
        log.logDirectory = m_dir->path();
        m_settings.reset(new EngineSettings(log));
        // With port 0 the system chooses, so tests do not collide with other programs;
        // getLocalSipPort() tells which port it became.
        m_settings->setLocalUdpPort(0);
        m_settings->setLocalTlsPort(0);
        m_settings->setLocalIpAddress(QStringLiteral("127.0.0.1"));
    }
    void cleanup()
    {
        m_settings.reset();
    }

    // Left to "any interface", the transports take the address toward the PBX only.
    void anyInterfaceBindsTowardThePbx()
    {
        m_settings->setLocalIpAddress(QStringLiteral("0.0.0.0"));
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), 5060, 5060, 5061));
        ReSipHandler h(nullptr, m_settings.get());
        const quint16 port = quint16(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
        QVERIFY(portTaken(port, false));
        QUdpSocket other;
        QVERIFY(other.bind(QHostAddress(QStringLiteral("127.0.0.2")), port));
    }

    void transports_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("udp only") << false;
        QTest::newRow("udp and tcp") << true;
    }
    void transports()
    {
        QFETCH(bool, tcp);
        m_settings->enableTcp(tcp);
        // Counted before the handler exists, so that the comparison at the end shows whether its
        // threads have gone.
        const int threadsBefore = threadCount();
        quint16 port;
        {
            ReSipHandler h(nullptr, m_settings.get());
            // The status runs through 2 after construction, 3 once shutdown is requested and 4
            // when it has been processed.
            QCOMPARE(h.getStatus(), 2);
            port = quint16(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
            QVERIFY(port > 0);
            // TCP uses the same port number as UDP. A transport that is not enabled answers with
            // -3 instead of a port.
            QCOMPARE(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::TCP), tcp ? int(port) : -3);
            QCOMPARE(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::TLS), -3);
            QVERIFY(portTaken(port, false));
            QCOMPARE(portTaken(port, true), tcp);
            QCOMPARE(h.getSipBindIP(), QStringLiteral("127.0.0.1"));

            // The spy is connected before the request, so the signal cannot slip by before anyone
            // listens.
            QSignalSpy done(h.getNotifier(), &SipQtNotifier::sipShutdownRequestProcessed);
            // The call only begins the shutdown. Status 3 is read before done.wait() runs the
            // event loop, and 4 after the signal has come.
            QCOMPARE(h.requestShutdown(), 0);
            QCOMPARE(h.getStatus(), 3);
            QVERIFY(done.wait(5000));
            QCOMPARE(h.getStatus(), 4);
        }
        // The handler was destroyed at the end of the block above, and by then both ports must be
        // free again.
        QVERIFY(!portTaken(port, false));
        QVERIFY(!portTaken(port, true));
        // A finished thread can stay listed in /proc for a moment, so the count is retried.
        QTRY_COMPARE(threadCount(), threadsBefore);
    }

    void portInUse()
    {
        // The blocker lives to the end of the function, so its port is still held when the
        // constructor tries to bind it. The constructor must throw and not fall back to another
        // port.
        QUdpSocket blocker;
        QVERIFY(blocker.bind(QHostAddress(QHostAddress::LocalHost), 0));
        m_settings->setLocalUdpPort(blocker.localPort());
        QVERIFY_EXCEPTION_THROWN(ReSipHandler(nullptr, m_settings.get()), SipTransportException);
    }

    void startStopCycles()
    {
        // One thread left behind per cycle would add up to 100 here, so even a leak that occurs
        // now and then shows in the final count.
        const int threadsBefore = threadCount();
        for (int i = 0; i < 100; ++i) {
            ReSipHandler h(nullptr, m_settings.get());
            QSignalSpy done(h.getNotifier(), &SipQtNotifier::sipShutdownRequestProcessed);
            h.requestShutdown();
            QVERIFY(done.wait(5000));
        }
        QTRY_COMPARE(threadCount(), threadsBefore);
    }

    void registerInstanceId()
    {
        const QString path = m_dir->filePath(QStringLiteral("regid.txt"));
        // Declared outside the block so that the id survives the handler and can be compared with
        // those of later ones.
        QString first;
        {
            ReSipHandler h(nullptr, m_settings.get());
            first = h.getRegisterInstanceId();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray stored = f.readAll();
        f.close();
        QVERIFY(!QUuid(QString::fromLatin1(stored)).isNull());
        QVERIFY(stored.startsWith('{') && stored.endsWith('}'));
        // The user's own; a file left readable by all is made so at the next start.
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // For a file of the current user Qt reports the User bits along with the Owner bits. They
        // are masked out, which leaves owner, group and others to compare.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
        QVERIFY(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The file holds the UUID in braces, 38 characters; mid(1, 36) takes the UUID without
        // them, and the id wraps it in <urn:uid:...>.
        QCOMPARE(first, QLatin1String("<urn:uid:") + QString::fromLatin1(stored.mid(1, 36)) + QLatin1Char('>'));
        {
            ReSipHandler h(nullptr, m_settings.get());
            // The id has to survive a restart, since a registrar recognizes a returning device by
            // it.
            QCOMPARE(h.getRegisterInstanceId(), first);
        }
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
        // Text that is no UUID must neither stop the handler nor be used: the next start makes a
        // new id and stores it in place of the old text, as the last check reads back.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("garbage");
        f.close();
        {
            ReSipHandler h(nullptr, m_settings.get());
            QVERIFY(h.getRegisterInstanceId() != first);
            QVERIFY(h.getRegisterInstanceId().startsWith(QLatin1String("<urn:uid:")));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!QUuid(QString::fromLatin1(f.readAll())).isNull());
    }

    void allowedMethods()
    {
        // The probes come from the PBX: out-of-dialog MESSAGEs from anywhere else are refused.
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), 5060, 5060, 5061));
        ReSipHandler h(nullptr, m_settings.get());
        const quint16 port = quint16(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
        const QString initial = h.getEnabledSipMethods();
        // The list is split before the search so that whole names are compared. The next check,
        // that it holds no blanks, is what lets plain commas separate them.
        QVERIFY(initial.split(QLatin1Char(',')).contains(QLatin1String("NOTIFY")));
        QVERIFY(!initial.contains(QLatin1Char(' ')));

        // NOTIFY cannot be enabled through this call, although it can be disabled at the end of
        // the test. Lower-case "info" is refused too: method names are compared with regard to
        // case.
        QCOMPARE(h.enableMethod(QStringLiteral("NOTIFY"), QString()), -3);
        QCOMPARE(h.enableMethod(QStringLiteral("info"), QString()), -3);
        QCOMPARE(h.disableMethod(QStringLiteral("BYEBYE")), -3);
        QCOMPARE(h.enableMethod(QStringLiteral("INFO"), QString()), 0);
        // An empty content type leaves INFO with text/plain as its single type.
        QCOMPARE(h.getSupportedContentTypes(QStringLiteral("INFO")), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(h.disableMethod(QStringLiteral("MESSAGE")), 0);
        QVERIFY(!h.getEnabledSipMethods().split(QLatin1Char(',')).contains(QLatin1String("MESSAGE")));
        // 405 means that the method is not allowed. Each retry of the macro calls statusOf() again
        // and so sends a new request.
        QTRY_COMPARE(statusOf("MESSAGE", port), 405);

        // A type without a slash gives -3, yet the method itself is enabled by the same call, with
        // an empty list of types. Callers cannot read -3 as "nothing changed".
        QCOMPARE(h.enableMethod(QStringLiteral("MESSAGE"), QStringLiteral("textplain")), -3);
        QVERIFY(h.getEnabledSipMethods().split(QLatin1Char(',')).contains(QLatin1String("MESSAGE")));
        QVERIFY(h.getSupportedContentTypes(QStringLiteral("MESSAGE")).isEmpty());
        QCOMPARE(h.enableMethod(QStringLiteral("MESSAGE"), QStringLiteral("application/im-iscomposing+xml")), 0);
        // Dividing by 100 accepts any success answer: 200 and 202 both give 2.
        QTRY_COMPARE(statusOf("MESSAGE", port) / 100, 2);

        const QString now = h.getEnabledSipMethods();
        QCOMPARE(h.disableMethod(QStringLiteral("PRACK")), 0);
        // Disabling a method twice succeeds both times. The comparison below shows that only PRACK
        // has left the list and that the order of the others is unchanged.
        QCOMPARE(h.disableMethod(QStringLiteral("PRACK")), 0);
        QStringList expected = now.split(QLatin1Char(','));
        expected.removeAll(QStringLiteral("PRACK"));
        QCOMPARE(h.getEnabledSipMethods(), expected.join(QLatin1Char(',')));
        QCOMPARE(h.disableMethod(QStringLiteral("NOTIFY")), 0);
        QVERIFY(!h.getEnabledSipMethods().split(QLatin1Char(',')).contains(QLatin1String("NOTIFY")));
    }

    void keepAlives_data()
    {
        QTest::addColumn<int>("transport");
        QTest::addColumn<QString>("proto");
        // The numbers are cast to ProtocolType in the test; the text is what kamailio logs as the
        // protocol of a request it received.
        QTest::newRow("udp") << 0 << "udp";
        QTest::newRow("tcp") << 1 << "tcp";
    }
    void keepAlives()
    {
        QFETCH(int, transport);
        QFETCH(QString, proto);
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        QVERIFY2(kamailio.start(kport), qPrintable(kamailio.log()));
        m_settings->setDefaultSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType(transport));
        // Two accounts on the same registrar, of which only the second becomes registered. The
        // keep-alives must name ada, so a handler that simply took the first account would fail.
        for (const char *user : {"idle", "ada"}) {
            auto *a = new SipAccount();
            a->setUserName(QString::fromLatin1(user));
            a->setRegistrar(RemoteSipServerInfo(QStringLiteral("127.0.0.1"), kport, kport, kport));
            m_settings->getAccountList().append(a);
        }
        m_settings->getAccountList().at(1)->setAccountState(SipAccount::ACCOUNT_REGISTERED);

        ReSipHandler h(nullptr, m_settings.get());
        // The arguments are the interval in milliseconds and the Max-Forwards value, which
        // kamailio logs as mf=70.
        QCOMPARE(h.enableSipOptionsKeepalives(true, 400, 70), 0);
        QTRY_VERIFY_WITH_TIMEOUT(kamailio.requests().size() >= 3, 10000);
        const QStringList seen = kamailio.requests();
        QList<double> times;
        for (const QString &r : seen) {
            QVERIFY2(r.startsWith(QLatin1String("REQ OPTIONS mf=70 from=sip:ada@127.0.0.1:")), qPrintable(r));
            QVERIFY2(r.contains(QLatin1String(" proto=") + proto + QLatin1Char(' ')), qPrintable(r));
            // The text after the first "t=" is the arrival time in seconds; none of the fields
            // before it contains those two characters.
            times.append(r.section(QLatin1String("t="), 1).toDouble());
        }
        // The mean gap: on a loaded machine two of them can arrive together
        // after a stall of the stack's thread.
        const double gap = (times.last() - times.first()) / (times.size() - 1);
        QVERIFY2(gap > 0.3 && gap < 1.5, qPrintable(QString::number(gap)));

        // Interval 0 stops them; so does a shutdown request after they are started again.
        QCOMPARE(h.enableSipOptionsKeepalives(true, 0, 70), 0);
        // A request already under way gets 300 ms to be logged before the count is taken. The 900
        // ms that follow span two intervals of 400 ms, enough for a timer that is still running to
        // show.
        QTest::qWait(300);
        int count = kamailio.requests().size();
        QTest::qWait(900);
        QCOMPARE(kamailio.requests().size(), count);
        // The timer runs again at this point, so the silence after the shutdown is due to the
        // shutdown and not to the interval of 0 above.
        h.enableSipOptionsKeepalives(true, 400, 70);
        QTRY_VERIFY_WITH_TIMEOUT(kamailio.requests().size() > count, 5000);
        QSignalSpy done(h.getNotifier(), &SipQtNotifier::sipShutdownRequestProcessed);
        h.requestShutdown();
        QVERIFY(done.wait(5000));
        // The count is taken again because keep-alives may have gone out until the shutdown was
        // processed.
        count = kamailio.requests().size();
        QTest::qWait(900);
        QCOMPARE(kamailio.requests().size(), count);
    }

    void sipSocketsMarked_data()
    {
        // The values are whole TOS bytes, with the DSCP in the upper six bits: EF is 46, and 46 *
        // 4 = 184; CS3 is 24, and 24 * 4 = 96.
        QTest::addColumn<int>("tos");
        QTest::newRow("unmarked") << 0;
        QTest::newRow("EF") << 184;
        QTest::newRow("CS3") << 96;
    }
    void sipSocketsMarked()
    {
        QFETCH(int, tos);
        m_settings->setQosDefaultValues(quint8(tos), 0, 0);
        ReSipHandler h(nullptr, m_settings.get());
        const quint16 port = quint16(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
        // tosOfBoundSocket() gives -1 when no such socket exists, which matches none of the rows.
        // The UDP and the TCP socket must therefore both be there, even in the unmarked row.
        QCOMPARE(tosOfBoundSocket(SOCK_DGRAM, port), tos);
        QCOMPARE(tosOfBoundSocket(SOCK_STREAM, port), tos);
    }

    void dscpOnTheWire()
    {
        const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
        if (tshark.isEmpty() || !KamailioPeer::available())
            QSKIP("tshark or kamailio is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        QVERIFY2(kamailio.start(kport), qPrintable(kamailio.log()));
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        a->setRegistrar(RemoteSipServerInfo(QStringLiteral("127.0.0.1"), kport, kport, kport));
        a->setAccountState(SipAccount::ACCOUNT_REGISTERED);
        m_settings->getAccountList().append(a);
        // The value has to be in the settings before the handler is made, since the handler opens
        // its sockets with it.
        m_settings->setQosDefaultValues(184, 0, 0);

        // tshark ends by itself after two packets or 20 seconds, and -l makes it write out each
        // line at once. It prints the DSCP and the SIP method with a tab between them.
        QProcess capture;
        capture.start(tshark,
                      {QStringLiteral("-i"),
                       QStringLiteral("lo"),
                       QStringLiteral("-l"),
                       QStringLiteral("-c"),
                       QStringLiteral("2"),
                       QStringLiteral("-a"),
                       QStringLiteral("duration:20"),
                       QStringLiteral("-f"),
                       QStringLiteral("udp dst port %1").arg(kport),
                       QStringLiteral("-T"),
                       QStringLiteral("fields"),
                       QStringLiteral("-e"),
                       QStringLiteral("ip.dsfield.dscp"),
                       QStringLiteral("-e"),
                       QStringLiteral("sip.Method")});
        QVERIFY(capture.waitForStarted());
        // The capture needs time to open the interface, and keep-alives sent earlier would be lost
        // to it. If tshark has already ended by now, it could not capture, and the test is
        // skipped.
        QTest::qWait(1500);
        if (capture.state() != QProcess::Running)
            QSKIP(qPrintable(QStringLiteral("tshark cannot capture here: ")
                             + QString::fromLocal8Bit(capture.readAllStandardError())));
        ReSipHandler h(nullptr, m_settings.get());
        h.enableSipOptionsKeepalives(true, 300, 70);
        // Waits for tshark to finish; 25 s is longer than its own limit of 20, so a capture
        // without packets ends as a failed line count.
        QTRY_VERIFY_WITH_TIMEOUT(capture.state() == QProcess::NotRunning, 25000);
        const QStringList lines =
            QString::fromLatin1(capture.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // tshark shows the DSCP without the two lowest bits of the byte: 184 / 4 = 46.
        for (const QString &l : lines)
            QCOMPARE(l.trimmed(), QStringLiteral("46\tOPTIONS"));
    }

    void tlsServerVerified_data()
    {
        // The stack resolves names by DNS only: maddr takes the name to the loopback listener.
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("registrar");
        QTest::addColumn<QString>("serverMethod");
        QTest::addColumn<bool>("reached");
        // %1 is filled with the TLS port in the test. The certificate is judged by the host name,
        // here localhost, while maddr decides where the connection goes.
        const QString named = QStringLiteral("localhost:%1;transport=tls;maddr=127.0.0.1");
        QTest::newRow("trusted CA") << "ca" << named << "TLSv1.2+" << true;
        QTest::newRow("unknown CA") << "untrusted-ca" << named << "TLSv1.2+" << false;
        QTest::newRow("certificate names another host") << "ca"
                                                        << "sip.example.test:%1;transport=tls;maddr=127.0.0.1"
                                                        << "TLSv1.2+" << false;
        QTest::newRow("certificate names another address") << "ca"
                                                           << "127.0.0.2:%1;transport=tls"
                                                           << "TLSv1.2+" << false;
        // Certificate and name are the same as in the first row, so the protocol version alone is
        // the reason for the refusal.
        QTest::newRow("server speaks TLS 1.1 at most") << "ca" << named << "TLSv1.1" << false;
    }
    void tlsServerVerified()
    {
        QFETCH(QString, ca);
        QFETCH(QString, registrar);
        QFETCH(QString, serverMethod);
        QFETCH(bool, reached);
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        TestCertificates pki;
        QVERIFY2(pki.generate(), qPrintable(pki.errorString()));
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        const quint16 ktls = freeLocalPort();
        QVERIFY2(kamailio.start(kport,
                                ktls,
                                pki.certificatePath(QStringLiteral("server")),
                                pki.keyPath(QStringLiteral("server")),
                                serverMethod),
                 qPrintable(kamailio.log()));
        QTemporaryDir certDir;
        QVERIFY(useTls(pki, ca, certDir));
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        // kamailio listens on the port inside the registrar text. A request that arrives shows
        // that this port was used and not the 5061 given beside it.
        a->setRegistrar(RemoteSipServerInfo(registrar.arg(ktls), 5061, 5061, 5061));
        a->setAccountState(SipAccount::ACCOUNT_REGISTERED);
        m_settings->getAccountList().append(a);

        ReSipHandler h(nullptr, m_settings.get());
        // The TLS transport must be up in the refused rows too; otherwise the silence there could
        // come from having no transport at all.
        QVERIFY(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::TLS) > 0);
        h.enableSipOptionsKeepalives(true, 500, 70);
        if (reached) {
            // kamailio logs a request after it has decrypted it, so a line with proto=tls means
            // that the handshake was accepted on both sides.
            QTRY_VERIFY2_WITH_TIMEOUT(!kamailio.requests().isEmpty(), qPrintable(kamailio.log()), 10000);
            QVERIFY2(kamailio.requests().first().contains(QLatin1String("proto=tls")),
                     qPrintable(kamailio.requests().first()));
        } else {
            // At one keep-alive every 500 ms, 3 s leave room for about six attempts, none of which
            // may deliver a request.
            QTest::qWait(3000);
            QCOMPARE(kamailio.requests(), QStringList());
        }
    }

    // The stack leaves each TLS connection's SSL behind; they are freed once it is done with
    // them. The server closes every connection after one keep-alive: 200 connections.
    void tlsConnectionsFreed()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        TestCertificates pki;
        QVERIFY2(pki.generate(), qPrintable(pki.errorString()));
        KamailioPeer kamailio;
        // Set before start(), which launches kamailio with its configuration. It makes each
        // keep-alive open a new connection.
        kamailio.closeTlsConnections(true);
        const quint16 kport = freeLocalPort();
        const quint16 ktls = freeLocalPort();
        QVERIFY2(kamailio.start(kport,
                                ktls,
                                pki.certificatePath(QStringLiteral("server")),
                                pki.keyPath(QStringLiteral("server"))),
                 qPrintable(kamailio.log()));
        QTemporaryDir certDir;
        QVERIFY(useTls(pki, QStringLiteral("ca"), certDir));
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        a->setRegistrar(RemoteSipServerInfo(QStringLiteral("localhost:%1;transport=tls;maddr=127.0.0.1").arg(ktls),
                                            5061,
                                            5061,
                                            5061));
        a->setAccountState(SipAccount::ACCOUNT_REGISTERED);
        m_settings->getAccountList().append(a);

        ReSipHandler h(nullptr, m_settings.get());
        // The counter belongs to the whole process and may already hold releases from earlier
        // tests, so only the difference is used.
        const int releasedBefore = TlsConnectionRelease::released();
        // The server closes a connection after one request, so the number of TLS requests logged
        // also serves as the number of connections made.
        const auto answered = [&] {
            return kamailio.requests().filter(QStringLiteral("proto=tls")).size();
        };
        h.enableSipOptionsKeepalives(true, 40, 70);
        // The first 20 connections let one-time allocations happen before the heap is measured;
        // the growth is then taken over 200 more.
        QTRY_VERIFY_WITH_TIMEOUT(answered() >= 20, 20000);
        const qint64 before = heapInUse();
        QTRY_VERIFY_WITH_TIMEOUT(answered() >= 220, 60000);
        const qint64 after = heapInUse();
        h.enableSipOptionsKeepalives(false, 0, 70);
        const int released = TlsConnectionRelease::released() - releasedBefore;
        qInfo("heap in use: %lld bytes after 20 connections, %lld after 220 (%+lld); %d SSL objects freed",
              before,
              after,
              after - before,
              released);
        // Roughly 220 connections were made since the counter was read. Asking for 180 leaves room
        // for those the stack has not yet finished with.
        QVERIFY2(released >= 180, qPrintable(QString::number(released)));
        // 1 MiB over 200 connections is about 5 KB for each, which covers ordinary variation of
        // the heap but not a connection's state kept every time.
        QVERIFY2(after - before < 1024 * 1024, qPrintable(QString::number(after - before)));
    }

    // The one reading of a server's host, as the settings and the stack write the address.
    void hostOfServerAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::newRow("proxy URI") << "sip:pbx.example.test:5061;transport=tls"
                                   << "pbx.example.test";
        QTest::newRow("registrar with user") << "sips:ada@10.0.0.1;lr"
                                             << "10.0.0.1";
        // The colons inside the brackets belong to the address; only the one after the closing
        // bracket starts the port. The brackets themselves are not part of the result.
        QTest::newRow("IPv6 with port") << "sip:ada@[::1]:5061"
                                        << "::1";
        QTest::newRow("host and port without scheme") << "127.0.0.1:5060"
                                                      << "127.0.0.1";
        // Blanks at both ends are dropped, and the scheme is recognized in any case.
        QTest::newRow("scheme in capitals, blanks") << " SIP:pbx:5060 "
                                                    << "pbx";
        QTest::newRow("headers") << "sip:pbx.example.test?subject=x"
                                 << "pbx.example.test";
        QTest::newRow("bare host") << "pbx"
                                   << "pbx";
    }
    void hostOfServerAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QCOMPARE(sipUriHost(address), host);
    }

    // The address check replaces the stack's name match only when no server is given by name.
    void serversGivenByAddress_data()
    {
        // Servers apart by '|'.
        QTest::addColumn<QString>("servers");
        QTest::addColumn<bool>("byAddress");
        QTest::newRow("addresses with ports and parameters")
            << "127.0.0.1:5061;transport=tls|sip:ada@10.0.0.1|0.0.0.0|" << true;
        QTest::newRow("IPv6 addresses") << "[::1]:5061;transport=tls|::1" << true;
        // One name is enough to make the answer false, because the name match is still needed for
        // that server.
        QTest::newRow("a name among addresses") << "127.0.0.1|pbx.example.test:5061" << false;
        // The host before the parameters decides, not the address that maddr sends the connection
        // to.
        QTest::newRow("name with an address as maddr") << "localhost:5061;maddr=127.0.0.1" << false;
        // With no server given the answer is false, so "all by address" is not met by an empty
        // list.
        QTest::newRow("nothing given") << "0.0.0.0|" << false;
    }
    void serversGivenByAddress()
    {
        QFETCH(QString, servers);
        QFETCH(bool, byAddress);
        QCOMPARE(TlsAddressCheckScope::allGivenByAddress(servers.split(QLatin1Char('|'))), byAddress);
    }

    // A registrar given by its address is matched with the certificate's IP-address entries
    // only: a DNS entry or a common name that reads as the address does not stand for it.
    void tlsServerGivenByAddress_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("commonName");
        QTest::addColumn<QString>("altNames");
        QTest::addColumn<bool>("registers");
        const QString server = QStringLiteral("zcti test server");
        // The one row that may register: issuer, kind of entry and address all fit. Each row below
        // changes a part of it.
        QTest::newRow("IP entry of the address") << "ca" << server << "IP:127.0.0.1" << true;
        QTest::newRow("IP entry of the address, unknown CA") << "untrusted-ca" << server << "IP:127.0.0.1" << false;
        QTest::newRow("DNS entry only") << "ca" << server << "DNS:localhost" << false;
        QTest::newRow("IP entry of another address") << "ca" << server << "IP:127.0.0.2" << false;
        QTest::newRow("DNS entry that reads as the address") << "ca" << server << "DNS:127.0.0.1" << false;
        QTest::newRow("common name that reads as the address") << "ca" << QStringLiteral("127.0.0.1") << "" << false;
    }
    void tlsServerGivenByAddress()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, commonName);
        QFETCH(QString, altNames);
        QFETCH(bool, registers);
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        TestCertificates pki;
        // The CAs are made before the server certificate that one of them signs. A second CA is
        // made only in the row that names it as issuer, and && stops at the first failure, which
        // errorString() then describes.
        QVERIFY2(
            pki.makeCa(QStringLiteral("ca"), QStringLiteral("zcti test CA"))
                && (issuer == QLatin1String("ca") || pki.makeCa(issuer, QStringLiteral("zcti untrusted CA")))
                && pki.makeSigned(QStringLiteral("server"), commonName, issuer, TestCertificates::ServerAuth, altNames),
            qPrintable(pki.errorString()));
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        const quint16 ktls = freeLocalPort();
        QVERIFY2(kamailio.startRegistrar(kport,
                                         QStringLiteral("ada"),
                                         QStringLiteral("s3cret"),
                                         ktls,
                                         pki.certificatePath(QStringLiteral("server")),
                                         pki.keyPath(QStringLiteral("server"))),
                 qPrintable(kamailio.log()));
        QTemporaryDir certDir;
        // "ca" is trusted whatever the row's issuer is, so a certificate from the other CA has to
        // be refused.
        QVERIFY(useTls(pki, QStringLiteral("ca"), certDir));
        // Proxy and registrar are both plain addresses, with the TLS port as the last argument;
        // this is the case in which the check by address takes the place of the name match.
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), kport, kport, ktls));
        m_settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("127.0.0.1"), kport, kport, ktls));
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        a->setPassword(QStringLiteral("s3cret"));
        m_settings->getAccountList().append(a);

        ReSipHandler h(nullptr, m_settings.get());
        QCOMPARE(h.getStatus(), int(MvSipHandlerIface::STATUS_RUNNING));
        QSignalSpy ok(h.getNotifier(), &SipQtNotifier::registerOK);
        // 0 says that the registration was started for the account at index 0. It is returned in
        // the refused rows as well; the outcome comes later through the signals.
        QCOMPARE(h.doRegister(0), 0);
        if (registers) {
            QTRY_COMPARE_WITH_TIMEOUT(ok.count(), 1, 10000);
            QVERIFY2(kamailio.requests().first().startsWith(QLatin1String("REQ REGISTER")), qPrintable(kamailio.log()));
            QVERIFY2(kamailio.requests().first().contains(QLatin1String("proto=tls")),
                     qPrintable(kamailio.requests().first()));
        } else {
            // Beyond the absent success signal, kamailio must have seen no request at all: the
            // connection has to be given up before the REGISTER is sent on it.
            QTest::qWait(3000);
            QCOMPARE(ok.count(), 0);
            QCOMPARE(kamailio.requests(), QStringList());
        }
    }

    // A registration answered with a digest challenge, traced: the trace holds the messages
    // but no digest response, is the owner's only, and records nothing while it is off.
    void sipTraceMasksCredentials()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        SipAccount *a = registrarAccount(kamailio, kport, 60);
        QVERIFY2(a, qPrintable(kamailio.log()));
        const QString tracePath = m_dir->filePath(QStringLiteral("sip_debug.txt"));
        // Opens the file anew for each call, since the handler keeps adding to it. A trace not yet
        // created reads as empty text.
        const auto traceText = [&] {
            QFile f(tracePath);
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        };

        ReSipHandler h(nullptr, m_settings.get());
        QSignalSpy ok(h.getNotifier(), &SipQtNotifier::registerOK);
        QCOMPARE(h.doRegister(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ok.count(), 1, 10000);
        // This registration ran with the trace off. The file may exist already, so the check is
        // for message records and not for the file.
        QVERIFY2(!traceText().contains(QLatin1String("SIP message")), qPrintable(traceText()));

        QCOMPARE(h.enableSipDebug(true), 0);
        // Unregistering and registering again with the trace on gives it at least two outgoing
        // messages. The spy's count reaches 2 because the first registration is still in it.
        QCOMPARE(h.doUnregister(0), 0);
        QCOMPARE(h.doRegister(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ok.count(), 2, 10000);
        // The success signal can come before the trace has reached the file, so the text itself is
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(traceText().count(QLatin1String("OUTGOING SIP message:")) >= 2, 5000);
        const QString trace = traceText();
        QVERIFY2(trace.contains(QLatin1String("SIP DEBUGGING is now enabled")), qPrintable(trace));
        QVERIFY2(trace.contains(QLatin1String("INCOMING SIP message:\r\nSource: udp/[127.0.0.1]:")), qPrintable(trace));
        QVERIFY2(trace.contains(QStringLiteral("Destination: udp/[127.0.0.1]:%1").arg(kport)), qPrintable(trace));
        // The 401 proves that a challenge took place and so that an Authorization header had to
        // follow. Without it, the absence of "response=" would say nothing about the masking.
        QVERIFY2(trace.contains(QLatin1String("SIP/2.0 401")), qPrintable(trace));
        QVERIFY2(trace.contains(QRegularExpression(QStringLiteral("REGISTER sip:[^\r]*\r\n"))), qPrintable(trace));
        QVERIFY2(trace.contains(QLatin1String("Authorization: Digest ********")), qPrintable(trace));
        QVERIFY2(!trace.contains(QLatin1String("response="), Qt::CaseInsensitive), qPrintable(trace));
        // With the bits for reading and writing by the owner taken away, nothing may remain: no
        // access for group or others and no execute bit.
        QCOMPARE(
            QFile::permissions(tracePath)
                & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions());

        QCOMPARE(h.enableSipDebug(false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(traceText().contains(QLatin1String("SIP DEBUGGING is now disabled")), 5000);
        // The pattern matches incoming and outgoing records alike. They are counted after the
        // "disabled" line is in the file, so that records written before it are already included.
        const int records = traceText().count(QLatin1String("SIP message:"));
        QCOMPARE(h.doUnregister(0), 0);
        QTest::qWait(1500);
        QCOMPARE(traceText().count(QLatin1String("SIP message:")), records);
    }

    // REFERs out of any dialog, from the registrar's address and a stranger's, are refused and
    // leave the phone running and registered.
    void unsolicitedRefers()
    {
        if (!KamailioPeer::available() || QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty())
            QSKIP("kamailio or sipp is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        const std::unique_ptr<ReSipHandler> handler = registeredPhone(kamailio, kport, 60);
        QVERIFY2(handler, qPrintable(kamailio.log()));
        ReSipHandler &h = *handler;
        SipAccount *a = m_settings->getAccountList().first();
        // The spies are made after the first registration, so the count of 1 further down stands
        // for the new registration alone.
        QSignalSpy ok(h.getNotifier(), &SipQtNotifier::registerOK);
        QSignalSpy failed(h.getNotifier(), &SipQtNotifier::registerFail);

        QElapsedTimer since;
        since.start();
        const QString phone =
            QStringLiteral("127.0.0.1:%1").arg(h.getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));
        SippRun fromRegistrar, fromStranger;
        for (auto [sipp, source] : {std::pair{&fromRegistrar, "127.0.0.1"}, std::pair{&fromStranger, "127.0.0.2"}}) {
            // Borrows a free port on the source address from the system and gives it back at once,
            // so that SIPp can bind it a moment later.
            QUdpSocket s;
            s.bind(QHostAddress(QLatin1String(source)), 0);
            const quint16 port = s.localPort();
            s.close();
            // Each SIPp makes 25 calls. start() does not wait for them to end, so the two sources
            // send at the same time.
            sipp->start(QStringLiteral("unsolicited-refer.xml"), QLatin1String(source), port, phone, {}, 25);
        }
        QVERIFY2(fromRegistrar.finish() == 0, qPrintable(fromRegistrar.output()));
        QVERIFY2(fromStranger.finish() == 0, qPrintable(fromStranger.output()));
        // Fills up to 10 s from the start, to let delayed effects appear. If SIPp took 4 s, 6 s
        // remain; if it took longer than 10, qMax() turns the negative rest into 0.
        QTest::qWait(int(qMax<qint64>(0, 10000 - since.elapsed())));
        QCOMPARE(a->getAccountState(), SipAccount::ACCOUNT_REGISTERED);
        // A new registration that succeeds shows that the stack still works and has not just kept
        // its old account state.
        QCOMPARE(h.doRegister(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ok.count(), 1, 10000);
        QCOMPARE(failed.count(), 0);
    }

    // Quitting while registered: the shutdown ends once the registrar has answered the
    // un-REGISTER, not at the stack's next look at it (once a second from its start).
    void shutdownEndsWithTheUnregister()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        QVERIFY2(registrarAccount(kamailio, kport, 60), qPrintable(kamailio.log()));
        // Started right before the handler is made, because the stack's looks once a second are
        // reckoned from its start.
        QElapsedTimer sinceStart;
        sinceStart.start();
        ReSipHandler h(nullptr, m_settings.get());
        QSignalSpy ok(h.getNotifier(), &SipQtNotifier::registerOK);
        QCOMPARE(h.doRegister(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ok.count(), 1, 10000);
        const int registers = kamailio.requests().filter(QStringLiteral("REQ REGISTER")).size();
        // Just after one of the stack's looks, so that the next is most of a second away.
        QVERIFY(sinceStart.elapsed() < 1000);
        // The check above keeps this wait positive: after 300 ms it is 850 ms. The shutdown then
        // begins about 1.15 s after the start, with the next look due at about 2 s.
        QTest::qWait(int(1150 - sinceStart.elapsed()));

        QSignalSpy done(h.getNotifier(), &SipQtNotifier::sipShutdownRequestProcessed);
        QElapsedTimer shutdown;
        shutdown.start();
        QCOMPARE(h.requestShutdown(), 0);
        QVERIFY(done.wait(5000));
        const qint64 ms = shutdown.elapsed();
        QCOMPARE(h.getStatus(), 4);
        // The shutdown must not be quick by leaving out the un-REGISTER, so the registrar has to
        // have logged another REGISTER.
        QTRY_VERIFY(kamailio.requests().filter(QStringLiteral("REQ REGISTER")).size() > registers);
        // Waiting for the next look would take around 850 ms, so 400 ms tells the two cases apart
        // with room for a slow machine.
        QVERIFY2(ms < 400, qPrintable(QStringLiteral("shutdown took %1 ms").arg(ms)));
    }

    // A refresh that the registrar does not answer fails; the registration is tried again a
    // few seconds later and, once the registrar is back, requests for the user reach the phone.
    void registrationRetriedAfterOutage()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        // An expiry of 3 s makes the handler refresh soon, so the outage is noticed without a long
        // wait.
        const std::unique_ptr<ReSipHandler> phone = registeredPhone(kamailio, kport, 3);
        QVERIFY2(phone, qPrintable(kamailio.log()));
        SipAccount *a = m_settings->getAccountList().first();
        QSignalSpy ok(phone->getNotifier(), &SipQtNotifier::registerOK);
        QSignalSpy failed(phone->getNotifier(), &SipQtNotifier::registerFail);
        // The request goes to kamailio's port for the user ada, and the 200 shows that it reaches
        // the phone. The same question at the end of the test proves the way open again.
        QCOMPARE(statusOf("OPTIONS", kport, "ada"), 200);

        kamailio.stop();
        // A SIP request that gets no answer is given up after 32 s by the standard's timers, so
        // the limit lies above that.
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() >= 1, 40000);
        QCOMPARE(a->getAccountState(), SipAccount::ACCOUNT_UNREGISTERED);
        QVERIFY2(kamailio.startRegistrar(kport, QStringLiteral("ada"), QStringLiteral("s3cret")),
                 qPrintable(kamailio.log()));
        QElapsedTimer back;
        back.start();
        QTRY_VERIFY_WITH_TIMEOUT(ok.count() >= 1, 30000);
        qInfo("registered again %lld ms after the registrar came back, after %d failures",
              back.elapsed(),
              int(failed.count()));
        QCOMPARE(a->getAccountState(), SipAccount::ACCOUNT_REGISTERED);
        QCOMPARE(statusOf("OPTIONS", kport, "ada"), 200);
    }

    // A registrar given by name on a machine whose DNS server cannot be reached, or does not
    // answer, or answers with an error: the lookup costs no CPU while it fails, the log stays
    // short, the window learns of the failure, the registration is tried again later and later,
    // and the shutdown does not wait for the lookup. Each kind runs at the same time as the
    // others in a network and mount namespace of its own, whose resolv.conf names the server.
    void unreachableResolver()
    {
        // The test runs its own program again for each kind. The variable is set only for those
        // inner runs, which turn off here into the real test.
        if (qEnvironmentVariableIsSet("ZCTI_RESOLVER_KIND"))
            return unreachableResolverInside(qEnvironmentVariable("ZCTI_RESOLVER_KIND"));
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("unshare is not installed");
        // A trial run of "true" in new namespaces finds out whether they are permitted, so that a
        // refusal skips the test and does not fail it four times.
        if (QProcess::execute(QStringLiteral("unshare"),
                              {QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("true")})
            != 0)
            QSKIP("unshare -n -m is not permitted here");
        // The kind, and the server its resolv.conf names: an address without a route, and
        // addresses of the namespace's loopback where the test binds nothing, a socket that
        // never answers, and one that answers SERVFAIL.
        const QList<std::pair<QString, QString>> kinds{
            {QStringLiteral("no route"), QStringLiteral("192.0.2.53")},
            {QStringLiteral("port unreachable"), QStringLiteral("127.0.0.3")},
            {QStringLiteral("silent"), QStringLiteral("127.0.0.4")},
            {QStringLiteral("servfail"), QStringLiteral("127.0.0.5")}};
        QTemporaryDir dir;
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const auto &[kind, server] : kinds) {
            QFile conf(dir.filePath(QString(kind).replace(QLatin1Char(' '), QLatin1Char('-'))));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write("nameserver " + server.toLatin1() + "\n");
            conf.close();
            auto &inside = runs.emplace_back(new QProcess);
            inside->setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZCTI_RESOLVER_KIND"), kind);
            env.insert(QStringLiteral("ZCTI_RESOLVER_ADDRESS"), server);
            inside->setProcessEnvironment(env);
            // sh passes the arguments after its script as $0, the resolver file, and $1, this test
            // program. A new network namespace starts with loopback down, hence the ip command.
            // The bind mount covers resolv.conf inside the private mount namespace alone, and exec
            // makes the test's exit code that of the process.
            inside->start(QStringLiteral("unshare"),
                          {QStringLiteral("-n"),
                           QStringLiteral("-m"),
                           QStringLiteral("sh"),
                           QStringLiteral("-c"),
                           QStringLiteral("ip link set lo up && mount --bind \"$0\" /etc/resolv.conf && exec \"$1\" "
                                          "unreachableResolver"),
                           conf.fileName(),
                           QCoreApplication::applicationFilePath()});
        }
        // Failures are collected and checked after the loop, so one failing kind does not hide the
        // results of the others.
        QString failed;
        for (int i = 0; i < int(runs.size()); ++i) {
            QProcess &inside = *runs[i];
            // The runs were started before this loop and go on side by side, so waiting for them
            // in turn takes about as long as the slowest.
            const bool finished = inside.waitForFinished(60000);
            const QString out = QString::fromLocal8Bit(inside.readAll());
            for (const QString &line : out.split(QLatin1Char('\n'))) {
                // Measurements from the inner runs are passed on under the name of their kind; the
                // cut after ") " removes the prefix with the test's name.
                if (line.startsWith(QLatin1String("QINFO")))
                    qInfo("%s: %s",
                          qPrintable(kinds[i].first),
                          qPrintable(line.mid(line.indexOf(QLatin1String(") ")) + 2)));
            }
            // The PASS line is required besides exit code 0, because an inner run that was skipped
            // would also exit with 0.
            if (!finished || inside.exitCode() != 0
                || !out.contains(QLatin1String("PASS   : TestReSipHandler::unreachableResolver()")))
                failed += kinds[i].first + QLatin1String(": ") + out.right(1500) + QLatin1Char('\n');
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    // A registered stack with nothing to do does not wake its thread: the event loop sleeps.
    void idleStackSleeps()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        // The expiry of 600 s keeps a refresh from falling into the 3 s that are measured.
        const std::unique_ptr<ReSipHandler> phone = registeredPhone(kamailio, kport, 600);
        QVERIFY2(phone, qPrintable(kamailio.log()));
        QTest::qWait(500);
        // Reads how often the calling thread has gone to sleep of its own accord, which the kernel
        // counts in its status file. The label is 24 characters long, hence mid(24). -1 means that
        // the number could not be read.
        const auto switches = [] {
            QFile status(QStringLiteral("/proc/thread-self/status"));
            if (!status.open(QIODevice::ReadOnly))
                return -1;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    return line.mid(24).trimmed().toInt();
            }
            return -1;
        };
        const int before = switches();
        // A plain event loop with one timer is used because QTest::qWait() wakes up at short
        // intervals itself and would be counted.
        QEventLoop idle;
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        idle.exec();
        const int wakeups = switches() - before;
        qInfo("%d wakeups in 3 s", wakeups);
        // If the file could not be read, both readings would be -1 and their difference 0, which
        // would pass the limit below.
        QVERIFY(before >= 0);
        // A loop that polled every 100 ms would wake about 30 times in 3 s.
        QVERIFY(wakeups < 15);
    }

    // The mapping is asked from the SIP UDP socket itself: kamailio sees the phone's SIP port.
    void stunAddressFromConfiguredServer()
    {
        if (!KamailioPeer::available())
            QSKIP("kamailio is not installed");
        KamailioPeer kamailio;
        const quint16 kport = freeLocalPort();
        QVERIFY2(kamailio.start(kport), qPrintable(kamailio.log()));
        m_settings->setStunServer(QStringLiteral("127.0.0.1"), kport);
        ReSipHandler h(nullptr, m_settings.get());
        const SipTuple mapped = h.getStunAddress();
        QCOMPARE(mapped.address, QStringLiteral("127.0.0.1"));
        // No NAT lies between the two on loopback, so the mapped port is the local SIP port. Any
        // other number would mean that a different socket had asked.
        QCOMPARE(int(mapped.port), h.getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP));

        // The stack still answers on that socket after the STUN exchange (no PBX is configured:
        // an OPTIONS from anywhere is refused).
        QCOMPARE(statusOf("OPTIONS", mapped.port), 403);

        // STUN as NAT method: the registration advertises the mapped address.
        h.setNatTraversalMethod(TAL::NAT_STUN);
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        m_settings->getAccountList().append(a);
        // The NAT method was set before this call, and the profile takes the mapped address from
        // there as its host and port.
        const QSharedPointer<SipUserProfile> profile = h.createUserProfileForAccount(a);
        QCOMPARE(profile->overrideHost, mapped.address);
        QCOMPARE(profile->overridePort, int(mapped.port));
    }

    void stunWithoutServer()
    {
        m_settings->setStunServer(QString(), 3478);
        ReSipHandler h(nullptr, m_settings.get());
        h.setNatTraversalMethod(TAL::NAT_STUN);
        QElapsedTimer t;
        t.start();
        const SipTuple mapped = h.getStunAddress();
        // Without a server the result is an empty address and port 0, and it has to come back
        // within the 5 s checked below instead of waiting for an answer.
        QVERIFY(mapped.address.isEmpty());
        QCOMPARE(int(mapped.port), 0);
        QVERIFY(t.elapsed() < 5000);
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        m_settings->getAccountList().append(a);
        // With STUN chosen but no mapping found, the override stays empty, so the profile does not
        // advertise an empty mapping as its address.
        QVERIFY(h.createUserProfileForAccount(a)->overrideHost.isEmpty());
    }

    void maskCredentials_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("expected");
        // Header names match in any case, and the spacing after the colon is kept as it was.
        // Masking stops at the blank line: the body reads like a header but passes unchanged.
        QTest::newRow("both headers, body untouched")
            << QByteArray(
                   "REGISTER sip:a SIP/2.0\r\nAuthorization: Digest username=\"a\", response=\"12ab\"\r\n"
                   "proxy-authorization:Digest response=\"34cd\"\r\nContent-Length: 27\r\n\r\n"
                   "Authorization: Digest stays")
            << QByteArray(
                   "REGISTER sip:a SIP/2.0\r\nAuthorization: Digest ********\r\n"
                   "proxy-authorization:Digest ********\r\nContent-Length: 27\r\n\r\n"
                   "Authorization: Digest stays");
        // A line that begins with a blank continues the header above it. It has to go together
        // with that header, or the response on the second line would remain readable.
        QTest::newRow("folded header")
            << QByteArray(
                   "INVITE sip:a SIP/2.0\r\nProxy-Authorization: Digest username=\"a\",\r\n response=\"12ab\"\r\n"
                   "To: <sip:a>\r\n\r\n")
            << QByteArray("INVITE sip:a SIP/2.0\r\nProxy-Authorization: Digest ********\r\nTo: <sip:a>\r\n\r\n");
        // A challenge carries the realm and nonce chosen by the server and no answer computed from
        // the password, so it stays in the log.
        QTest::newRow("challenge is kept")
            << QByteArray("SIP/2.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n\r\n")
            << QByteArray("SIP/2.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n\"\r\n\r\n");
    }
    void maskCredentials()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, expected);
        QCOMPARE(TalResipSipLoggingHandler::maskCredentials(message), expected);
    }

    // The stack's resolver is given only the name servers with a route; other lines stay.
    void resolverConfKeepsRoutedServers_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("one of two routed")
            << QByteArray("search example.test\nnameserver 192.0.2.53\nnameserver  127.0.0.1 \noptions rotate\n")
            << QByteArray("search example.test\nnameserver  127.0.0.1 \noptions rotate\n");
        // No line is left, so the result is empty. The last line is handled although no newline
        // ends it.
        QTest::newRow("none routed") << QByteArray("nameserver 192.0.2.53\nnameserver 198.51.100.1") << QByteArray();
        // A server given by name is dropped, while the commented line stays: only lines that start
        // with the keyword are judged.
        QTest::newRow("not an address") << QByteArray("nameserver dns.example.test\n# nameserver 192.0.2.53\n")
                                        << QByteArray("# nameserver 192.0.2.53\n");
    }
    void resolverConfKeepsRoutedServers()
    {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, expected);
        // The route check is passed in as a function, so these results do not depend on the
        // routing table of the machine. routeExists() is tried separately below.
        QCOMPARE(SipResolverConf::filter(system,
                                         [](const QByteArray &address) {
                                             return address == "127.0.0.1";
                                         }),
                 expected);
        QVERIFY(SipResolverConf::routeExists("127.0.0.1"));
        QVERIFY(!SipResolverConf::routeExists("dns.example.test"));
    }

    // A line repeated within the window is written once, then once more with its count when
    // another line comes or the log is closed.
    void logRepeatsCollapse()
    {
        TalResipSipLoggingHandler::RepeatFilter filter;
        QStringList written;
        // The first "a" is written and two more are counted. "b" brings out "a (repeated 2 times)"
        // and then itself, and its own repeat is held back until the last "a" arrives.
        for (const char *line : {"a", "a", "a", "b", "b", "a"})
            written += filter.pass(QLatin1String(line));
        // Nothing is pending at this point, since the last "a" was not repeated, so flush() adds
        // no line here or in the check after the comparison.
        written += filter.flush();
        QCOMPARE(written,
                 (QStringList{QStringLiteral("a"),
                              QStringLiteral("a (repeated 2 times)"),
                              QStringLiteral("b"),
                              QStringLiteral("b (repeated 1 times)"),
                              QStringLiteral("a")}));
        QVERIFY(filter.flush().isEmpty());
    }

private:
    // unreachableResolver's case, in its namespace: the registrar and proxy are a name, as the
    // program configures them.
    void unreachableResolverInside(const QString &kind)
    {
        const QHostAddress server(qEnvironmentVariable("ZCTI_RESOLVER_ADDRESS"));
        const bool noRoute = kind == QLatin1String("no route");
        QUdpSocket dns;
        // For the other two kinds the port stays unbound: "no route" has no such address yet, and
        // "port unreachable" needs it closed.
        if (kind == QLatin1String("silent") || kind == QLatin1String("servfail"))
            QVERIFY2(dns.bind(server, 53), qPrintable(dns.errorString()));
        int queries = 0;
        connect(&dns, &QUdpSocket::readyRead, this, [&] {
            while (dns.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                QByteArray query(int(dns.pendingDatagramSize()), 0);
                dns.readDatagram(query.data(), query.size(), &from, &port);
                ++queries;
                // 12 bytes are the length of a DNS header, so anything shorter cannot be turned
                // into an answer. The silent kind reads and counts the query, then lets it go.
                if (kind == QLatin1String("silent") || query.size() < 12)
                    continue;
                // The query back as a response: QR, RD as asked, RA, RCODE 2; no records.
                QByteArray answer = query;
                answer[2] = char(0x80 | (query[2] & 0x01));
                answer[3] = char(0x82);
                // Bytes 6 to 11 are the three counts of answer, authority and additional records.
                // The question count before them stays, because the question is sent back with the
                // answer.
                answer.replace(6, 6, QByteArray(6, 0));
                dns.writeDatagram(answer, from, port);
            }
        });

        // With any interface allowed, the handler has to find its address toward a PBX it knows by
        // name only, so the failing lookup already matters during construction.
        m_settings->setLocalIpAddress(QStringLiteral("0.0.0.0"));
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("pbx.example.test"), 5060, 5060, 5061));
        m_settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("pbx.example.test"), 5060, 5060, 5061));
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        m_settings->getAccountList().append(a);
        QElapsedTimer made;
        made.start();
        // Held by pointer so that reset() can end it at a chosen moment and the shutdown can be
        // timed.
        auto h = std::make_unique<ReSipHandler>(nullptr, m_settings.get());
        // Its address toward the PBX is not waited for longer than a moment.
        qInfo("handler made in %lld ms", made.elapsed());
        QVERIFY(made.elapsed() < 1000);
        QElapsedTimer since;
        QList<qint64> failures;
        // The lambda refers to local variables, which is in order because the handler that emits
        // the signal is destroyed before this function returns.
        connect(h->getNotifier(), &SipQtNotifier::registerFail, this, [&](int account, int code) {
            QCOMPARE(account, 0);
            failures.append(since.elapsed());
            qInfo("registration failed with %d after %lld ms", code, since.elapsed());
            // The name server gets a route after the second failure: the next try asks it.
            if (noRoute && failures.size() == 2) {
                // The address is added while the signal is being handled, so it is in place before
                // the next try. It exists only in this run's network namespace.
                QCOMPARE(QProcess::execute(QStringLiteral("ip"),
                                           {QStringLiteral("addr"),
                                            QStringLiteral("add"),
                                            server.toString() + QLatin1String("/32"),
                                            QStringLiteral("dev"),
                                            QStringLiteral("lo")}),
                         0);
                // From here on the server answers this kind with SERVFAIL too, and the queries
                // counter shows that the new route was used.
                QVERIFY2(dns.bind(server, 53), qPrintable(dns.errorString()));
            }
        });
        // The clock adds up the CPU time of all threads of the process, so a spinning resolver
        // thread is included. The result is in milliseconds, like elapsed().
        const auto cpu = [] {
            timespec ts{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
            return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
        };
        // Counts the lines in the log files of the test's directory; the difference of two calls
        // gives what was written between them.
        const auto logLines = [&] {
            int lines = 0;
            for (const QString &name :
                 QDir(m_dir->path()).entryList({QStringLiteral("*.txt"), QStringLiteral("*.log")})) {
                QFile f(m_dir->filePath(name));
                if (f.open(QIODevice::ReadOnly))
                    lines += f.readAll().count('\n');
            }
            return lines;
        };
        // Both starting values are taken after the handler is made, so the cost of construction
        // does not count.
        const double before = cpu();
        const int linesBefore = logLines();
        since.start();
        QCOMPARE(h->doRegister(0), 0);
        // Other requests to the name go through the stack's resolver itself: it must not spin
        // either.
        QCOMPARE(h->sendMessage(0, QStringLiteral("sip:bob@pbx.example.test"), QStringLiteral("hi")), 0);
        // The wait is constant, so that all kinds are measured over the same span, and the event
        // loop goes on serving the DNS socket and the retries.
        QTest::qWait(18000);
        // The limit of 0.05 allows 900 ms of CPU time in 18000 ms. The line rate is scaled in the
        // same way: 30 lines in 18 s are 100 a minute.
        const double share = (cpu() - before) / double(since.elapsed());
        const double perMinute = (logLines() - linesBefore) * 60000.0 / double(since.elapsed());
        qInfo("cpu %.1f %% while the lookup fails, %.0f log lines a minute", share * 100, perMinute);
        QVERIFY(share < 0.05);
        // Three failed tries in the window write about 90 to 100 lines a minute; a resolver
        // that spins writes thousands.
        QVERIFY2(perMinute < 300, qPrintable(QString::number(perMinute)));
        // The window learns of the failure as soon as the stack knows the name cannot be
        // resolved: at once when nothing can answer; a server that stays silent is given the
        // transaction's time.
        QTRY_VERIFY_WITH_TIMEOUT(!failures.isEmpty(), 20000);
        QCOMPARE(a->getAccountState(), SipAccount::ACCOUNT_UNREGISTERED);
        // The time was stored when the signal came, so it does not include the 18 s spent waiting
        // above. The 36 s for the silent kind leave a margin over the 32 s a transaction lasts.
        QVERIFY2(failures.first() < (kind == QLatin1String("silent") ? 36000 : 2000),
                 qPrintable(QString::number(failures.first())));
        if (noRoute) {
            // The third failure comes after the route was added. That queries were seen shows that
            // the running handler noticed the new route without a restart.
            QTRY_VERIFY_WITH_TIMEOUT(failures.size() >= 3, 20000);
            QVERIFY(queries > 0);
        }
        QElapsedTimer t;
        t.start();
        // Destroys the handler while its registration is still failing; a lookup or a pending
        // retry may not hold this up for 2 s.
        h.reset();
        qInfo("shut down in %lld ms", t.elapsed());
        QVERIFY(t.elapsed() < 2000);
        // Tried again after a pause that grows: no loop of lookups.
        for (int i = 1; i < failures.size(); ++i) {
            // Failures at 0, 2000 and 6000 ms would pass: both pauses reach 1000 ms, and the
            // second, 4000, is longer than the first. With a single failure there is no pause to
            // compare.
            QVERIFY(failures[i] - failures[i - 1] >= 1000);
            if (i >= 2)
                QVERIFY(failures[i] - failures[i - 1] > failures[i - 1] - failures[i - 2]);
        }
    }

    // SIP over TLS, trusting the CA `ca` of the test PKI (copied into certDir).
    bool useTls(const TestCertificates &pki, const QString &ca, QTemporaryDir &certDir)
    {
        // QFile::copy() does not overwrite, so certDir must not hold a pbx.pem yet. The directory
        // belongs to the caller, which declares it before the handler so that it outlives it.
        if (!QFile::copy(pki.certificatePath(ca), certDir.filePath(QStringLiteral("pbx.pem"))))
            return false;
        m_settings->enableTls(true);
        m_settings->setCertDir(certDir.path());
        // Makes TLS the default as well as enabling it, so that servers given without a transport,
        // as in tlsServerGivenByAddress(), are reached over TLS.
        m_settings->setDefaultSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::TLS);
        return true;
    }

    // kamailio as registrar on port, and the account "ada" registering there; null when
    // kamailio did not start.
    SipAccount *registrarAccount(KamailioPeer &kamailio, quint16 port, int expiry)
    {
        // Nothing in the settings is touched when kamailio does not start, and the null result
        // lets the caller report kamailio's log.
        if (!kamailio.startRegistrar(port, QStringLiteral("ada"), QStringLiteral("s3cret")))
            return nullptr;
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), port, port, port));
        m_settings->setDefaultRegistrar(SipServerNetInfo(QStringLiteral("127.0.0.1"), port, port, port));
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("ada"));
        a->setPassword(QStringLiteral("s3cret"));
        // The expiry decides when the handler refreshes: callers pass 3 s to see a refresh soon
        // and 60 or 600 s to keep it out of the way.
        a->setExpireTime(expiry);
        m_settings->getAccountList().append(a);
        return a;
    }
    // That account registered through a new handler; null when kamailio or the registration
    // failed.
    std::unique_ptr<ReSipHandler> registeredPhone(KamailioPeer &kamailio, quint16 port, int expiry)
    {
        if (!registrarAccount(kamailio, port, expiry))
            return nullptr;
        auto h = std::make_unique<ReSipHandler>(nullptr, m_settings.get());
        // Connected before doRegister() so that an early success is counted. The spy ends with
        // this function, so callers that watch later registrations make their own and start from
        // 0.
        QSignalSpy ok(h->getNotifier(), &SipQtNotifier::registerOK);
        // The wait begins only if the registration could be started. On a failure or after 10 s
        // the null return also destroys the handler.
        if (h->doRegister(0) != 0
            || !QTest::qWaitFor(
                [&] {
                    return ok.count() == 1;
                },
                10000))
            return nullptr;
        return h;
    }

    // Members are destroyed in reverse order, so the settings go before the directory that they
    // were given for their logs.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EngineSettings> m_settings;
};

// Creates a QCoreApplication, which supplies the event loop for signals and sockets and needs no
// display.
QTEST_GUILESS_MAIN(TestReSipHandler)
#include "tst_resiphandler.moc"
