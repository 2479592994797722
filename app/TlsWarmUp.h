#pragma once

#include <thread>

// Qt sets TLS up once per process, at its first use: it loads the TLS
// library and its configuration, lists the ciphers and looks for the
// system's CA folders, some tens of milliseconds. The window's first use is
// on the GUI thread; this does it on a thread of its own meanwhile, so the
// window finds it done. finish() waits for it.
class TlsWarmUp
{
public:
    TlsWarmUp();
    ~TlsWarmUp();
    TlsWarmUp(const TlsWarmUp &) = delete;
    TlsWarmUp &operator=(const TlsWarmUp &) = delete;

    void finish();

private:
    std::thread m_thread;
};
