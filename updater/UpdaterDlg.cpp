/*
 * Chooses the updater key for this copy of the program and lets updates run without the user's
 * consent at each step. The constructor hands the plain key to the base class and replaces it
 * afterwards if the copy is portable. Automatic mode is nothing but two connections among the base
 * class's own members, made and removed by setAutoUpdate.
 */
#include "UpdaterDlg.h"

#include "Tracewell.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

UpdaterDlg::UpdaterDlg(const QString &updateKey,
                       MUFW::ProductBranch::ProdBranchType branch,
                       const QString &appName,
                       const QString &appVersion,
                       const QUrl &serverUrl,
                       const QString &downloadDir,
                       const QString &loggerName,
                       const QString &logDir,
                       const WriterConfig &logConfig,
                       QObject *parent)
    : CheckUpdateDlg(updateKey,
                     branch,
                     appName,
                     appVersion,
                     serverUrl,
                     downloadDir,
                     loggerName,
                     logDir,
                     logConfig,
                     parent)
{
    if (isPortableInstall(QCoreApplication::applicationFilePath(), QDir::homePath())) {
        // A key "abc" becomes "abc-PORTABLE".
        const QString key = QStringLiteral("%1-PORTABLE").arg(updateKey);
        *logger << TRWL::PRIO_INFO
                << "Application is installed under user home directory. Switching the Updater key to the portable "
                   "version..."
                << TRWL::endl;
        *logger << TRWL::PRIO_INFO << "NEW Updater key:" << key << TRWL::endl;
        setProductUid(key);
    }
}

void UpdaterDlg::setAutoUpdate(bool on)
{
    // Connecting a second time would run startDownload twice for one newVersionAvailable.
    if (on == autoUpdate)
        return;
    autoUpdate = on;
    if (on) {
        connect(this, &CheckUpdateDlg::newVersionAvailable, this, &CheckUpdateDlg::startDownload);
        connect(this, &CheckUpdateDlg::error, this, &CheckUpdateDlg::canceled);
    } else {
        // Has to mirror the connections above pair by pair; a pair left out here would stay active
        // after switching off.
        disconnect(this, &CheckUpdateDlg::newVersionAvailable, this, &CheckUpdateDlg::startDownload);
        disconnect(this, &CheckUpdateDlg::error, this, &CheckUpdateDlg::canceled);
    }
}

bool UpdaterDlg::isPortableInstall(const QString &programFile, const QString &homeDir)
{
    const QFileInfo program(programFile);
    if (!program.exists() || !program.isWritable())
        return false;
    // Canonical paths resolve links on both sides before they are compared. A home that does not
    // exist gives an empty string, and without the check for that the prefix would be just "/",
    // which fits any absolute path.
    const QString home = QFileInfo(homeDir).canonicalFilePath();
    const QString path = program.canonicalFilePath();
    // A sibling folder whose name starts like home's is not inside it.
    return !home.isEmpty() && path.startsWith(home + QLatin1Char('/'));
}
