#include "ReSipHandler.h"

#include "EngineSettings.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "NetworkUtils.h"
#include "ResipCallData.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "SipResolverConf.h"
#include "SipTexts.h"
#include "SipTransportException.h"
#include "TALLogConfig.h"
#include "TalResipSipLoggingHandler.h"
#include "TalResultCodes.h"
#include "TalVersion.h"
#include "TlsAddressCheckScope.h"
#include "TlsConnectionRelease.h"
#include "TlsFloorScope.h"
#include "Tracewell.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>

#include <sofia-sip/nta_tag.h>
#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sresolv.h>
#include <sofia-sip/su.h>
#include <sofia-sip/su_glib.h>
#include <sofia-sip/tport_tag.h>

#include <mutex>
#include <optional>

namespace
{
const QStringList kEnableable{QStringLiteral("INFO"),
                              QStringLiteral("MESSAGE"),
                              QStringLiteral("OPTIONS"),
                              QStringLiteral("UPDATE"),
                              QStringLiteral("PRACK")};

void initSofiaOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        su_init();
    });
}

// A port of 0 is resolved here so that UDP and TCP share one known port.
quint16 pickFreePort(const QHostAddress &host, bool withTcp)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QUdpSocket udp;
        if (!udp.bind(host, 0))
            return 0;
        const quint16 port = udp.localPort();
        if (!withTcp)
            return port;
        QTcpServer tcp;
        if (tcp.listen(host, port))
            return port;
    }
    return 0;
}

QByteArray transportUrl(bool secure, const QString &host, quint16 port, const char *transports)
{
    const QString h = host.isEmpty() || host == QLatin1String("0.0.0.0") ? QStringLiteral("*") : host;
    QByteArray url = (secure ? "sips:" : "sip:") + h.toLatin1() + ':' + QByteArray::number(port);
    if (transports)
        url += QByteArray(";transport=") + transports;
    return url;
}
} // namespace

struct ReSipHandlerStackCallback {
    static void call(nua_event_t event,
                     int status,
                     char const *,
                     nua_t *,
                     nua_magic_t *magic,
                     nua_handle_t *nh,
                     nua_hmagic_t *,
                     sip_t const *sip,
                     tagi_t tags[])
    {
        auto *handler = static_cast<ReSipHandler *>(magic);
        ++handler->m_stackCallbackDepth;
        handler->handleStackEvent(event, status, nh, sip, tags);
        --handler->m_stackCallbackDepth;
    }
};

ReSipHandler::ReSipHandler(MoIpLineManager *lines, EngineSettings *settings)
    : MvSipHandlerIface(lines, settings)
    , m_eventTimer(new QTimer(this))
    , m_keepAliveTimer(new QTimer(this))
{
    connect(m_eventTimer, &QTimer::timeout, this, &ReSipHandler::processStackEvents);
    connect(m_keepAliveTimer, &QTimer::timeout, this, &ReSipHandler::sendOptionsKA);
    connect(this,
            &ReSipHandler::registerRefreshRequested,
            this,
            &ReSipHandler::onInternalRegisterRefreshRequest,
            Qt::QueuedConnection);
    fillTosFuncPtrMap();
    qDebug() << SipTexts::resipCtor;
    m_logger->setModuleName(QLatin1String(SipTexts::resipModule));
    determineRegisterInstanceId();
    const unsigned char sipTos = m_settings->getSipTos();

    initSofiaOnce();
    openLogs();
    // Under a GLib event loop the stack's sockets and timers are a source of that loop, so an
    // idle stack costs nothing; elsewhere its events are polled.
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && dispatcher->inherits("QEventDispatcherGlib")) {
        m_root = su_glib_root_create(nullptr);
        m_rootSource = m_root ? su_glib_root_gsource(m_root) : nullptr;
        if (m_rootSource)
            g_source_attach(m_rootSource, g_main_context_get_thread_default());
    }
    if (!m_root)
        m_root = su_root_create(nullptr);
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::createdStack));

    // Transports: UDP always, TCP and TLS as configured.
    QString bind = m_settings->getLocalBindingAddress();
    // "Any interface" means the one toward the PBX: nothing else should reach the phone.
    if (bind.isEmpty() || bind == QLatin1String("0.0.0.0")) {
        const QString pbx = m_settings->getDefaultProxyAddress();
        const QString toward = pbx.isEmpty() || pbx == QLatin1String("0.0.0.0")
            ? QString()
            : NetworkUtils::findIpUsedToReachAddress(pbx, 100);
        if (!toward.isEmpty() && toward != QLatin1String("0.0.0.0"))
            bind = toward;
    }
    const bool anyInterface = bind == QLatin1String("0.0.0.0");
    const QHostAddress bindHost =
        anyInterface || bind.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(bind);
    const auto logBinding = [&](const char *proto) {
        if (anyInterface)
            m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(SipTexts::bindingAny)).arg(QLatin1String(proto)));
        else
            m_logger->log(TRWL::PRIO_INFO,
                          QString(QLatin1String(SipTexts::bindingOn)).arg(QLatin1String(proto)) + bind);
    };
    quint16 sipPort = m_localSipPort ? m_localSipPort : pickFreePort(bindHost, m_settings->isTcpEnabled());
    logBinding("UDP");
    m_transports.append({TAL::CallSignalingTransportProtocol::UDP, bind, sipPort});
    if (m_settings->isTcpEnabled()) {
        logBinding("TCP");
        m_transports.append({TAL::CallSignalingTransportProtocol::TCP, bind, sipPort});
    }
    quint16 tlsPort = 0;
    if (m_settings->isTlsEnabled()) {
        tlsPort = m_localTlsPort ? m_localTlsPort : pickFreePort(bindHost, true);
        logBinding("TLS");
        m_transports.append({TAL::CallSignalingTransportProtocol::TLS, bind, tlsPort});
    }
    const QByteArray sipUrl = transportUrl(false, bind, sipPort, m_settings->isTcpEnabled() ? nullptr : "udp");
    const QByteArray sipsUrl = transportUrl(true, bind, tlsPort, nullptr);
    const QByteArray certDir = m_settings->isTlsEnabled() ? QFile::encodeName(prepareTrustAnchors()) : QByteArray();
    const QByteArray userAgent = (QLatin1String(SipTexts::userAgentPrefix) + QLatin1String(tal::talVersion)
                                  + QLatin1String(" (") + tal::getTalSourceRevision() + QLatin1Char(')'))
                                     .toLatin1();

    m_resolverConf.reset(new SipResolverConf());
    const QByteArray resolvConf = QFile::encodeName(m_resolverConf->path());
    m_resolverTimer = new QTimer(this);
    connect(m_resolverTimer, &QTimer::timeout, this, [this] {
        m_resolverConf->refresh();
    });
    m_resolverTimer->start(kResolverCheckMs);

    std::optional<TlsFloorScope> tlsFloor;
    std::optional<TlsConnectionRelease> tlsRelease;
    if (m_settings->isTlsEnabled()) {
        tlsFloor.emplace();
        tlsRelease.emplace();
    }
    // Servers given by address are matched with the certificate's IP-address entries, which the
    // stack's own name match never reads; failed handshakes are watched either way.
    std::optional<TlsAddressCheckScope> tlsScope;
    const bool tlsAddressCheck = m_settings->isTlsEnabled()
        && TlsAddressCheckScope::allGivenByAddress(TlsAddressCheckScope::configuredServers(*m_settings));
    if (m_settings->isTlsEnabled())
        tlsScope.emplace();
    m_nua = nua_create(m_root,
                       &ReSipHandlerStackCallback::call,
                       this,
                       NUTAG_URL(sipUrl.constData()),
                       TAG_IF(m_settings->isTlsEnabled(), NUTAG_SIPS_URL(sipsUrl.constData())),
                       TAG_IF(!certDir.isEmpty(), TPTAG_CERTIFICATE(certDir.constData())),
                       // The server's certificate and its name (its address, by the address check) are
                       // checked; sofia-sip checks nothing by default.
                       TAG_IF(m_settings->isTlsEnabled(),
                              TPTAG_TLS_VERIFY_POLICY(tlsAddressCheck ? TPTLS_VERIFY_OUT : TPTLS_VERIFY_SUBJECTS_OUT)),
                       TAG_IF(sipTos != 0, TPTAG_TOS(sipTos)),
                       // Named per handle, toward the PBX only: what the stack answers strangers by
                       // itself (100 Trying, 405, 481) names nothing.
                       SIPTAG_USER_AGENT(static_cast<const sip_user_agent_t *>(SIP_NONE)),
                       NUTAG_AUTOANSWER(0),
                       // SDP bodies are the engine's: the stack passes them through untouched.
                       NUTAG_MEDIA_ENABLE(0),
                       NUTAG_AUTOALERT(0),
                       NUTAG_KEEPALIVE(0),
                       NUTAG_OUTBOUND("no-options-keepalive, no-validate"),
                       // Answered by the handler after its source check.
                       NUTAG_APPL_METHOD("MESSAGE"),
                       NUTAG_APPL_METHOD("OPTIONS"),
                       NUTAG_APPL_METHOD("INFO"),
                       // A profile that advertises a public address gives its requests their Via.
                       NTATAG_USER_VIA(1),
                       // Only the name servers that have a route (SipResolverConf).
                       TAG_IF(!resolvConf.isEmpty(), SRESTAG_RESOLV_CONF(resolvConf.constData())),
                       TAG_END());
    // Without the address check the servers given by address would go unchecked: the stack does
    // not run.
    const bool tlsChecked = !m_nua || !tlsScope || tlsScope->arm(tlsAddressCheck) > 0 || !tlsAddressCheck;
    if (!m_nua) {
        m_messageLogging.reset();
        delete m_traceLogger;
        delete m_libraryLogger;
        // The root owns its source: it only leaves the loop here.
        if (m_rootSource)
            g_source_destroy(m_rootSource);
        m_rootSource = nullptr;
        su_root_destroy(m_root);
        m_root = nullptr;
        throw SipTransportException(std::string(SipTexts::transportFailed) + sipUrl.constData());
    }
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::createdDum));
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::createdTransports));
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::createdLogHandler));
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::runStackThread));

    // The library's default allowed methods, read back from the stack, are the starting set.
    nua_get_params(m_nua, TAG_ANY(), TAG_END());
    waitForStack(m_paramsRead, 2000);
    for (const Transport &t : qAsConst(m_transports)) {
        const QString proto = t.protocol == TAL::CallSignalingTransportProtocol::TLS ? QStringLiteral("tls")
            : t.protocol == TAL::CallSignalingTransportProtocol::TCP                 ? QStringLiteral("tcp")
                                                                                     : QStringLiteral("udp");
        const QString host =
            t.interfaceName.isEmpty() || t.interfaceName == QLatin1String("0.0.0.0") ? m_stackHost : t.interfaceName;
        m_messageLogging->setLocalAddress(proto,
                                          proto + QLatin1String("/[") + host + QLatin1String("]:")
                                              + QString::number(t.port));
    }
    {
        QMutexLocker lock(&m_methodsMutex);
        if (!m_allowedMethods.contains(QLatin1String("NOTIFY")))
            m_allowedMethods.append(QStringLiteral("NOTIFY"));
        // Transfers toward this phone are not carried out: the stack refuses REFER (405) before it
        // makes a subscription whose NOTIFYs would go to whatever Contact the sender named.
        m_allowedMethods.removeAll(QStringLiteral("REFER"));
    }
    applyAllowedMethods();

    m_userAgent = QString::fromLatin1(userAgent);
    m_contactToken = QString::number(QRandomGenerator::global()->generate64(), 16);
    m_sdpNegotiator.setLogger(m_logger);
    if (m_lines) {
        for (int i = 0; i < m_lines->getTotalLines(); ++i)
            m_lines->getLine(i)->setSdpNegotiator(&m_sdpNegotiator);
    }

    m_status = tlsChecked ? STATUS_RUNNING : STATUS_SETUP_FAILED;
    if (!tlsChecked)
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::tlsAddressCheckFailed));
    if (!m_rootSource)
        m_eventTimer->start(1);
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::finishedCtor));
}

void ReSipHandler::openLogs()
{
    const QString folder = m_settings->getLogPath() + QLatin1Char('/');
    Tracewell *tw = Tracewell::instance(QLatin1String(TALLog::tracewellInstance));
    WriterConfig config;
    config.retryOpenSecs = 2;
    config.maxFileSize = 5;
    config.maxFileCount = 2;
    const QString tracePath = folder + QLatin1String(SipTexts::traceFile);
    m_traceLogger = tw->createFileLogger(QLatin1String(SipTexts::traceLogger), tracePath, config);
    m_traceLogger->setModuleName(QLatin1String(SipTexts::traceModule));
    // Messages hold names, numbers and routing of the user's calls: the owner's only.
    QFile::setPermissions(tracePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    WriterConfig libraryConfig;
    libraryConfig.maxFileSize = 10; // about 10,000,000 bytes
    libraryConfig.maxFileCount = 1;
    const QString libraryPath = folder + QLatin1String(SipTexts::libraryLogFile);
    m_libraryLogger = tw->createFileLogger(QLatin1String(SipTexts::libraryLogger), libraryPath, libraryConfig);
    m_libraryLogger->setModuleName(QLatin1String(SipTexts::libraryLogger));
    QFile::setPermissions(libraryPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_messageLogging.reset(new TalResipSipLoggingHandler(m_traceLogger, m_libraryLogger));
    m_messageLogging->attachToStackLog();
}

int ReSipHandler::enableSipDebug(bool on)
{
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::sipDebugStatus) + QString::number(on));
    return runSerialised([&] {
        m_messageLogging->setEnabled(on);
        // The stack only logs messages while asked to: nothing is formatted while the trace is off.
        nua_set_params(m_nua, TPTAG_LOG(on), TAG_END());
        m_traceLogger->log(TRWL::PRIO_INFO,
                           QLatin1String(SipTexts::sipDebugNow) + QLatin1String(on ? "enabled" : "disabled"));
        return 0;
    });
}

ReSipHandler::~ReSipHandler()
{
    m_eventTimer->stop();
    m_keepAliveTimer->stop();
    if (m_nua && !m_shutdownDone) {
        if (!m_shutdownClock.isValid())
            requestShutdown();
        waitForStack(m_shutdownDone, int(qMax<qint64>(0, kShutdownLimitMs - m_shutdownClock.elapsed())));
    }
    // A stack that did not finish is left as it is, never stepped again: destroying it now
    // would free what its pending work still uses.
    if (m_nua && !m_shutdownDone) {
        m_logger->log(TRWL::PRIO_SEVERE, QLatin1String(SipTexts::shutdownCutShort));
        // Out of the loop for good: nothing dispatches to this handler any more.
        if (m_rootSource)
            g_source_destroy(m_rootSource);
    } else {
        if (m_nua)
            nua_destroy(m_nua);
        // The root owns its source: it only leaves the loop here.
        if (m_rootSource)
            g_source_destroy(m_rootSource);
        if (m_root)
            su_root_destroy(m_root);
    }
    qDeleteAll(m_calls);
    m_messageLogging.reset();
    delete m_traceLogger;
    delete m_libraryLogger;
}

QString ReSipHandler::prepareTrustAnchors()
{
    // The stack reads its trust anchors from "cafile.pem" in a folder of its own: the system
    // CAs, the PBX CAs of the resources and the configured certificate folder go there.
    m_caDir.reset(new QTemporaryDir());
    if (!m_caDir->isValid()) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::caFolderFailed) + m_caDir->errorString());
        return QString();
    }
    QList<QSslCertificate> anchors = QSslConfiguration::systemCaCertificates();
    for (const char *resource : {SipTexts::pbxRootCa, SipTexts::pbxIntermediateCa}) {
        const QList<QSslCertificate> certs = QSslCertificate::fromPath(QLatin1String(resource));
        if (!certs.isEmpty())
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::addingCaFile) + QLatin1String(resource));
        anchors += certs;
    }
    const QString certDir = m_settings->getCertDir();
    if (!certDir.isEmpty()) {
        const QDir dir(certDir);
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Readable)) {
            const QList<QSslCertificate> certs = QSslCertificate::fromPath(file.filePath());
            if (certs.isEmpty())
                continue;
            m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::addingCaFile) + file.filePath());
            anchors += certs;
        }
    }
    QByteArray pem;
    for (const QSslCertificate &cert : qAsConst(anchors))
        pem += cert.toPem();
    QFile file(m_caDir->filePath(QLatin1String(SipTexts::caFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size()) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::caFolderFailed) + file.errorString());
        return QString();
    }
    return m_caDir->path();
}

bool ReSipHandler::endsShutdownWork(int event, int status)
{
    switch (event) {
    case nua_r_register:
    case nua_r_unregister:
    case nua_r_invite:
    case nua_r_bye:
        return status >= 200;
    case nua_i_terminated:
        return true;
    default:
        // Not the answer to a CANCEL: its call ends with the INVITE's own answer,
        // and a look before that would cancel it again.
        return false;
    }
}

void ReSipHandler::waitForStack(bool &flag, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!flag && t.elapsed() < timeoutMs)
        su_root_step(m_root, 20);
}

void ReSipHandler::handleStackEvent(int event, int status, nua_handle_s *nh, const void *sip, const void *tags)
{
    if (m_stackShuttingDown && event != nua_r_shutdown) {
        // Only seen because the stack was asked to tell: what ends a piece of
        // its shutdown makes it look again now, not at its next second's round.
        if (!m_shutdownDone && endsShutdownWork(event, status))
            nua_shutdown(m_nua);
        return;
    }
    switch (event) {
    case nua_r_get_params: {
        const tagi_t *t = static_cast<const tagi_t *>(tags);
        const char *allow = nullptr;
        const sip_contact_t *contact = nullptr;
        tl_gets(const_cast<tagi_t *>(t), SIPTAG_ALLOW_STR_REF(allow), NTATAG_CONTACT_REF(contact), TAG_END());
        {
            QMutexLocker lock(&m_methodsMutex);
            m_allowedMethods.clear();
            for (const QString &m : QString::fromLatin1(allow ? allow : "").split(QLatin1Char(','), Qt::SkipEmptyParts))
                m_allowedMethods.append(m.trimmed());
        }
        if (contact && contact->m_url->url_host)
            m_stackHost = QString::fromLatin1(contact->m_url->url_host);
        m_paramsRead = true;
        break;
    }
    case nua_r_shutdown:
        // From here on the stack would drop every other event.
        m_stackShuttingDown = true;
        if (status >= 200)
            m_shutdownDone = true;
        break;
    case nua_r_register:
    case nua_r_unregister:
        onRegisterResponse(event, status, nh, sip);
        break;
    case nua_i_invite: {
        ResipCallData *record = m_calls.value(nh);
        if (record)
            answerReInvite(record, m_lines ? m_lines->getLine(record->lineId) : nullptr, sip);
        else
            onIncomingInvite(nh, sip);
        break;
    }
    case nua_r_invite: {
        ResipCallData *record = m_calls.value(nh);
        MoIpLine *line = record && m_lines ? m_lines->getLine(record->lineId) : nullptr;
        if (line && line->getLineStatus() == MoIpLine::CallInProgress)
            onReInviteResponse(status, record, line, sip);
        else
            onInviteResponse(status, record, sip);
        break;
    }
    case nua_i_info:
        onIncomingInfo(nh, status, sip);
        break;
    case nua_r_info:
        onInfoResponse(status, sip);
        break;
    case nua_i_message:
        onIncomingMessage(nh, sip);
        break;
    case nua_r_message:
        onMessageResponse(status, nh, sip);
        break;
    case nua_r_subscribe:
    case nua_r_unsubscribe:
        onSubscribeResponse(event, status, nh, sip);
        break;
    case nua_i_notify:
        onNotify(nh, sip, tags);
        break;
    case nua_i_state:
        onCallState(nh, m_calls.value(nh), tags, sip);
        break;
    case nua_i_cancel:
        if (ResipCallData *record = m_calls.value(nh))
            record->reason = ResipCallData::RemoteCancel;
        break;
    case nua_i_bye:
        if (ResipCallData *record = m_calls.value(nh))
            record->reason = ResipCallData::RemoteBye;
        break;
    case nua_r_bye:
        if (ResipCallData *record = m_calls.value(nh))
            record->reason = ResipCallData::LocalBye;
        break;
    case nua_i_ack:
        // A delayed offer's answer comes in the ACK.
        if (ResipCallData *record = m_calls.value(nh)) {
            const sip_t *message = static_cast<const sip_t *>(sip);
            MoIpLine *line = m_lines ? m_lines->getLine(record->lineId) : nullptr;
            if (line && message && message->sip_payload) {
                line->setRemoteSDP(
                    QString::fromLatin1(message->sip_payload->pl_data, int(message->sip_payload->pl_len)));
                record->hasRemoteOfferAnswer = true;
            }
        }
        break;
    case nua_i_options:
        onIncomingOptions(nh, status, sip);
        break;
    case nua_r_options:
        if (status >= 200 && m_keepAliveHandles.remove(nh))
            nua_handle_destroy(nh);
        break;
    default:
        break;
    }
    if (isIncomingRequest(event))
        releaseRequestHandle(event, status, nh, sip);
}

bool ReSipHandler::isIncomingRequest(int event)
{
    switch (event) {
    case nua_i_invite:
    case nua_i_cancel:
    case nua_i_ack:
    case nua_i_bye:
    case nua_i_options:
    case nua_i_info:
    case nua_i_message:
    case nua_i_notify:
    case nua_i_subscribe:
    case nua_i_publish:
    case nua_i_refer:
    case nua_i_register:
    case nua_i_update:
    case nua_i_prack:
    case nua_i_method:
        return true;
    default:
        return false;
    }
}

bool ReSipHandler::holdsHandle(nua_handle_s *nh) const
{
    return m_calls.contains(nh) || m_registrations.contains(nh) || m_subscriptionAccounts.contains(nh)
        || m_pagerHandles.contains(nh) || m_keepAliveHandles.contains(nh);
}

void ReSipHandler::releaseRequestHandle(int event, int status, nua_handle_s *nh, const void *sip)
{
    // The stack made a handle for a request out of any dialog and hands it over: nothing but
    // this frees it, whatever the method and whoever answered.
    if (!nh || holdsHandle(nh))
        return;
    if (status < 200) {
        // A request the stack left to the handler and no case answered.
        const bool fromPbx = isFromPbxOrToContact(sip);
        const int code = !fromPbx ? 403 : event == nua_i_subscribe || event == nua_i_publish ? 489 : 501;
        respondOutOfDialog(nh, code, fromPbx);
    }
    nua_handle_destroy(nh);
}

void ReSipHandler::respondOutOfDialog(nua_handle_s *nh, int code, bool toPbx)
{
    if (toPbx)
        nameBuildOn(nh);
    nua_respond(nh, code, sip_status_phrase(code), NUTAG_WITH_THIS(m_nua), TAG_END());
}

void ReSipHandler::nameBuildOn(nua_handle_s *nh) const
{
    if (!nh || m_userAgent.isEmpty())
        return;
    const QByteArray ua = m_userAgent.toLatin1();
    nua_set_hparams(nh, SIPTAG_USER_AGENT_STR(ua.constData()), TAG_END());
}

void ReSipHandler::onIncomingOptions(nua_handle_s *nh, int status, const void *sip)
{
    if (status >= 200)
        return;
    // Only the PBX learns what this phone is (its keep-alives); anyone else is refused.
    if (!m_calls.contains(nh) && !isFromPbxOrToContact(sip)) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::optionsRefused));
        respondOutOfDialog(nh, 403, false);
        return;
    }
    respondOutOfDialog(nh, 200, true);
}

void ReSipHandler::processStackEvents()
{
    if (!m_rootSource)
        su_root_step(m_root, 100);
    if (m_status != STATUS_SHUTDOWN_REQUESTED)
        return;
    // Whatever the stack still waits for (a name lookup, a TLS peer), the shutdown ends in time.
    const bool late = m_shutdownClock.elapsed() >= kShutdownLimitMs;
    if (m_shutdownDone || late) {
        m_logger->log(m_shutdownDone ? TRWL::PRIO_INFO : TRWL::PRIO_SEVERE,
                      QLatin1String(m_shutdownDone ? SipTexts::shutdownFinished : SipTexts::shutdownCutShort));
        m_status = STATUS_STOPPED;
        m_eventTimer->stop();
        Q_EMIT m_notifier->sipShutdownRequestProcessed();
    } else if (!m_shutdownWaitLogged) {
        m_shutdownWaitLogged = true;
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::shutdownWaiting));
    }
}

int ReSipHandler::requestShutdown()
{
    m_keepAliveTimer->stop();
    m_resolverTimer->stop();
    for (QTimer *timer : qAsConst(m_registerRetryTimers))
        timer->stop();
    for (QTimer *timer : qAsConst(m_registerDeadlines))
        timer->stop();
    // Pending keep-alives would hold the shutdown until their transactions time out.
    for (nua_handle_t *nh : qAsConst(m_keepAliveHandles))
        nua_handle_destroy(nh);
    m_keepAliveHandles.clear();
    // A silent peer would hold each transaction of the shutdown (the un-REGISTER,
    // the answer to a ringing call, a BYE) for 64 x T1, half a minute: the
    // program must end within a few seconds of being asked to.
    // The events of the shutdown's own requests are asked for as well: the
    // stack itself sees that they have ended only once a second.
    nua_set_params(m_nua, NTATAG_SIP_T1X64(shutdownTransactionTimeoutMs), NUTAG_SHUTDOWN_EVENTS(1), TAG_END());
    m_status = STATUS_SHUTDOWN_REQUESTED;
    m_shutdownClock.start();
    // The loop runs the stack; this only watches the shutdown's end.
    if (m_rootSource)
        m_eventTimer->start(20);
    nua_shutdown(m_nua);
    return 0;
}

int ReSipHandler::prepareShutdown()
{
    return NOT_OFFERED;
}

void ReSipHandler::determineRegisterInstanceId()
{
    const QString path = m_settings->getLogPath() + QLatin1Char('/') + QLatin1String(SipTexts::regIdFile);
    QString id = readRegisterInstanceIdFromFile(path);
    if (id.isEmpty()) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::regIdGenerating));
        id = QUuid::createUuid().toString();
        QFile f(path);
        // The user's own, like the rest of the settings folder's secrets.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(id.toLatin1()) < 0)
            *m_logger << TRWL::PRIO_SEVERE << SipTexts::regIdUnwritable << f.errorString() << TRWL::endl;
        f.flush();
        f.close();
    } else {
        // Written readable by all before.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    id.replace(QLatin1Char('{'), QLatin1String("<urn:uid:")).replace(QLatin1Char('}'), QLatin1Char('>'));
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::regIdIs) + id);
    m_registerInstanceId = id;
}

QString ReSipHandler::readRegisterInstanceIdFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *m_logger << TRWL::PRIO_SEVERE << SipTexts::regIdUnreadable << f.errorString() << TRWL::endl;
        return QString();
    }
    const QString text = QString::fromLatin1(f.readAll());
    const QUuid uuid(text);
    if (uuid.isNull()) {
        *m_logger << TRWL::PRIO_SEVERE << SipTexts::regIdInvalid << uuid.toString() << TRWL::endl;
        return QString();
    }
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(SipTexts::regIdRead)).arg(path, uuid.toString()));
    return text;
}

QString ReSipHandler::getRegisterInstanceId() const
{
    return m_registerInstanceId;
}

void ReSipHandler::setUserAgentString(const QString &userAgent)
{
    // Handles made from now on name it; the stack's default stays without one.
    m_userAgent = userAgent;
}

void ReSipHandler::applyAllowedMethods()
{
    QByteArray allow;
    {
        QMutexLocker lock(&m_methodsMutex);
        allow = m_allowedMethods.join(QLatin1String(", ")).toLatin1();
    }
    // An empty Allow would fall back to the library's defaults; ACK is always implied.
    nua_set_params(m_nua,
                   SIPTAG_ALLOW(nullptr),
                   SIPTAG_ALLOW_STR(allow.isEmpty() ? "ACK" : allow.constData()),
                   TAG_END());
}

int ReSipHandler::enableMethod(const QString &method, const QString &contentType)
{
    if (!kEnableable.contains(method))
        return TalInvalidParameter;
    int result = 0;
    {
        QMutexLocker lock(&m_methodsMutex);
        if (!m_allowedMethods.contains(method))
            m_allowedMethods.append(method);
        if (method == QLatin1String("MESSAGE") || method == QLatin1String("INFO")) {
            const QStringList parts = contentType.split(QLatin1Char('/'));
            if (contentType.isEmpty()) {
                if (!m_contentTypes[method].contains(QLatin1String("text/plain")))
                    m_contentTypes[method].append(QStringLiteral("text/plain"));
            } else if (parts.size() != 2) {
                m_logger->log(TRWL::PRIO_SEVERE, QLatin1String(SipTexts::invalidContentType) + contentType);
                result = TalInvalidParameter;
            } else if (!m_contentTypes[method].contains(contentType)) {
                m_contentTypes[method].append(contentType);
            }
        }
    }
    applyAllowedMethods();
    return result;
}

int ReSipHandler::disableMethod(const QString &method)
{
    if (!kEnableable.contains(method) && method != QLatin1String("NOTIFY"))
        return TalInvalidParameter;
    {
        QMutexLocker lock(&m_methodsMutex);
        m_allowedMethods.removeAll(method);
        m_contentTypes.remove(method);
    }
    applyAllowedMethods();
    return 0;
}

QString ReSipHandler::getEnabledSipMethods() const
{
    QMutexLocker lock(&m_methodsMutex);
    return m_allowedMethods.join(QLatin1Char(','));
}

QStringList ReSipHandler::getSupportedContentTypes(const QString &method) const
{
    QMutexLocker lock(&m_methodsMutex);
    return m_contentTypes.value(method);
}

int ReSipHandler::enableSipOptionsKeepalives(bool on, unsigned int intervalMs, unsigned char maxForwards)
{
    m_keepAliveEnabled = on;
    m_keepAliveIntervalMs = intervalMs;
    m_keepAliveMaxForwards = maxForwards;
    if (on && intervalMs != 0)
        m_keepAliveTimer->start(int(intervalMs));
    else
        m_keepAliveTimer->stop();
    return 0;
}

void ReSipHandler::sendOptionsKA()
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    for (int i = 0; i < accounts.size(); ++i) {
        SipAccount *account = accounts.at(i);
        if (account->getAccountState() != SipAccount::ACCOUNT_REGISTERED) {
            m_logger->log(TRWL::PRIO_INFO,
                          QString(QLatin1String(SipTexts::kaNotRegistered))
                              .arg(QString::number(i), account->getAccountStateString()));
            continue;
        }
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::kaSending) + QString::number(i));
        QString registrarUri, aor;
        calculateRegisterStrings(account, registrarUri, aor);
        const QByteArray target = aor.toLatin1();
        const QByteArray maxForwards = QByteArray::number(m_keepAliveMaxForwards);
        nua_handle_t *nh = nua_handle(m_nua, nullptr, SIPTAG_TO_STR(target.constData()), TAG_END());
        if (!nh)
            continue;
        nameBuildOn(nh);
        m_keepAliveHandles.insert(nh);
        nua_options(nh,
                    NUTAG_URL(target.constData()),
                    SIPTAG_FROM_STR(target.constData()),
                    SIPTAG_MAX_FORWARDS_STR(maxForwards.constData()),
                    TAG_END());
    }
}

QString ReSipHandler::getSipBindIP() const
{
    const QHostAddress host(m_stackHost);
    if (!host.isLoopback()) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::bindValid) + m_stackHost);
        return m_stackHost;
    }
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(SipTexts::bindLoopback)).arg(m_stackHost));
    const QString scanned = m_transports.isEmpty() ? QString() : m_transports.first().interfaceName;
    if (!scanned.isEmpty() && scanned != QLatin1String("0.0.0.0")) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::bindScanned) + scanned);
        return scanned;
    }
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(SipTexts::bindBroadcast)).arg(scanned));
    return NetworkUtils::findIpUsedToReachAddress(m_settings->getDefaultProxyAddress(), 100);
}

int ReSipHandler::getLocalSipPort(TAL::CallSignalingTransportProtocol::ProtocolType protocol) const
{
    const auto wanted =
        protocol == TAL::CallSignalingTransportProtocol::TCP || protocol == TAL::CallSignalingTransportProtocol::TLS
        ? protocol
        : TAL::CallSignalingTransportProtocol::UDP;
    for (const Transport &t : m_transports) {
        if (t.protocol == wanted)
            return t.port;
    }
    return TalInvalidParameter;
}

MoIpLine *ReSipHandler::findLineForSipEvent(ResipCallData *dialogSet) const
{
    return m_lines ? m_lines->findMatchingLine(dialogSet) : nullptr;
}

// Notifications sent by the handler and manual answers are not offered on this stack.

int ReSipHandler::sendNotify(int, const QString &, const QString &, const QString &, const QString &)
{
    return NOT_OFFERED;
}

int ReSipHandler::sendNotifyUpdate(int, const QString &, const QString &)
{
    return NOT_OFFERED;
}

int ReSipHandler::addServiceSubscriptionHandling(const QString &, const QString &)
{
    return NOT_OFFERED;
}

int ReSipHandler::removeServiceSubscriptionHandling(const QString &)
{
    return NOT_OFFERED;
}

int ReSipHandler::enableManualInfoResponse(bool)
{
    return NOT_OFFERED;
}

int ReSipHandler::enableManualMessageResponse(bool)
{
    return NOT_OFFERED;
}

void ReSipHandler::listManualMethods()
{
}

int ReSipHandler::respondToInfo(int, int, const QString &)
{
    return NOT_OFFERED;
}

int ReSipHandler::respondToMessage(int, int, const QString &)
{
    return NOT_OFFERED;
}
