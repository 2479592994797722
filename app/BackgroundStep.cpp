#include "BackgroundStep.h"

#include <QtCore/QThread>

#include <utility>

BackgroundStep::BackgroundStep(std::function<void()> step)
{
    // Qt takes the first thread that asks for its thread data for the main
    // thread, the one the application object belongs in: this one asks
    // before the step's thread can.
    QThread::currentThread();
    m_thread = std::thread(std::move(step));
}

BackgroundStep::~BackgroundStep()
{
    finish();
}

void BackgroundStep::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}
