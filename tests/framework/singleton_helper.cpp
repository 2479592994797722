// A program without a user interface that holds the single-instance key given
// as its first argument until its standard input closes.
#include "MvCoreApplication.h"

#include <QtCore/QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    MvBaseAppConfig config;
    config.appName = QStringLiteral("singleton_helper");
    config.singleInstance = true;
    config.singleAppKey = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("HELPER_KEY");
    config.singleAppExitCode = 42;
    config.singleAppFailMessage = QStringLiteral("helper refused");
    MvCoreApplication app(argc, argv, config);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
            app.quit();
    });
    std::printf("running %lld\n", static_cast<long long>(QCoreApplication::applicationPid()));
    std::fflush(stdout);
    return app.exec();
}
