// The call commands of a logged-in window: dialling, the commands of ringing
// calls, hang-up, hold, park, record, transfers and copy-to-call. Mode 0 goes
// to the fake CTI server, whose request log is read; mode 1 drives a bound desk
// phone through it; mode 2 the softphone driver, whose requests are recorded.
#include "EngineRecorder.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "WindowFixture.h"
#include "ZPEngine.h"
#include "ZPGui.h"
#include "ZPGuiCallTexts.h"
#include "ZPGuiPrompt.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgBalloonMessage.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QDropEvent>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>

namespace
{
// Answers every question with `answer` and every text input with `text`
// (cancelled when textOk is false); writes "confirm|title|text", "ask|title|label"
// and "notice|title|text".
class ScriptedPrompt : public ZPGuiPrompt
{
public:
    // The log is borrowed, not owned. It has to outlive the prompt, which is why the tests pass
    // the address of a member of the test object and not a local list.
    explicit ScriptedPrompt(QStringList *log)
        : m_log(log)
    {
    }
    bool confirm(QWidget *, const QString &title, const QString &text, const QString &) override
    {
        *m_log << QStringLiteral("confirm|%1|%2").arg(title, text);
        // The question is logged before the scripted answer is returned, so a test can count the
        // questions whichever way they were answered.
        return answer;
    }
    void inform(QWidget *, const QString &title, const QString &text) override
    {
        *m_log << QStringLiteral("notice|%1|%2").arg(title, text);
    }
    bool editCredentials(ZSettingsDialog *) override
    {
        // Declines without an entry in the log, so a request to edit the credentials does not show
        // up in a test's count of questions.
        return false;
    }
    // Drops the icon and writes the same "notice|" entry as inform(), so a test cannot tell from
    // the log which of the two was called.
    void notice(QWidget *, QMessageBox::Icon, const QString &title, const QString &text) override
    {
        *m_log << QStringLiteral("notice|%1|%2").arg(title, text);
    }
    void chooseAccount(ZSettingsDialog *) override
    {
    }
    // The text is written to `out` even when the input counts as cancelled, so the return value is
    // what tells a caller whether to use it. The "forward-cancel" row rests on this: the text is
    // 0499, textOk is false, and no engine command may follow.
    bool askText(QWidget *, const QString &title, const QString &label, QString *out) override
    {
        *m_log << QStringLiteral("ask|%1|%2").arg(title, label);
        *out = text;
        return textOk;
    }
    // These three fields are read at the moment of each question, so a test may change them
    // between two commands. A new window gets a new prompt, which brings the defaults back: yes,
    // empty text, input confirmed.
    bool answer = true;
    QString text;
    bool textOk = true;

private:
    QStringList *m_log;
};

const QString snomUa = QStringLiteral("snomD785/10.1.54.13");
} // namespace

// Test functions build their own windows through window(), drive them by direct calls to slots and
// members, and compare what left the window: requests() for the server, engine() for the softphone
// driver, m_asked for the user. Qt Test runs a function once per row of the _data function of the
// same name.
class TestZPGuiCommands : public WindowTestCase
{
    Q_OBJECT

private:
    // One list for the windows of all tests. window() empties it, so its size counts the questions
    // asked since the current window was handed out.
    QStringList m_asked;
    // Owned by the current window, which got it as a unique_ptr. The pointer is good only as long
    // as that window lives and has to be taken anew from window() for the next one.
    ScriptedPrompt *m_prompt = nullptr;

    // A window of the mode; mode 1 with a bound desk phone, mode 2 with a softphone driver.
    std::unique_ptr<ZPGui> window(int mode, bool driver = true)
    {
        auto w = m_fx.loggedIn(mode);
        // QVERIFY returns without a value when it fails, so it cannot be used in a function that
        // returns something. The null window goes back to the test, which checks it first.
        if (!w)
            return w;
        auto prompt = std::make_unique<ScriptedPrompt>(&m_asked);
        // The raw pointer has to be taken before the move in the next line, since the unique_ptr
        // is null afterwards.
        m_prompt = prompt.get();
        w->setPrompt(std::move(prompt));
        // Removes what an earlier test or this login left in the list, so the tests can compare
        // exact sizes.
        m_asked.clear();
        if (driver && mode == 1) {
            // The authorization is in place before the phone's data is handed in. The mode 1 tests
            // that need the desk phone then check that m_phoneApi is set.
            w->m_phoneApiAuthorized = true;
            w->updatePhoneInfo(snomUa, QStringLiteral("Brand Model"), QStringLiteral("10.0.0.5"));
        } else if (driver && mode == 2) {
            w->m_zpEngine = new ZPEngine(w->m_servicesCodes, ZctiConfig(), w.get());
            // The result is unused: the call is made so that recording starts before the first
            // command. engine() later asks for the recorder of the same driver and reads the list
            // collected since then.
            EngineRecorder::of(w->m_zpEngine);
        }
        // Drops the requests made while logging in and binding the phone, since requests() returns
        // everything the server still holds.
        m_fx.server->clearRequests();
        return w;
    }
    static wdgActiveLine *active(ZPGui &w, qint64 id, int status = 1, const QString &callId = QString())
    {
        return w.openActiveLineWdg(id, callId, QStringLiteral("06%1").arg(id), QString(), status, {}, {}, {}, {});
    }
    static wdgIncomingCallLine *ringing(ZPGui &w, qint64 id, int attributes = 0, const QString &callId = QString())
    {
        return w.openIncomingLineWdg(id,
                                     callId,
                                     QString(),
                                     QStringLiteral("07%1").arg(id),
                                     LINKORA::CallAttributeFlags(attributes),
                                     {},
                                     {},
                                     {},
                                     {});
    }
    // The window's logger also writes into this file; its folder outlives the
    // test's logger. Empty without a logger.
    static QString logToFile(const QString &name)
    {
        static QTemporaryDir dir;
        if (!logger)
            return QString();
        const QString path = dir.filePath(name);
        // The writer is added and not removed again, so a later test's lines land in this file
        // too. Tests that read a log therefore use different file names.
        logger->addWriter(Tracewell::instance(QStringLiteral("zcti"))->createFileWriter(path));
        return path;
    }
    // Commands read like "holdCall:1,0", in the order they were given. Hang-ups are not among
    // them, they are in the recorder's `hangups`. Without a driver the list is empty, and joined
    // it equals the empty string that the data rows expect for "no command".
    static QStringList engine(ZPGui &w)
    {
        return w.m_zpEngine ? EngineRecorder::of(w.m_zpEngine)->commands : QStringList();
    }
    // The bodies of the requests of that tag the server has seen, waiting for `count`.
    QStringList requests(const QString &tag, int count = 1)
    {
        // A count of 0 means that nothing should come. Absence cannot be waited for, so the call
        // gives one unwanted request 300 ms to turn up and then returns whatever is there. The
        // result of the wait is ignored because the callers compare the list itself.
        m_fx.server->waitForRequest(tag, count ? 5000 : 300, qMax(count, 1));
        QStringList out;
        for (const FakeCtiServer::Request &r : m_fx.server->requests(tag)) {
            // Cuts the text from the opening to the closing tag, both included: "</Request>" has
            // 10 characters, so with start 5 and end 20 the piece is 25 long. A request without
            // the pair of tags is returned whole, which makes a failed comparison readable.
            const int start = r.text.indexOf(QLatin1String("<Request>"));
            const int end = r.text.indexOf(QLatin1String("</Request>"));
            out << (start >= 0 && end > start ? r.text.mid(start, end - start + 10) : r.text);
        }
        return out;
    }

private slots:
    // Mode 0 through the fake CTI server: a dial from the number field, then
    // refuse, forward and hang-up of calls the server pushed.
    void ctiRequests()
    {
        auto w = window(0);
        QVERIFY(w);
        // The number goes the way a user's would: into the field, then Enter. A dial that was sent
        // leaves the field empty, which is checked after the request.
        w->edtCallerNumber->setText(QStringLiteral("0455123"));
        w->phoneTxtEnterKeyClicked();
        QCOMPARE(requests(QStringLiteral("C2C")),
                 QStringList{QStringLiteral("<Request><C2C><ToNumber>0455123</ToNumber><FromNumber>201</FromNumber>"
                                            "<NumberType></NumberType></C2C></Request>")});
        QVERIFY(w->edtCallerNumber->text().isEmpty());

        // Both calls share the remote channel and number. They differ in call id and in their own
        // channel, and the window has to keep them apart by these.
        const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
            + el("Remote", QStringLiteral("0612345")) + el("CalledNum", QStringLiteral("201"));
        QVERIFY(m_fx.play(
            *w,
            {ctiEvent(QStringLiteral("IncomingCall"), QStringLiteral("u1"), QStringLiteral("SIP/201-0000001a"), ring),
             ctiEvent(QStringLiteral("IncomingCall"),
                      QStringLiteral("u2"),
                      QStringLiteral("SIP/201-0000001b"),
                      ring)}));
        QVERIFY(w->incomingLinesMap.contains(26) && w->incomingLinesMap.contains(27));
        w->incomingLinesMap.value(26)->findChild<QPushButton *>(QStringLiteral("btnRefuseCall"))->click();
        // Refusing a ringing call sends the reason "busy". The hang-up of the answered call
        // further down sends the same request without a reason.
        QCOMPARE(requests(QStringLiteral("Hangup")),
                 QStringList{QStringLiteral("<Request><Hangup><Channel>SIP/201-0000001a</Channel><Reason>busy</Reason>"
                                            "</Hangup></Request>")});
        // Refused, the line rings until the server ends the call.
        QVERIFY(w->incomingLinesMap.contains(26));

        m_prompt->text = QStringLiteral("0499");
        w->incomingLinesMap.value(27)->transferCall();
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().endsWith(
            QLatin1String(" - Inoltro di chiamata|Numero a cui vuoi trasferire la chiamata:")));
        // The redirect names the remote channel, SIP/trunk-1, and not the phone's own
        // SIP/201-0000001b, because it is the caller who is sent on to 0499.
        QCOMPARE(
            requests(QStringLiteral("RedirectCall")),
            QStringList{QStringLiteral("<Request><RedirectCall><Channel>SIP/trunk-1</Channel><ToNumber>0499</ToNumber>"
                                       "</RedirectCall></Request>")});
        // Unlike a refused call, a forwarded one leaves the window at once, without an event from
        // the server.
        QVERIFY(!w->incomingLinesMap.contains(27));

        QVERIFY(m_fx.play(*w,
                          {ctiEvent(QStringLiteral("AnsweredCall"),
                                    QStringLiteral("u1"),
                                    QStringLiteral("SIP/201-0000001a"),
                                    ring)}));
        QVERIFY(w->activeLinesMap.contains(26));
        // The refusal above was a Hangup request too. Without clearing it the next comparison
        // would find two.
        m_fx.server->clearRequests();
        w->hangupActiveCall();
        QCOMPARE(
            requests(QStringLiteral("Hangup")),
            QStringList{QStringLiteral("<Request><Hangup><Channel>SIP/201-0000001a</Channel></Hangup></Request>")});
        // The line closes with the command itself: no end-of-call event has been played.
        QVERIFY(!w->activeLinesMap.contains(26));
        w->quitApplication(false, false);
    }

    void startCall_data()
    {
        // What `expected` holds depends on the mode. In mode 0 it is number, slash, number type,
        // with * for a type that is not checked. In mode 2 it is the driver's commands, empty when
        // no call may start. The kinds are 0 for automatic, 1 for external and 2 for internal.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // 605 is an extension, the outbound prefix is 0; mode 0 shows the C2C number and type.
        QTest::newRow("cti, internal") << 0 << QStringLiteral("+39 02 1234") << 2 << QStringLiteral("0039021234/");
        QTest::newRow("cti, auto") << 0 << QStringLiteral("605") << 0 << QStringLiteral("605/*");
        QTest::newRow("cti, external") << 0 << QStringLiteral("0455") << 1 << QStringLiteral("0455/external");
        // The plus sign alone becomes 00 once the blanks are gone, and in mode 0 that is still
        // sent. In mode 2 a number of blanks only, the last row, starts nothing.
        QTest::newRow("cti, empty") << 0 << QStringLiteral(" + ") << 2 << QStringLiteral("00/");
        // The plus becomes 00 and the blanks go, which gives 0039021234. No extension has that
        // number, so the outbound prefix 0 goes in front: 00039021234. In mode 0 the number is
        // sent without the prefix and the type goes along instead.
        QTest::newRow("soft, auto, no extension")
            << 2 << QStringLiteral("+39 02 1234") << 0 << QStringLiteral("startAudioCall:00039021234");
        QTest::newRow("soft, auto, extension")
            << 2 << QStringLiteral("605") << 0 << QStringLiteral("startAudioCall:605");
        // An explicit external call gets the prefix even though 605 is a known extension. The
        // automatic kind in the row before leaves 605 as it is.
        QTest::newRow("soft, external") << 2 << QStringLiteral("605") << 1 << QStringLiteral("startAudioCall:0605");
        QTest::newRow("soft, internal") << 2 << QStringLiteral("0455") << 2 << QStringLiteral("startAudioCall:0455");
        QTest::newRow("soft, blank") << 2 << QStringLiteral("  ") << 1 << QString();
    }
    void startCall()
    {
        QFETCH(int, mode);
        QFETCH(QString, number);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        auto w = window(mode);
        QVERIFY(w);
        // The entry in the map is what makes 605 an extension. Service code 21 is the outbound
        // prefix. Both have to be set before the call because startCall() looks them up when it
        // builds the number.
        w->extenDetailsMap[QStringLiteral("605")].name = QStringLiteral("Paola");
        w->m_servicesCodes.insert(21, QStringLiteral("0"));
        w->startCall(number, LINKORA::NumberOutgoingPrefix(kind));
        if (mode == 2) {
            QCOMPARE(engine(*w).join(QLatin1Char(' ')), expected);
        } else {
            const QStringList sent = requests(QStringLiteral("C2C"));
            // Checked before first() is used, which must not be called on an empty list, and it
            // shows that one dial makes one request.
            QCOMPARE(sent.size(), 1);
            QVERIFY2(sent.first().contains(
                         QStringLiteral("<ToNumber>%1</ToNumber>").arg(expected.section(QLatin1Char('/'), 0, 0))),
                     qPrintable(sent.first()));
            // Kind 0 leaves the type to the library's numbering plan.
            const QString type = expected.section(QLatin1Char('/'), 1);
            // "0039021234/" has an empty part after the slash, so an empty NumberType element is
            // demanded. That is not the same as *, which skips the check.
            QVERIFY(type == QLatin1String("*")
                    || sent.first().contains(QStringLiteral("<NumberType>%1</NumberType>").arg(type)));
        }
        w->quitApplication(false, false);
    }

    // Dialled numbers reach the log masked, extensions included.
    void dialledNumbersMasked()
    {
        auto w = window(0);
        QVERIFY(w);
        // The file is attached before the first dial, since it receives only what is logged from
        // then on.
        const QString logPath = logToFile(QStringLiteral("zphone-masked.log"));
        QVERIFY(!logPath.isEmpty());
        w->extenDetailsMap[QStringLiteral("605")].name = QStringLiteral("Paola");
        w->startCall(QStringLiteral("605"), LINKORA::OUTGOING_PREFIX_AUTO);
        w->startCall(QStringLiteral("0455123456"), LINKORA::OUTGOING_PREFIX_AUTO);
        // Waits until both dials have reached the server, so the log is read after both numbers
        // went through the window.
        QCOMPARE(requests(QStringLiteral("C2C"), 2).size(), 2);
        logger->flush();
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(log.readAll());
        // The log text and the masked number are used inside a pattern and may contain characters
        // such as * that have a meaning there, so both are escaped.
        const QString starting = QRegularExpression::escape(QLatin1String(ZPGuiCallTexts::logStartingCall));
        // The masked form has to be found first. The two checks for absence that follow would also
        // pass on an empty log.
        QVERIFY2(written.contains(
                     QRegularExpression(starting + QStringLiteral("\\s+")
                                        + QRegularExpression::escape(Linkora::numAnonymizer(QStringLiteral("605"))))),
                 qPrintable(written.right(2000)));
        // Three digits can turn up by chance in a time or an id, so 605 is looked for only right
        // after the starting text. The ten-digit number is unlikely enough to be banned from the
        // whole file.
        QVERIFY(!written.contains(QRegularExpression(starting + QStringLiteral("\\s+605"))));
        QVERIFY(!written.contains(QStringLiteral("0455123456")));
        w->quitApplication(false, false);
    }

    // Without the login the CTI path sends nothing.
    void ctiNeedsLogin()
    {
        auto w = window(0);
        QVERIFY(w);
        // Only the flag is cleared and the connection stays up, so a request that slipped through
        // would reach the server and be seen.
        w->m_loggedIn = false;
        w->startCall(QStringLiteral("0455"), LINKORA::OUTGOING_PREFIX_NONE);
        QCOMPARE(requests(QStringLiteral("C2C"), 0), QStringList());
        // The same window sends again once the flag is back. Exactly one request then shows that
        // the earlier call was dropped, not kept for later.
        w->m_loggedIn = true;
        w->edtCallerNumber->setText(QStringLiteral("0455"));
        w->phoneTxtEnterKeyClicked();
        const QStringList sent = requests(QStringLiteral("C2C"));
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().contains(QLatin1String("<ToNumber>0455</ToNumber>")), qPrintable(sent.first()));
        w->quitApplication(false, false);
    }

    // Ten at most, newest first, a repeat moved to the top.
    void recentNumbers()
    {
        auto w = window(0);
        QVERIFY(w);
        // Dials 101 to 111, one more than the list holds, so 101 falls out at the last step.
        for (int i = 1; i <= 11; ++i) {
            w->edtCallerNumber->setText(QString::number(100 + i));
            w->phoneTxtEnterKeyClicked();
        }
        w->edtCallerNumber->setText(QStringLiteral("105"));
        w->phoneTxtEnterKeyClicked();
        QAbstractItemModel *model = w->m_numberCompleter->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString();
        // After the loop the list runs from 111 down to 102. Dialling 105 again takes it out of
        // the middle and puts it on top, so there are still ten rows and 102 is not pushed out.
        QCOMPARE(rows.join(QLatin1Char(' ')), QStringLiteral("105 111 110 109 108 107 106 104 103 102"));
        w->quitApplication(false, false);
    }

    // Mode 0 sends no DTMF; the desk phone gets it on the first live line, never a held one.
    void dtmf()
    {
        for (int mode : {0, 1}) {
            auto w = window(mode);
            QVERIFY(w);
            // Ids for mode 0, where the test opens the lines itself. In mode 1 the window assigns
            // them, so they are replaced below.
            qint64 held = 3;
            qint64 live = 4;
            if (mode == 1) {
                QVERIFY(w->m_phoneApi);
                // Two calls the desk phone reports, the first then held.
                for (const char *csta : {"csta-1", "csta-2"})
                    QVERIFY(QMetaObject::invokeMethod(w->m_phoneApi,
                                                      "onPhoneEventEstablishedCall",
                                                      Q_ARG(QString, QStringLiteral("0612")),
                                                      Q_ARG(QString, QString()),
                                                      Q_ARG(QString, QString::fromLatin1(csta))));
                QTRY_COMPARE(w->activeLinesMap.size(), 2);
                // The map is sorted by id, so the first key is the earlier call, csta-1, and the
                // last is csta-2. The check for csta-2 in the request depends on this.
                held = w->activeLinesMap.firstKey();
                live = w->activeLinesMap.lastKey();
            } else {
                active(*w, held);
                active(*w, live);
            }
            w->onLineOnHoldChanged(held, false);
            // Setting up and holding the calls may have sent phone commands of their own, and
            // these must not be counted as digits.
            m_fx.server->clearRequests();
            // A single digit, a string of two and a letter: one phone command may come out of the
            // three.
            w->digitClicked(QStringLiteral("7"), QString());
            w->digitClicked(QStringLiteral("77"), QString());
            w->digitClicked(QStringLiteral("A"), QString());
            const QStringList sent = requests(QStringLiteral("PhoneCommand"), mode == 1 ? 1 : 0);
            QCOMPARE(sent.size(), mode == 1 ? 1 : 0);
            if (mode == 1)
                QVERIFY2(sent.first().contains(QLatin1String("csta-2")) && sent.first().contains(QLatin1String("7")),
                         qPrintable(sent.first()));
            w->quitApplication(false, false);
        }
    }

    // One question for the first line in id order; yes hangs up a starting line
    // and holds one in progress, no leaves both; transfer legs do not count.
    void anotherCall_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("transferLeg");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("yes") << true << false << QStringLiteral("si sta avviando")
                             << QStringLiteral("holdCall:6,0 startAudioCall:0499");
        QTest::newRow("no") << false << false << QStringLiteral("si sta avviando") << QString();
        QTest::newRow("transfer leg") << true << true << QStringLiteral("impegnati")
                                      << QStringLiteral("holdCall:6,0 startAudioCall:0499");
    }
    void anotherCall()
    {
        QFETCH(bool, answer);
        QFETCH(bool, transferLeg);
        QFETCH(QString, asked);
        QFETCH(QString, expected);
        auto w = window(2);
        QVERIFY(w);
        active(*w, 5, 0);
        active(*w, 6, 1);
        if (transferLeg)
            w->m_atransferline = 5;
        m_prompt->answer = answer;
        w->startAudioCall(QStringLiteral("0499"));
        // Two lines are open, yet a single question covers both.
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_asked.first().contains(asked), qPrintable(m_asked.first()));
        QCOMPARE(engine(*w).join(QLatin1Char(' ')), expected);
        // The starting line was hung up unless the user said no or it was the leg; the test's
        // driver has no voice engine and refuses the hang-up, so the line stays.
        QVERIFY(w->activeLinesMap.contains(5));
        QCOMPARE(EngineRecorder::of(w->m_zpEngine)->hangups, answer && !transferLeg ? QList<int>{5} : QList<int>{});
        w->quitApplication(false, false);
    }

    void ringingCommands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("driver");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("engineCalls");
        QTest::addColumn<bool>("stillRinging");
        QTest::addColumn<bool>("balloonShown");
        // The softphone driver of these tests has no voice engine: it refuses every call command,
        // the hang-up too, so a refused call keeps ringing.
        QTest::newRow("soft answer fails")
            << 2 << true << QStringLiteral("answer") << QStringLiteral("answerAudioCall:9") << true << true;
        // No command is expected because a hang-up goes to the recorder's other list. The driver
        // refuses it, so the line and its balloon stay.
        QTest::newRow("soft refuse") << 2 << true << QStringLiteral("refuse") << QStringLiteral("") << true << true;
        QTest::newRow("soft forward fails")
            << 2 << true << QStringLiteral("forward") << QStringLiteral("transferIncomingCall:9,0499") << true << true;
        QTest::newRow("soft forward cancelled")
            << 2 << true << QStringLiteral("forward-cancel") << QStringLiteral("") << true << true;
        QTest::newRow("soft forward empty")
            << 2 << true << QStringLiteral("forward-empty") << QStringLiteral("") << true << true;
        // Ignoring does not need the other side: the ringing stops here, and both the line and the
        // balloon go.
        QTest::newRow("soft ignore") << 2 << true << QStringLiteral("ignore") << QStringLiteral("stopRinging:9")
                                     << false << false;
        // Line and balloon are checked separately because they can part ways. Without a driver an
        // answer leaves the line ringing but takes the balloon away, while a forward closes both.
        QTest::newRow("soft, no driver, answer")
            << 2 << false << QStringLiteral("answer") << QStringLiteral("") << true << false;
        QTest::newRow("soft, no driver, forward")
            << 2 << false << QStringLiteral("forward") << QStringLiteral("") << false << false;
        QTest::newRow("cti answer") << 0 << false << QStringLiteral("answer") << QStringLiteral("") << true << false;
        QTest::newRow("cti ignore") << 0 << false << QStringLiteral("ignore") << QStringLiteral("") << false << false;
        QTest::newRow("desk, no driver, refuse")
            << 1 << false << QStringLiteral("refuse") << QStringLiteral("") << true << false;
    }
    void ringingCommands()
    {
        QFETCH(int, mode);
        QFETCH(bool, driver);
        QFETCH(QString, command);
        QFETCH(QString, engineCalls);
        QFETCH(bool, stillRinging);
        QFETCH(bool, balloonShown);
        auto w = window(mode, driver);
        QVERIFY(w);
        ringing(*w, 9);
        Balloon::IncomingCallBaloonInfo info;
        info.lineId = 9;
        w->openBalloon(QStringLiteral("ring"), info);
        // Balloons are filed by kind and by a text, for an incoming call its line id. It has to
        // match the lineId set above.
        const Balloon::KeyPair key(Balloon::IncomingCallBalloon, QStringLiteral("9"));
        // Makes sure the balloon was there before the command. Otherwise the rows that expect it
        // to be gone would prove nothing.
        QVERIFY(w->balloonsMap.contains(key));
        m_prompt->text = command == QLatin1String("forward-empty") ? QString() : QStringLiteral("0499");
        m_prompt->textOk = command != QLatin1String("forward-cancel");
        if (command == QLatin1String("answer"))
            w->answerIncomingCall(9, QString());
        else if (command == QLatin1String("refuse"))
            w->refuseIncomingCall(9, QString());
        else if (command == QLatin1String("ignore"))
            w->ignoreIncomingCall(9, QString());
        else
            w->transferIncomingCall(9, QString());
        QCOMPARE(engine(*w).join(QLatin1Char(' ')), engineCalls);
        QCOMPARE(w->incomingLinesMap.contains(9), stillRinging);
        wdgBalloonMessage *balloon = w->balloonsMap.value(key);
        // Shown means still in the map, visible and practically opaque. Opacity and visibility may
        // need some turns of the event loop to settle, so the state is polled. The null check
        // covers a balloon that the command took out of the map.
        QTRY_COMPARE(balloon && balloon->isVisible() && balloon->windowOpacity() > 0.99, balloonShown);
        w->quitApplication(false, false);
    }

    // The lowest ringing id of the category is answered, and only while its counter is up.
    void answerByCategory()
    {
        auto w = window(2);
        QVERIFY(w);
        ringing(*w, 12, 0x2 | 0x40);
        ringing(*w, 11, 0x2 | 0x40);
        ringing(*w, 13, 0x2);
        ringing(*w, 14, 0x1 | 0x200);
        w->answerQExtCall();
        QCOMPARE(engine(*w), QStringList());
        w->m_ringingQueueCalls = 2;
        w->m_ringingExternalCalls = 1;
        w->m_ringingLocalCalls = 1;
        w->m_ringingReturnCalls = 1;
        w->answerQExtCall();
        w->answerDExtCall();
        w->answerLocalCall();
        w->answerRetCall();
        // Four commands give three answers: 11 for the queue, 13 for the direct external call, and
        // 14 once, although the local and the return counter are both up.
        QCOMPARE(engine(*w).join(QLatin1Char(' ')),
                 QStringLiteral("answerAudioCall:11 answerAudioCall:13 answerAudioCall:14"));
        w->answerIncomingCallRequested(99);
        QCOMPARE(engine(*w).size(), 3);
        w->quitApplication(false, false);
    }

    // Hold and retrieve move pages only on the driver's word; retrieve takes the oldest.
    void holdSwap()
    {
        auto w = window(2);
        QVERIFY(w);
        active(*w, 1);
        active(*w, 2);
        w->vLineLayout->setCurrentIndex(0);
        w->activeLinesMap.value(1)->holdCall();
        QCOMPARE(engine(*w), QStringList{QStringLiteral("holdCall:1,0")});
        QVERIFY(w->onHoldLinesMap.isEmpty());
        w->onLineOnHoldChanged(1, false);
        w->onLineOnHoldChanged(2, false);
        w->onLineOnHoldChanged(2, false);
        QCOMPARE(w->onHoldLinesMap.size(), 2);
        QCOMPARE(w->vLineLayout->count(), 2);
        QCOMPARE(w->vLineLayout->widget(0), w->onHoldLinesMap.value(1));
        QCOMPARE(w->vLineLayout->widget(1), w->onHoldLinesMap.value(2));
        QCOMPARE(w->onHoldLinesOrder, (QList<qint64>{1, 2}));
        QCOMPARE(w->btnLine1->property("status").toString(), QStringLiteral("onhold"));
        // With both lines held there is no current call, which is written as -1.
        QCOMPARE(w->m_currentCallLine, qint64(-1));

        // A held line goes on counting: 3661 seconds are one hour, one minute and one second.
        w->updateCallDuration(2, 3661);
        QCOMPARE(w->onHoldLinesMap.value(2)->findChild<QLabel *>(QStringLiteral("lblCallTimer"))->text(),
                 QStringLiteral("01:01:01"));
        w->retrieveHoldCall();
        QCOMPARE(engine(*w).last(), QStringLiteral("holdCall:1,1"));
        w->m_atransferline = 2;
        w->retrieveHoldCall();
        QCOMPARE(engine(*w).size(), 2);
        w->m_atransferline = -1;
        w->onLineOnHoldChanged(1, true);
        // The page returns to index 0, where the held one was, and becomes the visible and current
        // line again.
        QCOMPARE(w->vLineLayout->widget(0), w->activeLinesMap.value(1));
        QCOMPARE(w->vLineLayout->currentIndex(), 0);
        QCOMPARE(w->m_currentCallLine, qint64(1));
        QCOMPARE(w->onHoldLinesOrder, QList<qint64>{2});
        // Held widget went: its retrieve button asks again for line 2.
        // The held line's own button: the live line is put on hold first.
        w->onHoldLinesMap.value(2)->findChild<QPushButton *>(QStringLiteral("btnHold"))->click();
        QCOMPARE(engine(*w).mid(engine(*w).size() - 2).join(QLatin1Char(' ')),
                 QStringLiteral("holdCall:1,0 holdCall:2,1"));
        w->quitApplication(false, false);
    }

    // Mode 0: hold and record send nothing and park goes to the server; hang-up
    // ends the line; a transfer line is not held by the shortcut.
    void ctiHoldParkRecord()
    {
        auto w = window(0);
        QVERIFY(w);
        const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
            + el("Remote", QStringLiteral("0612345")) + el("CalledNum", QStringLiteral("201"));
        QVERIFY(m_fx.play(
            *w,
            {ctiEvent(QStringLiteral("IncomingCall"), QStringLiteral("u3"), QStringLiteral("SIP/201-00000003"), ring),
             ctiEvent(QStringLiteral("AnsweredCall"),
                      QStringLiteral("u3"),
                      QStringLiteral("SIP/201-00000003"),
                      ring)}));
        QVERIFY(w->activeLinesMap.contains(3));
        // Neither of these two shortcuts may have an effect in mode 0. That no line was held is
        // checked after the park request has arrived.
        w->holdActiveCall();
        w->triggerRecActiveCall();
        w->askForParkCall(3);
        w->askForParkCall(8);
        QVERIFY(!requests(QStringLiteral("ParkCall")).isEmpty());
        QCOMPARE(m_fx.server->requestCount(QStringLiteral("ParkCall")), 1);
        QVERIFY(w->onHoldLinesMap.isEmpty());

        ZctiCallDetails out;
        out.uid = QStringLiteral("untouched");
        w->m_currentCallLine = -1;
        w->getActiveCallInfo(out);
        QCOMPARE(out.uid, QStringLiteral("untouched"));
        w->m_currentCallLine = 3;
        w->getActiveCallInfo(out);
        QCOMPARE(out.uid, QStringLiteral("u3"));

        // The arguments are the parked number, the parking slot and the timeout in seconds. The
        // user gets them as one sentence in the tray.
        w->recvdParkCallNotify(QStringLiteral("0612345"), QStringLiteral("701"), QStringLiteral("45"));
        QCOMPARE(m_fx.tray.last(),
                 QStringLiteral("La chiamata in corso con 0612345 è stata parcheggiata sulla stanza di parcheggio 701 "
                                "con un timeout di 45 secondi."));
        w->quitApplication(false, false);
    }

    // The desk phone parks and records by service code; without one the user is told.
    void deskPhoneCodes()
    {
        auto w = window(1);
        QVERIFY(w);
        QVERIFY(w->m_phoneApi);
        active(*w, 4);
        w->askForParkCall(4);
        w->askForRecordCall(4);
        const QString told =
            QStringLiteral("notice|%1|Funzione non disponibile su questo telefono").arg(w->m_guiModeString);
        // One notice for the park and one for the record request, both titled with the mode's
        // name. No service code has been set for either function.
        QCOMPARE(m_asked, (QStringList{told, told}));
        w->quitApplication(false, false);
    }

    // Prompted and dialog starts, the busy question, completion and cancel.
    void transfers()
    {
        auto w = window(2);
        QVERIFY(w);
        // Extension 605 is busy and 606 is in use. Only the busy one leads to a question before a
        // blind transfer.
        w->extenDetailsMap[QStringLiteral("605")].blfStatus = 2;
        w->extenDetailsMap[QStringLiteral("606")].blfStatus = 1;
        // Only startCall rewrites "+".
        w->startCallOrTransfer(QStringLiteral("+3902"));
        QCOMPARE(engine(*w), QStringList{QStringLiteral("startAudioCall:+3902")});
        active(*w, 1);
        // Prompted blind start: held, marked, prompt in the number field.
        w->requestUnTransferEstablishedCall(1);
        // Starting the transfer holds the call at once. The line takes status 2 and goes back to 1
        // when the transfer is cancelled.
        QCOMPARE(engine(*w).last(), QStringLiteral("holdCall:1,0"));
        QCOMPARE(w->m_utransferline, qint64(1));
        QCOMPARE(w->activeLinesMap.value(1)->getCallStatus(), 2);
        QCOMPARE(w->edtCallerNumber->placeholderText(), QStringLiteral("Digita il numero a cui trasferire"));
        // A second start is refused while one is open.
        w->requestTransferEstablishedCall(1);
        QCOMPARE(w->m_atransferline, qint64(-1));
        // The typed number goes to the blind transfer; a busy extension asks, No cancels and retrieves.
        m_prompt->answer = false;
        w->startCallOrTransfer(QStringLiteral("605"));
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().startsWith(QLatin1String("confirm|Interno occupato|L'interno 605 a cui")));
        QCOMPARE(engine(*w).last(), QStringLiteral("holdCall:1,1"));
        QCOMPARE(w->m_utransferline, qint64(-1));
        QCOMPARE(w->activeLinesMap.value(1)->getCallStatus(), 1);
        // An extension in use is not asked about.
        w->unattendedTransferCall(QStringLiteral("606"), 1);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(engine(*w).last(), QStringLiteral("transferEstablishedCall:1,606"));

        // Attended: the consultation call is placed; completion joins when it is answered.
        w->attendedTransferCall(QStringLiteral("0499"), 1);
        QCOMPARE(w->m_atransferline, qint64(1));
        QCOMPARE(engine(*w).mid(engine(*w).size() - 2).join(QLatin1Char(' ')),
                 QStringLiteral("holdCall:1,0 startAudioCall:0499"));
        // The recorded driver places no real call, so nothing announces the consultation line. The
        // test sets its id and number itself before opening the line, and the line then carries
        // the transfer mark.
        w->m_lineToTransferTo = 2;
        w->m_transferTargetNumber = QStringLiteral("0499");
        wdgActiveLine *leg = active(*w, 2, 1);
        QCOMPARE(leg->getTransferMark(), 1);
        w->triggerATransfer();
        QCOMPARE(engine(*w).last(), QStringLiteral("bridgeLinesRemotely:1,2"));

        // Still ringing: the leg is hung up and the held call goes blind to its number.
        leg->setCallStatus(0);
        w->triggerATransfer();
        QCOMPARE(engine(*w).last(), QStringLiteral("transferEstablishedCall:1,0499"));
        QCOMPARE(EngineRecorder::of(w->m_zpEngine)->hangups.last(), 2);
        QCOMPARE(w->m_lineToTransferTo, qint64(-1));
        // A driver without voice engine refuses the hang-up: the leg's line stays until it is closed.
        QVERIFY(w->activeLinesMap.contains(2));
        w->closeWdgActiveLine(2, true);
        QVERIFY(!w->activeLinesMap.contains(2));

        // Cancel with and without retrieve; both reset.
        for (bool retrieve : {true, false}) {
            w->m_atransferline = 1;
            const int before = engine(*w).size();
            // Exactly one command, the retrieve, is added when it is asked for, and none
            // otherwise. The flag is cleared both times.
            w->cancelCallTranfer(1, retrieve);
            QCOMPARE(engine(*w).size() - before, retrieve ? 1 : 0);
            QCOMPARE(w->m_atransferline, qint64(-1));
        }
        // Delete with no current line still resets.
        w->m_currentCallLine = -1;
        w->m_utransferline = 1;
        w->requestCancelTransfer();
        QCOMPARE(w->m_utransferline, qint64(-1));

        // A dialog cancelled cancels the transfer; confirmed, it transfers.
        m_prompt->textOk = false;
        w->askForUnTransferEstablishedCall(1);
        QVERIFY(
            m_asked.last().endsWith(QLatin1String(" - Trasferimento cieco di chiamata|Inserire il numero a cui "
                                                  "trasferire la chiamata:")));
        // The same kind of dialog, now confirmed, for the attended transfer: the consultation call
        // to 0488 is placed last, after the hold.
        m_prompt->textOk = true;
        m_prompt->text = QStringLiteral("0488");
        w->askForTransferEstablishedCall(1);
        QCOMPARE(engine(*w).last(), QStringLiteral("startAudioCall:0488"));

        // Closing the line resets the flags.
        w->closeWdgActiveLine(1, true);
        // A line can end in the middle of a transfer. The flag must not go on pointing to an id
        // that is no longer there.
        QCOMPARE(w->m_atransferline, qint64(-1));
        w->quitApplication(false, false);
    }

    // Mode 0 has no prompted or dialog start; its blind transfer redirects through the server.
    void ctiTransfers()
    {
        auto w = window(0);
        QVERIFY(w);
        active(*w, 1, 1, QStringLiteral("u1"));
        w->requestTransferEstablishedCall(1);
        w->askForUnTransferEstablishedCall(1);
        // Neither start has marked a line or asked for a number.
        QCOMPARE(w->m_atransferline, qint64(-1));
        QVERIFY(m_asked.isEmpty());
        w->unattendedTransferCall(QStringLiteral("0499"));
        // The server knows no call u1: nothing goes out for it.
        QCOMPARE(requests(QStringLiteral("RedirectCall"), 0), QStringList());
        w->quitApplication(false, false);
    }

    // Mode 1: the prompted start holds through the desk phone's transfer keys,
    // and the desk phone completes an answered consultation call itself.
    void deskPhoneTransfer()
    {
        auto w = window(1);
        QVERIFY(w && w->m_phoneApi);
        for (const char *csta : {"csta-1", "csta-2"})
            QVERIFY(QMetaObject::invokeMethod(w->m_phoneApi,
                                              "onPhoneEventEstablishedCall",
                                              Q_ARG(QString, QStringLiteral("0612")),
                                              Q_ARG(QString, QString()),
                                              Q_ARG(QString, QString::fromLatin1(csta))));
        QTRY_COMPARE(w->activeLinesMap.size(), 2);
        const qint64 held = w->activeLinesMap.firstKey();
        const qint64 leg = w->activeLinesMap.lastKey();
        m_fx.server->clearRequests();
        w->requestTransferEstablishedCall(held);
        QCOMPARE(w->m_atransferline, held);
        QCOMPARE(w->activeLinesMap.value(held)->getCallStatus(), 2);
        // How many commands the start takes is up to the phone, so the number is remembered and
        // the completion is expected to add at least one to it.
        const int afterStart = requests(QStringLiteral("PhoneCommand")).size();
        QVERIFY(afterStart >= 1);
        // The second call came from the phone and not from the transfer, so the test names it as
        // the target and makes it the current line.
        w->m_lineToTransferTo = leg;
        w->m_currentCallLine = leg;
        w->triggerATransfer();
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("PhoneCommand"), 5000, afterStart + 1));
        // The phone does the joining, so the user is not asked for anything.
        QCOMPARE(m_asked, QStringList());
        w->quitApplication(false, false);
    }

    void copyToCall()
    {
        // Set before the window is built, because the window's own settings dialog is expected to
        // have it on below.
        m_fx.setIni(QStringLiteral("CTI/CopyToCall"), 1);
        auto w = window(0);
        QVERIFY(w);
        const QString logPath = logToFile(QStringLiteral("zphone.log"));
        QVERIFY(!logPath.isEmpty());
        QVERIFY(w->m_settingsDialog->isCopyToCallEnabled());
        w->extenDetailsMap[QStringLiteral("605")].name = QStringLiteral("Paola");
        w->onCopy2CallToggled(true);
        w->onCopy2CallToggled(true);

        // Lists the numbers now offered for a call. The map also holds balloons of other kinds, so
        // the first half of the key is checked, and the second half is the number.
        const auto offers = [&w] {
            QStringList out;
            for (auto it = w->balloonsMap.cbegin(); it != w->balloonsMap.cend(); ++it)
                if (it.key().first == Balloon::ExternalCallBalloon)
                    out << it.key().second;
            return out;
        };
        // Letters, dot, blanks and hyphen go, while the leading plus stays, which leaves
        // +39021234567.
        QApplication::clipboard()->setText(QStringLiteral("Tel. +39 02-1234 567"));
        QTRY_COMPARE(offers(), QStringList{QStringLiteral("+39021234567")});
        QApplication::clipboard()->setText(QStringLiteral("+39021234567"));
        // The same number copied again must not add another offer. Something that should not
        // happen cannot be polled for, hence the fixed wait here and after the next two texts.
        QTest::qWait(800);
        QCOMPARE(offers(), QStringList{QStringLiteral("+39021234567")});
        QApplication::clipboard()->setText(QStringLiteral("605"));
        QTest::qWait(800);
        QApplication::clipboard()->setText(QStringLiteral("hunter-Secret!"));
        QTest::qWait(800);
        QCOMPARE(offers(), QStringList{QStringLiteral("+39021234567")});

        // Rapid call cannot copy here: it fails and disarms.
        w->globalCopyForRapidCall();
        // Left armed, a later copied number could be taken for the rapid call.
        QVERIFY(!w->m_rapidCallArmed);
        // The inactivity timer exists, idle; its time-out disarms a rapid call and drops the clipboard link.
        QVERIFY(w->m_clipboardInactivityTimer && !w->m_clipboardInactivityTimer->isActive());
        QVERIFY(w->m_clipboardInactivityTimer->isSingleShot());
        QCOMPARE(w->m_clipboardInactivityTimer->interval(), 1500);
        w->m_rapidCallArmed = true;
        // start() with an argument replaces the interval, so the test waits 10 ms instead of 1500.
        // This is why the interval is checked before.
        w->m_clipboardInactivityTimer->start(10);
        QTRY_VERIFY(!w->m_rapidCallArmed);
        logger->flush();
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray written = log.readAll();
        QVERIFY(written.contains("RapidCall request failed"));
        QVERIFY(written.contains("Clipboard changed, but number 605 is an exten, skipping..."));
        QVERIFY(!written.contains("hunter"));
        // Text that is no number is logged only by its length, here 14 characters, so a copied
        // password does not end up in the file. The offered number is kept out as well.
        QVERIFY(written.contains("Clipboard changed, unhandled command... text is:  14 characters, not a number"));
        QVERIFY(!written.contains("+39021234567"));
        w->onCopy2CallToggled(false);
        w->quitApplication(false, false);
    }

    void drops_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Outer blanks, brackets and the dot go, and the plus becomes 00: 0039021234567. With the
        // prefix 9 this gives 90039021234567.
        QTest::newRow("international") << QStringLiteral(" +39 (02) 1234.567 ")
                                       << QStringLiteral("startAudioCall:90039021234567");
        // Without the hyphen the number is 90455. It already begins with the prefix 9, which is
        // not added a second time.
        QTest::newRow("prefixed already") << QStringLiteral("9-0455") << QStringLiteral("startAudioCall:90455");
        QTest::newRow("extension") << QStringLiteral("605") << QStringLiteral("startAudioCall:605");
        // A name leaves no digits to dial, so dropping it must not start a call.
        QTest::newRow("no digits") << QStringLiteral("Mario Rossi") << QString();
    }
    void drops()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto w = window(2);
        QVERIFY(w);
        w->extenDetailsMap[QStringLiteral("605")].name = QStringLiteral("Paola");
        w->m_servicesCodes.insert(21, QStringLiteral("9"));
        // The drop event keeps just a pointer to this object, so it has to live until dropEvent()
        // has returned.
        QMimeData mime;
        mime.setText(text);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The event goes straight to the handler, without the drag-enter step that would come
        // first in real use.
        w->dropEvent(&drop);
        QCOMPARE(engine(*w).join(QLatin1Char(' ')), expected);
        w->quitApplication(false, false);
    }
};

// Creates the application object and runs the test slots. The moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestZPGuiCommands)
#include "tst_zpguicommands.moc"
