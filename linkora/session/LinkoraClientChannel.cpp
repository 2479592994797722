// The companion client channel of the library object.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

int Linkora::initTcpServer()
{
    static const char sig[] = "int Linkora::initTcpServer()";
    if (!inLibraryThread()) {
        int result = -1;
        if (!invokeBlocking("initTcpServer", Q_RETURN_ARG(int, result))) {
            qCritical() << sig << "invoke method failed!";
            return -1;
        }
        return result;
    }
    notImplementedYet(sig);
    return 0;
}

int Linkora::restartTcpServer()
{
    static const char sig[] = "int Linkora::restartTcpServer()";
    if (!inLibraryThread()) {
        int result = -1;
        if (!invokeBlocking("restartTcpServer", Q_RETURN_ARG(int, result))) {
            qCritical() << sig << "invoke method failed!";
            return -1;
        }
        return result;
    }
    notImplementedYet(sig);
    return 0;
}

bool Linkora::closeTcpServer()
{
    static const char sig[] = "bool Linkora::closeTcpServer()";
    if (!inLibraryThread()) {
        return invokeQueued("closeTcpServer", sig);
    }
    return notImplementedYet(sig);
}

int Linkora::getTcpServerPort()
{
    static const char sig[] = "int Linkora::getTcpServerPort()";
    if (!inLibraryThread()) {
        int result = 0;
        if (!invokeBlocking("getTcpServerPort", Q_RETURN_ARG(int, result))) {
            return 0;
        }
        return result;
    }
    notImplementedYet(sig);
    return 0;
}
