#pragma once

#include "DbhConfig.h"
#include "SqliteStatement.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

class Logger;

// One named QtSql connection with its own log file. Subclasses add the schema and
// the queries and use db, logger and the error fields directly.
class MvBaseDbHandler : public QObject
{
    Q_OBJECT
public:
    enum ErrorType { NoError = 0, OpenError = 1, CommitError = 2, PrepareError = 3, ExecuteError = 4 };

    static constexpr char moduleName[] = "DB";
    static constexpr char logLibraryPath[] = "library path: ";
    static constexpr char logInvalidButOpen[] = "Database was INVALID but OPEN! -> Closing";
    static constexpr char logOpenError[] = "------ DB ERROR: ";
    static constexpr char logNotOpen[] = "Database was NOT OPEN! -> Closing anyway";
    static constexpr char logPrepareError[] = "PREPARE QUERY ERROR - got error: ";
    static constexpr char logExecuteError[] = "EXECUTE QUERY ERROR - got error: ";
    static constexpr char logCommitFailed[] = "Transaction %1 commit failed";
    static constexpr char logRollback[] = "failed... rolling back transaction";
    static constexpr char logQuery[] = "Query";
    static constexpr char logForQuery[] = "%1%2 for query (%3)";

    explicit MvBaseDbHandler(const DbhConfig &config, QObject *parent = nullptr);
    ~MvBaseDbHandler() override;

    bool openDbConn();
    void closeDbConn();
    QSqlQuery createNewQuery();
    bool prepareQuery(QSqlQuery &query, const QString &queryText);
    bool executeQuery(QSqlQuery &query);
    // Whether the database can be opened; leaves it closed and creates no SQLite file.
    bool testConnection();
    // End the transaction a subclass began on db, and close; context only goes into the log.
    void commitAndClose(const QString &context);
    void rollbackAndClose(const QString &context);

    void setError(ErrorType type, const QString &text);
    void resetError();

    ErrorType errorType() const
    {
        return lastErrorType;
    }
    QString errorText() const
    {
        return lastErrorText;
    }
    QString connectionName() const
    {
        return config.connectionName;
    }

    // The statement that sets the session time zone after an open; null when none is sent:
    // only PostgreSQL takes it, and only for a zone id the time-zone database knows.
    static QString timeZoneStatement(const QString &driver, const QString &zone);

protected:
    DbhConfig config;
    QSqlDatabase db;
    Logger *logger = nullptr;
    QString lastErrorText;
    ErrorType lastErrorType = NoError;

    // SQLite's own API on db, for the stores' hot statements, kept and logged
    // as prepareQuery and executeQuery keep and log a query: the error reset
    // first, then a failure set (PrepareError, ExecuteError) and logged with
    // the statement.
    SqliteStatement prepareStatement(const char *sql);
    bool executeStatement(SqliteStatement &statement);
    // The next row of a query statement; false at its end and on a failure.
    bool nextRow(SqliteStatement &statement);

private:
    void queryFailed(ErrorType type, const char *what, const QSqlQuery &query);
    void statementFailed(const SqliteStatement &statement);
    void failed(ErrorType type, const char *what, const QString &text, const QString &queryText);
};
