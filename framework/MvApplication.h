#pragma once

#include "MvBaseApplication.h"

#include <QtWidgets/QApplication>

class QSessionManager;

// Widget application with the framework's start: defaults, dump pruning,
// single instance (message box and exit when another copy runs).
class MvApplication : public QApplication, public MvBaseApplication
{
    Q_OBJECT
public:
    MvApplication(int &argc, char **argv, MvBaseAppConfig config);
    ~MvApplication() override;

    // The application display name.
    static void setApplicationName(QString name);
    static QString applicationName();

    // True once the session manager asked to commit data: the main window then
    // closes without asking the user.
    static bool ShutdownInProgress;

public slots:
    void bailout(QSessionManager &manager);
};
