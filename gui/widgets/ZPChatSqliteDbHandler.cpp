/*
 * Keeps the chat messages of one user at one PBX address in an encrypted SQLite file. open()
 * decrypts the file, connects and brings the table up to date, and close() disconnects and
 * encrypts again, so the two bracket all other work. Between them each read, insert or clean-up
 * first passes connectionReady(), which reopens the connection if needed. The static functions
 * readEntries() and snapshot() take a path instead and work on a short-lived connection of their
 * own, without the object's state.
 */
#include "ZPChatSqliteDbHandler.h"

#include "SqliteStatement.h"
#include "Tracewell.h"
#include "Utils.h"
#include "ZctiLogger.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtCore/QVariant>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace
{

using Handler = ZPChatSqlite::ZPChatSqliteDbHandler;

const char kDropTable[] = "DROP TABLE IF EXISTS chat_table";
// Live times have milliseconds, the archive's whole seconds: times are
// compared to the second, and within a second the order they were stored in
// (the order they were shown in) holds.
const char kSelect[] =
    "SELECT id, exten, body, datetime, direction, archiveid FROM chat_table WHERE username = :username AND "
    "pbxaddress = :pbxaddress ORDER BY substr(datetime, 1, 19) ASC, rowid ASC";
// The archiveid column is not in createTable; it exists only once addArchiveIdColumn() has run, so
// an insert before a successful open() can fail to prepare.
const char kInsert[] =
    "INSERT INTO chat_table (id, exten, body, datetime, direction, username, pbxaddress, archiveid) VALUES "
    "(:id, :exten, :body, :datetime, :direction, :username, :pbxaddress, :archiveid)";
const char kDelete[] = "DELETE FROM chat_table WHERE datetime < :mindate";
// The working copy is private and rebuilt from the stored file, which the
// write-back makes durable: its commits (made in the GUI thread) wait for no
// flush to the disk. A killed process still leaves it whole: the writes are
// in the system's cache.
const char kNoSync[] = "PRAGMA synchronous = OFF";

// The program's shared logger, not the handler's own file.
void say(int priority, const char *signature, const char *text, const QString &detail = QString())
{
    if (!logger)
        return;
    LogRecord record = *logger << priority;
    record << signature << text;
    if (!detail.isNull())
        record << detail;
    record << TRWL::endl;
}

} // namespace

Handler::ZPChatSqliteDbHandler(const DbhConfig &dbhConfig,
                               const QString &userName,
                               const QString &pbxAddress,
                               QObject *parent)
    : EncryptedSqliteDbHandler(dbhConfig, parent)
    , m_userName(userName)
    , m_pbxAddress(pbxAddress)
{
}

Handler::~ZPChatSqliteDbHandler() = default;

// Sent and Invalid are written as they are and any other value becomes Received, so only these
// three numbers come out.
int Handler::storedDirection(int direction)
{
    if (direction == ChatMessageDirection::Sent || direction == ChatMessageDirection::Invalid)
        return direction;
    return ChatMessageDirection::Received;
}

// An unknown number in the column becomes Invalid. A stored Invalid comes back through the same
// fallback, so all three values survive a round trip.
int Handler::readDirection(int stored)
{
    if (stored == ChatMessageDirection::Received || stored == ChatMessageDirection::Sent)
        return stored;
    return ChatMessageDirection::Invalid;
}

bool Handler::openConnection()
{
    // Taken before openDbConn(), after which a new connection could not be told from an old one.
    const bool wasOpen = db.isOpen() && db.isValid();
    if (!openDbConn())
        return false;
    if (!wasOpen) {
        QSqlQuery query = createNewQuery();
        if (prepareQuery(query, QLatin1String(kNoSync)))
            executeQuery(query);
    }
    return true;
}

bool Handler::connectionReady(const char *signature)
{
    if (openConnection())
        return true;
    say(TRWL::PRIO_ERROR, signature, logNoConnection);
    return false;
}

bool Handler::tableExists()
{
    QSqlQuery query = createNewQuery();
    return prepareQuery(query, QLatin1String(tableCheck)) && executeQuery(query) && query.next();
}

bool Handler::open()
{
    if (!decryptDb()) {
        say(TRWL::PRIO_ERROR, sigOpen, logNoDecrypt);
        return false;
    }
    if (!openConnection()) {
        say(TRWL::PRIO_ERROR, sigOpen, logNoConnection);
        return false;
    }
    bool ok = true;
    if (!tableExists()) {
        QSqlQuery drop = createNewQuery();
        if (prepareQuery(drop, QLatin1String(kDropTable)))
            executeQuery(drop);
        QSqlQuery create = createNewQuery();
        if (prepareQuery(create, QLatin1String(createTable)) && executeQuery(create)) {
            say(TRWL::PRIO_INFO, sigOpen, logCreated);
        } else {
            say(TRWL::PRIO_ERROR, sigOpen, logNoTable, create.lastError().text());
            ok = false;
        }
        // The indexes are made only together with the table. Their result is not checked, since
        // the queries give the same rows without them.
        for (const char *index : {createIdIndex, createExtenIndex}) {
            QSqlQuery query = createNewQuery();
            if (prepareQuery(query, QLatin1String(index)))
                executeQuery(query);
        }
    }
    if (!tableExists()) {
        say(TRWL::PRIO_ERROR, sigOpen, logCreationFailed);
        return false;
    }
    // A table made just above needs this step too, because createTable has no archiveid column.
    if (!addArchiveIdColumn()) {
        say(TRWL::PRIO_ERROR, sigOpen, logCreationFailed);
        return false;
    }
    return ok;
}

// Running it again changes nothing, as an existing column ends it early. When the check itself
// fails the ALTER is tried anyway and decides the result; SQLite refuses to add a column twice.
bool Handler::addArchiveIdColumn()
{
    QSqlQuery check = createNewQuery();
    if (prepareQuery(check, QLatin1String(archiveIdCheck)) && executeQuery(check) && check.next())
        return true;
    QSqlQuery alter = createNewQuery();
    return prepareQuery(alter, QLatin1String(addArchiveId)) && executeQuery(alter);
}

bool Handler::close()
{
    // The connection goes first, so that SQLite has finished with the file when it is encrypted.
    // On a false result the connection is closed all the same.
    closeDbConn();
    if (encryptDb())
        return true;
    say(TRWL::PRIO_ERROR, sigClose, logNoEncrypt);
    return false;
}

bool Handler::bindAndRun(QSqlQuery &query, const QString &userName, const QString &pbxAddress)
{
    // Must be set before prepare. Qt then need not cache rows, and the result can be walked once,
    // from first to last.
    query.setForwardOnly(true);
    if (!query.prepare(QLatin1String(kSelect)))
        return false;
    query.bindValue(QStringLiteral(":username"), userName);
    query.bindValue(QStringLiteral(":pbxaddress"), pbxAddress);
    return query.exec();
}

void Handler::rowsInto(QSqlQuery &query, ChatMessageList &list)
{
    // Earlier contents are replaced, not extended. The numbers below are positions in kSelect,
    // from 0 for id to 5 for archiveid, so a change there must be followed here.
    list.clear();
    while (query.next()) {
        ChatMessage message;
        message.id = query.value(0).toString();
        message.exten = query.value(1).toString();
        message.text = query.value(2).toString();
        message.deliveredTime = ZPChatSqlite::timeFromText(query.value(3).toString());
        message.direction = readDirection(query.value(4).toInt());
        message.archiveId = query.value(5).toString();
        list.append(message);
    }
}

// A false result leaves the list untouched, while true with an empty list means that there are no
// messages.
bool Handler::getChatEntries(ChatMessageList &list)
{
    if (!connectionReady(sigGet))
        return false;
    QSqlQuery query = createNewQuery();
    if (!bindAndRun(query, m_userName, m_pbxAddress)) {
        setError(ExecuteError, query.lastError().text());
        say(TRWL::PRIO_WARNING, sigGet, logGetFailed, query.lastError().text());
        return false;
    }
    rowsInto(query, list);
    return true;
}

bool Handler::readEntries(const QString &path,
                          const QString &userName,
                          const QString &pbxAddress,
                          ChatMessageList &list)
{
    // addDatabase() replaces a connection that has the same name, so a fresh name lets several
    // workers read at once.
    const QString name = QStringLiteral("zpchat-reader-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // This block ends before removeDatabase(): Qt wants every QSqlDatabase and QSqlQuery
        // object of a connection gone before its name is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(DbhConfig::sqliteDriver), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            ok = bindAndRun(query, userName, pbxAddress);
            if (ok)
                rowsInto(query, list);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QByteArray Handler::snapshot(const QString &path, QDateTime *modified)
{
    const QString name = QStringLiteral("zpchat-snapshot-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QByteArray data;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(DbhConfig::sqliteDriver), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open() && db.transaction()) {
            // The first read takes the lock that keeps every commit out until
            // the end of the transaction: the file is then one whole database.
            QSqlQuery lock(db);
            if (lock.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && lock.next()) {
                // The time is read while the lock is held, so that it belongs to the same state of
                // the file as the bytes. It is left unset when the lock was not obtained.
                QFile file(path);
                *modified = QFileInfo(file).lastModified();
                if (file.open(QIODevice::ReadOnly)) {
                    data = file.readAll();
                    if (file.error() != QFileDevice::NoError)
                        data.clear();
                }
            }
            // An unfinished select would keep its read lock beyond the commit.
            lock.finish();
            db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return data;
}

bool Handler::saveChatEntry(ChatMessage message, QDateTime time)
{
    if (!connectionReady(sigSave))
        return false;
    SqliteStatement insert = prepareStatement(kInsert);
    if (!insert.isPrepared()) {
        say(TRWL::PRIO_WARNING, sigSave, logSaveFailed, insert.errorText());
        return false;
    }
    return insertWith(insert, message, time);
}

bool Handler::insertWith(SqliteStatement &insert, const ChatMessage &message, const QDateTime &time)
{
    // Bound where they are: every text here outlives the step.
    const QString when = ZPChatSqlite::textFromTime(time);
    // All eight parameters are bound on each call, so a statement reused for many entries carries
    // nothing over from the one before.
    insert.bindText(insert.parameter(":id"), message.id);
    insert.bindText(insert.parameter(":exten"), message.exten);
    insert.bindText(insert.parameter(":body"), message.text);
    insert.bindText(insert.parameter(":datetime"), when);
    insert.bindInt(insert.parameter(":direction"), storedDirection(message.direction));
    insert.bindText(insert.parameter(":username"), m_userName);
    insert.bindText(insert.parameter(":pbxaddress"), m_pbxAddress);
    insert.bindText(insert.parameter(":archiveid"), message.archiveId);
    if (executeStatement(insert))
        return true;
    say(TRWL::PRIO_WARNING, sigSave, logSaveFailed, insert.errorText());
    return false;
}

int Handler::saveChatEntries(const QList<QPair<ChatMessage, QDateTime>> &entries)
{
    if (entries.size() == 1)
        return saveChatEntry(entries.first().first, entries.first().second) ? 1 : 0;
    if (!connectionReady(sigSave))
        return 0;
    // If no transaction can be started the inserts still run, each committed on its own; the flag
    // keeps the later commit and rollback from running without one.
    const bool inTransaction = db.transaction();
    // One statement for the lot, through SQLite's own API: preparing it costs
    // about what an insert does, and QtSql's values cost more than the insert.
    int stored = 0;
    {
        // Lives in its own block so that it is gone before the commit. A failed insert is logged
        // and the loop goes on: three entries with one failure return 2.
        SqliteStatement insert = prepareStatement(kInsert);
        if (!insert.isPrepared()) {
            say(TRWL::PRIO_WARNING, sigSave, logSaveFailed, insert.errorText());
            if (inTransaction)
                db.rollback();
            return 0;
        }
        for (const auto &entry : entries)
            stored += insertWith(insert, entry.first, entry.second) ? 1 : 0;
    }
    if (inTransaction && !db.commit()) {
        say(TRWL::PRIO_WARNING, sigSave, logSaveFailed, db.lastError().text());
        db.rollback();
        return 0;
    }
    return stored;
}

bool Handler::deleteDataOlderThan(QDateTime cutoff)
{
    if (!connectionReady(sigDelete))
        return false;
    QSqlQuery query = createNewQuery();
    // The comparison is of texts. A stored text that begins with the cut-off text is longer and
    // sorts after it, so a message that matches the cut-off exactly is kept.
    if (prepareQuery(query, QLatin1String(kDelete))) {
        // Stored texts are UTC with a trailing "Z"; the cut-off text has none.
        query.bindValue(QStringLiteral(":mindate"), cutoff.toUTC().toString(QLatin1String(Utils::isoDateTimeFormat)));
        if (executeQuery(query))
            return true;
    }
    say(TRWL::PRIO_WARNING, sigDelete, logDeleteFailed, query.lastError().text());
    return false;
}
