/*
 * Tests the parts of the SIP handler that work without a SIP stack: state flags, address parsing,
 * server address building and the rewriting of Via headers. BaseOnlyHandler fills in the
 * operations with fixed answers, so what the cases see through it comes from the base class.
 * init() builds new settings and a new handler before each case and each table row, so a change
 * made by one row does not reach the next. The expected results stand in the _data() tables, and
 * the matching slot runs once per row.
 */
#include "EngineSettings.h"
#include "MvSipHandlerIface.h"
#include "ReSipHandler.h"
#include "ResipViaDecorator.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"

#include <QtTest/QtTest>

namespace
{
// The base alone: every SIP operation answers "not offered".
class BaseOnlyHandler : public MvSipHandlerIface
{
public:
    using MvSipHandlerIface::MvSipHandlerIface;
    // A null pointer says that no account matches. With override on these methods, a changed
    // signature in the base class becomes a compile error here instead of a silent new overload.
    SipAccount *findSipAccountWithUserProfile(const QSharedPointer<SipUserProfile> *) const override
    {
        return nullptr;
    }
    void setUserAgentString(const QString &) override
    {
    }
    int prepareShutdown() override
    {
        return NOT_OFFERED;
    }
    int requestShutdown() override
    {
        return NOT_OFFERED;
    }
    // A string cannot carry NOT_OFFERED, so the answer here is an empty one, as in
    // getEnabledSipMethods().
    QString getSipBindIP() const override
    {
        return QString();
    }
    int getLocalSipPort(TAL::CallSignalingTransportProtocol::ProtocolType) const override
    {
        return NOT_OFFERED;
    }
    int enableSipOptionsKeepalives(bool, unsigned int, unsigned char) override
    {
        return NOT_OFFERED;
    }
    int doRegister(int) override
    {
        return NOT_OFFERED;
    }
    int doUnregister(int) override
    {
        return NOT_OFFERED;
    }
    int sendInvite(MoIpLine *, const QString &, const QString &, const TalCallOptions &) override
    {
        return NOT_OFFERED;
    }
    int sendBusy(MoIpLine *, int) override
    {
        return NOT_OFFERED;
    }
    int sendCancel(MoIpLine *) override
    {
        return NOT_OFFERED;
    }
    int sendOK(MoIpLine *, const QString &) override
    {
        return NOT_OFFERED;
    }
    int sendBye(MoIpLine *) override
    {
        return NOT_OFFERED;
    }
    int sendInfo(MoIpLine *, const QString &, const QString &) override
    {
        return NOT_OFFERED;
    }
    int sendSessionProgress(MoIpLine *, const QString &) override
    {
        return NOT_OFFERED;
    }
    int sendSubscribe(int, const QString &, const QString &, const QString &, unsigned short) override
    {
        return NOT_OFFERED;
    }
    int sendUnSubscribe(int, const QString &, const QString &) override
    {
        return NOT_OFFERED;
    }
    int sendRedirect(MoIpLine *, const QString &) override
    {
        return NOT_OFFERED;
    }
    int sendRefer(MoIpLine *, const QString &) override
    {
        return NOT_OFFERED;
    }
    int sendMessage(int, const QString &, const QString &) override
    {
        return NOT_OFFERED;
    }
    int sendNotify(int, const QString &, const QString &, const QString &, const QString &) override
    {
        return NOT_OFFERED;
    }
    int bridgeLinesRemotely(MoIpLine *, MoIpLine *) override
    {
        return NOT_OFFERED;
    }
    int sendNotifyUpdate(int, const QString &, const QString &) override
    {
        return NOT_OFFERED;
    }
    int addServiceSubscriptionHandling(const QString &, const QString &) override
    {
        return NOT_OFFERED;
    }
    int removeServiceSubscriptionHandling(const QString &) override
    {
        return NOT_OFFERED;
    }
    int updateLineOnHoldStatus(MoIpLine *) override
    {
        return NOT_OFFERED;
    }
    int enableMethod(const QString &, const QString &) override
    {
        return NOT_OFFERED;
    }
    int disableMethod(const QString &) override
    {
        return NOT_OFFERED;
    }
    QString getEnabledSipMethods() const override
    {
        return QString();
    }
    int enableManualInfoResponse(bool) override
    {
        return NOT_OFFERED;
    }
    int enableManualMessageResponse(bool) override
    {
        return NOT_OFFERED;
    }
    void listManualMethods() override
    {
    }
    int respondToInfo(int, int, const QString &) override
    {
        return NOT_OFFERED;
    }
    int respondToMessage(int, int, const QString &) override
    {
        return NOT_OFFERED;
    }
};
} // namespace

class TestSipHandlerIface : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Incoming INVITEs find their account by this user part, whatever the host.
    void userOfFromAddress_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("user");
        QTest::newRow("sip") << "sip:201@pbx.example:5060"
                             << "201";
        // Without an "@" there is nothing to cut and the whole text is the user.
        QTest::newRow("no host") << "201"
                                 << "201";
        // Just "sip:" is taken off, so a sips address keeps its scheme and will not equal a bare
        // user name. The same goes for a display name in front, as in the next row.
        QTest::newRow("sips stays") << "sips:201@pbx.example"
                                    << "sips:201";
        QTest::newRow("display name stays") << "\"Ada\" <sip:201@pbx>"
                                            << "\"Ada\" <sip:201";
        QTest::newRow("empty") << ""
                               << "";
    }
    void userOfFromAddress()
    {
        QFETCH(QString, from);
        QTEST(extractUserFromFromHeader(from), "user");
    }

    void init()
    {
        // The log directory is a temporary one, which is removed together with the test object.
        TALLogConfig log;
        log.logDirectory = m_dir.path();
        m_settings.reset(new EngineSettings(log));
        // The first argument is null because no case here works with a phone line.
        m_handler.reset(new BaseOnlyHandler(nullptr, m_settings.get()));
    }

    void construction()
    {
        QVERIFY(m_handler->getNotifier());
        QCOMPARE(m_handler->getStatus(), 0);
        // -1 stands for no active account until one is set.
        QCOMPARE(m_handler->getActiveSipAccount(), -1);
        QVERIFY(!m_handler->isDNDEnabled());
        QVERIFY(m_handler->isAutomaticRingingEnabled());
        // The index is stored as given: the settings hold no account added by this test, and 3 is
        // still accepted with 0.
        QCOMPARE(m_handler->setActiveSipAccount(3), 0);
        QCOMPARE(m_handler->getActiveSipAccount(), 3);
        QCOMPARE(m_handler->enableDND(true), 0);
        QVERIFY(m_handler->isDNDEnabled());
        // The argument says whether to disable, so true turns ringing off and
        // isAutomaticRingingEnabled() reads the other way round.
        QCOMPARE(m_handler->disableAutomaticRinging(true), 0);
        QVERIFY(!m_handler->isAutomaticRingingEnabled());
    }

    void telephoneUsername_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("phone");
        // A telephone user is an optional plus followed by digits, after which groups of one dash
        // and one digit may come. So 045-1-2-3 passes, while 12-34 fails for its two digits after
        // the dash and 12--3 for its second dash.
        QTest::newRow("digits") << "201" << true;
        QTest::newRow("plus digits") << "+39045123" << true;
        QTest::newRow("dash digit groups") << "045-1-2-3" << true;
        QTest::newRow("letter") << "20a1" << false;
        QTest::newRow("dash after plus") << "+-1" << false;
        QTest::newRow("two dashes") << "12--3" << false;
        QTest::newRow("dash two digits") << "12-34" << false;
        // At least one digit is needed, so empty text is no telephone number.
        QTest::newRow("empty") << "" << false;
    }
    void telephoneUsername()
    {
        QFETCH(QString, user);
        QTEST(MvSipHandlerIface::isTelephoneUsername(user), "phone");
    }

    void serverAddresses_data()
    {
        // 0 is UDP, 1 TCP and 2 TLS. The number also selects the port from the three given to each
        // server, so the account's proxy is reached at 5070, 5071 or 5072.
        QTest::addColumn<int>("transport");
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<int>("registrarPort");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("proxyAddress");
        QTest::addColumn<QString>("registrarUri");
        QTest::addColumn<QString>("aor");
        // 5060 is the default for UDP and is left out of the registrar strings, while the proxy
        // address shows its port in each row. A user that passes isTelephoneUsername() adds
        // user=phone to the registrar URI but not to the address of record.
        QTest::newRow("udp default port, phone user") << 0 << "p.example" << 5060 << "201"
                                                      << "p.example:5070"
                                                      << "sip:r.example;user=phone"
                                                      << "sip:201@r.example";
        QTest::newRow("udp other port") << 0 << "p.example" << 5090 << "ada"
                                        << "p.example:5070"
                                        << "sip:r.example:5090"
                                        << "sip:ada@r.example:5090";
        // TCP is named by a transport parameter in all three strings; the UDP rows have none.
        QTest::newRow("tcp") << 1 << "p.example" << 5060 << "ada"
                             << "p.example:5071;transport=tcp"
                             << "sip:r.example;transport=tcp"
                             << "sip:ada@r.example;transport=tcp";
        // For TLS the default port is 5061, so that is the one left out. The transport is named in
        // the proxy address but not in the registrar strings.
        QTest::newRow("tls default port") << 2 << "p.example" << 5061 << "ada"
                                          << "p.example:5072;transport=tls"
                                          << "sip:r.example"
                                          << "sip:ada@r.example";
        // The default depends on the transport: 5060 is dropped for UDP and TCP but has to be
        // written out for TLS.
        QTest::newRow("tls 5060 is not the default") << 2 << "p.example" << 5060 << "ada"
                                                     << "p.example:5072;transport=tls"
                                                     << "sip:r.example:5060"
                                                     << "sip:ada@r.example:5060";
        QTest::newRow("unset proxy uses engine default") << 0 << "0.0.0.0" << 5060 << "ada"
                                                         << "def.example:6060"
                                                         << "sip:r.example"
                                                         << "sip:ada@r.example";
        QTest::newRow("empty proxy uses engine default") << 1 << "" << 5060 << "ada"
                                                         << "def.example:6061;transport=tcp"
                                                         << "sip:r.example;transport=tcp"
                                                         << "sip:ada@r.example;transport=tcp";
    }
    void serverAddresses()
    {
        QFETCH(int, transport);
        QFETCH(QString, proxy);
        QFETCH(int, registrarPort);
        QFETCH(QString, user);
        // Both settings are made before the strings are calculated, since the handler reads them
        // through the settings object it was built with.
        m_settings->setDefaultSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType(transport));
        m_settings->setDefaultProxy(SipServerNetInfo(QStringLiteral("def.example"), 6060, 6061, 6062));
        SipAccount a;
        a.setUserName(user);
        a.setProxy(RemoteSipServerInfo(proxy, 5070, 5071, 5072));
        // The same port in all three places makes the row's registrarPort count whatever the
        // transport.
        a.setRegistrar(RemoteSipServerInfo(QStringLiteral("r.example"), registrarPort, registrarPort, registrarPort));
        QTEST(m_handler->calculateProxyAddressForAccount(&a), "proxyAddress");
        QString uri, aor;
        // The results come back through the last two arguments: the registrar URI first, then the
        // address of record.
        m_handler->calculateRegisterStrings(&a, uri, aor);
        QTEST(uri, "registrarUri");
        QTEST(aor, "aor");
    }

    void parseAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("defaultPort");
        QTest::addColumn<QString>("result");
        // An address that is refused gives an empty string, and so does one of blanks alone.
        // Callers therefore cannot tell the two apart.
        QTest::newRow("empty") << "   " << false << "";
        // Outer blanks are trimmed, and "sip:" is put in front when there is no scheme.
        QTest::newRow("no scheme") << " 201@pbx.example " << false << "sip:201@pbx.example";
        QTest::newRow("sips kept") << "sips:201@pbx.example" << false << "sips:201@pbx.example";
        // Blanks around the name are trimmed, and one blank is left before the bracket. Without a
        // name, as in the next row, the brackets go too.
        QTest::newRow("display name") << "  Ada Lovelace  <sip:ada@pbx.example> " << false
                                      << "Ada Lovelace <sip:ada@pbx.example>";
        QTest::newRow("brackets without name") << "<sip:ada@pbx.example>" << false << "sip:ada@pbx.example";
        // Brackets have to come as a pair in the right order; one alone or a reversed pair is
        // refused.
        QTest::newRow("open bracket only") << "Ada <sip:ada@pbx.example" << false << "";
        QTest::newRow("reversed brackets") << "Ada >sip:ada@pbx.example<" << false << "";
        // There must be exactly one "@", so none and two are both refused.
        QTest::newRow("no at") << "sip:pbx.example" << false << "";
        QTest::newRow("two ats") << "sip:a@b@pbx.example" << false << "";
        // Colons are limited: one after the scheme and one before the port. Three are too many,
        // and in the next row two are refused because the scheme is tel.
        QTest::newRow("three colons") << "sip:a@b:1:2" << false << "";
        QTest::newRow("two colons, not sip") << "tel:a@b:5060" << false << "";
        QTest::newRow("port") << "sip:a@10.0.0.1:5070" << false << "sip:a@10.0.0.1:5070";
        // The port must be a number, so the x in 50x0 makes the whole address invalid.
        QTest::newRow("bad port") << "sip:a@10.0.0.1:50x0" << false << "";
        // With the flag set, port 5060 is added to a numeric IP address without a port. A host
        // name stays as it is, which leaves the port open to a DNS lookup, and a port already
        // given is kept, as in the last row.
        QTest::newRow("ip gets default port") << "a@10.0.0.1" << true << "sip:a@10.0.0.1:5060";
        QTest::newRow("name gets no default port") << "a@pbx.example" << true << "sip:a@pbx.example";
        QTest::newRow("ip without flag") << "a@10.0.0.1" << false << "sip:a@10.0.0.1";
        QTest::newRow("no scheme with port") << "a@10.0.0.1:5070" << true << "sip:a@10.0.0.1:5070";
    }
    void parseAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, defaultPort);
        QTEST(m_handler->parseSipAddress(address, defaultPort), "result");
    }

    void ports()
    {
        // Both ends of the range from 0 to 65535 are included, so 0 counts as valid.
        QVERIFY(!MvSipHandlerIface::isValidPort(-1));
        QVERIFY(MvSipHandlerIface::isValidPort(0));
        QVERIFY(MvSipHandlerIface::isValidPort(65535));
        QVERIFY(!MvSipHandlerIface::isValidPort(65536));
    }

    void viaDecorator_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QByteArray>("via");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("rport without value goes")
            << "sip:user@198.51.100.7:40123" << QByteArray("SIP/2.0/UDP 10.0.0.5:5080;rport;branch=z9hG4bK1")
            << QByteArray("SIP/2.0/UDP 198.51.100.7:40123;branch=z9hG4bK1");
        // This Via has no port, and the new one is still written. Branch and x keep their order
        // after rport between them is taken out.
        QTest::newRow("rport with value goes, other parameters stay")
            << "sip:user@198.51.100.7:40123" << QByteArray("SIP/2.0/TCP 10.0.0.5;branch=z9hG4bK2;rport=5080;x=1")
            << QByteArray("SIP/2.0/TCP 198.51.100.7:40123;branch=z9hG4bK2;x=1");
        // With no parameters the result ends at the port, without a stray semicolon.
        QTest::newRow("no parameters") << "sip:user@203.0.113.1:5060" << QByteArray("SIP/2.0/UDP 10.0.0.5:5080")
                                       << QByteArray("SIP/2.0/UDP 203.0.113.1:5060");
    }
    void viaDecorator()
    {
        QFETCH(QString, uri);
        QFETCH(QByteArray, via);
        QFETCH(QByteArray, expected);
        const ResipViaDecorator decorator(uri);
        QCOMPARE(decorator.decorateMessage(via), expected);
        // clone() returns a new object that the caller owns, so it goes straight into a smart
        // pointer. The copy has to carry the address itself and give the same result.
        const std::unique_ptr<ResipViaDecorator> copy(decorator.clone());
        QCOMPARE(copy->decorateMessage(via), expected);
        // Both answers are false, so the stack is told not to carry the decorator over to the
        // CANCELs and failure ACKs it creates itself.
        QVERIFY(!decorator.copyToStackCancels());
        QVERIFY(!decorator.copyToStackFailureAcks());
    }

private:
    QTemporaryDir m_dir;
    // Declared before the handler, which holds a bare pointer to it: members are destroyed in
    // reverse order, so the handler goes first at the end.
    std::unique_ptr<EngineSettings> m_settings;
    std::unique_ptr<BaseOnlyHandler> m_handler;
};

QTEST_GUILESS_MAIN(TestSipHandlerIface)
#include "tst_siphandleriface.moc"
