#pragma once

#include "CheckUpdateDlg.h"
#include "ProductBranch.h"

#include <QString>
#include <QUrl>

class Logger;
struct WriterConfig;

// The software updater as the program creates it.
class UpdaterDlg : public CheckUpdateDlg
{
    Q_OBJECT
public:
    UpdaterDlg(const QString &updateKey,
               MUFW::ProductBranch::ProdBranchType branch,
               const QString &appName,
               const QString &appVersion,
               const QUrl &server,
               const QString &downloadDir,
               const QString &loggerName,
               const QString &logDir,
               const WriterConfig &logConfig,
               QObject *parent = nullptr);
    ~UpdaterDlg() override;

    void setAutoUpdate(bool autoUpdate);

    QString updateKey() const
    {
        return m_key;
    }
    MUFW::ProductBranch::ProdBranchType branch() const
    {
        return m_branch;
    }
    QUrl server() const
    {
        return m_server;
    }
    QString downloadDir() const
    {
        return m_downloadDir;
    }

    // A program file the user may overwrite inside the home folder is a portable copy.
    static bool isPortableInstall(const QString &programFile, const QString &homeDir);

protected:
    void runVersionCheck() override;

private:
    QString m_key;
    MUFW::ProductBranch::ProdBranchType m_branch;
    QString m_appName;
    QString m_appVersion;
    QUrl m_server;
    QString m_downloadDir;
    Logger *m_log;
    bool m_autoUpdate = false;
};
