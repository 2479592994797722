/*
 * Checks the envelope around protocol messages from both directions: what a response writes as
 * header and failure text, and what comes back when such XML is read. The _data functions fill the
 * tables for the tests of the same name. parseHeader sends each row through two readers, the
 * message's own search and InboundParsing's field index, and demands the same result from both.
 * The last test joins the two directions by parsing what toXml wrote.
 */
#include "EnvelopeCheck.h"

#include "InboundParsing.h"
#include "ZXmlResponseMessage.h"

#include <QtCore/QUuid>
#include <QtTest/QtTest>

namespace
{

// The body is one known element, so whatever else toXml puts out comes from the base classes.
class Reply : public ZXmlResponseMessage
{
public:
    QString getXmlBody() const override
    {
        return QStringLiteral("<Probe/>");
    }
};

} // namespace

// Runs with TZ=Europe/Rome (see CMakeLists.txt): envelope times must not
// depend on the local zone.
class TestProtocolEnvelope : public QObject
{
    Q_OBJECT

private slots:
    void replyHeader_data();
    void replyHeader();
    void parseHeader_data();
    void parseHeader();
    void parseHeaderKeepsOtherFields();
    void writtenHeaderReadsBack();
};

void TestProtocolEnvelope::replyHeader_data()
{
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("failure");

    // The error text is set here but must not show up, since a valid response writes no
    // RequestFailed element.
    QTest::newRow("valid") << true << "ignored"
                           << "";
    QTest::newRow("default error") << false << "Unknown error"
                                   << "<RequestFailed>Unknown error</RequestFailed>";
    // Covers the five characters that XML predefines entities for, quotes and apostrophe included.
    QTest::newRow("escaped error") << false << "a & b <it's \"x\">"
                                   << "<RequestFailed>a &amp; b &lt;it&apos;s &quot;x&quot;&gt;"
                                      "</RequestFailed>";
}

void TestProtocolEnvelope::replyHeader()
{
    QFETCH(bool, valid);
    QFETCH(QString, error);
    QFETCH(QString, failure);

    Reply reply;
    // The default has to be checked before the row's error text overwrites it below.
    QCOMPARE(reply.errorString, QStringLiteral("Unknown error"));
    reply.valid = valid;
    reply.errorString = error;
    // The UUID and time differ from run to run, so the text is compared after withFixedEnvelope
    // against a start built from the version alone. A failure element stands before the body.
    QCOMPARE(withFixedEnvelope(reply.toXml(QStringLiteral("5.2"))),
             envelopeStart(QStringLiteral("5.2")) + QStringLiteral("<Response>") + failure
                 + QStringLiteral("<Probe/></Response></ZCTI>"));
}

void TestProtocolEnvelope::parseHeader_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QDateTime>("timestamp");
    QTest::addColumn<QString>("api");

    QTest::newRow("full") << "<ZCTI><API>5.2</API><UUID>{abc}</UUID><Timestamp>2024-01-31T13:45:07.123</Timestamp>"
                             "<Response><Probe/></Response></ZCTI>"
                          << "{abc}" << QDateTime(QDate(2024, 1, 31), QTime(13, 45, 7, 123), Qt::UTC) << "5.2";
    // In Rome the clock jumps from 02:00 to 03:00 on this date, so 02:30 does not exist there.
    // Read as UTC it is an ordinary time and must stay 02:30.
    QTest::newRow("in the local spring-forward gap")
        << "<ZCTI><Timestamp>2024-03-31T02:30:00.000</Timestamp></ZCTI>"
        << "" << QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC) << "";
    // Local clocks show 02:30 twice on this date, which would leave the instant ambiguous if the
    // text were read as local time.
    QTest::newRow("in the local repeated hour")
        << "<ZCTI><Timestamp>2024-10-27T02:30:00.500</Timestamp></ZCTI>"
        << "" << QDateTime(QDate(2024, 10, 27), QTime(2, 30, 0, 500), Qt::UTC) << "";
    QTest::newRow("nothing") << "<ZCTI><Response/></ZCTI>"
                             << "" << QDateTime() << "";
    QTest::newRow("malformed time") << "<ZCTI><Timestamp>2024-01-31 13:45:07.123</Timestamp></ZCTI>"
                                    << "" << QDateTime() << "";
    // The milliseconds are required: without them the time is invalid, not rounded to .000.
    QTest::newRow("no milliseconds") << "<ZCTI><Timestamp>2024-01-31T13:45:07</Timestamp></ZCTI>"
                                     << "" << QDateTime() << "";
    // The digits fit the format, but February has no 30th day, so the result is invalid and does
    // not roll over into March.
    QTest::newRow("impossible date") << "<ZCTI><Timestamp>2024-02-30T13:45:07.123</Timestamp></ZCTI>"
                                     << "" << QDateTime() << "";
    QTest::newRow("entities decoded") << "<ZCTI><API>5&amp;2</API><UUID>&lt;u&gt;</UUID></ZCTI>"
                                      << "<u>" << QDateTime() << "5&2";
    // The reference &#46; stands for a full stop, so the text must be decoded before it is parsed
    // as a time.
    QTest::newRow("time with a reference") << "<ZCTI><Timestamp>2024-01-31T13:45:07&#46;123</Timestamp></ZCTI>"
                                           << "" << QDateTime(QDate(2024, 1, 31), QTime(13, 45, 7, 123), Qt::UTC) << "";
    QTest::newRow("empty time") << "<ZCTI><Timestamp></Timestamp><UUID/></ZCTI>"
                                << "" << QDateTime() << "";
    // The time itself is good; the missing end tag alone makes the field count as absent.
    QTest::newRow("time not closed") << "<ZCTI><Timestamp>2024-01-31T13:45:07.123</ZCTI>"
                                     << "" << QDateTime() << "";
}

void TestProtocolEnvelope::parseHeader()
{
    QFETCH(QString, xml);
    QFETCH(QString, uuid);
    QFETCH(QDateTime, timestamp);
    QFETCH(QString, api);

    // The whole-text search and the parsers' one-pass index read alike.
    Reply searched;
    searched.parseHeader(xml);
    Reply indexed;
    const InboundParsing::FieldIndex fields(xml);
    InboundParsing::readEnvelope(fields, fields.text(QStringLiteral("API")), indexed);
    for (const Reply *reply : {&searched, &indexed}) {
        QCOMPARE(reply->uuid, uuid);
        QCOMPARE(reply->timestamp.isValid(), timestamp.isValid());
        // Rows without a good time end at the validity check. For the others the time spec is
        // compared separately, because QDateTime equality looks at the instant and would accept
        // the same moment in another zone.
        if (timestamp.isValid()) {
            QCOMPARE(reply->timestamp.timeSpec(), Qt::UTC);
            QCOMPARE(reply->timestamp, timestamp);
        }
        QCOMPARE(reply->apiVersion, api);
    }
}

void TestProtocolEnvelope::parseHeaderKeepsOtherFields()
{
    Reply reply;
    // The XML carries a RequestFailed text of its own, so a parseHeader that read beyond the
    // envelope would replace "kept" with "x".
    reply.valid = false;
    reply.errorString = QStringLiteral("kept");
    reply.parseHeader(
        QStringLiteral("<ZCTI><API>6.0</API><Response><RequestFailed>x</RequestFailed></Response>"
                       "</ZCTI>"));
    QVERIFY(!reply.valid);
    QCOMPARE(reply.errorString, QStringLiteral("kept"));
    QCOMPARE(reply.apiVersion, QStringLiteral("6.0"));
}

// A written envelope read back gives its own UUID, version and time.
void TestProtocolEnvelope::writtenHeaderReadsBack()
{
    Reply written;
    // The window is one millisecond wider at each end, so a stamp cut to whole milliseconds still
    // falls inside it.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const QString xml = written.toXml(QStringLiteral("5.3"));
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

    Reply read;
    read.parseHeader(xml);
    QCOMPARE(read.apiVersion, QStringLiteral("5.3"));
    QVERIFY(xml.contains(QStringLiteral("<UUID>") + read.uuid + QStringLiteral("</UUID>")));
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    QCOMPARE(read.uuid.size(), 38);
    QCOMPARE(QUuid(read.uuid).version(), QUuid::Random);
    QCOMPARE(QUuid(read.uuid).variant(), QUuid::DCE);
    QVERIFY(read.timestamp >= before && read.timestamp <= after);
}

// Starts the tests without an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestProtocolEnvelope)
#include "tst_protocol_envelope.moc"
