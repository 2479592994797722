#include "ZPChatSqlite.h"

#include <QtCore/QAtomicInt>
#include <QtSql/QSqlDatabase>

namespace
{
QAtomicInt connectionCounter;
}

ZPChatSqlite::ZPChatSqlite(const QString &dbFilePath, const QString &userName, const QString &pbxAddress)
    // A name of its own: a second store (after a restart) must not take over the first's connection.
    : m_connection(QStringLiteral("zpchat-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_userName(userName)
    , m_pbxAddress(pbxAddress)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(dbFilePath);
    db.open();
}

ZPChatSqlite::~ZPChatSqlite()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool ZPChatSqlite::isOpen() const
{
    return QSqlDatabase::database(m_connection, false).isOpen();
}
