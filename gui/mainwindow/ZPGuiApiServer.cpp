/*
 * Runs the local API server for the window and turns its requests into work on calls, queues and
 * do-not-disturb. Its signals arrive in two ways. Checks and look-ups are connected directly and
 * finish inside the server's emit, because they write their answer into the caller's objects.
 * Commands are queued and run later from the event loop, when a refusal can no longer go into the
 * reply, so checkApiCommand has to find the reasons for one beforehand.
 */
#include "ZPGui.h"

#include "ApiServerIdentity.h"
#include "ApiServerTexts.h"
#include "ClientApiServer.h"
#include "LinkoraEnums.h"
#include "PhoneApi.h"
#include "Tracewell.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtCore/QRegularExpression>

namespace
{

// Also marks the refusal logged by the recording handler, which runs long after the start, so a
// log line with this name need not come from start-up.
const char sigInit[] = "ZPGui::initClientApiServer";
const char apiLoggerName[] = "APISERVER";
const char apiLogFile[] = "apiServerLog.txt";
const char logIdentityFailed[] = "Cannot make the local API server's certificate:";
const char logApiRecordRefused[] = "The desk phone refused to record the call asked for by the local API";

} // namespace

// Does nothing if the server already exists or the settings dialog does not yet; in the second
// case it has to be called again later. Port, user name and password are read from the dialog
// once, here.
void ZPGui::initClientApiServer()
{
    if (m_apiServer || !m_settingsDialog)
        return;

    // File names are appended to this path without a separator, so it must already end with one.
    const QString dir = ZSETTINGS::getSettingsDirPath();
    MvServerConfig config;
    // Binds to the IPv4 loopback address, so other computers cannot connect.
    config.address = QHostAddress(QHostAddress::LocalHost);
    config.port = m_settingsDialog->getClientApiServerLocalPort();
    config.listenMode = 0;
    config.allowSelfSignedClientCert = true;
    config.ignoreAllSslErrors = false;
    config.disableSsl = false;
    config.certificateFile = dir + QLatin1String(ApiServerIdentity::certificateFileName);
    config.privateKeyFile = dir + QLatin1String(ApiServerIdentity::privateKeyFileName);
    config.keyPassPhrase = QByteArray(); // the generated key is not encrypted
    config.loggerName = QLatin1String(apiLoggerName);
    config.logFileName = dir + QLatin1String(apiLogFile);
    config.writerConfig.maxRecordSize = 100000;
    config.writerConfig.retryOpenSecs = 2;
    config.writerConfig.maxFileSize = 5;
    config.writerConfig.maxFileCount = 2;

    QString error;
    // Must come before the server is built, whose configuration names these two files. ensure
    // stands left of the &&, so it runs even without a logger. A failure is only logged, and the
    // server is still created.
    if (!ApiServerIdentity::ensure(config.certificateFile, config.privateKeyFile, &error) && logger)
        *logger << TRWL::PRIO_ERROR << sigInit << logIdentityFailed << error << TRWL::endl;

    // The window is the parent, so the server is deleted with it.
    m_apiServer = new ClientApiServer(m_settingsDialog->getZUsername(), m_settingsDialog->getZPassword(), config, this);

    // Commands run after their reply has gone out.
    connect(m_apiServer,
            &ClientApiServer::sigHangupCallRequested,
            this,
            &ZPGui::hangupActiveCall,
            Qt::QueuedConnection);
    // Direct, because the refusal is written through a reference and has to be there when the emit
    // returns.
    connect(m_apiServer, &ClientApiServer::sigCheckCommand, this, &ZPGui::checkApiCommand, Qt::DirectConnection);
    connect(
        m_apiServer,
        &ClientApiServer::sigTriggerRecCallRequested,
        this,
        [this] {
            // Nobody at the window asked for it: a late refusal is logged, not
            // put in front of the user.
            if (m_appMode == 1 && m_phoneApi && m_currentCallLine != -1) {
                // Reached in mode 1 with a phone API and a current line. These are tested again in
                // this handler because it runs after the request, and the call may have ended in
                // between.
                if (!m_phoneApi->recordCall(m_currentCallLine) && logger)
                    *logger << TRWL::PRIO_WARNING << sigInit << logApiRecordRefused << TRWL::endl;
                // Returns even when the phone refused, so that the same request does not go on to
                // triggerRecActiveCall as well.
                return;
            }
            triggerRecActiveCall();
        },
        Qt::QueuedConnection);
    // A queued connection keeps its own copy of the number, so the handler does not depend on the
    // server's string still existing.
    connect(
        m_apiServer,
        &ClientApiServer::sigMakeCallRequested,
        this,
        [this](const QString &number) {
            startCall(number);
        },
        Qt::QueuedConnection);
    connect(
        m_apiServer,
        &ClientApiServer::sigBlindTransferCallRequested,
        this,
        [this](const QString &number) {
            unattendedTransferCall(number);
        },
        Qt::QueuedConnection);
    connect(
        m_apiServer,
        &ClientApiServer::sigAttendedTransferCallRequested,
        this,
        [this](const QString &number) {
            attendedTransferCall(number);
        },
        Qt::QueuedConnection);
    connect(m_apiServer, &ClientApiServer::sigDNDRequested, this, &ZPGui::enableDnd, Qt::QueuedConnection);
    // Passes on the state asked for, where the window's own pause action toggles.
    connect(
        m_apiServer,
        &ClientApiServer::sigQueuesPauseRequested,
        this,
        [this](bool pause) {
            pauseAllQueues(pause);
        },
        Qt::QueuedConnection);
    // The look-ups fill the caller's record before the reply is built.
    connect(m_apiServer,
            &ClientApiServer::sigGetCurrentCallInfo,
            this,
            &ZPGui::getActiveCallInfo,
            Qt::DirectConnection);
    connect(m_apiServer, &ClientApiServer::sigGetQueuedCallInfo, this, &ZPGui::getQueueInfo, Qt::DirectConnection);
}

// Writes a reason into refusal if the command cannot be carried out now, and otherwise leaves it
// untouched. Only two commands are examined; others pass through unchanged. The first failed test
// decides the reason, so a bad number is reported even when there is no connection.
void ZPGui::checkApiCommand(const QString &command, const QString &argument, QString &refusal)
{
    if (command == QLatin1String("click2call")) {
        // The number as startCall dials it, made only of what a dialled number may hold: an
        // address, header text or markup would reach the softphone's request or the CTI
        // server's, to be refused there after the reply said success, or to call elsewhere.
        static const QRegularExpression dialled(QStringLiteral("^\\+?[0-9*#]+$"));
        // Works on a copy, from which only spaces are dropped: "+12 34" becomes "+1234" and
        // passes, while "12-34" is refused for its dash. An empty text or a lone "+" is refused
        // too, as at least one digit, star or hash is required.
        QString number = argument;
        number.remove(QLatin1Char(' '));
        if (!dialled.match(number).hasMatch())
            refusal = QLatin1String(ApiServerTexts::msgInvalidNumber);
        else if (m_appMode == 2 ? !m_zpEngine : !isCtiConnected())
            refusal = QLatin1String(ApiServerTexts::msgNotConnected);
        else if ((m_appMode == 2 || (m_appMode == 1 && m_phoneApi)) && m_utransferline != -1)
            refusal = QLatin1String(ApiServerTexts::msgNotAvailable);
        return;
    }
    // Needs a current line, whatever the mode; -1 means there is none. Mode 1 then needs both the
    // phone API and a service code for recording, and a code missing from the map reads as empty
    // and is refused alike. Mode 2 needs the engine, and other modes are refused.
    if (command == QLatin1String("triggerRecCall")) {
        if (m_currentCallLine == -1)
            refusal = QLatin1String(ApiServerTexts::msgNoActiveCalls);
        else if (m_appMode == 1 && (!m_phoneApi || m_servicesCodes.value(LINKORA::SDC_RECORDING).isEmpty()))
            refusal = QLatin1String(ApiServerTexts::msgNotAvailable);
        else if (m_appMode == 2 && !m_zpEngine)
            refusal = QLatin1String(ApiServerTexts::msgNotAvailable);
        else if (m_appMode != 1 && m_appMode != 2)
            refusal = QLatin1String(ApiServerTexts::msgNotAvailable);
    }
}
