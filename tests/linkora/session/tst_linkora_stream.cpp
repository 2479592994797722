// A broken server stream against the session over real TLS: a message that
// never ends, a message cut short by the next one, and a new connection
// after either. The session must frame what follows as if nothing happened.
#include "FakeCtiProgram.h"
#include "LinkoraFixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

class TestLinkoraStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endlessMessageIsDropped();
    void cutMessageGivesWayToTheNext();
    void largeCompanyPhonebookLoads();
    void phonebookPastTheBoundIsToldOnceALogin();

private:
    QObject m_context;
};

namespace
{

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : -1;
}

QString callEvent(const char *name, const QString &uid, const QString &extra = QString())
{
    return QStringLiteral(
               "<%1><Uid>%2</Uid><SipAccount>201</SipAccount><Remote>0612</Remote>"
               "<CalledNum>201</CalledNum>%3</%1>")
        .arg(QLatin1String(name), uid, extra);
}

int countOf(const QString &text, const char *line)
{
    return text.count(QLatin1String(line));
}

const QString kPhoneBook = QStringLiteral(
    "<PhoneBookList><PhoneBook><User><First>Bruno</First><Contacts><Contact>"
    "<Type>EXTEN</Type><Value>0612</Value></Contact></Contacts></User>"
    "</PhoneBook></PhoneBookList>");

// A phonebook reply of `users` contacts, about 250 characters each, as a
// large company's PBX sends it.
QString phonebookOf(int users)
{
    QString xml = QStringLiteral("<PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder>");
    xml.reserve(users * 260 + 100);
    for (int i = 0; i < users; ++i)
        xml += QStringLiteral(
                   "<User><ContactUuid>5f0c2a9e-%1</ContactUuid><First>Name%1</First><Last>Surname%2</Last>"
                   "<Company>Company %3 S.p.A.</Company><Contacts><Contact><Type>WORK</Type><Value>02 %4</Value>"
                   "</Contact><Contact><Type>EMAIL</Type><Value>name%1@example.com</Value></Contact></Contacts>"
                   "</User>")
                   .arg(i)
                   .arg(i % 997)
                   .arg(i % 101)
                   .arg(1000000 + i);
    return xml + QStringLiteral("</PhoneBook></PhoneBookList>");
}

int contactCount(const PhoneBookList &books)
{
    int n = 0;
    for (const PhoneBook &book : books)
        n += book.entries.size();
    return n;
}

} // namespace

void TestLinkoraStream::initTestCase()
{
    registerSessionTypes();
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
}

// 40 MB with no end: dropped with one log line when the next message starts
// (or at the session's bound on one message, when that is lower), the
// phonebook sent after it arrives on the same connection, and the memory the
// message took is given back. The server runs in a process of its own, so
// the memory measured is the client's.
void TestLinkoraStream::endlessMessageIsDropped()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("session.script"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("certificate trusted\nbanner 6.1 4.0\nlogin accept\nkeepalive auto\n");
    file.close();
    FakeCtiProgram server;
    QVERIFY2(server.start(script, {QStringLiteral("--commands")}), qPrintable(FakeCtiProgram::program()));

    LinkoraFixture f;
    QVERIFY(f.init());
    f.linkora->setServerAddress(server.address);
    f.linkora->connectToServer(QStringLiteral("mario"),
                               QStringLiteral("secret"),
                               QString(),
                               LINKORA::APP_MODE_ZCTI_PRO);
    QVERIFY(f.waitLogged());
    int books = 0;
    QObject::connect(f.linkora.get(), &Linkora::sigPhonebookChanged, &m_context, [&books] {
        ++books;
    });
    QTest::qWait(300);
    const qint64 before = residentBytes();

    server.command("flood " + QByteArray::number(40 * 1024 * 1024));
    server.command("send " + kPhoneBook.toUtf8());
    QTRY_COMPARE_WITH_TIMEOUT(books, 1, 60000);
    QCOMPARE(f.reasons, QStringList());
    QCOMPARE(f.logins.size(), 1);

    // Dropped at the bound, or, when the rest and the phonebook came in one
    // read, at the phonebook's start: once either way, its head masked.
    {
        const QString log = f.mainLog();
        QCOMPARE(countOf(log, LinkoraSessionTexts::droppedOverlong)
                     + countOf(log, LinkoraSessionTexts::droppedUnfinished),
                 1);
        QVERIFY(log.contains(QLatin1String("; it began: <ZCTI><API>")));
    }

    qint64 after = residentBytes();
    QTRY_VERIFY_WITH_TIMEOUT((after = residentBytes()) - before < 20 * 1024 * 1024, 5000);
    qInfo("resident memory: %lld MB before the endless message, %lld MB after",
          before / (1024 * 1024),
          after / (1024 * 1024));
}

// A message whose end never comes, then a whole incoming call and its end:
// the call rings under its own uid and closes, and nothing else opens. A new
// connection after another cut message starts clean too.
void TestLinkoraStream::cutMessageGivesWayToTheNext()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    QStringList rang;
    QStringList names;
    QStringList finished;
    QObject::connect(f.linkora.get(),
                     qOverload<const IncomingCallEvent &>(&Linkora::sigIncomingCall),
                     &server,
                     [&](const IncomingCallEvent &event) {
                         rang << event.uid;
                         names << event.remoteName;
                     });
    QObject::connect(f.linkora.get(),
                     qOverload<const FinishedCallEvent &>(&Linkora::sigFinishedCall),
                     &server,
                     [&](const FinishedCallEvent &event) {
                         finished << event.uid;
                     });

    const QString ghost = FakeCtiServer::envelope(callEvent("IncomingCall", QStringLiteral("ghost")));
    const QString cut = ghost.left(ghost.indexOf(QLatin1String("<SipAccount>")));
    server.send(cut);
    QTest::qWait(100);
    server.send(FakeCtiServer::envelope(
        callEvent("IncomingCall", QStringLiteral("u1"), QStringLiteral("<RemoteName>Anna</RemoteName>"))));
    server.send(FakeCtiServer::envelope(callEvent("FinishedCall", QStringLiteral("u1"))));
    QTRY_COMPARE(finished, QStringList{QStringLiteral("u1")});
    QCOMPARE(rang, QStringList{QStringLiteral("u1")});
    QCOMPARE(names, QStringList{QStringLiteral("Anna")});
    QCOMPARE(countOf(f.mainLog(), LinkoraSessionTexts::droppedUnfinished), 1);

    // Cut short again, then the connection goes: the next one is logged in
    // and framed without the old text.
    server.send(cut);
    QTest::qWait(100);
    server.dropConnection();
    QVERIFY(f.waitDisconnected());
    QTest::qWait(1100); // the login throttle
    QVERIFY(f.connectTo(server));
    QVERIFY(f.waitLogged(2));
    server.send(FakeCtiServer::envelope(callEvent("IncomingCall", QStringLiteral("u2"))));
    QTRY_COMPARE(rang, (QStringList{QStringLiteral("u1"), QStringLiteral("u2")}));
    QCOMPARE(countOf(f.mainLog(), LinkoraSessionTexts::droppedUnfinished), 1);
}

// 200,000 contacts are a message of about 50 Mi characters, past what the
// framer once let through: the whole phonebook arrives.
void TestLinkoraStream::largeCompanyPhonebookLoads()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    int contacts = 0;
    QObject::connect(f.linkora.get(),
                     &Linkora::sigPhonebookChanged,
                     &m_context,
                     [&contacts](const PhoneBookList &books, const LINKORA::PhonebookTypeFlags &) {
                         contacts = contactCount(books);
                     });
    int told = 0;
    QObject::connect(f.linkora.get(), &Linkora::sigPhonebookTooLarge, &m_context, [&told] {
        ++told;
    });
    f.linkora->getContactsList(false, LINKORA::PB_TYPE_ZELTRONA);
    QVERIFY(server.waitForRequest(QStringLiteral("GetPhonebook")));
    const QString reply = FakeCtiServer::envelope(phonebookOf(200000));
    QVERIFY(reply.size() > 40 * 1024 * 1024);
    server.send(reply);
    QTRY_COMPARE_WITH_TIMEOUT(contacts, 200000, 120000);
    QCOMPARE(told, 0);
    QCOMPARE(countOf(f.mainLog(), LinkoraSessionTexts::droppedOverlong), 0);
}

// A phonebook past the bound is dropped, the user is told once a login, and
// the session goes on: a phonebook within the bound still loads.
void TestLinkoraStream::phonebookPastTheBoundIsToldOnceALogin()
{
    FakeCtiServer server;
    LinkoraFixture f;
    QVERIFY2(f.loginTo(server), qPrintable(server.errorString()));
    f.linkora->setServerMessageBound(1024 * 1024);
    int told = 0;
    QObject::connect(f.linkora.get(), &Linkora::sigPhonebookTooLarge, &m_context, [&told] {
        ++told;
    });
    int contacts = -1;
    QObject::connect(f.linkora.get(),
                     &Linkora::sigPhonebookChanged,
                     &m_context,
                     [&contacts](const PhoneBookList &books, const LINKORA::PhonebookTypeFlags &) {
                         contacts = contactCount(books);
                     });
    const QString tooLarge = FakeCtiServer::envelope(phonebookOf(8000));
    QVERIFY(tooLarge.size() > 2 * 1024 * 1024);
    const auto sendPhonebook = [&](const QString &reply, int requests) {
        f.linkora->getContactsList(false, LINKORA::PB_TYPE_ZELTRONA);
        if (!server.waitForRequest(QStringLiteral("GetPhonebook"), 5000, requests))
            return false;
        server.send(reply);
        return true;
    };

    QVERIFY(sendPhonebook(tooLarge, 1));
    QTRY_COMPARE(told, 1);
    QVERIFY(sendPhonebook(tooLarge, 2));
    QVERIFY(sendPhonebook(FakeCtiServer::envelope(phonebookOf(3)), 3));
    QTRY_COMPARE(contacts, 3);
    QCOMPARE(told, 1);
    QCOMPARE(countOf(f.mainLog(), LinkoraSessionTexts::droppedOverlong), 2);

    // A new login tells again.
    server.dropConnection();
    QVERIFY(f.waitDisconnected());
    QTest::qWait(1100); // the login throttle
    QVERIFY(f.connectTo(server));
    QVERIFY(f.waitLogged(2));
    QVERIFY(sendPhonebook(tooLarge, 4));
    QTRY_COMPARE(told, 2);
}

QTEST_GUILESS_MAIN(TestLinkoraStream)
#include "tst_linkora_stream.moc"
