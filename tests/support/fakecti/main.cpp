// fakecti: the test double of the CTI server as a program, serving a scripted
// session (see FakeCtiScript.h) on 127.0.0.1 until it is stopped.
//
//   fakecti [--port N] [--script FILE] [--record FILE] [--ca-cert FILE --ca-key FILE] [--commands]
//
// It prints the address to connect to and the path of the test CA that
// signed its certificate: the client must trust that CA (or ignore TLS
// errors for this server). With --record, every byte the clients send is
// appended to FILE as it arrives. With --commands, it runs the command lines
// of FakeCtiScript::runCommand that arrive on its standard input, so a test
// script can push events when it wants. SIGINT, SIGTERM and SIGHUP end it cleanly,
// so its temporary CA and keys are removed.
#include "FakeCtiScript.h"
#include "FakeCtiServer.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTextStream>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// The signal only writes a byte; the event loop ends the program.
bool quitOnSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    return true;
}

// Runs each line of standard input as a command as it arrives; a bad line is
// said on stderr and skipped; the end of the input ends nothing but this.
void runCommandsFromStdin(QCoreApplication &app, FakeCtiServer &server)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, &server, [notifier, pending, &server] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, int(n));
        int end;
        while ((end = pending->indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending->left(end)).trimmed();
            pending->remove(0, end + 1);
            QString error;
            if (!line.isEmpty() && !FakeCtiScript::runCommand(server, line, &error))
                QTextStream(stderr) << "fakecti: bad command: " << error << "\n";
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fakecti"));
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Fake CTI server serving a scripted session."));
    options.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1 (0: any)."),
                                  QStringLiteral("port"),
                                  QStringLiteral("5039"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Session script."),
                                    QStringLiteral("file"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Write every byte the clients send to this file."),
                                    QStringLiteral("file"));
    const QCommandLineOption caCertificate(QStringLiteral("ca-cert"),
                                           QStringLiteral("Sign the server certificate with this CA (PEM)."),
                                           QStringLiteral("file"));
    const QCommandLineOption caKey(QStringLiteral("ca-key"),
                                   QStringLiteral("The key of --ca-cert (PEM)."),
                                   QStringLiteral("file"));
    options.addOption(caCertificate);
    options.addOption(caKey);
    options.addOption(port);
    options.addOption(script);
    options.addOption(record);
    const QCommandLineOption commands(QStringLiteral("commands"),
                                      QStringLiteral("Run the command lines of standard input."));
    options.addOption(commands);
    options.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!quitOnSignals(app)) {
        err << "fakecti: cannot handle signals\n";
        return 1;
    }
    FakeCtiScript session;
    QString error;
    if (options.isSet(script) && !session.load(options.value(script), &error)) {
        err << "fakecti: " << error << "\n";
        return 2;
    }
    // Requests carry passwords: the record is for its owner only.
    QFile recording(options.value(record));
    if (options.isSet(record)
        && (!recording.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !recording.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))) {
        err << "fakecti: " << recording.errorString() << "\n";
        return 2;
    }
    if (options.isSet(caCertificate) != options.isSet(caKey)) {
        err << "fakecti: --ca-cert and --ca-key go together\n";
        return 2;
    }
    if (options.isSet(caCertificate))
        FakeCtiServer::useCa(options.value(caCertificate), options.value(caKey));
    FakeCtiServer server;
    session.apply(server);
    if (!server.start(options.value(port).toUShort())) {
        err << "fakecti: " << server.errorString() << "\n";
        return 1;
    }
    QObject::connect(&server, &FakeCtiServer::requestReceived, &server, [&out](const FakeCtiServer::Request &request) {
        out << "request " << request.connection << " " << request.tag << "\n";
        out.flush();
    });
    if (recording.isOpen()) {
        QObject::connect(&server, &FakeCtiServer::bytesReceived, &server, [&recording](int, const QByteArray &bytes) {
            recording.write(bytes);
            recording.flush();
        });
    }
    if (options.isSet(commands))
        runCommandsFromStdin(app, server);
    out << "listening " << server.address() << "\n"
        << "ca " << FakeCtiServer::caCertificatePath() << "\n";
    out.flush();
    return app.exec();
}
