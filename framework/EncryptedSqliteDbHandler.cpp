#include "EncryptedSqliteDbHandler.h"

#include "EncryptedSqliteDbHandlerTexts.h"
#include "SimpleObfuscator.h"
#include "Utils.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUuid>
#include <QtCore/QVariant>
#include <QtCore/QtDebug>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace EncryptedSqliteDbHandlerTexts;

namespace
{

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString previousVersion(const QString &storedFile)
{
    return storedFile + QLatin1String(previousSuffix);
}

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

// The private folder, made owner-only even when it already existed.
bool ensureWorkDirectory(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(path).isDir() && ::chmod(native.constData(), 0700) == 0;
}

// A live handler keeps its lock file open with an flock on it, which the
// system drops when the process dies. Asked directly, because a handler
// killed while taking its lock leaves an empty lock file behind.
bool lockIsHeld(const QString &lockPath)
{
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Whether a file name is the prefix followed by a wildcard pattern ('?' any
// one character), in any case, as a QDir name filter matches it. Compared
// here: a name filter compiles a regular expression per listing.
bool matchesPattern(const QString &name, const QString &prefix, const char *pattern)
{
    const int length = int(qstrlen(pattern));
    if (name.size() != prefix.size() + length || !name.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    for (int i = 0; i < length; ++i) {
        const QChar c = name.at(prefix.size() + i);
        if (pattern[i] != '?' && c.toCaseFolded() != QChar(QLatin1Char(pattern[i])).toCaseFolded())
            return false;
    }
    return true;
}

// Whether a file is a sound database holding the table. Opening it also rolls
// back a transaction that a killed run left half done (its journal lies beside it).
bool isSoundDatabase(const QString &path, const QString &table)
{
    const QString name = QStringLiteral("dbwork-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool sound = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(DbhConfig::sqliteDriver), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery check(db);
            sound = check.exec(QStringLiteral("PRAGMA quick_check")) && check.next()
                && check.value(0).toString() == QLatin1String("ok");
            QSqlQuery find(db);
            sound =
                sound && find.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
            find.addBindValue(table);
            sound = sound && find.exec() && find.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return sound;
}

} // namespace

EncryptedSqliteDbHandler::EncryptedSqliteDbHandler(const DbhConfig &dbhConfig, QObject *parent)
    : MvBaseDbHandler(dbhConfig, parent)
{
    storedFile = config.hostName + QDir::separator() + config.databaseName;
    const QString prefix = workCopyPrefix(config);
    tempFile.setFileTemplate(workDirectory() + QLatin1Char('/') + prefix + QLatin1String(workFileTemplate));
    if (ensureWorkDirectory(workDirectory()))
        removeStaleWorkFiles(prefix);
    decryptDb();
    db.setDatabaseName(workFile);
}

EncryptedSqliteDbHandler::~EncryptedSqliteDbHandler()
{
    db.close();
    if (!workFile.isEmpty())
        QFile::remove(workFile);
    releaseWorkLock();
}

QString EncryptedSqliteDbHandler::workCopyPrefix(const DbhConfig &config)
{
    // Working copies are named after the stored file's path, so a copy left by a crashed
    // run is recognised by the next handler of the same database.
    const QString stored = config.hostName + QDir::separator() + config.databaseName;
    return config.databaseName + QLatin1Char('-') + Utils::md5sum(QFileInfo(stored).absoluteFilePath()).left(8);
}

QString EncryptedSqliteDbHandler::recoverOrphanedWorkCopy(const DbhConfig &config, const QString &table)
{
    const QString stored = config.hostName + QDir::separator() + config.databaseName;
    const QFileInfo storedInfo(stored);
    const QDir work(workDirectory());
    const QString prefix = workCopyPrefix(config);
    QFileInfoList copies;
    for (const QFileInfo &file : work.entryInfoList(QDir::Files, QDir::NoSort)) {
        if (matchesPattern(file.fileName(), prefix, workFilePattern))
            copies.append(file);
    }
    std::sort(copies.begin(), copies.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    for (const QFileInfo &copy : qAsConst(copies)) {
        if (copy.size() == 0 || lockIsHeld(copy.filePath() + QLatin1String(lockSuffix)))
            continue;
        // What the stored file got after the copy's last change is not given up for it.
        if (storedInfo.exists() && copy.lastModified() <= storedInfo.lastModified())
            return QString();
        if (!isSoundDatabase(copy.filePath(), table))
            continue;
        // The copy holds everything the stored file holds and what came after it.
        return encryptOrDecryptFile(copy.filePath(), stored, true) ? copy.filePath() : QString();
    }
    return QString();
}

QString EncryptedSqliteDbHandler::workDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1String(workDirName);
}

void EncryptedSqliteDbHandler::removeStaleWorkFiles(const QString &prefix)
{
    QDir dir(workDirectory());
    // One listing serves every step below.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList copies;
    for (const QString &file : files) {
        if (file.startsWith(QLatin1Char('.')))
            continue;
        if (matchesPattern(file, prefix, workFilePattern))
            copies.append(file);
    }
    // A handler killed after it removed its copy leaves the lock file alone.
    for (const QString &lock : files) {
        if (lock.startsWith(QLatin1Char('.')) || !matchesPattern(lock, prefix, lockFilePattern))
            continue;
        const QString copy = lock.chopped(5);
        if (!copies.contains(copy))
            copies.append(copy);
    }
    for (const QString &copy : qAsConst(copies)) {
        // A live handler, in this process or another, holds the lock of its copy.
        if (lockIsHeld(dir.filePath(copy) + QLatin1String(lockSuffix)))
            continue;
        for (const QString &file : files) {
            if (file.startsWith(copy, Qt::CaseInsensitive))
                dir.remove(file);
        }
    }
}

bool EncryptedSqliteDbHandler::createWorkFile()
{
    if (!ensureWorkDirectory(workDirectory()) || !tempFile.open())
        return false;
    workFile = tempFile.fileName();
    tempFile.close();

    const QString lockPath = workFile + QLatin1String(lockSuffix);
    if (m_workLockFd < 0 || m_lockPath != lockPath) {
        releaseWorkLock();
        // Only the flock tells a live handler from a dead one (lockIsHeld), so
        // the file needs neither content nor a sync. One left by a dead
        // handler under this name is taken over.
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_workLockFd = fd;
            m_lockPath = lockPath;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    // A copy removed by encryptDb comes back under the same name.
    QFile file(workFile);
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return false;
    return QFile::setPermissions(workFile, kOwnerOnly);
}

bool EncryptedSqliteDbHandler::decryptDb()
{
    if (!workFile.isEmpty() && QFile::exists(workFile)) {
        if (sizeOf(workFile) > 0)
            return true;
        QFile::remove(workFile);
        workFile.clear();
    }
    if (QFile::exists(storedFile) && sizeOf(storedFile) < 1) {
        qDebug() << kDecryptDb << logEmptyStored << storedFile << logDropIt;
        QFile::remove(storedFile);
    }
    if (!createWorkFile()) {
        qDebug() << kDecryptDb << logNoTempFile;
        return false;
    }
    if (!QFile::exists(storedFile))
        return true; // a new, empty database
    if (encryptOrDecryptFile(storedFile, workFile, false) && QFile::setPermissions(workFile, kOwnerOnly))
        return QFile::exists(workFile);
    qDebug() << kDecryptDb << logDecryptFailed << storedFile;
    QFile::remove(workFile);
    workFile.clear();
    return false;
}

bool EncryptedSqliteDbHandler::encryptDb()
{
    if (workFile.isEmpty() || !QFile::exists(workFile)) {
        qDebug() << kEncryptDb << logNothingToEncrypt << workFile << logNoFile;
        return false;
    }
    if (sizeOf(workFile) < 1) {
        qDebug() << kEncryptDb << logEmptyWork << workFile << logDropIt;
        QFile::remove(workFile);
        return false;
    }
    db.close();
    const QString folder = QFileInfo(storedFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        qDebug() << kEncryptDb << logNoFolder << folder;
        return false;
    }
    // The stored file is replaced in one step once the new one is complete, so a
    // failure leaves it, and the working copy, as they were.
    if (!encryptOrDecryptFile(workFile, storedFile, true)) {
        qDebug() << kEncryptDb << logEncryptFailed << workFile << logEncryptError;
        return false;
    }
    QFile::remove(previousVersion(storedFile));
    QFile::remove(workFile);
    return QFile::exists(storedFile);
}

bool EncryptedSqliteDbHandler::writeBack()
{
    if (workFile.isEmpty() || sizeOf(workFile) < 1)
        return false;
    return encryptOrDecryptFile(workFile, storedFile, true);
}

void EncryptedSqliteDbHandler::abandonWorkFile()
{
    db.close();
    tempFile.setAutoRemove(false);
    workFile.clear();
    releaseWorkLock();
}

void EncryptedSqliteDbHandler::releaseWorkLock()
{
    if (m_workLockFd < 0)
        return;
    // Removed while still held, so that no other handler judges it free in between.
    QFile::remove(m_lockPath);
    ::close(m_workLockFd);
    m_workLockFd = -1;
    m_lockPath.clear();
}

void EncryptedSqliteDbHandler::deleteFiles()
{
    db.close();
    qDebug() << kDeleteFiles << logRemoving << storedFile << logAndDatabase << workFile << logEllipsis;
    QFile::remove(previousVersion(storedFile));
    QFile::rename(storedFile, previousVersion(storedFile));
    QFile::remove(workFile);
}

bool EncryptedSqliteDbHandler::encryptOrDecryptFile(const QString &sourcePath, const QString &targetPath, bool scramble)
{
    QFile source(sourcePath);
    if (!source.exists() || !source.open(QIODevice::ReadOnly)) {
        qDebug() << kEncryptOrDecrypt << logCannotOpen << sourcePath;
        return false;
    }
    return copyPieces(source, sourcePath, targetPath, scramble, QDateTime());
}

bool EncryptedSqliteDbHandler::scrambleInto(const QByteArray &plain,
                                            const QString &targetPath,
                                            const QDateTime &modified)
{
    QBuffer source;
    source.setData(plain);
    source.open(QIODevice::ReadOnly);
    return copyPieces(source, QString(), targetPath, true, modified);
}

bool EncryptedSqliteDbHandler::copyPieces(QIODevice &source,
                                          const QString &sourcePath,
                                          const QString &targetPath,
                                          bool scramble,
                                          const QDateTime &modified)
{
    QSaveFile target(targetPath);
    // The scrambling has no key: the permission is the protection.
    if (!target.open(QIODevice::WriteOnly) || !target.setPermissions(kOwnerOnly)) {
        qDebug() << kEncryptOrDecrypt << logCannotOpen << targetPath;
        return false;
    }
    const auto *file = qobject_cast<const QFileDevice *>(&source);
    while (!source.atEnd()) {
        const QByteArray piece = source.read(pieceSize);
        if (piece.isEmpty() || (file && file->error() != QFileDevice::NoError)) {
            qDebug() << kEncryptOrDecrypt << logCannotRead << sourcePath << source.errorString();
            return false; // the target is left as it was
        }
        const QByteArray out = scramble ? SimpleObfuscator::hide(piece) : SimpleObfuscator::reveal(piece);
        if (target.write(out) != out.size()) {
            qDebug() << kEncryptOrDecrypt << logCannotWrite << targetPath << target.errorString();
            return false;
        }
    }
    if (modified.isValid() && !(target.flush() && target.setFileTime(modified, QFileDevice::FileModificationTime))) {
        qDebug() << kEncryptOrDecrypt << logCannotWrite << targetPath << target.errorString();
        return false;
    }
    if (!target.commit()) {
        qDebug() << kEncryptOrDecrypt << logCannotWrite << targetPath << target.errorString();
        return false;
    }
    return true;
}
