#include "OsalProcessLivenessBackend.h"

// No probe on macOS: every process takes the single-instance record over.
std::unique_ptr<OsalProcessLivenessBackend> OsalProcessLivenessBackend::create()
{
    return nullptr;
}
