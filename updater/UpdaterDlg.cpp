#include "UpdaterDlg.h"

#include "Tracewell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

UpdaterDlg::UpdaterDlg(const QString &updateKey,
                       MUFW::ProductBranch::ProdBranchType branch,
                       const QString &appName,
                       const QString &appVersion,
                       const QUrl &server,
                       const QString &downloadDir,
                       const QString &loggerName,
                       const QString &logDir,
                       const WriterConfig &logConfig,
                       QObject *parent)
    : CheckUpdateDlg(parent)
    , m_key(updateKey)
    , m_branch(branch)
    , m_appName(appName)
    , m_appVersion(appVersion)
    , m_server(server)
    , m_downloadDir(downloadDir)
    , m_log(Tracewell::instance(QStringLiteral("Default Tracewell"))
                ->createFileLogger(loggerName,
                                   QDir(logDir).filePath(loggerName.toLower() + QStringLiteral("_updater.log")),
                                   logConfig))
{
    m_log->setModuleName(QStringLiteral("UPDATER"));
    if (isPortableInstall(QCoreApplication::applicationFilePath(), QDir::homePath()))
        m_key = QStringLiteral("%1-PORTABLE").arg(updateKey);
    *m_log << TRWL::PRIO_INFO << "Updater for" << m_appName << m_appVersion << "key" << m_key << "branch"
           << static_cast<int>(m_branch) << "server" << m_server << TRWL::endl;
}

UpdaterDlg::~UpdaterDlg()
{
    delete m_log;
}

void UpdaterDlg::setAutoUpdate(bool autoUpdate)
{
    if (autoUpdate == m_autoUpdate)
        return;
    m_autoUpdate = autoUpdate;
    if (autoUpdate) {
        connect(this, &CheckUpdateDlg::newVersionAvailable, this, &CheckUpdateDlg::startDownload);
        connect(this, &CheckUpdateDlg::error, this, &CheckUpdateDlg::canceled);
    } else {
        disconnect(this, &CheckUpdateDlg::newVersionAvailable, this, &CheckUpdateDlg::startDownload);
        disconnect(this, &CheckUpdateDlg::error, this, &CheckUpdateDlg::canceled);
    }
}

bool UpdaterDlg::isPortableInstall(const QString &programFile, const QString &homeDir)
{
    const QFileInfo program(programFile);
    if (!program.exists() || !program.isWritable())
        return false;
    const QString home = QFileInfo(homeDir).canonicalFilePath();
    const QString path = program.canonicalFilePath();
    return !home.isEmpty() && path.startsWith(home + QLatin1Char('/'));
}

void UpdaterDlg::runVersionCheck()
{
    *m_log << TRWL::PRIO_WARNING << "Version check asked; this build has no update client" << TRWL::endl;
    CheckUpdateDlg::runVersionCheck();
}
