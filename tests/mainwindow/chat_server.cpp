// A prosody on loopback for the scripts that run the real program's chat:
// accounts on the host "localhost", its certificate signed by the CA given.
//
//   chat_server CA_CERT CA_KEY PASSWORD USER...
//
// Prints "port <c2s port>", "dir <its folder, with prosody.log>",
// "password-ini <PASSWORD as the settings file keeps it>" and "ready", then serves until its standard input ends, and
// stops prosody; SIGTERM, SIGINT and SIGHUP end the wait as well.
#include "ProsodyServer.h"
#include "SimpleObfuscator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <limits>

namespace
{
void interrupted(int)
{
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: chat_server CA_CERT CA_KEY PASSWORD USER...\n");
        return 2;
    }
    if (!ProsodyServer::available()) {
        std::fprintf(stderr, "chat_server: prosody is not installed\n");
        return 3;
    }
    ProsodyServer server;
    server.useCa(args.at(1), args.at(2));
    if (!server.setUp(args.mid(4), args.at(3)) || !server.start()) {
        std::fprintf(stderr, "chat_server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("port %u\ndir %s\npassword-ini %s\nready\n",
                unsigned(server.port()),
                qPrintable(server.directory()),
                qPrintable(SimpleObfuscator::hide(args.at(3))));
    std::fflush(stdout);
    // Until the script closes the pipe, or a signal breaks the read (no
    // SA_RESTART), so that prosody is stopped either way.
    struct sigaction action = {};
    action.sa_handler = interrupted;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());
    server.stop();
    return 0;
}
