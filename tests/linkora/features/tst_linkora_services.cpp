// PBX services, contact editing and queue requests against the fake CTI
// server: every request compared whole with the lines its operation logs,
// the dial codes and contact JSON as tables, the chat configuration steps.
#include "FeatureSession.h"
#include "LinkoraHelpers.h"

#include <QtTest/QtTest>

#include <functional>

using Operation = std::function<bool(Linkora &)>;
// Test data travels from the _data functions to QFETCH inside QVariant, so a callable column works
// only if its type is known to the meta type system. The macro has to stay at global scope, ahead
// of the first addColumn<Operation>().
Q_DECLARE_METATYPE(Operation)

namespace
{

// Builds one expected log entry as priority, signature and text, each parted by a single space. An
// entry logged without a signature is covered too: line(1000, "", "x") gives "1000 x", not "1000
// x" with a doubled space.
QString line(int priority, const QString &signature, const QString &text)
{
    return QString::number(priority) + QLatin1Char(' ')
        + (signature.isEmpty() ? text : signature + QLatin1Char(' ') + text);
}

// Log lines are compared whole, so this and the signatures below must match the logged text
// character by character, including the namespace prefixes and the spaces after commas. Changing a
// parameter list of one of these Linkora methods means changing its constant here as well.
constexpr QLatin1String
    kAllQueuesSig("bool Linkora::getAllQueuePeriodicStats(LINKORA::PeriodType, const QDateTime &, const QDateTime &)");
constexpr QLatin1String kAllOperatorsSig(
    "bool Linkora::getAllQueueOperatorPeriodicStats(LINKORA::PeriodType, "
    "const QDateTime &, const QDateTime &)");
constexpr QLatin1String kQueueSig(
    "bool Linkora::getQueuePeriodicStats(const QStringList &, "
    "LINKORA::PeriodType, const QDateTime &, const QDateTime &)");
constexpr QLatin1String kOperatorSig(
    "bool Linkora::getQueueOperatorPeriodicStats(const QMap<QString, "
    "QStringList> &, LINKORA::PeriodType, const QDateTime &, const QDateTime &)");
constexpr QLatin1String kCumulative("PBX support cumulative periodic stats! Still using old implementation instead!!!");

// A fixed UTC time, so the expected dates don't depend on the time zone of the machine. The
// milliseconds are deliberately not zero, because the requests carry them: at(5) has to appear as
// 2021-03-05T14:07:09.120, with no zone suffix.
QDateTime at(int day)
{
    return QDateTime(QDate(2021, 3, day), QTime(14, 7, 9, 120), Qt::UTC);
}

// Only the uuid varies between rows; an empty one produces the contact that update and delete
// refuse. The "&" in the last name shows where escaping happens: the XML requests carry "&amp;",
// the logged dump the plain character. Display name and address are filled in so that the rows can
// prove they stay out of the request while the dump still prints them.
PhoneBookEntry contact(const QString &uuid)
{
    PhoneBookEntry entry;
    entry.contactUuid = uuid;
    entry.displayName = QStringLiteral("Anna Bianchi");
    entry.firstName = QStringLiteral("Anna");
    entry.lastName = QStringLiteral("Bianchi & C");
    entry.company = QStringLiteral("ACME");
    entry.address = QStringLiteral("Via Roma 1");
    // Type and label together decide the element sent: phone with work becomes <Type>WORK</Type>
    // in the request, and "phone(work):0211" in the dump.
    entry.addContact({QStringLiteral("phone"), QStringLiteral("work"), QStringLiteral("0211"), false});
    return entry;
}

} // namespace

// Qt Test runs the private slots in declaration order and calls each _data slot before the test of
// the same name. The tests build their own FeatureSession or LinkoraFixture, so a failure in one
// leaves no library state behind for the next.
class TestLinkoraServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void dialCodesJson_data();
    void dialCodesJson();
    void outboundPrefix();
    void chatConfiguration();
    void contactJson_data();
    void contactJson();
    void queuedFromAnotherThread();

private:
    FeatureSession s;
};

// Runs once before all tests. The test CA has to be trusted before the first session connects; a
// failure here makes Qt Test skip the remaining functions, so a certificate problem is reported
// once instead of by every row.
void TestLinkoraServices::initTestCase()
{
    registerSessionTypes();
    if (!FakeCtiServer::trustTestCa())
        QFAIL(qPrintable(QStringLiteral("test certificates: ") + FakeCtiServer::certificateError()));
}

// Every request of the Parts, by the server's API version (5.1 has no
// cumulative statistics; 5.2 and later have).
void TestLinkoraServices::requests_data()
{
    // Each row gives the version the fake server announces, the call to make, its expected return
    // value, the request bodies in sending order and the log entries in writing order. Bodies are
    // written without the surrounding message, which requests() adds. An empty list is a real
    // expectation: nothing may be sent or logged.
    QTest::addColumn<QString>("banner");
    QTest::addColumn<Operation>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("bodies");
    QTest::addColumn<QStringList>("log");

    // Kept as named callables because the same call is repeated against several versions, and only
    // the expected body changes.
    const Operation queueList = [](Linkora &l) {
        return l.getQueueList();
    };
    const Operation stats = [](Linkora &l) {
        return l.getAllQueuesStats();
    };
    // 5.10 is in the list because it must count as newer than 5.2. Compared as text or as a
    // decimal number it would sort below 5.2 and get the 5.1 form of the request.
    for (const char *api : {"5.2", "5.5", "5.10"}) {
        QTest::addRow("queue list %s", api)
            << api << queueList << true << QStringList{QStringLiteral("<GetQueueList/>")} << QStringList();
        QTest::addRow("queue stats %s", api)
            << api << stats << true << QStringList{QStringLiteral("<GetQueuesStats/>")} << QStringList();
    }
    // A 5.1 server gets a different tag for the queue list, GetQueues instead of GetQueueList.
    QTest::newRow("queue list 5.1") << "5.1" << queueList << true << QStringList{QStringLiteral("<GetQueues/>")}
                                    << QStringList();
    // Here the tag is the same as for newer servers, but the element is written as an open and
    // close pair. Bodies are compared as text, so the self-closing form would fail this row
    // although it means the same in XML.
    QTest::newRow("queue stats 5.1") << "5.1" << stats << true
                                     << QStringList{QStringLiteral("<GetQueuesStats></GetQueuesStats>")}
                                     << QStringList();

    // Both dates are passed on purpose: a named period wins and they must not show up in the
    // request.
    QTest::newRow("all queues, named period: no dates")
        << "6.1" << Operation([](Linkora &l) {
               return l.getAllQueuePeriodicStats(LINKORA::PERIOD_TODAY, at(5), at(6));
           })
        << true
        << QStringList{QStringLiteral("<GetQueuesPeriodicStats><Period>TODAY</Period></GetQueuesPeriodicStats>")}
        << QStringList{line(1000, kAllQueuesSig, QStringLiteral("Getting ALL Queues periodic stats."))};
    // The reverse of the row above: a custom period sends no Period element at all, only the two
    // dates.
    QTest::newRow("all queues, custom period: dates only")
        << "6.1" << Operation([](Linkora &l) {
               return l.getAllQueuePeriodicStats(LINKORA::PERIOD_CUSTOM, at(5), at(6));
           })
        << true
        << QStringList{QStringLiteral("<GetQueuesPeriodicStats><StartDate>2021-03-05T14:07:09.120</StartDate>"
                                      "<EndDate>2021-03-06T14:07:09.120</EndDate></GetQueuesPeriodicStats>")}
        << QStringList{line(1000, kAllQueuesSig, QStringLiteral("Getting ALL Queues periodic stats."))};
    // With the date arguments left at their defaults no date element is written, but the request
    // still goes out as an empty pair and the call answers true.
    QTest::newRow("all queues, custom period without dates")
        << "6.1" << Operation([](Linkora &l) {
               return l.getAllQueuePeriodicStats(LINKORA::PERIOD_CUSTOM);
           })
        << true << QStringList{QStringLiteral("<GetQueuesPeriodicStats></GetQueuesPeriodicStats>")}
        << QStringList{line(1000, kAllQueuesSig, QStringLiteral("Getting ALL Queues periodic stats."))};
    // An invalid period is not refused. It yields an empty Period element, and since it isn't the
    // custom period the dates are dropped as well.
    QTest::newRow("all operators, unknown period: empty element")
        << "6.1" << Operation([](Linkora &l) {
               return l.getAllQueueOperatorPeriodicStats(LINKORA::PERIOD_INVALID, at(5), at(6));
           })
        << true
        << QStringList{QStringLiteral("<GetOperatorsPeriodicStats><Period></Period></GetOperatorsPeriodicStats>")}
        << QStringList{line(1000, kAllOperatorsSig, QStringLiteral("Getting ALL Queues Operators periodic stats."))};
    // The "Getting" entry is written before the version check, so a refused call leaves two
    // entries, 1000 first and then 10, while sending nothing and answering false.
    QTest::newRow("all queues refused without cumulative stats")
        << "5.1" << Operation([](Linkora &l) {
               return l.getAllQueuePeriodicStats(LINKORA::PERIOD_TODAY);
           })
        << false << QStringList()
        << QStringList{line(1000, kAllQueuesSig, QStringLiteral("Getting ALL Queues periodic stats.")),
                       line(10, kAllQueuesSig, QStringLiteral("PBX doesn't support cumulative periodic stats!"))};
    QTest::newRow("all operators refused without cumulative stats")
        << "5.1" << Operation([](Linkora &l) {
               return l.getAllQueueOperatorPeriodicStats(LINKORA::PERIOD_TODAY, QDateTime(), QDateTime());
           })
        << false << QStringList()
        << QStringList{line(1000, kAllOperatorsSig, QStringLiteral("Getting ALL Queues Operators periodic stats.")),
                       line(10, kAllOperatorsSig, QStringLiteral("PBX doesn't support cumulative periodic stats!"))};
    // Three names give two requests, because the empty name is skipped without an error. Queue
    // names are escaped, the apostrophe included, so "it's" goes out as "it&apos;s".
    QTest::newRow("per queue, empty name skipped, escaped")
        << "5.1" << Operation([](Linkora &l) {
               return l.getQueuePeriodicStats({QStringLiteral("A&B"), QStringLiteral(""), QStringLiteral("it's")},
                                              LINKORA::PERIOD_30DAYS);
           })
        << true
        << QStringList{QStringLiteral("<GetQueuesPeriodicStats><Queue>A&amp;B</Queue><Period>30DAYS</Period>"
                                      "</GetQueuesPeriodicStats>"),
                       QStringLiteral("<GetQueuesPeriodicStats><Queue>it&apos;s</Queue><Period>30DAYS</Period>"
                                      "</GetQueuesPeriodicStats>")}
        << QStringList{line(1000, kQueueSig, QStringLiteral("Getting Queue periodic stats."))};
    // A server with cumulative statistics changes only the log of this call: the request keeps its
    // Queue element, and one is still sent for each queue.
    QTest::newRow("per queue with cumulative stats: still per queue")
        << "6.1" << Operation([](Linkora &l) {
               return l.getQueuePeriodicStats({QStringLiteral("q1")}, LINKORA::PERIOD_LASTHOUR);
           })
        << true
        << QStringList{QStringLiteral("<GetQueuesPeriodicStats><Queue>q1</Queue><Period>LASTHOUR</Period>"
                                      "</GetQueuesPeriodicStats>")}
        << QStringList{line(1000, kQueueSig, QStringLiteral("Getting Queue periodic stats.")),
                       line(10, kQueueSig, kCumulative)};
    // Five queue and operator pairs go in and three requests come out. QMap iterates in key order,
    // so q1 precedes q2 although it was inserted later, while the operators of a queue keep their
    // list order. The empty operator and the whole entry with the empty queue name are skipped.
    // The null end date leaves out EndDate and keeps StartDate.
    QTest::newRow("per operator, by queue name then list order")
        << "6.1" << Operation([](Linkora &l) {
               QMap<QString, QStringList> map;
               map.insert(QStringLiteral("q2"), {QStringLiteral("o1")});
               map.insert(QStringLiteral("q1"), {QStringLiteral("o2"), QStringLiteral(""), QStringLiteral("o&3")});
               map.insert(QStringLiteral(""), {QStringLiteral("o9")});
               return l.getQueueOperatorPeriodicStats(map, LINKORA::PERIOD_CUSTOM, at(5), QDateTime());
           })
        << true
        << QStringList{QStringLiteral("<GetOperatorPeriodicStats><Queue>q1</Queue><Operator>o2</Operator>"
                                      "<StartDate>2021-03-05T14:07:09.120</StartDate></GetOperatorPeriodicStats>"),
                       QStringLiteral("<GetOperatorPeriodicStats><Queue>q1</Queue><Operator>o&amp;3</Operator>"
                                      "<StartDate>2021-03-05T14:07:09.120</StartDate></GetOperatorPeriodicStats>"),
                       QStringLiteral("<GetOperatorPeriodicStats><Queue>q2</Queue><Operator>o1</Operator>"
                                      "<StartDate>2021-03-05T14:07:09.120</StartDate></GetOperatorPeriodicStats>")}
        << QStringList{line(1000, kOperatorSig, QStringLiteral("Getting Queue operator periodic stats.")),
                       line(10, kOperatorSig, kCumulative)};

    // Zero is a real penalty and has to be written. Only the -1 of the next row stands for "no
    // penalty" and drops the element, so a test for non-zero in the library would break this row.
    QTest::newRow("dynamic member, penalty 0")
        << "6.1" << Operation([](Linkora &l) {
               return l.addQueueDynamicMember(QStringLiteral("q<1"), QStringLiteral("SIP/201"), 0);
           })
        << true
        << QStringList{QStringLiteral("<QueueDynamicMemberAdd><QueueId>q&lt;1</QueueId><Operator>SIP/201</Operator>"
                                      "<Penalty>0</Penalty></QueueDynamicMemberAdd>")}
        << QStringList();
    // Empty ids are not refused or skipped here, unlike in the periodic statistics: they go out as
    // empty elements.
    QTest::newRow("dynamic member, no penalty, empty values")
        << "6.1" << Operation([](Linkora &l) {
               return l.addQueueDynamicMember(QStringLiteral(""), QStringLiteral(""), -1);
           })
        << true
        << QStringList{QStringLiteral("<QueueDynamicMemberAdd><QueueId></QueueId><Operator></Operator>"
                                      "</QueueDynamicMemberAdd>")}
        << QStringList();
    QTest::newRow("remove dynamic member, escaped")
        << "6.1" << Operation([](Linkora &l) {
               return l.removeQueueDynamicMember(QStringLiteral("q1"), QStringLiteral("a&b"));
           })
        << true
        << QStringList{QStringLiteral("<QueueDynamicMemberRemove><QueueId>q1</QueueId><Operator>a&amp;b</Operator>"
                                      "</QueueDynamicMemberRemove>")}
        << QStringList();
    // From 5.2 on the operators share one request, with the Operator element repeated. The empty
    // reason and queue name produce no elements.
    QTest::newRow("pause two operators, 5.2: one request")
        << "5.2" << Operation([](Linkora &l) {
               return l.pauseOperators(true,
                                       {QStringLiteral("SIP/201"), QStringLiteral("SIP/202")},
                                       QStringLiteral(""),
                                       QStringLiteral(""));
           })
        << true
        << QStringList{QStringLiteral("<PauseQueues><Operator>SIP/201</Operator><Operator>SIP/202</Operator>"
                                      "<Status>true</Status></PauseQueues>")}
        << QStringList();
    // A 5.1 server gets one request per operator, each repeating status, reason and queue. The
    // empty operator name is not skipped, so two names always mean two requests here.
    QTest::newRow("pause two operators, 5.1: one each")
        << "5.1" << Operation([](Linkora &l) {
               return l.pauseOperators(true,
                                       {QStringLiteral("SIP/201"), QStringLiteral("")},
                                       QStringLiteral("lunch"),
                                       QStringLiteral("q1"));
           })
        << true
        << QStringList{QStringLiteral("<PauseQueues><Operator>SIP/201</Operator><Status>true</Status>"
                                      "<Reason>lunch</Reason><Queue>q1</Queue></PauseQueues>"),
                       QStringLiteral("<PauseQueues><Operator></Operator><Status>true</Status>"
                                      "<Reason>lunch</Reason><Queue>q1</Queue></PauseQueues>")}
        << QStringList();
    // The combined form doesn't depend on the list: without operators the request is still sent,
    // just with no Operator element. That is the same shape pauseQueues() uses for the own
    // extension.
    QTest::newRow("resume nobody, 5.2: request without operators")
        << "5.2" << Operation([](Linkora &l) {
               return l.pauseOperators(false, {}, QStringLiteral("r<1"), QStringLiteral("q1"));
           })
        << true
        << QStringList{QStringLiteral("<PauseQueues><Status>false</Status><Reason>r&lt;1</Reason><Queue>q1</Queue>"
                                      "</PauseQueues>")}
        << QStringList();
    // With one request per operator an empty list leaves nothing to send, yet the call still
    // answers true.
    QTest::newRow("resume nobody, 5.1: nothing") << "5.1" << Operation([](Linkora &l) {
        return l.pauseOperators(false, {}, QStringLiteral("r"), QStringLiteral("q1"));
    }) << true << QStringList() << QStringList();
    // An empty extension means the own one. From 5.2 on no Operator element is needed for it, so
    // only the status remains.
    QTest::newRow("pause own queues, 5.2") << "5.2" << Operation([](Linkora &l) {
        return l.pauseQueues(true, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""));
    }) << true << QStringList{QStringLiteral("<PauseQueues><Status>true</Status></PauseQueues>")}
                                           << QStringList();
    // Naming the own extension, 201, must give the same request as leaving it empty: no Operator
    // element, even though peers are known for 201.
    QTest::newRow("pause own extension named, 5.2") << "5.2" << Operation([](Linkora &l) {
        return l.pauseQueues(true, QStringLiteral("201"), QStringLiteral(""), QStringLiteral("q1"));
    }) << true << QStringList{QStringLiteral("<PauseQueues><Status>true</Status><Queue>q1</Queue></PauseQueues>")}
                                                    << QStringList();
    // A 5.1 server needs the operators spelled out, so the own extension is resolved to its peers.
    // The two requests come from the two peers that requests() sets for 201.
    QTest::newRow("pause own queues, 5.1: per peer of the own extension")
        << "5.1" << Operation([](Linkora &l) {
               return l.pauseQueues(true, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""));
           })
        << true
        << QStringList{QStringLiteral("<PauseQueues><Operator>SIP/201</Operator><Status>true</Status></PauseQueues>"),
                       QStringLiteral("<PauseQueues><Operator>SIP/201b</Operator><Status>true</Status></PauseQueues>")}
        << QStringList();
    // For an extension other than the own one the peers are named on newer servers too; 202 has a
    // single peer, hence a single request.
    QTest::newRow("pause another extension, 5.2: its peers")
        << "5.2" << Operation([](Linkora &l) {
               return l.pauseQueues(false, QStringLiteral("202"), QStringLiteral(""), QStringLiteral(""));
           })
        << true
        << QStringList{QStringLiteral("<PauseQueues><Operator>SIP/202</Operator><Status>false</Status></PauseQueues>")}
        << QStringList();
    // 999 has no entry in the peers set by requests(). No peer means no request, and the call
    // reports success all the same.
    QTest::newRow("pause an unknown extension: nothing") << "5.2" << Operation([](Linkora &l) {
        return l.pauseQueues(true, QStringLiteral("999"), QStringLiteral(""), QStringLiteral(""));
    }) << true << QStringList() << QStringList();

    QTest::newRow("service status") << "6.1" << Operation([](Linkora &l) {
        return l.getServiceStatus();
    }) << true << QStringList{QStringLiteral("<GetServiceStatus/>")}
                                    << QStringList{line(1000,
                                                        QStringLiteral("bool Linkora::getServiceStatus()"),
                                                        QStringLiteral("Getting ServiceStatus"))};
    // The method returns nothing and is reached through the test access class, so the callable
    // answers true itself to fit the result column.
    QTest::newRow("CTI configuration") << "6.1" << Operation([](Linkora &l) {
        LinkoraTestAccess::getCtiConfiguration(l);
        return true;
    }) << true << QStringList{QStringLiteral("<GetCtiConfiguration/>")}
                                       << QStringList{line(1000,
                                                           QStringLiteral("void Linkora::getCtiConfiguration()"),
                                                           QStringLiteral("Getting CtiConfiguration"))};
    // The version check here only warns. The warning of priority 100 comes before the usual entry,
    // and the request is sent regardless, unlike the statistics calls that refuse an old server.
    QTest::newRow("CTI configuration of an old server: warned, sent")
        << "5.2" << Operation([](Linkora &l) {
               LinkoraTestAccess::getCtiConfiguration(l);
               return true;
           })
        << true << QStringList{QStringLiteral("<GetCtiConfiguration/>")}
        << QStringList{line(100,
                            QStringLiteral("void Linkora::getCtiConfiguration()"),
                            QStringLiteral("Asking for CtiConfiguration to a server having API < 5.3!")),
                       line(1000,
                            QStringLiteral("void Linkora::getCtiConfiguration()"),
                            QStringLiteral("Getting CtiConfiguration"))};

    // The elements must come in exactly this order, since the whole body is compared as one
    // string.
    QTest::newRow("add contact: uuid, names, contacts; no full name, no address")
        << "6.1" << Operation([](Linkora &l) {
               return l.addPhoneBookContact(contact(QStringLiteral("c-1")));
           })
        << true
        << QStringList{QStringLiteral("<AddPhoneBookContact><UserContact><User><ContactUuid>c-1</ContactUuid>"
                                      "<First>Anna</First><Last>Bianchi &amp; C</Last><Company>ACME</Company>"
                                      "<Unit></Unit><Contacts><Contact><Type>WORK</Type><Value>0211</Value>"
                                      "</Contact></Contacts></User></UserContact></AddPhoneBookContact>")}
        << QStringList();
    // A default entry is accepted. ContactUuid is left out when empty, but the name, company and
    // unit elements are written even without a value, and the contact list shrinks to a
    // self-closing element.
    QTest::newRow("add contact without contacts")
        << "6.1" << Operation([](Linkora &l) {
               return l.addPhoneBookContact(PhoneBookEntry());
           })
        << true
        << QStringList{QStringLiteral("<AddPhoneBookContact><UserContact><User><First></First><Last></Last>"
                                      "<Company></Company><Unit></Unit><Contacts/></User></UserContact>"
                                      "</AddPhoneBookContact>")}
        << QStringList();
    QTest::newRow("update contact") << "6.1" << Operation([](Linkora &l) {
        return l.updatePhoneBookContact(contact(QStringLiteral("c-2")));
    }) << true
                                    << QStringList{QStringLiteral(
                                           "<UpdatePhoneBookContact><UserContact><User><ContactUuid>c-2</ContactUuid>"
                                           "<First>Anna</First><Last>Bianchi &amp; C</Last><Company>ACME</Company>"
                                           "<Unit></Unit><Contacts><Contact><Type>WORK</Type><Value>0211</Value>"
                                           "</Contact></Contacts></User></UserContact></UpdatePhoneBookContact>")}
                                    << QStringList();
    // A full contact is passed, yet only its uuid, escaped, reaches the request.
    QTest::newRow("delete contact")
        << "6.1" << Operation([](Linkora &l) {
               return l.deletePhoneBookContact(contact(QStringLiteral("c<3")));
           })
        << true
        << QStringList{QStringLiteral(
               "<DeletePhoneBookContact><ContactUuid>c&lt;3</ContactUuid></DeletePhoneBookContact>")}
        << QStringList();
    // The dump is appended to the refusal entry and spans several lines. It holds raw values, so
    // the "&" is not escaped, and an empty unit still gets its line.
    const QString dump = QStringLiteral(
        "Fullname:Anna Bianchi\nFirst:Anna\nLast:Bianchi & C\nCompany:ACME\nUnit:\n"
        "phone(work):0211\nAddr:Via Roma 1\n-----------------------\n");
    // The prefix is written out by hand because this entry carries no method signature. The two
    // spaces before the dump belong to the logged text and must stay.
    QTest::newRow("update without uuid: refused with the dump")
        << "6.1" << Operation([](Linkora &l) {
               return l.updatePhoneBookContact(contact(QStringLiteral("")));
           })
        << false << QStringList()
        << QStringList{QStringLiteral("10 The contact uuid of the contact to be updated is empty, cannot complete "
                                      "operation The offending contact is:  ")
                       + dump};
    // The same rule as for update, with its own wording: without a uuid the call answers false and
    // sends nothing.
    QTest::newRow("delete without uuid: refused with the dump")
        << "6.1" << Operation([](Linkora &l) {
               return l.deletePhoneBookContact(contact(QStringLiteral("")));
           })
        << false << QStringList()
        << QStringList{QStringLiteral("10 The contact uuid of the contact to be deleted is empty, cannot complete "
                                      "operation The offending contact is:  ")
                       + dump};
}

// Runs one row: start a server with the given version, set the peers, make the call inside the
// library thread and compare result, requests and log. Running in the library thread matters,
// because from another thread the calls answer true at once and the real result would be lost.
void TestLinkoraServices::requests()
{
    QFETCH(QString, banner);
    QFETCH(Operation, op);
    QFETCH(bool, result);
    QFETCH(QStringList, bodies);
    QFETCH(QStringList, log);

    FeatureSession session;
    QVERIFY2(session.start(banner), qPrintable(session.server.errorString()));
    // The version expected in the requests is the lower of the announced one and 6.1: "5.10" stays
    // "5.10", and a server newer than 6.1 would still be addressed with 6.1.
    const QString api = LINKORA::compareVersions(banner, QStringLiteral("6.1")) < 0 ? banner : QStringLiteral("6.1");
    // The pauseQueues() rows depend on these peers: 201 resolves to two, 202 to one and 999 to
    // none. They are set after the login and in the library thread, ahead of the call that reads
    // them.
    session.fixture.inThread([&] {
        LinkoraTestAccess::setPeers(session.linkora(),
                                    {{QStringLiteral("201"), {QStringLiteral("SIP/201"), QStringLiteral("SIP/201b")}},
                                     {QStringLiteral("202"), {QStringLiteral("SIP/202")}}});
    });
    const FeatureSession::Outcome out = session.run([&] {
        return op(session.linkora());
    });
    QVERIFY(out.synced);
    QCOMPARE(out.result, result);
    // Wraps each body of the row as a complete request. Since the full lists are compared, an
    // additional, missing or reordered request fails the row.
    QStringList expected;
    for (const QString &body : bodies)
        expected << session.request(body, api);
    QCOMPARE(out.requests, expected);
    // An entry's later lines (the contact dump) carry no prefix: only the
    // first line is in out.log, the whole entry in the file.
    QStringList firstLines;
    // Cuts each expected entry at its first line break. For the contact dump this leaves the
    // refusal text followed by "Fullname:Anna Bianchi".
    for (const QString &entry : log)
        firstLines << entry.section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(out.log, firstLines);
    // Looks for the whole entry in the log file, without its leading priority: "1000 bool
    // Linkora::..." is searched as "bool Linkora::...". This is the check that covers the later
    // lines of the dump.
    for (const QString &entry : log)
        QVERIFY2(session.fixture.mainLog().contains(entry.section(QLatin1Char(' '), 1)), qPrintable(entry));
}

void TestLinkoraServices::dialCodesJson_data()
{
    QTest::addColumn<ServicesDialCodesMap>("codes");
    QTest::addColumn<QString>("json");

    using C = LINKORA::ServiceDialCodeType;
    QTest::newRow("none") << ServicesDialCodesMap() << R"({"DialServicesCodes":[]})";
    // The codes are given as 21 then 1 and must come out sorted by id, with the members of each
    // object in alphabetical order. The second literal needs its own delimiter j, because its text
    // contains a closing parenthesis followed by a quote, which would end a plain raw string
    // early.
    QTest::newRow("by id, members by key")
        << ServicesDialCodesMap{{C(21), QStringLiteral("0")}, {C(1), QStringLiteral("*1")}}
        << R"({"DialServicesCodes":[{"Code":"*1","Description":"Echo service","ServiceId":1},)"
           R"j({"Code":"0","Description":"Prefix to call an external number (Outbound Prefix)","ServiceId":21}]})j";
    // A service without a code is still listed, with an empty Code. The quote inside the other
    // code has to be escaped, so #"9 appears as #\"9 in the JSON.
    QTest::newRow("empty code, in-call service, quote escaped")
        << ServicesDialCodesMap{{C(22), QStringLiteral("")}, {C(30), QStringLiteral("#\"9")}}
        << R"({"DialServicesCodes":[{"Code":"","Description":"Start an attended trasfer","ServiceId":22},)"
           R"({"Code":"#\"9","Description":"INCALL_CANCEL: TO_BE_DEFINED","ServiceId":30}]})";
    // An id without a description is not dropped: it gets a generic text that repeats the number.
    QTest::newRow("unknown id")
        << ServicesDialCodesMap{{C(31), QStringLiteral("*31")}}
        << R"({"DialServicesCodes":[{"Code":"*31","Description":"Unknown service with id: 31","ServiceId":31}]})";
}

// From the test thread: carried into the library thread and answered.
void TestLinkoraServices::dialCodesJson()
{
    QFETCH(ServicesDialCodesMap, codes);
    QFETCH(QString, json);
    LinkoraFixture f;
    QVERIFY(f.init());
    // The codes are put straight into the library, so no server or login is needed for this test.
    LinkoraTestAccess::setServiceDialCodes(*f.linkora, codes);
    QCOMPARE(f.linkora->getServicesCodes(), json);
}

void TestLinkoraServices::outboundPrefix()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    // A prefix that was never set must come back empty but not null. Null is kept for a call that
    // could not be carried out, as the end of this test shows, so callers can tell the two apart.
    const QString none = f.linkora->getOutboundLinePrefix();
    QVERIFY(!none.isNull());
    QVERIFY(none.isEmpty());
    LinkoraTestAccess::setOutboundPrefix(*f.linkora, QStringLiteral("00"));
    QCOMPARE(f.linkora->getOutboundLinePrefix(), QStringLiteral("00"));
    // Retried for a while, because the entry may reach the file after the call has already
    // returned.
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("QString Linkora::getOutboundLinePrefix() Getting obl prefix")));
    // The full list of services a reply gives: 29 entries, no DISA.
    ServicesDialCodesMap all;
    // Ids 1 to 30 without 4 make 29 entries. Their codes are null strings, which must not keep
    // them from being listed.
    for (int id = 1; id <= 30; ++id)
        if (id != 4)
            all.insert(LINKORA::ServiceDialCodeType(id), QString());
    LinkoraTestAccess::setServiceDialCodes(*f.linkora, all);
    const QJsonArray list = QJsonDocument::fromJson(f.linkora->getServicesCodes().toUtf8())
                                .object()
                                .value(QStringLiteral("DialServicesCodes"))
                                .toArray();
    QCOMPARE(list.size(), 29);
    // Confirms both the order and the gap: the first four ids are 1, 2, 3 and 5, so index 3 holds
    // 5.
    QCOMPARE(list.at(3).toObject().value(QStringLiteral("ServiceId")).toInt(), 5);

    // After shutdown a call can no longer be carried into the library thread. Both getters then
    // print a critical message and return a null string instead of blocking. Each ignoreMessage()
    // must precede its call, and it also makes the test fail if the message never appears.
    QVERIFY(f.linkora->shutdown());
    QTest::ignoreMessage(QtCriticalMsg, "QString Linkora::getServicesCodes() invoke method failed!");
    QVERIFY(f.linkora->getServicesCodes().isNull());
    QTest::ignoreMessage(QtCriticalMsg, "QString Linkora::getOutboundLinePrefix() invoke method failed!");
    QVERIFY(f.linkora->getOutboundLinePrefix().isNull());
}

// Steps of a chat configuration, in the library thread, from their log
// lines. The chat engine does not exist yet, so no client is created.
void TestLinkoraServices::chatConfiguration()
{
    // All steps share one session, because each result depends on the configuration left by the
    // step before. Reordering or removing a step changes what the later ones should log.
    FeatureSession session;
    QVERIFY2(session.start(), qPrintable(session.server.errorString()));
    const QString received = QStringLiteral("1000 Received a new ChatConfiguration");
    const QString same = QStringLiteral("1000 Received ChatConfiguration is equal to current one: nothing to do");
    const QString empty = QStringLiteral("100 got an empty chatID, cannot enable chat!");
    // Applies one configuration in the library thread and returns only the log entries that tell
    // which way it went. The pattern keeps a priority followed by Received, received or got, so
    // "100 got an empty chatID..." passes and any other entry written meanwhile is dropped.
    auto apply = [&](const QString &id, quint16 port) {
        ChatConfiguration config;
        config.chatId = id;
        config.chatPort = port;
        return session
            .run([&] {
                LinkoraTestAccess::onChatConfigReceived(session.linkora(), config);
                return true;
            })
            .log.filter(QRegularExpression(QStringLiteral("^\\d+ (Received|received|got)")));
    };
    // The login of a 6.1 server asked for the configuration; none came: the
    // stored state is still the initial one.
    QCOMPARE(apply(QStringLiteral(""), 0), (QStringList{received, same}));
    // The port alone makes this configuration differ from the stored one, so it gets past the
    // comparison and is then turned down for its empty id.
    QCOMPARE(apply(QStringLiteral(""), 5222), (QStringList{received, empty}));
    // Only the id decides whether chat can be enabled; a port of 0 is accepted.
    QCOMPARE(apply(QStringLiteral("201@default"), 0),
             (QStringList{received, QStringLiteral("1000 received chat info. chatID / chatPort: 201@default  /  0")}));
    // The step before stored this id and port, so repeating them must end at the comparison.
    QCOMPARE(apply(QStringLiteral("201@default"), 0), (QStringList{received, same}));
    // The same values that counted as unchanged in the first step now differ from the stored
    // 201@default, so they reach the check for the empty id.
    QCOMPARE(apply(QStringLiteral(""), 0), (QStringList{received, empty}));
    // Chat off cleared the stored configuration: the earlier one turns it
    // on again.
    QCOMPARE(apply(QStringLiteral("201@default"), 0),
             (QStringList{received, QStringLiteral("1000 received chat info. chatID / chatPort: 201@default  /  0")}));
}

// Each row gives a JSON contact, the Qt warning it should raise and the content expected inside
// the User element. An empty warning means that none is announced, and a refused row may well have
// none, since some contacts are valid JSON but still unusable.
void TestLinkoraServices::contactJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("body"); // empty: refused

    // Display name and address are valid keys here, but as with a contact built in code they don't
    // appear in the request.
    QTest::newRow("work phone")
        << R"({"firstName":"Anna","displayName":"A B","address":"x","contacts":[{"type":"phone","label":"work","value":"0211"}]})"
        << ""
        << "<First>Anna</First><Last></Last><Company></Company><Unit></Unit><Contacts>"
           "<Contact><Type>WORK</Type><Value>0211</Value></Contact></Contacts>";
    // Keys are matched by case: "FirstName" is not "firstName", so First stays empty, and the
    // unknown key is ignored rather than refused. The contacts keep the order of the array, email
    // before mobile.
    QTest::newRow("mobile and email, keys by case")
        << R"({"FirstName":"Anna","company":"A&B","contacts":[{"type":"email","label":"main","value":"a@b"},{"type":"phone","label":"mobile","value":"333"}],"unknown":1})"
        << ""
        << "<First></First><Last></Last><Company>A&amp;B</Company><Unit></Unit><Contacts>"
           "<Contact><Type>EMAIL</Type><Value>a@b</Value></Contact>"
           "<Contact><Type>MOBILE</Type><Value>333</Value></Contact></Contacts>";
    // The value must be a JSON string. A number is not converted, and without a usable phone the
    // whole contact is refused.
    QTest::newRow("value as a number") << R"({"contacts":[{"type":"phone","label":"work","value":211}]})"
                                       << ""
                                       << "";
    // An email address alone is not enough, although the row with a mobile number beside it is
    // accepted.
    QTest::newRow("only email") << R"({"contacts":[{"type":"email","label":"main","value":"a@b"}]})"
                                << ""
                                << "";
    // A fax number has the type phone, but it doesn't count as a phone to call, so the contact is
    // refused as well.
    QTest::newRow("only fax") << R"({"contacts":[{"type":"phone","label":"fax","value":"02"}]})"
                              << ""
                              << "";
    QTest::newRow("contacts not an array") << R"({"contacts":{"type":"phone"}})"
                                           << ""
                                           << "";
    // Valid JSON that is not an object has its own warning, separate from an empty object and from
    // text that can't be parsed.
    QTest::newRow("array") << "[1,2]"
                           << "JSON is not an object."
                           << "";
    QTest::newRow("empty object") << "{}"
                                  << "JSON object is empty."
                                  << "";
    QTest::newRow("not JSON") << "{first"
                              << "Failed to create JSON doc from string"
                              << "";
}

void TestLinkoraServices::contactJson()
{
    QFETCH(QString, json);
    QFETCH(QString, warning);
    QFETCH(QString, body);

    FeatureSession session;
    QVERIFY2(session.start(), qPrintable(session.server.errorString()));
    // Has to be announced before the call. One announcement is enough, since the rows with a
    // warning return before the update and delete calls parse the same text again.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    const FeatureSession::Outcome out = session.run([&] {
        return session.linkora().addPhoneBookContactFromJson(json);
    });
    QVERIFY(out.synced);
    // A refused contact must leave exactly one log entry, which repeats the JSON text, and no
    // request.
    if (body.isEmpty()) {
        QVERIFY(!out.result);
        QCOMPARE(out.requests, QStringList());
        QCOMPARE(out.log,
                 QStringList{QStringLiteral("100 Could not parse the contact to be added from json string:  ") + json});
        return;
    }
    QVERIFY(out.result);
    // The row holds only the inner part, and the surrounding elements are added here. No
    // ContactUuid is expected, because the contact made from JSON has none.
    QCOMPARE(out.requests,
             QStringList{session.request(QStringLiteral("<AddPhoneBookContact><UserContact><User>") + body
                                         + QStringLiteral("</User></UserContact></AddPhoneBookContact>"))});
    // Update and delete need a uuid that the JSON cannot carry.
    const FeatureSession::Outcome update = session.run([&] {
        // The text has just been accepted for adding, so a refusal here comes from the empty uuid
        // and not from parsing.
        return session.linkora().updatePhoneBookContactFromJson(json);
    });
    QVERIFY(!update.result);
    QCOMPARE(update.requests, QStringList());
    // Only the start is compared, because a dump of the contact follows. value(0) returns an empty
    // string for an empty log, so a missing entry fails the check instead of stopping the program.
    QVERIFY(
        update.log.value(0).startsWith(QStringLiteral("10 The contact uuid of the contact to be updated is empty")));
    const FeatureSession::Outcome del = session.run([&] {
        return session.linkora().deletePhoneBookContactFromJson(json);
    });
    QVERIFY(!del.result);
    QVERIFY(del.log.value(0).startsWith(QStringLiteral("10 The contact uuid of the contact to be deleted is empty")));
}

// From the test thread every operation answers true at once, the refusing
// ones too; the requests follow in call order.
void TestLinkoraServices::queuedFromAnotherThread()
{
    // Version 5.1 is chosen because it refuses the two calls for all queues and all operators.
    // Their answer of true below therefore says only that the call was queued, not that it
    // succeeded.
    FeatureSession session;
    QVERIFY2(session.start(QStringLiteral("5.1")), qPrintable(session.server.errorString()));
    Linkora &l = session.linkora();
    // Removes what the login sent, so that the count and the tags below cover only the calls of
    // this test.
    session.server.clearRequests();
    // Keeps the library from working through the calls until release(). Without it requests could
    // go out while the calls are still being made, and the check for zero requests would depend on
    // timing.
    session.fixture.hold();
    QVERIFY(l.getQueueList());
    QVERIFY(l.getAllQueuesStats());
    QVERIFY(l.getAllQueuePeriodicStats(LINKORA::PERIOD_TODAY));
    QVERIFY(l.getAllQueueOperatorPeriodicStats(LINKORA::PERIOD_TODAY, QDateTime(), QDateTime()));
    QVERIFY(l.getQueuePeriodicStats({QStringLiteral("q1")}, LINKORA::PERIOD_TODAY));
    QVERIFY(l.getQueueOperatorPeriodicStats({{QStringLiteral("q1"), {QStringLiteral("o1")}}},
                                            LINKORA::PERIOD_TODAY,
                                            QDateTime(),
                                            QDateTime()));
    QVERIFY(l.addQueueDynamicMember(QStringLiteral("q1"), QStringLiteral("SIP/201"), 1));
    QVERIFY(l.removeQueueDynamicMember(QStringLiteral("q1"), QStringLiteral("SIP/201")));
    QVERIFY(l.pauseOperators(true, {QStringLiteral("SIP/201")}, QStringLiteral(""), QStringLiteral("")));
    QVERIFY(l.getServiceStatus());
    QVERIFY(l.addPhoneBookContact(contact(QStringLiteral("c-1"))));
    // Accepted here despite the empty uuid; the refusal happens later in the library thread, where
    // this caller can't see it.
    QVERIFY(l.updatePhoneBookContact(contact(QStringLiteral(""))));
    QVERIFY(l.deletePhoneBookContact(contact(QStringLiteral("c-1"))));
    // Gives a request sent too early the time to arrive, so that the count of zero means
    // something.
    QTest::qWait(50);
    QCOMPARE(session.server.requests().size(), 0);
    session.fixture.release();
    // This is the last call made, and the calls are handled in order, so its arrival shows that
    // the earlier requests have arrived too.
    QVERIFY(session.server.waitForRequest(QStringLiteral("DeletePhoneBookContact")));
    QStringList tags;
    // These two tags don't stem from the calls above and may turn up in between, so they would
    // make the comparison unstable.
    for (const FakeCtiServer::Request &request : session.server.requests())
        if (request.tag != QStringLiteral("KeepAlive") && request.tag != QStringLiteral("MsgAck"))
            tags << request.tag;
    // Thirteen calls leave ten tags: the two refused statistics calls and the update without a
    // uuid send nothing. GetQueuesPeriodicStats is the request for q1 alone, not the one for all
    // queues.
    QCOMPARE(tags,
             (QStringList{QStringLiteral("GetQueues"),
                          QStringLiteral("GetQueuesStats"),
                          QStringLiteral("GetQueuesPeriodicStats"),
                          QStringLiteral("GetOperatorPeriodicStats"),
                          QStringLiteral("QueueDynamicMemberAdd"),
                          QStringLiteral("QueueDynamicMemberRemove"),
                          QStringLiteral("PauseQueues"),
                          QStringLiteral("GetServiceStatus"),
                          QStringLiteral("AddPhoneBookContact"),
                          QStringLiteral("DeletePhoneBookContact")}));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLinkoraServices)
#include "tst_linkora_services.moc"
