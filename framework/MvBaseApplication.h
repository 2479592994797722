#pragma once

#include "MvBaseAppConfig.h"

#include <QtCore/QString>

#include <memory>

class ProcessSingleton;

// Common start of the framework's application classes: fills the default
// paths, prunes old dump files and owns the single-instance guard.
class MvBaseApplication
{
public:
    explicit MvBaseApplication(MvBaseAppConfig config);
    virtual ~MvBaseApplication();

    QString getSingleAppErrorMessage() const;
    void removeExtraDumpFiles();

    const MvBaseAppConfig &config() const
    {
        return m_config;
    }

    // Data path of the running application; empty before the first application object.
    static QString applicationDataPath;
    // Native path of the dump files without the ".dmp" ending.
    static QString winDumpNameWithFullPath;

protected:
    // Creates the guard; throws ProcessSingletonAlreadyInUseException.
    void createProcessSingleton();

    MvBaseAppConfig m_config;
    QString m_defaultSingleAppMessage;
    std::unique_ptr<ProcessSingleton> m_singleton;
};
