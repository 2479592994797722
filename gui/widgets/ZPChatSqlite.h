#pragma once

#include "ChatMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFuture>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <memory>

// The local chat history of one user on one PBX, in one SQLite file shared by
// every account of the settings folder. The file is kept obfuscated at rest (not
// encrypted) and used through a private working copy; the copy is written back
// over the stored file after batches of inserts (by a worker thread, which
// reads it under a read lock of its own and rests between rounds) and at
// close, and a copy left by a crash is taken back at the next start. Times are stored as UTC. GUI thread only.
class ZPChatSqlite
{
public:
    class ZPChatSqliteDbHandler;

    static constexpr char connectionId[] = "zphone_app";
    static constexpr char logFileName[] = "chatDbLog.txt";
    // Stored time texts; the "Z" is literal, the time is UTC.
    static constexpr char timeFormat[] = "yyyy-MM-ddThh:mm:ss.zzz";
    // A stored file that cannot be opened is kept beside it under this suffix and a time.
    static constexpr char damagedSuffix[] = ".corrupt-";
    // Inserts after which the working copy is written back at the latest.
    static constexpr int writeBackBatch = 50;
    // Age of the last write-back after which the next insert writes back.
    static constexpr qint64 writeBackIntervalMs = 30000;
    // How long a close waits for the write-back under way.
    static constexpr int closeWaitMs = 3000;

    static constexpr char sigOpen[] = "bool ZPChatSqlite::open()";
    static constexpr char sigClose[] = "void ZPChatSqlite::close()";
    static constexpr char logRetryOpen[] = "Failed to initilize Chat db. Trying again after dropping existent files...";
    static constexpr char logKeptAside[] = "Chat db that failed to open kept aside as";
    static constexpr char logPutBack[] = "An empty chat db fails as well, stored chat db put back:";
    static constexpr char logRecovered[] = "Chat db recovered from the working copy of an earlier run:";
    static constexpr char logWriteBackStuck[] =
        "Chat db write-back still running at close, working copy kept for the next start:";

    ZPChatSqlite(const QString &dbFilePath, const QString &userName, const QString &pbxAddress);
    ~ZPChatSqlite();
    ZPChatSqlite(const ZPChatSqlite &) = delete;
    ZPChatSqlite &operator=(const ZPChatSqlite &) = delete;

    bool open();
    void close();
    // Fills the message list with this user's messages, oldest first.
    bool readDBChat();
    bool insertChatMessage(ChatMessage message, QDateTime time);
    using TimedMessage = QPair<ChatMessage, QDateTime>;
    // Several messages in one transaction; how many were stored.
    int insertChatMessages(const QList<TimedMessage> &messages);
    // readDBChat on a worker thread, through a connection of its own, so the GUI
    // thread is not held up by a long history. Inserts made meanwhile wait in
    // memory until finishBackgroundRead, which also fills the message list.
    QFuture<bool> readDBChatInBackground();
    bool finishBackgroundRead();
    // Deletes the rows of every user older than one month.
    bool deleteOldData();
    // Has the working copy written back over the stored file by a worker
    // thread, which takes its snapshot between two transactions; false without
    // database. A failed write is tried again at the next insert.
    bool writeBack();
    // Waits for the write-backs under way, the worker's rest cut short; false
    // when one still runs after the time.
    bool waitForWriteBack(int timeoutMs);

    const ChatMessageList &getChatMessageList() const
    {
        return m_messages;
    }
    bool isOpen() const
    {
        return m_handler != nullptr;
    }
    QString connectionName() const
    {
        return QLatin1String(connectionId);
    }

    // A stored time text as a UTC time; invalid when it is none.
    static QDateTime timeFromText(const QString &text);
    static QString textFromTime(const QDateTime &time);

private:
    // Moves the stored file aside under a name of its own; true also when there is none.
    bool keepStoredFileAside(QString &asidePath);
    // Takes back the newest sound working copy that a killed run left behind.
    void recoverOrphanedWorkCopy();
    bool writeBackDue() const;

    struct Writer;

    QString m_dbFilePath;
    QString m_userName;
    QString m_pbxAddress;
    ZPChatSqliteDbHandler *m_handler = nullptr;
    ChatMessageList m_messages;
    int m_unsavedInserts = 0;
    QFuture<bool> m_backgroundRead;
    std::shared_ptr<ChatMessageList> m_backgroundList;
    bool m_reading = false;
    QList<TimedMessage> m_waitingInserts;
    QElapsedTimer m_sinceWriteBack;
    // Shared with the worker, which may outlive the store.
    std::shared_ptr<Writer> m_writer;
};
