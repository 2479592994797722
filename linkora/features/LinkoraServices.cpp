// PBX services, tenants, reports and server commands.
// Only the CTI configuration request is built; the other operations keep
// the calling convention and report "not implemented".
#include "Linkora.h"
#include "ServiceRequests.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

// The descriptions come with the service messages.
void Linkora::initServiceDescriptions()
{
}

void Linkora::getCtiConfiguration()
{
    sendRequest(GetCtiConfigurationReqMsg().toXml(m_apiVersion), false);
}

bool Linkora::getExtenStatus()
{
    static const char sig[] = "bool Linkora::getExtenStatus()";
    if (!inLibraryThread()) {
        return invokeQueued("getExtenStatus", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::getServiceStatus()
{
    static const char sig[] = "bool Linkora::getServiceStatus()";
    if (!inLibraryThread()) {
        return invokeQueued("getServiceStatus", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::getPeerList()
{
    static const char sig[] = "bool Linkora::getPeerList()";
    if (!inLibraryThread()) {
        return invokeQueued("getPeerList", nullptr);
    }
    return notImplementedYet(sig);
}

bool Linkora::getTenantList()
{
    static const char sig[] = "bool Linkora::getTenantList()";
    if (!inLibraryThread()) {
        return invokeQueued("getTenantList", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::subscribeTenantEvents(const QString& tenant)
{
    static const char sig[] = "bool Linkora::subscribeTenantEvents(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("subscribeTenantEvents", sig, Q_ARG(QString, tenant));
    }
    return notImplementedYet(sig);
}

bool Linkora::requestCCReport(LINKORA::PeriodType period, const QList<int>& answered,
    const QList<int>& lost, const QString& locale, const QDateTime& from, const QDateTime& to)
{
    static const char sig[]
        = "bool Linkora::requestCCReport(LINKORA::PeriodType, const QList<int> &, const QList<int> "
          "&, const QString &, const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("requestCCReport", sig, Q_ARG(LINKORA::PeriodType, period),
            Q_ARG(QList<int>, answered), Q_ARG(QList<int>, lost), Q_ARG(QString, locale),
            Q_ARG(QDateTime, from), Q_ARG(QDateTime, to));
    }
    return notImplementedYet(sig);
}

bool Linkora::sendServerCommand(const ServerCommand& command)
{
    static const char sig[] = "bool Linkora::sendServerCommand(const ServerCommand &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<ServerCommand>("ServerCommand");
        return invokeQueued("sendServerCommand", sig, Q_ARG(ServerCommand, command));
    }
    return notImplementedYet(sig);
}

bool Linkora::setDeviceToken(const QString& token, LINKORA::NotificationService serviceType)
{
    static const char sig[]
        = "bool Linkora::setDeviceToken(const QString &, LINKORA::NotificationService)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::NotificationService>("LINKORA::NotificationService");
        return invokeQueued("setDeviceToken", sig, Q_ARG(QString, token),
            Q_ARG(LINKORA::NotificationService, serviceType));
    }
    return notImplementedYet(sig);
}

bool Linkora::setUFWD(const QString& number)
{
    static const char sig[] = "bool Linkora::setUFWD(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("setUFWD", sig, Q_ARG(QString, number));
    }
    return notImplementedYet(sig);
}

bool Linkora::unsetUFWD()
{
    static const char sig[] = "bool Linkora::unsetUFWD()";
    if (!inLibraryThread()) {
        return invokeQueued("unsetUFWD", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::setForkToMobile()
{
    static const char sig[] = "bool Linkora::setForkToMobile()";
    if (!inLibraryThread()) {
        return invokeQueued("setForkToMobile", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::unsetForkToMobile()
{
    static const char sig[] = "bool Linkora::unsetForkToMobile()";
    if (!inLibraryThread()) {
        return invokeQueued("unsetForkToMobile", sig);
    }
    return notImplementedYet(sig);
}

QString Linkora::getOutboundLinePrefix()
{
    static const char sig[] = "QString Linkora::getOutboundLinePrefix()";
    if (!inLibraryThread()) {
        QString result = QString();
        if (!invokeBlocking("getOutboundLinePrefix", Q_RETURN_ARG(QString, result))) {
            qCritical() << sig << "invoke method failed!";
            return QString();
        }
        return result;
    }
    notImplementedYet(sig);
    return QString();
}

QString Linkora::getServicesCodes()
{
    notImplementedYet("QString Linkora::getServicesCodes()");
    return QString();
}
