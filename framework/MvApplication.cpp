/*
 * Starts a widget application in a fixed order. QApplication is built first, then
 * MvBaseApplication completes the settings in m_config, and the constructor body uses those for
 * the display name, the session handling and the single-instance check.
 */
#include "MvApplication.h"

#include "MvApplicationTexts.h"
#include "ProcessSingletonAlreadyInUseException.h"

#include <QtCore/QDebug>
#include <QtGui/QSessionManager>
#include <QtWidgets/QMessageBox>

#include <cstdlib>

using namespace MvApplicationTexts;

bool MvApplication::ShutdownInProgress = false;

MvApplication::MvApplication(int &argc, char **argv, MvBaseAppConfig config)
    : QApplication(argc, argv)
    , MvBaseApplication(config)
{
    qDebug() << sigApplication << m_config.toString();
    if (!m_config.appDisplayName.isEmpty())
        QGuiApplication::setApplicationDisplayName(m_config.appDisplayName);
    ShutdownInProgress = false;

    // With noOsRestartConfirmation set, bailout() is not connected here, and a commit request
    // leaves ShutdownInProgress unchanged.
    if (!m_config.noOsRestartConfirmation)
        connect(this, &QGuiApplication::commitDataRequest, this, &MvApplication::bailout);

    if (m_config.singleInstance) {
        try {
            createProcessSingleton();
        } catch (const ProcessSingletonAlreadyInUseException &) {
            QMessageBox::critical(nullptr,
                                  QGuiApplication::applicationDisplayName(),
                                  getSingleAppErrorMessage(),
                                  QMessageBox::Ok);
            // Ends the process from inside the constructor, so the caller never gets an
            // application object. The message box above can already be shown because the
            // QApplication base is complete.
            std::exit(m_config.singleAppExitCode);
        }
    }
}

MvApplication::~MvApplication() = default;

// Hides QCoreApplication's function of the same name and changes the display name only; the name
// behind the data path stays.
void MvApplication::setApplicationName(QString name)
{
    QGuiApplication::setApplicationDisplayName(name);
}

QString MvApplication::applicationName()
{
    return QGuiApplication::applicationDisplayName();
}

void MvApplication::bailout(QSessionManager &manager)
{
    qDebug() << sigBailout;
    ShutdownInProgress = true;
    manager.release();
}
