// Installs the program's signal handler, opens a crash record at argv[1] and
// then either crashes on purpose ("segv"), aborts ("abort") or ends normally ("clean").
#include "SignalHandler.h"

#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

// Kept out of line so the frame shows in the backtrace.
__attribute__((noinline)) void crashNow(volatile std::uintptr_t address)
{
    *reinterpret_cast<volatile int *>(address) = 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || !SignalHandler::install())
        return 2;
    if (!SignalHandler::openCrashRecord(QString::fromLocal8Bit(argv[1]),
                                        QStringLiteral("Zeltrona CTI 4 v. 4.5.23-r331ba3e")))
        return 3;
    if (std::strcmp(argv[2], "segv") == 0)
        crashNow(16);
    if (std::strcmp(argv[2], "abort") == 0)
        std::abort();
    SignalHandler::closeCrashRecord();
    return 0;
}
