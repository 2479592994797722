/*
 * Builds the request for a rebranding package and turns the reply into a file on disk. A reply is
 * parsed, checked for validity and handed to savePackageFile, which either replaces the stored
 * package or deletes it when the reply carries no MD5. Each path through savePackageFile ends in
 * exactly one signal, sigFinished or sigError. The token, lastMd5 and the output directory must be
 * set before they are used here.
 */
#include "RebrandingDownloader.h"

#include "ProtocolConstants.h"
#include "RebrandingPackReqMsg.h"
#include "RebrandingPackRespMsg.h"
#include "Tracewell.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace
{

const char kSigHandle[] = "virtual void RebrandingDownloader::handleResponseMsg(const QString &)";
const char kSigSave[] = "void RebrandingDownloader::savePackageFile(const RebrandingPack &)";
const char kFile[] = "File";
const char kRemoved[] = "has been removed";
const char kUnableToOpen[] = "Unable to open file";
const char kDueTo[] = "due to the following error:";

} // namespace

RebrandingDownloader::RebrandingDownloader(const QString &apiVersion, Logger *logger, QObject *parent)
    : ZctisDownloader(apiVersion, logger, parent)
{
}

RebrandingDownloader::~RebrandingDownloader() = default;

QString RebrandingDownloader::getRequestMsg()
{
    RebrandingPackReqMsg request(lastMd5);
    request.token = authToken;
    return request.toXml(apiVersion());
}

void RebrandingDownloader::handleResponseMsg(const QString &message)
{
    // Messages without this element are ignored with no signal, so the download stays pending
    // until a matching reply comes.
    if (!message.contains(ZXML::Rebranding::RebrandingPack()))
        return;
    const RebrandingPackRespMsg reply = RebrandingPackRespMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << kSigHandle << invalidPackage << TRWL::endl;
        emit sigError(QLatin1String(errorInvalidResponse));
        return;
    }
    savePackageFile(reply.pack);
}

void RebrandingDownloader::savePackageFile(const RebrandingPack &pack)
{
    const QString path = QStringLiteral("%1/%2").arg(outputDirectory, QLatin1String(packageFileName));
    setOutputFilePath(path);

    if (pack.md5.isEmpty()) {
        // The server has no package: the old one must not stay behind as if
        // it were current.
        QFile::remove(path);
        // QFile::remove also returns false when there was no file to begin with, so success is
        // judged by whether the file still exists.
        if (QFile::exists(path)) {
            log(TRWL::PRIO_ERROR) << kSigSave << QString::fromLatin1(errorRemoveFile).arg(path) << TRWL::endl;
            emit sigError(QString::fromLatin1(errorRemoveFile).arg(path));
            return;
        }
        log(TRWL::PRIO_INFO) << kSigSave << kFile << path << kRemoved << TRWL::endl;
        emit sigFinished();
        return;
    }

    // Written beside the target and renamed over it only when whole.
    QSaveFile out(path);
    // Permissions are narrowed to the owner before any data is written, so the contents are not
    // exposed to other users in the meantime.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        log(TRWL::PRIO_ERROR) << kSigSave << kUnableToOpen << out.fileName() << kDueTo << out.errorString()
                              << TRWL::endl;
        emit sigError(QString::fromLatin1(errorOpenFile).arg(out.fileName()));
        return;
    }
    // A short write counts as failure, and commit comes last because it performs the rename; until
    // then an earlier package stays intact.
    if (out.write(pack.data) != pack.data.size() || !out.commit()) {
        const QString error = out.errorString();
        out.cancelWriting();
        log(TRWL::PRIO_ERROR) << kSigSave << QString::fromLatin1(errorWriteFile).arg(out.fileName()) << kDueTo << error
                              << TRWL::endl;
        emit sigError(QString::fromLatin1(errorWriteFile).arg(out.fileName()));
        return;
    }
    log(TRWL::PRIO_INFO) << kSigSave << fileWritten << path << TRWL::endl;
    emit sigFinished();
}
