// PBX services: their dial codes (as JSON for host programs), the service
// status and CTI configuration requests, and the chat part of the CTI
// configuration.
#include "Linkora.h"
#include "LinkoraFeatureTexts.h"

#include "LinkoraHelpers.h"
#include "LinkoraSessionTexts.h"
#include "ServiceRequests.h"
#include "Tracewell.h"
#include "XmppClient.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

using namespace LinkoraSessionTexts;
using namespace LinkoraFeatureTexts;

namespace
{

// Turns the PBX's service dial codes into JSON for host programs and applies the chat settings
// that the server sends. The table below fills m_serviceDescriptions through
// initServiceDescriptions, and getServicesCodes joins those texts by service id with the codes in
// m_serviceDialCodes. Reads of that map are carried to the library thread when the caller is
// elsewhere, and they wait there for the result. onChatConfigReceived compares each new chat
// configuration with m_chatId and m_chatPort and reconnects the chat client only when something
// changed.
const struct {
    int id;
    const char *description;
} kServiceDescriptions[] = {
    {1, "Echo service"},
    {2, "VoiceMail"},
    {3, "Conference Call"},
    {4, "SRV_DISA: TO_BE_DEFINED"},
    {5, "SRV_PICKUP: TO_BE_DEFINED"},
    {6, "Park call in a random slot"},
    {7, "Park call in first slot"},
    {8, "Park call in last slot"},
    {9, "SRV_DIRECTPICKUP: TO_BE_DEFINED"},
    {10, "Enable Unconditional Forward"},
    {11, "Disable Unconditional Forward"},
    {12, "SRV_SPEEDDIAL: TO_BE_DEFINED"},
    {13, "SRV_SPEEDDIAL_PERSONAL"},
    {14, "SRV_SUPERVISED_DIRECTPICKUP"},
    {15, "SRV_SUPERVISED_GROUPPICKUP"},
    {16, "SRV_SPY: TO_BE_DEFINED"},
    {17, "Enable Fork-to-Mobile"},
    {18, "Disable Fork-to-mobile"},
    {19, "Enable Electronic Lock"},
    {20, "Disable Electronic Lock"},
    {21, "Prefix to call an external number (Outbound Prefix)"},
    {22, "Start an attended trasfer"},
    {23, "Cancel an attended transfer"},
    {24, "INCALL_ATXFER_SHUTTLE: TO_BE_DEFINED"},
    {25, "INCALL_ATXFER_3CONF: TO_BE_DEFINED"},
    {26, "Start a blind transfer"},
    {27, "INCALL_FAST_TRANSFER: TO_BE_DEFINED"},
    {28, "INCALL_RECORDING: TO_BE_DEFINED"},
    {29, "INCALL_PARKING: TO_BE_DEFINED"},
    {30, "INCALL_CANCEL: TO_BE_DEFINED"},
};

// Builds one entry from two separate lookups by id. Either one may miss, and the unknownService
// text with the id filled in then takes its place, so an entry has all three keys in any case.
QJsonObject serviceDialCodeToJson(const ServicesDialCodesMap &codes, const QMap<int, QString> &descriptions, int id)
{
    // An id such as 31, past the last row of the table, gets this text as its description unless
    // the descriptions were extended.
    const QString unknown = QString::fromLatin1(unknownService).arg(id);
    const auto code = codes.constFind(LINKORA::ServiceDialCodeType(id));
    QJsonObject entry;
    entry.insert(QStringLiteral("ServiceId"), id);
    entry.insert(QStringLiteral("Description"), descriptions.value(id, unknown));
    entry.insert(QStringLiteral("Code"), code == codes.cend() ? unknown : *code);
    return entry;
}

// Walks the codes, not the descriptions: a service the server gave no code for is left out, and an
// empty map gives an empty DialServicesCodes array.
QString servicesDialCodesToJson(const ServicesDialCodesMap &codes, const QMap<int, QString> &descriptions)
{
    QJsonArray list;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        list.append(serviceDialCodeToJson(codes, descriptions, int(it.key())));
    QJsonObject root;
    root.insert(QStringLiteral("DialServicesCodes"), list);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace

// Has to run before getServicesCodes is asked, or the entries carry the unknown text as
// description. Running it twice changes nothing, since insert replaces the value of an existing
// key.
void Linkora::initServiceDescriptions()
{
    for (const auto &service : kServiceDescriptions)
        m_serviceDescriptions.insert(service.id, QString::fromLatin1(service.description));
}

void Linkora::getCtiConfiguration()
{
    static const char sig[] = "void Linkora::getCtiConfiguration()";
    // An older server only earns a warning; the request below is sent all the same.
    if (LINKORA::compareVersions(m_serverApiVersion, QStringLiteral("5.3")) < 0)
        log(TRWL::PRIO_WARNING) << sig << ctiConfigurationTooOld << TRWL::endl;
    log(TRWL::PRIO_INFO) << sig << gettingCtiConfiguration << TRWL::endl;
    sendRequest(GetCtiConfigurationReqMsg().toXml(m_apiVersion), false);
}

bool Linkora::getServiceStatus()
{
    static const char sig[] = "bool Linkora::getServiceStatus()";
    // The method is named by a string here, so renaming it means changing the string too.
    if (!inLibraryThread()) {
        return invokeQueued("getServiceStatus", sig);
    }
    log(TRWL::PRIO_INFO) << sig << gettingServiceStatus << TRWL::endl;
    sendRequest(GetServiceStatusReqMsg().toXml(m_apiVersion), false);
    return true;
}

QString Linkora::getOutboundLinePrefix()
{
    static const char sig[] = "QString Linkora::getOutboundLinePrefix()";
    if (!inLibraryThread()) {
        QString result = QString();
        // The call has to block, because the answer is written into the local variable result,
        // which must still exist when the library thread fills it.
        if (!invokeBlocking("getOutboundLinePrefix", Q_RETURN_ARG(QString, result))) {
            qCritical() << sig << invokeFailed;
            log(TRWL::PRIO_ERROR) << sig << invokeFailed << TRWL::endl;
            return QString();
        }
        return result;
    }
    log(TRWL::PRIO_INFO) << sig << gettingOblPrefix << TRWL::endl;
    // An empty string stands both for a missing prefix and for a failed call from another thread;
    // only the log tells them apart.
    return m_serviceDialCodes.value(LINKORA::SDC_OUTBOUND_PREFIX, QStringLiteral(""));
}

// The dispatcher writes the map in the library thread without a lock, so
// another thread asks there.
QString Linkora::getServicesCodes() const
{
    static const char sig[] = "QString Linkora::getServicesCodes()";
    if (!inLibraryThread()) {
        QString result = QString();
        // invokeBlocking is not callable on a const object, hence the cast in this const getter.
        if (!const_cast<Linkora *>(this)->invokeBlocking("getServicesCodes", Q_RETURN_ARG(QString, result))) {
            qCritical() << sig << invokeFailed;
            log(TRWL::PRIO_ERROR) << sig << invokeFailed << TRWL::endl;
            return QString();
        }
        return result;
    }
    return servicesDialCodesToJson(m_serviceDialCodes, m_serviceDescriptions);
}

void Linkora::onChatConfigReceived(const ChatConfiguration &config)
{
    log(TRWL::PRIO_INFO) << chatConfigReceived << TRWL::endl;
    // An unchanged configuration leaves a running chat connection alone. An empty id with port 0
    // also ends here while chat is already off.
    if (config.chatId == m_chatId && config.chatPort == m_chatPort) {
        log(TRWL::PRIO_INFO) << chatConfigUnchanged << TRWL::endl;
        return;
    }
    if (config.chatId.isEmpty()) {
        log(TRWL::PRIO_WARNING) << chatIdEmpty << TRWL::endl;
        enableChatSupport(false);
        // Chat is off now: the configuration it had must turn it on again.
        m_chatId.clear();
        m_chatPort = 0;
        return;
    }
    log(TRWL::PRIO_INFO) << chatInfo << config.chatId << " / " << config.chatPort << TRWL::endl;
    // The new id and port are stored only after this succeeds, so the same configuration is tried
    // afresh when it arrives again instead of passing as unchanged.
    if (!enableChatSupport(true)) {
        log(TRWL::PRIO_WARNING) << chatEnableFailed << TRWL::endl;
        return;
    }
    m_chatId = config.chatId;
    m_chatPort = config.chatPort;
    if (!m_xmppClient)
        return;
    // Read before the disconnect below, so that it tells how the previous connection ended.
    const QString reason = m_xmppClient->lastDisconnectionReason();
    qDebug() << QLatin1String(lastChatDisconnection) + reason;
    const bool busy = m_xmppClient->isConnecting() || m_xmppClient->isConnected();
    // A user who left the chat is not brought back by a configuration change; the new id and port
    // are already stored by then.
    if (reason == QLatin1String(reasonUserRequest) && !busy)
        return;
    // A connection that is up or being set up still uses the old settings, so it is closed before
    // the new one is opened.
    if (busy)
        m_xmppClient->disconnectFromServer();
    // Port 0 means the default port, but m_chatPort keeps the 0. The next configuration with port
    // 0 then still compares equal and causes no reconnect.
    m_xmppClient->connectToServer(m_chatId,
                                  m_password,
                                  m_serverAddress,
                                  m_chatPort == 0 ? ChatConfiguration::DefaultPort : m_chatPort,
                                  QString());
}
