/*
 * Plain start-up settings, passed by value so that the base application can fill empty ones in its
 * own copy.
 */
#pragma once

#include <QtCore/QString>

// Start-up settings of an application built on MvBaseApplication.
class MvBaseAppConfig
{
public:
    MvBaseAppConfig();

    QString toString() const;

    QString appName;
    QString appDisplayName;
    QString appDataPath;
    bool noOsRestartConfirmation;
    bool singleInstance;
    QString singleAppKey;
    QString singleAppFailMessage;
    int singleAppExitCode;
    int winDumpType;
    // Number of dump files kept; zero or less keeps none.
    int winDumpMaxFiles;
    QString winDumpFilePath;
    QString winDumpFileName;
};
