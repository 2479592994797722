// Helpers of the engine's operations: the state rules, and calls into the SIP layer made in the engine
// thread, where the SIP stack lives.
#pragma once

#include "MvSipHandlerIface.h"
#include "TALCoreEngine.h"
#include "TalResultCodes.h"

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

// A set-up operation refused once the engine has started.
#define TAL_BEFORE_INIT(name)                                                                                          \
    if (m_initialised) {                                                                                               \
        logRefused(EngineTexts::initAlreadyCalled, name);                                                              \
        return TalAlreadyInitialised;                                                                                  \
    }
// An operation refused before the engine has started.
#define TAL_AFTER_INIT(name)                                                                                           \
    if (!m_initialised) {                                                                                              \
        logRefused(EngineTexts::initNotCalled, name);                                                                  \
        return TalNotInitialised;                                                                                      \
    }
