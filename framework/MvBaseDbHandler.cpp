/*
 * Wraps one named QtSql connection, from registration through opening to removal, and reports
 * failures in two ways: in the error fields and in its own log file. The constructor only sets the
 * connection up; openDbConn() must succeed before queries can run. Most operations reset the error
 * fields first, so these describe the latest call. QSqlQuery and SqliteStatement failures take
 * separate paths that meet in failed().
 */
#include "MvBaseDbHandler.h"

#include "MvLoggerFactory.h"
#include "Tracewell.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTimeZone>
#include <QtCore/QUuid>
#include <QtSql/QSqlError>

MvBaseDbHandler::MvBaseDbHandler(const DbhConfig &dbhConfig, QObject *parent)
    : QObject(parent)
    , config(dbhConfig)
{
    logger = MvLoggerFactory::fileLogger(config.loggerName,
                                         config.logFileName,
                                         config.writerConfig,
                                         QLatin1String(moduleName));
    logger->setVerbosityAcceptedLevel(config.verbosity);

    // addDatabase() replaces an existing connection of the same name, so a generated name ends in
    // a fresh UUID. Two handlers on the same file then stay independent.
    if (config.connectionName.isEmpty()) {
        config.connectionName = config.driver + QLatin1Char('_') + config.databaseName + QLatin1Char('_')
            + QUuid::createUuid().toString(QUuid::WithBraces);
    }

    // Qt looks for driver plugins under these paths; together with the driver list they help to
    // explain a driver that does not load.
    for (const QString &path : QCoreApplication::libraryPaths())
        *logger << TRWL::PRIO_INFO << QLatin1String(logLibraryPath) + path << TRWL::endl;
    for (const QString &driver : QSqlDatabase::drivers())
        *logger << TRWL::PRIO_INFO << driver << TRWL::endl;

    db = QSqlDatabase::addDatabase(config.driver, config.connectionName);
    db.setHostName(config.hostName);
    db.setPort(config.port);
    db.setDatabaseName(config.databaseName);
    db.setUserName(config.userName);
    db.setPassword(config.password);
}

MvBaseDbHandler::~MvBaseDbHandler()
{
    // The connection must have no user left when it is removed.
    db.close();
    // The member is itself a user of the connection, so it is replaced by an empty object before
    // the removal.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(config.connectionName);
    delete logger;
}

// For the PostgreSQL driver "Europe/Berlin" gives: set timezone to 'Europe/Berlin'. The null
// string in the other cases is what openDbConn() tests for.
QString MvBaseDbHandler::timeZoneStatement(const QString &driver, const QString &zone)
{
    if (driver != QLatin1String(DbhConfig::postgresDriver) || zone.isEmpty()
        || !QTimeZone::isTimeZoneIdAvailable(zone.toUtf8()))
        return QString();
    // A known zone id holds no quote, so it cannot leave the literal.
    return QStringLiteral("set timezone to '%1'").arg(zone);
}

// An open, valid connection is kept as it is, and the time zone statement is not sent again. It
// runs only after a fresh open.
bool MvBaseDbHandler::openDbConn()
{
    resetError();
    if (db.isOpen() && db.isValid())
        return true;
    if (db.isOpen()) {
        db.close();
        *logger << TRWL::PRIO_ERROR << logInvalidButOpen << TRWL::endl;
    }
    if (db.open()) {
        const QString statement = timeZoneStatement(config.driver, config.timeZone);
        if (!statement.isNull()) {
            QSqlQuery query(db);
            query.exec(statement); // its outcome does not decide the open
        }
        return true;
    }
    // Set before logging, because the log line reads lastErrorText.
    setError(OpenError, db.lastError().text());
    *logger << TRWL::PRIO_ERROR << QLatin1String(logOpenError) + lastErrorText << TRWL::endl;
    return false;
}

void MvBaseDbHandler::closeDbConn()
{
    if (!db.isOpen())
        *logger << TRWL::PRIO_ERROR << logNotOpen << TRWL::endl;
    db.close();
}

QSqlQuery MvBaseDbHandler::createNewQuery()
{
    return QSqlQuery(db);
}

bool MvBaseDbHandler::prepareQuery(QSqlQuery &query, const QString &queryText)
{
    resetError();
    const bool ok = query.prepare(queryText);
    if (!ok)
        queryFailed(PrepareError, logPrepareError, query);
    return ok;
}

bool MvBaseDbHandler::executeQuery(QSqlQuery &query)
{
    resetError();
    const bool ok = query.exec();
    if (!ok)
        queryFailed(ExecuteError, logExecuteError, query);
    return ok;
}

void MvBaseDbHandler::queryFailed(ErrorType type, const char *what, const QSqlQuery &query)
{
    failed(type, what, query.lastError().text(), query.lastQuery());
}

// The statement is returned even when preparing failed; the caller has to check isPrepared() or
// errorType().
SqliteStatement MvBaseDbHandler::prepareStatement(const char *sql)
{
    resetError();
    SqliteStatement statement(SqliteStatement::handleOf(db), sql);
    if (!statement.isPrepared())
        statementFailed(statement);
    return statement;
}

bool MvBaseDbHandler::executeStatement(SqliteStatement &statement)
{
    resetError();
    const bool ok = statement.execute();
    if (!ok)
        statementFailed(statement);
    return ok;
}

// Does not reset the error fields. After a successful executeStatement(), false with NoError means
// the end of the rows and false with ExecuteError a failure.
bool MvBaseDbHandler::nextRow(SqliteStatement &statement)
{
    if (statement.next())
        return true;
    if (statement.failed())
        statementFailed(statement);
    return false;
}

// A statement that was never prepared can only have failed in preparing, so isPrepared() decides
// between the two error types.
void MvBaseDbHandler::statementFailed(const SqliteStatement &statement)
{
    if (statement.isPrepared())
        failed(ExecuteError, logExecuteError, statement.errorText(), QLatin1String(statement.sql()));
    else
        failed(PrepareError, logPrepareError, statement.errorText(), QLatin1String(statement.sql()));
}

// The texts go into one arg() call, so SQL containing something like '%1' is logged unchanged and
// not taken for a placeholder.
void MvBaseDbHandler::failed(ErrorType type, const char *what, const QString &text, const QString &queryText)
{
    setError(type, text);
    *logger << TRWL::PRIO_ERROR << QLatin1String(logForQuery).arg(QLatin1String(what), lastErrorText, queryText)
            << TRWL::endl;
}

bool MvBaseDbHandler::testConnection()
{
    // Opening a missing SQLite file would create it. This early return leaves the error fields
    // untouched.
    if (config.driver == QLatin1String(DbhConfig::sqliteDriver) && !QFile::exists(db.databaseName()))
        return false;
    if (!openDbConn())
        return false;
    // Also closes a connection that was already open before the test.
    closeDbConn();
    return true;
}

// Returns nothing: the caller learns the outcome from errorType(), which is CommitError or
// NoError. The connection is closed in both cases, so the error text is fetched first.
void MvBaseDbHandler::commitAndClose(const QString &context)
{
    resetError();
    if (!db.commit()) {
        setError(CommitError, db.lastError().text());
        *logger << TRWL::PRIO_ERROR << QString::fromLatin1(logCommitFailed).arg(context) << TRWL::endl;
    }
    db.close();
}

// Leaves the error fields alone, so the error that led to the rollback can still be read
// afterwards.
void MvBaseDbHandler::rollbackAndClose(const QString &context)
{
    *logger << TRWL::PRIO_ERROR << logQuery << context << logRollback << TRWL::endl;
    db.rollback();
    db.close();
}

void MvBaseDbHandler::setError(ErrorType type, const QString &text)
{
    lastErrorType = type;
    lastErrorText = text;
}

void MvBaseDbHandler::resetError()
{
    lastErrorType = NoError;
    lastErrorText = QString();
}
