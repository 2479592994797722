// Status, administrative, channel-status, forwarding and raw requests
// against the fake CTI server: every request compared whole with the lines
// its operation logs, the API-version forms, the calling convention, and
// sends that fail.
#include "FeatureSession.h"
#include "ZXmlMessage.h"

#include <QtTest/QtTest>

#include <functional>

using Operation = std::function<bool(Linkora &)>;
Q_DECLARE_METATYPE(Operation)

namespace
{

QString line(int priority, const QString &signature, const QString &text)
{
    return QString::number(priority) + QLatin1Char(' ') + signature + QLatin1Char(' ') + text;
}

const QLatin1String kTokenSig("bool Linkora::setDeviceToken(const QString &, LINKORA::NotificationService)");
const QLatin1String kUfwdSig("bool Linkora::setUFWD(const QString &)");

QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 15, 30, 250), Qt::UTC);
}

} // namespace

class TestLinkoraFeatureRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void versionForms_data();
    void versionForms();
    void queuedFromAnotherThread();
    void failedSendIsNoSuccess_data();
    void failedSendIsNoSuccess();

private:
    FeatureSession s;
};

void TestLinkoraFeatureRequests::initTestCase()
{
    registerSessionTypes();
    if (!FakeCtiServer::trustTestCa())
        QFAIL(qPrintable(QStringLiteral("test certificates: ") + FakeCtiServer::certificateError()));
    QVERIFY2(s.start(), qPrintable(s.server.errorString()));
    LinkoraTestAccess::setExtensions(s.linkora(), {QStringLiteral("201"), QStringLiteral("202")});
}

void TestLinkoraFeatureRequests::requests_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("log");

    const QList<int> none;
    QTest::newRow("extension status") << Operation([](Linkora &l) {
        return l.getExtenStatus();
    }) << "<GetExtenStatus/>"
                                      << QStringList{line(1000,
                                                          QStringLiteral("bool Linkora::getExtenStatus()"),
                                                          QStringLiteral("Getting ExtenStatus"))};
    QTest::newRow("peer list") << Operation([](Linkora &l) {
        return l.getPeerList();
    }) << "<GetPeerList/>"
                               << QStringList{line(1000,
                                                   QStringLiteral("bool Linkora::getPeerList()"),
                                                   QStringLiteral("Getting Peer list"))};
    QTest::newRow("server command with two parameters")
        << Operation([](Linkora &l) {
               return l.sendServerCommand({QStringLiteral("not sent"),
                                           QStringLiteral("reload"),
                                           {QStringLiteral("sip"), QStringLiteral("a<b")}});
           })
        << "<SendCommand><Command>reload</Command><ParamList><Param>sip</Param>"
           "<Param>a&lt;b</Param></ParamList></SendCommand>"
        << QStringList{line(1000,
                            QStringLiteral("bool Linkora::sendServerCommand(const ServerCommand &)"),
                            QStringLiteral("Sending command to server: reload sip a<b"))};
    QTest::newRow("server command without parameters")
        << Operation([](Linkora &l) {
               return l.sendServerCommand({QStringLiteral(""), QStringLiteral("status"), {}});
           })
        << "<SendCommand><Command>status</Command><ParamList/></SendCommand>"
        << QStringList{line(1000,
                            QStringLiteral("bool Linkora::sendServerCommand(const ServerCommand &)"),
                            QStringLiteral("Sending command to server: status "))};
    QTest::newRow("push token, no service: AUTO in the log only")
        << Operation([](Linkora &l) {
               return l.setDeviceToken(QStringLiteral("tok<en"));
           })
        << "<SetNotificationServiceToken><Token>tok&lt;en</Token></SetNotificationServiceToken>"
        << QStringList{line(10000, kTokenSig, QStringLiteral("Setting notification service token for AUTO"))};
    QTest::newRow("push token, APNS")
        << Operation([](Linkora &l) {
               return l.setDeviceToken(QStringLiteral("tok-4"), LINKORA::NOTIFICATION_APNS);
           })
        << "<SetNotificationServiceToken><Token>tok-4</Token><ServiceType>APNS</ServiceType>"
           "</SetNotificationServiceToken>"
        << QStringList{line(10000, kTokenSig, QStringLiteral("Setting notification service token for APNS"))};
    QTest::newRow("push token, unknown service")
        << Operation([](Linkora &l) {
               return l.setDeviceToken(QStringLiteral("tok-9"), LINKORA::NotificationService(9));
           })
        << "<SetNotificationServiceToken><Token>tok-9</Token></SetNotificationServiceToken>"
        << QStringList{line(10000, kTokenSig, QStringLiteral("Setting notification service token for AUTO"))};
    QTest::newRow("push token, second name")
        << Operation([](Linkora &l) {
               return l.sendDeviceToken(QStringLiteral("tok-1"), LINKORA::NOTIFICATION_FIREBASE);
           })
        << "<SetNotificationServiceToken><Token>tok-1</Token><ServiceType>FIREBASE</ServiceType>"
           "</SetNotificationServiceToken>"
        << QStringList{line(10000, kTokenSig, QStringLiteral("Setting notification service token for FIREBASE"))};
    QTest::newRow("tenants") << Operation([](Linkora &l) {
        return l.getTenantList();
    }) << "<GetTenantList/>" << QStringList();
    QTest::newRow("tenant events") << Operation([](Linkora &l) {
        return l.subscribeTenantEvents(QStringLiteral("t&1"));
    }) << "<SubscribeTenantEvents><TenantUuid>t&amp;1</TenantUuid></SubscribeTenantEvents>"
                                   << QStringList();
    QTest::newRow("report, custom period, end date only") << Operation([none](Linkora &l) {
        return l.requestCCReport(LINKORA::PERIOD_CUSTOM, {20, 40}, none, QStringLiteral("EN"), QDateTime(), utc(6, 18));
    })
                                                          << "<GetCDRCallCenterReport><EndDate>2024-03-06T18:15:30.250<"
                                                             "/EndDate>"
                                                             "<AttendedThreshold>20</"
                                                             "AttendedThreshold><AttendedThreshold>40</"
                                                             "AttendedThreshold>"
                                                             "<Locale>en</Locale></GetCDRCallCenterReport>"
                                                          << QStringList();
    QTest::newRow("report, custom period, no dates, no thresholds") << Operation([none](Linkora &l) {
        return l.requestCCReport(LINKORA::PERIOD_CUSTOM, none, none, QStringLiteral("IT"), QDateTime(), QDateTime());
    }) << "<GetCDRCallCenterReport><Locale>it</Locale></GetCDRCallCenterReport>"
                                                                    << QStringList();
    QTest::newRow("report, today: dates not sent")
        << Operation([none](Linkora &l) {
               return l.requestCCReport(LINKORA::PERIOD_TODAY, none, {10}, QStringLiteral("ES"), utc(5, 8), utc(6, 9));
           })
        << "<GetCDRCallCenterReport><Period>TODAY</Period><LostThreshold>10</LostThreshold>"
           "<Locale>es</Locale></GetCDRCallCenterReport>"
        << QStringList();
    QTest::newRow("channel status, escaped")
        << Operation([](Linkora &l) {
               l.getChannelStatus(QStringLiteral("SIP/a&b-01"));
               return true;
           })
        << "<GetChannelStatus><Channel>SIP/a&amp;b-01</Channel></GetChannelStatus>"
        << QStringList{line(10000,
                            QStringLiteral("void Linkora::getChannelStatus(const QString &)"),
                            QStringLiteral("Getting channel status SIP/a&b-01"))};
    QTest::newRow("forwarding to an outside number")
        << Operation([](Linkora &l) {
               return l.setUFWD(QStringLiteral("+39 333 1234567"));
           })
        << "<UFWDSet><Exten>+39 333 1234567</Exten></UFWDSet>"
        << QStringList{
               line(1000, kUfwdSig, QStringLiteral("Sending UFWDSet to CTIServer - toNumber:  +39 333 1234XXX"))};
    QTest::newRow("forwarding to an extension")
        << Operation([](Linkora &l) {
               return l.setUFWD(QStringLiteral("202"));
           })
        << "<UFWDSet><Exten>202</Exten></UFWDSet>"
        << QStringList{line(1000, kUfwdSig, QStringLiteral("Sending UFWDSet to CTIServer - toNumber:  202"))};
    QTest::newRow("forwarding, escaped")
        << Operation([](Linkora &l) {
               return l.setUFWD(QStringLiteral("3&4<5"));
           })
        << "<UFWDSet><Exten>3&amp;4&lt;5</Exten></UFWDSet>"
        << QStringList{line(1000, kUfwdSig, QStringLiteral("Sending UFWDSet to CTIServer - toNumber:  3&XXX"))};
    QTest::newRow("forwarding off") << Operation([](Linkora &l) {
        return l.unsetUFWD();
    }) << "<UFWDDel/>"
                                    << QStringList{line(1000,
                                                        QStringLiteral("bool Linkora::unsetUFWD()"),
                                                        QStringLiteral("Sending UFWDDel to CTIServer"))};
    QTest::newRow("fork to mobile on") << Operation([](Linkora &l) {
        return l.setForkToMobile();
    }) << "<ForkToMobileSet/>"
                                       << QStringList{line(1000,
                                                           QStringLiteral("bool Linkora::setForkToMobile()"),
                                                           QStringLiteral("Sending ForkToMobile set to CTIServer"))};
    QTest::newRow("fork to mobile off") << Operation([](Linkora &l) {
        return l.unsetForkToMobile();
    }) << "<ForkToMobileUnset/>"
                                        << QStringList{line(1000,
                                                            QStringLiteral("bool Linkora::unsetForkToMobile()"),
                                                            QStringLiteral("Sending ForkToMobile unset to CTIServer"))};
    QTest::newRow("raw body, verbatim") << Operation([](Linkora &l) {
        return LinkoraTestAccess::sendPlainRequest(l, QStringLiteral("<GetQueues/>"));
    }) << "<GetQueues/>" << QStringList();
    QTest::newRow("raw body, empty") << Operation([](Linkora &l) {
        return LinkoraTestAccess::sendPlainRequest(l, QStringLiteral(""));
    }) << "" << QStringList();
    QTest::newRow("raw body, values escaped by its writer")
        << Operation([](Linkora &l) {
               return LinkoraTestAccess::sendPlainRequest(
                   l,
                   QStringLiteral("<QueueAddMember>")
                       + xmlTextElement(QStringLiteral("Queue"), QStringLiteral("q<1 & \"2\""))
                       + xmlTextElement(QStringLiteral("Member"), QStringLiteral("201"))
                       + QStringLiteral("</QueueAddMember>"));
           })
        << "<QueueAddMember><Queue>q&lt;1 &amp; &quot;2&quot;</Queue><Member>201</Member>"
           "</QueueAddMember>"
        << QStringList();
}

void TestLinkoraFeatureRequests::requests()
{
    QFETCH(Operation, op);
    QFETCH(QString, body);
    QFETCH(QStringList, log);

    const FeatureSession::Outcome out = s.run([&] {
        return op(s.linkora());
    });
    QVERIFY(out.synced);
    QVERIFY(out.result);
    QCOMPARE(out.requests, QStringList{s.request(body)});
    QCOMPARE(out.log, log);
}

// Forms that depend on the API version the session agreed at login.
void TestLinkoraFeatureRequests::versionForms_data()
{
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("api");
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("body");

    const Operation fork = [](Linkora &l) {
        return l.setForkToMobile();
    };
    const Operation peers = [](Linkora &l) {
        return l.getPeerList();
    };
    QTest::newRow("fork to mobile, 5.1") << "5.1"
                                         << "5.1" << fork << "<ForkToMobileSet>_</ForkToMobileSet>";
    QTest::newRow("fork to mobile, 5.2") << "5.2"
                                         << "5.2" << fork << "<ForkToMobileSet/>";
    QTest::newRow("fork to mobile, server 6.2") << "6.2"
                                                << "6.1" << fork << "<ForkToMobileSet/>";
    QTest::newRow("peer list, 5.1") << "5.1"
                                    << "5.1" << peers << "<GetPeerList></GetPeerList>";
    QTest::newRow("peer list, 5.2") << "5.2"
                                    << "5.2" << peers << "<GetPeerList/>";
}

void TestLinkoraFeatureRequests::versionForms()
{
    QFETCH(QString, banner);
    QFETCH(QString, api);
    QFETCH(Operation, op);
    QFETCH(QString, body);

    FeatureSession session;
    QVERIFY2(session.start(banner), qPrintable(session.server.errorString()));
    const FeatureSession::Outcome out = session.run([&] {
        return op(session.linkora());
    });
    QVERIFY(out.synced);
    QVERIFY(out.result);
    QCOMPARE(out.requests, QStringList{session.request(body, api)});
}

// From the test thread every operation answers true at once, before the
// library thread has logged or sent anything; then the requests follow in
// the order of the calls.
void TestLinkoraFeatureRequests::queuedFromAnotherThread()
{
    s.server.clearRequests();
    const qint64 mark = s.logSize();
    s.fixture.hold();
    Linkora &l = s.linkora();
    QVERIFY(l.getExtenStatus());
    QVERIFY(l.getPeerList());
    QVERIFY(l.sendServerCommand({QStringLiteral(""), QStringLiteral("reload"), {QStringLiteral("x")}}));
    QVERIFY(l.setDeviceToken(QStringLiteral("tok"), LINKORA::NOTIFICATION_APNS_DEV));
    QVERIFY(l.sendDeviceToken(QStringLiteral("tok2")));
    QVERIFY(l.getTenantList());
    QVERIFY(l.subscribeTenantEvents(QStringLiteral("t-1")));
    QVERIFY(l.requestCCReport(LINKORA::PERIOD_YESTERDAY, {5}, {}, QStringLiteral("IT"), QDateTime(), QDateTime()));
    l.getChannelStatus(QStringLiteral("SIP/201-01"));
    QVERIFY(l.setUFWD(QStringLiteral("202")));
    QVERIFY(l.unsetUFWD());
    QVERIFY(l.setForkToMobile());
    QVERIFY(l.unsetForkToMobile());
    QTest::qWait(50);
    QCOMPARE(s.logLinesFrom(mark), QStringList());
    QCOMPARE(s.server.requests().size(), 0);
    s.fixture.release();
    QVERIFY(s.server.waitForRequest(QStringLiteral("ForkToMobileUnset")));

    QStringList tags;
    for (const FakeCtiServer::Request &request : s.server.requests())
        tags << request.tag;
    QCOMPARE(tags,
             (QStringList{QStringLiteral("GetExtenStatus"),
                          QStringLiteral("GetPeerList"),
                          QStringLiteral("SendCommand"),
                          QStringLiteral("SetNotificationServiceToken"),
                          QStringLiteral("SetNotificationServiceToken"),
                          QStringLiteral("GetTenantList"),
                          QStringLiteral("SubscribeTenantEvents"),
                          QStringLiteral("GetCDRCallCenterReport"),
                          QStringLiteral("GetChannelStatus"),
                          QStringLiteral("UFWDSet"),
                          QStringLiteral("UFWDDel"),
                          QStringLiteral("ForkToMobileSet"),
                          QStringLiteral("ForkToMobileUnset")}));
    const QList<FakeCtiServer::Request> sent = s.server.requests();
    QCOMPARE(withFixedEnvelope(sent.at(3).text),
             s.request(QStringLiteral("<SetNotificationServiceToken><Token>tok</Token>"
                                      "<ServiceType>APNS_DEV</ServiceType></SetNotificationServiceToken>")));
    QCOMPARE(withFixedEnvelope(sent.at(7).text),
             s.request(QStringLiteral("<GetCDRCallCenterReport><Period>YESTERDAY</Period>"
                                      "<AttendedThreshold>5</AttendedThreshold><Locale>it</Locale>"
                                      "</GetCDRCallCenterReport>")));
}

// Without a connection: false, and no line that claims the request went.
void TestLinkoraFeatureRequests::failedSendIsNoSuccess_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<QString>("successText");
    QTest::newRow("extension status") << Operation([](Linkora &l) {
        return l.getExtenStatus();
    }) << "";
    QTest::newRow("peer list") << Operation([](Linkora &l) {
        return l.getPeerList();
    }) << "";
    QTest::newRow("command") << Operation([](Linkora &l) {
        return l.sendServerCommand({QStringLiteral(""), QStringLiteral("c"), {}});
    }) << "";
    QTest::newRow("push token") << Operation([](Linkora &l) {
        return l.setDeviceToken(QStringLiteral("t"));
    }) << "";
    QTest::newRow("tenants") << Operation([](Linkora &l) {
        return l.getTenantList();
    }) << "";
    QTest::newRow("tenant events") << Operation([](Linkora &l) {
        return l.subscribeTenantEvents(QStringLiteral("t"));
    }) << "";
    QTest::newRow("report") << Operation([](Linkora &l) {
        return l.requestCCReport(LINKORA::PERIOD_TODAY, {}, {}, QStringLiteral("it"), QDateTime(), QDateTime());
    }) << "";
    QTest::newRow("forwarding") << Operation([](Linkora &l) {
        return l.setUFWD(QStringLiteral("202"));
    }) << "Sending UFWDSet";
    QTest::newRow("forwarding off") << Operation([](Linkora &l) {
        return l.unsetUFWD();
    }) << "Sending UFWDDel";
    QTest::newRow("fork on") << Operation([](Linkora &l) {
        return l.setForkToMobile();
    }) << "Sending ForkToMobile";
    QTest::newRow("fork off") << Operation([](Linkora &l) {
        return l.unsetForkToMobile();
    }) << "Sending ForkToMobile";
    QTest::newRow("raw") << Operation([](Linkora &l) {
        return LinkoraTestAccess::sendPlainRequest(l, QStringLiteral("<GetQueues/>"));
    }) << "";
}

void TestLinkoraFeatureRequests::failedSendIsNoSuccess()
{
    QFETCH(Operation, op);
    QFETCH(QString, successText);

    LinkoraFixture offline;
    QVERIFY(offline.init());
    bool result = true;
    offline.inThread([&] {
        result = op(*offline.linkora);
    });
    QVERIFY(!result);
    const QString log = offline.mainLog();
    QVERIFY(log.contains(QStringLiteral("Trying to send a request on a NULL socket")));
    if (!successText.isEmpty())
        QVERIFY2(!log.contains(successText), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestLinkoraFeatureRequests)
#include "tst_linkora_feature_requests.moc"
