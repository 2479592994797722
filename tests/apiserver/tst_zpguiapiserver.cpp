/*
 * Runs a real ZPGui window against a fake CTI server and checks how it answers what its
 * ClientApiServer asks of it. ZPGuiTest opens the window's inner state to the test, which emits
 * the server's signals directly and, when the port could be opened, also sends requests over TLS.
 * The steps build on each other: settings path and language come before the window, the session
 * before the API server, and a current call before the look-ups. The call is cleared and the CTI
 * server stopped only near the end, because the earlier checks need both.
 */
#include "ApiServerIdentity.h"
#include "ApiServerTexts.h"
#include "ClientApiServer.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "SimpleObfuscator.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "ZctiLogger.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtTest/QtTest>

#include <memory>

// Reaches the window's members.
class ZPGuiTest
{
public:
    explicit ZPGuiTest(ZPGui &w)
        : w(w)
    {
    }
    void initClientApiServer()
    {
        w.initClientApiServer();
    }
    ClientApiServer *apiServer() const
    {
        return w.m_apiServer;
    }
    // Login handling is not the server's: the session's own state stands for it.
    bool sessionUp()
    {
        // Meant to be polled: it fails harmlessly until the CTI connection exists, then sets the
        // login flag and reports true. Calling it again changes nothing further.
        if (!w.m_zctic || !w.m_zctic->isConnected())
            return false;
        w.m_loggedIn = true;
        return true;
    }
    void clearCurrentCall()
    {
        // -1 stands for no current call; the entry in callDetailsMap stays.
        w.m_currentCallLine = -1;
    }
    bool loggedIn() const
    {
        // Asks the window's own check rather than reading m_loggedIn, so it can turn false when
        // the connection drops.
        return w.isCtiConnected();
    }
    void setCurrentCall(const ZctiCallDetails &details)
    {
        // The map holds pointers, so a heap copy is stored that outlives the caller's local. Map
        // key and m_currentCallLine must be the same lineId, or the look-up would miss the call.
        w.callDetailsMap.insert(details.lineId, new ZctiCallDetails(details));
        w.m_currentCallLine = details.lineId;
    }

private:
    // Held by reference, so the window must outlive this object.
    ZPGui &w;
};

class TestZPGuiApiServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must precede any connection to the fake server; a failure here makes Qt Test skip the
        // test functions.
        QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
    }

    // The server is made once, on the installation's own certificate, and
    // its requests reach the window's slots: the look-up at once, the call
    // after the reply.
    void serverReachesTheWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ZSETTINGS::setSettingsDirPath(dir.path());
        // The temporary QSettings writes its value out when it is destroyed at the end of this
        // statement, so the file is complete before the window is built.
        QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat).setValue(QStringLiteral("CTI/Language"), 0);
        FakeCtiServer cti;
        QVERIFY2(cti.start(), qPrintable(cti.errorString()));
        {
            ZctiConfig config;
            config.ctiAddress = cti.address();
            config.user = QStringLiteral("201@tenant.example");
            config.password = SimpleObfuscator::hide(QStringLiteral("secret")); // start-up holds it scrambled
            config.requestedMode = 0;
            ZPGui w(config);
            w.start();
            ZPGuiTest access(w);
            QTRY_VERIFY_WITH_TIMEOUT(access.sessionUp(), 10000);

            access.initClientApiServer();
            ClientApiServer *server = access.apiServer();
            QVERIFY(server);
            access.initClientApiServer();
            QCOMPARE(access.apiServer(), server);
            // Only CTI/Language was written to the settings, so these are the values in use when
            // no port or address is configured.
            QCOMPARE(server->config().port, quint16(5039));
            QCOMPARE(server->config().address, QHostAddress(QHostAddress::LocalHost));
            const QString key = dir.filePath(QLatin1String(ApiServerIdentity::privateKeyFileName));
            const QString cert = dir.filePath(QLatin1String(ApiServerIdentity::certificateFileName));
            QVERIFY(ApiServerIdentity::isUsable(cert, key));
            // On Unix, Qt also reports the current user's rights as ReadUser and WriteUser; these
            // are masked off. A file of mode 0600 gives 0x6600, which leaves 0x6000, owner read
            // and write. Any group or other bit would remain and fail the comparison.
            QCOMPARE(QFile::permissions(key) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);

            ZctiCallDetails call;
            call.lineId = 7;
            call.uid = QStringLiteral("1700000000.7");
            call.remoteNum = QStringLiteral("0612345678");
            call.remoteName = QStringLiteral("Bianchi");
            call.calledNum = QStringLiteral("201");
            access.setCurrentCall(call);

            ZctiCallDetails found;
            // The slot fills the argument by reference, so it has to run before emit returns; a
            // queued delivery would leave found empty here.
            emit server->sigGetCurrentCallInfo(found);
            QCOMPARE(found.uid, call.uid);
            QueueStatus queue;
            emit server->sigGetQueuedCallInfo(QStringLiteral("sales"), queue);
            QVERIFY(queue.queueName.isEmpty()); // no supervisor panel

            if (server->isListening()) {
                // Port 5039 was free: the whole way, over TLS.
                const QByteArray md5 = QCryptographicHash::hash("secret", QCryptographicHash::Md5).toHex();
                const QByteArray body = "<zpbx_request><username>201@tenant.example</username><pwd_md5>" + md5
                    + "</pwd_md5><activeCallInfo>1</activeCallInfo></zpbx_request>";
                QSslSocket socket;
                QSslConfiguration tls = socket.sslConfiguration();
                // This replaces the whole CA list, so the handshake succeeds only if the server
                // presents a certificate that this one file vouches for.
                tls.setCaCertificates(QSslCertificate::fromPath(cert));
                socket.setSslConfiguration(tls);
                QByteArray received;
                // A reply may arrive in several pieces, so they are collected until the connection
                // closes.
                connect(&socket, &QIODevice::readyRead, [&] {
                    received += socket.readAll();
                });
                socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), 5039);
                QTRY_VERIFY_WITH_TIMEOUT(socket.isEncrypted(), 10000);
                socket.write("POST / HTTP/1.1\r\n\r\n" + body);
                // The server closes the connection after replying, so the unconnected state marks
                // a complete reply.
                QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);
                QCOMPARE(received,
                         QByteArray("HTTP/1.1 200 OK\nAccess-Control-Allow-Origin: *\n\n<?xml version=\"1.0\"?>"
                                    "<zpbx_response><activeCallInfo><error_code><code>0</code><message>Success"
                                    "</message></error_code><data><uid>1700000000.7</uid><remote_num>0612345678"
                                    "</remote_num><remote_name>Bianchi</remote_name><called_num>201</called_num>"
                                    "<is_answered>0</is_answered></data></activeCallInfo></zpbx_response>\n"));

                // A number with a header behind it: refused in the reply, nothing asked of the PBX.
                QSslSocket hostile;
                hostile.setSslConfiguration(tls);
                QByteArray answer;
                connect(&hostile, &QIODevice::readyRead, [&] {
                    answer += hostile.readAll();
                });
                hostile.connectToHostEncrypted(QStringLiteral("127.0.0.1"), 5039);
                QTRY_VERIFY_WITH_TIMEOUT(hostile.isEncrypted(), 10000);
                hostile.write("POST / HTTP/1.1\r\n\r\n<zpbx_request><username>201@tenant.example</username><pwd_md5>"
                              + md5
                              + "</pwd_md5><click2call><number_to_call>0616\r\nX-Injected: yes</number_to_call>"
                                "</click2call></zpbx_request>");
                QTRY_COMPARE_WITH_TIMEOUT(hostile.state(), QAbstractSocket::UnconnectedState, 10000);
                QVERIFY2(answer.contains("<click2call><error_code><code>1</code><message>Invalid number</message>"),
                         answer.constData());
                // Gives a call request time to reach the fake server; without the wait, a count of
                // zero would prove little.
                QTest::qWait(200);
                QCOMPARE(cti.requestCount(QStringLiteral("C2C")), 0);
            }

            // Queued: the call starts once the emitter has returned.
            emit server->sigMakeCallRequested(QStringLiteral("+39 333"));
            // Still zero because the queued slot needs the event loop, which waitForRequest() then
            // lets run.
            QCOMPARE(cti.requestCount(QStringLiteral("C2C")), 0);
            QVERIFY(cti.waitForRequest(QStringLiteral("C2C")));
            // The number is normalised on the way: in "+39 333" the plus becomes 00 and the space
            // is dropped, giving 0039333.
            QVERIFY(cti.requests(QStringLiteral("C2C"))
                        .first()
                        .text.contains(QLatin1String("<ToNumber>0039333</ToNumber>")));

            // Before it answers, the server asks whether the command can run:
            // a reply of success means the window could act on it.
            const auto refusal = [server](const char *command, const QString &argument) {
                // Stays empty when the command is accepted; otherwise the slot writes the refusal
                // text into it before emit returns.
                QString reason;
                emit server->sigCheckCommand(QLatin1String(command), argument, reason);
                return reason;
            };
            QCOMPARE(refusal("click2call", QStringLiteral("0612")), QString());
            QCOMPARE(refusal("click2call", QStringLiteral("  ")), QLatin1String(ApiServerTexts::msgInvalidNumber));
            // One leading plus, plain spaces, star and hash are accepted. The list below shows the
            // limits: a second plus is refused, and so is a no-break space.
            QCOMPARE(refusal("click2call", QStringLiteral("+39 02 1234*9#")), QString());
            // Only what a dialled number may hold: no address, header or markup reaches the
            // softphone's or the PBX's request.
            for (const char *hostile : {"0612@127.0.0.9:5099;transport=tcp",
                                        "0616\r\nX-Injected: yes",
                                        "0617>,<sip:0999@127.0.0.9>",
                                        "<b>0618</b>",
                                        "0612@evil.example",
                                        "++39333",
                                        "0612\u00a0"})
                QCOMPARE(refusal("click2call", QString::fromUtf8(hostile)),
                         QLatin1String(ApiServerTexts::msgInvalidNumber));
            // Mode 0: the PBX records on request, nothing here to trigger.
            QCOMPARE(refusal("triggerRecCall", QString()), QLatin1String(ApiServerTexts::msgNotAvailable));
            // The mode is unchanged, yet the answer turns from not available to no active calls,
            // so the missing call is reported ahead of the mode.
            access.clearCurrentCall();
            QCOMPARE(refusal("triggerRecCall", QString()), QLatin1String(ApiServerTexts::msgNoActiveCalls));
            cti.stop();
            // The window notices the loss only through the event loop, hence the polling. The same
            // 0612 that passed earlier is then refused for want of a connection.
            QTRY_VERIFY_WITH_TIMEOUT(!access.loggedIn(), 10000);
            QCOMPARE(refusal("click2call", QStringLiteral("0612")), QLatin1String(ApiServerTexts::msgNotConnected));
            w.quitApplication(false, false);
        }
        // The window is gone by now; this destroys objects left to deleteLater() while the
        // temporary directory still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The directory is removed when dir goes out of scope, so the global settings path must
        // stop pointing to it first.
        ZSETTINGS::setSettingsDirPath(QString());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included after it.
QTEST_MAIN(TestZPGuiApiServer)
#include "tst_zpguiapiserver.moc"
