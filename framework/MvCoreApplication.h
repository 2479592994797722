#pragma once

#include "MvBaseApplication.h"

#include <QtCore/QCoreApplication>

// Application without a user interface, with the framework's start; another
// running copy is reported in the log and ends the process.
class MvCoreApplication : public QCoreApplication, public MvBaseApplication
{
    Q_OBJECT
public:
    MvCoreApplication(int &argc, char **argv, MvBaseAppConfig config);
    ~MvCoreApplication() override;
};
