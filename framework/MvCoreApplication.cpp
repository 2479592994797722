#include "MvCoreApplication.h"

#include "ProcessSingletonAlreadyInUseException.h"

#include <QtCore/QDebug>

#include <cstdlib>

MvCoreApplication::MvCoreApplication(int &argc, char **argv, MvBaseAppConfig config)
    : QCoreApplication(argc, argv)
    , MvBaseApplication(config)
{
    qDebug() << "MvCoreApplication::MvCoreApplication(int &, char **, MvBaseAppConfig)" << config.toString();
    if (m_config.singleInstance) {
        try {
            createProcessSingleton();
        } catch (const ProcessSingletonAlreadyInUseException &) {
            qCritical().noquote() << getSingleAppErrorMessage();
            std::exit(m_config.singleAppExitCode);
        }
    }
}

MvCoreApplication::~MvCoreApplication() = default;
