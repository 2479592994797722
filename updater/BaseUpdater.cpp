/*
 * Takes an update from a question to a running installer as a chain of asynchronous steps that
 * report through signals. The XML reply to a posted query becomes fileInfo, and both the download
 * and the launch work from that record, so a check has to store one first. A finished download is
 * copied into a fresh stage folder, where its digests and signature are checked before it is
 * unpacked and started. A failing step stores its text in failure before it signals, so a
 * connected slot can read the reason at once.
 */
#include "BaseUpdater.h"

#include "BaseUpdaterUtils.h"
#include "GetFileInfoReqMsg.h"
#include "MufwXmlTags.h"
#include "MvFileCompressor.h"
#include "UpdaterTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>
#include <QtCore/QTimer>
#include <QtNetwork/QAuthenticator>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>

BaseUpdater::BaseUpdater(const QString &key, QObject *parent)
    : QObject(parent)
    , productUid(key)
    , requestTimer(new QTimer(this))
    , networkManager(new QNetworkAccessManager(this))
{
    parser.rootTag = QLatin1String(MUFW::XMLTAGS::MVUPFW);
    parser.setMaxBufferSize(maxReplyChars);
    requestTimer->setSingleShot(true);
    // During construction this virtual call runs BaseUpdater's own version, even if a subclass
    // overrides readSettings.
    readSettings();
    connect(&manager, &FileXferManager::fileXferSucceed, this, &BaseUpdater::onFileReceived);
    connect(&manager, &FileXferManager::bytesReceived, this, &BaseUpdater::bytesReceived);
    connect(&manager, &FileXferManager::fileXferFailed, this, &BaseUpdater::onFileXferError);
    connect(networkManager,
            &QNetworkAccessManager::authenticationRequired,
            this,
            &BaseUpdater::onAuthenticationRequest);
    // Aborting makes the reply emit an error, so a timeout reaches versionCheckFailed through
    // onNetworkError like any other network failure. The QPointer is null once the reply is gone,
    // and a late timeout then does nothing.
    connect(requestTimer, &QTimer::timeout, this, [this] {
        if (checkReply)
            checkReply->abort();
    });
    connect(&launcher, &ProgramLauncher::verified, this, &BaseUpdater::onVerified);
}

// The replies belong to networkManager, a child object that ~QObject deletes only after the
// members here are destroyed. Cutting the connections first keeps a reply that ends during that
// deletion from calling into a half-destroyed updater.
BaseUpdater::~BaseUpdater()
{
    if (checkReply)
        checkReply->disconnect(this);
    if (signatureReply)
        signatureReply->disconnect(this);
}

// Sets the defaults for the parts of the request URL other than host and port, which come from
// setServerUrl. That call replaces the scheme too, and the base path if its URL has one.
void BaseUpdater::readSettings()
{
    serverScheme = QStringLiteral("http");
    basePath = QStringLiteral("/suf");
    restPath = QStringLiteral("/RestController.php");
    requestQuery = QStringLiteral("action=getFileInfo");
}

void BaseUpdater::setAppVersion(const QString &version)
{
    appVersion = version;
}

void BaseUpdater::setProductUid(const QString &uid)
{
    productUid = uid;
}

void BaseUpdater::setProductBranchToQuery(MUFW::ProductBranch::ProdBranchType branch)
{
    productBranch = branch;
}

void BaseUpdater::setSignerKeyring(const QString &path)
{
    launcher.setSignerKeyring(path);
}

void BaseUpdater::setStallTimeout(int millis)
{
    // Kept here as well as in manager, because stageInstaller fetches the signature through
    // networkManager and sets the limit on that request itself.
    stallTimeoutMillis = millis;
    manager.setStallTimeout(millis);
}

void BaseUpdater::setServerUrl(const QUrl &url)
{
    serverScheme = url.scheme();
    serverHost = url.host(QUrl::FullyDecoded);
    serverPort = url.port(-1);
    // A port written in the URL wins. Without one, http gives 80 and https 443; for another scheme
    // -1 stays, and requestUrl then builds a URL with no port.
    if (serverPort < 0) {
        if (serverScheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
            serverPort = 80;
        else if (serverScheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            serverPort = 443;
        else
            qWarning() << "Could not find a port in the URL and we do not know how to handle" << serverScheme
                       << "using -1";
    }
    QString path = url.path(QUrl::FullyDecoded);
    // A URL without a path keeps the current base path, "/suf" by default. A lone "/" is chopped
    // to an empty string instead, which puts the REST path directly under the host.
    if (!path.isEmpty()) {
        // "/updates/" and "/updates" name one place; the REST path brings its own slash.
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        basePath = path;
    }
}

void BaseUpdater::setDownloadDir(const QString &dir)
{
    // Made private from the start; one that exists keeps its rights, and the
    // launch refuses it unless it is private.
    if (!dir.isEmpty() && !QFileInfo::exists(dir))
        ProgramLauncher::makePrivateFolder(dir);
    downloadDir = dir;
    // Destroying the QTemporaryDir also deletes the folder an earlier download made, with its
    // contents. With an empty dir, the next downloadNewVersion creates a new temporary folder.
    tempDownloadDir.reset();
}

int BaseUpdater::getPlatformString()
{
    return 1;
}

QUrl BaseUpdater::requestUrl() const
{
    QUrl url;
    url.setScheme(serverScheme);
    url.setHost(serverHost);
    url.setPort(serverPort);
    url.setPath(basePath + restPath);
    url.setQuery(requestQuery);
    return url;
}

// Returns at once; the outcome arrives as newVersionFound, noNewVersionFound or
// versionCheckFailed. fileInfo is not cleared here, so after a failed check it still holds the
// record of an earlier good one.
void BaseUpdater::checkForNewVersion(int timeoutMillisecs)
{
    // Only a negative value selects the default: -1 gives 5000, while 0 stays 0 and ends the check
    // as soon as the event loop handles the timer.
    const int timeout = timeoutMillisecs < 0 ? defaultTimeoutMillis : timeoutMillisecs;
    qDebug() << "Connecting to " << serverHost << serverPort << "with a timeout of " << timeout << "milliseconds";
    // A check still under way gives way to the new one; its text must not mix in.
    if (checkReply) {
        // Disconnecting has to come first, since abort() emits the error and finished signals, and
        // the old check would otherwise be reported as a failure of the new one.
        checkReply->disconnect(this);
        checkReply->abort();
    }
    parser.emptyBuffer();
    while (parser.hasPendingMessages())
        parser.getNextMessage();
    // The decoder keeps the first bytes of a character that is split between two reads, such as C3
    // and A9 for "é". A new one per check drops bytes left over from the previous reply.
    decoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder());
    checkAnswered = false;
    checkReported = false;
    failure.clear();

    QNetworkRequest request = BaseUpdaterUtils::updateRequest(requestUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    MUFW::XMLMSG::GetFileInfoReqMsg message;
    message.appUniqueId = productUid;
    message.appVersion = appVersion;
    message.fileInfoType = fileInfoType;
    message.platform = getPlatformString();
    message.productBranch = productBranch;
    QNetworkReply *reply = networkManager->post(request, message.toXml().toLatin1());
    // Stored before the connections are made, because the slots compare sender() with checkReply
    // to recognise the current check.
    checkReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &BaseUpdater::onServerDataReceived);
    connect(reply, &QNetworkReply::errorOccurred, this, &BaseUpdater::onNetworkError);
    connect(reply, &QNetworkReply::sslErrors, this, &BaseUpdater::onSslError);
    connect(reply, &QNetworkReply::finished, this, &BaseUpdater::onCheckFinished);
    // This connection does not involve the updater, so it survives disconnect(this) and a
    // superseded reply still deletes itself.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    requestTimer->start(timeout);
}

void BaseUpdater::onServerDataReceived()
{
    auto *device = qobject_cast<QIODevice *>(sender());
    if (!device) {
        qDebug() << "void BaseUpdater::onServerDataReceived()"
                 << " dynamic_cast<QIODevice*>(sender()) returned NULL";
        return;
    }
    // Read before the flag is tested, so the rest of a refused reply is drained and dropped rather
    // than piling up in the device.
    QByteArray data = device->readAll();
    if (checkAnswered)
        return;
    // Text ends at the first zero byte of this read: "<a/>", a zero and "xy" leave the 4 bytes of
    // "<a/>". The cut does not carry over, so the next read is added again from its start.
    const int zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    parser.addData(decoder->toUnicode(data));
    // A reply split over several reads is judged once it is complete.
    handleMessages();
}

void BaseUpdater::handleMessages()
{
    while (!checkAnswered && parser.hasPendingMessages()) {
        const QString message = parser.getNextMessage();
        // The time limit covers the wait for the first complete message, not the work that follows
        // it.
        requestTimer->stop();
        if (!message.contains(QLatin1String(MUFW::XMLTAGS::FileInfoRoot))) {
            qDebug() << "Unknown message" << message;
            checkReported = true;
            failure = UpdaterTexts::updater(UpdaterTexts::replyNotUnderstood);
            emit versionCheckFailed();
            continue;
        }
        DownloadableFileInfo record = DownloadableFileInfo::fromXml(message);
        // A record needs a file name and a URL to count as valid. An empty exeToStart passes here
        // and is refused only when the program is about to start.
        record.valid = !record.fileName.isEmpty() && !record.url.isEmpty();
        checkReported = true;
        if (!record.valid) {
            // The flags are set before the signal because a connected slot may start a new check,
            // which resets them; setting them afterwards would mark that new check as answered.
            checkAnswered = true;
            failure = UpdaterTexts::updater(UpdaterTexts::replyIncomplete);
            emit versionCheckFailed();
            qCritical() << "Invalid DFI downloaded";
            record.dump();
            return;
        }
        const QString refusal = refusalOf(record);
        if (!refusal.isEmpty()) {
            checkAnswered = true;
            failure = refusal;
            qCritical() << "Refused file record:" << refusal;
            record.dump();
            emit versionCheckFailed();
            return;
        }
        const bool current = compareAppInstallerInfo(record);
        // Stored before either signal, so a slot connected to newVersionFound can call
        // downloadNewVersion directly and get this record.
        fileInfo = record;
        if (current)
            emit noNewVersionFound();
        else
            emit newVersionFound();
    }
}

// Returns the reason to reject the record, or an empty string if it is acceptable. It runs when
// the reply arrives, again before the download and again before staging, each time against the
// serverHost set at that moment.
QString BaseUpdater::refusalOf(const DownloadableFileInfo &record) const
{
    // Both names are later appended to a folder path, so a name with directory parts, such as
    // "../x", would lead out of that folder.
    if (!BaseUpdaterUtils::isBareFileName(record.fileName))
        return UpdaterTexts::updater(UpdaterTexts::fileNameRefused).arg(record.fileName);
    if (!record.exeToStart.isEmpty() && !BaseUpdaterUtils::isBareFileName(record.exeToStart))
        return UpdaterTexts::updater(UpdaterTexts::programNameRefused).arg(record.exeToStart);
    // Strict parsing turns a malformed address into an invalid QUrl instead of quietly correcting
    // it, so the text that is judged is the one the server sent.
    if (!BaseUpdaterUtils::isAllowedDownloadUrl(QUrl(record.url, QUrl::StrictMode), serverHost))
        return UpdaterTexts::updater(UpdaterTexts::downloadUrlRefused).arg(record.url);
    return QString();
}

// Catches the case no other slot sees: the transfer succeeded but held no complete message, for
// example an empty body or XML cut off halfway. Transfer errors were already handled by
// onNetworkError, as errorOccurred comes before finished.
void BaseUpdater::onCheckFinished()
{
    if (sender() != checkReply)
        return;
    requestTimer->stop();
    const bool failed = checkReply->error() != QNetworkReply::NoError;
    // Cleared before checkFailed signals, so a slot that starts another check finds none under
    // way.
    checkReply = nullptr;
    if (!checkReported && !failed) {
        qDebug() << "Updater received an OK response from server but not a response (see below) we assume version "
                    "check failed: "
                 << parser.getCurrentBuffer();
        checkFailed(UpdaterTexts::updater(UpdaterTexts::replyNotUnderstood));
    }
}

void BaseUpdater::checkFailed(const QString &reason)
{
    checkAnswered = true;
    checkReported = true;
    failure = reason;
    emit versionCheckFailed();
}

void BaseUpdater::onNetworkError(QNetworkReply::NetworkError code)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    qCritical() << "void BaseUpdater::onNetworkError(QNetworkReply::NetworkError)"
                << "Error on http request...";
    if (reply)
        qDebug() << reply->errorString();
    // One outcome per check: an error after the answer (a connection reset) changes nothing.
    if (!reply || reply != checkReply || checkReported)
        return;
    checkFailed(UpdaterTexts::updater(UpdaterTexts::serverUnreachable).arg(BaseUpdaterUtils::replyError(code)));
}

// Serves both the check and the signature request. Because ignoreSslErrors() is not called, Qt
// fails the connection and the request ends through its normal error path.
void BaseUpdater::onSslError(const QList<QSslError> &errors)
{
    qDebug() << "void BaseUpdater::onSslError(QList<QSslError>)" << errors;
}

// Leaving the authenticator untouched tells Qt that there are no credentials, so the request ends
// with an authentication error.
void BaseUpdater::onAuthenticationRequest(QNetworkReply *reply, QAuthenticator *authenticator)
{
    Q_UNUSED(reply)
    Q_UNUSED(authenticator)
    qCritical() << "virtual void BaseUpdater::onAuthenticationRequest(QNetworkReply *, QAuthenticator *)"
                << "Authentication required but no username/password pair will be sent";
}

void BaseUpdater::onUpdaterVersionCheckFailed()
{
    qDebug() << "virtual void BaseUpdater::onUpdaterVersionCheckFailed()";
}

// True only if the download folder holds a file of that name whose digests match the record.
// Version numbers play no part: a missing or differing local file counts as a new version.
bool BaseUpdater::compareAppInstallerInfo(const DownloadableFileInfo &record)
{
    // No download folder yet: nothing was downloaded (and "/" + name is not ours to read).
    if (!BaseUpdaterUtils::isBareFileName(record.fileName) || downloadDir.isEmpty())
        return false;
    const QString path = downloadDir + QLatin1Char('/') + record.fileName;
    const bool exists = QFileInfo(path).isFile();
    qDebug() << "Does the localfile " << path << " exist:" << exists;
    if (!exists)
        return false;
    const bool current = FileXferManager::checkHashes(path, record);
    qDebug() << "Is the hash of localfile " << path << " up-to-date with remote " << record.fileName << ":" << current;
    return current;
}

void BaseUpdater::downloadNewVersion()
{
    failure.clear();
    const QString refusal =
        fileInfo.valid ? refusalOf(fileInfo) : UpdaterTexts::updater(UpdaterTexts::nothingToDownload);
    if (!refusal.isEmpty()) {
        failure = refusal;
        // Queued so that downloadFailed arrives after this call has returned, and a caller need
        // not expect the signal in the middle of its own call.
        QTimer::singleShot(0, this, &BaseUpdater::downloadFailed);
        return;
    }
    XferConfig config;
    config.fileInfo = fileInfo;
    // "setup.exe" is given "setup.exe.tmp" as its temporary name, which keeps unfinished data
    // apart from the name that compareAppInstallerInfo and stageInstaller read.
    config.tempFileName = fileInfo.fileName + QStringLiteral(".tmp");
    config.hashCheckEnabled = true;
    if (downloadDir.isEmpty()) {
        // The folder lives as long as this object or until setDownloadDir is called. downloadDir
        // stays set, so later downloads reuse it and a later check can find the file there.
        tempDownloadDir = std::make_unique<QTemporaryDir>();
        downloadDir = tempDownloadDir->path();
    }
    config.destinationDir = downloadDir;
    qDebug() << "going to download to " << downloadDir;
    manager.transfer(config);
}

// Aborting the signature request runs onSignatureFetched with an error, so a cancel at that stage
// ends in externalProcessFailed, not downloadFailed. A signature check the launcher has already
// begun is not stopped.
void BaseUpdater::cancelDownload()
{
    manager.cancelTransfer();
    if (signatureReply)
        signatureReply->abort();
}

void BaseUpdater::onFileReceived(const DownloadableFileInfo &record)
{
    qDebug() << "finished receiving file" << record.fileName;
    emit newVersionDownloaded();
    if (launchAfterDownload)
        stageInstaller();
}

void BaseUpdater::onFileXferError(const DownloadableFileInfo &record)
{
    qDebug() << "error receiving file" << record.fileName;
    failure = UpdaterTexts::updater(UpdaterTexts::downloadFailed).arg(manager.lastError());
    emit downloadFailed();
}

// Starts from the file already in the download folder, for use when launchAfterDownload is off or
// to try again without another download.
void BaseUpdater::launchStage2Updater()
{
    failure.clear();
    stageInstaller();
}

// First half of the launch: copies the installer into a new stage folder and checks the digests
// there. It then hands over to the launcher, directly or by way of onSignatureFetched, and
// onVerified does the rest.
void BaseUpdater::stageInstaller()
{
    const QString refusal = fileInfo.valid && !downloadDir.isEmpty()
        ? refusalOf(fileInfo)
        : UpdaterTexts::updater(UpdaterTexts::nothingToInstall);
    if (!refusal.isEmpty()) {
        refuseLaunch(refusal);
        return;
    }
    if (signatureReply || launcher.isVerifying()) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::installRunning));
        return;
    }
    // Checked and started from a folder only this user can write, so the file
    // cannot change between its checks and its start; the download folder may
    // lie in a shared temporary folder, and whoever owns it could swap the stage.
    if (!ProgramLauncher::isPrivateFolder(downloadDir)) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::folderWritableByOthers).arg(downloadDir));
        return;
    }
    // Installers started earlier are done by now (the program quits once one starts).
    const QFileInfoList earlier =
        QDir(downloadDir).entryInfoList({QStringLiteral("stage-*")}, QDir::Dirs | QDir::NoSymLinks);
    for (const QFileInfo &old : earlier)
        QDir(old.filePath()).removeRecursively();
    // Qt replaces the six X with random characters, giving a name such as "stage-aB3xYz", which
    // the "stage-*" pattern above finds on the next run.
    QTemporaryDir stage(downloadDir + QStringLiteral("/stage-XXXXXX"));
    if (!stage.isValid()) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::stageFolderMissing), stage.errorString());
        return;
    }
    // The stage object goes out of scope when this method returns, but verification and the
    // started program still need the folder. refuseLaunch or the clean-up of a later run removes
    // it.
    stage.setAutoRemove(false);
    stageDir = stage.path();
    const QString staged = stageDir + QLatin1Char('/') + fileInfo.fileName;
    // The digests are taken from the copy, not from the download, because the copy is what gets
    // verified and started.
    if (!QFile::copy(downloadDir + QLatin1Char('/') + fileInfo.fileName, staged)
        || !FileXferManager::checkHashes(staged, fileInfo)) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::installerChanged));
        return;
    }
    if (!ProgramLauncher::usesDetachedSignature()) {
        launcher.verify(staged, QString());
        return;
    }
    QUrl url(fileInfo.url);
    // The suffix goes on the path, not on the end of the whole address, so a query stays behind
    // it: "/setup.exe?x=1" becomes "/setup.exe", the suffix, then "?x=1".
    url.setPath(url.path() + QLatin1String(ProgramLauncher::signatureSuffix));
    QNetworkRequest request = BaseUpdaterUtils::updateRequest(url);
    request.setTransferTimeout(stallTimeoutMillis);
    signatureReply = networkManager->get(request);
    connect(signatureReply, &QNetworkReply::sslErrors, this, &BaseUpdater::onSslError);
    connect(signatureReply, &QNetworkReply::finished, this, &BaseUpdater::onSignatureFetched);
    connect(signatureReply, &QNetworkReply::finished, signatureReply, &QObject::deleteLater);
    // Stops an oversized answer while it is still arriving: 65536 bytes pass, 65537 abort. The
    // abort ends in onSignatureFetched, which reports the signature as not downloaded.
    connect(signatureReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (signatureReply && received > maxSignatureBytes)
            signatureReply->abort();
    });
}

void BaseUpdater::onSignatureFetched()
{
    QNetworkReply *reply = signatureReply;
    // Cleared before anything can signal, since a set signatureReply makes stageInstaller refuse a
    // new attempt.
    signatureReply = nullptr;
    if (!reply || reply != sender())
        return;
    // A 404 means the server offers no signature for this file, so the user is told it is unsigned
    // instead of being shown a download error.
    if (reply->error() == QNetworkReply::ContentNotFoundError) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::installerUnsigned), reply->url().toString());
        return;
    }
    const QByteArray signature = reply->readAll();
    if (reply->error() != QNetworkReply::NoError || signature.size() > maxSignatureBytes) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::signatureNotDownloaded), reply->errorString());
        return;
    }
    const QString staged = stageDir + QLatin1Char('/') + fileInfo.fileName;
    const QString signaturePath = staged + QLatin1String(ProgramLauncher::signatureSuffix);
    QFile file(signaturePath);
    // NewOnly makes the open fail if the stage already holds a file of this name. A short write
    // counts as failure too, so the launcher is not given a truncated signature.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(signature) != signature.size()) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::signatureNotSaved), file.errorString());
        return;
    }
    // Closing flushes Qt's write buffer; without it the launcher could read an incomplete file.
    file.close();
    launcher.verify(staged, signaturePath);
}

// Second half of the launch. Each verdict other than Verified ends in refuseLaunch with its own
// text; detail names the signer on success and otherwise goes only to the log.
void BaseUpdater::onVerified(ProgramLauncher::Verdict verdict, const QString &detail)
{
    switch (verdict) {
    case ProgramLauncher::Verified:
        break;
    case ProgramLauncher::NoSignature:
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::installerUnsigned), detail);
        return;
    case ProgramLauncher::BadSignature:
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::signatureInvalid), detail);
        return;
    case ProgramLauncher::UnknownSigner:
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::signerUnknown), detail);
        return;
    case ProgramLauncher::NoTrustedSigners:
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::noTrustedSigner), detail);
        return;
    case ProgramLauncher::CheckFailed:
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::signatureCheckFailed), detail);
        return;
    }
    qDebug() << "Installer signature verified, signer" << detail;

    QString folder = stageDir;
    if (fileInfo.zipped && unzipIfZipped) {
        qDebug() << "File is zipped, uncompressing it...";
        // Unpacking into a subfolder keeps the archive's entries from colliding with the staged
        // file and its signature.
        folder = stageDir + QStringLiteral("/content");
        if (!QDir().mkdir(folder) || !decompress(stageDir, fileInfo.fileName, folder)) {
            refuseLaunch(UpdaterTexts::updater(UpdaterTexts::unpackFailed));
            return;
        }
    } else if (fileInfo.exeToStart != fileInfo.fileName) {
        // Without unpacking, the download is the only program there is: fileName "setup.exe" with
        // exeToStart "run.exe" is refused. This also applies to a zipped file when unzipIfZipped
        // is off.
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::programNotInDownload).arg(fileInfo.exeToStart));
        return;
    }
    const QFileInfo program(folder + QLatin1Char('/') + fileInfo.exeToStart);
    // isFile() follows links, so a link to a regular file would pass that test; isSymLink() rules
    // it out and keeps the started program inside the stage.
    if (fileInfo.exeToStart.isEmpty() || program.isSymLink() || !program.isFile()) {
        refuseLaunch(UpdaterTexts::updater(UpdaterTexts::programNotInDownload).arg(fileInfo.exeToStart));
        return;
    }
    // A copied or unpacked file may lack the execute right that Unix systems need to start it. The
    // call also drops the rights of group and others.
    QFile::setPermissions(program.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // launchProgram builds its path from launchDir and uses it as the working directory, so it
    // must be set before the call.
    launchDir = folder;
    launchProgram(fileInfo.exeToStart, relaunchArgs);
}

bool BaseUpdater::decompress(const QString &sourceDir, const QString &fileName, const QString &destinationDir)
{
    qDebug() << "decompressing the file in " << destinationDir;
    // uncompressZipFile signals success with 0, so the result is turned into a bool here.
    const bool ok = MvFileCompressor::uncompressZipFile(sourceDir + QLatin1Char('/') + fileName, destinationDir) == 0;
    qDebug() << "finished OK to unzip " << fileName << ok;
    return ok;
}

// A failed start reports itself without refuseLaunch, so the stage folder stays on disk until
// later staging clears it.
bool BaseUpdater::launchProgram(const QString &program, const QStringList &args)
{
    const QString path = launchDir + QLatin1Char('/') + program;
    qDebug() << "bool BaseUpdater::launchProgram(const QString &, const QStringList &)" << program << "(" << args << ")"
             << " - wpath:" << launchDir;
    qDebug() << "file to launch exists: " << QFileInfo::exists(path);
    QString error;
    const bool started = ProgramLauncher::start(path, args, launchDir, &error);
    qDebug() << "The process launched has workdir:" << launchDir;
    qDebug() << "Process was started: " << started << error;
    if (!started) {
        failure = UpdaterTexts::updater(UpdaterTexts::launchFailed).arg(error);
        qCritical() << "Unable to launch program!";
        emit externalProcessFailed();
        return false;
    }
    emit externalProcessLaunched();
    return true;
}

// Common exit for a launch that stops before the start: it records the reason, deletes the stage
// and signals. Only reason reaches failureReason(); detail is just logged.
void BaseUpdater::refuseLaunch(const QString &reason, const QString &detail)
{
    failure = reason;
    qCritical() << "Unable to launch program!" << reason << detail;
    // The test is essential: QDir treats an empty path as the current directory, and
    // removeRecursively() would then delete the contents of the program's working folder.
    if (!stageDir.isEmpty())
        QDir(stageDir).removeRecursively();
    stageDir.clear();
    emit externalProcessFailed();
}
