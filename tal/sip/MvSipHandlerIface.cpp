/*
 * Builds the proxy, registrar and address-of-record strings of an account, checks and completes
 * SIP addresses, and keeps a few call-handling switches. The address builders read the transport
 * from the settings at each call, so a changed setting shows in the next string.
 * calculateRegisterStrings() builds on the registrar string, and parseSipAddress() works on its
 * argument alone. The setters record a value and leave acting on it to other code. The constructor
 * needs valid settings, because it takes the log file and the local ports from them.
 */
#include "MvSipHandlerIface.h"

#include "EngineSettings.h"
#include "SipAccount.h"
#include "SipQtNotifier.h"
#include "SipTexts.h"
#include "TALLogConfig.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

namespace
{
bool hasSipScheme(const QString &address)
{
    return address.startsWith(QLatin1String("sip:")) || address.startsWith(QLatin1String("sips:"));
}

// The any-address counts as "not configured", just like an empty text, and makes the callers fall
// back to the default server.
bool isUnset(const QString &address)
{
    return address.isEmpty() || address == QLatin1String("0.0.0.0");
}
} // namespace

MvSipHandlerIface::MvSipHandlerIface(MoIpLineManager *lines, EngineSettings *settings, QObject *parent)
    : QObject(parent)
    , m_notifier(new SipQtNotifier())
    , m_logger(nullptr)
    , m_lines(lines)
    , m_settings(settings)
{
    qDebug().noquote() << QString::asprintf(SipTexts::notifierCreated, static_cast<void *>(m_notifier));
    // Created in the body rather than the initialiser list because it needs m_settings, which is
    // initialised after m_logger.
    m_logger = Tracewell::instance(QLatin1String(TALLog::tracewellInstance))
                   ->createFileLogger(QLatin1String(SipTexts::sipLogger), m_settings->getLogInfo().getMainLoggerFile());
    m_logger->setModuleName(QLatin1String(SipTexts::sipLogger));
    m_logger->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
    m_priorityTexts = {{0, "emergency"}, {1, "urgent"}, {2, "normal"}, {3, "non-urgent"}, {4, "other"}};
    // The two ports are copied once; this class does not read them again when the settings change.
    m_localSipPort = m_settings->getLocalSipPort();
    m_localTlsPort = m_settings->getLocalTlsPort();
}

MvSipHandlerIface::~MvSipHandlerIface()
{
    // The notifier goes at once, so a pointer obtained from getNotifier() must not be used after
    // this object; the logger is released later by the event loop.
    delete m_notifier;
    m_logger->deleteLater();
}

SipQtNotifier *MvSipHandlerIface::getNotifier()
{
    return m_notifier;
}

int MvSipHandlerIface::getStatus()
{
    return m_status;
}

bool MvSipHandlerIface::isTelephoneUsername(const QString &user)
{
    qDebug() << SipTexts::testingTelephone << user << SipTexts::testingTelephoneTail;
    // Anchored at both ends, so the whole name has to fit: "+4930" matches, "alice1" does not.
    static const QRegularExpression re(QStringLiteral("\\A(?:\\+{0,1}\\d+(-\\d)*)\\z"));
    return re.match(user).hasMatch();
}

bool MvSipHandlerIface::isValidPort(int port)
{
    return port >= 0 && port <= 65535;
}

QString MvSipHandlerIface::calculateProxyAddressForAccount(SipAccount *account)
{
    const int t = m_settings->getSignalingTransportProtocol();
    // Address and port are taken from the same side: an account without its own address gets the
    // default port too, even if it has a port of its own.
    const bool own = !isUnset(account->getProxyAddress());
    QString address = own ? account->getProxyAddress() : m_settings->getDefaultProxyAddress();
    const int port = own ? account->getProxyPort(t) : m_settings->getDefaultProxyPort(t);
    // The port is written out even when it is the standard one, unlike in the registrar string.
    // With TCP the result reads like "pbx:5060;transport=tcp", without a scheme.
    address += QLatin1Char(':') + QString::number(port);
    if (t == TAL::CallSignalingTransportProtocol::TCP) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::forcingTcp));
        address += QLatin1String(";transport=tcp");
    } else if (t == TAL::CallSignalingTransportProtocol::TLS) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::forcingTls));
        address += QLatin1String(";transport=tls");
    } else {
        // UDP adds no parameter.
        m_logger->log(TRWL::PRIO_DETAIL, QLatin1String(SipTexts::proxyUdp));
    }
    return address;
}

QString MvSipHandlerIface::calculateRegistrarAddressForAccount(SipAccount *account)
{
    const int t = m_settings->getSignalingTransportProtocol();
    const bool own = !isUnset(account->getRegistrarAddress());
    QString address = own ? account->getRegistrarAddress() : m_settings->getDefaultRegistrarAddress();
    const int port = own ? account->getRegistrarPort(t) : m_settings->getDefaultRegistrarPort(t);
    // The standard port depends on the transport, and only a different one is written: 5061 is
    // left out for TLS but appears as ":5061" for UDP or TCP.
    const int defaultPort = t == TAL::CallSignalingTransportProtocol::TLS ? 5061 : 5060;
    if (port != defaultPort)
        address += QLatin1Char(':') + QString::number(port);
    if (t == TAL::CallSignalingTransportProtocol::TCP) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::forcingTcp));
        address += QLatin1String(";transport=tcp");
    } else if (t == TAL::CallSignalingTransportProtocol::TLS) {
        m_logger->log(TRWL::PRIO_INFO, QLatin1String(SipTexts::forcingTls));
    } else {
        m_logger->log(TRWL::PRIO_DETAIL, QLatin1String(SipTexts::registrarUdp));
    }
    return address;
}

void MvSipHandlerIface::calculateRegisterStrings(SipAccount *account, QString &registrarUri, QString &addressOfRecord)
{
    // Both results share this one string, so they name the same host, port and transport. User
    // "100" at "pbx:5070" over UDP gives "sip:pbx:5070;user=phone" and "sip:100@pbx:5070".
    const QString registrar = calculateRegistrarAddressForAccount(account);
    registrarUri = QLatin1String("sip:") + registrar;
    addressOfRecord = QLatin1String("sip:") + account->getUserName() + QLatin1Char('@') + registrar;
    if (isTelephoneUsername(account->getUserName()))
        registrarUri += QLatin1String(";user=phone");
}

// Returns "sip:user@host", with port and display name where present. Blank input gives an empty
// string without a log entry; a rejected address is logged and gives an empty string too, so
// callers have to test for empty.
QString MvSipHandlerIface::parseSipAddress(const QString &address, bool defaultPort)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    // Held in a variable because the formatting calls below take a raw pointer into it.
    const QByteArray logged = trimmed.toUtf8();
    const auto reject = [&](const char *text) {
        m_logger->log(TRWL::PRIO_ERROR, QString::asprintf(text, logged.constData()));
        return QString();
    };

    const int a = trimmed.indexOf(QLatin1Char('<'));
    const int b = trimmed.indexOf(QLatin1Char('>'));
    // Refuses a single bracket or a pair in the wrong order; with no brackets both positions are
    // -1 and the address passes.
    if ((a < 0) != (b < 0) || b < a)
        return reject(SipTexts::badBrackets);
    QString uri = trimmed;
    QString displayName;
    if (a >= 0) {
        // Cutting at '>' first drops whatever follows it: "Bob <sip:bob@host>;x" leaves "Bob " and
        // "sip:bob@host".
        const QStringList parts = trimmed.left(b).split(QLatin1Char('<'));
        uri = parts.value(1);
        displayName = parts.value(0).trimmed();
    }
    // Counted in the URI alone, so an '@' in the display name does no harm.
    if (uri.count(QLatin1Char('@')) != 1)
        return reject(SipTexts::noAt);
    const int colons = uri.count(QLatin1Char(':'));
    if (colons >= 3)
        return reject(SipTexts::tooManyColons);
    // Two colons are scheme and port; without a SIP scheme the first one must belong to something
    // else.
    if (colons == 2 && !hasSipScheme(uri))
        return reject(SipTexts::notSip);
    if (!hasSipScheme(uri)) {
        m_logger->log(TRWL::PRIO_WARNING, QString::asprintf(SipTexts::addingSip, logged.constData()));
        uri.prepend(QLatin1String("sip:"));
    }
    // A scheme is present by now, with one or two colons in all, so there are two parts, or three
    // with the port last: "bob@host:5070" became "sip:bob@host:5070".
    const QStringList parts = uri.split(QLatin1Char(':'));
    if (parts.size() == 3) {
        static const QRegularExpression digits(QStringLiteral("\\A\\d+\\z"));
        // Also stops what is no port at all: "sip:bob:pw@host" has "pw@host" as its third part and
        // is refused.
        if (!digits.match(parts.at(2)).hasMatch()) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QString::asprintf(SipTexts::badPort, logged.constData(), parts.at(2).toUtf8().constData()));
            return QString();
        }
    } else if (defaultPort) {
        static const QRegularExpression ipv4(
            QStringLiteral("((25[0-5]|2[0-4]\\d|1{0,1}\\d{0,2})\\.){3}(25[0-5]|2[0-4]\\d|1{0,1}\\d{0,2})"));
        // Without a port the second part is user and host, so the text after '@' starts with the
        // host.
        const QString host = parts.value(1).section(QLatin1Char('@'), 1);
        if (ipv4.match(host).hasMatch())
            uri += QLatin1String(":5060");
    }
    if (!displayName.isEmpty())
        return displayName + QLatin1String(" <") + uri + QLatin1Char('>');
    return uri;
}

int MvSipHandlerIface::setActiveSipAccount(int account)
{
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf(SipTexts::activeAccount, account));
    // The number is stored unchecked, and the result is 0 for any value.
    m_activeAccount = account;
    return 0;
}

int MvSipHandlerIface::getActiveSipAccount() const
{
    return m_activeAccount;
}

int MvSipHandlerIface::enableDND(bool on)
{
    m_logger->log(TRWL::PRIO_DETAIL, QString::asprintf(SipTexts::dndStatus, int(on)));
    // Only the flag changes here; call handling has to read it for the setting to have an effect.
    m_dnd = on;
    return 0;
}

bool MvSipHandlerIface::isDNDEnabled() const
{
    return m_dnd;
}

int MvSipHandlerIface::disableAutomaticRinging(bool disable)
{
    *m_logger << TRWL::PRIO_DETAIL << SipTexts::autoRinging << disable << TRWL::endl;
    // The stored flag has the opposite sense of the parameter: disable = true makes
    // isAutomaticRingingEnabled() return false.
    m_automaticRinging = !disable;
    return 0;
}

bool MvSipHandlerIface::isAutomaticRingingEnabled() const
{
    return m_automaticRinging;
}

int MvSipHandlerIface::setDebugLevel(int level)
{
    // Replaces the PRIO_DETAIL level chosen in the constructor.
    m_logger->setVerbosityAcceptedLevel(level);
    return 0;
}

void MvSipHandlerIface::setNatTraversalMethod(int method)
{
    m_natTraversalMethod = method;
}

int MvSipHandlerIface::getNatTraversalMethod() const
{
    return m_natTraversalMethod;
}
