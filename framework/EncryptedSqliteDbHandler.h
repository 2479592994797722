#pragma once

#include "MvBaseDbHandler.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTemporaryFile>

// A SQLite database kept scrambled at rest. The stored file is unscrambled into a
// working copy in a folder private to the user; the connection works on that copy,
// and encryptDb scrambles it back when the owner is done.
class EncryptedSqliteDbHandler : public MvBaseDbHandler
{
    Q_OBJECT
public:
    // Source bytes per scrambled piece, and characters per piece read back: a multiple
    // of 3 and of 4, so the pieces join into one Base64 text and decode one by one.
    static constexpr qint64 pieceSize = 12288;

    explicit EncryptedSqliteDbHandler(const DbhConfig &config, QObject *parent = nullptr);
    ~EncryptedSqliteDbHandler() override;

    // Makes sure an unscrambled working copy exists.
    bool decryptDb();
    // Closes the connection, scrambles the working copy over the stored file and removes the copy.
    // On failure both stay as they were.
    bool encryptDb();
    // Closes the connection, moves the stored file aside (".tmp") and removes the working copy.
    void deleteFiles();
    // Closes the connection and leaves the working copy where it is, unlocked, for
    // the next handler of the stored file to take back.
    void abandonWorkFile();
    // Scrambles the working copy over the stored file, the connection left open. Call
    // between transactions, when the copy is a whole database; the stored file is
    // replaced in one step, so a crash meanwhile leaves the old one whole.
    bool writeBack();

    // The first part of the names of the working copies of config's stored file.
    static QString workCopyPrefix(const DbhConfig &config);
    // Takes back the newest working copy that a killed run left of config's stored
    // file, when it is a sound database holding the table and newer than the stored
    // file. Call before a handler of that file exists (it clears left-over copies
    // away). Returns the path of the copy taken back, empty when none was.
    static QString recoverOrphanedWorkCopy(const DbhConfig &config, const QString &table);

    // Copies source to target piece by piece, scrambled or unscrambled. The target is
    // replaced only once every piece is written.
    static bool encryptOrDecryptFile(const QString &sourcePath, const QString &targetPath, bool scramble);
    // Scrambles a database held in memory over the target in the same way, the
    // target's modification time set to `modified`. Safe on any thread.
    static bool scrambleInto(const QByteArray &plain, const QString &targetPath, const QDateTime &modified);

    // The user's private folder of working copies (0700, under the cache location).
    static QString workDirectory();

    QString storedFilePath() const
    {
        return storedFile;
    }
    QString workFilePath() const
    {
        return workFile;
    }

protected:
    QString storedFile;
    QString workFile;
    QTemporaryFile tempFile;

private:
    static bool copyPieces(QIODevice &source,
                           const QString &sourcePath,
                           const QString &targetPath,
                           bool scramble,
                           const QDateTime &modified);
    void removeStaleWorkFiles(const QString &prefix);
    bool createWorkFile();
    void releaseWorkLock();

    int m_workLockFd = -1; // its flock is held while this handler may use its working copy
    QString m_lockPath;
};
