#include "SignalHandler.h"

#include "SignalHandlerTexts.h"
#include "Tracewell.h"
#include "ZctiLogger.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SignalHandlerTexts;

namespace
{

// Everything the handler touches is prepared before the signal can arrive.
int g_pipe[2] = {-1, -1};
// The crash record is made by the handler itself (open is safe there), so
// a run that does not crash leaves no file behind, however it ends.
char g_crashPath[4096];
volatile bool g_crashPathSet = false;
char g_programLine[512];
size_t g_programLineLength = 0;
bool g_terminating = false;

void writeAll(int fd, const char *data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, std::strlen(text));
}

void writeNumber(int fd, int value)
{
    char digits[16];
    int pos = sizeof digits;
    unsigned int u = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    do {
        digits[--pos] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (value < 0)
        digits[--pos] = '-';
    writeAll(fd, digits + pos, sizeof digits - static_cast<size_t>(pos));
}

void writeCrashRecord(int sig)
{
    if (!g_crashPathSet)
        return;
    const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return;
    writeText(fd, crashHead);
    writeNumber(fd, sig);
    writeText(fd, newline);
    writeAll(fd, g_programLine, g_programLineLength);
    void *frames[30];
    const int count = ::backtrace(frames, 30);
    if (count > 0) {
        writeText(fd, backtraceHead);
        ::backtrace_symbols_fd(frames, count, fd);
    }
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void sighandler(int sig)
{
    const int savedErrno = errno;
    // A fault, or an abort (a failed check, the allocator finding a double free).
    if (sig == SIGSEGV || sig == SIGABRT) {
        struct sigaction dfl;
        std::memset(&dfl, 0, sizeof dfl);
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(sig, &dfl, nullptr);
        // One record, also when the other one comes while this one is written.
        static volatile sig_atomic_t recorded = 0;
        if (!recorded) {
            recorded = 1;
            writeCrashRecord(sig);
        }
        // Delivered with the default action as soon as the handler returns.
        ::raise(sig);
        errno = savedErrno;
        return;
    }
    if (g_pipe[1] >= 0) {
        const unsigned char byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    }
    errno = savedErrno;
}

bool SignalHandler::install()
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    // The first backtrace() loads its unwinder, which allocates: not in the handler.
    void *frame[1];
    ::backtrace(frame, 1);

    // Every application object gets its reader, so a SIGTERM also ends the
    // dialogs that run before the main window's event loop.
    static bool routineAdded = false;
    if (!routineAdded) {
        qAddPreRoutine([] {
            new SignalHandler(QCoreApplication::instance());
        });
        routineAdded = true;
    }

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = sighandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGSEGV, &action, nullptr) == 0 && ::sigaction(SIGABRT, &action, nullptr) == 0
        && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

bool SignalHandler::openCrashRecord(const QString &path, const QString &programLine)
{
    closeCrashRecord();
    const QByteArray line = programLine.toUtf8().left(sizeof g_programLine - 1) + '\n';
    std::memcpy(g_programLine, line.constData(), static_cast<size_t>(line.size()));
    g_programLineLength = static_cast<size_t>(line.size());

    // Only the folder is checked now: the file is made when there is a crash to write.
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || size_t(native.size()) >= sizeof g_crashPath)
        return false;
    const int slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return false;
    std::memcpy(g_crashPath, native.constData(), static_cast<size_t>(native.size()) + 1);
    g_crashPathSet = true;
    return true;
}

void SignalHandler::closeCrashRecord()
{
    g_crashPathSet = false;
}

bool SignalHandler::terminationRequested()
{
    return g_terminating;
}

bool SignalHandler::eventFilter(QObject *watched, QEvent *event)
{
    // The quit ended the event loops running at the signal; a modal dialog
    // opened by the code they return to gets its loop ended as it starts.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->isModal())
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}

SignalHandler::SignalHandler(QObject *parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SignalHandler::readSignals);
    }
}

SignalHandler::~SignalHandler() = default;

void SignalHandler::readSignals()
{
    unsigned char sigs[32];
    ssize_t n;
    while ((n = ::read(g_pipe[0], sigs, sizeof sigs)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const int sig = sigs[i];
            if (sig == SIGTERM) {
                if (logger) {
                    *logger << TRWL::PRIO_INFO << sigtermText << TRWL::endl;
                    logger->flush();
                }
                if (!g_terminating) {
                    g_terminating = true;
                    QCoreApplication::instance()->installEventFilter(this);
                }
                QCoreApplication::quit();
            } else if (logger) {
                *logger << TRWL::PRIO_WARNING << unhandledHead << sig << unhandledTail << TRWL::endl;
                logger->flush();
            }
        }
    }
}
