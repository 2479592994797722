#pragma once

#include "EncryptedSqliteDbHandler.h"
#include "ZPChatSqlite.h"

#include <QtCore/QDateTime>

class QSqlQuery;
class SqliteStatement;

// The connection, schema and queries of ZPChatSqlite. Reads and inserts are
// keyed by the user name and PBX address; the clean-up ages every row.
class ZPChatSqlite::ZPChatSqliteDbHandler : public EncryptedSqliteDbHandler
{
public:
    static constexpr char createTable[] =
        "CREATE TABLE chat_table ( id VARCHAR, exten VARCHAR, body VARCHAR, "
        "datetime VARCHAR, direction INT, username VARCHAR, pbxaddress VARCHAR)";
    static constexpr char createIdIndex[] = "CREATE INDEX IF NOT EXISTS chat_id_idx ON chat_table (id)";
    static constexpr char createExtenIndex[] = "CREATE INDEX IF NOT EXISTS chat_exten_idx ON chat_table (exten)";
    // The archive id came later: a file of before gets the column at open.
    static constexpr char archiveIdCheck[] = "SELECT 1 FROM pragma_table_info('chat_table') WHERE name = 'archiveid'";
    static constexpr char addArchiveId[] = "ALTER TABLE chat_table ADD COLUMN archiveid VARCHAR";
    static constexpr char tableCheck[] = "SELECT 1 FROM sqlite_master WHERE type = 'table' and name = 'chat_table'";

    static constexpr char sigOpen[] = "bool ZPChatSqlite::ZPChatSqliteDbHandler::open()";
    static constexpr char sigClose[] = "bool ZPChatSqlite::ZPChatSqliteDbHandler::close()";
    static constexpr char sigGet[] = "bool ZPChatSqlite::ZPChatSqliteDbHandler::getChatEntries(ChatMessageList &)";
    static constexpr char sigSave[] = "bool ZPChatSqlite::ZPChatSqliteDbHandler::saveChatEntry(ChatMessage, QDateTime)";
    static constexpr char sigDelete[] = "bool ZPChatSqlite::ZPChatSqliteDbHandler::deleteDataOlderThan(QDateTime)";

    static constexpr char logNoDecrypt[] = "Unable to decrypt SQLite db...";
    static constexpr char logNoConnection[] = "Unable to open connection to SQLite db...";
    static constexpr char logNoEncrypt[] = "Unable to encrypt SQLite db...";
    static constexpr char logCreated[] = "Chat_table created in chat db";
    static constexpr char logNoTable[] = "Error initializing SQLite db... Unable to create chat_table table. - error:";
    static constexpr char logCreationFailed[] = "Creation of chat_table is failed!";
    static constexpr char logGetFailed[] = "Error retrieving entries from chat_table: ";
    static constexpr char logSaveFailed[] = "Error storing entries into chat_table: ";
    static constexpr char logDeleteFailed[] = "Error deleting chat entries from SQLite db...";

    ZPChatSqliteDbHandler(const DbhConfig &config,
                          const QString &userName,
                          const QString &pbxAddress,
                          QObject *parent = nullptr);
    ~ZPChatSqliteDbHandler() override;

    bool open();
    bool close();
    bool getChatEntries(ChatMessageList &list);
    bool saveChatEntry(ChatMessage message, QDateTime time);
    // The entries in one transaction; how many were stored (none when the commit fails).
    int saveChatEntries(const QList<QPair<ChatMessage, QDateTime>> &entries);
    bool deleteDataOlderThan(QDateTime cutoff);

    // What a row's direction column is written as and read back as.
    static int storedDirection(int direction);
    static int readDirection(int stored);

    // The messages of a user in a database file, read through a connection of
    // this thread's own; for a worker thread. False when the file cannot be read.
    static bool
    readEntries(const QString &path, const QString &userName, const QString &pbxAddress, ChatMessageList &list);

    // The bytes of a database file as one transaction left them, read through a
    // connection of this thread's own that holds a read lock meanwhile, and the
    // file's modification time; empty when it cannot be read. For a worker thread.
    static QByteArray snapshot(const QString &path, QDateTime *modified);

private:
    bool insertWith(SqliteStatement &insert, const ChatMessage &message, const QDateTime &time);
    static bool bindAndRun(QSqlQuery &query, const QString &userName, const QString &pbxAddress);
    static void rowsInto(QSqlQuery &query, ChatMessageList &list);
    bool openConnection();
    bool connectionReady(const char *signature);
    bool tableExists();
    bool addArchiveIdColumn();

    QString m_userName;
    QString m_pbxAddress;
};
