// One statement of SQLite's own API on the handle of a QtSql SQLite
// connection, for the hot reads and writes of the stores: texts go in and
// come out as UTF-16 where they lie, with no QVariant per value. Values keep
// QtSql's meaning: a null string is bound as NULL and NULL reads back as a
// null string.
#pragma once

#include <QtCore/QString>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement
{
public:
    // The open connection's own handle; null when the driver is not SQLite's.
    static sqlite3 *handleOf(const QSqlDatabase &db);

    SqliteStatement(sqlite3 *handle, const char *sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isPrepared() const
    {
        return m_statement != nullptr;
    }
    int parameter(const char *name) const;
    // The text stays where it is until the next step: it must outlive it.
    void bindText(int parameter, const QString &text);
    void bindInt(int parameter, int value);

    // The next row; false at the end and on an error (failed() tells which).
    bool next();
    // Runs a statement that returns no rows and readies it for new values.
    bool execute();
    bool failed() const
    {
        return m_failed;
    }
    // SQLite's message for the last failure, or for a missing handle.
    QString errorText() const
    {
        return m_error;
    }
    const char *sql() const
    {
        return m_sql;
    }

    QString text(int column) const;
    int integer(int column) const;

private:
    void fail();

    sqlite3 *m_handle = nullptr;
    const char *m_sql = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool m_failed = false;
    QString m_error;
};
