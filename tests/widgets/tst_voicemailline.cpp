// The voicemail row: its texts and first state offscreen, and, with a CTI
// session logged in to the fake server, the download of a message (GSM made
// WAV by the library), its playback through Qt Multimedia on a private
// PulseAudio server (the speaker's monitor recorded and checked with sox),
// the play-to-end rule that marks it read, and its deletion, each request
// compared whole.
#include "DownloadTestSupport.h"
#include "EnvelopeCheck.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"
#include "TestPulseServer.h"
#include "wdgVoicemailLine.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStackedWidget>

#include <memory>

using namespace DownloadTest;

namespace
{

// Records the critical boxes instead of showing them.
class Row : public wdgVoicemailLine
{
public:
    using wdgVoicemailLine::wdgVoicemailLine;
    // One "title|text" entry per box, in the order raised. A test that compares the whole list
    // also fails on a second, unexpected box.
    QStringList criticals;

protected:
    // Does not call the base class, so no box opens and the click that led here returns to the
    // test at once.
    void showCritical(const QString &title, const QString &text) override
    {
        criticals << title + QLatin1Char('|') + text;
    }
};

// Fixed values that the tests compare with literals: the duration of 75 s must show as 01:15, the
// date as "09-03-2026, 08:05". The id "7" is what requests carry in their ID element, while msgId
// is what the row reports as its uuid.
VoicemailMessage voicemail(const QString &name, const QString &number, bool isNew, bool isUrgent)
{
    VoicemailMessage m;
    m.id = QStringLiteral("7");
    m.msgId = QStringLiteral("1700000000.42");
    m.callerName = name;
    m.callerNum = number;
    // Local time, so the expected 08:05 does not depend on the time zone of the machine.
    m.date = QDateTime(QDate(2026, 3, 9), QTime(8, 5), Qt::LocalTime);
    m.duration = 75;
    m.isNew = isNew;
    m.isUrgent = isUrgent;
    m.originMailbox = QStringLiteral("201");
    return m;
}

// Searches all descendants for one that has both the type T and this objectName, and returns
// nullptr if there is none. The callers dereference the result directly, so the names used here
// have to follow the objectNames inside the row.
template<typename T>
T *part(QWidget *row, const char *name)
{
    return row->findChild<T *>(QLatin1String(name));
}

// Builds the whole expected text of a request, to be compared with what sent() returns. The token
// element comes before the body and is left out entirely for an empty token, so request("<X/>")
// has "<X/>" directly after "<Request>".
QString request(const QString &body, const QString &token = QString())
{
    const QString tokenElement = token.isEmpty() ? QString() : QStringLiteral("<Token>%1</Token>").arg(token);
    return envelopeStart(QStringLiteral("6.1")) + QStringLiteral("<Request>") + tokenElement + body
        + QStringLiteral("</Request></ZCTI>");
}

// Reads one number from the report of sox's stat effect. That report goes to stderr, so both
// streams are searched. The label is matched literally, inner spaces included. A missing figure
// gives -1, which fails both checks made with it: -1 is 441 away from 440, and is not above 0.05.
double soxFigure(const QString &file, const QString &label)
{
    const TestTools::Result r =
        TestTools::run(QStringLiteral("sox"), {file, QStringLiteral("-n"), QStringLiteral("stat")});
    const QString stat = QString::fromLatin1(r.err + r.out);
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?[0-9.]+)")).match(stat);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

} // namespace

// All tests share one fake server and one logged-in Linkora, set up once in initTestCase. The
// server therefore remembers requests across tests, and a test that counts or compares them has to
// call clearRequests() first.
class TestVoicemailLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void firstState();
    void unusableTemporaryFolder();
    void durationOfNothing();
    void markedReadOnlyAtTheEndWhilePlaying_data();
    void markedReadOnlyAtTheEndWhilePlaying();
    void downloadPlayAndDelete();

private:
    // The requests of `tag` sent since the last clear, envelope fixed.
    QStringList sent(const QString &tag) const;

    // Members are destroyed in reverse order, so the client goes before the folder and the server
    // it was given.
    FakeCtiServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<Linkora> m_linkora;
    TestPulseServer m_pulse;
    // Stays false when the PulseAudio tools are missing. Only the playback test depends on it and
    // is skipped then; the others run without sound.
    bool m_pulseUp = false;
};

void TestVoicemailLine::initTestCase()
{
    registerLinkoraMetaTypes();
    // Before any player exists: the sound clients of this process connect to it.
    if (TestPulseServer::available()) {
        // Missing tools are tolerated, but tools that are present and fail to start end the whole
        // run here.
        m_pulseUp = m_pulse.start();
        QVERIFY2(m_pulseUp, qPrintable(m_pulse.errorString()));
    }
    QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    m_linkora.reset(new Linkora(QStringLiteral("Linux"),
                                QStringLiteral("12"),
                                QStringLiteral("zcti4"),
                                QStringLiteral("4.5.23"),
                                QStringLiteral("device-1"),
                                m_dir.path()));
    int logins = 0;
    connect(m_linkora.get(), &Linkora::loggedToServer, this, [&logins] {
        ++logins;
    });
    QVERIFY(m_linkora->init());
    // The server has to be started by now, since its host and port are read for this call. The
    // login result arrives later through loggedToServer, so the line after this one runs the event
    // loop while it waits.
    QVERIFY(m_linkora->connectToServer(QStringLiteral("mario"),
                                       QStringLiteral("secret"),
                                       QString(),
                                       LINKORA::APP_MODE_ZCTI_PRO,
                                       m_server.host(),
                                       m_server.port()));
    QTRY_VERIFY_WITH_TIMEOUT(logins == 1, 15000);
    // Waiting for this request here keeps it from arriving in the middle of a later test, after
    // that test has cleared the list.
    QVERIFY(m_server.waitForRequest(QStringLiteral("GetServicesCode"), 10000));
}

void TestVoicemailLine::cleanupTestCase()
{
    // Null if initTestCase stopped before creating it.
    if (m_linkora)
        m_linkora->shutdown();
}

// Keeps the order of arrival, so comparing with a list of one entry also proves that the request
// was sent just once.
QStringList TestVoicemailLine::sent(const QString &tag) const
{
    QStringList texts;
    for (const FakeCtiServer::Request &r : m_server.requests(tag))
        texts << withFixedEnvelope(r.text);
    return texts;
}

// The expected sender is the trimmed name, one space and a mark: "*" for new, "!" for urgent but
// not new, nothing otherwise. The space stays even without a mark, which is why "Mario " ends in
// one.
void TestVoicemailLine::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("isUrgent");
    QTest::addColumn<QString>("sender");
    QTest::newRow("name, new") << " Mario Rossi "
                               << "3331234567" << true << false << "Mario Rossi *";
    QTest::newRow("new and urgent: only *") << "Mario"
                                            << "" << true << true << "Mario *";
    QTest::newRow("urgent, old") << "Mario"
                                 << "" << false << true << "Mario !";
    QTest::newRow("old, no mark") << "Mario"
                                  << "" << false << false << "Mario ";
    // The number stands in only for an empty name, and is trimmed as well.
    QTest::newRow("no name: the number") << ""
                                         << " 0612345 " << false << false << "0612345 ";
    // Three spaces are not an empty name, so the number is not used; trimming then leaves nothing
    // and the text becomes Unknown.
    QTest::newRow("blank name: Unknown, not the number") << "   "
                                                         << "0612345" << false << false << "Unknown ";
    QTest::newRow("nothing: Unknown") << ""
                                      << "" << true << false << "Unknown *";
    QTest::newRow("markup shown as text") << "<b>Boss</b>"
                                          << "" << false << false << "<b>Boss</b> ";
}

void TestVoicemailLine::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(bool, isNew);
    QFETCH(bool, isUrgent);
    // No Linkora is needed for the texts, so the row gets a null one.
    Row row(voicemail(name, number, isNew, isUrgent), nullptr);
    QTEST(part<QLabel>(&row, "senderLabel")->text(), "sender");
    QCOMPARE(part<QLabel>(&row, "senderLabel")->textFormat(), Qt::PlainText);
    QCOMPARE(part<QLabel>(&row, "dateOfArrivalLabel")->text(), QStringLiteral("09-03-2026, 08:05"));
    // 75 s is 1 minute and 15 seconds.
    QCOMPARE(part<QLabel>(&row, "lengthLabel")->text(), QStringLiteral("01:15"));
}

void TestVoicemailLine::firstState()
{
    Row row(voicemail(QStringLiteral("Mario"), QString(), true, false), nullptr);
    QCOMPARE(row.uuid(), QStringLiteral("1700000000.42"));
    QCOMPARE(row.id(), QStringLiteral("7"));
    row.setId(QStringLiteral("8"));
    QCOMPARE(row.id(), QStringLiteral("8"));
    // setId() replaces only the id. The uuid has to stay, as downloadPlayAndDelete matches
    // finished downloads to their row by it.
    QCOMPARE(row.uuid(), QStringLiteral("1700000000.42"));
    auto *stack = part<QStackedWidget>(&row, "stackedWidget");
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageEmpty"));
    auto *slider = part<QSlider>(&row, "horizontalSlider");
    QCOMPARE(slider->minimum(), 0);
    // The range is empty until a duration is reported through onDurationChanged().
    QCOMPARE(slider->maximum(), 0);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(row.styleSheet(), QLatin1String(wdgVoicemailLine::rowStyleSheet));
    QCOMPARE(part<QPushButton>(&row, "downloadButton")->toolTip(),
             QStringLiteral("<html><head/><body><p>Scaricamento</p></body></html>"));
    QCOMPARE(part<QPushButton>(&row, "trashBin")->focusPolicy(), Qt::NoFocus);
    QVERIFY(!row.isPlaying());
}

// TMPDIR is wrong only while the row is constructed and is restored before the click. The click
// must still fail, so the row has to settle its temporary folder at construction and not at
// download time.
void TestVoicemailLine::unusableTemporaryFolder()
{
    const QByteArray saved = qgetenv("TMPDIR");
    // A plain file where the temporary folder should be: nothing can be made in it.
    const QString notAFolder = m_dir.filePath(QStringLiteral("not-a-folder"));
    QVERIFY(TestTools::writeFile(notAFolder, "x"));
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    Row row(voicemail(QStringLiteral("Mario"), QString(), true, false), m_linkora.get());
    qputenv("TMPDIR", saved);
    row.show();
    m_server.clearRequests();
    QTest::mouseClick(part<QPushButton>(&row, "downloadButton"), Qt::LeftButton);
    QCOMPARE(row.criticals, QStringList{QStringLiteral("Errore!|Impossibile scaricare il messaggio vocale")});
    // Gives a request sent by mistake time to arrive; a count of 0 taken right after the click
    // would prove little.
    QTest::qWait(300);
    QCOMPARE(m_server.requestCount(QStringLiteral("GetAuthToken")), 0);
}

void TestVoicemailLine::durationOfNothing()
{
    // A duration of 0 is only logged: the row still shows its slider.
    Row row(voicemail(QStringLiteral("Mario"), QString(), true, false), nullptr);
    row.onDurationChanged(0);
    QCOMPARE(part<QStackedWidget>(&row, "stackedWidget")->currentWidget()->objectName(), QStringLiteral("pageSlider"));
    QCOMPARE(part<QSlider>(&row, "horizontalSlider")->maximum(), 0);
}

// The column marks is the expected count both of MarkVoicemailMsg and of the list request that
// follows it: marking also asks for a fresh list.
void TestVoicemailLine::markedReadOnlyAtTheEndWhilePlaying_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("playingAtEnd");
    QTest::addColumn<int>("marks");
    QTest::newRow("new, end while playing: marked") << true << true << 1;
    QTest::newRow("new, end while paused: not marked") << true << false << 0;
    QTest::newRow("old, end while playing: nothing to mark") << false << true << 0;
}

// No sound is involved: the test calls the row's position and duration slots itself, with a length
// of 3000 ms, so the end is reached at an exact moment.
void TestVoicemailLine::markedReadOnlyAtTheEndWhilePlaying()
{
    QFETCH(bool, isNew);
    QFETCH(bool, playingAtEnd);
    QFETCH(int, marks);
    Row row(voicemail(QStringLiteral("Mario"), QString(), isNew, false), m_linkora.get());
    auto *slider = part<QSlider>(&row, "horizontalSlider");
    row.onDurationChanged(3000);
    m_server.clearRequests();
    row.play();
    row.onPositionChanged(1200);
    QCOMPARE(slider->value(), 1200);
    row.onPositionChanged(2999); // close is not the end
    QVERIFY(row.isPlaying());
    if (!playingAtEnd)
        row.pause();
    row.onPositionChanged(3000);
    // False in every case: the pause has already stopped the row, or reaching the end does.
    QCOMPARE(row.isPlaying(), false);
    // Reaching the end while playing rewinds the slider to 0; while paused it just follows the
    // position to 3000.
    QCOMPARE(slider->value(), playingAtEnd ? 0 : 3000);
    // A marker request shows that everything before it has arrived.
    QVERIFY(m_linkora->getMailboxStatus());
    QVERIFY(m_server.waitForRequest(QStringLiteral("GetMailboxStatus")));
    QCOMPARE(m_server.requestCount(QStringLiteral("MarkVoicemailMsg")), marks);
    QCOMPARE(m_server.requestCount(QStringLiteral("GetVoicemailMsgList")), marks);
}

void TestVoicemailLine::downloadPlayAndDelete()
{
    if (!m_pulseUp)
        QSKIP("pulseaudio or pulseaudio-utils is not installed");
    if (!haveSox())
        QSKIP("sox is not installed");
    // Two seconds of a 440 Hz tone in GSM, as the mailbox stores it.
    const QString gsmPath = m_dir.filePath(QStringLiteral("tone440.wav"));
    const TestTools::Result made = TestTools::run(QStringLiteral("sox"),
                                                  {QStringLiteral("-n"),
                                                   QStringLiteral("-r"),
                                                   QStringLiteral("8000"),
                                                   QStringLiteral("-c"),
                                                   QStringLiteral("1"),
                                                   QStringLiteral("-e"),
                                                   QStringLiteral("gsm-full-rate"),
                                                   gsmPath,
                                                   QStringLiteral("synth"),
                                                   QStringLiteral("2"),
                                                   QStringLiteral("sine"),
                                                   QStringLiteral("440")});
    QVERIFY2(made.ok(), made.describe().constData());
    // The replies are set before the click, because one click leads to two requests: GetAuthToken,
    // then DownloadVoicemailMsg with the token from the first answer.
    m_server.setAutoReply(QStringLiteral("GetAuthToken"),
                          FakeCtiServer::AutoReply::whole(FakeCtiServer::envelope(
                              QStringLiteral("<AuthToken><Token>tok-1</Token>"
                                             "<ValidUntil>2030-01-01 00:00:00</ValidUntil></AuthToken>"))));
    m_server.setAutoReply(QStringLiteral("DownloadVoicemailMsg"),
                          FakeCtiServer::AutoReply::whole(voicemailReply(QStringLiteral("7"),
                                                                         QStringLiteral("1700000000.42"),
                                                                         Payload(TestTools::readFile(gsmPath)))));

    // Becomes null by itself if the row is deleted, which the check after the click on trashBin
    // relies on.
    QPointer<Row> row = new Row(voicemail(QStringLiteral("Mario Rossi"), QString(), true, false), m_linkora.get());
    // As the main window does: the library's result goes to the row of that uuid.
    QString downloaded;
    // The row is the context object, so the connection ends with it and the lambda does not run on
    // a deleted row.
    connect(m_linkora.get(),
            &Linkora::sigVoicemailDownloadCompleted,
            row,
            [&downloaded, row](const QString &, const QString &uuid, const QString &path) {
                if (uuid == row->uuid()) {
                    downloaded = path;
                    row->onVoiceMailDownloaded(path);
                }
            });
    row->show();
    m_server.clearRequests();
    QTest::mouseClick(part<QPushButton>(row, "downloadButton"), Qt::LeftButton);
    QVERIFY(m_server.waitForRequest(QStringLiteral("DownloadVoicemailMsg"), 15000));
    // The token "tok-1" shows that the answer to GetAuthToken was used.
    QCOMPARE(sent(QStringLiteral("DownloadVoicemailMsg")),
             QStringList{request(QStringLiteral("<DownloadVoicemailMsg><ID>7</ID></DownloadVoicemailMsg>"),
                                 QStringLiteral("tok-1"))});
    QTRY_VERIFY_WITH_TIMEOUT(!downloaded.isEmpty(), 15000);
    // The served file is GSM, so PCM here proves that the conversion took place.
    QCOMPARE(soxi(QStringLiteral("-e"), downloaded), QStringLiteral("Signed Integer PCM"));
    auto *slider = part<QSlider>(row, "horizontalSlider");
    auto *stack = part<QStackedWidget>(row, "stackedWidget");
    QTRY_COMPARE_WITH_TIMEOUT(stack->currentWidget()->objectName(), QStringLiteral("pageSlider"), 15000);
    // Two seconds should give about 2000 ms; 1901 to 2099 pass.
    QVERIFY2(qAbs(slider->maximum() - 2000) < 100, qPrintable(QString::number(slider->maximum())));

    // Play, pause in the middle, play on to the end.
    const QString recording = m_dir.filePath(QStringLiteral("monitor.wav"));
    // Recording starts before play, with a pause to let the recorder settle, so the beginning of
    // the tone is not lost.
    QVERIFY(m_pulse.startRecording(recording));
    QTest::qWait(300);
    auto *playButton = part<QPushButton>(row, "playButton");
    m_server.clearRequests();
    QTest::mouseClick(playButton, Qt::LeftButton);
    QVERIFY(row->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(slider->value() > 300, 10000);
    QTest::mouseClick(playButton, Qt::LeftButton);
    QVERIFY(!row->isPlaying());
    // Lets position updates still on their way arrive before the paused position is read. The
    // second wait then shows that the slider stands still, within 50 ms.
    QTest::qWait(500);
    const int pausedAt = slider->value();
    QVERIFY2(pausedAt > 300 && pausedAt < slider->maximum(), qPrintable(QString::number(pausedAt)));
    QTest::qWait(500);
    QVERIFY(qAbs(slider->value() - pausedAt) < 50);
    QCOMPARE(m_server.requestCount(QStringLiteral("MarkVoicemailMsg")), 0);
    QTest::mouseClick(playButton, Qt::LeftButton);
    QVERIFY(row->isPlaying());
    // The message may reach its end between two checks. The slider is then back at 0 and would not
    // pass the limit, so having stopped counts as well.
    QTRY_VERIFY_WITH_TIMEOUT(slider->value() > pausedAt + 200 || !row->isPlaying(), 10000);
    QVERIFY(m_server.waitForRequest(QStringLiteral("MarkVoicemailMsg"), 15000));
    QVERIFY(m_server.waitForRequest(QStringLiteral("GetVoicemailMsgList"), 5000));
    QCOMPARE(
        sent(QStringLiteral("MarkVoicemailMsg")),
        QStringList{request(QStringLiteral("<MarkVoicemailMsg><ID>7</ID><MarkAs>OLD</MarkAs></MarkVoicemailMsg>"))});
    QCOMPARE(sent(QStringLiteral("GetVoicemailMsgList")),
             QStringList{request(QStringLiteral("<GetVoicemailMsgList/>"))});
    QVERIFY(!row->isPlaying());
    QCOMPARE(slider->value(), 0);
    QTest::qWait(300);
    QVERIFY(m_pulse.stopRecording());
    // The monitor heard the message: the tone, loud enough, for about its length.
    QVERIFY2(qAbs(soxFigure(recording, QStringLiteral("Rough   frequency")) - 440) < 40,
             qPrintable(QString::number(soxFigure(recording, QStringLiteral("Rough   frequency")))));
    // The figure covers the whole recording, including the silence before play and during the
    // pause, so it is lower than that of the tone alone.
    QVERIFY(soxFigure(recording, QStringLiteral("RMS     amplitude")) > 0.05);

    // Delete: the request and a fresh list; the row stays until a list drops it.
    m_server.clearRequests();
    QTest::mouseClick(part<QPushButton>(row, "trashBin"), Qt::LeftButton);
    // The list request follows the deletion, so once it is here the DeleteVoicemailMsg request can
    // be read without another wait.
    QVERIFY(m_server.waitForRequest(QStringLiteral("GetVoicemailMsgList"), 5000));
    QCOMPARE(sent(QStringLiteral("DeleteVoicemailMsg")),
             QStringList{request(QStringLiteral("<DeleteVoicemailMsg><ID>7</ID></DeleteVoicemailMsg>"))});
    QCOMPARE(sent(QStringLiteral("GetVoicemailMsgList")),
             QStringList{request(QStringLiteral("<GetVoicemailMsgList/>"))});
    QVERIFY(!row.isNull());

    // The downloaded file goes with the row.
    QVERIFY(QFileInfo::exists(downloaded));
    // The row has no parent, so the test deletes it; its destructor has to remove the file.
    delete row.data();
    QVERIFY(!QFileInfo::exists(downloaded));
    m_server.clearAutoReplies();
}

// Creates the application object and runs the private slots. The moc file has to be included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestVoicemailLine)
#include "tst_voicemailline.moc"
