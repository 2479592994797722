// Installs the program's signal handler, opens a crash record at argv[1] and
// then either crashes on purpose ("segv"), aborts ("abort"), ends normally ("clean") or
// ends without closing it, telling by its status whether a file was made ("alive").
#include "SignalHandler.h"

#include <QtCore/QFile>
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
    // A run that ends without closing the record (killed, say): nothing was made.
    if (std::strcmp(argv[2], "alive") == 0)
        return QFile::exists(QString::fromLocal8Bit(argv[1])) ? 4 : 0;
    SignalHandler::closeCrashRecord();
    return 0;
}
