// The test update server for the scripts that run the real program: HTTPS on
// 127.0.0.1, its certificate signed by the CA given, offering a newer version
// to every check.
//
//   update_server CA_CERT CA_KEY
//
// Prints "url <the server URL for the program's -r>" and "ready", then serves
// until its standard input ends; each check is printed as
// "check".
#include "TestUpdateServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: update_server CA_CERT CA_KEY\n");
        return 2;
    }
    TestUpdateServer::useCa(args.at(1), args.at(2));
    TestUpdateServer server;
    if (!server.start()) {
        std::fprintf(stderr, "update_server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QByteArray installer = "not an installer";
    server.setReply("GET", QStringLiteral("/files/setup.zip"), TestUpdateServer::Reply::file(installer));
    server.setReply("POST",
                    QStringLiteral("/updates/RestController.php"),
                    TestUpdateServer::Reply::xml(TestUpdateServer::fileInfoReply(
                        {{QStringLiteral("FileName"), QStringLiteral("setup.zip")},
                         {QStringLiteral("FileSize"), QString::number(installer.size())},
                         {QStringLiteral("FileIsZipped"), QStringLiteral("true")},
                         {QStringLiteral("URL"), server.url(QStringLiteral("/files/setup.zip")).toString()},
                         {QStringLiteral("AppVersion"), QStringLiteral("99.0.0")},
                         {QStringLiteral("AppExecutable"), QStringLiteral("setup")}})));
    std::printf("url %s\nready\n", qPrintable(server.url(QStringLiteral("/updates")).toString()));
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    int checks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int now = server.requestCount(QStringLiteral("/updates/RestController.php"));
        for (; checks < now; ++checks)
            std::printf("check\n");
        std::fflush(stdout);
    });
    poll.start(200);
    return app.exec();
}
