#pragma once

#include <functional>
#include <thread>

// A start-up step that needs nothing from the GUI thread, run on a thread of
// its own while the GUI thread goes on. finish() waits for it; so does the
// destructor.
class BackgroundStep
{
public:
    explicit BackgroundStep(std::function<void()> step);
    ~BackgroundStep();
    BackgroundStep(const BackgroundStep &) = delete;
    BackgroundStep &operator=(const BackgroundStep &) = delete;

    void finish();

private:
    std::thread m_thread;
};
