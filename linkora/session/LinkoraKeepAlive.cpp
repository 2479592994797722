// Keep-alive toward the server and the host, and the periodic timers.
// The time-out of the reply window is built; the other operations keep the
// calling convention and report "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

bool Linkora::sendKeepAlive()
{
    static const char sig[] = "bool Linkora::sendKeepAlive()";
    if (!inLibraryThread()) {
        return invokeQueued("sendKeepAlive", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::stopKeepAliveTimer()
{
    static const char sig[] = "bool Linkora::stopKeepAliveTimer()";
    if (!inLibraryThread()) {
        return invokeQueued("stopKeepAliveTimer", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::enableGuiKeepAlive(bool enabled)
{
    static const char sig[] = "bool Linkora::enableGuiKeepAlive(bool)";
    if (!inLibraryThread()) {
        return invokeQueued("enableGuiKeepAlive", sig, Q_ARG(bool, enabled));
    }
    return notImplementedYet(sig);
}

bool Linkora::requestGuiKeepAlive()
{
    static const char sig[] = "bool Linkora::requestGuiKeepAlive()";
    if (!inLibraryThread()) {
        return invokeQueued("requestGuiKeepAlive", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::ackGuiKeepAlive()
{
    static const char sig[] = "bool Linkora::ackGuiKeepAlive()";
    if (!inLibraryThread()) {
        return invokeQueued("ackGuiKeepAlive", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::setChatKeepAliveSendIntervalSec(int seconds)
{
    static const char sig[] = "bool Linkora::setChatKeepAliveSendIntervalSec(int)";
    if (!inLibraryThread()) {
        bool result = false;
        if (!invokeBlocking("setChatKeepAliveSendIntervalSec", Q_RETURN_ARG(bool, result),
                Q_ARG(int, seconds))) {
            log(TRWL::PRIO_ERROR) << sig << "invoke method failed!" << TRWL::endl;
            return false;
        }
        return result;
    }
    return notImplementedYet(sig);
}

int Linkora::getChatKeepAliveSendIntervalSec()
{
    static const char sig[] = "int Linkora::getChatKeepAliveSendIntervalSec()";
    if (!inLibraryThread()) {
        int result = 0;
        if (!invokeBlocking("getChatKeepAliveSendIntervalSec", Q_RETURN_ARG(int, result))) {
            log(TRWL::PRIO_ERROR) << sig << "invoke method failed!" << TRWL::endl;
            return 0;
        }
        return result;
    }
    notImplementedYet(sig);
    return 0;
}

void Linkora::sendGuiKeepAlive() { notImplementedYet("void Linkora::sendGuiKeepAlive()"); }

void Linkora::getPeriodicData() { notImplementedYet("void Linkora::getPeriodicData()"); }

// The reply window: armed by every connection attempt until its login is
// accepted, and by every keep-alive until its acknowledgement.
void Linkora::connectionTimedout()
{
    if (m_connectionState == LoggedIn)
        log(TRWL::PRIO_WARNING) << "Connection timed-out: no ACK received to KeepAlive message"
                                << TRWL::endl;
    else
        log(TRWL::PRIO_WARNING) << "Connection timed-out: no reply received to the login"
                                << TRWL::endl;
    disconnectFromServer(QLatin1String(reasonConnectionTimeout));
}
