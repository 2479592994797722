#include "MvBaseAppConfig.h"

MvBaseAppConfig::MvBaseAppConfig()
    : noOsRestartConfirmation(true)
    , singleInstance(false)
    , singleAppKey(QStringLiteral("MV_BASE_APP"))
    , singleAppExitCode(1)
    , winDumpType(0)
    , winDumpMaxFiles(5)
{
}

QString MvBaseAppConfig::toString() const
{
    const auto boolText = [](bool b) {
        return b ? QStringLiteral("true") : QStringLiteral("false");
    };
    QString s = QStringLiteral("This MV Application is configured as follows: ");
    s += QStringLiteral("\nApplication Name:\t\t") + appName;
    s += QStringLiteral("\nApplication Display Name:\t\t") + appDisplayName;
    s += QStringLiteral("\nApplication Data Path:\t\t") + appDataPath;
    // The label asks whether the OS restart is confirmed, the flag tells the opposite.
    s += QStringLiteral("\nConfirmation when OS is restarting: ") + boolText(!noOsRestartConfirmation);
    s += QStringLiteral("\nThere can be only one app of this type running:\t\t") + boolText(singleInstance);
    s += QStringLiteral("\nSingleApp Unique KEY: ") + singleAppKey;
    s += QStringLiteral("\nSingleApp exit code: ") + QString::number(singleAppExitCode);
    s += QStringLiteral("\nSingleApp fail custom msg: ") + singleAppFailMessage;
    s += QStringLiteral("\nWin Dump Type:\t\t") + QString::number(winDumpType);
    s += QStringLiteral("\nWin Dump File Path:\t\t") + winDumpFilePath;
    s += QStringLiteral("\nWin Dump File Name:\t\t") + winDumpFileName;
    s += QStringLiteral("\nWin Dump MaxFiles:\t\t") + QString::number(winDumpMaxFiles);
    s += QStringLiteral("\n\n");
    return s;
}
