#pragma once

#include "DownloadableFileInfo.h"
#include "FileXferManager.h"
#include "ProductBranch.h"
#include "ProgramLauncher.h"
#include "SimpleXmlParser.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslError>

#include <memory>

class QAuthenticator;
class QNetworkAccessManager;
class QTemporaryDir;
class QTextDecoder;
class QTimer;

// The update client: asks the update server for the installer of this program,
// tells whether the local copy is current, downloads it, checks its digests and
// its signature, unpacks it into a private folder and starts it.
class BaseUpdater : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMillis = 5000;
    static constexpr int maxSignatureBytes = 64 * 1024;
    static constexpr int maxReplyChars = 1024 * 1024;

    BaseUpdater(const QString &key, QObject *parent = nullptr);
    ~BaseUpdater() override;

    void setAppVersion(const QString &version);
    void setProductUid(const QString &uid);
    void setProductBranchToQuery(MUFW::ProductBranch::ProdBranchType branch);
    void setServerUrl(const QUrl &url);
    void setDownloadDir(const QString &dir);
    void setSignerKeyring(const QString &path);
    // Inactivity limit of a download, in milliseconds.
    void setStallTimeout(int millis);

    static int getPlatformString();

    QString productUidValue() const
    {
        return productUid;
    }
    QString downloadDirectory() const
    {
        return downloadDir;
    }
    QUrl requestUrl() const;
    const DownloadableFileInfo &currentFileInfo() const
    {
        return fileInfo;
    }
    // The folder the last installer was started from.
    QString launchDirectory() const
    {
        return launchDir;
    }
    // Why the last check, download or start failed, for the user.
    QString failureReason() const
    {
        return failure;
    }

public slots:
    void checkForNewVersion(int timeoutMillisecs);
    void checkForNewVersion()
    {
        checkForNewVersion(defaultTimeoutMillis);
    }
    void downloadNewVersion();
    void cancelDownload();
    void launchStage2Updater();
    bool compareAppInstallerInfo(const DownloadableFileInfo &record);

signals:
    void newVersionFound();
    void noNewVersionFound();
    void versionCheckFailed();
    void downloadFailed();
    void externalProcessLaunched();
    void externalProcessFailed();
    void newVersionDownloaded();
    void bytesReceived(qint64 received, qint64 total);

protected:
    virtual void readSettings();
    // Unpacks sourceDir/fileName into destinationDir; false when any entry fails.
    virtual bool decompress(const QString &sourceDir, const QString &fileName, const QString &destinationDir);
    // Starts program, an item of the launch folder; only after its checks passed.
    bool launchProgram(const QString &program, const QStringList &args);

protected slots:
    void onServerDataReceived();
    void onNetworkError(QNetworkReply::NetworkError code);
    void onSslError(const QList<QSslError> &errors);
    virtual void onAuthenticationRequest(QNetworkReply *reply, QAuthenticator *authenticator);
    void onFileReceived(const DownloadableFileInfo &record);
    void onFileXferError(const DownloadableFileInfo &record);
    virtual void onUpdaterVersionCheckFailed();

protected:
    SimpleXmlParser parser;
    FileXferManager manager;
    QString appVersion;
    QString productUid;
    QString serverHost;
    int serverPort = -1;
    QTimer *requestTimer;
    DownloadableFileInfo fileInfo;
    QStringList relaunchArgs;
    QString serverScheme;
    QString basePath;
    QString restPath;
    QString requestQuery;
    QNetworkAccessManager *networkManager;
    std::unique_ptr<QTemporaryDir> tempDownloadDir;
    QString downloadDir;
    int fileInfoType = 1;
    int productBranch = 0;
    bool launchAfterDownload = true;
    bool unzipIfZipped = true;

private:
    void handleMessages();
    void onCheckFinished();
    void checkFailed(const QString &reason);
    QString refusalOf(const DownloadableFileInfo &record) const;
    // Copy, signature, unpacking and start of the installer in the download folder.
    void stageInstaller();
    void onSignatureFetched();
    void onVerified(ProgramLauncher::Verdict verdict, const QString &detail);
    void refuseLaunch(const QString &reason, const QString &detail = QString());

    ProgramLauncher launcher;
    QPointer<QNetworkReply> checkReply;
    // The reply was refused (the rest of it is ignored) / some outcome was signalled.
    bool checkAnswered = false;
    bool checkReported = false;
    std::unique_ptr<QTextDecoder> decoder;
    QPointer<QNetworkReply> signatureReply;
    QString failure;
    QString stageDir;
    QString launchDir;
    int stallTimeoutMillis = 30000;
};
