// The codec catalogue: rows, XML list, enabling and priorities, codec objects, local SDP templates.
#include "AAL2_G726_32_Codec.h"
#include "CodecFactory.h"
#include "DummyAudioCodec.h"
#include "G726_32_Codec.h"
#include "Gsm_Codec.h"
#include "Ipp_G729A_Codec.h"
#include "OpusCodec.h"
#include "PCMA_Codec.h"
#include "PCMU_Codec.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

using Overrides = QMap<QString, QMap<QString, QString>>;

namespace
{
// Keeps the order of the rows, so comparing the result checks the priority order as well as the
// content.
QStringList keyNames(const QList<MediaCodecInfo> &rows)
{
    QStringList names;
    for (const MediaCodecInfo &r : rows)
        names << r.keyName;
    return names;
}

// The session part that opens each SDP template. The texts between -oOo- marks are placeholders
// that the factory leaves in its output, so they must match exactly. The second number of the o=
// line is the default version.
const QString sessionLines = QStringLiteral(
    "v=0\r\no=- 12345678 12345678 IN IP4 -oOo-LOCALIP-oOo-\r\ns=TAL Session\r\ni=TAL RTP Stream\r\nc=IN IP4 "
    "-oOo-LOCALIP-oOo-\r\nt=0 0\r\n");
// The audio part for an untouched catalogue. The payload types on the m= line and the rtpmap lines
// below it follow the same priority order, and telephone-event (101) comes last although it is no
// catalogue row. An fmtp line directly follows the rtpmap line of its codec.
const QString freshAudio = QStringLiteral(
    "m=-oOo-AUDIOFLOWTYPE-oOo- -oOo-LOCALRTPPORT0-oOo- RTP/AVP 0 8 3 105 97 18 101\r\n"
    "a=rtpmap:0 PCMU/8000\r\n"
    "a=rtpmap:8 PCMA/8000\r\n"
    "a=rtpmap:3 GSM/8000\r\n"
    "a=rtpmap:105 opus/48000/2\r\n"
    "a=fmtp:105 cbr=1\r\n"
    "a=rtpmap:97 iLBC/8000\r\n"
    "a=rtpmap:18 G729/8000\r\n"
    "a=fmtp:18 annexb=no\r\n"
    "a=rtpmap:101 telephone-event/8000\r\n"
    "a=fmtp:101 0-16\r\n"
    "a=sendrecv\r\n");
} // namespace

// Tests the factory through its public calls. Enabling and priorities change the catalogue held by
// a factory, so each test and each data row starts with a new one and cannot see changes made by
// another.
class TestCodecCatalogue : public QObject
{
    Q_OBJECT
private:
    // Declared before the factory so that it is destroyed after it: the directory holding the log
    // is removed only once the factory is gone. It is shared by all tests of the run.
    QTemporaryDir m_dir;
    std::unique_ptr<CodecFactory> m_factory;

    CodecFactory &factory()
    {
        // Valid only between init and cleanup; outside them the pointer is null.
        return *m_factory;
    }

private slots:
    // Qt Test calls this before each test function, and again for each of its data rows.
    void init()
    {
        TALLogConfig config;
        config.logDirectory = m_dir.path();
        // The log directory must be set first, because the factory takes its configuration at
        // construction.
        m_factory = std::make_unique<CodecFactory>(config);
    }
    void cleanup()
    {
        m_factory.reset();
    }

    void freshCatalogue()
    {
        const QList<MediaCodecInfo> rows = factory().getAvailableAudioCodecs();
        // The checks by index below rely on this order: 0 PCMU, 1 PCMA, 2 GSM, 3 opus, 4 ILBC, 5
        // G729.
        QCOMPARE(keyNames(rows),
                 (QStringList{QStringLiteral("PCMU"),
                              QStringLiteral("PCMA"),
                              QStringLiteral("GSM"),
                              QStringLiteral("opus"),
                              QStringLiteral("ILBC"),
                              QStringLiteral("G729")}));
        // In a fresh catalogue every row is enabled, so both lists are equal.
        QCOMPARE(keyNames(factory().getEnabledAudioCodecs()), keyNames(rows));
        QVERIFY(rows.at(0).anyPacketTime && rows.at(1).anyPacketTime);
        // GSM takes multiples of 20 ms only: 40 passes, 30 does not.
        QVERIFY(!rows.at(2).allowsPTime(30000) && rows.at(2).allowsPTime(40000));
        // iLBC: multiples of 20 or 30 ms.
        QVERIFY(rows.at(4).allowsPTime(20000) && rows.at(4).allowsPTime(30000) && rows.at(4).allowsPTime(90000)
                && !rows.at(4).allowsPTime(50000));
        // 10 ms is refused for G729 even though 30 and 60 ms are multiples of it: the packet time
        // must be a multiple of an allowed value, not a divisor.
        QVERIFY(rows.at(5).allowsPTime(30000) && rows.at(5).allowsPTime(60000) && !rows.at(5).allowsPTime(10000));
        // The whole text is compared, so tabs, line breaks and row order are part of the contract.
        // The Name element holds the key name, hence ILBC next to a description that says iLBC,
        // while opus keeps its lower-case key.
        QCOMPARE(factory().getAudioCodecList(),
                 QStringLiteral("<CodecList>\n"
                                "<Codec>\n\t<Name>PCMU</Name>\n\t<SampleRate>8000</SampleRate>\n\t<Status>Enabled</"
                                "Status>\n\t<Description>G711u - 8Khz 8bit mono</Description>\n</Codec>\n"
                                "<Codec>\n\t<Name>PCMA</Name>\n\t<SampleRate>8000</SampleRate>\n\t<Status>Enabled</"
                                "Status>\n\t<Description>G711a - 8Khz 8bit mono</Description>\n</Codec>\n"
                                "<Codec>\n\t<Name>GSM</Name>\n\t<SampleRate>8000</SampleRate>\n\t<Status>Enabled</"
                                "Status>\n\t<Description>GSM - 8Khz 16bit mono</Description>\n</Codec>\n"
                                "<Codec>\n\t<Name>opus</Name>\n\t<SampleRate>48000</SampleRate>\n\t<Status>Enabled</"
                                "Status>\n\t<Description>Opus - 48Khz 8bit stereo</Description>\n</Codec>\n"
                                "<Codec>\n\t<Name>ILBC</Name>\n\t<SampleRate>8000</SampleRate>\n\t<Status>Enabled</"
                                "Status>\n\t<Description>iLBC - 15.2Kbps - 8KHz, 16bit mono</Description>\n</Codec>\n"
                                "<Codec>\n\t<Name>G729</Name>\n\t<SampleRate>8000</SampleRate>\n\t<Status>Enabled</"
                                "Status>\n\t<Description>G729 - 15.2Kbps - 8KHz, 8bit mono</Description>\n</Codec>\n"
                                "</CodecList>"));
        // The factory is still alive here, so the start message must reach the file without
        // waiting for the factory to be destroyed.
        QFile log(m_dir.filePath(QStringLiteral("tallog.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Media Engine Started"));
    }

    void enabling_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("disabled");
        // Names are matched without regard to case, but the disabled column lists the key names as
        // the catalogue spells them: OPUS switches off the row opus.
        QTest::newRow("OPUS") << QStringLiteral("OPUS") << 0 << QStringList{QStringLiteral("opus")};
        QTest::newRow("lower case") << QStringLiteral("pcma") << 0 << QStringList{QStringLiteral("PCMA")};
        // ALL_CODECS is a special name that addresses every row at once.
        QTest::newRow("all") << QStringLiteral("ALL_CODECS") << 0
                             << QStringList{QStringLiteral("PCMU"),
                                            QStringLiteral("PCMA"),
                                            QStringLiteral("GSM"),
                                            QStringLiteral("opus"),
                                            QStringLiteral("ILBC"),
                                            QStringLiteral("G729")};
        // The factory can still build a codec object for G726-32, as codecObjects shows, but there
        // is no row to switch, so the call returns -24.
        QTest::newRow("not in the catalogue") << QStringLiteral("G726-32") << -24 << QStringList();
        QTest::newRow("no Speex row") << QStringLiteral("SPEEX") << -24 << QStringList();
        QTest::newRow("ilbc") << QStringLiteral("ilbc") << 0 << QStringList{QStringLiteral("ILBC")};
    }
    void enabling()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        QFETCH(QStringList, disabled);
        QCOMPARE(factory().enableAudioCodec(name, false), result);
        // Collects every row that is off, not just the named one. For an unknown name the list
        // must be empty, which shows that a failed call changes nothing.
        QStringList off;
        for (const MediaCodecInfo &r : factory().getAvailableAudioCodecs()) {
            if (!r.enabled)
                off << r.keyName;
        }
        QCOMPARE(off, disabled);
        // Switching on gives the same result code as switching off, and afterwards all six rows
        // are enabled, whether or not the name was known.
        QCOMPARE(factory().enableAudioCodec(name, true), result);
        QCOMPARE(factory().getEnabledAudioCodecs().size(), 6);
    }

    void priorities_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("order");
        const QStringList fresh{QStringLiteral("PCMU"),
                                QStringLiteral("PCMA"),
                                QStringLiteral("GSM"),
                                QStringLiteral("opus"),
                                QStringLiteral("ILBC"),
                                QStringLiteral("G729")};
        // The named rows move to the front in the order given and the rest keep their relative
        // order: g729, pcma turns the fresh list into G729, PCMA, PCMU, GSM, opus, ILBC.
        QTest::newRow("two first") << QStringList{QStringLiteral("g729"), QStringLiteral("pcma")} << 0
                                   << QStringList{QStringLiteral("G729"),
                                                  QStringLiteral("PCMA"),
                                                  QStringLiteral("PCMU"),
                                                  QStringLiteral("GSM"),
                                                  QStringLiteral("opus"),
                                                  QStringLiteral("ILBC")};
        // After a known first name, unknown ones are passed over without an error: only GSM moves,
        // and G7221 and ulaw leave no trace.
        QTest::newRow("unknown later names skipped")
            << QStringList{QStringLiteral("gsm"), QStringLiteral("G7221"), QStringLiteral("ulaw")} << 0
            << QStringList{QStringLiteral("GSM"),
                           QStringLiteral("PCMU"),
                           QStringLiteral("PCMA"),
                           QStringLiteral("opus"),
                           QStringLiteral("ILBC"),
                           QStringLiteral("G729")};
        // An unknown first name fails the whole call with -23. GSM is known but does not move
        // either, so the order stays as it was.
        QTest::newRow("unknown first name")
            << QStringList{QStringLiteral("G7221"), QStringLiteral("GSM")} << -23 << fresh;
        // Seven names for six rows are refused with -23, though each of them is known.
        QTest::newRow("longer than the catalogue") << QStringList{QStringLiteral("PCMU"),
                                                                  QStringLiteral("PCMA"),
                                                                  QStringLiteral("GSM"),
                                                                  QStringLiteral("opus"),
                                                                  QStringLiteral("ILBC"),
                                                                  QStringLiteral("G729"),
                                                                  QStringLiteral("PCMU")}
                                                   << -23 << fresh;
        QTest::newRow("opus") << QStringList{QStringLiteral("opus")} << 0
                              << QStringList{QStringLiteral("opus"),
                                             QStringLiteral("PCMU"),
                                             QStringLiteral("PCMA"),
                                             QStringLiteral("GSM"),
                                             QStringLiteral("ILBC"),
                                             QStringLiteral("G729")};
        // An empty list is a success that changes nothing; the templates test relies on this for
        // its rows without a priority.
        QTest::newRow("empty") << QStringList() << 0 << fresh;
    }
    void priorities()
    {
        QFETCH(QStringList, names);
        QFETCH(int, result);
        QFETCH(QStringList, order);
        QCOMPARE(factory().setAudioCodecPriority(names), result);
        // Checked after failing calls too, so a partly applied order would be noticed.
        QCOMPARE(keyNames(factory().getAvailableAudioCodecs()), order);
    }

    void codecObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("notAudio");
        QTest::addColumn<QString>("className");
        // An empty class name means that no codec object is expected. Lookup ignores case, as pcmu
        // and aal2-g726-32 show.
        QTest::newRow("pcmu") << QStringLiteral("pcmu") << 0 << 0 << QStringLiteral("PCMU_Codec");
        QTest::newRow("PCMA") << QStringLiteral("PCMA") << 0 << 0 << QStringLiteral("PCMA_Codec");
        QTest::newRow("GSM") << QStringLiteral("GSM") << 0 << 0 << QStringLiteral("Gsm_Codec");
        QTest::newRow("opus") << QStringLiteral("opus") << 0 << 0 << QStringLiteral("OpusCodec");
        // The two G726 codecs can be created although the catalogue has no row for them, so
        // getCodec does not depend on the list of available codecs.
        QTest::newRow("G726-32") << QStringLiteral("G726-32") << 0 << 0 << QStringLiteral("G726_32_Codec");
        QTest::newRow("AAL2-G726-32") << QStringLiteral("aal2-g726-32") << 0 << 0
                                      << QStringLiteral("AAL2_G726_32_Codec");
        QTest::newRow("G729 mode 0") << QStringLiteral("G729") << 0 << 0 << QStringLiteral("Ipp_G729A_Codec");
        // For G729 the mode matters: mode 0 gives a codec, mode 20 gives none.
        QTest::newRow("G729 mode 20") << QStringLiteral("G729") << 20 << 0 << QStringLiteral("");
        QTest::newRow("G729A") << QStringLiteral("G729A") << 0 << 0 << QStringLiteral("");
        QTest::newRow("SPEEX") << QStringLiteral("SPEEX") << 0 << 0 << QStringLiteral("");
        // telephone-event is offered in the SDP but has no codec object behind it.
        QTest::newRow("telephone-event") << QStringLiteral("telephone-event") << 0 << 0 << QStringLiteral("");
        QTest::newRow("iLBC") << QStringLiteral("iLBC") << 0 << 0 << QStringLiteral("iLBC_Codec");
        // The name alone would give a codec; the notAudio flag is what makes the factory return
        // null.
        QTest::newRow("not audio") << QStringLiteral("PCMU") << 0 << 1 << QStringLiteral("");
    }
    void codecObjects()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(int, notAudio);
        QFETCH(QString, className);
        CodecParams params;
        params.name = name;
        params.encoding.mode = static_cast<qint16>(mode);
        params.notAudio = notAudio;
        params.packetTimeMs = 40;
        const QSharedPointer<MediaCodec> codec = factory().getCodec(nullptr, params);
        // Rows without a codec end here, before the pointer is used below.
        if (className.isEmpty()) {
            QVERIFY(codec.isNull());
            return;
        }
        QVERIFY(codec);
        // The class is compared by its Qt meta-object name, so iLBC_Codec can be checked without
        // its header. A codec class without Q_OBJECT would report the name of its base class and
        // fail.
        QCOMPARE(QString::fromLatin1(codec->metaObject()->className()), className);
        // The codec keeps the requested spelling of the name, such as pcmu, not the catalogue's.
        // The packet time of 40 ms must also come through unchanged.
        QCOMPARE(codec->params.name, name);
        QCOMPARE(codec->params.packetTimeMs, 40);
    }

    // The frame length follows the negotiated mode, else the packet time; an unset packet time follows the mode.
    void ilbcMode_data()
    {
        QTest::addColumn<QString>("fmtpMode");
        QTest::addColumn<int>("packetTime");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("packetTimeAfter");
        // With nothing negotiated the mode stays 0 and the packet time becomes 30 ms, so mode 0
        // goes with the 30 ms frame.
        QTest::newRow("nothing negotiated") << QString() << 0 << 0 << 30;
        QTest::newRow("mode=20") << QStringLiteral("20") << 0 << 20 << 20;
        // A negotiated mode wins and a packet time that is set is never altered, so mode 30 stays
        // together with 40 ms although 30 does not divide 40.
        QTest::newRow("mode=30, 40 ms") << QStringLiteral("30") << 40 << 30 << 40;
        QTest::newRow("no mode, 20 ms") << QString() << 20 << 20 << 20;
        // Without a mode, 40 ms selects 20 ms frames, two to a packet. 60 ms, in the next row, is
        // a multiple of both lengths and leaves the mode at 0.
        QTest::newRow("no mode, 40 ms") << QString() << 40 << 20 << 40;
        QTest::newRow("no mode, 60 ms") << QString() << 60 << 0 << 60;
        QTest::newRow("mode=20, 40 ms") << QStringLiteral("20") << 40 << 20 << 40;
    }
    void ilbcMode()
    {
        QFETCH(QString, fmtpMode);
        QFETCH(int, packetTime);
        QFETCH(int, mode);
        QFETCH(int, packetTimeAfter);
        CodecParams params;
        params.name = QStringLiteral("iLBC");
        params.packetTimeMs = packetTime;
        // A null string means the parameter is absent from the map, which is different from a
        // parameter with an empty value.
        if (!fmtpMode.isNull())
            params.fmtpParams.insert(QStringLiteral("mode"), fmtpMode);
        const QSharedPointer<MediaCodec> codec = factory().getCodec(nullptr, params);
        QVERIFY(codec);
        QCOMPARE(int(codec->params.encoding.mode), mode);
        QCOMPARE(codec->params.packetTimeMs, packetTimeAfter);
    }

    void opusObjectRunsAtEightKilohertzMono()
    {
        CodecParams params;
        params.name = QStringLiteral("OPUS");
        const QSharedPointer<MediaCodec> codec = factory().getCodec(nullptr, params);
        QVERIFY(codec);
        // The catalogue lists opus as 48000 Hz stereo, but the codec object handles 8000 Hz mono
        // audio. Buffer sizes must follow these values, not the catalogue row.
        QCOMPARE(codec->info.sampleRate, 8000u);
        QCOMPARE(int(codec->info.channels), 1);
        QCOMPARE(codec->info.payloadType, 105);
        QCOMPARE(codec->info.name, QStringLiteral("opus"));
        // The clock rate stays at 48000, the RTP clock that opus uses whatever the audio sample
        // rate. Timestamps therefore advance by 960 for 20 ms, while the audio holds 160 samples.
        QCOMPARE(codec->info.clockRate, 48000u);
    }

    void dummyCodec()
    {
        const QSharedPointer<MediaCodec> codec = factory().getDummyAudioCodec(nullptr, 16000, 2, 2);
        QVERIFY(codec.dynamicCast<DummyAudioCodec>());
        // This payload type is what makes the descriptor pass-through, so any packet time is
        // accepted. The requested rate and channel count are taken over as given.
        QCOMPARE(codec->info.payloadType, 16374);
        QVERIFY(codec->info.isDummy && codec->info.anyPacketTime);
        QCOMPARE(codec->info.sampleRate, 16000u);
        QCOMPARE(int(codec->info.channels), 2);
    }

    void freshTemplate()
    {
        // The first argument is the number of audio flows. One flow gives the session part
        // followed by one audio part, none gives the session part alone.
        QCOMPARE(factory().getSDP(1, 0, 0, Overrides()), sessionLines + freshAudio);
        QCOMPARE(factory().getSDP(0, 0, 0, Overrides()), sessionLines);
    }

    void templates_data()
    {
        QTest::addColumn<QStringList>("priority");
        QTest::addColumn<Overrides>("overrides");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<QString>("absent");
        // The expected piece runs from the m= line into the rtpmap lines, so it checks that both
        // follow the new priority. Type 101 stays last whatever the priority.
        QTest::newRow("priority") << QStringList{QStringLiteral("g729"), QStringLiteral("pcma")} << Overrides()
                                  << QStringLiteral(
                                         "RTP/AVP 18 8 0 3 105 97 101\r\na=rtpmap:18 G729/8000\r\na=fmtp:18 "
                                         "annexb=no\r\na=rtpmap:8 PCMA/8000\r\na=rtpmap:0 PCMU/8000\r\n")
                                  << QStringLiteral("");
        // The override replaces the built-in cbr=1 and adds useinbandfec. The absent text makes
        // sure that the old value is not written as well.
        QTest::newRow("opus override") << QStringList()
                                       << Overrides{{QStringLiteral("opus"),
                                                     {{QStringLiteral("cbr"), QStringLiteral("0")},
                                                      {QStringLiteral("useinbandfec"), QStringLiteral("1")}}}}
                                       << QStringLiteral("a=fmtp:105 cbr=0;useinbandfec=1\r\n")
                                       << QStringLiteral("cbr=1");
        // Names passed to enableAudioCodec ignore case, but override keys do not: the key of this
        // row is opus, so an entry under OPUS is ignored and cbr=1 remains.
        QTest::newRow("override under OPUS")
            << QStringList() << Overrides{{QStringLiteral("OPUS"), {{QStringLiteral("cbr"), QStringLiteral("0")}}}}
            << QStringLiteral("a=fmtp:105 cbr=1\r\n") << QStringLiteral("cbr=0");
        // PCMU has no parameters of its own, so the override alone brings in an fmtp line, placed
        // between its rtpmap line and that of PCMA.
        QTest::newRow("PCMU override") << QStringList()
                                       << Overrides{{QStringLiteral("PCMU"),
                                                     {{QStringLiteral("x"), QStringLiteral("1")}}}}
                                       << QStringLiteral("a=rtpmap:0 PCMU/8000\r\na=fmtp:0 x=1\r\na=rtpmap:8")
                                       << QStringLiteral("");
    }
    void templates()
    {
        QFETCH(QStringList, priority);
        QFETCH(Overrides, overrides);
        QFETCH(QString, contains);
        QFETCH(QString, absent);
        // Runs for every row; an empty list returns 0 and leaves the fresh order in place.
        QCOMPARE(factory().setAudioCodecPriority(priority), 0);
        const QString sdp = factory().getSDP(1, 0, 0, overrides);
        // On failure the whole SDP text is printed, as the bare condition would not show what
        // differs.
        QVERIFY2(sdp.contains(contains), qPrintable(sdp));
        if (!absent.isEmpty())
            QVERIFY2(!sdp.contains(absent), qPrintable(sdp));
    }

    void everyCodecDisabled()
    {
        QCOMPARE(factory().enableAudioCodec(QStringLiteral("ALL_CODECS"), false), 0);
        // With no codec left, the m= line has port 0 instead of the port placeholder, which in SDP
        // marks a stream that is not in use. telephone-event remains because the enabled flags do
        // not cover it, and it keeps the m= line from having an empty format list.
        QCOMPARE(factory().getSDPAudioChunk(1, 0, Overrides()),
                 QStringLiteral("m=-oOo-AUDIOFLOWTYPE-oOo- 0 RTP/AVP 101\r\na=rtpmap:101 "
                                "telephone-event/8000\r\na=fmtp:101 0-16\r\na=sendrecv\r\n"));
    }

    void flowsAndVersions()
    {
        const QString two = factory().getSDP(2, 0, 0, Overrides());
        QCOMPARE(two.count(QStringLiteral("m=")), 2);
        // Each flow has its own numbered port placeholder, and the flows appear in rising order.
        QVERIFY(two.indexOf(QStringLiteral("-oOo-LOCALRTPPORT0-oOo-"))
                < two.indexOf(QStringLiteral("-oOo-LOCALRTPPORT1-oOo-")));
        // No flows give an empty text, not an m= line with port 0 as when all codecs are disabled.
        QCOMPARE(factory().getSDPAudioChunk(0, 0, Overrides()), QString());
        // The second argument is the flow number that goes into the placeholder: 3 gives
        // LOCALRTPPORT3 even for a single flow.
        QVERIFY(factory()
                    .getSDPAudioChunk(1, 3, Overrides())
                    .startsWith(QStringLiteral("m=-oOo-AUDIOFLOWTYPE-oOo- -oOo-LOCALRTPPORT3-oOo- RTP/AVP ")));
        // A later offer of the same session carries a larger version and the same session id.
        QVERIFY(factory()
                    .getSDP(1, 0, 0, Overrides(), CodecFactory::DefaultSdpVersion + 1)
                    .contains(QStringLiteral("o=- 12345678 12345679 IN IP4")));
    }
};

// As these tests need no window, a QCoreApplication is enough to run them.
QTEST_GUILESS_MAIN(TestCodecCatalogue)
#include "tst_codeccatalogue.moc"
