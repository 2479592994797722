#pragma once

#include "MvBaseDbHandler.h"

#include <QtCore/QString>
#include <QtCore/QTemporaryFile>

#include <memory>

class QLockFile;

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

    // Copies source to target piece by piece, scrambled or unscrambled. The target is
    // replaced only once every piece is written.
    static bool encryptOrDecryptFile(const QString &sourcePath, const QString &targetPath, bool scramble);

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
    void removeStaleWorkFiles(const QString &prefix);
    bool createWorkFile();

    std::unique_ptr<QLockFile> m_workLock; // held while this handler may use its working copy
    QString m_lockPath;
};
