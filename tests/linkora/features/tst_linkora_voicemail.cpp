// The voicemail operations and the two downloads of the library object,
// against the fake CTI server: the requests on the session connection, the
// token that starts each download on a connection of its own, the signals of
// success, and the voicemail lists as they reach the host.
#include "DownloadTestSupport.h"
#include "LinkoraFixture.h"
#include "LinkoraTestAccess.h"

#include <QtTest/QTest>

using namespace DownloadTest;

namespace
{

// Names the call that requests() makes for a row. The rows store it as int because that is the
// type of their column.
enum Operation { ListNew, ListNewOld, ListAll, ListUrgent, Mailbox, Delete, MarkUrgent, MarkOutOfRange };

// Sets the two flags by which the library filters a list, and an id by which the tests recognise
// the message afterwards.
VoicemailMessage message(const QString &id, bool isNew, bool isUrgent)
{
    VoicemailMessage m;
    m.id = id;
    m.msgId = QStringLiteral("msg-") + id;
    m.isNew = isNew;
    m.isUrgent = isUrgent;
    return m;
}

// Reduces a list to its ids in their order, a form that QCOMPARE can compare and print directly.
QStringList idsOf(const VoicemailMessageList &list)
{
    QStringList ids;
    for (const VoicemailMessage &m : list)
        ids << m.id;
    return ids;
}

} // namespace

// What the library object tells the host, recorded in the test thread.
class Recorder : public QObject
{
public:
    // The recorder is the context of each connection, so signals from the library thread are
    // queued to the test thread. They show up here only once the test's event loop runs.
    explicit Recorder(Linkora *linkora)
    {
        connect(linkora,
                &Linkora::sigVoicemailDownloadCompleted,
                this,
                [this](const QString &id, const QString &uuid, const QString &path) {
                    voicemails << QStringList{id, uuid, path};
                });
        connect(linkora, &Linkora::sigRebrandingDownloadCompleted, this, [this](const QString &path) {
            packages << path;
        });
        connect(linkora, &Linkora::sigAuthTokenReceived, this, [this](const QString &token) {
            tokens << token;
        });
        connect(linkora, &Linkora::sigAuthTokenError, this, [this](const QString &error) {
            tokenErrors << error;
        });
        connect(linkora, &Linkora::sigVoicemailMsgList, this, [this](const VoicemailMessageList &list) {
            lists << idsOf(list);
        });
    }

    // One entry per finished download: message id, the uuid given by the caller, and the path of
    // the saved file.
    QList<QStringList> voicemails;
    QStringList packages;
    // Tokens passed on to the host. A token used up by a waiting download must not appear here.
    QStringList tokens;
    QStringList tokenErrors;
    // One entry per list signal, holding the ids after the library's filtering.
    QList<QStringList> lists;
};

// A library object logged in to the fake server.
struct Session {
    FakeCtiServer server;
    LinkoraFixture f;
    // Must stay the last member: its initialiser uses f, and members are built in order of
    // declaration. On destruction the recorder goes first, then the library object, then the
    // server.
    Recorder host{f.linkora.get()};

    bool login()
    {
        return f.loginTo(server);
    }
    // Sets the reply before the request exists. The tests call it ahead of giveToken, since the
    // token sets off the download request that needs this answer.
    void answer(const QString &tag, const QString &xml)
    {
        server.setAutoReply(tag, FakeCtiServer::AutoReply::whole(xml));
    }
    // The dispatcher's calls for a token reply.
    void giveToken(const QString &token)
    {
        // Run in the library thread, where the session's own handling takes place. The tests wait
        // for GetAuthToken first, so that a request is already pending when the token comes in.
        f.inThread([&] {
            LinkoraTestAccess::onAuthTokenReceived(*f.linkora, token, QDateTime());
        });
    }
    // The counterpart of giveToken. A refusal also uses up the oldest pending token request.
    void refuseToken(const QString &error)
    {
        f.inThread([&] {
            LinkoraTestAccess::onAuthTokenError(*f.linkora, error);
        });
    }
};

class TestLinkoraVoicemail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void operationsReturnBeforeTheWork();
    void voicemailDownload();
    void rebrandingDownload();
    void tokenRepliesAnswerTheOldestRequest();
    void failedDownloadSignalsNothing();
    void disconnectionDropsWaitingDownloads();
    void voicemailLists_data();
    void voicemailLists();

private:
    // Audio built once in initTestCase and used as the payload of the voicemail replies.
    QByteArray m_gsm;
    QTemporaryDir m_fixtures;
};

void TestLinkoraVoicemail::initTestCase()
{
    registerSessionTypes();
    if (!FakeCtiServer::trustTestCa())
        QSKIP(qPrintable(FakeCtiServer::certificateError()));
    // The audio is made with sox and inspected with it after the download, so without it the whole
    // class is skipped.
    if (!haveSox())
        QSKIP("sox is not installed");
    m_gsm = soxGsmFile(m_fixtures.path(), 1.0);
    QVERIFY(!m_gsm.isEmpty());
}

void TestLinkoraVoicemail::requests_data()
{
    // The tag finds the request on the server, and the body is the exact content expected between
    // the Request tags.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("body");
    QTest::newRow("list of new messages") << int(ListNew) << "GetVoicemailMsgList"
                                          << "<GetVoicemailMsgList><MsgType>NEW</MsgType></GetVoicemailMsgList>";
    // New and old together have no MsgType of their own, so the request leaves the type out, just
    // as the one for all messages does.
    QTest::newRow("list of new and old: all") << int(ListNewOld) << "GetVoicemailMsgList"
                                              << "<GetVoicemailMsgList/>";
    QTest::newRow("list of all") << int(ListAll) << "GetVoicemailMsgList"
                                 << "<GetVoicemailMsgList/>";
    QTest::newRow("list of urgent") << int(ListUrgent) << "GetVoicemailMsgList"
                                    << "<GetVoicemailMsgList><MsgType>URGENT</MsgType></GetVoicemailMsgList>";
    QTest::newRow("mailbox") << int(Mailbox) << "GetMailboxStatus"
                             << "<GetMailboxStatus/>";
    // The id passed in is "9<&", which has to arrive escaped.
    QTest::newRow("delete") << int(Delete) << "DeleteVoicemailMsg"
                            << "<DeleteVoicemailMsg><ID>9&lt;&amp;</ID></DeleteVoicemailMsg>";
    QTest::newRow("mark urgent") << int(MarkUrgent) << "MarkVoicemailMsg"
                                 << "<MarkVoicemailMsg><ID>9&lt;&amp;</ID><MarkAs>URGENT</MarkAs></MarkVoicemailMsg>";
    // An unknown mark is not refused: the call returns true and the message is marked OLD.
    QTest::newRow("mark out of range: old")
        << int(MarkOutOfRange) << "MarkVoicemailMsg"
        << "<MarkVoicemailMsg><ID>9&lt;&amp;</ID><MarkAs>OLD</MarkAs></MarkVoicemailMsg>";
}

void TestLinkoraVoicemail::requests()
{
    QFETCH(int, operation);
    QFETCH(QString, tag);
    QFETCH(QString, body);
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    Linkora *l = f.linkora.get();
    const QString id = QStringLiteral("9<&");
    bool result = false;
    switch (operation) {
    case ListNew:
        result = l->getVoicemail(LINKORA::VM_FLAG_NEW);
        break;
    case ListNewOld:
        // The flags are bits, 1 for new and 2 for old, so 3 asks for both.
        result = l->getVoicemail(LINKORA::VmMsgTypeFlag(3));
        break;
    case ListAll:
        result = l->getVoicemail(LINKORA::VM_FLAG_ALL);
        break;
    case ListUrgent:
        result = l->getVoicemail(LINKORA::VM_FLAG_URGENT);
        break;
    case Mailbox:
        result = l->getMailboxStatus();
        break;
    case Delete:
        result = l->deleteVoicemailMessage(id);
        break;
    case MarkUrgent:
        result = l->markVoicemailMessage(id, LINKORA::VM_MSG_URGENT);
        break;
    case MarkOutOfRange:
        // 7 stands for a value outside the enum that a host could pass by a cast.
        result = l->markVoicemailMessage(id, LINKORA::VmMsgType(7));
        break;
    }
    QVERIFY(result);
    QVERIFY(server.waitForRequest(tag));
    const QString text = server.requests(tag).first().text;
    // The end of the message is pinned exactly and the next check pins its start. What lies
    // between is left open.
    QVERIFY2(text.endsWith(QStringLiteral("<Request>") + body + QStringLiteral("</Request></ZCTI>")), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("<ZCTI><API>6.1</API>")));
}

void TestLinkoraVoicemail::operationsReturnBeforeTheWork()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    // The requests that follow the login, and the login's acknowledgement,
    // are in before the count starts.
    QVERIFY(server.waitForRequest(QStringLiteral("GetServicesCode")));
    // Both waits matter for the arithmetic at the end: a late login message would be counted among
    // the requests of this test.
    QVERIFY(server.waitForRequest(QStringLiteral("MsgAck")));
    QTemporaryDir dir;
    // From here until release() the library does no work, yet the calls below must return true at
    // once.
    f.hold();
    QVERIFY(f.linkora->getVoicemail(LINKORA::VM_FLAG_ALL));
    QVERIFY(f.linkora->getMailboxStatus());
    QVERIFY(f.linkora->deleteVoicemailMessage(QStringLiteral("1")));
    QVERIFY(f.linkora->markVoicemailMessage(QStringLiteral("1"), LINKORA::VM_MSG_OLD));
    QVERIFY(f.linkora->downloadVoicemailMessage(QStringLiteral("1"), QStringLiteral("u1"), dir.path()));
    QVERIFY(f.linkora->downloadRebrandingPackage(QString(), dir.path()));
    // Gives a request sent too early the time to arrive, so that it would be included in the count
    // taken next.
    QTest::qWait(100);
    const int before = server.requests().size();
    f.release();
    // Each of the two downloads starts by asking for a token. They were called last, so once both
    // token requests are in, the four other requests have arrived before them.
    QVERIFY(server.waitForRequest(QStringLiteral("GetAuthToken"), 5000, 2));
    const QStringList tags = {QStringLiteral("GetVoicemailMsgList"),
                              QStringLiteral("GetMailboxStatus"),
                              QStringLiteral("DeleteVoicemailMsg"),
                              QStringLiteral("MarkVoicemailMsg")};
    for (const QString &tag : tags)
        QCOMPARE(server.requestCount(tag), 1);
    // Six calls make six requests: one for each of the four tags and two GetAuthToken. If 5 had
    // arrived before the release, 11 must be there now.
    QCOMPARE(before, server.requests().size() - 6);
}

// Follows one download from end to end: token request on the session, token, second connection,
// audio, converted file, signal.
void TestLinkoraVoicemail::voicemailDownload()
{
    Session s;
    QVERIFY2(s.login(), qPrintable(s.server.errorString()));
    s.answer(QStringLiteral("DownloadVoicemailMsg"),
             voicemailReply(QStringLiteral("42"), QStringLiteral("m42"), Payload(m_gsm)));
    QTemporaryDir dir;
    QVERIFY(s.f.linkora->downloadVoicemailMessage(QStringLiteral("42"), QStringLiteral("uu 1"), dir.path()));
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetAuthToken")));
    // The token request alone must not start the download.
    QCOMPARE(s.server.requestCount(QStringLiteral("DownloadVoicemailMsg")), 0);
    // The token contains markup characters, so the request must carry it as "t&lt;1&gt;".
    s.giveToken(QStringLiteral("t<1>"));

    QTRY_COMPARE_WITH_TIMEOUT(s.host.voicemails.size(), 1, 10000);
    // The space in the uuid becomes an underscore in the file name, while the signal still reports
    // "uu 1" unchanged.
    const QString path = dir.path() + QStringLiteral("/uu_1.wav");
    QCOMPARE(s.host.voicemails.first(), (QStringList{QStringLiteral("42"), QStringLiteral("uu 1"), path}));
    // soxi -s prints the number of samples. One second of audio at GSM's 8000 Hz gives 8000, so
    // nothing was lost in the conversion.
    QCOMPARE(soxi(QStringLiteral("-s"), path), QStringLiteral("8000"));
    const FakeCtiServer::Request request = s.server.requests(QStringLiteral("DownloadVoicemailMsg")).first();
    // The session is connection 1, and the download has to open its own.
    QCOMPARE(request.connection, 2);
    QVERIFY(request.text.contains(QStringLiteral("<Token>t&lt;1&gt;</Token><DownloadVoicemailMsg><ID>42</ID>")));
    // The library asked for this token on its own behalf, so the host must not be told of it.
    QVERIFY(s.host.tokens.isEmpty());
    // The download's connection is closed once it is done.
    QTRY_COMPARE(s.server.clientCount(), 1);
    QTest::qWait(100);
    QCOMPARE(s.host.voicemails.size(), 1);
}

void TestLinkoraVoicemail::rebrandingDownload()
{
    Session s;
    QVERIFY2(s.login(), qPrintable(s.server.errorString()));
    // Four bytes and 18 zeros, 22 in all. The zeros are appended separately because a QByteArray
    // built from a string literal stops at the first zero byte.
    const QByteArray package = QByteArray("PK\x05\x06") + QByteArray(18, '\0');
    s.answer(QStringLiteral("GetRebrandingPack"), rebrandingReply(Payload(package)));
    QTemporaryDir dir;
    QVERIFY(s.f.linkora->downloadRebrandingPackage(QString(), dir.path()));
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetAuthToken")));
    s.giveToken(QStringLiteral("t2"));
    QTRY_COMPARE_WITH_TIMEOUT(s.host.packages.size(), 1, 10000);
    // The caller gives a directory and the library chooses the file name.
    QCOMPARE(s.host.packages.first(), dir.path() + QStringLiteral("/assets.zip"));
    // Unlike the voicemail audio, the package is stored byte for byte.
    QCOMPARE(TestTools::readFile(s.host.packages.first()), package);
    // LastMd5 must be present as an empty element, not left out of the request.
    QVERIFY(s.server.requests(QStringLiteral("GetRebrandingPack"))
                .first()
                .text.contains(QStringLiteral("<GetRebrandingPack><LastMd5></LastMd5></GetRebrandingPack>")));
}

// Token replies are matched to requests by order alone. The queue here is download 1, download 2,
// host: "refused" removes the first, "second" starts the second, "third" goes to the host, and
// "late" finds the queue empty.
void TestLinkoraVoicemail::tokenRepliesAnswerTheOldestRequest()
{
    Session s;
    QVERIFY2(s.login(), qPrintable(s.server.errorString()));
    s.answer(QStringLiteral("DownloadVoicemailMsg"),
             voicemailReply(QStringLiteral("2"), QStringLiteral("m2"), Payload(m_gsm)));
    QTemporaryDir dir;
    QVERIFY(s.f.linkora->downloadVoicemailMessage(QStringLiteral("1"), QStringLiteral("u1"), dir.path()));
    QVERIFY(s.f.linkora->downloadVoicemailMessage(QStringLiteral("2"), QStringLiteral("u2"), dir.path()));
    QVERIFY(s.f.linkora->requestAccessToken());
    // All three requests have to be pending before the first reply, or the replies would meet a
    // shorter queue.
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetAuthToken"), 5000, 3));

    // The first request is refused: its download goes, and the host, which
    // did not ask for that token, hears nothing of it.
    s.refuseToken(QStringLiteral("refused"));
    s.giveToken(QStringLiteral("second"));
    QTRY_COMPARE_WITH_TIMEOUT(s.host.voicemails.size(), 1, 10000);
    // The token went to message 2, so the refusal removed exactly one entry from the queue.
    QCOMPARE(s.host.voicemails.first().first(), QStringLiteral("2"));
    const QList<FakeCtiServer::Request> downloads = s.server.requests(QStringLiteral("DownloadVoicemailMsg"));
    QCOMPARE(downloads.size(), 1);
    QVERIFY(downloads.first().text.contains(QStringLiteral("<Token>second</Token><DownloadVoicemailMsg><ID>2</ID>")));

    // The third answers the host's own request; then no one waits.
    s.giveToken(QStringLiteral("third"));
    s.refuseToken(QStringLiteral("late"));
    // With no request waiting, the error goes to the host. It is the last event sent, so once it
    // has arrived the token signalled before it is there too and can be compared directly.
    QTRY_COMPARE(s.host.tokenErrors, QStringList{QStringLiteral("late")});
    QCOMPARE(s.host.tokens, QStringList{QStringLiteral("third")});
    QCOMPARE(s.server.requestCount(QStringLiteral("DownloadVoicemailMsg")), 1);
    // The refused download must leave no file behind.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("u2.wav")});
}

void TestLinkoraVoicemail::failedDownloadSignalsNothing()
{
    Session s;
    QVERIFY2(s.login(), qPrintable(s.server.errorString()));
    // The reply declares the MD5 of "x" instead of that of the audio, so the payload arrives
    // complete but fails its check.
    s.answer(QStringLiteral("DownloadVoicemailMsg"),
             voicemailReply(QStringLiteral("1"), QStringLiteral("m1"), Payload(m_gsm, Utils::md5sum(QByteArray("x")))));
    QTemporaryDir dir;
    QVERIFY(s.f.linkora->downloadVoicemailMessage(QStringLiteral("1"), QStringLiteral("u1"), dir.path()));
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetAuthToken")));
    s.giveToken(QStringLiteral("t"));
    QVERIFY(s.server.waitForRequest(QStringLiteral("DownloadVoicemailMsg")));
    // The library closes the download's connection when the reply is refused.
    QVERIFY(s.server.waitForConnection(5000, 2));
    // One client also describes the time before the download connected. The wait for the second
    // connection makes this count mean that it has been closed again.
    QTRY_COMPARE_WITH_TIMEOUT(s.server.clientCount(), 1, 5000);
    QTest::qWait(100);
    QVERIFY(s.host.voicemails.isEmpty());
    // Neither the received audio nor a converted file may remain after a failed check.
    QVERIFY(filesIn(dir.path()).isEmpty());
}

void TestLinkoraVoicemail::disconnectionDropsWaitingDownloads()
{
    Session s;
    QVERIFY2(s.login(), qPrintable(s.server.errorString()));
    QTemporaryDir dir;
    // Left waiting for its token. If it outlived the disconnection, it would take "fresh" and the
    // host would hear nothing.
    QVERIFY(s.f.linkora->downloadVoicemailMessage(QStringLiteral("1"), QStringLiteral("u1"), dir.path()));
    // 5 asks for new and urgent messages. If that filter survived, message "a", neither new nor
    // urgent, would be removed from the list sent after the reconnection.
    QVERIFY(s.f.linkora->getVoicemail(LINKORA::VmMsgTypeFlag(5)));
    // The download was requested before the list, so when the list request arrives both are
    // pending and the drop hits them together.
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetVoicemailMsgList")));
    s.server.dropConnection();
    QVERIFY(s.f.waitDisconnected());
    QTest::qWait(1000); // the login throttle
    QVERIFY(s.f.connectTo(s.server));
    // Waits for the second login, since the first one has already been counted.
    QVERIFY(s.f.waitLogged(2));

    // Those requests died with their connection: the next token and list
    // answer new requests, not them.
    s.giveToken(QStringLiteral("fresh"));
    s.f.inThread([&] {
        LinkoraTestAccess::onVoicemailListReceived(*s.f.linkora, {message(QStringLiteral("a"), false, false)});
    });
    QTRY_COMPARE(s.host.tokens, QStringList{QStringLiteral("fresh")});
    QTRY_COMPARE(s.host.lists.size(), 1);
    QCOMPARE(s.host.lists.first(), QStringList{QStringLiteral("a")});
    QTest::qWait(100);
    QCOMPARE(s.server.requestCount(QStringLiteral("DownloadVoicemailMsg")), 0);
    // Both connections are sessions. A revived download would have opened a third.
    QCOMPARE(s.server.connectionCount(), 2);
}

void TestLinkoraVoicemail::voicemailLists_data()
{
    // The flags of each getVoicemail call in turn: 1 new, 2 old, 4 urgent, added together.
    QTest::addColumn<QList<int>>("requested");
    // The lists the host must receive, one for each list delivered by the server.
    QTest::addColumn<QList<QStringList>>("received");
    // n: new, o: old, u: urgent and new, v: urgent and old.
    const QStringList all = {QStringLiteral("n"), QStringLiteral("o"), QStringLiteral("u"), QStringLiteral("v")};
    // 5 is 1 + 4, so a message passes if it is new or urgent. "v" is old but urgent and stays, and
    // only "o" is dropped.
    QTest::newRow("new and urgent") << QList<int>{
        5} << QList<QStringList>{{QStringLiteral("n"), QStringLiteral("u"), QStringLiteral("v")}};
    // 6 is 2 + 4: "u" is new but urgent and stays, and only "n" is dropped.
    QTest::newRow("old and urgent") << QList<int>{
        6} << QList<QStringList>{{QStringLiteral("o"), QStringLiteral("u"), QStringLiteral("v")}};
    QTest::newRow("new and old") << QList<int>{3} << QList<QStringList>{all};
    QTest::newRow("all") << QList<int>{7} << QList<QStringList>{all};
    // A single type is filtered by the server, so the library passes the list on untouched, even
    // with messages of other types in it.
    QTest::newRow("new: as the server sent it") << QList<int>{1} << QList<QStringList>{all};
    // A list that nobody asked for has no filter to apply and still reaches the host.
    QTest::newRow("none asked: whole") << QList<int>{} << QList<QStringList>{all};
    // Each list uses up the oldest pending request: the first is filtered with 6, the second with
    // 7, which keeps everything.
    QTest::newRow("two requests, in order")
        << QList<int>{6, 7} << QList<QStringList>{{QStringLiteral("o"), QStringLiteral("u"), QStringLiteral("v")}, all};
}

void TestLinkoraVoicemail::voicemailLists()
{
    QFETCH(QList<int>, requested);
    QFETCH(QList<QStringList>, received);
    Session s;
    QVERIFY2(s.login(), qPrintable(s.server.errorString()));
    for (int flags : requested)
        QVERIFY(s.f.linkora->getVoicemail(LINKORA::VmMsgTypeFlag(flags)));
    QVERIFY(s.server.waitForRequest(QStringLiteral("GetVoicemailMsgList"), 5000, requested.size()));
    const VoicemailMessageList list = {message(QStringLiteral("n"), true, false),
                                       message(QStringLiteral("o"), false, false),
                                       message(QStringLiteral("u"), true, true),
                                       message(QStringLiteral("v"), false, true)};
    // One list for each request, and at least one: the row without requests gives qMax(1, 0) = 1.
    // The list is the same each time, so differences in the result come from the pending flags.
    for (int i = 0; i < qMax(1, requested.size()); ++i)
        s.f.inThread([&] {
            LinkoraTestAccess::onVoicemailListReceived(*s.f.linkora, list);
        });
    // Waits for the number of lists first. The comparison after it then checks their content and
    // order.
    QTRY_COMPARE(s.host.lists.size(), received.size());
    QCOMPARE(s.host.lists, received);
}

QTEST_GUILESS_MAIN(TestLinkoraVoicemail)
#include "tst_linkora_voicemail.moc"
