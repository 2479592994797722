/*
 * Starts an application without widgets: QCoreApplication first, then the shared start in
 * MvBaseApplication, and last the optional single-instance check.
 */
#include "MvCoreApplication.h"

#include "MvApplicationTexts.h"
#include "ProcessSingletonAlreadyInUseException.h"

#include <QtCore/QDebug>

#include <cstdlib>

using namespace MvApplicationTexts;

MvCoreApplication::MvCoreApplication(int &argc, char **argv, MvBaseAppConfig config)
    : QCoreApplication(argc, argv)
    , MvBaseApplication(config)
{
    qDebug() << sigCoreApplication << config.toString();
    if (m_config.singleInstance) {
        try {
            createProcessSingleton();
        } catch (const ProcessSingletonAlreadyInUseException &) {
            qCritical().noquote() << getSingleAppErrorMessage();
            // Leaves during construction, so code after the application object in the caller never
            // runs in a second copy.
            std::exit(m_config.singleAppExitCode);
        }
    }
}

MvCoreApplication::~MvCoreApplication() = default;
