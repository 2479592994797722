// The engine's calls into the SIP layer run in the engine thread, where the SIP stack lives.
#pragma once

#include "MvSipHandlerIface.h"
#include "TALCoreEngine.h"

template<typename F>
auto TALCoreEngine::inSipThread(F f) -> decltype(f())
{
    if (QThread::currentThread() == m_sipHandler->thread())
        return f();
    decltype(f()) result{};
    QMetaObject::invokeMethod(
        m_sipHandler,
        [&] {
            result = f();
        },
        Qt::BlockingQueuedConnection);
    return result;
}
