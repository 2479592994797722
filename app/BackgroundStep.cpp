#include "BackgroundStep.h"

#include <utility>

BackgroundStep::BackgroundStep(std::function<void()> step)
    : m_thread(std::move(step))
{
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
