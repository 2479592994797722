/*
 * Downloads files under a temporary name and gives them their final name once they are complete
 * and, if asked for, their digests match. transfer() starts a request and files its state in
 * m_transfers under the reply; onReadyRead writes the data as it arrives, and onXferFinished takes
 * the entry out, checks the result and moves the file. An error met on the way is kept in the
 * entry and reported at the end, so a transfer ends in either fileXferSucceed or fileXferFailed.
 */
#include "FileXferManager.h"

#include "BaseUpdaterUtils.h"
#include "UpdaterTexts.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QMetaEnum>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>

FileXferManager::FileXferManager(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager)
{
    // Lets the record travel in queued signals, which need its type registered.
    qRegisterMetaType<DownloadableFileInfo>();
}

FileXferManager::~FileXferManager()
{
    // The map owns the open files of running transfers. Deleting a QFile closes it but leaves the
    // partial file on disk, where the next transfer to the same path removes it.
    for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it)
        delete it->file;
    m_transfers.clear();
    m_network->deleteLater();
}

// With no destination folder the bare name is used, which resolves against the current directory
// of the process.
QString FileXferManager::tempPath(const XferConfig &config)
{
    return config.destinationDir.isEmpty() ? config.tempFileName
                                           : config.destinationDir + QLatin1Char('/') + config.tempFileName;
}

QString FileXferManager::finalPath(const XferConfig &config)
{
    return config.destinationDir.isEmpty() ? config.fileInfo.fileName
                                           : config.destinationDir + QLatin1Char('/') + config.fileInfo.fileName;
}

void FileXferManager::transfer(const XferConfig &config)
{
    const QUrl url(config.fileInfo.url, QUrl::TolerantMode);
    // Both names end up in paths: they must not leave the destination folder.
    if (!BaseUpdaterUtils::isBareFileName(config.fileInfo.fileName)
        || !BaseUpdaterUtils::isBareFileName(config.tempFileName) || !url.isValid()) {
        // A copy, because the caller's config may be gone when the timer fires. The delay of 0
        // reports the failure from the event loop, so the caller is not called back while still
        // inside transfer().
        const DownloadableFileInfo info = config.fileInfo;
        QTimer::singleShot(0, this, [this, info] {
            fail(info, UpdaterTexts::xfer(UpdaterTexts::xferNameRefused));
        });
        return;
    }
    Transfer t;
    t.config = config;
    const QString temp = tempPath(config);
    // A file left by an earlier run has to go, as NewOnly refuses to open an existing one.
    QFile::remove(temp);
    // If the open fails, the text stays in t.error: onReadyRead then drops the data, and
    // onXferFinished reports the failure like the others.
    t.file = new QFile(temp);
    // NewOnly: whatever appears there after the removal is not written through.
    if (!t.file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        t.error = UpdaterTexts::xfer(UpdaterTexts::xferCannotWrite).arg(temp, t.file->errorString());

    qDebug() << "Downloading file " << url.toString();
    QNetworkRequest request = BaseUpdaterUtils::updateRequest(url);
    // Limits the time without any data, not the whole download. Qt aborts a stalled reply with
    // OperationCanceledError, which replyError words as a timeout.
    request.setTransferTimeout(m_stallTimeout);
    QNetworkReply *reply = m_network->get(request);
    // Filed before the signals are connected, since the slots find their transfer through this
    // map.
    m_transfers.insert(reply, t);
    connect(reply, &QNetworkReply::downloadProgress, this, &FileXferManager::onBytesReceived);
    connect(reply, &QNetworkReply::downloadProgress, this, &FileXferManager::bytesReceived);
    connect(reply, &QNetworkReply::readyRead, this, &FileXferManager::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &FileXferManager::onXferFinished);
    // The deletion waits for the event loop, so the reply is still valid throughout
    // onXferFinished.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::errorOccurred, this, &FileXferManager::onError);
    connect(reply, &QNetworkReply::sslErrors, this, &FileXferManager::onSslError);
    connect(this, &FileXferManager::sigCancelRequested_private, reply, &QNetworkReply::abort);
}

// Reaches all running transfers, as each reply's abort is connected to this signal. abort() makes
// a reply finish, so a cancelled transfer ends through onXferFinished and is reported by
// fileXferFailed.
void FileXferManager::cancelTransfer()
{
    emit sigCancelRequested_private();
}

// The map is asked first, so a sender that is not a running transfer, or one already finished,
// gives nullptr.
QNetworkReply *FileXferManager::findXferDataFromSender(const QObject *sender) const
{
    return m_transfers.contains(sender) ? qobject_cast<QNetworkReply *>(const_cast<QObject *>(sender)) : nullptr;
}

void FileXferManager::onReadyRead()
{
    QNetworkReply *reply = findXferDataFromSender(sender());
    if (!reply)
        return;
    Transfer &t = m_transfers[reply];
    // Read before the error check, so that data arriving after an error is drained and dropped.
    const QByteArray data = reply->readAll();
    if (!t.error.isEmpty())
        return;
    // More than the record announced cannot match its digests.
    if (t.config.fileInfo.size > 0 && t.written + data.size() > t.config.fileInfo.size) {
        // With 1000 bytes announced and 900 written, a block of 200 would make 1100 and is refused
        // before it is written. A size of 0 switches this limit off.
        t.error = UpdaterTexts::xfer(UpdaterTexts::xferTooLong).arg(t.config.fileInfo.size);
        // abort() can run onXferFinished before it returns, which takes the entry out of the map
        // and leaves t dangling. The error must be set before it, and t must not be used after it.
        reply->abort();
        return;
    }
    if (t.file->write(data) != data.size())
        t.error = UpdaterTexts::xfer(UpdaterTexts::xferCannotWrite).arg(t.file->fileName(), t.file->errorString());
    t.written += data.size();
}

void FileXferManager::onBytesReceived(qint64 received, qint64 total)
{
    qDebug() << "void FileXferManager::onBytesReceived(qint64, qint64)"
             << "received " << received << " byte(s) out of " << total;
}

void FileXferManager::onError(QNetworkReply::NetworkError code)
{
    qDebug() << "void FileXferManager::onError(QNetworkReply::NetworkError)"
             << "an error happened while transfering the file:"
             << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
}

// Just logs. ignoreSslErrors() is not called, so the reply goes on to fail and onXferFinished
// reports it.
void FileXferManager::onSslError(const QList<QSslError> &errors)
{
    qDebug() << "void FileXferManager::onSslError(QList<QSslError>)" << errors;
}

void FileXferManager::onXferFinished()
{
    qDebug() << "void FileXferManager::onXferFinished()"
             << "file finished";
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || !m_transfers.contains(reply)) {
        qDebug() << "CRITICAL - url not found in map";
        return;
    }
    // Collects bytes that are still buffered. It has to precede take(), because onReadyRead looks
    // the reply up in the map; sender() is still the reply in this direct call.
    onReadyRead();
    // From here on this method owns the file object, and a late signal of the reply finds no
    // entry.
    Transfer t = m_transfers.take(reply);
    disconnect(this, &FileXferManager::sigCancelRequested_private, reply, &QNetworkReply::abort);
    qDebug() << "should write to " << t.file->fileName();
    // Closing writes out buffered data, which the hash check and the rename below depend on.
    t.file->close();
    delete t.file;
    const DownloadableFileInfo &info = t.config.fileInfo;
    // What a failed transfer leaves is of no use, and is never taken for the installer.
    const auto discard = [&](const QString &why) {
        QFile::remove(tempPath(t.config));
        fail(info, why);
    };
    // An error noted earlier goes first: a file that was too long was aborted here, and its reply
    // would otherwise be worded as a timeout.
    if (t.error.isEmpty() && reply->error() != QNetworkReply::NoError) {
        qDebug() << "FileXferManager:" << reply->errorString();
        t.error = BaseUpdaterUtils::replyError(reply->error());
    }
    if (!t.error.isEmpty()) {
        discard(t.error);
        return;
    }
    if (t.config.hashCheckEnabled) {
        qDebug() << "Comparing hashes from info and donwloaded files for integrity";
        // The digests are taken from the file on disk, not from the received data, so a fault in
        // writing shows up as well.
        if (!checkHashes(tempPath(t.config), info)) {
            discard(UpdaterTexts::xfer(UpdaterTexts::xferHashMismatch));
            return;
        }
    } else {
        qDebug() << "Hash comparison after download is disabled.... skipping";
    }
    if (!moveTempFile2Final(t.config)) {
        discard(UpdaterTexts::xfer(UpdaterTexts::xferCannotMove).arg(finalPath(t.config)));
        return;
    }
    emit fileXferSucceed(info);
}

void FileXferManager::fail(const DownloadableFileInfo &info, const QString &why)
{
    qDebug() << "FileXferManager: download of" << info.url << "failed:" << why;
    // Set before the signal, so that a receiver can already read the reason.
    m_lastError = why;
    emit fileXferFailed(info);
}

// Both digests must match. They are compared as lower-case hex text, so a record with upper-case
// or missing digests fails.
bool FileXferManager::checkHashes(const QString &path, const DownloadableFileInfo &record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "static bool FileXferManager::checkHashes(const QString &, const DownloadableFileInfo &)"
                 << "Cannot open file" << path;
        return false;
    }
    QCryptographicHash md5(QCryptographicHash::Md5);
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    while (!file.atEnd()) {
        // Reads at most 1 MiB at a time, so a large installer is not held in memory; a file of 3.5
        // MiB takes four rounds.
        const QByteArray chunk = file.read(1 << 20);
        // A failing read does not move towards the end of the file, so without this exit the loop
        // would not stop.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        md5.addData(chunk);
        sha1.addData(chunk);
    }
    file.close();
    const QString md5Text = QString::fromLatin1(md5.result().toHex());
    const QString sha1Text = QString::fromLatin1(sha1.result().toHex());
    if (md5Text == record.md5 && sha1Text == record.sha1) {
        qDebug() << "Hashes match!";
        return true;
    }
    qDebug().nospace() << "CRITICAL - Hashes do not match: MD5(" << md5Text << " " << record.md5 << ") - SHA1("
                       << sha1Text << " " << record.sha1 << ")";
    return false;
}

bool FileXferManager::moveTempFile2Final(const XferConfig &config)
{
    const QString temp = tempPath(config);
    const QString target = finalPath(config);
    // Done while the file still has its temporary name, so it is already executable when the final
    // name appears: 755, writable by the owner alone.
    if (!QFile::setPermissions(temp,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                   | QFileDevice::ExeOther)) {
        qCritical() << "Failed to set file permissions";
        return false;
    }
    // QFile::rename does not overwrite, so an older file of that name has to be removed first.
    if (QFile::exists(target) && !QFile::remove(target)) {
        qCritical() << "A file with the same name existed and could not be deleted: " << target;
        return false;
    }
    if (!QFile::rename(temp, target)) {
        qCritical() << "failed to rename file" << temp << "to" << target;
        return false;
    }
    return true;
}
