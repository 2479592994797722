// Call options as a value, the decoding of scrambled destinations, and the SDP of a hold or
// resume re-INVITE.
#include "PathUtil.h"
#include "TALCoreEngine.h"
#include "TalCallOptions.h"

#include <QtTest/QtTest>

class TestTalCallOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The text is a heading and seven fields joined by line feeds, with none after the last. Line
    // id -1 means that no line was chosen, and priority is the only other number that does not
    // start at 0.
    void defaultsPrintEightLines()
    {
        const TalCallOptions o;
        QCOMPARE(o.toString(),
                 QStringLiteral("TalCallOptions:\nLine id: -1\nDirect call: false\nNumber of audio flows: 0\n"
                                "Number of video flows: 0\nPriority: 2\nSignaling Protocol (SIP/IAX): 0\n"
                                "Transport Protocol (UDP/TCP/TLS): 0"));
        QCOMPARE(o.specifiedLine(), -1);
        QVERIFY(!o.isDirectCall() && !o.isDataCall());
        QVERIFY(o.specifiedFromAddress().isEmpty() && o.specifiedContactAddress().isEmpty());
        QVERIFY(o.getCodecParamsMap().isEmpty());
    }

    // Each printed field gets a value other than its default, so a field that is dropped or left
    // out of the copy shows up. URGENT prints as 1, IAX as 1 and TLS as 2.
    void setValuesShowInTheTextAndCopies()
    {
        TalCallOptions o;
        o.specifyLine(7);
        o.callWithoutProxy(true);
        o.setFlows(TAL::FLOW_AUDIO, 1);
        o.setFlows(TAL::FLOW_VIDEO, 2);
        o.setCallPriority(TAL::CallPriorityLevel::URGENT);
        QCOMPARE(o.setCallProtocol(TAL::CallSignalingProtocol::IAX), 0);
        QCOMPARE(o.setCallSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::TLS), 0);
        // Addresses, data-call strings and codec parameters stay out of the text.
        o.specifyFromAddress(QStringLiteral("sip:from@example.net"));
        o.specifyDataInvitePayload(QStringLiteral("payload"));
        o.setCodecParam(QStringLiteral("opus"), QStringLiteral("useinbandfec"), QStringLiteral("1"));
        const TalCallOptions copy = o;
        QCOMPARE(copy.toString(),
                 QStringLiteral("TalCallOptions:\nLine id: 7\nDirect call: true\nNumber of audio flows: 1\n"
                                "Number of video flows: 2\nPriority: 1\nSignaling Protocol (SIP/IAX): 1\n"
                                "Transport Protocol (UDP/TCP/TLS): 2"));
        QCOMPARE(copy.specifiedFromAddress(), QStringLiteral("sip:from@example.net"));
        QCOMPARE(copy.dataInvitePayload(), QStringLiteral("payload"));
    }

    // An unknown flow type is ignored on writing and reads as 0: the 5 given for type 2 must not
    // end up in the audio, video or data count.
    void flowsByType()
    {
        TalCallOptions o;
        o.setFlows(TAL::NetMediaFlowType(2), 5);
        QCOMPARE(o.getFlows(TAL::NetMediaFlowType(2)), 0u);
        QCOMPARE(o.getFlows(TAL::FLOW_AUDIO) + o.getFlows(TAL::FLOW_VIDEO) + o.getFlows(TAL::FLOW_DATA), 0u);
        QVERIFY(!o.isDataCall());
        o.setFlows(TAL::FLOW_DATA, 1);
        QVERIFY(o.isDataCall());
        QCOMPARE(o.getFlows(TAL::FLOW_DATA), 1u);
    }

    // Codec names are stored in upper case, so opus and Opus share the entry OPUS and the later
    // 16000 replaces 8000. Parameter names keep their case, and a miss returns a null string.
    void codecNamesIgnoreCaseParameterNamesDoNot()
    {
        TalCallOptions o;
        o.setCodecParam(QStringLiteral("opus"), QStringLiteral("maxplaybackrate"), QStringLiteral("8000"));
        o.setCodecParam(QStringLiteral("Opus"), QStringLiteral("maxplaybackrate"), QStringLiteral("16000"));
        QCOMPARE(o.codecParam(QStringLiteral("OPUS"), QStringLiteral("maxplaybackrate")), QStringLiteral("16000"));
        QVERIFY(o.codecParam(QStringLiteral("opus"), QStringLiteral("MaxPlaybackRate")).isNull());
        QVERIFY(o.codecParam(QStringLiteral("pcmu"), QStringLiteral("maxplaybackrate")).isNull());
        const TalCallOptions::CodecParamMap map = o.getCodecParamsMap();
        QCOMPARE(map.keys(), QStringList{QStringLiteral("OPUS")});
        QCOMPARE(map.value(QStringLiteral("OPUS")).size(), 1);
    }

    void xrotRoundTripsPrintableBytes()
    {
        QByteArray printable;
        for (int c = 33; c <= 126; ++c)
            printable.append(char(c));
        // The input covers the 94 codes from 33 to 126. Shifts 1 and 93 are the outermost ones
        // that still change a character when rotating over 94 places.
        for (int shift : {1, PathUtil::shift, 93}) {
            const QByteArray up = PathUtil::xrot(printable, false, shift);
            QCOMPARE(up.size(), printable.size());
            QVERIFY(up != printable);
            QCOMPARE(PathUtil::xrot(up, true, shift), printable);
        }
        // A blank lands where "~" does and comes back as "~".
        QCOMPARE(PathUtil::xrot(" ", false, 5), PathUtil::xrot("~", false, 5));
        // The blank is code 32 and the tilde 126, exactly 94 apart, so the rotation cannot tell
        // them apart and the way back yields the tilde. Text that has to survive must not contain
        // blanks.
        QCOMPARE(PathUtil::xrot(PathUtil::xrot(" ", false, 5), true, 5), QByteArray("~"));
        // Bytes above 127 are signed: the result is still one byte each.
        QCOMPARE(PathUtil::xrot(QByteArray("\xe8\x80\x01", 3), true, 13).size(), 3);
    }

    void dstrUndoesTheProducersEncoding()
    {
        const QByteArray destination = "sip:201@pbx.example.net";
        // The order matters: Base64 comes first and yields only printable characters, which xrot
        // can turn back without loss; dstr then has to rotate back before it decodes.
        const QByteArray encoded = PathUtil::xrot(destination.toBase64(), false, PathUtil::shift);
        QVERIFY(!encoded.contains("sip"));
        QCOMPARE(PathUtil::dstr(encoded), destination);
    }

    // The status alone decides the direction written: 0 gives sendonly, 3 gives inactive, and 1, 2
    // or 4 give sendrecv. An existing direction line is replaced, and the other lines stay as they
    // were.
    void holdSdp_data()
    {
        QTest::addColumn<QString>("sdp");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        const QString head =
            QStringLiteral("v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n");
        const QString audio = QStringLiteral("m=audio 4000 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000");
        const QString video = QStringLiteral("m=video 4002 RTP/AVP 96\r\na=rtpmap:96 H264/90000");
        QTest::newRow("sendrecv to hold") << head + audio + QStringLiteral("\r\na=sendrecv\r\n") << 0
                                          << head + audio + QStringLiteral("\r\na=sendonly\r\n");
        QTest::newRow("recvonly to inactive") << head + audio + QStringLiteral("\r\na=recvonly\r\n") << 3
                                              << head + audio + QStringLiteral("\r\na=inactive\r\n");
        for (int resume : {1, 2, 4})
            QTest::newRow(qPrintable(QStringLiteral("sendonly resumed by %1").arg(resume)))
                << head + audio + QStringLiteral("\r\na=sendonly\r\n") << resume
                << head + audio + QStringLiteral("\r\na=sendrecv\r\n");
        // Direction is set per media section. Where none is given, the line is added at the end of
        // each section, so the audio one stands before the video m= line.
        QTest::newRow("no direction, two sections")
            << head + audio + QStringLiteral("\r\n") + video + QStringLiteral("\r\n") << 0
            << head + audio + QStringLiteral("\r\na=sendonly\r\n") + video + QStringLiteral("\r\na=sendonly\r\n");
        // The missing line break is supplied first, otherwise the new attribute would run on from
        // the rtpmap line.
        QTest::newRow("no direction, no final line break")
            << head + audio << 3 << head + audio + QStringLiteral("\r\na=inactive\r\n");
    }
    void holdSdp()
    {
        QFETCH(QString, sdp);
        QFETCH(int, status);
        QFETCH(QString, expected);
        // Called without an engine object, so the rewriting can be tested with plain text.
        QCOMPARE(TALCoreEngine::sdpWithDirection(sdp, TAL::LineOnHoldStatusType(status)), expected);
    }
};

QTEST_GUILESS_MAIN(TestTalCallOptions)
#include "tst_talcalloptions.moc"
