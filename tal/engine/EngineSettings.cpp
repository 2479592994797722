/*
 * Keeps the engine's configuration in memory: setters overwrite a value, getters return it, and
 * little is checked on the way in. isConfigComplete weighs the default proxy, the registrar and
 * the account list together and logs what is missing. The accounts are owned here, although it is
 * callers who fill the list through getAccountList. disposeSettings clears only part of the
 * values, so the rest carries over to a later run. Nothing here takes a lock, so callers must
 * order calls made from several threads.
 */
#include "EngineSettings.h"

#include "EngineSettingsTexts.h"
#include "NetworkUtils.h"
#include "SipAccount.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

EngineSettings::EngineSettings(const TALLogConfig &logConfig)
    : m_logConfig(logConfig)
    , m_logger(
          Tracewell::instance(QLatin1String(TALLog::tracewellInstance), 2)
              ->createFileLogger(QLatin1String(EngineSettingsTexts::settingsModule), logConfig.getMainLoggerFile()))
    , m_networkUtils(new NetworkUtils())
{
    m_logger->setModuleName(QLatin1String(EngineSettingsTexts::settingsModule));
    connect(m_networkUtils, &NetworkUtils::networkConfigurationChanged, this, &EngineSettings::updateLocalIp);
}

EngineSettings::~EngineSettings()
{
    // The accounts are only queued for deletion, so their destructors may run after this object is
    // gone and must not rely on it.
    deleteSipAccounts();
    delete m_networkUtils;
    delete m_logger;
}

// Each account leaves the list before it is queued, so the list never holds a doomed pointer.
// Pointers that callers copied earlier become stale once the event loop runs.
void EngineSettings::deleteSipAccounts()
{
    while (!m_accounts.isEmpty())
        m_accounts.takeFirst()->deleteLater();
}

// Log settings, local address and ports, STUN, TOS and transport choices stay as they are. With
// the list emptied, isConfigComplete returns false until accounts are added again.
void EngineSettings::disposeSettings()
{
    m_certDir.clear();
    m_defaultProxy.reset();
    m_defaultRegistrar.reset();
    deleteSipAccounts();
}

// One usable account is enough. With account 0 lacking basic data and account 1 having it, the
// loop logs index 0, returns true at index 1 and does not look at later accounts.
bool EngineSettings::isConfigComplete() const
{
    if (!m_defaultProxy.isValid() || !m_defaultRegistrar.isValid()) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineSettingsTexts::missingProxyOrRegistrar));
        return false;
    }
    if (m_accounts.isEmpty()) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineSettingsTexts::noAccounts));
        return false;
    }
    for (int i = 0; i < m_accounts.size(); ++i) {
        const SipAccount *account = m_accounts.at(i);
        if (account->hasBasicData())
            return true;
        m_logger->log(TRWL::PRIO_INFO,
                      QLatin1String(EngineSettingsTexts::accountNotConfigured) + QString::number(i)
                          + QLatin1String(EngineSettingsTexts::accountNotConfiguredTail) + account->getUserName());
    }
    m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineSettingsTexts::noOperativeAccount));
    return false;
}

TALLogConfig EngineSettings::getLogInfo() const
{
    return m_logConfig;
}

QString EngineSettings::getLogPath() const
{
    return m_logConfig.logDirectory;
}

int EngineSettings::getLogFileSize() const
{
    return m_logConfig.maxLogFileSize;
}

int EngineSettings::getLogFileNum() const
{
    return m_logConfig.logFileCount;
}

int EngineSettings::getLogLevel() const
{
    return m_logLevel;
}

void EngineSettings::setLogPath(const QString &path)
{
    // Logged before the assignment because the line quotes the old directory.
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineSettingsTexts::changingLogPath) + m_logConfig.logDirectory
                      + QLatin1String(EngineSettingsTexts::changingLogPathTo) + path);
    // Only the stored copy changes; the logger opened in the constructor keeps its file.
    m_logConfig.logDirectory = path;
}

void EngineSettings::setLogfileSize(int size)
{
    logChange(EngineSettingsTexts::changingLogSize, m_logConfig.maxLogFileSize, size);
    m_logConfig.maxLogFileSize = size;
}

void EngineSettings::setLogfileRotationNumber(int count)
{
    logChange(EngineSettingsTexts::changingLogCount, m_logConfig.logFileCount, count);
    m_logConfig.logFileCount = count;
}

// Has to be called before the field is overwritten, since the old value is passed in. A change
// from 5 to 10 files ends in "from 5 to 10".
void EngineSettings::logChange(const char *what, int from, int to)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(what) + QString::number(from) + QLatin1String(EngineSettingsTexts::changingTo)
                      + QString::number(to));
}

void EngineSettings::setDebugLevel(int level)
{
    // Expects a level in the logger's own scale; TALCoreEngine translates API levels before it
    // calls this.
    m_logger->setVerbosityAcceptedLevel(level);
}

QString EngineSettings::getLocalIp() const
{
    return m_localInfo.ipAddress();
}

QString EngineSettings::getLocalBindingAddress() const
{
    return m_localInfo.ipAddress();
}

quint16 EngineSettings::getLocalSipPort() const
{
    return m_localInfo.udpPort();
}

quint16 EngineSettings::getLocalTlsPort() const
{
    return m_localInfo.tlsPort();
}

QString EngineSettings::getExternalIp() const
{
    return m_externalIp;
}

QString EngineSettings::adjustWin32LocalIpAny(const QString &address) const
{
    return address;
}

void EngineSettings::setLocalIpAddress(const QString &address)
{
    m_localInfo.setIpAddress(address);
}

void EngineSettings::setExternalIpAddress(const QString &address)
{
    m_externalIp = address;
}

void EngineSettings::setLocalUdpPort(quint16 port)
{
    m_localInfo.setUdpPort(port);
}

void EngineSettings::setLocalTlsPort(quint16 port)
{
    m_localInfo.setTlsPort(port);
}

bool EngineSettings::isTlsEnabled() const
{
    return m_tlsEnabled;
}

bool EngineSettings::isTcpEnabled() const
{
    return m_tcpEnabled;
}

// Records the permission only. The selected transport is not changed, and
// setDefaultSignalingTransportProtocol does not consult these flags, so the caller has to compare
// the two.
void EngineSettings::enableTls(bool on)
{
    m_tlsEnabled = on;
}

void EngineSettings::enableTcp(bool on)
{
    m_tcpEnabled = on;
}

TAL::CallSignalingTransportProtocol::ProtocolType EngineSettings::getSignalingTransportProtocol() const
{
    return m_transport;
}

void EngineSettings::setDefaultSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType protocol)
{
    m_transport = protocol;
}

QString EngineSettings::getDefaultProxyAddress() const
{
    return m_defaultProxy.ipAddress();
}

QString EngineSettings::getDefaultRegistrarAddress() const
{
    return m_defaultRegistrar.ipAddress();
}

quint16 EngineSettings::getDefaultProxyPort(int protocol) const
{
    return m_defaultProxy.getPort(protocol);
}

quint16 EngineSettings::getDefaultRegistrarPort(int protocol) const
{
    return m_defaultRegistrar.getPort(protocol);
}

QString EngineSettings::getDefaultProxyUrl(int protocol) const
{
    return m_defaultProxy.getUrl(protocol);
}

QString EngineSettings::getDefaultRegistrarUrl(int protocol) const
{
    return m_defaultRegistrar.getUrl(protocol);
}

void EngineSettings::setDefaultProxy(const SipServerNetInfo &proxy)
{
    // Assigning through the base reference replaces just the address and ports; whatever
    // RemoteSipServerInfo adds keeps its value.
    static_cast<SipServerNetInfo &>(m_defaultProxy) = proxy;
}

void EngineSettings::setDefaultRegistrar(const SipServerNetInfo &registrar)
{
    static_cast<SipServerNetInfo &>(m_defaultRegistrar) = registrar;
}

QString EngineSettings::getStunServerAddress() const
{
    if (!m_stunAddress.isEmpty())
        return m_stunAddress;
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineSettingsTexts::noStunAddress));
    return m_builtinStunAddress;
}

// Address and port fall back separately: an address configured with port 0 is used with port 3478.
quint16 EngineSettings::getStunServerPort() const
{
    if (m_stunPort != 0)
        return m_stunPort;
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineSettingsTexts::noStunPort));
    return m_builtinStunPort;
}

// An empty address or port 0 is stored as given and means "not configured" to the getters.
void EngineSettings::setStunServer(const QString &address, quint16 port)
{
    m_stunAddress = address;
    m_stunPort = port;
}

QString EngineSettings::getCertDir() const
{
    return m_certDir;
}

void EngineSettings::setCertDir(const QString &dir)
{
    m_certDir = dir;
}

quint32 EngineSettings::getMissingMediaMillisThreshold() const
{
    return m_missingMediaMs;
}

bool EngineSettings::getMissingMediaHangupPolicy() const
{
    return m_missingMediaHangup;
}

void EngineSettings::setMissingMediaMillisThreshold(quint32 ms)
{
    m_missingMediaMs = ms;
}

void EngineSettings::setMissingMediaHangupPolicy(bool hangup)
{
    m_missingMediaHangup = hangup;
}

QString EngineSettings::getRemoteSignalKey() const
{
    return m_remoteSignalKey;
}

int EngineSettings::getRemoteSignalIdleMs() const
{
    return m_remoteSignalIdleMs;
}

void EngineSettings::setRemoteSignalIdleMs(int ms)
{
    // Zero and negative values become 1 ms, so 0 does not switch the limit off: -5 gives 1, while
    // 600000 stays.
    m_remoteSignalIdleMs = qMax(ms, 1);
}

int EngineSettings::getRingingLimitMs() const
{
    return m_ringingLimitMs;
}

void EngineSettings::setRingingLimitMs(int ms)
{
    // Same floor as for the idle time: 0 ends a ringing call almost at once instead of letting it
    // ring forever.
    m_ringingLimitMs = qMax(ms, 1);
}

// Hands out the live list, not a copy. A pointer added here is deleted by deleteSipAccounts; one
// taken out becomes the caller's to delete.
QList<SipAccount *> &EngineSettings::getAccountList()
{
    return m_accounts;
}

int EngineSettings::getNumberOfAccounts() const
{
    return m_accounts.size();
}

unsigned char EngineSettings::getSipTos() const
{
    return m_tos.sipTos;
}

unsigned char EngineSettings::getAudioTos() const
{
    return m_tos.audioTos;
}

unsigned char EngineSettings::getVideoTos() const
{
    return m_tos.videoTos;
}

TAL::DscpAdjustmentPolicyType EngineSettings::getDscpPolicy() const
{
    return m_tos.dscpPolicy;
}

// Returned by value, so later setter calls do not show in a result obtained earlier.
TosDefaultSettings EngineSettings::getTosDefaults() const
{
    return m_tos;
}

// Stores the bytes without a range check and leaves dscpPolicy alone, which has its own setter.
void EngineSettings::setQosDefaultValues(unsigned char sip, unsigned char audio, unsigned char video)
{
    m_tos.sipTos = sip;
    m_tos.audioTos = audio;
    m_tos.videoTos = video;
}

void EngineSettings::setQosAdjustPolicy(TAL::DscpAdjustmentPolicyType policy)
{
    m_tos.dscpPolicy = policy;
}

void EngineSettings::updateLocalIp()
{
    qDebug() << EngineSettingsTexts::updateLocalIp;
}
