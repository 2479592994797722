// PBX services and their dial codes.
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

bool Linkora::getServiceStatus()
{
    static const char sig[] = "bool Linkora::getServiceStatus()";
    if (!inLibraryThread()) {
        return invokeQueued("getServiceStatus", sig);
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
