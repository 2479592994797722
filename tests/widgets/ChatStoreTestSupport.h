// Reading and writing the chat store's file in the clear, for tests.
#pragma once

#include "ChatMessage.h"
#include "EncryptedSqliteDbHandler.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <functional>

namespace ChatStoreTest
{

// Runs `use` on a connection to a plain SQLite file.
inline bool withDb(const QString &path, const std::function<void(QSqlDatabase &)> &use)
{
    // A unique name keeps nested calls apart; adding a connection under a name in use would
    // replace the existing one.
    const QString name = QStringLiteral("chatstore-test-") + QUuid::createUuid().toString();
    bool opened = false;
    {
        // The handle lives in its own block because it must be gone before removeDatabase(), or Qt
        // warns that the connection is still in use. For the same reason the callback must not
        // keep a copy of it or a query.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        opened = db.open();
        if (opened)
            use(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Tells only whether the file opened. Errors inside the callback have to be carried out by the
    // callback itself.
    return opened;
}

// The rows of a stored (scrambled) chat file as "id|exten|body|datetime|direction|username|pbxaddress".
inline QStringList storedRows(const QString &storedFile, const QString &plainCopy)
{
    QStringList rows;
    // The marker row tells a failed conversion from a table without rows, which gives an empty
    // list.
    if (!EncryptedSqliteDbHandler::encryptOrDecryptFile(storedFile, plainCopy, false))
        return {QStringLiteral("<unreadable>")};
    withDb(plainCopy, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        query.exec(
            QStringLiteral("SELECT id, exten, body, datetime, direction, username, pbxaddress FROM chat_table "
                           "ORDER BY rowid"));
        while (query.next()) {
            QStringList fields;
            // The count matches the seven selected columns. Separators inside a body are not
            // escaped, so a body with "|" yields more than seven parts.
            for (int i = 0; i < 7; ++i)
                fields << query.value(i).toString();
            rows << fields.join(QLatin1Char('|'));
        }
    });
    return rows;
}

// The type is Normal for either direction, and no delivery time is set here.
inline ChatMessage message(const QString &id, const QString &exten, const QString &text, int direction)
{
    ChatMessage m;
    m.id = id;
    m.exten = exten;
    m.text = text;
    m.direction = direction;
    m.type = ChatMessageType::Normal;
    return m;
}

} // namespace ChatStoreTest
