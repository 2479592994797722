/*
 * Declares an update service that adds a dialog, a log and the decision on the application's
 * version to BaseUpdater. An owner calls checkUpdates and waits for newVersionAvailable or
 * noNewVersionAvailable; after the first it calls startDownload and listens for upgradeStarted,
 * error or canceled. The private flags carry the verdict and the state of the dialog from one of
 * these steps to the next.
 */
#pragma once

#include "BaseUpdater.h"
#include "ProductBranch.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

class Logger;
class QProgressDialog;
struct WriterConfig;

// The program's update service: the update log, a progress dialog, the
// two-stage decision whether an update is due, and download and start of it.
class CheckUpdateDlg : public BaseUpdater
{
    Q_OBJECT
public:
    static constexpr int checkDelayMillis = 500;
    static constexpr char downloadFailedText[] = "download failed";
    static constexpr char stage2FailedText[] = "stage2 start failed";

    CheckUpdateDlg(const QString &updateKey,
                   MUFW::ProductBranch::ProdBranchType branch,
                   const QString &appName,
                   const QString &appVersion,
                   const QUrl &serverUrl,
                   const QString &downloadDir,
                   const QString &loggerName,
                   const QString &logDir,
                   const WriterConfig &logConfig,
                   QObject *parent = nullptr);
    ~CheckUpdateDlg() override;

    void setModalDialog(bool modal);
    void setHiddenCheck(bool hidden);
    bool isUpdateAvailable() const
    {
        return updateAvailable;
    }
    bool isInstallerUpdate() const
    {
        return installerUpdate;
    }
    QProgressDialog *progressDialog() const
    {
        return progress;
    }

public slots:
    void checkUpdates();
    void startDownload();
    // True means that no update is due, not that the versions are equal.
    bool compareAppVersion(const DownloadableFileInfo &record);

signals:
    void canceled();
    void error(const QString &errstr);
    // Also emitted after a check that failed.
    void noNewVersionAvailable();
    void newVersionAvailable(const QString &version);
    void upgradeStarted();

protected slots:
    void onCanceled();
    void onDownloadProgress(qint64 recvd, qint64 total);
    void onDownloadFinished();
    void onDownloadFailed();
    void onNewVersion();
    void onUpdaterVersionCheckFailed() override;
    void onUpdaterVersionIsUpToDate();
    void onS2Launched();
    void onS2Failed();

protected:
    Logger *logger = nullptr;

private:
    void decideOnAppVersion();
    void resetDialog();
    // Leaves the dialog up with why nothing was installed.
    void showFailure();

    // Has no parent widget, so the destructor disposes of it.
    QProgressDialog *progress;
    QString appName;
    QString localVersion;
    bool modalDialog = true;
    bool hiddenCheck = false;
    // Verdict of the last finished check; startDownload does nothing while it is false.
    bool updateAvailable = false;
    // Whether startDownload fetches a new updater first or launches stage 2 directly.
    bool installerUpdate = false;
    // While set, the dialog's button dismisses a message and canceled is not emitted.
    bool showingFailure = false;
    bool userCanceled = false;
};
