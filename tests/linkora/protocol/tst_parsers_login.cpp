/*
 * Parses hand-written XML replies for login, redirect, identities and buddy identities, and
 * compares the resulting fields and log lines with expected text. Table rows hold the XML beside
 * the expected results, and the slot of the same name without the _data suffix runs once per row.
 * The fieldsOf overloads flatten a message or list into a single string, so a row can state its
 * expected fields as one literal. The writers are checked too, either against exact XML or by
 * parsing their output again. A last table checks that the library's value types can be found by
 * name in Qt's meta-type system.
 */
#include "ParserChecks.h"

#include "BuddyIdentitiesRespMsg.h"
#include "IdentitiesRespMsg.h"
#include "LinkoraMetaTypes.h"
#include "LoginRespMsg.h"
#include "RedirectConnectionRespMsg.h"

#include <QtTest/QtTest>

using namespace InboundTest;
using namespace ParserChecks;

namespace
{

// Expected log lines start with these signatures and are compared as text. Changing the name,
// return type or parameter of a parse function means changing the matching string here.
const char kLoginSig[] = "static LoginRespMsg LoginRespMsg::parseMessage(const QString &)";
const char kIdSig[] = "static IdentitiesRespMsg IdentitiesRespMsg::parseMessage(const QString &)";
const char kBuddySig[] = "static BuddyIdentitiesRespMsg BuddyIdentitiesRespMsg::parseMessage(const QString &)";

// Exactly one space separates signature and text. The "request failed" rows append a quoted value
// with its own leading space after a text that already ends in one, so those log lines hold two
// spaces before the quote.
QString line(const char *signature, const char *text)
{
    return QString::fromLatin1(signature) + QLatin1Char(' ') + QLatin1String(text);
}

// Every own field of a login reply, in field order.
QString fieldsOf(const LoginRespMsg &m)
{
    // Positions matter: the expected strings in the rows are split by eye on the bars, and an
    // empty field still takes its slot. Adding or moving a field here shifts the login literals,
    // including kNoLoginFields. Features are joined with a plus so that they cannot be mistaken
    // for separate fields.
    return QStringList{QString::number(m.exitCode),
                       m.reason,
                       m.exten,
                       m.domain,
                       QString::number(m.capabilities),
                       QString::number(m.ccRole),
                       m.features.join(QLatin1Char('+')),
                       m.userUuid,
                       m.mobileNumber,
                       m.chatId,
                       QString::number(m.chatPort),
                       m.firstName,
                       m.lastName,
                       m.seenIpAddress,
                       m.loginMessage,
                       m.zeltronaFirmwareVersion,
                       m.zeltronaSerialNumber,
                       m.zeltronaPartNumber}
        .join(QLatin1Char('|'));
}

// Flattened form of a login message from which nothing was taken. Its exit code is 0, the same as
// in a successful login, so the valid flag has to tell the two apart.
const char kNoLoginFields[] = "0||||0|0|||||0|||||||";

QString fieldsOf(const IdentityEntry &e)
{
    // The nested Device values come last, as plain fields of the entry. Enum and boolean values
    // print as numbers, so appAccount shows as 0 or 1 and dtmfMode as its enum value.
    return QStringList{e.name,
                       e.type,
                       QString::number(e.appAccount),
                       e.user,
                       e.pwd,
                       e.sipCodecs.join(QLatin1Char('+')),
                       QString::number(e.sipTos),
                       QString::number(e.audioTos),
                       QString::number(e.videoTos),
                       QString::number(e.dtmfMode),
                       e.status,
                       e.ip,
                       QString::number(e.port),
                       e.ua,
                       e.brand,
                       e.model,
                       e.macAddress,
                       e.note}
        .join(QLatin1Char('|'));
}

QString fieldsOf(const IdentityList &list)
{
    // Entries keep their list order, so a comparison also checks the order of parsing. An empty
    // list gives an empty string, whereas even a blank entry would give zeros and bars.
    QStringList entries;
    for (const IdentityEntry &e : list)
        entries << fieldsOf(e);
    return entries.join(QStringLiteral(" ; "));
}

QString fieldsOf(const BuddyIdentityList &list)
{
    QStringList entries;
    for (const BuddyIdentityEntry &e : list)
        entries << e.name + QLatin1Char('|') + e.type + QLatin1Char('|') + e.exten;
    return entries.join(QStringLiteral(" ; "));
}

// Several values are chosen so that the parsed form differs from the text: a chat ID in mixed case
// without a domain, an entity in the last name, a port after the seen address, and words for
// capabilities and role.
const char kFullLogin[] =
    "<Authenticated><ExitCode>0</ExitCode><Reason></Reason><Exten>201</Exten>"
    "<Domain>pbx.example</Domain><UserUuid>u-1</UserUuid><Capabilities>zcti_pro</Capabilities>"
    "<CcRole>supervisor</CcRole><Features>chat,rec</Features><MobileNumber>+39 333</MobileNumber>"
    "<ChatID>Mario.Rossi</ChatID><ChatPort>5222</ChatPort><FirstName>Mario</FirstName>"
    "<LastName>Rossi &amp; C.</LastName><SeenIpAddress>10.1.2.3:40000</SeenIpAddress>"
    "<LoginMessage>Ciao</LoginMessage><ZeltronaFirmwareVersion>7.1</ZeltronaFirmwareVersion>"
    "<ZeltronaSerialNumber>SN9</ZeltronaSerialNumber><ZeltronaPartNumber>PN3</ZeltronaPartNumber>"
    "</Authenticated>";

} // namespace

// Qt Test runs the private slots in declaration order and pairs a slot with the one named after it
// plus _data. A slot without such a partner, such as loginDetails, runs once.
class TestParsersLogin : public QObject
{
    Q_OBJECT

private slots:
    void login_data();
    void login();
    void loginDetails();
    void loginWriter();
    void redirect_data();
    void redirect();
    void identities_data();
    void identities();
    void identitiesWriterGate_data();
    void identitiesWriterGate();
    void identitiesRoundTrip();
    void buddyIdentities_data();
    void buddyIdentities();
    void metaTypeNames_data();
    void metaTypeNames();
};

void TestParsersLogin::login_data()
{
    // Columns have to exist before the first newRow. The values in a row then follow as XML,
    // validity, error text, flattened fields, envelope and log lines.
    addReplyColumns();

    const QString ok = line(kLoginSig, "login resp msg parsed ok");
    const QString invalid = line(kLoginSig, "parsed an invalid login resp msg");

    QTest::newRow("success") << reply(QString::fromUtf8(kFullLogin)) << true << "Unknown error"
                             << "0||201|pbx.example|1|2|chat+rec|u-1|+39 333|mario.rossi@default|5222|Mario|"
                                "Rossi & C.|10.1.2.3|Ciao|7.1|SN9|PN3"
                             << readEnvelope() << QStringList{ok};
    // A non-zero exit code still gives a valid message, but just the code and reason are kept: the
    // 201 in the reply does not reach exten. Callers therefore have to look at exitCode as well as
    // valid. The envelope stays untouched and nothing is logged.
    QTest::newRow("refused: code, reason, exten not kept")
        << reply(QStringLiteral("<Authenticated><ExitCode>3</ExitCode><Reason>bad pwd</Reason>"
                                "<Exten>201</Exten></Authenticated>"))
        << true << "Unknown error"
        << "3|bad pwd|||0|0|||||0|||||||" << untouchedEnvelope() << QStringList{};
    // Without an ExitCode element a logoff is reported as -1, so it cannot pass for a success with
    // code 0. The reason comes from the Reason element, "bye", and not from the text inside
    // LoggedOff.
    QTest::newRow("logged off without code")
        << reply(QStringLiteral("<LoggedOff>server shutdown</LoggedOff><Reason>bye</Reason><Exten>201</Exten>")) << true
        << "Unknown error"
        << "-1|bye|||0|0|||||0|||||||" << untouchedEnvelope() << QStringList{};
    // An ExitCode sent along with LoggedOff takes precedence over the -1 default, so 7 is kept.
    QTest::newRow("logged off keeps its code")
        << reply(QStringLiteral("<LoggedOff>1</LoggedOff><ExitCode>7</ExitCode>")) << true << "Unknown error"
        << "7||||0|0|||||0|||||||" << untouchedEnvelope() << QStringList{};
    // Exit code 0 alone does not make a login: an extension is required. An empty one leaves the
    // fields at their defaults and logs the invalid line.
    QTest::newRow("empty exten is invalid")
        << reply(QStringLiteral("<Authenticated><ExitCode>0</ExitCode><Exten></Exten></Authenticated>")) << false
        << "Unknown error" << kNoLoginFields << untouchedEnvelope() << QStringList{invalid};
    // RequestFailed takes precedence over the extension that follows it. Its decoded text becomes
    // the error, while the message fields stay at their defaults.
    QTest::newRow("request failed, entities decoded")
        << reply(QStringLiteral("<RequestFailed>no &amp; way</RequestFailed><Exten>201</Exten>")) << false << "no & way"
        << kNoLoginFields << untouchedEnvelope()
        << QStringList{line(kLoginSig, "Login request failed: ") + QStringLiteral(" \"no & way\"")};
    // A chat ID that already has a domain gets no "@default". An unknown capability gives -1,
    // while an absent one gives 0 in the next row. Port 70000 does not fit in 16 bits and reads as
    // 0, not as the wrapped value 4464. The missing ExitCode counts as 0, so the login succeeds.
    QTest::newRow("chat id with domain only lower-cased, empty features, no port")
        << reply(QStringLiteral("<Exten>1</Exten><ChatID>Mario@Host.IT</ChatID><Features></Features>"
                                "<SeenIpAddress>10.0.0.9</SeenIpAddress><Capabilities>nonsense</Capabilities>"
                                "<CcRole>OPERATOR</CcRole><ChatPort>70000</ChatPort>"))
        << true << "Unknown error"
        << "0||1||-1|1||||mario@host.it|0|||10.0.0.9||||" << readEnvelope() << QStringList{ok};
    // Nesting is not considered when a value is looked up: the 9 inside Peer comes first and wins
    // over the outer 1. Empty items in a feature list are kept, so "a,,b," yields four items, the
    // second and fourth empty, shown as a++b+.
    QTest::newRow("trailing comma, absent capabilities, first occurrence wins")
        << reply(QStringLiteral("<Peer><Exten>9</Exten></Peer><Exten>1</Exten><Features>a,,b,</Features>")) << true
        << "Unknown error"
        << "0||9||0|0|a++b+||||0|||||||" << readEnvelope() << QStringList{ok};
    // An element without its closing tag has no value, so the partial "20" is not taken as an
    // extension. The envelope stays untouched although the API element before it is complete.
    QTest::newRow("truncated message") << QStringLiteral("<ZCTI><API>5.2</API><Response><Authenticated><Exten>20")
                                       << false << "Unknown error" << kNoLoginFields << untouchedEnvelope()
                                       << QStringList{invalid};
}

void TestParsersLogin::login()
{
    // The lambda returns the message together with its flattened fields, which lets the same check
    // serve message types with different members.
    checkReply([](const QString &xml) {
        const LoginRespMsg message = LoginRespMsg::parseMessage(xml);
        return std::make_pair(message, fieldsOf(message));
    });
}

void TestParsersLogin::loginDetails()
{
    // A message that never parsed anything still reports API version 4.2, with no application mode
    // and no role. Code reading the details can meet this version without any reply having stated
    // it.
    const LoginDetails none = LoginRespMsg().getLoginDetails();
    QCOMPARE(none.apiVersion, QStringLiteral("4.2"));
    QCOMPARE(none.appMode, LINKORA::APP_MODE_NONE);
    QCOMPARE(none.ccRole, LINKORA::CC_ROLE_NONE);
    QVERIFY(none.exten.isEmpty() && none.features.isEmpty() && none.loginMessage.isEmpty());

    LogCapture capture;
    // The second argument of reply sets the API version, here 5.7 so that it differs from the 4.2
    // default and proves the value was carried from the envelope into the details.
    const LoginDetails d =
        LoginRespMsg::parseMessage(reply(QString::fromUtf8(kFullLogin), QStringLiteral("5.7"))).getLoginDetails();
    // The details have their own field order and no domain or chat fields, so fieldsOf cannot be
    // used here. The application mode 1 comes from the zcti_pro capability.
    const QString all = QStringList{d.apiVersion,
                                    QString::number(d.appMode),
                                    d.exten,
                                    d.userUuid,
                                    d.mobileNumber,
                                    d.firstName,
                                    d.lastName,
                                    d.seenIpAddress,
                                    QString::number(d.ccRole),
                                    d.features.join(QLatin1Char('+')),
                                    d.zeltronaFirmwareVersion,
                                    d.zeltronaSerialNumber,
                                    d.zeltronaPartNumber,
                                    d.loginMessage}
                            .join(QLatin1Char('|'));
    QCOMPARE(all,
             QStringLiteral("5.7|1|201|u-1|+39 333|Mario|Rossi & C.|10.1.2.3|2|chat+rec|"
                            "7.1|SN9|PN3|Ciao"));
}

void TestParsersLogin::loginWriter()
{
    // Most arguments are strings passed by position, so swapping two would still compile. Distinct
    // short values make such a swap visible in the fields that are written.
    LoginRespMsg message(QStringLiteral("5.2"),
                         QStringLiteral("201"),
                         QStringLiteral("d"),
                         LINKORA::APP_MODE_ZCTI_PRO,
                         LINKORA::CC_ROLE_OPERATOR,
                         {QStringLiteral("a"), QStringLiteral("b")},
                         QStringLiteral("u"),
                         QStringLiteral("m"),
                         QStringLiteral("c@x"),
                         5222,
                         QStringLiteral("f"),
                         QStringLiteral("l"),
                         QStringLiteral("1.2.3.4"),
                         QStringLiteral("hi"),
                         QStringLiteral("fw"),
                         QStringLiteral("sn"),
                         QStringLiteral("pn"));
    QVERIFY(message.valid);
    QCOMPARE(message.exitCode, 0);
    // The writer emits fewer fields than the constructor takes: domain, application mode, mobile
    // number, chat data, names, address, login message and device data are absent. The role goes
    // out as an upper-case word and the features as a comma list.
    QCOMPARE(message.getXmlBody(),
             QStringLiteral("<Authenticated><ExitCode>0</ExitCode><Reason></Reason>"
                            "<Exten>201</Exten><UserUuid>u</UserUuid><CcRole>OPERATOR</CcRole>"
                            "<Features>a,b</Features></Authenticated>"));
}

void TestParsersLogin::redirect_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");

    QTest::newRow("address and port") << reply(
        QStringLiteral("<RedirectConnection><ServerIp>cti&amp;2.example</ServerIp>"
                       "<ServerPort>5001</ServerPort></RedirectConnection>"))
                                      << "cti&2.example" << 5001;
    QTest::newRow("no port") << reply(
        QStringLiteral("<RedirectConnection><ServerIp>h</ServerIp>"
                       "</RedirectConnection>"))
                             << "h" << 0;
    // A port above 65535 reads as 0, the same as a missing one. The address is also found without
    // the RedirectConnection element around it.
    QTest::newRow("port beyond 65535") << reply(QStringLiteral("<ServerIp>h</ServerIp><ServerPort>65536</ServerPort>"))
                                       << "h" << 0;
    // Even empty input gives a valid redirect message, so valid does not tell whether an address
    // arrived. Callers have to examine serverIp and serverPort themselves.
    QTest::newRow("nothing") << QString() << "" << 0;
}

void TestParsersLogin::redirect()
{
    QFETCH(QString, xml);
    QFETCH(QString, ip);
    QFETCH(int, port);

    // Created before the parse because the lines compared further down are logged during it.
    LogCapture capture;
    const RedirectConnectionRespMsg message = RedirectConnectionRespMsg::parseMessage(xml);
    QVERIFY(message.valid);
    QCOMPARE(message.serverIp, ip);
    QCOMPARE(int(message.serverPort), port);
    QVERIFY(message.token.isEmpty());
    // The redirect parser leaves the envelope alone even when the reply carries one, unlike a
    // successful login or identities parse.
    QCOMPARE(envelopeOf(message), untouchedEnvelope());
    // This log line has no signature in front, so it is not built with line().
    QCOMPARE(LogCapture::lines(), QStringList{QStringLiteral("redirectconnection msg parsed ok")});
    // The writer has to escape the address again and writes a port of 0 instead of leaving the
    // element out. The replacement works on a copy because replace() changes the string it is
    // called on.
    QCOMPARE(message.getXmlBody(),
             QStringLiteral("<RedirectConnection><ServerIp>%1</ServerIp><ServerPort>%2"
                            "</ServerPort></RedirectConnection>")
                 .arg(QString(ip).replace(QStringLiteral("&"), QStringLiteral("&amp;")))
                 .arg(port));
}

void TestParsersLogin::identities_data()
{
    addReplyColumns();

    const QString ok = line(kIdSig, "IdentityList msg parsed ok");
    const QString empty = line(kIdSig, "parsed an empty IdentityList msg, i.e. exten has no identities");
    const QString invalid = line(kIdSig, "parsed an invalid IdentityEntry msg");

    // SipTos 184 fits in a byte and is kept. AudioTos 300 keeps its low eight bits, 300 - 256 =
    // 44, while VideoTos 70000 exceeds 16 bits and gives 0 instead of its low byte, 112. SIPINFO
    // maps to 2.
    QTest::newRow("full entry") << reply(
        QStringLiteral("<PeerStatusList><Peer><Name>201</Name><Type>sip</Type><AppAccount>1</AppAccount>"
                       "<User>u201</User><PWD>s&amp;cret</PWD><SipCodecs>opus,alaw</SipCodecs>"
                       "<SipTos>184</SipTos><AudioTos>300</AudioTos><VideoTos>70000</VideoTos>"
                       "<DtmfMode>SIPINFO</DtmfMode><Status>OK</Status><IP>10.0.0.5</IP>"
                       "<Port>5060</Port><UA>Phone 1</UA><Device><Brand>B</Brand><Model>M</Model>"
                       "<MacAddress>00:11</MacAddress><Note>n</Note></Device></Peer></PeerStatusList>"))
                                << true << "Unknown error"
                                << "201|sip|1|u201|s&cret|opus+alaw|184|44|0|2|OK|10.0.0.5|5060|Phone 1|B|M|00:11|n"
                                << readEnvelope() << QStringList{ok};
    // An entry without a name is dropped with one log line, and the entries after it are still
    // read. AppAccount 2 counts as false, an unknown DTMF word gives 0, and the codecs come from
    // the older Codecs element when SipCodecs is absent.
    QTest::newRow("one entry without name, old codecs, AppAccount 2, unknown dtmf")
        << reply(QStringLiteral("<PeerStatusList><Peer><Type>x</Type></Peer><Peer><Name>a</Name>"
                                "<AppAccount>2</AppAccount><Codecs>g729</Codecs><DtmfMode>loud</DtmfMode>"
                                "<Port>65536</Port></Peer></PeerStatusList>"))
        << true << "Unknown error"
        << "a||0|||g729|0|0|0|0|||0|||||" << readEnvelope() << QStringList{invalid, ok};
    // The choice does not depend on position: Codecs comes first in the text and still loses. The
    // trailing comma leaves an empty second codec, shown as "new+".
    QTest::newRow("SipCodecs wins over Codecs")
        << reply(QStringLiteral("<Peer><Name>a</Name><Codecs>old</Codecs><SipCodecs>new,</SipCodecs></Peer>")) << true
        << "Unknown error"
        << "a||0|||new+|0|0|0|0|||0|||||" << readEnvelope() << QStringList{ok};
    // An extension may have no identities, so an empty list is valid here and logs both the empty
    // and the ok line. The buddy list treats the same case as invalid.
    QTest::newRow("no entries is valid") << reply(QStringLiteral("<PeerStatusList/>")) << true << "Unknown error"
                                         << "" << readEnvelope() << QStringList{empty, ok};
    QTest::newRow("request failed")
        << reply(QStringLiteral("<RequestFailed>denied</RequestFailed><Peer><Name>a</Name></Peer>")) << false
        << "denied"
        << "" << untouchedEnvelope()
        << QStringList{line(kIdSig, "IdentityList request failed: ") + QStringLiteral(" \"denied\"")};
    // The unclosed Peer counts as one invalid entry, which leaves the list empty but the message
    // valid. The log order follows from that: the entry first, then the empty list, then the
    // overall result. Of the envelope, just the API version could be read before the text ends.
    QTest::newRow("unclosed entry") << QStringLiteral(
        "<ZCTI><API>5.2</API><Response><PeerStatusList><Peer><Name>a</Name>")
                                    << true << "Unknown error"
                                    << ""
                                    << "||5.2" << QStringList{invalid, empty, ok};
}

void TestParsersLogin::identities()
{
    checkReply([](const QString &xml) {
        const IdentitiesRespMsg message = IdentitiesRespMsg::parseMessage(xml);
        return std::make_pair(message, fieldsOf(message.peerStatusList));
    });
}

void TestParsersLogin::identitiesWriterGate_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<bool>("separate");

    // The layout changes at 6.0, so this is the nearest lower version tried. An empty version
    // falls back to the older layout as well.
    QTest::newRow("5.9") << "5.9" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("6.0") << "6.0" << true;
    QTest::newRow("6.0.1") << "6.0.1" << true;
    // Compared as text, "10.0" would sort before "6.0" because 1 is less than 6. This row requires
    // the version parts to be compared as numbers.
    QTest::newRow("10.0 is later than 6.0") << "10.0" << true;
}

void TestParsersLogin::identitiesWriterGate()
{
    QFETCH(QString, api);
    QFETCH(bool, separate);

    IdentityEntry e;
    e.name = QStringLiteral("201");
    e.type = QStringLiteral("sip");
    e.user = QStringLiteral("u");
    e.pwd = QStringLiteral("p");
    e.appAccount = true;
    e.sipCodecs = QStringList{QStringLiteral("opus"), QStringLiteral("alaw")};
    e.sipTos = 184;
    e.audioTos = 46;
    e.videoTos = 34;
    e.dtmfMode = LINKORA::DTMF_RFC2833;
    e.status = QStringLiteral("OK");
    e.ip = QStringLiteral("1.2.3.4");
    e.port = 5060;
    e.ua = QStringLiteral("ua");
    e.brand = QStringLiteral("b");
    e.model = QStringLiteral("m");
    e.macAddress = QStringLiteral("mac");
    e.note = QStringLiteral("n");
    IdentitiesRespMsg message(IdentityList{e});
    // getXmlBody takes no argument and picks the layout from the message's own version, so the
    // version has to be set before the call.
    message.apiVersion = api;

    const QString head = QStringLiteral(
        "<PeerStatusList><Peer><Name>201</Name><Type>sip</Type><User>u</User>"
        "<PWD>p</PWD><AppAccount>1</AppAccount>");
    const QString middle = QStringLiteral("<Status>OK</Status><IP>1.2.3.4</IP><Port>5060</Port><UA>ua</UA>");
    const QString tail = QStringLiteral(
        "<Device><Brand>b</Brand><Model>m</Model><MacAddress>mac</MacAddress>"
        "<Note>n</Note></Device></Peer></PeerStatusList>");
    // From 6.0 on, codecs, TOS values and DTMF mode stand between AppAccount and Status. The older
    // layout puts the codecs after UA under the name Codecs and leaves out the TOS and DTMF
    // values, so those are lost to older readers.
    const QString expected = separate ? head
            + QStringLiteral("<SipCodecs>opus,alaw</SipCodecs><SipTos>184</SipTos><AudioTos>46</AudioTos>"
                             "<VideoTos>34</VideoTos><DtmfMode>RFC2833</DtmfMode>")
            + middle + tail
                                      : head + middle + QStringLiteral("<Codecs>opus,alaw</Codecs>") + tail;
    QCOMPARE(message.getXmlBody(), expected);
}

void TestParsersLogin::identitiesRoundTrip()
{
    IdentityEntry full;
    // Markup characters in the name and password check that escaping and decoding cancel out. TOS
    // 255 and port 65535 further down are the largest values that fit in 8 and 16 bits.
    full.name = QStringLiteral("201 <main> & co");
    full.type = QStringLiteral("sip");
    full.appAccount = true;
    full.user = QStringLiteral("u");
    full.pwd = QStringLiteral("p&<>");
    full.sipCodecs = QStringList{QStringLiteral("opus"), QStringLiteral("alaw")};
    full.sipTos = 255;
    full.audioTos = 1;
    full.videoTos = 2;
    full.dtmfMode = LINKORA::DTMF_INBAND;
    full.status = QStringLiteral("OK");
    full.ip = QStringLiteral("::1");
    full.port = 65535;
    full.ua = QStringLiteral("ua");
    full.brand = QStringLiteral("b");
    full.model = QStringLiteral("m");
    full.macAddress = QStringLiteral("mac");
    full.note = QStringLiteral("n");
    IdentityEntry noCodecs;
    noCodecs.name = QStringLiteral("202");
    // Has a type but no name, so it must be missing from the list that is read back. The other two
    // entries have to survive it.
    IdentityEntry unnamed;
    unnamed.type = QStringLiteral("dropped");

    IdentitiesRespMsg written(IdentityList{full, noCodecs, unnamed});
    LogCapture capture;
    // Version 6.0 is needed for a full round trip, because the older layout carries no TOS or DTMF
    // values to compare.
    const IdentitiesRespMsg read = IdentitiesRespMsg::parseMessage(written.toXml(QStringLiteral("6.0")));
    QVERIFY(read.valid);
    QCOMPARE(read.apiVersion, QStringLiteral("6.0"));
    noCodecs.sipCodecs = QStringList{QStringLiteral("")};
    QCOMPARE(fieldsOf(read.peerStatusList), fieldsOf(IdentityList{full, noCodecs}));
}

void TestParsersLogin::buddyIdentities_data()
{
    addReplyColumns();

    const QString ok = line(kBuddySig, "BuddyIdentityList msg parsed ok");
    const QString empty = line(kBuddySig, "parsed an empty BuddyIdentityList msg");
    const QString invalid = line(kBuddySig, "parsed an invalid BuddyIdentityEntry msg");

    // A name is enough for an entry: the third has neither type nor extension and is kept with
    // empty slots. The second has just an extension and is dropped with a log line.
    QTest::newRow("two entries, one without name")
        << reply(QStringLiteral("<PeerList><Peer><Name>SIP/201</Name><Type>sip</Type><Exten>201</Exten></Peer>"
                                "<Peer><Exten>202</Exten></Peer><Peer><Name>a&lt;b</Name></Peer></PeerList>"))
        << true << "Unknown error"
        << "SIP/201|sip|201 ; a<b||" << readEnvelope() << QStringList{invalid, ok};
    // Unlike the identities reply, a buddy list without entries is invalid. It logs the empty line
    // without an ok line after it and leaves the envelope untouched.
    QTest::newRow("no entries is invalid") << reply(QStringLiteral("<PeerList></PeerList>")) << false << "Unknown error"
                                           << "" << untouchedEnvelope() << QStringList{empty};
    // A self-closing Name counts as no name. The dropped entry is logged first, and the list it
    // leaves empty then makes the whole message invalid.
    QTest::newRow("only nameless entries is invalid")
        << reply(QStringLiteral("<PeerList><Peer><Name/></Peer></PeerList>")) << false << "Unknown error"
        << "" << untouchedEnvelope() << QStringList{invalid, empty};
    QTest::newRow("request failed") << reply(QStringLiteral("<RequestFailed>x</RequestFailed>")) << false << "x"
                                    << "" << untouchedEnvelope()
                                    << QStringList{line(kBuddySig, "BuddyIdentityList request failed: ")
                                                   + QStringLiteral(" \"x\"")};
}

void TestParsersLogin::buddyIdentities()
{
    const BuddyIdentitiesRespMsg message = checkReply([](const QString &xml) {
        const BuddyIdentitiesRespMsg message = BuddyIdentitiesRespMsg::parseMessage(xml);
        return std::make_pair(message, fieldsOf(message.peerList));
    });
    // The writer's layout reads back the same.
    if (message.valid) {
        // Done for valid messages alone, since an invalid one has an empty list, which the parser
        // would reject again. The copy is built from the parsed entries, so the writer has to
        // produce names, types and extensions that the parser accepts.
        BuddyIdentitiesRespMsg copy(message.peerList);
        QCOMPARE(fieldsOf(BuddyIdentitiesRespMsg::parseMessage(copy.toXml(QStringLiteral("5.2"))).peerList),
                 fieldsOf(message.peerList));
    }
}

void TestParsersLogin::metaTypeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    // These strings have to match the registered names exactly, as the lookup is by text. A value
    // type added to the registration is not tested until its name is listed here.
    for (const char *name : {"LoginDetails",
                             "IdentityList",
                             "PhoneBookList",
                             "PhoneBook",
                             "BuddyStatus",
                             "BuddyStatusMap",
                             "IncomingCallEvent",
                             "AnsweredCallEvent",
                             "FinishedCallEvent",
                             "OriginateCallEvent",
                             "MissedCallEvent",
                             "ColpUpdateEvent",
                             "CallLocalInfoUpdateEvent",
                             "TransferStartedCallEvent",
                             "TransferCompletedCallEvent"})
        QTest::newRow(name) << QByteArray(name);
}

// Queued signals between the library's thread and the program find the
// value types by these names.
void TestParsersLogin::metaTypeNames()
{
    QFETCH(QByteArray, name);
    // Called in every row, so a single row can be run by itself. Registering the same type again
    // returns the existing id.
    registerLinkoraMetaTypes();
    const int id = QMetaType::type(name.constData());
    QVERIFY(id != QMetaType::UnknownType);
    // Going back from id to name catches names that are mere aliases: type() would find an alias,
    // but typeName() would return the name of the underlying type.
    QCOMPARE(QByteArray(QMetaType::typeName(id)), name);
}

// The guiless variant creates a QCoreApplication, so the test runs without a display. The moc
// include after it is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestParsersLogin)
#include "tst_parsers_login.moc"
