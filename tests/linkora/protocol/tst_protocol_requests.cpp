/*
 * Checks, character by character, the XML that outgoing messages produce. Table rows hold
 * factories instead of messages, so each run builds a fresh message, serialises it with toXml and
 * owns it until the test ends. Since the header changes from one serialisation to the next, whole
 * texts are compared after withFixedEnvelope, against envelopeStart plus the expected body.
 * Further tests cover the choices made by server version, the escaping of token and version, the
 * acknowledgement's own body text, the time stamp, and that serialising one message twice gives it
 * a new UUID.
 */
#include "EnvelopeCheck.h"

#include "AckMsg.h"
#include "CallControlRequests.h"
#include "DirectoryRequests.h"
#include "KeepAliveReqMsg.h"
#include "ProtocolConstants.h"
#include "ServiceRequests.h"
#include "SessionRequests.h"
#include "VoicemailRequests.h"
#include "XmlBodyWriter.h"

#include <QtCore/QUuid>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using MessageFactory = std::function<ZXmlMessage *()>;
// Test columns are stored through Qt's meta-type system, so the std::function type must be
// declared before addColumn and QFETCH can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MessageFactory)

namespace
{

// The arguments are taken by value and copied into the lambda, because the temporaries in a table
// row are gone by the time the test calls the factory. They reach the constructor as const copies,
// so a factory can be called more than once. Each call returns a new object that the caller must
// delete.
template<typename T, typename... Args>
MessageFactory make(Args... args)
{
    return [=]() -> ZXmlMessage * {
        return new T(args...);
    };
}

// The entries cover the ways a contact's type is written; kContactXml holds the matching output
// and must be changed together with this function. An empty UUID stands for a contact that is
// still to be added.
PhoneBookEntry sampleContact(const QString &uuid)
{
    PhoneBookEntry entry;
    entry.contactUuid = uuid;
    entry.firstName = QStringLiteral("Anna");
    entry.lastName = QStringLiteral("Rossi & Figli");
    entry.company = QStringLiteral("ACME");
    entry.addContact({QStringLiteral("phone"), QStringLiteral("exten"), QStringLiteral("201"), false});
    entry.addContact(
        {QStringLiteral("phone"), QStringLiteral("work_mobile"), QStringLiteral("+39 333 1234567"), false});
    // The true flag on this entry leaves no trace in the expected XML.
    entry.addContact({QStringLiteral("email"), QStringLiteral("main"), QStringLiteral("anna@example.com"), true});
    entry.addContact({QStringLiteral("phone"), QStringLiteral("main"), QStringLiteral("0212345"), false});
    return entry;
}

// Type is the second text of a contact in upper case, as in "exten" to EXTEN. For "main" the first
// text is used instead, so email with main gives EMAIL and phone with main gives PHONE. Unit is
// not set by sampleContact but is still written, as an empty element.
const char kContactXml[] =
    "<User><First>Anna</First><Last>Rossi &amp; Figli</Last><Company>ACME</Company><Unit></Unit>"
    "<Contacts><Contact><Type>EXTEN</Type><Value>201</Value></Contact>"
    "<Contact><Type>WORK_MOBILE</Type><Value>+39 333 1234567</Value></Contact>"
    "<Contact><Type>EMAIL</Type><Value>anna@example.com</Value></Contact>"
    "<Contact><Type>PHONE</Type><Value>0212345</Value></Contact></Contacts></User>";

// The 45 milliseconds show whether the fraction is padded to three digits: at(8, 0) has to come
// out as 2024-03-05T08:00:07.045.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, 7, 45), Qt::UTC);
}

} // namespace

class TestProtocolRequests : public QObject
{
    Q_OBJECT

private slots:
    void requestBodies_data();
    void requestBodies();
    void versionGates_data();
    void versionGates();
    void envelopeFields_data();
    void envelopeFields();
    void infoMessages();
    void ackBodyMatchesWriter_data();
    void ackBodyMatchesWriter();
    void envelopeTime_data();
    void envelopeTime();
    void everySerialisationIsNew();
};

// Each request serialised whole, with the envelope of a request.
void TestProtocolRequests::requestBodies_data()
{
    QTest::addColumn<MessageFactory>("factory");
    QTest::addColumn<QString>("body");

    using LINKORA::AppMode;
    // Varies only mode and credentials; the fixed device and software values are the ones repeated
    // in loginStart, so the two must be kept in step.
    const auto login = [](AppMode mode, const QString &user, const QString &password, const QString &domain) {
        return make<LoginReqMsg>(user,
                                 password,
                                 domain,
                                 mode,
                                 QString(QStringLiteral("Linux")),
                                 QString(QStringLiteral("6.1")),
                                 QString(QStringLiteral("zcti4")),
                                 QString(QStringLiteral("4.5.23")),
                                 QString(QStringLiteral("dev-1")));
    };
    const QString loginStart = QStringLiteral(
        "<Login><User>anna</User><PWD>secret</PWD><Domain>pbx.example</Domain><OSType>Linux</OSType>"
        "<OSVersion>6.1</OSVersion><SwType>zcti4</SwType><SwVersion>4.5.23</SwVersion>"
        "<DeviceUuid>dev-1</DeviceUuid>");

    QTest::newRow("login mode 1") << login(LINKORA::APP_MODE_ZCTI_PRO,
                                           QStringLiteral("anna"),
                                           QStringLiteral("secret"),
                                           QStringLiteral("pbx.example"))
                                  << loginStart + QStringLiteral("<Capabilities>zcti_pro</Capabilities></Login>");
    QTest::newRow("login mode 6") << login(LINKORA::APP_MODE_ZCTI_MOBILE,
                                           QStringLiteral("anna"),
                                           QStringLiteral("secret"),
                                           QStringLiteral("pbx.example"))
                                  << loginStart + QStringLiteral("<Capabilities>zcti_mobile</Capabilities></Login>");
    // Modes 6 and 7 write the same capability. The difference lies in the Options element, which
    // mode 7 adds.
    QTest::newRow("login mode 7 asks for the SIP phone") << login(LINKORA::APP_MODE_ZCTI_MOBILE_PHONE,
                                                                  QStringLiteral("anna"),
                                                                  QStringLiteral("secret"),
                                                                  QStringLiteral("pbx.example"))
                                                         << loginStart
            + QStringLiteral("<Capabilities>zcti_mobile</Capabilities><Options><SipPhoneRequested/></Options>"
                             "</Login>");
    // An empty domain and a mode without a capability still write their elements, just with
    // nothing inside. The quote in the password is escaped too, although XML does not demand that
    // in element text.
    QTest::newRow("login mode 0, empty domain, escaped credentials")
        << login(LINKORA::APP_MODE_NONE, QStringLiteral("a&b"), QStringLiteral("<p\"w>"), QStringLiteral(""))
        << QString(QStringLiteral("<Login><User>a&amp;b</User><PWD>&lt;p&quot;w&gt;</PWD><Domain></Domain>"
                                  "<OSType>Linux</OSType><OSVersion>6.1</OSVersion><SwType>zcti4</SwType>"
                                  "<SwVersion>4.5.23</SwVersion><DeviceUuid>dev-1</DeviceUuid>"
                                  "<Capabilities></Capabilities></Login>"));
    QTest::newRow("logout") << make<LogoutReqMsg>() << "<Logoff/>";
    // An empty element can be written as a start and end tag or as one self-closed tag. The two
    // mean the same to an XML parser, but this comparison is on text, so the form of each request
    // is pinned down.
    QTest::newRow("access token") << make<AuthTokenReqMsg>() << "<GetAuthToken></GetAuthToken>";
    QTest::newRow("call") << make<MakeCallReqMsg>(QString(QStringLiteral("0212345")),
                                                  QString(QStringLiteral("201")),
                                                  QString(QStringLiteral("external")))
                          << "<C2C><ToNumber>0212345</ToNumber><FromNumber>201</FromNumber>"
                             "<NumberType>external</NumberType></C2C>";
    // An unset number type still writes its element, in contrast to the hang-up reason below,
    // which is left out when empty.
    QTest::newRow("call to mobile, no number type")
        << make<MakeCallToMobileReqMsg>(QString(QStringLiteral("202")), QString(QStringLiteral("201")), QString())
        << "<C2CTowardMobile><ToNumber>202</ToNumber><FromNumber>201</FromNumber>"
           "<NumberType></NumberType></C2CTowardMobile>";
    QTest::newRow("hang-up without reason")
        << make<HangupCallReqMsg>(QString(QStringLiteral("SIP/201-0000001a")), QString())
        << "<Hangup><Channel>SIP/201-0000001a</Channel></Hangup>";
    QTest::newRow("hang-up with reason") << make<HangupCallReqMsg>(QString(QStringLiteral("SIP/201-0000001a")),
                                                                   QString(QStringLiteral("busy")))
                                         << "<Hangup><Channel>SIP/201-0000001a</Channel><Reason>busy</Reason></Hangup>";
    QTest::newRow("redirect") << make<RedirectCallReqMsg>(QString(QStringLiteral("SIP/201-01")),
                                                          QString(QStringLiteral("305")))
                              << "<RedirectCall><Channel>SIP/201-01</Channel><ToNumber>305</ToNumber></RedirectCall>";
    QTest::newRow("redirect to mobile") << make<RedirectCallToMobileReqMsg>(QString(QStringLiteral("SIP/201-01")))
                                        << "<RedirectCallToMobile><Channel>SIP/201-01</Channel></RedirectCallToMobile>";
    // The first argument is the parked channel and the second the parking one. Both are plain
    // strings, so swapping them would compile and show up only in the text. The element names
    // start in lower case, unlike the Channel of other requests.
    QTest::newRow("park") << make<ParkCallReqMsg>(QString(QStringLiteral("SIP/201-01")),
                                                  QString(QStringLiteral("SIP/trunk-02")))
                          << "<ParkCall><parkedChannel>SIP/201-01</parkedChannel>"
                             "<parkingChannel>SIP/trunk-02</parkingChannel></ParkCall>";
    QTest::newRow("bridge") << make<BridgeCallsReqMsg>(QString(QStringLiteral("SIP/201-01")),
                                                       QString(QStringLiteral("SIP/202-02")))
                            << "<BridgeChannels><channel1>SIP/201-01</channel1><channel2>SIP/202-02</channel2>"
                               "</BridgeChannels>";
    QTest::newRow("channel status") << make<ChannelStatusReqMsg>(QString(QStringLiteral("SIP/201-01")))
                                    << "<GetChannelStatus><Channel>SIP/201-01</Channel></GetChannelStatus>";
    // The command's id does not appear in the body; name and parameters do. An empty list still
    // writes ParamList, self-closed.
    QTest::newRow("command without parameters")
        << make<SendCommandReqMsg>(ServerCommand{QStringLiteral("id-1"), QStringLiteral("name"), {}})
        << "<SendCommand><Command>name</Command><ParamList/></SendCommand>";
    // An empty parameter is not skipped: two parameters give two Param elements, so the position
    // of each is kept.
    QTest::newRow("command with an empty parameter")
        << make<SendCommandReqMsg>(ServerCommand{QStringLiteral("id-1"),
                                                 QStringLiteral("reload"),
                                                 {QStringLiteral("a"), QStringLiteral("")}})
        << "<SendCommand><Command>reload</Command><ParamList><Param>a</Param><Param></Param>"
           "</ParamList></SendCommand>";
    QTest::newRow("push token")
        << make<SetDeviceTokenReqMsg>(QString(QStringLiteral("tok-9")), QString(QStringLiteral("FIREBASE")))
        << "<SetNotificationServiceToken><Token>tok-9</Token><ServiceType>FIREBASE</ServiceType>"
           "</SetNotificationServiceToken>";
    // An empty service drops the whole ServiceType element.
    QTest::newRow("push token without service")
        << make<SetDeviceTokenReqMsg>(QString(QStringLiteral("tok-9")), QString())
        << "<SetNotificationServiceToken><Token>tok-9</Token></SetNotificationServiceToken>";
    // The text goes in exactly as given. The bare ampersand and the unfinished end tag show that
    // it is neither escaped nor completed, so the caller answers for its form.
    QTest::newRow("plain request sent unchanged")
        << make<PlainRequestMessage>(QString(QStringLiteral("<PhoneCommand><dial>201&</PhoneCommand")))
        << "<PhoneCommand><dial>201&</PhoneCommand";

    QTest::newRow("phonebook") << make<GetPBookReqMsg>() << "<GetPhonebook/>";
    QTest::newRow("call records, all fields")
        << make<GetCdrReqMsg>(QString(QStringLiteral("2024-03-01")),
                              QString(QStringLiteral("2024-03-05")),
                              QString(QStringLiteral("77")))
        << "<GetCDR><StartDate>2024-03-01</StartDate><EndDate>2024-03-05</EndDate>"
           "<LastEntryUid>77</LastEntryUid></GetCDR>";
    QTest::newRow("call records, last entry only")
        << make<GetCdrReqMsg>(QString(), QString(), QString(QStringLiteral("77")))
        << "<GetCDR><LastEntryUid>77</LastEntryUid></GetCDR>";
    // With no field set the request shrinks to one self-closed element, not a pair of tags around
    // nothing.
    QTest::newRow("call records, nothing set") << make<GetCdrReqMsg>(QString(), QString(), QString()) << "<GetCDR/>";
    QTest::newRow("extension list") << make<GetBuddiesReqMsg>() << "<GetExtenList/>";
    QTest::newRow("extension status") << make<GetExtenStatusReqMsg>() << "<GetExtenStatus/>";
    QTest::newRow("service status") << make<GetServiceStatusReqMsg>() << "<GetServiceStatus/>";
    QTest::newRow("service codes") << make<GetServiceListReqMsg>() << "<GetServicesCode/>";
    QTest::newRow("CTI configuration") << make<GetCtiConfigurationReqMsg>() << "<GetCtiConfiguration/>";
    // An empty kind leaves out MsgType altogether, which is how the list is requested without a
    // filter.
    QTest::newRow("voicemail, all kinds") << make<VoiceMailListReqMsg>(QString()) << "<GetVoicemailMsgList/>";
    QTest::newRow("voicemail, new only") << make<VoiceMailListReqMsg>(QString(QStringLiteral("NEW")))
                                         << "<GetVoicemailMsgList><MsgType>NEW</MsgType></GetVoicemailMsgList>";
    QTest::newRow("mailbox") << make<MailboxStatusReqMsg>() << "<GetMailboxStatus/>";
    QTest::newRow("delete voicemail") << make<VoicemailDeleteReqMsg>(QString(QStringLiteral("m-12")))
                                      << "<DeleteVoicemailMsg><ID>m-12</ID></DeleteVoicemailMsg>";
    QTest::newRow("mark voicemail") << make<VoicemailMarkReqMsg>(QString(QStringLiteral("m-12")),
                                                                 QString(QStringLiteral("OLD")))
                                    << "<MarkVoicemailMsg><ID>m-12</ID><MarkAs>OLD</MarkAs></MarkVoicemailMsg>";
    // The contact has no UUID, so User begins directly with First and no empty ContactUuid is
    // written.
    QTest::newRow("add contact")
        << make<AddPBookContactReqMsg>(sampleContact(QString()))
        << QString(QStringLiteral("<AddPhoneBookContact><UserContact>%1</UserContact></AddPhoneBookContact>"))
               .arg(QString::fromUtf8(kContactXml));
    // The UUID becomes the first child of User. The search text "<User>" does not match
    // "<UserContact>", and the replacement runs on the contact text before it is put into the
    // frame.
    QTest::newRow("update contact")
        << make<UpdatePBookContactReqMsg>(sampleContact(QStringLiteral("c-1")))
        << QString(QStringLiteral("<UpdatePhoneBookContact><UserContact>%1</UserContact></UpdatePhoneBookContact>"))
               .arg(QString::fromUtf8(kContactXml)
                        .replace(QStringLiteral("<User>"), QStringLiteral("<User><ContactUuid>c-1</ContactUuid>")));
    QTest::newRow("delete contact") << make<DeletePBookContactReqMsg>(QString(
        QStringLiteral("c-1"))) << "<DeletePhoneBookContact><ContactUuid>c-1</ContactUuid></DeletePhoneBookContact>";
    QTest::newRow("tenants") << make<GetTenantsReqMsg>() << "<GetTenantList/>";
    QTest::newRow("tenant events") << make<SubscribeTenantEventsReqMsg>(QString(QStringLiteral("t-1")))
                                   << "<SubscribeTenantEvents><TenantUuid>t-1</TenantUuid></SubscribeTenantEvents>";
    QTest::newRow("forward") << make<UFWDSetReqMsg>(QString(QStringLiteral("333")))
                             << "<UFWDSet><Exten>333</Exten></UFWDSet>";
    QTest::newRow("forward off") << make<UFWDUnsetReqMsg>() << "<UFWDDel/>";
    QTest::newRow("fork to mobile off") << make<ForkToMobileUnsetReqMsg>() << "<ForkToMobileUnset/>";

    // A typed empty list is needed here, because make deduces its argument types and a bare pair
    // of braces has none.
    const QList<int> none;
    // Both dates are valid, yet neither is written, since the period is not a custom one. Each
    // threshold gets an element of its own in list order, and the locale "IT" is turned to lower
    // case.
    QTest::newRow("report, today")
        << make<GetCCReportReqMsg>(LINKORA::PERIOD_TODAY,
                                   QList<int>{20, 40},
                                   QList<int>{10},
                                   QString(QStringLiteral("IT")),
                                   at(8, 0),
                                   at(9, 0))
        << "<GetCDRCallCenterReport><Period>TODAY</Period><AttendedThreshold>20</AttendedThreshold>"
           "<AttendedThreshold>40</AttendedThreshold><LostThreshold>10</LostThreshold>"
           "<Locale>it</Locale></GetCDRCallCenterReport>";
    // A custom period writes no Period element, just its dates. The end date has an offset of 3600
    // seconds and is written with its own clock time, 17:30, not converted to 16:30 UTC; the
    // offset itself is not written. The empty first list leaves out AttendedThreshold.
    QTest::newRow("report, custom, both dates, as given")
        << make<GetCCReportReqMsg>(LINKORA::PERIOD_CUSTOM,
                                   none,
                                   QList<int>{5},
                                   QString(QStringLiteral("en_GB")),
                                   at(8, 0),
                                   QDateTime(QDate(2024, 3, 6), QTime(17, 30), Qt::OffsetFromUTC, 3600))
        << "<GetCDRCallCenterReport><StartDate>2024-03-05T08:00:07.045</StartDate>"
           "<EndDate>2024-03-06T17:30:00.000</EndDate><LostThreshold>5</LostThreshold>"
           "<Locale>en_gb</Locale></GetCDRCallCenterReport>";
    // An invalid date is left out on its own, without affecting the valid start date.
    QTest::newRow("report, custom, invalid end date")
        << make<GetCCReportReqMsg>(LINKORA::PERIOD_CUSTOM,
                                   QList<int>{30},
                                   none,
                                   QString(QStringLiteral("it")),
                                   at(13, 45),
                                   QDateTime())
        << "<GetCDRCallCenterReport><StartDate>2024-03-05T13:45:07.045</StartDate>"
           "<AttendedThreshold>30</AttendedThreshold><Locale>it</Locale></GetCDRCallCenterReport>";
    // Locale is the one element that remains when nothing is given. A custom period without dates
    // is therefore sent with no hint of a period at all.
    QTest::newRow("report, custom, no dates, no thresholds, no locale")
        << make<GetCCReportReqMsg>(LINKORA::PERIOD_CUSTOM, none, none, QString(), QDateTime(), QDateTime())
        << "<GetCDRCallCenterReport><Locale></Locale></GetCDRCallCenterReport>";
}

void TestProtocolRequests::requestBodies()
{
    QFETCH(MessageFactory, factory);
    QFETCH(QString, body);

    // The factory hands over ownership, so the message is freed even when QCOMPARE leaves the
    // function early.
    std::unique_ptr<ZXmlMessage> message(factory());
    QCOMPARE(withFixedEnvelope(message->toXml(QStringLiteral("5.2"))),
             envelopeStart(QStringLiteral("5.2")) + QStringLiteral("<Request>") + body
                 + QStringLiteral("</Request></ZCTI>"));
}

// Versions on both sides of every gate, compared number by number.
void TestProtocolRequests::versionGates_data()
{
    QTest::addColumn<MessageFactory>("factory");
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("body");

    // Both forms are an empty GetPeerStatus; which one is written depends on the version passed to
    // toXml.
    const QString peerStatusLong = QStringLiteral("<GetPeerStatus></GetPeerStatus>");
    const QString peerStatusShort = QStringLiteral("<GetPeerStatus/>");
    // The flag says whether the short form is expected, which holds from 5.2 on. 5.1.9 lies just
    // below the gate and 5.2.0 equals it. 5.10 and 10.0 would fall on the wrong side if compared
    // as text, as "1" sorts before "2" and "5". An empty version counts as the oldest.
    const QList<QPair<QString, bool>> identityVersions = {
        {QStringLiteral(""), false},
        {QStringLiteral("4.2"), false},
        {QStringLiteral("4.10"), false},
        {QStringLiteral("5.1"), false},
        {QStringLiteral("5.1.9"), false},
        {QStringLiteral("5.2"), true},
        {QStringLiteral("5.2.0"), true},
        {QStringLiteral("5.10"), true},
        {QStringLiteral("6.0"), true},
        {QStringLiteral("10.0"), true},
    };
    for (const auto &version : identityVersions) {
        // The version becomes part of the row name, so a failure tells which side of the gate it
        // came from.
        QTest::addRow("identities %s", qPrintable(version.first))
            << make<GetIdentitiesReqMsg>() << version.first << (version.second ? peerStatusShort : peerStatusLong);
        QTest::addRow("peer list %s", qPrintable(version.first))
            << make<GetBuddyIdentitiesReqMsg>() << version.first
            << (version.second ? QString(QStringLiteral("<GetPeerList/>"))
                               : QString(QStringLiteral("<GetPeerList></GetPeerList>")));
    }

    // Here the flag marks the older form, with an underscore as content. The gate includes 5.1
    // itself and so also 5.1.0, which is equal to it; 5.1.1 is the first version to get the empty
    // element.
    const QList<QPair<QString, bool>> forkVersions = {
        {QStringLiteral(""), true},
        {QStringLiteral("4.2"), true},
        {QStringLiteral("4.10"), true},
        {QStringLiteral("5.0"), true},
        {QStringLiteral("5.1"), true},
        {QStringLiteral("5.1.0"), true},
        {QStringLiteral("5.1.1"), false},
        {QStringLiteral("5.2"), false},
        {QStringLiteral("5.10"), false},
        {QStringLiteral("10.0"), false},
    };
    for (const auto &version : forkVersions) {
        QTest::addRow("fork to mobile %s", qPrintable(version.first))
            << make<ForkToMobileSetReqMsg>() << version.first
            << (version.second ? QString(QStringLiteral("<ForkToMobileSet>_</ForkToMobileSet>"))
                               : QString(QStringLiteral("<ForkToMobileSet/>")));
    }

    // This request has no gate. The rows make sure the long form stays the same from an empty
    // version up to 10.0.
    for (const QString &version :
         {QStringLiteral(""), QStringLiteral("4.2"), QStringLiteral("5.2"), QStringLiteral("10.0")}) {
        QTest::addRow("access token %s", qPrintable(version))
            << make<AuthTokenReqMsg>() << version << "<GetAuthToken></GetAuthToken>";
    }
}

void TestProtocolRequests::versionGates()
{
    QFETCH(MessageFactory, factory);
    QFETCH(QString, api);
    QFETCH(QString, body);

    std::unique_ptr<ZXmlMessage> message(factory());
    QCOMPARE(withFixedEnvelope(message->toXml(api)),
             envelopeStart(api) + QStringLiteral("<Request>") + body + QStringLiteral("</Request></ZCTI>"));
    // toXml also stores the version it was given in the message, unescaped and unchanged.
    QCOMPARE(message->apiVersion, api);
}

// The access token and the server's API version are written escaped.
void TestProtocolRequests::envelopeFields_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("expected");

    // An empty token writes no Token element at all, so the body directly follows the Request tag.
    QTest::newRow("no token") << "5.2"
                              << ""
                              << envelopeStart(QStringLiteral("5.2"))
            + QStringLiteral("<Request><Logoff/></Request></ZCTI>");
    // The token belongs inside Request, ahead of the body, and is not part of the header.
    QTest::newRow("token") << "5.2"
                           << "abc.DEF-123"
                           << envelopeStart(QStringLiteral("5.2"))
            + QStringLiteral("<Request><Token>abc.DEF-123</Token><Logoff/></Request></ZCTI>");
    // Without escaping, this token would close its own element early and add a Login element to
    // the request.
    QTest::newRow("token with markup") << "5.2"
                                       << "x</Token><Login/>&"
                                       << envelopeStart(QStringLiteral("5.2"))
            + QStringLiteral("<Request><Token>x&lt;/Token&gt;&lt;Login/&gt;&amp;</Token><Logoff/></Request>"
                             "</ZCTI>");
    QTest::newRow("empty version") << ""
                                   << ""
                                   << envelopeStart(QStringLiteral(""))
            + QStringLiteral("<Request><Logoff/></Request></ZCTI>");
    // toXml gets the raw version, while envelopeStart gets the text already escaped, because it
    // stands for the expected output.
    QTest::newRow("version with markup") << "5.2</API><X>"
                                         << ""
                                         << envelopeStart(QStringLiteral("5.2&lt;/API&gt;&lt;X&gt;"))
            + QStringLiteral("<Request><Logoff/></Request></ZCTI>");
}

void TestProtocolRequests::envelopeFields()
{
    QFETCH(QString, api);
    QFETCH(QString, token);
    QFETCH(QString, expected);

    LogoutReqMsg message;
    // The token is a field of the message, not an argument of toXml, so it has to be set before
    // the message is serialised.
    message.token = token;
    QCOMPARE(withFixedEnvelope(message.toXml(api)), expected);
}

void TestProtocolRequests::infoMessages()
{
    // Acknowledgement and keep-alive are wrapped in Info where the other messages here use
    // Request. The rest of the envelope is the same.
    AckMsg ack(QStringLiteral("{6f1c2f7e-0000-4000-8000-000000000001}"));
    QCOMPARE(withFixedEnvelope(ack.toXml(QStringLiteral("5.2"))),
             envelopeStart(QStringLiteral("5.2"))
                 + QStringLiteral("<Info><MsgAck><AckUUID>{6f1c2f7e-0000-4000-8000-000000000001}</AckUUID>"
                                  "</MsgAck></Info></ZCTI>"));
    // The braces matter: with round brackets this line would declare a function instead of
    // creating a message. An empty UUID still writes its element.
    AckMsg emptyAck{QString()};
    QCOMPARE(withFixedEnvelope(emptyAck.toXml(QStringLiteral("5.2"))),
             envelopeStart(QStringLiteral("5.2"))
                 + QStringLiteral("<Info><MsgAck><AckUUID></AckUUID></MsgAck></Info></ZCTI>"));
    KeepAliveReqMsg keepAlive;
    QCOMPARE(withFixedEnvelope(keepAlive.toXml(QStringLiteral("5.2"))),
             envelopeStart(QStringLiteral("5.2")) + QStringLiteral("<Info><KeepAlive/></Info></ZCTI>"));
}

// The values are chosen for what a hand-made text could treat differently from the writer: nothing
// at all, characters that need escaping, control characters and text outside ASCII.
void TestProtocolRequests::ackBodyMatchesWriter_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::newRow("server uuid") << "{6f1c2f7e-0000-4000-8000-000000000001}";
    QTest::newRow("empty") << "";
    QTest::newRow("markup") << "a<b>&\"c'd";
    // Tab and newline are allowed in XML, while the character 0x01 is not. What counts here is
    // that both sides handle them alike.
    QTest::newRow("control characters") << QString::fromUtf8("x\ty\nz\x01");
    // The last character lies outside the 16-bit range and takes two QChars, so code that goes
    // through the text one unit at a time must keep the pair together.
    QTest::newRow("beyond ASCII") << QString::fromUtf8("Nicolò-\xF0\x9F\x93\x9E");
}

// The acknowledgement's own body text is the body writer's, whatever the UUID holds.
void TestProtocolRequests::ackBodyMatchesWriter()
{
    QFETCH(QString, uuid);
    // Builds the expected text with the general writer, in the steps the acknowledgement must
    // reproduce: element, text child, end. If the writer's escaping or empty-element form changes,
    // AckMsg has to follow.
    XmlBodyWriter body;
    body.xml().writeStartElement(QStringLiteral("MsgAck"));
    body.xml().writeTextElement(QStringLiteral("AckUUID"), uuid);
    body.xml().writeEndElement();
    // getXmlBody is called directly, so no envelope is involved and nothing needs to be fixed
    // before comparing.
    QCOMPARE(AckMsg(uuid).getXmlBody(), body.text());
}

void TestProtocolRequests::envelopeTime_data()
{
    QTest::addColumn<QDateTime>("utc");
    // Month, day, hour, minute and second have one digit each and the milliseconds two, so every
    // one of them needs leading zeros.
    QTest::newRow("ordinary") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5, 45), Qt::UTC);
    // The fraction is zero here and must still be written out in the way the format does it.
    QTest::newRow("midnight, no milliseconds") << QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // 2028 is a leap year, so this is its day 366, one millisecond before the year changes.
    QTest::newRow("last millisecond of a leap year") << QDateTime(QDate(2028, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(12, 30, 1, 7), Qt::UTC);
    // The year has one digit fewer than usual, which tests the padding of the year as well.
    QTest::newRow("three-digit year") << QDateTime(QDate(999, 7, 4), QTime(1, 2, 3, 4), Qt::UTC);
    QTest::newRow("last four-digit year") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
}

// The header's time stamp reads as the envelope format gives it.
void TestProtocolRequests::envelopeTime()
{
    QFETCH(QDateTime, utc);
    // Qt's own formatting with the envelope format is the reference, so envelopeTime must agree
    // with it to the character. The argument is expected in UTC.
    QCOMPARE(ZXmlMessage::envelopeTime(utc), utc.toString(ZXML::DATE_FORMAT_ENVELOPE()));
}

void TestProtocolRequests::everySerialisationIsNew()
{
    // This request has two tokens: the constructor takes the push token, while the inherited field
    // below holds the access token.
    SetDeviceTokenReqMsg message(QStringLiteral("push-1"), QStringLiteral("APNS"));
    message.token = QStringLiteral("access-1");
    const QString first = message.toXml(QStringLiteral("5.2"));
    // The same object is serialised again with another version, so anything kept from the first
    // run would show in the second text.
    const QString second = message.toXml(QStringLiteral("6.0"));
    const QRegularExpression uuid(QStringLiteral("<UUID>([^<]*)</UUID>"));
    // Differing UUIDs show that a new one is drawn for each toXml call and not once per message.
    QVERIFY(uuid.match(first).captured(1) != uuid.match(second).captured(1));
    // A random UUID, written as QUuid writes one.
    const QString written = uuid.match(first).captured(1);
    // Text that QUuid cannot read gives a null UUID, whose version is not Random, so the next
    // check also proves that the text could be read.
    const QUuid parsed(written);
    QCOMPARE(parsed.version(), QUuid::Random);
    QCOMPARE(parsed.variant(), QUuid::DCE);
    // Reading and writing again must return the same characters, which fixes the braces, the
    // hyphens and the lower-case digits.
    QCOMPARE(parsed.toString(), written);
    // The field holds the version of the latest call; the "5.2" of the first one has been
    // overwritten.
    QCOMPARE(message.apiVersion, QStringLiteral("6.0"));
    // Both tokens: the access token in the envelope, the push token in the body.
    QCOMPARE(withFixedEnvelope(second),
             envelopeStart(QStringLiteral("6.0"))
                 + QStringLiteral("<Request><Token>access-1</Token><SetNotificationServiceToken><Token>push-1"
                                  "</Token><ServiceType>APNS</ServiceType></SetNotificationServiceToken>"
                                  "</Request></ZCTI>"));
}

QTEST_APPLESS_MAIN(TestProtocolRequests)
#include "tst_protocol_requests.moc"
