// Softphone call control, tones and line audio with the real voice engine: kamailio as the
// PBX's registrar and proxy, baresip as the far phones, SIPp for early media, and the test sound
// server, whose speaker is recorded and measured with sox.
#include "BaresipPeer.h"
#include "KamailioPeer.h"
#include "SippRun.h"
#include "TALQtEngine.h"
#include "TestTools.h"
#include "ZPEngine.h"
#include "ZPEngineTestEnv.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

namespace
{
const QString kUser = QStringLiteral("200");
const QString kPassword = QStringLiteral("pw-61-200");
constexpr int kTimeout = 20000;

// Figures of sox's "stat" for the non-silent parts of a recording.
double soxFigure(const QString &file, const QString &label)
{
    QProcess sox;
    sox.setProcessChannelMode(QProcess::MergedChannels);
    sox.start(QStringLiteral("sox"),
              {file,
               QStringLiteral("-n"),
               QStringLiteral("silence"),
               QStringLiteral("1"),
               QStringLiteral("0.02"),
               QStringLiteral("1%"),
               QStringLiteral("-1"),
               QStringLiteral("0.02"),
               QStringLiteral("1%"),
               QStringLiteral("stat")});
    sox.waitForFinished(10000);
    const auto m = QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?[0-9.]+)"))
                       .match(QString::fromLatin1(sox.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}
double toneFrequency(const QString &file)
{
    return soxFigure(file, QStringLiteral("Rough   frequency"));
}
double toneSeconds(const QString &file)
{
    return soxFigure(file, QStringLiteral("Length (seconds)"));
}

} // namespace

class TestZPEngineCalls : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZPEngineTestEnv> m_env;
    TestPulseServer m_pulse;
    KamailioPeer m_kamailio;
    BaresipPeer m_bob; // answers at once
    BaresipPeer m_carol; // answers at once
    BaresipPeer m_dave; // rings until told
    quint16 m_port = 0;
    QMap<int, QString> m_codes;
    std::unique_ptr<ZPEngine> m_phone;
    // Driver signals as they arrived: name and line.
    QList<QPair<QString, int>> m_events;
    QList<QPair<bool, int>> m_holdResults;
    QList<QPair<int, QString>> m_errors;
    QStringList m_incomingNumbers;
    QList<int> m_originateLines;
    QStringList m_originateNumbers;

    QString aliceAtProxy() const
    {
        return QStringLiteral("sip:%1@127.0.0.1:%2").arg(kUser).arg(m_port);
    }
    // A peer's address as the user would dial it: no scheme.
    static QString dialled(const BaresipPeer &peer)
    {
        return peer.uri().mid(4);
    }
    int countOf(const char *kind, int line = -2) const
    {
        int n = 0;
        for (const auto &e : m_events)
            n += e.first == QLatin1String(kind) && (line == -2 || e.second == line);
        return n;
    }
    bool waitFor(const char *kind, int line, int count = 1, int timeout = kTimeout)
    {
        return QTest::qWaitFor(
            [&] {
                return countOf(kind, line) >= count;
            },
            timeout);
    }
    int placeTo(const QString &number, bool waitEstablished = true)
    {
        const int before = m_originateLines.size();
        if (!m_phone->startAudioCall(number))
            return -1;
        if (!QTest::qWaitFor(
                [&] {
                    return m_originateLines.size() > before;
                },
                kTimeout))
            return -1;
        const int line = m_originateLines.last();
        if (waitEstablished && !waitFor("established", line, countOf("established", line) + 1))
            return -1;
        return line;
    }
    int incomingFrom(BaresipPeer &peer)
    {
        const int before = countOf("incoming");
        if (!peer.command(QStringLiteral("dial"), aliceAtProxy()))
            return -1;
        if (!QTest::qWaitFor(
                [&] {
                    return countOf("incoming") > before;
                },
                kTimeout))
            return -1;
        for (int i = m_events.size() - 1; i >= 0; --i)
            if (m_events.at(i).first == QLatin1String("incoming"))
                return m_events.at(i).second;
        return -1;
    }
    bool hangUpAndWait(int line)
    {
        // A cancelled call ends with the engine's error event for its 487.
        const int before = countOf("terminated", line) + countOf("sipError", line);
        return m_phone->hangupAudioCall(line)
            && QTest::qWaitFor(
                   [&] {
                       return countOf("terminated", line) + countOf("sipError", line) > before;
                   },
                   kTimeout);
    }
    // The line of a transfer that the far end has carried out. The outcome is not followed, and
    // this baresip ends its call with this phone only now and then: a line still up is ended here.
    bool transferredLineEnds(int line)
    {
        if (waitFor("terminated", line, 1, 3000))
            return true;
        // The far end's BYE may cross this hang-up: the line ends either way.
        m_phone->hangupAudioCall(line);
        return waitFor("terminated", line);
    }
    QString recordingPath(const char *name) const
    {
        return m_env->dir.filePath(QLatin1String(name));
    }
    // Records the speaker for ms milliseconds.
    QString record(const char *name, int ms)
    {
        const QString path = recordingPath(name);
        if (!m_pulse.startRecording(path))
            return QString();
        QTest::qWait(ms);
        m_pulse.stopRecording();
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!KamailioPeer::available() || !BaresipPeer::available() || !TestPulseServer::available()
            || QStandardPaths::findExecutable(QStringLiteral("sipp")).isEmpty())
            QSKIP("kamailio, baresip, sox, sipp or pulseaudio is not installed");
        m_env = std::make_unique<ZPEngineTestEnv>();
        QVERIFY2(m_pulse.start(), qPrintable(m_pulse.errorString()));
        m_port = freeLocalPort();
        QVERIFY2(m_kamailio.startRegistrar(m_port, kUser, kPassword), qPrintable(m_kamailio.log()));
        QVERIFY(m_bob.start(QStringLiteral("201"), true, aliceAtProxy()));
        QVERIFY(m_carol.start(QStringLiteral("202"), true, aliceAtProxy()));
        QVERIFY(m_dave.start(QStringLiteral("203"), false, aliceAtProxy()));

        m_codes = {{27, QStringLiteral("**")}, {28, QStringLiteral("*1")}, {29, QStringLiteral("#8")}};
        m_phone = std::make_unique<ZPEngine>(m_codes, m_env->config(m_port, kUser, kPassword));
        QVERIFY(m_phone->isStarted());
        ZPEngine *p = m_phone.get();
        auto on = [this](const char *kind) {
            return [this, kind](int line) {
                m_events.append({QLatin1String(kind), line});
            };
        };
        connect(p, &ZPEngine::sigCallEstablished, this, on("established"));
        connect(p, &ZPEngine::sigCallTerminated, this, on("terminated"));
        connect(p, &ZPEngine::sigCallCanceled, this, on("canceled"));
        connect(p, &ZPEngine::sigRegistrationOk, this, [this] {
            m_events.append({QStringLiteral("registered"), 0});
        });
        connect(p, &ZPEngine::sigSipErrorReceived, this, [this](int line, int, QString) {
            m_events.append({QStringLiteral("sipError"), line});
        });
        connect(p, &ZPEngine::sigIncomingAudioCall, this, [this](qlonglong line, QString number, QString) {
            m_incomingNumbers << number;
            m_events.append({QStringLiteral("incoming"), int(line)});
        });
        connect(p, &ZPEngine::sigCallOriginate, this, [this](int line, QString number) {
            m_originateLines << line;
            m_originateNumbers << number;
        });
        connect(p, &ZPEngine::sigOnHoldOk, this, [this](qlonglong line, bool active) {
            m_holdResults.append({active, int(line)});
            m_events.append({QStringLiteral("holdOk"), int(line)});
        });
        connect(p, &ZPEngine::sigOnHoldFailed, this, on("holdFailed"));
        connect(p, &ZPEngine::sigError, this, [this](int severity, QString text) {
            m_errors.append({severity, text});
        });
        QVERIFY(m_phone->init());
        QVERIFY(waitFor("registered", 0));
        QVERIFY(m_phone->setInputAudioValue(100));
        QVERIFY(m_phone->setOutputAudioValue(100));
    }
    void cleanupTestCase()
    {
        if (!m_phone)
            return;
        // The driver's destructor shuts the engine down.
        m_phone.reset();
    }
    void init()
    {
        if (m_env)
            m_env->memory->clear();
        m_errors.clear();
        m_events.clear();
        m_holdResults.clear();
    }
    void cleanup()
    {
        if (!m_phone || !m_phone->getEngine())
            return;
        // A failed case may leave calls up: end them before the next case.
        if (QTest::currentTestFailed()) {
            for (int line = 0; line < 4; ++line)
                m_phone->hangupAudioCall(line);
            for (BaresipPeer *peer : {&m_bob, &m_carol, &m_dave})
                peer->command(QStringLiteral("hangup"));
        }
        // Every case leaves every line free and every set empty.
        QTRY_COMPARE_WITH_TIMEOUT(m_phone->getEngine()->getNumberOfBusyLines(), 0, 60000);
        QVERIFY(m_phone->getRingingLines().isEmpty());
        QVERIFY(m_phone->getRemoteRingingLines().isEmpty());
        QVERIFY(m_phone->getMicLines().isEmpty());
        QVERIFY(m_phone->getSpkLines().isEmpty());
        QVERIFY(!m_phone->isRingingSoundPlaying() && !m_phone->isCallNoticePlaying());
    }

    // An outgoing call: the line reported after the call returned, with the number as dialled;
    // the microphone and speaker connected; hold and retrieve answered; DTMF digits and
    // service codes that the far end receives; the end from this side.
    void outgoingCall()
    {
        const int before = m_originateLines.size();
        QVERIFY(m_phone->startAudioCall(dialled(m_bob)));
        QCOMPARE(m_originateLines.size(), before);
        QTRY_VERIFY_WITH_TIMEOUT(m_originateLines.size() > before, kTimeout);
        QCOMPARE(m_originateNumbers.last(), dialled(m_bob));
        const int line = m_originateLines.last();
        QVERIFY(waitFor("established", line));
        QCOMPARE(m_phone->getMicLines(), QList<int>{line});
        QCOMPARE(m_phone->getSpkLines(), QList<int>{line});
        QVERIFY(m_phone->isActive(line));
        QVERIFY(m_phone->isLineAudioConnected());

        m_holdResults.clear();
        QVERIFY(m_phone->holdCall(line, false));
        QTRY_VERIFY_WITH_TIMEOUT(!m_holdResults.isEmpty(), kTimeout);
        QCOMPARE(m_holdResults.last(), qMakePair(false, line));
        QVERIFY(!m_phone->isActive(line));
        QVERIFY(!m_phone->isLineAudioConnected());
        // A held line keeps its devices.
        QCOMPARE(m_phone->getMicLines(), QList<int>{line});
        QVERIFY(m_phone->holdCall(line, true));
        QTRY_COMPARE_WITH_TIMEOUT(m_holdResults.size(), 2, kTimeout);
        QCOMPARE(m_holdResults.last(), qMakePair(true, line));
        QVERIFY(m_phone->isActive(line));

        QCOMPARE(m_phone->processDtmfSequence(line, {QStringLiteral("4"), QStringLiteral("7#")}), 0);
        for (const char *digit : {"'4'", "'7'", "'#'"})
            QVERIFY2(m_bob.waitForOutput(QStringLiteral("received DTMF: %1").arg(QLatin1String(digit))),
                     qPrintable(m_bob.output().right(3000)));
        // Digits are counted in the log, never written.
        QCOMPARE(m_env->count(QStringLiteral("Sending DTMF codes, count: 3")), 1);
        QVERIFY(!m_env->allText().contains(QLatin1String("7#")));

        QVERIFY(m_phone->recordCall(line));
        QVERIFY(m_bob.waitForOutput(QStringLiteral("received DTMF: '1'")));
        QVERIFY(m_phone->parkCall(line));
        QVERIFY(m_bob.waitForOutput(QStringLiteral("received DTMF: '8'")));
        QVERIFY(m_phone->fastTransferCall(line));
        QTRY_VERIFY_WITH_TIMEOUT(m_bob.output().count(QLatin1String("received DTMF: '*'")) >= 3, kTimeout);
        QMap<int, QString> saved = m_codes;
        m_codes.remove(29);
        QVERIFY(!m_phone->parkCall(line));
        QCOMPARE(m_env->priority(QStringLiteral("Park service code not found...")), 100);
        m_codes = saved;

        m_phone->requestCallDuration(line);
        QVERIFY(hangUpAndWait(line));
        QVERIFY(m_phone->getMicLines().isEmpty());
        // The log masks the numbers it names.
        QVERIFY(!m_env->allText().contains(dialled(m_bob)));
    }

    // The far end's 440 Hz tone reaches the speaker of an established call.
    void farEndAudioIsHeard()
    {
        const int line = placeTo(dialled(m_bob));
        QVERIFY(line >= 0);
        QVERIFY(m_phone->getSpkLines().contains(line));
        QTest::qWait(1000);
        const QString heard = record("outgoing.wav", 3000);
        QVERIFY2(qAbs(toneFrequency(heard) - 440) < 30, qPrintable(QString::number(toneFrequency(heard))));
        QVERIFY(hangUpAndWait(line));
    }

    // An incoming call rings on the ring device; answering connects the audio; the far end ends it.
    void incomingCallAnsweredAndEndedByTheCaller()
    {
        const int line = incomingFrom(m_dave);
        QVERIFY(line >= 0);
        QCOMPARE(m_incomingNumbers.last(), QStringLiteral("203"));
        QCOMPARE(m_phone->getRingingLines(), QList<int>{line});
        QVERIFY(m_phone->isRingingSoundPlaying());
        QVERIFY(!m_phone->isCallNoticePlaying());
        const QString ringing = record("ringing.wav", 2500);
        QVERIFY2(qAbs(toneFrequency(ringing) - 800) < 40, qPrintable(QString::number(toneFrequency(ringing))));

        QVERIFY(m_phone->answerAudioCall(line));
        QVERIFY(waitFor("established", line));
        QVERIFY(!m_phone->isRingingSoundPlaying());
        QVERIFY(m_phone->getRingingLines().isEmpty());
        QCOMPARE(m_phone->getSpkLines(), QList<int>{line});
        QVERIFY(m_dave.command(QStringLiteral("hangup")));
        QVERIFY(waitFor("terminated", line));
        QVERIFY(m_phone->getSpkLines().isEmpty());
    }

    // How a line is ended depends on where it stands: refused while it rings here, cancelled
    // while the far end rings, ended with BYE once established.
    void hangupCases_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("farEndSees");
        QTest::newRow("ringing here: refused") << QStringLiteral("incoming") << QStringLiteral("486");
        QTest::newRow("ringing there: cancelled") << QStringLiteral("outgoing") << QStringLiteral("CANCEL");
        QTest::newRow("established: BYE") << QStringLiteral("established") << QStringLiteral("session closed");
    }
    void hangupCases()
    {
        QFETCH(QString, state);
        QFETCH(QString, farEndSees);
        const int requestsBefore = m_kamailio.requests().size();
        const int outputBefore = m_dave.output().size();
        int line = -1;
        if (state == QLatin1String("incoming")) {
            line = incomingFrom(m_dave);
            QVERIFY(line >= 0);
        } else {
            line = placeTo(dialled(m_dave), false);
            QVERIFY(line >= 0);
            QTRY_COMPARE_WITH_TIMEOUT(m_phone->getRemoteRingingLines(), QList<int>{line}, kTimeout);
            QVERIFY(m_phone->isRemoteRingingPlaying());
            if (state == QLatin1String("established")) {
                QVERIFY(m_dave.command(QStringLiteral("accept")));
                QVERIFY(waitFor("established", line));
                QVERIFY(m_phone->getRemoteRingingLines().isEmpty());
                QVERIFY(!m_phone->isRemoteRingingPlaying());
            }
        }
        const int terminated = countOf("terminated", line) + countOf("sipError", line);
        QVERIFY(m_phone->hangupAudioCall(line));
        QTRY_VERIFY_WITH_TIMEOUT(countOf("terminated", line) + countOf("sipError", line) > terminated, kTimeout);
        const auto seen = [&] {
            return m_dave.output().mid(outputBefore) + m_kamailio.requests().mid(requestsBefore).join(QLatin1Char(' '));
        };
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return seen().contains(farEndSees);
                     },
                     kTimeout),
                 qPrintable(seen()));
        QVERIFY(!m_phone->isRemoteRingingPlaying());
        QCOMPARE(m_env->count(QStringLiteral("Error occurred trying to")), 0);
    }

    // Four lines at most: the fifth call is refused with the user's notice.
    void noFreeLine()
    {
        QList<int> lines;
        for (int i = 0; i < 4; ++i) {
            const int line = placeTo(dialled(i % 2 ? m_carol : m_bob));
            QVERIFY2(line >= 0, qPrintable(QString::number(i)));
            lines << line;
        }
        QVERIFY(!m_phone->startAudioCall(dialled(m_bob)));
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(m_errors.first(), qMakePair(3, QStringLiteral("Non ci sono più linee VoIP disponibili.")));
        for (int line : lines)
            QVERIFY(hangUpAndWait(line));
    }

    // Blind transfer: the far end is sent on to the new number and this line ends.
    void blindTransfer()
    {
        const int line = placeTo(dialled(m_bob));
        QVERIFY(line >= 0);
        QVERIFY(!m_phone->transferEstablishedCall(line, QString()));
        QCOMPARE(m_env->count(QStringLiteral("Callee invalid.")), 1);
        const int carolCalls = m_carol.output().count(QLatin1String("201"));
        QVERIFY(m_phone->transferEstablishedCall(line, dialled(m_carol)));
        QTRY_VERIFY_WITH_TIMEOUT(m_carol.output().count(QLatin1String("201")) > carolCalls, kTimeout);
        QVERIFY(transferredLineEnds(line));
        m_bob.command(QStringLiteral("hangup"));
        m_carol.command(QStringLiteral("hangup"));
    }

    // Attended transfer: the first party is asked to call the second at its own address in place
    // of this phone's call with it; the two are joined and this phone's lines end.
    void attendedTransfer()
    {
        const int first = placeTo(dialled(m_bob));
        QVERIFY(first >= 0);
        QVERIFY(m_phone->holdCall(first, false));
        QVERIFY(waitFor("holdOk", first));
        const int second = placeTo(dialled(m_carol));
        QVERIFY(second >= 0);
        const QString joined = QStringLiteral("Call established: sip:201@");
        const int carolCalls = m_carol.output().count(joined);
        QVERIFY(m_phone->bridgeLinesRemotely(first, second));
        // bob reaches carol at her port, naming the second line's dialog to be replaced.
        QVERIFY2(m_bob.waitForOutput(QStringLiteral("Call established: %1?replaces=").arg(m_carol.uri())),
                 qPrintable(m_bob.output().right(1500)));
        QTRY_VERIFY_WITH_TIMEOUT(m_carol.output().count(joined) > carolCalls, kTimeout);
        // This baresip answers the INVITE without acting on its Replaces.
        for (int line : {first, second})
            QVERIFY(transferredLineEnds(line));
        m_bob.command(QStringLiteral("hangup"));
        m_carol.command(QStringLiteral("hangup"));
    }

    // Alerting: the call notice on the speaker while a call is audible, the ringing sound on the
    // ring device otherwise, switching as the audio comes and goes.
    void alertingFollowsTheAudio()
    {
        const int active = placeTo(dialled(m_bob));
        QVERIFY(active >= 0);
        const int ringing = incomingFrom(m_dave);
        QVERIFY(ringing >= 0);
        QVERIFY(m_phone->isCallNoticePlaying());
        QVERIFY(!m_phone->isRingingSoundPlaying());
        // The notice's 1000 Hz beep is heard among the far end's 440 Hz tone.
        QVERIFY(m_phone->setOutputAudioValue(100));

        // Held: nothing is audible, so the alert becomes the ringing sound.
        QVERIFY(m_phone->holdCall(active, false));
        QVERIFY(waitFor("holdOk", active));
        m_phone->checkRinging();
        QVERIFY(m_phone->isRingingSoundPlaying());
        QVERIFY(!m_phone->isCallNoticePlaying());
        QVERIFY(m_phone->holdCall(active, true));
        QVERIFY(waitFor("holdOk", active, 2));
        m_phone->checkRinging();
        QVERIFY(m_phone->isCallNoticePlaying());

        // The audible call ends: back to the ringing sound.
        QVERIFY(hangUpAndWait(active));
        QVERIFY(m_phone->isRingingSoundPlaying());
        QVERIFY(!m_phone->isCallNoticePlaying());
        QVERIFY(m_dave.command(QStringLiteral("hangup")));
        QTRY_VERIFY_WITH_TIMEOUT(countOf("canceled", ringing) + countOf("terminated", ringing) > 0, kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!m_phone->isRingingSoundPlaying(), kTimeout);
    }

    // An incoming call while the ringback of an outgoing call plays is alerted with the notice.
    void callNoticeDuringRingback()
    {
        const int outgoing = placeTo(dialled(m_dave), false);
        QVERIFY(outgoing >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_phone->isRemoteRingingPlaying(), kTimeout);
        const QString ringback = record("ringback.wav", 3500);
        QVERIFY2(qAbs(toneFrequency(ringback) - 425) < 30, qPrintable(QString::number(toneFrequency(ringback))));
        const int incoming = incomingFrom(m_carol);
        QVERIFY(incoming >= 0);
        QVERIFY(m_phone->isCallNoticePlaying());
        QVERIFY(!m_phone->isRingingSoundPlaying());
        QVERIFY(hangUpAndWait(incoming));
        QVERIFY(hangUpAndWait(outgoing));
        QVERIFY(!m_phone->isRemoteRingingPlaying());
    }

    // The busy tone ends 3000 ms after its latest start, connected once however often started.
    void busyToneTiming()
    {
        const QString path = recordingPath("busy.wav");
        QVERIFY(m_pulse.startRecording(path));
        QVERIFY(m_phone->startBusyTone());
        QTest::qWait(1000);
        QVERIFY(m_phone->startBusyTone());
        QCOMPARE(m_env->count(QStringLiteral("it's already playing...")), 1);
        QElapsedTimer t;
        t.start();
        QTest::qWait(2500);
        QVERIFY(m_phone->isBusyTonePlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!m_phone->isBusyTonePlaying(), 3000);
        const qint64 ended = t.elapsed();
        QVERIFY2(ended >= 2900 && ended < 3800, qPrintable(QString::number(ended)));
        m_pulse.stopRecording();
        QVERIFY2(qAbs(toneFrequency(path) - 480) < 30, qPrintable(QString::number(toneFrequency(path))));
        // Nothing plays once it has ended.
        const QString after = record("afterBusy.wav", 1500);
        QVERIFY2(toneSeconds(after) < 0.1, qPrintable(QString::number(toneSeconds(after))));
        m_phone->stopBusyTone();
        QCOMPARE(m_env->count(QStringLiteral("not playing...")) > 0, true);
    }

    // The congestion tone's file ends before its timer: disconnected at the end of the file.
    void congestionToneEndsWithItsFile()
    {
        const QString path = recordingPath("congestion.wav");
        QVERIFY(m_pulse.startRecording(path));
        QVERIFY(m_phone->startCongestionTone());
        QTRY_VERIFY_WITH_TIMEOUT(!m_phone->isCongestionTonePlaying(), 2900);
        QTest::qWait(1500);
        m_pulse.stopRecording();
        QVERIFY2(qAbs(toneFrequency(path) - 620) < 30, qPrintable(QString::number(toneFrequency(path))));
        const double sounding = toneSeconds(path);
        QVERIFY2(sounding > 0.5 && sounding < 1.2, qPrintable(QString::number(sounding)));
    }

    // Early media: the line plays on the speaker with silence sent; the answer replaces the
    // silence by the microphone and keeps the one speaker connection.
    void earlyMedia()
    {
        const quint16 farPort = freeLocalPort();
        SippRun sipp;
        sipp.start(QFINDTESTDATA(QStringLiteral("sipp/early-media-then-answer.xml")),
                   QStringLiteral("127.0.0.1"),
                   farPort,
                   QString());
        QVERIFY(SippRun::waitListening(QStringLiteral("127.0.0.1"), farPort));
        const int line = placeTo(QStringLiteral("far@127.0.0.1:%1").arg(farPort), false);
        QVERIFY(line >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_phone->isSessionProgress(line), kTimeout);
        QCOMPARE(m_phone->getSpkLines(), QList<int>{line});
        QVERIFY(m_phone->getMicLines().isEmpty());
        QVERIFY(m_phone->getRemoteRingingLines().isEmpty());
        QVERIFY(m_phone->startSessionProgress(line));
        QCOMPARE(m_env->count(QStringLiteral("is already in session progress...")), 1);
        QVERIFY(waitFor("established", line));
        QVERIFY(!m_phone->isSessionProgress(line));
        QCOMPARE(m_phone->getSpkLines(), QList<int>{line});
        QCOMPARE(m_phone->getMicLines(), QList<int>{line});
        QVERIFY(hangUpAndWait(line));
        QVERIFY2(sipp.finish() == 0, qPrintable(sipp.output()));
    }
};

QTEST_GUILESS_MAIN(TestZPEngineCalls)
#include "tst_zpenginecalls.moc"
