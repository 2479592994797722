/*
 * Runs an update from the first check to the start of the second stage and shows its progress in
 * one dialog. checkUpdates asks the base class for the updater's version; whatever that answer is,
 * decideOnAppVersion then lets the application's version decide and announces the result. The
 * owner reacts to newVersionAvailable with startDownload, which either downloads a new updater or
 * launches stage 2 at once. Results come back as base class signals, and the flags for a shown
 * failure and a user's cancel decide what the dialog still says about them.
 */
#include "CheckUpdateDlg.h"

#include "BaseUpdaterUtils.h"
#include "Tracewell.h"
#include "UpdaterTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtWidgets/QProgressDialog>

#include <limits>

CheckUpdateDlg::CheckUpdateDlg(const QString &updateKey,
                               MUFW::ProductBranch::ProdBranchType branch,
                               const QString &appName,
                               const QString &appVersion,
                               const QUrl &serverUrl,
                               const QString &downloadDir,
                               const QString &loggerName,
                               const QString &logDir,
                               const WriterConfig &logConfig,
                               QObject *parent)
    : BaseUpdater(updateKey, parent)
    , progress(new QProgressDialog)
    , appName(appName)
    , localVersion(appVersion)
{
    if (!logger) {
        Tracewell *tracewell = Tracewell::instance(loggerName);
        tracewell->setEnclosingCharacters(QLatin1Char('['), QLatin1Char(']'));
        tracewell->setSpacingCharacter(QLatin1Char(' '));
        tracewell->setTimeStampFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        logger = tracewell->createFileLogger(loggerName, logDir + QStringLiteral("/updater.log"), logConfig);
        logger->setModuleName(QStringLiteral("UPDATER"));
    }

    // The base class gets its settings here, before a check can be started.
    setServerUrl(serverUrl);
    setProductBranchToQuery(branch);
    setAppVersion(appVersion);
    setDownloadDir(downloadDir);
    relaunchArgs = QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("-s")};
    qDebug() << "Updater server URL:" << serverUrl << "Updater key:" << updateKey << "Branch type:" << int(branch)
             << "App version:" << appVersion << "Download dir:" << downloadDir;
    *logger << TRWL::PRIO_INFO << "Updater server URL:" << serverUrl << TRWL::endl;
    *logger << TRWL::PRIO_INFO << "Updater key:" << updateKey << TRWL::endl;
    *logger << TRWL::PRIO_INFO << "Branch type:" << int(branch) << TRWL::endl;
    *logger << TRWL::PRIO_INFO << "App version:" << appVersion << TRWL::endl;
    *logger << TRWL::PRIO_INFO << "Download dir:" << downloadDir << TRWL::endl;

    progress->setCancelButtonText(UpdaterTexts::dialog(UpdaterTexts::dialogCancel));
    progress->setRange(0, 0);
    progress->setLabelText(appName);
    progress->setMinimumDuration(500);
    progress->setLabelText(UpdaterTexts::dialog(UpdaterTexts::dialogFetchingList));
    progress->setMinimumWidth(400);
    progress->setAutoClose(true);
    // With auto reset off, a bar that reaches its maximum does not close the dialog; that is left
    // to the reset in the slots.
    progress->setAutoReset(false);
    progress->setModal(modalDialog);
    // A new QProgressDialog would come up by itself once its minimum duration has passed. The
    // reset stops that timer and keeps it hidden until checkUpdates or showFailure shows it.
    progress->reset();

    // The base class reports each step by signal, and these connections bring the reports to the
    // slots that decide and update the dialog. The externalProcess signals concern stage 2.
    connect(this, &BaseUpdater::newVersionFound, this, &CheckUpdateDlg::onNewVersion);
    connect(this, &BaseUpdater::versionCheckFailed, this, &CheckUpdateDlg::onUpdaterVersionCheckFailed);
    connect(this, &BaseUpdater::noNewVersionFound, this, &CheckUpdateDlg::onUpdaterVersionIsUpToDate);
    connect(this, &BaseUpdater::externalProcessFailed, this, &CheckUpdateDlg::onS2Failed);
    connect(this, &BaseUpdater::externalProcessLaunched, this, &CheckUpdateDlg::onS2Launched);
    connect(this, &BaseUpdater::bytesReceived, this, &CheckUpdateDlg::onDownloadProgress);
    connect(this, &BaseUpdater::newVersionDownloaded, this, &CheckUpdateDlg::onDownloadFinished);
    connect(this, &BaseUpdater::downloadFailed, this, &CheckUpdateDlg::onDownloadFailed);
    connect(progress, &QProgressDialog::canceled, this, &CheckUpdateDlg::onCanceled);
}

CheckUpdateDlg::~CheckUpdateDlg()
{
    // Must come before close(), which makes the dialog emit canceled: onCanceled would otherwise
    // run on an object that is being destroyed.
    progress->disconnect(this);
    progress->close();
    progress->deleteLater();
    logger->deleteLater();
}

void CheckUpdateDlg::setModalDialog(bool modal)
{
    modalDialog = modal;
    progress->setModal(modal);
}

void CheckUpdateDlg::setHiddenCheck(bool hidden)
{
    // Hiding takes effect at once, showing again with the next checkUpdates. The flag also decides
    // whether a failed check is shown in the dialog or just logged.
    hiddenCheck = hidden;
    if (hidden && progress->isVisible())
        progress->hide();
}

// Takes the dialog back to its idle state. Because auto close is on, reset() also hides it, so a
// failure has to be shown after this call, not before.
void CheckUpdateDlg::resetDialog()
{
    showingFailure = false;
    progress->setCancelButtonText(UpdaterTexts::dialog(UpdaterTexts::dialogCancel));
    progress->reset();
}

void CheckUpdateDlg::showFailure()
{
    // After a cancel the user knows why nothing happens.
    if (failureReason().isEmpty() || userCanceled)
        return;
    *logger << TRWL::PRIO_ERROR << "Nothing installed:" << failureReason() << TRWL::endl;
    // Tells onCanceled that the button now closes a message and does not stop an update.
    showingFailure = true;
    progress->setLabelText(failureReason());
    // A range of 0 to 0 would keep the busy animation running beside the failure text.
    progress->setRange(0, 1);
    progress->setCancelButtonText(UpdaterTexts::dialog(UpdaterTexts::dialogClose));
    progress->show();
}

void CheckUpdateDlg::checkUpdates()
{
    // Both flags belong to the previous run; a userCanceled left set would keep showFailure silent
    // about a new failure.
    showingFailure = false;
    userCanceled = false;
    progress->setCancelButtonText(UpdaterTexts::dialog(UpdaterTexts::dialogCancel));
    progress->setLabelText(UpdaterTexts::dialog(UpdaterTexts::dialogFetchingList));
    progress->setRange(0, 0);
    if (hiddenCheck)
        progress->hide();
    else
        progress->show();
    // With this as context, the call is dropped if the object is destroyed within the delay.
    QTimer::singleShot(checkDelayMillis, this, [this] {
        checkForNewVersion();
    });
}

void CheckUpdateDlg::onNewVersion()
{
    *logger << TRWL::PRIO_DETAIL << "void CheckUpdateDlg::onNewVersion()"
            << "New updater version available!" << TRWL::endl;
    // Remembered for startDownload: a newer updater has to be downloaded before it can do the
    // update. By itself it is no reason to update.
    installerUpdate = true;
    decideOnAppVersion();
}

void CheckUpdateDlg::onUpdaterVersionIsUpToDate()
{
    *logger << TRWL::PRIO_DETAIL << "Updater version is already up-to-date. Checking for app version..." << TRWL::endl;
    installerUpdate = false;
    decideOnAppVersion();
}

void CheckUpdateDlg::decideOnAppVersion()
{
    // True means there is nothing to install, also when a newer updater was found.
    if (compareAppVersion(fileInfo)) {
        *logger << TRWL::PRIO_INFO
                << (installerUpdate
                        ? "New updater version available, but application version is up-to-date... Nothing to do..."
                        : "Both updater and application version are up-to-date... Nothing to do...")
                << TRWL::endl;
        updateAvailable = false;
        resetDialog();
        emit noNewVersionAvailable();
        return;
    }
    *logger << TRWL::PRIO_INFO << "New application version available:" << fileInfo.appVersion << TRWL::endl;
    updateAvailable = true;
    // The dialog is left as it is, so that startDownload can go on with it; nothing is downloaded
    // until the owner calls that.
    emit newVersionAvailable(fileInfo.appVersion);
}

void CheckUpdateDlg::onUpdaterVersionCheckFailed()
{
    *logger << TRWL::PRIO_INFO << "Version check failed. Nothing to do..." << TRWL::endl;
    updateAvailable = false;
    // The reset comes first, since it hides the dialog and clears showingFailure, both of which
    // showFailure then turns round.
    resetDialog();
    if (!hiddenCheck)
        showFailure();
    else if (!failureReason().isEmpty())
        *logger << TRWL::PRIO_WARNING << "Version check:" << failureReason() << TRWL::endl;
    // Listeners get the same signal as for an up-to-date program; the difference shows in the
    // dialog or the log.
    emit noNewVersionAvailable();
}

// Returns true when no update is due, which includes a local version newer than the remote one.
// Parts are compared as numbers: local "2.4" against remote "2.10" compares 4 with 10 and gives
// false, an update.
bool CheckUpdateDlg::compareAppVersion(const DownloadableFileInfo &record)
{
    const QString &remote = record.appVersion;
    qDebug() << "local app version: " << localVersion << "remote app version" << remote;
    *logger << TRWL::PRIO_INFO << "local app version: " << localVersion << "remote app version" << remote << TRWL::endl;
    switch (BaseUpdaterUtils::compareAppVersions(localVersion, remote)) {
    case BaseUpdaterUtils::VersionOrder::LocalNewer:
        *logger << TRWL::PRIO_WARNING << "Local app version is newer(?) than remote one, no update was found."
                << TRWL::endl;
        return true;
    case BaseUpdaterUtils::VersionOrder::LocalOlder:
        *logger << TRWL::PRIO_INFO << "Local app version is older than remote one, an update is available."
                << TRWL::endl;
        return false;
    case BaseUpdaterUtils::VersionOrder::LocalNotOlder:
        break;
    }
    return true;
}

void CheckUpdateDlg::startDownload()
{
    // Without a check that found a newer application version the call does nothing and emits no
    // signal.
    if (!updateAvailable)
        return;
    showingFailure = false;
    userCanceled = false;
    progress->setCancelButtonText(UpdaterTexts::dialog(UpdaterTexts::dialogCancel));
    if (installerUpdate) {
        progress->setLabelText(UpdaterTexts::dialog(UpdaterTexts::dialogDownloading));
        downloadNewVersion();
    } else {
        launchStage2Updater();
    }
}

void CheckUpdateDlg::onDownloadProgress(qint64 recvd, qint64 total)
{
    if (total <= 0) {
        // Length not known: the busy indicator.
        progress->setRange(0, 0);
        return;
    }
    // The bar counts in int: files above 2 GiB are shown in larger steps.
    const qint64 step = total / std::numeric_limits<int>::max() + 1;
    // For a total of 3 GiB, 3221225472 bytes, the step is 1 + 1 = 2 and the range ends at
    // 1610612736, which fits an int. Below 2147483647 bytes the step is 1 and the bar counts
    // single bytes.
    progress->setRange(0, int(total / step));
    // A modal dialog may process events inside setValue, so a cancel can be handled before it
    // returns. Keep this the last step of the method.
    progress->setValue(int(qBound<qint64>(0, recvd, total) / step));
}

void CheckUpdateDlg::onDownloadFinished()
{
    progress->setLabelText(UpdaterTexts::dialog(UpdaterTexts::dialogUpdating));
    progress->setRange(0, 0);
    // Hides the dialog through auto close. The update does not count as started yet:
    // upgradeStarted waits for onS2Launched.
    progress->reset();
}

void CheckUpdateDlg::onDownloadFailed()
{
    *logger << TRWL::PRIO_ERROR << "An error occurred while downloading the file... Nothing to do..." << TRWL::endl;
    resetDialog();
    showFailure();
    // Carries a fixed text for the program; the actual reason is what showFailure puts in the
    // dialog and the log.
    emit error(QLatin1String(downloadFailedText));
}

void CheckUpdateDlg::onS2Failed()
{
    *logger << TRWL::PRIO_ERROR << "An error occurred during Stage2: Nothing to do..." << TRWL::endl;
    qDebug() << "An error occurred... Nothing to do...";
    resetDialog();
    showFailure();
    emit error(QLatin1String(stage2FailedText));
}

void CheckUpdateDlg::onS2Launched()
{
    *logger << TRWL::PRIO_INFO << "Success launching stage2!" << TRWL::endl;
    // Flushed before upgradeStarted goes out, so that the last entries are not lost if a receiver
    // ends the program.
    logger->flush();
    resetDialog();
    emit upgradeStarted();
}

void CheckUpdateDlg::onCanceled()
{
    // Closing the note of a failure cancels nothing.
    if (showingFailure) {
        resetDialog();
        return;
    }
    *logger << TRWL::PRIO_INFO << "Update has been canceled by user" << TRWL::endl;
    // Set before cancelDownload, because stopping a transfer can report its failure before that
    // call returns, and showFailure must already know that the user wanted it.
    userCanceled = true;
    cancelDownload();
    resetDialog();
    emit canceled();
}
