/*
 * Supplies the default settings and renders all settings as one text for the debug log.
 */
#include "MvBaseAppConfig.h"

#include "MvApplicationTexts.h"

using namespace MvApplicationTexts;

// The strings not listed start empty; for the paths and the dump name, MvBaseApplication takes
// that as a request for its defaults.
MvBaseAppConfig::MvBaseAppConfig()
    : noOsRestartConfirmation(true)
    , singleInstance(false)
    , singleAppKey(QLatin1String(defaultSingleAppKey))
    , singleAppExitCode(1)
    , winDumpType(0)
    , winDumpMaxFiles(5)
{
}

// One arg() call fills every placeholder in a single pass, so a "%1" inside a path is not replaced
// again.
QString MvBaseAppConfig::toString() const
{
    const auto boolText = [](bool b) {
        return QLatin1String(b ? textTrue : textFalse);
    };
    // The label asks whether the OS restart is confirmed, the flag tells the opposite.
    return QLatin1String(configDescription)
        .arg(appName,
             appDisplayName,
             appDataPath,
             boolText(!noOsRestartConfirmation),
             boolText(singleInstance),
             singleAppKey,
             QString::number(singleAppExitCode),
             singleAppFailMessage,
             QString::number(winDumpType),
             winDumpFilePath,
             winDumpFileName,
             QString::number(winDumpMaxFiles));
}
