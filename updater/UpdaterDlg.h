#pragma once

#include "CheckUpdateDlg.h"

// The updater as the program creates it: a copy the user installed inside the
// home folder asks with the portable key; found versions may install at once.
class UpdaterDlg : public CheckUpdateDlg
{
    Q_OBJECT
public:
    UpdaterDlg(const QString &updateKey,
               MUFW::ProductBranch::ProdBranchType branch,
               const QString &appName,
               const QString &appVersion,
               const QUrl &serverUrl,
               const QString &downloadDir,
               const QString &loggerName,
               const QString &logDir,
               const WriterConfig &logConfig,
               QObject *parent = nullptr);

    void setAutoUpdate(bool on);

    // A program file the user may overwrite inside the home folder is a portable copy.
    static bool isPortableInstall(const QString &programFile, const QString &homeDir);

private:
    bool autoUpdate = false;
};
