// The companion client channel: each document a client receives after the
// matching library signal, compared whole; the channel operations; one
// current client; peers of another user refused; the bounds of a client
// connection; what the client sends.
#include "ClientSocketManager.h"
#include "ClientSocketManagerTexts.h"
#include "CompanionClient.h"
#include "LinkoraFixture.h"
#include "LocalPeerCredentials.h"
#include "RefusalReport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <functional>
#include <memory>
#include <vector>

using Emitter = std::function<void(Linkora *)>;
// Makes the std::function storable in a QVariant, which QTest::addColumn<Emitter>() and
// QFETCH(Emitter, ...) rely on to carry a lambda from a data row to its test. The macro
// specialises a Qt template, so it has to stand at global scope, ahead of the first use of the
// type as a column.
Q_DECLARE_METATYPE(Emitter)

namespace
{

// Builds the envelope that every compared document is wrapped in; two documents are simply two
// envelopes written one after the other. The body goes in untouched, so callers pass XML that is
// already escaped. The default 4.1 is what a manager writes before a login has given it a server
// version.
QString framed(const QString &body, const QString &api = QStringLiteral("4.1"))
{
    return QLatin1String("<ZCTI><API>") + api + QLatin1String("</API>") + body + QLatin1String("</ZCTI>");
}

// SID of the sentinel transfer that closes each exchange. markerDocument() spells the same text
// inside its literal, so the two change together. No data row may use this SID, or a wait for the
// marker could end on the row's own document.
const char kMarkerSid[] = "end-of-row";

// The exact document that sigChatFtStart(kMarkerSid) must produce. The api argument has to be the
// version the manager writes at that moment: with the wrong one the text never ends in this
// string, and a wait for it runs into its 5 second timeout.
QString markerDocument(const QString &api = QStringLiteral("4.1"))
{
    return framed(QStringLiteral("<ChatEvent><FTStart><SID>end-of-row</SID></FTStart></ChatEvent>"), api);
}

// Runs the emitter through the fixture's inThread(), so the signal leaves from the library thread
// and not from the test thread. The inner lambda holds both parameters by reference and is
// therefore valid only during this call. Tests that read the manager's log straight afterwards
// depend on the emission being finished on return.
void emitIn(LinkoraFixture &f, const Emitter &emitter)
{
    f.inThread([&] {
        emitter(f.linkora.get());
    });
}

// Feeds CompanionClient::attach() with library signals: the keep-alive as ping, the sentinel
// transfer as marker. A finished TCP connect says nothing about whether the manager has accepted
// the socket, so the ping is repeated, up to 100 times with 50 ms each, until one arrives. The
// marker then flushes any ping still under way before the buffer is cleared.
bool attach(LinkoraFixture &f, CompanionClient &client, const QString &api = QStringLiteral("4.1"))
{
    return client.attach(
        [&] {
            emitIn(f, [](Linkora *l) {
                emit l->sigGuiKeepAlive();
            });
        },
        [&] {
            emitIn(f, [](Linkora *l) {
                emit l->sigChatFtStart(QLatin1String(kMarkerSid));
            });
        },
        markerDocument(api));
}

// Reads the manager's whole log afresh on each call. The directory and the constant are joined
// without a separator, so the constant has to begin with one. Lines of earlier steps stay in the
// text, which is why tests count occurrences before an action and compare afterwards.
QString managerLog(const QString &dir)
{
    return LinkoraFixture::readFile(dir + QLatin1String(ClientSocketManager::logFile));
}

// Counts literal, case-sensitive occurrences. Callers take the number as a baseline and wait for
// it to rise, since the bare presence of a line may be left over from an earlier step.
int countIn(const QString &text, const QString &what)
{
    return text.count(what);
}

// Fills a BuddyStatus in one expression, so that a row and the map built from it share the same
// object. The extension also serves as the map key in the list row, where it decides the order of
// the output.
BuddyStatus buddy(const QString &exten,
                  LINKORA::ChatPresence presence,
                  const QString &message,
                  bool logged,
                  bool paused,
                  const QString &context,
                  LINKORA::BlfStatus blf)
{
    BuddyStatus bs;
    bs.exten = exten;
    bs.presence = presence;
    bs.presenceMsg = message;
    bs.ctiLogged = logged;
    bs.qPaused = paused;
    bs.blfContext = context;
    bs.blfStatus = blf;
    return bs;
}

// Builds a history entry with fixed parties and date; the parameters are the fields whose
// translation the history row checks. The status passed here is the raw text, not what the client
// sees: "busy", for instance, is expected on the wire as "noanswer".
CdrEntry cdrEntry(const QString &uid,
                  const QString &status,
                  const QString &inOut,
                  int duration,
                  LINKORA::CallAttributeFlags attributes)
{
    CdrEntry entry;
    entry.entryUid = uid;
    entry.caller = QStringLiteral("100");
    entry.callerName = QStringLiteral("Anna");
    entry.called = QStringLiteral("201");
    entry.calledName = QStringLiteral("Mario");
    entry.date = QStringLiteral("2024-03-01 10:00:00");
    entry.statusText = status;
    entry.inOut = inOut;
    entry.duration = duration;
    entry.callAttributes = attributes;
    return entry;
}

// Derives the display name from the two names and trims the joining blank, so "Bruno" with an
// empty last name gives "Bruno" and not "Bruno ". The expected XML relies on this, as it compares
// the name to the character.
PhoneBookEntry bookEntry(const QString &uuid,
                         const QString &first,
                         const QString &last,
                         const QString &company,
                         const QString &mobile,
                         const QList<ContactEntry> &contacts)
{
    PhoneBookEntry entry;
    entry.contactUuid = uuid;
    entry.firstName = first;
    entry.lastName = last;
    entry.displayName = (first + QLatin1Char(' ') + last).trimmed();
    entry.company = company;
    entry.mobile = mobile;
    entry.contacts = contacts;
    return entry;
}

// The type text sorts the book into one of the two contact documents: "exten" books are expected
// in ExtenList, "zeltrona" books in PhonebookList. Account and folder are written out only for the
// latter.
PhoneBook book(const QString &type, const QString &account, const QString &folder, const QList<PhoneBookEntry> &entries)
{
    PhoneBook b;
    b.type = type;
    b.account = account;
    b.folder = folder;
    b.entries = entries;
    return b;
}

// Exten 202 and thread t1 are fixed here and repeated literally in chatBody(), so both change
// together. As the rows expect it, direction 0 reads "received" and 1 "sent"; type 0 reads
// "normal", 2 "history" and 3 "feedback", and numbers such as 5 or 7 come out as "invalid".
ChatMessage chat(const QString &id, const QString &text, const QDateTime &delivered, int direction, int type)
{
    ChatMessage msg;
    msg.id = id;
    msg.exten = QStringLiteral("202");
    msg.text = text;
    msg.threadId = QStringLiteral("t1");
    msg.deliveredTime = delivered;
    msg.direction = direction;
    msg.type = type;
    return msg;
}

// Expected counterpart of chat(). Message text must be given already escaped and the time already
// formatted, since nothing is converted here. The five values go into a single arg() call, which
// replaces the placeholders in one pass, so a "%2" inside a value would not be taken for a
// placeholder.
QString chatBody(const QString &id,
                 const QString &message,
                 const QString &type,
                 const QString &direction,
                 const QString &delivered)
{
    return QStringLiteral(
               "<ChatMessage><Id>%1</Id><Exten>202</Exten><ThreadId>t1</ThreadId>"
               "<Message>%2</Message><Type>%3</Type><Direction>%4</Direction>"
               "<DeliveredTime>%5</DeliveredTime></ChatMessage>")
        .arg(id, message, type, direction, delivered);
}

} // namespace

// Exercises the channel from both ends: signals go in on the library side, text is read from a
// real socket. The first tests share one fixture and one attached client, set up in
// initTestCase(), and must leave that client current. Tests that log in, restart, close or time
// out build their own fixture or a bare ClientSocketManager, so they cannot disturb the shared
// pair. Qt Test runs the slots in the order declared here.
class TestCompanionChannel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void documents_data();
    void documents();
    void signalsFromAnotherThread();
    void clientMessages();
    void loginDocumentCarriesServerApi();
    void channelOperations();
    void secondClientReplacesFirst();
    void otherUserIsRefused();
    void otherUserFloodIsCounted();
    void oversizedRequestClosesConnection_data();
    void oversizedRequestClosesConnection();
    void connectionsAreCapped();
    void idleConnectionIsClosed();
    void tricklingRequestIsDropped();

private:
    // Declared before the client, so that even without cleanupTestCase() the client would be
    // destroyed first and the library after it.
    std::unique_ptr<LinkoraFixture> m_f;
    std::unique_ptr<CompanionClient> m_client;
};

// Brings up the shared library instance, opens the channel and attaches the shared client. The
// order is fixed: the types come before anything is emitted, the port before the connect, and the
// attach last. A failed check here makes Qt Test skip the test functions, as they would have no
// client to read from.
void TestCompanionChannel::initTestCase()
{
    registerSessionTypes();
    qRegisterMetaType<Emitter>("Emitter");
    m_f = std::make_unique<LinkoraFixture>();
    QVERIFY(m_f->init());
    const int port = m_f->linkora->initTcpServer();
    QVERIFY(port > 0);
    m_client = std::make_unique<CompanionClient>();
    QVERIFY(m_client->connectTo(port));
    QVERIFY(attach(*m_f, *m_client));
}

// Tears down in the reverse order of creation: the socket closes while the library instance still
// exists, then the fixture goes.
void TestCompanionChannel::cleanupTestCase()
{
    m_client.reset();
    m_f.reset();
}

// Each row pairs an action in the library thread with the full text the client must receive before
// the marker. An empty expectation is a real check: the signal must write nothing at all, and any
// stray byte would show up in front of the marker.
void TestCompanionChannel::documents_data()
{
    QTest::addColumn<Emitter>("emitter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("logout") << Emitter([](Linkora *l) {
        emit l->disconnectedFromServer(QStringLiteral("NetworkError"));
    }) << framed(QStringLiteral("<Event><Logout><Reason>NetworkError</Reason></Logout></Event>"));

    // Call documents.
    QTest::newRow("incoming click-to-call, escaped")
        << Emitter([](Linkora *l) {
               // The quotes, ampersand and angle brackets in the caller's name must arrive as
               // entities, or the document would no longer parse. The click-to-call flag is
               // written as 1 or 0 here, while the finished call below writes its flag as true or
               // false.
               emit l->sigIncomingCall(QStringLiteral("uid-1"),
                                       QStringLiteral("Rossi & \"Figli\" <3>"),
                                       QStringLiteral("201"),
                                       true);
           })
        << framed(QStringLiteral("<Event><IncomingCall><Uid>uid-1</Uid>"
                                 "<From>Rossi &amp; &quot;Figli&quot; &lt;3&gt;</From><To>201</To>"
                                 "<IsC2C>1</IsC2C></IncomingCall></Event>"));
    QTest::newRow("incoming") << Emitter([](Linkora *l) {
        emit l->sigIncomingCall(QStringLiteral("uid-1"), QStringLiteral("100"), QStringLiteral("201"), false);
    })
                              << framed(
                                     QStringLiteral("<Event><IncomingCall><Uid>uid-1</Uid><From>100</From><To>201</To>"
                                                    "<IsC2C>0</IsC2C></IncomingCall></Event>"));
    // These overloads share their names with the signals above but carry event structures. The
    // channel must stay silent for all four: a connection to one of them would put text ahead of
    // the marker, and the empty expectation would fail.
    QTest::newRow("call signals carrying events: not wired") << Emitter([](Linkora *l) {
        emit l->sigIncomingCall(IncomingCallEvent());
        emit l->sigAnsweredCall(AnsweredCallEvent());
        emit l->sigFinishedCall(FinishedCallEvent());
        emit l->sigMissedCall(MissedCallEvent());
    }) << QString();
    QTest::newRow("answered, line break kept")
        << Emitter([](Linkora *l) {
               // The newline inside the name has to reach the client as a raw character, neither
               // turned into an entity nor into a blank.
               emit l->sigAnsweredCall(QStringLiteral("uid-2"), QStringLiteral("Anna\nBianchi"), QStringLiteral("202"));
           })
        << framed(QStringLiteral("<Event><AnsweredCall><Uid>uid-2</Uid><From>Anna\nBianchi</From>"
                                 "<To>202</To></AnsweredCall></Event>"));
    QTest::newRow("finished, missed") << Emitter([](Linkora *l) {
        // The last argument becomes the word true or false in Missed. Both values have a row,
        // because the element is present in either case and a client cannot tell an answered call
        // from its absence.
        emit l->sigFinishedCall(QStringLiteral("uid-3"), QStringLiteral("100"), QStringLiteral("201"), true);
    })
                                      << framed(QStringLiteral(
                                             "<Event><FinishedCall><Uid>uid-3</Uid><From>100</From><To>201</To>"
                                             "<Missed>true</Missed></FinishedCall></Event>"));
    QTest::newRow("finished, answered") << Emitter([](Linkora *l) {
        emit l->sigFinishedCall(QStringLiteral("uid-3"), QStringLiteral("100"), QStringLiteral("201"), false);
    })
                                        << framed(QStringLiteral(
                                               "<Event><FinishedCall><Uid>uid-3</Uid><From>100</From><To>201</To>"
                                               "<Missed>false</Missed></FinishedCall></Event>"));
    QTest::newRow("originate") << Emitter([](Linkora *l) {
        emit l->sigStartingCall(QStringLiteral("uid-4"), QStringLiteral("201"), QStringLiteral("0612345"));
    })
                               << framed(QStringLiteral("<Event><OriginateCall><Uid>uid-4</Uid><From>201</From>"
                                                        "<To>0612345</To></OriginateCall></Event>"));
    QTest::newRow("missed") << Emitter([](Linkora *l) {
        emit l->sigMissedCall(QStringLiteral("uid-5"), QStringLiteral("100"));
    })
                            << framed(QStringLiteral("<Event><MissedCall><Uid>uid-5</Uid><From>100</From></MissedCall>"
                                                     "</Event>"));
    QTest::newRow("transfer canceled") << Emitter([](Linkora *l) {
        emit l->sigCallTransferCanceled(QStringLiteral("uid-6"), QStringLiteral("Timeout"));
    })
                                       << framed(QStringLiteral(
                                              "<Event><TransferCanceled><Uid>uid-6</Uid><Reason>Timeout</Reason>"
                                              "</TransferCanceled></Event>"));
    QTest::newRow("transfer started") << Emitter([](Linkora *l) {
        // The fields are set in a different order from the one in which they must appear: the
        // document puts LocalChannel before SipAccount. The comparison is on text, so the order of
        // elements is part of what is checked.
        TransferStartedCallEvent event;
        event.uid = QStringLiteral("uid-7");
        event.sipAccount = QStringLiteral("acc201");
        event.localChannel = QStringLiteral("SIP/201-0001");
        event.calledNum = QStringLiteral("202");
        emit l->sigCallTransferStarted(event);
    })
                                      << framed(QStringLiteral(
                                             "<Event><TransferStarted><Uid>uid-7</Uid>"
                                             "<LocalChannel>SIP/201-0001</LocalChannel><SipAccount>acc201"
                                             "</SipAccount><CalledNum>202</CalledNum></TransferStarted></Event>"));
    QTest::newRow("transfer completed") << Emitter([](Linkora *l) {
        // Same structure as the started transfer, except that no called number exists and the
        // document must leave that element out altogether, not write it empty.
        TransferCompletedCallEvent event;
        event.uid = QStringLiteral("uid-7");
        event.sipAccount = QStringLiteral("acc201");
        event.localChannel = QStringLiteral("SIP/201-0001");
        emit l->sigCallTransferCompleted(event);
    })
                                        << framed(QStringLiteral(
                                               "<Event><TransferCompleted><Uid>uid-7</Uid>"
                                               "<LocalChannel>SIP/201-0001</LocalChannel><SipAccount>acc201"
                                               "</SipAccount></TransferCompleted></Event>"));
    QTest::newRow("click-to-call originate")
        << Emitter([](Linkora *l) {
               emit l->sigC2cOriginate(QStringLiteral("c2c-1"), QStringLiteral("0612345"), QStringLiteral("mobile"));
           })
        << framed(QStringLiteral("<Event><C2cOriginate><Uid>c2c-1</Uid><To>0612345</To>"
                                 "<Type>mobile</Type></C2cOriginate></Event>"));
    QTest::newRow("click-to-call finished") << Emitter([](Linkora *l) {
        emit l->sigC2cFinished(QStringLiteral("c2c-1"));
    }) << framed(QStringLiteral("<Event><C2cFinished><Uid>c2c-1</Uid></C2cFinished></Event>"));
    // The document is only a notice. The code "*98" put into the map must not appear anywhere in
    // it, so a client learns that the codes changed but not what they are.
    QTest::newRow("dial codes, map not sent") << Emitter([](Linkora *l) {
        ServicesDialCodesMap codes;
        codes.insert(LINKORA::SDC_VOICEMAIL, QStringLiteral("*98"));
        emit l->sigServicesCodesReceived(codes);
    }) << framed(QStringLiteral("<Event><DialCodesUpdated/></Event>"));

    // Directory documents.
    const BuddyStatus away = buddy(QStringLiteral("100"),
                                   LINKORA::PRESENCE_AWAY,
                                   QStringLiteral("In pausa"),
                                   true,
                                   false,
                                   QStringLiteral("ctx"),
                                   LINKORA::BLF_INUSE);
    // Presence NONE and lamp UNKNOWN have no text of their own: the elements stay in the document
    // but are empty. The flags are the reverse of those in the other status, so a mix-up of
    // CtiLogged and QPaused would show.
    const BuddyStatus unknown =
        buddy(QStringLiteral("99"), LINKORA::PRESENCE_NONE, QString(), false, true, QString(), LINKORA::BLF_UNKNOWN);
    const QString awayXml = QStringLiteral(
        "<ExtenStatus><Exten>100</Exten><Presence>AWAY</Presence><PresenceMsg>In pausa"
        "</PresenceMsg><CtiLogged>1</CtiLogged><QPaused>0</QPaused><BlfContext>ctx</BlfContext>"
        "<BlfStatus>INUSE</BlfStatus></ExtenStatus>");
    const QString unknownXml = QStringLiteral(
        "<ExtenStatus><Exten>99</Exten><Presence></Presence><PresenceMsg></PresenceMsg>"
        "<CtiLogged>0</CtiLogged><QPaused>1</QPaused><BlfContext></BlfContext><BlfStatus>"
        "</BlfStatus></ExtenStatus>");
    // Extension 99 is inserted first and yet expected last: the keys are compared as text, where
    // "100" sorts before "99" because '1' comes before '9'. Numeric order or insertion order would
    // both swap the two. The lambda captures the statuses by value, as it runs long after this
    // function has returned.
    QTest::newRow("extension states, in text order") << Emitter([=](Linkora *l) {
        BuddyStatusMap map;
        map.insert(unknown.exten, unknown);
        map.insert(away.exten, away);
        emit l->sigExtenStatusMapChanged(map);
    }) << framed(QStringLiteral("<ExtenStatusList>") + awayXml + unknownXml + QStringLiteral("</ExtenStatusList>"));
    // An empty map writes no document, not an empty list element. Services, identities and
    // voicemail behave differently: their empty lists are still sent, so a client can clear what
    // it shows.
    QTest::newRow("no extension states") << Emitter([](Linkora *l) {
        emit l->sigExtenStatusMapChanged(BuddyStatusMap());
    }) << QString();
    // A single change is sent as a bare ExtenStatus, without the ExtenStatusList element around
    // it.
    QTest::newRow("extension state, unknown lamp") << Emitter([=](Linkora *l) {
        emit l->sigExtenStatusChanged(unknown);
    }) << framed(unknownXml);

    QTest::newRow("call history")
        << Emitter([](Linkora *l) {
               Cdr cdr;
               // Only the exact lower-case "ok" survives as a status. "busy", the upper-case "OK"
               // of entry 13 and the empty text of entry 14 are all expected as "noanswer", even
               // where the duration is 7 seconds. Attribute flags are joined by commas, as in
               // "from_local_exten,to_local_exten", and no flags leave the element empty.
               cdr << cdrEntry(QStringLiteral("11"),
                               QStringLiteral("ok"),
                               QStringLiteral("in"),
                               42,
                               LINKORA::FROM_LOCAL_EXTEN | LINKORA::TO_LOCAL_EXTEN)
                   << cdrEntry(QStringLiteral("12"), QStringLiteral("busy"), QStringLiteral("out"), 0, LINKORA::TO_OBL)
                   << cdrEntry(QStringLiteral("13"), QStringLiteral("OK"), QString(), 7, {})
                   << cdrEntry(QStringLiteral("14"), QString(), QString(), 0, {});
               emit l->sigCdrChanged(cdr);
           })
        << framed(QStringLiteral("<CallList>"
                                 "<Call><EntryUid>11</EntryUid><Caller>100</Caller><CallerName>Anna</CallerName>"
                                 "<Called>201</Called><CalledName>Mario</CalledName><Date>2024-03-01 10:00:00</Date>"
                                 "<Status>ok</Status><Direction>in</Direction><Duration>42</Duration>"
                                 "<CallAttributes>from_local_exten,to_local_exten</CallAttributes></Call>"
                                 "<Call><EntryUid>12</EntryUid><Caller>100</Caller><CallerName>Anna</CallerName>"
                                 "<Called>201</Called><CalledName>Mario</CalledName><Date>2024-03-01 10:00:00</Date>"
                                 "<Status>noanswer</Status><Direction>out</Direction><Duration>0</Duration>"
                                 "<CallAttributes>to_obl</CallAttributes></Call>"
                                 "<Call><EntryUid>13</EntryUid><Caller>100</Caller><CallerName>Anna</CallerName>"
                                 "<Called>201</Called><CalledName>Mario</CalledName><Date>2024-03-01 10:00:00</Date>"
                                 "<Status>noanswer</Status><Direction></Direction><Duration>7</Duration>"
                                 "<CallAttributes></CallAttributes></Call>"
                                 "<Call><EntryUid>14</EntryUid><Caller>100</Caller><CallerName>Anna</CallerName>"
                                 "<Called>201</Called><CalledName>Mario</CalledName><Date>2024-03-01 10:00:00</Date>"
                                 "<Status>noanswer</Status><Direction></Direction><Duration>0</Duration>"
                                 "<CallAttributes></CallAttributes></Call>"
                                 "</CallList>"));
    // As with the extension states, an empty history produces no document at all.
    QTest::newRow("no call history") << Emitter([](Linkora *l) {
        emit l->sigCdrChanged(Cdr());
    }) << QString();

    QTest::newRow("services, status before value")
        << Emitter([](Linkora *l) {
               // Value is assigned before status here, but the document must put Status first; the
               // type text and the number go through unchanged.
               ServiceStatus status;
               status.id = QStringLiteral("1");
               status.type = QStringLiteral("ufwd");
               status.value = QStringLiteral("0612345");
               status.status = 2;
               emit l->sigServiceStatusChanged(ServiceStatusList{status});
           })
        << framed(QStringLiteral("<ServiceStatusList><ServiceStatus><Id>1</Id><Type>ufwd</Type>"
                                 "<Status>2</Status><Value>0612345</Value></ServiceStatus>"
                                 "</ServiceStatusList>"));
    // An empty service list is still announced, as a self-closing element.
    QTest::newRow("no services") << Emitter([](Linkora *l) {
        emit l->sigServiceStatusChanged(ServiceStatusList());
    }) << framed(QStringLiteral("<ServiceStatusList/>"));

    QTest::newRow("identities")
        << Emitter([](Linkora *l) {
               // The password is part of the document and only escaped, so "s3cret&" arrives as
               // "s3cret&amp;"; it is masked in the log alone, which channelOperations() checks.
               // The codec list is joined with commas in the order given. The second identity sets
               // just name and type, so its zeros and empty elements show the defaults of
               // IdentityEntry.
               IdentityEntry sip;
               sip.name = QStringLiteral("SIP/201");
               sip.type = QStringLiteral("sip");
               sip.appAccount = true;
               sip.user = QStringLiteral("201");
               sip.pwd = QStringLiteral("s3cret&");
               sip.sipCodecs = QStringList{QStringLiteral("opus"), QStringLiteral("alaw")};
               sip.sipTos = 184;
               sip.audioTos = 184;
               sip.videoTos = 136;
               sip.dtmfMode = LINKORA::DTMF_RFC2833;
               sip.status = QStringLiteral("OK");
               IdentityEntry bare;
               bare.name = QStringLiteral("app");
               bare.type = QStringLiteral("app");
               emit l->sigIdentitiesChanged(IdentityList{sip, bare});
           })
        << framed(QStringLiteral("<IdentityList>"
                                 "<Identity><Name>SIP/201</Name><Type>sip</Type><AppAccount>1</AppAccount>"
                                 "<User>201</User><Password>s3cret&amp;</Password><Codecs>opus,alaw</Codecs>"
                                 "<SipTos>184</SipTos><AudioTos>184</AudioTos><VideoTos>136</VideoTos>"
                                 "<DtmfMode>RFC2833</DtmfMode><Status>OK</Status></Identity>"
                                 "<Identity><Name>app</Name><Type>app</Type><AppAccount>0</AppAccount><User></User>"
                                 "<Password></Password><Codecs></Codecs><SipTos>0</SipTos><AudioTos>0</AudioTos>"
                                 "<VideoTos>0</VideoTos><DtmfMode></DtmfMode><Status></Status></Identity>"
                                 "</IdentityList>"));
    // No identities is a state the client is told about, unlike an empty call history.
    QTest::newRow("no identities") << Emitter([](Linkora *l) {
        emit l->sigIdentitiesChanged(IdentityList());
    }) << framed(QStringLiteral("<IdentityList/>"));

    // Contacts: the extension book first, then the PBX books.
    const ContactEntry extenContact{QStringLiteral("phone"), QStringLiteral("exten"), QStringLiteral("100"), true};
    // The Number of an extension comes from its contact labelled "exten". Anna has one and is
    // expected with 100; Bruno has no contacts and keeps an empty Number, and his missing uuid
    // likewise leaves an empty element instead of dropping the entry.
    const PhoneBook extenBook =
        book(QStringLiteral("exten"),
             QString(),
             QString(),
             {bookEntry(QStringLiteral("u-100"),
                        QStringLiteral("Anna"),
                        QStringLiteral("Verdi"),
                        QStringLiteral("ACME"),
                        QString(),
                        {extenContact}),
              bookEntry(QString(), QStringLiteral("Bruno"), QString(), QString(), QString(), {})});
    // Carla's contacts are initialised as type, label, value but must be written as Label, Type,
    // Value. The closing flag of a contact does not appear in the document, so the entries with
    // true and false look alike. Dario has no contacts and gets a self-closing Contacts element.
    const PhoneBook publicBook = book(
        QStringLiteral("zeltrona"),
        QString(),
        QStringLiteral("Public"),
        {bookEntry(QStringLiteral("p-1"),
                   QStringLiteral("Carla"),
                   QStringLiteral("Neri"),
                   QStringLiteral("Neri & C."),
                   QStringLiteral("3331112222"),
                   {ContactEntry{QStringLiteral("phone"), QStringLiteral("mobile"), QStringLiteral("3331112222"), true},
                    ContactEntry{QStringLiteral("email"),
                                 QStringLiteral("main"),
                                 QStringLiteral("carla@example.com"),
                                 false}}),
         bookEntry(QString(), QStringLiteral("Dario"), QString(), QString(), QString(), {})});
    // A book without entries is still listed, with its account and folder and nothing after them.
    const PhoneBook privateBook = book(QStringLiteral("zeltrona"), QString(), QStringLiteral("Private"), {});
    // Has the same folder name as the first public book and differs from it by account. Both must
    // be sent side by side, so a book cannot be identified by its folder alone.
    const PhoneBook furtherBook =
        book(QStringLiteral("zeltrona"),
             QStringLiteral("shared"),
             QStringLiteral("Public"),
             {bookEntry(QStringLiteral("s-1"), QStringLiteral("Elena"), QString(), QString(), QString(), {})});
    // The extension list and the books name the same facts differently: FirstName, LastName and
    // Name here, First, Last and DisplayName below. The two texts are therefore written out
    // separately.
    const QString extenListXml = QStringLiteral(
        "<ExtenList>"
        "<Exten><ContactUuid>u-100</ContactUuid><FirstName>Anna</FirstName><LastName>Verdi"
        "</LastName><Name>Anna Verdi</Name><Company>ACME</Company><Number>100</Number></Exten>"
        "<Exten><ContactUuid></ContactUuid><FirstName>Bruno</FirstName><LastName></LastName>"
        "<Name>Bruno</Name><Company></Company><Number></Number></Exten>"
        "</ExtenList>");
    const QString publicXml = QStringLiteral(
        "<Phonebook><Account></Account><Folder>Public</Folder>"
        "<Entry><ContactUuid>p-1</ContactUuid><First>Carla</First><Last>Neri</Last>"
        "<DisplayName>Carla Neri</DisplayName><Company>Neri &amp; C.</Company>"
        "<MobileNumber>3331112222</MobileNumber><Contacts>"
        "<Contact><Label>mobile</Label><Type>phone</Type><Value>3331112222</Value></Contact>"
        "<Contact><Label>main</Label><Type>email</Type><Value>carla@example.com</Value></Contact>"
        "</Contacts></Entry>"
        "<Entry><ContactUuid></ContactUuid><First>Dario</First><Last></Last>"
        "<DisplayName>Dario</DisplayName><Company></Company><MobileNumber></MobileNumber>"
        "<Contacts/></Entry></Phonebook>");
    const QString privateXml = QStringLiteral("<Phonebook><Account></Account><Folder>Private</Folder></Phonebook>");
    const QString furtherXml = QStringLiteral(
        "<Phonebook><Account>shared</Account><Folder>Public</Folder>"
        "<Entry><ContactUuid>s-1</ContactUuid><First>Elena</First><Last></Last>"
        "<DisplayName>Elena</DisplayName><Company></Company><MobileNumber></MobileNumber>"
        "<Contacts/></Entry></Phonebook>");
    // Makes an emitter for one list and one set of flags. The inner lambda copies both, because
    // the list arrives by reference to a temporary that is gone by the time the row runs.
    auto contacts = [](const PhoneBookList &list, LINKORA::PhonebookTypeFlags flags) {
        return Emitter([=](Linkora *l) {
            emit l->sigPhonebookChanged(list, flags);
        });
    };
    // One signal with both bits set yields two complete documents, extensions first. Within the
    // second, the books keep the order they have in the list.
    QTest::newRow("contacts, both kinds: every PBX book")
        << contacts({extenBook, publicBook, privateBook, furtherBook},
                    LINKORA::PB_TYPE_EXTEN | LINKORA::PB_TYPE_ZELTRONA)
        << framed(extenListXml)
            + framed(QStringLiteral("<PhonebookList>") + publicXml + privateXml + furtherXml
                     + QStringLiteral("</PhonebookList>"));
    // The flags decide which document is written, not the content of the list: the extension book
    // is present, but its bit is missing, so no ExtenList may appear and the book may not slip
    // into the PhonebookList either. The next row expects the same text from a list without that
    // book.
    QTest::newRow("contacts, PBX books only: extension book not among them")
        << contacts({extenBook, publicBook, privateBook}, LINKORA::PB_TYPE_ZELTRONA)
        << framed(QStringLiteral("<PhonebookList>") + publicXml + privateXml + QStringLiteral("</PhonebookList>"));
    QTest::newRow("contacts, PBX books without extension book")
        << contacts({publicBook, privateBook}, LINKORA::PB_TYPE_ZELTRONA)
        << framed(QStringLiteral("<PhonebookList>") + publicXml + privateXml + QStringLiteral("</PhonebookList>"));
    // The extension bit alone is not enough: with no extension book in the list nothing is
    // written.
    QTest::newRow("contacts, extension bit and empty list") << contacts({}, LINKORA::PB_TYPE_EXTEN) << QString();
    // Here the book exists but is empty, so an empty ExtenList is sent. The PBX bit is set as
    // well, yet no PBX book is in the list, and so no PhonebookList follows.
    QTest::newRow("contacts, empty extension book")
        << contacts({book(QStringLiteral("exten"), QString(), QString(), {})},
                    LINKORA::PB_TYPE_EXTEN | LINKORA::PB_TYPE_ZELTRONA)
        << framed(QStringLiteral("<ExtenList/>"));
    // Both books are present but no bit is set, which must suppress both documents.
    QTest::newRow("contacts, no kind arrived")
        << contacts({extenBook, publicBook}, LINKORA::PhonebookTypeFlags()) << QString();

    // Voicemail, rebranding, mailbox.
    QTest::newRow("voicemail list, dates in their own zone")
        << Emitter([](Linkora *l) {
               // The first message has a date in local time, the second is a copy with a few
               // fields changed, which is why both expect the same MsgID, caller and duration.
               VoicemailMessage local;
               local.id = QStringLiteral("7");
               local.msgId = QStringLiteral("msg-0007");
               local.callerNum = QStringLiteral("0612345");
               local.callerName = QStringLiteral("Studio \"Bianchi\"");
               // The last argument is 42 milliseconds and must be padded to three digits, giving
               // "09:05:07.042".
               local.date = QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7, 42));
               local.originMailbox = QStringLiteral("201@default");
               local.duration = 35;
               local.isNew = true;
               VoicemailMessage offset = local;
               offset.id = QStringLiteral("8");
               // Carries a fixed offset of five hours (18000 seconds). The document shows 23:00 as
               // it stands, with neither a conversion nor a zone suffix; turned into UTC it would
               // read 18:00. Chat times follow the opposite rule further down.
               offset.date = QDateTime(QDate(2024, 3, 2), QTime(23, 0), Qt::OffsetFromUTC, 5 * 3600);
               offset.isNew = false;
               offset.isUrgent = true;
               emit l->sigVoicemailMsgList(VoicemailMessageList{local, offset});
           })
        << framed(QStringLiteral("<VoicemailMessageList>"
                                 "<VoicemailMessage><ID>7</ID><MsgID>msg-0007</MsgID><CallerName>Studio &quot;"
                                 "Bianchi&quot;</CallerName><CallerNum>0612345</CallerNum>"
                                 "<Date>2024-03-01T09:05:07.042</Date><Duration>35</Duration><isNew>1</isNew>"
                                 "<isUrgent>0</isUrgent><OriginMailbox>201@default</OriginMailbox></VoicemailMessage>"
                                 "<VoicemailMessage><ID>8</ID><MsgID>msg-0007</MsgID><CallerName>Studio &quot;"
                                 "Bianchi&quot;</CallerName><CallerNum>0612345</CallerNum>"
                                 "<Date>2024-03-02T23:00:00.000</Date><Duration>35</Duration><isNew>0</isNew>"
                                 "<isUrgent>1</isUrgent><OriginMailbox>201@default</OriginMailbox></VoicemailMessage>"
                                 "</VoicemailMessageList>"));
    QTest::newRow("no voicemail") << Emitter([](Linkora *l) {
        emit l->sigVoicemailMsgList(VoicemailMessageList());
    }) << framed(QStringLiteral("<VoicemailMessageList/>"));
    QTest::newRow("voicemail downloaded")
        << Emitter([](Linkora *l) {
               // The two ids come first and the path last, in the order of the signal's arguments.
               // This document has no Event element around it, whereas the rebranding one in the
               // next row does.
               emit l->sigVoicemailDownloadCompleted(QStringLiteral("7"),
                                                     QStringLiteral("msg-0007"),
                                                     QStringLiteral("/tmp/vm/7.wav"));
           })
        << framed(QStringLiteral("<VoicemailMessageDownloadComplete><ID>7</ID><MsgID>msg-0007"
                                 "</MsgID><File>/tmp/vm/7.wav</File>"
                                 "</VoicemailMessageDownloadComplete>"));
    QTest::newRow("rebranding pack downloaded")
        << Emitter([](Linkora *l) {
               emit l->sigRebrandingDownloadCompleted(QStringLiteral("/tmp/pack.zip"));
           })
        << framed(QStringLiteral("<Event><RebrandingPackDownloadComplete><File>/tmp/pack.zip"
                                 "</File></RebrandingPackDownloadComplete></Event>"));
    QTest::newRow("mailbox") << Emitter([](Linkora *l) {
        // The three counters have different values, so that swapping any two of them in the
        // document would be noticed.
        MailboxStatus status;
        status.mailbox = QStringLiteral("201@default");
        status.waiting = true;
        status.newMsgCount = 2;
        status.oldMsgCount = 5;
        status.urgentMsgCount = 1;
        emit l->sigMailboxStatusChanged(status);
    })
                             << framed(
                                    QStringLiteral("<MailboxStatus><Mailbox>201@default</Mailbox><Waiting>1</Waiting>"
                                                   "<NewMsgCount>2</NewMsgCount><OldMsgCount>5</OldMsgCount>"
                                                   "<UrgentMsgCount>1</UrgentMsgCount></MailboxStatus>"));

    // Chat.
    const QDateTime twoHoursEast(QDate(2024, 3, 1), QTime(12, 30, 0, 5), Qt::OffsetFromUTC, 7200);
    QTest::newRow("chat message naming ZCTI, time in UTC") << Emitter([=](Linkora *l) {
        // The text names the envelope's own tag; escaped, it cannot be mistaken for the start of a
        // document. The time 12:30:00.005 is two hours (7200 seconds) east of UTC and is therefore
        // expected as 10:30:00.005Z, with milliseconds kept and the trailing Z.
        emit l->sigChatMessage(chat(QStringLiteral("m1"), QStringLiteral("see <ZCTI> & more"), twoHoursEast, 1, 3));
    })
                                                           << framed(QStringLiteral("<ChatEvent>")
                                                                     + chatBody(
                                                                         QStringLiteral("m1"),
                                                                         QStringLiteral("see &lt;ZCTI&gt; &amp; more"),
                                                                         QStringLiteral("feedback"),
                                                                         QStringLiteral("sent"),
                                                                         QStringLiteral("2024-03-01T10:30:00.005Z"))
                                                                     + QStringLiteral("</ChatEvent>"));
    QTest::newRow("chat message, unknown kinds, no time") << Emitter([](Linkora *l) {
        // An invalid QDateTime leaves DeliveredTime empty instead of dropping it, and the unmapped
        // direction 5 and type 7 both turn into "invalid". The word ZCTI without brackets needs no
        // escaping and passes unchanged.
        emit l->sigChatMessage(chat(QStringLiteral("m2"), QStringLiteral("ZCTI"), QDateTime(), 5, 7));
    })
                                                          << framed(QStringLiteral("<ChatEvent>")
                                                                    + chatBody(QStringLiteral("m2"),
                                                                               QStringLiteral("ZCTI"),
                                                                               QStringLiteral("invalid"),
                                                                               QStringLiteral("invalid"),
                                                                               QString())
                                                                    + QStringLiteral("</ChatEvent>"));
    QTest::newRow("composing") << Emitter([](Linkora *l) {
        emit l->sigChatContactComposing(QStringLiteral("202"), QStringLiteral("t1"), true);
    })
                               << framed(QStringLiteral(
                                      "<ChatEvent><ComposingStatus><Exten>202</Exten><ThreadId>t1"
                                      "</ThreadId><Composing>1</Composing></ComposingStatus></ChatEvent>"));
    // The three delivery reports differ in a single word, filled in for %1 by each row; the
    // contact is the same throughout.
    const QString messageEvent =
        QStringLiteral("<ChatEvent><MessageEvent><Exten>202</Exten><Event>%1</Event></MessageEvent></ChatEvent>");
    QTest::newRow("message offline") << Emitter([](Linkora *l) {
        emit l->sigChatMessageOffline(QStringLiteral("202"));
    }) << framed(messageEvent.arg(QStringLiteral("OFFLINE")));
    QTest::newRow("message delivered") << Emitter([](Linkora *l) {
        emit l->sigChatMessageDelivered(QStringLiteral("202"));
    }) << framed(messageEvent.arg(QStringLiteral("DELIVERED")));
    QTest::newRow("message displayed") << Emitter([](Linkora *l) {
        emit l->sigChatMessageDisplayed(QStringLiteral("202"));
    }) << framed(messageEvent.arg(QStringLiteral("DISPLAYED")));
    QTest::newRow("chat connected") << Emitter([](Linkora *l) {
        emit l->sigChatConnected();
    }) << framed(QStringLiteral("<ChatEvent><Login/></ChatEvent>"));
    QTest::newRow("chat disconnected") << Emitter([](Linkora *l) {
        emit l->sigChatDisconnected(QStringLiteral("Connection lost"));
    })
                                       << framed(QStringLiteral(
                                              "<ChatEvent><Logout><Reason>Connection lost</Reason></Logout>"
                                              "</ChatEvent>"));
    const QDateTime utc(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
    // The messages keep the order of the list. Times are one minute apart, so 08:00 plus 60 and
    // 120 seconds gives 08:01 and 08:02. The last entry has type 0 and must stay "normal": being
    // part of a history does not change the type that is written.
    QTest::newRow("history of three, in order") << Emitter([=](Linkora *l) {
        emit l->sigChatHistory(
            ChatMessageList{chat(QStringLiteral("h1"), QStringLiteral("uno"), utc, 0, 2),
                            chat(QStringLiteral("h2"), QStringLiteral("due"), utc.addSecs(60), 1, 2),
                            chat(QStringLiteral("h3"), QStringLiteral("tre"), utc.addSecs(120), 0, 0)});
    })
                                                << framed(QStringLiteral("<ChatEvent><History>")
                                                          + chatBody(QStringLiteral("h1"),
                                                                     QStringLiteral("uno"),
                                                                     QStringLiteral("history"),
                                                                     QStringLiteral("received"),
                                                                     QStringLiteral("2024-03-01T08:00:00.000Z"))
                                                          + chatBody(QStringLiteral("h2"),
                                                                     QStringLiteral("due"),
                                                                     QStringLiteral("history"),
                                                                     QStringLiteral("sent"),
                                                                     QStringLiteral("2024-03-01T08:01:00.000Z"))
                                                          + chatBody(QStringLiteral("h3"),
                                                                     QStringLiteral("tre"),
                                                                     QStringLiteral("normal"),
                                                                     QStringLiteral("received"),
                                                                     QStringLiteral("2024-03-01T08:02:00.000Z"))
                                                          + QStringLiteral("</History></ChatEvent>"));
    // An empty history is sent as a self-closing element directly under ChatEvent. The next two
    // rows use an element of the same name inside ChatServices, where it holds 1 or 0 for whether
    // a history is kept.
    QTest::newRow("empty history") << Emitter([](Linkora *l) {
        emit l->sigChatHistory(ChatMessageList());
    }) << framed(QStringLiteral("<ChatEvent><History/></ChatEvent>"));
    QTest::newRow("history kept") << Emitter([](Linkora *l) {
        emit l->sigChatHistoryEnabled(true);
    })
                                  << framed(
                                         QStringLiteral("<ChatEvent><ChatServices><History>1</History></ChatServices>"
                                                        "</ChatEvent>"));
    QTest::newRow("history not kept") << Emitter([](Linkora *l) {
        emit l->sigChatHistoryEnabled(false);
    })
                                      << framed(QStringLiteral(
                                             "<ChatEvent><ChatServices><History>0</History></ChatServices>"
                                             "</ChatEvent>"));
    QTest::newRow("file offered") << Emitter([](Linkora *l) {
        emit l->sigChatFtRequest(QStringLiteral("sid-1"),
                                 QStringLiteral("202"),
                                 QStringLiteral("report.pdf"),
                                 QStringLiteral("application/pdf"));
    })
                                  << framed(QStringLiteral("<ChatEvent><FTRequest><SID>sid-1</SID><From>202</From>"
                                                           "<Filename>report.pdf</Filename><Mimetype>application/pdf"
                                                           "</Mimetype></FTRequest></ChatEvent>"));
    QTest::newRow("file transfer started") << Emitter([](Linkora *l) {
        emit l->sigChatFtStart(QStringLiteral("sid-1"));
    }) << framed(QStringLiteral("<ChatEvent><FTStart><SID>sid-1</SID></FTStart></ChatEvent>"));
    QTest::newRow("file sent") << Emitter([](Linkora *l) {
        emit l->sigChatFtSent(QStringLiteral("sid-1"));
    }) << framed(QStringLiteral("<ChatEvent><FTSent><SID>sid-1</SID></FTSent></ChatEvent>"));
    QTest::newRow("file received") << Emitter([](Linkora *l) {
        emit l->sigChatFtComplete(QStringLiteral("sid-1"), QStringLiteral("/tmp/dl/report.pdf"));
    })
                                   << framed(QStringLiteral("<ChatEvent><FTComplete><SID>sid-1</SID><Filepath>"
                                                            "/tmp/dl/report.pdf</Filepath></FTComplete></ChatEvent>"));
    QTest::newRow("file transfer failed") << Emitter([](Linkora *l) {
        emit l->sigChatFtError(QStringLiteral("sid-1"));
    }) << framed(QStringLiteral("<ChatEvent><FTError><SID>sid-1</SID></FTError></ChatEvent>"));
    QTest::newRow("vCard up to its zero byte")
        << Emitter([](Linkora *l) {
               // The literal holds a zero byte in the middle, so its length cannot be found by
               // searching for the end of the string. sizeof counts the terminator the compiler
               // appends, hence the minus one. What is passed on includes "trailing", while the
               // document must stop right before the inner zero.
               static const char bytes[] = "BEGIN:VCARD\nFN:Neri & C.\0trailing";
               emit l->sigChatVcardComplete(QStringLiteral("sid-2"), QByteArray(bytes, int(sizeof bytes) - 1));
           })
        << framed(QStringLiteral("<ChatEvent><VCardComplete><SID>sid-2</SID><Data>BEGIN:VCARD\n"
                                 "FN:Neri &amp; C.</Data></VCardComplete></ChatEvent>"));
    const QString progress =
        QStringLiteral("<ChatEvent><FTProgress><SID>sid-1</SID><Progress>%1</Progress></FTProgress></ChatEvent>");
    QTest::newRow("progress, six digits") << Emitter([](Linkora *l) {
        // A float is written with six significant digits and no padding: 0.1234567 is rounded to
        // 0.123457, while 1.0 becomes "1" and 0.5 stays "0.5" in the rows below.
        emit l->sigChatFtProgress(QStringLiteral("sid-1"), 0.1234567f);
    }) << framed(progress.arg(QStringLiteral("0.123457")));
    QTest::newRow("progress, whole") << Emitter([](Linkora *l) {
        emit l->sigChatFtProgress(QStringLiteral("sid-1"), 1.0f);
    }) << framed(progress.arg(QStringLiteral("1")));
    QTest::newRow("progress, half") << Emitter([](Linkora *l) {
        emit l->sigChatFtProgress(QStringLiteral("sid-1"), 0.5f);
    }) << framed(progress.arg(QStringLiteral("0.5")));

    QTest::newRow("two keep-alives, back to back")
        << Emitter([](Linkora *l) {
               // Two signals in one go must give two whole envelopes, neither merged nor separated
               // by anything. The expectation is spelled out instead of using framed(), so this
               // row also pins the envelope itself.
               emit l->sigGuiKeepAlive();
               emit l->sigGuiKeepAlive();
           })
        << QStringLiteral(
               "<ZCTI><API>4.1</API><KeepAlive/></ZCTI><ZCTI><API>4.1</API><KeepAlive/>"
               "</ZCTI>");
}

// Common body of the rows: empty the buffer, emit the row's signals, emit the marker, wait for it
// and compare everything received. Since one stream carries the documents in order, the arrival of
// the marker shows that whatever the row caused has already arrived.
void TestCompanionChannel::documents()
{
    QFETCH(Emitter, emitter);
    QFETCH(QString, expected);

    // The buffer still ends in the previous row's marker. Left in place, it would satisfy the wait
    // at once and then spoil the comparison.
    m_client->received.clear();
    emitIn(*m_f, emitter);
    emitIn(*m_f, [](Linkora *l) {
        emit l->sigChatFtStart(QLatin1String(kMarkerSid));
    });
    QVERIFY(m_client->waitEndsWith(markerDocument()));
    // Compares the whole text and not just a part, so a duplicate, a missing or an unexpected
    // document fails the row. For a silent signal the marker alone must be left.
    QCOMPARE(m_client->text(), expected + markerDocument());
}

void TestCompanionChannel::signalsFromAnotherThread()
{
    // Emitted here, in the test thread: carried into the library thread.
    m_client->received.clear();
    // Because the emitting thread differs from the receiver's, Qt queues the call and copies the
    // arguments, which requires ChatMessage to be known to the meta-type system. The marker is
    // emitted from the library thread afterwards; the comparison below holds only if both queued
    // signals are handled ahead of it and in the order of emission.
    emit m_f->linkora->sigChatMessage(chat(QStringLiteral("x1"), QStringLiteral("ciao"), QDateTime(), 0, 0));
    emit m_f->linkora->sigChatMessageDelivered(QStringLiteral("202"));
    emitIn(*m_f, [](Linkora *l) {
        emit l->sigChatFtStart(QLatin1String(kMarkerSid));
    });
    QVERIFY(m_client->waitEndsWith(markerDocument()));
    QCOMPARE(m_client->text(),
             framed(QStringLiteral("<ChatEvent>")
                    + chatBody(QStringLiteral("x1"),
                               QStringLiteral("ciao"),
                               QStringLiteral("normal"),
                               QStringLiteral("received"),
                               QString())
                    + QStringLiteral("</ChatEvent>"))
                 + framed(QStringLiteral("<ChatEvent><MessageEvent><Exten>202</Exten><Event>"
                                         "DELIVERED</Event></MessageEvent></ChatEvent>"))
                 + markerDocument());
}

// Covers the other direction, from the client to the manager. Nothing is sent back for these
// messages, so the manager's log is the evidence. Each write waits until it has been logged before
// the next one goes out; otherwise TCP could join two of them into a single read and the counts
// would no longer match.
void TestCompanionChannel::clientMessages()
{
    const QString keepAlive = QStringLiteral("Keep alive received from GUI socket");
    const QString unknown = QStringLiteral("Unknown message received from GUI socket:");
    const QString dir = m_f->dir.path();
    // Polls the log for up to 5 seconds and accepts more than the wanted count, so callers must
    // pass a target derived from a fresh baseline.
    auto waitCount = [&](const QString &what, int count) {
        return QTest::qWaitFor(
            [&] {
                return countIn(managerLog(dir), what) >= count;
            },
            5000);
    };

    // The shared log may already hold such lines from earlier tests, so the target is the present
    // count plus one.
    const int keepAlives = countIn(managerLog(dir), keepAlive);
    m_client->socket.write("<KeepAlive/>");
    QVERIFY(waitCount(keepAlive, keepAlives + 1));

    // Running target for the rest of the test: each unknown message raises it by one before the
    // wait.
    int unknowns = countIn(managerLog(dir), unknown);
    m_client->socket.write("hello");
    QVERIFY(waitCount(unknown, ++unknowns));
    QVERIFY(managerLog(dir).contains(unknown + QStringLiteral(" hello")));

    // A character split between two reads comes out whole.
    m_client->socket.write("\xC3");
    // The lone first byte of a two-byte UTF-8 character already counts as a message and is logged,
    // although it yields no character yet. The manager has to remember it for the next read.
    QVERIFY(waitCount(unknown, ++unknowns));
    // 0xA8 completes the pending 0xC3 to U+00E8. The letter after the escape is deliberately no
    // hex digit: one would be read as part of the escape sequence.
    m_client->socket.write("\xA8x");
    QVERIFY(waitCount(unknown, ++unknowns));
    QVERIFY(managerLog(dir).contains(unknown + QStringLiteral(" \u00E8x")));

    // The text ends at a zero byte.
    m_client->socket.write(QByteArray("abc\0def", 7));
    // The explicit length 7 in the write puts the zero byte and "def" on the wire; without it the
    // array would end at "abc". The line break expected right after "abc" below shows that nothing
    // more was logged on that line.
    QVERIFY(waitCount(unknown, ++unknowns));
    QVERIFY(managerLog(dir).contains(unknown + QStringLiteral(" abc\n")));
    // Looks at the whole log, so no other line written so far may contain these three letters
    // either, not even inside a longer word.
    QVERIFY(!managerLog(dir).contains(QStringLiteral("def")));

    // The client stays the current one.
    QCOMPARE(m_client->socket.state(), QAbstractSocket::ConnectedState);
    // Sending odd text must not cost the client its place: a marker emitted now still has to reach
    // it. The buffer is emptied first, as it may end in an older marker.
    m_client->received.clear();
    emitIn(*m_f, [](Linkora *l) {
        emit l->sigChatFtStart(QLatin1String(kMarkerSid));
    });
    QVERIFY(m_client->waitEndsWith(markerDocument()));
}

// Follows the API version in the envelope through a session: 4.1 before the login, the server's
// version from the login document on, and still that version after a logout and a restart. It
// needs a fake server and its own fixture, since the change would make the 4.1 expectations of the
// shared client fail.
void TestCompanionChannel::loginDocumentCarriesServerApi()
{
    // Comes before any connection, because the login runs against the fake server's test
    // certificate.
    QVERIFY(FakeCtiServer::trustTestCa());
    FakeCtiServer server;
    FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept(QStringLiteral("201"));
    reply.ccRole = QStringLiteral("SUPERVISOR");
    reply.features = QStringList{QStringLiteral("SMS"), QStringLiteral("REBRANDING")};
    reply.mobileNumber = QStringLiteral("3331234567");
    reply.loginMessage = QStringLiteral("Benvenuto & buon lavoro");
    server.setLoginReply(reply);
    // The version in the server's banner is what the channel must take over. 5.7 differs from the
    // default, so the two can be told apart in the received text.
    server.setBanner(QStringLiteral("5.7"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    LinkoraFixture f;
    QVERIFY(f.init());
    const int port = f.linkora->initTcpServer();
    QVERIFY(port > 0);
    CompanionClient client;
    QVERIFY(client.connectTo(port));
    // Attaching before the login proves that the envelope still says 4.1 and makes this client
    // current, so the login document cannot be missed.
    QVERIFY(attach(f, client));

    QVERIFY(f.connectTo(server));
    QVERIFY(f.waitLogged());
    // Values not set in the reply above, such as the uuid, the names, the firmware and the serial
    // number, are defaults of the helpers and must match them. Features are joined with commas,
    // and the greeting's ampersand is escaped.
    const QString login =
        framed(QStringLiteral("<Login><Exten>201</Exten><UserUuid>user-uuid-201</UserUuid>"
                              "<AppMode>zcti_pro</AppMode><MobileNumber>3331234567</MobileNumber>"
                              "<FirstName>Mario</FirstName><LastName>Rossi</LastName><CCRole>SUPERVISOR"
                              "</CCRole><Features>SMS,REBRANDING</Features><Firmware>6.1.0</Firmware>"
                              "<SerialNumber>ZT000001</SerialNumber><PartNumber>ZT-PN-1</PartNumber>"
                              "<LoginMessage>Benvenuto &amp; buon lavoro</LoginMessage></Login>"),
               QStringLiteral("5.7"));
    // Searches for the document anywhere in the text, because other documents may come before or
    // after it during a login.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return client.text().contains(login);
        },
        5000));
    // Before the login document only 4.1, from it on only the server's.
    const int at = client.text().indexOf(login);
    // The position stays valid for the later check as well: the buffer is not cleared again in
    // this test and only grows at its end.
    QVERIFY(!client.text().left(at).contains(QStringLiteral("<API>5.7</API>")));

    QVERIFY(f.linkora->logout());
    QVERIFY(f.waitDisconnected());
    const QString logout =
        framed(QStringLiteral("<Event><Logout><Reason>UserRequest</Reason></Logout></Event>"), QStringLiteral("5.7"));
    // The logout is written after the connection to the server has ended and still carries the
    // server's version, so the manager does not fall back to 4.1 on a disconnect.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return client.text().contains(logout);
        },
        5000));
    // Covers everything from the login document to the logout; the old version may not turn up in
    // any document between them.
    QVERIFY(!client.text().mid(at).contains(QStringLiteral("<API>4.1</API>")));

    // A restart keeps the manager and so the version.
    const int newPort = f.linkora->restartTcpServer();
    QVERIFY(newPort > 0);
    CompanionClient next;
    QVERIFY(next.connectTo(newPort));
    // The marker is expected with 5.7 here. With the default argument the attach would wait for a
    // 4.1 marker and fail after its timeout.
    QVERIFY(attach(f, next, QStringLiteral("5.7")));
}

// Walks one manager through its states: not created, open, restarted, closed and reopened. The
// steps build on each other, and the two ways of having no port are told apart by who logs it:
// Linkora while there is no manager, the manager itself once its server is closed.
void TestCompanionChannel::channelOperations()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    // Without a manager the port is 0 and a line is logged, while closing succeeds with nothing to
    // close.
    QCOMPARE(f.linkora->getTcpServerPort(), 0);
    QTRY_VERIFY(
        f.mainLog().contains(QStringLiteral("int Linkora::getTcpServerPort() Invalid ClientSocketManager instance")));
    QVERIFY(f.linkora->closeTcpServer());

    const int port = f.linkora->initTcpServer();
    QVERIFY(port > 0);
    // One manager: a further call answers with its port.
    QCOMPARE(f.linkora->initTcpServer(), port);
    // The getter and a repeated initTcpServer() agree on the port, so a second call is a query and
    // does not open another server.
    QCOMPARE(f.linkora->getTcpServerPort(), port);

    CompanionClient client;
    QVERIFY(client.connectTo(port));
    QVERIFY(attach(f, client));
    // The restart returns the port now in use, and later steps use that value; the old port is not
    // assumed to be kept. Existing connections do not survive, so a client has to connect again.
    const int restarted = f.linkora->restartTcpServer();
    QVERIFY(restarted > 0);
    QVERIFY(client.waitDisconnected());
    QCOMPARE(f.linkora->getTcpServerPort(), restarted);
    QVERIFY(f.mainLog().contains(QStringLiteral("int Linkora::restartTcpServer() Restarting local TCP server")));

    // Still wired once: one document per signal.
    CompanionClient next;
    QVERIFY(next.connectTo(restarted));
    QVERIFY(attach(f, next));
    // If the restart had connected the signals a second time, this document would arrive twice and
    // the whole-text comparison below would fail.
    emitIn(f, [](Linkora *l) {
        emit l->sigChatMessageDelivered(QStringLiteral("202"));
    });
    emitIn(f, [](Linkora *l) {
        emit l->sigChatFtStart(QLatin1String(kMarkerSid));
    });
    QVERIFY(next.waitEndsWith(markerDocument()));
    QCOMPARE(next.text(),
             framed(QStringLiteral("<ChatEvent><MessageEvent><Exten>202</Exten>"
                                   "<Event>DELIVERED</Event></MessageEvent>"
                                   "</ChatEvent>"))
                 + markerDocument());

    // Closed: queued from here, done before the next blocking call.
    QVERIFY(f.linkora->closeTcpServer());
    // The port is 0 again, but for another reason than at the start: the manager still exists and
    // logs that its server is null.
    QCOMPARE(f.linkora->getTcpServerPort(), 0);
    QVERIFY(next.waitDisconnected());
    const QString dir = f.dir.path();
    QVERIFY(managerLog(dir).contains(QStringLiteral("int ClientSocketManager::getServerPort() TCP server is null")));
    // With a manager present initTcpServer() only reports its port, and that is 0 now. It does not
    // open the closed server again; restartTcpServer() at the end does.
    QCOMPARE(f.linkora->initTcpServer(), 0);

    // Wired still: the document fails, logged without the password.
    emitIn(f, [](Linkora *l) {
        // There is neither server nor client, but the signals still reach the manager, so the
        // failed write is logged with the text it tried to send. An identity is used because it is
        // the document that carries a password.
        IdentityEntry identity;
        identity.name = QStringLiteral("SIP/201");
        identity.pwd = QStringLiteral("s3cret");
        emit l->sigIdentitiesChanged(IdentityList{identity});
    });
    // Read without waiting, which relies on emitIn() returning after the manager has handled the
    // signal.
    const QString log = managerLog(dir);
    QVERIFY(log.contains(
        QStringLiteral("Error sending message. client      0x0 - open: false - valid: false - writable: false "
                       "\nTrying to send message: <IdentityList><Identity><Name>SIP/201</Name>")));
    QVERIFY(log.contains(QStringLiteral("<Password>********</Password>")));
    // Searches the complete log, so the password may not appear in another line either, not just
    // in the masked one.
    QVERIFY(!log.contains(QStringLiteral("s3cret")));

    // Restarting works from the closed state too and gives the manager a port again.
    const int reopened = f.linkora->restartTcpServer();
    QVERIFY(reopened > 0);
    QCOMPARE(f.linkora->getTcpServerPort(), reopened);
}

// Checks that documents go to the latest client alone, that the earlier one stays connected but
// silent, and that its departure leaves the current one in place. At the end no client is left,
// and documents turn into log lines.
void TestCompanionChannel::secondClientReplacesFirst()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    const int port = f.linkora->initTcpServer();
    QVERIFY(port > 0);
    CompanionClient first;
    CompanionClient second;
    QVERIFY(first.connectTo(port));
    QVERIFY(attach(f, first));
    QVERIFY(second.connectTo(port));
    // Returns once the second client has received a ping, hence after the manager has accepted it
    // and made it current. Pings sent before that moment may still have gone to the first client,
    // which is why its buffer is emptied next.
    QVERIFY(attach(f, second));
    first.received.clear();

    const Emitter marker = [](Linkora *l) {
        emit l->sigChatFtStart(QLatin1String(kMarkerSid));
    };
    emitIn(f, [](Linkora *l) {
        emit l->sigC2cFinished(QStringLiteral("c2c-9"));
    });
    emitIn(f, marker);
    const QString finished = framed(QStringLiteral("<Event><C2cFinished><Uid>c2c-9</Uid></C2cFinished></Event>"));
    QVERIFY(second.waitEndsWith(markerDocument()));
    QCOMPARE(second.text(), finished + markerDocument());
    // The absence of data cannot be waited for, so the first client gets another 50 ms in which a
    // document sent to it by mistake would arrive.
    QTest::qWait(50);
    QVERIFY(first.received.isEmpty());
    QCOMPARE(first.socket.state(), QAbstractSocket::ConnectedState);

    // The first one leaving does not affect the second.
    second.received.clear();
    first.socket.disconnectFromHost();
    QVERIFY(first.waitDisconnected());
    // The client's own state says nothing about the manager's side; the pause lets the manager
    // handle the disconnect before the next document is sent. Were the current client forgotten at
    // that point, the marker would not arrive.
    QTest::qWait(100);
    emitIn(f, marker);
    QVERIFY(second.waitEndsWith(markerDocument()));
    QCOMPARE(second.text(), markerDocument());

    // Without a current client documents are dropped, and logged.
    const QString dir = f.dir.path();
    const QString failed = QStringLiteral("Error sending message. client");
    // The baseline keeps earlier failures in the log from ending the wait below.
    const int failures = countIn(managerLog(dir), failed);
    second.socket.disconnectFromHost();
    QVERIFY(second.waitDisconnected());
    QVERIFY(QTest::qWaitFor(
        [&] {
            // The marker is emitted anew on each poll: until the manager has noticed the
            // disconnect, a write can still succeed and leave no line, so a single attempt might
            // not be logged.
            emitIn(f, marker);
            return countIn(managerLog(dir), failed) > failures;
        },
        5000));
}

// Connects a process with another uid to the channel while an accepted client is attached, then
// checks both sides: the accepted client still gets its documents, the other process sees its
// connection close without a byte. Starting a process under another uid requires root, so the test
// is skipped without it.
void TestCompanionChannel::otherUserIsRefused()
{
    if (LocalPeerCredentials::currentUid() != 0)
        QSKIP("running a client as another user needs root");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is missing");

    LinkoraFixture f;
    QVERIFY(f.init());
    const int port = f.linkora->initTcpServer();
    QVERIFY(port > 0);
    CompanionClient own;
    QVERIFY(own.connectTo(port));
    // Attached before the other process starts, so that a refused connection which took over as
    // current client would show up as missing documents here.
    QVERIFY(attach(f, own));

    // A plain client of a throwaway uid: it prints whatever reaches it.
    QProcess other;
    // bash takes the first argument after the script as $0, which is how the port gets in.
    // /dev/tcp is a redirection of bash itself, not a file, so another shell will not do. The
    // script exits with 9 if it cannot connect; otherwise cat copies what arrives until the
    // connection closes, and only then is "end" printed.
    other.start(setpriv,
                {QStringLiteral("--reuid=4242"),
                 QStringLiteral("--regid=4242"),
                 QStringLiteral("--clear-groups"),
                 QStringLiteral("bash"),
                 QStringLiteral("-c"),
                 QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/$0 || exit 9; echo connected; "
                                "cat <&3; echo end"),
                 QString::number(port)});
    QVERIFY(other.waitForStarted());
    const QString dir = f.dir.path();
    // Documents are emitted only after the refusal has been logged, so the other process has been
    // dealt with by then and the order of events is fixed.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return managerLog(dir).contains(QStringLiteral("Refused connection of another user, uid: 4242"));
        },
        5000));

    emitIn(f, [](Linkora *l) {
        emit l->sigC2cFinished(QStringLiteral("c2c-9"));
    });
    emitIn(f, [](Linkora *l) {
        emit l->sigChatFtStart(QLatin1String(kMarkerSid));
    });
    QVERIFY(own.waitEndsWith(markerDocument()));
    QCOMPARE(own.text(),
             framed(QStringLiteral("<Event><C2cFinished><Uid>c2c-9</Uid></C2cFinished></Event>")) + markerDocument());
    // The process can finish only when cat reaches the end of the stream, so its exit already
    // shows that the manager closed the connection.
    QVERIFY(other.waitForFinished(5000));
    // Any document that had leaked to this peer would stand between the two words.
    QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()), QStringLiteral("connected\nend\n"));
}

// A flood of another user's connections writes a line or two a second, not one each.
void TestCompanionChannel::otherUserFloodIsCounted()
{
    if (LocalPeerCredentials::currentUid() != 0)
        QSKIP("running a client as another user needs root");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is missing");
    LinkoraFixture f;
    QVERIFY(f.init());
    const int port = f.linkora->initTcpServer();
    QVERIFY(port > 0);
    // Started before the process, so the measured time covers the whole flood. The allowed number
    // of log lines is calculated from it at the end.
    QElapsedTimer flood;
    flood.start();
    QProcess other;
    // Opens and closes 200 connections one after another on the same descriptor. A failed connect
    // ends the loop with exit code 9, so the check for code 0 ensures that the full number was
    // really made.
    other.start(setpriv,
                {QStringLiteral("--reuid=4242"),
                 QStringLiteral("--regid=4242"),
                 QStringLiteral("--clear-groups"),
                 QStringLiteral("bash"),
                 QStringLiteral("-c"),
                 QStringLiteral("for i in $(seq 200); do exec 3<>/dev/tcp/127.0.0.1/$0 || exit 9; exec 3<&-; done"),
                 QString::number(port)});
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    // Closed at once, a peer may be gone before its user is known.
    const QString refused = QStringLiteral("Refused connection of another user, uid:");
    const QString counted = QLatin1String(RefusalReport::countedText);
    const QString dir = f.dir.path();
    // Splits a fresh copy of the log and keeps the lines containing the given text, so each call
    // sees what has been written since the last one.
    const auto lines = [&](const QString &what) {
        return managerLog(dir).split(QLatin1Char('\n')).filter(what);
    };
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     // A refusal is recorded either in a line of its own or within the number that
                     // follows the counted text. Lines of the first kind count one each, the
                     // numbers of the second kind are added: 3 single lines and one line saying
                     // 197 make 200. Requiring exactly 200 rules out both lost and doubly counted
                     // refusals, and polling allows for a count that is written after the flood
                     // has ended.
                     int total = lines(refused).size();
                     for (const QString &line : lines(counted))
                         total += line.mid(line.indexOf(counted) + counted.size()).trimmed().toInt();
                     return total == 200;
                 },
                 10000),
             qPrintable((lines(refused) + lines(counted)).join(QLatin1Char('\n'))));
    const int written = int(lines(refused).size() + lines(counted).size());
    qInfo("200 refusals in %lld ms, %d lines", flood.elapsed(), written);
    // Allows two lines for each second begun, plus one. With 2300 ms elapsed the division gives 2,
    // so the limit is 2 * 3 + 1 = 7 lines for 200 refusals. The elapsed time includes the wait
    // above.
    QVERIFY(written <= 2 * int(flood.elapsed() / 1000 + 1) + 1);
}

// Rows for the size limit of a single request. The columns are the bytes per write, the number of
// writes, and whether the manager must close the connection.
void TestCompanionChannel::oversizedRequestClosesConnection_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("closed");
    // A third of the limit, rounded down: three such pieces still fit, the fourth exceeds it.
    const QByteArray part(ClientSocketManager::maxRequestBytes / 3, 'x');
    QTest::newRow("one large read") << QByteArray(ClientSocketManager::maxRequestBytes + 1024, 'x') << 1 << true;
    QTest::newRow("small reads, never a whole request") << part << 4 << true;
    // Five pieces together exceed the limit as well, but each ends in a complete keep-alive. The
    // limit applies to an unfinished request and not to the total traffic, so the connection has
    // to stay open.
    QTest::newRow("small reads, each ends a request") << part + "<KeepAlive/>" << 5 << false;
}

// Uses a manager of its own, without the library, and calls its send methods directly. The manager
// lives in the test thread here, so it can only work while that thread runs its event loop; the
// waits between the writes are what lets it read.
void TestCompanionChannel::oversizedRequestClosesConnection()
{
    QFETCH(QByteArray, piece);
    QFETCH(int, pieces);
    QFETCH(bool, closed);
    QTemporaryDir dir;
    ClientSocketManager manager(dir.path());
    const int port = manager.initServer();
    QVERIFY(port > 0);
    CompanionClient client;
    QVERIFY(client.connectTo(port));
    QVERIFY(client.attach(
        [&] {
            manager.sendKeepAlive();
        },
        [&] {
            manager.sendChatFtStart(QLatin1String(kMarkerSid));
        },
        markerDocument()));
    const QString keepAlive = QStringLiteral("Keep alive received from GUI socket");
    const QString unknown = QStringLiteral("Unknown message received from GUI socket:");
    // Stops early once the connection is gone, since a row that must be closed may lose it before
    // the last piece.
    for (int i = 0; i < pieces && client.socket.state() == QAbstractSocket::ConnectedState; ++i) {
        // One read each: the next piece goes once the last one is logged.
        const int seen = countIn(managerLog(dir.path()), keepAlive) + countIn(managerLog(dir.path()), unknown);
        client.socket.write(piece);
        // The result is dropped on purpose: the wait merely paces the writes, and the checks after
        // the loop decide. It also ends when the connection closes, as no further line about this
        // piece need follow then.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const QString log = managerLog(dir.path());
                return countIn(log, keepAlive) + countIn(log, unknown) > seen
                    || client.socket.state() != QAbstractSocket::ConnectedState;
            },
            5000));
    }
    const QString tooLarge = QStringLiteral("Message from GUI socket too large, closing the connection");
    if (closed) {
        QVERIFY(client.waitDisconnected());
        QVERIFY(managerLog(dir.path()).contains(tooLarge));
    } else {
        // Each piece must have been recognised by the keep-alive at its end, despite the filler in
        // front of it. More lines than pieces are accepted.
        QCOMPARE(countIn(managerLog(dir.path()), keepAlive) >= pieces, true);
        QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
        QVERIFY(!managerLog(dir.path()).contains(tooLarge));
    }
    // What is logged of a request is bounded.
    QVERIFY(!managerLog(dir.path()).contains(QString(ClientSocketManager::maxLoggedChars + 1, QLatin1Char('x'))));
}

// Fills the manager to exactly maxConnections, checks that one more is turned away without harm to
// the others, and then that a freed place can be used again.
void TestCompanionChannel::connectionsAreCapped()
{
    QTemporaryDir dir;
    ClientSocketManager manager(dir.path());
    const int port = manager.initServer();
    QVERIFY(port > 0);
    // Held by pointer because a CompanionClient cannot be moved: it contains a socket, and the
    // lambda connected in its constructor keeps the address of the object. Growing the vector
    // moves only the pointers.
    std::vector<std::unique_ptr<CompanionClient>> clients;
    for (int i = 0; i < ClientSocketManager::maxConnections; ++i) {
        clients.push_back(std::make_unique<CompanionClient>());
        QVERIFY(clients.back()->connectTo(port));
    }
    CompanionClient extra;
    // The connect itself succeeds even beyond the limit, because the system completes the TCP
    // handshake before the manager sees the connection. The refusal therefore shows as a
    // disconnect, along with the line in the log.
    QVERIFY(extra.connectTo(port));
    QVERIFY(extra.waitDisconnected());
    QVERIFY(managerLog(dir.path()).contains(QLatin1String(ClientSocketManager::logTooManyConnections)));
    // Room must not be made by dropping an older connection, so each of the first clients has to
    // be still connected.
    for (const auto &client : clients)
        QCOMPARE(client->socket.state(), QAbstractSocket::ConnectedState);

    // A place given up is free again.
    clients.front()->socket.disconnectFromHost();
    QVERIFY(clients.front()->waitDisconnected());
    // Gives the manager time to notice the disconnect and release the place; the client's own
    // state changes independently of that.
    QTest::qWait(100);
    CompanionClient next;
    QVERIFY(next.connectTo(port));
    // A bare connect would prove nothing, as it succeeds for a refused client too. Receiving the
    // marker shows that this connection was really accepted.
    QVERIFY(next.attach(
        [&] {
            manager.sendKeepAlive();
        },
        [&] {
            manager.sendChatFtStart(QLatin1String(kMarkerSid));
        },
        markerDocument()));
}

// Shows the idle timeout from both sides with a limit of 500 ms: a silent connection is closed,
// one with regular traffic is kept for longer than that and closed once it falls quiet.
void TestCompanionChannel::idleConnectionIsClosed()
{
    QTemporaryDir dir;
    ClientSocketManager manager(dir.path());
    manager.setIdleTimeoutMs(500);
    const int port = manager.initServer();
    QVERIFY(port > 0);
    // Attaches by way of this manager's own send methods, as there is no library here to emit the
    // signals.
    auto attachTo = [&](CompanionClient &client) {
        return client.attach(
            [&] {
                manager.sendKeepAlive();
            },
            [&] {
                manager.sendChatFtStart(QLatin1String(kMarkerSid));
            },
            markerDocument());
    };

    // Nothing is written either way: only a timer started at accept closes it.
    CompanionClient silent;
    QVERIFY(silent.connectTo(port));
    QVERIFY(silent.waitDisconnected());
    QVERIFY(managerLog(dir.path()).contains(QStringLiteral("Closing idle connection of GUI socket")));

    // Keep-alives from the client keep it open.
    CompanionClient chatty;
    QVERIFY(chatty.connectTo(port));
    QVERIFY(attachTo(chatty));
    // Ten writes 100 ms apart take about one second, twice the timeout, while each gap stays well
    // below it. The connection survives only if incoming data restarts the timer.
    for (int i = 0; i < 10; ++i) {
        chatty.socket.write("<KeepAlive/>");
        QTest::qWait(100);
    }
    QCOMPARE(chatty.socket.state(), QAbstractSocket::ConnectedState);
    // Without further writes the same connection must now close by itself, so the traffic has only
    // postponed the timeout and not switched it off.
    QVERIFY(chatty.waitDisconnected());
}

// A client that sends a byte every half second keeps no connection past the request's deadline,
// though each byte is traffic.
void TestCompanionChannel::tricklingRequestIsDropped()
{
    QTemporaryDir dir;
    ClientSocketManager manager(dir.path());
    // Bytes come every 500 ms, so an idle limit of 2000 ms is never reached while the client keeps
    // writing. That leaves the request deadline, set in the next line, as the rule that must end
    // the connection.
    manager.setIdleTimeoutMs(2000);
    manager.setRequestDeadlineMs(2000);
    const int port = manager.initServer();
    QVERIFY(port > 0);
    CompanionClient trickling;
    QVERIFY(trickling.connectTo(port));
    QElapsedTimer open;
    open.start();
    // At most 30 rounds of 500 ms, about 15 seconds, and fewer once the connection is closed. A
    // lone "<" never completes a request, so all these bytes belong to the same unfinished one.
    for (int i = 0; i < 30 && trickling.socket.state() == QAbstractSocket::ConnectedState; ++i) {
        trickling.socket.write("<");
        // Hands the byte to the system at once instead of leaving it in Qt's buffer until the
        // event loop runs.
        trickling.socket.flush();
        QTest::qWait(500);
    }
    QVERIFY(trickling.waitDisconnected());
    qInfo("dropped after %lld ms", open.elapsed());
    // The deadline of 2000 ms can be noticed up to one 500 ms round late; the bound leaves about
    // two seconds on top for a slow machine, yet lies far below the 15 seconds the loop could
    // last.
    QVERIFY2(open.elapsed() < 4500, qPrintable(QString::number(open.elapsed())));
    // The log line names the cause, so a connection closed for being idle would not pass this
    // test.
    QVERIFY(managerLog(dir.path()).contains(QLatin1String(ClientSocketManagerTexts::requestTooSlow)));
}

// Generates main() with an application object, which the sockets and the waits need for their
// event loop. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestCompanionChannel)
#include "tst_companion_channel.moc"
