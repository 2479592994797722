// The window's call records and line ids, its balloons, the ringing-call
// processor and the automatic actions. Most cases run on a window that finds
// no CTI server; the incoming-call case logs in to the fake CTI server and has
// it push the call.
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "ZPGui.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTrayMessages.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "wdgActiveLine.h"
#include "wdgBalloonMessage.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDesktopServices>
#include <QtTest/QtTest>

namespace
{
// Stands in for the dialogs, so no case blocks on a modal window. Questions get yes, a request to
// edit credentials gets no, and messages are stored for the test to read.
class QuietPrompt : public ZPGuiPrompt
{
public:
    bool confirm(QWidget *, const QString &, const QString &, const QString &) override
    {
        return true;
    }
    void inform(QWidget *, const QString &title, const QString &text) override
    {
        // Title and text are joined with a bar, so a test can tell where the title ends.
        // updateError searches for the bar to tie a phrase to the end of the title.
        informed << title + QLatin1Char('|') + text;
    }
    bool editCredentials(ZSettingsDialog *) override
    {
        return false;
    }
    QStringList informed;
};

// Swallows the tray messages, so a run neither needs a system tray nor leaves notices on the
// desktop.
class QuietTray : public ZPGuiTrayMessages
{
public:
    void show(QSystemTrayIcon *, const QString &, const QString &, QSystemTrayIcon::MessageIcon, int) override
    {
    }
};

using Flags = LINKORA::CallAttributeFlags;
} // namespace

// Receives the URLs of the test scheme that the actions open.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    // Grows by one entry per opened URL. QDesktopServices fills it through the handler set in
    // initTestCase, so the cases wait for its size with QTRY_COMPARE and check the content
    // afterwards.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name as a string, so it must stay a slot with exactly one
    // QUrl argument. A renamed slot would still compile, but no URL would arrive.
    void open(const QUrl &url)
    {
        urls << url;
    }
};

// Each case builds its own window on a fresh settings directory, feeds it call data directly or
// through the fake server, and then reads the window's maps, counters and balloons. Settings and
// actions have to be written before the window is made.
class TestZPGuiCalls : public QObject
{
    Q_OBJECT

private:
    // A call event reported while a burst is handled waits for the window's
    // next turn: the test's own reports are handled before it looks.
    static void settle(ZPGui &w)
    {
        // Runs the event loop until the queue is empty. On a timeout the macro records the failure
        // but returns from this helper alone, so the calling case goes on to its next line.
        QTRY_VERIFY(w.m_callEvents.empty());
    }
    // Holds the settings, the dump program and its output for one case. init replaces it, and
    // replacing it deletes the previous directory with its content.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lives as long as the test object, since the URL handler keeps pointing to it between
    // initTestCase and cleanupTestCase. init empties it before each case.
    UrlSink m_sink;
    // Path of the small shell script written by init. actionValues uses it as the program of an
    // action.
    QString m_argDump;
    // File the script appends to. It is not emptied within a case, so readers have to count runs
    // or look at its tail.
    QString m_argOut;

    void setIni(const QString &key, const QVariant &value)
    {
        // The settings object is a temporary: its destructor writes the value to disk at the end
        // of this statement, so a window built afterwards reads it from the file.
        QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).setValue(key, value);
    }
    // Actions of the settings store, as (event, type, text).
    void setActions(const QList<std::tuple<int, int, QString>> &actions)
    {
        QSettings s(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat);
        // Drops the whole group first; otherwise a shorter list would leave higher numbered
        // entries of an earlier call in place.
        s.remove(QStringLiteral("ACTIONS"));
        int i = 0;
        for (const auto &a : actions) {
            // Entries are numbered from 1, so the first action is stored as ACTIONS/1/event,
            // ACTIONS/1/actionType and ACTIONS/1/actionText. In the cases below type 0 carries a
            // URL and type 1 a command line.
            const QString entry = QStringLiteral("ACTIONS/%1/").arg(++i);
            s.setValue(entry + QLatin1String("event"), std::get<0>(a));
            s.setValue(entry + QLatin1String("actionType"), std::get<1>(a));
            s.setValue(entry + QLatin1String("actionText"), std::get<2>(a));
        }
    }
    // A window on the settings written so far, started in mode 0 against an
    // address where no server listens, then put into the mode of the case.
    std::unique_ptr<ZPGui> window(int mode = 0)
    {
        ZctiConfig c;
        c.ctiAddress = QStringLiteral("127.0.0.1:1");
        c.user = QStringLiteral("201@tenant.example");
        c.password = QStringLiteral("secret");
        c.requestedMode = 0;
        auto w = std::make_unique<ZPGui>(c);
        w->setPrompt(std::make_unique<QuietPrompt>());
        w->setTrayMessages(std::make_unique<QuietTray>());
        w->start();
        // Set after start, so the window has started as in mode 0 whatever the argument is.
        // Another mode changes just the decisions that read m_appMode; a case that needs a phone
        // engine has to supply the pointer itself, as clickToCall does.
        w->m_appMode = mode;
        return w;
    }
    // The arguments the dump program received, one per line.
    QStringList dumpedArguments(int runs = 1)
    {
        // Filled inside the lambda on the successful poll, and returned only if that poll came
        // before the time limit.
        QStringList lines;
        const bool done = QTest::qWaitFor(
            [&] {
                // The file is opened anew at each poll, because the program runs on its own and
                // may not have created it yet. A failed open just means another try.
                QFile f(m_argOut);
                if (!f.open(QIODevice::ReadOnly))
                    return false;
                const QString text = QString::fromUtf8(f.readAll());
                // The end marker is written after the arguments of a run, so enough markers mean
                // that the runs are complete. The count is a minimum: the second call for a second
                // name passes 2, because the first run's text is still in the file.
                if (text.count(QStringLiteral("--end--\n")) < runs)
                    return false;
                lines = text.split(QLatin1Char('\n'));
                // The text ends in a line feed, so the split leaves an empty last element. For the
                // single argument a, the text "a\n--end--\n" gives a, --end-- and an empty string,
                // and the empty one goes.
                lines.removeLast();
                return true;
            },
            10000);
        // A timeout yields a list that no real run produces, so the comparison in the caller fails
        // with a readable value.
        return done ? lines : QStringList{QStringLiteral("no run")};
    }
    static int balloonsOfLine(ZPGui &w, qint64 lineId)
    {
        int n = 0;
        for (auto it = w.balloonsMap.cbegin(); it != w.balloonsMap.cend(); ++it)
            n += it.key().second == QString::number(lineId);
        return n;
    }
    static QString balloonText(ZPGui &w, int type, qint64 lineId)
    {
        // A missing key gives a null pointer, which is reported as "(none)". That keeps a balloon
        // that is absent apart from one with an empty message.
        const wdgBalloonMessage *b =
            w.balloonsMap.value(Balloon::KeyPair(Balloon::BalloonType(type), QString::number(lineId)));
        return b ? b->message() : QStringLiteral("(none)");
    }

private slots:
    void initTestCase()
    {
        // The handler is registered for the whole process and for this scheme alone, so URLs of
        // the test actions reach m_sink instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("zctitest"), &m_sink, "open");
        // The fake server's certificate has to be accepted before ctiIncomingCall can log in. A
        // failure here stops the run with the reason instead of a login timeout later.
        QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    }

    void cleanupTestCase()
    {
        // QDesktopServices holds a plain pointer to m_sink, so the handler is removed while the
        // sink still exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("zctitest"));
    }

    void init()
    {
        m_sink.urls.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Must come before the setIni calls, which ask ZSETTINGS for the file path each time.
        // Called earlier, they would write to whatever directory was set before.
        ZSETTINGS::setSettingsDirPath(m_dir->path());
        // The expected texts in this class are Italian, so every case starts from the same
        // language setting.
        setIni(QStringLiteral("CTI/Language"), 0);
        setIni(QStringLiteral("CTI/PopupCall"), 1);
        // A small real program: writes each argument on its own line.
        QDir(m_dir->path()).mkpath(QStringLiteral("bin"));
        m_argDump = m_dir->filePath(QStringLiteral("bin/argdump"));
        m_argOut = m_dir->filePath(QStringLiteral("args.txt"));
        QFile script(m_argDump);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The first printf writes each quoted argument on a line of its own, so blanks inside an
        // argument survive. The second one needs the double dash, because its format begins with
        // dashes and would be read as an option. Both append to the output file.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n"
                                    "printf -- '--end--\\n' >> '%1'\n")
                         .arg(m_argOut)
                         .toUtf8());
        // Closing flushes the text, and it has to happen before the script is run: Linux refuses
        // to execute a file that is still open for writing.
        script.close();
        // Without the execute permission the action could not start the script. Read permission is
        // needed too, since the shell named in the first line reads the file.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void cleanup()
    {
        // Widgets released with deleteLater are destroyed here, while the settings path still
        // points to the directory of this case. The order with the next line matters for any
        // destructor that reads or writes settings.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZSETTINGS::setSettingsDirPath(QString());
    }

    // The id is the hexadecimal number after the last dash, without a semicolon suffix. Whatever
    // does not yield such a number gives -1, which the window treats as no line.
    void lineIdFromChannel_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<qint64>("lineId");
        // 0000001a is 1 * 16 + 10 = 26. The same channel and id come back in several cases below.
        QTest::newRow("sip") << "SIP/201-0000001a" << qint64(26);
        QTest::newRow("upper case, suffix") << "SIP/201-0000001A;1" << qint64(26);
        // The part after the last dash is 12;2. Without the suffix that leaves hexadecimal 12,
        // which is 18 and not 12.
        QTest::newRow("last dash counts") << "Local/201-exten-12;2" << qint64(18);
        QTest::newRow("nothing after dash") << "SIP/201-" << qint64(-1);
        QTest::newRow("not hexadecimal") << "SIP/trunk-xyz" << qint64(-1);
        QTest::newRow("no dash") << "SIP/201" << qint64(-1);
        // With no dash the whole text is tried as a number: 1f is 1 * 16 + 15 = 31. SIP/201 in the
        // row above fails the same attempt because of its letters and slash.
        QTest::newRow("no dash, all digits") << "1f" << qint64(31);
        // The highest value that a qint64 line id can take; the next row no longer fits the signed
        // type and counts as no number.
        QTest::newRow("largest") << "SIP/x-7fffffffffffffff" << qint64(0x7fffffffffffffffLL);
        QTest::newRow("above 64 bits signed") << "SIP/x-ffffffffffffffff" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }

    void lineIdFromChannel()
    {
        QFETCH(QString, channel);
        QFETCH(qint64, lineId);
        QCOMPARE(ZPGui::computeLineIdFromChannel(channel), lineId);
    }

    // The line that shows a channel: active lines first, the flags choose the
    // channel; phone-driven the widgets decide, otherwise the name does.
    void lineOfChannel()
    {
        auto w = window(0);
        auto *ringing = new wdgIncomingCallLine;
        ringing->setLocalChannel(QStringLiteral("SIP/201-0000001a"));
        ringing->setRemoteChannel(QStringLiteral("SIP/trunk-00000001"));
        w->incomingLinesMap.insert(7, ringing);
        auto *active = new wdgActiveLine;
        active->setLocalChannel(QStringLiteral("SIP/201-0000001a"));
        w->activeLinesMap.insert(5, active);

        QCOMPARE(w->findLineIdForChannel(QStringLiteral("SIP/201-0000001a"), true, false), qint64(5));
        // With both flags off nothing is compared, so even a channel that is present gives -1.
        QCOMPARE(w->findLineIdForChannel(QStringLiteral("SIP/201-0000001a"), false, false), qint64(-1));
        QCOMPARE(w->findLineIdForChannel(QStringLiteral("SIP/trunk-00000001"), true, false), qint64(-1));
        // The remote channel is known to the ringing line alone, so it is found once the second
        // flag is on; the call before it, without that flag, misses it.
        QCOMPARE(w->findLineIdForChannel(QStringLiteral("SIP/trunk-00000001"), true, true), qint64(7));
        // An active line under no id hands over to the ringing lines.
        w->activeLinesMap.insert(-1, w->activeLinesMap.take(5));
        QCOMPARE(w->findLineIdForChannel(QStringLiteral("SIP/201-0000001a"), true, false), qint64(7));

        // No widget has this channel. In mode 0 the id comes from the name, ff = 255; in mode 2
        // the widgets are asked and the same channel gives -1.
        QCOMPARE(w->getLineIdFromLocalChannel(QStringLiteral("SIP/201-000000ff")), qint64(255));
        w->m_appMode = 2;
        QCOMPARE(w->getLineIdFromLocalChannel(QStringLiteral("SIP/201-000000ff")), qint64(-1));
        // This variant accepts the remote channel as well, so in mode 2 the trunk channel leads to
        // the ringing line.
        QCOMPARE(w->getLineIdFromChannel(QStringLiteral("SIP/trunk-00000001")), qint64(7));
    }

    void remoteNumName()
    {
        auto w = window(0);
        auto *active = new wdgActiveLine;
        active->setRemoteName(QStringLiteral("Anna"));
        w->activeLinesMap.insert(3, active);
        // A name without a number is still returned as long as no other line with this id has more
        // to offer.
        QCOMPARE(w->getRemoteNumNameFromLineId(3), qMakePair(QString(), QStringLiteral("Anna")));
        auto *ringing = new wdgIncomingCallLine;
        ringing->setRemoteNum(QStringLiteral("0612"));
        ringing->setRemoteName(QStringLiteral("Bruno"));
        w->incomingLinesMap.insert(3, ringing);
        // The active line has no number, so the ringing line supplies the whole pair. Number and
        // name come from the same line and are not mixed: Anna does not appear next to 0612.
        QCOMPARE(w->getRemoteNumNameFromLineId(3), qMakePair(QStringLiteral("0612"), QStringLiteral("Bruno")));
        active->setRemoteNum(QStringLiteral("0699"));
        // Once the active line has a number it takes precedence again, and the ringing line's 0612
        // and Bruno are ignored.
        QCOMPARE(w->getRemoteNumNameFromLineId(3), qMakePair(QStringLiteral("0699"), QStringLiteral("Anna")));
        // An id that neither map knows yields two empty strings.
        QCOMPARE(w->getRemoteNumNameFromLineId(4), qMakePair(QString(), QString()));
    }

    // Not phone-driven, a new local channel moves the line to the id of the
    // channel: widgets, record, pending answer and balloon keys.
    void localInfoMovesLine()
    {
        auto w = window(0);
        w->processIncomingCall(26,
                               QStringLiteral("u1"),
                               QStringLiteral("0612"),
                               QStringLiteral("Anna"),
                               QStringLiteral("SIP/trunk-1"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-0000001a"),
                               Flags());
        // Active and held widgets are added by hand under the same id, so that one update has to
        // move an entry in each of the three widget maps.
        auto *active = new wdgActiveLine;
        w->activeLinesMap.insert(26, active);
        auto *held = new wdgOnHoldLine;
        w->onHoldLinesMap.insert(26, held);
        // Pending answers are keyed by number, not by line id. The move therefore has to find this
        // record by its lineId field, and its key stays 0612.
        auto *answered = new ZctiCallDetails;
        answered->lineId = 26;
        w->pendingAnsweredCallsMap.insert(QStringLiteral("0612"), answered);
        QCOMPARE(balloonsOfLine(*w, 26), 1);

        // An empty channel must leave the line alone; it must not be taken for a channel without
        // an id that would send the line to -1.
        w->updateLineLocalInfo(26, QString());
        QVERIFY(w->callDetailsMap.contains(26));

        // 2b is 2 * 16 + 11 = 43, so the line changes from 26 to 43.
        w->updateLineLocalInfo(26, QStringLiteral("SIP/201-0000002b"));
        QCOMPARE(w->callDetailsMap.keys(), QList<qint64>{43});
        // The id is stored twice, as the map key and inside the object. Both have to change
        // together, or later lookups through the object would lead to the old line. The same holds
        // for the widgets checked next.
        QCOMPARE(w->callDetailsMap.value(43)->lineId, qint64(43));
        QCOMPARE(w->callDetailsMap.value(43)->localChannel, QStringLiteral("SIP/201-0000002b"));
        QCOMPARE(w->incomingLinesMap.keys(), QList<qint64>{43});
        QCOMPARE(w->incomingLinesMap.value(43)->getLineId(), qint64(43));
        QCOMPARE(w->incomingLinesMap.value(43)->getLocalChannel(), QStringLiteral("SIP/201-0000002b"));
        QCOMPARE(w->activeLinesMap.value(43), active);
        QCOMPARE(active->getLineId(), qint64(43));
        QCOMPARE(w->onHoldLinesMap.value(43), held);
        QCOMPARE(held->getLineId(), qint64(43));
        QCOMPARE(answered->lineId, qint64(43));
        QCOMPARE(balloonsOfLine(*w, 26), 0);
        const wdgBalloonMessage *balloon = w->balloonsMap.value({Balloon::IncomingCallBalloon, QStringLiteral("43")});
        QVERIFY(balloon);
        QCOMPARE(static_cast<const Balloon::IncomingCallBaloonInfo *>(balloon->balloonInfo())->lineId, qint64(43));

        // A channel without a number keeps the line where it is.
        w->updateLineLocalInfo(43, QStringLiteral("Local/none"));
        // "none" is not hexadecimal, so no id can be computed. The line stays at 43, but the new
        // channel is still stored in the record.
        QCOMPARE(w->callDetailsMap.keys(), QList<qint64>{43});
        QCOMPARE(w->callDetailsMap.value(43)->localChannel, QStringLiteral("Local/none"));
    }

    // A line already under the new id is closed, never overwritten in the maps.
    void localInfoDisplacesLine()
    {
        auto w = window(0);
        // The channel is padded to eight hexadecimal digits: 26 gives SIP/201-0000001a and 43
        // gives SIP/201-0000002b. Both calls carry FROM_IBL, so both are counted as external.
        for (qint64 line : {26, 43})
            w->processIncomingCall(line,
                                   QStringLiteral("u%1").arg(line),
                                   QStringLiteral("06%1").arg(line),
                                   QString(),
                                   QString(),
                                   QStringLiteral("201"),
                                   QStringLiteral("SIP/201-%1").arg(line, 8, 16, QLatin1Char('0')),
                                   Flags(LINKORA::FROM_IBL));
        QCOMPARE(w->m_ringingExternalCalls, 2);
        // A QPointer turns null when its object is destroyed, which lets the end of the case prove
        // that the displaced widget was deleted and not just dropped from the map.
        QPointer<wdgIncomingCallLine> displaced = w->incomingLinesMap.value(43);
        w->updateLineLocalInfo(26, QStringLiteral("SIP/201-0000002b"));
        QCOMPARE(w->callDetailsMap.size(), 1);
        // The moved call wins: id 43 now holds u26, and u43 is gone from the records and the
        // ringing lines.
        QCOMPARE(w->callDetailsMap.value(43)->uid, QStringLiteral("u26"));
        QCOMPARE(w->incomingLinesMap.size(), 1);
        QCOMPARE(w->incomingLinesMap.value(43)->getCallId(), QStringLiteral("u26"));
        // Closing the displaced line also takes it out of the ringing count, from 2 to 1.
        // Overwriting the map entry would have left the count too high.
        QCOMPARE(w->m_ringingExternalCalls, 1);
        QCOMPARE(w->balloonsMap.size(), 1);
        // The widget is not necessarily deleted at once, so the check lets the event loop run
        // until it is.
        QTRY_VERIFY(displaced.isNull());
    }

    // Phone-driven, the line keeps the phone's id and only learns the channel.
    void localInfoPhoneDriven()
    {
        auto w = window(2);
        w->processIncomingCall(1,
                               QStringLiteral("u1"),
                               QStringLiteral("0612"),
                               QString(),
                               QString(),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-00000001"),
                               Flags());
        w->updateLineLocalInfo(1, QStringLiteral("SIP/201-0000002b"));
        QCOMPARE(w->callDetailsMap.keys(), QList<qint64>{1});
        QCOMPARE(w->callDetailsMap.value(1)->localChannel, QStringLiteral("SIP/201-0000002b"));
        QCOMPARE(w->incomingLinesMap.value(1)->getLocalChannel(), QStringLiteral("SIP/201-0000002b"));
        QCOMPARE(balloonsOfLine(*w, 1), 1);
    }

    // The name shown is looked for in this order: the contact of the number, then the third part
    // of an R: name, then the name as received.
    void remoteInfo_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("returning call") << "0699"
                                        << "R:201:Reception"
                                        << "Reception";
        QTest::newRow("plain name") << "0699"
                                    << "Anna"
                                    << "Anna";
        // Without the outbound prefix 0 the number is the extension 612.
        QTest::newRow("outside number, contact") << "0612"
                                                 << "R:201:Reception"
                                                 << "Laura Bianchi";
        // The directory has both 0305 and 305. The number is tried whole before the prefix is cut,
        // so the entry under 305, named Wrong, must not be picked.
        QTest::newRow("extension, looked up whole") << "0305"
                                                    << "Anna"
                                                    << "Centralino";
    }

    // The line shows the contact's or the returning party's name; the records
    // keep the name as received.
    void remoteInfo()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        auto w = window(0);
        // Entry 21 of the service codes supplies the outbound prefix, which is 0 here. It has to
        // be in place before the call is processed.
        w->m_servicesCodes.insert(21, QStringLiteral("0"));
        w->extenDetailsMap.insert(QStringLiteral("612"),
                                  ZctiExtenDetails(QStringLiteral("612"), QStringLiteral("Laura Bianchi")));
        w->extenDetailsMap.insert(QStringLiteral("0305"),
                                  ZctiExtenDetails(QStringLiteral("0305"), QStringLiteral("Centralino")));
        w->extenDetailsMap.insert(QStringLiteral("305"),
                                  ZctiExtenDetails(QStringLiteral("305"), QStringLiteral("Wrong")));
        w->processIncomingCall(9,
                               QStringLiteral("u9"),
                               QStringLiteral("201"),
                               QString(),
                               QStringLiteral("SIP/201-9"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-00000009"),
                               Flags());
        // A pending answer under the same number, used below to check that the update reaches this
        // map too.
        auto *answered = new ZctiCallDetails;
        w->pendingAnsweredCallsMap.insert(number, answered);

        // Without a number the whole update is ignored: the old number stays, and the check
        // further down shows that the channel SIP/x-1 was not taken either.
        w->updateLineRemoteInfo(9, QString(), name, QStringLiteral("SIP/x-1"));
        QCOMPARE(w->incomingLinesMap.value(9)->getRemoteNum(), QStringLiteral("201"));

        w->updateLineRemoteInfo(9, number, name);
        const wdgIncomingCallLine *line = w->incomingLinesMap.value(9);
        QCOMPARE(line->getRemoteName(), shown);
        QCOMPARE(line->getRemoteNum(), number);
        // The call above passed no channel, so the one known since the call arrived is kept.
        QCOMPARE(line->getRemoteChannel(), QStringLiteral("SIP/201-9"));
        const ZctiCallDetails *record = w->callDetailsMap.value(9);
        QCOMPARE(record->remoteName, name);
        QCOMPARE(record->remoteNum, number);
        QCOMPARE(record->remoteChannel, QStringLiteral("SIP/201-9"));
        QCOMPARE(answered->remoteName, name);

        // The line and record pointers taken earlier are read again after this call, so the update
        // has to change the objects in place and not replace them.
        w->updateLineRemoteInfo(9, number, name, QStringLiteral("SIP/trunk-2"));
        QCOMPARE(line->getRemoteChannel(), QStringLiteral("SIP/trunk-2"));
        QCOMPARE(record->remoteChannel, QStringLiteral("SIP/trunk-2"));
    }

    // A repeated key updates the open balloon; a new balloon takes the lowest
    // free slot; the closing frees the key at once.
    void windowBalloons()
    {
        auto w = window(0);
        Balloon::OutgoingCallBaloonInfo offer(Balloon::ExternalCallBalloon);
        offer.number = QStringLiteral("0612");
        wdgBalloonMessage *first = w->openBalloon(QStringLiteral("one"), offer);
        QVERIFY(first);
        offer.extraInfo = QStringLiteral("again");
        // A null result means that the key, here type and number, is already open. The shown text
        // stays "one", while the info behind the balloon is replaced by the new one.
        QCOMPARE(w->openBalloon(QStringLiteral("two"), offer), nullptr);
        QCOMPARE(w->balloonsMap.size(), 1);
        QCOMPARE(first->message(), QStringLiteral("one"));
        QCOMPARE(static_cast<const Balloon::OutgoingCallBaloonInfo *>(first->balloonInfo())->extraInfo,
                 QStringLiteral("again"));

        // The three balloons occupy slots 0, 1 and 2, counted from the first one opened.
        QList<wdgBalloonMessage *> open{first};
        for (const char *number : {"0613", "0614"}) {
            offer.number = QLatin1String(number);
            open << w->openBalloon(QStringLiteral("n"), offer);
        }
        QCOMPARE(open.at(2)->stackSlot(), 2);
        // The map loses the entry when the animation starts, not when it ends, so the same number
        // can be offered again while the old balloon is still fading.
        open.at(0)->startHideAnimation();
        QCOMPARE(w->balloonsMap.size(), 2);
        offer.number = QStringLiteral("0612");
        wdgBalloonMessage *again = w->openBalloon(QStringLiteral("three"), offer);
        QVERIFY(again);
        // Slots 1 and 2 are taken, so the new balloon gets the gap at 0 and not slot 3.
        QCOMPARE(again->stackSlot(), 0);
        // Three different vertical positions show that no two open balloons lie on the same spot.
        QSet<int> ys;
        for (const wdgBalloonMessage *b : qAsConst(w->balloonsMap))
            ys << b->y();
        QCOMPARE(ys.size(), 3);

        // Update notices: one balloon, the newest version in it.
        w->onUpdatesAvailable(QStringLiteral("4.2.0"));
        // The update balloon's key has no number in it, so the second notice finds the first one
        // open. As above, the message keeps 4.2.0 and the info takes 4.3.0.
        w->onUpdatesAvailable(QStringLiteral("4.3.0"));
        const wdgBalloonMessage *update = w->balloonsMap.value({Balloon::UpdatesBalloon, QString()});
        QVERIFY(update);
        // The question as the heading, shown whole; the news as the message.
        QCOMPARE(update->additionalInfo(), QStringLiteral("Aggiornare ora?"));
        QCOMPARE(update->message(), QStringLiteral("Nuova versione disponibile: 4.2.0"));
        const auto *question = update->findChild<QLabel *>(QStringLiteral("lblAdditionalInfo"));
        QVERIFY(question && question->isVisible());
        // The label's inner width has to hold the full text in its font; a narrower label would
        // cut the question off even though text() returns all of it.
        QVERIFY(question->contentsRect().width() >= question->fontMetrics().horizontalAdvance(question->text()));
        QCOMPARE(static_cast<const Balloon::UpdatesBaloonInfo *>(update->balloonInfo())->newVersion,
                 QStringLiteral("4.3.0"));
    }

    // The columns are the call as received, followed by the balloon's message, its additional line
    // and the query the action must open. The window of the case has prefix 0 and the contacts 612
    // and 0305.
    void incomingDisplay_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("actionQuery");
        const int ext = LINKORA::FROM_LOCAL_EXTEN;
        // Just one 0 is cut, so 00612 becomes 0612. A second cut would give 612 and wrongly show
        // Laura Bianchi.
        QTest::newRow("outside, prefix cut once") << "00612"
                                                  << "Anna" << 0 << ""
                                                  << ""
                                                  << "Chiamata in arrivo da:\nAnna (0612)"
                                                  << ""
                                                  << "n=0612&c=Anna";
        // The number is in the directory as it stands, so it is shown and passed on with its 0.
        QTest::newRow("known extension keeps prefix") << "0305"
                                                      << "" << ext << ""
                                                      << ""
                                                      << "Chiamata in arrivo da:\nCentralino (0305)"
                                                      << ""
                                                      << "n=0305&c=Centralino";
        // The flag alone does not protect the prefix: 0777 is not in the directory, so it is cut
        // to 777 and c stays empty.
        QTest::newRow("flagged, not in directory") << "0777"
                                                   << "" << ext << ""
                                                   << ""
                                                   << "Chiamata in arrivo da:\n777"
                                                   << ""
                                                   << "n=777&c=";
        // The ringing line names the returning party on the balloon too.
        QTest::newRow("returning call") << "0699"
                                        << "R:201:Reception" << int(LINKORA::XFER_RETURN) << ""
                                        << ""
                                        << "Chiamata in arrivo da:\nReception (699)"
                                        << "Ritorno da: 201"
                                        << "n=699&c=Reception";
        // Cut to 612 the number has a contact, and the contact's name beats Reception. The blank
        // in it reaches the query as %20.
        QTest::newRow("returning call, contact") << "0612"
                                                 << "R:201:Reception" << int(LINKORA::XFER_RETURN) << ""
                                                 << ""
                                                 << "Chiamata in arrivo da:\nLaura Bianchi (612)"
                                                 << "Ritorno da: 201"
                                                 << "n=612&c=Laura%20Bianchi";
        QTest::newRow("queue wins over group") << "0699"
                                               << "Anna" << 0 << "Vendite"
                                               << "Commerciale"
                                               << "Chiamata in arrivo da:\nAnna (699)"
                                               << "Coda: Vendite"
                                               << "n=699&c=Anna";
        QTest::newRow("group only") << "0699"
                                    << "Anna" << 0 << ""
                                    << "Commerciale"
                                    << "Chiamata in arrivo da:\nAnna (699)"
                                    << "Gruppo: Commerciale"
                                    << "n=699&c=Anna";
        // The name equals the number after the cut, so the balloon shows it once. The action still
        // receives it as callername.
        QTest::newRow("name repeats number") << "0699"
                                             << "699" << 0 << ""
                                             << ""
                                             << "Chiamata in arrivo da:\n699"
                                             << ""
                                             << "n=699&c=699";
    }

    // How a ringing caller is shown and passed to the actions; the record and
    // the ringing line keep what was received.
    void incomingDisplay()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, flags);
        QFETCH(QString, queue);
        QFETCH(QString, group);
        QFETCH(QString, balloon);
        QFETCH(QString, info);
        QFETCH(QString, actionQuery);
        // Stored before the window is built, like the setting below, because the window works on
        // the settings written up to that moment.
        setActions({{0, 0, QStringLiteral("zctitest://crm/in?n=<callernum>&c=<callername>")}});
        setIni(QStringLiteral("CTI/actionsToExten"), 1);
        auto w = window(0);
        w->m_servicesCodes.insert(21, QStringLiteral("0"));
        w->extenDetailsMap.insert(QStringLiteral("612"),
                                  ZctiExtenDetails(QStringLiteral("612"), QStringLiteral("Laura Bianchi")));
        w->extenDetailsMap.insert(QStringLiteral("0305"),
                                  ZctiExtenDetails(QStringLiteral("0305"), QStringLiteral("Centralino")));
        w->processIncomingCall(5,
                               QStringLiteral("u5"),
                               number,
                               name,
                               QStringLiteral("SIP/trunk-5"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-00000005"),
                               Flags(flags),
                               queue,
                               group);
        QCOMPARE(balloonText(*w, 0, 5), balloon);
        const wdgBalloonMessage *b = w->balloonsMap.value({Balloon::IncomingCallBalloon, QStringLiteral("5")});
        QCOMPARE(b->additionalInfo(), info);
        // The info behind the balloon keeps the number with its prefix; the cut applies to the
        // text on the balloon and to the values of the action.
        QCOMPARE(static_cast<const Balloon::IncomingCallBaloonInfo *>(b->balloonInfo())->callerNumber, number);
        const ZctiCallDetails *record = w->callDetailsMap.value(5);
        QCOMPARE(record->remoteNum, number);
        QCOMPARE(record->remoteName, name);
        QCOMPARE(record->direction, 1);
        QCOMPARE(w->incomingLinesMap.value(5)->getRemoteNum(), number);
        QTRY_COMPARE(m_sink.urls.size(), 1);
        // The encoded form is compared, since the decoded one would not show whether the blank in
        // a name was escaped.
        QCOMPARE(m_sink.urls.first().query(QUrl::FullyEncoded), actionQuery);
    }

    void ringingCounters_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<int>>("counters"); // return, local, queue, external
        // TO_QUEUE takes precedence over FROM_IBL, so a queue call from outside is not counted as
        // external too.
        QTest::newRow("queue call") << int(LINKORA::FROM_IBL | LINKORA::TO_QUEUE) << QList<int>{0, 0, 1, 0};
        // An extension calling a queue is the one row that raises two counters, local and queue.
        QTest::newRow("queue call from an extension")
            << int(LINKORA::FROM_IBL | LINKORA::TO_QUEUE | LINKORA::FROM_LOCAL_EXTEN) << QList<int>{0, 1, 1, 0};
        QTest::newRow("outside line") << int(LINKORA::FROM_IBL) << QList<int>{0, 0, 0, 1};
        // A returning call counts as a return and nothing else, even if it comes from an
        // extension.
        QTest::newRow("returning, from an extension")
            << int(LINKORA::XFER_RETURN | LINKORA::FROM_LOCAL_EXTEN) << QList<int>{1, 0, 0, 0};
        // Click-to-call rings at the user's own request and raises no counter. Closing it must
        // then not push a counter below zero.
        QTest::newRow("click-to-call") << int(LINKORA::CLICK_TO_CALL | LINKORA::FROM_IBL) << QList<int>{0, 0, 0, 0};
    }

    // A ringing line is counted once however often it is processed, and
    // leaves the count when it closes.
    void ringingCounters()
    {
        QFETCH(int, flags);
        QFETCH(QList<int>, counters);
        auto w = window(0);
        // The order of this list has to match the comment on the counters column, because the two
        // lists are compared position by position.
        auto counts = [&] {
            return QList<int>{w->m_ringingReturnCalls,
                              w->m_ringingLocalCalls,
                              w->m_ringingQueueCalls,
                              w->m_ringingExternalCalls};
        };
        // Three passes stand for repeated events of one call. Counting every pass would give 3
        // where 1 is expected.
        for (int i = 0; i < 3; ++i)
            w->processIncomingCall(8,
                                   QStringLiteral("u8"),
                                   QStringLiteral("0612"),
                                   QString(),
                                   QString(),
                                   QStringLiteral("201"),
                                   QStringLiteral("SIP/201-8"),
                                   Flags(flags));
        QCOMPARE(counts(), counters);
        w->closeWdgIncomingLine(8);
        QCOMPARE(counts(), (QList<int>{0, 0, 0, 0}));
        QVERIFY(w->incomingLinesMap.isEmpty());
    }

    // The actions run once per line; a second processing updates the record,
    // the ringing line and the balloon in place.
    void incomingTwice()
    {
        // Two actions for event 0 must both run, once each. The one for event 1 is there to show
        // that a ringing call does not set off actions of another event.
        setActions({{0, 0, QStringLiteral("zctitest://crm/in?n=<callernum>")},
                    {0, 0, QStringLiteral("zctitest://crm/second?u=<uid>")},
                    {1, 0, QStringLiteral("zctitest://crm/answered")}});
        auto w = window(2);
        w->processIncomingCall(1,
                               QStringLiteral("u1"),
                               QStringLiteral("0612"),
                               QStringLiteral("0612"),
                               QString(),
                               QString(),
                               QString(),
                               Flags());
        // A waiting record for the same number and line. Processing the call again must use it up,
        // or it would later be matched to a different call from 0612.
        auto *pending = new ZctiCallDetails;
        pending->lineId = 1;
        w->pendingIncomingCallsMap.insert(QStringLiteral("0612"), pending);
        w->processIncomingCall(1,
                               QStringLiteral("u1"),
                               QStringLiteral("0612"),
                               QStringLiteral("Anna"),
                               QStringLiteral("SIP/trunk-1"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-1"),
                               Flags(),
                               QStringLiteral("Vendite"));
        QVERIFY(w->pendingIncomingCallsMap.isEmpty());
        QCOMPARE(w->callDetailsMap.size(), 1);
        QCOMPARE(w->callDetailsMap.value(1)->remoteName, QStringLiteral("Anna"));
        QCOMPARE(w->incomingLinesMap.size(), 1);
        QCOMPARE(w->incomingLinesMap.value(1)->getRemoteName(), QStringLiteral("Anna"));
        QCOMPARE(w->balloonsMap.size(), 1);
        // The queue was not known at the first pass. Its appearance on the single balloon shows
        // that the open one was updated.
        const wdgBalloonMessage *b = w->balloonsMap.first();
        QCOMPARE(b->additionalInfo(), QStringLiteral("Coda: Vendite"));
        QTRY_COMPARE(m_sink.urls.size(), 2);
        // Gives a surplus open time to arrive, such as one for the second pass with its new name
        // and queue.
        QTest::qWait(200);
        // Compared as a set, because the order in which the two actions open their URLs does not
        // matter.
        const QSet<QUrl> opened(m_sink.urls.cbegin(), m_sink.urls.cend());
        QCOMPARE(opened,
                 (QSet<QUrl>{QUrl(QStringLiteral("zctitest://crm/in?n=0612")),
                             QUrl(QStringLiteral("zctitest://crm/second?u=u1"))}));
        // Line -1 makes nothing.
        w->processIncomingCall(-1,
                               QStringLiteral("u2"),
                               QStringLiteral("0613"),
                               QStringLiteral(""),
                               QStringLiteral(""),
                               QStringLiteral(""),
                               QStringLiteral(""),
                               Flags());
        QCOMPARE(w->callDetailsMap.size(), 1);
    }

    // The name of a click-to-call carries the mark "c2c: ". The text after it is what the balloon
    // shows, in brackets with the number unless the two are equal.
    void clickToCall_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("mode 0: none") << 0 << "c2c: Reception"
                                      << "(none)";
        QTest::newRow("mode 2") << 2 << "c2c: Reception"
                                << "Click-to-Call verso:\nReception (305)";
        QTest::newRow("mode 2, name is the number") << 2 << "c2c: 305"
                                                    << "Click-to-Call verso:\n305";
    }

    // Click-to-call balloons need a phone; any call balloon of the line goes.
    void clickToCall()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, balloon);
        auto w = window(mode);
        // The pointer leads to no engine and must never be used, only compared with null. It is
        // set before the first call, and mode 0 does without it.
        if (mode == 2)
            w->m_zpEngine = reinterpret_cast<ZPEngine *>(this); // only tested for null here
        w->processIncomingCall(4,
                               QStringLiteral("u4"),
                               QStringLiteral("305"),
                               QStringLiteral("Anna"),
                               QStringLiteral(""),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-4"),
                               Flags());
        // The line first rings as an ordinary call, so there is an incoming balloon for the
        // click-to-call to remove.
        QCOMPARE(balloonsOfLine(*w, 4), 1);
        w->processIncomingCall(4,
                               QStringLiteral("u4"),
                               QStringLiteral("305"),
                               name,
                               QStringLiteral(""),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-4"),
                               Flags(LINKORA::CLICK_TO_CALL));
        // Taken back before the checks, since a failing check leaves the function and destroys the
        // window, which must not find the false pointer.
        w->m_zpEngine = nullptr;
        // Type 3 is the click-to-call balloon and type 0 the incoming one. The incoming one has to
        // go in mode 0 as well, where nothing takes its place.
        QCOMPARE(balloonText(*w, 3, 4), balloon);
        QCOMPARE(balloonText(*w, 0, 4), QStringLiteral("(none)"));
    }

    // Values go into the URL percent-encoded and into one argument each; call
    // data never names the program, the scheme or the host.
    void actionValues()
    {
        // The first two actions must run. The third and fourth put call data where the program or
        // the host is named and must do nothing. The fifth names a program that does not exist,
        // which must not disturb the others.
        setActions({
            {2, 0, QStringLiteral("zctitest://crm/call?n=<callernum>&name=<callername>&u=<uid>&e=<extenNum>")},
            {2, 1, m_argDump + QStringLiteral("  <callername>   x<callernum>y <uid> <extenNum> <queueName>")},
            {2, 1, m_dir->filePath(QStringLiteral("<callername>")) + QStringLiteral(" a")},
            {2, 0, QStringLiteral("zctitest://<callername>/x")},
            {2, 1, m_dir->filePath(QStringLiteral("missing")) + QStringLiteral(" a")},
        });
        // A window that never starts has no session object: the own number has no value.
        ZctiConfig c;
        c.ctiAddress = QStringLiteral("127.0.0.1:1");
        c.user = QStringLiteral("201@tenant.example");
        auto w = std::make_unique<ZPGui>(c);
        // start would normally precede the use of the settings; here the dialog is initialised
        // directly, so the stored actions are available without a session.
        w->m_settingsDialog->init();
        QVERIFY(!w->m_zctic);
        // The names try out a separator of queries, a path, a shell substitution, quotes, and a
        // placeholder inside the data itself.
        const QStringList names{QStringLiteral("a b&c"),
                                QStringLiteral("../../x"),
                                QStringLiteral("$(id)"),
                                QStringLiteral("\"q\" 'r'"),
                                QStringLiteral("n <uid>")};
        int runs = 0;
        for (const QString &name : names) {
            m_sink.urls.clear();
            // Number and name are passed with outer blanks, which must be trimmed: " 0612 "
            // arrives as 0612. The uid is passed empty and becomes SCONOSCIUTO.
            w->triggerAutomaticActions(ZctiAction::EventClosed,
                                       QStringLiteral(" 0612 "),
                                       QStringLiteral("  ") + name,
                                       QString(),
                                       QString(),
                                       QString(),
                                       QStringLiteral("201"),
                                       QStringLiteral("Coda A"));
            // Two of the actions are URLs, so a size of one also shows that the action with the
            // placeholder as host opened nothing.
            QTRY_COMPARE(m_sink.urls.size(), 1);
            const QUrl url = m_sink.urls.first();
            QCOMPARE(url.host(), QStringLiteral("crm"));
            // For "a b&c" the query has to contain name=a%20b%26c. An unescaped ampersand would
            // end the value and start another query item.
            QVERIFY2(url.query(QUrl::FullyEncoded)
                         .contains(QLatin1String("name=") + QString::fromUtf8(QUrl::toPercentEncoding(name))),
                     qPrintable(url.toString()));
            QUrlQuery query(url);
            // In the URL the placeholder inside the last name stays as it is, n <uid>. The own
            // number has no value without a session, so its placeholder also stays in the text.
            QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                     (QList<QPair<QString, QString>>{{QStringLiteral("n"), QStringLiteral("0612")},
                                                     {QStringLiteral("name"), name},
                                                     {QStringLiteral("u"), QStringLiteral("SCONOSCIUTO")},
                                                     {QStringLiteral("e"), QStringLiteral("<extenNum>")}}));
            const QStringList args = dumpedArguments(++runs);
            QString expectedName = name;
            // In the arguments, unlike in the URL, a placeholder that came in with the name is
            // filled in as well: "n <uid>" becomes "n SCONOSCIUTO", still as one argument.
            expectedName.replace(QLatin1String("<uid>"), QLatin1String("SCONOSCIUTO"));
            // The file collects the runs of all names so far, so the last six lines are taken:
            // five arguments and the end marker. Several blanks between the parts of the action do
            // not create empty arguments, and a blank within a value does not split it.
            QCOMPARE(args.mid(args.size() - 6),
                     (QStringList{expectedName,
                                  QStringLiteral("x0612y"),
                                  QStringLiteral("SCONOSCIUTO"),
                                  QStringLiteral("<extenNum>"),
                                  QStringLiteral("Coda A"),
                                  QStringLiteral("--end--")}));
        }
    }

    // An incoming call pushed by the CTI server makes one record, one balloon
    // and one ringing line; the same event again only changes the data.
    void ctiIncomingCall()
    {
        setActions({{0, 0, QStringLiteral("zctitest://crm/in?n=<callernum>")}});
        FakeCtiServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ZctiConfig c;
        c.ctiAddress = server.address();
        c.user = QStringLiteral("201@tenant.example");
        c.password = QStringLiteral("secret");
        c.requestedMode = 0;
        auto w = std::make_unique<ZPGui>(c);
        w->setPrompt(std::make_unique<QuietPrompt>());
        w->setTrayMessages(std::make_unique<QuietTray>());
        w->start();
        // The login crosses a real local connection, so it gets more time than the default of the
        // macro.
        QTRY_VERIFY_WITH_TIMEOUT(w->m_loggedIn, 10000);
        QCOMPARE(w->m_appMode, 0);

        // Account and name are the only parts that vary. Both go in through one arg call, so a
        // percent sign in the first could not be taken for the place of the second.
        auto incoming = [&](const QString &account, const QString &name) {
            server.send(FakeCtiServer::envelope(
                QStringLiteral("<IncomingCall><Uid>u1</Uid><SipAccount>%1</SipAccount>"
                               "<LocalChannel>SIP/201-0000001a</LocalChannel><RemoteChannel>SIP/trunk-1</RemoteChannel>"
                               "<Remote>0612345</Remote><RemoteName>%2</RemoteName><CalledNum>201</CalledNum>"
                               "</IncomingCall>")
                    .arg(account, name)));
        };
        // Not one of the user's accounts: dropped.
        incoming(QStringLiteral("999"), QStringLiteral("Anna"));
        // There is no event to wait for when a call is dropped, so a fixed pause gives it time to
        // arrive before the maps are checked.
        QTest::qWait(500);
        QVERIFY(w->callDetailsMap.isEmpty());

        // An event that names no account is accepted. Its line id comes from the local channel, 1a
        // = 26, since the window runs in mode 0.
        incoming(QString(), QStringLiteral("Anna"));
        QTRY_COMPARE_WITH_TIMEOUT(w->callDetailsMap.size(), 1, 10000);
        QCOMPARE(w->callDetailsMap.keys(), QList<qint64>{26});
        QCOMPARE(w->incomingLinesMap.size(), 1);
        QCOMPARE(w->balloonsMap.size(), 1);
        QCOMPARE(balloonText(*w, 0, 26), QStringLiteral("Chiamata in arrivo da:\nAnna (0612345)"));
        QTRY_COMPARE(m_sink.urls.size(), 1);

        // The library passes one ringing event per call and account; a second
        // report of the same call reaches the slot as the library would hand it on.
        IncomingCallEvent again;
        again.uid = QStringLiteral("u1");
        again.localChannel = QStringLiteral("SIP/201-0000001a");
        again.remoteChannel = QStringLiteral("SIP/trunk-1");
        again.remote = QStringLiteral("0612345");
        again.remoteName = QStringLiteral("Anna Rossi");
        again.calledNum = QStringLiteral("201");
        w->onCtisIncomingCall(again);
        // The slot may only queue the event, so the queue has to be empty before the record can be
        // expected to hold the new name.
        settle(*w);
        QCOMPARE(w->callDetailsMap.value(26)->remoteName, QStringLiteral("Anna Rossi"));
        QCOMPARE(w->callDetailsMap.size(), 1);
        QCOMPARE(w->incomingLinesMap.size(), 1);
        QCOMPARE(w->incomingLinesMap.value(26)->getRemoteName(), QStringLiteral("Anna Rossi"));
        QCOMPARE(w->balloonsMap.size(), 1);
        // The first report has already opened its URL; the pause would let a second one show up
        // before the size is checked again.
        QTest::qWait(300);
        QCOMPARE(m_sink.urls.size(), 1);
        // The session is closed while the server is still there. The window is declared after the
        // server and is therefore destroyed first if the case ends early.
        QVERIFY(w->quitApplication(false, false));
    }

    // Each check arms the next one; a change of the settings restarts the count.
    void updateChecks()
    {
        setIni(QStringLiteral("CTI/checkUpdatesAtStartup"), 0);
        // 60 minutes are 3600000 ms. The interval checked below may exceed that by less than
        // 300000 ms, which is five minutes.
        setIni(QStringLiteral("CTI/checkUpdatesTimeoutMins"), 60);
        auto w = window(0);
        QSignalSpy checks(w.get(), &ZPGui::sigCheckUpdates);
        w->setupUpdates();
        QVERIFY(w->m_checkUpdatesTimer->isActive());
        for (int i = 0; i < 3; ++i) {
            const int ms = w->m_checkUpdatesTimer->interval();
            QVERIFY2(ms >= 3600000 && ms < 3600000 + 300000, qPrintable(QString::number(ms)));
            // Called by hand in place of waiting an hour for the timer. The next pass reads the
            // interval again and so checks what this call has armed.
            w->checkUpdates();
        }
        // One signal per call by hand: setting up the updates has not sent one of its own, as the
        // check at startup is switched off.
        QCOMPARE(checks.count(), 3);
        QVERIFY(w->m_checkUpdatesTimer->isActive());
    }

    // A package stored elsewhere replaces the package file and is unpacked;
    // one that does not unpack leaves the rebranding folder without files.
    void rebranding()
    {
        auto w = window(0);
        const QString dir = ZSETTINGS::getRebrandingDirPath();
        const QString pack = ZSETTINGS::getRebrandingPackFile();
        QDir().mkpath(dir);
        const QString download = m_dir->filePath(QStringLiteral("download.zip"));
        // Python writes a real archive with one small file, so the unpacking is tested on a
        // genuine zip. The case depends on the interpreter being at this path.
        QProcess zip;
        zip.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
                                  "z.writestr('strings.ini','[x]\\n')\nz.close()"),
                   download});
        QVERIFY(zip.waitForFinished(20000));
        QCOMPARE(zip.exitCode(), 0);
        // The download lies outside the rebranding location, so it has to vanish there, appear as
        // the package file, and be unpacked.
        w->onRebrandingDownloadCompleted(download);
        QVERIFY(!QFile::exists(download));
        QVERIFY(QFile::exists(pack));
        QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("strings.ini"))));

        // Overwrites the package of the first half with bytes that are not a zip. The path passed
        // on is then the package file itself, so there is nothing to move.
        QFile broken(pack);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a zip");
        broken.close();
        QDir(dir).mkpath(QStringLiteral("keep"));
        w->onRebrandingDownloadCompleted(pack);
        // The strings.ini of the first package has to be gone as well, so no mixture of old and
        // new branding remains. Subfolders are not touched, as the next check shows.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QDir(dir).exists(QStringLiteral("keep")));
    }

    // Two known codes are replaced by Italian sentences; a message that is not such a code is
    // passed on word for word.
    void updateError_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text of its own") << "firma non valida"
                                         << "firma non valida";
        QTest::newRow("download code") << "download failed"
                                       << "scaricamento dell'aggiornamento non riuscito";
        QTest::newRow("install code") << "stage2 start failed"
                                      << "avvio dell'installazione non riuscito";
    }

    // The updater's codes are told in words, never as they are.
    void updateError()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        auto w = window(0);
        // The window takes ownership in the next line. The plain pointer is kept to read the
        // messages and stays valid while the window holds this prompt.
        auto *prompt = new QuietPrompt;
        w->setPrompt(std::unique_ptr<ZPGuiPrompt>(prompt));
        w->onUpdatesError(message);
        QCOMPARE(prompt->informed.size(), 1);
        // Checking the end of the text shows that the translated message is the last thing said,
        // with no raw code after it.
        QVERIFY2(prompt->informed.first().endsWith(QStringLiteral("Contattare l'amministratore di sistema.\nErrore: ")
                                                   + shown),
                 qPrintable(prompt->informed.first()));
        QVERIFY(prompt->informed.first().contains(QStringLiteral(" - Aggiornamento fallito|")));
    }
};

// Provides the application object the widgets need and runs the private slots as cases. The moc
// file is included below because the classes with Q_OBJECT are defined in this source file and not
// in a header.
QTEST_MAIN(TestZPGuiCalls)
#include "tst_zpguicalls.moc"
