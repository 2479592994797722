// Call records, stored files and the sqlite3 program for the store tests.
#pragma once

#include "Cdr.h"
#include "EncryptedSqliteDbHandler.h"
#include "PersistenceSqliteDbHandler.h"
#include "TestTools.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QStringList>

namespace PersistenceTest
{

inline QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
}

inline QString daysAgo(int days)
{
    return timeText(QDateTime::currentDateTime().addDays(-days));
}

inline CdrEntry
record(const QString &uid, const QString &caller, const QString &callee, const QString &start = daysAgo(1))
{
    CdrEntry entry;
    entry.entryUid = uid;
    entry.caller = caller;
    entry.called = callee;
    entry.callerName = QStringLiteral("Caller ") + caller;
    entry.calledName = QStringLiteral("Callee ") + callee;
    entry.callId = QStringLiteral("call-") + uid;
    entry.date = start;
    entry.duration = uid.toInt() % 600;
    entry.direction = 2;
    entry.status = 8;
    entry.callAttributes = LINKORA::FROM_LOCAL_EXTEN | LINKORA::TO_EXTERNAL_NUMBER;
    return entry;
}

// Records with the uids from..to, outgoing calls of `exten`.
inline Cdr records(int from, int to, const QString &exten)
{
    Cdr cdr;
    for (int uid = from; uid <= to; ++uid)
        cdr.append(record(QString::number(uid), exten, QStringLiteral("06%1").arg(uid, 8, 10, QLatin1Char('0'))));
    return cdr;
}

inline QStringList uidsOf(const Cdr &cdr)
{
    QStringList uids;
    for (const CdrEntry &entry : cdr)
        uids << entry.entryUid;
    return uids;
}

inline QStringList uidRange(int from, int to)
{
    QStringList uids;
    for (int uid = from; uid <= to; ++uid)
        uids << QString::number(uid);
    return uids;
}

inline bool haveSqlite()
{
    return TestTools::available(QStringLiteral("sqlite3"));
}

// Runs SQL on a plain database file with the sqlite3 program.
inline TestTools::Result sqlite(const QString &database, const QString &sql)
{
    return TestTools::run(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database}, sql.toUtf8());
}

// The stored file unscrambled beside it, for sqlite3 to read.
inline QString plainCopy(const QString &stored)
{
    const QString plain = stored + QStringLiteral(".plain");
    QFile::remove(plain);
    return EncryptedSqliteDbHandler::encryptOrDecryptFile(stored, plain, false) ? plain : QString();
}

// A stored file holding what sqlite3 makes of `sql`, scrambled as the store keeps it.
inline TestTools::Result makeStored(const QString &stored, const QString &sql)
{
    const QString plain = stored + QStringLiteral(".make");
    QFile::remove(plain);
    TestTools::Result result = sqlite(plain, sql);
    if (result.ok() && !EncryptedSqliteDbHandler::encryptOrDecryptFile(plain, stored, true))
        result.exitCode = -1;
    QFile::remove(plain);
    return result;
}

// The present schema, as the store creates it.
inline QString schemaSql()
{
    using H = PersistenceSqlite::PersistenceSqliteDbHandler;
    return QLatin1String(H::createCdrTable) + QStringLiteral(";\n") + QLatin1String(H::createPbTable)
        + QStringLiteral(";\n") + QLatin1String(H::createPbEntryTable) + QStringLiteral(";\n")
        + QLatin1String(H::createSmsTable) + QStringLiteral(";\n");
}

inline QString cdrInsert(const QString &uid, const QString &caller, const QString &callee, const QString &start)
{
    return QStringLiteral(
               "INSERT INTO cdr_table (entryuid, callid, caller, callee, direction, status, "
               "starttime, duration, callattributes) VALUES ('%1', 'call-%1', '%2', '%3', 2, 8, "
               "'%4', 10, '');\n")
        .arg(uid, caller, callee, start);
}

} // namespace PersistenceTest
