// Status, configuration and administrative requests: extension status,
// peers, server commands, the push token, tenants, the contact-centre
// report and one channel's status. Each sends one request from the library
// thread and answers whether it was handed to the socket; the replies come
// back through the dispatcher as signals.
#include "Linkora.h"

#include "CallControlRequests.h"
#include "DirectoryRequests.h"
#include "LinkoraFeatureTexts.h"
#include "ServiceRequests.h"
#include "SessionRequests.h"
#include "Tracewell.h"

// Sends the client's status and administrative requests, with the same steps in nearly each
// method. A call from another thread is handed to invokeQueued with the method's name and its
// arguments, and the method returns at once. In the library thread the method builds its request
// message, renders it with toXml for m_apiVersion and passes the text to sendRequest. A bool
// result therefore speaks of the socket only for callers in the library thread; for others it is
// the answer of invokeQueued.
bool Linkora::getExtenStatus()
{
    static const char sig[] = "bool Linkora::getExtenStatus()";
    if (!inLibraryThread()) {
        return invokeQueued("getExtenStatus", sig);
    }
    log(TRWL::PRIO_INFO) << sig << LinkoraFeatureTexts::gettingExtenStatus << TRWL::endl;
    return sendRequest(GetExtenStatusReqMsg().toXml(m_apiVersion), false);
}

bool Linkora::getPeerList()
{
    static const char sig[] = "bool Linkora::getPeerList()";
    if (!inLibraryThread()) {
        return invokeQueued("getPeerList", nullptr);
    }
    log(TRWL::PRIO_INFO) << sig << LinkoraFeatureTexts::gettingPeerList << TRWL::endl;
    return sendRequest(GetBuddyIdentitiesReqMsg().toXml(m_apiVersion), false);
}

// Writes no log line of its own, unlike getPeerList; the same holds for subscribeTenantEvents.
bool Linkora::getTenantList()
{
    static const char sig[] = "bool Linkora::getTenantList()";
    if (!inLibraryThread()) {
        return invokeQueued("getTenantList", sig);
    }
    return sendRequest(GetTenantsReqMsg().toXml(m_apiVersion), false);
}

// The tenant is passed on as given, without a check for an empty name.
bool Linkora::subscribeTenantEvents(const QString &tenant)
{
    static const char sig[] = "bool Linkora::subscribeTenantEvents(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("subscribeTenantEvents", sig, Q_ARG(QString, tenant));
    }
    return sendRequest(SubscribeTenantEventsReqMsg(tenant).toXml(m_apiVersion), false);
}

// Neither the threshold lists nor the order of the two dates is checked here; they go into the
// request as the caller gave them.
bool Linkora::requestCCReport(LINKORA::PeriodType period,
                              const QList<int> &answThList,
                              const QList<int> &lostThList,
                              const QString &locale,
                              const QDateTime &startDate,
                              const QDateTime &endDate)
{
    static const char sig[] =
        "bool Linkora::requestCCReport(LINKORA::PeriodType, const QList<int> &, const QList<int> "
        "&, const QString &, const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        // Qt copies the arguments of a queued call by type name, so the type must be registered
        // under the same name that Q_ARG spells below. Without it the call could not be queued.
        // Repeating the registration on later calls does no harm.
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("requestCCReport",
                            sig,
                            Q_ARG(LINKORA::PeriodType, period),
                            Q_ARG(QList<int>, answThList),
                            Q_ARG(QList<int>, lostThList),
                            Q_ARG(QString, locale),
                            Q_ARG(QDateTime, startDate),
                            Q_ARG(QDateTime, endDate));
    }
    return sendRequest(
        GetCCReportReqMsg(period, answThList, lostThList, locale, startDate, endDate).toXml(m_apiVersion),
        false);
}

bool Linkora::sendServerCommand(const ServerCommand &command)
{
    static const char sig[] = "bool Linkora::sendServerCommand(const ServerCommand &)";
    if (!inLibraryThread()) {
        // The command crosses threads as a copy, which needs this registration first; the caller
        // may drop its own object after the call.
        qRegisterMetaType<ServerCommand>("ServerCommand");
        return invokeQueued("sendServerCommand", sig, Q_ARG(ServerCommand, command));
    }
    log(TRWL::PRIO_INFO) << sig << LinkoraFeatureTexts::sendingCommand << command.command
                         << command.params.join(QLatin1Char(' ')) << TRWL::endl;
    return sendRequest(SendCommandReqMsg(command).toXml(m_apiVersion), false);
}

// The service type is turned into text before it enters the request. A type without a text is
// still sent, with an empty service name, and the log then shows deviceTokenAuto in its place.
bool Linkora::setDeviceToken(const QString &token, LINKORA::NotificationService serviceType)
{
    static const char sig[] = "bool Linkora::setDeviceToken(const QString &, LINKORA::NotificationService)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::NotificationService>("LINKORA::NotificationService");
        return invokeQueued("setDeviceToken",
                            sig,
                            Q_ARG(QString, token),
                            Q_ARG(LINKORA::NotificationService, serviceType));
    }
    // Computed once, so the log line and the request name the same service.
    const QString service = LINKORA::notificationServiceToString(serviceType);
    // The token itself stays out of the log.
    log(TRWL::PRIO_DETAIL) << sig << LinkoraFeatureTexts::settingDeviceToken
                           << (service.isEmpty() ? QString(QLatin1String(LinkoraFeatureTexts::deviceTokenAuto))
                                                 : service)
                           << TRWL::endl;
    return sendRequest(SetDeviceTokenReqMsg(token, service).toXml(m_apiVersion), false);
}

// A second name for setDeviceToken. It needs no thread check, because setDeviceToken makes the
// switch itself, under its own name.
bool Linkora::sendDeviceToken(const QString &token, LINKORA::NotificationService serviceType)
{
    return setDeviceToken(token, serviceType);
}

// Gives the caller no result: neither a failed hand-over to the library thread nor a failed send
// is reported back from here.
void Linkora::getChannelStatus(const QString &channel)
{
    static const char sig[] = "void Linkora::getChannelStatus(const QString &)";
    // Meant for the library thread; a host's call is carried there rather
    // than touching the socket from a foreign thread.
    if (!inLibraryThread()) {
        invokeQueued("getChannelStatus", sig, Q_ARG(QString, channel));
        return;
    }
    log(TRWL::PRIO_DETAIL) << sig << LinkoraFeatureTexts::gettingChannelStatus << channel << TRWL::endl;
    sendRequest(ChannelStatusReqMsg(channel).toXml(m_apiVersion), false);
}
