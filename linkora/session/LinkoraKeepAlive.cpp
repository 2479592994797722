// Keep-alive toward the server and the host, and the periodic timers.
// The server must acknowledge every keep-alive within the reply window, or
// the session is dropped so that the host can reconnect.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "KeepAliveReqMsg.h"
#include "LinkoraSessionTexts.h"
#include "Tracewell.h"
#include "XmppClient.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

using namespace LinkoraSessionTexts;

namespace
{

const int kGuiKeepAliveIntervalMs = 30000;

} // namespace

bool Linkora::sendKeepAlive()
{
    static const char sig[] = "bool Linkora::sendKeepAlive()";
    if (!inLibraryThread()) {
        return invokeQueued("sendKeepAlive", sig);
    }
    if (!m_socket)
        return true;
    sendRequest(KeepAliveReqMsg().toXml(m_apiVersion), false);
    log(TRWL::PRIO_TRACE) << keepAliveSent << TRWL::endl;
    // A probe's keep-alive moves a running window to the newer one.
    if (m_keepAliveAckTimer)
        m_keepAliveAckTimer->start(connectionTimeoutMs);
    return true;
}

bool Linkora::stopKeepAliveTimer()
{
    static const char sig[] = "bool Linkora::stopKeepAliveTimer()";
    if (!inLibraryThread()) {
        return invokeQueued("stopKeepAliveTimer", sig);
    }
    // An open reply window stays open: a silent server still ends the session.
    if (m_keepAliveTimer && m_keepAliveTimer->isActive())
        m_keepAliveTimer->stop();
    return true;
}

bool Linkora::enableGuiKeepAlive(bool enabled)
{
    static const char sig[] = "bool Linkora::enableGuiKeepAlive(bool)";
    if (!inLibraryThread()) {
        return invokeQueued("enableGuiKeepAlive", sig, Q_ARG(bool, enabled));
    }
    m_guiKeepAliveEnabled = enabled;
    // The ticks go on while disabled; each tick then only logs.
    if (m_guiKeepAliveTimer)
        m_guiKeepAliveTimer->start(kGuiKeepAliveIntervalMs);
    const char *state = enabled ? guiKeepAliveEnabled : guiKeepAliveDisabled;
    qDebug() << sig << state << guiKeepAlive;
    log(TRWL::PRIO_DETAIL) << state << guiKeepAlive << TRWL::endl;
    return true;
}

bool Linkora::requestGuiKeepAlive()
{
    static const char sig[] = "bool Linkora::requestGuiKeepAlive()";
    if (!inLibraryThread()) {
        return invokeQueued("requestGuiKeepAlive", sig);
    }
    log(TRWL::PRIO_INFO) << guiKeepAliveRequested << TRWL::endl;
    sendGuiKeepAlive();
    return true;
}

bool Linkora::ackGuiKeepAlive()
{
    static const char sig[] = "bool Linkora::ackGuiKeepAlive()";
    if (!inLibraryThread()) {
        return invokeQueued("ackGuiKeepAlive", sig);
    }
    log(TRWL::PRIO_INFO) << guiKeepAliveAcked << TRWL::endl;
    return true;
}

bool Linkora::setChatKeepAliveSendIntervalSec(int seconds)
{
    static const char sig[] = "bool Linkora::setChatKeepAliveSendIntervalSec(int)";
    if (!inLibraryThread()) {
        bool result = false;
        if (!invokeBlocking("setChatKeepAliveSendIntervalSec", Q_RETURN_ARG(bool, result), Q_ARG(int, seconds))) {
            log(TRWL::PRIO_ERROR) << sig << invokeFailed << TRWL::endl;
            return false;
        }
        return result;
    }
    // Kept also when the engine refuses it; applied when chat support starts.
    m_chatKeepAliveSecs = seconds;
    if (!m_xmppClient)
        return true;
    return m_xmppClient->setKeepAliveSendIntervalSec(seconds);
}

int Linkora::getChatKeepAliveSendIntervalSec()
{
    static const char sig[] = "int Linkora::getChatKeepAliveSendIntervalSec()";
    if (!inLibraryThread()) {
        int result = 0;
        if (!invokeBlocking("getChatKeepAliveSendIntervalSec", Q_RETURN_ARG(int, result))) {
            log(TRWL::PRIO_ERROR) << sig << invokeFailed << TRWL::endl;
            return 0;
        }
        return result;
    }
    return m_chatKeepAliveSecs;
}

void Linkora::sendGuiKeepAlive()
{
    if (!m_guiKeepAliveEnabled) {
        log(TRWL::PRIO_DETAIL) << guiKeepAliveOff << TRWL::endl;
        return;
    }
    log(TRWL::PRIO_DETAIL) << sendingGuiKeepAlive << TRWL::endl;
    m_signalQueue->emitSignal(&Linkora::sigGuiKeepAlive);
}

void Linkora::getPeriodicData()
{
    if (m_appMode == LINKORA::APP_MODE_ZLOGGER)
        return;
    getCDR(false, QString());
}

// The reply window: armed by every connection attempt until its login is
// accepted, and by every keep-alive until its acknowledgement.
void Linkora::connectionTimedout()
{
    if (m_connectionState == LoggedIn)
        log(TRWL::PRIO_WARNING) << keepAliveTimedOut << TRWL::endl;
    else
        log(TRWL::PRIO_WARNING) << loginTimedOut << TRWL::endl;
    disconnectFromServer(QLatin1String(reasonConnectionTimeout));
}
