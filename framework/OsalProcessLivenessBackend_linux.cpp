#include "OsalProcessLivenessBackend.h"

#include <cerrno>
#include <limits>
#include <signal.h>
#include <sys/types.h>

namespace
{

class LinuxProcessLiveness : public OsalProcessLivenessBackend
{
public:
    bool isAlive(qint64 pid) const override
    {
        // 0 and negative ids address process groups in kill(): never a single process.
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            return false;
        // EPERM means the id belongs to another user's process. The segment that
        // stores the id is private to its owner, so such a process cannot be the
        // holder: the record is stale.
        return ::kill(static_cast<pid_t>(pid), 0) == 0;
    }
};

} // namespace

std::unique_ptr<OsalProcessLivenessBackend> OsalProcessLivenessBackend::create()
{
    return std::make_unique<LinuxProcessLiveness>();
}
