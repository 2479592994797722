// Inbound dispatch: every complete message the framer cuts is taken apart
// here, in arrival order, by searching element names in a fixed order.
// The session rows (login reply, log-off, redirect, API banner) are built;
// the others are recognised, so the order of the tests holds, and left for
// their handlers.
#include "Linkora.h"

#include "LoginRespMsg.h"
#include "ProtocolConstants.h"
#include "RedirectConnectionRespMsg.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"
#include "ZXmlMessage.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <iterator>

namespace {

const char kSig[] = "void Linkora::handleServerMessages()";

bool hasStartTag(const QString &message, const char *name)
{
    return message.contains(xmlStartTag(QLatin1String(name)));
}

// Rows between the redirect and the API banner, and after it, whose
// handlers are not built yet. Each entry is one row's start tags.
const char *const kRowsBeforeBanner[][2] = {
    {"PeerStatusList", nullptr}, {"PeerList", nullptr},        {"Peer", nullptr},
    {"PhoneBookList", "Phonebook"}, {"ExtenList", nullptr},    {"ExtenStatusList", nullptr},
    {"ExtenStatus", nullptr},    {"CallList", nullptr},        {"CommandResponse", nullptr},
    {"LoggerMessage", nullptr},  {"TenantList", nullptr},
};

bool matchesRow(const QString &message, const char *const (&row)[2])
{
    return hasStartTag(message, row[0]) || (row[1] && hasStartTag(message, row[1]));
}

} // namespace

void Linkora::handleServerMessages()
{
    while (m_xmlParser && m_xmlParser->hasPendingMessages()) {
        const QString message = m_xmlParser->getNextMessage();
        if (m_msgLogger)
            dumpMessage(dumpReceived, message);
        QString ackUuid;
        bool stop = false;

        if (hasStartTag(message, "Login") || hasStartTag(message, "Authenticated")) {
            onLoginResponse(message);
            stop = true;
        } else if (hasStartTag(message, "LoggedOff")) {
            const LoginRespMsg reply = LoginRespMsg::parseMessage(message);
            log(TRWL::PRIO_INFO) << kSig << QStringLiteral("Logged off with reason: ") + reply.reason
                                 << TRWL::endl;
            disconnectFromServer(reply.reason);
            stop = true;
        } else if (hasStartTag(message, "RedirectConnection")) {
            const RedirectConnectionRespMsg reply = RedirectConnectionRespMsg::parseMessage(message);
            ackUuid = reply.uuid;
            redirectTo(reply.serverIp, reply.serverPort);
            stop = m_connectionState == Disconnected;
        } else if (std::any_of(std::begin(kRowsBeforeBanner), std::end(kRowsBeforeBanner),
                               [&message](const auto &row) { return matchesRow(message, row); })) {
            notImplementedYet(kSig);
        } else if (hasStartTag(message, "MinAPI")) {
            handleApiBanner(message);
        } else {
            notImplementedYet(kSig);
        }

        if (stop)
            return;
        ackServerMessage(ackUuid);
    }
}

void Linkora::redirectTo(const QString &serverIp, quint16 serverPort)
{
    // Only a complete target is followed: an empty address or port would
    // silently send the credentials wherever the defaults point.
    if (serverIp.isEmpty() || serverPort == 0) {
        log(TRWL::PRIO_ERROR) << kSig << "Got a redirect msg without server IP or port, disconnecting"
                              << TRWL::endl;
        disconnectFromServer(QLatin1String(reasonInvalidRedirect));
        return;
    }
    if (serverIp == m_serverAddress && serverPort == m_serverPort) {
        log(TRWL::PRIO_ERROR) << kSig
                              << "Got the same server IP:port in redirect msg, disconnecting the "
                                 "client to avoid loop!"
                              << TRWL::endl;
        disconnectFromServer(QLatin1String(reasonWrongConfig));
        return;
    }
    log(TRWL::PRIO_INFO) << kSig << "Redirecting client to server IP" << serverIp << "and port"
                         << serverPort << TRWL::endl;
    m_lastAuthTime = QDateTime();
    connectTo(m_username, m_password, m_domain, LINKORA::AppMode(m_appMode.load()), serverIp,
              serverPort, true);
}

void Linkora::handleApiBanner(const QString &message)
{
    m_serverMinApiVersion = SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("MinAPI"));
    m_serverApiVersion = SimpleXmlParser::getDecodedTagValue(message, QStringLiteral("API"));
    log(TRWL::PRIO_INFO) << kSig << "Min API version:" << m_serverMinApiVersion
                         << "Current API version:" << m_serverApiVersion << TRWL::endl;
    if (m_connectionState != Connecting)
        return;
    // A banner without a version leaves the client's version as it is.
    m_apiVersion = negotiatedApiVersion(m_serverApiVersion, m_apiVersion);
    qDebug() << "Received banner with API version. server:" << m_serverApiVersion
             << "- client:" << m_apiVersion;
    log(TRWL::PRIO_INFO) << "Received banner with API version. server:" << m_serverApiVersion
                         << "- client:" << m_apiVersion << TRWL::endl;
    sendAuth();
}
