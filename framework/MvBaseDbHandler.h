#pragma once

#include "DbhConfig.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

class Logger;
class SqliteStatement;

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

    // A statement of SQLite's own API (SqliteStatement) that failed, kept and
    // logged as a failed query is: PrepareError when it was never prepared.
    void statementFailed(const SqliteStatement &statement, const char *sql);

private:
    void queryFailed(ErrorType type, const char *what, const QSqlQuery &query);
    void failed(ErrorType type, const char *what, const QString &text, const QString &queryText);
};
