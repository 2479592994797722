#pragma once

#include <QtCore/QObject>

class QSocketNotifier;

// The process's POSIX signal handler. SIGSEGV and SIGABRT write a crash record
// to a file opened beforehand and end the process with the default action;
// every other signal is passed through a pipe to the event loop.
void sighandler(int sig);

// Set-up around sighandler, and the event-loop side of the deferred signals.
class SignalHandler : public QObject
{
    Q_OBJECT
public:
    // Installs sighandler for SIGSEGV, SIGABRT and SIGTERM, and has every application
    // object created afterwards handle the deferred signals. Call first thing in main.
    static bool install();
    // Names the file a crash record is appended to (made only by a crash),
    // and keeps the line naming the program that starts the record; false
    // when its folder cannot be written.
    static bool openCrashRecord(const QString &path, const QString &programLine);
    // No crash record after this.
    static void closeCrashRecord();
    // A SIGTERM has come: the program is ending, and any dialog opened after
    // it ends at once, as the ones open at the time did.
    static bool terminationRequested();

    // Handles the deferred signals in the event loop of the calling thread
    // (one per process is enough; install() creates it).
    explicit SignalHandler(QObject *parent = nullptr);
    ~SignalHandler() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void readSignals();

private:
    QSocketNotifier *m_notifier = nullptr;
};
