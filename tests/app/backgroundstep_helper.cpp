// As the program's main does: a background step starts before any
// application object and its thread uses Qt first; the application object is
// made on this thread while the step still runs. Qt's messages go to
// standard error.
#include "BackgroundStep.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <future>

int main(int argc, char **argv)
{
    std::promise<void> usedQt;
    std::promise<void> applicationMade;
    std::shared_future<void> made = applicationMade.get_future().share();
    BackgroundStep step([&usedQt, made] {
        QThread::currentThread();
        usedQt.set_value();
        made.wait();
    });
    usedQt.get_future().wait();
    QCoreApplication app(argc, argv);
    applicationMade.set_value();
    step.finish();
    return 0;
}
