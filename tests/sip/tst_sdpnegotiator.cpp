/*
 * Feeds small SDP texts to ReSdpNegotiator and the SDP parser and compares the results with
 * expected values, with no SIP stack or network. Most tests come in pairs: a _data function fills
 * a table of named rows and the function of the same name runs once per row, fetching the columns
 * by name. The texts are built by sdp() around one or more media sections or read from captured
 * fixtures, and kLocal serves as the phone's side in most rows. The other tests check the stamping
 * of an offer and the small attribute helpers directly.
 */
#include "ReSdpNegotiator.h"
#include "SessionAttribute.h"

#include <QtTest/QtTest>

namespace
{
// Puts a fixed session header before the media sections in body. The origin id and version are
// both 7, so a changed value is easy to tell. An empty sessionConnection leaves out the session's
// c= line, while the o= line still names 10.0.0.2. Since body follows t=, an a= line at its very
// start belongs to the session, not to a medium.
QString sdp(const QString &body, const QString &sessionConnection = QStringLiteral("c=IN IP4 10.0.0.2\r\n"))
{
    return QStringLiteral("v=0\r\no=- 7 7 IN IP4 10.0.0.2\r\ns=-\r\n") + sessionConnection + QStringLiteral("t=0 0\r\n")
        + body;
}

// The line's own offer as the codec catalogue writes it.
const QString kLocal =
    sdp(QStringLiteral("m=audio 4000 RTP/AVP 8 0 18 101\r\n"
                       "a=rtpmap:8 PCMA/8000\r\na=rtpmap:0 PCMU/8000\r\n"
                       "a=rtpmap:18 G729/8000\r\na=fmtp:18 annexb=no\r\n"
                       "a=rtpmap:101 telephone-event/8000\r\na=fmtp:101 0-15\r\n"));

// Gives an empty string when the file cannot be opened; negotiate() checks for that, so a missing
// fixture fails there instead of passing as an answer without media.
QString fixture(const char *name)
{
    QFile f(QFINDTESTDATA(QStringLiteral("sdp/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The expected form of one NetMediaFlowInfo; type is compared with the number behind its flowType.
struct Flow {
    int type;
    QString address;
    int port;
    QString codec; // "" = none; else name/pt/rate/notAudio
};

// Joins the checked codec fields into one string, so a row can state them together and a mismatch
// shows all four at once: PCMU/0/8000/0 is name, payload type, rate and notAudio.
QString describe(const CodecParams &c)
{
    return QStringLiteral("%1/%2/%3/%4").arg(c.name).arg(c.payloadType).arg(c.clockRate).arg(c.notAudio);
}
} // namespace

// Needed for a table column of this type, as QtTest keeps the values by meta-type. The macro
// specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QVector<Flow>)

class TestSdpNegotiator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // eventIn and eventOut are the telephone-event number before and after the call. The rows fix
    // three outcomes: the remote's number when its matched audio section maps one (97), -1 when
    // that section has none, and the number passed in when no section matches a local one.
    void negotiate_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<int>("eventIn");
        QTest::addColumn<int>("eventOut");
        QTest::addColumn<QVector<Flow>>("flows");

        // The remote's order decides: it lists 0 before 8, so PCMU is taken although kLocal puts 8
        // first.
        QTest::newRow("first answered codec that was offered")
            << kLocal << sdp(QStringLiteral("m=audio 5000 RTP/AVP 0 97 8\r\na=rtpmap:97 telephone-event/8000\r\n"))
            << 101 << 97 << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5000, QStringLiteral("PCMU/0/8000/0")}};
        // Without an rtpmap line, name and rate must come from the payload type itself: 18 gives
        // G729 at 8000.
        QTest::newRow("static payload types without rtpmap")
            << kLocal << sdp(QStringLiteral("m=audio 5002 RTP/AVP 18 0\r\n")) << 101 << -1
            << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5002, QStringLiteral("G729/18/8000/0")}};
        // kLocal offers G729 as 18 and the answer calls it 96. The match goes by name, and the
        // flow carries the answer's number and spelling.
        QTest::newRow("the answer's payload type, names without regard to case")
            << kLocal << sdp(QStringLiteral("m=audio 5004 RTP/AVP 96\r\na=rtpmap:96 g729/8000\r\n")) << 101 << -1
            << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5004, QStringLiteral("g729/96/8000/0")}};
        QTest::newRow("telephone-event first is not the flow's codec")
            << kLocal << sdp(QStringLiteral("m=audio 5020 RTP/AVP 97 8\r\na=rtpmap:97 telephone-event/8000\r\n")) << 101
            << 97 << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5020, QStringLiteral("PCMA/8/8000/0")}};
        // The second remote section has no local partner, yet it still yields a flow with its
        // type, address and port, only without a codec.
        QTest::newRow("audio and video against one local audio")
            << kLocal
            << sdp(QStringLiteral("m=audio 5006 RTP/AVP 8\r\nm=video 5008 RTP/AVP 96\r\na=rtpmap:96 VP8/90000\r\n"))
            << 101 << -1
            << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5006, QStringLiteral("PCMA/8/8000/0")},
                             {1, QStringLiteral("10.0.0.2"), 5008, QString()}};
        QTest::newRow("no common codec gives a flow without codec")
            << kLocal << sdp(QStringLiteral("m=audio 5010 RTP/AVP 3\r\n")) << 101 << -1
            << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5010, QString()}};
        // The flow type is found without regard to case, but pairing with the local section needs
        // the same spelling. 55 occurs in neither text, so getting it back shows that the number
        // was left alone.
        QTest::newRow("Audio is audio by type but not compatible with audio")
            << kLocal << sdp(QStringLiteral("m=Audio 5012 RTP/AVP 8\r\n")) << 55 << 55
            << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5012, QString()}};
        QTest::newRow("Audio on both sides marks the codec not audio")
            << sdp(QStringLiteral("m=Audio 4000 RTP/AVP 8\r\n")) << sdp(QStringLiteral("m=Audio 5014 RTP/AVP 8\r\n"))
            << 101 << -1 << QVector<Flow>{{0, QStringLiteral("10.0.0.2"), 5014, QStringLiteral("PCMA/8/8000/1")}};
        QTest::newRow("other medium name") << kLocal << sdp(QStringLiteral("m=application 5016 udp wb\r\n")) << 101
                                           << 101 << QVector<Flow>{{8, QStringLiteral("10.0.0.2"), 5016, QString()}};
        // The flow's address is that of the session's c= line: without one it is empty, filled
        // neither from the section's c= line nor from the origin line.
        QTest::newRow("connection only in the media section")
            << kLocal << sdp(QStringLiteral("m=audio 5018 RTP/AVP 0\r\nc=IN IP4 10.0.0.9\r\n"), QString()) << 101 << -1
            << QVector<Flow>{{0, QString(), 5018, QStringLiteral("PCMU/0/8000/0")}};
        QTest::newRow("no media") << kLocal << sdp(QString()) << 101 << 101 << QVector<Flow>{};
        QTest::newRow("unparsable answer") << kLocal << QStringLiteral("hello") << 101 << 101 << QVector<Flow>{};

        // Offers and answers captured from baresip.
        QTest::newRow("baresip offer, five codecs")
            << kLocal << fixture("baresip-offer-five-codecs.sdp") << 101 << 101
            << QVector<Flow>{{0, QStringLiteral("127.0.0.1"), 6972, QStringLiteral("PCMU/0/8000/0")}};
        QTest::newRow("baresip offer, G.711 and GSM: its order, not the local GSM first")
            << sdp(QStringLiteral("m=audio 4000 RTP/AVP 3 0\r\n")) << fixture("baresip-offer-g711-gsm.sdp") << 101
            << 101 << QVector<Flow>{{0, QStringLiteral("127.0.0.1"), 25270, QStringLiteral("PCMU/0/8000/0")}};
        QTest::newRow("baresip answer with telephone-event 97")
            << kLocal << fixture("baresip-answer-event-97.sdp") << 101 << 97
            << QVector<Flow>{{0, QStringLiteral("127.0.0.1"), 35618, QStringLiteral("PCMA/8/8000/0")}};
    }
    // The size check comes before the loop because a failed QCOMPARE returns from the function,
    // which keeps flows[i] within range.
    void negotiate()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(int, eventIn);
        QFETCH(int, eventOut);
        QFETCH(QVector<Flow>, flows);
        QVERIFY(!remote.isEmpty());
        ReSdpNegotiator n;
        // A copy, because negotiateSdp writes its result back into this argument.
        int event = eventIn;
        const QVector<NetMediaFlowInfo> got = n.negotiateSdp(local, remote, event);
        QCOMPARE(event, eventOut);
        QCOMPARE(got.size(), flows.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].flowNumber, i);
            QCOMPARE(int(got[i].flowType), flows[i].type);
            QCOMPARE(got[i].remoteAddress, flows[i].address);
            QCOMPARE(got[i].remotePort, flows[i].port);
            // 101 in each row, even where the argument comes in as 55 or goes out as 97 or -1, so
            // this field does not follow it.
            QCOMPARE(got[i].telephoneEventPayloadType, 101);
            QCOMPARE(got[i].codecs.isEmpty() ? QString() : describe(got[i].codecs.first()), flows[i].codec);
            QVERIFY(got[i].codecs.size() <= 1);
        }
    }

    // Our answer lists what the offer has, in the offer's order, with no attribute lines of
    // the codecs left out.
    void answerListsOnlyCommonCodecs_data()
    {
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("expected");
        const QString event = QStringLiteral("a=rtpmap:101 telephone-event/8000\r\na=fmtp:101 0-15\r\n");
        // Only the payload list of the m= line takes the offer's order, 0 8 101; the attribute
        // lines stay in kLocal's order, 8 before 0. Both lines of 18 go, and the port remains the
        // local 4000.
        QTest::newRow("two of three, in the offer's order")
            << sdp(QStringLiteral("m=audio 5000 RTP/AVP 0 8 101\r\na=rtpmap:101 telephone-event/8000\r\n"))
            << sdp(QStringLiteral("m=audio 4000 RTP/AVP 0 8 101\r\na=rtpmap:8 PCMA/8000\r\na=rtpmap:0 PCMU/8000\r\n")
                   + event);
        // G729 is matched by name across different numbers, and the answer keeps the local 18
        // rather than the offer's 96. The offer has no telephone-event, so 101 goes with its
        // lines.
        QTest::newRow("renumbered G.729, no telephone-event")
            << sdp(QStringLiteral("m=audio 5000 RTP/AVP 96\r\na=rtpmap:96 G729/8000\r\n"))
            << sdp(QStringLiteral("m=audio 4000 RTP/AVP 18\r\na=rtpmap:18 G729/8000\r\na=fmtp:18 annexb=no\r\n"));
        QTest::newRow("nothing in common stays whole") << sdp(QStringLiteral("m=audio 5000 RTP/AVP 3\r\n")) << kLocal;
        // Sections are paired by position and medium: 8 stands in both texts, but video against
        // audio leaves the local text unchanged.
        QTest::newRow("another medium at that position") << sdp(QStringLiteral("m=video 5000 RTP/AVP 8\r\n")) << kLocal;
    }
    void answerListsOnlyCommonCodecs()
    {
        QFETCH(QString, offer);
        QFETCH(QString, expected);
        QCOMPARE(ReSdpNegotiator::restrictAnswerToOffer(kLocal, offer), expected);
    }

    void formatParametersReachTheCodec_data()
    {
        QTest::addColumn<QString>("localFmtp");
        QTest::addColumn<QString>("remoteFmtp");
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("none") << QString() << QString() << QStringList();
        QTest::newRow("the peer's iLBC mode")
            << QString() << QStringLiteral("mode=20") << QStringList{QStringLiteral("mode=20")};
        // The two sides are merged by name: mode=30 is replaced by the remote's mode=20, while
        // x=1, which only the local side has, stays.
        QTest::newRow("both sides, the answer's value wins")
            << QStringLiteral("mode=30; x=1") << QStringLiteral("mode=20")
            << QStringList{QStringLiteral("mode=20"), QStringLiteral("x=1")};
        QTest::newRow("no name=value pairs") << QString() << QStringLiteral("0-15") << QStringList();
    }
    void formatParametersReachTheCodec()
    {
        QFETCH(QString, localFmtp);
        QFETCH(QString, remoteFmtp);
        QFETCH(QStringList, parameters);
        // Builds a description with iLBC as its only codec; an empty fmtp leaves out the whole
        // a=fmtp line instead of writing one without parameters.
        const auto ilbc = [](int port, const QString &fmtp) {
            return sdp(QStringLiteral("m=audio %1 RTP/AVP 97\r\na=rtpmap:97 iLBC/8000\r\n").arg(port)
                       + (fmtp.isEmpty() ? QString() : QStringLiteral("a=fmtp:97 ") + fmtp + QStringLiteral("\r\n")));
        };
        ReSdpNegotiator n;
        int event = 101;
        QString local = ilbc(4000, localFmtp);
        QString remote = ilbc(5000, remoteFmtp);
        const QVector<NetMediaFlowInfo> got = n.negotiateSdp(local, remote, event);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].codecs.size(), 1);
        QStringList pairs;
        const QMap<QString, QString> &fmtp = got[0].codecs.first().fmtpParams;
        // QMap iterates in key order, so the expected lists must be sorted by name, mode before x.
        for (auto it = fmtp.cbegin(); it != fmtp.cend(); ++it)
            pairs << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(pairs, parameters);
    }

    // makeOffer replaces the 7 that kLocal has as origin id and version with the current time in
    // milliseconds, the same value for both, and keeps the address and the media lines.
    void offerIsStampedWithTheSendTime()
    {
        SdpSession s;
        const quint64 before = quint64(QDateTime::currentMSecsSinceEpoch());
        ReSdpNegotiator::makeOffer(kLocal, s);
        QVERIFY(s.isValid());
        QVERIFY(s.originSessionId() >= before);
        QCOMPARE(s.originVersion(), s.originSessionId());
        const QString text = QString::fromLatin1(s.encode());
        QVERIFY(text.contains(QStringLiteral("o=- %1 %1 IN IP4 10.0.0.2\r\n").arg(s.originSessionId())));
        QVERIFY(text.endsWith(QStringLiteral("a=fmtp:101 0-15\r\n")));
        // Milliseconds since 1970 do not fit into 32 bits, so this also shows that the parser
        // reads the id at full width.
        const SdpSession again = SdpSession::parse(s.encode());
        QCOMPARE(again.originSessionId(), s.originSessionId());
    }

    void directionsPerMedium_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("directions");
        const QString audio = QStringLiteral("m=audio 4000 RTP/AVP 0\r\n");
        const QString video = QStringLiteral("m=video 4002 RTP/AVP 96\r\n");
        QTest::newRow("none") << sdp(audio) << QStringList{QStringLiteral("sendrecv")};
        QTest::newRow("own") << sdp(audio + QStringLiteral("a=recvonly\r\n"))
                             << QStringList{QStringLiteral("recvonly")};
        // a=inactive stands before the first m= line and so applies to the session: audio, with no
        // direction of its own, inherits it, while video's sendonly overrides it.
        QTest::newRow("session's inherited")
            << sdp(QStringLiteral("a=inactive\r\n") + audio + video + QStringLiteral("a=sendonly\r\n"))
            << QStringList{QStringLiteral("inactive"), QStringLiteral("sendonly")};
        QTest::newRow("one per section") << sdp(audio + QStringLiteral("a=sendonly\r\n") + video
                                                + QStringLiteral("a=recvonly\r\n"))
                                         << QStringList{QStringLiteral("sendonly"), QStringLiteral("recvonly")};
        // A value that merely starts like a direction, and a direction after an attribute whose
        // value ends in "/".
        QTest::newRow("not a direction") << sdp(audio + QStringLiteral("a=recvonlyx\r\n"))
                                         << QStringList{QStringLiteral("sendrecv")};
        QTest::newRow("after a slash") << sdp(audio + QStringLiteral("a=rtpmap:0 PCMU/8000/\r\na=recvonly\r\n"))
                                       << QStringList{QStringLiteral("recvonly")};
    }
    void directionsPerMedium()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, directions);
        const SdpSession s = SdpSession::parse(text.toLatin1());
        QVERIFY(s.isValid());
        QStringList got;
        for (const SdpMedium &m : s.media())
            got << m.direction;
        QCOMPARE(got, directions);
    }

    // Equality looks at the name alone and minds its case: ptime:20 equals ptime:30 but not
    // Ptime:20. An empty value makes this attribute invalid. The telephone-event name is matched
    // with case too, unlike the codec names in negotiate().
    void sessionAttribute()
    {
        const SessionAttribute a(QStringLiteral("ptime"), QStringLiteral("20"));
        QCOMPARE(a.toString(), QStringLiteral("a=ptime:20"));
        QVERIFY(a == SessionAttribute(QStringLiteral("ptime"), QStringLiteral("30")));
        QVERIFY(!(a == SessionAttribute(QStringLiteral("Ptime"), QStringLiteral("20"))));
        QVERIFY(!SessionAttribute(QStringLiteral("ptime"), QString()).isValid());
        QVERIFY(isTelephoneEvent({QStringLiteral("telephone-event"), 8000, 101, QString(), {}}));
        QVERIFY(!isTelephoneEvent({QStringLiteral("Telephone-Event"), 8000, 101, QString(), {}}));
    }
};

QTEST_GUILESS_MAIN(TestSdpNegotiator)
#include "tst_sdpnegotiator.moc"
