// The call line: states and hold states, codec parameters, session attributes and the local
// SDP, the flows and their set-up from a peer's SDP (baresip's offer and answer captured from
// real calls), release, and the per-flow controls with their error values.
#include "LineTestEnv.h"
#include "MediaTestFiles.h"

#include "DtmfTone.h"
#include "MoIpLine.h"
#include "NetMediaFlow.h"
#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"
#include "ReSdpNegotiator.h"
#include "TALRtpSession.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <atomic>
#include <thread>

namespace
{
// The path is built from the environment variable ZCTI_SOURCE_DIR, so the variable must name the
// source root when the tests run. If it is unset, the path starts at /tests and the capture is
// looked for in the wrong place.
QString sdpFixture(const char *name)
{
    return readSdpFixture(QString::fromUtf8(qgetenv("ZCTI_SOURCE_DIR")) + QStringLiteral("/tests/sip/sdp/")
                          + QLatin1String(name));
}

// Gives the reader of flow 0 as its concrete type. The cast yields null when the flow has no
// reader or one of another class, and several tests dereference the result directly, so a flow
// must be set up before they call it.
NetworkAudioReaderThread *nart(MoIpLine &line)
{
    return dynamic_cast<NetworkAudioReaderThread *>(line.getNRT(0));
}

// Counterpart of nart() for the sending side, with the same null result before flow 0 has been set
// up.
NetworkAudioWriterThread *nawt(MoIpLine &line)
{
    return dynamic_cast<NetworkAudioWriterThread *>(line.getNWT(0));
}

// An offer of baresip with only the given media line and attributes changed.
QString offerWith(const QString &mediaAndAttributes)
{
    // The argument is glued in between the session lines and the closing attributes, so it must
    // end in \r\n itself; otherwise a=sendrecv would run into its last line.
    return QStringLiteral("v=0\r\no=- 1816739179 2117763247 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n")
        + mediaAndAttributes + QStringLiteral("a=sendrecv\r\na=ptime:20\r\n");
}
} // namespace

// The test functions share no state: each builds its own LineTestEnv and its own line. The line
// receives raw pointers to the codecs, settings and factory of the environment, so env is declared
// first and is destroyed after the line. A function ending in _data fills a table, and the test of
// the same name runs once for each of its rows.
class TestCallLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshLine();
    void stateNames_data();
    void stateNames();
    void lateCancelAckTimer();
    void callDuration();
    void holdStates();
    void codecParameters();
    void oneCallCodecParametersComeBack_data();
    void oneCallCodecParametersComeBack();
    void sessionAttributesInTheLocalSdp();
    void mediaAddressOfTheLocalSdp_data();
    void mediaAddressOfTheLocalSdp();
    void telephoneEventsAsDigits_data();
    void telephoneEventsAsDigits();
    void allocateMediaFlows_data();
    void allocateMediaFlows();
    void numberOfFlows_data();
    void numberOfFlows();
    void answerBaresipOffer_data();
    void answerBaresipOffer();
    void answerRefusals_data();
    void answerRefusals();
    void answerWithoutOffer();
    void setUpFromBaresipAnswer();
    void setUpWithoutUsableCodec();
    void terminateRtp();
    void releaseWithoutDevicesKeepsStatistics();
    void missingMediaRequestsHangup();
    void flowQueriesWithoutFlows();
    void flowQueriesBeforeSetUp();
    void flowControlsOfASetUpFlow();
    void callStatisticsAsJson();
    void statisticsWhileTheCollectorFreesFlows();
    void unavailableOperations();
};

void TestCallLine::freshLine()
{
    LineTestEnv env;
    MoIpLine line(3, &env.codecs, &env.settings, &env.factory);
    QCOMPARE(line.getLineId(), 3);
    QCOMPARE(line.getLineStatus(), MoIpLine::LineAvailable);
    QCOMPARE(line.getLineStatusString(), QStringLiteral("LineAvailable"));
    QCOMPARE(line.getLineOnHoldStatus(), MoIpLine::FullDuplex);
    QCOMPARE(line.getLineOnHoldStatusString(), QStringLiteral("FullDuplex"));
    QCOMPARE(line.getCallDuration(), 0);
    QCOMPARE(line.getRtpLowPort(), 15000);
    QCOMPARE(line.getRtpHighPort(), 65534);
    QVERIFY(line.isMediaNotConnected());
    // 9 lies past the last of the seven states. The setter takes it, and the name lookup answers
    // with an empty string.
    line.setLineStatus(MoIpLine::LineStatusType(9));
    QCOMPARE(line.getLineStatusString(), QString());
}

// Every line state and hold state has its name; values outside the tables have none.
void TestCallLine::stateNames_data()
{
    QTest::addColumn<bool>("hold");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    const char *lineNames[] = {"LineAvailable",
                               "LineReserved",
                               "LineSessionProgress",
                               "LineToBeFreed",
                               "CallInProgress",
                               "CancelSent",
                               "CancelSentSessionProgress"};
    const char *holdNames[] =
        {"LocalOnHold", "ReqRemoteOnHold", "RemoteOnHold", "ReqFullDuplex", "FullDuplex", "ReqInactive", "Inactive"};
    // The position in each array is the numeric value of the enumerator, so these rows pin the
    // numbering as well as the names: line value 4 must read CallInProgress and hold value 4
    // FullDuplex. A state inserted in the middle of either enum shifts the rest and fails here.
    for (int v = 0; v < 7; ++v) {
        QTest::addRow("line %d", v) << false << v << QString::fromLatin1(lineNames[v]);
        QTest::addRow("hold %d", v) << true << v << QString::fromLatin1(holdNames[v]);
    }
    // The two values just outside the valid range 0 to 6.
    for (int v : {-1, 7}) {
        QTest::addRow("line %d", v) << false << v << QString();
        QTest::addRow("hold %d", v) << true << v << QString();
    }
}

void TestCallLine::stateNames()
{
    QFETCH(bool, hold);
    QFETCH(int, value);
    QFETCH(QString, name);
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    if (hold) {
        line.setLineOnHoldStatus(MoIpLine::LineOnHoldStatusType(value));
        QCOMPARE(int(line.getLineOnHoldStatus()), value);
        QCOMPARE(line.getLineOnHoldStatusString(), name);
    } else {
        line.setLineStatus(MoIpLine::LineStatusType(value));
        QCOMPARE(int(line.getLineStatus()), value);
        QCOMPARE(line.getLineStatusString(), name);
        // Availability hangs on value 0 alone; the out-of-range values -1 and 7 do not count as
        // available either.
        QCOMPARE(line.isLineAvailable(), value == 0);
        // Whatever state the row has set, -1 and 7 included, the line is back in LineAvailable
        // before it is destroyed.
        line.setLineStatus(MoIpLine::LineAvailable);
    }
}

// Entering a cancel state starts a wait for the acknowledgement, and sigCancelAckIsLate reports
// that it took too long. The first half leaves the state in time and expects silence; the second
// half stays in the state and expects one signal.
void TestCallLine::lateCancelAckTimer()
{
    LineTestEnv env;
    MoIpLine line(4, &env.codecs, &env.settings, &env.factory);
    QSignalSpy late(&line, &MoIpLine::sigCancelAckIsLate);
    line.setLineStatus(MoIpLine::CancelSent);
    line.setLineStatus(MoIpLine::LineToBeFreed);
    // qWait runs the event loop, so a timer that was still pending would get the chance to fire
    // during this second.
    QTest::qWait(1000);
    QCOMPARE(late.size(), 0);

    line.setLineStatus(MoIpLine::CancelSentSessionProgress);
    QTRY_COMPARE_WITH_TIMEOUT(late.size(), 1, 10000);
    // The signal carries the line id, 4 here, so that a receiver serving several lines can tell
    // them apart.
    QCOMPARE(late.first().first().toInt(), 4);
    // Some more time in the same state shows that the signal is sent once and not repeated while
    // the line stays there.
    QTest::qWait(700);
    QCOMPARE(late.size(), 1);
}

void TestCallLine::callDuration()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    line.setLineStatus(MoIpLine::CallInProgress);
    QCOMPARE(line.getCallDuration(), 0);
    // The duration counts in whole seconds from the change to CallInProgress. The wait ends as
    // soon as 2 is reached; the 10 seconds are an upper limit for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(line.getCallDuration() >= 2, 10000);
    line.setLineStatus(MoIpLine::LineAvailable);
    // Leaving CallInProgress freezes the figure and does not reset it, so the length of a finished
    // call can still be asked for. The wait of 1100 ms below is longer than one counting step, so
    // a counter that kept running would show a higher value.
    const int kept = line.getCallDuration();
    QVERIFY(kept >= 2);
    QTest::qWait(1100);
    QCOMPARE(line.getCallDuration(), kept);
}

void TestCallLine::holdStates()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    line.setNegotiatedSDP(QStringLiteral("v=0 first"));
    // Going on hold starts a change that may have to be undone. The line remembers the hold state
    // it had before, which revertOnHoldStatus() restores and returns, and the SDP agreed so far
    // stays readable as the last negotiated one.
    line.setLineOnHoldStatus(MoIpLine::LocalOnHold);
    QCOMPARE(line.getLineOnHoldStatusString(), QStringLiteral("LocalOnHold"));
    QCOMPARE(line.getLastNegotiatedSDP(), QStringLiteral("v=0 first"));
    QCOMPARE(line.revertOnHoldStatus(), MoIpLine::FullDuplex);
    QCOMPARE(line.getLineOnHoldStatus(), MoIpLine::FullDuplex);

    // Reservation resets the hold state; the negotiated SDP survives it and goes at release.
    line.setLineOnHoldStatus(MoIpLine::RemoteOnHold);
    QVERIFY(line.reserveLine());
    QCOMPARE(line.getLineStatus(), MoIpLine::LineReserved);
    QCOMPARE(line.getLineOnHoldStatus(), MoIpLine::FullDuplex);
    QCOMPARE(line.getNegotiatedSDP(), QStringLiteral("v=0 first"));
    // Release clears both the current and the last negotiated SDP. As this line has no media
    // devices to dispose of, it is available again as soon as the call returns.
    line.releaseLine();
    QCOMPARE(line.getNegotiatedSDP(), QString());
    QCOMPARE(line.getLastNegotiatedSDP(), QString());
    QCOMPARE(line.getLineStatus(), MoIpLine::LineAvailable);
}

void TestCallLine::codecParameters()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    line.setCodecParam(QStringLiteral("opus"), QStringLiteral("maxplaybackrate"), QStringLiteral("16000"));
    // Codec names are turned to upper case when stored, so "opus" and "OPUS" reach the same entry.
    // Parameter names keep their case and must match exactly, which is why "MaxPlaybackRate" finds
    // nothing.
    QCOMPARE(line.getExtraCodecParams().keys(), QStringList{QStringLiteral("OPUS")});
    QCOMPARE(line.getCodecParam(QStringLiteral("opus"), QStringLiteral("maxplaybackrate")), QStringLiteral("16000"));
    QCOMPARE(line.getCodecParam(QStringLiteral("OPUS"), QStringLiteral("maxplaybackrate")), QStringLiteral("16000"));
    QCOMPARE(line.getCodecParam(QStringLiteral("OPUS"), QStringLiteral("MaxPlaybackRate")), QString());
    // The codec matches in any case but the parameter does not, so nothing is removed. The second
    // call, with the exact parameter name, does remove it.
    line.removeCodecParam(QStringLiteral("OpUs"), QStringLiteral("MaxPlaybackRate"));
    QCOMPARE(line.getCodecParam(QStringLiteral("opus"), QStringLiteral("maxplaybackrate")), QStringLiteral("16000"));
    line.removeCodecParam(QStringLiteral("OpUs"), QStringLiteral("maxplaybackrate"));
    QCOMPARE(line.getCodecParam(QStringLiteral("opus"), QStringLiteral("maxplaybackrate")), QString());
    // Removing from a codec that has no entry is allowed and has no effect.
    line.removeCodecParam(QStringLiteral("GSM"), QStringLiteral("x"));

    // Merging keeps the other parameters of a codec and adds new codecs whole.
    line.setExtraCodecParams({{QStringLiteral("PCMU"), {{QStringLiteral("x"), QStringLiteral("1")}}}});
    line.mergeExtraCodecParams({{QStringLiteral("PCMU"), {{QStringLiteral("y"), QStringLiteral("2")}}},
                                {QStringLiteral("GSM"), {{QStringLiteral("z"), QStringLiteral("3")}}}});
    // PCMU had x=1 and the merge brought y=2, so it ends with both; GSM was absent and is added
    // with z=3. A plain replacement would have lost x.
    const MoIpLine::CodecParamMap expected{
        {QStringLiteral("PCMU"),
         {{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("y"), QStringLiteral("2")}}},
        {QStringLiteral("GSM"), {{QStringLiteral("z"), QStringLiteral("3")}}}};
    QCOMPARE(line.getExtraCodecParams(), expected);
}

void TestCallLine::oneCallCodecParametersComeBack_data()
{
    // The two ways a reserved line can end: after a call, or because the call could not be placed.
    // Both must drop the parameters meant for one call.
    QTest::addColumn<bool>("placementFails");
    QTest::newRow("released after the call") << false;
    QTest::newRow("unreserved after a failed placement") << true;
}

void TestCallLine::oneCallCodecParametersComeBack()
{
    QFETCH(bool, placementFails);
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    const MoIpLine::CodecParamMap before{{QStringLiteral("PCMU"), {{QStringLiteral("x"), QStringLiteral("1")}}}};
    line.setExtraCodecParams(before);
    line.reserveLine();
    // The parameters for the next call are merged over the permanent ones: PCMU keeps x=1 and
    // gains ptime=30. The line has to keep the earlier map as well, since the end of the
    // reservation must bring back exactly that map.
    line.setExtraCodecParamsOnlyForNextCall(
        {{QStringLiteral("PCMU"), {{QStringLiteral("ptime"), QStringLiteral("30")}}}});
    const MoIpLine::CodecParamMap during{
        {QStringLiteral("PCMU"),
         {{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("ptime"), QStringLiteral("30")}}}};
    QCOMPARE(line.getExtraCodecParams(), during);
    if (placementFails)
        line.unreserveLine();
    else
        line.releaseLine();
    QCOMPARE(line.getLineStatus(), MoIpLine::LineAvailable);
    QCOMPARE(line.getExtraCodecParams(), before);
}

void TestCallLine::sessionAttributesInTheLocalSdp()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    line.addSdpSessionAttribute(QStringLiteral("x-first"), QStringLiteral("1"));
    line.addSdpSessionAttribute(QStringLiteral("x-second"), QStringLiteral("2"));
    // Adding a name again changes its value and keeps its place. The SDP below therefore shows
    // x-first:3 ahead of x-second:2, although the 3 was added last.
    line.addSdpSessionAttribute(QStringLiteral("x-first"), QStringLiteral("3"));
    line.addSdpSessionAttribute(QStringLiteral("x-gone"), QStringLiteral("4"));
    line.removeSdpSessionAttribute(QStringLiteral("x-gone"));
    QCOMPARE(line.getSdpSessionAttribute(QStringLiteral("x-first")), QStringLiteral("3"));
    QCOMPARE(line.getSdpSessionAttribute(QStringLiteral("x-never")), QString());

    // The flow comes first because the m= line carries its RTP port; createLocalSDP() is then
    // asked for the same number of flows.
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    const QString sdp = line.createLocalSDP(1, 0, 0, &env.settings);
    QCOMPARE(line.getLocalSDP(), sdp);
    // The text -oOo- must not be left in the finished SDP. If it is, the failure message prints
    // the whole SDP.
    QVERIFY2(!sdp.contains(QLatin1String("-oOo-")), qPrintable(sdp));
    QVERIFY(sdp.contains(QStringLiteral("m=audio %1 RTP/AVP ").arg(line.getLocalRtpPort(0))));
    // 15000 is the low end of the port range that a fresh line reports, so a smaller port would
    // lie outside it.
    QVERIFY(line.getLocalRtpPort(0) >= 15000);
    // The attributes stand, in their order, in front of the telephone-event format line.
    QVERIFY2(sdp.contains(QLatin1String("a=x-first:3\r\na=x-second:2\r\na=fmtp:101 0-16\r\n")), qPrintable(sdp));
    QVERIFY(!sdp.contains(QLatin1String("x-gone")));
}

void TestCallLine::mediaAddressOfTheLocalSdp_data()
{
    QTest::addColumn<QString>("localIp");
    QTest::addColumn<QString>("externalIp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("external wins over local") << "127.0.0.1"
                                              << "198.51.100.7"
                                              << "198.51.100.7";
    QTest::newRow("local") << "127.0.0.1"
                           << ""
                           << "127.0.0.1";
    // The default proxy is on loopback: loopback is the address that reaches it.
    QTest::newRow("any address") << "0.0.0.0"
                                 << ""
                                 << "127.0.0.1";
}

void TestCallLine::mediaAddressOfTheLocalSdp()
{
    QFETCH(QString, localIp);
    QFETCH(QString, externalIp);
    QFETCH(QString, expected);
    LineTestEnv env;
    env.settings.setLocalIpAddress(localIp);
    env.settings.setExternalIpAddress(externalIp);
    env.settings.setDefaultProxy(SipServerNetInfo(QStringLiteral("127.0.0.1"), 5060, 5060, 5061));
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    const QString sdp = line.createLocalSDP(1, 0, 0, &env.settings);
    QVERIFY2(sdp.contains(QLatin1String("c=IN IP4 ") + expected + QLatin1String("\r\n")), qPrintable(sdp));
    // The address must stand in the o= line too. It is found by what follows it: o= ends with the
    // address and the s= line comes next, so the pattern with \r\ns= cannot match the c= line.
    QVERIFY(sdp.contains(QLatin1String(" IN IP4 ") + expected + QLatin1String("\r\ns=")));
}

void TestCallLine::telephoneEventsAsDigits_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<char>("digit");
    // Events 0 to 9 are the digits themselves, 10 and 11 are star and hash, 12 to 15 are A to D.
    // The rows take the ends of these ranges, where an offset that is wrong by one would show.
    QTest::newRow("0") << 0 << '0';
    QTest::newRow("9") << 9 << '9';
    QTest::newRow("star") << 10 << '*';
    QTest::newRow("hash") << 11 << '#';
    QTest::newRow("A") << 12 << 'A';
    QTest::newRow("D") << 15 << 'D';
    QTest::newRow("flash") << 16 << 'R';
    // A digit of '\0' marks a row for which no signal is expected at all.
    QTest::newRow("above 16") << 17 << '\0';
    QTest::newRow("negative") << -1 << '\0';
}

void TestCallLine::telephoneEventsAsDigits()
{
    QFETCH(int, event);
    QFETCH(char, digit);
    LineTestEnv env;
    MoIpLine line(6, &env.codecs, &env.settings, &env.factory);
    QSignalSpy started(&line, &MoIpLine::sigDtmfStarted);
    QSignalSpy stopped(&line, &MoIpLine::sigDtmfStopped);
    // Start and stop are reported separately and go through the same mapping. With event 10, both
    // signals must carry the line id 6 and '*'.
    line.rtpDtmfStarted(event);
    line.rtpDtmfStopped(event, 640);
    if (!digit) {
        QCOMPARE(started.size(), 0);
        QCOMPARE(stopped.size(), 0);
        return;
    }
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(0).toInt(), 6);
    QCOMPARE(started.first().at(1).value<char>(), digit);
    QCOMPARE(stopped.first().at(1).value<char>(), digit);
    // The duration passed to rtpDtmfStopped() comes out unchanged as the third argument.
    QCOMPARE(stopped.first().at(2).toInt(), 640);
}

void TestCallLine::allocateMediaFlows_data()
{
    QTest::addColumn<int>("audio");
    QTest::addColumn<int>("video");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("flows");
    QTest::newRow("one audio") << 1 << 0 << 0 << 0 << 1;
    // Audio is allocated before video is refused, and the refusal does not undo it: the call
    // returns -500 and yet one flow remains. A caller that gets an error must still release the
    // line.
    QTest::newRow("audio and video") << 1 << 1 << 0 << -500 << 1;
    // Data flows are refused with a code of their own, -203, and leave no flow behind.
    QTest::newRow("data") << 0 << 0 << 1 << -203 << 0;
    QTest::newRow("nothing") << 0 << 0 << 0 << 0 << 0;
}

void TestCallLine::allocateMediaFlows()
{
    QFETCH(int, audio);
    QFETCH(int, video);
    QFETCH(int, data);
    QFETCH(int, result);
    QFETCH(int, flows);
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    QCOMPARE(line.allocateMediaFlows(audio, video, data), result);
    QCOMPARE(line.getNumberOfMediaFlows(), flows);
    // Index -1 asks for a flow without naming its number. It is valid once a flow exists; on a
    // line with none the answer is -651.
    QCOMPARE(line.mediaStreamIsValid(-1), flows ? 0 : -651);
    // The kinds that cannot be created are refused whether or not the line has flows already. The
    // count is compared once more afterwards, as a refused kind must not leave an entry.
    QCOMPARE(line.createMediaFlow(TAL::FLOW_IAX_AUDIO, 0), -500);
    QCOMPARE(line.createMediaFlow(TAL::FLOW_VIDEO, 0), -500);
    QCOMPARE(line.createMediaFlow(TAL::FLOW_OTHER, 0), -203);
    QCOMPARE(line.getNumberOfMediaFlows(), flows);
}

void TestCallLine::numberOfFlows_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("count");
    // A request of -1 accepts as many flows as the peer offers, here 2.
    QTest::newRow("any of two") << -1 << 2 << 0 << 2;
    // One flow is wanted and none offered, so the negotiation fails. The 77 put in by the test is
    // still there, which shows that the output is left alone on failure.
    QTest::newRow("one of none") << 1 << 0 << -650 << 77;
    QTest::newRow("none of one") << 0 << 1 << 0 << 0;
    // More flows on offer than requested is no error; the request of 1 sets the count.
    QTest::newRow("one of two") << 1 << 2 << 0 << 1;
}

void TestCallLine::numberOfFlows()
{
    QFETCH(int, requested);
    QFETCH(int, offered);
    QFETCH(int, result);
    QFETCH(int, count);
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    int n = 77;
    QCOMPARE(line.negotiateMediaFlowsNumber(requested, offered, n), result);
    QCOMPARE(n, count);
}

void TestCallLine::answerBaresipOffer_data()
{
    QTest::addColumn<QString>("offer");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QString>("codec");
    const QString offer = sdpFixture("baresip-offer-g711-gsm.sdp");
    QTest::newRow("telephone-event 101") << offer << 101 << "PCMU";
    QString moved = offer;
    // The payload type appears in two forms, after a space in the format list of the m= line and
    // after a colon in the attributes. Both are changed, because an offer that lists 96 but
    // describes 101 would not be consistent.
    moved.replace(QLatin1String(" 101"), QLatin1String(" 96")).replace(QLatin1String(":101"), QLatin1String(":96"));
    QTest::newRow("telephone-event 96") << moved << 96 << "PCMU";
    QString pcmaFirst = offer;
    // Payload type 0 is PCMU and 8 is PCMA in the RTP audio profile. Without the 0 the answer has
    // to settle on PCMA.
    pcmaFirst.replace(QLatin1String("RTP/AVP 0 8 3 101"), QLatin1String("RTP/AVP 8 3 101"));
    QTest::newRow("no PCMU") << pcmaFirst << 101 << "PCMA";
}

void TestCallLine::answerBaresipOffer()
{
    QFETCH(QString, offer);
    QFETCH(int, eventType);
    QFETCH(QString, codec);
    // Stops the test here if the capture could not be read, before an empty offer leads to a less
    // telling failure further on.
    QVERIFY(!offer.isEmpty());
    LineTestEnv env;
    ReSdpNegotiator negotiator;
    MoIpLine line(1, &env.codecs, &env.settings, &env.factory);
    line.setSdpNegotiator(&negotiator);
    line.reserveLine();
    line.setRemoteSDP(offer);
    // answerCall() does the whole job for an incoming call: it allocates the flow, makes the local
    // SDP, negotiates and sets up the devices. It needs the line's negotiator and the peer's SDP
    // beforehand.
    QCOMPARE(line.answerCall(1, 0, 0, &env.settings), 0);

    QCOMPARE(line.getNumberOfMediaFlows(), 1);
    const QString local = line.getLocalSDP();
    QCOMPARE(local.count(QLatin1String("m=audio")), 1);
    // The negotiated SDP must be the local one with telephone-event under the peer's payload type.
    // In the row for 96, a format list ending in 101 then ends in 96, and rtpmap:101 and fmtp:101
    // become rtpmap:96 and fmtp:96. In the rows for 101 the replacements change nothing.
    QString expected = local;
    const QString pt = QString::number(eventType);
    expected.replace(QLatin1String(" 101\r\n"), QLatin1Char(' ') + pt + QLatin1String("\r\n"))
        .replace(QLatin1String("a=rtpmap:101 "), QLatin1String("a=rtpmap:") + pt + QLatin1Char(' '))
        .replace(QLatin1String("a=fmtp:101 "), QLatin1String("a=fmtp:") + pt + QLatin1Char(' '));
    QCOMPARE(line.getNegotiatedSDP(), expected);
    QVERIFY(line.getNegotiatedSDP().contains(QLatin1String("a=rtpmap:") + pt + QLatin1String(" telephone-event/8000")));

    const QVector<NetMediaFlowInfo> flows = line.getMediaFlows();
    // The name is compared in upper case, so the spelling that the negotiation delivers does not
    // matter.
    QCOMPARE(flows.first().codecs.first().name.toUpper(), codec);
    QCOMPARE(flows.first().remotePort, 25270);
    QVERIFY(nart(line) && nawt(line));
    // Reader and writer each hold the event type, and both must have the peer's. A mismatch on one
    // side would lose the digits in that direction only.
    QCOMPARE(nart(line)->getDTMFPayloadType(), eventType);
    QCOMPARE(nawt(line)->getDTMFPayloadType(), eventType);
    QCOMPARE(nawt(line)->getRemoteAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(nawt(line)->getRemotePort(), 25270);
    QCOMPARE(line.getRemoteRtpPort(-1), 25270);
    // error starts at 1 so that the 0 checked below must have been written by the call.
    int error = 1;
    QCOMPARE(line.getRemoteAddress(0, error), QStringLiteral("127.0.0.1"));
    QCOMPARE(error, 0);
    // The flow's session sends to the peer's port.
    TALRtpSession *session = line.getMediaFlow(0, error)->getRtpSession();
    QCOMPARE(int(session->getCurrentDestination().GetPort()), 25270);
    line.releaseLine();
    // With devices set up, release cannot finish at once. The line waits in LineToBeFreed, where a
    // line without devices goes straight to LineAvailable.
    QCOMPARE(line.getLineStatus(), MoIpLine::LineToBeFreed);
}

void TestCallLine::answerRefusals_data()
{
    QTest::addColumn<QString>("offer");
    QTest::addColumn<bool>("localSdpSet");
    QTest::addColumn<bool>("withNegotiator");
    QTest::addColumn<int>("result");
    // With a local and a remote SDP both present there is no open offer to answer, so the call is
    // refused with -42.
    QTest::newRow("both SDPs set") << sdpFixture("baresip-offer-g711-gsm.sdp") << true << true << -42;
    QTest::newRow("no negotiator") << sdpFixture("baresip-offer-g711-gsm.sdp") << false << false << -10;
    // G722 is the one codec on offer and the line has no match for it, so the negotiation ends
    // with -24.
    QTest::newRow("no common codec") << offerWith(QStringLiteral("m=audio 25270 RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\n"))
                                     << false << true << -24;
    // A peer giving telephone-event a type of its own cannot make it the call's codec.
    QTest::newRow("only telephone-event, type 96")
        << offerWith(QStringLiteral("m=audio 25270 RTP/AVP 96\r\na=rtpmap:96 telephone-event/8000\r\n")) << false
        << true << -24;
    QTest::newRow("only telephone-event, type 101")
        << offerWith(QStringLiteral("m=audio 25270 RTP/AVP 101\r\na=rtpmap:101 telephone-event/8000\r\n")) << false
        << true << -24;
    // One audio flow is requested and the offer has none, the same case as one of none in
    // numberOfFlows(): -650.
    QTest::newRow("video only") << offerWith(QStringLiteral("m=video 25270 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"))
                                << false << true << -650;
}

void TestCallLine::answerRefusals()
{
    QFETCH(QString, offer);
    QFETCH(bool, localSdpSet);
    QFETCH(bool, withNegotiator);
    QFETCH(int, result);
    LineTestEnv env;
    ReSdpNegotiator negotiator;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    if (withNegotiator)
        line.setSdpNegotiator(&negotiator);
    line.reserveLine();
    line.setRemoteSDP(offer);
    if (localSdpSet)
        line.setLocalSDP(QStringLiteral("v=0\r\n"));
    QCOMPARE(line.answerCall(1, 0, 0, &env.settings), result);
    // A refused answer must leave no reader, no writer and no negotiated SDP, whatever the reason
    // was.
    QVERIFY(!line.getNRT(0));
    QVERIFY(!line.getNWT(0));
    QCOMPARE(line.getNegotiatedSDP(), QString());
    // These two refusals also leave no flow on the line. For the other codes the number of flows
    // is left open here.
    if (result == -42 || result == -650)
        QCOMPARE(line.getNumberOfMediaFlows(), 0);
}

void TestCallLine::answerWithoutOffer()
{
    LineTestEnv env;
    ReSdpNegotiator negotiator;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    line.setSdpNegotiator(&negotiator);
    line.reserveLine();
    // A delayed offer means that the peer called without an SDP, so there is nothing to answer
    // yet. answerCall() then allocates the flow and succeeds, but negotiates nothing and makes no
    // devices.
    line.setDelayedOffer(true);
    QCOMPARE(line.answerCall(1, 0, 0, &env.settings), 0);
    QCOMPARE(line.getNumberOfMediaFlows(), 1);
    QCOMPARE(line.getNegotiatedSDP(), QString());
    QVERIFY(!line.getNRT(0));
    line.releaseLine();
    QCOMPARE(line.getLineStatus(), MoIpLine::LineAvailable);
    // The mark belongs to one call; release clears it, so that the next call on this line is not
    // taken for a delayed offer.
    QVERIFY(!line.isDelayedOffer());
}

// An outgoing call: the line's offer, then baresip's answer, which moved telephone-event to 97.
void TestCallLine::setUpFromBaresipAnswer()
{
    LineTestEnv env;
    ReSdpNegotiator negotiator;
    MoIpLine line(2, &env.codecs, &env.settings, &env.factory);
    line.setSdpNegotiator(&negotiator);
    line.reserveLine();
    // The steps of an outgoing call in their order: allocate the flow, make the offer that carries
    // its port, take in the peer's answer, negotiate, and then set up the flow with the result.
    // negotiateSDP() alone makes no devices.
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    line.createLocalSDP(1, 0, 0, &env.settings);
    line.setRemoteSDP(sdpFixture("baresip-answer-event-97.sdp"));
    int error = 0;
    // pt goes in as the type that was offered, 101, and comes back as the one the answer uses, 97.
    // The caller has to pass it on with setDTMFPayloadType() after the set-up.
    int pt = 101;
    const QVector<NetMediaFlowInfo> flows = line.negotiateSDP(error, pt);
    QCOMPARE(error, 0);
    QCOMPARE(pt, 97);
    QCOMPARE(flows.size(), 1);
    QCOMPARE(flows.first().codecs.size(), 1);
    QCOMPARE(line.setupRtpMediaForMediaFlow(flows.first()), 0);
    QCOMPARE(line.setDTMFPayloadType(pt, -1), 0);
    QCOMPARE(nart(line)->getDTMFPayloadType(), 97);
    QCOMPARE(nawt(line)->getDTMFPayloadType(), 97);
    QCOMPARE(line.getRemoteRtpPort(0), 35618);
    const QString codec = flows.first().codecs.first().name.toUpper();
    QVERIFY2(codec == QLatin1String("PCMU") || codec == QLatin1String("PCMA"), qPrintable(codec));
    // At 8000 Hz, 160 timestamp units are one packet of 20 ms: 8000 * 0.020 = 160.
    QCOMPARE(nawt(line)->getClockIncrement(), 160);
    // The digit after the prefix is the flow number, and the last number is the line id.
    QCOMPARE(nart(line)->getName(), QStringLiteral("NART0 of Line 2"));
    QCOMPARE(nawt(line)->getName(), QStringLiteral("NAWT0 of Line 2"));
    // The line's jitter-buffer sizes reached the devices.
    QCOMPARE(nart(line)->getMediaFlowParams().minJitterBufferMs, 100);
    QCOMPARE(nawt(line)->getMediaFlowParams().maxJitterBufferMs, 120);

    // A later answer moves the destination and keeps the devices.
    VirtualInputDevice *reader = line.getNRT(0);
    QCOMPARE(line.setupRtpMediaForMediaFlow(pcmuTo(41000)), 0);
    QCOMPARE(line.getNRT(0), reader);
    QCOMPARE(nawt(line)->getRemotePort(), 41000);
    QCOMPARE(line.getRemoteRtpPort(0), 41000);
    // The new destination replaces the first one. Were it added instead, the session would have
    // two and would go on sending to port 35618 as well.
    QCOMPARE(line.getMediaFlow(0, error)->getRtpSession()->GetDestinations().size(), size_t(1));
    QCOMPARE(line.setDTMFPayloadType(98, 0), 0);
    QCOMPARE(nawt(line)->getDTMFPayloadType(), 98);
    // The line has one flow, so 1 is past the end, and -2 is not a valid index either; of the
    // negative values, -1 alone has a meaning.
    QCOMPARE(line.setDTMFPayloadType(98, 1), -300);
    QCOMPARE(line.setDTMFPayloadType(98, -2), -300);

    line.releaseLine();
    QCOMPARE(line.getLineStatus(), MoIpLine::LineToBeFreed);
}

void TestCallLine::setUpWithoutUsableCodec()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    // A flow description without any codec is refused before a device is made, so there is still
    // no reader afterwards.
    NetMediaFlowInfo none(0, TAL::FLOW_AUDIO);
    QCOMPARE(line.setupRtpMediaForMediaFlow(none), -21);
    QVERIFY(!line.getNRT(0));
    NetMediaFlowInfo unknown = pcmuTo(40000);
    // Here a codec is named but cannot be created. The code is the same -21, but this time the
    // failure comes after the reader has been made.
    unknown.codecs.first().name = QStringLiteral("NOSUCHCODEC");
    QCOMPARE(line.setupRtpMediaForMediaFlow(unknown), -21);
    // The devices made so far stay in the flow, so the release disposes of them.
    QVERIFY(line.getNRT(0));
    line.releaseLine();
    QCOMPARE(line.getLineStatus(), MoIpLine::LineToBeFreed);
}

void TestCallLine::terminateRtp()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    // Without flows, -1 gives -651 while a plain index gives -300. The same two codes return in
    // most of the flow queries below.
    QCOMPARE(line.terminateRTP(-1), -651);
    QCOMPARE(line.terminateRTP(0), -300);
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    QCOMPARE(line.getRemoteMediaSourceAddress(0), QStringLiteral("NOADDRESS"));
    // The flow's RTP can be ended before any set-up. A second attempt is told so with -610, and
    // the flow itself stays on the line, as the count at the end shows.
    QCOMPARE(line.terminateRTP(0), 0);
    QCOMPARE(line.terminateRTP(0), -610);
    QCOMPARE(line.terminateRTP(-2), -300);
    QCOMPARE(line.getNumberOfMediaFlows(), 1);
}

void TestCallLine::releaseWithoutDevicesKeepsStatistics()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    line.reserveLine();
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    NetMediaFlowStats stats;
    // The figure is put straight into the flow, so no packets have to be sent. 321 is easy to find
    // again in the text that getCallStats() returns.
    stats.update(TAL::STAT_RTP_PKT_RX, QVariant::fromValue<qulonglong>(321));
    int error = 0;
    line.getMediaFlow(0, error)->updateNetStats(stats);
    // During a call getCallStats() reads the flows themselves, so the state is set before the
    // figure is asked for.
    line.setLineStatus(MoIpLine::CallInProgress);
    const QString during = line.getCallStats(TAL::STAT_RTP_PKT_RX, 0, TAL::VAL_LAST, error);
    QCOMPARE(error, 0);
    QVERIFY(during.contains(QLatin1String("321")));

    line.releaseLine();
    QCOMPARE(line.getLineStatus(), MoIpLine::LineAvailable);
    QCOMPARE(line.getNumberOfMediaFlows(), 0);
    // A flow never set up is kept under flow number -1.
    error = 5;
    // The flow is gone by now, so the text must come from the copy kept at release, and it has to
    // equal the one read during the call.
    QCOMPARE(line.getCallStats(TAL::STAT_RTP_PKT_RX, -1, TAL::VAL_LAST, error), during);
    QCOMPARE(error, 0);
    // A flow number under which nothing was kept is no error: the text is that of statistics that
    // were never updated, and error is 0.
    QCOMPARE(line.getCallStats(TAL::STAT_RTP_PKT_RX, 5, TAL::VAL_LAST, error),
             NetMediaFlowStats().get(TAL::STAT_RTP_PKT_RX, TAL::VAL_LAST));
    QCOMPARE(error, 0);
}

void TestCallLine::missingMediaRequestsHangup()
{
    LineTestEnv env;
    env.settings.setMissingMediaHangupPolicy(true);
    MoIpLine line(8, &env.codecs, &env.settings, &env.factory);
    QSignalSpy missing(&line, &MoIpLine::missingMediaThresholdOverdue);
    QSignalSpy hangup(&line, &MoIpLine::sigRequestHangup);
    // The flow reports missing media to the line, which passes it on with its own id. With the
    // policy switched on, the line asks for the hangup too.
    line.onMissingMediaThresholdOverdue(0);
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing.first().at(0).toInt(), 8);
    QCOMPARE(hangup.size(), 1);
    QCOMPARE(hangup.first().at(0).toInt(), 8);

    // The policy is changed before the second line is built. Whether a line that already exists
    // follows such a change is not tested here.
    env.settings.setMissingMediaHangupPolicy(false);
    MoIpLine quiet(9, &env.codecs, &env.settings, &env.factory);
    QSignalSpy quietHangup(&quiet, &MoIpLine::sigRequestHangup);
    quiet.onMissingMediaThresholdOverdue(0);
    QCOMPARE(quietHangup.size(), 0);
}

void TestCallLine::flowQueriesWithoutFlows()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    int error = 0;
    bool paused = false;
    // 7 is a mark: the failing call further down must overwrite it with 0, so that a caller cannot
    // take an old number for a result.
    unsigned long long value = 7;
    QCOMPARE(line.mediaStreamIsValid(-1), -651);
    QCOMPARE(line.mediaStreamIsValid(0), -300);
    QCOMPARE(line.mediaStreamIsValid(-2), -300);
    QVERIFY(!line.getMediaFlow(-1, error));
    QCOMPARE(error, -651);
    QCOMPARE(line.getRemoteAddress(0, error), QString());
    QCOMPARE(error, -300);
    QCOMPARE(line.getRemoteRtpPort(-1), -651);
    QCOMPARE(line.getLocalRtpPort(1), -300);
    // A text result has no room for an error code, so a wrong index shows up as this fixed text.
    QCOMPARE(line.getRemoteMediaSourceAddress(-1), QStringLiteral("BAD INPUT"));
    // The rates are doubles, and errors come back through the same value. Callers must test for a
    // negative result before they use it as a rate.
    QCOMPARE(line.getCallIncomingBytesPerSec(-1), -651.0);
    QCOMPARE(line.getCallOutgoingBytesPerSec(3), -300.0);
    QCOMPARE(line.getLastSentExRTPSeqNum(-1, value), -651);
    QCOMPARE(value, 0ULL);
    // The pause functions answer -650 for either index form, unlike the queries above.
    QCOMPARE(line.pauseOutgoingAudio(true, -1), -650);
    QCOMPARE(line.isIncomingAudioPaused(0, paused), -650);
    QCOMPARE(line.sendDtmf(DtmfTone('1', 100), -1), -651);
    QCOMPARE(line.sendDtmf(DtmfTone('1', 100), 0), -300);
    QCOMPARE(line.setDTMFPayloadType(96, -1), -651);
    QCOMPARE(line.addMediaDestination(TAL::FLOW_AUDIO, 0), -651);
    QCOMPARE(line.addMediaDestination(TAL::FLOW_VIDEO, 0), -500);
    QCOMPARE(line.addMediaDestination(TAL::FLOW_OTHER, 0), -613);
    QCOMPARE(line.setRttRequestViaDtmfForLineFlow(163, 1000, -1), -651);
    // The two RTT setters give -651 even for the plain index 0, where sendDtmf() above gives -300.
    // A caller that compares codes must not treat the functions alike.
    QCOMPARE(line.setRttResponseViaDtmfForLineFlow(163, 1000, 0), -651);
    // The last queries are made in CallInProgress. Outside a call getCallStats() answers from the
    // figures kept at release and would not report the missing flow.
    line.setLineStatus(MoIpLine::CallInProgress);
    QCOMPARE(line.getInputMeanPeakLevel(-1, 0), -651.0);
    QCOMPARE(line.getOutputMeanPeakLevel(2, 0), -300.0);
    QCOMPARE(line.getCallStats(TAL::STAT_RTT, -1, TAL::VAL_LAST, error), QString());
    QCOMPARE(error, -651);
}

void TestCallLine::flowQueriesBeforeSetUp()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    int error = 1;
    bool paused = false;
    QCOMPARE(line.getRemoteAddress(0, error), QStringLiteral("NOADDRESS"));
    QCOMPARE(error, 0);
    QCOMPARE(line.getRemoteRtpPort(0), 0);
    // The local port is known from the allocation on, long before there is a peer;
    // createLocalSDP() relies on this.
    QVERIFY(line.getLocalRtpPort(-1) >= 15000);
    QVERIFY(!line.getNRT(0));
    QVERIFY(!line.getNRT(1));
    QVERIFY(!line.getNWT(-1));
    // The flow exists but has no reader or writer to pause, and the answer is the same -650 as on
    // a line without flows.
    QCOMPARE(line.pauseIncomingAudio(true, 0), -650);
    QCOMPARE(line.isOutgoingAudioPaused(-1, paused), -650);
    QCOMPARE(line.getOutputMeanPeakLevel(0, 0), 0.0);
    // A tone is accepted although there is no writer yet to send it; 0 does not prove that the
    // peer hears anything.
    QCOMPARE(line.sendDtmf(DtmfTone('1', 100), 0), 0);
    // Concealment takes plain indexes only.
    QCOMPARE(line.enableAudioPlcForFlow(-1, true), -300);
    QCOMPARE(line.enableAudioPlcForFlow(1, true), -300);
    // The index is right but the flow has no reader, and concealment belongs to the reader; hence
    // -651 and not -300.
    QCOMPARE(line.enableAudioPlcForFlow(0, true), -651);
    // Before set-up the two directions differ: incoming by index reports the missing device with
    // -651, outgoing gives a plain 0.0. Asked with -1, the incoming rate is 0.0 as well.
    QCOMPARE(line.getCallIncomingBytesPerSec(0), -651.0);
    QCOMPARE(line.getCallOutgoingBytesPerSec(0), 0.0);
    QCOMPARE(line.getCallIncomingBytesPerSec(-1), 0.0);
}

void TestCallLine::flowControlsOfASetUpFlow()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    // These settings belong to the line and are made before the flow has devices; the set-up
    // copies them to the new reader.
    line.enableAudioPlc(true);
    line.setAudioPlcType(TAL::PLC_REPETITION);
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    QCOMPARE(line.setupRtpMediaForMediaFlow(pcmuTo(40000)), 0);
    // The line's concealment settings reach the reader set up afterwards.
    QCOMPARE(line.isAudioPlcEnabledForFlow(0), 1);
    QCOMPARE(line.getAudioPlcTypeForFlow(0), int(TAL::PLC_REPETITION));
    // From here on the calls act on the reader of flow 0, and each value is read back through its
    // own getter. The answers to yes-or-no questions are 1 and 0, as the int also has to carry
    // error codes.
    QCOMPARE(line.setAudioPlcTypeForFlow(0, TAL::PLC_ZERO_SUBSTITUTION), 0);
    QCOMPARE(line.getAudioPlcTypeForFlow(0), int(TAL::PLC_ZERO_SUBSTITUTION));
    QCOMPARE(line.enableAudioPlcForFlow(0, false), 0);
    QCOMPARE(line.isAudioPlcEnabledForFlow(0), 0);
    QCOMPARE(line.setAudioPlcWindowUsecsForFlow(0, 30000), 0);
    QCOMPARE(line.getAudioPlcWindowUsecsForFlow(0), 30000);
    QCOMPARE(line.keepAudioPlcWindowSizeEqualToFlowUSecsPerPkt(0, false), 0);
    QCOMPARE(line.isAudioPlcWindowSizeEqualToFlowUSecsPerPkt(0), 0);

    bool paused = false;
    QCOMPARE(line.pauseOutgoingAudio(true, 0), 0);
    QCOMPARE(line.isOutgoingAudioPaused(0, paused), 0);
    QVERIFY(paused);
    // Index -1 works for pausing as well, and the query with -1 sees the result.
    QCOMPARE(line.pauseIncomingAudio(true, -1), 0);
    QCOMPARE(line.isIncomingAudioPaused(-1, paused), 0);
    QVERIFY(paused);
    // A line being freed refuses, and its writer keeps its flag.
    line.setLineStatus(MoIpLine::LineToBeFreed);
    // The refusal depends on the line state and not on the flow, whose devices are still there.
    // Asking for the flag remains possible and still gives true.
    QCOMPARE(line.pauseOutgoingAudio(false, 0), -42);
    QCOMPARE(line.pauseIncomingAudio(false, 0), -42);
    QCOMPARE(line.isOutgoingAudioPaused(0, paused), 0);
    QVERIFY(paused);

    int error = 0;
    TALRtpSession *session = line.getMediaFlow(0, error)->getRtpSession();
    // The interval of 70000 ms is far longer than the test runs, so the timer is seen active
    // without firing. A period of 0 stops it again.
    QCOMPARE(line.setRttRequestViaDtmfForLineFlow(163, 70000, 0), 0);
    QVERIFY(session->isRttRequestTimerActive());
    QCOMPARE(session->getRttRequestIntervalMs(), 70000);
    QCOMPARE(line.setRttRequestViaDtmfForLineFlow(163, 0, 0), 0);
    QVERIFY(!session->isRttRequestTimerActive());
    QCOMPARE(line.setRttRequestViaDtmfForLineFlow(163, -5, 0), 0); // no period: stays stopped
    QVERIFY(!session->isRttRequestTimerActive());
    // The response side has its own code and its own period, kept in the session apart from those
    // of the request.
    QCOMPARE(line.setRttResponseViaDtmfForLineFlow(164, 90000, 0), 0);
    QCOMPARE(session->getRttResponseDtmfCode(), 164);
    QCOMPARE(session->getRttResponseReEnableMs(), 90000u);

    unsigned long long seq = 9;
    // No packet has gone out, so the call succeeds and replaces the 9 with 0.
    QCOMPARE(line.getLastSentExRTPSeqNum(0, seq), 0);
    QCOMPARE(seq, 0ULL);
    QCOMPARE(line.getInputMeanPeakLevel(0, 0), 0.0);
    line.releaseLine();
}

void TestCallLine::callStatisticsAsJson()
{
    LineTestEnv env;
    MoIpLine line(2, &env.codecs, &env.settings, &env.factory);
    line.reserveLine();
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    QCOMPARE(line.setupRtpMediaForMediaFlow(pcmuTo(40000)), 0);
    NetMediaFlowStats stats;
    stats.update(TAL::STAT_JITTER, 12.5);
    int error = 0;
    line.getMediaFlow(0, error)->updateNetStats(stats);
    line.setLineStatus(MoIpLine::CallInProgress);

    // Asking for all statistics gives a JSON document for the whole line, with the line id and a
    // list of flows. The figures of a flow stand in it as one string under "metrics", not as
    // nested JSON.
    const QString text = line.getCallStats(TAL::STAT_ALL, 0, TAL::VAL_ALL, error);
    QCOMPARE(error, 0);
    const QString metrics = stats.get(TAL::STAT_ALL, TAL::VAL_ALL);
    QVERIFY(!metrics.isEmpty());
    const QJsonObject document = QJsonDocument::fromJson(text.toUtf8()).object();
    // QJsonObject keeps its keys sorted, which puts flows before id in this comparison.
    QCOMPARE(document.keys(), (QStringList{QStringLiteral("flows"), QStringLiteral("id")}));
    QCOMPARE(document.value(QStringLiteral("id")).toInt(-1), 2);
    const QJsonArray flows = document.value(QStringLiteral("flows")).toArray();
    QCOMPARE(flows.size(), 1);
    // The default of -1 tells a missing id from a real 0, which is the number of this flow.
    QCOMPARE(flows.first().toObject().value(QStringLiteral("id")).toInt(-1), 0);
    QCOMPARE(flows.first().toObject().value(QStringLiteral("metrics")).toString(), metrics);
    // Parsing hides spacing and key order, so the raw text is checked too: compact, with flows
    // first and the line id last. This matters to receivers that compare the text itself.
    QVERIFY(text.startsWith(QLatin1String("{\"flows\":[{\"id\":0,\"metrics\":\"")));
    QVERIFY(text.endsWith(QLatin1String("\"}],\"id\":2}")));

    // After the call the flow answers from what was kept under its flow number at the release.
    line.releaseLine();
    QCOMPARE(line.getLineStatus(), MoIpLine::LineToBeFreed);
    QCOMPARE(line.getCallStats(TAL::STAT_JITTER, 0, TAL::VAL_LAST, error), stats.get(TAL::STAT_JITTER, TAL::VAL_LAST));
    // No profiling figures were ever put in, so the answer is the text of untouched ones, again
    // without an error.
    QCOMPARE(line.getVidProfilingStats(TAL::PROF_READ_INTERVAL, 0, TAL::VAL_LAST, error),
             DeviceProfilingStats().get(TAL::PROF_READ_INTERVAL, TAL::VAL_LAST));
    QCOMPARE(error, 0);
}

void TestCallLine::unavailableOperations()
{
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
    unsigned long long value = 5;
    QString time;
    QByteArray packet;
    bool found = false;
    // No flow (-1), an existing flow and one past the end: these operations refuse with -500
    // before the index matters.
    for (int index : {-1, 0, 3}) {
        QCOMPARE(line.getNVRTCurrentDecodedFrameNumber(index, value), -500);
        QCOMPARE(value, 0ULL);
        // Set again so that the 0 checked next must come from the second call.
        value = 5;
        QCOMPARE(line.getNVWTLastSentFrameNumber(index, value), -500);
        QCOMPARE(value, 0ULL);
        QCOMPARE(line.pauseOutgoingVideo(true, index), -500);
        QCOMPARE(line.setCheckRTPPacketsInNonRunningState(index, true), -500);
        QCOMPARE(line.forceCodecKeyFrameOutput(index), -500);
        QCOMPARE(line.getNVWTSendTimeOfFrame(index, 1, time), -500);
        QCOMPARE(line.enableNatPinholeDtmfSend(index, 1.0), -500);
        QCOMPARE(line.setMaxOutgoingBW(index, 1.0), -500);
        QCOMPARE(line.setLastRTPExtSeqNumAckedByReceiver(index, 1), -500);
        QCOMPARE(line.getShadowPacket(index, 1, packet, found), -500);
        QCOMPARE(line.injectLostPacket(index, "x", 1, false), -500);
        QCOMPARE(line.getLastAckedExRTPSeqNum(index, value), -500);
        QCOMPARE(line.setMinSendWinSizePkts(index, 1), -500);
        QCOMPARE(line.setMaxSendWinSizePkts(index, 1), -500);
    }
}

void TestCallLine::statisticsWhileTheCollectorFreesFlows()
{
    // Calls ended by the collector's thread while another thread reads the flows' figures; the
    // flows go in this thread's event loop, as the RTP sessions live here.
    LineTestEnv env;
    MoIpLine line(0, &env.codecs, &env.settings, &env.factory);
    for (int call = 0; call < 100; ++call) {
        line.reserveLine();
        // Checks that can end the test early stand before the threads are started. A return with a
        // running std::thread in scope would terminate the whole program.
        QCOMPARE(line.allocateMediaFlows(1, 0, 0), 0);
        QCOMPARE(line.setupRtpMediaForMediaFlow(pcmuTo(40000)), 0);
        line.setLineStatus(MoIpLine::CallInProgress);
        // The two counters tie the threads together: reads tells the collector that reading is
        // under way, and freed tells the reader and this thread that setAvailable() has returned.
        std::atomic<bool> freed{false};
        std::atomic<int> reads{0};
        std::thread reader([&] {
            // The loop has no step of its own. It runs on while the flows are being freed, and
            // then for 50 more rounds, so that reads fall before, during and after the release.
            for (int after = 0; after < 50;) {
                int error = 0;
                // The results are ignored: whether a call finds the flow or the kept figures
                // depends on timing. What counts is that reading and freeing can overlap.
                line.getCallStats(TAL::STAT_ALL, 0, TAL::VAL_ALL, error);
                line.getVidProfilingStats(TAL::PROF_READ_INTERVAL, -1, TAL::VAL_LAST, error);
                line.getCallIncomingBytesPerSec(-1);
                unsigned long long sequence = 0;
                line.getLastSentExRTPSeqNum(0, sequence);
                reads.fetch_add(1);
                if (freed.load())
                    ++after;
            }
        });
        std::thread collector([&] {
            // Waiting for five rounds makes sure that the reader is at work when the flows are
            // taken away.
            while (reads.load() < 5)
                std::this_thread::yield();
            line.setAvailable();
            freed.store(true);
        });
        // This thread must keep handling events until setAvailable() has returned, because the
        // flows are freed in its event loop. Joining the collector first could leave both threads
        // waiting for each other.
        while (!freed.load())
            QCoreApplication::processEvents();
        collector.join();
        reader.join();
        // Handles what was posted here just before or after freed was set, so that nothing of this
        // call is left over for the next round.
        QCoreApplication::processEvents();
        QCOMPARE(line.getNumberOfMediaFlows(), 0);
    }
}

// Runs the tests under a QCoreApplication, which needs no display but supplies the event loop that
// the timers and the freeing of flows depend on.
QTEST_GUILESS_MAIN(TestCallLine)
#include "tst_callline.moc"
