// The library object without a server: its signals in declared order, its
// thread, start and shutdown, loggers, queries and the calling convention.
#include "LinkoraFixture.h"
#include "LinkoraTestAccess.h"
#include "MessageRedactor.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFuture>
#include <QtCore/QMetaMethod>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include <algorithm>
#include <limits>

// Exercises a Linkora object with no server behind it, through its meta-object, its thread and its
// calls before init, after init and after shutdown. Most tests build their own LinkoraFixture, so
// no thread or log carries over from one to the next; those that need the library thread call init
// first and read results from return values, the main log or the message dump. Calls are made both
// from the test thread and, through inThread, from the library thread, because the same method may
// answer differently in each. The redaction tests need no library object: they feed text to
// MessageRedactor, whole or in pieces.
class TestLinkoraObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalsInDeclaredOrder();
    void methodsByName_data();
    void methodsByName();
    void threadOwnsItsObjects();
    void startDoesNotHoldTheCaller();
    void missingIdentityIsLogged();
    void emptyWorkingDirectoryIsCurrentDirectory();
    void queries();
    void appModes_data();
    void appModes();
    void queuedCallReturnsBeforeWork();
    void blockingCallAfterShutdownFails();
    void placeholdersKeepTheConvention();
    void transportWithoutSocket();
    void redaction_data();
    void redaction();
    void streamRedaction_data();
    void streamRedaction();
};

// Qt Test runs this once before the other slots, so the registration is done before the first
// fixture exists.
void TestLinkoraObject::initTestCase()
{
    registerSessionTypes();
}

// Reads the signals back from the meta-object and compares them one by one with a fixed list, so a
// signal that is added, removed, moved or given other parameters fails here.
void TestLinkoraObject::signalsInDeclaredOrder()
{
    // Signatures stand in the normalized form that moc stores: no space after a comma, and a const
    // reference written as the plain type. A signal taking const IncomingCallEvent & therefore
    // reads sigIncomingCall(IncomingCallEvent). Overloads are separate entries, each with its own
    // place in the order.
    const QStringList expected = {
        QStringLiteral("disconnectedFromServer(QString)"),
        QStringLiteral("loggedToServer(LoginDetails)"),
        QStringLiteral("sigIdentitiesChanged(IdentityList)"),
        QStringLiteral("sigFavouritesChanged(FavoriteList)"),
        QStringLiteral("sigPhonebookChanged(PhoneBookList,LINKORA::PhonebookTypeFlags)"),
        QStringLiteral("sigExtenStatusChanged(BuddyStatus)"),
        QStringLiteral("sigExtenStatusMapChanged(BuddyStatusMap)"),
        QStringLiteral("sigCdrChanged(Cdr)"),
        QStringLiteral("sigIncomingCall(IncomingCallEvent)"),
        QStringLiteral("sigIncomingCall(QString,QString,QString,bool)"),
        QStringLiteral("sigOutgoingCall(OriginateCallEvent)"),
        QStringLiteral("sigStartingCall(QString,QString,QString)"),
        QStringLiteral("sigAnsweredCall(AnsweredCallEvent)"),
        QStringLiteral("sigAnsweredCall(QString,QString,QString)"),
        QStringLiteral("sigFinishedCall(FinishedCallEvent)"),
        QStringLiteral("sigFinishedCall(QString,QString,QString,bool)"),
        QStringLiteral("sigMissedCall(MissedCallEvent)"),
        QStringLiteral("sigMissedCall(QString,QString)"),
        QStringLiteral("sigCallLocalInfoUpdate(CallLocalInfoUpdateEvent)"),
        QStringLiteral("sigColpUpdate(ColpUpdateEvent)"),
        QStringLiteral("sigCallTransferCanceled(QString,QString)"),
        QStringLiteral("sigCallTransferStarted(TransferStartedCallEvent)"),
        QStringLiteral("sigCallTransferCompleted(TransferCompletedCallEvent)"),
        QStringLiteral("sigCallInfoChanged(QString,QString,QString)"),
        QStringLiteral("sigVoicemailMsgList(VoicemailMessageList)"),
        QStringLiteral("sigVoicemailDownloadCompleted(QString,QString,QString)"),
        QStringLiteral("sigRebrandingDownloadCompleted(QString)"),
        QStringLiteral("sigRebrandingPackageChanged()"),
        QStringLiteral("sigMailboxStatusChanged(MailboxStatus)"),
        QStringLiteral("sigC2cOriginate(QString,QString,QString)"),
        QStringLiteral("sigC2cFinished(QString)"),
        QStringLiteral("sigServiceStatusChanged(ServiceStatusList)"),
        QStringLiteral("sigAuthTokenReceived(QString,QDateTime)"),
        QStringLiteral("sigAuthTokenError(QString)"),
        QStringLiteral("sigServerCommandResponse(ServerCommandResponse)"),
        QStringLiteral("sigDiagnosticMessageReceived(DiagnosticMessage)"),
        QStringLiteral("sigChatConnected()"),
        QStringLiteral("sigChatDisconnected(QString)"),
        QStringLiteral("sigChatMessage(ChatMessage)"),
        QStringLiteral("sigChatContactComposing(QString,QString,bool)"),
        QStringLiteral("sigChatMessageOffline(QString)"),
        QStringLiteral("sigChatMessageDelivered(QString)"),
        QStringLiteral("sigChatMessageDisplayed(QString)"),
        QStringLiteral("sigChatFtRequest(QString,QString,QString,QString)"),
        QStringLiteral("sigChatFtStart(QString)"),
        QStringLiteral("sigChatFtSent(QString)"),
        QStringLiteral("sigChatFtComplete(QString,QString)"),
        QStringLiteral("sigChatVcardComplete(QString,QByteArray)"),
        QStringLiteral("sigChatFtError(QString)"),
        QStringLiteral("sigChatFtProgress(QString,float)"),
        QStringLiteral("sigChatHistory(ChatMessageList)"),
        QStringLiteral("sigChatHistoryEnabled(bool)"),
        QStringLiteral("sigGuiKeepAlive()"),
        QStringLiteral("sigTenantListReceived(QMap<QString,QString>)"),
        QStringLiteral("sigChannelStatusReceived(ChannelStatus)"),
        QStringLiteral("sigQueueMemberAdded(QueueMember)"),
        QStringLiteral("sigQueueMemberRemoved(QueueMember)"),
        QStringLiteral("sigQueueMemberPauseChanged(QueueMember,bool)"),
        QStringLiteral("sigAllQueuesStatsReceived(QueueStatsList)"),
        QStringLiteral("sigQueueStatsReceived(QueueStats)"),
        QStringLiteral("sigAllQueuesPeriodicStatsReceived(QueuePeriodicStatsList)"),
        QStringLiteral("sigQueuePeriodicStatsReceived(QueuePeriodicStats)"),
        QStringLiteral("sigAllQueueOperatorsPeriodicStatsReceived(QueueOperatorPeriodicStatsList)"),
        QStringLiteral("sigQueueOperatorPeriodicStatsReceived(QueueOperatorPeriodicStats)"),
        QStringLiteral("sigQueueEvent(QueueEvent)"),
        QStringLiteral("sigUpdatedQueueListReceived(QMap<QString,QString>)"),
        QStringLiteral("sigExtenMobileNumberRcvd(QString)"),
        QStringLiteral("sigNewParkCall(QString,QString,QString)"),
        QStringLiteral("sigSipSettingsReceived(SipConfiguration)"),
        QStringLiteral("sigServicesCodesReceived(ServicesDialCodesMap)"),
        QStringLiteral("sigInCallServiceStatusReceived(InCallServiceStatus)"),
        QStringLiteral("sigCCReportSucceded(CallCenterReport)"),
        QStringLiteral("sigCCReportFailure(QString)"),
        QStringLiteral("sigThreadStarted()"),
        QStringLiteral("phoneEventIncomingCall(QString,QString,QString)"),
        QStringLiteral("phoneEventOutgoingCall(QString,QString,QString)"),
        QStringLiteral("phoneEventEstablishedCall(QString,QString,QString)"),
        QStringLiteral("phoneEventEndedCall(QString,QString,QString)"),
        QStringLiteral("phoneEventMissedCall(QString,QString,QString)"),
        QStringLiteral("phoneEventHoldCall(QString,QString,QString)"),
        QStringLiteral("phoneEventUnholdCall(QString,QString,QString)"),
        QStringLiteral("phoneEventDnd(bool)"),
        QStringLiteral("sigPhoneApiAutorized(bool)"),
        QStringLiteral("sigSmsSent(QString)"),
        QStringLiteral("sigSmsSendFailed(QString,QString)"),
        QStringLiteral("sigVoicemailDownloadFailed(QString,QString)"),
        QStringLiteral("sigPhonebookTooLarge()")};
    QStringList actual;
    const QMetaObject &meta = Linkora::staticMetaObject;
    // Starting at methodOffset leaves out what Linkora inherits from its base classes. Slots and
    // invokable methods share the same index range, so the type test below picks out the signals.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            actual << QString::fromLatin1(method.methodSignature());
    }
    // This must stay ahead of the loop: QCOMPARE leaves the function on a mismatch, so
    // actual.at(i) can't run past the end. The list above has 87 entries too, and a new signal
    // means changing both the list and the number.
    QCOMPARE(actual.size(), 87);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(actual.at(i), QString(expected.at(i)));
}

// Hosts invoke these by name and read their parameter names from the meta-object.
void TestLinkoraObject::methodsByName_data()
{
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArrayList>("names");
    // Held as an int because the column is declared int, and a row value must have exactly the
    // type of its column.
    const int slot = QMetaMethod::Slot;
    QTest::newRow("getCtiConfiguration") << QByteArray("getCtiConfiguration()") << slot << QByteArrayList();
    QTest::newRow("onChatConfigReceived")
        << QByteArray("onChatConfigReceived(ChatConfiguration)") << slot << QByteArrayList{"config"};
    // The one row that expects Method instead of Slot: this function is invokable by name without
    // being declared as a slot.
    QTest::newRow("getServicesCodes") << QByteArray("getServicesCodes()") << int(QMetaMethod::Method)
                                      << QByteArrayList();
    QTest::newRow("addQueueDynamicMember") << QByteArray("addQueueDynamicMember(QString,QString,int)") << slot
                                           << QByteArrayList{"queueId", "operatorNum", "penalty"};
    QTest::newRow("removeQueueDynamicMember")
        << QByteArray("removeQueueDynamicMember(QString,QString)") << slot << QByteArrayList{"queueId", "operatorNum"};
    QTest::newRow("pauseQueues") << QByteArray("pauseQueues(bool,QString,QString,QString)") << slot
                                 << QByteArrayList{"paused", "exten", "reason", "queueId"};
    QTest::newRow("pauseOperators") << QByteArray("pauseOperators(bool,QStringList,QString,QString)") << slot
                                    << QByteArrayList{"paused", "opList", "reason", "queueId"};
    // The enum is spelled with its scope, as in the declaration. The lookup compares text, so
    // PeriodType without LINKORA:: would not be found.
    QTest::newRow("requestCCReport")
        << QByteArray("requestCCReport(LINKORA::PeriodType,QList<int>,QList<int>,QString,QDateTime,QDateTime)") << slot
        << QByteArrayList{"period", "answThList", "lostThList", "locale", "startDate", "endDate"};
    QTest::newRow("getQueueOperatorPeriodicStats")
        << QByteArray("getQueueOperatorPeriodicStats(QueueOperMap,LINKORA::PeriodType,QDateTime,QDateTime)") << slot
        << QByteArrayList{"queueOperatorMap", "period", "startDate", "endDate"};
}

// Checks each row in three steps: the signature exists, it is of the expected kind, and its
// parameters have the expected names in order. Renaming a parameter in the header is enough to
// fail it.
void TestLinkoraObject::methodsByName()
{
    QFETCH(QByteArray, signature);
    QFETCH(int, type);
    QFETCH(QByteArrayList, names);
    // The lookup gives -1 for an unknown signature, so the index is checked before it is used to
    // fetch the method.
    const int index = Linkora::staticMetaObject.indexOfMethod(signature.constData());
    QVERIFY2(index >= 0, signature.constData());
    const QMetaMethod method = Linkora::staticMetaObject.method(index);
    QCOMPARE(int(method.methodType()), type);
    QCOMPARE(method.parameterNames(), names);
}

// A QThread object normally belongs to the thread that created it. This one must belong to the
// thread it runs, so that its slots and timers are served by its own event loop.
void TestLinkoraObject::threadOwnsItsObjects()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    QCOMPARE(f.linkora->objectName(), QStringLiteral("LinkoraThread"));
    QCOMPARE(f.linkora->thread(), static_cast<QThread *>(f.linkora.get()));
    bool ownThread = false;
    QList<QTimer *> timers;
    // The children are collected on the library thread, which owns them, as the object tree is not
    // guarded against use from two threads. The lambda fills locals by reference, so they must
    // outlive the call.
    f.inThread([&] {
        ownThread = QThread::currentThread() == f.linkora.get();
        timers = f.linkora->findChildren<QTimer *>();
    });
    QVERIFY(ownThread);
    // An exact count of the timers found below the object, so adding or removing one means
    // changing this number.
    QCOMPARE(timers.size(), 5);
    for (QTimer *timer : qAsConst(timers)) {
        QCOMPARE(timer->thread(), static_cast<QThread *>(f.linkora.get()));
        // Starting the thread must not start a timer: with no login yet, none of them may be
        // running.
        QVERIFY(!timer->isActive());
    }
    QVERIFY(f.mainLog().contains(QStringLiteral("SSL supported:")));

    // The first shutdown succeeds and returns with the thread already finished. A second one has
    // nothing to stop and reports false.
    QVERIFY(f.linkora->shutdown());
    QVERIFY(f.linkora->isFinished());
    QVERIFY(!f.linkora->shutdown());
}

// The window starts the library on the GUI thread: the start waits for the
// thread without holding the window for whole polling steps. The fastest of
// three starts, so that a loaded machine does not decide.
void TestLinkoraObject::startDoesNotHoldTheCaller()
{
    // Starts at the largest value so that the first measurement always replaces it.
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        // A new fixture for each round, made before the clock starts: only init is timed, not the
        // construction or the shutdown. With rounds of 55, 12 and 80 ms the value kept is 12,
        // which passes the limit of 40.
        LinkoraFixture f;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(f.init());
        fastest = std::min(fastest, clock.elapsed());
        QVERIFY(f.linkora->shutdown());
    }
    QVERIFY2(fastest < 40, qPrintable(QStringLiteral("fastest start %1 ms").arg(fastest)));
}

// An empty device id is reported twice, as a Qt warning and as a line in the main log, yet init
// still succeeds.
void TestLinkoraObject::missingIdentityIsLogged()
{
    // Announced before the fixture is built, so the warning is expected from the constructor
    // onwards. Qt Test also fails the function if an announced message never comes.
    QTest::ignoreMessage(QtWarningMsg, "deviceId is missing!");
    // The braces matter: with round brackets, f(QString()) would be read as the declaration of a
    // function.
    LinkoraFixture f{QString()};
    QVERIFY(f.init());
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("deviceId is not set")));
}

// Makes a temporary directory the current one, runs the library with an empty last argument and
// looks for the log file there. It builds Linkora directly because it has to pass that empty path
// itself.
void TestLinkoraObject::emptyWorkingDirectoryIsCurrentDirectory()
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        // The inner block destroys the object before the current directory is changed back, so its
        // whole life is spent in the temporary one.
        Linkora linkora(QStringLiteral("Linux"),
                        QStringLiteral("12"),
                        QStringLiteral("zcti4"),
                        QStringLiteral("4.5"),
                        QStringLiteral("dev"),
                        QString());
        QVERIFY(linkora.init());
        QVERIFY(linkora.shutdown());
    }
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow. The file check below still works, as it uses the full path of the temporary
    // directory.
    QDir::setCurrent(previous);
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/linkoraLog.txt")));
}

// Everything up to init is asked of an object whose thread has not been started, so these getters
// must answer without it and give their defaults.
void TestLinkoraObject::queries()
{
    LinkoraFixture f;
    QCOMPARE(f.linkora->getVersion(), QStringLiteral("4.5.6-r97f593d"));
    // Asked a second time to show that the answer stays the same from call to call.
    QCOMPARE(f.linkora->getVersion(), QStringLiteral("4.5.6-r97f593d"));
    QVERIFY(!f.linkora->hasOutlookSupportBuilt());
    QVERIFY(f.linkora->hasChatSupportBuilt());
    QCOMPARE(f.linkora->getConnectionState(), int(Linkora::Disconnected));
    QVERIFY(!f.linkora->isInMobileAppMode());
    QVERIFY(f.linkora->getSipRegistrarAddress().isEmpty());
    // Both ports default to 5060, the standard SIP port, even while the registrar address is still
    // empty.
    QCOMPARE(f.linkora->getSipRegistrarPort(), quint16(5060));
    QCOMPARE(f.linkora->getSipProxyPort(), quint16(5060));
    QVERIFY(f.linkora->getDisplayedNum().isEmpty());
    QVERIFY(!f.linkora->isSocketConnected());
    QCOMPARE(f.linkora->getServerFeatures(), LINKORA::ServerFeatures());
    QVERIFY(f.init());
    // Needs the running thread: the refusal is returned to the caller and also written to the main
    // log, which is polled because the line may arrive later.
    QVERIFY(!f.linkora->enableOutlookSupport(true, {}));
    QTRY_VERIFY(f.mainLog().contains(QStringLiteral("Outlook support is not built!")));
}

// Ten rows, from -1 to 8, each named after its number. Only 6 and 7 are expected to be mobile, so
// the neighbours 5 and 8 check both edges of that range.
void TestLinkoraObject::appModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("mobile");
    for (int mode = -1; mode <= 8; ++mode)
        QTest::addRow("%d", mode) << mode << (mode == 6 || mode == 7);
}

// The mode is passed as an argument, so the answer needs neither init nor a mode set on the
// object.
void TestLinkoraObject::appModes()
{
    QFETCH(int, mode);
    QFETCH(bool, mobile);
    LinkoraFixture f;
    QCOMPARE(f.linkora->appModeIsMobile(LINKORA::AppMode(mode)), mobile);
}

// Holds the library thread to tell the two kinds of call apart: a command returns true while its
// work is still waiting, whereas a query does not return until the thread is free.
void TestLinkoraObject::queuedCallReturnsBeforeWork()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    f.hold();
    QVERIFY(f.linkora->enableMessagesDump(true));
    // Time for the directory to appear if the work were done on the calling thread. It must still
    // be absent here and show up only after release.
    QTest::qWait(100);
    QVERIFY(!QDir(f.dir.path() + QStringLiteral("/msgDump")).exists());
    f.release();
    QTRY_VERIFY(QDir(f.dir.path() + QStringLiteral("/msgDump")).exists());
    // A blocking query waits for the held thread.
    f.hold();
    // The query runs on a pool thread. Made from the test thread, it would block the very thread
    // that has to call release, and neither side could go on.
    QFuture<bool> answer = QtConcurrent::run([&f] {
        return f.linkora->isConnected();
    });
    QTest::qWait(100);
    QVERIFY(!answer.isFinished());
    // Release has to come before waitForFinished, as the answer can't arrive while the library
    // thread is held. The result is false because nothing ever connected.
    f.release();
    answer.waitForFinished();
    QVERIFY(!answer.result());
}

// A blocking call handed to a finished thread would wait forever, so each method must notice this
// and return its own failure value: false, -1 or 0.
void TestLinkoraObject::blockingCallAfterShutdownFails()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    QVERIFY(f.linkora->shutdown());
    // No thread is left to answer: the failure value, at once.
    QVERIFY(!f.linkora->isConnected());
    // The text begins with the full signature of the called function, so a change to its return
    // type or name must be repeated here.
    QTest::ignoreMessage(QtCriticalMsg, "int Linkora::initTcpServer() invoke method failed!");
    QCOMPARE(f.linkora->initTcpServer(), -1);
    QCOMPARE(f.linkora->getTcpServerPort(), 0);
}

// Makes the same chat call from both sides. From the test thread, true says only that the call was
// queued; from the library thread it runs directly and gives its real result.
void TestLinkoraObject::placeholdersKeepTheConvention()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    // Queued from here: true, and the library thread reports the missing chat id.
    QVERIFY(f.linkora->sendChatMessage(QStringLiteral("202"), QStringLiteral("hi")));
    QVERIFY(f.linkora->sendChatStartComposing(QStringLiteral("202")));
    // The pattern allows any white space, or none, between the parts of the line, and the brackets
    // of the signature are escaped to be matched as characters.
    QTRY_VERIFY(f.mainLog().contains(
        QRegularExpression(QStringLiteral("bool Linkora::sendChatMessage\\(QString, QString\\)\\s*Failed to get chatID "
                                          "for exten\\s*202"))));
    QTRY_VERIFY(f.mainLog().contains(QRegularExpression(
        QStringLiteral("bool Linkora::sendChatStartComposing\\(QString\\)\\s*Failed to get chatID for exten\\s*202"))));
    // Starts as true, the opposite of what is expected, so a lambda that never ran would fail the
    // test.
    bool inThread = true;
    f.inThread([&] {
        inThread = f.linkora->sendChatMessage(QStringLiteral("202"), QStringLiteral("hi"));
    });
    QVERIFY(!inThread);
    // Blocking from here: the library thread's result.
    QVERIFY(f.linkora->initTcpServer() > 0);
}

// Calls the sending, acknowledging and reading steps directly on the library thread while no
// socket exists. Each must return false, and nothing may reach the dump.
void TestLinkoraObject::transportWithoutSocket()
{
    LinkoraFixture f;
    QVERIFY(f.init());
    // The dump is switched on first, otherwise finding it empty at the end would prove nothing.
    f.linkora->enableMessagesDump(true);
    // All three start as true so that false can only come from the calls themselves.
    bool sent = true;
    bool acked = true;
    bool read = true;
    f.inThread([&] {
        sent = LinkoraTestAccess::sendRequest(*f.linkora, QStringLiteral("<ZCTI/>"), true);
        acked = LinkoraTestAccess::ackServerMessage(*f.linkora, QString());
        read = LinkoraTestAccess::readData(*f.linkora);
    });
    QVERIFY(!sent);
    QVERIFY(!acked);
    QVERIFY(!read);
    QVERIFY(f.mainLog().contains(QStringLiteral("Trying to send a request on a NULL socket")));
    QVERIFY(f.revealedDump().isEmpty());
}

// Each row pairs a text with the form that may be logged. The contents of secret elements become
// the mask, while tags, attributes and other elements stay as they are.
void TestLinkoraObject::redaction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("redacted");
    // The expected texts are built from the class's own mask, so changing the mask does not break
    // the rows.
    const QString m = QLatin1String(MessageRedactor::mask);
    QTest::newRow("login") << "<Login><User>u</User><PWD>p4ss</PWD><Domain/></Login>"
                           << QStringLiteral("<Login><User>u</User><PWD>") + m
            + QStringLiteral("</PWD><Domain/></Login>");
    QTest::newRow("every element") << "<OldPWD>a</OldPWD><NewPWD>b</NewPWD><Token>c</Token><PWD>d</PWD><PWD>e</PWD>"
                                   << QStringLiteral("<OldPWD>") + m + QStringLiteral("</OldPWD><NewPWD>") + m
            + QStringLiteral("</NewPWD><Token>") + m + QStringLiteral("</Token><PWD>") + m
            + QStringLiteral("</PWD><PWD>") + m + QStringLiteral("</PWD>");
    // A self-closing element has no content and stays as it is, but an open and close pair gets
    // the mask even when empty. Names are case-sensitive, so Pwd is left alone.
    QTest::newRow("empty and short forms")
        << "<PWD/><PWD></PWD><Pwd>x</Pwd>" << QStringLiteral("<PWD/><PWD>") + m + QStringLiteral("</PWD><Pwd>x</Pwd>");
    QTest::newRow("attributes") << "<PWD type=\"x\">s3</PWD>"
                                << QStringLiteral("<PWD type=\"x\">") + m + QStringLiteral("</PWD>");
    // Escaped markup inside a plain element is part of the secret. If &lt;/PWD&gt; were taken as
    // the end, the b after it would be shown.
    QTest::newRow("escaped markup") << "<PWD>a&lt;/PWD&gt;b</PWD>"
                                    << QStringLiteral("<PWD>") + m + QStringLiteral("</PWD>");
    // Here the tags themselves are escaped, as in a request quoted inside another message. They
    // must open and close a secret in that form too.
    QTest::newRow("quoted request") << "<OriginalMessage>&lt;PWD&gt;p&lt;/PWD&gt;&lt;PWD/&gt;</OriginalMessage>"
                                    << QStringLiteral("<OriginalMessage>&lt;PWD&gt;") + m
            + QStringLiteral("&lt;/PWD&gt;&lt;PWD/&gt;</OriginalMessage>");
    // With no closing tag the mask runs to the end of the text, and no tag is added.
    QTest::newRow("ends inside") << "<Peer><PWD>sec" << QStringLiteral("<Peer><PWD>") + m;
    // A text may start in the middle of a secret. The closing tag without an opening one gives
    // this away, and everything before it is masked.
    QTest::newRow("begins inside") << "ret</PWD><Status>ok</Status>" << m + QStringLiteral("</PWD><Status>ok</Status>");
    // The unfinished tag is swallowed by the mask, since it can't yet be told from the secret.
    QTest::newRow("split closing tag") << "<PWD>secret</PW" << QStringLiteral("<PWD>") + m;
    QTest::newRow("sms text") << "<SmsText>hi</SmsText>"
                              << QStringLiteral("<SmsText>") + m + QStringLiteral("</SmsText>");
    // Tok matches the start of a secret name but is plain text. It must be kept, and must not make
    // the search miss the real tag right after it.
    QTest::newRow("near miss before the name")
        << "Tok<Token>t</Token>" << QStringLiteral("Tok<Token>") + m + QStringLiteral("</Token>");
    QTest::newRow("no secret") << "<PeerList><Peer><Name>a</Name></Peer></PeerList>"
                               << "<PeerList><Peer><Name>a</Name></Peer></PeerList>";
}

// Uses the static call, which sees one complete text and keeps nothing between rows, unlike the
// stream test below.
void TestLinkoraObject::redaction()
{
    QFETCH(QString, text);
    QFETCH(QString, redacted);
    QCOMPARE(MessageRedactor::redact(text), redacted);
}

// The closing tag of PWD has six characters, so reads of 1, 2, 3 or 5 always split it. Reads of 8
// and 13 can hold it whole, but may still cut a tag anywhere.
void TestLinkoraObject::streamRedaction_data()
{
    QTest::addColumn<int>("pieceSize");
    for (int size : {1, 2, 3, 5, 8, 13})
        QTest::addRow("%d-character reads", size) << size;
}

// Secrets are written with characters used nowhere else, so any that shows is a leak.
void TestLinkoraObject::streamRedaction()
{
    QFETCH(int, pieceSize);
    // Joined into one string with nothing between the messages, so that a read can hold the end of
    // one and the start of the next.
    const QString text = QStringLiteral(
        "<ZCTI><Login><User>mario</User><PWD>#!~%#!~%#!</PWD></Login></ZCTI>"
        "<ZCTI><PeerStatusList><Peer><Name>201</Name><PWD type=\"sip\">%%##!!~~</PWD></Peer></PeerStatusList></ZCTI>"
        "<ZCTI><ChangePWD><OldPWD>~~~~%</OldPWD><NewPWD>!!#</NewPWD></ChangePWD><Token>#%#%#%#%</Token></ZCTI>"
        "<ZCTI><Error><OriginalMessage>&lt;PWD&gt;!#!#!#&lt;/PWD&gt;</OriginalMessage></Error></ZCTI>"
        "<ZCTI><Status>ok</Status></ZCTI>");
    const QRegularExpression secretCharacter(QStringLiteral("[#!~%]"));
    // One redactor serves all the reads, as it must remember an unfinished tag or an open secret.
    // With reads of 8, the one at offset 32 is PWD>#!~% and the < before it came at the end of the
    // previous read; taken alone, it would not show an opening tag.
    MessageRedactor redactor;
    QString logged;
    for (int at = 0; at < text.size(); at += pieceSize) {
        const QString piece = redactor.redactNext(text.mid(at, pieceSize));
        // Each piece is checked as it comes out, since a logged piece can't be taken back later.
        // The message gives the offset of the read that failed.
        QVERIFY2(!piece.contains(secretCharacter), qPrintable(QStringLiteral("%1: %2").arg(at).arg(piece)));
        logged += piece;
    }
    // What lies outside the secrets is logged as read.
    for (const QString &kept : {QStringLiteral("<User>mario</User><PWD>"),
                                QStringLiteral("<Name>201</Name><PWD type=\"sip\">"),
                                QStringLiteral("</Peer></PeerStatusList></ZCTI>"),
                                QStringLiteral("<OriginalMessage>&lt;PWD&gt;"),
                                QStringLiteral("<ZCTI><Status>ok</Status></ZCTI>")})
        QVERIFY2(logged.contains(kept), qPrintable(kept));

    // A new stream starts outside any secret.
    redactor.redactNext(QStringLiteral("<PWD>#"));
    // The secret opened just above was never closed. Without the reset, the next text would still
    // count as part of it and be masked.
    redactor.reset();
    QCOMPARE(redactor.redactNext(QStringLiteral("plain")), QStringLiteral("plain"));
}

// The tests need an event loop for waiting and queued calls but no display, so a main without the
// GUI is enough.
QTEST_GUILESS_MAIN(TestLinkoraObject)
#include "tst_linkora_object.moc"
