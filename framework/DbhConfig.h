#pragma once

#include "TracewellWriter.h"

#include <QtCore/QString>

// Where a database handler connects and where it logs. Owners assign single fields directly.
struct DbhConfig {
    static constexpr char sqliteDriver[] = "QSQLITE";
    static constexpr char postgresDriver[] = "QPSQL";
    static constexpr char mysqlDriver[] = "QMYSQL";

    DbhConfig() = default;
    DbhConfig(const QString &hostName,
              const QString &databaseName,
              const QString &userName,
              const QString &password,
              const QString &driver,
              quint16 port);

    QString driver = QStringLiteral("");
    QString connectionName = QStringLiteral(""); // empty: generated, one per handler
    QString timeZone; // sent after each open (PostgreSQL only)
    QString userName = QStringLiteral("");
    QString password = QStringLiteral("");
    QString databaseName = QStringLiteral(""); // scrambled SQLite store: the file name
    QString hostName = QStringLiteral(""); // scrambled SQLite store: its folder
    int port = 0;
    QString loggerName = QStringLiteral("MVDBH");
    QString logFileName = QStringLiteral("MVDBH.log");
    WriterConfig writerConfig;
    int verbosity = 1000;
};
