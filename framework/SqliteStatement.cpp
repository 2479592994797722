/*
 * Runs SQL directly through SQLite's C API on the connection a QSqlDatabase already holds. The
 * constructor compiles the text; values are then bound by parameter index, and the statement is
 * stepped with next() for rows or execute() for a statement without rows. A failure in preparing
 * or stepping is kept in m_failed and m_error.
 */
#include "SqliteStatement.h"

#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>

#include <sqlite3.h>

#include <utility>

namespace
{
constexpr char noHandle[] = "no SQLite connection";
}

sqlite3 *SqliteStatement::handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Other drivers wrap a different handle type, so the type name is compared before the cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteStatement::SqliteStatement(sqlite3 *handle, const char *sql)
    : m_handle(handle)
    , m_sql(sql)
{
    if (!m_handle) {
        m_failed = true;
        m_error = QLatin1String(noHandle);
        return;
    }
    if (sqlite3_prepare_v2(m_handle, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        fail();
        // Comes after fail(), which has to read the connection's message first.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

// The source is left with a null statement, so just one destructor finalizes it.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_handle(other.m_handle)
    , m_sql(other.m_sql)
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_failed(other.m_failed)
    , m_error(std::move(other.m_error))
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

int SqliteStatement::parameter(const char *name) const
{
    return sqlite3_bind_parameter_index(m_statement, name);
}

// A null string binds SQL NULL, an empty one empty text. SQLITE_STATIC makes SQLite keep the
// pointer, so the text must outlive the stepping.
void SqliteStatement::bindText(int parameter, const QString &text)
{
    if (text.isNull())
        sqlite3_bind_null(m_statement, parameter);
    else
        sqlite3_bind_text16(m_statement, parameter, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_STATIC);
}

void SqliteStatement::bindInt(int parameter, int value)
{
    sqlite3_bind_int(m_statement, parameter, value);
}

// False means either no more rows or an error; m_failed tells them apart.
bool SqliteStatement::next()
{
    if (!m_statement)
        return false;
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE)
        fail();
    return false;
}

bool SqliteStatement::execute()
{
    if (!m_statement)
        return false;
    // A returned row also counts as failure here.
    const bool done = sqlite3_step(m_statement) == SQLITE_DONE;
    if (!done)
        fail();
    else
        m_failed = false;
    sqlite3_reset(m_statement);
    // The bound texts may go out of scope now.
    sqlite3_clear_bindings(m_statement);
    return done;
}

QString SqliteStatement::text(int column) const
{
    const void *text = sqlite3_column_text16(m_statement, column);
    if (!text)
        return QString();
    // The size is in bytes: 6 bytes give 3 characters.
    return QString(static_cast<const QChar *>(text), sqlite3_column_bytes16(m_statement, column) / int(sizeof(QChar)));
}

int SqliteStatement::integer(int column) const
{
    return sqlite3_column_int(m_statement, column);
}

void SqliteStatement::fail()
{
    m_failed = true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
}
