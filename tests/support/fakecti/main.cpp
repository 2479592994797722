// fakecti: the test double of the CTI server as a program, serving a scripted
// session (see FakeCtiScript.h) on 127.0.0.1 until it is stopped.
//
//   fakecti [--port N] [--script FILE]
//
// It prints the address to connect to and the path of the test CA that
// signed its certificate: the client must trust that CA (or ignore TLS
// errors for this server).
#include "FakeCtiScript.h"
#include "FakeCtiServer.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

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
    options.addOption(port);
    options.addOption(script);
    options.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    FakeCtiScript session;
    QString error;
    if (options.isSet(script) && !session.load(options.value(script), &error)) {
        err << "fakecti: " << error << "\n";
        return 2;
    }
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
    out << "listening " << server.address() << "\n"
        << "ca " << FakeCtiServer::caCertificatePath() << "\n";
    out.flush();
    return app.exec();
}
