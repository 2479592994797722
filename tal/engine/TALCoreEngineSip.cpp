// SIP configuration and accounts: local address and ports, CA folder, transports, STUN, NAT traversal,
// default proxy and registrar, and the account list.
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalLogMask.h"
#include "TalResultCodes.h"

#include "EngineSettings.h"
#include "EngineTexts.h"
#include "NetworkUtils.h"
#include "SipAccount.h"
#include "Tracewell.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

// The text goes into the settings as given, without a format check. addSipAccount later reads the
// local address from the same settings, so call this before adding accounts.
int TALCoreEngine::setLocalNetworkAddress(const QString &address)
{
    TAL_BEFORE_INIT("setLocalNetworkAddress")
    m_settings->setLocalIpAddress(address);
    return 0;
}

int TALCoreEngine::setSipPort(int port)
{
    TAL_BEFORE_INIT("setSipPort")
    if (!NetworkUtils::isValidUnprivilegedPort(port))
        return TalInvalidParameter;
    // The range check has to come before this cast, since narrowing to quint16 alone would
    // silently turn 70000 into 4464.
    m_settings->setLocalUdpPort(quint16(port));
    return 0;
}

int TALCoreEngine::setTlsPort(int port)
{
    TAL_BEFORE_INIT("setTlsPort")
    if (!NetworkUtils::isValidUnprivilegedPort(port))
        return TalInvalidParameter;
    m_settings->setLocalTlsPort(quint16(port));
    return 0;
}

// A path that is empty, is not a folder or cannot be read is refused, and the folder set earlier
// stays in force. A readable folder with nothing in it is accepted with a warning.
int TALCoreEngine::setTlsCertificateDir(const QString &dir)
{
    TAL_BEFORE_INIT("setTlsCertificateDir")
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::tlsDirTrying) + dir + QLatin1String(EngineTexts::tlsDirTail));
    // An empty path leaves here, before the warning about an unreadable folder, which would have
    // no name to show.
    if (dir.isEmpty())
        return TalInvalidParameter;
    const QFileInfo info(dir);
    if (!info.isDir() || !info.isReadable()) {
        m_logger->log(TRWL::PRIO_WARNING,
                      QLatin1String(EngineTexts::tlsDirFolder) + dir + QLatin1String(EngineTexts::tlsDirUnreadable));
        return TalInvalidParameter;
    }
    // "." and ".." do not make a folder non-empty.
    if (QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        m_logger->log(TRWL::PRIO_WARNING,
                      QLatin1String(EngineTexts::tlsDirFolder) + dir + QLatin1String(EngineTexts::tlsDirEmpty));
    m_settings->setCertDir(dir);
    return 0;
}

int TALCoreEngine::setMediaExternalNetworkAddress(const QString &address)
{
    TAL_BEFORE_INIT("setMediaExternalNetworkAddress")
    m_settings->setExternalIpAddress(address);
    return 0;
}

// TCP and TLS are accepted only if the settings already have them enabled, so enable the transport
// first and then make it the default. UDP has no such condition. A refusal leaves the previous
// default unchanged.
int TALCoreEngine::setDefaultSignalingTransportProtocol(int transport)
{
    TAL_BEFORE_INIT("setDefaultSignalingTransportProtocol")
    switch (transport) {
    case TAL::CallSignalingTransportProtocol::UDP:
        break;
    case TAL::CallSignalingTransportProtocol::TCP:
        if (!m_settings->isTcpEnabled()) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::tcpNotEnabled));
            return TalMissingConfig;
        }
        break;
    case TAL::CallSignalingTransportProtocol::TLS:
        if (!m_settings->isTlsEnabled()) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::tlsNotEnabled));
            return TalMissingConfig;
        }
        break;
    default:
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::invalidTransport) + QString::number(transport));
        return TalInvalidParameter;
    }
    // The cast from int relies on the switch above: only the UDP, TCP and TLS values get this far.
    m_settings->setDefaultSignalingTransportProtocol(TAL::CallSignalingTransportProtocol::ProtocolType(transport));
    return 0;
}

// The port belongs to a remote host, so it goes through isValidPort and not through the
// unprivileged-port check used for the engine's own ports.
int TALCoreEngine::setStunServer(const QString &address, int port)
{
    TAL_BEFORE_INIT("setStunServer")
    if (!NetworkUtils::isValidPort(port))
        return TalInvalidParameter;
    m_settings->setStunServer(address, quint16(port));
    return 0;
}

// Unlike the setters above, this one acts on the SIP handler itself and not on the settings, so it
// is refused until the engine has started.
int TALCoreEngine::setNatTraversalMethod(TAL::NatTraversalMethodType method)
{
    TAL_AFTER_INIT("setNatTraversalMethod")
    return inSipThread([&] {
        m_sipHandler->setNatTraversalMethod(method);
        // The lambda must return something: inSipThread declares a variable of its return type,
        // which would not compile for void. Capturing by reference works because inSipThread does
        // not return before the lambda has run.
        return 0;
    });
}

int TALCoreEngine::getNatTraversalMethod()
{
    TAL_AFTER_INIT("getNatTraversalMethod")
    return inSipThread([&] {
        return m_sipHandler->getNatTraversalMethod();
    });
}

// Shared by the default proxy and the default registrar. It does not check the engine's state, so
// each caller must do that first. The kind argument only feeds the log texts; the proxy flag
// decides which setting is written. With ports 5060 and 5061 the log shows host:5060/5060/5061, as
// port is used twice.
int TALCoreEngine::setDefaultServer(const char *kind, const QString &host, int port, int tlsPort, bool proxy)
{
    const QString name = QLatin1String(kind);
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::defaultServerHead) + name + QLatin1String(EngineTexts::defaultServerPorts)
                      + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + QString::number(port)
                      + QLatin1Char('/') + QString::number(tlsPort));
    // Both ports must be valid even if TLS is not in use, because nothing here asks whether it is
    // enabled. The ports are tested before the host, so a call with both wrong logs only the
    // ports.
    if (!MvSipHandlerIface::isValidPort(port) || !MvSipHandlerIface::isValidPort(tlsPort)) {
        m_logger->log(TRWL::PRIO_INFO,
                      QLatin1String(EngineTexts::invalidPortsHead) + name + QLatin1String(EngineTexts::invalidPortsTail)
                          + QString::number(port) + QLatin1String(" -- ") + QString::number(tlsPort)
                          + QLatin1String(EngineTexts::tlsMarker));
        return TalInvalidParameter;
    }
    if (host.isEmpty()) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(EngineTexts::invalidPortsHead) + name
                          + QLatin1String(EngineTexts::invalidAddressTail));
        return TalInvalidParameter;
    }
    // The casts to quint16 lose nothing once the ports have passed the check above.
    const SipServerNetInfo server(host, quint16(port), quint16(port), quint16(tlsPort));
    if (proxy)
        m_settings->setDefaultProxy(server);
    else
        m_settings->setDefaultRegistrar(server);
    return 0;
}

int TALCoreEngine::setDefaultSipProxy(const QString &host, int port, int tlsPort)
{
    TAL_BEFORE_INIT("setDefaultSipProxy")
    return setDefaultServer("PROXY", host, port, tlsPort, true);
}

int TALCoreEngine::setDefaultSipRegistrar(const QString &host, int port, int tlsPort)
{
    TAL_BEFORE_INIT("setDefaultSipRegistrar")
    return setDefaultServer("REGISTRAR", host, port, tlsPort, false);
}

// Built from the address and the UDP port alone: host pbx with port 5060 reads sip:pbx:5060. The
// TLS port given to setDefaultSipProxy does not appear.
QString TALCoreEngine::getDefaultSipProxy() const
{
    return QLatin1String("sip:") + m_settings->getDefaultProxyAddress() + QLatin1Char(':')
        + QString::number(m_settings->getDefaultProxyPort(TAL::CallSignalingTransportProtocol::UDP));
}

QString TALCoreEngine::getDefaultSipRegistrar() const
{
    return QLatin1String("sip:") + m_settings->getDefaultRegistrarAddress() + QLatin1Char(':')
        + QString::number(m_settings->getDefaultRegistrarPort(TAL::CallSignalingTransportProtocol::UDP));
}

// Returns the index of the new account, which the other account methods take, or
// TalAlreadyInitialised. The account is given the default proxy, registrar and local address as
// they stand now. The setters for those defaults write only to the settings, so call them before
// adding accounts.
int TALCoreEngine::addSipAccount(const QString &user, const QString &password, const QString &displayName)
{
    // The password is never logged.
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::addingAccount) + TalLogMask::number(user) + QLatin1String("/*****/")
                      + displayName + QLatin1Char(')'));
    // Tested by hand and not with TAL_BEFORE_INIT: the attempt is logged first, and the refusal
    // has a message of its own.
    if (m_initialised) {
        m_logger->log(TRWL::PRIO_SEVERE, QLatin1String(EngineTexts::addAccountFailed));
        return TalAlreadyInitialised;
    }
    const QString local = m_settings->getLocalIp();
    const QString proxy = m_settings->getDefaultProxyAddress();
    const int proxyPort = m_settings->getDefaultProxyPort(TAL::CallSignalingTransportProtocol::UDP);
    const QString registrar = m_settings->getDefaultRegistrarAddress();
    const int registrarPort = m_settings->getDefaultRegistrarPort(TAL::CallSignalingTransportProtocol::UDP);
    // From the append below on, the account list holds this object, and deleteSipAccount or
    // deleteAllSipAccounts frees it.
    auto *account = new SipAccount();
    account->setPassword(password);
    account->setUserName(user);
    account->setDisplayName(displayName);
    account->setDefaultRegistrar(registrar, registrarPort);
    account->setDefaultProxy(proxy, proxyPort);
    account->setLocalAddress(local);
    // This must stay a reference: with a copy of the list, the append would never reach the
    // settings.
    QList<SipAccount *> &accounts = m_settings->getAccountList();
    accounts.append(account);
    // The new account is the last one, so with two accounts already present it gets index 2.
    const int index = accounts.size() - 1;
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::accountAdded) + QString::number(index) + QLatin1String(" -- ")
                      + QLatin1String(EngineTexts::accountUsername) + TalLogMask::number(user) + QLatin1String(" -- ")
                      + QLatin1String(EngineTexts::accountDisplayname) + displayName + QLatin1String(" -- ")
                      + QLatin1String(EngineTexts::accountRegistrar) + registrar + QString::number(registrarPort)
                      + QLatin1String(" -- ") + QLatin1String(EngineTexts::accountProxy) + proxy
                      + QString::number(proxyPort) + QLatin1String(" -- ")
                      + QLatin1String(EngineTexts::accountLocalAddress) + local + QLatin1String(" -- "));
    return index;
}

// The index is checked before the port, so a call with both wrong returns TalInvalidSipAccount.
// The change affects this account only and leaves the default proxy alone.
int TALCoreEngine::setSipProxyForAccount(int account, const QString &host, int port)
{
    TAL_BEFORE_INIT("setSipProxyForAccount")
    if (!isValidAccount(account))
        return TalInvalidSipAccount;
    if (!MvSipHandlerIface::isValidPort(port))
        return TalInvalidParameter;
    // The port is used twice and the last value is fixed: a port of 5070 gives 5070, 5070 and
    // 5061.
    m_settings->getAccountList().at(account)->setProxy(RemoteSipServerInfo(host, quint16(port), quint16(port), 5061));
    return 0;
}

int TALCoreEngine::setSipRegistrarForAccount(int account, const QString &host, int port)
{
    TAL_BEFORE_INIT("setSipRegistrarForAccount")
    if (!isValidAccount(account))
        return TalInvalidSipAccount;
    if (!MvSipHandlerIface::isValidPort(port))
        return TalInvalidParameter;
    m_settings->getAccountList().at(account)->setRegistrar(
        RemoteSipServerInfo(host, quint16(port), quint16(port), 5061));
    return 0;
}

// Accounts behind the deleted one move down by one: after deleting index 0 of three, the former 1
// and 2 become 0 and 1. Indexes a caller has kept must be adjusted.
int TALCoreEngine::deleteSipAccount(int account)
{
    TAL_BEFORE_INIT("deleteSipAccount")
    if (!isValidAccount(account))
        return TalInvalidSipAccount;
    // takeAt removes the pointer from the list before the object is destroyed, so no dangling
    // entry remains.
    delete m_settings->getAccountList().takeAt(account);
    return 0;
}

int TALCoreEngine::deleteAllSipAccounts()
{
    TAL_BEFORE_INIT("deleteAllSipAccounts")
    QList<SipAccount *> &accounts = m_settings->getAccountList();
    // Each pointer leaves the list before its object is deleted, and the loop ends when the list
    // is empty. An empty list is no error and also gives 0.
    while (!accounts.isEmpty())
        delete accounts.takeFirst();
    return 0;
}

// Works before and after the start. For a bad index the returned string is an XML error message
// and not a URI, so callers must tell the two apart.
QString TALCoreEngine::getSipAccountUri(int account)
{
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString::asprintf("Cannot get SIP URI for invalid account with index: %d", account));
        return generateXmlErrorMessage(TalInvalidSipAccount);
    }
    return m_settings->getAccountList().at(account)->getFromHeader(SipAccount::HEADER_DISPLAYNAME_AND_URI);
}

// Allowed in either state of the engine, unlike adding or deleting, since the list keeps its
// length and its indexes. Proxy, registrar and local address stay as they are, and no REGISTER is
// sent from here.
int TALCoreEngine::modifySipAccount(int account,
                                    const QString &user,
                                    const QString &password,
                                    const QString &displayName)
{
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString::asprintf("Trying to modify the invalid SIP account with index: %d", account));
        return TalInvalidSipAccount;
    }
    m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf("Modifying SIP account with index: %d", account));
    SipAccount *a = m_settings->getAccountList().at(account);
    a->setPassword(password);
    a->setUserName(user);
    a->setDisplayName(displayName);
    return 0;
}

// A result of 0 means that the request was handed to the SIP handler, not that the server accepted
// it. Use registerSipAccountBlocking to wait for the outcome.
int TALCoreEngine::registerSipAccount(int account)
{
    TAL_AFTER_INIT("registerSipAccount")
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString::asprintf("Trying to REGISTER the invalid SIP account with index: %d", account));
        return TalInvalidSipAccount;
    }
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::registeringAccount) + QString::number(account) + QLatin1String(": ")
                      + getSipAccountUri(account));
    // The call blocks until doRegister has returned in the handler's thread. Its value is returned
    // from the lambda but not used, so it does not affect the result.
    inSipThread([&] {
        return m_sipHandler->doRegister(account);
    });
    return 0;
}

// Mirrors registerSipAccount: 0 says only that the request was passed on, and there is no waiting
// variant here.
int TALCoreEngine::unregisterSipAccount(int account)
{
    TAL_AFTER_INIT("unregisterSipAccount")
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString::asprintf("Trying to UNREGISTER the invalid SIP account with index: %d", account));
        return TalInvalidSipAccount;
    }
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf("UNREGISTER SIP account with index: %d", account));
    inSipThread([&] {
        return m_sipHandler->doUnregister(account);
    });
    return 0;
}

// Returns the account state once an answer has come, TalTimeout if none came in time, or the
// refusal code of registerSipAccount. The calling thread is held during the wait, so it should not
// be the thread in which the SIP stack lives.
int TALCoreEngine::registerSipAccountBlocking(int account, int timeout)
{
    // Armed before the REGISTER leaves, so a fast answer is not lost before the wait begins.
    if (m_initialised && isValidAccount(account))
        m_settings->getAccountList().at(account)->armRegistrationWait();
    // This call repeats the state and index checks and supplies the error code. The condition
    // above is still needed, because at() must not be reached with an invalid index.
    const int result = registerSipAccount(account);
    if (result != 0) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QString(QLatin1String(EngineTexts::registerFailed))
                          .arg(account)
                          .arg(QLatin1String(EngineTexts::registerBlockingName)));
        return result;
    }
    // Zero and negative values are replaced by 32000 before the cast to unsigned long below, which
    // would turn -1 into an enormous wait.
    if (timeout < 1) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::registerZeroTimeout));
        timeout = 32000;
    }
    SipAccount *a = m_settings->getAccountList().at(account);
    if (a->waitForRegistrationResponse(static_cast<unsigned long>(timeout)))
        return a->getAccountState();
    m_logger->log(TRWL::PRIO_WARNING,
                  QLatin1String(EngineTexts::registerTimeoutHead) + QString::number(timeout)
                      + QLatin1String(EngineTexts::registerTimeoutAccount) + QString::number(account)
                      + QLatin1String(EngineTexts::registerTimeoutTail));
    return TalTimeout;
}

// Meant for a different thread from the one inside registerSipAccountBlocking, which is held in
// its wait and cannot make this call itself.
void TALCoreEngine::stopWaitingRegisterCompletionForAccount(int account)
{
    // Any other index names no waiter.
    wakeRegistrationWaiter(account);
}
